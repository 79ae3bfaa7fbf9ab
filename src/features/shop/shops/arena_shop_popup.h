// The currency shops' popup ("panels/ArenaShopPopup"): the arena, guild, military exam, gem-melt
// and pet-melt shops, one at a time, with their money and refresh-token lines, the goods sorted
// by colour and price, the timed renewal, the paid refresh and, for the two melt shops, the way
// into the smithy. Opened only by the goods reply of a request on its way.
#pragma once

#include <optional>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/shop/shops/shop_type.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace ui {
class ScrollFrame;
}

namespace features::shop {

class ShopItem;

// One row of the currency shops' table.
struct CurrencyShopLook {
    const char* title;
    const char* moneyKey;
    const char* moneyIcon;
    int tokenItem;
    const char* tokenKey;
    const char* tokenIcon;
    const char* meltKey;  // null: no melt button
    ShopType tab;         // the buy popup's shop
};
// The row of a server shop type, none for a type without a currency shop.
std::optional<CurrencyShopLook> currencyShopLook(int serverShopType);
// Colour highest first, price kind lowest, price highest, goods id highest; offers missing
// from the tables count as colour 0. A strict order: the goods id ends every tie.
void sortCurrencyGoods(std::vector<module_shop::PBShopGoodsInfo>& goods);

class ArenaShopPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ArenaShopPopup";

    engine::Ref<gui::UILabel> _refreshTime, _title, m_textCurrentMoney, m_textLingPai, _meltLabel;
    engine::Ref<gui::UISprite> m_spriteIcon, m_spriteLingPai;
    engine::Ref<engine::GameObject> _btnRefresh, _btnClose, _meltButton, _itemProto, fashionPageRoot,
        changeTab, dressTab, normalPageRoot;
    engine::Vec2 mItemSize{280, 170};

    // Bundle "res": the goods reply.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void OnClickRefresh();
    // The goods page (the only page offered): the goods, the countdown and the refresh, with
    // the token line in its gold form.
    void OnChangeTab();
    ui::ScrollFrame* scrollFrame() const { return mScrollFrame.get(); }
    void enterMelt();
    int shopType() const { return mShopType; }
    const std::vector<module_shop::PBShopGoodsInfo>& goods() const { return mGoodsList; }
    const std::vector<engine::Ref<ShopItem>>& cells() const { return mItemList; }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void SetContent();
    void RefreshText();
    void checkRefreshTime(int64_t unixSeconds);
    void itemClick(ShopItem& item);
    void onRefresh(const core::BundlePtr& bundle);
    void onBuy(const core::BundlePtr& bundle);
    void close();

    int mShopType = 0;
    std::vector<module_shop::PBShopGoodsInfo> mGoodsList;
    std::vector<engine::Ref<ShopItem>> mItemList;
    module_drop::PBConsume mRefreshConsume;
    engine::Ref<ui::ScrollFrame> mScrollFrame;
};

// Registers 2570, 2572 and 2588 (the currency shops' goods, purchase and refresh replies) under
// the owner the reply table gives them.
void installCurrencyShopHandlers();
void registerCurrencyShopComponents();

}  // namespace features::shop
