// The id-to-class registry of the network client: decoding by id, first registration wins,
// no handler for a body that does not decode.
#include "protocol/registry.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_hero.pb.h"
#include "wire_bytes.h"

namespace {

using namespace wire_bytes;
using protocol::DispatchResult;
using protocol::MessageId;
using protocol::MessageRegistry;

// A team reply with one slot (team slot 0, the hero at pack position 1).
const std::string kTeamReply = delimited(1, delimited(1, number(1, 0) + number(2, 1)));

// One handler serves two ids that share a body class. Registrations are keyed by id, so dispatch
// finds the class through the id, decodes the bytes into it and hands the handler both the id and
// the decoded reply.
TEST(Registry, DecodesTheBodyIntoTheRegisteredClassAndCallsTheHandler) {
    MessageRegistry registry;
    std::vector<std::pair<MessageId, int>> calls;
    auto onTeam = [&](MessageId id, std::shared_ptr<module_hero::PBMsgSetHeroTeamRes> reply) {
        calls.emplace_back(id, reply->hero_team().hero_team(0).pack_pos());
    };
    // The square reply has no class of its own: it carries the team reply's class.
    EXPECT_TRUE(
        registry.add<module_hero::PBMsgSetHeroTeamRes>(module_hero::ID_SET_HERO_TEAM_RES, onTeam));
    EXPECT_TRUE(registry.add<module_hero::PBMsgSetHeroTeamRes>(module_hero::ID_SET_HERO_SQUARE_RES,
                                                               onTeam));

    EXPECT_EQ(registry.dispatch(module_hero::ID_SET_HERO_SQUARE_RES, kTeamReply),
              DispatchResult::Handled);
    EXPECT_EQ(registry.dispatch(module_hero::ID_SET_HERO_TEAM_RES, kTeamReply),
              DispatchResult::Handled);
    ASSERT_EQ(calls.size(), 2u);
    // The recorded ids follow the order of dispatch, not of registration: the square reply (2054)
    // went first. The 1 is the pack position inside kTeamReply, which shows that the handler got
    // the decoded body.
    EXPECT_EQ(calls[0], (std::pair<MessageId, int>{2054, 1}));
    EXPECT_EQ(calls[1], (std::pair<MessageId, int>{2050, 1}));
}

TEST(Registry, TheFirstRegistrationOfAnIdWins) {
    MessageRegistry registry;
    int first = 0;
    int second = 0;
    EXPECT_TRUE(registry.add<module_core::PBMsgTimeVerifyRes>(module_core::ID_S2C_TIME_VERIFY_RES,
                                                              [&](MessageId, auto) { ++first; }));
    // A duplicate is reported only through the false result. The stored handler stays in place, so
    // one dispatch leaves first at 1 and second at 0.
    EXPECT_FALSE(registry.add<module_core::PBMsgTimeVerifyRes>(module_core::ID_S2C_TIME_VERIFY_RES,
                                                               [&](MessageId, auto) { ++second; }));
    // An empty body is a valid message with its fields at their defaults, so it is handled and not
    // malformed.
    EXPECT_EQ(registry.dispatch(module_core::ID_S2C_TIME_VERIFY_RES, ""), DispatchResult::Handled);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(registry.size(), 1u);
}

TEST(Registry, AClassTheSchemaDoesNotGiveTheIdIsRefused) {
    engine::LogCapture log;
    MessageRegistry registry;
    // A refused class leaves nothing behind: the id stays unregistered, and the error line names
    // the id, its number and the class that was offered.
    EXPECT_FALSE(
        registry.add<module_hero::PBMsgSetHeroTeamReq>(module_hero::ID_SET_HERO_SQUARE_RES));
    EXPECT_FALSE(registry.contains(module_hero::ID_SET_HERO_SQUARE_RES));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "ID_SET_HERO_SQUARE_RES (2054) does not carry "
                             "module_hero.PBMsgSetHeroTeamReq"))
        << log.text();
    // Ids the schemas give no body (or do not know) take whatever their owner registers; the
    // campaign keeps a handler for a class that no id carries under id 0.
    EXPECT_TRUE(registry.add<module_battle::PBMsgGetWorldAreaMapRes>(0));
    EXPECT_TRUE(registry.add<module_core::PBMsgTimeVerifyRes>(0x7F01));
}

TEST(Registry, ABodyThatDoesNotDecodeRunsNoHandler) {
    engine::LogCapture log;
    MessageRegistry registry;
    int calls = 0;
    registry.add<module_core::PBMsgRoleBaseInfoRes>(module_core::ID_ROLE_BASE_RES,
                                                    [&](MessageId, auto) { ++calls; });
    // Bytes that are well formed can still be refused: tag 28 is the room status, and 9 is no
    // member of its enumeration.
    EXPECT_EQ(registry.dispatch(module_core::ID_ROLE_BASE_RES, number(28, 9)),
              DispatchResult::Malformed);
    // 0x0a opens tag 1 as a length-delimited field and 0x05 promises five bytes, but the body ends
    // there.
    EXPECT_EQ(registry.dispatch(module_core::ID_ROLE_BASE_RES, std::string("\x0a\x05", 2)),
              DispatchResult::Malformed);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(
        log.count("cannot decode ID_ROLE_BASE_RES (1032) as module_core.PBMsgRoleBaseInfoRes"), 2)
        << log.text();
    // An empty body could decode, so this result comes from the missing registration and stays
    // distinct from Malformed.
    EXPECT_EQ(registry.dispatch(module_core::ID_ERR_CODE_NOTICE, ""), DispatchResult::Unregistered);
}

TEST(Registry, DecodesWithoutAHandler) {
    MessageRegistry registry;
    registry.add<module_fight::PBMsgS2CLoadFightReport>(module_core::ID_S2C_LOAD_FIGHT_REPORT);
    // A generated class has one descriptor object, so comparing pointers is enough to compare
    // types.
    EXPECT_EQ(registry.bodyType(module_core::ID_S2C_LOAD_FIGHT_REPORT),
              module_fight::PBMsgS2CLoadFightReport::descriptor());
    auto message = registry.decodeBody(module_core::ID_S2C_LOAD_FIGHT_REPORT, number(1, -7));
    auto report = std::dynamic_pointer_cast<module_fight::PBMsgS2CLoadFightReport>(message);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->report_id(), -7);
    // Handled says that the body was accepted, not that a handler ran: none was given here.
    EXPECT_EQ(registry.dispatch(module_core::ID_S2C_LOAD_FIGHT_REPORT, ""),
              DispatchResult::Handled);
    EXPECT_EQ(registry.decodeBody(module_core::ID_S2C_LOAD_FIGHT_REPORT2, ""), nullptr);
    EXPECT_EQ(registry.bodyType(module_core::ID_S2C_LOAD_FIGHT_REPORT2), nullptr);
}

TEST(Registry, AHandlerMayClearTheRegistryWhileItRuns) {
    MessageRegistry registry;
    int calls = 0;
    registry.add<module_core::PBMsgTimeVerifyRes>(module_core::ID_S2C_TIME_VERIFY_RES,
                                                  [&](MessageId, auto reply) {
                                                      // Clearing drops the entry being dispatched, yet the
                                                      // handler goes on to use its captured calls.
                                                      // Dispatch therefore has to keep the running handler
                                                      // alive independently of the table.
                                                      registry.clear();
                                                      // A wrong server time adds 100 instead of 1, so the
                                                      // check on calls covers the decoded value as well as
                                                      // the number of runs.
                                                      calls += reply->server_time() == 5 ? 1 : 100;
                                                  });
    EXPECT_EQ(registry.dispatch(module_core::ID_S2C_TIME_VERIFY_RES, number(1, 5)),
              DispatchResult::Handled);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(registry.size(), 0u);
}

}  // namespace
