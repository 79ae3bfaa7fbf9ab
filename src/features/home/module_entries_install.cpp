#include "features/home/module_entries_install.h"

#include "app/player_energy_data.h"
#include "features/activities/active_display.h"
#include "features/challenges/challenge_requests.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_data.h"
#include "features/guild/guild_requests.h"
#include "features/growth/level_up_result.h"
#include "features/growth/qinpu_data.h"
#include "features/home/home_least_forms.h"
#include "features/items/item_navigation.h"
#include "features/guild/guild_screen_kit.h"
#include "features/wardrobe/pet_requests.h"
#include "features/home/jump_to_module.h"
#include "features/home/menu_top_icons.h"
#include "features/palace/palace_player_popup.h"
#include "features/pvp/plunder/plunder_net.h"

namespace features::home {

void installModuleEntries() {
    // The stamina buttons never offer a bag item first: they go to the purchase.
    ModuleEntries::set("energy.add",
                       [](core::BundlePtr) { app::PlayerEnergyData::Instance().showAddEnergy(false); });
    // A member's way into the guild: the enter reply opens the guild panel.
    ModuleEntries::set("guild.enter",
                       [](core::BundlePtr) { features::guild::GuildRequests::EnterGuildReq(); });
    // The home's palace buttons: the own palaces.
    ModuleEntries::set("palace", [](core::BundlePtr bundle) {
        features::palace::PanelPalacePlayerPopup::EnterPalace(0, std::move(bundle));
    });
    // The home's music button, and its dot: the poems on which an action is ready.
    ModuleEntries::set("qinpu",
                       [](core::BundlePtr) { features::growth::QinpuRequests::ShowQinpuPanel(); });
    poemStatusCount() = [] {
        return static_cast<int>(features::growth::QinpuData::Instance().GetPoemStatus().size());
    };
    // The military exam's one way in: its pending entry sends the request once.
    ModuleEntries::set(
        "kungfu", [](core::BundlePtr) { features::challenges::challenge_request::enterKungfu(); });
    // Plunder from a module key: the server picks the treasure.
    ModuleEntries::set("plunder",
                       [](core::BundlePtr) { features::pvp::PlunderRequest::PlunderEnter(0); });
    // The chat popup, from the home's chat button, the mini chat and module jumps; the home
    // menu's red-packet dot while a packet waits to be grabbed.
    ModuleEntries::set("chat", [](core::BundlePtr bundle) {
        features::chat::ChatCommon::EnterChat(std::move(bundle));
    });
    menuIconSources().redPacketDot = [] {
        return !features::chat::ChatData::Instance().GrabRedPacketData.empty();
    };
    // The home's task button: the task popup.
    ModuleEntries::set("task", [](core::BundlePtr bundle) {
        features::items::ItemEntries::run(features::items::entry::TaskList, std::move(bundle));
    });
    // The activity board, from the home's button and once a login when it is due.
    ModuleEntries::set("activeDisplay", [](core::BundlePtr) {
        features::activities::ActiveDisplayPopup::showActiveDisplayPopup();
    });
    ModuleEntries::set("activeDisplay.whenDue", [](core::BundlePtr) {
        features::activities::ActiveDisplayPopup::showActiveDisplayPopup();
    });
    // The task rows' ways into the face change and the guild (the guild search without one).
    features::items::ItemEntries::set(features::items::entry::FaceChange, [](core::BundlePtr) {
        features::wardrobe::FaceRequests::GetFaceData();
    });
    auto guildOr = [](void (*inGuild)()) {
        return [inGuild](core::BundlePtr) {
            if (features::guild::guild_kit::inGuild()) {
                inGuild();
            } else {
                openPopup("panels/guild/GuildSeekPopup");
            }
        };
    };
    features::items::ItemEntries::set(features::items::entry::Guild,
                                      guildOr(&features::guild::GuildRequests::EnterGuildReq));
    features::items::ItemEntries::set(features::items::entry::GuildBuild,
                                      guildOr(&features::guild::GuildRequests::EnterGuildBuildReq));
    // The player level-up result's unlock item jumps by module key.
    features::growth::growthServices().jumpToModule = [](const std::string& key) {
        JumpToModuleClass::JumpTo(key, nullptr);
    };
}

}  // namespace features::home
