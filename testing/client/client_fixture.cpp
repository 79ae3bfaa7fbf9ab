/*
 * Builds the surroundings an in-process client test needs and steps the test's world through them.
 * Much of the state sits in shared instances such as the panel manager, the network manager and
 * the configuration store, so it is not confined to the world passed in. Frame hooks go into the
 * caller's Subscriptions, while loading, scripts and waiting advance the world themselves in steps
 * of 1/30 s. buildUiRoot has to come before countClicksBelowScreens, which hangs its touch area
 * under the scene canvas set up there.
 */
#include "testing/client/client_fixture.h"
#include "testing/tree_paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_state.h"
#include "config/config_loaders.h"
#include "config/config_package_builder.h"
#include "config/db_proto_manager.h"
#include "core/language_util.h"
#include "engine/filesystem.h"
#include "engine/input_script.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/subscription.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "engine/physics.h"
#include "gui/event_listener.h"
#include "gui/panel.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "gui/widget.h"
#include "net/net_busy.h"
#include "net/net_manager.h"
#include "testing/server/net_connect.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace testclient {

// Sets the screen size before the root's scale is updated, and creates the three canvases before
// InitSceneRoot receives their transforms. Everything hangs under UIRoot, which is marked to
// outlive scene loads.
void buildUiRoot(engine::World& world, engine::Subscriptions& subs, const std::string& hookName) {
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    gui::UICamera::setAllowMultiTouch(false);
    world.setScreenSize(640, 960);
    engine::GameObject* rootGo = engine::GameObject::create("UIRoot");
    engine::dontDestroyOnLoad(rootGo);
    rootGo->addComponent<gui::UIRoot>()->updateScale();
    rootGo->addComponent<ui::UIConfig>();
    engine::GameObject* camGo = engine::GameObject::create("Camera", rootGo);
    camGo->transform().setLocalPosition({0, 0, -1000});
    auto* camera = camGo->addComponent<engine::Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(1);
    camGo->addComponent<gui::UICamera>();
    auto* scene = engine::GameObject::create("ContentCanvas", rootGo);
    auto* popups = engine::GameObject::create("PopupCanvas", rootGo);
    auto* alerts = engine::GameObject::create("AlertCanvas", rootGo);
    ui::PanelManager::Instance().InitSceneRoot(&scene->transform(), &popups->transform(),
                                               &alerts->transform());
    // The hook holds the world by reference, so the subscription must not outlast it. Within a
    // frame the panel manager is stepped before the message bus, both with the same time step.
    subs += world.subscribeFrameHook(engine::FramePhase::Update, hookName, [&world] {
        ui::PanelManager::Instance().Update(world.time().deltaTime());
        core::MsgManager::Instance().Update(world.time().deltaTime());
    });
}

// The count is shared between the caller and the click handler, so it stays valid whichever of
// them goes first. Without a scene root the returned count simply stays at 0, as nothing is there
// to raise it.
std::shared_ptr<int> countClicksBelowScreens() {
    auto clicks = std::make_shared<int>(0);
    engine::Transform* scene = ui::PanelManager::Instance().sceneRoot();
    if (scene == nullptr) return clicks;
    engine::GameObject* below = engine::GameObject::create("ClicksBelowScreens", scene->gameObject());
    below->setLayer(scene->gameObject()->layer());
    // Its own panel at the bottom of the scene canvas; four screens wide and high.
    below->addComponent<gui::UIPanel>()->setDepth(-1000);
    below->addComponent<gui::UIWidget>()->setDimensions(2560, 3840);
    below->addComponent<engine::BoxCollider>()->setSize({2560, 3840, 0});
    gui::UIEventListener::Get(*below)->setOnClick([clicks](engine::GameObject&) { ++*clicks; });
    return clicks;
}

// Sets the state slots, flags and address before connecting, then blocks for up to 3000 ms without
// stepping the world. The pump is hooked in only after success, so on false the subscriptions are
// unchanged, though the flags and the chosen address remain set.
bool connectClient(engine::World& world, engine::Subscriptions& subs, int port) {
    app::installNetStateSlots();
    app::appState().g_isProtoInited = true;
    app::appState().g_isIconInited = true;
    net::NetManager& net = net::NetManager::Instance();
    net.chooseIP = "127.0.0.1";
    net.choosePort = port;
    net.Connect();
    if (!net.socket().waitForConnect(3000)) return false;
    subs += world.subscribeFrameHook(engine::FramePhase::Update, "network", testserver::NetworkPump{});
    return true;
}

namespace {

// Has no behaviour of its own; it exists so that the reading routine has a component to run on.
class ConfigHost : public engine::Behaviour {};

// Reads the package under the data folder into the configuration store.
bool readConfigFolder(engine::World& world, const std::filesystem::path& dataFolder) {
    engine::FileSystem::setDataFolder(dataFolder);
    config::ConfigLoaders::Instance().setOrder({});
    auto* host = engine::GameObject::create("ConfigHost")->addComponent<ConfigHost>();
    host->startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
    // The routine advances only as the world is stepped. The loop ends as soon as loading is done,
    // or after 200 frames, about 6.7 s of world time; the host is destroyed in both cases.
    for (int i = 0; i < 200 && !config::DBProtoManager::Instance().isLoaded(); ++i) world.step(1.0 / 30);
    engine::destroyNow(host->gameObject());
    return config::DBProtoManager::Instance().isLoaded();
}

}  // namespace

// The target folder must exist before the copying starts. Existing files are overwritten, so a
// data folder can be used again. A file that cannot be copied raises a filesystem exception
// instead of returning false.
bool loadShippedConfig(engine::World& world, const std::filesystem::path& dataFolder) {
    std::filesystem::create_directories(dataFolder / "assets" / "extraconfig");
    const auto shipped = std::filesystem::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
    for (const char* file : {"db_index.txt", "config_big_file.qmr", "fight_config.qmr"})
        std::filesystem::copy_file(shipped / file, dataFolder / "assets" / "extraconfig" / file,
                                   std::filesystem::copy_options::overwrite_existing);
    return readConfigFolder(world, dataFolder);
}

bool loadConfigPackage(engine::World& world, const std::filesystem::path& dataFolder,
                       const config::ConfigPackage& package) {
    // A failed write ends here with false, before the data folder is switched or a frame is
    // stepped.
    return package.writeTo(dataFolder / "assets" / "extraconfig") && readConfigFolder(world, dataFolder);
}

void loadShippedTexts() {
    std::ifstream in(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources" / "language.txt");
    std::stringstream text;
    text << in.rdbuf();
    core::LanguageUtil::Init(text.str());
    // The same root that buildUiRoot sets, so tests that need texts without a UI can call this
    // alone.
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
}

// The error text comes from the parser or from a failed runner. A run that merely uses up its
// frames also returns false, but this function then has no runner error to copy. The default 600
// frames are 20 s of world time.
bool runScript(engine::World& world, const std::string& text, std::string& error, int maxFrames) {
    auto script = engine::InputScript::parse(text, error);
    if (!script) return false;
    engine::InputScriptRunner runner(world, *script);
    // waitidle also waits for the server's answers.
    engine::Subscription netProbe = net::addNetBusyProbe();
    for (int i = 0; i < maxFrames && !runner.finished(); ++i) world.step(1.0 / 30);
    if (runner.failed()) error = runner.error();
    return runner.finished() && !runner.failed();
}

bool frameUntil(engine::World& world, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world.step(1.0 / 30);
    }
    // One more check after the last step, so that its effect counts: with maxFrames 200 the
    // condition is tested up to 201 times, and with 0 it is tested once without a step.
    return done();
}

}  // namespace testclient
