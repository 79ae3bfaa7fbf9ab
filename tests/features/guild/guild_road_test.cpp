// The guild against the test server's guild world through the real client's requests, replies,
// cache and rules: the join list, an application withdrawn, a direct join that enters the
// guild and fills the cache, a kick broadcast that sends the player home, founding for its gold
// (a taken name refused), quitting; then both tournaments routing the entry to the screen of the
// stage the server reports, and the round deadline re-synchronising on a driven clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_rules.h"
#include "features/guild/guild_services.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_manager.h"
#include "features/guildmatch/match_paths.h"
#include "features/guildmatch/match_requests.h"
#include "features/activities/active_handlers.h"
#include "features/pvp/arena/arena_net.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_guild.pb.h"
#include "testing/clock/fake_clock.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/match_world.h"
#include "testing/server/world/world_modules.h"

namespace {

using features::guild::GuildRequests;
namespace mg = module_guild;
namespace paths = features::guildmatch::match_paths;

class RecordingScreens final : public features::guildmatch::MatchScreens {
public:
    bool isOpen(const std::string& path) const override { return open.count(path) != 0; }
    void refresh(const std::string& path, const core::BundlePtr&) override { journal.push_back("refresh " + path); }
    void close(const std::string& path) override { open.erase(path); }
    void openPopup(const std::string& path, const core::BundlePtr&) override {
        open.insert(path);
        journal.push_back("popup " + path);
    }
    void changePanel(const std::string& path, const core::BundlePtr& bundle) override {
        open.clear();
        open.insert(path);
        journal.push_back("panel " + path);
        lastType = bundle ? bundle->getValue<int>("GuildMatchType") : 0;
    }
    std::set<std::string> open;
    std::vector<std::string> journal;
    int lastType = 0;
};

class GuildRoad : public ::testing::Test {
protected:
    void start(std::int32_t guildId) {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        clock = std::make_unique<testkit::FakeClock>(1'700'000'000'000);
        app::installSessionHandlers();  // the role-value notice carries the guild record
        features::guild::installGuild();
        features::guildmatch::installGuildMatch();
        features::pvp::installArenaHandlers();
        features::activities::installActiveHandlers();
        screens = std::make_shared<RecordingScreens>();
        features::guildmatch::setMatchScreens(screens);
        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("guildA", "Su Yun", 5001);
        account.values[module_props::NUMERICAL_GOLD] = 1500;
        account.guildId = guildId;
        world->addAccount(account);
        world->bindNextConnection("guildA");
        EXPECT_EQ(testserver::installWorlds(*world, "guild,match"), "");
        guilds = static_cast<testserver::GuildWorld*>(world->module("guild"));
        matches = static_cast<testserver::MatchWorld*>(world->module("match"));
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        EXPECT_TRUE(testserver::connectNetManager(server));
        net().Update(0.25);
        app::PlayerData::Instance().roleId = 5001;
        for (int32_t id : {core::MsgID::GUILD_SEEK_JOIN_LIST, core::MsgID::GUILD_SEEK_JOIN,
                           core::MsgID::GUILD_SEEK_CREATE, core::MsgID::GUILD_MEMBER_MODIFY_NOTIFY,
                           core::MsgID::GUILD_MEMBER_MANAGE_RES})
            subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr& b) { posted.emplace_back(msg, b); });
    }
    ~GuildRoad() override {
        features::guildmatch::setMatchScreens(nullptr);
        subs.reset();
        engine::resetAllServices();
    }
    static net::NetManager& net() { return net::NetManager::Instance(); }
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 80 && !pred(); ++i) {
            net().socket().waitReadable(25);
            net().Update(0.05);
        }
        return pred();
    }
    // The last bundle posted under the id, after waiting for one more than `seen`.
    core::BundlePtr awaitPost(int32_t id) {
        const size_t before = countOf(id);
        EXPECT_TRUE(pumpUntil([&] { return countOf(id) > before; })) << "no message " << id;
        for (auto it = posted.rbegin(); it != posted.rend(); ++it)
            if (it->first == id) return it->second;
        return nullptr;
    }
    size_t countOf(int32_t id) const {
        return static_cast<size_t>(std::count_if(posted.begin(), posted.end(), [id](const auto& p) { return p.first == id; }));
    }
    int framesOf(int id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id;
        return n;
    }
    features::guild::CachedGuildData& cache() {
        return features::guild::CachedGuildData::Instance();
    }

    engine::LogCapture log;
    engine::World engineWorld;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::GuildWorld* guilds = nullptr;
    testserver::MatchWorld* matches = nullptr;
    std::shared_ptr<RecordingScreens> screens;
    std::unique_ptr<testkit::FakeClock> clock;
    std::vector<std::pair<int32_t, core::BundlePtr>> posted;
    engine::Subscriptions subs;
};

TEST_F(GuildRoad, FindApplyWithdrawJoinBeKickedFoundAndQuit) {
    start(0);
    // The join list: both sample guilds, the reviewed one's notice as its members typed it.
    GuildRequests::GetJoinGuildListReq();
    auto list = awaitPost(core::MsgID::GUILD_SEEK_JOIN_LIST)
                    ->getValue<std::shared_ptr<const mg::PBMsgGetJoinGuildListRes>>("res");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->brief_list().guild_list_size(), 2);
    // The leaders wear a VIP face that names no hero: both guilds stay listed.
    for (const auto& g : list->brief_list().guild_list())
        EXPECT_TRUE(features::guild::GuildSeekRules::listable(g));

    // Apply to the reviewed guild, then withdraw: the pages take both replies, nothing enters.
    GuildRequests::JoinGuildReq(testserver::kReviewGuildId, 1);
    auto applied = awaitPost(core::MsgID::GUILD_SEEK_JOIN)->getValue<std::shared_ptr<const mg::PBMsgJoinGuildRes>>("res");
    EXPECT_EQ(features::guild::GuildSeekRules::routeJoin(applied.get()),
              features::guild::GuildSeekRules::JoinRoute::Pages);
    EXPECT_EQ(guilds->guild(testserver::kReviewGuildId)->applicants.size(), 1u);
    GuildRequests::JoinGuildReq(testserver::kReviewGuildId, 2);
    auto withdrawn = awaitPost(core::MsgID::GUILD_SEEK_JOIN)->getValue<std::shared_ptr<const mg::PBMsgJoinGuildRes>>("res");
    EXPECT_EQ(features::guild::GuildSeekRules::routeJoin(withdrawn.get()),
              features::guild::GuildSeekRules::JoinRoute::Pages);
    EXPECT_TRUE(guilds->guild(testserver::kReviewGuildId)->applicants.empty());

    // A direct join ends in the enter exchange, which fills the cache.
    GuildRequests::JoinGuildReq(testserver::kOpenGuildId, 1);
    auto joined = awaitPost(core::MsgID::GUILD_SEEK_JOIN)->getValue<std::shared_ptr<const mg::PBMsgJoinGuildRes>>("res");
    ASSERT_EQ(features::guild::GuildSeekRules::routeJoin(joined.get()),
              features::guild::GuildSeekRules::JoinRoute::EnterGuild);
    EXPECT_EQ(app::PlayerData::Instance().guildBase->guild_id(), testserver::kOpenGuildId);
    GuildRequests::EnterGuildReq();
    ASSERT_TRUE(pumpUntil([&] { return cache().BriefInfo() != nullptr; }));
    EXPECT_EQ(cache().BriefInfo()->guild_name(), "Plum");
    EXPECT_EQ(cache().MemberList().size(), 3u);
    EXPECT_EQ(cache().GetMyPosition(), 3);
    // Every member shows the face of a heroine the hero table has.
    for (const auto& member : cache().MemberList()) EXPECT_EQ(member->role_display().face_id(), 1001);

    // Another manager removes the player: the broadcast names the player, so the panel leaves.
    ASSERT_TRUE(guilds->kick(testserver::kOpenGuildId, "guildA"));
    auto kicked = awaitPost(core::MsgID::GUILD_MEMBER_MODIFY_NOTIFY)
                      ->getValue<std::shared_ptr<const mg::PBMsgGuildBroadcastNotify>>("res");
    EXPECT_TRUE(features::guild::ApplyGuildBroadcast(kicked, 5001).leave);
    EXPECT_EQ(world->account("guildA")->guildId, 0);

    // Founding: a taken name is refused, then a free one costs the price and enters.
    GuildRequests::CreateGuildReq("Plum");
    ASSERT_TRUE(pumpUntil([&] { return !world->refusals().empty(); }));
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_GUILD_NAME_HAS_EXIST);
    GuildRequests::CreateGuildReq("Lotus");
    awaitPost(core::MsgID::GUILD_SEEK_CREATE);
    EXPECT_EQ(world->account("guildA")->value(module_props::NUMERICAL_GOLD), 500);
    GuildRequests::EnterGuildReq();
    ASSERT_TRUE(pumpUntil([&] { return cache().BriefInfo() && cache().BriefInfo()->guild_name() == "Lotus"; }));
    EXPECT_EQ(cache().GetMyPosition(), 1);

    // Quitting: the manage reply of kind 5, the guild record emptied.
    GuildRequests::GuildMemberManagerReq(5, 5001);
    auto quit = awaitPost(core::MsgID::GUILD_MEMBER_MANAGE_RES)
                    ->getValue<std::shared_ptr<const mg::PBMsgGuildMemberManageRes>>("res");
    EXPECT_EQ(quit->manage_type(), 5);
    EXPECT_EQ(app::PlayerData::Instance().guildBase->guild_id(), 0u);
    const size_t refusals = world->refusals().size();
    GuildRequests::EnterGuildReq();
    ASSERT_TRUE(pumpUntil([&] { return world->refusals().size() > refusals; }));
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_ROLE_HAD_NO_GUILD);
}

TEST_F(GuildRoad, BothTournamentsRouteTheEntryByTheServersStage) {
    start(static_cast<std::int32_t>(testserver::kOpenGuildId));
    features::guildmatch::GuildMatchManager& local =
        features::guildmatch::GuildMatchManager::Instance();
    features::guildmatch::GuildGlobalMatchManager& global =
        features::guildmatch::GuildGlobalMatchManager::Instance();
    auto stageOpen = [](int activity, int stat) {
        return [activity, stat] {
            const auto* cell = features::activities::ActiveData::Instance().getActive(activity);
            return cell && cell->ActiveOpenData.open() >= 1 && cell->ActiveOpenData.param_size() > 0 &&
                   cell->ActiveOpenData.param(0) == stat;
        };
    };

    // Bidding: the guild panel's button asks the status, the status asks the bid list.
    matches->setMatchStage(false, {5, 1, 1, 1});
    ASSERT_TRUE(pumpUntil(stageOpen(53, 1)));
    ASSERT_TRUE(features::guild::guildServices().localMatchOpen());
    features::guild::guildServices().enterMatch("panels/guild/GuildPanel");
    ASSERT_TRUE(pumpUntil([&] { return !screens->journal.empty(); }));
    EXPECT_EQ(screens->journal.back(), "panel " + paths::kBidRankPanel);
    EXPECT_EQ(screens->lastType, features::guildmatch::Normal);

    // The fight stage of a daily match: the match list opens the integral panel.
    matches->setMatchStage(false, {5, 1, 3, 1});
    ASSERT_TRUE(pumpUntil(stageOpen(53, 3)));
    local.GuildMatchGetInfo("");
    ASSERT_TRUE(pumpUntil([&] { return screens->journal.back() == "panel " + paths::kIntegralPanel; }));
    EXPECT_EQ(local.MatchStatus, 3);
    EXPECT_GT(local.NextRoundTime, 0);

    // The round deadline on the driven clock: one re-synchronisation per checker.
    features::guildmatch::GuildMatchManager::GuildMatchTimeChecker checker;
    const int before = framesOf(16413);
    checker.Check(1.0);
    EXPECT_EQ(framesOf(16413), before);
    clock->advanceMs(601'000);
    checker.Check(1.0);
    checker.Check(1.0);
    ASSERT_TRUE(pumpUntil([&] { return framesOf(16413) == before + 1; }));
    EXPECT_TRUE(checker.mTimeIsUp);

    // A round's replay: fetched once, started once as a local match battle.
    std::vector<int> starts;
    subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_START, [&](int32_t, const core::BundlePtr& b) {
        starts.push_back(b->getValue<int>("GuildMatchType"));
    });
    // The first pairing's first fight, asked by its number as the room's round button does.
    features::guildmatch::GuildMatchRequests::GuildMatchGetReportByIndex(0, 1);
    ASSERT_TRUE(pumpUntil([&] { return !starts.empty(); }));
    EXPECT_EQ(starts, (std::vector<int>{features::guildmatch::Normal}));
    EXPECT_TRUE(local.Fighting);
    EXPECT_EQ(framesOf(1053), 1);
    features::guildmatch::GuildMatchRequests::GuildMatchGetReportByIndex(
        0, 1);  // cached now: no second fetch
    ASSERT_TRUE(pumpUntil([&] { return starts.size() == 2u; }));
    EXPECT_EQ(framesOf(1053), 1);

    // Cross-server: bidding, then the knockout fights open its final panel.
    matches->setMatchStage(true, {9, 1, 2, 1});
    ASSERT_TRUE(pumpUntil(stageOpen(64, 2)));
    features::guild::guildServices().enterGlobalMatch("panels/guild/GuildPanel");
    ASSERT_TRUE(pumpUntil([&] { return screens->lastType == features::guildmatch::Global; }));
    EXPECT_EQ(screens->journal.back(), "panel " + paths::kBidRankPanel);
    matches->setMatchStage(true, {9, 1, 8, 2});
    ASSERT_TRUE(pumpUntil(stageOpen(64, 8)));
    global.GuildGlobalMatchGetInfo("");
    ASSERT_TRUE(pumpUntil([&] { return screens->journal.back() == "panel " + paths::kGlobalFinalPanel; }));
    EXPECT_TRUE(global.IsFight());

    // The tournament ends: no tournament any more, the stage panel quits back to the guild.
    matches->setMatchStage(false, {0, 0, 0, 0});
    ASSERT_TRUE(pumpUntil([&] { return !local.IsOpen(); }));
    screens->open = {paths::kIntegralPanel};
    local.mSourceUIPath = "panels/guild/GuildPanel";
    local.CloseAllGuildMatchPopup();
    ASSERT_TRUE(pumpUntil([&] { return framesOf(14087) == 1; }));
}

}  // namespace
