// Start-up of the palace screens: their component types for templates.
#pragma once

namespace QM_PalaceStruggle {

void registerPalaceComponents();

}  // namespace QM_PalaceStruggle
