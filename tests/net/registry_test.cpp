// The registration table: its shape, the least handlers of subsystems not present, installed
// handlers and the first-registration rule.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/msg_id.h"
#include "net/net_game_receive.h"
#include "net/reply_table.h"
#include "net_fixture.h"
#include "protocol/catalogue.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/wire.h"

namespace nettest {
namespace {

using RegistryTest = NetTest;

TEST(ReplyTable, HasEveryRegistrationOnceInItsSubsystem) {
    std::set<protocol::MessageId> ids;
    std::map<int, int> perSubsystem;
    for (const net::ReplyEntry& entry : net::replyTable()) {
        ids.insert(entry.id);
        ++perSubsystem[entry.subsystem];
    }
    EXPECT_EQ(net::replyTable().size(), 436u);
    EXPECT_EQ(ids.size(), 435u);
    const std::map<int, int> expected = {{4, 3},   {6, 10},  {11, 6},  {12, 5},  {14, 3},  {15, 20},
                                         {16, 3},  {17, 18}, {18, 6},  {19, 13}, {20, 21}, {21, 36},
                                         {22, 40}, {23, 33}, {24, 30}, {25, 41}, {26, 25}, {27, 22},
                                         {28, 49}, {29, 18}, {30, 11}, {31, 23}};
    EXPECT_EQ(perSubsystem, expected);
}

TEST(ReplyTable, AgreesWithTheSchemasThatExist) {
    for (const net::ReplyEntry& entry : net::replyTable()) {
        SCOPED_TRACE(entry.member);
        const auto* body = protocol::bodyType(entry.id, protocol::Direction::ToClient);
        if (body != nullptr) {
            EXPECT_EQ(body->name(), entry.bodyClass);
        }
        for (const protocol::IdInfo* info : protocol::findId(entry.id)) {
            EXPECT_EQ(info->member->name(), entry.member);
        }
    }
}

TEST_F(RegistryTest, EveryIdOfTheTableIsRegisteredBeforeTheFirstConnection) {
    const net::ProtocolAnalyticals& table = net().protocolAnalyticals();
    EXPECT_EQ(table.size(), 435u);
    for (const net::ReplyEntry& entry : net::replyTable()) EXPECT_EQ(table.count(entry.id), 1u);
    EXPECT_FALSE(log.contains("reply table:"));
}

TEST_F(RegistryTest, LaterRegistrationOfAnIdIsDropped) {
    bool replaced = false;
    EXPECT_FALSE(net().Register<module_core::PBMsgCommonErrorCode>(
        module_core::ID_ERR_CODE_NOTICE, [&](protocol::MessageId, auto) { replaced = true; }));
    module_core::PBMsgCommonErrorCode notice;
    notice.set_err_code(-99999);
    std::string body = *protocol::encode(notice);
    net().protocolAnalyticals().at(module_core::ID_ERR_CODE_NOTICE)->AnalyzingContext(body);
    EXPECT_FALSE(replaced);
    EXPECT_TRUE(log.contains("error code from server : -99999"));
}

TEST_F(RegistryTest, InstalledHandlersComeFirstAndTheFirstOfAnIdWins) {
    std::vector<std::string> got;
    // Two registrars of one subsystem name 16410; the first one stays.
    net::NetGameReceive::installHandlers(24, [&](net::NetManager& m) {
        m.Register(16410, [&](protocol::MessageId, std::string_view) { got.push_back("match"); });
    });
    net::NetGameReceive::installHandlers(24, [&](net::NetManager& m) {
        m.Register(16410, [&](protocol::MessageId, std::string_view) { got.push_back("global"); });
    });
    // One handler for two ids, told which frame it has.
    net::NetGameReceive::installHandlers(11, [&](net::NetManager& m) {
        auto onSetHeroTeam = [&](protocol::MessageId id,
                                 std::shared_ptr<module_hero::PBMsgSetHeroTeamRes>) {
            got.push_back("team " + std::to_string(id));
        };
        m.Register<module_hero::PBMsgSetHeroTeamRes>(2050, onSetHeroTeam);
        m.Register<module_hero::PBMsgSetHeroTeamRes>(2054, onSetHeroTeam);
    });
    // One class, two ids, two subsystems.
    using Report = module_fight::PBMsgS2CLoadFightReport;
    net::NetGameReceive::installHandlers(25, [&](net::NetManager& m) {
        m.Register<Report>(1054, [&](protocol::MessageId, auto) { got.push_back("pvp report"); });
    });
    net::NetGameReceive::installHandlers(14, [&](net::NetManager& m) {
        m.Register<Report>(1061,
                           [&](protocol::MessageId, auto) { got.push_back("battle report"); });
    });
    net::NetManager::clearInstance();

    for (protocol::MessageId id : {16410, 2050, 2054, 1054, 1061}) {
        ASSERT_TRUE(net().protocolAnalyticals().at(id)->AnalyzingContext(""));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"match", "team 2050", "team 2054", "pvp report",
                                             "battle report"}));
    EXPECT_EQ(net().protocolAnalyticals().size(), 435u);
}

TEST_F(RegistryTest, LeastHandlersDecodeAndDrop) {
    const net::ProtocolAnalyticals& table = net().protocolAnalyticals();
    // A subsystem with a schema but without its handlers: decoded into its class.
    const net::ProtocolAnalytical& area = *table.at(5124);
    ASSERT_NE(area.bodyType(), nullptr);
    EXPECT_EQ(area.bodyType()->name(), "PBMsgAreaInfo");
    EXPECT_TRUE(area.AnalyzingContext(""));
    EXPECT_FALSE(area.AnalyzingContext("\xff"));
    // A module whose schema is not part of the protocol yet: consumed, with a debug line.
    const net::ProtocolAnalytical& guild = *table.at(14082);
    EXPECT_EQ(guild.bodyType(), nullptr);
    EXPECT_TRUE(guild.AnalyzingContext("anything"));
    EXPECT_TRUE(
        log.contains("ID_CREATE_GUILD_RES (14082): no schema gives PBMsgCreateGuildRes yet"));
}

TEST_F(RegistryTest, SessionNoticeSetsSessionAndSequence) {
    module_core::PBMsgPlayerSessionIDNotify notice;
    notice.set_session_id(77);
    notice.set_msg_sequence(500);
    net().protocolAnalyticals().at(1042)->AnalyzingContext(*protocol::encode(notice));
    EXPECT_EQ(net().sessionId, 77u);
    EXPECT_EQ(net().Sequence(), 500);
}

TEST(NetGameReceive, DataNullChecker) {
    engine::LogCapture log;
    EXPECT_TRUE(net::NetGameReceive::DataNullChecker(std::make_shared<int>(1)));
    EXPECT_FALSE(net::NetGameReceive::DataNullChecker(std::shared_ptr<int>()));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "@service manager, please check data of send!!!"));
}

}  // namespace
}  // namespace nettest
