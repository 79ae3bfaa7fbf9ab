// The dot engine's rules over fake caches: the hero-information rule, the home-scene gate, the
// tab queries, the broadcast and its guide triggers, the experience books and a new login.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "fake_dot_sources.h"
#include "features/home/dot_calls.h"
#include "features/home/red_dot_manager.h"

namespace {

using features::home::HeroTeamType;
using features::home::RedDotManager;

// What the engine posted, in order: message ids, the "active" of dot messages, and guide
// triggers (with the "teampos" of the evolution trigger).
struct Posted {
    std::vector<int32_t> ids;
    std::vector<bool> teamDot;
    std::vector<int> triggers;
    std::vector<int> evoPositions;
};

class RedDotTest : public ::testing::Test {
protected:
    RedDotTest() {
        engine::resetAllServices();
        fake = std::make_shared<hometest::FakeDotSources>();
        RedDotManager::Instance().setSources(fake);
        core::MsgManager& bus = core::MsgManager::Instance();
        for (int32_t id : {core::MsgID::HEROTEAM_REDDOT, core::MsgID::BASE_UI_TEAM_DOT,
                           core::MsgID::GUIDE_TRIGGER}) {
            subs += bus.subscribe(id, [this](int32_t msg, const core::BundlePtr& b) {
                posted.ids.push_back(msg);
                if (msg == core::MsgID::BASE_UI_TEAM_DOT)
                    posted.teamDot.push_back(b->getValue<bool>("active"));
                if (msg == core::MsgID::GUIDE_TRIGGER) {
                    posted.triggers.push_back(b->getValue<int>("trigger"));
                    if (b->contains("teampos")) posted.evoPositions.push_back(b->getValue<int>("teampos"));
                }
            });
        }
    }
    ~RedDotTest() override {
        subs.reset();
        engine::resetAllServices();
    }

    // One hero of id 1000 + pack position at each given team index.
    void teamOf(int count, int heroLevel = 10) {
        for (int i = 0; i < count; ++i) {
            fake->team[i] = i + 1;
            fake->heroes[i + 1] = {1000 + i, heroLevel, 0};
            fake->records[1000 + i] = {};
        }
    }
    RedDotManager& dots() { return RedDotManager::Instance(); }
    std::map<std::string, bool> infos(int pos) { return dots().getStatusByTeam(pos).mDicHeroInfos; }

    std::shared_ptr<hometest::FakeDotSources> fake;
    Posted posted;
    engine::Subscriptions subs;
    engine::LogCapture log;
};

// One case of the hero-information rule at a team position.
struct InfoCase {
    const char* name;
    int pos;
    int teamSize;
    int heroLevel;
    int playerLevel;
    int books;  // experience-book 21401 count (500 each)
    std::int64_t silver;
    int souls;
    int extraOwned;
    bool canChange, canUp, canEvo;
};

class HeroInfoRule : public RedDotTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(HeroInfoRule, GivesTheCaseFlags) {
    const InfoCase& c = GetParam();
    teamOf(c.teamSize, c.heroLevel);
    fake->extraOwned = c.extraOwned;
    fake->level = c.playerLevel;
    fake->silver = c.silver;
    fake->levelExp[c.heroLevel + 1] = 1000;
    fake->items[21401] = c.books;
    fake->unlock["TeamPos_Pos" + std::to_string(c.pos + 1)] = 20;
    // Every team hero can evolve into the next id for 5 souls of 77, level 10 and 3000 silver.
    for (auto& [id, record] : fake->records) record = {id + 1, 77, 5, 3000, 10};
    fake->souls[77] = c.souls;
    dots().calExpBook();

    const std::map<std::string, bool> dic = infos(c.pos);
    ASSERT_EQ(dic.size(), 3u) << log.text();
    EXPECT_EQ(dic.at("canChange"), c.canChange);
    EXPECT_EQ(dic.at("canUp"), c.canUp);
    EXPECT_EQ(dic.at("canEvo"), c.canEvo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeroInfoRule,
    ::testing::Values(
        // Position 0 never levels up, whatever books are held.
        InfoCase{"LeadNeverLevelsUp", 0, 2, 10, 30, 10, 0, 0, 0, false, false, false},
        InfoCase{"BooksEnoughLevelsUp", 1, 2, 10, 30, 2, 0, 0, 0, false, true, false},
        InfoCase{"BooksShortOfTheStep", 1, 2, 10, 30, 1, 0, 0, 0, false, false, false},
        InfoCase{"HeroAtPlayerLevelStays", 1, 2, 30, 30, 10, 0, 0, 0, false, false, false},
        // Silver equal to the cost is not enough; one more is.
        InfoCase{"SilverEqualNoEvolution", 1, 2, 10, 30, 0, 3000, 5, 0, false, false, false},
        InfoCase{"SilverAboveEvolves", 1, 2, 10, 30, 0, 3001, 5, 0, false, false, true},
        InfoCase{"SoulsShortNoEvolution", 1, 2, 10, 30, 0, 9999, 4, 0, false, false, false},
        InfoCase{"BelowEvolutionLevel", 1, 2, 9, 30, 0, 9999, 5, 0, false, false, false},
        // An empty position: unlocked, and the player owns more heroes than its index.
        InfoCase{"EmptySlotHeroesEqualIndex", 3, 2, 10, 30, 0, 0, 0, 1, false, false, false},
        InfoCase{"EmptySlotOneMoreHero", 3, 2, 10, 30, 0, 0, 0, 2, true, false, false},
        InfoCase{"EmptySlotLocked", 3, 2, 10, 19, 0, 0, 0, 5, false, false, false}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

TEST_F(RedDotTest, MissingHeroOrRecordGivesAnEmptyDictionaryAndALogLine) {
    teamOf(3);
    fake->heroes.erase(2);         // team index 1 has no owned hero
    fake->records.erase(1002);     // team index 2's hero has no table record
    EXPECT_TRUE(infos(1).empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " the teamPos is Error : 1"));
    EXPECT_TRUE(infos(2).empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " the hero Id is Errow : 1002"));
    EXPECT_EQ(infos(0).size(), 3u);
}

TEST_F(RedDotTest, NoHeroTeamGivesEmptyDictionariesAndNoTriggers) {
    fake->heroTeam = false;
    dots().InitRedDot();
    for (int p = 0; p < 6; ++p) EXPECT_TRUE(infos(p).empty());
    EXPECT_TRUE(posted.triggers.empty());
    dots().onRefreshAll(true);
    EXPECT_TRUE(posted.ids.empty()) << "onRefreshAll needs both teams";
}

TEST_F(RedDotTest, RefreshAllOutsideTheHomeSceneChangesNothingUnlessForced) {
    teamOf(2);
    fake->unlock["TeamPos_Pos3"] = 1;
    fake->scene = "map_common_battle";
    dots().onRefreshAll(false);
    EXPECT_FALSE(dots().isInitDot());
    EXPECT_TRUE(posted.ids.empty());

    dots().onRefreshAll(true);
    EXPECT_TRUE(dots().isInitDot());
    EXPECT_EQ(dots().cachedCount(), 6u);
    // Broadcast: the team-dot change first, then the HUD's team dot.
    ASSERT_GE(posted.ids.size(), 2u);
    EXPECT_EQ(posted.ids[posted.ids.size() - 2], core::MsgID::HEROTEAM_REDDOT);
    EXPECT_EQ(posted.ids.back(), core::MsgID::BASE_UI_TEAM_DOT);
    EXPECT_EQ(posted.teamDot, std::vector<bool>{false});

    // A third owned hero and an open third slot light the team dot on the next refresh.
    fake->extraOwned = 1;
    fake->scene = "map_zhuye_01";
    dots().onRefreshAll(false);
    EXPECT_EQ(posted.teamDot, (std::vector<bool>{false, true}));
    EXPECT_TRUE(infos(2).at("canChange"));
}

TEST_F(RedDotTest, RecordStatusIsSetWhenBuiltAndKeptAfterwards) {
    teamOf(1);
    fake->extraOwned = 1;
    fake->unlock["TeamPos_Pos2"] = 1;
    EXPECT_TRUE(dots().getStatusByTeam(1).mStatus);
    fake->extraOwned = 0;
    dots().onRefreshInfo();
    EXPECT_FALSE(infos(1).at("canChange"));
    EXPECT_TRUE(dots().getStatusByTeam(1).mStatus);
}

TEST_F(RedDotTest, GuideTriggersArePostedInsideTheComputation) {
    teamOf(2);
    for (auto& [id, record] : fake->records) record = {id + 1, 77, 0, 0, 0};
    fake->silver = 1;
    infos(1);
    // The evolution trigger with its position, then the team-index trigger.
    EXPECT_EQ(posted.triggers, (std::vector<int>{101, 100}));
    EXPECT_EQ(posted.evoPositions, std::vector<int>{1});
}

TEST_F(RedDotTest, TabQueries) {
    teamOf(1);
    EXPECT_TRUE(dots().getTabRedDot(static_cast<HeroTeamType>(7)).empty());
    EXPECT_EQ(dots().cachedCount(), 6u) << "records are built even for an unknown tab";
    EXPECT_EQ(dots().getTabRedDot(HeroTeamType::XiLian), std::vector<bool>(6, false));
    fake->extraOwned = 1;
    fake->unlock["TeamPos_Pos2"] = 1;
    dots().onRefreshInfo();
    EXPECT_EQ(dots().getTabRedDot(HeroTeamType::Infos),
              (std::vector<bool>{false, true, false, false, false, false}));
    // Every built record holds the data of the four equipment parts (nothing to wear here).
    const auto* parts = dots().getEquipIndexData(0);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->size(), 4u);
    EXPECT_EQ(dots().getEquipIndexData(6), nullptr);
}

TEST_F(RedDotTest, TeamDotFollowsOnlyTheHeroInformation) {
    teamOf(6);
    dots().onRefreshEquip();
    dots().onRefreshJewel();
    dots().onRefreshXinji();
    dots().onRefreshAdvance();
    EXPECT_EQ(posted.teamDot, std::vector<bool>(4, false));
}

TEST_F(RedDotTest, ExperienceBooksSumInThirtyTwoBits) {
    fake->items = {{21401, 3}, {21402, 1}, {21403, 0}, {21404, 2}};
    dots().calExpBook();
    EXPECT_EQ(dots().allExps(), 3 * 500 + 2000 + 2 * 50000);
    // 50000 books of 50000 wrap as the 32-bit sum does.
    fake->items = {{21404, 50000}};
    dots().calExpBook();
    EXPECT_EQ(dots().allExps(), static_cast<int32_t>(static_cast<uint32_t>(50000u * 50000u)));
}

TEST_F(RedDotTest, ANewLoginStartsWithAnEmptyCache) {
    teamOf(2);
    dots().onRefreshAll(true);
    ASSERT_TRUE(dots().isInitDot());
    // Logout drops the player state; the next login makes a new one.
    app::PlayerData::clearInstance();
    app::PlayerData::Instance();
    EXPECT_EQ(dots().getTabRedDot(HeroTeamType::Infos).size(), 6u);
    EXPECT_FALSE(dots().isInitDot());
}

TEST_F(RedDotTest, SessionMomentsKeepTheHomeSceneGateOrForceIt) {
    teamOf(2);
    fake->scene = "map_common_battle";
    features::home::dots::afterRoleBase();
    features::home::dots::afterNumericalNotify();
    features::home::dots::afterBagNotify({});
    EXPECT_TRUE(posted.ids.empty());
    // A hero notice and a bag notice with souls force the recomputation.
    features::home::dots::afterHeroNotify();
    EXPECT_EQ(posted.teamDot.size(), 1u);
    features::home::dots::afterBagNotify({.soulEntries = 2});
    EXPECT_EQ(posted.teamDot.size(), 2u);
    // Family refreshes have no gate.
    features::home::dots::afterTeamChange();
    features::home::dots::afterWearEquip();
    EXPECT_EQ(posted.teamDot.size(), 5u);
}

}  // namespace

namespace {

// The awakening dots of team position 0 over fake caches: a hero of series 9 that can awaken,
// its positions 1 and 2, the record asking item 501 at position 1 and 502 at position 2 and two
// materials (souls of 3001, then item 601) for 5000 silver.
class AwakeningDots : public RedDotTest {
protected:
    AwakeningDots() {
        teamOf(1, 40);
        fake->records[1000].seriesId = 9;
        fake->unlock["HERO_AWAKE_LEVEL"] = 40;
        fake->awakening[1] = {true, 1, 0, {{1, false}, {2, false}}};
        fake->awakeRecords[9] = {5000, 3001, 10, 601, 2, {{1, 501}, {2, 502}}};
        fake->soulItems = {3001};
        fake->silver = 5000;
    }
    std::map<int, bool> advances() {
        dots().onRefreshAdvance();
        return dots().getStatusByTeam(0).mDicAdvances;
    }
    void wearAll() {
        for (auto& pos : fake->awakening[1].positions) pos.worn = true;
    }
};

TEST_F(AwakeningDots, TheFirstUnwornPositionDecidesOwnedAndComposable) {
    EXPECT_EQ(advances(), (std::map<int, bool>{{0, false}, {1, false}, {2, false}}));
    fake->items[501] = 1;
    EXPECT_EQ(advances(), (std::map<int, bool>{{0, true}, {1, false}, {2, false}}));
    // 501 composes from two 700s, which need no composing and are owned.
    fake->items.clear();
    fake->recipes[501] = {true, {{700, 2}, {0, 0}}};
    fake->recipes[700] = {false, {}};
    fake->items[700] = 1;
    EXPECT_EQ(advances(), (std::map<int, bool>{{0, false}, {1, false}, {2, true}}));
}

TEST_F(AwakeningDots, MaterialsCountWhenAtLeastTheNumberAskedIsHeld) {
    wearAll();
    fake->souls[3001] = 10;  // exactly the first material's count
    fake->items[601] = 2;    // exactly the second's
    EXPECT_TRUE(advances().at(1));
    fake->silver = 4999;
    EXPECT_FALSE(advances().at(1)) << "with a second material the silver is tested";
    fake->silver = 5000;
    fake->souls[3001] = 9;
    EXPECT_FALSE(advances().at(1));
    // Without a second material, the first decides and silver is not tested.
    fake->souls[3001] = 10;
    fake->awakeRecords[9].stuff2Id = 0;
    fake->silver = 0;
    EXPECT_TRUE(advances().at(1));
    // An unworn position keeps the materials dot off.
    fake->awakening[1].positions[1].worn = false;
    EXPECT_FALSE(advances().at(1));
}

TEST_F(AwakeningDots, GatesLeaveEveryKeyOff) {
    wearAll();
    fake->souls[3001] = 99;
    fake->items[601] = 99;
    ASSERT_TRUE(advances().at(1));
    const std::map<int, bool> off{{0, false}, {1, false}, {2, false}};
    fake->unlock["HERO_AWAKE_LEVEL"] = 41;
    EXPECT_EQ(advances(), off) << "below the awakening level";
    fake->unlock["HERO_AWAKE_LEVEL"] = 40;
    fake->awakening[1].canWaken = false;
    EXPECT_EQ(advances(), off);
    fake->awakening[1].canWaken = true;
    fake->awakeRecords.clear();
    EXPECT_EQ(advances(), off) << "no awakening record";
    EXPECT_EQ(dots().getStatusByTeam(3).mDicAdvances, off) << "an empty position";
}

TEST_F(AwakeningDots, ARecipeThatNeedsItselfIsRefusedWithoutEndlessRecursion) {
    fake->recipes[501] = {true, {{502, 1}}};
    fake->recipes[502] = {true, {{501, 1}}};
    EXPECT_FALSE(dots().onCheckZbCombine(501));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "needs itself"));
    // A recipe without ingredients to compose is composable; a missing recipe is not.
    fake->recipes[503] = {true, {{0, 0}}};
    EXPECT_TRUE(dots().onCheckZbCombine(503));
    EXPECT_FALSE(dots().onCheckZbCombine(504));
}

}  // namespace

namespace {

// The soul-combine dot: souls of 4001 make hero 2001 (series 20) from 10 souls.
class SoulCombineDot : public RedDotTest {
protected:
    SoulCombineDot() {
        subs += core::MsgManager::Instance().subscribe(
            core::MsgID::MAINMENU_HEROS_DOT, [this](int32_t, const core::BundlePtr& b) {
                heroDots.push_back(b->getValue<bool>("mainmenu"));
            });
        teamOf(1);
        fake->records[1000].seriesId = 10;
        fake->soulRecords[4001] = {2001, 10};
        fake->records[2001] = {.seriesId = 20};
    }
    std::vector<bool> heroDots;
};

struct SoulCase {
    const char* name;
    int souls;
    int series;    // of the hero the souls make
    bool petSoul;
    bool dot;
};

class SoulCombineCases : public SoulCombineDot, public ::testing::WithParamInterface<SoulCase> {};

TEST_P(SoulCombineCases, LightsOnlyForANewSeriesWithEnoughSouls) {
    const SoulCase& c = GetParam();
    fake->records[2001].seriesId = c.series;
    if (c.petSoul) fake->petSouls.insert(4001);
    fake->stacks = {{4001, c.souls}};
    dots().setSoulCombine();
    EXPECT_EQ(heroDots, std::vector<bool>{c.dot});
    EXPECT_EQ(dots().getSoulCombineState(), c.dot);
    EXPECT_EQ(std::count(posted.triggers.begin(), posted.triggers.end(), 38), c.dot ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoulCombineCases,
    ::testing::Values(SoulCase{"EnoughSoulsOfANewSeries", 10, 20, false, true},
                      SoulCase{"OneSoulShort", 9, 20, false, false},
                      SoulCase{"SeriesAlreadyOwned", 99, 10, false, false},
                      SoulCase{"Series3001NeverCounts", 99, 3001, false, false},
                      SoulCase{"Series3002NeverCounts", 99, 3002, false, false},
                      SoulCase{"PetSoulsAreSkipped", 99, 20, true, false}),
    [](const ::testing::TestParamInfo<SoulCase>& info) { return std::string(info.param.name); });

TEST_F(SoulCombineDot, ABadRowIsLoggedAndTheOtherStacksStillCount) {
    fake->stacks = {{4999, 50}, {4001, 10}};  // 4999 has no soul record
    dots().setSoulCombine();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " the soulId is Error : 4999"));
    EXPECT_EQ(heroDots, std::vector<bool>{true});
    fake->soulRecords[4999] = {7777, 1};  // its hero has no record
    fake->stacks = {{4999, 50}};
    dots().setSoulCombine();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " the heroId is Error : 7777"));
    EXPECT_EQ(heroDots, (std::vector<bool>{true, false}));
}

struct BagCase {
    const char* name;
    std::vector<int> bag;      // item ids of the bag's Item grids
    std::map<int, int> owned;  // item counts, worn ones included
    bool dot;
};

class BagDot : public RedDotTest, public ::testing::WithParamInterface<BagCase> {};

// Item 5001 is a box opened by key 6001; 5002 is a box opened by 6002; 7001 is no box.
TEST_P(BagDot, LightsForABoxWhoseOpenerIsOwned) {
    const BagCase& c = GetParam();
    std::vector<bool> bagDots;
    subs += core::MsgManager::Instance().subscribe(
        core::MsgID::BASE_UI_BAG_DOT,
        [&bagDots](int32_t, const core::BundlePtr& b) { bagDots.push_back(b->getValue<bool>("active")); });
    fake->boxes = {{5001, 6001}, {5002, 6002}};
    fake->bagItems = c.bag;
    fake->items = c.owned;
    dots().calcBagDotStatus();
    EXPECT_EQ(bagDots, std::vector<bool>{c.dot}) << "exactly one post per computation";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BagDot,
    ::testing::Values(BagCase{"EmptyBag", {}, {}, false},
                      BagCase{"BoxWithoutItsOpener", {5001}, {{6002, 3}}, false},
                      BagCase{"BoxWithItsOpener", {5001}, {{6001, 1}}, true},
                      BagCase{"SecondBoxOpens", {7001, 5001, 5002}, {{6002, 1}}, true},
                      // The opener counts even when it is no Item grid of the bag (a worn one).
                      BagCase{"OpenerNotInTheBagList", {5002}, {{6002, 1}}, true},
                      BagCase{"OnlyOtherItems", {7001, 6001}, {{6001, 5}}, false}),
    [](const ::testing::TestParamInfo<BagCase>& info) { return std::string(info.param.name); });

// The activity-driven dots over a fake registry: what each posts, as "active" or its own keys.
class ActivityDots : public RedDotTest {
protected:
    ActivityDots() {
        core::MsgManager& bus = core::MsgManager::Instance();
        for (int32_t id : {core::MsgID::BASE_UI_PVP_DOT, core::MsgID::BASE_UI_ACTIVE_DOT,
                           core::MsgID::PALACE_SHOW_RED_DOT, core::MsgID::PALACE_SHIQIN_RED_DOT,
                           core::MsgID::MAINMENU_FRIEND_DOT, core::MsgID::GUILD_BOSS_AWARD_DOT,
                           core::MsgID::GUILD_BOSS_FITHT_NUM_DOT}) {
            subs += bus.subscribe(id, [this](int32_t msg, const core::BundlePtr& b) {
                std::string line = std::to_string(msg);
                for (const char* key : {"active", "mainmenu", "guildAward", "guildFightNum"})
                    if (b->contains(key)) line += std::string(" ") + key + "=" + (b->getValue<bool>(key) ? "1" : "0");
                if (b->contains("DotType")) line += " DotType=" + std::to_string(b->getValue<int>("DotType"));
                lines.push_back(line);
            });
        }
        dots().requestBuyMoneyInfo = [this] { ++catRequests; };
    }
    void red(int activeId, int redPoint, int open = 1) { fake->actives[activeId] = {open, redPoint, redPoint}; }
    std::vector<std::string> lines;
    int catRequests = 0;
};

TEST_F(ActivityDots, PvpDotCountsEveryModeButTheImperialExam) {
    red(56, 3);  // imperial exam only
    dots().calcPvpDotStatus();
    fake->items[21706] = 2;  // plunder tokens, plunder closed for the player
    fake->openPvp.erase(2);
    dots().calcPvpDotStatus();
    EXPECT_EQ(dots().pvpDotStatus(2), 0);
    fake->openPvp.insert(2);
    EXPECT_EQ(dots().pvpDotStatus(2), 2);
    dots().calcPvpDotStatus();
    fake->items.clear();
    red(23, 1);  // arena
    dots().calcPvpDotStatus();
    EXPECT_EQ(lines, (std::vector<std::string>{"29 active=0", "29 active=0", "29 active=1", "29 active=1"}));
    EXPECT_EQ(dots().pvpDotStatus(9), 0) << "global single arena has no count";
}

TEST_F(ActivityDots, ActivityBattleDotTestsRecommendationsAndTheLuckyCat) {
    fake->battles = {3, 7};
    red(3, 1);
    fake->recommends[3] = {1, 1000};  // power 1000 recommended
    fake->maxPower = 999;
    dots().calcActiveBattleDotStatus();  // 3 falls short, 7 has no activity
    fake->maxPower = 1000;
    dots().calcActiveBattleDotStatus();
    fake->battles = {};
    red(29, 5);  // lucky cat
    fake->luckyCat = 5;
    dots().calcActiveBattleDotStatus();  // red point equal to the most lucky draws
    fake->luckyCat = 6;
    dots().calcActiveBattleDotStatus();
    EXPECT_EQ(lines, (std::vector<std::string>{"25 active=0", "25 active=1", "25 active=1", "25 active=0"}));
    EXPECT_EQ(catRequests, 0);
}

TEST_F(ActivityDots, LuckyCatInformationIsAskedOnceUntilItsAnswerOrAnError) {
    red(29, 5);
    dots().calcActiveBattleDotStatus();
    dots().calcActiveBattleDotStatus();
    EXPECT_EQ(catRequests, 1) << "a second dot while the answer is on its way asks nothing";
    EXPECT_EQ(lines, (std::vector<std::string>{"25 active=0", "25 active=0"}));
    features::home::dots::afterMoneyGoodsNotify();  // the answer came, without the information
    EXPECT_EQ(catRequests, 2);
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    dots().calcActiveBattleDotStatus();
    EXPECT_EQ(catRequests, 3);
    dots().calcActiveBattleDotStatus();
    EXPECT_EQ(catRequests, 3);
}

TEST_F(ActivityDots, FriendAndGuildDotsPostNothingBelowTheirUnlockLevel) {
    fake->unlock["FRIENDS_OPEN"] = 20;
    fake->unlock["GUILD_OPEN"] = 20;
    fake->level = 19;
    red(34, 1);
    red(51, 1);
    for (auto rule : {&RedDotManager::calcFriendDotStatus, &RedDotManager::calcGainEneryDotStatus,
                      &RedDotManager::calcGuildBossAwardDotStatus,
                      &RedDotManager::calcGuildBossFightNumDotStatus})
        (dots().*rule)();
    EXPECT_TRUE(lines.empty());
    fake->level = 20;
    red(52, 1, 0);  // a fight count of a closed activity
    for (auto rule : {&RedDotManager::calcFriendDotStatus, &RedDotManager::calcGainEneryDotStatus,
                      &RedDotManager::calcGuildBossAwardDotStatus,
                      &RedDotManager::calcGuildBossFightNumDotStatus})
        (dots().*rule)();
    EXPECT_EQ(lines, (std::vector<std::string>{"7015 mainmenu=1 DotType=0", "7015 mainmenu=0 DotType=1",
                                               "7021 guildAward=1", "7024 guildFightNum=0"}));
}

TEST_F(ActivityDots, PalaceDotNeedsBothActivitiesAndTheShopDotAFreeDraw) {
    red(28, 2);
    dots().calcPalaceDotStatus();  // attendance activity missing
    red(63, 0);
    dots().calcPalaceDotStatus();
    dots().calcPalaceShiqinDotStatus();
    EXPECT_EQ(lines, (std::vector<std::string>{"13018 active=0", "13018 active=1", "13025 active=0"}));
    EXPECT_FALSE(dots().calcShopDotStatus());
    red(26, 1);
    EXPECT_TRUE(dots().calcShopDotStatus());
}

TEST_F(ActivityDots, HolidayDotKeepsTheTimesAndFollowsTheLayoutAndTheBag) {
    std::vector<std::string> holiday;
    subs += core::MsgManager::Instance().subscribe(
        core::MsgID::SNOWMAN_RED_DOT, [&holiday](int32_t, const core::BundlePtr& b) {
            holiday.push_back(std::string(b->getValue<bool>("reddot") ? "R" : "-") +
                              (b->getValue<bool>("isopen") ? "O" : "-") +
                              (b->getValue<bool>("isJiaozi") ? "J" : "-"));
        });
    dots().calcChristmasSnowmanDotStatus();  // no event
    fake->actives[60] = {1, 0, 0, 100, 200};
    fake->layoutOpen = fake->propInBag = true;
    dots().calcChristmasSnowmanDotStatus();
    fake->finished.insert(60);
    dots().calcChristmasSnowmanDotStatus();
    // The dumpling event's state replaces the snowman's.
    fake->actives[71] = {1, 0, 0, 300, 400};
    dots().calcChristmasSnowmanDotStatus();
    EXPECT_EQ(holiday, (std::vector<std::string>{"---", "RO-", "-O-", "ROJ"}));
    EXPECT_EQ(fake->holidayTimes, (std::map<int, std::pair<int, int>>{{60, {100, 200}}, {71, {300, 400}}}));
}

TEST_F(ActivityDots, ActivityListNoticeRecomputesItsDotsInOrder) {
    fake->unlock["FRIENDS_OPEN"] = 1;
    fake->unlock["GUILD_OPEN"] = 1;
    features::home::dots::afterActiveListNotify();
    std::vector<std::string> ids;
    for (const std::string& line : lines) ids.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(ids, (std::vector<std::string>{"25", "13018", "29", "7015", "7021", "7015", "7024", "13025"}));
}

// The item dots and the better-item notices: one team of heroes 1000.. at pack positions 1..,
// the bag at positions from 100.
class ItemDots : public RedDotTest {
protected:
    ItemDots() {
        teamOf(2, 40);
        fake->unlock = {{"EQUIP_UNLOCK", 10}, {"Plunder_Token", 10}, {"JEWEL_UNLOCK_POS1", 10},
                        {"JEWEL_UNLOCK_POS2", 10}, {"JEWEL_UNLOCK_POS3", 10},
                        {"JEWEL_UNLOCK_POS4", 10}};
        core::MsgManager& bus = core::MsgManager::Instance();
        for (int32_t id : {core::MsgID::MAINMENU_EQUIPNOTIFY, core::MsgID::MAINMENU_TOKENNOTIFY,
                           core::MsgID::MAINMENU_JEWELNOTIFY, core::MsgID::ACTIVE_BATTLE_REFRESH}) {
            subs += bus.subscribe(id, [this](int32_t msg, const core::BundlePtr& b) {
                if (msg == core::MsgID::ACTIVE_BATTLE_REFRESH) {
                    ++battleRefreshes;
                    return;
                }
                notices.push_back({msg, b->getValue<int>("teamPos"), b->getValue<int>("packPos"),
                                   b->getValue<int>("equipPos")});
            });
        }
        subs += bus.subscribe(core::MsgID::GUIDE_TRIGGER, [this](int32_t, const core::BundlePtr& b) {
            if (b->getValue<int>("trigger") == 48)
                refineTriggers.emplace_back(b->getValue<int>("teampos"), b->getValue<int>("equippos"));
        });
    }
    // A piece of equipment for a wear position, with its record's quality.
    void equip(int pos, int itemId, int wearPos, int quality, int level = 1, int star = 0) {
        fake->bag[pos] = {pos, itemId, 1, level, star, 0, 0};
        fake->equipPosOf[itemId] = wearPos;
        fake->equipRecords[itemId] = {quality, 5, 50};
    }
    void token(int pos, int itemId, int slot, int color, int level = 1, int exp = 0) {
        fake->bag[pos] = {pos, itemId, 1, level, exp, 0, 0};
        fake->tokenSlotOf[itemId] = slot;
        fake->itemTypeOf[itemId] = 13;
        fake->colors[itemId] = color;
    }
    void gem(int pos, int itemId, int type, int level) {
        fake->bag[pos] = {pos, itemId, 1, 0, 0, 0, 0};
        fake->itemTypeOf[itemId] = 14;
        fake->gems[itemId] = {type, level, 0};
    }
    std::map<int, bool> equipDots(int p) {
        dots().onRefreshEquip();
        return dots().getStatusByTeam(p).mDicEquipAndTokens;
    }
    struct Notice {
        int32_t id;
        int teamPos, packPos, equipPos;
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> notices;
    std::vector<std::pair<int, int>> refineTriggers;
    int battleRefreshes = 0;
};

struct WornCase {
    const char* name;
    int level, qualityLevel, cost, evo, refineDegree, maxRefine, star;
    std::int64_t jlExp;
    bool dot, trigger;
};

class WornEquipmentDot : public ItemDots, public ::testing::WithParamInterface<WornCase> {};

// A worn piece lights its part for an affordable upgrade below the quality level and the
// player's level, a ready evolution, or refining the bag's experience covers (with trigger 48).
TEST_P(WornEquipmentDot, FollowsUpgradeEvolutionAndRefining) {
    const WornCase& c = GetParam();
    fake->silver = 1000;
    equip(100, 500, 1, 3, c.level, c.star);
    fake->equipRecords[500] = {3, 5, c.qualityLevel};
    fake->bag[100].refineDegree = c.refineDegree;
    fake->bag[100].maxRefineDegree = c.maxRefine;
    fake->wornEquips[{0, 1}] = 100;
    fake->upgradeCosts[{1, c.level}] = c.cost;
    fake->evoStatus[500] = c.evo;
    fake->jlExp = c.jlExp;
    EXPECT_EQ(equipDots(0).at(0), c.dot);
    EXPECT_EQ(!refineTriggers.empty(), c.trigger);
    for (const auto& trigger : refineTriggers) EXPECT_EQ(trigger, std::make_pair(0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WornEquipmentDot,
    ::testing::Values(
        WornCase{"Nothing", 5, 50, 2000, 1, 0, 10, 0, 0, false, false},
        WornCase{"AffordableUpgrade", 5, 50, 1000, 1, 0, 10, 0, 0, true, false},
        WornCase{"AtQualityLevel", 50, 50, 10, 1, 0, 10, 0, 0, false, false},
        WornCase{"CostZero", 5, 50, 0, 1, 0, 10, 0, 0, false, false},
        WornCase{"AtPlayerLevel", 30, 50, 10, 1, 0, 10, 0, 0, false, false},
        WornCase{"EvolutionReady", 5, 50, 2000, 2, 0, 10, 0, 0, true, false},
        WornCase{"RefineCovered", 5, 50, 2000, 1, 4, 10, 0, 6, true, true},
        WornCase{"RefineShort", 5, 50, 2000, 1, 4, 10, 0, 5, false, false},
        WornCase{"RefineAtMaxStars", 5, 50, 2000, 1, 4, 10, 5, 6, false, false}),
    [](const ::testing::TestParamInfo<WornCase>& info) { return std::string(info.param.name); });

TEST_F(ItemDots, EmptyPartsLightForSpareEquipmentWithinTheTeamOnly) {
    equip(100, 500, 2, 3);
    EXPECT_EQ(equipDots(0), (std::map<int, bool>{{0, false}, {1, true}, {2, false}, {3, false},
                                                 {4, false}, {5, false}}));
    EXPECT_TRUE(dots().getEquipIndexData(0)->at(2).canWear);
    // Beyond the team's heroes nothing lights, keepsakes included.
    token(101, 600, 1, 3);
    EXPECT_EQ(equipDots(3), (std::map<int, bool>{{0, false}, {1, false}, {2, false}, {3, false},
                                                 {4, false}, {5, false}}));
    EXPECT_TRUE(equipDots(0).at(4));
    // Worn by the other hero, the piece is no longer spare; below the unlock level nothing.
    fake->wornEquips[{1, 2}] = 100;
    EXPECT_FALSE(equipDots(0).at(1));
    fake->level = 5;
    EXPECT_FALSE(equipDots(0).at(4));
    // Every build of a part map tells the activity battles.
    EXPECT_GT(battleRefreshes, 0);
}

TEST_F(ItemDots, KeepsakeUpgradeCountsSpareLowColoursAndRefineNeedsUnwornMaterials) {
    token(100, 600, 1, 5, 2, 30);  // worn: level 2, 30 experience
    fake->wornTokens[{0, 1}] = 100;
    fake->tokenLevels[{600, 3}] = {100, {}};
    token(101, 601, 1, 4, 1, 50);
    token(102, 602, 2, 5, 1, 500);  // colour 5: not counted
    EXPECT_FALSE(dots().checkTokenUpgrade(0, 1));
    token(103, 603, 2, 2, 1, 20);
    EXPECT_TRUE(dots().checkTokenUpgrade(0, 1));
    fake->tokenLevels.clear();  // the top level
    EXPECT_FALSE(dots().checkTokenUpgrade(0, 1));

    fake->refineMaterials[{600, 1}] = "700,2,3|701,2,1";
    fake->bag[110] = {110, 700, 3, 0, 0, 0, 0};
    EXPECT_FALSE(dots().checkTokenRefine(0, 1));  // 701 missing
    fake->bag[111] = {111, 701, 1, 0, 0, 0, 0};
    EXPECT_TRUE(dots().checkTokenRefine(0, 1));
    EXPECT_TRUE(equipDots(0).at(4));
    fake->bag[100].refineDegree = 1;  // the top degree: no record
    EXPECT_FALSE(dots().checkTokenRefine(0, 1));
}

TEST_F(ItemDots, JewelAndSchemeSlotsFollowTheirUnlockLevels) {
    gem(100, 800, 5, 1);
    fake->unlock["JEWEL_UNLOCK_POS3"] = 50;
    auto jewels = [&] {
        dots().onRefreshJewel();
        return dots().getStatusByTeam(0).mDicJewels;
    };
    EXPECT_EQ(jewels(), (std::map<int, bool>{{0, true}, {1, true}, {2, false}, {3, true}}));
    // Four distinct types inlaid: no room for another.
    for (int j = 1; j <= 4; ++j) {
        fake->jewels[j] = {j, 810 + j, 1, 0, 0, 0, 0};
        fake->gems[810 + j] = {j, 1, 0};
        fake->wornJewels[{0, j}] = j;
    }
    EXPECT_FALSE(dots().CalcJewelInlayByTeamPos(0));
    EXPECT_TRUE(dots().CalcJewelInlayByAllHero());  // the second hero has room

    fake->xinjis[1] = {{7, 1}, {8, 1}};
    fake->xinjiUnlock = {{1, 10}, {2, 41}};
    fake->xinjiExp = {{{7, 1}, 100}, {{7, 2}, 300}, {{8, 1}, 0}, {{8, 2}, 10}};
    fake->playerXinji = 200;
    dots().onRefreshXinji();
    EXPECT_EQ(dots().getStatusByTeam(0).mDicXinjis, (std::map<int, bool>{{0, true}, {1, false}}));
    EXPECT_EQ(dots().getStatusByTeam(5).mDicXinjis,
              (std::map<int, bool>{{0, false}, {1, false}, {2, false}, {3, false}}));
}

TEST_F(ItemDots, EquipmentSuggestionPrefersAnEmptySlotThenTheWeakestEarliest) {
    equip(100, 500, 1, 5);
    equip(101, 501, 1, 2);
    equip(102, 502, 1, 2);
    fake->wornEquips[{0, 1}] = 101;
    fake->wornEquips[{1, 1}] = 102;
    teamOf(3, 40);
    // The third hero wears nothing: suggested although the first wears something weaker.
    dots().onEquipChangeRefresh(false);
    fake->wornEquips[{2, 1}] = 103;
    equip(103, 503, 1, 4);
    dots().onRefreshEquipBag();
    dots().onEquipChangeRefresh(false);
    fake->level = 5;
    dots().onEquipChangeRefresh(false);
    using M = core::MsgID;
    EXPECT_EQ(notices, (std::vector<Notice>{{M::MAINMENU_EQUIPNOTIFY, 2, 100, 1},
                                            {M::MAINMENU_EQUIPNOTIFY, 0, 100, 1},
                                            {M::MAINMENU_EQUIPNOTIFY, -1, 0, 1}}));
}

TEST_F(ItemDots, BagChangesSuggestOnlyOnTheHomeSceneAndWaitForAShowingSuggestion) {
    token(100, 600, 2, 4);
    fake->scene = "map_other";
    dots().onBagChangeRefresh();
    dots().onBagChangeRefershToken();
    EXPECT_TRUE(notices.empty());
    fake->scene = features::home::RedDotManager::kHomeScene;
    dots().setEquipNotify(true);
    dots().onBagChangeRefershToken();
    dots().onBagChangeRefreshJewel();
    EXPECT_TRUE(notices.empty());
    dots().setEquipNotify(false);
    dots().onBagChangeRefershToken();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (Notice{core::MsgID::MAINMENU_TOKENNOTIFY, 0, 100, 2}));
}

TEST_F(ItemDots, KeepsakeSuggestionKeepsAttackTypesAndSeriesBindings) {
    fake->records[1000] = {};
    fake->records[1000].atkType = 2;  // magic
    fake->records[1001] = {};
    fake->records[1001].atkType = 1;
    fake->records[1001].seriesId = 77;
    token(100, 600, 1, 4);
    fake->propertyTypes[600] = 1;  // physical
    token(101, 601, 1, 2);         // what the physical hero wears, bound to its series
    fake->wornTokens[{1, 1}] = 101;
    fake->tokenLevels[{601, 1}] = {10, {77}};
    dots().onTokenChangeRefresh();
    fake->tokenLevels.clear();
    dots().onTokenChangeRefresh();
    using M = core::MsgID;
    EXPECT_EQ(notices, (std::vector<Notice>{{M::MAINMENU_TOKENNOTIFY, -1, 0, 1},
                                            {M::MAINMENU_TOKENNOTIFY, 1, 100, 1}}));
}

TEST_F(ItemDots, JewelSuggestionLooksOnlyAtUnlockedSlots) {
    fake->unlock["JEWEL_UNLOCK_POS2"] = 50;
    EXPECT_EQ(dots().checkJewelUnlockCount(), 1);
    gem(100, 800, 3, 1);
    gem(101, 801, 6, 2);
    // An empty slot 1 on a hero wearing types 1 and 2 (elsewhere): the lowest other type.
    for (int j : {3, 4}) {
        fake->jewels[j] = {j, 810 + j, 1, 0, 0, 0, 0};
        fake->gems[810 + j] = {j - 2, 1, 0};
        fake->wornJewels[{0, j}] = j;
    }
    dots().onJewelChangeRefresh();
    // A better gem of a worn type in slot 2 is not looked at while slot 2 is locked.
    fake->wornJewels = {{{0, 1}, 5}, {{1, 1}, 6}, {{1, 2}, 7}};
    fake->jewels = {{5, {5, 820, 1, 0, 0, 0, 0}}, {6, {6, 821, 1, 0, 0, 0, 0}},
                    {7, {7, 822, 1, 0, 0, 0, 0}}};
    fake->gems[820] = {3, 1, 0};
    fake->gems[821] = {6, 2, 0};
    fake->gems[822] = {3, 0, 0};
    dots().onJewelChangeRefresh();
    using M = core::MsgID;
    EXPECT_EQ(notices, (std::vector<Notice>{{M::MAINMENU_JEWELNOTIFY, 0, 100, 1},
                                            {M::MAINMENU_JEWELNOTIFY, -1, 0, 1}}));
}

// The mail button: the dot follows the unread count, and the mail sound is owed only on the
// change from no unread mail to some (once for 0 -> 1 -> 2, again after the box was read).
TEST(MailButtonTest, TheSoundIsOwedOncePerArrivalAfterAnEmptyBox) {
    engine::resetAllServices();
    auto& player = app::PlayerData::Instance();
    auto& dots = features::home::RedDotManager::Instance();
    std::vector<bool> owed;
    for (unsigned unread : {1u, 2u, 0u, 3u}) {
        player.mUnreadMail = unread;
        const bool before = dots.mailHasDot;
        EXPECT_EQ(features::home::MailButton::RefreshRedDotStatus(), static_cast<int32_t>(unread));
        owed.push_back(!before && dots.mailHasDot);
    }
    EXPECT_EQ(owed, (std::vector<bool>{true, false, false, true}));
    app::PlayerData::clearInstance();
    engine::resetAllServices();
}

}  // namespace
