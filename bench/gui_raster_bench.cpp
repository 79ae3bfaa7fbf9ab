// One 640 x 960 frame of the demo screen drawn by the software rasteriser: its sprites (the
// atlas painted opaque grey), labels with TrueType glyphs and the clipped scroll list; and,
// beside it, the UI frame it is drawn from.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/atlas.h"
#include "gui/draw_call.h"
#include "gui/rasterizer.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"

namespace {

struct DemoScreen {
    engine::World world;

    DemoScreen() {
        engine::Log::setConsoleOutput(false);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        gui::registerComponents();
        world.setScreenSize(640, 960);
        auto* root = engine::GameObject::create("UIRoot");
        root->addComponent<gui::UIRoot>()->updateScale();
        auto* cameraObject = engine::GameObject::create("Camera", root);
        cameraObject->transform().setPosition({0, 0, -10});
        auto* camera = cameraObject->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        cameraObject->addComponent<gui::UICamera>();
        engine::GameObject* screen = engine::Templates::instantiate("demo/DemoScreen", root);
        if (screen) {
            for (gui::UISprite* s : screen->getComponentsInChildren<gui::UISprite>(true)) {
                if (s->atlas() && s->atlas()->texture())
                    s->atlas()->texture()->store().fill(engine::Color{0.5f, 0.5f, 0.5f, 1});
            }
        }
        world.step(1.0 / 30);
    }
    ~DemoScreen() { gui::UIDrawCall::releaseAll(); }
};

void BM_RasteriseDemoScreen(benchmark::State& state) {
    DemoScreen screen;
    for (auto _ : state) {
        auto image = gui::UIRasterizer::render(640, 960);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 960);
    state.counters["calls"] = static_cast<double>(gui::UIDrawCall::activeList().size());
}
BENCHMARK(BM_RasteriseDemoScreen)->Unit(benchmark::kMillisecond);

// The UI frame the picture above is drawn from, beside it: the frame's update of the same
// screen, so the drawing's cost reads against the frame's own.
void BM_UiFrameOfTheDemoScreen(benchmark::State& state) {
    DemoScreen screen;
    for (auto _ : state) screen.world.step(1.0 / 30);
}
BENCHMARK(BM_UiFrameOfTheDemoScreen)->Unit(benchmark::kMillisecond);

// A scripted screenshot: the picture and its PNG file (the goal: at most 40 ms for 640 x 960;
// BM_RasteriseDemoScreen above is the drawing alone).
void BM_RasteriseAndWritePng(benchmark::State& state) {
    DemoScreen screen;
    const auto file = std::filesystem::temp_directory_path() / "vermilion_raster_bench.png";
    for (auto _ : state) gui::UIRasterizer::render(640, 960)->writePng(file);
    std::filesystem::remove(file);
}
BENCHMARK(BM_RasteriseAndWritePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
