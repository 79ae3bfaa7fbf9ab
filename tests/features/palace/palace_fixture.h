// The palace tests' world: the shipped configuration package loaded with the palace loaders,
// a driven server clock, the UI root with the panel manager, and (for the tests that need it)
// the network client connected to an in-process test server. Every singleton touched is reset.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/player_data.h"
#include "config/config_loaders.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/module_unlock_config.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "app/hero_data/hero_config.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "engine/input_script.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_model.h"
#include "features/palace/palace_new_config.h"

#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "net/net_busy.h"
#include "net/net_manager.h"
#include "protocol/module_palace.pb.h"
#include "testing/clock/fake_clock.h"
#include "testing/client/client_fixture.h"
#include "testing/server/net_connect.h"
#include "ui/framework/panel_manager.h"

#include "ui/framework/ui_config.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "features/items/register_items.h"
#include "features/pvp/register_pvp.h"

namespace palacetest {

namespace mp = module_palace;
using namespace features::palace;

class Host : public engine::Behaviour {};

// The start of the clock in Unix seconds.
inline constexpr int64_t kNow = 1'700'000'000;

// Where the palace popups open: the player's palace, adding to the harem and serving.
inline constexpr const char* kPalaceMain = "UIRoot/PopupCanvas/PalacePlayerPopup(Clone)/";
inline constexpr const char* kPalaceHarem = "UIRoot/PopupCanvas/PalaceAddHaremPopup(Clone)/";
inline constexpr const char* kPalaceServe = "UIRoot/PopupCanvas/PalaceServePopup(Clone)/";

class PalaceTest : public ::testing::Test {
protected:
    PalaceTest() : clock(kNow * 1000) {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-palace-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A folder left behind by a killed run under a reused pid must not break the copies.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "assets" / "extraconfig");
        const auto shipped = std::filesystem::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        for (const char* file : {"db_index.txt", "config_big_file.qmr", "fight_config.qmr"})
            std::filesystem::copy_file(shipped / file, m_folder / "assets" / "extraconfig" / file);
        engine::FileSystem::setDataFolder(m_folder);
        config::ConfigLoaders::Instance().setOrder({});
        auto* host = engine::GameObject::create("ConfigHost")->addComponent<Host>();
        host->startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
        for (int i = 0; i < 200 && !config::DBProtoManager::Instance().isLoaded(); ++i)
            world.step(1.0 / 30);
        EXPECT_TRUE(config::DBProtoManager::Instance().isLoaded());
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::palace::PalaceNewConfig>(), true);
        registry.setProto(std::make_shared<features::palace::NaughtyConfig>(), true);
        registry.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        registry.setProto(std::make_shared<config::NPCConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        engine::destroyNow(host->gameObject());
        app::PlayerData::Instance().roleId = 7001;
        app::PlayerData::Instance().level = 30;
    }

    ~PalaceTest() override {
        m_subs.reset();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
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

    void buildUi() {
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerRichTextAndGeometryComponents();
        // The victory popup's portraits and drop cards.
        features::items::registerItemsComponents();
        features::pvp::registerPvpComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::buildUiRoot(world, m_subs, "palace test");
    }

    void connect(int port) {
        ASSERT_TRUE(testclient::connectClient(world, m_subs, port));
    }

    bool runScript(const std::string& text, int maxFrames, const std::function<std::string()>& context) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        engine::InputScriptRunner runner(world, *script);
        // waitidle also waits for the server's answers.
        engine::Subscription netProbe = net::addNetBusyProbe();
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error() << (runner.failed() && context ? "\n" + context() : "");
        return runner.finished() && !runner.failed();
    }

    // A screen that only says it opened: the screens of other issues.
    static void stubScreen(const std::string& path) {
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"layer", 5},
                   {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }

    // A palace record of hero 1001 (60-s periods in the shipped table).
    static mp::PBPalace palace(int id, int hero = 1001, int64_t startedAgo = -1, int robbed = 0) {
        mp::PBPalace p;
        p.set_palace_id(id);
        p.set_is_opened(true);
        p.set_hero_id(hero);
        p.set_left_produce_num(3);
        p.set_max_produce_num(5);
        if (startedAgo >= 0) p.set_produce_begin_time(static_cast<int32_t>(kNow - startedAgo));
        p.set_plundered_num(robbed);
        return p;
    }

    testkit::FakeClock clock;
    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions m_subs;
    std::vector<int32_t> posted;
    std::vector<core::BundlePtr> bundles;

private:
    std::filesystem::path m_folder;
};

}  // namespace palacetest
