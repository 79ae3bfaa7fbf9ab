/*
 * Connects the shop to the rest of the program at start-up. It installs the reply handlers,
 * registers the logout clearing, and fills function slots of the items, battle and menu modules,
 * so those reach the shop without calling it directly.
 */
#include "features/shop/shop_install.h"

#include "app/app_state.h"
#include "app/battle_hand_over.h"
#include "assets/scenes/menu_3d.h"
#include "features/items/items_services.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/draw/soul_box.h"
#include "features/shop/shop_handlers.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/arena_shop_popup.h"
#include "features/shop/shops/auction.h"
#include "features/shop/shops/purchase_handlers.h"
#include "features/shop/shops/shop_entry.h"
#include "features/shop/smithy/cache_smith_data.h"

namespace features::shop {

void installShop() {
    installShopHandlers();
    RegisterSmithy();
    installPurchaseHandlers();
    installCurrencyShopHandlers();
    installAuctionHandlers();
    installSoulBoxHandlers();
    installDrawCardState();
    // Drops the pending-request mark, the purchase guard and the smithy cache, so the next login
    // starts with new ones.
    app::addLogoutHook("shop::ShopEntry", app::LogoutStage::Caches, [] {
        ShopEntry::clearInstance();
        ShopPurchase::clearInstance();
        CacheSmithData::clearInstance();
    });
    // One callable serves both the item screens and the battle end; it leaves the flag at its
    // default 0.
    auto goods = [](int shopType, int page) { ShopRequests::shopGetInfo(shopType, page); };
    features::items::itemsServices().shopGetInfo = goods;
    features::items::itemsServices().shopGoodsInfoByInfoId = [](int infoId, int shopType) {
        ShopRequests::ShopGetGoodsInfoByInfoId(infoId, shopType);
    };
    app::battleServices().shopGetInfo = goods;
    assets::Menu3D::sources().freeDrawAvailable = [] {
        // isInstance() is tested first, so asking for the tag does not create the draw state.
        return DrawCardInfo::isInstance() && DrawCardInfo::Instance().isHaveFreeDraw;
    };
}

}  // namespace features::shop
