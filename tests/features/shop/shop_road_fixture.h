// The shop roads' world: the PvP test world with the shop's screens and tables, an account on
// the test server's shop world, and the client connected to it with the home screen shown.
#pragma once

#include "app/hero_data/soul_config.h"

#include <gtest/gtest.h>

#include "../pvp/pvp_fixture.h"
#include "testing/clock/fake_clock.h"
#include "features/items/register_items.h"
#include "features/shop/draw/draw_card_info.h"
#include "gui/sprite.h"
#include "features/shop/draw/draw_card_ten_panel.h"
#include "features/shop/draw_card_one_panel.h"
#include "features/shop/goods_config.h"
#include "features/shop/shop_handlers.h"
#include "features/shop/shop_install.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shop_sort_config.h"
#include "features/shop/shops/shop_item.h"
#include "features/shop/shops/shop_popup.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/shop_world.h"
#include "testing/server/world/smithy_world.h"

namespace shoptest {

namespace ms = module_shop;
constexpr int32_t kRoleId = 778001;
// The trailing slash lets a test append a child path directly; finding the root object itself
// needs the slash cut off, as shopPopup() does.
constexpr const char* kShop = "UIRoot/PopupCanvas/ShopPopup(Clone)/";
constexpr const char* kOne = "UIRoot/ContentCanvas/DrawCardOnePanel(Clone)/";
constexpr const char* kTen = "UIRoot/ContentCanvas/DrawCardTenPanel(Clone)/";

// A test calls start() before it touches the shop. startGold, withSmithy and shopSettings are read
// inside start(), so a test changes them beforehand, as the one that sets diamondGuarantee to 12
// does.
class ShopRoad : public pvptest::PvpTest {
protected:
    // `vip`: the account's VIP level on both sides; `clock`: a driven clock installed first.
    void start(int vip = 2, bool drivenClock = false) {
        if (drivenClock) clock = std::make_unique<testkit::FakeClock>();
        buildUi();
        features::shop::registerShopComponents();
        features::items::registerItemsComponents();
        stubScreen("panels/MainMenuPanel");
        stubScreen("panels/GainPropPopup");
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::shop::ShopSortConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<features::shop::GoodsConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::SoulConfig>(),
                                                  true);
        // The client's role id and the server account's come from the same constant, so both sides
        // speak of one player.
        app::PlayerData::Instance().roleId = kRoleId;
        gameWorld = testserver::GameWorld::create(server);
        testserver::PlayerState player = testserver::sampleAccount("road", "Road Walker", kRoleId);
        // values is indexed by currency kind: 3 is gold, 2 is silver. Tests read the same slots
        // back after a purchase, for example 5000 - 2520 = 2480 in slot 3 after the diamond ten
        // draw.
        player.values[3] = startGold;
        player.values[2] = 200000;   // silver
        player.vipLevel = vip;
        if (withSmithy) testserver::addSmithySample(player);
        gameWorld->addAccount(player);
        // Must come before connect() below, since it ties the next connection to the account
        // "road".
        gameWorld->bindNextConnection("road");
        auto module = std::make_unique<testserver::ShopWorld>(*gameWorld, shopSettings);
        // The raw pointer is taken before the move, because module is null afterwards and
        // gameWorld then owns the object.
        shopWorld = module.get();
        gameWorld->addModule(std::move(module));
        if (withSmithy) gameWorld->addModule(std::make_unique<testserver::SmithyWorld>(*gameWorld));
        features::shop::installShop();
        app::PlayerData::Instance().heroPackageLimit = testserver::kHeroPackLimit;
        app::PlayerData::Instance().vipLevel = vip;
        server.awaitConnection();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
        frames(5);
    }

    // Counts over the server's whole frame record, so a test that expects one new request takes
    // the count first and compares with that count plus one.
    int requestsOf(protocol::MessageId id) const {
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }
    features::shop::ShopPopup* shopPopup() {
        // Drops the final slash of kShop to name the popup's root. The result is null while no
        // shop is open, which tests use to check that nothing opened.
        auto* go = find(std::string(kShop).substr(0, std::string(kShop).size() - 1));
        return go ? go->getComponent<features::shop::ShopPopup>() : nullptr;
    }

    int startGold = 5000;
    bool withSmithy = false;  // the smithy world, with the sample's spare heroes
    testserver::ShopWorldSettings shopSettings;
    std::unique_ptr<testkit::FakeClock> clock;
    testserver::TestServer server;
    // Declared after server, so this reference is released first: members are destroyed in reverse
    // order.
    std::shared_ptr<testserver::GameWorld> gameWorld;
    // Not owned; null until start() has run.
    testserver::ShopWorld* shopWorld = nullptr;
};

}  // namespace shoptest
