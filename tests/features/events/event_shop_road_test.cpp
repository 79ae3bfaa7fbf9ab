// The exchange shop and the rank event reached from the award hub against the test server's
// event shop: the shop's goods arrive as rows, an exchange confirmed on its alert is counted by
// the server and the page's counter follows because the page asks for the shop again; the rank
// event's arena ranking fills its tab.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "event_test_helpers.h"
#include "features/activities/award_config.h"
#include "features/activities/award_popup.h"
#include "features/events/event_handlers.h"
#include "features/events/exchange_shop_page.h"
#include "features/events/rank_active_page.h"
#include "features/items/register_items.h"
#include "features/tasks/level_award_page.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/event_shop_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "ui/framework/net_install.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace {

namespace msh = module_shop;
namespace my = module_active_yy;

// Each test runs a client world against an in-process server: the constructor registers the
// components, loads the configuration, seeds an account and connects, and the test then opens one
// hub page through openPage. Replies take frames to arrive, so the tests step the world with
// frameUntil before they read a page. The fixture keeps a pointer to the server's shop module,
// which lets a test compare what the page shows with what the server counted. Services are
// process-wide, so both constructor and destructor reset them.
class EventShopRoad : public ::testing::Test {
protected:
    EventShopRoad() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::tasks::registerLevelAwardComponents();
        features::activities::registerAwardHub();
        features::events::registerExchangeShopPage();
        features::events::registerRankActivePage();
        engine::ComponentTypes::add<eventtest::BundlePopup>("BundlePopup");
        engine::Templates::registerTemplate(
            "panels/GainPropPopup",
            {{"name", "GainPropPopup"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "BundlePopup"}}}}});
        testclient::buildUiRoot(world, subs, "event shop road");
        EXPECT_TRUE(testclient::loadShippedConfig(world, folder));
        testclient::loadShippedTexts();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::activities::AwardConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        app::PlayerData::Instance().level = 100;
        features::events::installEventHandlers();
        ui::installFrameworkNetServices();
        game = testserver::GameWorld::create(server);
        // The exchanges take their price in refresh tokens: enough for the road's exchanges.
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.addItem(testserver::EventShopWorld::kPriceItem, 100);
        // The account is moved into the game here, so its items have to be added before this line.
        game->addAccount(std::move(me));
        auto module = std::make_unique<testserver::EventShopWorld>(*game);
        // The raw pointer is taken before ownership passes to the game; after the move below,
        // `module` is null.
        shop = module.get();
        game->addModule(std::move(module));
        // The account for the next connection is named before the client connects, so that the
        // connection made below plays as "me".
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, subs, server.port()));
        // The activities are opened on the client directly: each call hands ActiveData a notify
        // with one entry, whose window runs from 100 s ago to 3600 s ahead.
        eventtest::openActivity(kRankAward);
        eventtest::openActivity(kExchangeAward);
    }
    ~EventShopRoad() override {
        // The kept bundle is a function-local static and outlives the fixture. Left set, it would
        // let a later test's non-null check pass without any popup.
        eventtest::BundlePopup::last() = nullptr;
        // Members are destroyed only after this body has run, so the subscriptions are dropped by
        // hand to go before the services are reset.
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Opens the hub with the award id in its bundle, then looks the hub and its page up again on
    // each frame, since either may not exist yet. The wait's own result is ignored: a null return
    // tells the caller that the page never came.
    engine::GameObject* openPage(int awardId) {
        auto bundle = core::Bundle::create();
        bundle->setValue("AwardId", awardId);
        ui::PanelManager::Instance().ShowPopup(features::activities::AwardPopup::kPath, bundle);
        engine::GameObject* page = nullptr;
        testclient::frameUntil(world, [&] {
            engine::GameObject* hubGo = engine::GameObject::find("UIRoot/PopupCanvas/AwardPopup(Clone)");
            auto* hub = hubGo ? hubGo->getComponent<features::activities::AwardPopup>() : nullptr;
            page = hub ? hub->pageObject(awardId) : nullptr;
            return page != nullptr;
        });
        return page;
    }
    // These ids serve twice, as the activity opened in the registry and as the "AwardId" that
    // picks the hub's page.
    static constexpr int kRankAward = 76;
    static constexpr int kExchangeAward = 77;
    // Process id and test name together keep test runs in parallel from sharing a folder. The
    // initialiser runs during fixture construction, when gtest already has a current test.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vermilion-event-shop-road-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::World world;
    engine::Subscriptions subs;
    testserver::TestServer server;
    // Declared after the server it is created on, so this reference is released before the server
    // is destroyed.
    std::shared_ptr<testserver::GameWorld> game;
    testserver::EventShopWorld* shop = nullptr;
};

TEST_F(EventShopRoad, AnExchangeIsCountedAndTheCounterFollows) {
    engine::LogCapture logs;
    engine::GameObject* pageGo = openPage(kExchangeAward);
    ASSERT_NE(pageGo, nullptr);
    auto* page = pageGo->getComponent<features::events::AwardExchange>();
    ASSERT_NE(page, nullptr);
    // Row pointers are taken only after this wait, because the page has no goods to show until the
    // shop's reply is in.
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->rows().size() == 3; })) << logs.text();
    // The VIP-kind goods first, then the larger id among goods with exchanges left.
    EXPECT_EQ(page->rows()[0]->exchangeItemId, 9);
    // Goods 9 leads as the VIP kind and 7 beats 5 by id, which leaves 5 for the third row; it is
    // fetched by id below.
    EXPECT_EQ(page->rows()[1]->exchangeItemId, 7);
    features::events::AwardExchangeItem* five = page->rowOf(5);
    EXPECT_EQ(five->_labelChangeTimes->text(), "Exchanges left: 2/2");

    // Asks for one exchange and raises an alert; the exchange goes ahead once OK is tapped.
    five->ExchangeItem(1);
    std::string error;
    // The alert's path is read while the script string is being built, before any frame runs, so
    // the alert must already be current when ExchangeItem returns.
    ASSERT_TRUE(testclient::runScript(
        world, "wait 6\ntap " + ui::PanelManager::Instance().currentAlert()->path() + "/offset/ButtonOK\n", error))
        << error;
    // `five` was fetched before the exchange, so this also relies on the page refilling that row
    // in place when the shop's second reply arrives.
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return five->_labelChangeTimes->text() == "Exchanges left: 1/2"; }))
        << five->_labelChangeTimes->text();
    EXPECT_EQ(shop->bought("me", 5), 1);
    EXPECT_NE(eventtest::BundlePopup::last(), nullptr) << "the gains are shown";
    int asks = 0;
    // The comparison adds 1 for each shop request and 0 for other frames: one request from opening
    // the page and one after the exchange make 2.
    for (const auto& f : server.frames()) asks += f.id == msh::ID_C2S_CHANGE_SHOP_GOODS_REQ;
    EXPECT_EQ(asks, 2) << "the shop is asked again after the exchange";
}

TEST_F(EventShopRoad, TheRankEventShowsTheArenaRanking) {
    engine::GameObject* pageGo = openPage(kRankAward);
    ASSERT_NE(pageGo, nullptr);
    auto* page = pageGo->getComponent<features::events::AwardTemplateRankAvtive>();
    ASSERT_NE(page, nullptr);
    // The index stays None until the page has chosen a tab, so the checks below wait for that
    // choice.
    ASSERT_TRUE(testclient::frameUntil(world, [&] {
        return page->index() != features::events::AwardTemplateRankAvtive::TabIndex::None;
    }));
    EXPECT_EQ(page->index(), features::events::AwardTemplateRankAvtive::TabIndex::ArenaTab);
    EXPECT_FALSE(page->_tabFight->activeSelf());
    ASSERT_EQ(page->_pageArena->rows().size(), 5u);
    EXPECT_EQ(page->_rankTex->text(), "My arena rank: 12");
    auto* top =
        page->_pageArena->rows()[0]->getComponent<features::events::AwardTemplateRankActiveItem>();
    ASSERT_NE(top, nullptr);
    // The bytes are U+2045, a bracket look-alike put in place of "[", so a name holding a colour
    // code is not read as markup. The literal is split because a hex escape would otherwise
    // swallow the "ff0000" that follows.
    EXPECT_EQ(top->playerName->text(), "\xE2\x81\x85" "ff0000]Red Lady");
}

}  // namespace
