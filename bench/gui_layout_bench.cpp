// One frame of the UI toolkit's layout pass for a screen of 500 widgets (sprites of two atlases
// and labels, in two panels): everything changed, one widget moved, and nothing changed.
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

struct Screen {
    engine::World world;
    std::vector<gui::UIWidget*> widgets;

    Screen() {
        engine::Log::setConsoleOutput(false);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        engine::Resources::registerText("bench/A", kAtlas, engine::ResourceKind::Atlas);
        engine::Resources::registerText("bench/B", kAtlas, engine::ResourceKind::Atlas);
        auto* root = engine::GameObject::create("UI Root");
        root->addComponent<gui::UIRoot>();
        for (int p = 0; p < 2; ++p) {
            auto* panelGo = engine::GameObject::create("Panel" + std::to_string(p), root);
            panelGo->addComponent<gui::UIPanel>()->setDepth(p);
            for (int i = 0; i < 250; ++i) {
                auto* go = engine::GameObject::create("W" + std::to_string(i), panelGo);
                go->transform().setLocalPosition(
                    {static_cast<float>(i % 10) * 60, static_cast<float>(i / 10) * 40, 0});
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
                    s->setAtlasPath(i % 2 ? "bench/A" : "bench/B");
                    s->setSpriteName(i % 3 ? "icon" : "frame");
                    s->setType(i % 3 ? gui::UISprite::Type::Simple : gui::UISprite::Type::Sliced);
                    s->setDimensions(56, 36);
                    s->setDepth(i);
                    widgets.push_back(s);
                }
            }
        }
        world.step(1.0 / 30);
    }
    ~Screen() {
        gui::UIDrawCall::releaseAll();
        engine::Resources::clearRegistered();
    }
};

void BM_LayoutEverythingChanged(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        for (gui::UIWidget* w : screen.widgets) w->markAsChanged();
        screen.world.step(1.0 / 30);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(screen.widgets.size()));
}
BENCHMARK(BM_LayoutEverythingChanged)->Unit(benchmark::kMicrosecond);

void BM_LayoutOneWidgetMoved(benchmark::State& state) {
    Screen screen;
    float x = 0;
    for (auto _ : state) {
        x = x > 100 ? 0 : x + 1;
        screen.widgets.front()->transform().setLocalPosition({x, 0, 0});
        screen.world.step(1.0 / 30);
    }
}
BENCHMARK(BM_LayoutOneWidgetMoved)->Unit(benchmark::kMicrosecond);

void BM_LayoutNothingChanged(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.world.step(1.0 / 30);
}
BENCHMARK(BM_LayoutNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
