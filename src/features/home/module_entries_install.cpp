#include "features/home/module_entries_install.h"

#include "app/player_energy_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_data.h"
#include "features/guild/guild_requests.h"
#include "features/growth/level_up_result.h"
#include "features/growth/qinpu_data.h"
#include "features/home/home_least_forms.h"
#include "features/home/jump_to_module.h"
#include "features/home/menu_top_icons.h"
#include "features/palace/palace_player_popup.h"
#include "features/pvp/plunder/plunder_net.h"

namespace ui::home {

void installModuleEntries() {
    // The stamina buttons never offer a bag item first: they go to the purchase.
    ModuleEntries::set("energy.add",
                       [](core::BundlePtr) { app::PlayerEnergyData::Instance().showAddEnergy(false); });
    // A member's way into the guild: the enter reply opens the guild panel.
    ModuleEntries::set("guild.enter", [](core::BundlePtr) { features::GuildRequests::EnterGuildReq(); });
    // The home's palace buttons: the own palaces.
    ModuleEntries::set("palace", [](core::BundlePtr bundle) {
        QM_PalaceStruggle::PanelPalacePlayerPopup::EnterPalace(0, std::move(bundle));
    });
    // The home's music button, and its dot: the poems on which an action is ready.
    ModuleEntries::set("qinpu", [](core::BundlePtr) { features::QinpuRequests::ShowQinpuPanel(); });
    poemStatusCount() = [] { return static_cast<int>(features::QinpuData::Instance().GetPoemStatus().size()); };
    // The military exam's one way in: its pending entry sends the request once.
    ModuleEntries::set("kungfu", [](core::BundlePtr) { features::challenge_request::enterKungfu(); });
    // Plunder from a module key: the server picks the treasure.
    ModuleEntries::set("plunder", [](core::BundlePtr) { features::PlunderRequest::PlunderEnter(0); });
    // The chat popup, from the home's chat button, the mini chat and module jumps; the home
    // menu's red-packet dot while a packet waits to be grabbed.
    ModuleEntries::set("chat", [](core::BundlePtr bundle) { features::ChatCommon::EnterChat(std::move(bundle)); });
    menuIconSources().redPacketDot = [] { return !features::ChatData::Instance().GrabRedPacketData.empty(); };
    // The player level-up result's unlock item jumps by module key.
    features::growthServices().jumpToModule = [](const std::string& key) {
        JumpToModuleClass::JumpTo(key, nullptr);
    };
}

}  // namespace ui::home
