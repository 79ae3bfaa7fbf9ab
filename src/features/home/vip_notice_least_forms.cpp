// The least form of the module status notice until the activity feature handles it (the VIP
// award notice is the charge feature's); the HUD's VIP button and month-card mark follow it.
#include <memory>
#include "features/home/layer_services.h"

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "features/home/home_least_forms.h"

namespace ui::home {

namespace {

// The reply table's subsystems of the two notices.

constexpr int kModuleVipButton = 12;
constexpr int kModuleCharge = 14;
constexpr int kModulePhoto = 17;
constexpr int kModuleDebug = 18;

}  // namespace

// The slot's default: no month card used.
bool noMonthCardUsed() { return false; }

std::function<bool()>& monthCardUsed() {
    static std::function<bool()> used = noMonthCardUsed;
    return used;
}

void installVipNoticeLeastForms() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_core::PBMsgModuleStatusNotify>(
            module_core::ID_S2C_MODULE_STATUS_NOTIFY,
            [](protocol::MessageId, std::shared_ptr<module_core::PBMsgModuleStatusNotify> notice) {
                if (!net::NetGameReceive::DataNullChecker(notice)) return;
                app::PlayerData& p = app::PlayerData::Instance();
                for (const module_core::PBModuleStatus& m : notice->module_status()) {
                    if (m.module_type() == kModuleVipButton) p.isVipOpen = m.status() != 0;
                    else if (m.module_type() == kModuleCharge) p.isChargeOpen = m.status() != 0;
                    else if (m.module_type() == kModulePhoto) p.isPhotoDataOpen = m.status() != 0;
                    else if (m.module_type() == kModuleDebug) p.isDebugOpen = m.status() != 0;
                }
                core::MsgManager::Instance().SendMsg(core::MsgID::VIP_CONTROL);
            });
    });
}

}  // namespace ui::home

// Back to its default with the rest of the layer (ui::home::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledVipNoticeLeastForms0 = ui::home::services().onReset(
    "ui::home::monthCardUsed", [] { ui::home::monthCardUsed() = ui::home::noMonthCardUsed; });
}  // namespace
