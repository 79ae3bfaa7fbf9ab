#include "features/home/module_entries_install.h"

#include "app/player_energy_data.h"
#include "features/growth/level_up_result.h"
#include "features/home/jump_to_module.h"

namespace ui::home {

void installModuleEntries() {
    // The stamina buttons never offer a bag item first: they go to the purchase.
    ModuleEntries::set("energy.add",
                       [](core::BundlePtr) { app::PlayerEnergyData::Instance().showAddEnergy(false); });
    // The player level-up result's unlock item jumps by module key.
    features::growthServices().jumpToModule = [](const std::string& key) {
        JumpToModuleClass::JumpTo(key, nullptr);
    };
}

}  // namespace ui::home
