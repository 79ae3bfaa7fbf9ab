/*
 * Runs the popup in which a player picks how many of a good to buy or exchange. open() packs the
 * offer into a bundle, initialize() unpacks it, and setup() fills the widgets and brings the pick
 * to 1. From then on the count buttons go through setNumLabel(), which clamps the pick and
 * recomputes the total in one go, and buyItem() acts on the result. ExchangItemPopup reuses all of
 * this with m_exchange set and an offer without a price, so its pick goes to a callback instead of
 * a shop.
 */
#include "features/shop/shops/shop_buy_item_popup.h"

#include "features/items/item_tips.h"

#include "config/db_configs.pb.h"

#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/goods_config.h"
#include "features/shop/shops/shop_entry.h"
#include "features/shop/shops/shop_goods.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_creater.h"

namespace features::shop {

using core::LanguageUtil;
namespace ms = module_shop;

// The offer is copied into a shared const object, so the popup does not need the caller's message
// to stay alive. Keys and value types have to match what initialize() asks for, down to the const
// in the pointer type.
void ShopBuyItemPopup::open(const ms::PBShopGoodsInfo& info, ShopType type, int maxNum) {
    auto bundle = core::Bundle::create();
    bundle->setValue("Info", std::make_shared<const ms::PBShopGoodsInfo>(info));
    bundle->setValue("type", type);
    bundle->setValue("MaxNum", maxNum);
    ui::PanelManager::Instance().ShowPopup(kPath, bundle);
}

// ExchangItemPopup does not override this, so its panel is searched for the same paths.
void ShopBuyItemPopup::bindWidgets() {
    _cardRoot = engine::Ref<engine::Transform>(&bindObject("offset/Card")->transform());
    _itemName = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Name"));
    _itemNum = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Num"));
    _itemPrice = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Price"));
    _currencyType = engine::Ref<gui::UISprite>(bind<gui::UISprite>("offset/Currency"));
    _totalCurrencyType = engine::Ref<gui::UISprite>(bind<gui::UISprite>("offset/TotalCurrency"));
    _haveLabel = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Have"));
    _totalPrice = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Total"));
    _btnBack = bindObject("offset/BtnBack");
    _btnOk = bindObject("offset/BtnOk");
    _btnCancel = bindObject("offset/BtnCancel");
    _selectMouleRoot = bindObject("offset/Select");
    _btnAdd = bindObject("offset/Select/BtnAdd");
    _btnSub = bindObject("offset/Select/BtnSub");
    _btnAddTen = bindObject("offset/Select/BtnAddTen");
    _btnSubTen = bindObject("offset/Select/BtnSubTen");
    _selectNum = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Select/Num"));
    _maxNum = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Select/Max"));
    _DetailMouleRoot = bindObject("offset/Detail");
    _itemDetail = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Detail/Text"));
}

void ShopBuyItemPopup::bindEvents() {
    onClick(_btnBack.get(), [this] { close(); });
    onClick(_btnCancel.get(), [this] { close(); });
    onClick(_btnOk.get(), [this] { buyItem(); });
    onClick(_btnAdd.get(), [this] { setNumLabel(1); });
    onClick(_btnSub.get(), [this] { setNumLabel(-1); });
    onClick(_btnAddTen.get(), [this] { setNumLabel(10); });
    onClick(_btnSubTen.get(), [this] { setNumLabel(-10); });
}

void ShopBuyItemPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mInfo = bundle->getValue<std::shared_ptr<const ms::PBShopGoodsInfo>>("Info");
        type = bundle->getValue<ShopType>("type");
        mMaxNum = bundle->getValue<int>("MaxNum");
    }
    setup();
}

void ShopBuyItemPopup::setup() {
    if (!mInfo) {
        engine::Log::error("ShopBuyItemPopup: no offer in the bundle");
        // An empty offer takes the place of the null one, because the rest of setup() and
        // setNumLabel() dereference mInfo without another check.
        mInfo = std::make_shared<const ms::PBShopGoodsInfo>();
    }
    // A pick of 0 would buy nothing: an offer with nothing left still shows one.
    if (mMaxNum < 1) mMaxNum = 1;
    const auto& props = mInfo->goods_props();
    // A press and hold on the card (or the place it stands) shows the good's tip.
    const int tipId = props.props_info_id();
    // The id is captured by value because the callback can run long after setup() has returned,
    // when the reference props is gone.
    auto tipOn = [tipId](engine::GameObject* go) {
        features::items::TipManager::Instance().RegisterTipEvent(go, [tipId] { return tipId; });
    };
    if (_cardRoot) {
        tipOn(_cardRoot->gameObject());
        if (ui::CardBase* card = ui::CardCreater::CreateCard(props.props_id(), props.props_info_id(),
                                                             props.props_type())) {
            tipOn(card->gameObject());
            card->transform().setParent(_cardRoot.get(), false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            if (_itemName) {
                _itemName->setText(card->CardName());
                // A negative colour leaves the label in the colour it already has.
                if (card->CardColor() >= 0)
                    _itemName->setColor(core::ConstDefine::GetColor(card->CardColor()));
            }
            if (_itemDetail) _itemDetail->setText(card->CardDetail());
        }
    }
    if (_itemNum)
        _itemNum->setText(LanguageUtil::Get("Common_Multiply",
                                            {LanguageUtil::CompressNumber(props.props_num())}));
    const int priceId = DrawCardInfo::GetSafeId(&mInfo->goods_consume());
    const int priceNum = DrawCardInfo::GetSafeNum(&mInfo->goods_consume());
    if (_currencyType) _currencyType->setSpriteName(DrawCardInfo::getIconName(priceId));
    if (_totalCurrencyType) _totalCurrencyType->setSpriteName(DrawCardInfo::getIconName(priceId));
    if (_itemPrice) _itemPrice->setText(std::to_string(priceNum));
    if (_haveLabel)
        _haveLabel->setText(LanguageUtil::Get("Shop_Have", {std::to_string(heldCount(*mInfo))}));
    if (_maxNum) _maxNum->setText(LanguageUtil::Get("Shop_Max", {std::to_string(mMaxNum)}));
    // The limit is hidden only for a Jewel purchase. In exchange mode no type is read from the
    // bundle, so m_exchange settles the matter by itself.
    ui::setShown(_maxNum, m_exchange || type != ShopType::Jewel);
    // The casts give the braced list a single element type, since labels and sprites are different
    // classes. Exchange mode switches off all four price widgets, whatever is written into them.
    for (auto* priced : {static_cast<engine::Component*>(_itemPrice.get()), static_cast<engine::Component*>(_totalPrice.get()),
                         static_cast<engine::Component*>(_currencyType.get()),
                         static_cast<engine::Component*>(_totalCurrencyType.get())}) {
        if (priced) priced->gameObject()->setActive(!m_exchange);
    }
    // Stepping by 1 from 0 lands on 1 and takes the same path as a button press, so the number and
    // the total are filled in as well.
    mSelectNum = 0;
    setNumLabel(1);
}

void ShopBuyItemPopup::refresh() {
    // Exactly one of the two parts shows: with a limit of 1 there is nothing to choose and the
    // detail text is shown, from 2 up the count buttons are.
    ui::setShown(_selectMouleRoot, mMaxNum > 1);
    ui::setShown(_DetailMouleRoot, mMaxNum < 2);
}

void ShopBuyItemPopup::setNumLabel(int num) {
    // A step past either end is clamped, not refused: with mMaxNum 25, pressing +10 from 1 gives
    // 11, 21 and then 25. mMaxSelect holds the pick to 99 even when more is left.
    mSelectNum = stepCount(mSelectNum, num, mMaxNum, mMaxSelect);
    if (_selectNum) _selectNum->setText(std::to_string(mSelectNum));
    const int unit = DrawCardInfo::GetSafeNum(&mInfo->goods_consume());
    auto tiers = config::ProtoManager::Instance().getProto<features::shop::GoodsConfig>();
    mTotalPrice = shop::totalPrice(mInfo->goods_id(), mInfo->goods_buy_num(), mSelectNum, unit,
                                   [tiers](int goodsId, int k) {
                                       // 0 tells totalPrice() that no tier price exists, so
                                       // without the table each piece costs the unit price.
                                       return tiers ? tiers->getGoodsConsume(goodsId, k) : 0;
                                   });
    if (_totalPrice) _totalPrice->setText(std::to_string(mTotalPrice));
}

void ShopBuyItemPopup::buyItem() {
    if (mSent) return;
    // Set before anything is sent, so a second press of OK while the popup is still closing does
    // nothing.
    mSent = true;
    if (m_exchange) {
        if (m_onSelect) m_onSelect(mSelectNum);
        close();
        return;
    }
    // The lambda below holds these locals by reference, so it is valid only while buyItem() is
    // running.
    const auto info = mInfo;
    const ShopType shopType = type;
    const int count = mSelectNum;
    ShopPurchase::Instance().guard().send([&] { sendPurchase(shopType, *info, count); });
    close();
}

// Back leaves as Cancel does: nothing is bought and m_onSelect is not called.
bool ShopBuyItemPopup::onBackKey() {
    close();
    return true;
}

void ShopBuyItemPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

void ShopBuyItemPopup::describe(engine::Fields& f) { PanelBase::describe(f); }

// kPath here is ExchangItemPopup's own, which hides the base class's, so a different panel opens
// although the widgets and buttons are handled by inherited code.
void ExchangItemPopup::open(const module_props::PBPropsInfo& props, int maxNum, onClickSelectItem callback) {
    auto bundle = core::Bundle::create();
    bundle->setValue("props", props);
    bundle->setValue("MaxNum", maxNum);
    bundle->setValue("callback", std::move(callback));
    ui::PanelManager::Instance().ShowPopup(kPath, bundle);
}

void ExchangItemPopup::initialize(const core::BundlePtr& bundle) {
    // Has to be set before setup(), which reads it to hide the prices; buyItem() reads it later to
    // choose the callback over a purchase.
    m_exchange = true;
    // setup() works from an offer, so the props are wrapped in one. Its price, goods id and bought
    // count stay at their protobuf defaults.
    auto info = std::make_shared<ms::PBShopGoodsInfo>();
    if (bundle && bundle->contains("props")) {
        *info->mutable_goods_props() = bundle->getValue<module_props::PBPropsInfo>("props");
    } else {
        engine::Log::error("ExchangItemPopup: nothing to exchange in the bundle");
    }
    if (bundle && bundle->contains("callback")) m_onSelect = bundle->getValue<onClickSelectItem>("callback");
    // mInfo and mMaxNum are private to the base class, hence setOffer(). Without a MaxNum the
    // limit is 1, which shows the detail text and no count buttons.
    setOffer(info, bundle && bundle->contains("MaxNum") ? bundle->getValue<int>("MaxNum") : 1);
    setup();
}

}  // namespace features::shop
