// One 640 x 960 frame of the demo screen drawn by the software rasteriser: its sprites (the
// atlas painted opaque grey), labels with TrueType glyphs and the clipped scroll list; and,
// beside it, the UI frame it is drawn from, and a battle frame: the same UI over a 3D scene of a
// background and ten fighters drawn as flat stand-ins.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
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

// A battle's picture: the background over the whole view and ten pictured fighters
// in two formations, each with its life bar and name plate, seen by a perspective camera under
// the demo screen's UI.
void BM_RasteriseBattleFrame(benchmark::State& state) {
    DemoScreen screen;
    // The scene on a layer of its own, which the battle camera alone sees.
    constexpr int kSceneLayer = 8;
    auto* eye = engine::GameObject::create("BattleCamera")->addComponent<engine::Camera>();
    eye->setFieldOfView(60);
    eye->setCullingMask(1 << kSceneLayer);
    // Sizes of the placeholder pictures: backgrounds 320 x 480, battle pictures 256 x 384. A
    // store filled with one colour is read without its per-pixel levels, so every pixel is set.
    auto picture = [](int w, int h, engine::Color c) {
        auto t = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->setPixel(x, y, c * (0.8f + 0.2f * static_cast<float>(x % 7) / 7.0f));
        t->apply(false, false);
        return t;
    };
    engine::GameObject* backgroundObject = engine::GameObject::create("Background");
    backgroundObject->setLayer(kSceneLayer);
    auto* background = backgroundObject->addComponent<engine::FlatStandIn>();
    background->setPicture(picture(320, 480, engine::Color{0.4f, 0.5f, 0.4f, 1}));
    background->setBackdrop(true);
    const auto fighterPicture = picture(256, 384, engine::Color{0.8f, 0.6f, 0.7f, 1});
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* go = engine::GameObject::create("Fighter" + std::to_string(i));
        go->setLayer(kSceneLayer);
        const float x = static_cast<float>(i % 5 - 2) * 2.2f, y = i < 5 ? 3.0f : -3.0f;
        go->transform().setPosition({x, y, 12});
        auto* fighter = go->addComponent<engine::FlatStandIn>();
        fighter->setPicture(fighterPicture);
        fighter->setSize({2.0f, 2.8f});
        fighter->setBar(0.6f);
        fighter->setLabel("Fighter " + std::to_string(i));
    }
    for (auto _ : state) {
        auto image = gui::UIRasterizer::render(640, 960);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 960);
}
BENCHMARK(BM_RasteriseBattleFrame)->Unit(benchmark::kMillisecond);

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
