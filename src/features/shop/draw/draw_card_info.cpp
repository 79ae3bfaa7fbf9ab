/*
 * Keeps the card draw's state between server replies: a reply is copied into the fields and
 * announced by message, then a frame hook counts the free-draw times down. The first reply
 * installs that hook, so nothing ticks before it. A countdown that runs out sets _changeFlag and
 * posts the dot message; the draw panel polls the flag and clears it once it has redrawn.
 */
#include "features/shop/draw/draw_card_info.h"

#include "config/db_configs.pb.h"

#include <cmath>
#include <utility>

#include "app/app_state.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_driver.h"
#include "config/proto_manager.h"
#include "engine/world.h"
#include "features/items/item_config.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_shop.pb.h"

namespace features::shop {

namespace {

// One draw's row in the reply table: where its amount, flag and icon go, and which ticket its
// price is compared with. consume points into the reply, so a row must not outlive the call that
// builds it.
struct Cost {
    int32_t* amount;
    bool* ticket;
    std::string* sprite;
    const module_drop::PBConsume* consume;
    int ticketItem;
    const char* ticketSprite;
};

}  // namespace

// Reads just the first entry of the price; a null or empty one counts as 0.
int32_t DrawCardInfo::GetSafeNum(const module_drop::PBConsume* consume) {
    if (!consume || consume->props_list_size() == 0) return 0;
    return consume->props_list(0).props_num();
}

int32_t DrawCardInfo::GetSafeId(const module_drop::PBConsume* consume) {
    if (!consume || consume->props_list_size() == 0) return 0;
    return consume->props_list(0).props_id();
}

std::string DrawCardInfo::getIconName(int id) {
    // 0 is what GetSafeId gives for a draw without a price, so no lookup is made for it.
    if (id == 0) return {};
    return features::items::itemSmallIcon(id);
}

void DrawCardInfo::ReflashData(const module_shop::PBMsgShopCardsInfoRes* res) {
    if (res) {
        if (!m_hook) {
            core::TimeDriver::Instance()->Begin();
            // Cleared at logout; the hook goes with the instance in the destructor.
            m_hook = core::TimeDriver::subscribeFrameHook("DrawCardInfo", [] {
                if (DrawCardInfo::isInstance()) DrawCardInfo::Instance().Update();
            });
        }
        _diamondFreeTime = res->diamond_free_time();
        _normalFreeTime = res->common_free_time();
        _normalFreeTimes = res->common_free_times_less();
        _normalMaxFreeTimes = res->common_free_times_all();
        _diamondTimes = res->diamond_times();
        _isHalfActive = res->diamond_half_price() == 1;
        _activeLeftTime = res->diamond_one_card_time();
        _activeEndTime = res->diamond_half_end_time();
        // The loop below can set a ticket flag but not clear it, so flags from the last reply have
        // to go first.
        _isNormalTicket = _isNormalTicketTen = _isDiamondTicket = _isDiamondTicketTen = false;
        const Cost costs[] = {
            {&_diamondOneCost, &_isDiamondTicket, &_diamondOneSprite,
             res->has_diamond_one_consume() ? &res->diamond_one_consume() : nullptr,
             DIAMOND_TICKET_ITEM, "icon_zuanshichoukaquan"},
            {&_diamondTenCost, &_isDiamondTicketTen, &_diamondTenSprite,
             res->has_diamond_ten_consume() ? &res->diamond_ten_consume() : nullptr,
             DIAMOND_TICKET_ITEM, "icon_zuanshichoukaquan"},
            {&_normalOneCost, &_isNormalTicket, &_normalOneSprite,
             res->has_common_one_consume() ? &res->common_one_consume() : nullptr,
             NORMAL_TICKET_ITEM, "icon_putongchoukaquan"},
            {&_normalTenCost, &_isNormalTicketTen, &_normalTenSprite,
             res->has_common_ten_consume() ? &res->common_ten_consume() : nullptr,
             NORMAL_TICKET_ITEM, "icon_putongchoukaquan"},
        };
        for (const Cost& cost : costs) {
            *cost.amount = GetSafeNum(cost.consume);
            const int id = GetSafeId(cost.consume);
            *cost.sprite = getIconName(id);
            // A price in the draw's own ticket replaces the table icon: item 20803 on a diamond
            // draw sets its flag and the ticket sprite, while any other item keeps the icon from
            // getIconName.
            if (id == cost.ticketItem) {
                *cost.ticket = true;
                *cost.sprite = cost.ticketSprite;
            }
        }
        // Starts a fresh second and re-arms both latches before the message goes out, since its
        // listeners read these fields.
        _passOverTime = 0;
        _changeFlag = _sceondChange = _changeNormalTime = _changeDiamondTime = false;
        auto bundle = core::Bundle::create();
        // The bundle carries its own copy, so it does not depend on how long the caller keeps res.
        bundle->setValue("Info", std::make_shared<const module_shop::PBMsgShopCardsInfoRes>(*res));
        core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_INFO_REFALSH, bundle);
    }
    showShopDot();
}

// An empty list from the server empties the showcase. No message is sent from here, unlike
// ReflashData.
void DrawCardInfo::refreshConfigHeros(const module_shop::PBShowHeroCard* heroCards) {
    if (!heroCards) return;
    _configNormalHeroIds.assign(heroCards->show_hero_common_card().begin(),
                                heroCards->show_hero_common_card().end());
    _configDiamondHeroIds.assign(heroCards->show_hero_diamond_card().begin(),
                                 heroCards->show_hero_diamond_card().end());
}

const std::vector<int32_t>& DrawCardInfo::getCurConfigHeroIds() const {
    return curShowType == ShowType::Diamond ? _configDiamondHeroIds : _configNormalHeroIds;
}

void DrawCardInfo::showShopDot() {
    // The diamond draw needs just its countdown to be over; the normal one also needs a free draw
    // left, so time 0 with count 0 is not free.
    isHaveFreeDraw = _diamondFreeTime < 1 || (_normalFreeTime < 1 && _normalFreeTimes > 0);
    auto bundle = core::Bundle::create();
    bundle->setValue("active", isHaveFreeDraw);
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_REFRESH_MAIN_DOT, bundle);
}

void DrawCardInfo::Update() { onUpdate(engine::World::current().time().unscaledDeltaTime()); }

void DrawCardInfo::onUpdate(double deltaTime) {
    _sceondChange = false;
    _passOverTime += deltaTime;
    if (_passOverTime < 1) return;
    _sceondChange = true;
    // Takes off whole seconds and carries the rest: 2.25 gathered seconds lower the countdowns by
    // 2 and leave 0.25, so a long frame loses no time.
    const double whole = std::floor(_passOverTime);
    _passOverTime -= whole;
    const auto seconds = static_cast<int32_t>(whole);
    _diamondFreeTime -= seconds;
    _normalFreeTime -= seconds;
    // Each countdown raises its change once after a refresh; the draw panel then shows that
    // draw as free and the home recomputes its dot.
    for (auto [time, latch] : {std::pair{_normalFreeTime, &_changeNormalTime},
                               std::pair{_diamondFreeTime, &_changeDiamondTime}}) {
        // The countdowns run on below zero, so without the latch the message would go out again
        // every second.
        if (time >= 1 || *latch) continue;
        *latch = true;
        _changeFlag = true;
        showShopDot();
    }
    if (_isHalfActive) _activeLeftTime -= whole;
}

void installDrawCardState() {
    app::addLogoutHook("shop::DrawCardInfo", app::LogoutStage::Caches,
                       [] { DrawCardInfo::clearInstance(); });
}

}  // namespace features::shop
