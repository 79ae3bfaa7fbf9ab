// The hero replies and notices from the test server: each updates the player state first, then
// posts its local messages, then asks for the dot refreshes, in that order; the notice table;
// power recomputed only when the notice touches the main team; bad positions and missing parts
// ignored without harm.
#include "core/msg_id.h"
#include "features/heroes/hero_handlers.h"
#include "heroes_fixture.h"
#include "protocol/module_define.pb.h"
#include "testing/server/net_connect.h"

namespace heroestest {
namespace {

using core::MsgID;

// One journal of local messages and dot refreshes, in the order they happened. A message line
// carries what the player state held when it arrived.
class Journal : public core::IMsgHandler {
public:
    // Registers for the listed ids only; any other message leaves no line. The dot hooks are
    // shared by the whole program and write to the same list as the messages, which makes the
    // order between the two kinds visible.
    Journal() {
        for (int32_t id : {MsgID::UPDATE_PLAYER_POWER, MsgID::UPDATE_HERO_TEAM,
                           MsgID::UPDATE_HERO_SUPPORTTEAM, MsgID::HERO_PROTECT,
                           MsgID::SOUL_COMBINE_FINISHED, MsgID::UPDATE_ROLE_BASE_INFO,
                           MsgID::HERO_BAG_UPDATE, MsgID::HEROTRAIN_NOTIFY}) {
            core::MsgManager::Instance().AddMsgHandler(id, this);
        }
        features::heroes::HeroDotHooks& dots = features::heroes::heroDotHooks();
        dots.onRefreshInfo = [this] { lines.push_back("dot info"); };
        dots.onRefreshXinji = [this] { lines.push_back("dot xinji"); };
        dots.onEquipChangeRefresh = [this](bool same) {
            lines.push_back(same ? "dot equip same" : "dot equip changed");
        };
        dots.onRefreshAll = [this](bool force) { lines.push_back(force ? "dot all forced" : "dot all"); };
        dots.setSoulCombine = [this] { lines.push_back("dot soul"); };
    }
    ~Journal() override {
        // The manager is asked for only if it still exists, as it may already have been taken
        // down.
        if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    }
    // Each line starts with the message id, followed by what the player state holds at that
    // moment, such as "33 team 2". A handler that posted before updating the state would therefore
    // produce a line with the old value.
    void HandleMessage(int32_t id, const core::BundlePtr& bundle) override {
        app::PlayerData& player = app::PlayerData::Instance();
        std::string line = std::to_string(id);
        if (id == MsgID::UPDATE_HERO_TEAM && player.heroTeam)
            line += " team " + std::to_string(player.heroTeam->GetHeroCount());
        if (id == MsgID::UPDATE_PLAYER_POWER) line += " power " + std::to_string(player.power);
        if (id == MsgID::HERO_BAG_UPDATE) line += " heroes " + std::to_string(player.heroPackage.size());
        if (id == MsgID::SOUL_COMBINE_FINISHED && bundle) {
            // The reply travels in the bundle as a shared pointer to a const message. If it is
            // empty, the line ends in "none" instead of a position.
            auto res = bundle->getValue<std::shared_ptr<const module_hero::PBMsgHeroComposeRes>>("res");
            line += " res " + (res ? std::to_string(res->hero_pos()) : std::string("none"));
        }
        lines.push_back(line);
    }
    // Hands over the lines and leaves the list empty, so that the next delivery starts counting
    // from zero.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

// Runs the real network path: a test server sends the frames, the net manager reads them, and the
// installed handlers change the player state. The journal records what follows from that.
class HeroHandlersTest : public HeroesTest {
protected:
    void SetUp() override {
        // A fatal failure while loading the tables ends the setup here, before anything uses them.
        ASSERT_NO_FATAL_FAILURE(loadTables());
        // The expected sums below show the power of these heroes: 100 at position 1, 200 at
        // position 2 and 400 at position 4.
        for (auto [pos, id] : std::vector<std::pair<int, int>>{{1, 300101}, {2, 1001}, {3, 1003}, {4, 1005}})
            player().heroPackage.emplace(pos, hero(pos, id, 10));
        features::heroes::installHeroHandlers();
        app::installNetStateSlots();
        app::appState().g_isProtoInited = true;
        app::appState().g_isIconInited = true;
        // The journal exists before the connection is made, so nothing the handlers post from then
        // on can be missed.
        journal = std::make_unique<Journal>();
        server.awaitConnection();
        ASSERT_TRUE(testserver::connectNetManager(server));
        net::NetManager::Instance().Update(0.25);
    }
    // The journal would otherwise outlive the server, since members are destroyed in reverse
    // order. Dropping it here also takes it out of the message manager before the fixture is torn
    // down.
    void TearDown() override { journal.reset(); }

    // Sends the frames and runs network updates until the journal has `lines` more lines.
    std::vector<std::string> deliver(std::initializer_list<std::pair<int, const google::protobuf::Message*>> frames,
                                     size_t lines) {
        // All frames are sent before the first update, so they are handled in the order given,
        // whether one update reads them or several.
        for (const auto& [id, message] : frames) server.send(id, *message);
        net::NetManager& net = net::NetManager::Instance();
        // The loop ends as soon as enough lines are there, or after 40 rounds of at most 50 ms
        // waiting each, about 2 s. A missing line thus makes the comparison fail instead of
        // hanging the test. Extra lines posted in the last update are returned too.
        for (int i = 0; i < 40 && journal->lines.size() < lines; ++i) {
            net.socket().waitReadable(50);
            net.Update(0.25);
        }
        return journal->take();
    }

    // The hero is copied into the entry, so a temporary can be passed in.
    static module_hero::PBMsgHeroNotifyInfo entry(module_define::E_NOTIFY_TYPE type,
                                                  const module_hero::PBHero& h) {
        module_hero::PBMsgHeroNotifyInfo e;
        e.set_type(type);
        *e.mutable_hero() = h;
        return e;
    }

    std::unique_ptr<Journal> journal;
    testserver::TestServer server;
};

TEST_F(HeroHandlersTest, TeamRepliesReplaceBothTeamsThenPostThenRefreshDots) {
    // Each team triple is team slot, pack position and square index, so {2, 2, 0} puts pack
    // position 2 in slot 2 on square 0. A support pair is slot and pack position.
    module_hero::PBMsgSetHeroTeamRes res;
    *res.mutable_hero_team() = teamList({{0, 1, 1}, {2, 2, 0}});
    *res.mutable_support_team() = supportList({{0, 4}});
    EXPECT_EQ(deliver({{module_hero::ID_SET_HERO_TEAM_RES, &res}}, 5),
              (std::vector<std::string>{"60 power 300", "33 team 2", "dot info", "dot xinji",
                                        "dot equip changed"}))
        << "power of sparse slots 0 and 2 counted";
    // Slot 1 is empty in this reply, so the lookup has to go by slot number and not by the order
    // in the list.
    EXPECT_EQ(player().heroTeam->getHeroPosAtTeamIndex(2), 2);
    EXPECT_EQ(player().heroTeam->getSquareIndex(1), 1);
    // Series 3001 belongs to the heroine at position 1 and series 1 to the hero at position 2, in
    // slot order.
    EXPECT_EQ(player().heroTeam->TeamSeriesIds(), (std::vector<int>{3001, 1}));
    EXPECT_EQ(player().heroSupportTeam->getTeamIndex(4), 0);

    // The formation reply with the same member count leaves the equipment dots alone; a reply
    // without its support list keeps the support team.
    module_hero::PBMsgSetHeroTeamRes square;
    *square.mutable_hero_team() = teamList({{0, 1, 3}, {2, 2, 4}});
    EXPECT_EQ(deliver({{module_hero::ID_SET_HERO_SQUARE_RES, &square}}, 5),
              (std::vector<std::string>{"60 power 300", "33 team 2", "dot info", "dot xinji",
                                        "dot equip same"}));
    // Only the squares differ from the first reply, so this shows that the team was replaced
    // although the member count stayed at 2.
    EXPECT_EQ(player().heroTeam->getSquareIndex(1), 3);
    ASSERT_NE(player().heroSupportTeam, nullptr);
    EXPECT_EQ(player().heroSupportTeam->getTeamIndex(4), 0);
    EXPECT_TRUE(log.contains("without support_team; the support team is kept"));

    module_hero::PBMsgSetSupportTeamRes support;
    *support.mutable_support_team() = supportList({{1, 3}});
    EXPECT_EQ(deliver({{module_hero::ID_SET_SUPPORT_TEAM_RES, &support}}, 1),
              std::vector<std::string>{"39"});
    EXPECT_EQ(player().heroSupportTeam->getTeamIndex(3), 1);
    // The new support list replaces the old one as a whole. Position 4 is not in it and is
    // reported as -1.
    EXPECT_EQ(player().heroSupportTeam->getTeamIndex(4), -1);
}

TEST_F(HeroHandlersTest, PositionsOutOfRangeInAReplyAreIgnored) {
    module_hero::PBMsgSetHeroTeamRes res;
    *res.mutable_hero_team() = teamList({{0, 1, -1}, {-1, 2, 7}, {9, 3, 0}, {1, 4, 1}});
    *res.mutable_support_team() = supportList({{-1, 2}, {6, 3}});
    // Only positions 1 and 4 get into the team, so the power is 100 + 400 = 500. The front line is
    // enough here, as the order of the rest is checked in the test above.
    EXPECT_EQ(deliver({{module_hero::ID_SET_HERO_TEAM_RES, &res}}, 5).front(), "60 power 500");
    EXPECT_EQ(player().heroTeam->GetTeamHeroList(), (std::vector<int>{1, 4}));
    // Slot and square are judged separately: position 3 is refused as a member because of slot 9,
    // but its square 0 is in range and is kept.
    EXPECT_EQ(player().heroTeam->getHeroPosAtSquareIndex(0), 3);
    EXPECT_TRUE(player().heroSupportTeam->GetSupportHeroTeamList().empty());
    EXPECT_EQ(log.count("outside slots 0 to 5 ignored"), 2);
}

TEST_F(HeroHandlersTest, ProtectAndCombineRepliesPostTheirMessages) {
    // The protect reply is sent with no field set and must still post its message.
    module_hero::PBMsgSetHeroProtectRes protect;
    module_hero::PBMsgHeroComposeRes compose;
    compose.set_hero_pos(12);
    EXPECT_EQ(deliver({{module_hero::ID_SET_HERO_PROTECT_RES, &protect},
                       {module_hero::ID_HERO_COMPOSE_RES, &compose}},
                      2),
              (std::vector<std::string>{"37", "1301 res 12"}));
}

TEST_F(HeroHandlersTest, TheNoticeTable) {
    // Positions 1 and 2 form the team. The first notice touches neither of them, which is why no
    // power line is expected for it.
    player().heroTeam = std::make_unique<app::hero_data::HeroTeam>(teamList({{0, 1, 0}, {1, 2, 1}}),
                                                                   &player().heroPackage);
    module_hero::PBMsgHeroNotify notice;
    // Carries a pack position and the fight part only, so that a modify entry can show whether the
    // other parts survive.
    module_hero::PBHero fightOnly;
    fightOnly.set_pack_pos(3);
    fightOnly.mutable_fight_info()->set_power(999);
    *notice.add_notify() = entry(module_define::E_NOTIFY_ADD, hero(4, 1002));        // exists
    *notice.add_notify() = entry(module_define::E_NOTIFY_ADD, hero(5, 1002));        // new
    *notice.add_notify() = entry(module_define::E_NOTIFY_MODIFY, fightOnly);         // one part
    *notice.add_notify() = entry(module_define::E_NOTIFY_MODIFY, hero(7, 1012));     // missing
    *notice.add_notify() = entry(module_define::E_NOTIFY_DELETE, hero(8, 1011));     // missing
    *notice.add_notify() = entry(module_define::E_NOTIFY_DELETE, hero(4, 1005));
    *notice.add_notify() = entry(module_define::E_NOTIFY_NONE, hero(9, 1004));
    notice.add_notify()->set_type(module_define::E_NOTIFY_ADD);  // no hero
    // Starting from positions 1 to 4, the notice adds 5 and 7 and deletes 4, which leaves 1, 2, 3,
    // 5 and 7: the 5 heroes in the line. The count is read when the message arrives, after all
    // entries were applied.
    EXPECT_EQ(deliver({{module_hero::ID_HERO_NOTIFY, &notice}}, 5),
              (std::vector<std::string>{"30", "1501 heroes 5", "18010", "dot all forced", "dot soul"}))
        << "outside the team: no power";

    EXPECT_EQ(player().heroPackage.count(4), 0u);
    EXPECT_EQ(player().heroPackage.at(5).base_info().hero_id(), 1002);
    // A modify entry for an unknown position puts the hero into the package.
    EXPECT_EQ(player().heroPackage.at(7).base_info().hero_id(), 1012);
    EXPECT_EQ(player().heroPackage.count(8), 0u);
    EXPECT_EQ(player().heroPackage.count(9), 0u);
    // Only an add entry for a free position counts as new. Position 4 was already taken, and
    // position 7 came in through a modify entry.
    EXPECT_EQ(player().newHeroPos, std::vector<int>{5});
    const module_hero::PBHero& three = player().heroPackage.at(3);
    EXPECT_EQ(three.fight_info().power(), 999);
    EXPECT_EQ(three.base_info().hero_id(), 1003) << "parts the notice left out stay";
    EXPECT_EQ(three.base_info().hero_level(), 10);
    EXPECT_EQ(log.count("without a hero or pack position is skipped"), 1);

    // Only skipped entries: the messages and dots still follow.
    module_hero::PBMsgHeroNotify skipped;
    *skipped.add_notify() = entry(module_define::E_NOTIFY_NONE, hero(2, 1001));
    // The entry changes nothing, yet its position is in the team, so the power is computed again
    // and stays 300. After a notice the power line comes last, while a team reply posts it first.
    EXPECT_EQ(deliver({{module_hero::ID_HERO_NOTIFY, &skipped}}, 6),
              (std::vector<std::string>{"30", "1501 heroes 5", "18010", "dot all forced", "dot soul",
                                        "60 power 300"}))
        << "pack position 2 stands in the team";

    module_hero::PBMsgHeroNotify member;
    module_hero::PBHero stronger;
    stronger.set_pack_pos(2);
    stronger.mutable_fight_info()->set_power(1000);
    *member.add_notify() = entry(module_define::E_NOTIFY_MODIFY, stronger);
    // Position 2 rises from 200 to 1000, so the sum becomes 100 + 1000 = 1100.
    EXPECT_EQ(deliver({{module_hero::ID_HERO_NOTIFY, &member}}, 6).back(), "60 power 1100");
}

// The package has no position 42. The member keeps its slot and appears in the team list, but adds
// nothing to the sums, which leaves the 100 and the series of position 1.
TEST_F(HeroHandlersTest, ATeamMemberMissingFromThePackageAddsNoPowerOrSeries) {
    module_hero::PBMsgSetHeroTeamRes res;
    *res.mutable_hero_team() = teamList({{0, 1, 0}, {1, 42, 1}});
    *res.mutable_support_team() = supportList({});
    EXPECT_EQ(deliver({{module_hero::ID_SET_HERO_TEAM_RES, &res}}, 5).front(), "60 power 100");
    EXPECT_EQ(player().heroTeam->GetTeamHeroList(), (std::vector<int>{1, 42}));
    EXPECT_EQ(player().heroTeam->TeamSeriesIds(), std::vector<int>{3001});
}

}  // namespace
}  // namespace heroestest
