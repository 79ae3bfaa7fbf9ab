// The window's kept frame on the home screen: between two frames one widget changes (a label's
// text), and the picture is brought up to date by redrawing the regions that changed, beside the
// whole picture drawn again from the same frame. The figures: milliseconds of each, their ratio
// and the share of the frame the partial redraw repainted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/label.h"
#include "gui/rasterizer.h"
#include "main/install/client_install.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/ui_root_factory.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;

struct HomeScreen {
    engine::World world;
    engine::GameObject* root = nullptr;
    gui::UILabel* changed = nullptr;

    HomeScreen() {
        engine::Log::setConsoleOutput(false);
        client::registerClientComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        world.setScreenSize(kWidth, kHeight);
        root = ui::makeUiRoot();
        engine::GameObject* screen = engine::Templates::instantiate("panels/MainMenuPanel", root);
        if (screen) {
            if (auto* panel = screen->getComponent<ui::PanelBase>(); panel && !panel->bundleInited())
                panel->setBundle(core::Bundle::create());
        }
        for (int frame = 0; frame < 30; ++frame) world.step(1.0 / 30);
        // The first label shown with a text of its own: the one widget that changes.
        if (screen) {
            for (gui::UILabel* label : screen->getComponentsInChildren<gui::UILabel>(false)) {
                if (label->isActiveAndEnabled() && !label->text().empty()) {
                    changed = label;
                    break;
                }
            }
        }
    }
    ~HomeScreen() {
        if (root) engine::destroyNow(root);
        engine::Templates::clearRegistered();
        engine::resetAllServices();
        gui::UIDrawCall::releaseAll();
    }

    // The next frame with the label's text changed.
    void changeOneWidget(int64_t turn) {
        if (changed) changed->setText(turn % 2 ? "12345" : "12346");
        world.step(1.0 / 30);
    }
};

void BM_HomeScreenOneWidgetChanged(benchmark::State& state) {
    HomeScreen home;
    if (!home.changed) {
        state.SkipWithError("the home screen shows no label");
        return;
    }
    gui::UIKeptFrame kept, whole;
    whole.setPartial(false);
    kept.update(kWidth, kHeight);
    using Clock = std::chrono::steady_clock;
    double keptSeconds = 0, wholeSeconds = 0;
    long long redrawn = 0;
    int64_t turn = 0;
    for (auto _ : state) {
        home.changeOneWidget(++turn);
        const auto start = Clock::now();
        const gui::UIKeptFrame::Update& update = kept.update(kWidth, kHeight);
        const auto middle = Clock::now();
        whole.update(kWidth, kHeight);
        const auto end = Clock::now();
        keptSeconds += std::chrono::duration<double>(middle - start).count();
        wholeSeconds += std::chrono::duration<double>(end - middle).count();
        for (const engine::PixelRect& r : update.regions) redrawn += static_cast<long long>(r.width) * r.height;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        benchmark::DoNotOptimize(kept.pixels().data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["kept_ms"] = keptSeconds / n * 1e3;
    state.counters["whole_ms"] = wholeSeconds / n * 1e3;
    state.counters["whole/kept"] = keptSeconds > 0 ? wholeSeconds / keptSeconds : 0;
    state.counters["redrawn_%"] = 100.0 * static_cast<double>(redrawn) / (n * kWidth * kHeight);
}
BENCHMARK(BM_HomeScreenOneWidgetChanged)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame with nothing changed: what the window pays for a frame that shows no change
// (the comparison of the calls).
void BM_HomeScreenNothingChanged(benchmark::State& state) {
    HomeScreen home;
    gui::UIKeptFrame kept;
    kept.update(kWidth, kHeight);
    for (auto _ : state) {
        state.PauseTiming();
        home.world.step(1.0 / 30);
        state.ResumeTiming();
        kept.update(kWidth, kHeight);
    }
}
BENCHMARK(BM_HomeScreenNothingChanged)->Unit(benchmark::kMillisecond);

// The window's screenshot of the home screen, a widget changed since the frame shown: the kept
// picture brought up to date and written as a PNG file, beside the frame drawn afresh and written
// (a screenshot without a window). The figures: milliseconds of each and their ratio.
void BM_HomeScreenWindowScreenshot(benchmark::State& state) {
    HomeScreen home;
    gui::UIKeptFrame kept;
    kept.update(kWidth, kHeight);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path keptFile = folder / "vermilion_kept_frame_bench.png";
    const std::filesystem::path drawnFile = folder / "vermilion_kept_frame_bench_drawn.png";
    using Clock = std::chrono::steady_clock;
    double keptSeconds = 0, drawnSeconds = 0;
    int64_t turn = 0;
    for (auto _ : state) {
        home.changeOneWidget(++turn);
        const auto start = Clock::now();
        kept.update(kWidth, kHeight);
        const bool written = kept.writePng(keptFile);
        const auto middle = Clock::now();
        const bool drawn = gui::UIRasterizer::capture(home.world, drawnFile);
        const auto end = Clock::now();
        if (!written || !drawn) {
            state.SkipWithError("the screenshot could not be written");
            break;
        }
        keptSeconds += std::chrono::duration<double>(middle - start).count();
        drawnSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["kept_ms"] = keptSeconds / n * 1e3;
    state.counters["drawn_ms"] = drawnSeconds / n * 1e3;
    state.counters["drawn/kept"] = keptSeconds > 0 ? drawnSeconds / keptSeconds : 0;
    std::filesystem::remove(keptFile);
    std::filesystem::remove(drawnFile);
}
BENCHMARK(BM_HomeScreenWindowScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
