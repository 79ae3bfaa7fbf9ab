// The cards thrown where a fallen fighter stood: their line, the HUD's item and silver counts,
// and their end after the drop animation.
#include <gtest/gtest.h>

#include "features/battle/battle_drop_effects.h"
#include "features/battle/result_screens.h"
#include "engine/resources.h"
#include "gui/ui_root.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

// Checks the drop code at two levels: cardDropLine and dropAward are called directly with plain
// values, then PlayDrop runs on a staged battle where both results show together. The records for
// both come from this helper, which fills one drop from its type, id, number and info id.
module_props::PBPropsInfo drop(int32_t type, int32_t id, int32_t num, int32_t infoId) {
    module_props::PBPropsInfo p;
    p.set_props_type(type);
    p.set_props_id(id);
    p.set_props_num(num);
    p.set_props_info_id(infoId);
    return p;
}

TEST(CardDropLine, DropsLieOnOneLine60ApartBelowTheFighter) {
    // The expected x values centre on 60, which is 120 / 2.0, with one step of 60 to each side.
    // The height and depth of the input do not reach the result.
    const auto line = features::battle::cardDropLine({120, 80, 5}, 3, 2.0f);
    ASSERT_EQ(line.size(), 3u);
    const float xs[] = {0, 60, 120};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(line[i].x, xs[i]);
        EXPECT_FLOAT_EQ(line[i].y, 0);
        EXPECT_FLOAT_EQ(line[i].z, 0);
    }
    // An even count has no card in the middle: two cards stand at -30 and 30 around 0.
    EXPECT_FLOAT_EQ(features::battle::cardDropLine({0, 0, 0}, 2, 1.0f)[0].x, -30);
}

TEST(CardDropLine, AwardsCountItemsAndSilverOnly) {
    struct Row {
        module_props::PBPropsInfo info;
        int32_t items;
        int32_t silvers;
    };
    // A type 2 record counts its number as items. A type 1 record counts only with id 2, as
    // silver; ids 3 and 1 add to neither total.
    const Row rows[] = {{drop(2, 20805, 3, 20805), 3, 0},
                        {drop(1, 2, 50, 2), 0, 50},
                        {drop(1, 3, 9, 3), 0, 0},
                        {drop(1, 1, 70, 1), 0, 0}};
    for (const Row& r : rows) {
        const auto a = features::battle::dropAward(r.info);
        EXPECT_EQ(a.items, r.items) << r.info.ShortDebugString();
        EXPECT_EQ(a.silvers, r.silvers) << r.info.ShortDebugString();
    }
}

class DropEffects : public ViewTest {};

TEST_F(DropEffects, AFallenFightersDropsPopUpReportTheirAwardsAndGoAway) {
    gui::registerComponents();
    features::battle::registerResultComponents();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    module_drop::PBDropList list;
    *list.add_props_list() = drop(2, 20805, 2, 20805);
    *list.add_props_list() = drop(1, 2, 40, 2);
    // No scene root: nothing happens.
    int items = 0, silvers = 0;
    // Sums what it is given, so the totals hold whether the awards come in one call or one per
    // drop.
    hooks().addAwards = [&](int32_t i, int32_t s) {
        items += i;
        silvers += s;
    };
    features::battle::CardDropItem::PlayDrop({0, 0, 0}, list);
    EXPECT_EQ(items + silvers, 0);
    stage({});
    // Fetched only after stage(), because before it there is no scene root to ask.
    engine::GameObject& root = features::battle::Battle3DRoot::Instance()->dropRoot();
    features::battle::CardDropItem::PlayDrop({0, 100, 0}, list);
    // No frame has run since PlayDrop, so the awards are reported within the call and not when the
    // animation ends.
    EXPECT_EQ(items, 2);
    EXPECT_EQ(silvers, 40);
    ASSERT_EQ(root.transform().childCount(), 2);
    EXPECT_FLOAT_EQ(root.transform().child(1)->localPosition().x -
                        root.transform().child(0)->localPosition().x,
                    60);
    frames(40);  // past the drop animation
    EXPECT_EQ(root.transform().childCount(), 0);
}

}  // namespace
}  // namespace viewtest
