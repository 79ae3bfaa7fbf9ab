// The challenge modes' tests' world: a 640 x 960 UI root with the panel manager over it, stubs
// for the screens other issues build, the modes installed, and the network client connected to
// an in-process test server that the tests send replies from and read requests back from.
// Every singleton touched is cleared afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include <unistd.h>

#include "app/app_state.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "battle/logic/report_provider.h"
#include "config/config_loaders.h"
#include "config/db_proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_battle_config.h"
#include "features/activities/active_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/challenges_install.h"
#include "features/challenges/military_entry.h"
#include "features/challenges/military_handlers.h"
#include "features/challenges/military_info.h"
#include "features/guide/guide_records.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "testing/client/client_fixture.h"
#include "testing/clock/fake_clock.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace challengetest {

// The role id of the account the game-world tests sign in with.
inline constexpr int32_t kRoleId = 7001;
// Where the tower's box popup opens.
inline constexpr const char* kTowerBoxPopup =
    "UIRoot/PopupCanvas/ActiveTemplateTowerBoxPopup(Clone)";

class Host : public engine::Behaviour {};

class ChallengeServerTest : public ::testing::Test {
protected:
    ChallengeServerTest() : clock(1'700'000'000'000LL) {
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        ui::installDialogWidgetAccess();
        testclient::buildUiRoot(world, m_subs, "military test");
        for (const char* stub :
             {"panels/MilitaryPanel", "panels/PvpPanel", "panels/MilitaryResultPopup",
              "panels/BattleLosePopup", "panels/MilitaryBuyPopup", "panels/BattleWinPopup",
              "panels/BattleSweepResultPopup", "panels/GainPropPopup",
              "panels/TaskActiveAwardPopup", "panels/activeBattle/ActiveTemplateTowerBoxPopup",
              "panels/activeBattle/ActiveTemplateTowerVeinPopup",
              "panels/activeBattle/ActiveTemplateTowerResultPopup", "panels/WorldBossPanel"})
            stubScreen(stub);
        features::challenges::installChallenges();
    }
    // Connects the network client to the server (after a test's world is on it).
    void connect() {
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    // Records the local messages of the ids, in order.
    void recordPosts(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            m_subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr& b) {
                    posted.push_back(msg);
                    bundles.push_back(b);
                });
    }
    // The shipped sample tables in the store.
    void loadConfig() {
        const auto shipped =
            std::filesystem::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        std::filesystem::create_directories(m_folder / "assets" / "extraconfig");
        for (const char* file : {"db_index.txt", "config_big_file.qmr", "fight_config.qmr"})
            std::filesystem::copy_file(shipped / file, m_folder / "assets" / "extraconfig" / file);
        engine::FileSystem::setDataFolder(m_folder);
        config::ConfigLoaders::Instance().setOrder({});
        auto* host = engine::GameObject::create("ConfigHost")->addComponent<Host>();
        host->startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
        for (int i = 0; i < 200 && !config::DBProtoManager::Instance().isLoaded(); ++i)
            world.step(1.0 / 30);
        ASSERT_TRUE(config::DBProtoManager::Instance().isLoaded());
        engine::destroyNow(host->gameObject());
    }
    ~ChallengeServerTest() override {
        m_subs.reset();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The activity listed by the registry, open now, with the activity-battle table loaded
    // (after loadConfig), so that the activity-battles hub shows its page.
    static void listHubActivity(int32_t activeId) {
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::activities::ActiveBattleConfig>(), true);
        module_core::PBMsgActiveListNotify list;
        auto* cell = list.add_active_list();
        cell->set_active_id(activeId);
        cell->set_open(1);
        features::activities::ActiveData::Instance().RefreshData(list);
        app::PlayerData::Instance().level = std::max(app::PlayerData::Instance().level, 100);
    }
    static void stubScreen(const std::string& path) {
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"layer", 5},
                   {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    }
    // The shipped challenge screens instead of the stand-ins, with stand-ins for the screens
    // other issues build; the shipped texts.
    void useShippedScreens(std::initializer_list<const char*> stubs) {
        engine::Templates::clearRegistered();
        for (const char* stub : stubs) stubScreen(stub);
        features::challenges::registerChallengesComponents();
        testclient::loadShippedTexts();
    }
    // Runs an input script through hit testing while the server answers, then lets it settle.
    void run(const std::string& script) {
        std::string error;
        auto parsed = engine::InputScript::parse(script, error);
        ASSERT_TRUE(parsed) << error;
        engine::InputScriptRunner runner(world, *parsed);
        for (int i = 0; i < 900 && !runner.finished(); ++i) {
            world.step(1.0 / 30);
            server.waitIdle();
        }
        EXPECT_FALSE(runner.failed()) << runner.error();
        settle();
    }
    // Waits for the object, then taps it.
    void tap(const std::string& path) { run("waitfor " + path + " 5\ntap " + path + "\nwait 3\n"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Lets requests and their replies go back and forth for a while.
    void settle(int n = 10) {
        for (int i = 0; i < n; ++i) {
            frames(2);
            server.waitIdle();
        }
    }
    void deliver(protocol::MessageId id, const google::protobuf::Message& message) {
        server.send(id, message);
        ASSERT_TRUE(server.waitIdle());
        frames(4);
    }
    std::vector<testserver::ClientFrame> sent(protocol::MessageId id) {
        frames(3);
        server.waitIdle();
        std::vector<testserver::ClientFrame> out;
        for (const auto& f : server.frames())
            if (f.id == id) out.push_back(f);
        return out;
    }
    static bool isOpen(const std::string& path) {
        for (const auto& data : ui::PanelManager::Instance().panelDatas())
            if (data->path() == path) return true;
        return false;
    }
    testkit::FakeClock clock;
    engine::LogCapture log;
    engine::World world;
    testserver::TestServer server;
    engine::Subscriptions m_subs;
    std::vector<int32_t> posted;
    std::vector<core::BundlePtr> bundles;

private:
    std::filesystem::path m_folder = [] {
        static std::atomic<int> counter{0};
        auto folder = std::filesystem::temp_directory_path() /
                      ("vermilion-challenges-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++));
        // A folder left behind by a killed run under a reused pid must not break the copies.
        std::filesystem::remove_all(folder);
        return folder;
    }();
};

}  // namespace challengetest
