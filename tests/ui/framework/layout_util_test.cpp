// Centred rows, columns and lines, and the lookup of descendants by name.
#include "ui/framework/dialogs/content_canvas.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/dialogs/transform_util.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/ui_root.h"
#include "ui/framework/ui_config.h"

#include <cmath>

#include <gtest/gtest.h>

using engine::Vec3;
using ui::PositionCalc;

// The asserted numbers fix the grid rule: x is (column - (perRow - 1) / 2) * width and y is -row *
// height. With three per row and a width of 100 the columns stand at -100, 0 and 100. The fourth
// item opens row 1 at the left column, so a short last row is not centred again.
TEST(PositionCalc, RowsColumnsAndLines) {
    auto rows = PositionCalc::calcMutiLinePos(3, 4, {100, 80});
    EXPECT_EQ(rows, (std::vector<Vec3>{{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}, {-100, -80, 0}}));
    auto even = PositionCalc::calcMutiLinePos(2, 2, {100, 80});
    EXPECT_EQ(even, (std::vector<Vec3>{{-50, 0, 0}, {50, 0, 0}})) << "half units for even counts";
    // Items 3 and 4 of a grid with three per row: 3 / 3 gives row 1, hence y -80, and columns 0
    // and 1 give x -100 and 0. A page keeps its place in the whole grid rather than starting again
    // at the top.
    auto page = PositionCalc::calcMutiLinePosByIndex(3, 3, 2, {100, 80});
    EXPECT_EQ(page, (std::vector<Vec3>{{-100, -80, 0}, {0, -80, 0}}));
    // Columns fill downwards and start at x 0 instead of being centred: two items go into the
    // first column, and the third opens the next one at x 100.
    auto columns = PositionCalc::calcMutiColumnPos(2, 3, {100, 80});
    EXPECT_EQ(columns, (std::vector<Vec3>{{0, 0, 0}, {0, -80, 0}, {100, 0, 0}}));
    // Four points 150 apart lie evenly about 0, so the first is at -1.5 * 150 = -225. A count of
    // zero gives an empty vector.
    EXPECT_EQ(PositionCalc::calcPositions(0, 4, 150), (std::vector<float>{-225, -75, 75, 225}));
    EXPECT_TRUE(PositionCalc::calcPositions(0, 0, 150).empty());
}

TEST(TransformUtil, FindsTheFirstMatchDepthFirstRootFirst) {
    engine::World world;
    auto* root = engine::GameObject::create("Root");
    auto* a = engine::GameObject::create("A", root);
    auto* deep = engine::GameObject::create("Target", a);
    // This one is nearer to the root than the match inside A. A search going level by level would
    // return it, so it tells the two orders apart.
    auto* later = engine::GameObject::create("Target", root);
    auto* hidden = engine::GameObject::create("Hidden", root);
    hidden->setActive(false);
    using ui::TransformUtil;
    EXPECT_EQ(TransformUtil::GetGameObjectByNameInChildren(root, "Target"), deep);
    EXPECT_EQ(TransformUtil::GetGameObjectByNameInChildren(root, "Root"), root);
    EXPECT_EQ(TransformUtil::GetGameObjectByNameInChildren(root, "Hidden"), nullptr);
    EXPECT_EQ(TransformUtil::GetGameObjectByNameInChildren(root, "Hidden", true), hidden);
    EXPECT_EQ(TransformUtil::GetTransformByNameInChildren(&root->transform(), "Nope"), nullptr);
    (void)later;
}

TEST(TransformUtil, DesignPointsMapOntoA3DPlane) {
    const float z = 10, fov = 60;
    // World units per design unit at distance z. The visible height is 2 * z * tan(fov / 2), and
    // dividing the degrees by 360 instead of 180 takes the half angle. Here that is 2 * 10 *
    // tan(30°) / 960, about 0.012, so the point 100 units right of the centre (320, 480) lands
    // near x 1.2.
    const double k = 2.0 * z * std::tan(fov * 3.14159265358979323846 / 360.0) / 960.0;
    EXPECT_EQ(ui::TransformUtil::getPositionIn3DScene(960, fov, {320, 480, 0}, z),
              (Vec3{0, 0, 10}));
    Vec3 p = ui::TransformUtil::getPositionIn3DScene(960, fov, {420, 480, 0}, z);
    EXPECT_NEAR(p.x, 100 * k, 1e-5);
    EXPECT_EQ(p.y, 0);
}

TEST(ScreenAdapters, AContentCanvasTakesTheFitScaleAndCentresTheCanvas) {
    engine::World world;
    world.setScreenSize(640, 960);
    auto* root = engine::GameObject::create("UIRoot");
    auto* uiRoot = root->addComponent<gui::UIRoot>();
    uiRoot->setManualHeight(480);  // active height 480: scale 0.5
    root->addComponent<ui::UIConfig>();
    auto* canvasGo = engine::GameObject::create("Canvas", root);
    auto* canvas = canvasGo->addComponent<ui::UIContentCanvas>();
    canvas->PositionZ = -5;
    world.step(0.1);
    EXPECT_EQ(canvasGo->transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    // Half the 640 by 960 design size times the scale: -320 * 0.5 and -480 * 0.5. PositionZ is
    // taken over unscaled.
    EXPECT_EQ(canvasGo->transform().localPosition(), (Vec3{-160, -240, -5}));
}

TEST(ScreenAdapters, CornersMoveToTheRealEdgesOnTallScreensAndReportUntilPlaced) {
    struct Counter : engine::Behaviour {
        int inited = 0;
        void onMessage(std::string_view name, const engine::MessageArg&) override {
            if (name == "OnCornerInited") ++inited;
        }
    };
    engine::World world;
    world.setScreenSize(640, 1136);
    auto* root = engine::GameObject::create("UIRoot");
    root->addComponent<gui::UIRoot>();
    root->addComponent<ui::UIConfig>();
    auto* screen = engine::GameObject::create("Screen", root);
    auto* top = engine::GameObject::create("AnchorTop", screen);
    auto* bottom = engine::GameObject::create("AnchorBottom", screen);
    auto* adaptor = screen->addComponent<ui::UIContentCornerAdaptor>();
    adaptor->MarginTop = 40;
    adaptor->MarginBottom = 30;
    auto* counter = screen->addComponent<Counter>();
    world.runFrames(3, 0.1);
    // The screen is 1136 - 960 = 176 units taller than the design, 88 at either end. The top goes
    // to 960 + 88 less its margin, 1008, and the bottom to -88 plus its margin, -58.
    EXPECT_EQ(top->transform().localPosition().y, 88 + 960 - 40);
    EXPECT_EQ(bottom->transform().localPosition().y, 30 - 88);
    // Three frames ran but one message came, because the adaptor stops reporting once its corners
    // are placed.
    EXPECT_EQ(counter->inited, 1);
    // Without a configuration above it nothing is placed, and the message keeps coming.
    auto* other = engine::GameObject::create("Other");
    other->addComponent<ui::UIContentCornerAdaptor>();
    auto* otherCounter = other->addComponent<Counter>();
    world.runFrames(3, 0.1);
    EXPECT_EQ(otherCounter->inited, 3);
    EXPECT_FALSE(other->getComponent<ui::UIContentCornerAdaptor>()->cornerInited());
}
