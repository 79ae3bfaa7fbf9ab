// The team, formation and support requests as the test server reads them (their bytes against
// hand-built bodies, -1 and 0 written by omission), the formation arrays of a shown team, and
// the server's formation replies replacing the player's team in the order they come.
#include "engine/services.h"
#include "features/team/team_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_handlers.h"
#include "features/heroes/hero_requests.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/pending_request.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "team_list.h"

namespace {

using features::team::FormationArrays;
using features::team::TeamRequests;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}
// A length-delimited field of tag 1.
std::string field1(const std::string& body) {
    return bytes({0x0a, static_cast<int>(body.size())}) + body;
}
// -1 as a varint: ten bytes.
const std::string kMinusOne = bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01});

using teamtest::teamList;

class TeamRequestsTest : public ::testing::Test {
protected:
    TeamRequestsTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        EXPECT_TRUE(testserver::connectNetManager(server));
        net().Update(0.25);
    }
    ~TeamRequestsTest() override { engine::resetAllServices(); }
    static net::NetManager& net() { return net::NetManager::Instance(); }
    std::vector<testserver::ClientFrame> received(size_t count) {
        EXPECT_TRUE(server.waitForFrames(count)) << "the server read " << server.frameCount();
        return server.frames();
    }
    // Network updates until pred holds (bounded).
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 80 && !pred(); ++i) {
            net().socket().waitReadable(25);
            net().Update(0.05);
        }
        return pred();
    }

    engine::LogCapture log;
    engine::World world;
    testserver::TestServer server;
};

TEST_F(TeamRequestsTest, TheFormationRequestCarriesTagsOneToThreePerEntryAndAwaitsNothing) {
    ASSERT_TRUE(TeamRequests::HeroSetSquare({1, 5, -1}, {0, 3, -1}));
    EXPECT_FALSE(net().awaited()) << "no request waits for the formation reply";
    // A second one goes out at once as well: nothing holds the queue.
    ASSERT_TRUE(TeamRequests::HeroSetSquare({}, {}));
    auto frames = received(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, module_hero::ID_SET_HERO_SQUARE_REQ);
    // Entry 0: team 0, pack 1, square 0 (0 differs from the entry's default -1, so it is
    // written). Entry 2: only its team position; -1 is the default and left out.
    const std::string entries = field1(bytes({0x08, 0x00, 0x10, 0x01, 0x18, 0x00})) +
                                field1(bytes({0x08, 0x01, 0x10, 0x05, 0x18, 0x03})) +
                                field1(bytes({0x08, 0x02}));
    EXPECT_EQ(frames[0].body, field1(entries));
    auto decoded = frames[0].as<module_hero::PBMsgSetHeroSquareReq>();
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->hero_square().hero_team_size(), 3);
    EXPECT_EQ(decoded->hero_square().hero_team(2).pack_pos(), -1);
    EXPECT_EQ(decoded->hero_square().hero_team(2).square_pos(), -1);
    // Empty arrays: an empty list, present.
    EXPECT_EQ(frames[1].id, module_hero::ID_SET_HERO_SQUARE_REQ);
    EXPECT_EQ(frames[1].body, field1(""));
}

TEST_F(TeamRequestsTest, UnequalArraysSendNothing) {
    EXPECT_FALSE(TeamRequests::HeroSetSquare({1, 2, 3}, {0, 1, 2, 3}));
    EXPECT_TRUE(log.contains("set square data error"));
    // The next request is the first frame the server sees.
    EXPECT_TRUE(features::heroes::HeroRequests::RoleInfo(77));
    auto frames = received(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, module_chat::ID_CHAT_ROLE_INFO_REQ);
}

TEST_F(TeamRequestsTest, TeamAndSupportChangesWriteZeroAndMinusOneAsTheServerReadsThem) {
    net::PendingRequest guard({core::MsgID::UPDATE_HERO_TEAM, core::MsgID::UPDATE_HERO_SUPPORTTEAM});
    // Team position 0 is the request's default (left out); pack position -1 is written.
    ASSERT_TRUE(features::heroes::HeroRequests::HeroSetTeam(-1, 0, guard));
    guard.release();
    ASSERT_TRUE(features::heroes::HeroRequests::HeroSetSupportTeam(-1, 2, guard));
    guard.release();
    ASSERT_TRUE(features::heroes::HeroRequests::HeroSetTeam(7, 3, guard));
    auto frames = received(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].id, module_hero::ID_SET_HERO_TEAM_REQ);
    EXPECT_EQ(frames[0].body, bytes({0x10}) + kMinusOne);
    auto team = frames[0].as<module_hero::PBMsgSetHeroTeamReq>();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->team_pos(), 0);
    EXPECT_EQ(frames[1].id, module_hero::ID_SET_SUPPORT_TEAM_REQ);
    EXPECT_EQ(frames[1].body, bytes({0x08, 0x02, 0x10}) + kMinusOne);
    EXPECT_EQ(frames[2].body, bytes({0x08, 0x03, 0x10, 0x07}));
}

TEST_F(TeamRequestsTest, RepliesReplaceThePlayersTeamsInTheOrderTheyCome) {
    features::heroes::installHeroHandlers();
    net::NetManager::clearInstance();  // the handlers register with the next manager built
    net().chooseIP = "127.0.0.1";
    net().choosePort = server.port();
    net().Connect();
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    ASSERT_TRUE(server.waitUntil([this] { return server.connectionCount() >= 2; }));
    // The server accepts every change and answers with the teams as they now stand.
    auto team = std::make_shared<module_hero::PBHeroTeamList>(teamList({{0, 1, 0}}));
    auto support = std::make_shared<module_hero::PBHeroSupportTeamList>();
    server.answer(module_hero::ID_SET_HERO_TEAM_REQ, [team, support](const testserver::ClientFrame& f) {
        auto req = f.as<module_hero::PBMsgSetHeroTeamReq>();
        module_hero::PBHeroTeam* e = team->add_hero_team();
        e->set_team_pos(req->team_pos());
        e->set_pack_pos(req->pack_pos());
        e->set_square_pos(req->team_pos());
        module_hero::PBMsgSetHeroTeamRes res;
        *res.mutable_hero_team() = *team;
        *res.mutable_support_team() = *support;
        return std::vector<std::string>{
            testserver::TestServer::frame(module_hero::ID_SET_HERO_TEAM_RES, res)};
    });
    server.answer(module_hero::ID_SET_HERO_SQUARE_REQ, [](const testserver::ClientFrame& f) {
        auto req = f.as<module_hero::PBMsgSetHeroSquareReq>();
        module_hero::PBMsgSetHeroTeamRes res;
        if (req) *res.mutable_hero_team() = req->hero_square();
        return std::vector<std::string>{
            testserver::TestServer::frame(module_hero::ID_SET_HERO_SQUARE_RES, res)};
    });
    server.answer(module_hero::ID_SET_SUPPORT_TEAM_REQ, [support](const testserver::ClientFrame& f) {
        auto req = f.as<module_hero::PBMsgSetSupportTeamReq>();
        module_hero::PBHeroSupportTeam* e = support->add_support_team();
        e->set_team_pos(req->support_pos());
        e->set_pack_pos(req->hero_pack_pos());
        module_hero::PBMsgSetSupportTeamRes res;
        *res.mutable_support_team() = *support;
        return std::vector<std::string>{
            testserver::TestServer::frame(module_hero::ID_SET_SUPPORT_TEAM_RES, res)};
    });
    // One journal line per team message, with what the player state held when it came.
    struct Journal : core::IMsgHandler {
        std::vector<std::string> lines;
        void HandleMessage(int32_t id, const core::BundlePtr&) override {
            const app::PlayerData& p = app::PlayerData::Instance();
            std::string line = std::to_string(id);
            if (p.heroTeam)
                line += " pack2 on square " + std::to_string(p.heroTeam->getSquareIndex(2));
            if (p.heroSupportTeam)
                line += " support slot of 7: " + std::to_string(p.heroSupportTeam->getTeamIndex(7));
            lines.push_back(line);
        }
    } journal;
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.AddMsgHandler(core::MsgID::UPDATE_HERO_TEAM, &journal);
    bus.AddMsgHandler(core::MsgID::UPDATE_HERO_SUPPORTTEAM, &journal);

    net::PendingRequest guard({core::MsgID::UPDATE_HERO_TEAM, core::MsgID::UPDATE_HERO_SUPPORTTEAM});
    ASSERT_TRUE(features::heroes::HeroRequests::HeroSetTeam(2, 1, guard));
    ASSERT_TRUE(pumpUntil([&] { return journal.lines.size() >= 1; }));
    // Two quick swaps: both go out before any reply; each reply replaces the whole team.
    ASSERT_TRUE(TeamRequests::HeroSetSquare({1, 2}, {0, 4}));
    ASSERT_TRUE(TeamRequests::HeroSetSquare({1, 2}, {3, 1}));
    ASSERT_TRUE(pumpUntil([&] { return journal.lines.size() >= 3; }));
    ASSERT_TRUE(features::heroes::HeroRequests::HeroSetSupportTeam(7, 2, guard));
    ASSERT_TRUE(pumpUntil([&] { return journal.lines.size() >= 4; }));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "33 pack2 on square 1 support slot of 7: -1",
                                 "33 pack2 on square 4 support slot of 7: -1",
                                 "33 pack2 on square 1 support slot of 7: -1",
                                 "39 pack2 on square 1 support slot of 7: 2"}));
    EXPECT_EQ(app::PlayerData::Instance().heroTeam->getSquareIndex(1), 3);
    bus.RemoveMsgHandler(&journal);
}

// The arrays of a shown team: indexed by the team's own positions and sized to cover both its
// entries and its highest occupied position, -1 where nobody is.
struct ArraysCase {
    const char* name;
    module_hero::PBHeroTeamList team;
    std::array<int, 6> squares;  // pack position per square
    std::vector<int> heroposes;
    std::vector<int> squareposes;
};

class FormationArraysTest : public ::testing::TestWithParam<ArraysCase> {};

TEST_P(FormationArraysTest, IndexedByTheShownTeamsPositions) {
    engine::LogCapture log;
    const ArraysCase& c = GetParam();
    app::hero_data::HeroTeam team(c.team);
    const FormationArrays arrays = TeamRequests::formationArrays(team, c.squares);
    EXPECT_EQ(arrays.heroposes, c.heroposes);
    EXPECT_EQ(arrays.squareposes, c.squareposes);
}

INSTANTIATE_TEST_SUITE_P(
    Teams, FormationArraysTest,
    ::testing::Values(
        // Three heroes, no gap: exactly one entry per hero.
        ArraysCase{"FullTeam", teamList({{0, 1, 0}, {1, 4, 1}, {2, 6, 2}}),
                   {6, 4, -1, 1, -1, -1}, {1, 4, 6}, {3, 1, 0}},
        // Positions 0 and 3 only: four entries, the gap at 1 and 2 holding -1.
        ArraysCase{"TeamWithAGap", teamList({{0, 1, 0}, {3, 5, 4}}),
                   {-1, -1, -1, -1, 1, 5}, {1, -1, -1, 5}, {4, -1, -1, 5}},
        // A hero on a square who is not in the team is left out.
        ArraysCase{"StrangerLeftOut", teamList({{0, 1, 0}, {1, 2, 1}}),
                   {1, 9, 2, -1, -1, -1}, {1, 2}, {0, 2}},
        ArraysCase{"EmptyTeam", module_hero::PBHeroTeamList{}, {-1, -1, -1, -1, -1, -1}, {}, {}}),
    [](const ::testing::TestParamInfo<ArraysCase>& info) { return std::string(info.param.name); });

}  // namespace
