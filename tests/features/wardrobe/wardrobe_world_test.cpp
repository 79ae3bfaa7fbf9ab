// The wardrobe through the real client against the test server's wardrobe world: feeding under
// the guard (a double tap sends one request; the cache follows the server's new total and the
// gain is derived), rerolls with locks in locking order, a refused evolution that frees its
// guard, the pet moved to a team position, and the worn timed fashion expiring on the driven
// server clock: the timer fires one second after the deadline, the world answers the entry and
// takes the fashion off, and renewal goes by the offer's index.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "features/wardrobe/fashion_mine.h"
#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "features/wardrobe/pet_requests.h"
#include "features/wardrobe/pets.h"
#include "features/wardrobe/wardrobe_handlers.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/pending_request.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_pet.pb.h"
#include "testing/clock/fake_clock.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/wardrobe_world.h"
#include "testing/server/world/world_modules.h"
#include "testing/http/loopback_server.h"
#include "platform/pic_cloud_manager.h"
#include "platform/platform_services.h"
#include "engine/web_request.h"
#include "protocol/module_core.pb.h"

#include <httplib.h>

#include "../heroes/heroes_fixture.h"

namespace {

using app::fashion_data::FashionManager;
using features::wardrobe::PetRequests;
namespace mp = module_pet;
namespace mf = module_fashion;

// The one starting instant for the client's time, the fake clock and the sample account. The
// account takes it in seconds, so it is divided by 1000 there.
constexpr int64_t kServerMs = 1'700'000'000'000;

// Runs the real network client against a test server in the same process. Each test sends
// requests, pumps until the answer shows, then compares the client's state with the server's
// account.
class WardrobeWorldTest : public heroestest::HeroesTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadTables());
        // Set to the same instant as the fake clock, so the deadlines the sample gets and the
        // client's idea of now agree from the start.
        core::TimeUtil::init(kServerMs);
        features::wardrobe::installWardrobeHandlers();
        game = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("ward", "Lan Xi", 5150);
        testserver::addWardrobeSample(account, kServerMs / 1000);
        game->addAccount(account);
        // Ties the account to the connection that comes next, so it has to run before
        // connectNetManager below.
        game->bindNextConnection("ward");
        ASSERT_EQ(testserver::installWorlds(*game, "wardrobe"), "");
        // The cast is unchecked. It relies on the line above having installed the wardrobe world
        // under this name without an error.
        wardrobe = static_cast<testserver::WardrobeWorld*>(game->module("wardrobe"));
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        ASSERT_TRUE(testserver::connectNetManager(server));
        net().Update(0.25);
        // What the login gives the client: the pets, the fashions, the team.
        const module_core::PBMsgRoleBaseInfoRes base = account.roleBase(kServerMs);
        // SetUp sends no login, so the client's state is filled by hand from the same account that
        // was given to the server. Without this the two sides would start out different.
        features::wardrobe::playerPets() = std::make_unique<features::wardrobe::Pets>(base);
        player().fashionList.assign(base.fashion().fashion_info().begin(), base.fashion().fashion_info().end());
        player().fashionId = base.numerical().fashion_id();
        player().heroPackage.emplace(1, hero(1, 1001));
        // The team is given a pointer to the hero package, so the hero is put into the package
        // first and the package has to outlive the team.
        player().heroTeam = std::make_unique<app::hero_data::HeroTeam>(teamList({{0, 1, 0}}),
                                                                       &player().heroPackage);
        // All of these messages go into one list in order of arrival, which lets a test check the
        // order between different kinds and not only their number.
        for (int id : {core::MsgID::PET_ADDEXP_NOTIFY, core::MsgID::PET_XILIAN_RES,
                       core::MsgID::PET_CHANGE_NOTIFY, core::MsgID::ON_SERVER_ERROR,
                       core::MsgID::Fashion_Change, core::MsgID::Fashion_Synchronize,
                       core::MsgID::Fashion_Renew, core::MsgID::Fashion_Update,
                       core::MsgID::PET_EVOLUTION, core::MsgID::PET_EVOLUTION_INFO}) {
            subs.push_back(core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr& b) { heard.emplace_back(msg, b); }));
        }
    }
    // The countdown is reached through static calls and does not belong to the fixture, so one
    // started by a test would otherwise run on into the next.
    void TearDown() override { FashionManager::StopCountDown(); }
    static net::NetManager& net() { return net::NetManager::Instance(); }
    // Runs the network client for at most 80 rounds and stops as soon as the predicate holds. It
    // is tested before each round and once more at the end. A timeout only returns false, so
    // callers wrap the call in ASSERT_TRUE.
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 80 && !pred(); ++i) {
            net().socket().waitReadable(25);
            net().Update(0.05);
        }
        return pred();
    }
    // Counts from SetUp onwards and is never reset, so later steps of a test must expect running
    // totals.
    int count(int msg) const {
        int n = 0;
        for (const auto& h : heard) n += h.first == msg;
        return n;
    }
    // Searches from the newest entry back and gives null if the message was never heard. Callers
    // wait for the message first and then dereference the result.
    core::BundlePtr last(int msg) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->first == msg) return it->second;
        return nullptr;
    }
    // Returns a copy, so a snapshot taken before a request stays as it was while the server goes
    // on changing the account.
    testserver::PlayerState account() { return *game->account("ward"); }
    const mp::PBPet* serverPet(int pos) {
        // The returned pointer points into this static copy, and the next call overwrites it. Use
        // the result at once, or copy out what must outlast another call.
        static testserver::PlayerState copy;
        copy = account();
        for (const mp::PBPet& p : copy.pets)
            if (p.hero().pack_pos() == pos) return &p;
        return nullptr;
    }
    features::wardrobe::Pets& pets() { return *features::wardrobe::playerPets(); }

    testkit::FakeClock clock{kServerMs};
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::WardrobeWorld* wardrobe = nullptr;
    std::vector<std::pair<int, core::BundlePtr>> heard;
    // Stands after the list it feeds, so the handles are destroyed before the list is.
    std::vector<engine::Subscription> subs;
};

TEST_F(WardrobeWorldTest, FeedingFollowsTheServersTotalUnderTheGuard) {
    net::PendingRequest guard({core::MsgID::PET_ADDEXP_NOTIFY}, 10, "pet feed");
    // Nothing is pumped between the two taps, so the answer cannot have reached the guard yet and
    // the second tap is certain to find it pending.
    EXPECT_TRUE(PetRequests::onPetEat(101, guard));
    EXPECT_FALSE(PetRequests::onPetEat(101, guard)) << "a second tap while the first is on its way";
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::PET_ADDEXP_NOTIFY) == 1; }));
    EXPECT_FALSE(guard.pending());
    // The sample starts with 200 of the resource. Just one cost is missing, so the second tap was
    // neither sent nor charged.
    EXPECT_EQ(account().value(module_props::NUMERICAL_XINJI_EXP), 200 - testserver::kPetFeedCost)
        << "one feed paid";
    // Four more feeds make five in all. The first is already counted, so round 0 waits for a count
    // of 2 and round 3 for a count of 5.
    for (int i = 0; i < 4; ++i) {
        // Each round waits for its answer before the next feed, because the guard would turn down
        // a request made while one is still pending.
        ASSERT_TRUE(PetRequests::onPetEat(101, guard));
        ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::PET_ADDEXP_NOTIFY) == i + 2; }));
    }
    // 30, 60, 120 (critical) -> level 2 at 20, 50, 80: the cache holds what the server holds.
    const mp::PBPet* mine = pets().getPetHero(101);
    ASSERT_NE(serverPet(101), nullptr);
    EXPECT_EQ(mine->hero().base_info().hero_exp(), serverPet(101)->hero().base_info().hero_exp());
    EXPECT_EQ(mine->hero().base_info().hero_level(), 2);
    EXPECT_EQ(mine->hero().base_info().hero_exp(), 80);
    EXPECT_EQ(last(core::MsgID::PET_ADDEXP_NOTIFY)->getValue<int>("gain"), 30);
    // The third feed was the critical one: double the gain, shown as such.
    const core::BundlePtr third = heard[2].second;
    // Index 2 is the third feed because the first two raise no level and so bring no record in
    // between; the record of the level-up comes after this reply.
    EXPECT_EQ(third->getValue<int>("parm"), 1);
    // The total went from 60 to 20 across a level of 100, so the gain is 100 - 60 + 20 = 60.
    EXPECT_EQ(third->getValue<int>("gain"), 60);
    EXPECT_EQ(third->getValue<int>("exp"), 20) << "the new total after the level-up";
}

// A feed that raises the level is followed by the pet record, so the bar's total is the new
// level's and the next level-up's gain is counted against it; a feed within a level sends none.
TEST_F(WardrobeWorldTest, ALevelUpSendsThePetRecordWithTheNewLevelsTotal) {
    net::PendingRequest guard({core::MsgID::PET_ADDEXP_NOTIFY}, 10, "pet feed");
    // One row per feed with the state expected after it. The last field is a running total of pet
    // records received, so it grows only on the feeds that raise the level.
    struct Feed {
        int exp, level, total, gain, recordsSoFar;
    };
    // 30, 60, 120 (critical: level 2 at 20), 50, 80, 140 (critical), 170 (level 3 at 20).
    const Feed feeds[] = {{30, 1, 100, 30, 0}, {60, 1, 100, 30, 0},  {20, 2, 150, 60, 1}, {50, 2, 150, 30, 1},
                          {80, 2, 150, 30, 1}, {140, 2, 150, 60, 1}, {20, 3, 200, 30, 2}};
    int n = 0;
    for (const Feed& f : feeds) {
        ++n;
        ASSERT_TRUE(PetRequests::onPetEat(101, guard));
        // Waits for both counts together. The record comes after the reply, so waiting for the
        // reply alone could read upgrade_exp while it still holds the old level's total.
        ASSERT_TRUE(pumpUntil([&] {
            return count(core::MsgID::PET_ADDEXP_NOTIFY) == n && count(core::MsgID::PET_CHANGE_NOTIFY) == f.recordsSoFar;
        })) << "feed " << n;
        // Feed 7 shows why the record matters. Level 2 needs 150, so going from 140 to 20 is 150 -
        // 140 + 20 = 30; counted against the old 100 it would be -20.
        EXPECT_EQ(last(core::MsgID::PET_ADDEXP_NOTIFY)->getValue<int>("gain"), f.gain) << "feed " << n;
        const mp::PBPet* mine = pets().getPetHero(101);
        EXPECT_EQ(mine->hero().base_info().hero_exp(), f.exp) << "feed " << n;
        EXPECT_EQ(mine->hero().base_info().hero_level(), f.level) << "feed " << n;
        EXPECT_EQ(mine->upgrade_exp(), f.total) << "feed " << n;
        // Compared with the server's record too, so the expected totals in the table cannot drift
        // away from what the world really holds.
        EXPECT_EQ(mine->upgrade_exp(), serverPet(101)->upgrade_exp()) << "feed " << n;
    }
    // The record came after the reply that raised the level.
    EXPECT_EQ(heard[2].first, core::MsgID::PET_ADDEXP_NOTIFY);
    EXPECT_EQ(heard[3].first, core::MsgID::PET_CHANGE_NOTIFY);
}

// Feeds the world refuses change nothing: a pack position without a pet, a pet at its last level,
// and too little of the feeding resource.
TEST_F(WardrobeWorldTest, RefusedFeedsLeaveTheAccountAsItWas) {
    // setUp changes the account on the server before the feed is sent, and code is the refusal the
    // world has to record for it.
    struct Case {
        const char* what;
        int pos;
        std::function<void(testserver::PlayerState&)> setUp;
        std::int32_t code;
    };
    // The edits pile up on one account. Pet 102 stays at its last level, so the shortage case
    // feeds 101, and the shortage comes last, so the other two cases are not short as well. One
    // below the cost is the largest amount that must still be refused.
    const Case cases[] = {
        {"no pet", 777, [](testserver::PlayerState&) {}, err_code::ERR_PET_NOT_FOUND_BY_POS},
        {"last level", 102,
         [](testserver::PlayerState& p) {
             for (mp::PBPet& pet : p.pets)
                 if (pet.hero().pack_pos() == 102) pet.mutable_hero()->mutable_base_info()->set_hero_level(testserver::kPetMaxLevel);
         },
         err_code::ERR_PET_LVL_MAX},
        {"resource short", 101,
         [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_XINJI_EXP] = testserver::kPetFeedCost - 1; },
         testserver::notEnoughCode(module_props::NUMERICAL_XINJI_EXP)},
    };
    int errors = 0;
    for (const Case& c : cases) {
        game->editAccount("ward", c.setUp);
        // Taken after the edit, so the comparison below covers only what the feed itself did.
        const testserver::PlayerState before = account();
        // A new guard for each case, so one refusal cannot hold back the request of the next.
        net::PendingRequest guard({core::MsgID::PET_ADDEXP_NOTIFY}, 10, "pet feed");
        ASSERT_TRUE(PetRequests::onPetEat(c.pos, guard)) << c.what;
        ++errors;
        // A refused feed is answered with the error message and not with a feed reply, so this
        // running count is what to wait for.
        ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::ON_SERVER_ERROR) == errors; })) << c.what;
        EXPECT_EQ(game->refusals().back().code, c.code) << c.what;
        const testserver::PlayerState after = account();
        EXPECT_EQ(after.value(module_props::NUMERICAL_XINJI_EXP), before.value(module_props::NUMERICAL_XINJI_EXP)) << c.what;
        ASSERT_EQ(after.pets.size(), before.pets.size());
        // Comparing the serialized records catches a change in any field, not only in level and
        // experience.
        for (std::size_t i = 0; i < after.pets.size(); ++i)
            EXPECT_EQ(after.pets[i].SerializeAsString(), before.pets[i].SerializeAsString()) << c.what;
    }
    // These totals span all three cases: no refusal may announce a feed or send a pet record.
    EXPECT_EQ(count(core::MsgID::PET_ADDEXP_NOTIFY), 0);
    EXPECT_EQ(count(core::MsgID::PET_CHANGE_NOTIFY), 0);
}

// The evolution turns the pet into the hero table's next form (the white cat into the silver
// cat), paid with the sample's souls and silver; the next form is the last, so its information
// says so and a second evolution is refused with the account left as it was.
TEST_F(WardrobeWorldTest, EvolutionTurnsThePetIntoItsNextFormOnce) {
    // Raises the pet to the level an evolution needs and gives five silver more than the price, so
    // the 5 left over at the end shows the exact amount was taken.
    game->editAccount("ward", [](testserver::PlayerState& p) {
        for (mp::PBPet& pet : p.pets)
            if (pet.hero().pack_pos() == 101) pet.mutable_hero()->mutable_base_info()->set_hero_level(testserver::kPetEvoLevel);
        p.values[module_props::NUMERICAL_SILVER] = testserver::kPetEvoSilver + 5;
    });
    ASSERT_EQ(account().itemCount(testserver::kPetEvoItem), testserver::kPetEvoItemCount) << "the sample's souls";
    ASSERT_TRUE(PetRequests::PetEvolutionInfo(101));
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::PET_EVOLUTION_INFO) == 1; }));
    // The pet still has a next form at this point. The same question after the evolution has to
    // come back true.
    EXPECT_FALSE(last(core::MsgID::PET_EVOLUTION_INFO)->getValue<bool>("IsMax"));

    net::PendingRequest evolve({core::MsgID::PET_EVOLUTION}, 10, "pet evolution");
    ASSERT_TRUE(PetRequests::PetEvolution(101, evolve));
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::PET_EVOLUTION) == 1; }));
    EXPECT_EQ(serverPet(101)->hero().base_info().hero_id(), 2) << "the silver cat";
    // The cache is read right after the result with no further pumping, so the pet record must
    // have been applied by then.
    EXPECT_EQ(pets().getPetHero(101)->hero().base_info().hero_id(), 2) << "the record came with the result";
    EXPECT_EQ(account().itemCount(testserver::kPetEvoItem), 0);
    EXPECT_EQ(account().value(module_props::NUMERICAL_SILVER), 5);

    ASSERT_TRUE(PetRequests::PetEvolutionInfo(101));
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::PET_EVOLUTION_INFO) == 2; }));
    EXPECT_TRUE(last(core::MsgID::PET_EVOLUTION_INFO)->getValue<bool>("IsMax")) << "the silver cat is the last form";

    // Silver and souls are filled up again, so a missing payment cannot be the cause of the
    // refusal; what remains is that no next form exists.
    game->editAccount("ward", [](testserver::PlayerState& p) {
        p.values[module_props::NUMERICAL_SILVER] = testserver::kPetEvoSilver;
        p.addItem(testserver::kPetEvoItem, testserver::kPetEvoItemCount, module_props::DROP_TYPE_HERO_SOUL);
    });
    const testserver::PlayerState before = account();
    // The same guard is used again, which works only because the first result opened it; a guard
    // still pending would make this return false.
    ASSERT_TRUE(PetRequests::PetEvolution(101, evolve));
    // A refusal brings no evolution result to count, so the test waits for the guard to open.
    ASSERT_TRUE(pumpUntil([&] { return !evolve.pending(); }));
    EXPECT_EQ(game->refusals().back().code, err_code::ERR_PET_CANNOT_EVOLVE);
    EXPECT_EQ(account().value(module_props::NUMERICAL_SILVER), before.value(module_props::NUMERICAL_SILVER));
    EXPECT_EQ(account().itemCount(testserver::kPetEvoItem), testserver::kPetEvoItemCount);
    // The first pet in the account's list is the one at position 101, which is why index 0 serves
    // for the comparison.
    EXPECT_EQ(serverPet(101)->SerializeAsString(), before.pets[0].SerializeAsString());
}

TEST_F(WardrobeWorldTest, RerollsLocksEvolutionRefusalAndTheTeamPet) {
    net::PendingRequest reroll({core::MsgID::PET_XILIAN_RES}, 10, "pet reroll");
    // Declared as a value and not a reference, because the list lies in serverPet's static copy,
    // which a later call would overwrite.
    const auto before = serverPet(102)->hero().pet_xi_lian().attr_list();
    ASSERT_TRUE(PetRequests::onPetXilian(102, 2, {2, 0}, reroll));
    EXPECT_FALSE(PetRequests::onPetXilian(102, 2, {2, 0}, reroll));
    // Once the guard is open the reply has been handled, so the cache read below already holds the
    // new values.
    ASSERT_TRUE(pumpUntil([&] { return !reroll.pending(); }));
    const auto& after = pets().getPetHero(102)->hero().pet_xi_lian().attr_list();
    ASSERT_EQ(after.attr_size(), 4);
    EXPECT_EQ(after.attr(0).attr_value(), before.attr(0).attr_value()) << "locked";
    EXPECT_EQ(after.attr(2).attr_value(), before.attr(2).attr_value()) << "locked";
    EXPECT_NE(after.attr(1).attr_value(), before.attr(1).attr_value());
    // The reroll has its own price, and the two locks are charged on top from entry 1 of the lock
    // table.
    EXPECT_EQ(account().value(module_props::NUMERICAL_GOLD),
              880 - testserver::kPetRerollGold - testserver::kPetLockGold[1]);
    // Read before the next request goes out, because the last frame must still be the reroll. The
    // tap turned down above sent nothing that could take its place.
    const auto sent = server.frames();
    auto req = sent.back().as<mp::PBMsgPetXiLianReq>();
    ASSERT_NE(req, nullptr);
    ASSERT_EQ(req->locked_attr_index_size(), 2);
    // The locks were given as 2 and then 0, and the request carries them in that order, not
    // sorted.
    EXPECT_EQ(req->locked_attr_index(0), 2) << "in locking order";

    // Four locks: the world refuses, and the refusal opens the guard.
    ASSERT_TRUE(PetRequests::onPetXilian(102, 1, {0, 1, 2, 3}, reroll));
    ASSERT_TRUE(pumpUntil([&] { return !reroll.pending(); }));
    // The pet has four attributes, so four locks leave nothing to reroll. The client sends the
    // request all the same; the rule is enforced by the world.
    EXPECT_EQ(game->refusals().back().code, err_code::ERR_PET_CAN_NOT_LOCK_ALL_ATTR);

    // Evolution below its level is refused; the guard opens on the error notice.
    net::PendingRequest evolve({core::MsgID::PET_EVOLUTION}, 10, "pet evolution");
    ASSERT_TRUE(PetRequests::PetEvolution(101, evolve));
    ASSERT_TRUE(pumpUntil([&] { return !evolve.pending(); }));
    EXPECT_EQ(game->refusals().back().code, err_code::ERR_PET_LEVEL_NOT_ENOUGH);

    // The chosen pet goes to team position 1: the cache follows the reply and the notice.
    ASSERT_TRUE(PetRequests::onChangePet(101, 1));
    // The two conditions come from separate messages: the choose reply fills position 1, and only
    // a notice can clear the chosen pet to -1. Waiting for one alone could catch the cache
    // halfway.
    ASSERT_TRUE(pumpUntil([&] { return pets().GetPetPackPos(1) == 101 && pets().SelectIndex() == -1; }));
    EXPECT_EQ(pets().GetTeamPosByPackPos(101), 1);
    // Position 9 lies outside the team's 0 to 5. The client passes it on, and the world turns it
    // down.
    ASSERT_TRUE(PetRequests::onChangePet(101, 9));
    // This is the third refusal of the test, after the four locks and the early evolution.
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::ON_SERVER_ERROR) >= 3; }));
    EXPECT_EQ(pets().GetPetPackPos(1), 101) << "a refused change keeps the cache";
}

TEST_F(WardrobeWorldTest, TheWornFashionExpiresOnTheServerClockAndIsRenewedByOfferIndex) {
    ASSERT_EQ(player().fashionId, testserver::kSampleSpringGown);
    // Starts the countdown for the worn fashion. It is given the address of the player's own list,
    // so the list has to stay where it is while the timer runs.
    FashionManager::CreateFashionTime(player().fashionId, &player().fashionList);
    const int deadline = player().fashionList[0].deadline();
    ASSERT_NE(core::QMTime::GetTimeMeter(FashionManager::kTimerName), nullptr);
    const size_t sentBefore = server.frameCount();
    // At the deadline second nothing is sent yet; one second later the timer fires once.
    clock.advanceMs((deadline - kServerMs / 1000) * 1000LL);
    // Moving the clock runs nothing by itself; the step is what lets the timer look at the new
    // time.
    this->world.step(0.016);
    net().Update(0.05);
    EXPECT_EQ(server.frameCount(), sentBefore);
    // The status already reads as over in the deadline second, one second before the client tells
    // the server.
    EXPECT_EQ(FashionManager::GetFashionStatus(testserver::kSampleSpringGown, player().fashionList),
              features::wardrobe::FashionMine::FashionStatus::TimeOver);
    // The wardrobe world keeps its own time, so it is moved past the deadline before the client's
    // request can arrive. Otherwise it would judge the fashion by an earlier moment.
    wardrobe->setNowSeconds(deadline + 1);
    clock.advanceMs(1000);
    this->world.step(0.016);
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::Fashion_Synchronize) == 1; }));
    auto frames = server.frames();
    auto sync = frames.back().as<mf::PBMsgSynHeroFashionReq>();
    ASSERT_NE(sync, nullptr);
    ASSERT_EQ(sync->fashion_list_size(), 1);
    EXPECT_EQ(sync->fashion_list(0), testserver::kSampleSpringGown);
    // The timer is gone after it fires, so later steps cannot send the request a second time.
    EXPECT_EQ(core::QMTime::GetTimeMeter(FashionManager::kTimerName), nullptr) << "fired once";
    auto answer = last(core::MsgID::Fashion_Synchronize)->getValue<std::shared_ptr<const mf::PBMsgSynHeroFashionRes>>("fashionSyn");
    ASSERT_NE(answer, nullptr);
    // The world reports the entry with its old deadline, so the synchronisation extends nothing.
    EXPECT_EQ(answer->fashion_info(0).deadline(), deadline);
    EXPECT_EQ(player().fashionId, 19001) << "the world took the expired fashion off";

    // Renewal by the offer's index (12: thirty days), not its position; a position is refused and
    // changes nothing.
    ASSERT_TRUE(
        app::fashion_data::FashionRequests::RenewFashionReq(testserver::kSampleSpringGown, 1));
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::ON_SERVER_ERROR) == 1; }));
    EXPECT_EQ(game->refusals().back().code, err_code::ERR_FASHION_RENEW_INDEX_NOT_EXIST);
    // No fashion notice, the same deadline and the full 880 gold together show that the refused
    // renewal touched neither the entry nor the purse.
    EXPECT_EQ(count(core::MsgID::Fashion_Update), 0);
    EXPECT_EQ(account().fashions[0].deadline(), deadline);
    EXPECT_EQ(account().value(module_props::NUMERICAL_GOLD), 880);
    ASSERT_TRUE(
        app::fashion_data::FashionRequests::RenewFashionReq(testserver::kSampleSpringGown, 12));
    ASSERT_TRUE(pumpUntil([&] { return count(core::MsgID::Fashion_Renew) == 1; }));
    auto renewed = last(core::MsgID::Fashion_Renew)->getValue<std::shared_ptr<const mf::PBMsgRenewFashionRes>>("renewFashion");
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->days(), 30);
    // The world's time stands at deadline + 1, and thirty days of 86400 seconds are added to that.
    // Counting from the old deadline would end one second sooner.
    EXPECT_EQ(renewed->fashion().deadline(), deadline + 1 + 30 * 86400) << "from now, the old time being over";
    EXPECT_EQ(account().value(module_props::NUMERICAL_GOLD), 880 - 300);
    // The renewed entry came as the fashion notice too: the player state holds it.
    EXPECT_EQ(count(core::MsgID::Fashion_Update), 1);
    // Looked up by fashion id, so the check does not depend on where in the list the notice put
    // the entry.
    const auto held = std::find_if(player().fashionList.begin(), player().fashionList.end(),
                                   [](const auto& f) { return f.fashion_id() == testserver::kSampleSpringGown; });
    // Has to stop the test when nothing is found, because the lines below dereference the
    // iterator.
    ASSERT_NE(held, player().fashionList.end());
    EXPECT_EQ(held->deadline(), renewed->fashion().deadline());
    EXPECT_EQ(held->valid_time(), renewed->fashion().valid_time());

    // Wearing it again, and taking it off with id 0 (the lead's default comes back).
    ASSERT_TRUE(
        app::fashion_data::FashionRequests::ChangeFashionReq(testserver::kSampleSpringGown));
    ASSERT_TRUE(pumpUntil([&] { return player().fashionId == testserver::kSampleSpringGown; }));
    ASSERT_TRUE(app::fashion_data::FashionRequests::ChangeFashionReq(0));
    ASSERT_TRUE(pumpUntil([&] { return player().fashionId == 19001; }));
    // The server stores 0 for no worn fashion, while the client's state shows the default 19001.
    // The two values differ on purpose and should not be compared directly.
    EXPECT_EQ(account().fashionId, 0);
}

// The portrait signing stand-in signs only the file id of the role whose login token asks.
TEST_F(WardrobeWorldTest, PortraitSignatureOnlyForTheCallersOwnFileId) {
    // The signing check needs a role that has logged in: the user name picks the account, the
    // token becomes its ticket, and the server id 7 turns up again inside the file ids.
    module_core::PBMsgLoginInfoReq login;
    login.set_username("ward");
    login.set_token("tk-ward");
    login.set_serverid("7");
    ASSERT_TRUE(net().SendPbNetMessage(module_core::ID_LOGIN_INFO_REQ, login));
    // The login frame must have reached the server before the first signing request, or its ticket
    // would not be known yet.
    ASSERT_TRUE(server.waitUntil([&] {
        for (const auto& f : server.frames())
            if (f.id == module_core::ID_LOGIN_INFO_REQ) return true;
        return false;
    }));
    httplib::Client http("127.0.0.1", server.http().port());
    struct Case {
        const char* fileId;
        const char* ticket;
        int status;
    };
    // The file id is made of the server id and the role id, 7 and 5150 for this account. Each
    // refused row departs from the first in one thing only: the role, the server or the ticket.
    for (const Case& c : {Case{"fileId_7_5150", "tk-ward", 200}, Case{"fileId_7_9999", "tk-ward", 403},
                          Case{"fileId_8_5150", "tk-ward", 403}, Case{"fileId_7_5150", "tk-else", 403},
                          Case{"fileId_7_5150", "", 403}}) {
        httplib::Params form{{"ticket", c.ticket}};
        auto res = http.Post(std::string(testserver::kPhotoSignPath) + "?fileId=" + c.fileId, form);
        // A failed connection gives an empty result, so this has to stop the test before the
        // status is read through it.
        ASSERT_TRUE(res) << c.fileId;
        EXPECT_EQ(res->status, c.status) << c.fileId << " " << c.ticket;
        // Ties the two together in both directions: a granted request has the sign field in its
        // body, and a refused one must not.
        EXPECT_EQ(res->body.find("\"sign\"") != std::string::npos, c.status == 200) << c.fileId;
    }

    // The client asks with its ticket and gets the signature for its own file id.
    platform::platformServices().settings.photoSignUrl =
        server.http().url(std::string(testserver::kPhotoSignPath) + "?fileId=");
    // The optional keeps two outcomes apart: an id with an empty value was answered and refused,
    // while an id not in the map has had no answer yet.
    std::map<std::string, std::optional<std::string>> signs;
    for (const char* id : {"fileId_7_5150", "fileId_7_9999"}) {
        // The callback writes into the local map by reference, so the loop below has to see both
        // answers before the test goes on.
        platform::PicCloudManager::requestSign(id, "tk-ward", [&signs, id](auto s) { signs[id] = s; });
    }
    // The answers are delivered while the world steps, so it is stepped until both are in, with a
    // bound that keeps a lost answer from hanging the test.
    for (int i = 0; i < 20000 && signs.size() < 2; ++i) this->world.step(0.01);
    ASSERT_EQ(signs.size(), 2u);
    ASSERT_TRUE(signs["fileId_7_5150"].has_value()) << log.text();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(signs["fileId_7_5150"]->rfind("signed:5150", 0), 0u);
    EXPECT_FALSE(signs["fileId_7_9999"].has_value()) << "another role's file id is refused";
    EXPECT_FALSE(log.contains(*signs["fileId_7_5150"])) << "the signature is never logged";

    // A new login's ticket replaces the account's earlier one, which signs nothing from then on.
    login.set_token("tk-ward-2");
    // Marks the frames received so far. Without it the first login would satisfy the wait below at
    // once, before the new ticket had reached the server.
    const std::size_t before = server.frameCount();
    ASSERT_TRUE(net().SendPbNetMessage(module_core::ID_LOGIN_INFO_REQ, login));
    ASSERT_TRUE(server.waitUntil([&] {
        for (const auto& f : server.framesFrom(before))
            if (f.id == module_core::ID_LOGIN_INFO_REQ) return true;
        return false;
    }));
    // The file id is the same and right in both rows, so only the ticket can decide: the new one
    // signs and the earlier one gets 403.
    for (const Case& c : {Case{"fileId_7_5150", "tk-ward-2", 200}, Case{"fileId_7_5150", "tk-ward", 403}}) {
        httplib::Params form{{"ticket", c.ticket}};
        auto res = http.Post(std::string(testserver::kPhotoSignPath) + "?fileId=" + c.fileId, form);
        ASSERT_TRUE(res) << c.ticket;
        EXPECT_EQ(res->status, c.status) << c.ticket;
    }
}

}  // namespace
