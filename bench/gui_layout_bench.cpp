// One frame of the UI toolkit's layout pass for a screen of 500 widgets (sprites of two atlases
// and labels, in two panels): everything changed, one widget moved, and nothing changed. The
// growth family runs the same frames at 100, 500, 2,000 and 10,000 widgets, in two panels and
// in many (one panel for every 25 widgets), and reports the cost a widget ("per_widget"): an
// idle frame must not grow with the screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/ui_root.h"

namespace {

constexpr const char* kAtlas = R"({"width": 256, "height": 256, "sprites": [
  {"name": "icon", "rect": [0, 0, 64, 64]},
  {"name": "frame", "rect": [64, 0, 64, 64], "border": [16, 16, 16, 16]}]})";

// How many widgets a panel holds in the "many panels" screens.
constexpr int kWidgetsPerPanel = 25;

// The widget pointers are plain references to components of objects created while this world
// exists. The world is declared first, so it is built before the constructor body runs and
// destroyed after the destructor body and the list.
struct Screen {
    engine::World world;
    std::vector<gui::UIWidget*> widgets;

    explicit Screen(int widgetCount = 500, int panelCount = 2) {
        engine::Log::setConsoleOutput(false);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        // The same atlas text goes in under two names, which gives the sprites two atlases with
        // identical contents. Both are registered before a sprite asks for them by path.
        engine::Resources::registerText("bench/A", kAtlas, engine::ResourceKind::Atlas);
        engine::Resources::registerText("bench/B", kAtlas, engine::ResourceKind::Atlas);
        auto* root = engine::GameObject::create("UI Root");
        root->addComponent<gui::UIRoot>();
        // The division drops a remainder, so the counts should divide evenly: 500 over 2 panels
        // gives 250 each, and 100 over 4 gives 25.
        const int perPanel = widgetCount / panelCount;
        for (int p = 0; p < panelCount; ++p) {
            auto* panelGo = engine::GameObject::create("Panel" + std::to_string(p), root);
            panelGo->addComponent<gui::UIPanel>()->setDepth(p);
            for (int i = 0; i < perPanel; ++i) {
                auto* go = engine::GameObject::create("W" + std::to_string(i), panelGo);
                // Ten columns 60 apart and rows 40 apart: widget 23 sits at (180, 80). Each panel
                // starts again at its own origin, so the panels' grids overlap.
                go->transform().setLocalPosition(
                    {static_cast<float>(i % 10) * 60, static_cast<float>(i / 10) * 40, 0});
                // One widget in five is a label, so a panel of 250 holds 50 labels and 200
                // sprites.
                if (i % 5 == 4) {
                    auto* l = go->addComponent<gui::UILabel>();
                    l->setFontPath("fonts/Default");
                    l->setOverflowMethod(gui::UILabel::Overflow::ResizeHeight);
                    l->setWidth(120);
                    l->setText("Level [ffcc00]" + std::to_string(i) + "[-] reward 中文");
                    l->setDepth(i);
                    widgets.push_back(l);
                } else {
                    auto* s = go->addComponent<gui::UISprite>();
                    // Odd numbers take one atlas and even ones the other; as the depth is the same
                    // number, sprites at neighbouring depths never share an atlas.
                    s->setAtlasPath(i % 2 ? "bench/A" : "bench/B");
                    s->setSpriteName(i % 3 ? "icon" : "frame");
                    s->setType(i % 3 ? gui::UISprite::Type::Simple : gui::UISprite::Type::Sliced);
                    // The sliced frame's borders take 32 of each dimension, which leaves a middle
                    // of 24 by 4 at this size.
                    s->setDimensions(56, 36);
                    s->setDepth(i);
                    widgets.push_back(s);
                }
            }
        }
        // The first frame runs here, so the benchmarks' loops start on a screen that has already
        // been stepped once.
        world.step(1.0 / 30);
    }
    ~Screen() {
        gui::UIDrawCall::releaseAll();
        engine::Resources::clearRegistered();
    }
};

void everythingChanged(benchmark::State& state, Screen& screen) {
    for (auto _ : state) {
        // Marking the widgets is inside the timed loop, so its cost counts as part of the frame.
        for (gui::UIWidget* w : screen.widgets) w->markAsChanged();
        screen.world.step(1.0 / 30);
    }
}

void oneWidgetMoved(benchmark::State& state, Screen& screen) {
    float x = 0;
    for (auto _ : state) {
        // x climbs from 1 to 101 and then drops to 0, so each frame's position differs from the
        // one before and the move is never a repeat of the same value.
        x = x > 100 ? 0 : x + 1;
        screen.widgets.front()->transform().setLocalPosition({x, 0, 0});
        screen.world.step(1.0 / 30);
    }
}

void nothingChanged(benchmark::State& state, Screen& screen) {
    for (auto _ : state) screen.world.step(1.0 / 30);
}

void BM_LayoutEverythingChanged(benchmark::State& state) {
    Screen screen;
    everythingChanged(state, screen);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(screen.widgets.size()));
}
BENCHMARK(BM_LayoutEverythingChanged)->Unit(benchmark::kMicrosecond);

void BM_LayoutOneWidgetMoved(benchmark::State& state) {
    Screen screen;
    oneWidgetMoved(state, screen);
}
BENCHMARK(BM_LayoutOneWidgetMoved)->Unit(benchmark::kMicrosecond);

void BM_LayoutNothingChanged(benchmark::State& state) {
    Screen screen;
    nothingChanged(state, screen);
}
BENCHMARK(BM_LayoutNothingChanged)->Unit(benchmark::kMicrosecond);

// ---- growth: arguments are the widget count and whether each 25 widgets get a panel ----

template <void (*Frame)(benchmark::State&, Screen&)>
void growth(benchmark::State& state) {
    const int widgets = static_cast<int>(state.range(0));
    // With the flag set, 10,000 widgets get 400 panels and 100 get 4; without it, the screen keeps
    // 2 panels at any size.
    const int panels = state.range(1) ? widgets / kWidgetsPerPanel : 2;
    Screen screen(widgets, panels);
    Frame(state, screen);
    // The rate counts widgets times iterations per second, and inverting it gives seconds for one
    // widget: a 1 ms frame of 500 widgets reads as 2 microseconds. The divisor is the number of
    // widgets really created.
    state.counters["per_widget"] =
        benchmark::Counter(static_cast<double>(screen.widgets.size()),
                           benchmark::Counter::kIsIterationInvariantRate |
                               benchmark::Counter::kInvert);
}

void growthArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"widgets", "many_panels"});
    for (int many : {0, 1}) {
        // The order must match growth, which reads the widget count from range(0) and the panel
        // flag from range(1). Four sizes under two flags make eight runs for each benchmark.
        for (int n : {100, 500, 2000, 10000}) b->Args({n, many});
    }
    b->Unit(benchmark::kMicrosecond);
}

void BM_GrowthNothingChanged(benchmark::State& state) {
    growth<nothingChanged>(state);
}
BENCHMARK(BM_GrowthNothingChanged)->Apply(growthArgs);

// The figure is still divided by all widgets although one moves, so a frame of constant cost shows
// a per_widget that falls as the screen grows.
void BM_GrowthOneWidgetMoved(benchmark::State& state) {
    growth<oneWidgetMoved>(state);
}
BENCHMARK(BM_GrowthOneWidgetMoved)->Apply(growthArgs);

void BM_GrowthEverythingChanged(benchmark::State& state) {
    growth<everythingChanged>(state);
}
BENCHMARK(BM_GrowthEverythingChanged)->Apply(growthArgs);

}  // namespace

BENCHMARK_MAIN();
