// The campaign tests' world: the shipped sample configuration loaded into the store with the
// campaign's loaders, a 640 x 960 UI root whose camera takes taps through hit testing, the
// panel manager over it, the campaign's templates from content/resources, and (for the road)
// the network client connected to an in-process test server. Every singleton touched is
// cleared afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/battle_hand_over.h"
#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "features/challenges/where_go_info.h"
#include "app/hero_data/hero_res_config.h"
#include "features/items/item_tips.h"
#include "features/guide/story_manager.h"
#include "net/net_busy.h"
#include "testing/client/client_fixture.h"
#include "testing/server/net_connect.h"
#include "ui/widgets/tab_base.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/skill_mgr.h"
#include "config/config_loaders.h"
#include "config/db_proto_manager.h"
#include "config/module_unlock_config.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/msg_id.h"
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
#include "features/campaign/battle_bezier_config.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/campaign_screens.h"
#include "features/campaign/gate_info_popup.h"
#include "features/campaign/gate_map_popup.h"
#include "features/campaign/he_deng_panel.h"
#include "features/campaign/he_tang_manager.h"
#include "features/campaign/stage_unlock_popup.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/stage_box_config.h"
#include "features/campaign/stage_config.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "engine/input_script.h"
#include "net/net_services.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace campaigntest {

// Where the battle information popup opens.
inline constexpr const char* kGateInfoPopup = "UIRoot/PopupCanvas/GateInfoPopup(Clone)";
// The player's role id in the team-mission tests.
inline constexpr int32_t kMe = 777001;

class Host : public engine::Behaviour {};

class CampaignTest : public ::testing::Test {
protected:
    CampaignTest() {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-campaign-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++));
        // A folder left behind by a killed run under a reused pid must not break the copies.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "assets" / "extraconfig");
        const auto shipped =
            std::filesystem::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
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
        registry.setProto(std::make_shared<features::campaign::StageConfig>(), true);
        registry.setProto(std::make_shared<features::campaign::BattleConfig>(), true);
        registry.setProto(std::make_shared<features::campaign::StageBoxConfig>(), true);
        registry.setProto(std::make_shared<features::campaign::BattleBezierConfig>(), true);
        registry.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        registry.setProto(std::make_shared<config::NPCConfig>(), true);
        engine::destroyNow(host->gameObject());
    }

    ~CampaignTest() override {
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Runs an input script on the driven clock for at most `maxFrames` frames; false, with the
    // failure reported, when it does not parse, fails or does not end. `context` (a log's text,
    // for instance) is read only when the script fails.
    bool runScript(const std::string& text, int maxFrames = 600,
                   const std::function<std::string()>& context = nullptr) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        engine::InputScriptRunner runner(world, *script);
        // waitidle also waits for the server's answers.
        engine::Subscription netProbe = net::addNetBusyProbe();
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error()
                                      << (runner.failed() && context ? "\n" + context() : "");
        return runner.finished() && !runner.failed();
    }

    // The UI root with its camera and the three layer roots, the panel manager over them, and
    // the campaign's components registered; templates come from content/resources.
    void buildUi() {
        m_uiBuilt = true;
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::campaign::registerCampaignComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::buildUiRoot(world, m_subs, "campaign test");
        features::campaign::campaignServices().showToast = [this](const std::string& t) {
            toasts.push_back(t);
        };
    }

    // Connects the network client to the server and pumps it once a frame from then on.
    void connect(int port) {
        ASSERT_TRUE(testclient::connectClient(world, m_subs, port));
    }
    // Frames until pred holds (false after the bound).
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

    // A screen that only says it opened: the screens of other issues on the road.
    static void stubScreen(const std::string& path) {
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"layer", 5},
                   {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    }

    // A pond of its own under `parent`, outside the picker panel, with two lantern templates
    // (colours 1 and 2) beside it: templates are given before the pond wakes, as a scene's are.
    static features::campaign::HeTangManager* makePond(engine::GameObject* parent,
                                                       const std::string& name) {
        auto* go = engine::GameObject::create(name, parent);
        go->setActive(false);
        auto* pond = go->addComponent<features::campaign::HeTangManager>();
        for (int colour = 1; colour <= 2; ++colour) {
            auto* lantern = engine::GameObject::create("Lantern" + std::to_string(colour), go);
            engine::GameObject::create("offset", lantern);
            pond->heDengTemplates.emplace_back(lantern);
        }
        go->setActive(true);
        return pond;
    }

    // An object by its path from a root, active or not; null when missing.
    static engine::GameObject* find(const std::string& path) {
        return engine::GameObject::find(path);
    }

    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions m_subs;
    std::vector<std::string> toasts;

private:
    std::filesystem::path m_folder;
    bool m_uiBuilt = false;
};

}  // namespace campaigntest
