// Frames of a vertical grid list of 1,000 rows under a clipping panel: a frame while the
// finger drags the content, and a frame in which the list is refilled with 1,000 new records.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/component_types.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "ui/widgets/grid_list.h"

namespace {

struct Row : ui::GridListItemDataBase {
    int id = 0;
};

class RowItem : public ui::GridListItem<Row> {};

constexpr int kRows = 1000;
// Simulated time handed to each step, about 33.3 ms; it does not pace the loop or limit the
// measured time.
constexpr double kFrame = 1.0 / 30.0;

struct Screen {
    // Declared first, so it is constructed before the constructor body creates any object and
    // destroyed after the other members.
    engine::World world;
    ui::GridList* list = nullptr;
    RowItem* itemTemplate = nullptr;
    std::vector<Row> rows;
    engine::Camera* camera = nullptr;

    // Google Benchmark may call a benchmark function several times to settle its iteration count,
    // so this whole setup, registrations included, can run repeatedly in one process.
    Screen() {
        engine::Log::setConsoleOutput(false);
        engine::registerEngineComponents();
        gui::registerComponents();
        engine::ComponentTypes::add<RowItem>("BenchRowItem");
        auto* root = engine::GameObject::create("UIRoot");
        root->addComponent<gui::UIRoot>()->updateScale();
        auto* camGo = engine::GameObject::create("Camera");
        camGo->transform().setPosition({0, 0, -10});
        camera = camGo->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        // With a zero threshold, the drag does not depend on first building up a distance from the
        // small 6-unit moves.
        camGo->addComponent<gui::UICamera>()->setDragThreshold(0);
        auto* panelGo = engine::GameObject::create("Panel", root);
        auto* panel = panelGo->addComponent<gui::UIPanel>();
        panel->setClipping(gui::Clipping::SoftClip);
        panel->setBaseClipRegion({0, 0, 600, 800});

        auto* tpl = engine::GameObject::create("row", panelGo);
        tpl->addComponent<gui::UISprite>()->setDimensions(580, 76);
        tpl->addComponent<engine::BoxCollider>()->setSize({580, 76, 0});
        itemTemplate = tpl->addComponent<RowItem>();
        tpl->setActive(false);

        for (int i = 0; i < kRows; ++i) {
            Row r;
            r.id = i;
            // Each row takes 80 units for a 76-unit sprite, which leaves 4 between neighbours. The
            // 1,000 rows come to 80,000 units against a clip height of 800, so about ten fit at
            // once.
            r.ItemSize = {580, 80};
            rows.push_back(r);
        }
        list = ui::GridList::create(*panel, ui::GridList::eDirection::Vertical, 1, 0);
        list->animate = false;
        list->setList(*itemTemplate, rows, 0);
        // Runs the first frames here, outside the timed loops.
        world.runFrames(3, kFrame);
    }
    engine::Vec2 screenCentre() const {
        engine::Vec3 p = camera->worldToScreenPoint({0, 0, 0});
        return {p.x, p.y};
    }
};

void BM_GridListDragFrame(benchmark::State& state) {
    Screen s;
    engine::Input& input = engine::Input::of(s.world);
    engine::Vec2 at = s.screenCentre();
    input.touchDown(0, at);
    // Gives the press a frame of its own before the first move, and keeps it untimed.
    s.world.step(kFrame);
    // Steps 0 to 19 add 6 each, reaching +120; steps 20 to 39 take it back to the start.
    int step = 0;
    for (auto _ : state) {
        // Up and down in turn, so the content stays within its run.
        at = at + engine::Vec2{0, (step++ / 20) % 2 ? -6.0f : 6.0f};
        input.touchMove(0, at);
        s.world.step(kFrame);
    }
    input.touchUp(0, at);
    s.world.step(kFrame);
}
BENCHMARK(BM_GridListDragFrame)->Unit(benchmark::kMillisecond);

void BM_GridListRefillFrame(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        // The constructor has already filled the list with these rows, so even the first iteration
        // measures a refill.
        s.list->setList(*s.itemTemplate, s.rows, 0);
        s.world.step(kFrame);
    }
}
BENCHMARK(BM_GridListRefillFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
