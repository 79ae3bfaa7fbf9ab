// The goods shop: four top tabs (normal goods, the mystical stock with its countdown and paid
// refresh, and the two card-draw tabs that host the draw panel), the item and jewel sub-tabs of
// the normal tab, and the goods cells that open the buy popup. Opened only by the goods reply.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/shop/shops/shop_type.h"
#include "net/pending_request.h"
#include "protocol/module_jewel.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_drop {
class PBConsume;
}
namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
}
namespace module_jewel {
class PBJewelInfo;
}
namespace module_shop {
class PBMsgShopGoodsRes;
class PBShopGoodsInfo;
}  // namespace module_shop

namespace features::shop {

class ShopItem;
class JewelShopItem;

class ShopPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ShopPopup";
    using ShopType = shop::ShopType;

    // Bundle "Info": the goods reply.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    // Switches to a tab; false when it is the current one and not forced.
    bool SetTabIndex(ShopType index, bool force);
    ShopType tabIndex() const { return mTabIndex; }
    bool isJewel() const { return mIsJewel; }
    bool refreshLeft() const { return mRefresh; }
    // The cells of a tab, in list order.
    const std::vector<engine::Ref<ShopItem>>& cells(ShopType tab);
    const std::vector<module_shop::PBShopGoodsInfo>& goods(ShopType tab);
    // The jewel sub-tab's cells, in the order of their item ids.
    const std::vector<engine::Ref<JewelShopItem>>& jewelCells() const { return mJewels; }
    // The banner picture every goods tab shares, and the tabs it is cached for.
    static constexpr const char* kBannerPicture = "textures/heros/battle/battle_1001";
    bool bannerCached(ShopType tab) const { return mImages.count(tab) > 0; }
    void onDestroy() override;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void CreateItems(ShopType type);
    void CreateJewelItem();
    void ClickJewelShopItemCallback(JewelShopItem& item);
    void onJewelBuy(const core::BundlePtr& bundle);
    void showBanner(ShopType tab);
    void itemClick(ShopItem& item);
    void checkRefreshTime(int64_t unixSeconds);
    void changeRefreshConsume();
    void setRefreshNum(int num);
    void refreshShop();
    void onShopBuy(const core::BundlePtr& bundle);
    void onShopRefresh(const core::BundlePtr& bundle);
    void calcTabDotStatus();
    void close();

    engine::Ref<engine::GameObject> _tabNormal, _tabMystical, _tabDrawCard, _tabHardDrawCard;
    engine::Ref<engine::GameObject> _tabItem, _tabJewel;
    engine::Ref<engine::GameObject> _btnClose, _btnRefresh, _btnSmithy;
    engine::Ref<engine::GameObject> _shopItem;
    engine::Ref<engine::GameObject> _normalSection, _normalItemRoot, _jewelItemRoot;
    engine::Ref<engine::GameObject> _mysticalSection, _mysticalItemRoot, _drawCardRoot;
    engine::Ref<engine::GameObject> _refreshRegion, _TipRegion;
    engine::Ref<gui::UILabel> _tip, _refreshTime, _refreshLimit, _refreshConsumeCount,
        _refreshConsumeType;
    engine::Ref<gui::UISprite> _refreshConsumeIcon;
    engine::Ref<engine::GameObject> _jewelItem, _moneyBar;
    engine::Ref<gui::UITexture> _image;
    std::vector<module_jewel::PBJewelInfo> mJewelInfo;
    std::vector<engine::Ref<JewelShopItem>> mJewels;
    std::map<ShopType, std::shared_ptr<engine::Texture2D>> mImages;
    std::function<void()> mMoneyBar;  // redraws the currency cells
    // Binds the first currency cell (hero soul points, or a draw tab's ticket count).
    void setFirstMoneyCell(int kind, int itemId);
    bool mDestroy = false;

    std::map<ShopType, std::vector<module_shop::PBShopGoodsInfo>> mShopItemInfo;
    std::map<ShopType, std::vector<engine::Ref<ShopItem>>> mShopItems;
    std::shared_ptr<const module_shop::PBMsgShopGoodsRes> mRes;
    std::shared_ptr<module_drop::PBConsume> mConsume;
    ShopType mTabIndex = ShopType::None;
    bool mIsJewel = false;
    bool mRefresh = false;
    bool mOnExitNeedChangaPanel = false;
    std::string startLastAudioId;
    std::string current_music;
    engine::Vec2 mItemSize{280, 150};
    // The paid refresh, until its reply or a refusal.
    net::PendingRequest mRefreshGuard{{core::MsgID::SHOP_REFRESH}, 10, "mystical refresh"};
};

// Whether a tutorial guide is running (its steps advance on GUIDE_NEXT).
bool shopGuiding();

}  // namespace features::shop
