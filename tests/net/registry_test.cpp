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

// Pins the shape of the table. It has 436 rows but 435 distinct ids, because one id is listed
// twice. The counts per owner add up to 436, so adding or moving a row means changing them here
// too.
TEST(ReplyTable, HasEveryRegistrationOnceUnderItsOwner) {
    using enum net::ReplyOwner;
    // The set swallows the repeated id, while the counts per owner include both of its rows.
    std::set<protocol::MessageId> ids;
    std::map<net::ReplyOwner, int> perOwner;
    for (const net::ReplyEntry& entry : net::replyTable()) {
        ids.insert(entry.id);
        ++perOwner[entry.owner];
    }
    EXPECT_EQ(net::replyTable().size(), 436u);
    EXPECT_EQ(ids.size(), 435u);
    const std::map<net::ReplyOwner, int> expected = {
        {Net, 3},       {App, 10},    {Heroes, 6},      {Items, 5},     {Battle, 3},
        {Campaign, 20}, {Team, 3},    {Growth, 18},     {Equipment, 6}, {Jewels, 13},
        {Wardrobe, 21}, {Palace, 36}, {Challenges, 40}, {Guild, 33},    {GuildMatch, 30},
        {Pvp, 41},      {Shop, 25},   {Activities, 22}, {Events, 49},   {Charge, 18},
        {Chat, 11},     {Social, 23}};
    // Comparing whole maps also catches an owner that is missing from the expected list.
    EXPECT_EQ(perOwner, expected);
}

// Checks the table against the protocol's own catalogue in two ways: the class that a message to
// the client decodes into, and the member name of the id.
TEST(ReplyTable, AgreesWithTheSchemasThatExist) {
    for (const net::ReplyEntry& entry : net::replyTable()) {
        SCOPED_TRACE(entry.member);
        const auto* body = protocol::bodyType(entry.id, protocol::Direction::ToClient);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->name(), entry.bodyClass);
        // An id may have several entries, one for each use, so the direction decides which of them
        // has to match the row.
        for (const protocol::IdInfo* info : protocol::findId(entry.id)) {
            // 13396 also names a request, which the client sends and never receives.
            if (info->direction == protocol::Direction::ToServer) continue;
            EXPECT_EQ(info->member->name(), entry.member);
        }
    }
}

// Nothing connects here: asking for the manager is enough to fill its table.
TEST_F(RegistryTest, EveryIdOfTheTableIsRegisteredBeforeTheFirstConnection) {
    const net::ProtocolAnalyticals& table = net().protocolAnalyticals();
    // The manager keeps one entry for an id, hence 435 and not the 436 rows of the reply table.
    EXPECT_EQ(table.size(), 435u);
    for (const net::ReplyEntry& entry : net::replyTable()) {
        // Stops the test before at(), which would throw for a missing id.
        ASSERT_EQ(table.count(entry.id), 1u);
        // Every registration decodes into the class the table lists.
        const google::protobuf::Descriptor* body = table.at(entry.id)->bodyType();
        ASSERT_NE(body, nullptr) << entry.member;
        // Both rows of the repeated id are compared with its single registration, so they have to
        // name the same class.
        EXPECT_EQ(body->name(), entry.bodyClass) << entry.member;
    }
    EXPECT_FALSE(log.contains("reply table:"));
}

TEST_F(RegistryTest, LaterRegistrationOfAnIdIsDropped) {
    bool replaced = false;
    // The id already has its built-in handler, so the registration reports false and the new
    // handler must never run.
    EXPECT_FALSE(net().Register<module_core::PBMsgCommonErrorCode>(
        module_core::ID_ERR_CODE_NOTICE, [&](protocol::MessageId, auto) { replaced = true; }));
    module_core::PBMsgCommonErrorCode notice;
    notice.set_err_code(-99999);
    std::string body = *protocol::encode(notice);
    net().protocolAnalyticals().at(module_core::ID_ERR_CODE_NOTICE)->AnalyzingContext(body);
    EXPECT_FALSE(replaced);
    // This line in the log comes from the handler that stayed, proving that it still receives the
    // notice.
    EXPECT_TRUE(log.contains("error code from server : -99999"));
}

// Handlers are installed per owner first, and a new manager then registers them while it fills its
// table. An installed handler therefore takes its id before the default one can, and between two
// installed for the same id the earlier wins. That is why "match" arrives and "global" does not.
TEST_F(RegistryTest, InstalledHandlersComeFirstAndTheFirstOfAnIdWins) {
    std::vector<std::string> got;
    // Two registrars of one owner name 16410; the first one stays.
    net::NetGameReceive::installHandlers(net::ReplyOwner::GuildMatch, [&](net::NetManager& m) {
        // Without a message class the handler gets the raw bytes of the body.
        m.Register(16410, [&](protocol::MessageId, std::string_view) { got.push_back("match"); });
    });
    net::NetGameReceive::installHandlers(net::ReplyOwner::GuildMatch, [&](net::NetManager& m) {
        m.Register(16410, [&](protocol::MessageId, std::string_view) { got.push_back("global"); });
    });
    // One handler for two ids, told which frame it has.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Heroes, [&](net::NetManager& m) {
        auto onSetHeroTeam = [&](protocol::MessageId id,
                                 std::shared_ptr<module_hero::PBMsgSetHeroTeamRes>) {
            got.push_back("team " + std::to_string(id));
        };
        m.Register<module_hero::PBMsgSetHeroTeamRes>(2050, onSetHeroTeam);
        m.Register<module_hero::PBMsgSetHeroTeamRes>(2054, onSetHeroTeam);
    });
    // One class, two ids, two owners.
    using Report = module_fight::PBMsgS2CLoadFightReport;
    // 1054 and 1061 share a message class but belong to different owners, so the handler must be
    // chosen by id, not by class.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [&](net::NetManager& m) {
        m.Register<Report>(1054, [&](protocol::MessageId, auto) { got.push_back("pvp report"); });
    });
    net::NetGameReceive::installHandlers(net::ReplyOwner::Battle, [&](net::NetManager& m) {
        m.Register<Report>(1061,
                           [&](protocol::MessageId, auto) { got.push_back("battle report"); });
    });
    // A manager that already exists has filled its table without these handlers. Dropping it makes
    // the next net() build one that includes them.
    net::NetManager::clearInstance();

    for (protocol::MessageId id : {16410, 2050, 2054, 1054, 1061}) {
        // An empty body is a valid encoding of a message with no field set, so it reaches the
        // handler.
        ASSERT_TRUE(net().protocolAnalyticals().at(id)->AnalyzingContext(""));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"match", "team 2050", "team 2054", "pvp report",
                                             "battle report"}));
    // The installed handlers took ids of the reply table and the defaults filled the rest, so the
    // total is unchanged.
    EXPECT_EQ(net().protocolAnalyticals().size(), 435u);
}

// An id whose owner installed nothing still has a decoder: it accepts a valid body without further
// effect and refuses a broken one.
TEST_F(RegistryTest, LeastHandlersDecodeAndDrop) {
    const net::ProtocolAnalyticals& table = net().protocolAnalyticals();
    // A subsystem with a schema but without its handlers: decoded into its class.
    const net::ProtocolAnalytical& area = *table.at(5124);
    ASSERT_NE(area.bodyType(), nullptr);
    EXPECT_EQ(area.bodyType()->name(), "PBMsgAreaInfo");
    EXPECT_TRUE(area.AnalyzingContext(""));
    // The byte 0xff announces that its number continues, but the body ends there, so it cannot be
    // parsed.
    EXPECT_FALSE(area.AnalyzingContext("\xff"));
    // The later modules decode into their own classes too; a body that is no encoding of the
    // class is refused and names the frame.
    const net::ProtocolAnalytical& guild = *table.at(14082);
    ASSERT_NE(guild.bodyType(), nullptr);
    EXPECT_EQ(guild.bodyType()->full_name(), "module_guild.PBMsgCreateGuildRes");
    EXPECT_TRUE(guild.AnalyzingContext(""));
    // Cleared so that the id found below can come only from the refusal that follows.
    log.clear();
    EXPECT_FALSE(guild.AnalyzingContext("\xff"));
    EXPECT_TRUE(log.contains("14082"));
}

// The notice sets both the session id and the message sequence, so the sequence goes on from the
// number the server gave, here 500.
TEST_F(RegistryTest, SessionNoticeSetsSessionAndSequence) {
    module_core::PBMsgPlayerSessionIDNotify notice;
    notice.set_session_id(77);
    notice.set_msg_sequence(500);
    net().protocolAnalyticals().at(1042)->AnalyzingContext(*protocol::encode(notice));
    EXPECT_EQ(net().sessionId, 77u);
    EXPECT_EQ(net().Sequence(), 500);
}

// Needs neither world nor manager, so it captures the log by itself. A null pointer gives false
// and an error in the log, where a caller can stop before using the data.
TEST(NetGameReceive, DataNullChecker) {
    engine::LogCapture log;
    EXPECT_TRUE(net::NetGameReceive::DataNullChecker(std::make_shared<int>(1)));
    EXPECT_FALSE(net::NetGameReceive::DataNullChecker(std::shared_ptr<int>()));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "@service manager, please check data of send!!!"));
}

}  // namespace
}  // namespace nettest
