// The growth world's hero training through a bare client: the methods with their costs and
// counts, a training that takes the items and rolls the fixed sequence under the caps, taking
// the roll, the record kept with the accounts; a heroine composed from her souls; and a poem of
// the scores opened, announced besides its answer. Every refusal leaves the state as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guqin.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;
namespace mh = module_hero;
namespace mp = module_props;
using testserver::OwnedHero;
using testserver::PlayerState;
using testserver::WorldClient;

using Values = OwnedHero::TrainValues;

Values valuesOf(const mh::PBHeroTrainAttr& a) {
    return {a.life_max(), a.atk(), a.wuli_def(), a.fashu_def()};
}

mh::PBMsgHeroTrainingReq training(std::int32_t heroPos, std::int32_t type, std::int32_t times) {
    mh::PBMsgHeroTrainingReq r;
    r.set_hero_pos(heroPos);
    r.set_train_type(type);
    r.set_train_times(times);
    return r;
}

mh::PBMsgHeroTrainingReplaceReq replace(std::int32_t heroPos) {
    mh::PBMsgHeroTrainingReplaceReq r;
    r.set_hero_pos(heroPos);
    return r;
}

// Alice (the sample role at level 12 and VIP 2) with the training sample: both heroines trained
// to {120, 24, 16, 16} of {600, 120, 80, 80}, 60 training pills at bag position 3 and 20 golden
// ones at 4, logged in on a world with the growth world alone.
class GrowthTrainingTest : public ::testing::Test {
protected:
    GrowthTrainingTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "growth").empty());
        PlayerState alice = testserver::sampleAccount("alice", "Su Yun", 20001);
        testserver::addTrainingSample(alice);
        world->addAccount(std::move(alice));
    }
    void SetUp() override {
        client = std::make_unique<WorldClient>(server.port());
        ASSERT_TRUE(client->login("alice"));
        role = worldtest::await<mc::PBMsgRoleBaseInfoRes>(*client, mc::ID_ROLE_BASE_RES)
                   .value_or(role);
    }
    PlayerState alice() const { return *world->account("alice"); }
    const OwnedHero::Training& trainingOf(const PlayerState& p, std::int32_t packPos) {
        for (const OwnedHero& h : p.heroes)
            if (h.packPos == packPos && h.training) return *h.training;
        static const OwnedHero::Training none;
        ADD_FAILURE() << "no training record at " << packPos;
        return none;
    }
    // The training record of the next hero notice, which names only that hero.
    mh::PBClientHeroTrain noticedTraining(std::int32_t packPos) {
        auto notice = worldtest::await<mh::PBMsgHeroNotify>(*client, mh::ID_HERO_NOTIFY);
        if (!notice || notice->notify_size() != 1) {
            ADD_FAILURE() << "no hero notice of one hero";
            return {};
        }
        EXPECT_EQ(notice->notify(0).type(), module_define::E_NOTIFY_MODIFY);
        EXPECT_EQ(notice->notify(0).hero().pack_pos(), packPos);
        EXPECT_TRUE(notice->notify(0).hero().has_hero_train());
        return notice->notify(0).hero().hero_train();
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<WorldClient> client;
    mc::PBMsgRoleBaseInfoRes role;
};

TEST_F(GrowthTrainingTest, TheMethodsNameTheirItemsAndTheCountsTheirVipLevels) {
    mh::PBMsgHeroTrainingInfoReq ask;
    ask.set_client_param(3);
    client->send(mh::ID_HERO_TRAINING_INFO_REQ, ask);
    auto info =
        worldtest::await<mh::PBMsgHeroTrainingInfoRes>(*client, mh::ID_HERO_TRAINING_INFO_RES);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->client_param(), 3) << "the client's team slot comes back";
    ASSERT_EQ(info->train_method_size(), 3);
    // Method by method: (item, count) pairs in order.
    const std::vector<std::vector<std::pair<int, int>>> costs = {
        {{testserver::kGrowthTrainItem, 1}},
        {{testserver::kGrowthTrainItem, 2}, {testserver::kGrowthTrainSecondItem, 1}},
        {{testserver::kGrowthTrainItem, 3}, {testserver::kGrowthTrainSecondItem, 2}},
    };
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE("method " + std::to_string(m));
        const mh::PBHeroTrainMethod& method = info->train_method(m);
        EXPECT_EQ(method.train_type(), m);
        std::vector<std::pair<int, int>> got;
        for (const mp::PBPropsInfo& cost : method.consume().props_list()) {
            EXPECT_EQ(cost.props_type(), mp::DROP_TYPE_PROPS);
            got.emplace_back(cost.props_info_id(), cost.props_num());
        }
        EXPECT_EQ(got, costs[static_cast<std::size_t>(m)]);
    }
    std::vector<std::pair<int, int>> counts;
    for (const mh::PBHeroTrainTimes& t : info->train_times())
        counts.emplace_back(t.times(), t.vip_lvl());
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{1, 0}, {5, 2}, {10, 3}}));

    // The login already carries every heroine's record, with nothing pending.
    ASSERT_EQ(role.all_hero_info().hero_list().hero_size(), 2);
    for (const mh::PBHero& hero : role.all_hero_info().hero_list().hero()) {
        ASSERT_TRUE(hero.has_hero_train()) << hero.pack_pos();
        EXPECT_EQ(valuesOf(hero.hero_train().attr()), (Values{120, 24, 16, 16}));
        EXPECT_EQ(valuesOf(hero.hero_train().tmp_attr()), (Values{}));
        EXPECT_EQ(valuesOf(hero.hero_train().attr_max_limit()), (Values{600, 120, 80, 80}));
    }
}

// Two trainings of Lady Hua: the first rolls gains only, the second (the best method five times)
// one with a loss, its gains cut at the caps and its loss at nothing trained; the replace adds
// the roll to her values. The record survives the state file.
TEST_F(GrowthTrainingTest, ATrainingTakesItsItemsAndRollsTheSequenceUnderTheCaps) {
    client->send(mh::ID_HERO_TRAINING_REQ, training(2, 0, 1));
    auto bag = worldtest::await<mp::PBMsgPropsNotify>(*client, mp::ID_PROPS_NOTIFY);
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->props_list_size(), 1);
    EXPECT_EQ(bag->props_list(0).props().pos(), 3);
    EXPECT_EQ(bag->props_list(0).props().props().props_info().props_num(), 59);
    mh::PBClientHeroTrain first = noticedTraining(2);
    EXPECT_EQ(valuesOf(first.attr()), (Values{120, 24, 16, 16}));
    EXPECT_EQ(valuesOf(first.tmp_attr()), (Values{30, 6, 4, 4}));
    EXPECT_EQ(valuesOf(first.attr_max_limit()), (Values{600, 120, 80, 80}));

    // Over the waiting roll: gains x3 x5, the loss x5. Life and attack stop at their caps
    // (480, 96), physical defence at its 16 trained, magic defence is under its cap.
    client->send(mh::ID_HERO_TRAINING_REQ, training(2, 2, 5));
    bag = worldtest::await<mp::PBMsgPropsNotify>(*client, mp::ID_PROPS_NOTIFY);
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->props_list_size(), 2);
    EXPECT_EQ(bag->props_list(0).props().props().props_info().props_num(), 59 - 15);
    EXPECT_EQ(bag->props_list(1).props().props().props_info().props_num(), 20 - 10);
    mh::PBClientHeroTrain second = noticedTraining(2);
    EXPECT_EQ(valuesOf(second.tmp_attr()), (Values{480, 96, -16, 60}));
    EXPECT_EQ(trainingOf(alice(), 2).pending, (Values{480, 96, -16, 60}));
    EXPECT_EQ(trainingOf(alice(), 2).attr, (Values{120, 24, 16, 16})) << "a roll waits to be taken";
    EXPECT_EQ(trainingOf(alice(), 1).pending, (Values{})) << "the other heroine is untouched";

    client->send(mh::ID_HERO_TRANING_REPLACE_REQ, replace(2));
    mh::PBClientHeroTrain taken = noticedTraining(2);
    EXPECT_EQ(valuesOf(taken.attr()), (Values{600, 120, 0, 76}));
    EXPECT_EQ(valuesOf(taken.tmp_attr()), (Values{}));
    EXPECT_EQ(alice().itemCount(testserver::kGrowthTrainItem), 44);
    EXPECT_EQ(alice().itemCount(testserver::kGrowthTrainSecondItem), 10);
    EXPECT_TRUE(client->errorCodes().empty());
    client->drain();
    for (const auto& frame : client->received()) {
        EXPECT_NE(frame.id, mh::ID_HERO_TRAINING_RES);
        EXPECT_NE(frame.id, mh::ID_HERO_TRANING_REPLACE_RES);
    }

    const PlayerState kept = testserver::playerFromJson(testserver::toJson(alice()));
    EXPECT_EQ(trainingOf(kept, 2).attr, (Values{600, 120, 0, 76}));
    EXPECT_EQ(trainingOf(kept, 2).maxLimit, (Values{600, 120, 80, 80}));
    EXPECT_EQ(trainingOf(kept, 2).rolls, 2) << "the next roll goes on with the sequence";
}

TEST_F(GrowthTrainingTest, AHeroNeverTrainedStartsFromNothingTrained) {
    ASSERT_TRUE(world->editAccount("alice", [](PlayerState& p) {
        p.heroes.push_back(OwnedHero{7, 1003, 12});
    }));
    client->send(mh::ID_HERO_TRAINING_REQ, training(7, 1, 1));
    mh::PBClientHeroTrain first = noticedTraining(7);
    EXPECT_EQ(valuesOf(first.attr()), (Values{}));
    EXPECT_EQ(valuesOf(first.tmp_attr()), (Values{60, 12, 8, 8}));
    EXPECT_EQ(valuesOf(first.attr_max_limit()), (Values{600, 120, 80, 80}));
}

// ---- refusals ----

struct RefusalCase {
    std::string name;
    std::function<void(PlayerState&)> setup;
    std::function<void(WorldClient&)> send;
    protocol::MessageId request;
    std::int32_t code;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

void setTraining(PlayerState& p, std::int32_t packPos, Values attr, Values pending = {}) {
    for (OwnedHero& h : p.heroes)
        if (h.packPos == packPos) {
            h.training->attr = attr;
            h.training->pending = pending;
        }
}

std::vector<RefusalCase> refusalCases() {
    const auto nothing = [](PlayerState&) {};
    const auto train = [](std::int32_t pos, std::int32_t type, std::int32_t times) {
        return
            [=](WorldClient& c) { c.send(mh::ID_HERO_TRAINING_REQ, training(pos, type, times)); };
    };
    return {
        {"AMalformedTraining", nothing,
         [](WorldClient& c) { c.sendBody(mh::ID_HERO_TRAINING_REQ, "\xff\xff\xff"); },
         mh::ID_HERO_TRAINING_REQ, err_code::ERR_INVALID_PARAME},
        {"AnUnknownHero", nothing, train(9, 0, 1), mh::ID_HERO_TRAINING_REQ,
         err_code::ERR_NOT_FOUND},
        {"AnUnknownMethod", nothing, train(2, 3, 1), mh::ID_HERO_TRAINING_REQ,
         err_code::ERR_HERO_TRAIN_UNKNOWN_TRAIN_TYPE},
        {"ANegativeMethod", nothing, train(2, -1, 1), mh::ID_HERO_TRAINING_REQ,
         err_code::ERR_HERO_TRAIN_UNKNOWN_TRAIN_TYPE},
        {"ARoleBelowTheTrainingLevel",
         [](PlayerState& p) { p.level = testserver::kGrowthTrainLevel - 1; }, train(2, 0, 1),
         mh::ID_HERO_TRAINING_REQ, err_code::ERR_HERO_TRAIN_NOT_OPEN},
        {"ACountNotOffered", nothing, train(2, 0, 3), mh::ID_HERO_TRAINING_REQ,
         err_code::ERR_INVALID_PARAME},
        {"NoTrainingsAtAll", nothing, train(2, 0, 0), mh::ID_HERO_TRAINING_REQ,
         err_code::ERR_INVALID_PARAME},
        {"TenTrainingsAtVipTwo", nothing, train(2, 0, 10), mh::ID_HERO_TRAINING_REQ,
         err_code::ERR_HERO_TRAIN_VIP_NOT_ENOUGH},
        {"FiveTrainingsAtVipOne", [](PlayerState& p) { p.vipLevel = 1; }, train(2, 0, 5),
         mh::ID_HERO_TRAINING_REQ, err_code::ERR_HERO_TRAIN_VIP_NOT_ENOUGH},
        {"EveryValueAtItsCap",
         [](PlayerState& p) {
             setTraining(p, 2, {600, 120, 80, 80});
         },
         train(2, 0, 1), mh::ID_HERO_TRAINING_REQ, err_code::ERR_HERO_TRAIN_MAX_LIMIT},
        {"TooFewTrainingPills", [](PlayerState& p) { p.takeItem(3, 56); }, train(2, 1, 5),
         mh::ID_HERO_TRAINING_REQ, err_code::ERR_PROPS_NOT_ENOUGH},
        {"NoGoldenPillForTheBetterMethod", [](PlayerState& p) { p.takeItem(4, 20); },
         train(2, 1, 1), mh::ID_HERO_TRAINING_REQ, err_code::ERR_PROPS_NOT_ENOUGH},
        {"AMalformedInformationAsk", nothing,
         [](WorldClient& c) { c.sendBody(mh::ID_HERO_TRAINING_INFO_REQ, "\xff\xff\xff"); },
         mh::ID_HERO_TRAINING_INFO_REQ, err_code::ERR_INVALID_PARAME},
        {"ReplacingWithNoRollWaiting", nothing,
         [](WorldClient& c) { c.send(mh::ID_HERO_TRANING_REPLACE_REQ, replace(2)); },
         mh::ID_HERO_TRANING_REPLACE_REQ, err_code::ERR_INVALID_PARAME},
        {"ReplacingForAnUnknownHero", nothing,
         [](WorldClient& c) { c.send(mh::ID_HERO_TRANING_REPLACE_REQ, replace(9)); },
         mh::ID_HERO_TRANING_REPLACE_REQ, err_code::ERR_NOT_FOUND},
        {"ReplacingBelowTheTrainingLevel",
         [](PlayerState& p) {
             p.level = testserver::kGrowthTrainLevel - 1;
             setTraining(p, 2, {120, 24, 16, 16}, {30, 6, 4, 4});
         },
         [](WorldClient& c) { c.send(mh::ID_HERO_TRANING_REPLACE_REQ, replace(2)); },
         mh::ID_HERO_TRANING_REPLACE_REQ, err_code::ERR_HERO_TRAIN_NOT_OPEN},
    };
}

class GrowthTrainingRefusalTest : public GrowthTrainingTest,
                                  public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GrowthTrainingRefusalTest, IsAnsweredWithItsCodeAndChangesNothing) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(world->editAccount("alice", c.setup));
    const nlohmann::json before = testserver::toJson(alice());
    c.send(*client);
    ASSERT_TRUE(client->waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(client->errorCodes(), std::vector<std::int32_t>{c.code});
    const auto refusals = world->refusals();
    ASSERT_FALSE(refusals.empty());
    EXPECT_EQ(refusals.back().request, c.request);
    EXPECT_FALSE(refusals.back().why.empty());
    EXPECT_EQ(testserver::toJson(alice()), before);
    client->drain();
    for (const auto& frame : client->received()) EXPECT_NE(frame.id, mh::ID_HERO_NOTIFY);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowthTrainingRefusalTest, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return info.param.name;
                         });

// ---- data ----

TEST(GrowthTraining, OpensAtTheUnlockTablesLevelAndCostsItemsOfTheItemTable) {
    const std::filesystem::path tables = std::filesystem::path(VERMILION_CONTENT_DIR) / "tables";
    std::ifstream unlock(tables / "module_unlock_config.json");
    ASSERT_TRUE(unlock);
    std::int32_t level = 0;
    for (const auto& row : nlohmann::json::parse(unlock))
        if (row.at("ModuleKey") == "HERO_TRAIN_LEVEL")
            level = row.at("OpenLevel").get<std::int32_t>();
    EXPECT_EQ(testserver::kGrowthTrainLevel, level);

    std::ifstream items(tables / "item_config.json");
    ASSERT_TRUE(items);
    std::set<std::int32_t> ids;
    for (const auto& row : nlohmann::json::parse(items))
        ids.insert(row.at("ItemId").get<std::int32_t>());
    EXPECT_TRUE(ids.count(testserver::kGrowthTrainItem));
    EXPECT_TRUE(ids.count(testserver::kGrowthTrainSecondItem));
}

// A state file written before training was kept loads with no record on its heroes; the sample
// gives a record to those without one and keeps one it finds.
TEST(GrowthTraining, AnOldStateFileLoadsUntrainedAndTheSampleKeepsARecordItFinds) {
    nlohmann::json old = testserver::toJson(testserver::sampleAccount("ann", "ann", 10002));
    for (const auto& hero : old.at("heroes")) ASSERT_FALSE(hero.contains("training"));
    PlayerState ann = testserver::playerFromJson(old);
    for (const OwnedHero& h : ann.heroes) EXPECT_FALSE(h.training);

    ann.heroes[0].training = testserver::growthTrainingStart();
    ann.heroes[0].training->attr = {1, 2, 3, 4};
    testserver::addTrainingSample(ann);
    EXPECT_EQ(ann.heroes[0].training->attr, (Values{1, 2, 3, 4})) << "a record is never replaced";
    EXPECT_EQ(ann.heroes[1].training->attr, (Values{120, 24, 16, 16}));
    EXPECT_EQ(ann.itemCount(testserver::kGrowthTrainItem), 60);
}

}  // namespace

// ---- a heroine composed from her souls ----
// The souls and the silver taken, the heroine added at the first free pack position before the
// reply names it, the soul grid's change in the soul pack; every refusal (no souls there, too
// few, a heroine owned, too little silver, a full hero pack, a pet compose, a body that does not
// parse) leaves the state as it was.
namespace {

// Consort Lin (1003) takes 40 souls 3003 and 500 silver.
constexpr std::int32_t kLinSouls = 3003;
constexpr std::int32_t kLinSoulPos = 30;

mh::PBMsgHeroComposeReq compose(std::int32_t pos, std::int32_t type = 1) {
    mh::PBMsgHeroComposeReq r;
    r.set_soul_pos(pos);
    r.set_compose_type(type);
    return r;
}

// The training fixture's Alice (Shen Wanyi at pack 1, Lady Hua at pack 2, 125000 silver) with 45
// of Consort Lin's souls at bag position 30.
class HeroComposeTest : public GrowthTrainingTest {
protected:
    HeroComposeTest() {
        world->editAccount("alice", [](PlayerState& p) {
            p.bag.push_back({kLinSoulPos, mp::DROP_TYPE_HERO_SOUL, kLinSouls, 45});
        });
    }
};

TEST_F(HeroComposeTest, SoulsAndSilverMakeTheHeroineWhoComesBeforeTheReply) {
    const std::int64_t silver = alice().value(mp::NUMERICAL_SILVER);
    client->send(mh::ID_HERO_COMPOSE_REQ, compose(kLinSoulPos));
    auto reply = worldtest::await<mh::PBMsgHeroComposeRes>(*client, mh::ID_HERO_COMPOSE_RES);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->hero_pos(), 3) << "the first free pack position";
    EXPECT_EQ(reply->compose_type(), 1);
    // The heroine's notice comes before the reply, which the client reads her by.
    std::size_t noticeAt = 0, replyAt = 0;
    const auto& frames = client->received();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].id == mh::ID_HERO_NOTIFY) noticeAt = i;
        if (frames[i].id == mh::ID_HERO_COMPOSE_RES) replyAt = i;
    }
    ASSERT_GT(noticeAt, 0u);
    EXPECT_LT(noticeAt, replyAt);
    auto added = frames[noticeAt].as<mh::PBMsgHeroNotify>();
    ASSERT_TRUE(added);
    ASSERT_EQ(added->notify_size(), 1);
    EXPECT_EQ(added->notify(0).type(), module_define::E_NOTIFY_ADD);
    EXPECT_EQ(added->notify(0).hero().pack_pos(), 3);
    EXPECT_EQ(added->notify(0).hero().base_info().hero_id(), 1003);
    // The five souls left stay in the soul pack.
    auto bag = worldtest::await<mp::PBMsgPropsNotify>(*client, mp::ID_PROPS_NOTIFY);
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->props_list_size(), 1);
    EXPECT_EQ(bag->props_list(0).pack_type(), module_define::E_HERO_SOUL_PACK);
    EXPECT_EQ(bag->props_list(0).props().props().props_info().props_num(), 5);

    const PlayerState after = alice();
    EXPECT_EQ(after.itemCount(kLinSouls), 5);
    EXPECT_EQ(after.value(mp::NUMERICAL_SILVER), silver - 500);
    ASSERT_EQ(after.heroes.size(), 3u);
    EXPECT_EQ(after.heroes.back().heroId, 1003);
    EXPECT_EQ(after.heroes.back().packPos, 3);
}

struct ComposeRefusal {
    std::string name;
    std::function<void(PlayerState&)> setup;
    std::function<void(WorldClient&)> send;
    std::int32_t code;
};

void PrintTo(const ComposeRefusal& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ComposeRefusal> composeRefusals() {
    const auto nothing = [](PlayerState&) {};
    const auto sending = [](mh::PBMsgHeroComposeReq r) {
        return [r](WorldClient& c) { c.send(mh::ID_HERO_COMPOSE_REQ, r); };
    };
    return {
        {"NoGridThere", nothing, sending(compose(77)), err_code::ERR_PACK_PROPS_NOT_IN_PACK},
        {"AGridOfPlainItems", nothing, sending(compose(1)), err_code::ERR_PACK_PROPS_NOT_IN_PACK},
        {"APetComposeOfHeroineSouls", nothing, sending(compose(kLinSoulPos, 2)), err_code::ERR_INVALID_PARAME},
        {"TooFewSouls",
         [](PlayerState& p) {
             for (auto& i : p.bag)
                 if (i.pos == kLinSoulPos) i.count = 39;
         },
         sending(compose(kLinSoulPos)), err_code::ERR_PROPS_NOT_ENOUGH},
        {"SoulsOfAnOwnedHeroine",
         [](PlayerState& p) { p.bag.push_back({31, mp::DROP_TYPE_HERO_SOUL, 3002, 30}); },
         sending(compose(31)), err_code::ERR_HERO_ID_ALREAD_HAVE},
        {"SoulsThatComposeNothing",
         [](PlayerState& p) { p.bag.push_back({31, mp::DROP_TYPE_HERO_SOUL, 3999, 99}); },
         sending(compose(31)), err_code::ERR_NOT_FOUND},
        {"TooLittleSilver", [](PlayerState& p) { p.values[mp::NUMERICAL_SILVER] = 499; },
         sending(compose(kLinSoulPos)), err_code::ERR_SILVER_NOT_ENOUGH},
        {"AFullHeroPack",
         [](PlayerState& p) {
             for (std::int32_t pos = 3; static_cast<std::int32_t>(p.heroes.size()) < testserver::kHeroPackLimit; ++pos)
                 p.heroes.push_back({pos, 1005, 1});
         },
         sending(compose(kLinSoulPos)), err_code::ERR_HERO_PACK_BEYOND_LIMIT},
        {"ABodyThatDoesNotParse", nothing,
         [](WorldClient& c) { c.sendBody(mh::ID_HERO_COMPOSE_REQ, "\xff\xff\xff"); }, err_code::ERR_INVALID_PARAME},
    };
}

class ComposeRefusalTest : public HeroComposeTest, public ::testing::WithParamInterface<ComposeRefusal> {};

TEST_P(ComposeRefusalTest, IsRefusedWithItsCodeAndChangesNothing) {
    const ComposeRefusal& c = GetParam();
    ASSERT_TRUE(world->editAccount("alice", c.setup));
    const nlohmann::json before = testserver::toJson(alice());
    c.send(*client);
    ASSERT_TRUE(server.waitUntil([this] { return !world->refusals().empty(); }));
    EXPECT_EQ(world->refusals().back().code, c.code) << world->refusals().back().why;
    EXPECT_EQ(testserver::toJson(alice()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposeRefusalTest, ::testing::ValuesIn(composeRefusals()),
                         [](const ::testing::TestParamInfo<ComposeRefusal>& info) { return info.param.name; });

// The world composes what the client's soul table says: each heroine row's hero, souls and silver.
TEST(HeroComposeTable, FollowsTheShippedSoulTable) {
    std::ifstream file(std::filesystem::path(VERMILION_CONTENT_DIR) / "tables/soul_config.json");
    ASSERT_TRUE(file);
    std::vector<std::vector<std::int64_t>> shipped, world;
    for (const auto& row : nlohmann::json::parse(file))
        if (row.at("heroId").get<std::int32_t>() >= 1000)
            shipped.push_back({row.at("soulId").get<std::int64_t>(), row.at("heroId").get<std::int64_t>(),
                               row.at("tongQian").get<std::int64_t>(), row.at("combineCount").get<std::int64_t>()});
    for (const testserver::GrowthSoulCompose& r : testserver::growthSoulComposes())
        world.push_back({r.soulId, r.heroId, r.silver, r.souls});
    EXPECT_EQ(world, shipped);
}

// The sandbox's soul sample gives a sample role what a combine takes of a heroine it does not
// own, and the world combines them into her; a role that owns her series gets no souls.
TEST_F(HeroComposeTest, TheSoulSampleCombinesIntoAHeroineTheRoleDidNotOwn) {
    world->editAccount("alice", [](PlayerState& p) { testserver::addSoulComposeSample(p); });
    const PlayerState before = alice();
    const testserver::BagItem* souls = nullptr;
    for (const testserver::BagItem& item : before.bag)
        if (item.type == mp::DROP_TYPE_HERO_SOUL && item.itemId != kLinSouls) souls = &item;
    ASSERT_NE(souls, nullptr) << "the sample's souls";
    client->send(mh::ID_HERO_COMPOSE_REQ, compose(souls->pos));
    auto added = worldtest::await<mh::PBMsgHeroNotify>(*client, mh::ID_HERO_NOTIFY);
    ASSERT_TRUE(added && added->notify_size() == 1);
    const std::int32_t heroId = added->notify(0).hero().base_info().hero_id();
    EXPECT_TRUE(std::none_of(before.heroes.begin(), before.heroes.end(),
                             [heroId](const testserver::OwnedHero& h) { return h.heroId == heroId; }));
    EXPECT_TRUE(worldtest::await<mh::PBMsgHeroComposeRes>(*client, mh::ID_HERO_COMPOSE_RES));
    EXPECT_EQ(alice().itemCount(souls->itemId), 0);

    // Owning her now, the role gets no more of her souls from the sample.
    PlayerState owner = alice();
    testserver::addSoulComposeSample(owner);
    EXPECT_EQ(owner.itemCount(souls->itemId), 0);
}

// ---- the music scores ----

// An opened poem is announced with the poem its answer carries; a second opening is refused and
// announces nothing.
TEST(ScoreWorldTest, AnOpenedPoemIsAnnouncedBesidesItsAnswer) {
    namespace mg = module_guqin;
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_TRUE(testserver::installWorlds(*world, "scores").empty());
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    mg::PBMsgGuqinOpenPoemReq open;
    open.set_poem_id(1);
    client.send(mg::ID_C2S_GUQIN_OPEN_POEM_REQ, open);
    auto notice = worldtest::await<mg::PBMsgOpenNotify>(client, mg::ID_S2C_GUQIN_POEM_OPENED_NOTIFY);
    auto reply = worldtest::await<mg::PBMsgGuqinOpenPoemRes>(client, mg::ID_S2C_GUQIN_OPEN_POEM_RES);
    ASSERT_TRUE(notice && reply);
    EXPECT_EQ(notice->poem().poem_id(), 1);
    EXPECT_EQ(notice->poem().SerializeAsString(), reply->poem().SerializeAsString());
    EXPECT_EQ(worldtest::refusedCode(*world, client, [&] { client.send(mg::ID_C2S_GUQIN_OPEN_POEM_REQ, open); }),
              err_code::ERR_GUQIN_DUP_OPEN);
    std::size_t notices = 0;
    for (const auto& frame : client.received()) notices += frame.id == mg::ID_S2C_GUQIN_POEM_OPENED_NOTIFY ? 1 : 0;
    EXPECT_EQ(notices, 1u);
}

}  // namespace
