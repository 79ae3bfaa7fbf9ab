/*
 * Builds a grid of jewel cells from the list reply and keeps it in step with purchases.
 * JewelShopPopup clones a hidden prototype per offer, and each JewelShopItem stores its own copy
 * of the offer. A click goes from the cell through its callback to the popup, which decides from
 * that copy between buying and the VIP offer. A purchase reply replaces the copy through
 * setJewelInfo, so the next click works with the new counts.
 */
#include "features/shop/shops/jewel_shop_popup.h"

#include <string>

#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/charge/vip_request.h"
#include "features/items/item_card.h"
#include "features/items/item_tips.h"
#include "gui/event_listener.h"
#include "features/shop/shops/shop_buy_item_popup.h"
#include "gui/label.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::shop {

namespace mj = module_jewel;

namespace {
constexpr int kNoLimitLeft = 9999;
constexpr int kPrivilegeDiamondBuy = 42;
}  // namespace

// A negative limit means unlimited. Otherwise a limit of 5 with 3 bought leaves 2, and the result
// drops to 0 or below once the limit is reached.
int jewelLeft(const mj::PBJewelInfo& info) {
    return info.jewel_num_limit() < 0 ? kNoLimitLeft : info.jewel_num_limit() - info.jewel_buy_num();
}

// Both conditions are needed: an unlocked jewel that is bought up, or a locked one with purchases
// left, is refused. Testing for at least 1 also covers a negative remainder.
bool jewelBuyable(const mj::PBJewelInfo& info) { return info.jewel_unlock() == 1 && jewelLeft(info) >= 1; }

void showJewelGains(const mj::PBMsgJewelBuyRes& res) {
    auto gain = core::Bundle::create();
    gain->setValue("props", std::vector<module_props::PBPropsInfo>(res.drop_list().props_list().begin(),
                                                                  res.drop_list().props_list().end()));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
}

// Runs for the first fill and again after each purchase of this jewel, so the steps that must
// happen once are guarded.
void JewelShopItem::setJewelInfo(const mj::PBJewelInfo& info) {
    mInfo = info;
    const module_props::PBPropsInfo& jewel = info.jewel_props();
    // The card, name and level are made on the first call only; later calls update the price and
    // the lock label. Without a parent, or if no card can be created, name and level stay unset.
    if (!mItemCard && m_cardParent) {
        features::items::ItemCard* card =
            features::items::ItemCard::createItemCard(features::items::ItemCard::CardSize::Small);
        if (card) {
            card->transform().setParent(m_cardParent.get(), false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), m_cardDepth);
            card->setItemId(jewel.props_info_id());
            mItemCard = engine::Ref<features::items::ItemCard>(card);
            if (m_textName)
                m_textName->setText(core::ConstDefine::GetColoredString(card->CardName(), card->CardColor()));
            if (m_textLevel) m_textLevel->setText("+" + std::to_string(jewel.props_param1()));
        }
    }
    // Only the first cost entry is shown; an empty cost list reads as 0.
    if (m_textPrice)
        m_textPrice->setText(info.jewel_consume().props_list_size() > 0
                                 ? std::to_string(info.jewel_consume().props_list(0).props_num())
                                 : std::string("0"));
    // A press and hold shows the jewel's tip; a click still reaches the cell.
    if (!mTipRegistered) {
        // The flag keeps a later update from registering a second tip. The callback reads mInfo
        // when the tip is asked for, so it follows updates without a new registration.
        mTipRegistered = true;
        engine::Ref<JewelShopItem> self(this);
        features::items::TipManager::Instance().RegisterTipEvent(gameObject(), [self] {
            return self && self->mInfo ? self->mInfo->jewel_props().props_info_id() : 0;
        });
    }
    mSoldOut = info.jewel_buy_num() >= info.jewel_num_limit();
    if (info.jewel_unlock() == 1) {
        // An unlocked jewel never shows this label, even when its limit is used up.
        ui::setShown(m_soldOut, false);
    } else {
        // While locked, the label appears once the bought count has reached the limit, which a
        // limit of 0 meets from the start. Its text names the next VIP level.
        ui::setShown(m_soldOut, mSoldOut);
        if (m_soldOut)
            m_soldOut->setText(core::LanguageUtil::Get("Shop_Jewel_CantBuy", {std::to_string(info.next_vip_lvl())}));
    }
}

// Compares props_id, not the props_info_id that picks the card and the tip. A cell that has not
// been filled matches nothing.
bool JewelShopItem::IsSameJewel(const mj::PBJewelInfo& info) const {
    return mInfo && mInfo->jewel_props().props_id() == info.jewel_props().props_id();
}

// Dropping the old subscriptions first means repeated calls never forward one press or drag twice,
// and that switching off needs no further step. The target is checked again at each event, as it
// may be gone by then.
void JewelShopItem::SetDragEnable(bool value, engine::GameObject* object) {
    mForwards.reset();
    mDragObject = value ? object : nullptr;
    if (!value || !object) return;
    gui::UIEventListener* listener = gui::UIEventListener::Get(*gameObject());
    engine::Ref<engine::GameObject> target(object);
    mForwards += listener->subscribePress(
        [target](engine::GameObject&, bool pressed) {
            if (target) engine::deliver(*target, engine::Message::press(pressed));
        },
        gameObject());
    mForwards += listener->subscribeDrag(
        [target](engine::GameObject&, engine::Vec2 delta) {
            if (target) engine::deliver(*target, engine::Message::drag(delta));
        },
        gameObject());
}

void JewelShopItem::onClick() {
    if (mCallback) mCallback(*this);
}

void JewelShopItem::describe(engine::Fields& f) {
    f.ref("m_cardParent", &JewelShopItem::m_cardParent)
        .value("m_cardDepth", &JewelShopItem::m_cardDepth)
        .ref("m_textName", &JewelShopItem::m_textName)
        .ref("m_textLevel", &JewelShopItem::m_textLevel)
        .ref("m_textPrice", &JewelShopItem::m_textPrice)
        .ref("m_soldOut", &JewelShopItem::m_soldOut);
}

void JewelShopPopup::bindEvents() {
    onClick(_closeBtn.get(), [this] { close(); });
    subscribe(core::MsgID::JEWEL_BUY_REFRESH, [this](int32_t, const core::BundlePtr& b) { onBuy(b); });
}

// The prototype is hidden before the early return, so the template does not show as an offer even
// when the reply is missing.
void JewelShopPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mj::PBMsgJewelShopRes>>("res") : nullptr;
    if (m_itemProto) m_itemProto->setActive(false);
    if (!res || !res->has_jewel_list() || !m_itemProto || !m_itemRoot) return;
    const auto& offers = res->jewel_list().shop_jewel();
    for (int i = 0; i < offers.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*m_itemProto, m_itemRoot->gameObject());
        if (!go) continue;
        // The prototype was switched off above, so the clone has to be switched on.
        go->setActive(true);
        // Two to a row, the rows centred on the root.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * m_itemSize.x;
        // The integer division i / 2 gives the row. With the default size of 260 by 150, offer 0
        // lies at (-130, 0), offer 1 at (130, 0) and offer 3 at (130, -150).
        go->transform().setLocalPosition({x, -m_itemSize.y * static_cast<float>(i / 2), 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* cell = go->getComponent<JewelShopItem>();
        if (!cell) continue;
        cell->setJewelInfo(offers.Get(i));
        cell->SetDragEnable(m_dragObject != nullptr, m_dragObject.get());
        engine::Ref<JewelShopPopup> self(this);
        cell->SetClickCallback([self](JewelShopItem& item) {
            if (self) self->ClickJewelShopItemCallback(item);
        });
        // Kept so that onBuy can find the cell a purchase reply belongs to.
        mItemList.emplace_back(cell);
    }
}

// The decision uses the cell's current offer, so a jewel whose last piece was just bought leads to
// the VIP offer on the next click.
void JewelShopPopup::ClickJewelShopItemCallback(JewelShopItem& item) {
    if (!item.JewelInfo()) return;
    const mj::PBJewelInfo& info = *item.JewelInfo();
    if (!jewelBuyable(info)) {
        features::charge::vip_request::GetVipBuyInfo(
            static_cast<features::charge::eVipPrivilegeKinds>(kPrivilegeDiamondBuy), 0);
        return;
    }
    // The jewel's item and cost are wrapped as an ordinary shop offer, the form the shared buy
    // popup takes. The remaining count goes along with it, 9999 for a jewel without a limit.
    module_shop::PBShopGoodsInfo offer;
    *offer.mutable_goods_props() = info.jewel_props();
    *offer.mutable_goods_consume() = info.jewel_consume();
    ShopBuyItemPopup::open(offer, ShopType::Jewel, jewelLeft(info));
}

void JewelShopPopup::onBuy(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mj::PBMsgJewelBuyRes>>("res") : nullptr;
    if (!res) return;  // the other kind of bundle this message carries
    // The search stops at the first matching cell. The gains are shown even if no cell matches,
    // since the purchase itself has been answered.
    for (auto& cell : mItemList) {
        if (cell && cell->IsSameJewel(res->jewel_info())) {
            cell->setJewelInfo(res->jewel_info());
            break;
        }
    }
    showJewelGains(*res);
}

void JewelShopPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool JewelShopPopup::onBackKey() {
    close();
    return true;
}

// The cell size is not among the described fields, so it keeps its default unless code sets it.
void JewelShopPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_itemProto", &JewelShopPopup::m_itemProto)
        .ref("_closeBtn", &JewelShopPopup::_closeBtn)
        .ref("m_itemRoot", &JewelShopPopup::m_itemRoot)
        .ref("m_dragObject", &JewelShopPopup::m_dragObject);
}

void registerJewelShopComponents() {
    engine::ComponentTypes::add<JewelShopPopup>("JewelShopPopup");
    engine::ComponentTypes::add<JewelShopItem>("JewelShopItem");
}

}  // namespace features::shop
