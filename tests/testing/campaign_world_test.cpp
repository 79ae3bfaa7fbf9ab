// The campaign world's stage rewards, elite attempts and battle look-ups through a bare client:
// stage 1's star chests and stage boxes, stage 2's level lock, the elite battle's attempts with
// their gold resets, and the records and open battles the look-ups answer. Each answer changes
// the account's state and is followed by the notices the client reads; each refusal leaves the
// state as it was; the new state survives the state file and old files still load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "config/db_proto_manager.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace mb = module_battle;
namespace mc = module_core;
namespace mh = module_hero;
namespace mp = module_props;
using testserver::PlayerState;
using testserver::WorldClient;

constexpr std::int32_t kElite = testserver::kCampaignEliteBattle;

// The shipped battle-skill lines, with which the world computes the battles it checks.
testserver::WorldSettings shippedSkillLines() {
    testserver::WorldSettings settings;
    std::ifstream file(std::filesystem::path(VERMILION_CONTENT_DIR) / "package/extraconfig/fight_config.qmr",
                       std::ios::binary);
    EXPECT_TRUE(file) << "no shipped fight configuration";
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    settings.skillLines = config::DBProtoManager::decodeFightLines(text);
    return settings;
}

// Alice (the sample role: level 12, VIP 2, 880 gold, 96 stamina, 12 silk threads 40001 at
// position 1 and 3 pearls 40002 at position 2) logged in on a world with the campaign.
class CampaignWorldTest : public ::testing::Test {
protected:
    CampaignWorldTest() {
        world = testserver::GameWorld::create(server, shippedSkillLines());
        EXPECT_TRUE(testserver::installWorlds(*world, "campaign").empty());
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    }
    void SetUp() override {
        client = std::make_unique<WorldClient>(server.port());
        ASSERT_TRUE(client->login("alice"));
        ASSERT_TRUE(client->waitFor(mc::ID_ROLE_BASE_RES));
    }
    PlayerState alice() const { return *world->account("alice"); }
    void edit(const std::function<void(PlayerState&)>& change) {
        ASSERT_TRUE(world->editAccount("alice", change));
    }

    template <typename T>
    T await(protocol::MessageId id) {
        auto frame = client->waitFor(id);
        EXPECT_TRUE(frame) << "no frame " << id;
        if (!frame) return T{};
        auto message = frame->as<T>();
        EXPECT_TRUE(message) << "frame " << id << " does not parse";
        return message ? *message : T{};
    }

    mb::PBMsgAreaInfo area() {
        mb::PBMsgRoleEnterArea request;
        request.set_area_id(1);
        client->send(mb::ID_C2S_ENTER_AREA, request);
        return await<mb::PBMsgAreaInfo>(mb::ID_S2C_SEND_AREA_INFO);
    }
    mb::PBStageBattleInfo stage(std::int32_t id) {
        mb::PBMsgStagesInfoReq request;
        request.add_stage_id(id);
        client->send(mb::ID_C2S_STAGES_INFO_REQ, request);
        auto res = await<mb::PBMsgStagesInfoRes>(mb::ID_S2C_STAGES_INFO_RES);
        EXPECT_EQ(res.stages_size(), 1);
        return res.stages_size() == 1 ? res.stages(0) : mb::PBStageBattleInfo{};
    }
    // The bag grid a bag notice carries for the item: its count, or -1 when it carries none.
    std::int32_t noticedCount(std::int32_t item) {
        auto notice = await<mp::PBMsgPropsNotify>(mp::ID_PROPS_NOTIFY);
        for (const auto& entry : notice.props_list())
            if (entry.props().props().props_info().props_id() == item)
                return entry.props().props().props_info().props_num();
        return -1;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<WorldClient> client;
};

std::vector<std::int32_t> stars(const mb::PBStarAwardList& list) {
    std::vector<std::int32_t> out;
    for (const auto& award : list.award_list()) out.push_back(award.star());
    return out;
}
std::vector<std::int32_t> claimed(const mb::PBStarAwardList& list) {
    return {list.rece_star_award().begin(), list.rece_star_award().end()};
}
std::vector<std::int32_t> boxStatuses(const mb::PBStageInfo& stage) {
    std::vector<std::int32_t> out;
    for (const auto& box : stage.stage_box_info()) out.push_back(box.status());
    return out;
}

mb::PBMsgGetAreaStarAwardReq chest(std::int32_t stage, std::int32_t star) {
    mb::PBMsgGetAreaStarAwardReq r;
    r.set_stage_id(stage);
    r.set_get_award_star(star);
    return r;
}
mb::PBMsgOpenStageBoxReq box(std::int32_t id) {
    mb::PBMsgOpenStageBoxReq r;
    r.set_stage_box_id(id);
    return r;
}
mb::PBMsgJYBattleResetInfoReq resetInfo(std::int32_t battle) {
    mb::PBMsgJYBattleResetInfoReq r;
    r.set_battle_id(battle);
    return r;
}
mb::PBMsgJYBattleResetReq reset(std::int32_t battle) {
    mb::PBMsgJYBattleResetReq r;
    r.set_battle_id(battle);
    return r;
}
mb::PBMsgBattleSDReq sweep(std::int32_t battle, std::int32_t times) {
    mb::PBMsgBattleSDReq r;
    r.set_battle_id(battle);
    r.set_sd_num(times);
    return r;
}

TEST_F(CampaignWorldTest, TheAreaCarriesTheChestsTheBoxesTheLevelLockAndTheEliteStage) {
    const mb::PBMsgAreaInfo first = area();
    ASSERT_EQ(first.stage_list_size(), 3);
    const mb::PBStageInfo& one = first.stage_list(0);
    EXPECT_EQ(one.id(), 1);
    EXPECT_EQ(one.star_max(), 6);
    EXPECT_EQ(stars(one.star_award_list()), (std::vector<std::int32_t>{2, 4, 6}));
    EXPECT_TRUE(claimed(one.star_award_list()).empty());
    for (const auto& award : one.star_award_list().award_list())
        EXPECT_EQ(award.props_list().props_list_size(), 1) << "the chest at " << award.star();
    EXPECT_EQ(boxStatuses(one), (std::vector<std::int32_t>{0, 0})) << "battle 10101 not passed";
    const mb::PBStageInfo& elite = first.stage_list(2);
    EXPECT_EQ(elite.id(), 11);
    EXPECT_EQ(elite.battle_type(), 2);
    EXPECT_EQ(elite.status() & 1, 1);

    // Stage 2 waits for the role's level 3 (bit 3) and is still not open at it.
    const struct {
        std::int32_t level;
        std::int32_t status;
    } levels[] = {{1, 8}, {2, 8}, {3, 0}, {40, 0}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.level);
        edit([&](PlayerState& p) { p.level = c.level; });
        const mb::PBMsgAreaInfo shown = area();
        ASSERT_EQ(shown.stage_list_size(), 3);
        EXPECT_EQ(shown.stage_list(1).id(), 2);
        EXPECT_EQ(shown.stage_list(1).status(), c.status);
        EXPECT_EQ(shown.stage_list(1).open_level(), 3);
    }

    // Once battle 10101 is passed both boxes can be claimed; the stage answer says the same.
    edit([](PlayerState& p) { p.passedBattles[10101] = 2; });
    EXPECT_EQ(boxStatuses(area().stage_list(0)), (std::vector<std::int32_t>{1, 1}));
    const mb::PBStageBattleInfo answered = stage(1);
    EXPECT_EQ(boxStatuses(answered.stage_info()), (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(answered.stage_info().star(), 2);
    const mb::PBStageBattleInfo eliteStage = stage(11);
    ASSERT_EQ(eliteStage.battle_info_size(), 1);
    EXPECT_EQ(eliteStage.battle_info(0).id(), kElite);
    EXPECT_EQ(eliteStage.battle_info(0).basic_num(), 3);
    EXPECT_EQ(eliteStage.battle_info(0).left_num(), 3);
}

TEST_F(CampaignWorldTest, AChestCreditsItsItemsAndIsMarkedClaimed) {
    edit([](PlayerState& p) {
        p.passedBattles[10101] = 3;
        p.passedBattles[10102] = 1;
    });
    client->send(mb::ID_C2S_BATTLE_GET_STAR_AWARD, chest(1, 4));
    auto res = await<mb::PBMsgGetAreaStarAwardRes>(mb::ID_S2C_BATTLE_GET_STAR_AWARD);
    EXPECT_EQ(res.stage_id(), 1);
    EXPECT_EQ(res.star(), 4);
    EXPECT_EQ(stars(res.star_award_list()), (std::vector<std::int32_t>{2, 4, 6}));
    EXPECT_EQ(claimed(res.star_award_list()), std::vector<std::int32_t>{4});
    EXPECT_EQ(noticedCount(40002), 4);
    EXPECT_EQ(alice().itemCount(40002), 4);

    client->send(mb::ID_C2S_BATTLE_GET_STAR_AWARD, chest(1, 2));
    res = await<mb::PBMsgGetAreaStarAwardRes>(mb::ID_S2C_BATTLE_GET_STAR_AWARD);
    EXPECT_EQ(claimed(res.star_award_list()), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(noticedCount(40001), 14);
    EXPECT_EQ(alice().starAwardsTaken.at(1), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(claimed(area().stage_list(0).star_award_list()), (std::vector<std::int32_t>{2, 4}));
    EXPECT_TRUE(client->errorCodes().empty());
}

TEST_F(CampaignWorldTest, ABoxOpensOnceBattle10101IsPassed) {
    edit([](PlayerState& p) { p.passedBattles[10101] = 1; });
    client->send(mb::ID_C2S_OPEN_STAGE_BOX_REQ, box(1));
    auto res = await<mb::PBMsgOpenStageBoxRes>(mb::ID_S2C_OPEN_STAGE_BOX_RES);
    EXPECT_EQ(res.stage_box().stage_box_id(), 1);
    EXPECT_EQ(res.stage_box().status(), 3);
    ASSERT_EQ(res.drop_list().props_list_size(), 1);
    EXPECT_EQ(res.drop_list().props_list(0).props_id(), 40001);
    EXPECT_EQ(res.drop_list().props_list(0).props_num(), 3);
    EXPECT_EQ(noticedCount(40001), 15);
    EXPECT_EQ(alice().itemCount(40001), 15);
    EXPECT_EQ(alice().stageBoxesOpened, std::vector<std::int32_t>{1});
    EXPECT_EQ(boxStatuses(stage(1).stage_info()), (std::vector<std::int32_t>{3, 1}));
}

TEST_F(CampaignWorldTest, EliteSweepsSpendAttemptsAndAResetBuysThemBackForGold) {
    edit([](PlayerState& p) { p.passedBattles[kElite] = 3; });
    client->send(mb::ID_C2S_BATTLE_SD_REQ, sweep(kElite, 2));
    auto swept = await<mb::PBMsgBattleSDRes>(mb::ID_S2C_BATTLE_SD_RES);
    EXPECT_EQ(swept.battle_info().id(), kElite);
    EXPECT_EQ(swept.battle_info().basic_num(), 3);
    EXPECT_EQ(swept.battle_info().left_num(), 1);
    EXPECT_EQ(alice().eliteAttemptsLeft.at(kElite), 1);
    auto energy = await<mc::PBMsgRoleNumericalValueNotify>(mc::ID_PLAYER_NUMERICAL_NOTIFY);
    EXPECT_EQ(energy.numerical().energy().energy(), 96 - 2 * testserver::kCampaignBattleEnergy);
    // The spent stamina's next point, as the role base counts it.
    constexpr std::int64_t kStep = testserver::kEnergyPointMs;
    const std::int64_t next = (static_cast<std::int64_t>(world->nowMs()) / kStep + 1) * kStep;
    EXPECT_EQ(energy.numerical().energy().refresh_time(), next);
    EXPECT_EQ(energy.numerical().energy().refresh_max(),
              next + (120 - 1 - energy.numerical().energy().energy()) * kStep);

    // VIP 2 allows one reset, of 50 gold.
    client->send(mb::ID_C2S_JY_BATTLE_RESET_INFO_REQ, resetInfo(kElite));
    auto info = await<mb::PBMsgJYBattleResetInfoRes>(mb::ID_S2C_JY_BATTLE_RESET_INFO_RES);
    EXPECT_EQ(info.battle_id(), kElite);
    ASSERT_EQ(info.reset_consume().props_list_size(), 1);
    EXPECT_EQ(info.reset_consume().props_list(0).props_id(), mp::NUMERICAL_GOLD);
    EXPECT_EQ(info.reset_consume().props_list(0).props_num(), 50);
    EXPECT_EQ(info.left_reset_num(), 1);

    client->send(mb::ID_C2S_JY_BATTLE_RESET_REQ, reset(kElite));
    auto res = await<mb::PBMsgJYBattleResetRes>(mb::ID_S2C_JY_BATTLE_RESET_RES);
    EXPECT_EQ(res.battle_info().id(), kElite);
    EXPECT_EQ(res.battle_info().left_num(), 3);
    EXPECT_EQ(res.battle_info().star(), 3);
    auto gold = await<mc::PBMsgRoleNumericalValueNotify>(mc::ID_PLAYER_NUMERICAL_NOTIFY);
    EXPECT_EQ(gold.numerical().gold(), 830);
    EXPECT_EQ(alice().value(mp::NUMERICAL_GOLD), 830);
    EXPECT_EQ(alice().eliteAttemptsLeft.at(kElite), 3);
    EXPECT_EQ(alice().eliteResets.at(kElite), 1);

    client->send(mb::ID_C2S_JY_BATTLE_RESET_INFO_REQ, resetInfo(kElite));
    EXPECT_EQ(
        await<mb::PBMsgJYBattleResetInfoRes>(mb::ID_S2C_JY_BATTLE_RESET_INFO_RES).left_reset_num(),
        0);
    EXPECT_TRUE(client->errorCodes().empty());
}

TEST(CampaignEliteResets, GrowWithTheVipLevel) {
    const struct { std::int32_t vip, resets; } cases[] = {{0, 1}, {3, 1}, {4, 2}, {8, 3}, {-1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(testserver::campaignEliteResets(c.vip), c.resets) << c.vip;
}

TEST_F(CampaignWorldTest, TheLookUpsAnswerTheAccountsRecordsAndItsOpenBattles) {
    mb::PBMsgBattleInfoReq records;
    for (std::int32_t id : {10101, kElite, 99999, 10101}) records.add_battle_id(id);
    records.set_client_param(1);
    edit([](PlayerState& p) { p.eliteAttemptsLeft[kElite] = 2; });
    client->send(mb::ID_C2S_BATTLE_INFO_REQ, records);
    auto res = await<mb::PBMsgBattleInfoRes>(mb::ID_S2C_BATTLE_INFO_RES);
    EXPECT_EQ(res.client_param(), 1);
    ASSERT_EQ(res.battle_list_size(), 2) << "the unknown id and the repeated one are left out";
    EXPECT_EQ(res.battle_list(0).id(), 10101);
    EXPECT_EQ(res.battle_list(0).status(), 1 | 4);
    EXPECT_EQ(res.battle_list(1).id(), kElite);
    EXPECT_EQ(res.battle_list(1).basic_num(), 3);
    EXPECT_EQ(res.battle_list(1).left_num(), 2);

    mb::PBMsgBattleStatusReq status;
    for (std::int32_t id : {10101, 10102, 10201, kElite, 99999}) status.add_battle_id(id);
    const auto open = [&] {
        client->send(mb::ID_C2S_BATTLE_STATUS_REQ, status);
        auto answer = await<mb::PBMsgBattleStatusRes>(mb::ID_S2C_BATTLE_STATUS_RES);
        return std::vector<std::int32_t>(answer.battle_id().begin(), answer.battle_id().end());
    };
    EXPECT_EQ(open(), (std::vector<std::int32_t>{10101, kElite}));
    edit([](PlayerState& p) { p.passedBattles[10101] = 3; });
    EXPECT_EQ(open(), (std::vector<std::int32_t>{10101, 10102, kElite}));
    EXPECT_TRUE(client->errorCodes().empty());
}

// ---- refusals ----

struct CampaignRefusalCase {
    std::string name;
    std::function<void(PlayerState&)> setup;
    std::function<void(WorldClient&)> send;
    protocol::MessageId request;
    std::int32_t code;
};

void PrintTo(const CampaignRefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// Stage 1 at four stars, the chest at 2 claimed, box 1 opened, the elite battle passed with
// three stars and no attempts left.
void progressed(PlayerState& p) {
    p.passedBattles[10101] = 3;
    p.passedBattles[10102] = 1;
    p.passedBattles[kElite] = 3;
    p.starAwardsTaken[1] = {2};
    p.stageBoxesOpened = {1};
    p.eliteAttemptsLeft[kElite] = 0;
}

template <typename M>
std::function<void(WorldClient&)> sending(protocol::MessageId id, M message) {
    return [id, message](WorldClient& c) { c.send(id, message); };
}

std::vector<CampaignRefusalCase> campaignRefusalCases() {
    const auto starAward = mb::ID_C2S_BATTLE_GET_STAR_AWARD;
    const auto openBox = mb::ID_C2S_OPEN_STAGE_BOX_REQ;
    const auto info = mb::ID_C2S_JY_BATTLE_RESET_INFO_REQ;
    const auto buy = mb::ID_C2S_JY_BATTLE_RESET_REQ;
    return {
        {"AChestAtNoThreshold", progressed, sending(starAward, chest(1, 3)), starAward,
         err_code::ERR_STAR_AWARD_NOT_FOUND},
        {"AChestOfAStageWithoutChests", progressed, sending(starAward, chest(11, 2)), starAward,
         err_code::ERR_STAR_AWARD_NOT_FOUND},
        {"AChestOfNoStage", progressed, sending(starAward, chest(9, 2)), starAward,
         err_code::ERR_NO_STAGE},
        {"AClaimedChest", progressed, sending(starAward, chest(1, 2)), starAward,
         err_code::ERR_STAR_AWARD_IS_GET},
        {"AChestWithTooFewStars", progressed, sending(starAward, chest(1, 6)), starAward,
         err_code::ERR_STAR_AWARD_NOT_ENOUGH},
        {"AChestIntoAFullBag",
         [](PlayerState& p) {
             progressed(p);
             p.bagLimit = 2;
             p.bag = {testserver::BagItem{1, mp::DROP_TYPE_PROPS, 40001, 12},
                      testserver::BagItem{2, mp::DROP_TYPE_PROPS, 40003, 1}};
         },
         sending(starAward, chest(1, 4)), starAward, err_code::ERR_PACK_AMOUNT_MAX_LIMIT},
        {"AMalformedChestRequest", progressed,
         [](WorldClient& c) { c.sendBody(mb::ID_C2S_BATTLE_GET_STAR_AWARD, "\xff\xff\xff"); },
         starAward, err_code::ERR_INVALID_PARAME},
        {"AnUnknownBox", progressed, sending(openBox, box(3)), openBox, err_code::ERR_NO_STAGE_BOX},
        {"ABoxBeforeBattle10101", [](PlayerState&) {}, sending(openBox, box(2)), openBox,
         err_code::ERR_STAGE_BOX_OPEN_NOT_ALLOWED},
        {"AnOpenedBox", progressed, sending(openBox, box(1)), openBox,
         err_code::ERR_STAGE_BOX_OPENED},
        {"AnEliteEntryWithNoAttemptsLeft", progressed,
         [](WorldClient& c) {
             mb::PBMsgEnterBattle enter;
             enter.set_battle_id(kElite);
             c.send(mb::ID_C2S_ENTER_BATTLE, enter);
         },
         mb::ID_C2S_ENTER_BATTLE, err_code::ERR_JY_BATTLE_FIGHT_FULL},
        {"MoreEliteSweepsThanAttempts",
         [](PlayerState& p) {
             progressed(p);
             p.eliteAttemptsLeft[kElite] = 2;
         },
         sending(mb::ID_C2S_BATTLE_SD_REQ, sweep(kElite, 3)), mb::ID_C2S_BATTLE_SD_REQ,
         err_code::ERR_JY_BATTLE_FIGHT_FULL},
        {"ResetsOfANormalBattle", progressed, sending(info, resetInfo(10101)), info,
         err_code::ERR_BATTLE_TYPE},
        {"ResetsOfNoBattle", progressed, sending(info, resetInfo(99999)), info,
         err_code::ERR_NO_BATTLE},
        {"AResetWithNoneLeft",
         [](PlayerState& p) {
             progressed(p);
             p.eliteResets[kElite] = testserver::campaignEliteResets(p.vipLevel);
         },
         sending(buy, reset(kElite)), buy, err_code::ERR_JY_BATTLE_RESET_FAILED},
        {"AResetWithEveryAttemptLeft",
         [](PlayerState& p) {
             progressed(p);
             p.eliteAttemptsLeft.erase(kElite);
         },
         sending(buy, reset(kElite)), buy, err_code::ERR_JY_BATTLE_RESET_FAILED},
        {"AResetWithTooLittleGold",
         [](PlayerState& p) {
             progressed(p);
             p.values[mp::NUMERICAL_GOLD] = testserver::kCampaignEliteResetGold - 1;
         },
         sending(buy, reset(kElite)), buy, err_code::ERR_GOLD_NOT_ENOUGH},
    };
}

class CampaignRefusalTest : public CampaignWorldTest,
                            public ::testing::WithParamInterface<CampaignRefusalCase> {};

TEST_P(CampaignRefusalTest, IsAnsweredWithItsCodeRecordedAndChangesNothing) {
    const CampaignRefusalCase& c = GetParam();
    edit(c.setup);
    const nlohmann::json before = testserver::toJson(alice());
    const std::size_t refusedBefore = world->refusals().size();

    c.send(*client);
    ASSERT_TRUE(client->waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(client->errorCodes(), std::vector<std::int32_t>{c.code});
    const auto refusals = world->refusals();
    ASSERT_EQ(refusals.size(), refusedBefore + 1);
    EXPECT_EQ(refusals.back().request, c.request);
    EXPECT_EQ(refusals.back().code, c.code);
    EXPECT_FALSE(refusals.back().why.empty());
    EXPECT_EQ(testserver::toJson(alice()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CampaignRefusalTest, ::testing::ValuesIn(campaignRefusalCases()),
                         [](const ::testing::TestParamInfo<CampaignRefusalCase>& info) {
                             return info.param.name;
                         });

// ---- the state file and the sandbox's accounts ----

TEST(CampaignState, TheRewardsAndAttemptsAreSavedAndOldFilesLoadWithoutThem) {
    PlayerState state = testserver::sampleAccount("ann", "ann", 10002);
    progressed(state);
    state.starAwardsTaken[1] = {2, 4};
    state.eliteResets[kElite] = 1;
    const nlohmann::json saved = testserver::toJson(state);
    const PlayerState back = testserver::playerFromJson(saved);
    EXPECT_EQ(back.starAwardsTaken, state.starAwardsTaken);
    EXPECT_EQ(back.stageBoxesOpened, state.stageBoxesOpened);
    EXPECT_EQ(back.eliteAttemptsLeft, state.eliteAttemptsLeft);
    EXPECT_EQ(back.eliteResets, state.eliteResets);
    EXPECT_EQ(testserver::toJson(back), saved);

    nlohmann::json old = saved;
    for (const char* key :
         {"star_awards_taken", "stage_boxes_opened", "elite_attempts_left", "elite_resets"})
        old.erase(key);
    const PlayerState loaded = testserver::playerFromJson(old);
    EXPECT_TRUE(loaded.starAwardsTaken.empty());
    EXPECT_TRUE(loaded.stageBoxesOpened.empty());
    EXPECT_TRUE(loaded.eliteAttemptsLeft.empty());
    EXPECT_TRUE(loaded.eliteResets.empty());
    EXPECT_EQ(loaded.passedBattles, state.passedBattles);
}

TEST(CampaignState, TheSandboxAccountsHaveTheEliteBattleSpentAndGoldForAReset) {
    PlayerState state = testserver::sampleAccount("ann", "ann", 10002);
    testserver::openEveryFeature(state);
    testserver::addCampaignSample(state);
    EXPECT_EQ(state.passedBattles.at(kElite), 3);
    EXPECT_EQ(state.eliteAttemptsLeft.at(kElite), 0);
    EXPECT_EQ(state.value(mp::NUMERICAL_GOLD), 20000) << "the open account's gold is kept";
    EXPECT_GT(testserver::campaignEliteResets(state.vipLevel), 0);
    EXPECT_EQ(state.passedBattles.count(10101), 0u) << "the demo road still plays 10101 first";

    PlayerState poor = testserver::sampleAccount("bo", "bo", 10003);
    poor.values[mp::NUMERICAL_GOLD] = 0;
    testserver::addCampaignSample(poor);
    EXPECT_GE(poor.value(mp::NUMERICAL_GOLD), testserver::kCampaignEliteResetGold);
}

// ---- won passes ----

// Enters the battle and passes it as the client that played it does: with the digest, loop count
// and result of the battle the entry's teams give, which the world computes alike.
void passWonBattle(WorldClient& client, const testserver::GameWorld& world, std::int32_t roleId,
                   std::int32_t battle) {
    mb::PBMsgEnterBattle enter;
    enter.set_battle_id(battle);
    client.send(mb::ID_C2S_ENTER_BATTLE, enter);
    auto info = client.waitFor(mb::ID_S2C_SEND_BATTLE_INFO);
    ASSERT_TRUE(info) << "no entry into " << battle;
    ::battle::FLog log;
    ::battle::CSkillMgr skills(log);
    skills.OnJsonLoadSkill(world.settings().skillLines);
    ::battle::SeededRandom random(1);
    ::battle::CFightManager engine(
        skills, random, log,
        ::battle::FightVerifySettings{world.settings().verifyPrefix, [roleId] { return roleId; }});
    const mb::PBMsgBattleInfo entry = *info->as<mb::PBMsgBattleInfo>();
    ::battle::FightReportProvider provider(entry.report(), std::nullopt, engine);
    mb::PBMsgPassBattle pass;
    ::battle::FightReportReader::read(provider, *pass.mutable_report_list());
    engine.GetFightVerifyPB(*pass.mutable_fight_verify());
    pass.set_result_star(3);
    client.send(mb::ID_C2S_PASS_BATTLE, pass);
}

std::vector<std::tuple<int, int, int, int, int>> detailsOf(const mb::PBMsgPassBattleDrop& drop) {
    std::vector<std::tuple<int, int, int, int, int>> out;
    for (const auto& d : drop.battle_drop().drop_detail().hero_detail())
        out.emplace_back(d.team_pos(), d.old_exp(), d.old_lvl(), d.new_exp(), d.new_lvl());
    return out;
}

// A won pass drops its item as an item the victory screen shows (its kind and its id as the card
// reads it) with the heroines' experience, and details each seat of the team: the main heroine's
// seat the role's experience and level, Lady Hua's her own, which she keeps. No first-clear drop
// comes for a battle that does not close its stage.
TEST_F(CampaignWorldTest, AWonPassDropsAShownItemAndTheTeamsExperience) {
    passWonBattle(*client, *world, alice().roleId, 10101);
    auto drop = await<mb::PBMsgPassBattleDrop>(mb::ID_S2C_BATTLE_DROP);
    ASSERT_EQ(drop.battle_drop().drop_list().props_list_size(), 2);
    const mp::PBPropsInfo& item = drop.battle_drop().drop_list().props_list(0);
    EXPECT_EQ(item.props_type(), mp::DROP_TYPE_PROPS);
    EXPECT_EQ(item.props_id(), testserver::kCampaignDropItem);
    EXPECT_EQ(item.props_info_id(), testserver::kCampaignDropItem);
    EXPECT_EQ(item.props_num(), testserver::kCampaignDropCount);
    const mp::PBPropsInfo& exp = drop.battle_drop().drop_list().props_list(1);
    EXPECT_EQ(exp.props_type(), mp::DROP_TYPE_NUMERICAL);
    EXPECT_EQ(exp.props_id(), mp::NUMERICAL_HERO_EXP);
    EXPECT_EQ(exp.props_num(), testserver::kCampaignHeroExp);
    // Lady Hua at level 12 holds at least her level's 14400 and gains 120; the role's level caps hers.
    using Detail = std::tuple<int, int, int, int, int>;
    EXPECT_EQ(detailsOf(drop), (std::vector<Detail>{{0, 3400, 12, 3400, 12}, {1, 14400, 12, 14520, 12}}));
    auto heroes = await<mh::PBMsgHeroNotify>(mh::ID_HERO_NOTIFY);
    ASSERT_EQ(heroes.notify_size(), 1);
    EXPECT_EQ(heroes.notify(0).hero().pack_pos(), 2);
    EXPECT_EQ(heroes.notify(0).hero().base_info().hero_exp(), 14520);
    EXPECT_EQ(noticedCount(testserver::kCampaignDropItem), 12 + testserver::kCampaignDropCount);
    for (const testserver::OwnedHero& h : alice().heroes) {
        if (h.packPos == 2) {
            EXPECT_EQ(h.exp, 14520);
        }
    }
    for (const auto& f : client->received()) EXPECT_NE(f.id, mb::ID_S2C_FIRST_BATTLE_DROP_NOTIFY);
}

// A heroine below the role's level rises through every level her experience reaches, and no
// further than the role's.
TEST_F(CampaignWorldTest, TheTeamsExperienceRaisesAHeroineUpToTheRolesLevel) {
    struct Case {
        int level, exp, roleLevel;
        int newExp, newLevel;
    } cases[] = {
        {5, 2500, 12, 2620, 5},   // short of 3600
        {5, 3550, 12, 3670, 6},   // one level
        {5, 3550, 5, 3670, 5},    // at the role's level
        {3, 1590, 12, 1710, 4},   // 1600 reached, 2500 not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", exp " + std::to_string(c.exp));
        edit([&c](PlayerState& p) {
            p.level = c.roleLevel;
            p.values[mp::NUMERICAL_ENERGY] = 96;
            for (testserver::OwnedHero& h : p.heroes)
                if (h.packPos == 2) {
                    h.level = c.level;
                    h.exp = c.exp;
                }
        });
        passWonBattle(*client, *world, alice().roleId, 10101);
        auto drop = await<mb::PBMsgPassBattleDrop>(mb::ID_S2C_BATTLE_DROP);
        ASSERT_EQ(drop.battle_drop().drop_detail().hero_detail_size(), 2);
        const auto& hua = drop.battle_drop().drop_detail().hero_detail(1);
        EXPECT_EQ(hua.old_lvl(), c.level);
        EXPECT_EQ(hua.new_exp(), c.newExp);
        EXPECT_EQ(hua.new_lvl(), c.newLevel);
        auto heroes = await<mh::PBMsgHeroNotify>(mh::ID_HERO_NOTIFY);
        ASSERT_EQ(heroes.notify_size(), 1);
        EXPECT_EQ(heroes.notify(0).hero().base_info().hero_level(), c.newLevel);
    }
}

// The first win of a stage's last battle sends the stage's first-clear drop after the drop and
// puts it in the bag; a second win of it sends none.
TEST_F(CampaignWorldTest, TheFirstWinOfAStagesLastBattleSendsItsFirstClearDropOnce) {
    edit([](PlayerState& p) { p.passedBattles[10101] = 3; });
    const auto first = testserver::campaignFirstDrop(10102);
    ASSERT_TRUE(first);
    EXPECT_FALSE(testserver::campaignFirstDrop(10101));
    const std::int32_t pearls = alice().itemCount(first->item);

    passWonBattle(*client, *world, alice().roleId, 10102);
    ASSERT_TRUE(client->waitFor(mb::ID_S2C_BATTLE_DROP));
    auto notice = await<mb::PBMsgBattleFirstDropNotify>(mb::ID_S2C_FIRST_BATTLE_DROP_NOTIFY);
    ASSERT_EQ(notice.drop_info().props_list_size(), 1);
    EXPECT_EQ(notice.drop_info().props_list(0).props_type(), mp::DROP_TYPE_PROPS);
    EXPECT_EQ(notice.drop_info().props_list(0).props_info_id(), first->item);
    EXPECT_EQ(notice.drop_info().props_list(0).props_num(), first->count);
    EXPECT_EQ(noticedCount(first->item), pearls + first->count);
    EXPECT_EQ(alice().itemCount(first->item), pearls + first->count);

    passWonBattle(*client, *world, alice().roleId, 10102);
    ASSERT_TRUE(client->waitFor(mb::ID_S2C_BATTLE_DROP));
    ASSERT_TRUE(client->waitFor(mp::ID_PROPS_NOTIFY));  // the last frame of the answer
    int notices = 0;
    for (const auto& f : client->received()) notices += f.id == mb::ID_S2C_FIRST_BATTLE_DROP_NOTIFY;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(alice().itemCount(first->item), pearls + first->count);
}

// A long-running sandbox keeps only the last pass checks (a refused pass is checked too), numbered
// among all, so that a reader that follows the record goes on from where it stopped.
TEST_F(CampaignWorldTest, ABoundedPassCheckRecordKeepsTheLastAndNumbersThemAmongAll) {
    auto& campaign = *dynamic_cast<testserver::CampaignWorld*>(world->module("campaign"));
    campaign.keepPassChecks(3);
    for (int loops = 1; loops <= 5; ++loops) {
        mb::PBMsgPassBattle pass;  // no battle entered: checked, then refused
        pass.mutable_fight_verify()->set_index(loops);
        client->send(mb::ID_C2S_PASS_BATTLE, pass);
        ASSERT_TRUE(client->waitFor(mc::ID_ERR_CODE_NOTICE)) << loops;
    }
    // The client's loop counts tell them apart.
    auto loopsOf = [](const std::vector<testserver::CampaignWorld::PassCheck>& checks) {
        std::vector<std::int32_t> out;
        for (const auto& c : checks) out.push_back(c.clientLoops);
        return out;
    };
    EXPECT_EQ(loopsOf(campaign.passChecks()), (std::vector<std::int32_t>{3, 4, 5}));
    std::size_t from = 99;
    EXPECT_EQ(loopsOf(campaign.passChecksFrom(0, &from)), (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(from, 2u);  // the first two are gone
    EXPECT_EQ(loopsOf(campaign.passChecksFrom(4, &from)), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(from, 4u);
    EXPECT_TRUE(campaign.passChecksFrom(5, &from).empty());
    EXPECT_EQ(from, 5u);
}

}  // namespace
