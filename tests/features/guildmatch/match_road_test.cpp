// The tournament road against the test server's match world, from an input script on the
// shipped screens: the local knockout at its line-up stage opens the final bracket, a block's
// enter button the room, the room's order button the ordering popup, where a drag swaps the
// first two members; the new order is confirmed, sent, checked and kept by the server, which
// takes the order's cost. Then the world's refusals of both tournaments' code sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/activities/active_handlers.h"
#include "features/guild/guild_services.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_manager.h"
#include "features/guildmatch/match_requests.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/items/register_items.h"
#include "gui/ui_root.h"
#include "net/net_manager.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/match_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/world_modules.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
namespace ec = err_code;
using Stage = testserver::MatchWorld::MatchStage;

// The player's own role. It heads the line-up at the start, which both tests rely on.
constexpr std::int32_t kRole = 5001;
constexpr std::int32_t kGuild = static_cast<std::int32_t>(testserver::kOpenGuildId);

// Runs the client and the test server in one process, joined by a real socket. The server works on
// its own thread, so a test has to wait for an effect to arrive before it checks it.
class MatchRoad : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart and the counter keeps the tests of one run apart:
    // process 321 uses a folder ending in 321-0, then one ending in 321-1.
    MatchRoad() {
        engine::Log::setConsoleOutput(false);
        static int counter = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-match-road-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    }
    // The subscriptions are dropped by hand because members are destroyed only after this body,
    // when the services would already have been reset. The folder is removed with an error code so
    // that a failed removal cannot throw out of a destructor.
    ~MatchRoad() override {
        features::guildmatch::setMatchScreens(nullptr);
        m_subs.reset();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Kept out of the constructor because the ASSERT macros return from the function they stand
    // in, which a constructor does not allow. A failure here only leaves start(), so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void start() {
        ASSERT_TRUE(testclient::loadShippedConfig(m_world, m_folder));
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        registry.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        testclient::loadShippedTexts();
        // All registrations come before the UI root is built, since shipped templates are
        // instantiated from then on.
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::heroes::registerHeroesComponents();
        features::items::registerItemsComponents();
        features::guild::registerGuildComponents();
        features::guildmatch::registerGuildMatchComponents();
        testclient::buildUiRoot(m_world, m_subs, "match road");
        features::guildmatch::installGuildMatch();
        features::activities::installActiveHandlers();  // the tournament opens through the activity
                                                        // notice

        m_game = testserver::GameWorld::create(m_server);
        testserver::PlayerState account = testserver::sampleAccount("match", "Su Yun", kRole);
        account.guildId = kGuild;
        // Two of the cost item: the accepted order takes one and leaves 1, while the refusals must
        // leave 2.
        account.addItem(testserver::MatchWorld::kOrderCostItem, 2);
        // The client's bag as the login would have filled it.
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        // Both bags are filled from the same account, so the client's own check of the cost agrees
        // with what the server holds. The item must be added before this loop.
        for (const testserver::BagItem& item : account.bag) testserver::fillGrid(item, *grids.Add());
        features::items::PackData::Instance().InitPackData(&grids);
        m_game->addAccount(account);
        // Ties the next connection to the account without a login exchange, so it has to come
        // before connectClient.
        m_game->bindNextConnection("match");
        ASSERT_EQ(testserver::installWorlds(*m_game, "guild,match"), "");
        // A borrowed pointer, valid while m_game lives. The module is found by name and the cast
        // is unchecked, so the name and the type must stay in step.
        m_matches = static_cast<testserver::MatchWorld*>(m_game->module("match"));
        // With no login exchange, the role and the guild that the client would have learnt from it
        // are written straight into its player data.
        app::PlayerData::Instance().roleId = kRole;
        module_core::PBRoleGuildBase base;
        base.set_guild_id(kGuild);
        app::PlayerData::Instance().guildBase = base;
        ASSERT_TRUE(testclient::connectClient(m_world, m_subs, m_server.port()));
        // The stage notices reach only an account online: wait until the server has bound the
        // connection, or a notice sent at once goes to nobody.
        ASSERT_TRUE(m_server.waitUntil([&] {
            // The list is asked for again on every try, as the binding happens on the server's
            // side after the connect has returned.
            const auto online = m_game->onlineAccounts();
            return std::find(online.begin(), online.end(), "match") != online.end();
        }));
    }

    // A failure prints the script's error together with the captured log. The result is also
    // returned, so that a caller can stop on it.
    bool run(const std::string& text) {
        std::string error;
        const bool ok = testclient::runScript(m_world, text, error, 900);
        EXPECT_TRUE(ok) << error << "\n" << m_log.text();
        return ok;
    }
    // Decodes the received frames of one id in order of arrival. A frame whose body does not parse
    // is left out, so it appears as a missing request in the counts.
    template <typename Req>
    std::vector<Req> sent(protocol::MessageId id) const {
        std::vector<Req> out;
        for (const auto& frame : m_server.frames())
            if (frame.id == id)
                if (auto body = frame.as<Req>()) out.push_back(*body);
        return out;
    }
    // Codes stay in the order of refusal and are never cleared, so a new refusal is seen as a
    // longer list with its code at the back.
    std::vector<std::int32_t> codesOf(protocol::MessageId id) const {
        std::vector<std::int32_t> out;
        for (const testserver::Refusal& r : m_game->refusals())
            if (r.request == id) out.push_back(r.code);
        return out;
    }

    // Members are destroyed from the bottom up. The log stands first so that it captures
    // everything below it, and the game, created on the server, goes before the server does.
    engine::LogCapture m_log;
    engine::World m_world;
    testserver::TestServer m_server;
    std::shared_ptr<testserver::GameWorld> m_game;
    testserver::MatchWorld* m_matches = nullptr;
    engine::Subscriptions m_subs;
    std::filesystem::path m_folder;
};

TEST_F(MatchRoad, KnockoutLineUpOrderedByDragging) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The first argument picks the tournament: false is the local one, true the cross-server one.
    m_matches->setMatchStage(false, Stage{5, 1, 2, 2});
    // The stage notice goes out on the server's thread, whenever a loaded machine runs it: the
    // frames start once it has reached the client.
    ASSERT_TRUE(net::NetManager::Instance().socket().waitReadable(5000)) << "no stage notice";
    // Readable bytes are not yet a handled message. The notice takes effect while frames run, so
    // they run until the manager reports itself open.
    ASSERT_TRUE(testclient::frameUntil(
        m_world, [] { return features::guildmatch::GuildMatchManager::Instance().IsOpen(); }));
    features::guildmatch::GuildMatchManager::Instance().GuildMatchGetInfo("panels/PvpPanel");
    const std::string popups = "UIRoot/PopupCanvas/";
    // The popup's slots and its OK button share this prefix; the slots are numbered from 0.
    const std::string order = popups + "GuildBattleOrderChangePopup(Clone)/Center/";
    // Each waitfor covers a server reply or an opening screen, and each waitidle lets movement
    // finish before the next touch. Slot 1 is awaited although slot 0 is dragged, because a swap
    // needs both rows in place. The drag goes 133 sideways and 0 vertically, which brings the
    // first row onto its neighbour. Two OK buttons follow, the popup's and then the alert's.
    ASSERT_TRUE(run("waitfor UIRoot/ContentCanvas/GuildMatchFinalPanel(Clone)/Center/Match1/ButtonEnter 10\n"
                    "waitidle UIRoot\n"
                    "tap UIRoot/ContentCanvas/GuildMatchFinalPanel(Clone)/Center/Match1/ButtonEnter\n"
                    "waitfor " + popups + "GuildMatchPopup(Clone)/Center/SetSquareBtns/ButtonSetSequence 10\n"
                    "waitidle UIRoot\n"
                    "tap " + popups + "GuildMatchPopup(Clone)/Center/SetSquareBtns/ButtonSetSequence\n"
                    "waitfor " + order + "Points/Point1/Item(Clone) 10\n"
                    "waitidle UIRoot\n"
                    "drag " + order + "Points/Point0/Item(Clone) 133 0 0.5\n"
                    "waitidle UIRoot\n"
                    "tap " + order + "ButtonOk\n"
                    "waitfor UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonOK 5\n"
                    "waitidle UIRoot\n"
                    "tap UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonOK\n"
                    "waitidle UIRoot\n"));
    // The bracket asked for the first pairing's room, then the line-up.
    auto rooms = sent<gm::PBMsgEnterGuildMatchFightReq>(gm::ID_ENTER_GUILD_MATCH_FIGHT_REQ);
    // Fatal, because the next check reads the first element.
    ASSERT_FALSE(rooms.empty());
    // The block is called Match1 but its request carries index 0: names count from 1, requests
    // from 0.
    EXPECT_EQ(rooms[0].guild_match_index(), 0);
    // The line-up opens as the player, a, and the other two fighters. Swapping the first two gives
    // a, the player, then the rest unchanged.
    const std::int32_t a = testserver::MatchWorld::kSampleFighters[0];
    const std::vector<std::int32_t> swapped{a, kRole, testserver::MatchWorld::kSampleFighters[1],
                                            testserver::MatchWorld::kSampleFighters[2]};
    auto orders = sent<gm::PBMsgGuildMatchSetSquareReq>(gm::ID_GUILD_MATCH_SET_SQUARE_REQ);
    // Exactly one request: opening the popup and dropping the row must not send anything by
    // themselves.
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(std::vector<std::int32_t>(orders[0].role_id().begin(), orders[0].role_id().end()), swapped);
    EXPECT_TRUE(codesOf(gm::ID_GUILD_MATCH_SET_SQUARE_REQ).empty());
    // Read from the server's own state, so this shows that the order was kept and not merely
    // received.
    EXPECT_EQ(m_matches->order(false, kGuild, kRole), swapped);
    // Two were granted and one order costs one, 2 - 1 = 1.
    EXPECT_EQ(m_game->account("match")->itemCount(testserver::MatchWorld::kOrderCostItem), 1);
}

// One request that must be turned down. The global flag picks whose stage is set and whose state
// is read afterwards, and request is the id under which the refusal is looked up, so it has to
// match what send really sends.
struct RefusalCase {
    const char* name;
    bool global;
    Stage stage;
    protocol::MessageId request;
    std::function<void()> send;
    std::int32_t code;
};

TEST_F(MatchRoad, RefusalsOfBothTournamentsChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::int32_t f0 = testserver::MatchWorld::kSampleFighters[0], f1 = testserver::MatchWorld::kSampleFighters[1],
                       f2 = testserver::MatchWorld::kSampleFighters[2];
    // Neighbouring cases change little, so that the code points to one cause. A bid of 10 at {5,
    // 1, 2, 1} fails on the stage; at {5, 1, 1, 1} the stage allows bidding and 1,000,000 fails on
    // the materials. The lambdas capture the fighters by reference, which holds because they run
    // inside this test.
    const RefusalCase cases[] = {
        {"local bid outside bidding",
         false,
         {5, 1, 2, 1},
         gm::ID_GUILD_MATCH_BID_REQ,
         [] { features::guildmatch::GuildMatchRequests::GuildMatchBid(10); },
         ec::ERR_GUILD_MATCH_NOT_IN_BID_STAT},
        {"local bid beyond the guild's materials",
         false,
         {5, 1, 1, 1},
         gm::ID_GUILD_MATCH_BID_REQ,
         [] { features::guildmatch::GuildMatchRequests::GuildMatchBid(1'000'000); },
         ec::ERR_PROPS_NOT_ENOUGH},
        {"local room out of range",
         false,
         {5, 1, 2, 2},
         gm::ID_ENTER_GUILD_MATCH_FIGHT_REQ,
         [] { features::guildmatch::GuildMatchRequests::GuildMatchGetFightInfo(2); },
         ec::ERR_GUILD_MATCH_INDEX},
        {"local order during the fights",
         false,
         {5, 1, 3, 2},
         gm::ID_GUILD_MATCH_SET_SQUARE_REQ,
         [&] {
             // These are the same four ids in the same order that the knockout test gets accepted
             // at {5, 1, 2, 2}; only the stage differs.
             features::guildmatch::GuildMatchRequests::OnSubmitSquraeInfo({f0, kRole, f1, f2});
         },
         ec::ERR_GUILD_MATCH_NOT_IN_SET_SQUARE_STAT},
        {"local order of other members",
         false,
         {5, 1, 2, 2},
         gm::ID_GUILD_MATCH_SET_SQUARE_REQ,
         [&] {
             // The stage is the one that accepts orders, and the stranger 4242 stands in the place
             // of f2.
             features::guildmatch::GuildMatchRequests::OnSubmitSquraeInfo({f0, kRole, f1, 4242});
         },
         ec::ERR_GUILD_MATCH_DECIDE_MEMBER_WRONG_PARAM},
        {"cross-server bid outside bidding",
         true,
         {9, 1, 3, 1},
         ggm::ID_C2S_BIDDING_REQ,
         [] { features::guildmatch::GuildGlobalMatchRequests::GuildGlobalMatchBid(10); },
         ec::ERR_GGM_NOT_IN_BID_STAT},
        {"cross-server room of another round",
         true,
         {9, 1, 8, 2},
         ggm::ID_C2S_MATCH_GROUP_INFO_REQ,
         [] { features::guildmatch::GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(3, 0); },
         ec::ERR_GGM_MATCH_TYPE},
        {"cross-server room out of range",
         true,
         {9, 1, 8, 2},
         ggm::ID_C2S_MATCH_GROUP_INFO_REQ,
         [] { features::guildmatch::GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(2, 4); },
         ec::ERR_GGM_WRONG_MATCH_GROUP_IDX},
        {"cross-server order during the fights",
         true,
         {9, 1, 8, 2},
         ggm::ID_C2S_SET_ORDER_REQ,
         [&] {
             // Four ids as in the local case, sent at a stage where the refusal concerns the time
             // and not the members.
             features::guildmatch::GuildGlobalMatchRequests::GuildGlobalMatchOnSubmitSquraeInfo(
                 {f0, kRole, f1, f2});
         },
         ec::ERR_GGM_NOT_IN_PREPARE_STAT},
        {"cross-server order of other members",
         true,
         {9, 1, 4, 2},
         ggm::ID_C2S_SET_ORDER_REQ,
         [&] {
             // At this stage the refusal is about the list itself, which names only two members.
             features::guildmatch::GuildGlobalMatchRequests::GuildGlobalMatchOnSubmitSquraeInfo(
                 {kRole, f0});
         },
         ec::ERR_GGM_SET_MEMBER_CLIENT_PARAM},
    };
    for (const RefusalCase& c : cases) {
        m_matches->setMatchStage(c.global, c.stage);
        // Some cases share a request id, and earlier refusals stay in the list. The second local
        // order starts with one refusal already there and waits for the second; without the count
        // it would pass on the old one.
        const size_t before = codesOf(c.request).size();
        c.send();
        // Frames keep the client running while the server answers on its own thread. The case name
        // tells which entry of the table timed out.
        ASSERT_TRUE(testclient::frameUntil(m_world, [&] { return codesOf(c.request).size() > before; })) << c.name;
        EXPECT_EQ(codesOf(c.request).back(), c.code) << c.name;
        // The four-member orders all begin with f0, so one taken by mistake would put f0 in front
        // instead of the player.
        EXPECT_EQ(m_matches->order(c.global, kGuild, kRole).front(), kRole) << c.name;
        // Checked after every case, not just the bids, so a request that touched the wrong part of
        // the state is noticed too.
        EXPECT_EQ(m_matches->bid(c.global, kGuild), 0) << c.name;
        // A refused order must not charge its cost: both granted items are still there.
        EXPECT_EQ(m_game->account("match")->itemCount(testserver::MatchWorld::kOrderCostItem), 2) << c.name;
    }
}

}  // namespace
