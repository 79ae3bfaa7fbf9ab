// The story: for one trigger its comic, then its talk, each once; the callback once at the end;
// the comic one cell a tap; the talk's stay gating and title card; the review's lock rule.
#include <gtest/gtest.h>

#include "core/back_key_manager.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "features/guide/first_skip.h"
#include "features/guide/guide_services.h"
#include "features/guide/story_manager.h"
#include "features/guide/story_screens.h"
#include "tests/features/guide/guide_fixture.h"

namespace {

using guide::StoryManager;
using guide::eStoryTrigger;

class StoryTest : public guidetest::GuideFixture {
protected:
    // Comic 2 (two pages of two cells, then a page of unknown layout and a missing cell) and
    // talk 3 (a dialogue with a 1.5 s stay) play on entering stage 1; comic 1 plays on stage 9;
    // the repeatable talk 300201 on stage 5.
    void SetUp() override {
        comic(2, 1, 1, {1, 2, 3});
        comic(1, 1, 9, {1});
        tpl(1, 1, {1, 2});
        tpl(2, 3, {3, 4, 99});  // cell 99 has no record
        tpl(3, 7, {1});         // no such layout
        for (int id : {1, 2, 3, 4}) {
            db_configs::DBComicCell cell;
            cell.set_comiccell(id);
            cell.set_content("cell " + std::to_string(id));
            package.builder.add(config::ConfigFile::comic_cell, cell);
        }
        talk(3, 1, 1, {1, 2});
        talk(300201, 1, 5, {1});
        node(1, 2, "1", "Welcome, {0}.", 1500);
        node(2, 0, "Chapter One", "The gate", 0);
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
    void tpl(int id, int layout, std::vector<int> cells) {
        db_configs::DBComicTpl row;
        row.set_tplid(id);
        row.set_tpltype(layout);
        for (int c : cells) row.add_cellid(c);
        package.builder.add(config::ConfigFile::comic_TPL, row);
    }
    void talk(int id, int type, int value, std::vector<int> nodes) {
        db_configs::talk_config row;
        row.set_talkid(id);
        row.set_triggertype(type);
        row.set_triggervalue(value);
        for (int n : nodes) row.add_externparam(n);
        package.builder.add(config::ConfigFile::talk_config, row);
    }
    void node(int id, int type, std::string p1, std::string p2, int stayMs) {
        db_configs::DBTalkNode row;
        row.set_talknodeid(id);
        row.set_type(type);
        row.set_stringparam1(p1);
        row.set_stringparam2(p2);
        row.set_staytime(stayMs);
        package.builder.add(config::ConfigFile::talk_node_config, row);
    }

    bool offer(int stage, int* calls) {
        return StoryManager::Instance().TryToTrigger(
            {eStoryTrigger::ENTER_STAGE, stage, [calls] { ++*calls; }});
    }

    std::vector<int> seen() const {
        const auto& list = StoryManager::Instance().storyRecord().story_list();
        return {list.begin(), list.end()};
    }
};

TEST_F(StoryTest, ATriggerPlaysItsComicThenItsTalkAndCallsBackOnceAtTheEnd) {
    int calls = 0;
    ASSERT_TRUE(offer(1, &calls));
    frame();
    auto* comicScreen = open<guide::StoryComicPopup>(guide::StoryComicPopup::kPath);
    ASSERT_NE(comicScreen, nullptr);
    EXPECT_TRUE(StoryManager::Instance().InStory());
    EXPECT_TRUE(core::BackKeyManager::Instance().lockBack());

    // Two pages: two cells, then the two cells that have records; the page of unknown layout
    // and the missing cell are logged and skipped.
    EXPECT_EQ(comicScreen->cells().size(), 4u);
    EXPECT_TRUE(log.contains("comic page of unknown layout, skipped : 3 layout 7"));
    EXPECT_TRUE(log.contains("comic cell not found, skipped : 99"));
    for (int tap = 1; tap <= 4; ++tap) {
        comicScreen->OnClickNext();
        EXPECT_EQ(comicScreen->shownCells(), tap);
        EXPECT_EQ(comicScreen->shareVisible(), tap == 2 || tap == 4) << "the last cell of a page";
    }
    EXPECT_EQ(calls, 0);
    comicScreen->OnClickNext();  // the fifth tap ends the comic
    frame();
    EXPECT_EQ(seen(), (std::vector<int>{2}));
    auto* talkScreen = open<guide::NpcTalkPopup>(guide::NpcTalkPopup::kPath);
    ASSERT_NE(talkScreen, nullptr) << "the talk follows the comic";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(StoryManager::Instance().InStory());

    // The dialogue names the role; a tap within its 1.5 s stay does nothing.
    EXPECT_EQ(talkScreen->speaker(), "Yu Zhu");
    EXPECT_EQ(talkScreen->words(), "Welcome, Yu Zhu.");
    frames(10);
    talkScreen->OnClickNext();
    EXPECT_EQ(talkScreen->nodeIndex(), 0);
    frames(6);
    talkScreen->OnClickNext();
    EXPECT_EQ(talkScreen->nodeIndex(), 1) << "the title card";
    EXPECT_FALSE(talkScreen->canNext());
    talkScreen->OnClickNext();
    EXPECT_EQ(talkScreen->nodeIndex(), 1) << "a title card waits for its timeline";
    frames(51);  // it passes by itself at 5 s and the talk ends
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(StoryManager::Instance().InStory());
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());

    EXPECT_FALSE(offer(1, &calls)) << "seen stories do not play again";
    EXPECT_EQ(calls, 2) << "the callback runs at once";
}

TEST_F(StoryTest, ABusyManagerRefusesAndTheCallbackMayOfferAgain) {
    int first = 0, second = 0;
    ASSERT_TRUE(offer(1, &first));
    EXPECT_FALSE(offer(5, &second));
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(log.contains("Current trigger has data."));

    // The trigger is released before its callback runs, so the callback can offer another.
    bool reoffered = false;
    StoryManager::Instance().ClearTrigger();
    int third = 0;
    StoryManager::Instance().TryToTrigger({eStoryTrigger::ENTER_STAGE, 77, [&] {
                                               reoffered = offer(5, &third);
                                           }});
    EXPECT_TRUE(reoffered);
    EXPECT_TRUE(StoryManager::Instance().pendingTrigger());
}

TEST_F(StoryTest, TheRepeatableBandIsNeverRecorded) {
    StoryManager& stories = StoryManager::Instance();
    for (int id : {300200, 300201, 300298, 300299}) stories.CompleteId(id);
    EXPECT_EQ(seen(), (std::vector<int>{300200, 300299}));
    EXPECT_FALSE(stories.IsInRecord(300201));
}

TEST_F(StoryTest, ComicOneReleasesItsTriggerWithoutBeingRecorded) {
    int calls = 0;
    ASSERT_TRUE(offer(9, &calls));
    frame();
    auto* comicScreen = open<guide::StoryComicPopup>(guide::StoryComicPopup::kPath);
    ASSERT_NE(comicScreen, nullptr);
    comicScreen->End();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(StoryManager::Instance().InStory()) << "the back key and later stories are free";
    EXPECT_TRUE(seen().empty());
}

TEST_F(StoryTest, CuttingTheFirstBattleDropsTheContinuation) {
    int calls = 0;
    ASSERT_TRUE(offer(1, &calls));
    frame();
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
    ui::PanelManager::setBroadcastLanes(lanes);
    int calls = 0;
    ASSERT_TRUE(offer(1, &calls));
    frame();
    open<guide::StoryComicPopup>(guide::StoryComicPopup::kPath)->End();
    frame();
    open<guide::NpcTalkPopup>(guide::NpcTalkPopup::kPath)->CompleteStory();
    frame();
    EXPECT_EQ(holds, (std::vector<std::string>{"StoryComic-", "StoryComic+", "NpcTalk-", "NpcTalk+"}));
}

TEST_F(StoryTest, TheTalkMaskHeightFollowsTheScreen) {
    EXPECT_EQ(guide::NpcTalkPopup::maskHeightFor(1136), 238);
    EXPECT_EQ(guide::NpcTalkPopup::maskHeightFor(1135), 237);
    EXPECT_EQ(guide::NpcTalkPopup::maskHeightFor(0), 150);
}

class StoryReviewTest : public guidetest::GuideFixture {
protected:
    // Chapter 1 holds items A to D (stories 11 to 14; 11 a comic); chapter 2 holds E.
    void SetUp() override {
        db_configs::story_review_config chapter;
        chapter.set_chapterid(1);
        for (int i : {1, 2, 3, 4}) chapter.add_storylist(i);
        package.builder.add(config::ConfigFile::story_review_config, chapter);
        chapter.Clear();
        chapter.set_chapterid(2);
        chapter.add_storylist(5);
        package.builder.add(config::ConfigFile::story_review_config, chapter);
        for (int i : {1, 2, 3, 4, 5}) {
            db_configs::story_review_item_config item;
            item.set_itmeid(i);
            item.set_storyid(10 + i);
            item.set_title(std::string(1, static_cast<char>('A' + i - 1)));
            package.builder.add(config::ConfigFile::story_review_item_config, item);
        }
        db_configs::DBComicTrigger comic;
        comic.set_triggerid(11);
        comic.set_triggertype(99);
        package.builder.add(config::ConfigFile::comic_trigger, comic);
        start();
    }
};

TEST_F(StoryReviewTest, TheLockRuleTheArrowsAndTheFrames) {
    StoryManager::Instance().CompleteId(12);  // only B seen
    auto titles = [](const std::vector<guide::StoryReviewPopup::ReviewItem>& items) {
        std::string out;
        for (const auto& i : items) out += i.title + (i.unlocked ? "+" : "-") + (i.isNew ? "n" : "");
        return out;
    };
    EXPECT_EQ(titles(guide::StoryReviewPopup::chapterItems(1, 1)), "A+nB+C-D-")
        << "before the last seen item everything is open, and new when not seen";
    EXPECT_EQ(titles(guide::StoryReviewPopup::chapterItems(1, 2)), "A+B+C+D+");

    EXPECT_EQ(guide::StoryReviewPopup::highestChapter(103), 3);
    EXPECT_EQ(guide::StoryReviewPopup::highestChapter(-1), 1) << "no open stage still shows chapter 1";

    guide::guideServices().lastNormalStageId = [] { return 102; };
    manager().ShowPopup(guide::StoryReviewPopup::kPath);
    frame();
    auto* review = open<guide::StoryReviewPopup>(guide::StoryReviewPopup::kPath);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->chapter(), 2);
    EXPECT_TRUE(review->prevEnabled());
    EXPECT_FALSE(review->nextEnabled());
    review->OnClickPrev();
    EXPECT_EQ(review->chapter(), 1);
    EXPECT_FALSE(review->prevEnabled());
    EXPECT_TRUE(review->nextEnabled());

    const std::pair<int, int> frames[] = {{-1, 4}, {0, 0}, {1, 1}, {5, 5}, {6, 6}, {9, 6}};
    for (auto [colour, frame] : frames) EXPECT_EQ(guide::StoryReviewPopup::frameColour(colour), frame);
}

}  // namespace

namespace {

class FirstSkipTest : public StoryTest {};

TEST_F(FirstSkipTest, TheSkipEndsTheBattleThenCutsTheStoryAndTheBattleGuide) {
    std::vector<std::string> posted;
    engine::Subscriptions subs;
    subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_END, [&](int32_t, const core::BundlePtr& b) {
        posted.push_back("end jump " + std::to_string(b->getValue<int>("jump")) +
                         (b->getValue<bool>("ani") ? " ani" : ""));
    });
    subs += core::MsgManager::Instance().subscribe(
        core::MsgID::CUT_FIRST_BATTLE, [&](int32_t, const core::BundlePtr&) { posted.push_back("cut"); });

    guide::FirstSkipMnager* skip = guide::FirstSkipMnager::Instance();
    ASSERT_NE(skip, nullptr);
    skip->SetSkipVisible(true);
    skip->ClearFirstBattle();
    EXPECT_FALSE(skip->visible());
    EXPECT_TRUE(posted.empty()) << "outside a battle the skip only hides";

    bool inBattle = true;
    guide::guideServices().inBattle = [&inBattle] { return inBattle; };
    int calls = 0;
    ASSERT_TRUE(offer(1, &calls));  // the comic of the first battle is open
    frame();
    skip->SetSkipVisible(true);
    engine::deliver(*skip->button(), engine::Message::click());
    frames(3);
    EXPECT_EQ(posted, (std::vector<std::string>{"end jump 7", "cut"}));
    EXPECT_FALSE(skip->visible());
    EXPECT_EQ(calls, 0) << "the comic's continuation never runs";
    EXPECT_FALSE(StoryManager::Instance().InStory());
}

}  // namespace
