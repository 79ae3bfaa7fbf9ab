// The team world through bare clients: a hero put on a team position (a newcomer, a replacement,
// two members changing seats) with the whole team in the reply, the bond notice after the change
// that completes a bond and never after one that does not, the formation squares, the support
// seats, every refusal with its code and the state left as it was, and the seats, squares and
// support seats kept in the saved accounts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/team_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "tests/testing/world_test_kit.h"

namespace {

namespace mh = module_hero;
using testserver::PlayerState;
using testserver::TeamSeat;
using testserver::WorldClient;
using worldtest::await;

// Seats as (team position, pack position, square) for comparisons.
using Seats = std::vector<std::tuple<int, int, int>>;

Seats seatsOf(const std::vector<TeamSeat>& team) {
    Seats out;
    for (const TeamSeat& s : team) out.emplace_back(s.teamPos, s.packPos, s.squarePos);
    return out;
}

Seats seatsOf(const mh::PBHeroTeamList& list) {
    Seats out;
    for (const mh::PBHeroTeam& m : list.hero_team())
        out.emplace_back(m.team_pos(), m.pack_pos(), m.square_pos());
    return out;
}

std::vector<std::pair<int, int>> supportOf(const mh::PBHeroSupportTeamList& list) {
    std::vector<std::pair<int, int>> out;
    for (const mh::PBHeroSupportTeam& m : list.support_team())
        out.emplace_back(m.team_pos(), m.pack_pos());
    return out;
}

// The active bond series of a join list.
std::vector<int> bondsOf(const mh::PBJoinList& list) {
    std::vector<int> out;
    for (const mh::PBJoin& j : list.join_list())
        if (j.join_id_size() > 0) out.push_back(j.join_series_id());
    return out;
}

// The sample role (Shen Wanyi at pack 1 on seat 0, Lady Hua at pack 2 on seat 1) with the team
// sample (Consort Lin at pack 3, Noble Lady Xu at pack 4, squares 1 and 4).
PlayerState teamAccount(const std::string& name, std::int32_t roleId, std::int32_t level) {
    PlayerState s = testserver::sampleAccount(name, name, roleId);
    testserver::addTeamSample(s);
    s.level = level;
    return s;
}

class TeamWorldTest : public ::testing::Test {
protected:
    TeamWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "team").empty());
        // Level 20: every team position and the first support position open.
        world->addAccount(teamAccount("me", 30001, 20));
    }
    void SetUp() override {
        ASSERT_TRUE(me.login("me"));
        login = await<module_core::PBMsgRoleBaseInfoRes>(me, module_core::ID_ROLE_BASE_RES);
        ASSERT_TRUE(login);
    }
    PlayerState state() const { return *world->account("me"); }

    std::optional<mh::PBMsgSetHeroTeamRes> seat(int teamPos, int packPos) {
        mh::PBMsgSetHeroTeamReq req;
        req.set_team_pos(teamPos);
        req.set_pack_pos(packPos);
        me.send(mh::ID_SET_HERO_TEAM_REQ, req);
        return await<mh::PBMsgSetHeroTeamRes>(me, mh::ID_SET_HERO_TEAM_RES);
    }
    std::optional<mh::PBMsgSetSupportTeamRes> support(int supportPos, int packPos) {
        mh::PBMsgSetSupportTeamReq req;
        req.set_support_pos(supportPos);
        req.set_hero_pack_pos(packPos);
        me.send(mh::ID_SET_SUPPORT_TEAM_REQ, req);
        return await<mh::PBMsgSetSupportTeamRes>(me, mh::ID_SET_SUPPORT_TEAM_RES);
    }
    static mh::PBMsgSetHeroSquareReq formation(const Seats& entries) {
        mh::PBMsgSetHeroSquareReq req;
        for (auto [t, p, q] : entries) {
            mh::PBHeroTeam* e = req.mutable_hero_square()->add_hero_team();
            e->set_team_pos(t);
            e->set_pack_pos(p);
            e->set_square_pos(q);
        }
        return req;
    }
    // How many bond notices the client has read so far.
    int bondNotices() const {
        int n = 0;
        for (const auto& f : me.received()) n += f.id == mh::ID_JOIN_NOTIFY;
        return n;
    }
    // Sends the requests, each expected refused, and waits until the world has refused them all.
    void expectRefused(const std::vector<std::function<void()>>& sends,
                       const std::vector<std::int32_t>& codes) {
        const std::size_t before = world->refusals().size();
        for (const auto& send : sends) send();
        ASSERT_TRUE(
            server.waitUntil([&] { return world->refusals().size() == before + sends.size(); }));
        const auto all = worldtest::refusalCodes(*world);
        EXPECT_EQ(std::vector<std::int32_t>(all.begin() + static_cast<long>(before), all.end()),
                  codes);
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient me{server.port()};
    std::optional<module_core::PBMsgRoleBaseInfoRes> login;
};

TEST_F(TeamWorldTest, TheLoginCarriesTheSquaresTheActiveBondAndTheHeroineOutsideTheTeam) {
    const mh::PBMsgAllHeroInfo& all = login->all_hero_info();
    EXPECT_EQ(seatsOf(all.hero_team_list()), (Seats{{0, 1, 1}, {1, 2, 4}}));
    ASSERT_EQ(all.hero_team_list().hero_team_size(), 2);
    // Shen Wanyi and Lady Hua complete "Sisters of the Eastern Court" (series 1), on both.
    for (const mh::PBHeroTeam& m : all.hero_team_list().hero_team()) {
        EXPECT_EQ(bondsOf(m.join_list()), std::vector<int>{1}) << "seat " << m.team_pos();
        EXPECT_EQ(m.join_list().join_list(0).join_type(), mh::E_HERO_JOIN);
    }
    bool linOwned = false;
    for (const mh::PBHero& h : all.hero_list().hero())
        linOwned |= h.pack_pos() == 3 && h.base_info().hero_id() == 1003;
    EXPECT_TRUE(linOwned);
    EXPECT_FALSE(all.has_support_team_list()) << "no support hero chosen yet";
}

TEST_F(TeamWorldTest, AHeroTakesAnEmptySeatReplacesASitterOrChangesSeatsWithAMember) {
    // A newcomer on an empty seat stands on the lowest free square.
    auto reply = seat(2, 3);
    ASSERT_TRUE(reply);
    EXPECT_EQ(seatsOf(reply->hero_team()), (Seats{{0, 1, 1}, {1, 2, 4}, {2, 3, 0}}));
    EXPECT_TRUE(reply->has_support_team());
    // She is replaced: she leaves the team and the newcomer takes her square.
    reply = seat(2, 4);
    ASSERT_TRUE(reply);
    EXPECT_EQ(seatsOf(reply->hero_team()), (Seats{{0, 1, 1}, {1, 2, 4}, {2, 4, 0}}));
    // Two members change seats; the squares stay with the seats.
    reply = seat(1, 4);
    ASSERT_TRUE(reply);
    EXPECT_EQ(seatsOf(reply->hero_team()), (Seats{{0, 1, 1}, {1, 4, 4}, {2, 2, 0}}));
    // The main heroine may change seats too: she stays in the team.
    reply = seat(5, 1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(seatsOf(reply->hero_team()), (Seats{{1, 4, 4}, {2, 2, 0}, {5, 1, 1}}));
    EXPECT_EQ(seatsOf(state().team), (Seats{{1, 4, 4}, {2, 2, 0}, {5, 1, 1}}));
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(TeamWorldTest, TheBondNoticeFollowsOnlyAChangeThatCompletesABond) {
    // Lady Hua leaves for Consort Lin: the bond breaks, no notice, the reply's lists are empty.
    auto reply = seat(1, 3);
    ASSERT_TRUE(reply);
    for (const mh::PBHeroTeam& m : reply->hero_team().hero_team())
        EXPECT_TRUE(bondsOf(m.join_list()).empty());
    // A seat change without a bond: still no notice (the later reply shows nothing came between).
    ASSERT_TRUE(seat(2, 4));
    EXPECT_EQ(bondNotices(), 0);

    // Lady Hua comes back on seat 1: the reply carries the bond, then the notice.
    reply = seat(1, 2);
    ASSERT_TRUE(reply);
    EXPECT_EQ(bondsOf(reply->hero_team().hero_team(0).join_list()), std::vector<int>{1});
    EXPECT_EQ(bondsOf(reply->hero_team().hero_team(1).join_list()), std::vector<int>{1});
    EXPECT_TRUE(bondsOf(reply->hero_team().hero_team(2).join_list()).empty())
        << "Noble Lady Xu has no bond";
    auto notice = await<mh::PBMsgJoinNotify>(me, mh::ID_JOIN_NOTIFY);
    ASSERT_TRUE(notice);
    const auto& frames = me.received();
    std::size_t replyAt = 0, noticeAt = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].id == mh::ID_SET_HERO_TEAM_RES) replyAt = i;
        if (frames[i].id == mh::ID_JOIN_NOTIFY) noticeAt = i;
    }
    EXPECT_LT(replyAt, noticeAt) << "the notice comes after the reply";
    // One entry per seat whose bonds changed: seats 0 and 1, each showing the bond it gained.
    ASSERT_EQ(notice->join_notify_size(), 2);
    for (int i = 0; i < 2; ++i) {
        const mh::PBJoinNotifyInfo& e = notice->join_notify(i);
        EXPECT_EQ(e.team_pos(), i);
        EXPECT_EQ(e.hero_pos(), i + 1);
        EXPECT_EQ(bondsOf(e.join_list()), std::vector<int>{1});
        EXPECT_EQ(bondsOf(e.show_join()), std::vector<int>{1});
    }
    // Putting her where she already sits changes nothing and announces nothing.
    ASSERT_TRUE(seat(1, 2));
    ASSERT_TRUE(seat(2, 4));
    EXPECT_EQ(bondNotices(), 1);
}

TEST_F(TeamWorldTest, ANewcomerCompletingABondWithAMemberIsAnnouncedOnBoth) {
    // Consort Lin beside Lady Hua completes "Willow and Lotus" (series 2); Shen Wanyi's bonds
    // stay as they were, so her seat is not in the notice.
    auto reply = seat(2, 3);
    ASSERT_TRUE(reply);
    EXPECT_EQ(bondsOf(reply->hero_team().hero_team(1).join_list()), (std::vector<int>{1, 2}));
    auto notice = await<mh::PBMsgJoinNotify>(me, mh::ID_JOIN_NOTIFY);
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->join_notify_size(), 2);
    const std::vector<std::vector<int>> lists = {{1, 2}, {2}};
    for (int i = 0; i < 2; ++i) {
        const mh::PBJoinNotifyInfo& e = notice->join_notify(i);
        EXPECT_EQ(e.team_pos(), i + 1);
        EXPECT_EQ(e.hero_pos(), i + 2);
        EXPECT_EQ(bondsOf(e.join_list()), lists[static_cast<size_t>(i)]);
        EXPECT_EQ(bondsOf(e.show_join()), std::vector<int>{2});
    }
}

TEST_F(TeamWorldTest, RefusedSeatsLeaveTheTeamAsItWas) {
    ASSERT_TRUE(support(0, 3));  // Consort Lin supports
    const Seats before = seatsOf(state().team);
    auto send = [this](int teamPos, int packPos) {
        return [this, teamPos, packPos] {
            mh::PBMsgSetHeroTeamReq req;
            req.set_team_pos(teamPos);
            req.set_pack_pos(packPos);
            me.send(mh::ID_SET_HERO_TEAM_REQ, req);
        };
    };
    expectRefused({send(6, 4), send(-1, 4), send(2, 9), send(2, -1), send(2, 3), send(0, 4),
                   send(1, 3), [this] { me.sendBody(mh::ID_SET_HERO_TEAM_REQ, "\xff\xff\xff"); }},
                  {err_code::ERR_HERO_TEAM_POS_ERROR, err_code::ERR_HERO_TEAM_POS_ERROR,
                   err_code::ERR_HERO_NOT_IN_PACK, err_code::ERR_HERO_NOT_IN_PACK,
                   err_code::ERR_HERO_IN_SUPPORT_TEAM, err_code::ERR_MAIN_HERO_NO_MODIFY_IN_TEAM,
                   err_code::ERR_HERO_IN_SUPPORT_TEAM, err_code::ERR_INVALID_PARAME});
    EXPECT_EQ(seatsOf(state().team), before);
}

TEST_F(TeamWorldTest, APositionOpensAtItsLevel) {
    // Level 4: team positions 0 to 2 are open, 3 opens at 5; no support position yet.
    world->addAccount(teamAccount("low", 30002, 4));
    WorldClient low{server.port()};
    ASSERT_TRUE(low.login("low"));
    mh::PBMsgSetHeroTeamReq req;
    req.set_pack_pos(3);
    req.set_team_pos(3);
    low.send(mh::ID_SET_HERO_TEAM_REQ, req);
    mh::PBMsgSetSupportTeamReq sup;
    sup.set_support_pos(0);
    sup.set_hero_pack_pos(3);
    low.send(mh::ID_SET_SUPPORT_TEAM_REQ, sup);
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 2; }));
    EXPECT_EQ(worldtest::refusalCodes(*world),
              (std::vector<std::int32_t>{err_code::ERR_HERO_TEAM_POS_NOT_UNLOCK,
                                         err_code::ERR_SUPPORT_TEMA_POS_NOT_UNLOCK}));
    req.set_team_pos(2);
    low.send(mh::ID_SET_HERO_TEAM_REQ, req);
    auto reply = await<mh::PBMsgSetHeroTeamRes>(low, mh::ID_SET_HERO_TEAM_RES);
    ASSERT_TRUE(reply);
    EXPECT_EQ(seatsOf(reply->hero_team()).size(), 3u);
}

// The world opens every seat where the client's module-unlock table does ("TeamPos_Pos1" to
// "TeamPos_Pos12"), so that a seat the client shows open is never refused as locked.
TEST(TeamSeats, EverySeatOpensAtTheUnlockTablesLevel) {
    std::ifstream file(std::filesystem::path(VERMILION_CONTENT_DIR) /
                       "tables/module_unlock_config.json");
    ASSERT_TRUE(file);
    std::map<std::string, std::int32_t> levels;
    for (const auto& row : nlohmann::json::parse(file))
        levels[row.at("ModuleKey").get<std::string>()] = row.at("OpenLevel").get<std::int32_t>();
    for (std::int32_t seat = 0; seat < testserver::kTeamSeats; ++seat) {
        const std::string key = "TeamPos_Pos" + std::to_string(seat + 1);
        ASSERT_TRUE(levels.count(key)) << key;
        EXPECT_EQ(testserver::teamSeatOpenLevel(seat), levels[key]) << key;
    }
    for (std::int32_t seat = 0; seat < testserver::kSupportSeats; ++seat) {
        const std::string key = "TeamPos_Pos" + std::to_string(seat + 7);
        ASSERT_TRUE(levels.count(key)) << key;
        EXPECT_EQ(testserver::supportSeatOpenLevel(seat), levels[key]) << key;
    }
    EXPECT_EQ(testserver::supportSeatOpenLevel(6), 100);
    EXPECT_EQ(testserver::supportSeatOpenLevel(-1), 100);
}

// Each support seat takes a heroine from its opening level on and is refused as locked one level
// below it, leaving the support team as it was.
TEST_F(TeamWorldTest, EachSupportSeatOpensAtItsLevel) {
    for (std::int32_t seat = 1; seat < testserver::kSupportSeats; ++seat) {
        const std::int32_t open = testserver::supportSeatOpenLevel(seat);
        world->editAccount("me", [open](PlayerState& p) {
            p.level = open - 1;
            p.support.clear();
        });
        const std::size_t before = world->refusals().size();
        mh::PBMsgSetSupportTeamReq req;
        req.set_support_pos(seat);
        req.set_hero_pack_pos(4);
        me.send(mh::ID_SET_SUPPORT_TEAM_REQ, req);
        ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == before + 1; }));
        EXPECT_EQ(world->refusals().back().code, err_code::ERR_SUPPORT_TEMA_POS_NOT_UNLOCK)
            << "seat " << seat;
        EXPECT_TRUE(state().support.empty()) << "seat " << seat;

        world->editAccount("me", [open](PlayerState& p) { p.level = open; });
        auto reply = support(seat, 4);
        ASSERT_TRUE(reply) << "seat " << seat;
        EXPECT_EQ(supportOf(reply->support_team()), (std::vector<std::pair<int, int>>{{seat, 4}}));
    }
}

TEST_F(TeamWorldTest, TheFormationStoresEachSeatsSquare) {
    // The formation screen's list: every position up to the last member, empty ones without a
    // hero or a square.
    ASSERT_TRUE(seat(3, 3));
    me.send(mh::ID_SET_HERO_SQUARE_REQ, formation({{0, 1, 4}, {1, 2, 1}, {2, -1, -1}, {3, 3, 5}}));
    auto reply = await<mh::PBMsgSetHeroTeamRes>(me, mh::ID_SET_HERO_SQUARE_RES);
    ASSERT_TRUE(reply);
    const Seats expected{{0, 1, 4}, {1, 2, 1}, {3, 3, 5}};
    EXPECT_EQ(seatsOf(reply->hero_team()), expected);
    EXPECT_TRUE(reply->has_support_team());
    EXPECT_EQ(bondsOf(reply->hero_team().hero_team(0).join_list()), std::vector<int>{1});
    EXPECT_EQ(seatsOf(state().team), expected);
    // A member left out keeps her square.
    me.send(mh::ID_SET_HERO_SQUARE_REQ, formation({{0, 1, 0}}));
    reply = await<mh::PBMsgSetHeroTeamRes>(me, mh::ID_SET_HERO_SQUARE_RES);
    ASSERT_TRUE(reply);
    EXPECT_EQ(seatsOf(reply->hero_team()), (Seats{{0, 1, 0}, {1, 2, 1}, {3, 3, 5}}));
}

TEST_F(TeamWorldTest, ARefusedFormationChangesNoSquare) {
    const Seats before = seatsOf(state().team);  // squares 1 and 4
    const std::vector<Seats> bad = {
        {{0, 1, 6}},             // outside the formation
        {{0, 1, -1}},            // a member without a square
        {{0, 1, 2}, {1, 2, 2}},  // two on one square
        {{0, 1, 4}},             // onto the square seat 1 keeps
        {{0, 3, 0}},             // Consort Lin is not in the team
        {{0, 2, 0}},             // Lady Hua sits on seat 1, not 0
        {{2, -1, 3}},            // an empty seat with a square
        {{0, 1, 0}, {0, 1, 2}},  // a position named twice
        {{0, 1, 0}, {9, 1, 2}},  // a position outside the team, after a good entry
    };
    std::vector<std::function<void()>> sends;
    for (const Seats& s : bad)
        sends.push_back([this, s] { me.send(mh::ID_SET_HERO_SQUARE_REQ, formation(s)); });
    sends.push_back([this] { me.sendBody(mh::ID_SET_HERO_SQUARE_REQ, "\xff\xff\xff"); });
    std::vector<std::int32_t> codes(bad.size(), err_code::ERR_HERO_SQUARE_POS_ERROR);
    codes.push_back(err_code::ERR_INVALID_PARAME);
    expectRefused(sends, codes);
    EXPECT_EQ(seatsOf(state().team), before);
}

TEST_F(TeamWorldTest, SupportSeatsAreFilledMovedAndEmptied) {
    auto reply = support(0, 3);
    ASSERT_TRUE(reply);
    EXPECT_EQ(supportOf(reply->support_team()), (std::vector<std::pair<int, int>>{{0, 3}}));
    reply = support(0, 4);  // replaced
    ASSERT_TRUE(reply);
    EXPECT_EQ(supportOf(reply->support_team()), (std::vector<std::pair<int, int>>{{0, 4}}));
    EXPECT_EQ(state().support.size(), 1u);
    // The team replies carry the support team too.
    auto team = seat(2, 3);
    ASSERT_TRUE(team);
    EXPECT_EQ(supportOf(team->support_team()), (std::vector<std::pair<int, int>>{{0, 4}}));
    reply = support(0, -1);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->has_support_team());
    EXPECT_EQ(reply->support_team().support_team_size(), 0);
    EXPECT_TRUE(state().support.empty());

    // At level 100 every support position is open: a support hero moves to another one.
    world->editAccount("me", [](PlayerState& p) { p.level = 100; });
    ASSERT_TRUE(support(0, 4));
    reply = support(3, 4);
    ASSERT_TRUE(reply);
    EXPECT_EQ(supportOf(reply->support_team()), (std::vector<std::pair<int, int>>{{3, 4}}));
}

TEST_F(TeamWorldTest, RefusedSupportSeatsLeaveTheSupportTeamAsItWas) {
    ASSERT_TRUE(support(0, 4));
    auto send = [this](int supportPos, int packPos) {
        return [this, supportPos, packPos] {
            mh::PBMsgSetSupportTeamReq req;
            req.set_support_pos(supportPos);
            req.set_hero_pack_pos(packPos);
            me.send(mh::ID_SET_SUPPORT_TEAM_REQ, req);
        };
    };
    expectRefused(
        {send(0, 1), send(0, 2), send(6, 3), send(-1, 3), send(1, 3), send(0, 9),
         [this] { me.sendBody(mh::ID_SET_SUPPORT_TEAM_REQ, "\xff\xff\xff"); }},
        {err_code::ERR_HERO_IN_TEAM, err_code::ERR_HERO_IN_TEAM, err_code::ERR_HERO_SUPPORT_POS,
         err_code::ERR_HERO_SUPPORT_POS, err_code::ERR_SUPPORT_TEMA_POS_NOT_UNLOCK,
         err_code::ERR_HERO_NOT_IN_PACK, err_code::ERR_INVALID_PARAME});
    ASSERT_EQ(state().support.size(), 1u);
    EXPECT_EQ(state().support[0].packPos, 4);
}

TEST(TeamState, SeatsSquaresAndSupportAreSavedAndOldFilesStillLoad) {
    PlayerState s = teamAccount("me", 30001, 20);
    s.support.push_back(TeamSeat{0, 4});
    const PlayerState back = testserver::playerFromJson(toJson(s));
    EXPECT_EQ(seatsOf(back.team), (Seats{{0, 1, 1}, {1, 2, 4}}));
    ASSERT_EQ(back.support.size(), 1u);
    EXPECT_EQ(back.support[0].teamPos, 0);
    EXPECT_EQ(back.support[0].packPos, 4);

    // A file written before the squares and the support seats: no squares, no support.
    nlohmann::json old = toJson(s);
    old.erase("support");
    for (auto& seat : old["team"]) seat.erase("square_pos");
    const PlayerState older = testserver::playerFromJson(old);
    EXPECT_EQ(seatsOf(older.team), (Seats{{0, 1, -1}, {1, 2, -1}}));
    EXPECT_TRUE(older.support.empty());
}

TEST(TeamState, TheSampleAddsTwoHeroinesOutsideTheTeamAndSquaresOnce) {
    PlayerState s = testserver::sampleAccount("me", "me", 1);
    testserver::addTeamSample(s);
    testserver::addTeamSample(s);
    int lins = 0, xus = 0;
    for (const auto& h : s.heroes) {
        lins += h.heroId == 1003;
        xus += h.heroId == 1004 && h.packPos == 4;
    }
    EXPECT_EQ(lins, 1);
    EXPECT_EQ(xus, 1);
    EXPECT_EQ(s.heroes.size(), 4u) << "level 12: the second support seat is not open";

    // At the level that opens the second support seat, Consort Qing comes for it, once.
    PlayerState high = testserver::sampleAccount("hi", "hi", 2);
    high.level = testserver::supportSeatOpenLevel(1);
    testserver::addTeamSample(high);
    testserver::addTeamSample(high);
    ASSERT_EQ(high.heroes.size(), 5u);
    EXPECT_EQ(high.heroes.back().heroId, 320401);
    EXPECT_EQ(high.heroes.back().packPos, 5);
    EXPECT_EQ(seatsOf(s.team), (Seats{{0, 1, 1}, {1, 2, 4}}));
}

}  // namespace
