// The client executable: runs the game headless at a fixed frame rate.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>


#include "app/app_services.h"
#include "app/app_state.h"
#include "gallery.h"
#include "road_screen_check.h"
#include "config_loaders.h"
#include "app/login/login_panel.h"
#include "app/main_component.h"
#include "app/player_data.h"
#include "config/address_config.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/preferences.h"
#include "net/net_busy.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/pic_cloud_manager.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"

#include "assets/textures/texture_loader.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/input.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "features/campaign/campaign_battle_end.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_types.h"
#include "features/campaign/player_fb_data.h"
#include "features/home/main_menu_panel.h"
#include "gui/button.h"
#include "gui/dump.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/rasterizer.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "main/install/client_install.h"
#include "main/install/shown_report.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/net_install.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_root_factory.h"
#include "window/game_window.h"

namespace {

// What the smoke run counts, printed at its end.
struct SmokeReport {
    int starts = 0;
    int updates = 0;
    int lateUpdates = 0;
    int ticks = 0;
    int layouts = 0;
    int spawned = 0;
    int destroyed = 0;
};

// Lives three frames, then destroys its own object.
class ShortLived : public engine::Behaviour {
public:
    explicit ShortLived(SmokeReport& report) : m_report(report) {}
    void update() override {
        if (++m_frames == 3) engine::destroy(gameObject());
    }
    void onDestroy() override { ++m_report.destroyed; }

private:
    SmokeReport& m_report;
    int m_frames = 0;
};

// Turns its object, ticks from a routine every 0.1 s and spawns a short-lived child later.
class Heartbeat : public engine::Behaviour {
public:
    explicit Heartbeat(SmokeReport& report) : m_report(report) {}

    void start() override {
        ++m_report.starts;
        startRoutine(tick(), "tick");
        invokeRepeating(0.2, 0.2, [this] {
            auto* child = engine::GameObject::create("Spawned" + std::to_string(m_report.spawned),
                                                     gameObject());
            child->addComponent<ShortLived>(m_report);
            ++m_report.spawned;
        });
    }
    void update() override {
        ++m_report.updates;
        transform().rotate({0, 0, static_cast<float>(90 * world().time().deltaTime())});
    }
    void lateUpdate() override { ++m_report.lateUpdates; }

private:
    engine::Routine tick() {
        for (;;) {
            co_await engine::seconds(0.1);
            ++m_report.ticks;
        }
    }
    SmokeReport& m_report;
};

int runSmoke(int frames) {
    engine::World world;
    SmokeReport report;
    world.addFrameHook(engine::FramePhase::Layout, "smoke layout", [&] { ++report.layouts; });
    engine::GameObject* root = engine::GameObject::create("SmokeRoot");
    root->addComponent<Heartbeat>(report);

    world.runFrames(frames);

    const engine::Time& time = world.time();
    fmt::print("smoke: {} frames at {} fps, {:.3f} s of game time\n", time.frameCount(),
               time.targetFrameRate(), time.time());
    fmt::print("smoke: start {} update {} lateUpdate {} layout hooks {}\n", report.starts,
               report.updates, report.lateUpdates, report.layouts);
    fmt::print("smoke: routine ticks {}, objects spawned {}, destroyed {}\n", report.ticks,
               report.spawned, report.destroyed);
    fmt::print("smoke: rotation z {:.1f} degrees\n", root->transform().localEulerAngles().z);
    fmt::print("{}", root->describe());
    // Started before the first frame, so it updates in every one.
    return report.updates == frames ? 0 : 1;
}

// What the headless client is asked to run.
struct ShellOptions {
    std::string dataFolder;
    std::string contentFolder;
    std::string serverList;
    std::string notices;
    std::string roleList;
    // Hosts the account-carrying side services (invite codes, player questions) may use.
    std::vector<std::string> serviceHosts;
    std::string photoSignUrl;
    bool localPictureStore = false;
    std::string screen;
    std::vector<std::string> scripts;
    std::string dump;
    std::string screenshot;
    std::string gallery;
    std::string galleryOnly;
    std::string screenExceptions;
    // Found and not yet mended: the checks report them as open and pass.
    std::string screenFaultsOpen;
    std::string screenCheckRecord;
    bool screenCheckGoOn = false;
    bool checkScreens = false;
    int checkShard = 0;
    int checkShards = 1;
    std::string logLevel = "info";
    int frames = 0;
    double seconds = 0;
    int fps = 30;
    // Frames keep pace with the wall clock, so that a real server has time to answer.
    bool realTime = false;
    // The frames are shown in a window whose mouse and keys are the input (on the wall clock).
    bool window = false;
};

namespace fs = std::filesystem;

// A folder holds packaged content when it has the resources the engine loads.
bool isContentFolder(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_directory(folder / "resources", ignored);
}

// The content folder: the option, else next to the executable (content/ beside it, or
// ../share/vermilion/content for an installed binary), else the source tree the build was
// made from. Empty, with the reason, when none holds content.
fs::path findContentFolder(const std::string& option, std::string& error) {
    if (!option.empty()) {
        if (isContentFolder(option)) return fs::path(option);
        error = "--content: '" + option + "' is not a content folder (it has no resources/)";
        return {};
    }
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "content");
        candidates.push_back(exe.parent_path() / ".." / "share" / "vermilion" / "content");
    }
    candidates.push_back(engine::FileSystem::contentFolder());
    std::string looked;
    for (const fs::path& candidate : candidates) {
        if (isContentFolder(candidate)) return candidate.lexically_normal();
        looked += "\n  " + candidate.lexically_normal().string();
    }
    error = "no content folder found; give one with --content DIR. Looked in:" + looked;
    return {};
}

// A written list of screen faults kept beside the content of the source tree (tests/main/<name>:
// the known faults that are meant, screen_exceptions.txt, and those found and not yet mended,
// screen_faults_open.txt); empty when the content has none beside it (an installed client), and
// then every fault counts.
std::string defaultScreenList(const fs::path& content, const char* name) {
    const fs::path list = content / ".." / "tests" / "main" / name;
    std::error_code ec;
    return fs::is_regular_file(list, ec) ? list.lexically_normal().string() : std::string();
}

// The data folder of the option, created when missing. Without the option the client keeps
// its own folder under the temporary directory, apart from the engine's default that tests use.
bool prepareDataFolder(const std::string& option, std::string& error) {
    const fs::path folder =
        option.empty() ? fs::temp_directory_path() / "vermilion-client" : fs::path(option);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        error = "--data: '" + folder.string() + "' is not a folder that can be written" +
                (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    // A folder that exists but refuses files is found now rather than at the first save.
    const std::string why = engine::FileSystem::unwritableReason(folder);
    if (!why.empty()) {
        error = "--data: '" + folder.string() + "' cannot be written (" + why + ")";
        return false;
    }
    engine::FileSystem::setDataFolder(folder);
    engine::Preferences::setFolder(folder);
    return true;
}

// The server list the login road reads instead of the channel settings' address; the other
// resource paths stay the plug-in's.
class ServerListOverride : public config::PlatformPaths {
public:
    explicit ServerListOverride(std::string url) : m_url(std::move(url)) {}
    std::string GetFilePath(std::string_view name) override {
        return platform::PluginTool::Instance().GetFilePath(name);
    }
    std::string getServerListUrl() override { return m_url; }

private:
    std::string m_url;
};

bool isServerListAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://") ||
           engine::FileSystem::isFileUrl(url);
}

// Whether the game waits on something outside it: a web request (the server list, the notices),
// the game server's connection being made, a request written or queued whose reply is awaited,
// the login's answer, or a spinner shown for the server.
bool waitsOnTheOutside() {
    if (engine::WebRequests::pendingCount() > 0) return true;
    if (app::appState().g_isLogin == app::EMLoginStatus::Logining) return true;
    const net::NetManager& net = net::NetManager::Instance();
    if (net.SockState() == net::NetState::State_TryConnecting) return true;
    return net.awaited() != nullptr || !net.queue().empty() || net.waitorFlag() != 0;
}

// The driven clock: frames run as fast as they go, but keep pace with the wall clock while the
// game waits on the outside and for a second of frames after that or after any request was
// sent (a reply nobody awaits, a notice the server pushes after a reply), so that a server has
// the time to answer before a wait or time-out in game time runs out. A request written with
// nothing read since keeps the pace for as long as a script's `waitidle` waits on it, so a
// loaded server's late answer still lands within the frames the script gives it.
class DrivenPace {
public:
    explicit DrivenPace(int fps) : m_graceFrames(fps) {}
    bool keepsPace() {
        const net::NetManager& net = net::NetManager::Instance();
        const int sequence = net.Sequence();
        if (waitsOnTheOutside() || sequence != m_sequence) m_left = m_graceFrames;
        m_sequence = sequence;
        if (m_answer.awaitsAnswer(net, m_frame++)) m_left = std::max(m_left, 1);
        if (m_left <= 0) return false;
        --m_left;
        return true;
    }

private:
    int m_graceFrames;
    int m_left = 0;
    int m_sequence = -1;
    net::NetBusyWatch m_answer;
    std::int64_t m_frame = 0;
};

// Prints every click of a button under the screen, so a run shows what the player did.
void reportClicks(engine::GameObject& screen) {
    for (gui::UIButton* button : screen.getComponentsInChildren<gui::UIButton>(true)) {
        std::string path = button->gameObject()->path();
        button->onClicked.add([path] { fmt::print("clicked: {}\n", path); });
    }
}

// The server's answer to a won pass, as the victory screen receives it: the drop.
void printPassResult(engine::GameObject* victory) {
    auto* panel = victory->getComponent<ui::PanelBase>();
    const core::BundlePtr bundle = panel ? panel->bundle() : nullptr;
    using Drop = std::shared_ptr<module_battle::PBMsgPassBattleDrop>;
    const Drop drop = bundle && bundle->contains("drop") ? bundle->getValue<Drop>("drop") : nullptr;
    if (!drop) return;
    fmt::print("pass accepted: battle {}, {} stars, {} drops\n", drop->battle_id(), drop->star(),
               drop->battle_drop().drop_list().props_list_size());
}

// Prints each banner of the three lanes as its texts are set, and again when they change
// ("banner: <template>: <texts>"): a banner may cross the screen before a script could look at it.
// Prints each toast once as it comes on the alert layer ("toast: <text>"), whichever screen or
// service raised it.
void printBannersAndToasts(engine::World& world) {
    static engine::Subscription banners;
    banners = world.subscribeFrameHook(engine::FramePhase::Layout, "print banners and toasts", [] {
        static std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>> printed;
        std::erase_if(printed, [](const auto& entry) { return !entry.first; });
        engine::GameObject* alerts = engine::GameObject::find("UIRoot/AlertCanvas");
        if (!alerts) return;
        for (engine::GameObject* banner : alerts->children()) {
            const std::string& name = banner->name();
            if (auto* toast = banner->getComponent<ui::ToastTemplate>()) {
                const engine::Ref<engine::GameObject> ref(banner);
                if (std::any_of(printed.begin(), printed.end(), [&](const auto& e) { return e.first == ref; }))
                    continue;
                printed.push_back({ref, std::string()});
                fmt::print("toast: {}\n", toast->mTextContent ? toast->mTextContent->text() : std::string());
                continue;
            }
            if (!name.ends_with("BroadcastTransparent(Clone)")) continue;
            std::string texts;
            for (gui::UILabel* label : banner->getComponentsInChildren<gui::UILabel>(false)) {
                if (label->text().empty()) continue;
                texts += (texts.empty() ? "" : " | ") + label->text();
            }
            if (texts.empty()) continue;
            const engine::Ref<engine::GameObject> ref(banner);
            auto seen = std::find_if(printed.begin(), printed.end(), [&](const auto& e) { return e.first == ref; });
            if (seen != printed.end() && seen->second == texts) continue;
            if (seen == printed.end()) seen = printed.insert(printed.end(), {ref, std::string()});
            seen->second = texts;
            fmt::print("banner: {}: {}\n", std::string_view(name).substr(0, name.size() - 7), texts);
        }
    });
}

// Prints the popups and scene panels the panel manager opens (the login panel and the home
// screen print themselves when they have set up), and the road of a campaign battle: its start,
// its end, the result and the refreshed stage; the campaign's battle end reports to the observer
// given back.
features::campaign::CampaignBattleEndObserver printScreensAndBattles(engine::World& world) {
    static engine::Subscription screens;
    screens = world.subscribeFrameHook(engine::FramePhase::Layout, "print screens", [] {
        // The top popup by object: a popup hidden under a battle and shown again after it
        // prints once more as shown.
        static engine::Ref<engine::GameObject> lastPopup;
        static bool lastShown = false;
        static std::string lastScene;
        ui::PanelManager& panels = ui::PanelManager::Instance();
        if (!panels.inited()) return;
        engine::GameObject* popup = panels.currentPopup();
        const bool shown = popup && popup->activeInHierarchy();
        if (popup && shown && (popup != lastPopup.get() || !lastShown)) {
            fmt::print("{}: {}\n", popup == lastPopup.get() ? "shown again" : "opened",
                       panels.mCurPopupPath());
            if (popup != lastPopup.get() &&
                panels.mCurPopupPath() == features::campaign::kBattleWinPopup)
                printPassResult(popup);
        }
        if (popup != lastPopup.get()) lastPopup = engine::Ref<engine::GameObject>(popup);
        lastShown = shown;
        const std::string& scene = panels.GetCurrentScenePath();
        if (scene != lastScene && !scene.empty() && scene != features::home::MainMenuPanel::kPath &&
            scene != app::LoginPanel::kPath)
            fmt::print("opened: {}\n", scene);
        lastScene = scene;
    });
    static int64_t startFrame = 0;
    static engine::Subscription battleStart;
    battleStart = core::MsgManager::Instance().subscribe(
        core::MsgID::FIGHT_START, [&world](int32_t, const core::BundlePtr& bundle) {
            auto number = [&bundle](const char* key) {
                return bundle && bundle->contains(key) ? bundle->getValue<int>(key) : -1;
            };
            startFrame = world.time().frameCount();
            fmt::print("battle started: battle {} (type {}), played frame by frame\n",
                       number("battle_id"), number("fightType"));
        });
    static engine::Subscription stageUpdate;
    stageUpdate = core::MsgManager::Instance().subscribe(
        core::MsgID::UPDATE_STAGE_INFO, [](int32_t, const core::BundlePtr& bundle) {
            if (!bundle || !bundle->contains("battleInfo")) return;
            std::string line;
            for (const auto& battle :
                 bundle->getValue<std::vector<features::campaign::BattleInfoPtr>>("battleInfo")) {
                if (!battle) continue;
                line +=
                    fmt::format(" battle {} {} star {};", battle->id(),
                                features::campaign::battlePassed(battle->status())     ? "passed"
                                : features::campaign::battleUnlocked(battle->status()) ? "unlocked"
                                                                                       : "locked",
                                battle->star());
            }
            fmt::print("stage {} updated:{}\n", bundle->getValue<int32_t>("stageId"), line);
        });
    features::campaign::CampaignBattleEndObserver observer;
    observer.ended = [&world](const features::campaign::LiveBattleOutcome& outcome,
                              int32_t battleId) {
        fmt::print(
            "battle ended: battle {} {} with {} stars after {} frames; pass request sent "
            "with the verification digest\n",
            battleId, outcome.win ? "won" : "lost", outcome.stars,
            world.time().frameCount() - startFrame);
    };
    observer.standIn = [](const std::string& path, const core::BundlePtr&) {
        fmt::print("stand-in of {}: the result screen is not in this build; the battle closes\n",
                   path);
    };
    return observer;
}

// The window of --window: each frame drawn by the software rasteriser at the world's screen
// size and shown, and the window's mouse and keys queued on the world's input as a phone's
// finger and keys would be: the left button is finger 0, the wheel scrolls the view under the
// pointer, Escape is the back key, typed text goes to the selected input field, and closing the
// window, or the display losing it, quits the application as the quit alert's OK does.
class WindowShell {
public:
    explicit WindowShell(std::unique_ptr<window::GameWindow> shown) : m_window(std::move(shown)) {}

    void feed(engine::World& world) {
        engine::Input& input = engine::Input::of(world);
        for (window::Event& e : m_window->poll()) m_backlog.push_back(std::move(e));
        while (!m_backlog.empty()) {
            const window::Event& e = m_backlog.front();
            const bool typing = e.kind == window::Event::Kind::Text ||
                                e.kind == window::Event::Kind::Backspace ||
                                e.kind == window::Event::Kind::Submit;
            // Text goes to the field selected once the touches before it have landed (a click
            // on a field, then typing), so it waits while the input still has them queued.
            if (typing && input.pendingCount() > 0) break;
            const engine::Vec2 at{e.x, e.y};
            switch (e.kind) {
                // A press or a key going down ends the frame's input, so that an up in the same
                // poll lands in a later frame, as a tap of the line script does.
                case window::Event::Kind::Press:
                    input.touchDown(0, at);
                    input.frameBreak();
                    break;
                case window::Event::Kind::Move:
                    input.touchMove(0, at);
                    break;
                case window::Event::Kind::Release:
                    input.touchUp(0, at);
                    input.frameBreak();
                    break;
                case window::Event::Kind::Wheel:
                    input.scroll(e.wheel, at);
                    break;
                case window::Event::Kind::BackDown:
                    input.keyDown(engine::Input::kBackKey);
                    input.frameBreak();
                    break;
                case window::Event::Kind::BackUp:
                    input.keyUp(engine::Input::kBackKey);
                    break;
                case window::Event::Kind::Text:
                    gui::UIInput::type(e.text);
                    break;
                case window::Event::Kind::Backspace:
                    if (gui::UIInput* field = gui::UIInput::selection()) field->backspace();
                    break;
                case window::Event::Kind::Submit:
                    gui::UIInput::type("\n");
                    break;
                case window::Event::Kind::Gone:
                    fmt::print("window: {}\n", e.text);
                    break;
                case window::Event::Kind::Close:
                    fmt::print("window closed\n");
                    platform::platformServices().quitApplication();
                    if (!world.quitRequested()) world.quit();
                    break;
            }
            m_backlog.pop_front();
        }
    }

    void show(const engine::World& world) {
        const int width = world.screenWidth(), height = world.screenHeight();
        // The kept picture redraws only what changed since the frame shown before.
        m_frame.update(width, height);
        if (m_frame.width() <= 0) return;
        m_window->present(m_frame.topDownRgba(), width, height);
        if (m_shown++ == 0) fmt::print("window: showing the {} x {} screen\n", width, height);
    }
    int shownCount() const { return m_shown; }
    // The window's picture of the present frame written as a PNG: the kept picture brought up
    // to date (the last frame may not have been shown) and encoded as it stands, without
    // drawing the whole frame again.
    bool screenshot(const engine::World& world, const fs::path& file) {
        m_frame.update(world.screenWidth(), world.screenHeight());
        return m_frame.writePng(file);
    }

private:
    std::unique_ptr<window::GameWindow> m_window;
    // Events not yet handed on, in order (text waits for the touches before it).
    std::deque<window::Event> m_backlog;
    gui::UIKeptFrame m_frame;
    int m_shown = 0;
};

int runShell(const ShellOptions& o) {
    std::string error;
    if (!prepareDataFolder(o.dataFolder, error)) {
        fmt::print(stderr, "vermilion: {}\n", error);
        return 2;
    }
    const fs::path content = findContentFolder(o.contentFolder, error);
    if (content.empty()) {
        fmt::print(stderr, "vermilion: {}\n", error);
        return 2;
    }
    if (!o.serverList.empty() && !isServerListAddress(o.serverList)) {
        fmt::print(stderr,
                   "vermilion: --server-list: '{}' is no address (http://, https:// or file://)\n",
                   o.serverList);
        return 2;
    }
    engine::FileSystem::setContentFolder(content);
    engine::Resources::setRoot(content / "resources");

    engine::World world;
    world.time().setTargetFrameRate(o.fps);
    std::unique_ptr<WindowShell> shell;
    if (o.window) {
        std::string why;
        std::unique_ptr<window::GameWindow> shown = window::GameWindow::open(
            "Vermilion", world.screenWidth(), world.screenHeight(), why);
        if (!shown) {
            fmt::print(stderr, "vermilion: --window: {}\n", why);
            return 5;
        }
        shell = std::make_unique<WindowShell>(std::move(shown));
        // What the game shows is printed as it happens, for the person at the window.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    }
    client::registerClientComponents();
    engine::InputScriptRunner::setDumpFunction(
        [](engine::GameObject& go) { return gui::dumpTree(go); });

    app::Main* game = nullptr;
    if (o.screen.empty()) {
        client::installClient(world, {.campaignBattleEnd = printScreensAndBattles(world)});
        client::printWhatIsShown();
        printBannersAndToasts(world);
        // The login notice board's address when the version plug-in reports none: a
        // deployment setting, none on the desktop unless given, so that the notices are skipped.
        platform::platformServices().settings.defaultUpdateInforUrl = o.notices;
        // The side services' hosts, and the invite service's signing value: a deployment
        // secret taken from the environment, so it is neither shipped nor on the command line.
        platform::platformServices().settings.serviceHosts = o.serviceHosts;
        // The portrait's signing service, and the picture store of runs without the cloud
        // picture service: the client's own store in memory.
        if (!o.photoSignUrl.empty()) platform::platformServices().settings.photoSignUrl = o.photoSignUrl;
        if (o.localPictureStore) {
            auto store = std::make_shared<platform::LoopbackPictureCloud>();
            platform::PicCloudManager::Instance().setClientFactory(
                [store](int, const std::string&, const std::string&, int) { return store; });
        }
        if (const char* key = std::getenv("VERMILION_FRIEND_INVITE_KEY"))
            platform::platformServices().settings.friendInviteSigningKey = key;
        // The role-list service: with an address the server choice marks the user's servers.
        if (!o.roleList.empty()) {
            config::AddressConfig::setRoleInfoURL(o.roleList);
            app::ServerListLoader::askRoleInfo = true;
        }
        game = client::startClient();
        // The start-up sets the game's own 30 frames a second; the option's rate is the one run.
        world.time().setTargetFrameRate(o.fps);
        if (!o.gallery.empty()) {
            client::GalleryOptions gallery;
            gallery.only = o.galleryOnly;
            gallery.exceptions = o.screenExceptions;
            gallery.open = o.screenFaultsOpen;
            return client::runGallery(world, content / "resources", o.gallery,
                                      world.time().targetFrameInterval(), gallery);
        }
        if (o.checkScreens) {
            if (o.checkShard >= o.checkShards) {
                fmt::print(stderr, "vermilion: --check-shard {} is not below --check-shards {}\n",
                           o.checkShard, o.checkShards);
                return 105;
            }
            client::GalleryOptions check;
            check.only = o.galleryOnly;
            check.exceptions = o.screenExceptions.empty() ? defaultScreenList(content, "screen_exceptions.txt")
                                                          : o.screenExceptions;
            check.open = o.screenFaultsOpen.empty() ? defaultScreenList(content, "screen_faults_open.txt")
                                                    : o.screenFaultsOpen;
            check.pictures = false;
            check.check = true;
            check.shard = o.checkShard;
            check.shards = o.checkShards;
            return client::runGallery(world, content / "resources", {},
                                      world.time().targetFrameInterval(), check);
        }
    } else {
        ui::installFrameworkNetServices();
        // A test scene that reads the tables loads them itself through the same loaders.
        app::appServices().registerConfigLoaders = provideAllConfigLoaders;
        client::printWhatIsShown();
        printBannersAndToasts(world);
        engine::GameObject* uiRoot = ui::makeUiRoot();
        engine::GameObject* screen = engine::Templates::instantiate(o.screen, uiRoot);
        if (!screen) {
            fmt::print(stderr, "vermilion: the screen '{}' could not be opened\n", o.screen);
            return 1;
        }
        fmt::print("opened: {}\n", o.screen);
        reportClicks(*screen);
    }
    // After the bridge: the option replaces the channel settings' server-list address.
    if (!o.serverList.empty()) {
        config::AddressConfig::installPlatformPaths(
            std::make_shared<ServerListOverride>(o.serverList));
        fmt::print("server list: {}\n", config::AddressConfig::ServerListURL());
    }
    engine::Ref<app::Main> gameRef(game);

    std::unique_ptr<engine::InputScriptRunner> runner;
    if (!o.scripts.empty()) {
        // Scripts given one after another run as one, each fault naming its own file and line.
        engine::InputScript whole;
        for (const std::string& file : o.scripts) {
            std::string error;
            std::optional<engine::InputScript> parsed = engine::InputScript::load(file, error);
            if (!parsed) {
                fmt::print(stderr, "vermilion: {}\n", error);
                return 2;
            }
            whole.append(std::move(*parsed));
        }
        // Whole lines, so that what a road prints and the log's lines on standard error never
        // cut into each other (the roads' checks read both as one text).
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        // The screens the scripts open are checked as the player meets them.
        client::RoadCheckOptions check;
        check.exceptions = o.screenExceptions;
        check.open = o.screenFaultsOpen;
        check.record = o.screenCheckRecord;
        check.goOn = o.screenCheckGoOn;
        if (std::string problem; !client::installRoadScreenCheck(check, problem)) {
            fmt::print(stderr, "vermilion: {}\n", problem);
            return 2;
        }
        runner = std::make_unique<engine::InputScriptRunner>(
            world, std::move(whole), [](const std::string& text) { fmt::print("{}", text); });
    }

    // Runs to the frame or time limit, or until the script ends (then two frames more so its
    // last taps land), or until the game quits; without any limit, one second, or in a window
    // until it is closed or the game quits.
    const double dt = world.time().targetFrameInterval();
    int limit = o.frames;
    if (o.seconds > 0) limit = static_cast<int>(o.seconds / dt + 0.5);
    if (limit <= 0 && !runner && !shell) limit = o.fps;
    int afterScript = -1;
    DrivenPace pace(o.fps);
    const auto wallStart = std::chrono::steady_clock::now();
    const auto frameStart = [&](int frame) {
        return wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(frame * dt));
    };
    for (int frame = 0; limit <= 0 || frame < limit; ++frame) {
        if (o.realTime || shell) {
            std::this_thread::sleep_until(frameStart(frame));
        } else if (pace.keepsPace() && frame > 0) {
            // Pace is kept between frames: nothing has run yet before the first one, so the
            // first frame starts at once (a sleep there only delayed the start by a frame).
            std::this_thread::sleep_for(std::chrono::duration<double>(dt));
        }
        if (shell) shell->feed(world);
        world.step(dt);
        // A quit has run every component's application-quit callback: the game's services are
        // gone, so no frame may follow, with a window or without.
        if (world.quitRequested()) {
            fmt::print("the game quit: the run ends\n");
            break;
        }
        if (shell) {
            // A frame is shown unless the clock is a frame behind, so that a slow picture
            // never slows the game's clock down.
            if (std::chrono::steady_clock::now() < frameStart(frame + 2)) shell->show(world);
        }
        if (runner && runner->finished() && afterScript < 0) afterScript = 2;
        if (afterScript >= 0 && afterScript-- == 0) break;
    }
    if (!o.screenshot.empty()) {
        const auto drawStart = std::chrono::steady_clock::now();
        // In a window, what it shows; without one, the frame drawn for the picture.
        const bool written =
            shell ? shell->screenshot(world, o.screenshot) : gui::UIRasterizer::capture(world, o.screenshot);
        if (!written) {
            fmt::print(stderr, "vermilion: --screenshot: '{}' could not be written\n",
                       o.screenshot);
            return 2;
        }
        // How long the picture took to draw and write, for scripts/window_figures.sh.
        fmt::print("screenshot: {} ({:.1f} ms)\n", o.screenshot,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                             drawStart)
                       .count());
    }
    if (!o.dump.empty()) {
        engine::GameObject* target = engine::GameObject::find(o.dump);
        if (target)
            fmt::print("{}", gui::dumpTree(*target));
        else {
            fmt::print(stderr, "vermilion: --dump: no object at the path '{}'\n", o.dump);
            return 2;
        }
    }
    fmt::print("ran {} frames, {:.2f} s\n", world.time().frameCount(), world.time().time());
    if (shell) fmt::print("window: {} frames shown\n", shell->shownCount());
    if (runner) fmt::print("{}\n", client::roadScreenCheckSummary());
    if (runner && runner->failed()) {
        fmt::print(stderr, "vermilion: script failed: {}\n", runner->error());
        return 3;
    }
    if (game && (!gameRef || gameRef->phase() == app::Main::Phase::Failed)) {
        fmt::print(stderr, "vermilion: start-up failed: {}\n",
                   gameRef ? gameRef->failure() : std::string("the text table could not be read"));
        return 4;
    }
    return 0;
}

// Validators whose messages say what is allowed, in the option's own words.
CLI::Validator atLeastOne() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            long long value = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || ptr != text.data() + text.size()) {
                return "'" + text + "' is not a whole number";
            }
            if (value < 1) return "must be at least 1, not " + text;
            if (value > std::numeric_limits<int>::max()) return "is too large: " + text;
            return {};
        },
        "N>=1");
}

CLI::Validator aboveZero() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size()) {
                return "'" + text + "' is not a number";
            }
            if (!(value > 0) || !std::isfinite(value)) return "must be above 0, not " + text;
            return {};
        },
        "S>0");
}

engine::LogLevel logLevelOf(const std::string& name) {
    if (name == "debug") return engine::LogLevel::Debug;
    if (name == "warning") return engine::LogLevel::Warning;
    if (name == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Info;
}

// Ends the process with `rc`. An optimised build does not run the destructors of the
// process-wide objects (a few thousand, the protocol's default records among them, each on a
// page of its own that exit would have to read in): everything the run writes is written by
// then, the streams are flushed here and the system takes the memory back. Debug and sanitizer
// builds run them, so that the leak check at exit still sees every object.
[[noreturn]] void endProcess(int rc) {
#ifdef NDEBUG
    std::fflush(nullptr);
    std::_Exit(rc);
#else
    std::exit(rc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vermilion client (headless)"};
    bool smoke = false;
    ShellOptions options;
    app.add_flag("--smoke", smoke, "Run the engine loop for a few frames and report what it did");
    CLI::Option* frames =
        app.add_option("--frames", options.frames, "Frame limit (at least 1)")->check(atLeastOne());
    CLI::Option* seconds =
        app.add_option("--seconds", options.seconds, "Time limit in game seconds (above 0)")
            ->check(aboveZero());
    frames->excludes(seconds);
    app.add_option("--fps", options.fps, "Fixed frame rate, 1 to 240")->check(CLI::Range(1, 240));
    app.add_option("--data", options.dataFolder,
                   "The device's data folder (created when missing; default: a temporary folder)");
    app.add_option("--content", options.contentFolder,
                   "The packaged content folder (default: content/ next to the executable, "
                   "then the source tree)");
    app.add_option("--server-list", options.serverList,
                   "Address of the server list, instead of the channel settings' address");
    app.add_option("--notices", options.notices,
                   "Address of the login notice board (default: none, the notices are skipped)");
    app.add_option("--role-list", options.roleList,
                   "Address of the role-list service (default: none, no role marks)");
    app.add_option("--service-host", options.serviceHosts,
                   "A host the invite and question services may be reached on over https "
                   "(repeatable; plain http goes to 127.0.0.1 only)");
    app.add_option("--photo-sign-url", options.photoSignUrl,
                   "Address of the portrait signing service, the file id appended (https, or "
                   "http to 127.0.0.1)");
    app.add_flag("--local-picture-store", options.localPictureStore,
                 "Keep posted portraits in the client's own in-memory picture store instead of "
                 "the cloud picture service");
    app.add_option("--screen", options.screen,
                   "Object template to open under the UI root instead of starting the game");
    app.add_flag("--real-time", options.realTime,
                 "Keep every frame in pace with the wall clock (without it, frames keep pace "
                 "only while a web request, the connection or a server reply is awaited)");
    app.add_option("--script", options.scripts,
                   "Input script to run (one command a line); given again, the scripts run one "
                   "after another");
    app.add_option("--dump", options.dump,
                   "Object path (e.g. UIRoot/Camera) whose UI tree is printed at the end");
    app.add_option("--screenshot", options.screenshot,
                   "PNG file the last frame is written to at the end (what the window shows with "
                   "--window, else drawn by the software rasteriser)");
    app.add_option("--gallery", options.gallery,
                   "Folder to write a picture of every shipped screen into, with index.html "
                   "(instead of a run)");
    app.add_option("--gallery-only", options.galleryOnly,
                   "With --gallery or --check-screens: only the templates whose path holds this "
                   "text");
    app.add_flag("--check-screens", options.checkScreens,
                 "Open every shipped screen as the player meets it and check that its controls "
                 "can be tapped, its popups take their taps, its lists clip and its texts can be "
                 "read; fails on a fault that --screen-exceptions does not hold (instead of a run)");
    app.add_option("--check-shards", options.checkShards,
                   "With --check-screens: split the templates into this many shards (1 to 64)")
        ->check(CLI::Range(1, 64));
    app.add_option("--check-shard", options.checkShard,
                   "With --check-screens: the shard to check, 0 to --check-shards minus 1")
        ->check(CLI::Range(0, 63));
    app.add_option("--screen-exceptions", options.screenExceptions,
                   "With --gallery or --check-screens: the written list of known screen faults, "
                   "one \"<template> | <fault> | <reason>\" a line (default for --check-screens: "
                   "tests/main/screen_exceptions.txt beside the content folder, when there); a "
                   "script's checks of the screens it opens read it too");
    app.add_option("--screen-faults-open", options.screenFaultsOpen,
                   "The written list of screen faults found and not yet mended, as "
                   "--screen-exceptions: the checks report them as open and pass (default for "
                   "--check-screens: tests/main/screen_faults_open.txt beside the content folder)");
    app.add_option("--screen-check-record", options.screenCheckRecord,
                   "With --script: the file each check of a screen appends its template, the tab "
                   "tapped and the faults found to (scripts/unchecked_screens.sh reads it)");
    app.add_flag("--screen-check-go-on", options.screenCheckGoOn,
                 "With --script: a screen fault no list holds is printed and recorded, and the "
                 "script goes on");
    app.add_flag("--window", options.window,
                 "Show the frames in a window played with the mouse and keyboard (on the wall "
                 "clock; runs until closed unless a limit or a script ends it)");
    app.add_option("--log-level", options.logLevel,
                   "Least level of the log lines on standard error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    CLI11_PARSE(app, argc, argv);

    engine::Log::setMinimumLevel(logLevelOf(options.logLevel));
    engine::Log::debug("vermilion: starting");
    if (smoke) {
        int frames = options.frames > 0 ? options.frames : 10;
        int rc = runSmoke(frames);
        engine::Log::infof("vermilion: smoke run of {} frames done", frames);
        endProcess(rc);
    }
    endProcess(runShell(options));
}
