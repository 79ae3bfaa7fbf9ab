// The fixture of the events' hub roads: the client with the award hub and the event pages
// registered, connected to the test server's event world as account "me" (400 gold), the
// given activities listed as open, and stand-ins for the gain popups that record
// "path:count" of each popup shown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/award_config.h"
#include "features/activities/award_popup.h"
#include "features/activities/gift_code_page.h"
#include "features/events/consume_page.h"
#include "features/events/cornucopia_page.h"
#include "features/events/event_handlers.h"
#include "features/events/festival_light_page.h"
#include "features/events/lucky_wheel_page.h"
#include "features/items/register_items.h"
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
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/ui_effect_config.h"

namespace eventroad {

inline constexpr int32_t kPopupShown = 990001;  // the stand-in popups announce themselves with it

// Stands in for the gain popups: it announces its path and item count on the bus.
class PopupStandIn : public ui::PanelBase {
public:
    // Filled from the component's "path" value in the registered template, so one class stands in
    // for both popups and can still say which one was shown.
    std::string path;
    void initialize(const core::BundlePtr& bundle) override {
        // A null bundle or a null drop list is announced as -1 and an empty list as 0, so a test
        // can tell "no props handed over" from "nothing gained".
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

// A test class derives from this and passes the ids it wants listed. The constructor does the
// whole setup, so a test body starts with a connected client and drives it through script(),
// openHub() and openHubPage(), then reads sent(), popups and events.
class EventHubRoad : public ::testing::Test {
protected:
    explicit EventHubRoad(std::vector<int32_t> listed) {
        engine::Log::setConsoleOutput(false);
        // The reset comes before the registrations and singleton writes below, so each test begins
        // from reset services and not from what the previous test left.
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::activities::registerAwardHub();
        features::activities::registerGiftCodePage();
        features::events::registerLuckyWheelPage();
        features::events::registerCornucopiaPage();
        features::events::registerConsumePage();
        features::events::registerFestivalLightPage();
        engine::ComponentTypes::add<PopupStandIn>("PopupStandIn");
        // The template's name is the last part of its path: "panels/award/AwardGainPropPopup"
        // gives "AwardGainPropPopup".
        for (const char* path : {"panels/GainPropPopup", "panels/award/AwardGainPropPopup"})
            engine::Templates::registerTemplate(
                path, {{"name", std::string(path).substr(std::string(path).rfind('/') + 1)},
                       {"layer", 5},
                       {"components", {{{"type", "UIPanel"}}, {{"type", "PopupStandIn"}, {"path", path}}}}});
        testclient::buildUiRoot(world, subs, "events road");
        // EXPECT is used throughout because the ASSERT macros return from the function, which a
        // constructor does not allow. A failure here is recorded and the setup goes on.
        EXPECT_TRUE(testclient::loadShippedConfig(world, folder));
        testclient::loadShippedTexts();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::activities::AwardConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);
        protos.setProto(std::make_shared<features::events::AwardConsumeActiveConfig>(), true);
        ui::installUIEffectUrl();
        app::PlayerData::Instance().level = 100;
        features::events::installEventHandlers();
        game = testserver::GameWorld::create(server);
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.values[module_props::NUMERICAL_GOLD] = 400;
        game->addAccount(me);
        auto module = std::make_unique<testserver::EventWorld>(*game);
        // The raw pointer is taken before the move, since module is null afterwards. The game
        // world owns the module, so events must not be used once game is gone.
        events = module.get();
        game->addModule(std::move(module));
        // The account and the event module are in place before the next connection is bound to
        // "me", and the binding is made before the client connects.
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, subs, server.port()));
        subs += core::MsgManager::Instance().subscribe(
            kPopupShown,
            [this](int32_t, const core::BundlePtr& b) {
                // A gain popup with two props is recorded as "panels/GainPropPopup:2".
                popups.push_back(b->getValue<std::string>("path") + ":" + std::to_string(b->getValue<int>("count")));
            },
            nullptr, "test");
        // The list of open activities is put straight into ActiveData and does not travel through
        // the test server.
        module_core::PBMsgActiveListNotify notify;
        for (int32_t id : listed) {
            auto* r = notify.add_active_list();
            r->set_active_id(id);
            r->set_open(1);
        }
        features::activities::ActiveData::Instance().RefreshData(notify);
    }
    ~EventHubRoad() override {
        // The popup subscription captures this, so it is dropped first, while the fixture's
        // members still exist.
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    // A failing script is recorded as a test failure with its error text and also returned, so
    // helpers can stop early with a null result.
    bool script(const std::string& text) {
        std::string error;
        const bool ok = testclient::runScript(world, text, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Counts over all frames the server lists, not just the recent ones. A test that wants the
    // effect of one action compares the count before and after it.
    int sent(int32_t id) const {
        int n = 0;
        for (const testserver::ClientFrame& f : server.frames()) n += f.id == id;
        return n;
    }
    // The hub, opened and built.
    features::activities::AwardPopup* openHub() {
        // The popup is not expected to exist when ShowPopup returns: the script waits for its
        // object and then lets it settle. The result is null if the script fails or the object
        // lacks the component.
        ui::PanelManager::Instance().ShowPopup(features::activities::AwardPopup::kPath);
        if (!script("waitfor UIRoot/PopupCanvas/AwardPopup(Clone)/ 5\nwait 10\n")) return nullptr;
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/AwardPopup(Clone)");
        return go ? go->getComponent<features::activities::AwardPopup>() : nullptr;
    }
    // The hub's page of the activity, opened by a tap on its icon.
    template <typename Page>
    Page* openHubPage(features::activities::AwardPopup& hub, int32_t id) {
        // Null when the hub has no icon for the activity, for instance because its id was not in
        // the listed ones.
        if (!hub.icon(id)) return nullptr;
        hub.onAwardClick(*hub.icon(id), true);
        if (!script("wait 20\n")) return nullptr;
        engine::GameObject* go = hub.pageObject(id);
        return go ? go->getComponent<Page>() : nullptr;
    }

    // The process id and the test name keep the folders of parallel test processes apart. The
    // initializer needs a running test, because current_test_info() is null outside one.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vermilion-events-road-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::World world;
    engine::Subscriptions subs;
    // Members are destroyed in reverse order, so the game goes before the server it was created
    // on.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::EventWorld* events = nullptr;
    std::vector<std::string> popups;
};

}  // namespace eventroad
