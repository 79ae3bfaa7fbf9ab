// The hero team popup opened through the panel manager: which position and tab it opens on,
// stepping by buttons and slides through hit testing, the local messages that move or refresh
// it (forced or not, with or without a voice line), the name, title and power of the role and
// of other heroes, the pictures it asks for, the dots of its tabs and strip, the detail popup a
// tap on the picture opens, and the back button.
#include "features/team/hero_team_popup.h"

#include "assets/textures/texture_loader.h"
#include "engine/log.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_define.pb.h"
#include "ui/widgets/ui_radio_button.h"

#include "team_popup_fixture.h"

namespace {

using features::team::HeroTeamPopup;
using teamtest::RecordingTeamView;

// Shared fixture for the popup tests. tap() takes a node path relative to the popup's own object
// and goes through tapAt, so a button is reached the way a touch reaches it; its result is
// asserted so that a missed node does not pass for a step that did nothing.
class HeroTeamPopupTest : public teamtest::TeamPopupTest {
protected:
    // Done in the constructor so that each popup a test opens already builds RecordingTeamViews;
    // the checks on initInfos depend on that type.
    HeroTeamPopupTest() { useRecordingViews(); }
    bool tap(HeroTeamPopup& p, const char* path) { return tapAt(*p.gameObject(), path); }
    std::string name(HeroTeamPopup& p) { return p.mLabelName->text(); }
};

// The full team fills positions 0 to 4, and in it the pack position is the team position plus one.
// From 4, Next gives 0 with pack position 1, and Prev from there gives 4 with pack position 5.
TEST_F(HeroTeamPopupTest, StepsWrapBothWaysOverTheOccupiedPositions) {
    makeFullTeam();
    HeroTeamPopup* p = open(4, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->teamCount(), 5);
    EXPECT_EQ(p->curTeamPos(), 4);
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    EXPECT_EQ(p->curTeamPos(), 0);
    EXPECT_EQ(p->packPos(), 1);
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Prev"));
    EXPECT_EQ(p->curTeamPos(), 4);
    EXPECT_EQ(p->packPos(), 5);
    EXPECT_EQ(p->mTopHeros->curIndex(), 4) << "the strip follows without calling back";

    // A slide to the left steps on, to the right back.
    engine::GameObject& picture = *p->mTransRoot->gameObject();
    // The drag starts on the picture, which also answers taps. From 4 the slide left wraps to 0
    // and the slide right wraps back to 4, the same path as the two buttons.
    ASSERT_TRUE(engine::drag(picture, {-200, 0}, 4));
    frames(6);
    EXPECT_EQ(p->curTeamPos(), 0);
    ASSERT_TRUE(engine::drag(picture, {200, 0}, 4));
    frames(6);
    EXPECT_EQ(p->curTeamPos(), 4);
    EXPECT_TRUE(opened.empty()) << "a slide is not a tap";
}

// The shipped template holds every node the popup binds: a renamed node is a recorded miss.
TEST_F(HeroTeamPopupTest, TheShippedTemplateHoldsEveryBoundNode) {
    makeFullTeam();
    HeroTeamPopup* p = open(0, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->bindMisses(), std::vector<std::string>{});
}

// The pack holds two heroes but the team has one position, so a popup that stepped through the
// pack instead of the team would move here. Both buttons and a slide must leave it on position 0.
TEST_F(HeroTeamPopupTest, ATeamOfOneDoesNotStep) {
    makeTeam({{1, 300101}, {2, 1001}}, 1);
    HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->teamCount(), 1);
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Prev"));
    ASSERT_TRUE(engine::drag(*p->mTransRoot->gameObject(), {-200, 0}, 4));
    frames(6);
    EXPECT_EQ(p->curTeamPos(), 0);
}

// One row of the tab table. The type in the bundle and the number of the view are different
// numberings: type 3 shows view 4, type 4 shows view 3 and type 5 shows view 1, so one cannot be
// derived from the other.
struct TabCase {
    const char* name;
    int type;
    // The view shown (-1: only the default view exists) and the checked tab (0: none).
    int shownView;
    // Counted from 1, like the bundle's type, while mTabs is indexed from 0.
    int checkedTab;
};

// Adds the table parameter to the popup fixture, so each row gets a freshly opened popup.
class PopupTabTest : public HeroTeamPopupTest, public ::testing::WithParamInterface<TabCase> {};

// Types 1 to 6 must check their tab and initialise their view once with the opened position. Types
// 0 and 7 lie just outside that range and leave the default view with no tab checked.
TEST_P(PopupTabTest, TheBundleTypeOpensItsView) {
    makeFullTeam();
    HeroTeamPopup* p = open(1, GetParam().type);
    ASSERT_NE(p, nullptr);
    features::team::HeroTeamBase* shown = p->mTpmanager->current();
    ASSERT_NE(shown, nullptr);
    // Type 1 also ends on view 0, so the view number alone cannot tell it from an out-of-range
    // type; the number of views and the unchecked tabs can.
    if (GetParam().shownView < 0) {
        EXPECT_EQ(static_cast<int>(shown->mType), 0);
        EXPECT_EQ(p->mTpmanager->views().size(), 1u) << "no tab handler ran";
    } else {
        EXPECT_EQ(static_cast<int>(shown->mType), GetParam().shownView);
        // The popup was opened on position 1, so a single entry of 1 means one initialisation,
        // with the team position and not the pack position, which would be 2.
        EXPECT_EQ(dynamic_cast<RecordingTeamView*>(shown)->initInfos, std::vector<int>{1});
    }
    // k counts from 0 and checkedTab from 1. With checkedTab 0 the comparison is false for every
    // k, so all six tabs must be unchecked.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(p->mTabs[k]->isChecked(), k + 1 == GetParam().checkedTab) << k;
}

// The last two rows are the values on either side of the valid range. The name of each row becomes
// the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(Types, PopupTabTest,
                         ::testing::Values(TabCase{"Infos", 1, 0, 1}, TabCase{"Equip", 2, 2, 2},
                                           TabCase{"Jewel", 3, 4, 3}, TabCase{"Token", 4, 3, 4},
                                           TabCase{"Advance", 5, 1, 5}, TabCase{"XiLian", 6, 5, 6},
                                           TabCase{"Zero", 0, -1, 0}, TabCase{"Seven", 7, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bundle asks for position 1 and type 4, the guide for position 3 and type 2. Both values
// differ, so the result shows which source was used for each. The services are set before open()
// because the popup picks its position and tab while opening.
TEST_F(HeroTeamPopupTest, TheGuidesPositionAndTabWinOverTheBundle) {
    makeFullTeam();
    features::team::TeamServices& s = features::team::teamServices();
    s.isGuiding = [] { return true; };
    s.heroTeamPanelData = [] { return std::optional<features::team::HeroTeamPanelData>({3, 2}); };
    s.teamState = [] { return true; };
    HeroTeamPopup* p = open(1, 4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->curTeamPos(), 3);
    EXPECT_EQ(p->teamType(), HeroTeamPopup::HeroTeamType::Equip);
    EXPECT_FLOAT_EQ(p->mTopHeros->mTransRoot->localPosition().x, -401)
        << "scrolled as for position 5";
}

TEST_F(HeroTeamPopupTest, SelectTeamIndexMovesOnlyInsideTheTeam) {
    makeFullTeam();
    HeroTeamPopup* p = open(1, 1);
    ASSERT_NE(p, nullptr);
    // With five positions the valid range is 0 to 4. The values tried are the one below it, the
    // first one above it and one more; the two ends, 4 and 0, are then accepted further down.
    for (int outside : {-1, 5, 6}) {
        post(core::MsgID::SELECT_TEAM_INDEX, teamPosBundle(outside));
        EXPECT_EQ(p->curTeamPos(), 1) << outside;
    }
    post(core::MsgID::SELECT_TEAM_INDEX);
    EXPECT_EQ(p->curTeamPos(), 1) << "no bundle";
    post(core::MsgID::SELECT_TEAM_INDEX, teamPosBundle(4));
    EXPECT_EQ(p->curTeamPos(), 4);
    post(core::MsgID::SELECT_TEAM_INDEX, teamPosBundle(0));
    EXPECT_EQ(p->curTeamPos(), 0);
}

// Follows two counters: initInfos grows when the view is initialised, voices when a line is
// played. A forced refresh moves the first, selecting the same position moves the second, and a
// new position moves both if its hero has a line.
TEST_F(HeroTeamPopupTest, AForcedRefreshReinitialisesTheViewWithoutAVoice) {
    makeFullTeam();
    HeroTeamPopup* p = open(1, 1);
    ASSERT_NE(p, nullptr);
    RecordingTeamView* infos = view(*p, 0);
    ASSERT_NE(infos, nullptr);
    EXPECT_EQ(infos->initInfos, std::vector<int>{1});
    EXPECT_EQ(voices, std::vector<int>{2}) << "hero 1001's voice line on opening";

    // HERO_LEVELUP_REFRESH is posted without a bundle here and so counts as a full refresh; with a
    // bundle carrying a level it takes a narrower path that rewrites just the name.
    for (int id : {core::MsgID::UPDATE_ROLE_BASE_INFO, core::MsgID::UPDATE_HERO_SUPPORTTEAM,
                   core::MsgID::EQUIP_UPGRATE_All, core::MsgID::TP_EQUIP_REFRESH,
                   core::MsgID::EQUIP_CHANGE_REFRESH, core::MsgID::TOKEN_POPUP_UPGRADE,
                   core::MsgID::TEAM_TOKEN_REFRESH, core::MsgID::TOKEN_POPUP_REFINE,
                   core::MsgID::UPDATE_HERO_TEAM, core::MsgID::HERO_LEVELUP_REFRESH})
        post(id);
    // One initialisation from opening plus one for each of the ten messages makes 11.
    EXPECT_EQ(infos->initInfos.size(), 11u)
        << "every forced refresh re-initialises the same position";
    EXPECT_EQ(voices.size(), 1u) << "and plays no voice line";

    // Unforced on the same position: a voice line, the view is left as it is.
    post(core::MsgID::SELECT_TEAM_INDEX, teamPosBundle(1));
    EXPECT_EQ(infos->initInfos.size(), 11u);
    EXPECT_EQ(voices.size(), 2u);
    // A new position: both; a hero without a voice line: the view only.
    post(core::MsgID::SELECT_TEAM_INDEX, teamPosBundle(2));
    EXPECT_EQ(infos->initInfos.back(), 2);
    EXPECT_EQ(voices.back(), 3);
    // Position 3 holds hero 1003, who has no voice line: the view moves on to 3 while voices stays
    // at three entries.
    post(core::MsgID::SELECT_TEAM_INDEX, teamPosBundle(3));
    EXPECT_EQ(infos->initInfos.back(), 3);
    EXPECT_EQ(voices.size(), 3u);
}

TEST_F(HeroTeamPopupTest, TheRolesNameIsPlainTextAndHerTitleMovesTheNameGroup) {
    makeFullTeam();
    module_define::PBTitleDisplay title;
    title.set_title_id(7);
    player().titleDisplay = title;
    features::team::teamServices().titleSprite = [](int id) {
        return "title_" + std::to_string(id);
    };
    // Sums the title ids passed for the player's own title. The total of 7 therefore also shows
    // that the tip was registered once: a second registration would give 14.
    int tips = 0;
    features::team::teamServices().registerTitleTip =
        [&](engine::GameObject&, const module_define::PBTitleDisplay& t, bool self) {
            if (self) tips += t.title_id();
        };
    HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(tips, 7);
    EXPECT_EQ(name(*p), gui::escapeMarkup("Lan [b]Ruo") + "(Lv.11)");
    // The check above builds its expected text with escapeMarkup itself, so it would still hold if
    // that function changed nothing. Looking for the replacement bytes shows that the bracket
    // really was replaced.
    EXPECT_NE(name(*p).find("\xE2\x81\x85"), std::string::npos) << "the bracket is not markup";
    EXPECT_TRUE(p->mSpriteCh->gameObject()->activeSelf());
    EXPECT_EQ(p->mSpriteCh->spriteName(), "title_7");
    EXPECT_FLOAT_EQ(p->mTransNamePart->localPosition().x, -58);
    EXPECT_EQ(p->mLabelPower->text(), "1000") << "a title without power adds nothing";
    EXPECT_EQ(p->mLabelZiZhi->text(), "11");

    // The player holds a copy of the message, so the changed title has to be assigned again. The
    // label follows once the forced refresh rebuilds it: 1000 becomes "1000 (+250)".
    title.set_title_power(250);
    player().titleDisplay = title;
    post(core::MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(p->mLabelPower->text(), "1000 (+250)");

    // Another hero: the record's name with its evolution, the player's level, no title.
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    // Other heroes show two numbers after "Lv.", the role just one. The name group also returns
    // from x -58 to 0, so the shift made for the title must be undone on each change of hero.
    EXPECT_EQ(name(*p), "hero1001+2(Lv.12/30)");
    EXPECT_FALSE(p->mSpriteCh->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(p->mTransNamePart->localPosition().x, 0);
    EXPECT_FLOAT_EQ(p->mTransNamePart->localPosition().y, 318)
        << "the template's height, above the picture";
    EXPECT_EQ(p->mLabelPower->text(), "2000");
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    EXPECT_EQ(name(*p), "hero1002(Lv.13/30)") << "no evolution step";

    // A level-up with a bundle rebuilds only the name label.
    auto level = core::Bundle::create();
    // The bundle's 44 replaces the hero's 13 in the label as it stands. It is not limited by the
    // 30 that follows it.
    level->setValue("level", 44);
    // A marker text: a full refresh would overwrite it with the hero's power, so finding it
    // unchanged proves that the power label was not touched.
    p->mLabelPower->setText("kept");
    post(core::MsgID::HERO_LEVELUP_REFRESH, level);
    EXPECT_EQ(name(*p), "hero1002(Lv.44/30)");
    EXPECT_EQ(p->mLabelPower->text(), "kept");
}

// Compares paths, widgets and texture names across two steps: 2 to 3 changes the picture from 13
// to 12, and 3 to 4 keeps 12, so the widget must stay the same one.
TEST_F(HeroTeamPopupTest, PicturesLoadOnceAndTheSameNameReloadsNothing) {
    makeFullTeam();
    HeroTeamPopup* p = open(2, 1);
    ASSERT_NE(p, nullptr);
    frames(3);
    EXPECT_EQ(p->heroPath(), "textures/heros/b13");
    EXPECT_EQ(p->texName(), "textures/heros/g13");
    frames(5);  // the cross-fade ends
    ASSERT_TRUE(p->mTexRoleCard);
    ASSERT_NE(p->mTexRoleCard->mainTexture(), nullptr);
    EXPECT_EQ(p->mTexRoleCard->mainTexture()->name(), "b13");
    EXPECT_EQ(p->mTransRoot->childCount(), 2) << "the faded-out pictures are gone";

    // Heroes 1003 and 1004 share picture 12.
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    frames(6);
    // Kept to compare identity after the next step. An alpha of 1 at the end also shows that the
    // unchanged picture was not left partly faded.
    gui::UITexture* shared = p->mTexRoleCard.get();
    EXPECT_EQ(p->heroPath(), "textures/heros/b12");
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    frames(6);
    EXPECT_EQ(p->mTexRoleCard.get(), shared) << "no new picture";
    EXPECT_EQ(p->mTexRoleCard->mainTexture()->name(), "b12");
    EXPECT_FLOAT_EQ(p->mTexRoleCard->alpha(), 1);
}

// Reads the loader's reference counts, which must return to 0 for every picture the popup took. A
// replaced picture is still held while it fades out, so the counts are read after the frames the
// fade needs.
TEST_F(HeroTeamPopupTest, PicturesAreGivenBackWhenReplacedAndWhenThePopupCloses) {
    makeFullTeam();
    HeroTeamPopup* p = open(2, 1);
    ASSERT_NE(p, nullptr);
    frames(6);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/b13"), 1);
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    frames(6);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/b13"), 0) << "the faded-out picture";
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/g13"), 0);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/b12"), 1);
    // Closed in the middle of a cross-fade: both pictures are given back.
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    // The first of these two steps goes from 3 to 4, which share picture 12 and start no fade. The
    // second wraps to position 0, whose picture differs, and a single frame leaves that fade
    // unfinished when Back is tapped.
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    frames(1);
    ASSERT_TRUE(tap(*p, "Adapt/tpTop/Back"));
    frames(6);
    EXPECT_EQ(popup(), nullptr);
    for (const char* name : {"b11", "g11", "b12", "g12", "b13", "g13"})
        EXPECT_EQ(assets::TextureLoader::refCount(std::string("textures/heros/") + name), 0)
            << name;
}

// Hero 99999 has no record. The position still moves to 2, but the name and the picture stay those
// of hero 1001 from position 1; of the fields checked, just the mLabelZiZhi text changes, to a
// dash.
TEST_F(HeroTeamPopupTest, AHeroWithoutARecordShowsADashAndKeepsThePicture) {
    makeTeam({{1, 300101}, {2, 1001}, {3, 99999}}, 3);
    HeroTeamPopup* p = open(1, 1);
    ASSERT_NE(p, nullptr);
    // Taken as a copy before the step, since the expectation is that the label keeps this text.
    const std::string shown = name(*p);
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    EXPECT_EQ(p->curTeamPos(), 2);
    EXPECT_EQ(p->mLabelZiZhi->text(), " - ");
    EXPECT_EQ(name(*p), shown);
    EXPECT_EQ(p->heroPath(), "textures/heros/b12");
}

// Two taps on the picture with a step between them must give exactly two entries, so the Next
// button itself opens nothing. The pack position follows the hero shown, 1 and then 2.
TEST_F(HeroTeamPopupTest, ATapOnThePictureOpensTheHerosDetail) {
    makeFullTeam();
    HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Picture"));
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Next"));
    ASSERT_TRUE(tap(*p, "Adapt/tpCenter/Picture"));
    ASSERT_EQ(opened.size(), 2u);
    for (const auto& o : opened) EXPECT_EQ(o.path, "panels/HeroDetailInfoPopup");
    EXPECT_EQ(opened[0].bundle->getValue<int>("packpos"), 1);
    EXPECT_EQ(opened[0].bundle->getValue<int>("btntype"), 1) << "back, for the role";
    EXPECT_EQ(opened[1].bundle->getValue<int>("packpos"), 2);
    EXPECT_EQ(opened[1].bundle->getValue<int>("btntype"), 2) << "changeHero";
}

// tabRedDot gives one flag per team position for a tab type. A tab's dot lights if any position
// has a flag, while the strip shows the flags of the selected tab position by position.
TEST_F(HeroTeamPopupTest, DotsFollowTheTabsAndEveryDotRefreshPostsSixTriggers) {
    makeFullTeam();
    features::team::TeamServices& s = features::team::teamServices();
    // Equipment dots on positions 1 and 3, scheme dots on position 0.
    s.tabRedDot = [](int type) {
        // Position 0 is open and has no flag for type 2, yet the tab's dot must light, so the dot
        // does not depend on the position shown.
        if (type == 2) return std::vector<bool>{false, true, false, true, false, false};
        if (type == 4) return std::vector<bool>{true, false, false, false, false, false};
        return type >= 1 && type <= 6 ? std::vector<bool>(6, false) : std::vector<bool>{};
    };
    int triggers = 0;
    auto sub = core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_TRIGGER, [&](int32_t, const core::BundlePtr& b) {
            if (b && b->getValue<int>("trigger") == 36) ++triggers;
        });
    HeroTeamPopup* p = open(0, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(triggers, 6);
    std::vector<bool> tabDots, stripDots;
    for (const auto& dot : p->mRedDots) tabDots.push_back(dot->activeSelf());
    // Equal to the strip's expected list below by coincidence of the data: here the entries are
    // tab types 2 and 4, there they are positions 1 and 3 of type 2.
    EXPECT_EQ(tabDots, (std::vector<bool>{false, true, false, true, false, false}));
    for (int i = 0; i < 6; ++i) stripDots.push_back(p->mTopHeros->item(i)->mGoRedDot->activeSelf());
    EXPECT_EQ(stripDots, (std::vector<bool>{false, true, false, true, false, false}));

    ASSERT_TRUE(tap(*p, "Adapt/tpBottom/Tabs/Token"));
    stripDots.clear();
    for (int i = 0; i < 6; ++i) stripDots.push_back(p->mTopHeros->item(i)->mGoRedDot->activeSelf());
    EXPECT_EQ(stripDots, (std::vector<bool>{true, false, false, false, false, false}));
    // The chosen tab is stored under the popup's path, with the tab's type as its value: 4 for
    // Token.
    EXPECT_EQ(ui::TabBase::GetTabKey(HeroTeamPopup::kPath), 4);

    post(core::MsgID::HEROTEAM_REDDOT);
    // Six from opening and six from this message. The total also shows that tapping the Token tab,
    // which changed the strip's dots, posted none.
    EXPECT_EQ(triggers, 12);
}

// The message alone just sets the flag; the view is not initialised again until the object is
// enabled. That refresh clears the flag, so one level-up costs one extra initialisation, from 1 to
// 2.
TEST_F(HeroTeamPopupTest, ARoleLevelUpRefreshesWhenThePopupIsEnabledAgain) {
    makeFullTeam();
    HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    RecordingTeamView* infos = view(*p, 0);
    post(core::MsgID::ROLE_LEVELUP_UPDATE);
    EXPECT_TRUE(p->roleUp());
    EXPECT_EQ(infos->initInfos.size(), 1u);
    p->gameObject()->setActive(false);
    p->gameObject()->setActive(true);
    EXPECT_FALSE(p->roleUp());
    EXPECT_EQ(infos->initInfos.size(), 2u);
}

// The subscription is made before the popup opens, so the count of 1 covers its whole life:
// opening must not advance the guide, and closing must do so once.
TEST_F(HeroTeamPopupTest, TheBackButtonClosesAndAdvancesTheGuide) {
    makeFullTeam();
    int guideNext = 0;
    auto sub = core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_NEXT, [&](int32_t, const core::BundlePtr&) { ++guideNext; });
    HeroTeamPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tap(*p, "Adapt/tpTop/Back"));
    frames(3);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(guideNext, 1);
}

// Builds the row by hand, without a popup. The child "Dot" is the pattern that setPointPos copies;
// it is inactive and is not counted among points().
TEST_F(HeroTeamPopupTest, PageDotsAreLaidOutAndMarked) {
    engine::GameObject* row = engine::GameObject::create("Points");
    engine::GameObject* dot = engine::GameObject::create("Dot", row);
    engine::GameObject::create("teampoint1", dot);
    engine::GameObject::create("teampoint2", dot);
    dot->setActive(false);
    auto* points = row->addComponent<features::team::HeroTeamPositionPoint>();
    // Called while mGoPosPoint is still unset, so a count of 0 must work without a pattern.
    points->setPointPos(0);
    EXPECT_TRUE(points->points().empty()) << "no count, no dots";
    points->mGoPosPoint = engine::Ref<engine::GameObject>(dot);
    points->setPointPos(3);
    ASSERT_EQ(points->points().size(), 3u);
    std::vector<float> xs;
    for (const auto& d : points->points()) xs.push_back(d->transform().localPosition().x);
    // Three dots 40 apart and centred on the row: -40, 0 and 40. The first one starts out marked.
    EXPECT_EQ(xs, (std::vector<float>{-40, 0, 40}));
    auto marked = [&](int i) {
        return points->points()[i]->transform().find("teampoint1")->gameObject()->activeSelf();
    };
    EXPECT_TRUE(marked(0));
    // The arguments are the count and the marked index. With a count of 2 the third dot is
    // switched off but stays in points(), which is why it can still be read below; setPointPos is
    // what rebuilds the list.
    points->UpgrateTeamPoint(2, 1);
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(points->points()[1]->transform().find("teampoint2")->gameObject()->activeSelf());
    EXPECT_FALSE(points->points()[2]->activeSelf()) << "beyond the count";
    points->setPointPos(2);
    EXPECT_EQ(points->points().size(), 2u) << "the old dots are replaced";
    // The row was created without a parent and belongs to no popup, so the test removes it itself.
    engine::destroyNow(row);
}

}  // namespace
