// The guild screens' decisions and the guild tables: the founding checks in order, where a join
// reply leads, the search id, the join-list order, the broadcast on the cache, the experience bar
// at the top level, the replies' bundle shapes, and the boss and award look-ups with no fall-back
// to another record.
#include "features/guild/guild_rules.h"

#include <gtest/gtest.h>

#include "../../config/config_fixture.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "features/guild/guild_boss_award_config.h"
#include "features/guild/guild_boss_config.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_handlers.h"
#include "features/guild/guild_requests.h"
#include "ui/framework/panel_manager.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/wire.h"

namespace {

using features::guild::GuildSeekRules;
namespace mg = module_guild;

// Tests that read level, boss or award rows call loadGuildTables() first; the others feed plain
// messages to the rules or the cache. The destructor resets the services, since the cache and
// managers used here are reached through process-wide instances.
class GuildRulesTest : public configtest::ConfigTest {
protected:
    GuildRulesTest() { engine::Log::setConsoleOutput(false); }
    ~GuildRulesTest() override { engine::resetAllServices(); }

    // Builds a small package in memory, loads it through the config fixture, then registers the
    // three guild loaders over it. It asserts inside a helper, and a fatal failure there returns
    // from the helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void loadGuildTables() {
        config::ConfigPackageBuilder b;
        // The experience values are running totals, not the cost of one level: level 2 starts at
        // 1000 and level 3 at 3000. Level 3 is the last row, which makes it the top level.
        for (auto [level, exp, limit] : {std::tuple{1, 0, 20}, {2, 1000, 25}, {3, 3000, 30}}) {
            db_configs::guild_config row;
            row.set_guildlevel(level);
            row.set_guildexp(exp);
            row.set_memberlimit(limit);
            b.add(config::ConfigFile::guild_config, row);
        }
        for (int id : {1, 2, 3}) {
            db_configs::guild_boss_config boss;
            boss.set_bossid(id);
            boss.set_name("boss " + std::to_string(id));
            boss.set_battleid(100 + id);
            b.add(config::ConfigFile::guild_boss_config, boss);
        }
        // A single award row, so that a look-up of award 5 has another record it could wrongly
        // fall back to.
        db_configs::guild_boss_award_config award;
        award.set_awardid(1);
        award.set_awardtype(1);
        b.add(config::ConfigFile::guild_boss_award_config, award);
        // Both managers are dropped before the package is written and loaded, so the loaders
        // registered below start from these rows and not from what an earlier test left behind.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        writePackage(b.build());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::guild::GuildConfig>(), true);
        protos.setProto(std::make_shared<features::guild::GuildBossConfig>(), true);
        protos.setProto(std::make_shared<features::guild::GuildBossAwardConfig>(), true);
    }
    template <typename T>
    std::shared_ptr<T> loader() {
        return config::ProtoManager::Instance().getProto<T>();
    }

    // Being a member, the capture exists before the constructor body turns console output off, and
    // it outlives the destructor body that resets the services.
    engine::LogCapture log;
};

TEST_F(GuildRulesTest, FoundingChecksRunInOrder) {
    using C = GuildSeekRules::CreateCheck;
    struct Case {
        std::string name;
        int gold;
        C expected;
    };
    // The first row fails on the name and on the gold and must report Empty, which fixes that
    // order. The other rows sit on the limits: seven characters are too many and six are not, 999
    // gold is too little and 1000 is enough.
    const Case cases[] = {
        {"", 0, C::Empty},
        {"\xE6\xA2\x85\xE8\x8A\xB1\xE5\xB8\xAE\xE6\xB4\xBE\xE5\xA5\xBD\xE5\xA5\xBD\xE5\xA5\xBD", 5000, C::TooLong},  // 7 characters
        {"\xE6\xA2\x85\xE8\x8A\xB1\xE5\xB8\xAE\xE6\xB4\xBE\xE5\xA5\xBD\xE5\xA5\xBD", 999, C::NoGold},  // 6: not too long
        {"Plum", 999, C::NoGold},
        {"Plum", 1000, C::Confirm},
    };
    for (const Case& c : cases) EXPECT_EQ(GuildSeekRules::checkCreate(c.name, c.gold), c.expected) << c.name;
}

// The route depends on three fields together. Join type 1 with a cooldown of 300 gives the alert;
// with a cooldown of 0 the result decides between entering and the pages. Type 2 gives the pages
// in both of its rows, even with a cooldown or a true result.
TEST_F(GuildRulesTest, JoinRepliesLeadToTheAlertTheGuildOrThePages) {
    using R = GuildSeekRules::JoinRoute;
    struct Case {
        int type;
        bool result;
        int cd;
        R expected;
    };
    const Case cases[] = {
        {1, true, 300, R::CooldownAlert},  // the cooldown first, whatever the result
        {2, false, 300, R::Pages},         // a withdrawal never shows it
        {1, true, 0, R::EnterGuild},
        {1, false, 0, R::Pages},
        {2, true, 0, R::Pages},            // a withdrawal never enters
    };
    for (const Case& c : cases) {
        mg::PBMsgJoinGuildRes res;
        res.set_join_type(c.type);
        res.set_join_result(c.result);
        res.mutable_clear_cd_info()->set_join_guild_cd(c.cd);
        // The price is set in each case, including those without a cooldown, because cooldownPrice
        // reads it from the reply independently of the route.
        res.mutable_clear_cd_info()->mutable_consume()->add_props_list()->set_props_num(50);
        EXPECT_EQ(GuildSeekRules::routeJoin(&res), c.expected) << c.type << " " << c.result << " " << c.cd;
        EXPECT_EQ(GuildSeekRules::cooldownPrice(res), 50);
    }
    // A null reply has a route of its own, distinct from Pages, so a caller can tell "no reply"
    // from "refresh the pages".
    EXPECT_EQ(GuildSeekRules::routeJoin(nullptr), R::Nothing);
}

TEST_F(GuildRulesTest, SearchIdsAreUnsignedDigitsAndTheListPutsAppliedGuildsFirst) {
    // 4294967295 is the largest 32-bit unsigned value. One more must be rejected, not wrapped
    // round to 0, and a trailing letter voids the whole text instead of yielding 12.
    EXPECT_EQ(GuildSeekRules::parseSearchId("4294967295"), 4294967295u);
    EXPECT_FALSE(GuildSeekRules::parseSearchId("4294967296"));
    EXPECT_FALSE(GuildSeekRules::parseSearchId("12a"));
    EXPECT_FALSE(GuildSeekRules::parseSearchId(""));
    mg::PBGuildBriefInfo a, b, c;
    a.set_guild_id(1);
    b.set_guild_id(2);
    b.set_is_applied(true);
    c.set_guild_id(3);
    // Applied guild 2 moves to the front while 1 and 3 keep their incoming order. The result holds
    // pointers to the caller's messages, so those must outlive it.
    auto order = GuildSeekRules::joinListOrder({&a, &b, &c});
    EXPECT_EQ(order, (std::vector<const mg::PBGuildBriefInfo*>{&b, &a, &c}));
    mg::PBGuildBriefInfo vip;  // a leader face no hero has: still listed
    vip.set_member_num(3);
    vip.mutable_role_display()->set_face_id(390001);
    EXPECT_TRUE(GuildSeekRules::listable(vip));
    // The member count decides here: the same guild with the same face is dropped once it has 0
    // members.
    vip.set_member_num(0);
    EXPECT_FALSE(GuildSeekRules::listable(vip));
}

// The steps share one cache and build on each other, so their order matters: members 1, 2 and 3 at
// the start, 2 removed, 1 and 3 changed, 9 added. The second argument of ApplyGuildBroadcast is
// the player's own role id, 3 throughout.
TEST_F(GuildRulesTest, TheBroadcastActsOnTheCacheByKind) {
    auto detail = std::make_shared<mg::PBGuildDetailInfo>();
    detail->mutable_brief_info()->set_guild_id(7);
    for (int id : {1, 2, 3}) detail->mutable_member_list()->add_memeber_list()->mutable_role_display()->set_role_id(id);
    features::guild::CachedGuildData::Instance().InitGuildData(detail);
    // Each entry carries the role id twice, beside the newest member record and inside it, and the
    // record always has position 2, so a changed position can be recognised later.
    auto notice = [](int kind, std::vector<int> roles) {
        auto n = std::make_shared<mg::PBMsgGuildBroadcastNotify>();
        n->set_modify_type(kind);
        for (int r : roles) {
            mg::PBGuildMemberModify* e = n->add_member_modify();
            e->set_role_id(r);
            e->mutable_newest_guild_memeber()->mutable_role_display()->set_role_id(r);
            e->mutable_newest_guild_memeber()->set_guild_position(2);
        }
        return std::shared_ptr<const mg::PBMsgGuildBroadcastNotify>(n);
    };
    auto& cache = features::guild::CachedGuildData::Instance();
    EXPECT_EQ(features::guild::ApplyGuildBroadcast(notice(2, {3}), 3).refreshPosts,
              0);  // the player: nothing
    EXPECT_EQ(cache.MemberList().size(), 3u);
    EXPECT_TRUE(features::guild::ApplyGuildBroadcast(notice(3, {3}), 3).leave);
    EXPECT_EQ(features::guild::ApplyGuildBroadcast(notice(3, {2}), 3).refreshPosts, 1);
    // Two members are left, not one: the notice that removed the player asked to leave but kept
    // record 3 in the cache, and this one took out record 2.
    EXPECT_EQ(cache.MemberList().size(), 2u);
    // One refresh is counted for each changed member, hence 2. The members were cached without a
    // position, so the 2 read back below comes from the notice's record.
    EXPECT_EQ(features::guild::ApplyGuildBroadcast(notice(4, {1, 3}), 3).refreshPosts, 2);
    EXPECT_EQ(cache.GetMemberByRoleId(1)->guild_position(), 2);
    EXPECT_EQ(features::guild::ApplyGuildBroadcast(notice(1, {9}), 3).refreshPosts, 1);
    EXPECT_NE(cache.GetMemberByRoleId(9), nullptr);
    auto numbers = std::make_shared<mg::PBMsgGuildBroadcastNotify>();
    numbers->set_modify_type(7);
    numbers->mutable_guild_modify()->set_guild_lvl(3);
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so the total has to stay
    // unsigned all the way into the cache.
    numbers->mutable_guild_modify()->set_total_materials(4000000000u);
    EXPECT_TRUE(features::guild::ApplyGuildBroadcast(numbers, 3).briefChanged);
    EXPECT_EQ(cache.BriefInfo()->guild_level(), 3);
    EXPECT_EQ(cache.BriefInfo()->total_materials(), 4000000000u);
}

TEST_F(GuildRulesTest, TheExperienceBarIsFullAtTheTopLevel) {
    ASSERT_NO_FATAL_FAILURE(loadGuildTables());
    // Progress is measured inside the level: 1500 - 1000 = 500 gained, out of 3000 - 1000 = 2000
    // to the next level.
    features::guild::GuildExpBar mid = features::guild::GuildExpProgress(2, 1500);
    EXPECT_EQ(mid.have, 500);
    EXPECT_EQ(mid.need, 2000);
    // With no level 4 to measure against, the need is set equal to what has been gained, 3400 -
    // 3000 = 400, which draws a full bar.
    features::guild::GuildExpBar top = features::guild::GuildExpProgress(3, 3400);
    EXPECT_EQ(top.have, 400);
    EXPECT_EQ(top.need, 400);
}

TEST_F(GuildRulesTest, BossesAreInTableOrderAndAMissingIdGivesNone) {
    ASSERT_NO_FATAL_FAILURE(loadGuildTables());
    auto bosses = loader<features::guild::GuildBossConfig>();
    ASSERT_NE(bosses->getGuildBossConfigData(3), nullptr);
    std::vector<int> ids;
    for (const auto& b : bosses->getAllGuildBossConfigData()) ids.push_back(b->bossId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));  // boss 3 looked up first changes nothing
    // The look-up and the list hand out the same record object, not two equal copies.
    EXPECT_EQ(bosses->getGuildBossConfigData(3), bosses->getAllGuildBossConfigData()[2]);
    EXPECT_EQ(bosses->getGuildBossConfigData(9), nullptr);  // never another boss's battle
    EXPECT_TRUE(log.contains("@Cehua, can not find the boss : 9 in guild_boss_config.txt"));
    EXPECT_EQ(loader<features::guild::GuildBossAwardConfig>()->getGuildBossConfigAwardData(5),
              nullptr);
    EXPECT_TRUE(log.contains("@Cehua, can not find the award : 5 in guild_boss_award_config.txt"));
    EXPECT_FALSE(loader<features::guild::GuildConfig>()->GetGuildData(4));
}

// Replies handed to the registered handlers as a frame of them would be.
class GuildRepliesTest : public GuildRulesTest {
protected:
    GuildRepliesTest() { features::guild::installGuildHandlers(); }
    // Encodes the message and gives the body straight to the analyser registered for its id,
    // without a socket. The analyser must exist, so the handlers are installed in the constructor,
    // and it must report success.
    void dispatch(protocol::MessageId id, const google::protobuf::Message& message) {
        std::optional<std::string> body = protocol::encode(message, id);
        ASSERT_TRUE(body.has_value());
        ASSERT_TRUE(net::NetManager::Instance().protocolAnalyticals().at(id)->AnalyzingContext(*body));
    }
    core::BundlePtr last;
    int32_t lastId = 0;
    // Declared after last and lastId so that it is destroyed before them; the listeners write to
    // both through the captured this.
    engine::Subscriptions subs;
    void listen(int32_t id) {
        subs += core::MsgManager::Instance().subscribe(id, [this](int32_t m, const core::BundlePtr& b) {
            lastId = m;
            last = b;
        });
    }
};

TEST_F(GuildRepliesTest, TheTitleAndImpeachmentRepliesHaveTheirOwnShapes) {
    listen(core::MsgID::GUILD_MEMBER_ITEM_RES);
    listen(core::MsgID::GUILD_BRIEF_REFRESH);
    mg::PBMsgSetGuildTitleRes title;
    title.set_role_id(42);
    title.set_guild_title(3);
    dispatch(mg::ID_SET_GUILD_TITLE_RES, title);
    // Checked fatally before last is read, because last stays null until a listened message
    // arrives.
    ASSERT_EQ(lastId, core::MsgID::GUILD_MEMBER_ITEM_RES);
    EXPECT_EQ(last->getValue<int>("roleid"), 42);
    EXPECT_EQ(last->getValue<int>("guildtitle"), 3);
    mg::PBMsgImpeachGuildLeaderRes impeach;
    impeach.mutable_guild_card()->set_guild_name("Plum");
    dispatch(mg::ID_IMPEACH_GUILD_LEADER_RES, impeach);
    ASSERT_EQ(lastId, core::MsgID::GUILD_BRIEF_REFRESH);
    // The impeachment reply posts its guild card under "res", not the whole reply, so the value
    // must be asked for as a PBGuildBriefInfo.
    auto card = last->getValue<std::shared_ptr<const mg::PBGuildBriefInfo>>("res");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->guild_name(), "Plum");
}

TEST_F(GuildRepliesTest, AnEnterReplyWithoutItsDetailKeepsTheScreenAndTheCache) {
    // The cache is filled beforehand so that an overwrite or a clearing by the empty reply would
    // show.
    auto detail = std::make_shared<mg::PBGuildDetailInfo>();
    detail->mutable_brief_info()->set_guild_name("Old");
    features::guild::CachedGuildData::Instance().InitGuildData(detail);
    dispatch(mg::ID_ENTER_GUILD_RES, mg::PBMsgEnterGuildRes());
    EXPECT_TRUE(log.contains("guildDetailInfo is null"));
    EXPECT_EQ(features::guild::CachedGuildData::Instance().BriefInfo()->guild_name(), "Old");
    // No panel change may be waiting either: a reply without detail must not open the guild
    // screen.
    EXPECT_EQ(ui::PanelManager::Instance().pendingChangeCount(), 0u);
}

TEST_F(GuildRepliesTest, RequestsCarryTheirFieldsInTagOrder) {
    net::NetManager& net = net::NetManager::Instance();
    features::guild::GuildRequests::JoinGuildReq(4000000000u, 2);
    features::guild::GuildRequests::GuildMemberSetTitle(3, 42);  // title first, then the role
    features::guild::GuildRequests::GuildMemberManagerReq(1, 7);
    ASSERT_EQ(net.queue().size(), 3u);
    // Returns a copy of the whole queued frame, header included, which is why the comparison below
    // looks at its tail.
    auto body = [&](size_t i) {
        const std::string& frame = net.queue()[i]->GetProtocolBytes();
        return frame;
    };
    mg::PBMsgJoinGuildReq join;
    join.set_join_type(2);
    join.set_guild_id(4000000000u);
    mg::PBMsgSetGuildTitleReq title;
    // The call above passed (3, 42), title before role. Swapped arguments would still compile, as
    // both are numbers, but the encoded bytes would differ from these.
    title.set_role_id(42);
    title.set_guild_title(3);
    mg::PBMsgGuildMemberManageReq manage;
    manage.set_manage_type(1);
    manage.set_role_id(7);
    const google::protobuf::Message* expected[] = {&join, &title, &manage};
    const int ids[] = {14085, 14125, 14101};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(net.queue()[i]->GetProtocolId(), ids[i]);
        const std::string want = *protocol::encode(*expected[i], ids[i]);
        const std::string got = body(i);
        // Guards the subtraction below: the sizes are unsigned, so a frame shorter than the
        // expected body would wrap to a huge offset.
        ASSERT_GE(got.size(), want.size());
        EXPECT_EQ(got.substr(got.size() - want.size()), want) << ids[i];
    }
}

}  // namespace
