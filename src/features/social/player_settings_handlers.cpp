/*
 * Mirrors the server's answer to a visibility change into the user's switches, then tells open
 * screens to refill. The handler is registered through the social reply group; when a reply comes,
 * it picks the switch by the settings type and broadcasts the role update on every path.
 */
#include "features/social/player_settings_handlers.h"

#include <memory>
#include <string>

#include "assets/switch_mnager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"

namespace features::social {

namespace {

using Switch = assets::SwitchMnager::SwitchType;

void onPlayerSettings(protocol::MessageId,
                      std::shared_ptr<module_core::PBMsgPlayerSettingsRes> reply) {
    // A reply that fails the check changes no switch, but the update is still sent so that screens
    // redraw from the values stored so far.
    if (!net::NetGameReceive::DataNullChecker(reply)) {
        core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
        return;
    }
    // Only 1 means shown; 0 and any other number are stored as hidden.
    const bool shown = reply->param() == 1;
    switch (reply->settings_type()) {
        case module_core::E_PLAYER_SETTINGS_IS_SHOW_VIP_LVL:
            assets::SwitchMnager::Instance().setSwichData(Switch::IsShowVIP, shown);
            break;
        case module_core::E_PLAYER_SETTINGS_IS_SHOW_TITLE:
            assets::SwitchMnager::Instance().setSwichData(Switch::IsShowTitle, shown);
            break;
        default:
            // An unknown type is logged and otherwise ignored, and the broadcast after the switch
            // still runs. The stored values are written before that broadcast, so a screen
            // refilling on it reads the new ones.
            engine::Log::warning("player settings reply: unknown settings type " +
                                 std::to_string(reply->settings_type()) + ", nothing changed");
            break;
    }
    // Open screens showing the role (the profile) refill.
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
}

}  // namespace

void installPlayerSettingsHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Social, [](net::NetManager& manager) {
        manager.Register<module_core::PBMsgPlayerSettingsRes>(
            module_core::ID_S2C_PLAYER_SETTINGS_RES, onPlayerSettings);
    });
}

}  // namespace features::social
