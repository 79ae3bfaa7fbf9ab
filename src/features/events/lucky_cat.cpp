/*
 * Stores the latest offer with the rules its panel reads, and counts the purchases that still need
 * the role update message blocked. A purchase takes a hold when it is sent. The reply only clears
 * the awaiting flag, which leaves that hold to onFinish or releaseAnswered, while a refusal or
 * update gives it back directly.
 */
#include "features/events/lucky_cat.h"

#include <algorithm>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/base/layer_services.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"

namespace features::events {

namespace {
std::unique_ptr<LuckyCatInfo>& holder() {
    static std::unique_ptr<LuckyCatInfo> info;
    return info;
}
}  // namespace

LuckyCatInfo& LuckyCatInfo::Instance() {
    if (!holder()) holder() = std::make_unique<LuckyCatInfo>();
    return *holder();
}

// A reference taken earlier from Instance() is dead after this; the next call builds a new object
// with the defaults.
void LuckyCatInfo::clearInstance() { holder().reset(); }

void LuckyCatInfo::Refresh(const module_shop::PBMsgMoneyGoodsInfoNotify& notify) {
    IsInit = true;
    if (notify.multi_consume().props_list_size() > 0)
        costGold10 = notify.multi_consume().props_list(0).props_num();
    if (notify.consume().props_list_size() > 0)
        costGold = notify.consume().props_list(0).props_num();
    if (notify.drop_list().props_list_size() > 0)
        obtainMoney = notify.drop_list().props_list(0).props_num();
    // Falls below zero if more was bought than the maximum; luckyTimes and luckyCatTexts both
    // treat that as none left.
    leftLuckyTimes = notify.buy_num_max() - notify.buy_num();
    maxLuckyTimes = notify.buy_num_max();
    nextVip = notify.next_vip_lvl();
    nextLuckyNum = notify.next_vip_max_buy_num();
}

int32_t LuckyCatInfo::luckyTimes() const { return std::clamp(leftLuckyTimes, 0, 10); }

LuckyCatTexts luckyCatTexts(const LuckyCatInfo& info) {
    if (info.leftLuckyTimes < 1)
        return {"LuckyCat_NotifyNoLeftTimes",
                info.nextVip != 0 ? "LuckyCat_NotifyVip" : "LuckyCat_NotifyFullVip", false};
    return {"LuckyCat_NotifyLeftTimes", nullptr, true};
}

// Reaching the cost exactly is enough: 60 gold and 40 volume against 100 gives false.
bool luckyCatCostRed(int64_t gold, int64_t goldVol, int64_t cost) { return gold + goldVol < cost; }

LuckyCatPurchase::LuckyCatPurchase(double timeoutSeconds)
    : m_guard({core::MsgID::BUY_MONEY_GOODS}, timeoutSeconds, "lucky cat purchase") {
    core::MsgManager& bus = core::MsgManager::Instance();
    // The reply hands the hold to the cat, which gives it back when it has paid out.
    m_subs += bus.subscribe(
        core::MsgID::BUY_MONEY_GOODS, [this](int32_t, const core::BundlePtr&) { m_awaiting = false; },
        nullptr, "LuckyCatPurchase");
    // A refusal means no reply follows: the purchase's hold goes back at once.
    m_subs += bus.subscribe(
        core::MsgID::ON_SERVER_ERROR,
        [this](int32_t, const core::BundlePtr&) {
            if (!m_awaiting) return;
            m_awaiting = false;
            give();
        },
        nullptr, "LuckyCatPurchase");
}

LuckyCatPurchase::~LuckyCatPurchase() {
    m_subs.reset();
    while (m_holds > 0) give();
}

bool LuckyCatPurchase::buy(int32_t times) {
    if (!m_guard.begin()) return false;
    // The hold and the flag come before the send, so a reply finds both in place.
    take();
    m_awaiting = true;
    net::NetManager::Instance().GameRequest().BuyMoney(times);
    return true;
}

void LuckyCatPurchase::onFinish() {
    // The awaited purchase's hold is not the cat's to give: with 2 holds and one awaited, the
    // first call leaves 1 and a second does nothing.
    if (m_holds > (m_awaiting ? 1 : 0)) give();
}

void LuckyCatPurchase::releaseAnswered() {
    while (m_holds > (m_awaiting ? 1 : 0)) give();
}

void LuckyCatPurchase::update() {
    // Reply and refusal both clear the flag, so a guard no longer pending while it is set means a
    // time-out.
    if (m_awaiting && !m_guard.pending()) {
        m_awaiting = false;
        give();
    }
}

void LuckyCatPurchase::take() {
    // Only the first hold blocks and only the last give releases, so overlapping purchases share
    // one block.
    if (m_holds++ == 0) core::MsgManager::Instance().blockMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
}

void LuckyCatPurchase::give() {
    if (m_holds <= 0) return;
    if (--m_holds == 0)
        core::MsgManager::Instance().releaseBlockMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
}

}  // namespace features::events

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledLuckyCatInfo = features::base::services().onReset(
    "features::LuckyCatInfo", [] { features::events::LuckyCatInfo::clearInstance(); });
}  // namespace
