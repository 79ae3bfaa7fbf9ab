/*
 * Fills one goods cell from an offer and decides what a click on it does. setData copies the
 * offer, rebuilds the card, writes the price and passes the purchases left to setMaxNum, which
 * sets the mask and the count text. OnClick reads the state those two left, and either answers
 * with a toast itself or hands the cell to the bound handler. setData can run again on the same
 * cell, so each call must replace what the earlier one showed.
 */
#include "features/shop/shops/shop_item.h"

#include "config/db_configs.pb.h"

#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "engine/transform.h"
#include "features/items/item_config.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/shop_sort_config.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_creater.h"

namespace features::shop {

using core::LanguageUtil;

void ShopItem::setData(const module_shop::PBShopGoodsInfo& info, OnShopItemClick onClick,
                       bool showCount) {
    mInfo = std::make_shared<module_shop::PBShopGoodsInfo>(info);
    if (onClick) mClick = std::move(onClick);
    const auto& props = info.goods_props();
    // The previous card goes first; without this a second setData would leave two cards on top of
    // each other under _cardRoot.
    if (mCard) engine::destroy(mCard.get());
    if (_cardRoot) {
        if (ui::CardBase* card = ui::CardCreater::CreateCard(props.props_id(), props.props_info_id(),
                                                             props.props_type())) {
            card->transform().setParent(_cardRoot.get(), false);
            card->transform().setLocalPosition({0, 0, 0});
            mCard = engine::Ref<engine::GameObject>(card->gameObject());
            if (_name) {
                _name->setText(card->CardName());
                if (card->CardColor() >= 0) _name->setColor(core::ConstDefine::GetColor(card->CardColor()));
            }
        }
    }
    const int priceId = DrawCardInfo::GetSafeId(&info.goods_consume());
    const int priceNum = DrawCardInfo::GetSafeNum(&info.goods_consume());
    if (_priceIcon) _priceIcon->setSpriteName(DrawCardInfo::getIconName(priceId));
    if (_price) _price->setText(LanguageUtil::CompressNumber(priceNum));
    // With a limit of 5 and 3 bought, 2 are left; with 5 bought the value is 0 and setMaxNum shows
    // the mask.
    setMaxNum(info.goods_num_limit() - info.goods_buy_num());
    ui::setShown(_count, showCount);
    // Cleared before the lookup so that an item without a sort row does not keep the kind of an
    // earlier offer.
    mVipItemType = 0;
    auto sort = config::ProtoManager::Instance().getProto<features::shop::ShopSortConfig>();
    if (const auto* row = sort ? sort->getSortData(props.props_info_id()) : nullptr)
        mVipItemType = row->IsVipItem;
}

void ShopItem::setMaxNum(int value) {
    maxNum = value;
    mHave = value > 0;
    ui::setShown(_overMask, value < 1);
    if (_count) _count->setText(LanguageUtil::Get("Shop_Num", {LanguageUtil::CompressNumber(value)}));
}

void ShopItem::OnClick() {
    if (!mHave && mVipItemType < 1) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(LanguageUtil::Get("Shop_Null"), 1));
        return;
    }
    if (mClick) mClick(*this);
}

void ShopItem::describe(engine::Fields& f) {
    f.ref("_cardRoot", &ShopItem::_cardRoot)
        .ref("_name", &ShopItem::_name)
        .ref("_priceIcon", &ShopItem::_priceIcon)
        .ref("_price", &ShopItem::_price)
        .ref("_count", &ShopItem::_count)
        .ref("_overMask", &ShopItem::_overMask);
}

}  // namespace features::shop
