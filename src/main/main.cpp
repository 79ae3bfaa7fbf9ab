// The client executable: runs the game headless at a fixed frame rate.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <string>

#include "core/register_components.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/input_script.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "gui/button.h"
#include "gui/dump.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/ui_config.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/world.h"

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
    std::string screen;
    std::string script;
    std::string dump;
    int frames = 0;
    double seconds = 0;
    int fps = 30;
};

// The UI root with its camera, as the start-up scene holds it.
engine::GameObject* makeUiRoot() {
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    root->setLayer(engine::Layers::fromName("UI"));
    root->addComponent<gui::UIRoot>()->updateScale();
    root->addComponent<ui::UIConfig>();
    engine::GameObject* cameraObject = engine::GameObject::create("Camera", root);
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(1);
    cameraObject->addComponent<gui::UICamera>();
    return root;
}

// Prints every click of a button under the screen, so a run shows what the player did.
void reportClicks(engine::GameObject& screen) {
    for (gui::UIButton* button : screen.getComponentsInChildren<gui::UIButton>(true)) {
        std::string path = button->gameObject()->path();
        button->onClicked.add([path] { fmt::print("clicked: {}\n", path); });
    }
}

int runShell(const ShellOptions& o) {
    if (!o.dataFolder.empty()) engine::FileSystem::setDataFolder(o.dataFolder);
    if (!o.contentFolder.empty()) engine::FileSystem::setContentFolder(o.contentFolder);
    engine::Resources::setRoot(engine::FileSystem::contentFolder() / "resources");

    engine::World world;
    world.time().setTargetFrameRate(o.fps);
    gui::registerComponents();
    script::registerScriptComponents();
    core::registerComponents();
    ui::registerFrameworkComponents();
    engine::InputScriptRunner::setDumpFunction(
        [](engine::GameObject& go) { return gui::dumpTree(go); });

    if (!o.serverList.empty()) fmt::print("server list: {}\n", o.serverList);
    engine::GameObject* uiRoot = makeUiRoot();
    if (!o.screen.empty()) {
        engine::GameObject* screen = engine::Templates::instantiate(o.screen, uiRoot);
        if (!screen) {
            fmt::print(stderr, "vermilion: the screen '{}' could not be opened\n", o.screen);
            return 1;
        }
        fmt::print("opened: {}\n", o.screen);
        reportClicks(*screen);
    }

    std::unique_ptr<engine::InputScriptRunner> runner;
    if (!o.script.empty()) {
        std::string error;
        std::optional<engine::InputScript> parsed = engine::InputScript::load(o.script, error);
        if (!parsed) {
            fmt::print(stderr, "vermilion: {}\n", error);
            return 2;
        }
        runner = std::make_unique<engine::InputScriptRunner>(
            world, std::move(*parsed), [](const std::string& text) { fmt::print("{}", text); });
    }

    // Runs to the frame or time limit, or until the script ends (then two frames more so its
    // last taps land); without any limit, one second.
    const double dt = world.time().targetFrameInterval();
    int limit = o.frames;
    if (o.seconds > 0) limit = static_cast<int>(o.seconds / dt + 0.5);
    if (limit <= 0 && !runner) limit = o.fps;
    int afterScript = -1;
    for (int frame = 0; limit <= 0 || frame < limit; ++frame) {
        world.step(dt);
        if (runner && runner->finished() && afterScript < 0) afterScript = 2;
        if (afterScript >= 0 && afterScript-- == 0) break;
    }
    if (!o.dump.empty()) {
        engine::GameObject* target = engine::GameObject::find(o.dump);
        if (target) fmt::print("{}", gui::dumpTree(*target));
        else fmt::print(stderr, "vermilion: nothing to dump at '{}'\n", o.dump);
    }
    fmt::print("ran {} frames, {:.2f} s\n", world.time().frameCount(), world.time().time());
    if (runner && runner->failed()) {
        fmt::print(stderr, "vermilion: script failed: {}\n", runner->error());
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vermilion client (headless)"};
    bool smoke = false;
    ShellOptions options;
    app.add_flag("--smoke", smoke, "Run the engine loop for a few frames and report what it did");
    app.add_option("--frames", options.frames, "Frame limit")->check(CLI::PositiveNumber);
    app.add_option("--seconds", options.seconds, "Time limit in game seconds")
        ->check(CLI::PositiveNumber);
    app.add_option("--fps", options.fps, "Fixed frame rate")->check(CLI::Range(1, 240));
    app.add_option("--data", options.dataFolder, "The device's data folder");
    app.add_option("--content", options.contentFolder, "The packaged content folder");
    app.add_option("--server-list", options.serverList, "Address of the server list");
    app.add_option("--screen", options.screen, "Object template to open under the UI root");
    app.add_option("--script", options.script, "Input script to run (one command a line)");
    app.add_option("--dump", options.dump, "Object path whose UI tree is printed at the end");
    CLI11_PARSE(app, argc, argv);

    engine::Log::info("vermilion: starting");
    if (smoke) {
        int frames = options.frames > 0 ? options.frames : 10;
        int rc = runSmoke(frames);
        engine::Log::infof("vermilion: smoke run of {} frames done", frames);
        return rc;
    }
    return runShell(options);
}
