// The team place whose equipment the jewel tests inlay, take off and read back.
#pragma once

namespace jeweltest {

inline constexpr int kTeamPos = 0;

}  // namespace jeweltest
