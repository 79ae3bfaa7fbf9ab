// Points the hero team popup's dot slots at the dot engine, and its guide query at the home's
// guide least form.
#pragma once

namespace features::home {

void installTeamDotSource();

}  // namespace features::home
