// Centred rows, columns and lines, and the lookup of descendants by name.
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/dialogs/transform_util.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using engine::Vec3;
using ui::PositionCalc;

TEST(PositionCalc, RowsColumnsAndLines) {
    auto rows = PositionCalc::calcMutiLinePos(3, 4, {100, 80});
    EXPECT_EQ(rows, (std::vector<Vec3>{{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}, {-100, -80, 0}}));
    auto even = PositionCalc::calcMutiLinePos(2, 2, {100, 80});
    EXPECT_EQ(even, (std::vector<Vec3>{{-50, 0, 0}, {50, 0, 0}})) << "half units for even counts";
    auto page = PositionCalc::calcMutiLinePosByIndex(3, 3, 2, {100, 80});
    EXPECT_EQ(page, (std::vector<Vec3>{{-100, -80, 0}, {0, -80, 0}}));
    auto columns = PositionCalc::calcMutiColumnPos(2, 3, {100, 80});
    EXPECT_EQ(columns, (std::vector<Vec3>{{0, 0, 0}, {0, -80, 0}, {100, 0, 0}}));
    EXPECT_EQ(PositionCalc::calcPositions(0, 4, 150), (std::vector<float>{-225, -75, 75, 225}));
    EXPECT_TRUE(PositionCalc::calcPositions(0, 0, 150).empty());
}

TEST(TransformUtil, FindsTheFirstMatchDepthFirstRootFirst) {
    engine::World world;
    auto* root = engine::GameObject::create("Root");
    auto* a = engine::GameObject::create("A", root);
    auto* deep = engine::GameObject::create("Target", a);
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
