// The rank overview on its shipped template (the title by the lead's gender, the next rank
// against the glamour, the last rank), the snapping name list, and the official rank-up popup: opened by the rank-up check, deaf to the
// tap and the back key while it unrolls, closed by either afterwards, and still closable when
// its scroll picture cannot be had (the test has no downloads).
#include <gtest/gtest.h>

#include "core/back_key_manager.h"
#include "engine/log.h"
#include "features/growth/government_popup.h"
#include "features/growth/government_up_popup.h"
#include "engine/physics.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "ui/widgets/experience_bar.h"
#include "features/growth/growth_screens.h"
#include "features/growth/official_rank.h"
#include "features/tasks/task_list.h"

#include "scheme_fixture.h"

namespace {

using namespace features::growth;
using namespace features::tasks;

class OfficialRankTest : public schemetest::SchemeTest {
protected:
    OfficialRankTest() { registerGrowthScreens(); }
    // Prepares a salary record of rank 2 and the rank-up flag, then lets the real check open the
    // popup. Returns null if the check declines, if no popup is open or if the open one is of
    // another type, so callers assert the result first.
    GovernmentUpPopup* openByRankUp() {
        module_government::PBGovernmentClassSalary salary;
        salary.mutable_government_class()->set_lvl(2);
        CachedTaskData::Instance().governmentClassSalary = salary;
        CachedTaskData::Instance().governmentUp = true;
        if (!OfficialRank::checkGovernmentLevelUp()) return nullptr;
        // One frame is enough for the popup to appear but leaves it still unrolling, which the
        // callers rely on.
        frames(1);
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<GovernmentUpPopup>() : nullptr;
    }
};

TEST_F(OfficialRankTest, RankUpPopupClosesByTapOnceOpenedEvenWithoutItsPicture) {
    // The capture has to exist before the popup opens, because the message is logged during
    // opening.
    engine::LogCapture log;
    app::PlayerData::Instance().roleName = "Lan[ff0000]";
    GovernmentUpPopup* popup = openByRankUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.contains("no scroll picture")) << "the test has no downloads with the scroll picture";
    engine::GameObject& root = *popup->gameObject();
    EXPECT_EQ(text(root, "Content/RoleName"), gui::escapeMarkup("Lan[ff0000]")) << "the name is drawn as text";
    // Shows that escaping really alters this name; otherwise the check above would also pass with
    // the raw markup.
    EXPECT_NE(text(root, "Content/RoleName"), "Lan[ff0000]");
    EXPECT_EQ(text(root, "Content/ClassName"), "Court Lord") << "no lead hero: the male title";
    ASSERT_TRUE(popup->isAniming());
    // The tap itself is asserted, so closing() staying false means the popup ignored it, not that
    // the tap missed.
    ASSERT_TRUE(tapAt(root, "Content"));
    EXPECT_FALSE(popup->closing()) << "a tap while unrolling does nothing";
    frames(5);
    EXPECT_FALSE(popup->isAniming());
    ASSERT_TRUE(tapAt(root, "Content"));
    EXPECT_TRUE(popup->closing());
    // Closing takes some frames, so the path is empty only after them.
    frames(4);
    EXPECT_EQ(manager().mCurPopupPath(), "");
}

TEST_F(OfficialRankTest, BackKeyIsHandledAlwaysAndClosesOnceOpened) {
    GovernmentUpPopup* popup = openByRankUp();
    ASSERT_NE(popup, nullptr);
    // The key is reported as handled in both phases; only closing() tells them apart.
    EXPECT_TRUE(popup->onBackKey());
    EXPECT_FALSE(popup->closing());
    frames(6);
    EXPECT_TRUE(popup->onBackKey());
    EXPECT_TRUE(popup->closing());
    frames(4);
    EXPECT_EQ(manager().mCurPopupPath(), "");
}

TEST_F(OfficialRankTest, TheRankBlockTitlesByTheLeadsGender) {
    manager().ShowPopup(GovernmentPopup::kPath);
    frames(1);
    engine::GameObject* root = manager().currentPopup();
    ASSERT_NE(root, nullptr);
    auto* block = root->findPath("Offset/Current")->getComponent<GovernmentClassAttr>();
    ASSERT_NE(block, nullptr);
    struct Case {
        int gender;
        const char* title;
    };
    // The rank stays 2 in each row, so health and experience must hold still while the title alone
    // follows the gender: 2 gives the female form, 1 and 0 the male.
    for (const Case& c : {Case{2, "Court Lady"}, {1, "Court Lord"}, {0, "Court Lord"}}) {
        ASSERT_TRUE(block->setClass(2, c.gender));
        EXPECT_EQ(text(*root, "Offset/Current/Name"), c.title) << c.gender;
        EXPECT_EQ(text(*root, "Offset/Current/Hp"), "200");
        EXPECT_EQ(block->Exp(), 500);
    }
    // The loop ended on gender 0, so the block shows the male title. Asking with gender 2 would
    // expose a refused call that had still changed the title.
    EXPECT_FALSE(block->setClass(9, 2));
    EXPECT_EQ(text(*root, "Offset/Current/Name"), "Court Lord") << "a rank without a record changes nothing";
}

TEST_F(OfficialRankTest, TheOverviewSetsTheGlamourAgainstTheNextRankOrAloneAtTheLast) {
    struct Case {
        int level;
        bool last;
        const char* label;
        float fill;
    };
    // At rank 1 the next rank needs 500, so 300 glamour fills 300/500 = 0.6. Rank 2 is the last,
    // so the label drops the target and the bar is full.
    for (const Case& c : {Case{1, false, "300/500", 0.6f}, {2, true, "300", 1.0f}}) {
        app::PlayerData::Instance().governmentLevel = c.level;
        app::PlayerData::Instance().glamour = 300;
        manager().ShowPopup(GovernmentPopup::kPath);
        frames(1);
        engine::GameObject* root = manager().currentPopup();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(shown(*root, "Offset/Next"), !c.last) << c.level;
        EXPECT_EQ(shown(*root, "Offset/LastClass"), c.last) << c.level;
        EXPECT_EQ(text(*root, "Offset/ExpLabel"), c.label) << c.level;
        auto* bar = root->findPath("Offset/ExpBar")->getComponent<ui::ExperienceBar>();
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->currentRatio(), c.fill, 1e-4) << c.level;
        // The back key closes the popup, so the next row opens it anew with its own player data.
        EXPECT_TRUE(root->getComponent<GovernmentPopup>()->onBackKey());
        frames(3);
        EXPECT_EQ(manager().mCurPopupPath(), "");
    }
}

TEST(GovernmentPopupListSnap, ReleasedPositionsSnapToTheNearestEntryWithinTheList) {
    struct Case {
        float y, boxY;
        int num, index;
    };
    // Position over entry height is rounded, then clamped to the list: 95/80 is about 1.19 and
    // gives 1, -30 gives 0, and 500/80 = 6.25 is cut to 2. Exact halves go to the even index, so
    // 120/80 = 1.5 gives 2 but 40/80 = 0.5 gives 0. A zero height or an empty list gives 0.
    for (const Case& c : {Case{95, 80, 3, 1}, {-30, 80, 3, 0}, {120, 80, 3, 2}, {40, 80, 3, 0}, {500, 80, 3, 2},
                          {95, 0, 3, 0}, {10, 80, 0, 0}})
        EXPECT_EQ(GovernmentPopupList::snapIndex(c.y, c.boxY, c.num), c.index) << c.y << " of " << c.boxY;
}

TEST_F(OfficialRankTest, TheNameListSnapsOnReleaseRefusesDragsPastItsEndsAndHidesOnItsEntry) {
    engine::GameObject* go = engine::GameObject::create("List");
    auto* list = go->addComponent<GovernmentPopupList>();
    engine::GameObject* content = engine::GameObject::create("Root", go);
    engine::GameObject* proto = engine::GameObject::create("Item", go);
    // The collider's height of 80 is the entry spacing, which puts the third entry at -2 * 80 =
    // -160.
    proto->addComponent<engine::BoxCollider>()->setSize({200, 80, 0});
    proto->addComponent<GovernmentPopupListItem>();
    list->_item = proto;
    list->_root = content;
    std::vector<std::string> picked;
    // The callback already runs inside setData, so the vector it captures by reference must exist
    // beforehand.
    list->setData({"First", "Second", "Third"}, [&](GovernmentPopupListItem& item) { picked.push_back(item.className); });
    ASSERT_EQ(list->entries().size(), 3u);
    EXPECT_FLOAT_EQ(list->entries()[2]->gameObject()->transform().localPosition().y, -160);
    EXPECT_EQ(picked, (std::vector<std::string>{"First"})) << "the first entry is reported at once";
    auto y = [&] { return content->transform().localPosition().y; };
    // The content's y grows as the list moves up: 0 rests on the first entry, 80 on the second and
    // 160, or (3 - 1) * 80, on the last.
    list->onDrag({0, -10});
    EXPECT_FLOAT_EQ(y(), 0) << "no drag down past the first entry";
    list->onDrag({0, 95});
    // Passing false is the release, which starts the snap; from 95 the nearest entry is index 1,
    // so the content settles at 80 over the next frames.
    list->handlePress(false);
    frames(4);
    EXPECT_FLOAT_EQ(y(), 80);
    EXPECT_EQ(picked.back(), "Second");
    // From 80 this drag lands exactly on the end at 160, which is still allowed; the further 10
    // would make 170 and is refused.
    list->onDrag({0, 80});
    list->onDrag({0, 10});
    EXPECT_FLOAT_EQ(y(), 160) << "no drag up past the last entry";
    // The position is set directly because onDrag refuses to go below 0; the release must still
    // bring an out-of-range list back to the first entry.
    content->transform().setLocalPosition({0, -30, 0});
    list->handlePress(false);
    frames(4);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(picked.back(), "First");
    // The list rests on index 0 after the snap, so 2 is another entry and 0 is the one that hides
    // it.
    list->onItemClick(2);
    EXPECT_TRUE(go->activeSelf()) << "a tap on another entry does nothing";
    list->onItemClick(0);
    EXPECT_FALSE(go->activeSelf()) << "a tap on the entry it rests on hides the list";
}

}  // namespace
