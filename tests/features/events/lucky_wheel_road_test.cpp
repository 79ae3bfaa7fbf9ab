// The lucky-wheel road: the award hub opened on the wheel against the test server's event
// world, driven by an input script. A double tap on the single roll sends one roll whose
// highlight runs to the server's cell and ends in the gains popup; a ten roll plays ten runs
// with a popup after each and the total at the end; a box the score opened is claimed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "config/module_unlock_config.h"
#include "core/bundle.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/award_config.h"
#include "features/activities/award_popup.h"
#include "features/events/event_handlers.h"
#include "features/events/lucky_wheel_page.h"
#include "gui/ui_root.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/event_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

namespace ma = module_active;
constexpr int32_t kPopupShown = 990001;  // the stand-in popups announce themselves with it

// Stands in for the gain popups: it announces its path and item count on the bus.
class PopupStandIn : public ui::PanelBase {
public:
    std::string path;
    void initialize(const core::BundlePtr& bundle) override {
        auto props = bundle ? bundle->getValue<std::shared_ptr<module_drop::PBDropList>>("props") : nullptr;
        auto b = core::Bundle::create();
        b->setValue("path", path);
        b->setValue("count", props ? props->props_list_size() : -1);
        core::MsgManager::Instance().SendMsg(kPopupShown, b);
    }
    static void describe(engine::Fields& f) {
        PanelBase::describe(f);
        f.value("path", &PopupStandIn::path);
    }
};

class LuckyWheelHubRoad : public ::testing::Test {
protected:
    LuckyWheelHubRoad() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::registerAwardHub();
        features::registerLuckyWheelPage();
        engine::ComponentTypes::add<PopupStandIn>("PopupStandIn");
        for (const char* path : {"panels/GainPropPopup", "panels/award/AwardGainPropPopup"})
            engine::Templates::registerTemplate(
                path, {{"name", std::string(path).substr(std::string(path).rfind('/') + 1)},
                       {"layer", 5},
                       {"components", {{{"type", "UIPanel"}}, {{"type", "PopupStandIn"}, {"path", path}}}}});
        testclient::buildUiRoot(world, subs, "wheel road");
        EXPECT_TRUE(testclient::loadShippedConfig(world, folder));
        testclient::loadShippedTexts();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::AwardConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        app::PlayerData::Instance().level = 100;
        features::installEventHandlers();
        game = testserver::GameWorld::create(server);
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.values[module_props::NUMERICAL_GOLD] = 400;
        game->addAccount(me);
        auto module = std::make_unique<testserver::EventWorld>(*game);
        events = module.get();
        game->addModule(std::move(module));
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, subs, server.port()));
        subs += core::MsgManager::Instance().subscribe(
            kPopupShown,
            [this](int32_t, const core::BundlePtr& b) {
                popups.push_back(b->getValue<std::string>("path") + ":" +
                                 std::to_string(b->getValue<int>("count")));
            },
            nullptr, "test");
        // The wheel's activity is open.
        module_core::PBMsgActiveListNotify notify;
        auto* r = notify.add_active_list();
        r->set_active_id(65);
        r->set_open(1);
        features::ActiveData::Instance().RefreshData(notify);
    }
    ~LuckyWheelHubRoad() override {
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    bool script(const std::string& text) {
        std::string error;
        const bool ok = testclient::runScript(world, text, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    int rollRequests() const {
        int n = 0;
        for (const testserver::ClientFrame& f : server.frames()) n += f.id == ma::ID_C2S_HAPPY_ROLL_START_ROLL_REQ;
        return n;
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vermilion-wheel-road-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::World world;
    engine::Subscriptions subs;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::EventWorld* events = nullptr;
    std::vector<std::string> popups;
};

TEST_F(LuckyWheelHubRoad, RollsPlayOnTheRingAndABoxIsClaimed) {
    ui::PanelManager::Instance().ShowPopup(features::AwardPopup::kPath);
    const std::string page = "UIRoot/PopupCanvas/AwardPopup(Clone)/";
    ASSERT_TRUE(script("waitfor " + page + " 5\nwait 10\n"));
    engine::GameObject* hubGo = engine::GameObject::find("UIRoot/PopupCanvas/AwardPopup(Clone)");
    ASSERT_NE(hubGo, nullptr);
    auto* hub = hubGo->getComponent<features::AwardPopup>();
    ASSERT_NE(hub, nullptr);
    engine::GameObject* pageGo = hub->pageObject(65);
    ASSERT_NE(pageGo, nullptr);
    auto* wheel = pageGo->getComponent<features::AwardTemplateLuckyWheel>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return wheel->wheel().built(); }));
    const std::string root = wheel->gameObject()->path() + "/";

    // A double tap sends one roll; the highlight runs to the server's cell 3 (slot 2).
    events->queueCells({3});
    ASSERT_TRUE(script("tap " + root + "BtnOne\ntap " + root + "BtnOne\nwait 60\n"));
    EXPECT_EQ(rollRequests(), 1);
    EXPECT_EQ(wheel->highlightCell(), 2);
    EXPECT_EQ(popups, std::vector<std::string>{"panels/award/AwardGainPropPopup:1"});

    // A ten roll: ten runs, a gains popup after each and the total at the end.
    popups.clear();
    events->queueCells({2, 3, 4, 5, 6, 7, 8, 1, 2, 5});
    ASSERT_TRUE(script("tap " + root + "BtnTen\n"));
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return popups.size() >= 11; }, 900));
    EXPECT_EQ(popups.front(), "panels/GainPropPopup:1");
    EXPECT_EQ(popups.back(), "panels/award/AwardGainPropPopup:10");
    EXPECT_EQ(wheel->highlightCell(), 4);
    EXPECT_EQ(events->score("me"), 110);

    // The score opened the second box: a tap claims it.
    popups.clear();
    ASSERT_TRUE(script("tap " + root + "Bar/Boxes/Box2\nwait 20\n"));
    EXPECT_EQ(wheel->wheel().boxes()[1].state, ma::E_HAPPY_ROLL_BOX_STATE_RECEIVED);
    EXPECT_EQ(popups, std::vector<std::string>{"panels/GainPropPopup:1"});
}

}  // namespace
