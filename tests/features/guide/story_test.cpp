// The story: for one trigger its comic, then its talk, each once; the callback once at the end;
// the comic one cell a tap; the talk's stay gating and title card; the review's lock rule.
#include <gtest/gtest.h>

#include "core/back_key_manager.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "features/guide/assistant.h"
#include "features/guide/first_skip.h"
#include "features/guide/guide_services.h"
#include "features/guide/story_manager.h"
#include "features/guide/story_review.h"
#include "features/guide/comic_pages.h"
#include "features/guide/story_screens.h"
#include "gui/button.h"
#include "gui/widget.h"
#include "app/hero_data/hero_res_config.h"
#include "tests/features/guide/guide_fixture.h"

namespace {

using features::guide::eStoryTrigger;
using features::guide::StoryManager;

// Fixture for the story tests and the base of the comic page, talk picture, review and skip
// fixtures. SetUp fills the config rows through the small helpers below, and a test then offers a
// stage, advances frames and reads the open screen. One frame counts as 0.1 s, so frames(10) is
// one second; the timing checks depend on that step.
class StoryTest : public guidetest::GuideFixture {
protected:
    // Comic 2 (two pages of two cells, then a page of unknown layout and a missing cell) and
    // talk 3 (a dialogue with a 1.5 s stay) play on entering stage 1; comic 1 plays on stage 9;
    // the repeatable talk 300201 on stage 5.
    void SetUp() override {
        // The arguments are trigger id, trigger type, trigger value and page ids. Type 1 is what
        // offer() asks for with ENTER_STAGE, so this comic answers stage 1, and talk 3 below
        // shares the same type and value to make the two play in sequence.
        comic(2, 1, 1, {1, 2, 3});
        comic(1, 1, 9, {1});
        tpl(1, 1, {1, 2});
        tpl(2, 3, {3, 4, 99});  // cell 99 has no record
        tpl(3, 7, {1});         // no such layout
        // Records exist for cells 1 to 4 but not for 99, which is what makes page 2 lose its third
        // cell. Comic 2 therefore has 2 + 2 playable cells.
        for (int id : {1, 2, 3, 4}) {
            db_configs::DBComicCell cell;
            cell.set_comiccell(id);
            cell.set_content("cell " + std::to_string(id));
            package.builder.add(config::ConfigFile::comic_cell, cell);
        }
        talk(3, 1, 1, {1, 2});
        talk(300201, 1, 5, {1});
        // For a dialogue (type 2) the first string is the speaker, where "1" stands for the role
        // itself, and {0} in the words is replaced by the role's name. The title card (type 0)
        // uses its two strings as title lines and has no stay of its own here.
        node(1, 2, "1", "Welcome, {0}.", 1500);
        node(2, 0, "Chapter One", "The gate", 0);
        // The rows go in before start(). Derived fixtures keep that order by adding their own rows
        // first and calling this SetUp afterwards, so a row added after start() would break the
        // pattern they rely on.
        start();
        app::PlayerData::Instance().roleName = "Yu Zhu";
    }

    void comic(int id, int type, int value, std::vector<int> tpls) {
        db_configs::DBComicTrigger row;
        row.set_triggerid(id);
        row.set_triggertype(type);
        row.set_triggervalue(value);
        for (int t : tpls) row.add_tplid(t);
        package.builder.add(config::ConfigFile::comic_trigger, row);
    }
    // One comic page: the layout number picks the page's arrangement and entrances, and the cells
    // are shown in the order given here, one per tap.
    void tpl(int id, int layout, std::vector<int> cells) {
        db_configs::DBComicTpl row;
        row.set_tplid(id);
        row.set_tpltype(layout);
        for (int c : cells) row.add_cellid(c);
        package.builder.add(config::ConfigFile::comic_TPL, row);
    }
    // The node ids are stored in the row's extern parameters, and the talk walks them in this
    // order; nodeIndex() in the tests is the zero-based position in this list, not the node id.
    void talk(int id, int type, int value, std::vector<int> nodes) {
        db_configs::talk_config row;
        row.set_talkid(id);
        row.set_triggertype(type);
        row.set_triggervalue(value);
        for (int n : nodes) row.add_externparam(n);
        package.builder.add(config::ConfigFile::talk_config, row);
    }
    // The meaning of p1 and p2 depends on the node type, so the same helper serves title cards and
    // dialogues. The stay is in milliseconds: 1500 blocks taps for fifteen frames.
    void node(int id, int type, std::string p1, std::string p2, int stayMs) {
        db_configs::DBTalkNode row;
        row.set_talknodeid(id);
        row.set_type(type);
        row.set_stringparam1(p1);
        row.set_stringparam2(p2);
        row.set_staytime(stayMs);
        package.builder.add(config::ConfigFile::talk_node_config, row);
    }

    // Returns whether a story was accepted. A false result still runs the callback at once, so a
    // count of 1 alone does not prove that a story played. The callback keeps the raw pointer, so
    // the counter must outlive the story.
    bool offer(int stage, int* calls) {
        return StoryManager::Instance().TryToTrigger(
            {eStoryTrigger::ENTER_STAGE, stage, [calls] { ++*calls; }});
    }

    // Copies the recorded ids in the order they were added, which lets a test check both what was
    // recorded and that the comic came before its talk.
    std::vector<int> seen() const {
        const auto& list = StoryManager::Instance().storyRecord().story_list();
        return {list.begin(), list.end()};
    }
};

TEST_F(StoryTest, ATriggerPlaysItsComicThenItsTalkAndCallsBackOnceAtTheEnd) {
    int calls = 0;
    // The offer only accepts the story; the frame after it lets the comic screen open before the
    // test looks for it.
    ASSERT_TRUE(offer(1, &calls));
    frame();
    auto* comicScreen =
        open<features::guide::StoryComicPopup>(features::guide::StoryComicPopup::kPath);
    ASSERT_NE(comicScreen, nullptr);
    EXPECT_TRUE(StoryManager::Instance().InStory());
    // The back key is locked from the comic's opening until the talk ends; the matching check at
    // the end of the test proves that the lock is released.
    EXPECT_TRUE(core::BackKeyManager::Instance().lockBack());

    // Two pages: two cells, then the two cells that have records; the page of unknown layout
    // and the missing cell are logged and skipped.
    EXPECT_EQ(comicScreen->cells().size(), 4u);
    EXPECT_TRUE(log.contains("comic page of unknown layout, skipped : 3 layout 7"));
    EXPECT_TRUE(log.contains("comic cell not found, skipped : 99"));
    // No cell is visible before the first tap. Taps 1 and 2 fill the first page, tap 3 opens the
    // second page and so clears pageFinished() again, and tap 4 completes it.
    for (int tap = 1; tap <= 4; ++tap) {
        comicScreen->OnClickNext();
        EXPECT_EQ(comicScreen->shownCells(), tap);
        EXPECT_EQ(comicScreen->pageFinished(), tap == 2 || tap == 4) << "the last cell of a page";
    }
    EXPECT_EQ(calls, 0);
    comicScreen->OnClickNext();  // the fifth tap ends the comic
    frame();
    // The comic is recorded as soon as it ends, before the talk has run, while the callback is
    // still held back. Someone leaving during the talk would thus already have the comic on
    // record.
    EXPECT_EQ(seen(), (std::vector<int>{2}));
    auto* talkScreen = open<features::guide::NpcTalkPopup>(features::guide::NpcTalkPopup::kPath);
    ASSERT_NE(talkScreen, nullptr) << "the talk follows the comic";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(StoryManager::Instance().InStory());

    // The dialogue names the role; a tap within its 1.5 s stay does nothing.
    EXPECT_EQ(talkScreen->speaker(), "Yu Zhu");
    EXPECT_EQ(talkScreen->words(), "Welcome, Yu Zhu.");
    // Ten frames are about 1.0 s, inside the 1.5 s stay, so the tap is ignored rather than queued.
    // Six more bring it to about 1.6 s, and the next tap moves on.
    frames(10);
    talkScreen->OnClickNext();
    EXPECT_EQ(talkScreen->nodeIndex(), 0);
    frames(6);
    talkScreen->OnClickNext();
    EXPECT_EQ(talkScreen->nodeIndex(), 1) << "the title card";
    EXPECT_FALSE(talkScreen->canNext());
    talkScreen->OnClickNext();
    EXPECT_EQ(talkScreen->nodeIndex(), 1) << "a title card waits for its timeline";
    EXPECT_FLOAT_EQ(talkScreen->titleClipWidth(), 2) << "the title waits behind its slit";
    // The clip grows from 2 to 400, so its midpoint is 2 + 398 / 2 = 201. The tolerance of 1
    // absorbs the rounding of the summed frame times.
    frames(15);
    EXPECT_NEAR(talkScreen->titleClipWidth(), 201, 1) << "half open after 1.5 s";
    frames(10);
    EXPECT_FLOAT_EQ(talkScreen->titleClipWidth(), 400);
    // 15 + 10 + 26 frames make 5.1 s since the card appeared, just past its 5 s. No tap is
    // involved, and since the card is the last node, the talk ends with it.
    frames(26);  // it passes by itself at 5 s and the talk ends
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(StoryManager::Instance().InStory());
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());

    // Comic 2 and talk 3 are both on record by now, so stage 1 has nothing left to play: the offer
    // is refused and its callback brings the count from 1 to 2.
    EXPECT_FALSE(offer(1, &calls)) << "seen stories do not play again";
    EXPECT_EQ(calls, 2) << "the callback runs at once";
}

TEST_F(StoryTest, ABusyManagerRefusesAndTheCallbackMayOfferAgain) {
    int first = 0, second = 0;
    // No frame follows, yet the manager already counts as busy: a trigger is held from the moment
    // it is accepted, not from the moment its screen opens.
    ASSERT_TRUE(offer(1, &first));
    // Stage 5 has a playable talk, so the refusal comes from the held trigger and not from a lack
    // of stories. The refused caller's callback still runs, so whatever waits on it can continue.
    EXPECT_FALSE(offer(5, &second));
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(log.contains("Current trigger has data."));

    // The trigger is released before its callback runs, so the callback can offer another.
    bool reoffered = false;
    StoryManager::Instance().ClearTrigger();
    int third = 0;
    // Stage 77 has no story, so this callback runs inside TryToTrigger. It offers stage 5 from
    // there, which can be accepted only if the outer trigger is already released.
    StoryManager::Instance().TryToTrigger({eStoryTrigger::ENTER_STAGE, 77, [&] {
                                               reoffered = offer(5, &third);
                                           }});
    EXPECT_TRUE(reoffered);
    // The inner trigger must still be held after the outer call returns. If the manager cleared
    // its trigger after the callback instead of before, the new story would be lost here.
    EXPECT_TRUE(StoryManager::Instance().pendingTrigger());
}

TEST_F(StoryTest, TheRepeatableBandIsNeverRecorded) {
    StoryManager& stories = StoryManager::Instance();
    // The ids straddle both ends of the band. 300201 and 300298 lie inside it and are dropped,
    // while their neighbours 300200 and 300299 are recorded, so the band runs from 300201 to
    // 300298 inclusive.
    for (int id : {300200, 300201, 300298, 300299}) stories.CompleteId(id);
    EXPECT_EQ(seen(), (std::vector<int>{300200, 300299}));
    EXPECT_FALSE(stories.IsInRecord(300201));
}

// Comic 5 on stage 7: a page of layout 2 (a caption cell that also names a character, a cell
// with two characters the second a second later, and a cell with only the second character),
// then a page of layout 3.
class ComicPagesTest : public StoryTest {
protected:
    // Adds its own rows and then runs the base SetUp, so the base stories exist here too. Stage 7
    // keeps this comic apart from them, and no talk is tied to that stage, so the callback follows
    // the comic directly.
    void SetUp() override {
        comic(5, 1, 7, {5, 6});
        tpl(5, 2, {11, 12, 13});
        tpl(6, 3, {14});
        // Builds one cell with up to two characters; 0 means no character in that slot. The first
        // stands at (10, 20) and the second at (30, 0), and the delay, in whole seconds, holds
        // back the second one.
        auto cell = [this](int id, std::string content, int talk1, int talk2, int delay) {
            db_configs::DBComicCell row;
            row.set_comiccell(id);
            row.set_background("textures/comic/panel_" + std::to_string(id));
            row.set_content(content);
            row.set_herotalk1(talk1);
            row.set_herotalk2(talk2);
            row.mutable_pos1()->set_x(10);
            row.mutable_pos1()->set_y(20);
            row.mutable_pos2()->set_x(30);
            row.set_herotalk2delay(delay);
            package.builder.add(config::ConfigFile::comic_cell, row);
        };
        // Both a caption and character 21 are set on purpose: the caption wins and the character
        // is left out, which the test checks through the empty node list.
        cell(11, "The gate opens.", 21, 0, 0);
        cell(12, "", 21, 22, 1);
        cell(13, "", 0, 22, 0);
        cell(14, "The court.", 0, 0, 0);
        db_configs::DBComicNode speaker;
        speaker.set_nodeid(21);
        speaker.set_herores("hero_1001");
        speaker.set_heroname("Shen");
        speaker.set_trun("yes");
        speaker.set_bubbleturn("yes");
        speaker.set_bubblewidth(300);
        speaker.set_bubbleheight(120);
        speaker.set_labelwidth(280);
        speaker.set_labelheight(100);
        speaker.set_words("Hello.");
        package.builder.add(config::ConfigFile::comic_node, speaker);
        // Character 22 has a picture but no words, name or bubble size, so it covers the case
        // where a figure appears without a bubble.
        db_configs::DBComicNode silent;
        silent.set_nodeid(22);
        silent.set_herores("hero_1002");
        package.builder.add(config::ConfigFile::comic_node, silent);
        StoryTest::SetUp();
    }
};

// Follows the three stages of a cell: it starts at its layout's offset, moves to its place, and
// only then receives its caption or characters. The frame counts below are chosen to fall between
// those stages.
TEST_F(ComicPagesTest, CellsEnterByTheirLayoutAndShowTheirContentOnceTheyArrive) {

    int calls = 0;
    ASSERT_TRUE(offer(7, &calls));
    frame();
    auto* screen = open<features::guide::StoryComicPopup>(features::guide::StoryComicPopup::kPath);
    ASSERT_NE(screen, nullptr);
    screen->OnClickNext();
    features::guide::ComicTPL* page = screen->page();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<features::guide::ComicTPL2*>(page), nullptr);
    features::guide::ComicCell* caption = page->cell(0);
    ASSERT_NE(caption, nullptr);
    // Checked before any frame passes, so this is the exact start of the slide. Four frames, 0.4
    // s, are then enough for the cell to reach x = 0.
    EXPECT_EQ(caption->transform().localPosition(), (engine::Vec3{-640, 377, 0})) << "a slide from the left";
    EXPECT_FALSE(caption->captionShown()) << "the content waits for the entrance";
    frames(4);
    EXPECT_EQ(caption->transform().localPosition(), (engine::Vec3{0, 377, 0}));
    EXPECT_TRUE(caption->captionShown());
    EXPECT_TRUE(caption->nodes().empty()) << "a caption cell shows only its caption";

    // Two quick taps: both entrances run at once, each cell filled when its own one ends.
    screen->OnClickNext();
    screen->OnClickNext();
    features::guide::ComicCell* pair = page->cell(1);
    features::guide::ComicCell* second = page->cell(2);
    ASSERT_TRUE(pair && second);
    // The second tap does not cut the first entrance short: this cell is still on its way while
    // the next one has already begun its own from y = -580.
    EXPECT_FALSE(pair->entered());
    EXPECT_EQ(second->transform().localPosition(), (engine::Vec3{0, -580, 0}));
    frames(4);
    EXPECT_TRUE(pair->entered());
    EXPECT_TRUE(second->entered());
    ASSERT_EQ(pair->nodes().size(), 1u) << "the second character waits for its delay";
    features::guide::ComicNode* shen = pair->nodes()[0];
    EXPECT_EQ(shen->transform().localPosition(), (engine::Vec3{10, 20, 0}));
    EXPECT_EQ(shen->bodyPicture(), "textures/heros/battle/hero_1001");
    // The name, bubble and words are not checked on arrival but 0.3 s later, since the character's
    // own appearance takes some time after the cell is filled.
    frames(3);
    EXPECT_TRUE(shen->nameShown());
    EXPECT_TRUE(shen->bubbleShown());
    EXPECT_TRUE(shen->wordsShown());
    EXPECT_EQ(shen->words(), "Hello.");
    // The delay of 1 s is counted from the cell's arrival, not from the tap. Together with the
    // frames before it, this wait passes that point.
    frames(10);
    EXPECT_EQ(pair->nodes().size(), 2u) << "the second character a second later";
    EXPECT_FALSE(pair->nodes()[1]->bubbleShown()) << "no words, no bubble";
    ASSERT_EQ(second->nodes().size(), 1u) << "only the second character, after its delay";

    // The next page replaces the cells of this one.
    engine::Ref<features::guide::ComicCell> gone(pair);
    // This tap leaves the page, so pair, second and shen must not be used after it. The Ref turns
    // false once its cell is destroyed, which makes it the one handle that can still be asked.
    screen->OnClickNext();
    frame();
    EXPECT_FALSE(gone);
    ASSERT_NE(screen->page(), nullptr);
    EXPECT_NE(dynamic_cast<features::guide::ComicTPL3*>(screen->page()), nullptr);
    frames(4);
    EXPECT_EQ(screen->page()->cell(0)->transform().localPosition(), (engine::Vec3{0, 330, 0}));
    // The last page holds a single cell, already shown, so one more tap ends the comic and runs
    // the callback.
    screen->OnClickNext();
    frame();
    EXPECT_EQ(calls, 1);
}

// Talk 8 on stage 8: an empty narration, a narration over a picture, then two dialogue nodes
// between the player (resource 1) and resource 30020, the first spoken on the left.
class TalkPicturesTest : public StoryTest {
protected:
    // The speaker field says who talks: 1 is the left character and 2 the right. Nodes 33 and 34
    // keep the same pair of resources and change just the speaker, so the test can tell a change
    // of depth from a change of picture.
    void SetUp() override {
        talk(8, 1, 8, {31, 32, 33, 34});
        // Unlike the base helper node(), this one sets pictures, speaker and resources and leaves
        // the stay unset, so a tap moves on from these nodes without a wait.
        auto row = [this](int id, int type, std::string p1, std::string bg, int speaker, int res1, int res2) {
            db_configs::DBTalkNode n;
            n.set_talknodeid(id);
            n.set_type(type);
            n.set_stringparam1(p1);
            n.set_stringparam2("Words of " + std::to_string(id));
            n.set_talkbgres(bg);
            n.set_speaker(speaker);
            n.set_resid1(res1);
            n.set_resid2(res2);
            package.builder.add(config::ConfigFile::talk_node_config, n);
        };
        row(31, 1, "", "", 0, 0, 0);
        row(32, 1, "The night falls.", "textures/story/night", 0, 0, 0);
        row(33, 2, "1", "", 1, 1, 30020);
        row(34, 2, "Consort Li", "", 2, 1, 30020);
        // Two pictures with different names make it visible which resource ended up on which side.
        // The left one is reached through the player's own resource id, not through the 1 written
        // in the node.
        for (auto [res, img] : {std::pair{30010, "own"}, std::pair{30020, "li"}}) {
            db_configs::hero_res_config pic;
            pic.set_resid(res);
            pic.set_battleimg(std::string("battle/") + img);
            package.builder.add(config::ConfigFile::hero_res_config, pic);
        }
        StoryTest::SetUp();
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroResConfig>(),
                                                  true);
    }
};

TEST_F(TalkPicturesTest, NarrationShowsItsPictureAndDialogueItsCharacters) {
    int calls = 0;
    ASSERT_TRUE(offer(8, &calls));
    frame();
    auto* talk = open<features::guide::NpcTalkPopup>(features::guide::NpcTalkPopup::kPath);
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(log.contains("Background res is null : 31"));
    // Node 31 has neither a first text nor a background. It logs this and passes without a tap,
    // within the half second waited here, so an empty node cannot block the talk.
    frames(5);
    ASSERT_EQ(talk->nodeIndex(), 1) << "the empty narration passed by itself";
    EXPECT_EQ(talk->centrePicture(), "textures/story/night");
    ASSERT_NE(talk->group(1), nullptr);
    EXPECT_TRUE(talk->group(1)->activeSelf());
    EXPECT_FALSE(talk->group(2)->activeSelf()) << "one group per node type";

    talk->OnClickNext();
    ASSERT_EQ(talk->nodeIndex(), 2);
    EXPECT_TRUE(talk->group(2)->activeSelf());
    // These references are kept across the next tap on purpose: the same two bodies serve both
    // dialogue nodes, so later checks see their updated state.
    const features::guide::TalkBody& left = talk->leftBody();
    const features::guide::TalkBody& right = talk->rightBody();
    // A resource id of 1 is a placeholder that is resolved to the player's own resource before the
    // picture is looked up.
    EXPECT_EQ(left.resId(), app::PlayerData::Instance().getPlayerResId()) << "resource 1 is the player's own";
    EXPECT_EQ(left.picture(), "textures/heros/battle/own");
    EXPECT_EQ(right.picture(), "textures/heros/battle/li");
    EXPECT_EQ(left.go()->getComponent<gui::UIWidget>()->depth(), 1) << "the speaker in front";
    EXPECT_EQ(right.go()->getComponent<gui::UIWidget>()->depth(), -11);
    EXPECT_FLOAT_EQ(right.go()->transform().localScale().x, -1.0f) << "30020 with style 0 is mirrored";
    EXPECT_FLOAT_EQ(left.go()->transform().localScale().x, 1.0f);
    EXPECT_EQ(talk->speaker(), "Yu Zhu");

    // The same left resource again: neither reloaded nor moved.
    left.go()->transform().setLocalPosition({1, 2, 3});
    talk->OnClickNext();
    ASSERT_EQ(talk->nodeIndex(), 3);
    EXPECT_EQ(left.go()->transform().localPosition(), (engine::Vec3{1, 2, 3}));
    // Only the depths trade places when the other character speaks: the listener drops to -11 and
    // the speaker rises to 1.
    EXPECT_EQ(left.go()->getComponent<gui::UIWidget>()->depth(), -11);
    EXPECT_EQ(right.go()->getComponent<gui::UIWidget>()->depth(), 1);
    talk->OnClickNext();
    frame();
    EXPECT_EQ(calls, 1);
}

// Style 1 normally means mirrored and 0 not mirrored; for resource 30020 the two are swapped. Both
// styles are checked for both kinds, so a rule that mirrored 30020 regardless of style would fail.
TEST(TalkBodies, ResourceThirtyThousandTwentyFlipsItsStyle) {
    EXPECT_TRUE(features::guide::TalkBody::mirrored(30020, 0));
    EXPECT_FALSE(features::guide::TalkBody::mirrored(30020, 1));
    EXPECT_TRUE(features::guide::TalkBody::mirrored(1001, 1));
    EXPECT_FALSE(features::guide::TalkBody::mirrored(1001, 0));
}

// Checks the entrance table without any screen. Cell indexes start at 0, and the end position is
// where the cell rests; a slide also has a start position, while other entrances take place at the
// resting point.
TEST(ComicLayouts, EachLayoutHasItsOwnEntrances) {
    struct Case {
        int layout, index;
        bool slide;
        engine::Vec3 from, to;
        double seconds;
    };
    const Case cases[] = {
        {1, 0, true, {0, -250, 0}, {0, 320, 0}, 0.3},     {1, 2, true, {500, -12, 0}, {151, -12, 0}, 0.2},
        {1, 3, false, {}, {0, -330, 0}, 0.2},             {2, 1, true, {640, 126, 0}, {0, 126, 0}, 0.3},
        {2, 3, false, {}, {0, -377, 0}, 0.3},             {3, 0, true, {0, 630, 0}, {0, 330, 0}, 0.3},
        {3, 1, false, {}, {-203, -15, 0}, 0.3},           {3, 2, false, {}, {125, -15, 0}, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + "/" + std::to_string(c.index));
        auto in = features::guide::ComicTPL::entrance(c.layout, c.index);
        ASSERT_TRUE(in);
        EXPECT_EQ(in->slide, c.slide);
        // Rows that do not slide leave their start at the default, so it carries no meaning and is
        // not compared.
        if (c.slide) {
            EXPECT_EQ(in->from, c.from);
        }
        EXPECT_EQ(in->to, c.to);
        EXPECT_DOUBLE_EQ(in->seconds, c.seconds);
    }
    // Layout 1 has entrances for indexes 0 to 3. Outside the table the result is empty, so a
    // caller has to test it before reading the positions.
    EXPECT_FALSE(features::guide::ComicTPL::entrance(1, 4)) << "a fifth cell has no entrance";
    EXPECT_FALSE(features::guide::ComicTPL::entrance(4, 0));
}

TEST_F(StoryTest, ComicOneReleasesItsTriggerWithoutBeingRecorded) {
    int calls = 0;
    ASSERT_TRUE(offer(9, &calls));
    frame();
    auto* comicScreen =
        open<features::guide::StoryComicPopup>(features::guide::StoryComicPopup::kPath);
    ASSERT_NE(comicScreen, nullptr);
    // Ends the comic directly instead of tapping through it. The callback count is checked with no
    // frame in between, so the release happens within End() itself; no talk exists on stage 9 to
    // delay it.
    comicScreen->End();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(StoryManager::Instance().InStory()) << "the back key and later stories are free";
    EXPECT_TRUE(seen().empty());
}

TEST_F(StoryTest, CuttingTheFirstBattleDropsTheContinuation) {
    int calls = 0;
    ASSERT_TRUE(offer(1, &calls));
    frame();
    // Being cut differs from ending: the screen closes and the manager becomes free, but the
    // callback is dropped and neither comic 2 nor talk 3 is recorded, so both could still play
    // later.
    core::MsgManager::Instance().SendMsg(core::MsgID::CUT_FIRST_BATTLE, core::Bundle::create());
    frame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(StoryManager::Instance().InStory());
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(manager().currentPopup(), nullptr);
}

TEST_F(StoryTest, TheComicAndTheTalkHoldTheBannerLanesUnderTheirKeys) {
    std::vector<std::string> holds;
    ui::BroadcastLaneHooks lanes;
    lanes.holdSystemLane = [&](const std::string& key, bool enable) {
        holds.push_back(key + (enable ? "+" : "-"));
    };
    // The hooks must be in place before the offer, because the comic takes its hold when it opens;
    // installed later, the first "StoryComic-" would be missing from the list.
    ui::PanelManager::setBroadcastLanes(lanes);
    int calls = 0;
    ASSERT_TRUE(offer(1, &calls));
    frame();
    open<features::guide::StoryComicPopup>(features::guide::StoryComicPopup::kPath)->End();
    frame();
    open<features::guide::NpcTalkPopup>(features::guide::NpcTalkPopup::kPath)->CompleteStory();
    frame();
    // A minus is the lane being switched off when a screen opens, a plus its return when the
    // screen closes. The comic gives back its hold before the talk takes its own, and separate
    // keys keep one from releasing the other.
    EXPECT_EQ(holds, (std::vector<std::string>{"StoryComic-", "StoryComic+", "NpcTalk-", "NpcTalk+"}));
}

TEST_F(StoryTest, TheTalkMaskHeightFollowsTheScreen) {
    EXPECT_EQ(features::guide::NpcTalkPopup::maskHeightFor(1136), 238);
    // One unit less screen height lowers the mask from 238 to 237, while a height of 0 still
    // yields 150, so the result does not shrink to nothing on a very small value.
    EXPECT_EQ(features::guide::NpcTalkPopup::maskHeightFor(1135), 237);
    EXPECT_EQ(features::guide::NpcTalkPopup::maskHeightFor(0), 150);
}

// Tests of the story review. It calls start() itself and skips the base SetUp, so the stage comics
// and talks of StoryTest are not present and their ids cannot mix with the chapter items.
class StoryReviewTest : public StoryTest {
protected:
    // Chapter 1 holds items A to D (stories 11 to 14; 11 a comic, 12 a talk); chapter 2 holds
    // E; chapter 3 holds F.
    void SetUp() override {
        addChapter(1, {1, 2, 3, 4});
        addChapter(2, {5});
        addChapter(3, {6});
        // Item i refers to story 10 + i and takes the i-th letter as its title: item 1 is "A" with
        // story 11, item 6 is "F" with story 16. Item ids and story ids differ, so confusing the
        // two shows up in the tests.
        for (int i : {1, 2, 3, 4, 5, 6}) {
            db_configs::story_review_item_config item;
            item.set_itmeid(i);
            item.set_storyid(10 + i);
            item.set_title(std::string(1, static_cast<char>('A' + i - 1)));
            item.set_itemcolor(i == 1 ? -1 : 0);
            package.builder.add(config::ConfigFile::story_review_item_config, item);
        }
        // Trigger type 99 is not the type offer() asks for, so entering a stage cannot start these
        // two. They run when a review row is clicked.
        comic(11, 99, 0, {1});
        tpl(1, 1, {1});
        db_configs::DBComicCell cell;
        cell.set_comiccell(1);
        cell.set_content("again");
        package.builder.add(config::ConfigFile::comic_cell, cell);
        talk(12, 99, 0, {1});
        node(1, 2, "1", "Again.", 0);
        start();
    }
    void addChapter(int id, std::initializer_list<int> items) {
        db_configs::story_review_config chapter;
        chapter.set_chapterid(id);
        chapter.set_name("Chapter " + std::to_string(id));
        for (int i : items) chapter.add_storylist(i);
        package.builder.add(config::ConfigFile::story_review_config, chapter);
    }
    // Packs a list into one string: title, then "+" for open or "-" for locked, then "n" for new.
    // "B+n" is item B, open and new, and the order of the string is the order of the rows.
    static std::string titles(const std::vector<features::guide::StoryReviewPopup::Entry>& items) {
        std::string out;
        for (const auto& i : items) out += i.data.Title + (i.unlocked ? "+" : "-") + (i.isNew ? "n" : "");
        return out;
    }
    features::guide::StoryReviewPopup* openReview(int lastStage, core::BundlePtr bundle = nullptr) {
        // Set before the popup is shown, since the last stage decides which chapter counts as the
        // highest open one: 101 gives chapter 1, 102 gives 2 and 103 gives 3.
        features::guide::guideServices().lastNormalStageId = [lastStage] { return lastStage; };
        manager().ShowPopup(features::guide::StoryReviewPopup::kPath, std::move(bundle));
        frame();
        return open<features::guide::StoryReviewPopup>(features::guide::StoryReviewPopup::kPath);
    }
};

TEST_F(StoryReviewTest, TheLockRuleOpensUpToTheLastSeenStoryAndMarksItNew) {
    // B is the second item. A, before it, opens although its own story was not seen, while C and D
    // come after the last seen item and stay locked.
    StoryManager::Instance().CompleteId(12);  // only B seen
    EXPECT_EQ(titles(features::guide::StoryReviewPopup::chapterItems(1, 1)), "A+B+nC-D-")
        << "in the highest chapter everything up to the last seen item is open and that item is "
           "new; unlocked first, the comic A before the talk B";
    EXPECT_EQ(titles(features::guide::StoryReviewPopup::chapterItems(1, 2)), "A+B+C+D+")
        << "below the highest chapter everything is open, unseen stories too";
    EXPECT_EQ(features::guide::StoryReviewPopup::highestChapter(103), 3);
    EXPECT_EQ(features::guide::StoryReviewPopup::highestChapter(-1), 1)
        << "no open stage still shows chapter 1";

    // Pairs of item colour and frame index. Values from 0 to 6 pass through, -1 falls back to 4,
    // and 9 is limited to 6, so an odd value in the config still leads to an existing frame.
    const std::pair<int, int> frames[] = {{-1, 4}, {0, 0}, {1, 1}, {5, 5}, {6, 6}, {9, 6}};
    for (auto [colour, frame] : frames)
        EXPECT_EQ(features::guide::StoryReviewPopup::frameColour(colour), frame);
    EXPECT_EQ(features::guide::ReviewItemIcon::picturesOf(4).first, "card_frame_purple");
    EXPECT_EQ(features::guide::ReviewItemIcon::picturesOf(6).second, "card_bg_orange");
    EXPECT_EQ(features::guide::ReviewItemIcon::framePathOf("card_frame_gray"),
              "textures/icons/item/frame/card_frame_gray_s.png");
}

// Walks through the chapters with 2 as the highest open one and chapter 3 present but closed,
// which gives both ends of the range a boundary to stop at.
TEST_F(StoryReviewTest, IconsArrowsAndPooledRowsFollowTheOpenChapters) {
    StoryManager::Instance().CompleteId(11);
    features::guide::StoryReviewPopup* review = openReview(102);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->CurrentItem(), 1) << "without a chapter the first one shows";
    EXPECT_EQ(review->highest(), 2);
    for (int chapter : {1, 2, 3}) {
        SCOPED_TRACE(chapter);
        features::guide::StoryChapterIcon* icon = review->chapterIcon(chapter);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->selected(), chapter == 1);
        // Icons sit 110 apart starting at 0, so chapter 3 is at 220. It is laid out like the
        // others and differs just in its disabled button.
        EXPECT_FLOAT_EQ(icon->transform().localPosition().x, (chapter - 1) * 110.0f);
        EXPECT_EQ(icon->gameObject()->getComponent<gui::UIButton>()->isEnabled(), chapter <= 2);
    }
    ASSERT_EQ(review->shownRows().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(review->shownRows()[k]->transform().localPosition().y, -130.0f * k);
    EXPECT_EQ(review->shownRows()[0]->data().Title, "A");
    EXPECT_FALSE(review->shownRows()[0]->IsLock());

    // The argument gives the direction: false goes back and true goes forward. At either end the
    // call leaves the current chapter as it is instead of wrapping around.
    review->selectItem(false);
    EXPECT_EQ(review->CurrentItem(), 1) << "nothing before chapter 1";
    review->selectItem(true);
    EXPECT_EQ(review->CurrentItem(), 2);
    // Chapter 2 has one item, so of the four rows made for chapter 1 one is filled again and three
    // stay in the pool. The pool count covers shown and hidden rows together.
    EXPECT_EQ(review->shownRows().size(), 1u);
    EXPECT_EQ(review->pooledRows(), 4u) << "the rows are reused; three wait hidden";
    EXPECT_TRUE(review->shownRows()[0]->IsLock()) << "E is not seen in the highest chapter";
    review->selectItem(true);
    EXPECT_EQ(review->CurrentItem(), 2) << "nothing past the highest open chapter";
    // The result says whether the click changed the chapter. Clicking the shown one returns false,
    // while going back to chapter 1 returns true and moves the selection mark with it.
    EXPECT_FALSE(review->OnIconItemClick(*review->chapterIcon(2), true)) << "already shown";
    EXPECT_TRUE(review->OnIconItemClick(*review->chapterIcon(1), true));
    EXPECT_TRUE(review->chapterIcon(1)->selected());
    EXPECT_FALSE(review->chapterIcon(2)->selected());
}

TEST_F(StoryReviewTest, AReviewButtonReplaysItsComicOrTalkOnlyWhenUnlocked) {
    StoryManager::Instance().CompleteId(12);
    // The bundle is built by a lambda that is called on the spot. It names chapter 1 explicitly,
    // and stage 101 makes that the highest chapter too, so the lock rule applies to its items.
    features::guide::StoryReviewPopup* review = openReview(101, [] {
        auto b = core::Bundle::create();
        b->setValue("chapterId", 1);
        return b;
    }());
    ASSERT_NE(review, nullptr);
    // The order: A (the comic, open before the seen B), B (the talk, new), then C and D locked.
    ASSERT_EQ(review->shownRows().size(), 4u);
    features::guide::ReviewItem* comicRow = review->shownRows()[0].get();
    features::guide::ReviewItem* talkRow = review->shownRows()[1].get();
    features::guide::ReviewItem* lockedRow = review->shownRows()[2].get();
    EXPECT_TRUE(talkRow->IsNew());
    EXPECT_TRUE(lockedRow->IsLock());
    // The click is followed by a frame so that a popup opened by mistake would have had time to
    // replace the review before the check.
    lockedRow->OnClickReview();
    frame();
    EXPECT_EQ(open<features::guide::StoryReviewPopup>(features::guide::StoryReviewPopup::kPath),
              review)
        << "a locked story opens nothing";
    // Story 11 was not seen but is open because it precedes the seen story 12. Its button depends
    // on the lock alone, so the comic opens.
    comicRow->OnClickReview();
    frame();
    EXPECT_EQ(manager().mCurPopupPath(), "panels/StoryComicPopup");
}

}  // namespace

namespace {

class FirstSkipTest : public StoryTest {};

TEST_F(FirstSkipTest, TheSkipEndsTheBattleThenCutsTheStoryAndTheBattleGuide) {
    std::vector<std::string> posted;
    // Declared after posted and therefore destroyed before it; the handlers registered below write
    // into posted by reference.
    engine::Subscriptions subs;
    // Turns each message into a short text, so a single list shows order and contents together.
    // The " ani" suffix appears just when that flag is set, and its absence in the expected "end
    // jump 7" checks that it is false.
    subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_END, [&](int32_t, const core::BundlePtr& b) {
        posted.push_back("end jump " + std::to_string(b->getValue<int>("jump")) +
                         (b->getValue<bool>("ani") ? " ani" : ""));
    });
    subs += core::MsgManager::Instance().subscribe(
        core::MsgID::CUT_FIRST_BATTLE, [&](int32_t, const core::BundlePtr&) { posted.push_back("cut"); });

    features::guide::FirstSkipMnager* skip = features::guide::FirstSkipMnager::Instance();
    ASSERT_NE(skip, nullptr);
    skip->SetSkipVisible(true);
    skip->ClearFirstBattle();
    EXPECT_FALSE(skip->visible());
    EXPECT_TRUE(posted.empty()) << "outside a battle the skip only hides";

    bool inBattle = true;
    // The hook reads the local flag by reference. From here on the skip takes the battle path, in
    // contrast to the call above, which found no battle and posted nothing.
    features::guide::guideServices().inBattle = [&inBattle] { return inBattle; };
    int calls = 0;
    ASSERT_TRUE(offer(1, &calls));  // the comic of the first battle is open
    frame();
    skip->SetSkipVisible(true);
    // The click goes through the button instead of calling ClearFirstBattle() directly, so the
    // button's wiring is tested as well.
    engine::deliver(*skip->button(), engine::Message::click());
    frames(3);
    // The battle has to end before the cut is sent. The few frames before this check leave time
    // for both messages and for the open comic to close.
    EXPECT_EQ(posted, (std::vector<std::string>{"end jump 7", "cut"}));
    EXPECT_FALSE(skip->visible());
    EXPECT_EQ(calls, 0) << "the comic's continuation never runs";
    EXPECT_FALSE(StoryManager::Instance().InStory());
}

}  // namespace

namespace {

// The assistant figure: a touch plays its area's pose once, hiding the pose on show, and the
// idle loop returns after the clip of the pose last touched.
class AssistantTest : public guidetest::GuideFixture {
protected:
    void SetUp() override { start(); }
    // The creator builds the figure during the frame, so its depth is set before that and the
    // assistant is asked for afterwards; asking earlier would find no finished figure.
    features::guide::Assistant* make() {
        auto* creator = engine::GameObject::create("Carrier", sceneRoot)
                            ->addComponent<features::guide::AssistantCreator>();
        creator->depth = 7;
        frame();
        return creator->assistant();
    }
    // A pose object that does not exist counts as not shown, so a positive check proves both that
    // it was created and that it is active.
    static bool shown(features::guide::Assistant& a, const char* pose) {
        engine::GameObject* go = a.gameObject()->transform().find(pose) ? a.gameObject()->transform().find(pose)->gameObject() : nullptr;
        return go && go->activeSelf();
    }
    // Expects the name to exist below the figure, since the result of the search is used without a
    // test. Pass one of the figure's touch areas.
    static engine::GameObject* area(features::guide::Assistant& a, const char* name) {
        return a.gameObject()->transform().find(name)->gameObject();
    }
};

TEST_F(AssistantTest, ATouchPlaysItsPoseOnceAndTheIdleLoopReturnsAfterTheLastClip) {
    features::guide::Assistant* assistant = make();
    ASSERT_NE(assistant, nullptr);
    frame();
    using Pose = features::guide::Assistant::AnimationIndex;
    EXPECT_EQ(assistant->current(), Pose::Idle);
    EXPECT_TRUE(shown(*assistant, "Idle"));

    assistant->onPlay(area(*assistant, "HeadArea"));
    EXPECT_EQ(assistant->current(), Pose::Head);
    EXPECT_FALSE(shown(*assistant, "Idle"));
    EXPECT_TRUE(shown(*assistant, "Head"));
    frames(5);  // 0.5 s of the head's 1.2 s
    assistant->onPlay(area(*assistant, "ChestArea"));
    EXPECT_FALSE(shown(*assistant, "Head"));
    EXPECT_TRUE(shown(*assistant, "Chest"));
    // The head was touched at 0 s and would end at 1.2 s; the chest was touched at 0.5 s and ends
    // at 1.5 s. This check falls at 1.4 s, so a leftover timer of the head would already have
    // brought back the idle pose.
    frames(9);  // 0.9 s: the head's clip would have ended, the chest's 1.0 s has not
    EXPECT_EQ(assistant->current(), Pose::Chest);
    // Two more frames reach 1.1 s after the chest touch, past its 1.0 s clip, and the idle loop
    // takes over.
    frames(2);
    EXPECT_EQ(assistant->current(), Pose::Idle);
    EXPECT_TRUE(shown(*assistant, "Idle"));
    EXPECT_FALSE(shown(*assistant, "Chest"));

    // The figure's own object matches no area name, so the call leaves the current pose alone.
    assistant->onPlay(assistant->gameObject());  // not a touch area
    EXPECT_EQ(assistant->current(), Pose::Idle);
    // The value becomes the z of the touch area's collider centre, and a negative one is taken
    // over unchanged.
    assistant->ColliderDepth(-3);
    EXPECT_FLOAT_EQ(area(*assistant, "LegArea")->getComponent<engine::BoxCollider>()->center().z, -3.0f);
}

}  // namespace
