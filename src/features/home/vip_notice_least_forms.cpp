// Least form of the VIP award notice until the VIP feature handles it; the HUD's reward dot
// follows it.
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

// The slot's default: no month card used.
bool noMonthCardUsed() { return false; }

std::function<bool()>& monthCardUsed() {
    static std::function<bool()> used = noMonthCardUsed;
    return used;
}

void installVipNoticeLeastForms() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Charge, [](net::NetManager& manager) {
        manager.Register<module_core::PBMsgVipAwardCountNotify>(
            module_core::ID_S2C_ROLE_VIP_AWARD_NOTIFY,
            [](protocol::MessageId, std::shared_ptr<module_core::PBMsgVipAwardCountNotify> notice) {
                if (!net::NetGameReceive::DataNullChecker(notice)) return;
                app::PlayerData::Instance().VipAwardNum = notice->vip_award_count();
                core::MsgManager::Instance().SendMsg(core::MsgID::VIP_NOTIFY);
            });
    });
}

}  // namespace ui::home

// Back to its default with the rest of the layer (ui::home::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledVipNoticeLeastForms0 = ui::home::services().onReset(
    "ui::home::monthCardUsed", [] { ui::home::monthCardUsed() = ui::home::noMonthCardUsed; });
}  // namespace
