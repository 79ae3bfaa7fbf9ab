// The jewel shop popup ("panels/JewelShopPopup", opened by the jewel list reply): one cell per
// jewel offer in the server's order with its card, level, price and VIP lock; a click buys
// through the buy popup, or asks for the VIP purchase offer when the jewel is locked or bought
// up. A purchase reply updates the matching cell and shows the gained items.
#pragma once

#include "engine/subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "protocol/module_jewel.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
}
namespace features::items {
class ItemCard;
}  // namespace features::items

namespace features::shop {

// What a click on a jewel offer may buy: 9999 without a limit, else what is left of it.
int jewelLeft(const module_jewel::PBJewelInfo& info);
// Whether a click buys (true) or asks for the VIP purchase offer.
bool jewelBuyable(const module_jewel::PBJewelInfo& info);
// Shows what a jewel purchase granted (the gains popup).
void showJewelGains(const module_jewel::PBMsgJewelBuyRes& res);

class JewelShopItem final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> m_cardParent;
    int m_cardDepth = 10;
    engine::Ref<gui::UILabel> m_textName, m_textLevel, m_textPrice, m_soldOut;

    const std::optional<module_jewel::PBJewelInfo>& JewelInfo() const { return mInfo; }
    void setJewelInfo(const module_jewel::PBJewelInfo& info);
    void SetClickCallback(std::function<void(JewelShopItem&)> callback) { mCallback = std::move(callback); }
    // Both offers present and of the same jewel.
    bool IsSameJewel(const module_jewel::PBJewelInfo& info) const;
    bool soldOut() const { return mSoldOut; }

    // With `value`, every press and drag on the cell also goes to `object` (the list under
    // it, which then scrolls); without, neither does.
    void SetDragEnable(bool value, engine::GameObject* object);
    engine::GameObject* dragObject() const { return mDragObject.get(); }

    void onClick() override;
    static void describe(engine::Fields& f);

private:
    std::optional<module_jewel::PBJewelInfo> mInfo;
    engine::Ref<engine::GameObject> mDragObject;
    engine::Subscriptions mForwards;
    bool mTipRegistered = false;
    engine::Ref<features::items::ItemCard> mItemCard;
    bool mSoldOut = true;
    std::function<void(JewelShopItem&)> mCallback;
};

class JewelShopPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/JewelShopPopup";

    engine::Ref<engine::GameObject> m_itemProto, _closeBtn, m_dragObject;
    engine::Ref<engine::Transform> m_itemRoot;
    engine::Vec2 m_itemSize{260, 150};

    // Bundle "res": the jewel list reply.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void ClickJewelShopItemCallback(JewelShopItem& item);
    const std::vector<engine::Ref<JewelShopItem>>& items() const { return mItemList; }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void onBuy(const core::BundlePtr& bundle);
    void close();

    std::vector<engine::Ref<JewelShopItem>> mItemList;
};

void registerJewelShopComponents();

}  // namespace features::shop
