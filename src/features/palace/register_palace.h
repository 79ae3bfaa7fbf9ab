// Start-up of the palace screens: their component types for templates.
#pragma once

namespace features::palace {

void registerPalaceComponents();

}  // namespace features::palace
