// One goods cell of a shop list: what a purchase gives (card and name), the price of one
// purchase, the purchases left and the sold-out mask. The shop screen binds its click.
#pragma once

#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_shop {
class PBShopGoodsInfo;
}

namespace features::shop {

class ShopItem : public engine::Behaviour {
public:
    using OnShopItemClick = std::function<void(ShopItem&)>;

    engine::Ref<engine::Transform> _cardRoot;
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UISprite> _priceIcon;
    engine::Ref<gui::UILabel> _price;
    engine::Ref<gui::UILabel> _count;
    engine::Ref<engine::GameObject> _overMask;

    // Shows an offer; a null click keeps the previous one.
    void setData(const module_shop::PBShopGoodsInfo& info, OnShopItemClick onClick, bool showCount);
    // Purchases left, and what depends on them (the mask and the count text).
    void setMaxNum(int value);
    int MaxNum() const { return maxNum; }
    bool Have() const { return mHave; }
    int VipItemType() const { return mVipItemType; }
    const module_shop::PBShopGoodsInfo* Info() const { return mInfo.get(); }
    // The cell's click: a sold-out good without a VIP purchase kind answers "Shop_Null".
    void OnClick();

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<module_shop::PBShopGoodsInfo> mInfo;
    int maxNum = 0;
    bool mHave = true;
    int mVipItemType = 0;
    OnShopItemClick mClick;
    engine::Ref<engine::GameObject> mCard;
};

}  // namespace features::shop
