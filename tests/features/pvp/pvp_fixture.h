// The PvP tests' world: the shipped sample configuration in the store with the tables the
// arena and the hub read, a 640 x 960 UI root whose camera takes taps through hit testing, the
// panel manager over it, the PvP templates from content/resources, and (for the road) the
// network client connected to an in-process test server. Every singleton touched is cleared
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "battle/logic/report_provider.h"
#include "config/config_loaders.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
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
#include "features/battle/fight_data.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/item_config.h"
#include "features/items/register_items.h"
#include "features/pvp/pvp_config.h"
#include "features/pvp/register_pvp.h"
#include "gui/label.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "net/net_busy.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_fight.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/net_connect.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace pvptest {

// Sets up and tears down the world a PvP test runs in, where time moves on when a helper steps a
// frame of 1/30 second. The constructor loads the configuration through a coroutine on a
// short-lived Host object and then fills the table registry. A test next calls buildUi, may call
// connect to reach a server, and drives the screens with runScript, frameUntil and frames.
// Subscriptions gathered in m_subs last as long as the fixture, and the destructor resets the
// services before the members go.
class Host : public engine::Behaviour {};

class PvpTest : public ::testing::Test {
protected:
    PvpTest() {
        static std::atomic<int> counter{0};
        // The pid keeps test processes apart and the counter keeps the fixtures of one process
        // apart: pid 4711 gets vermilion-pvp-4711-0, then vermilion-pvp-4711-1.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-pvp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A folder left behind by a killed run under a reused pid must not break the copies.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "assets" / "extraconfig");
        const auto shipped = std::filesystem::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        // The engine's data folder is a private copy, so writes there do not land in the shipped
        // files. copy_file throws if a source is missing or the target already exists.
        for (const char* file : {"db_index.txt", "config_big_file.qmr", "fight_config.qmr"})
            std::filesystem::copy_file(shipped / file, m_folder / "assets" / "extraconfig" / file);
        engine::FileSystem::setDataFolder(m_folder);
        config::ConfigLoaders::Instance().setOrder({});
        auto* host = engine::GameObject::create("ConfigHost")->addComponent<Host>();
        host->startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
        // Loading is a coroutine that moves on with the world's frames, so the loop steps until it
        // reports done, for at most 200 frames or about 6.7 seconds of world time.
        for (int i = 0; i < 200 && !config::DBProtoManager::Instance().isLoaded(); ++i)
            world.step(1.0 / 30);
        // The ASSERT macros return from the function and so cannot stand in a constructor; a
        // failed load is recorded and the setup goes on.
        EXPECT_TRUE(config::DBProtoManager::Instance().isLoaded());
        config::ProtoManager& registry = config::ProtoManager::Instance();
        // A test whose screens read a further table adds it itself, as the hub tests do with
        // ModuleUnlockConfig.
        registry.setProto(std::make_shared<features::pvp::PvpConfig>(), true);
        registry.setProto(std::make_shared<config::NPCConfig>(), true);
        registry.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        engine::destroyNow(host->gameObject());
    }

    ~PvpTest() override {
        // The destructor body runs before the members are destroyed, so the services are reset
        // while the world, the log and m_subs still exist.
        engine::resetAllServices();
        std::error_code ignored;
        // The overload with an error_code reports a failed delete instead of throwing; an
        // exception leaving a destructor would end the whole test process.
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Call it before opening a panel. The UI root comes last, when the component types, the texts
    // and the resource root are in place.
    void buildUi() {
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::heroes::registerHeroesComponents();
        // The result popups' drops are item cards and icons.
        features::items::registerItemsComponents();
        features::pvp::registerPvpComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        std::ifstream in(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources" / "language.txt");
        std::stringstream text;
        text << in.rdbuf();
        // The text table takes one load; a test before this one may have loaded its own.
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(text.str());
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::buildUiRoot(world, m_subs, "pvp test");
    }

    void connect(int port) {
        // ASSERT_TRUE leaves this function but not its caller, so a test goes on after a failed
        // connection with the failure recorded.
        ASSERT_TRUE(testclient::connectClient(world, m_subs, port));
    }

    // Returns true if the script ran to its end without an error within maxFrames; 600 frames are
    // 20 seconds of world time. A script that runs out of frames returns false without a message
    // of its own, so callers wrap the call in ASSERT_TRUE.
    bool runScript(const std::string& text, int maxFrames = 600) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        engine::InputScriptRunner runner(world, *script);
        // waitidle also waits for the server's answers.
        engine::Subscription netProbe = net::addNetBusyProbe();
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error() << "\n" << log.text();
        return runner.finished() && !runner.failed();
    }
    // The condition is tested before each step and once more after the last one: a condition that
    // already holds costs no frame, and maxFrames of 3 gives up to four tests.
    bool frameUntil(const std::function<bool()>& pred, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            world.step(1.0 / 30);
        }
        return pred();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Registers a bare panel under the path so that a test can open it without the real template.
    // The name is the part after the last slash, as in panels/MainMenuPanel giving MainMenuPanel;
    // without a slash rfind gives npos, which plus 1 is 0, and the whole path is used.
    static void stubScreen(const std::string& path) {
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"layer", 5},
                   {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    }
    static engine::GameObject* find(const std::string& path) { return engine::GameObject::find(path); }
    // A missing object or label gives a text naming the path, so a comparison fails readably
    // instead of dereferencing null.
    static std::string labelText(const std::string& path) {
        auto* go = find(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(no label at " + path + ")";
    }

    // The battle's part for the roads: the scene panel hides, each FIGHT_START's report plays
    // for a second, then the battle ends through its end route; FIGHT_END shows the scene panel
    // again.
    void playReplays() {
        // Call playReplays once per test: a second call would subscribe again and record each
        // bundle twice. A start that arrives while another is playing replaces it and restarts the
        // second.
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_START, [this](int32_t, const core::BundlePtr& bundle) {
                replays.push_back(bundle);
                ui::PanelManager::Instance().PanelVisible(false);
                m_replayEnds = world.time().time() + 1.0;
                m_playing = bundle;
            });
        m_subs += world.subscribeFrameHook(engine::FramePhase::Update, "replay", [this] {
            if (!m_playing || world.time().time() < m_replayEnds) return;
            // Taking the bundle out empties m_playing, so later frames stop at the check above and
            // a start is ended once. It happens before FightEnd, so a new start sent from inside
            // that call would be kept.
            core::BundlePtr bundle = std::move(m_playing);
            auto provider = bundle->getValue<std::shared_ptr<battle::IFightReportProvider>>("report");
            module_fight::PBFightEndReportList list;
            int32_t own = 0, enemy = 0;
            if (provider) provider->RequestFightReport(list, own, enemy);
            // The first report decides, with 1 as a win. Without a provider or with an empty list
            // the fight counts as lost, and the size check keeps end_report(0) in range.
            const bool won = list.end_report_size() > 0 && list.end_report(0).fight_result() == 1;
            const bool replay = bundle->contains("isReplay") && bundle->getValue<bool>("isReplay");
            auto& data = features::battle::FightData::Instance();
            // FightData is given the bundle, the fight type and the replay flag before FightEnd
            // delivers the result.
            data.SetFightData(bundle, -1, bundle->getValue<int>("fightType"), replay);
            data.FightEnd(won, &list, own, enemy);
        });
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_END, [this](int32_t, const core::BundlePtr&) {
                ++fightEnds;
                ui::PanelManager::Instance().PanelVisible(true);
            });
    }

    // Members are destroyed in reverse order: m_subs drops its callbacks before the world goes,
    // and the log, declared first, outlives both.
    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions m_subs;
    std::vector<core::BundlePtr> replays;  // every FIGHT_START bundle, in order
    int fightEnds = 0;

private:
    std::filesystem::path m_folder;
    core::BundlePtr m_playing;
    double m_replayEnds = 0;
};

}  // namespace pvptest
