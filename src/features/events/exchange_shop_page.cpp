/*
 * Shows the exchange shop page and carries an exchange from click to refreshed counters. setData
 * subscribes and requests the goods; the reply reaches onInitData, which creates or updates one
 * row per goods id and lets calcPosition order them. A row's button opens the count popup, whose
 * callback leads to ExchangeItem and, after a confirming alert, to the exchange request. Its reply
 * reaches onRefreshData, which shows the gain and requests the goods again, so counters change
 * only through onInitData. Rows point back to the page for its map of VIP kinds.
 */
#include "features/events/exchange_shop_page.h"

#include <algorithm>
#include <functional>

#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/vip_request.h"
#include "features/events/event_requests.h"
#include "features/events/event_rules.h"
#include "features/guide/guide_records.h"
#include "features/items/item_handlers.h"
#include "features/tasks/level_award_page.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"

namespace features::events {

namespace {
using GoodsList = google::protobuf::RepeatedPtrField<module_shop::PBShopGoodsInfo>;
using VipList = google::protobuf::RepeatedPtrField<module_shop::PBChangeShopVip>;
constexpr float kToastSeconds = 0.8f;
}  // namespace

// ---- a row ----

engine::GameObject* AwardExchangeItem::priceRoot(int k) const {
    // The order of this array ties price k to its slot; an index outside it gives null, which
    // makeCard accepts by making nothing.
    const engine::Ref<engine::GameObject>* roots[kShownPrices] = {&_itemRoot0, &_itemRoot1, &_itemRoot2};
    return k >= 0 && k < kShownPrices ? roots[k]->get() : nullptr;
}

// Clones the card template under a slot, for prices and goods alike. The clone is activated
// explicitly because the template may be hidden at that moment, and its position and scale are
// reset to sit squarely in the slot.
engine::GameObject* AwardExchangeItem::makeCard(engine::GameObject* root, const module_props::PBPropsInfo& props) {
    if (!_item || !root) return nullptr;
    engine::GameObject* made = engine::instantiate(*_item, root);
    made->setActive(true);
    made->transform().setLocalPosition(engine::Vec3::zero());
    made->transform().setLocalScale({1, 1, 1});
    if (auto* card = made->getComponent<tasks::AwardTemplateListItemCard>())
        card->setCard(props.props_id(), props.props_info_id(), props.props_type(), props.props_num());
    return made;
}

void AwardExchangeItem::setConsumeIds(const module_drop::PBConsume& consume) {
    consumeIds = consume;
    if (_item) _item->setActive(true);
    // Prices after the third are not shown.
    for (int k = 0; k < std::min(consume.props_list_size(), kShownPrices); ++k)
        makeCard(priceRoot(k), consume.props_list(k));
    // setGoodItem runs after this in createItem and clones the now hidden template, relying on
    // makeCard to show the copy.
    if (_item) _item->setActive(false);
}

void AwardExchangeItem::setGoodItem(const module_props::PBPropsInfo& goods) {
    goodItem = goods;
    makeCard(_goodRoot.get(), goods);
}

// Used both for new rows and for later replies. With limit 3 and bought 1, two exchanges remain
// and the label receives "2" and "3". A limit below 1 means unlimited and blanks the label.
void AwardExchangeItem::setExchangeTimes(int limit, int bought) {
    mLimit = limit;
    if (limit < 1) {
        enoughTime = true;
        if (_labelChangeTimes) _labelChangeTimes->setText("");
        // mCanChange isn't touched on this path, so it may hold an older count; maxNum tests
        // mLimit first for that reason.
        return;
    }
    mCanChange = limit - bought;
    enoughTime = mCanChange > 0;
    if (_labelChangeTimes)
        _labelChangeTimes->setText(core::LanguageUtil::Get(
            mCanChange >= 1 ? "Active_CommonEnough" : "Active_CommonNotEnough",
            {std::to_string(mCanChange), std::to_string(limit)}));
}

int AwardExchangeItem::maxNum() const {
    // Unlimited goods take the popup's cap of 99 from the rules. Otherwise the remainder is
    // floored at 0, in case more was bought than the limit allows.
    return mLimit < 1 ? event_rules::exchangeMaxNum({exchangeItemId, 0, 0, false}) : std::max(mCanChange, 0);
}

// Reads the page's map on each call, so the answer follows the latest reply. An entry with a
// negative value doesn't count as a kind that can be bought.
bool AwardExchangeItem::vipKind() const {
    if (!_awardExchange) return false;
    const auto& kinds = _awardExchange->AwardDicIdandType();
    auto it = kinds.find(exchangeItemId);
    return it != kinds.end() && it->second >= 0;
}

// The handler holds a Ref and tests it, so a click that arrives after the row is gone does
// nothing; m_clicks keeps the subscription.
void AwardExchangeItem::start() {
    if (!_btnOk) return;
    engine::Ref<AwardExchangeItem> self(this);
    m_clicks += gui::UIEventListener::Get(*_btnOk)->subscribeClick(
        [self](engine::GameObject&) { if (self) self->getAward(); }, this);
}

void AwardExchangeItem::getAward() {
    // A row that hasn't been given a goods id yet ignores the click.
    if (exchangeItemId <= 0) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("props", goodItem);
    // MaxNum may be 0 for used-up goods and the popup still opens; ExchangeItem decides what
    // happens then.
    bundle->setValue("MaxNum", maxNum());
    engine::Ref<AwardExchangeItem> self(this);
    bundle->setValue("callback", std::function<void(int)>([self](int num) {
                         if (self) self->ExchangeItem(num);
                     }));
    ui::PanelManager::Instance().ShowPopup(AwardExchange::kCountPopup, bundle);
}

// Takes one of three routes: a confirming alert while exchanges remain, the VIP purchase info for
// a used-up VIP goods, or a toast. The count matters only on the first.
void AwardExchangeItem::ExchangeItem(int num) {
    if (enoughTime) {
        auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Active_Exchange_MakeSure"), true);
        // The id is copied so that the OK handler needs no pointer to the row, which may be
        // destroyed while the alert is open.
        const int id = exchangeItemId;
        alert->setOKHandler<int>([id](int count) { event_request::onExchangeGoods(id, count); }, num);
        ui::PanelManager::Instance().ShowAlert(alert);
        // The guide moves on when the alert is shown, without waiting for the player to confirm.
        if (guide::GuideManager::Instance().IsGuiding())
            core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
        return;
    }
    if (vipKind()) {
        // at() can't miss here, because vipKind() has just found this id in the same map.
        const int kind = _awardExchange->AwardDicIdandType().at(exchangeItemId);
        charge::vip_request::GetVipBuyInfo(static_cast<charge::eVipPrivilegeKinds>(kind),
                                           exchangeItemId);
        return;
    }
    ui::PanelManager::Instance().ShowToast(
        ui::ToastData(core::LanguageUtil::Get("Active_Exchange_EnoughTime"), kToastSeconds), 0);
}

void AwardExchangeItem::describe(engine::Fields& f) {
    f.ref("_awardExchange", &AwardExchangeItem::_awardExchange)
        .ref("_itemRoot0", &AwardExchangeItem::_itemRoot0)
        .ref("_itemRoot1", &AwardExchangeItem::_itemRoot1)
        .ref("_itemRoot2", &AwardExchangeItem::_itemRoot2)
        .ref("_goodRoot", &AwardExchangeItem::_goodRoot)
        .ref("_btnOk", &AwardExchangeItem::_btnOk)
        .ref("_item", &AwardExchangeItem::_item)
        .ref("_labelChangeTimes", &AwardExchangeItem::_labelChangeTimes);
}

// ---- the page ----

void AwardExchange::listen() {
    // Both setData and start call this in either order; the flag keeps a second call from
    // subscribing twice, which would handle every reply twice.
    if (mListening) return;
    mListening = true;
    core::MsgManager& bus = core::MsgManager::Instance();
    engine::Ref<AwardExchange> self(this);
    m_subs += bus.subscribe(
        core::MsgID::AWARDEXCHANGE_GETSHOPGOODS,
        [self](int32_t, const core::BundlePtr& b) { if (self) self->onInitData(b); }, this, "AwardExchange");
    m_subs += bus.subscribe(
        core::MsgID::AWARDEXCHANGE_EXCHANGEGOOD,
        [self](int32_t, const core::BundlePtr& b) { if (self) self->onRefreshData(b); }, this, "AwardExchange");
}

void AwardExchange::start() {
    listen();
    engine::Ref<AwardExchange> self(this);
    if (_btnIntroduce)
        m_subs += gui::UIEventListener::Get(*_btnIntroduce)->subscribeClick(
            [self](engine::GameObject&) { if (self) self->onIntroduce(); }, this);
}

// The argument isn't used: goods, VIP kinds and times all come from the reply to this request.
void AwardExchange::setData(const activities::AwardPopup::AwardClass& info) {
    (void)info;
    // Listening before the request goes out, so a reply that comes before the page has
    // started is not lost.
    listen();
    event_request::onGetExchangeProps();
}

// Stacks the content panel just under the main depth and _Panel one lower: a main depth of 10
// gives 9 and 8.
void AwardExchange::setPanelDepth(int mainDepth) {
    if (_contentPanel) _contentPanel->setDepth(mainDepth - 1);
    if (_Panel) _Panel->setDepth(mainDepth - 2);
}

// Null means no living row shows this goods, which onInitData takes as the signal to create one.
AwardExchangeItem* AwardExchange::rowOf(int goodsId) const {
    for (const auto& row : perGo)
        if (row && row->exchangeItemId == goodsId) return row.get();
    return nullptr;
}

void AwardExchange::onInitData(const core::BundlePtr& bundle) {
    auto goods = bundle && bundle->contains("goods") ? bundle->getValue<std::shared_ptr<const GoodsList>>("goods") : nullptr;
    // Without a goods list the existing rows, VIP kinds and times stay as they were; only the row
    // template is hidden.
    if (!goods) {
        if (_awardItem) _awardItem->setActive(false);
        engine::Log::error(" the shopGoods is null");
        return;
    }
    // The map is rebuilt before the rows are handled, because calcPosition below sorts by it.
    mDicIdandType.clear();
    if (bundle->contains("vip"))
        if (auto vip = bundle->getValue<std::shared_ptr<const VipList>>("vip"))
            for (const auto& entry : *vip) mDicIdandType.emplace(entry.goods_id(), entry.vip());  // the first wins
    if (!goods->empty()) {
        // Rows are matched by goods id, so a goods new at any position gets its own row and
        // no goods gets two.
        for (const auto& g : *goods) {
            // An existing row only has its counters refreshed; its price and goods cards stay as
            // first made.
            if (AwardExchangeItem* row = rowOf(g.goods_id()))
                row->setExchangeTimes(g.goods_num_limit(), g.goods_buy_num());
            else
                createItem(g);
        }
        // createItem switches the template on to clone it, so it is hidden once the loop is done.
        if (_awardItem) _awardItem->setActive(false);
        calcPosition();
    }
    // A missing time becomes -1, which setTimes treats as an error.
    setTimes(bundle->contains("begainTime") ? bundle->getValue<int>("begainTime") : -1,
             bundle->contains("endTime") ? bundle->getValue<int>("endTime") : -1);
}

void AwardExchange::setTimes(int begin, int end) {
    if (begin < 0 || end < 0) {
        if (_labelOpenTime) _labelOpenTime->setText("");
        engine::Log::error(" the open time is Error");
        return;
    }
    const std::string format = core::LanguageUtil::Get("Consume_Active_Format");
    auto text = [&](int seconds) {
        // Widened to 64 bits before multiplying, since a present-day time in seconds times 1000
        // overflows an int.
        return core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(int64_t{seconds} * 1000), format);
    };
    if (_labelOpenTime) _labelOpenTime->setText(core::LanguageUtil::Get("Consume_Active_StartTime", {text(begin)}));
    if (_labelEndTime) _labelEndTime->setText(core::LanguageUtil::Get("Consume_Active_EndTime", {text(end)}));
}

AwardExchangeItem* AwardExchange::createItem(const module_shop::PBShopGoodsInfo& goods) {
    if (!_awardItem || !_itemRoot) return nullptr;
    if (!_awardItem->activeSelf()) _awardItem->setActive(true);
    engine::GameObject* made = engine::instantiate(*_awardItem, _itemRoot.get());
    made->setActive(true);
    made->transform().setLocalScale({1, 1, 1});
    auto* row = made->getComponent<AwardExchangeItem>();
    if (!row) {
        engine::Log::error("the exchange row template has no row component");
        // The clone already hangs under _itemRoot, so it has to be destroyed here or it would stay
        // in the list without a row to drive it.
        engine::destroy(made);
        return nullptr;
    }
    // Without this back reference vipKind() is false and a used-up VIP goods would only get the
    // toast.
    row->_awardExchange = engine::Ref<AwardExchange>(this);
    row->exchangeItemId = goods.goods_id();
    row->awardType = goods.goods_props().props_type();
    row->setConsumeIds(goods.goods_consume());
    row->setGoodItem(goods.goods_props());
    row->setExchangeTimes(goods.goods_num_limit(), goods.goods_buy_num());
    perGo.emplace_back(row);
    // The row has already been added, so the first button's key ends in 1. Numbers follow creation
    // order and aren't changed when calcPosition sorts the rows.
    if (row->_btnOk)
        ui::ButtonBase::Creat(row->_btnOk.get(), AwardExchangeItem::kGuideKey + std::to_string(perGo.size()));
    return row;
}

// Sorts through event_rules::exchangeOrder, then rebuilds perGo in that order, which also drops
// references to rows that are gone.
void AwardExchange::calcPosition() {
    std::vector<event_rules::ExchangeGoods> goods;
    // Only whether exchanges are left matters to the order, so the pair is reduced to 0 and 0
    // (unlimited, hence left) or 1 and 1 (used up). An entry in the VIP map is enough to sort
    // first, whatever its value.
    for (const auto& row : perGo)
        if (row) goods.push_back({row->exchangeItemId, row->enoughTime ? 0 : 1, row->enoughTime ? 0 : 1,
                                  mDicIdandType.count(row->exchangeItemId) > 0});
    const std::vector<int> order = event_rules::exchangeOrder(goods);
    std::vector<engine::Ref<AwardExchangeItem>> sorted;
    for (int id : order)
        if (AwardExchangeItem* row = rowOf(id)) sorted.emplace_back(row);
    perGo = std::move(sorted);
    for (size_t i = 0; i < perGo.size(); ++i)
        perGo[i]->transform().setLocalPosition({0, -kRowHeight * static_cast<float>(i), 0});
}

// Only the presence of "code" is tested, not its value, so any exchange reply leads to a new goods
// request. The drop is optional and is shown first.
void AwardExchange::onRefreshData(const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("code")) return;  // a friend message sharing the id
    if (bundle->contains("drop"))
        if (auto drop = bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("drop"))
            items::showGainProps(nullptr, *drop);
    // The counters changed on the server: ask for them.
    event_request::onGetExchangeProps();
}

void AwardExchange::onIntroduce() {
    auto bundle = core::Bundle::create();
    bundle->setValue("notice", core::LanguageUtil::Get("Active_Exchange_Introduce"));
    bundle->setValue("title", core::LanguageUtil::Get("Active_Exchange_Title"));
    ui::PanelManager::Instance().ShowPopup(kNoticePopup, bundle);
}

// The base call comes first so that the fields of HubPage are described along with the page's own.
void AwardExchange::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    f.ref("_itemRoot", &AwardExchange::_itemRoot)
        .ref("_awardItem", &AwardExchange::_awardItem)
        .ref("_btnIntroduce", &AwardExchange::_btnIntroduce)
        .ref("_Panel", &AwardExchange::_Panel)
        .ref("_contentPanel", &AwardExchange::_contentPanel)
        .ref("_labelOpenTime", &AwardExchange::_labelOpenTime)
        .ref("_labelEndTime", &AwardExchange::_labelEndTime);
}

// The row type is registered alongside the page because createItem looks for that component on
// every clone of the template.
void registerExchangeShopPage() {
    engine::ComponentTypes::add<AwardExchange>("AwardExchange");
    engine::ComponentTypes::add<AwardExchangeItem>("AwardExchangeItem");
}

}  // namespace features::events
