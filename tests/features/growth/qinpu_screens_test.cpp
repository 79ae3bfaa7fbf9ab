// The music score panel and its popups on their shipped templates: the column of poems and its
// guide keys, a click at the last practised level against one on a locked poem, the bottom
// block for a locked poem with and without its key and for an open poem at its last level, the
// guarded upgrade and the effect on the replying poem's item; the poem player's columns, its
// progression and its click, the summed attributes and the practice popup's material.
#include <gtest/gtest.h>

#include "core/back_key_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/chat/broadcast_lanes.h"
#include "features/growth/growth_screens.h"
#include "features/growth/qinpu_panel.h"
#include "features/growth/qinpu_popups.h"
#include "ui/widgets/button_base.h"

#include "scheme_fixture.h"

namespace {

using namespace features::chat;
using namespace features::growth;

// Builds the poem as the server would send it, with the paragraphs in the order of the pairs;
// nothing is cached until it is passed to hold.
module_guqin::PBPoem poemOf(int id, std::vector<std::pair<int, int>> paragraphs) {
    module_guqin::PBPoem p;
    p.set_poem_id(id);
    for (auto [pid, lvl] : paragraphs) {
        auto* para = p.add_paragraphs();
        para->set_paragraph_id(pid);
        para->set_paragraph_level(lvl);
    }
    return p;
}

// Stores a poem in the cache as the server would.
void hold(const module_guqin::PBPoem& poem) { QinpuData::Instance().ModifyPoemData(&poem); }

TEST(QinpuTexts, AttributeValuesAndPoemColumns) {
    struct Case {
        int value;
        bool percentage;
        const char* text;
    };
    // A percentage is stored in hundredths of a percent and loses its trailing zeros: 155 is 1.55,
    // 150 is 1.5 and 300 is 3. A plain value is shown as it is, so the same 150 gives "+150".
    for (const Case& c : {Case{120, true, "+1.2%"}, {300, true, "+3%"}, {150, true, "+1.5%"}, {155, true, "+1.55%"},
                          {150, false, "+150"}, {0, true, "+0%"}})
        EXPECT_EQ(qinpuAttrValueText(c.value, c.percentage), c.text) << c.value;
    // Empty parts are kept, also at the end, because an empty column is a gap the player sees
    // between two lines.
    EXPECT_EQ(qinpuPoemLines("a,b,,d"), (std::vector<std::string>{"a", "b", "", "d"}));
    EXPECT_EQ(qinpuPoemLines("a,b,"), (std::vector<std::string>{"a", "b", ""}));
    // Empty text gives one empty column, not an empty list.
    EXPECT_EQ(qinpuPoemLines(""), (std::vector<std::string>{""}));
    // The input holds a backslash and the letter n, as the table does; the result has a real line
    // break and no outer blanks.
    EXPECT_EQ(qinpuLineText("  up\\ndown "), "up\ndown");
    EXPECT_EQ(qinpuCharCount("\xe6\x98\xa5\xe6\xb1\x9f\xe8\x8a\xb1"), 3) << "three characters of three bytes each";
}

class QinpuScreens : public schemetest::SchemeTest {
protected:
    QinpuScreens() { registerGrowthScreens(); }

    // Gives the panel three frames to open, then looks it up by the name of its instance. Null
    // when it isn't in the scene, so each caller asserts the result before using it.
    QinpuPanel* openPanel() {
        manager().ChangePanel(QinpuPanel::kPath);
        frames(3);
        engine::GameObject* go = engine::GameObject::find("QinpuPanel(Clone)");
        return go ? go->getComponent<QinpuPanel>() : nullptr;
    }
    // Null both when no popup is open and when the current one has another type, so a comparison
    // with null means "not this popup", not "no popup".
    template <typename T>
    T* popup() {
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<T>() : nullptr;
    }
};

TEST_F(QinpuScreens, ItemsStandInAZigzagColumnWithTheirGuideKeys) {
    QinpuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Two poems in the table give two items, locked or not. It is an ASSERT because the lines
    // below index the list.
    ASSERT_EQ(panel->items().size(), 2u);
    const auto& second = panel->items()[1];
    // Index counts from 0 while the guide key counts from 1: the item at index 1 has the key
    // qinqu_2.
    EXPECT_EQ(second->Index, 1);
    const engine::Vec3 pos = second->gameObject()->transform().localPosition();
    EXPECT_FLOAT_EQ(pos.x, 108);
    EXPECT_FLOAT_EQ(pos.y, 104);
    EXPECT_FLOAT_EQ(panel->items()[0]->gameObject()->transform().localPosition().x, 0);
    auto* key = second->gameObject()->getComponent<ui::ButtonBase>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ButtonKey(), "qinqu_2");
    EXPECT_EQ(panel->CurrQinpuItem(), panel->items()[0].get()) << "the first poem is current";
    EXPECT_TRUE(panel->items()[0]->Selected());
}

TEST_F(QinpuScreens, AClickAtTheLastLevelOnlySelectsWhileALockedPoemOpensThePractice) {
    // Held before the panel opens, so the items are built with this level. Paragraph 11 has a row
    // at level 8 in the fixture for this test.
    hold(poemOf(1, {{11, 8}}));
    QinpuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    QinpuItem& last = *panel->item(1);
    QinpuItem& locked = *panel->item(2);
    EXPECT_EQ(last.GetPoemLevel(), 8);
    // Poem 1 alone is cached; -1 marks a poem that isn't, which keeps it apart from any real
    // level.
    EXPECT_EQ(locked.GetPoemLevel(), -1);
    panel->onItemClick(locked);
    frames(2);
    ASSERT_NE(popup<QinPuPracticePopup>(), nullptr) << "a locked poem opens the practice popup";
    EXPECT_EQ(panel->CurrQinpuItem(), &locked);
    // The popup must be gone before the second click, or the null check below would find the first
    // one still open.
    manager().ClosePopup(QinPuPracticePopup::kPath);
    frames(2);
    panel->onItemClick(last);
    frames(2);
    EXPECT_EQ(popup<QinPuPracticePopup>(), nullptr);
    EXPECT_EQ(panel->CurrQinpuItem(), &last);
    EXPECT_TRUE(last.Selected());
    EXPECT_FALSE(locked.Selected());
}

TEST_F(QinpuScreens, TheBottomBlockFollowsTheStatusOfTheCurrentPoem) {
    // Only poem 2 is open. Poem 1 is still the current one when the panel opens, so the block
    // starts with a locked poem.
    hold(poemOf(2, {{21, 1}}));
    QinpuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::GameObject& root = *panel->gameObject();
    auto* bottom = root.findPath("Bottom")->getComponent<QinpuBottomInfo>();
    ASSERT_NE(bottom, nullptr);
    // Poem 1 is locked and its key 40002 is not in the bag.
    EXPECT_EQ(bottom->status(), QinpuBottomInfo::LOCKED);
    EXPECT_TRUE(shown(root, "Bottom/Mats"));
    EXPECT_FALSE(shown(root, "Bottom/Cost"));
    EXPECT_TRUE(shown(root, "Bottom/UnlockTips"));
    EXPECT_FALSE(shown(root, "Bottom/Empty"));
    // Two templates are nested: the count "0/1" is wrapped in a colour, red because the bag holds
    // fewer than the one key needed.
    EXPECT_EQ(text(root, "Bottom/Mats/Num"), "[ff0000]0/1[-]");
    EXPECT_NE(text(root, "Bottom/UnlockTips"), "");
    EXPECT_EQ(bottom->materialId(), 40002);
    // With the key in the bag the tips empty and the count turns green.
    bag({{40002, 1}});
    // Setting the same item again makes the block read the bag anew; the current poem doesn't
    // change.
    bottom->SetCurrentItem(panel->item(1));
    EXPECT_EQ(text(root, "Bottom/Mats/Num"), "[00ff00]1/1[-]");
    EXPECT_EQ(text(root, "Bottom/UnlockTips"), "");
    // Poem 2 is open with its only paragraph at its last level.
    panel->setCurrQinpuItem(panel->item(2));
    // Paragraph 21 is at level 1 and its row says that no next level exists, so there is nothing
    // to pay and nothing to compare with.
    EXPECT_EQ(bottom->status(), QinpuBottomInfo::MAX_LEVEL);
    EXPECT_FALSE(shown(root, "Bottom/Mats"));
    EXPECT_FALSE(shown(root, "Bottom/Cost"));
    EXPECT_TRUE(shown(root, "Bottom/Empty"));
    EXPECT_FALSE(shown(root, "Bottom/Attrs/Next"));
    // Without a next value the current one stands in the middle, at 0; with one it moves aside to
    // -144, as the upgrade test checks.
    EXPECT_FLOAT_EQ(root.findPath("Bottom/Attrs/Current")->transform().localPosition().x, 0);
    // The fixture gives 10 for each level, and attribute 1 is no percentage: level 1 shows "+10".
    EXPECT_EQ(text(root, "Bottom/Attrs/Current/Value"), "+10");
}

TEST_F(QinpuScreens, UpgradeIsSentOnceAndItsReplyPlaysOnTheRepliedPoem) {
    hold(poemOf(1, {{11, 1}}));
    hold(poemOf(2, {{21, 1}}));
    QinpuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::GameObject& root = *panel->gameObject();
    EXPECT_EQ(panel->item(1)->open(), true);
    EXPECT_TRUE(shown(root, "Bottom/Attrs/Next")) << "paragraph 11 has a level 2";
    EXPECT_FLOAT_EQ(root.findPath("Bottom/Attrs/Current")->transform().localPosition().x, -144);
    // Both taps come before any reply, so the second one meets the guard of the first.
    ASSERT_TRUE(tapAt(root, "Bottom/BtnUpgrade"));
    ASSERT_TRUE(tapAt(root, "Bottom/BtnUpgrade"));
    ASSERT_TRUE(pumpUntil([&] { return sent(module_guqin::ID_C2S_GUQIN_UPGRADE_REQ) >= 1; }));
    // Two more frames give a wrongly sent second request the time to arrive; the wait above ends
    // at the first.
    frames(2);
    EXPECT_EQ(sent(module_guqin::ID_C2S_GUQIN_UPGRADE_REQ), 1) << "the second tap waits for the reply";
    auto req = last<module_guqin::PBMsgGuqinUpgradeReq>(module_guqin::ID_C2S_GUQIN_UPGRADE_REQ);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->poem_id(), 1);
    EXPECT_EQ(req->paragraph_id(), 11);
    // The reply for poem 1 raises it and hides the mark of its item, not of the other.
    auto res = std::make_shared<module_guqin::PBMsgGuqinUpgradeRes>();
    *res->mutable_poem() = poemOf(1, {{11, 2}});
    // Calls the handler directly instead of sending through the server, so no frame passes before
    // the checks and the effect can be seen at its start.
    QinpuReceive::OnGuqinUpgradeRes(module_guqin::ID_S2C_GUQIN_UPGRADE_RES, res);
    EXPECT_FALSE(panel->pending());
    EXPECT_EQ(panel->item(1)->GetPoemLevel(), 2);
    EXPECT_FALSE(panel->item(1)->m_SelectTag->activeSelf()) << "the upgrade effect hides the selection mark";
    // Thirteen frames must cover the 1.2 s during which the mark stays hidden.
    frames(13);
    EXPECT_TRUE(panel->item(1)->m_SelectTag->activeSelf()) << "the mark is back after 1.2 s";
}

TEST_F(QinpuScreens, ThePoemPlayerWritesColumnsRightToLeftAndClosesOnlyWhenComplete) {
    core::BundlePtr bundle = core::Bundle::create();
    // The popup finds its poem by this key. Poem 1 is the only one with a text row in the fixture.
    bundle->setValue("qinquId", 1);
    manager().ShowPopup(QinpuContentPopup::kPath, bundle);
    frames(1);
    auto* player = popup<QinpuContentPopup>();
    ASSERT_NE(player, nullptr);
    EXPECT_LT(player->m_TweenFactor, 1.0f) << "the shipped threshold lets lines follow one another";
    // Opening the player switches off both broadcast managers, and closing it must switch on both,
    // which the end of the test checks.
    EXPECT_FALSE(BroadcastManager::Instance().EnableBroadcast()) << "the banners wait while the poem plays";
    EXPECT_FALSE(GMBroadcastManager::Instance().EnableBroadcast());
    EXPECT_TRUE(player->lines().empty()) << "the title fades first";
    // A click finishes the title's fade; the first line follows in the next frame.
    ASSERT_TRUE(tapAt(*player->gameObject(), "Screen"));
    EXPECT_EQ(player->lines().size(), 1u);
    EXPECT_FALSE(player->complete());
    // True means the key was used up. The popup stays open, which is checked again after the lines
    // have run.
    EXPECT_TRUE(player->onBackKey());
    frames(60);
    ASSERT_TRUE(player->complete());
    // The text "One,Two,,Fo\nur,Five" splits at its commas into five columns, the empty third
    // included.
    ASSERT_EQ(player->lines().size(), 5u);
    // The fifth column is the last one written; columns go from right to left, so its x is
    // negative.
    EXPECT_FLOAT_EQ(player->lines()[4]->gameObject()->transform().localPosition().x, -240);
    EXPECT_EQ(player->lines()[2]->TextItem()->text(), "");
    EXPECT_EQ(player->lines()[3]->TextItem()->text(), "Fo\nur");
    EXPECT_EQ(manager().mCurPopupPath(), QinpuContentPopup::kPath) << "the back key is swallowed";
    // The same tap that skipped ahead earlier now closes the popup, because the poem is complete.
    ASSERT_TRUE(tapAt(*player->gameObject(), "Screen"));
    frames(2);
    EXPECT_EQ(manager().mCurPopupPath(), "");
    EXPECT_TRUE(BroadcastManager::Instance().EnableBroadcast()) << "closing releases the banners";
    EXPECT_TRUE(GMBroadcastManager::Instance().EnableBroadcast());
}

TEST_F(QinpuScreens, APoemWithoutItsTextClosesOnTheFirstClick) {
    // Must exist before the popup is shown, since the message is logged while the popup looks for
    // its text.
    engine::LogCapture log;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("qinquId", 2);
    manager().ShowPopup(QinpuContentPopup::kPath, bundle);
    frames(1);
    auto* player = popup<QinpuContentPopup>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(log.contains("Can not find the qinqu poem : 2"));
    // With no lines to play the poem counts as complete at once; otherwise the click would only
    // skip ahead and the popup would stay.
    EXPECT_TRUE(player->complete());
    ASSERT_TRUE(tapAt(*player->gameObject(), "Screen"));
    frames(2);
    EXPECT_EQ(manager().mCurPopupPath(), "");
}

TEST_F(QinpuScreens, AttributesAreSummedPerTypeAndNoneShowTheEmptyText) {
    // Each paragraph gives 10 times its level: 20 for (11, 2), 10 for (12, 1) and 10 for (21, 1),
    // together 40. Paragraph 99 has no row.
    const std::vector<module_guqin::PBPoem> list = {poemOf(1, {{11, 2}, {12, 1}}), poemOf(2, {{21, 1}, {99, 1}})};
    const auto attrs = QinpuAttsPopup::GetAttrs(list);
    ASSERT_EQ(attrs.size(), 1u) << "all three paragraphs give attribute 1; the unknown one adds nothing";
    EXPECT_EQ(attrs[0], (QinpuAttsPopup::AttrPair{1, 40}));
    EXPECT_TRUE(QinpuAttsPopup::GetAttrs({}).empty());

    core::BundlePtr bundle = core::Bundle::create();
    // The popup shows the poems in the bundle, not those in the cache, which is empty in this
    // test.
    bundle->setValue("list", list);
    manager().ShowPopup(QinpuAttsPopup::kPath, bundle);
    frames(1);
    auto* attrsPopup = popup<QinpuAttsPopup>();
    ASSERT_NE(attrsPopup, nullptr);
    ASSERT_EQ(attrsPopup->rows().size(), 1u);
    EXPECT_FALSE(shown(*attrsPopup->gameObject(), "Offset/Empty"));
    manager().ClosePopup(QinpuAttsPopup::kPath);
    frames(2);
    // A bundle without a list is treated like an empty list: no rows, and the empty text instead.
    manager().ShowPopup(QinpuAttsPopup::kPath, core::Bundle::create());
    frames(1);
    // Asked for again because the pointer from above belongs to the popup that was closed.
    attrsPopup = popup<QinpuAttsPopup>();
    ASSERT_NE(attrsPopup, nullptr);
    EXPECT_TRUE(attrsPopup->rows().empty());
    EXPECT_TRUE(shown(*attrsPopup->gameObject(), "Offset/Empty"));
}

TEST_F(QinpuScreens, ThePracticePopupShowsTheNextStepsMaterialAndPractisesThroughThePanel) {
    hold(poemOf(2, {{21, 1}}));
    QinpuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The last level in the table is not what stops a click: poem 2 is at level 1, the last of its
    // only paragraph, and the practice popup still opens, unlike for the poem at level 8.
    panel->onItemClick(*panel->item(2));
    frames(2);
    auto* practice = popup<QinPuPracticePopup>();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->itemId(), 0) << "a paragraph at its last level shows no material";
    manager().ClosePopup(QinPuPracticePopup::kPath);
    frames(2);
    panel->onItemClick(*panel->item(1));
    frames(2);
    practice = popup<QinPuPracticePopup>();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->itemId(), 40002) << "a locked poem shows its key";
    // Poem 1 is locked, so practising asks to open it; an open poem would send an upgrade instead.
    practice->onPractice();
    ASSERT_TRUE(pumpUntil([&] { return sent(module_guqin::ID_C2S_GUQIN_OPEN_POEM_REQ) >= 1; }));
    auto req = last<module_guqin::PBMsgGuqinOpenPoemReq>(module_guqin::ID_C2S_GUQIN_OPEN_POEM_REQ);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->poem_id(), 1);
    frames(2);
    EXPECT_EQ(popup<QinPuPracticePopup>(), nullptr) << "practising closes the popup";
}

}  // namespace
