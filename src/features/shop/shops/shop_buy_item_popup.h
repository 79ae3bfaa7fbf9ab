// The count-and-price popup of one good: the card and name of what a purchase gives, the held
// count, the count buttons within the offer's limit and the tiered total; OK sends the purchase
// of the good's shop and closes at once (the server's reply or refusal decides).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/shop/shops/shop_type.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_props {
class PBPropsInfo;
}
namespace module_shop {
class PBShopGoodsInfo;
}

namespace features::shop {

class ShopBuyItemPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ShopBuyItemPopup";

    // Bundle "Info" (the offer), "type" (ShopType), "MaxNum" (int).
    static void open(const module_shop::PBShopGoodsInfo& info, ShopType type, int maxNum);

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    // One of the count buttons: +1, −1, +10, −10.
    void setNumLabel(int num);
    int selectNum() const { return mSelectNum; }
    int64_t totalPrice() const { return mTotalPrice; }
    void buyItem();

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

    // Fills the popup for the offer; the exchange popup leaves the prices out.
    void setup();
    void setOffer(std::shared_ptr<const module_shop::PBShopGoodsInfo> info, int maxNum) {
        mInfo = std::move(info);
        mMaxNum = maxNum;
    }
    void close();

    bool m_exchange = false;
    std::function<void(int)> m_onSelect;

private:
    std::shared_ptr<const module_shop::PBShopGoodsInfo> mInfo;
    ShopType type = ShopType::None;
    int mMaxNum = 1;
    int mSelectNum = 0;
    int mMaxSelect = 99;
    int64_t mTotalPrice = 0;
    bool mSent = false;

    engine::Ref<engine::Transform> _cardRoot;
    engine::Ref<gui::UILabel> _itemName, _itemNum, _itemPrice, _haveLabel, _totalPrice, _selectNum,
        _maxNum, _itemDetail;
    engine::Ref<gui::UISprite> _currencyType, _totalCurrencyType;
    engine::Ref<engine::GameObject> _btnBack, _btnOk, _btnCancel, _btnAdd, _btnSub, _btnAddTen,
        _btnSubTen, _selectMouleRoot, _DetailMouleRoot;
};

// The count popup of the event exchange pages: the same card, name, held count and count step
// without prices; OK hands the pick to the opener's callback, which sends the exchange.
class ExchangItemPopup : public ShopBuyItemPopup {
public:
    static constexpr const char* kPath = "panels/ExchangItemPopup";
    using onClickSelectItem = std::function<void(int count)>;

    // Bundle "props" (module_props::PBPropsInfo), "MaxNum" (int), "callback" (onClickSelectItem).
    static void open(const module_props::PBPropsInfo& props, int maxNum, onClickSelectItem callback);
    void initialize(const core::BundlePtr& bundle) override;
};

}  // namespace features::shop
