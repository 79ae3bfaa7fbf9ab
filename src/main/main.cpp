// The client executable: runs the game headless at a fixed frame rate.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <string>

#include "engine/component.h"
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vermilion client (headless)"};
    bool smoke = false;
    int frames = 10;
    app.add_flag("--smoke", smoke, "Run the engine loop for a few frames and report what it did");
    app.add_option("--frames", frames, "Frame limit")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    engine::Log::info("vermilion: starting");
    if (smoke) {
        int rc = runSmoke(frames);
        engine::Log::infof("vermilion: smoke run of {} frames done", frames);
        return rc;
    }
    return 0;
}
