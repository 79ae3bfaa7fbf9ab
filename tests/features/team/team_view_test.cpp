// The team popup's frame: its tab views made once per type and kept answering while hidden, a
// duplicate template left out, the strip's locks, selection and click routes tapped through hit
// testing, the row's scroll positions and the panel adapter's placement.
#include "features/team/team_view.h"

#include "engine/log.h"
#include "features/heroes/hero_card.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/framework/ui_config.h"

#include "team_popup_fixture.h"

namespace {

using features::team::HeroTeamBase;
using features::team::TpHeroItem;
using teamtest::RecordingTeamView;

// Drives the team popup through real taps and drags as well as direct calls, then checks the
// position that the popup, the strip and the view manager each hold. The usual path is: set up the
// team and level, open the popup, act on it, and read its parts or the fixture's list of opened
// panels. Tests that build a manager, button or adapter by hand skip the popup and destroy their
// own objects at the end.
class TeamViewTest : public teamtest::TeamPopupTest {
protected:
    // Returns whether the tap was delivered, not whether the entry reacted: a locked entry also
    // answers true. The two frames run before the caller checks the result.
    bool tapEntry(features::team::HeroTeamPopup& p, int index) {
        TpHeroItem* entry = p.mTopHeros->item(index);
        // An EXPECT does not leave the function and an ASSERT cannot be used where a bool is
        // returned, so the null test on the next line is needed before the dereference.
        EXPECT_NE(entry, nullptr) << index;
        if (!entry || !engine::tap(*entry->gameObject())) return false;
        frames(2);
        return true;
    }
};

TEST_F(TeamViewTest, EachViewTypeIsMadeOnceAndAHiddenViewKeepsAnsweringItsMessages) {
    useRecordingViews();
    makeFullTeam();
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    RecordingTeamView* infos = view(*p, 0);
    ASSERT_NE(infos, nullptr);
    EXPECT_EQ(infos->initInfos, std::vector<int>{0});

    ASSERT_TRUE(tapAt(*p->gameObject(), "Adapt/tpBottom/Tabs/Equip"));
    RecordingTeamView* equip = view(*p, 2);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(p->mTpmanager->current(), equip);
    // Hiding sets the scale to zero and leaves the object active, so a check on the active state
    // cannot tell a hidden view from the shown one.
    EXPECT_EQ(infos->transform().localScale().x, 0) << "hidden at scale zero";
    EXPECT_TRUE(infos->gameObject()->activeInHierarchy()) << "never disabled";

    ASSERT_TRUE(tapAt(*p->gameObject(), "Adapt/tpBottom/Tabs/Infos"));
    ASSERT_TRUE(tapAt(*p->gameObject(), "Adapt/tpBottom/Tabs/Equip"));
    EXPECT_EQ(view(*p, 2), equip) << "a tab seen before reuses its view";
    // Two types have been shown so far, so two map entries and two children under the root prove
    // that going back and forth made no further copy.
    EXPECT_EQ(p->mTpmanager->views().size(), 2u);
    EXPECT_EQ(p->mTpmanager->mTransRoot->childCount(), 2);
    // One initialisation came when the view was made and one when its tab was shown again, so a
    // reused view is still handed the position anew.
    EXPECT_EQ(equip->initInfos.size(), 2u);

    // The tab already shown: not initialised again.
    ASSERT_TRUE(tapAt(*p->gameObject(), "Adapt/tpBottom/Tabs/Equip"));
    EXPECT_EQ(equip->initInfos.size(), 2u);

    // A count of exactly one on each view also shows that hiding and showing again did not
    // subscribe a view twice.
    post(RecordingTeamView::kListenedMsg);
    EXPECT_EQ(infos->messages, 1) << "the hidden view still answers";
    EXPECT_EQ(equip->messages, 1);
}

TEST_F(TeamViewTest, ADuplicateTemplateIsLeftOutWithALogLine) {
    useRecordingViews({0});
    makeFullTeam();
    // The capture has to exist before open(), because the warning is written while the popup is
    // being set up.
    engine::LogCapture log;
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "view type 0 has more than one template; 'Extra0' is left out"))
        << log.text();
    EXPECT_EQ(p->mTpmanager->mTransRoot->childCount(), 1) << "one live copy of the type";
    post(RecordingTeamView::kListenedMsg);
    EXPECT_EQ(view(*p, 0)->messages, 1);
}

// A bare manager with a root but no templates. The forced call returns before storing the
// position, so it stays at -1, while the unforced call stores 2 even though no view can be made.
TEST_F(TeamViewTest, AForcedHandOverWithoutAViewDoesNothing) {
    engine::GameObject* go = engine::GameObject::create("Views");
    auto* manager = go->addComponent<features::team::TpManager>();
    manager->mTransRoot = engine::Ref<engine::Transform>(&go->transform());
    manager->onInitPackPos(2, true);
    EXPECT_EQ(manager->current(), nullptr);
    EXPECT_EQ(manager->curTeamPos(), -1);
    // Nothing is asserted here: the call has to get through without a current view to refresh.
    manager->onRefreshStatus({});
    // Unforced without any template: the position is taken, no view appears.
    manager->onInitPackPos(2, false);
    EXPECT_EQ(manager->curTeamPos(), 2);
    EXPECT_EQ(manager->current(), nullptr);
    engine::destroyNow(go);
}

TEST_F(TeamViewTest, ATypeWithoutATemplateLeavesTheShownViewAsItIs) {
    engine::GameObject* go = engine::GameObject::create("Views");
    // The live copies go under a root of their own, apart from the template, so the child count at
    // the end counts copies and not the template.
    engine::GameObject* root = engine::GameObject::create("Root", go);
    engine::GameObject* proto = engine::GameObject::create("Infos", go);
    proto->addComponent<RecordingTeamView>();
    // The template is switched off before the manager copies it, so it does not act as a view
    // itself.
    proto->setActive(false);
    auto* manager = go->addComponent<features::team::TpManager>();
    manager->mTransRoot = engine::Ref<engine::Transform>(&root->transform());
    manager->mHeroBases.emplace_back(proto->getComponent<RecordingTeamView>());
    manager->onInitPackPos(1, false);
    features::team::HeroTeamBase* shown = manager->current();
    ASSERT_NE(shown, nullptr);
    engine::LogCapture log;
    // The lookup for type 5 fails before the shown view is hidden. Were the order reversed, the
    // scale would be 0 and the popup would have no visible view.
    manager->onInitBasePart(HeroTeamBase::tpType::tPXiLian, 2);
    EXPECT_TRUE(log.contains("no view template of type 5")) << log.text();
    EXPECT_EQ(manager->current(), shown);
    EXPECT_EQ(shown->transform().localScale().x, 1);
    EXPECT_EQ(root->childCount(), 1);
    engine::destroyNow(go);
}

// One row of the lock table: the player's level and whether the empty position should be locked at
// it. The name becomes the test's suffix.
struct LockCase {
    const char* name;
    int level;
    bool locked;
};

class StripLockTest : public TeamViewTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(StripLockTest, AnEmptyPositionLocksBelowItsOpenLevel) {
    // Position 2 opens at "TeamPos_Pos3", level 20.
    makeTeam({{1, 300101}, {2, 1001}}, 2);
    // Set before open() so that the strip is first filled at this level.
    player().level = GetParam().level;
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    TpHeroItem* entry = p->mTopHeros->item(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->posEmpty());
    EXPECT_EQ(entry->posLock(), GetParam().locked);
    // The empty-position object shows in both cases; the lock icon and mGoOnTeamIcon are
    // opposites, so exactly one of them is on.
    EXPECT_TRUE(entry->mGoEmptyPos->activeSelf());
    EXPECT_EQ(entry->mGoLockIcon->activeSelf(), GetParam().locked);
    EXPECT_EQ(entry->mGoOnTeamIcon->activeSelf(), !GetParam().locked);
    if (GetParam().locked) {
        EXPECT_EQ(entry->mLabelUnlockLevel->text(), "Opens at 20");
    }
    EXPECT_FALSE(p->mTopHeros->item(1)->posEmpty());
    EXPECT_EQ(p->mTopHeros->item(1)->mLabelLevel->text(), "12");
}

// The two levels stand on either side of the limit: 19 is locked and 20 is already open, so the
// open level itself counts as reached.
INSTANTIATE_TEST_SUITE_P(Levels, StripLockTest,
                         ::testing::Values(LockCase{"Level19", 19, true},
                                           LockCase{"Level20", 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamViewTest, TappedEntriesSelectOrOpenTheirScreens) {
    // Three owned heroes, two in the team; position 4 is locked at level 35.
    makeTeam({{1, 300101}, {2, 1001}, {3, 1002}}, 2);
    player().level = 35;
    features::team::TeamServices& services = features::team::teamServices();
    int guideNext = 0;
    // Guiding is switched on so that the tap which opens the hero chooser also has to post
    // GUIDE_NEXT, counted below.
    services.isGuiding = [] { return true; };
    auto sub = core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_NEXT, [&](int32_t, const core::BundlePtr&) { ++guideNext; });
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);

    // A filled entry selects its position and the popup shows it.
    ASSERT_TRUE(tapEntry(*p, 1));
    EXPECT_EQ(p->curTeamPos(), 1);
    EXPECT_EQ(p->mTopHeros->curIndex(), 1);
    EXPECT_TRUE(p->mTopHeros->item(1)->mGoSelectIcon->activeSelf());
    EXPECT_FALSE(p->mTopHeros->item(0)->mGoSelectIcon->activeSelf());
    EXPECT_TRUE(opened.empty());

    // Empty and unlocked below the number of owned heroes: the hero chooser for the position.
    ASSERT_TRUE(tapEntry(*p, 2));
    // Positions count from 0 and three heroes are owned: position 2 is below 3 and leads to the
    // chooser, while position 3 is not and leads to the collect popup.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "panels/partner/PartnerChangePopup");
    EXPECT_EQ(opened[0].bundle->getValue<int>("hero"), 1);
    EXPECT_EQ(opened[0].bundle->getValue<int>("teamIndex"), 2);
    EXPECT_EQ(guideNext, 1);

    // At the number of owned heroes: where to get more heroes.
    ASSERT_TRUE(tapEntry(*p, 3));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].path, "panels/ItemCollectPopup");
    EXPECT_EQ(opened[1].bundle->getValue<int>("item_id"), 403);

    // Locked: nothing. The support slot opens at 60: nothing at 35, its popup at 60.
    p->mTopHeros->onSetTransPosition(5);
    // Taps go through hit testing, so the row is scrolled first to bring the entries further right
    // within reach, and a frame runs before the first tap.
    frames(1);
    ASSERT_TRUE(tapEntry(*p, 4));
    ASSERT_TRUE(tapEntry(*p, 6));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(p->mTopHeros->item(6)->mGoLockSupport->activeSelf());
    EXPECT_EQ(p->mTopHeros->item(6)->mLabelSupportLevel->text(), "Opens at 60");
    player().level = 60;
    // The level was changed behind the strip's back; this message makes the entries take it up
    // before the next tap.
    post(core::MsgID::DRAG_TEAM_ROOT);
    ASSERT_TRUE(tapEntry(*p, 6));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].path, "panels/HeroSupportPopup");
    EXPECT_EQ(opened[2].bundle, nullptr);
    EXPECT_TRUE(p->mTopHeros->item(6)->mGoUnlockSupport->activeSelf());
}

TEST_F(TeamViewTest, DragsOnTheRowsEntriesScrollTheRowButNotOnTheRole) {
    makeFullTeam();
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    int presses = 0, drags = 0;
    // The listener sits on the drag object of entry 1, yet the drag that reaches it below starts
    // on entry 2: the two entries pass their drags to the same object. Entry 0, the role, passes
    // nothing.
    gui::UIEventListener* area = gui::UIEventListener::Get(*p->mTopHeros->item(1)->mGoDragObject);
    area->setOnPress([&](engine::GameObject&, bool) { ++presses; });
    area->setOnDrag([&](engine::GameObject&, engine::Vec2) { ++drags; });
    ASSERT_TRUE(engine::drag(*p->mTopHeros->item(0)->gameObject(), {40, 0}, 2));
    frames(4);
    EXPECT_EQ(presses + drags, 0);
    ASSERT_TRUE(engine::drag(*p->mTopHeros->item(2)->gameObject(), {40, 0}, 2));
    frames(4);
    EXPECT_EQ(presses, 2) << "down and up";
    // The number of drag messages may vary with the steps, so one is enough, while the presses
    // must be exactly two.
    EXPECT_GE(drags, 1);
}

TEST_F(TeamViewTest, ADragOnAnEntryScrollsTheRowToTheSupportSlot) {
    // The shipped strip: the support slot starts past the row's right end, so only a row that
    // scrolls lets the player reach it.
    makeFullTeam();
    player().level = 60;
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    engine::Transform* strip = p->mTopHeros->transform().find("Strip");
    ASSERT_NE(strip, nullptr);
    const float before = strip->localPosition().x;
    ASSERT_TRUE(engine::drag(*p->mTopHeros->item(2)->gameObject(), {-300, 0}, 10));
    frames(30);
    // The drag asks for 300 to the left, but the check wants just over 100, which leaves room for
    // the row to stop at its end or settle back.
    EXPECT_LT(strip->localPosition().x, before - 100) << "the row moves left with the drag";
    EXPECT_EQ(p->curTeamPos(), 0) << "a drag selects nothing";
    // This tap can land only if the slot now lies inside the row, so it proves the scroll as much
    // as the number above does.
    ASSERT_TRUE(tapEntry(*p, 6));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "panels/HeroSupportPopup");
}

TEST_F(TeamViewTest, BlockedSelectionIgnoresClicksAndIndexChanges) {
    makeFullTeam();
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    p->mTopHeros->setBtnState(false);
    ASSERT_TRUE(tapEntry(*p, 2));
    // The block covers the direct call as well as the tap. The refused index 3 is not kept for
    // later: after unblocking, the position becomes the newly tapped 2.
    p->mTopHeros->OnChangeIndex(3);
    EXPECT_EQ(p->mTopHeros->curIndex(), 0);
    EXPECT_EQ(p->curTeamPos(), 0);
    p->mTopHeros->setBtnState(true);
    ASSERT_TRUE(tapEntry(*p, 2));
    EXPECT_EQ(p->curTeamPos(), 2);
}

TEST_F(TeamViewTest, TheRowScrollsToAPositionAndNotForZero) {
    makeFullTeam();
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    engine::Transform& row = *p->mTopHeros->mTransRoot;
    const float y = row.localPosition().y;
    // Each position moves the row 95 further left: 1 gives -116, 2 gives -211, and 4 gives -116 -
    // 3 * 95 = -401. Position 6 would give -591 but stops at -401. Returning to 2 last shows that
    // x is set outright and not added to the previous value.
    for (auto [pos, x] : {std::pair{1, -116.0f}, std::pair{4, -401.0f}, std::pair{6, -401.0f},
                          std::pair{2, -211.0f}}) {
        p->mTopHeros->onSetTransPosition(pos);
        EXPECT_FLOAT_EQ(row.localPosition().x, x) << pos;
        EXPECT_FLOAT_EQ(row.localPosition().y, y) << pos;
    }
    p->mTopHeros->onSetTransPosition(0);
    // This is still the x of position 2, the last one in the loop.
    EXPECT_FLOAT_EQ(row.localPosition().x, -211.0f);
}

TEST_F(TeamViewTest, TheRowMovesToTheSelectedEntryOverThreeTenths) {
    makeFullTeam();
    features::team::HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    engine::Transform& row = *p->mTopHeros->mTransRoot;
    const engine::Vec3 start = row.localPosition();
    p->mTopHeros->ReArrangePosition();
    frames(4);
    EXPECT_FLOAT_EQ(row.localPosition().x, start.x) << "nothing for the role";
    // Index 1 moves the row by one entry width of 95. Index 3 would need -285 but ends at -190,
    // the furthest this move goes here.
    for (auto [index, x] : {std::pair{1, -95.0f}, std::pair{3, -190.0f}}) {
        // The index has to change first, since the move aims at the entry selected at the time of
        // the call.
        p->mTopHeros->OnChangeIndex(index);
        p->mTopHeros->ReArrangePosition();
        // A single step of 0.1 s is a third of the way, so the row must not have arrived yet; the
        // frames after it finish the move.
        world.runFrames(1, 0.1);
        EXPECT_NE(row.localPosition().x, x) << "still moving";
        frames(4);
        EXPECT_FLOAT_EQ(row.localPosition().x, x) << index;
        EXPECT_FLOAT_EQ(row.localPosition().y, start.y);
    }
}

TEST_F(TeamViewTest, TheBondButtonIsAnEmptyCardThatHandsDragsOn) {
    engine::GameObject* go = engine::GameObject::create("JoinBtn");
    engine::GameObject* cardRoot = engine::GameObject::create("Card", go);
    // The scroll object is no parent of the button, so the events it receives can come only from
    // the button handing them on.
    engine::GameObject* scroll = engine::GameObject::create("Scroll");
    int presses = 0, drags = 0;
    gui::UIEventListener* listener = gui::UIEventListener::Get(*scroll);
    listener->setOnPress([&](engine::GameObject&, bool) { ++presses; });
    listener->setOnDrag([&](engine::GameObject&, engine::Vec2) { ++drags; });
    auto* button = go->addComponent<features::team::TpJoinBtn>();
    button->_transRoot = engine::Ref<engine::Transform>(&cardRoot->transform());
    button->_dragPanel = engine::Ref<engine::GameObject>(scroll);
    button->InitCard();
    button->InitCard();
    ASSERT_NE(button->card(), nullptr);
    EXPECT_EQ(cardRoot->childCount(), 1) << "made once";
    EXPECT_FALSE(button->card()->valid()) << "no hero on it";
    // Delivered straight to the button, so no camera or hit area is needed.
    engine::deliver(*go, engine::Message::press(true));
    engine::deliver(*go, engine::Message::drag({3, 0}));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(drags, 1);
    engine::destroyNow(go);
    engine::destroyNow(scroll);
}

// The screen height and the local y expected for the top, centre and bottom groups.
struct AdaptCase {
    const char* name;
    int screenHeight;
    float top, center, bottom;
};

class PanelAdaptTest : public TeamViewTest, public ::testing::WithParamInterface<AdaptCase> {};

// With F = 1136 the screen is 88 taller than the canvas at each end. The top group goes to 960 +
// 88 - 40 = 1008 and the bottom one to -88 + 40 = -48, while the centre stays at 960 / 2 = 480.
TEST_P(PanelAdaptTest, GroupsFollowTheScreenHeight) {
    // Canvas 640 x 960 (C); the screen's height in canvas units is F.
    world.setScreenSize(640, GetParam().screenHeight);
    engine::GameObject* root = engine::GameObject::create("AdaptRoot");
    root->addComponent<ui::UIConfig>();
    engine::GameObject* panel = engine::GameObject::create("Panel", root);
    // The odd x and z are there to be kept: the adapter may change y alone, and a zero would not
    // show that they had been overwritten.
    for (const char* name : {"tpTop", "tpCenter", "tpBottom"})
        engine::GameObject::create(name, panel)->transform().setLocalPosition({7, 0, 3});
    auto* adapt = panel->addComponent<features::team::tpPanelAdapt>();
    adapt->init();
    auto y = [&](const char* name) { return panel->transform().find(name)->localPosition().y; };
    EXPECT_FLOAT_EQ(y("tpTop"), GetParam().top);
    EXPECT_FLOAT_EQ(y("tpCenter"), GetParam().center);
    EXPECT_FLOAT_EQ(y("tpBottom"), GetParam().bottom);
    EXPECT_FLOAT_EQ(panel->transform().find("tpTop")->localPosition().x, 7);
    EXPECT_FLOAT_EQ(panel->transform().find("tpTop")->localPosition().z, 3);
    engine::destroyNow(root);
}

// F = C: the 960 margins (0); F = C + 176: the 1136 margins (40).
INSTANTIATE_TEST_SUITE_P(Heights, PanelAdaptTest,
                         ::testing::Values(AdaptCase{"Canvas", 960, 960, 480, 0},
                                           AdaptCase{"Tall", 1136, 1008, 480, -48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamViewTest, TheAdapterWithoutAUiConfigOnlyLogs) {
    engine::LogCapture log;
    engine::GameObject* panel = engine::GameObject::create("Panel");
    // The group starts at 5, a height that none of the adapted cases produces, so an unchanged 5
    // shows that init() gave up before moving anything.
    engine::GameObject::create("tpTop", panel)->transform().setLocalPosition({0, 5, 0});
    panel->addComponent<features::team::tpPanelAdapt>()->init();
    EXPECT_TRUE(log.contains("no UIConfig found !!!"));
    EXPECT_FLOAT_EQ(panel->transform().find("tpTop")->localPosition().y, 5);
    engine::destroyNow(panel);
}

}  // namespace
