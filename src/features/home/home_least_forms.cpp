/*
 * Holds replaceable answers that the home code asks for, and routes the player to a first screen
 * when the world information arrives. The accessors return references to stored functions, so a
 * feature takes over by assigning through the reference and callers pick up the new answer at
 * their next call. Registrations at the end of the code put the defaults back when the layer is
 * reset.
 */
#include "features/home/home_least_forms.h"
#include "features/home/layer_services.h"

#include <climits>
#include <string>

#include "app/player_data.h"
#include "config/game_config.h"
#include "config/proto_manager.h"
#include "engine/decimal.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::home {

namespace {


// The game value as a number; missing, empty or not a number counts as the largest int.
int gameEntryMenuLevel() {
    // The text is also empty when the config table itself is not available, so that case ends in
    // the same fallback.
    auto table = config::ProtoManager::Instance().getProto<config::GameConfig>();
    const std::string text = table ? table->getGameValue("GameEntryMenuLevel") : std::string();
    return engine::parseDecimal<int>(text).value_or(INT_MAX);
}

}  // namespace

// The slots' defaults: no items, no tutorial running, no poems.
int noBagItems(int) { return 0; }
bool notGuiding() { return false; }
int noPoems() { return 0; }

std::function<int(int)>& bagItemCount() {
    // The static is built on the first call, so the slot is usable whatever the order in which
    // other globals are initialised.
    static std::function<int(int)> count = noBagItems;
    return count;
}

void installWorldInfoLeastForm() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Campaign, [](net::NetManager& manager) {
        manager.Register<module_battle::PBMsgWorldInfo>(
            module_battle::ID_S2C_SEND_WORLD_INFO,
            [](protocol::MessageId, std::shared_ptr<module_battle::PBMsgWorldInfo> info) {
                // A reply without data opens no panel.
                if (!net::NetGameReceive::DataNullChecker(info)) return;
                // The level is read when the reply arrives, and the comparison is strict. With a
                // game value of 10, level 9 goes to the picker and level 10 to the main menu; with
                // the fallback value, practically any level goes to the picker.
                const bool picker = app::PlayerData::Instance().level < gameEntryMenuLevel();
                ui::PanelManager::Instance().ChangePanel(picker ? "panels/HeDengPanel"
                                                                : "panels/MainMenuPanel");
            });
    });
}

}  // namespace features::home

namespace features::home {

std::function<bool()>& isGuiding() {
    static std::function<bool()> guiding = notGuiding;
    return guiding;
}

}  // namespace features::home

namespace features::home {

std::function<std::optional<int>(int)>& petHeroByTeamPos() {
    // This slot starts empty on purpose, unlike its neighbours: callers have to test the function
    // before calling it, since calling an empty std::function throws.
    static std::function<std::optional<int>(int)> pets;
    return pets;
}

std::function<int()>& poemStatusCount() {
    static std::function<int()> count = noPoems;
    return count;
}

}  // namespace features::home

// Back to their defaults with the rest of the layer (features::home::services().reset()).
namespace {
// The constants exist for their initialisers, which file the reset actions during static
// initialisation; nothing reads their values.
[[maybe_unused]] const bool kFiledHomeLeastForms0 = features::home::services().onReset(
    "ui::home::bagItemCount", [] { features::home::bagItemCount() = features::home::noBagItems; });
[[maybe_unused]] const bool kFiledHomeLeastForms1 = features::home::services().onReset(
    "ui::home::isGuiding", [] { features::home::isGuiding() = features::home::notGuiding; });
// Resets to empty and not to a stub, because a stub would claim that pet data exists.
[[maybe_unused]] const bool kFiledHomeLeastForms2 = features::home::services().onReset(
    "ui::home::petHeroByTeamPos", [] { features::home::petHeroByTeamPos() = nullptr; });
[[maybe_unused]] const bool kFiledHomeLeastForms3 = features::home::services().onReset(
    "ui::home::poemStatusCount",
    [] { features::home::poemStatusCount() = features::home::noPoems; });
}  // namespace
