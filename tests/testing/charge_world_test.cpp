// The charge world's credits and VIP figures through bare clients: a paid order is credited to
// the role whose user id it names (never by the account's name, never to another role, never
// from a malformed record), every role base carries the next VIP level's experience along the
// whole ladder, a charge raises the VIP level and never lowers it, and a VIP rise opens the
// sign-in days whose VIP extra the new level earns, each with its notice; the count of waiting
// VIP awards comes at login, after a rise and after a claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/welfare_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;
namespace ma = module_active;
namespace mp = module_props;
using testserver::ChargeWorld;
using testserver::ServerFrame;
using testserver::StoreOrder;
using worldtest::await;

constexpr const char* kThirty = "vermilion.diamond.30";
constexpr const char* kThreeHundred = "vermilion.diamond.300";

// A world with the charge module, whose store reports `orders`.
class ChargeWorldTest : public ::testing::Test {
protected:
    ChargeWorldTest() { world = testserver::GameWorld::create(server); }

    void install(testserver::ChargeWorldSettings settings = {}) {
        auto module = std::make_unique<ChargeWorld>(*world, std::move(settings));
        charge = module.get();
        charge->setStore([this] { return orders; });
        world->addModule(std::move(module));
    }
    void addAccount(const std::string& name, std::int32_t roleId, std::int32_t vipLevel, std::int64_t vipExp) {
        testserver::PlayerState state = testserver::sampleAccount(name, name, roleId);
        state.vipLevel = vipLevel;
        state.values[mp::NUMERICAL_VIPEXP] = vipExp;
        world->addAccount(state);
    }
    static StoreOrder order(const std::string& userId, const std::string& product, const std::string& amount) {
        return {"7:android:" + userId + ":" + product, product, amount};
    }
    // What the world sent in answer to one request: every frame up to the charge page the fence
    // request after it is answered with (the connection keeps the order).
    std::vector<ServerFrame> answerTo(testserver::WorldClient& client, protocol::MessageId id,
                                      const google::protobuf::Message& body) {
        const size_t before = client.received().size();
        client.send(id, body);
        client.send(module_charge::ID_CHARGE_ENTER_REQ, module_charge::PBChargeEnterReq{});
        EXPECT_TRUE(client.waitFor(module_charge::ID_CHARGE_ENTER_RES)) << "no fence answer";
        std::vector<ServerFrame> frames(client.received().begin() + static_cast<std::ptrdiff_t>(before),
                                        client.received().end());
        if (!frames.empty()) frames.pop_back();  // the fence's own answer
        return frames;
    }
    std::vector<ServerFrame> chargeEnd(testserver::WorldClient& client) {
        return answerTo(client, mc::ID_C2S_CHARGE_END, mc::PBMsgC2SChargeEndReq{});
    }
    static std::vector<ServerFrame> framesOf(const std::vector<ServerFrame>& frames, protocol::MessageId id) {
        std::vector<ServerFrame> out;
        for (const ServerFrame& f : frames)
            if (f.id == id) out.push_back(f);
        return out;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    ChargeWorld* charge = nullptr;
    std::vector<StoreOrder> orders;
};

// Orders the store reports that name no paid charge of this role: each leaves the account's
// diamonds, VIP experience and credits as they were, and sends no charge notice. Then the
// role's own order is credited once, and the other role's order waits for its own report.
TEST_F(ChargeWorldTest, AnOrderIsCreditedToTheRoleWhoseUserIdItNames) {
    install();
    addAccount("me", 7001, 2, 0);
    addAccount("ann", 7002, 2, 0);
    auto me = worldtest::loggedIn(server.port(), "me");
    const std::int64_t gold = world->account("me")->value(mp::NUMERICAL_GOLD);

    const struct {
        const char* what;
        StoreOrder order;
    } uncredited[] = {
        {"named by the account's name", order("me", kThirty, "300")},
        {"another role's user id", order("7002", kThirty, "300")},
        {"a user id that is no role's", order("7003", kThirty, "300")},
        {"a record of three fields", {"7:7001:" + std::string(kThirty), kThirty, "300"}},
        {"an empty user id", order("", kThirty, "300")},
        {"a price the product does not have", order("7001", kThirty, "299")},
        {"a product the world does not sell", order("7001", "vermilion.diamond.1", "100")},
    };
    for (const auto& c : uncredited) {
        orders.push_back(c.order);
        const std::vector<ServerFrame> answer = chargeEnd(*me);
        EXPECT_TRUE(framesOf(answer, module_charge::ID_CHARGE_STATUS_NOTIFY).empty()) << c.what;
        EXPECT_TRUE(charge->credited("me").empty()) << c.what;
        EXPECT_EQ(world->account("me")->value(mp::NUMERICAL_GOLD), gold) << c.what;
        EXPECT_EQ(world->account("me")->value(mp::NUMERICAL_VIPEXP), 0) << c.what;
        EXPECT_EQ(world->account("me")->vipLevel, 2) << c.what;
    }

    orders.push_back(order("7001", kThreeHundred, "3000"));
    const std::vector<ServerFrame> answer = chargeEnd(*me);
    const auto status = framesOf(answer, module_charge::ID_CHARGE_STATUS_NOTIFY);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].as<module_charge::PBChargeStatusNotify>()->charge_diamond(), 300);
    EXPECT_EQ(charge->credited("me"), std::vector<std::string>{kThreeHundred});
    EXPECT_EQ(world->account("me")->value(mp::NUMERICAL_GOLD), gold + 330);
    // A second report credits nothing more.
    EXPECT_TRUE(framesOf(chargeEnd(*me), module_charge::ID_CHARGE_STATUS_NOTIFY).empty());
    EXPECT_EQ(charge->credited("me").size(), 1u);

    // The order that names ann's user id is hers when her client reports.
    EXPECT_TRUE(charge->credited("ann").empty());
    auto ann = worldtest::loggedIn(server.port(), "ann");
    EXPECT_EQ(framesOf(chargeEnd(*ann), module_charge::ID_CHARGE_STATUS_NOTIFY).size(), 1u);
    EXPECT_EQ(charge->credited("ann"), std::vector<std::string>{kThirty});
    EXPECT_EQ(charge->credited("me").size(), 1u);
}

// The role base of every login carries the experience of the account's next VIP level, as the
// VIP page's reply gives it, along the ladder up to level 15, whose own threshold stays the top.
TEST_F(ChargeWorldTest, EveryRoleBaseCarriesTheNextVipLevelsExperience) {
    install();
    const struct {
        const char* account;
        std::int32_t level;
        std::int64_t exp;
        std::int32_t upgrade;
    } cases[] = {
        {"v0", 0, 0, 10},        {"v2", 2, 150, 300},      {"v8", 8, 5000, 7000},
        {"v9", 9, 7000, 10000},  {"v14", 14, 50000, 80000}, {"v15", 15, 90000, 80000},
    };
    std::int32_t roleId = 7100;
    for (const auto& c : cases) addAccount(c.account, ++roleId, c.level, c.exp);
    for (const auto& c : cases) {
        testserver::WorldClient client(server.port());
        ASSERT_TRUE(client.login(c.account)) << c.account;
        auto role = await<mc::PBMsgRoleBaseInfoRes>(client, mc::ID_ROLE_BASE_RES);
        ASSERT_TRUE(role) << c.account;
        EXPECT_EQ(role->numerical().vip_lvl(), c.level) << c.account;
        EXPECT_EQ(role->numerical().vip_upgrade(), c.upgrade) << c.account;

        mc::PBMsgGetRoleVipReq ask;
        ask.set_vip_selected(-9999);
        client.send(mc::ID_C2S_ROLE_VIP_REQ, ask);
        auto vip = await<mc::PBMsgRoleVipRes>(client, mc::ID_S2C_ROLE_VIP_RES);
        ASSERT_TRUE(vip) << c.account;
        EXPECT_EQ(vip->upgrade_exp(), c.upgrade) << c.account;
        EXPECT_EQ(vip->vip_exp(), c.exp) << c.account;
        ASSERT_EQ(vip->vips_info_size(), 16) << "levels 0 to 15";
        EXPECT_EQ(vip->vips_info(15).vip_lvl(), 15);
    }
}

// A credit raises the VIP level by the ladder and sends the new figures; an account that stands
// above what its experience reaches keeps its level.
TEST_F(ChargeWorldTest, AChargeRaisesTheVipLevelAndNeverLowersIt) {
    install();
    const struct {
        const char* account;
        std::int32_t level;
        std::int64_t exp;
        const char* product;
        const char* amount;
        std::int32_t levelAfter;
        std::int32_t upgradeAfter;
    } cases[] = {
        {"fresh", 0, 0, kThirty, "300", 1, 100},           // 30: past 10, short of 100
        {"high", 2, 0, kThirty, "300", 2, 300},            // 30 would be level 1
        {"eight", 8, 5000, kThreeHundred, "3000", 8, 7000},  // 5300, short of 7000
        {"near", 14, 49800, kThreeHundred, "3000", 14, 80000},  // 50100: level 14, not 15
        {"top", 14, 79800, kThreeHundred, "3000", 15, 80000},   // 80100: the top
    };
    std::int32_t roleId = 7200;
    for (const auto& c : cases) addAccount(c.account, ++roleId, c.level, c.exp);
    roleId = 7200;
    for (const auto& c : cases) {
        auto client = worldtest::loggedIn(server.port(), c.account);
        orders.push_back(order(std::to_string(++roleId), c.product, c.amount));
        const auto values = framesOf(chargeEnd(*client), mc::ID_PLAYER_NUMERICAL_NOTIFY);
        ASSERT_EQ(values.size(), 1u) << c.account;
        const auto notice = values[0].as<mc::PBMsgRoleNumericalValueNotify>();
        EXPECT_EQ(notice->numerical().vip_lvl(), c.levelAfter) << c.account;
        EXPECT_EQ(notice->numerical().vip_upgrade(), c.upgradeAfter) << c.account;
        EXPECT_EQ(world->account(c.account)->vipLevel, c.levelAfter) << c.account;
    }
}

// A VIP rise through a charge turns the signed days whose multiple the new level earns into
// claimable VIP extras, one notice a day; a day not signed, a day above the level, a day already
// claimable and a charge that raises nothing send none.
TEST_F(ChargeWorldTest, AVipRiseOpensTheSignedDaysVipExtrasWithTheirNotices) {
    testserver::WelfareWorldSettings welfare;
    welfare.days = {
        {3, 2, 1, 40001, 2},  // signed below VIP 1
        {3, 3, 5, 40001, 1},  // signed below VIP 5
        {2, 2, 2, 40001, 5},  // today's, VIP 2
        {1, 2, 1, 40001, 1},  // a later day
        {3, 1, 0, 40001, 1},  // signed, no multiple
    };
    world->addModule(std::make_unique<testserver::WelfareWorld>(*world, welfare));
    install();
    addAccount("me", 7001, 0, 0);
    auto me = worldtest::loggedIn(server.port(), "me");
    auto openedDays = [](const std::vector<ServerFrame>& frames) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> days;
        for (const ServerFrame& f : framesOf(frames, ma::ID_S2C_SIGNIN_AWARD_VIP_MULTIPLE_NOTIFY)) {
            const auto day = f.as<ma::PBMsgSigninAwardVipMultiple>();
            days.emplace_back(day->signin_index(), day->signin_flag());
        }
        return days;
    };
    using Days = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    // 30 experience: VIP 1. Day 1 opens; today's day 3 is not signed yet.
    orders.push_back(order("7001", kThirty, "300"));
    EXPECT_EQ(openedDays(chargeEnd(*me)), (Days{{1, 4}}));
    // Signed at VIP 1, today's day waits for VIP 2.
    auto signed_ = framesOf(answerTo(*me, ma::ID_C2S_SIGNIN_AWARD_SIGNIN_REQ, ma::PBMsgSigninAwardSigninReq{}),
                            ma::ID_S2C_SIGNIN_AWARD_SIGNIN_RES);
    ASSERT_EQ(signed_.size(), 1u);
    EXPECT_EQ(signed_[0].as<ma::PBMsgSigninAwardSigninRes>()->signin_flag(), 3u);
    // 30 more (60): still VIP 1, nothing opens.
    orders.push_back(order("7001", kThirty, "300"));
    EXPECT_EQ(openedDays(chargeEnd(*me)), Days{});
    // 300 more (360): VIP 3 opens day 3, not day 2 (VIP 5); day 1 is claimable already.
    orders.push_back(order("7001", kThreeHundred, "3000"));
    EXPECT_EQ(openedDays(chargeEnd(*me)), (Days{{3, 4}}));
    EXPECT_EQ(world->account("me")->vipLevel, 3);
    // Three paid orders in one report (660 VIP 4, 960, 1260 VIP 5): day 2 opens at VIP 5.
    for (int i = 0; i < 3; ++i) orders.push_back(order("7001", kThreeHundred, "3000"));
    EXPECT_EQ(openedDays(chargeEnd(*me)), (Days{{2, 4}}));
    EXPECT_EQ(world->account("me")->vipLevel, 5);

    // The days as the list now gives them, and the opened extras claimable one by one.
    auto list = framesOf(answerTo(*me, ma::ID_C2S_SIGNIN_AWARD_LIST_REQ, ma::PBMsgSigninAwardListReq{}),
                         ma::ID_S2C_SIGNIN_AWARD_LIST_RES);
    ASSERT_EQ(list.size(), 1u);
    const auto days = list[0].as<ma::PBMsgSigninAwardListRes>();
    ASSERT_TRUE(days);
    std::vector<std::uint32_t> flags;
    for (const auto& day : days->signin_awards()) flags.push_back(day.signin_flag());
    EXPECT_EQ(flags, (std::vector<std::uint32_t>{4, 4, 4, 1, 3}));
    for (std::uint32_t day : {1u, 2u, 3u}) {
        auto claimed = framesOf(answerTo(*me, ma::ID_C2S_SIGNIN_AWARD_OBTAIN_VIP_MULTIPLE_REQ,
                                         ma::PBMsgObtainVipSigninAwardReq{}),
                                ma::ID_S2C_SIGNIN_AWARD_OBTAIN_VIP_MULTIPLE_RES);
        ASSERT_EQ(claimed.size(), 1u) << day;
        EXPECT_EQ(claimed[0].as<ma::PBMsgObtainVipSigninAwardRes>()->signin_index(), day);
    }
    EXPECT_EQ(worldtest::refusedCode(*world, *me,
                                     [&] { me->send(ma::ID_C2S_SIGNIN_AWARD_OBTAIN_VIP_MULTIPLE_REQ,
                                                    ma::PBMsgObtainVipSigninAwardReq{}); }),
              err_code::ERR_ACTIVE_SIGNIN_AWARD_NOT_SIGNIN);
}

}  // namespace

// The count of waiting VIP awards comes with the login, after a charge that raises the level and
// after a claim, each time the levels reached and not claimed (only the ladder's levels have
// awards); a charge that raises nothing and a refused claim send none and change nothing.
TEST_F(ChargeWorldTest, TheWaitingVipAwardCountComesAtLoginAfterARiseAndAfterAClaim) {
    install();
    const struct {
        const char* account;
        std::int32_t level;
        std::int32_t waiting;
    } logins[] = {{"v0", 0, 1}, {"v2", 2, 3}, {"v15", 15, 16}, {"v28", 28, 16}};
    std::int32_t roleId = 7300;
    for (const auto& c : logins) addAccount(c.account, ++roleId, c.level, 0);
    for (const auto& c : logins) {
        auto client = worldtest::loggedIn(server.port(), c.account);
        auto count = await<mc::PBMsgVipAwardCountNotify>(*client, mc::ID_S2C_ROLE_VIP_AWARD_NOTIFY);
        ASSERT_TRUE(count) << c.account;
        EXPECT_EQ(count->vip_award_count(), c.waiting) << c.account;
    }

    auto me = worldtest::loggedIn(server.port(), "v2");
    ASSERT_TRUE(me->waitFor(mc::ID_S2C_ROLE_VIP_AWARD_NOTIFY));
    auto countIn = [](const std::vector<ServerFrame>& frames) {
        std::vector<std::int32_t> counts;
        for (const ServerFrame& f : framesOf(frames, mc::ID_S2C_ROLE_VIP_AWARD_NOTIFY))
            counts.push_back(f.as<mc::PBMsgVipAwardCountNotify>()->vip_award_count());
        return counts;
    };
    using Counts = std::vector<std::int32_t>;
    // 30 experience stays at VIP 2; 300 more reaches VIP 3 (330), whose award now waits too.
    orders.push_back(order("7302", kThirty, "300"));
    EXPECT_EQ(countIn(chargeEnd(*me)), Counts{});
    orders.push_back(order("7302", kThreeHundred, "3000"));
    EXPECT_EQ(countIn(chargeEnd(*me)), Counts{4});
    ASSERT_EQ(world->account("v2")->vipLevel, 3);

    auto claim = [&](std::int32_t level) {
        mc::PBMsgVipGetAwardReq ask;
        ask.set_vip_lvl(level);
        return answerTo(*me, mc::ID_C2S_ROLE_VIP_GET_AWARD_REQ, ask);
    };
    EXPECT_EQ(countIn(claim(1)), Counts{3});
    const size_t refusals = world->refusals().size();
    EXPECT_EQ(countIn(claim(1)), Counts{}) << "claimed already";
    EXPECT_EQ(countIn(claim(4)), Counts{}) << "not reached";
    EXPECT_EQ(world->refusals().size(), refusals + 2);
    EXPECT_EQ(countIn(claim(3)), Counts{2});
    // The next login counts what still waits.
    me.reset();
    auto again = worldtest::loggedIn(server.port(), "v2");
    auto count = await<mc::PBMsgVipAwardCountNotify>(*again, mc::ID_S2C_ROLE_VIP_AWARD_NOTIFY);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->vip_award_count(), 2);
}
