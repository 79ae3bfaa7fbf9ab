// The end routes the battle registers itself: a lost campaign battle's guide triggers after the
// loss popup; the guild boss and world boss victories with their keys; the server's replays
// ending at once; the military exam's and the hunt's result requests built from the end report
// and the modes' caches, and nothing sent without a report.
#include <gtest/gtest.h>

#include "core/msg_id.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/challenges/challenge_battle_end.h"
#include "features/challenges/military_info.h"
#include "features/challenges/where_go_info.h"
#include "net/net_manager.h"
#include "net/wire_frame.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/wire.h"
#include "screen_fixture.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace viewtest {
namespace {

using features::battle::FightData;

// Ends battles without playing them: end() fills the FightData record, calls FightEnd and runs two
// frames, and the route registered for the fight type does the rest. The tests then look at what
// the route left behind: the win popup's bundle, messages on the bus, log lines, or a request in
// the NetManager queue, which sent() finds and decodes. Routes take their input from the start
// bundle, the end report and the caches MilitaryInfo and WhereGoInfo, so a test fills these before
// it calls end().
class EndRoutes : public ScreenTest {
protected:
    EndRoutes() {
        features::battle::installBattlePresentation();
        features::challenges::installChallengeEndRoutes();
    }

    // The default start bundle is created anew for each call, so values set for one battle do not
    // leak into the next. The battle id is fixed at 10101, which is the id the tests expect in
    // messages and requests.
    void end(int32_t type, bool win, core::BundlePtr start = core::Bundle::create(),
             const module_fight::PBFightEndReportList* report = nullptr) {
        FightData::Instance().SetFightData(start, 10101, type, false);
        FightData::Instance().FightEnd(win, report, 0, 0);
        frames(2);
    }
    // The body of the one queued request with `id`; false when there is none.
    static bool sent(protocol::MessageId id, google::protobuf::Message& body) {
        for (const auto& frame : net::NetManager::Instance().queue()) {
            const std::string& bytes = frame->GetProtocolBytes();
            // The size check must come before the substr below, which throws when the header size
            // lies beyond the end of the bytes.
            if (frame->GetProtocolId() != id || bytes.size() < net::kRequestHeaderSize) continue;
            // The first frame with the id decides: a body that fails to decode also gives false,
            // and later frames with the same id are not tried.
            return protocol::decodeInto(body,
                                        std::string_view(bytes).substr(net::kRequestHeaderSize));
        }
        return false;
    }
    static size_t queued() { return net::NetManager::Instance().queue().size(); }
    static core::BundlePtr winBundle() {
        // Gives null when the popup is not open, so a test can check for its absence as well.
        ui::PanelBase* win =
            ui::PanelManager::Instance().CheckPanelBase(features::battle::kWinPopup);
        return win ? win->bundle() : nullptr;
    }
};

TEST_F(EndRoutes, ALostCampaignBattleTellsTheGuideAfterTheLossPopup) {
    std::vector<std::string> order;
    // This recorder takes the place of the real loss screen, so the route and the guide messages
    // land in one list and their order can be compared.
    FightData::Instance().setEndRoute(FightData::Normal, [&](const FightData::EndContext&) {
        order.push_back("loss popup");
    });
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_TRIGGER, [&](int32_t, const core::BundlePtr& b) {
            order.push_back(std::to_string(b->getValue<int>("trigger")) + " battle " +
                            std::to_string(b->getValue<int>("battleId")));
        });
    end(FightData::Normal, false);
    EXPECT_EQ(order, (std::vector<std::string>{"loss popup", "45 battle 10101", "34 battle 10101"}));
    order.clear();
    end(FightData::Normal, true);
    EXPECT_EQ(order, std::vector<std::string>{"loss popup"}) << "a won battle sends none";
}

TEST_F(EndRoutes, TheBossesAlwaysShowTheVictoryWithTheirKeys) {
    auto res = std::make_shared<module_guild::PBMsgGuildFightRes>();
    res->set_damage(123456);
    // Zero remaining hp is what makes isKilledBoss true further down.
    res->set_boss_cur_hp(0);
    res->mutable_fight_drop()->add_props_list()->set_props_id(20001);
    core::BundlePtr start = core::Bundle::create();
    start->setValue("res", std::shared_ptr<const module_guild::PBMsgGuildFightRes>(res));
    end(FightData::GuildBoss, false, start);
    core::BundlePtr shown = winBundle();
    ASSERT_NE(shown, nullptr) << "the guild boss ends on the victory screen, even lost";
    EXPECT_TRUE(shown->getValue<bool>("isGuildBoss"));
    EXPECT_EQ(shown->getValue<int64_t>("BossDamage"), 123456);
    EXPECT_TRUE(shown->getValue<bool>("isKilledBoss"));
    auto drop = shown->getValue<std::shared_ptr<const module_battle::PBMsgPassBattleDrop>>("drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->battle_drop().drop_list().props_list(0).props_id(), 20001);
    // The guild boss's popup has to go first, or winBundle() could find it again when the world
    // boss is checked.
    ui::PanelManager::Instance().CloseAllPopups();
    frames(2);

    start = core::Bundle::create();
    start->setValue("Rank", 7);
    // The damage is larger than a 32-bit integer can hold (2147483647), so a narrowing on the way
    // to MyDamage would show.
    start->setValue("Damage", int64_t{9000000000});
    start->setValue("isAutoFight", true);
    end(FightData::WorldBoss, true, start);
    shown = winBundle();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->getValue<bool>("isWorldBoss"));
    EXPECT_EQ(shown->getValue<int>("MyRankInfo"), 7);
    EXPECT_EQ(shown->getValue<int64_t>("MyDamage"), 9000000000);
    EXPECT_TRUE(shown->getValue<bool>("isAutoFight"));
    module_boss::PBMsgEnterWorldBossReq enter;
    // Besides the popup, the world boss's end queues a request to enter again, with param 1.
    ASSERT_TRUE(sent(module_boss::ID_ENTER_WORLD_BOSS_REQ, enter));
    EXPECT_EQ(enter.param(), 1);
}

TEST_F(EndRoutes, AServerReplayEndsAtOnceWithoutAScreen) {
    BusLog bus({core::MsgID::FIGHT_END});
    end(FightData::ServerFight, true);
    EXPECT_EQ(bus.ids.size(), 1u);
    EXPECT_EQ(winBundle(), nullptr);
    // A missing screen alone would also fit a type that has no route; the absent log line shows
    // that the type is handled.
    EXPECT_EQ(log.count("no end route"), 0);
}

TEST_F(EndRoutes, TheMilitaryResultCarriesBothSidesFromTheReportAndTheCache) {
    auto info = std::make_shared<module_kungfuexam::PBKungfuInfo>();
    auto addHero = [](module_kungfuexam::PBKungfuRoleInfo* side, int32_t heroId, int32_t index,
                      int32_t hp) {
        auto* hero = side->mutable_hero_list()->add_hero_list();
        hero->mutable_simple_info()->set_hero_id(heroId);
        hero->set_hero_index(index);
        hero->set_hp(hp);
    };
    addHero(info->mutable_player(), 11, 0, 500);
    addHero(info->mutable_player(), 12, 1, 400);  // stayed out of the fight
    addHero(info->mutable_enemy(), 21, 0, 900);
    info->mutable_enemy()->set_owner_id(3344);
    // The cache shares this object with the test, which is how the write-back can be read through
    // info at the end.
    features::challenges::MilitaryInfo::Instance().KungfuInfo = info;

    // The list exists but holds no entry, which is a different case from the null default of
    // end().
    module_fight::PBFightEndReportList reports;
    end(FightData::Military, true, core::Bundle::create(), &reports);
    EXPECT_EQ(queued(), 0u) << "no end report: nothing is sent";
    EXPECT_EQ(log.count("FightData::FightEnd - PBFightEndReportList.Count = 0"), 1);

    auto* report = reports.add_end_report();
    auto* fought = report->mutable_src_client()->add_herolist();
    // Hero 12 is left out of the report on purpose: its values in the request can then only come
    // from the cache.
    fought->set_heroid(11);
    fought->set_armycount(120);
    fought->set_anger(3);
    fought->set_squarepoint(4);
    auto* foe = report->mutable_dec_client()->add_herolist();
    foe->set_heroid(21);
    foe->set_armycount(0);
    foe->set_anger(2);
    foe->set_squarepoint(0);
    end(FightData::Military, false, core::Bundle::create(), &reports);

    module_kungfuexam::PBMsgKungfuFightResultReq req;
    ASSERT_TRUE(sent(module_kungfuexam::ID_KUNGFU_FIGHT_RESULT_REQ, req));
    // The first end queued nothing, so the front of the queue belongs to this one. ReceiveId names
    // the reply that the request waits for.
    EXPECT_EQ(net::NetManager::Instance().queue().front()->ReceiveId,
              module_kungfuexam::ID_KUNGFU_FIGHT_RESULT_RES);
    // A lost battle is sent as 2, while a won one is sent as 1, as the hunt's first request shows.
    EXPECT_EQ(req.fight_result(), 2);
    EXPECT_EQ(req.owner_id(), 3344);
    // The request lists the cached heroes, not the reported ones: two entries, although the report
    // names one.
    ASSERT_EQ(req.role_hp().cur_hp_size(), 2);
    EXPECT_EQ(req.role_hp().cur_hp(0).cur_hp(), 120);
    EXPECT_EQ(req.role_hp().cur_hp(0).cur_anger(), 3);
    // Positions are sent one higher than the report's square point, so 4 becomes 5. That leaves 0
    // for a hero that was not on the field, such as hero 12 below.
    EXPECT_EQ(req.role_hp().cur_hp(0).square_pos(), 5);
    EXPECT_EQ(req.role_hp().cur_hp(1).cur_hp(), 400) << "a hero that did not fight keeps its hp";
    EXPECT_EQ(req.role_hp().cur_hp(1).square_pos(), 0);
    EXPECT_EQ(req.role_hp().cur_hp(1).hero_index(), 1);
    ASSERT_EQ(req.enemy_hp().cur_hp_size(), 1);
    // A reported army count of 0 is a real result and replaces the cached 900. Its square point 0
    // is sent as 1, so a fallen hero still differs from an absent one.
    EXPECT_EQ(req.enemy_hp().cur_hp(0).cur_hp(), 0);
    EXPECT_EQ(req.enemy_hp().cur_hp(0).square_pos(), 1);
    EXPECT_EQ(info->player().hero_list().hero_list(0).hp(), 120) << "written back to the cache";
}

TEST_F(EndRoutes, TheHuntSendsTheBattleOrTheBossResultWithItsDifficulty) {
    module_fight::PBFightEndReportList reports;
    // One empty entry is enough for the hunt, whose checked fields come from the battle id, the
    // outcome and the start bundle.
    reports.add_end_report();
    core::BundlePtr start = core::Bundle::create();
    start->setValue("whereGoDifficult", 3);
    end(FightData::WhereGo, true, start, &reports);
    module_find_emperor::PBEmperorFightBattleResultReq battleReq;
    ASSERT_TRUE(sent(module_find_emperor::ID_EMPEROR_FIGHT_BATTLE_RESULT_REQ, battleReq));
    EXPECT_EQ(battleReq.battle_id(), 10101);
    EXPECT_EQ(battleReq.fight_result(), 1);
    EXPECT_EQ(battleReq.difficulty(), 3);

    net::NetManager::Instance().Clear();
    // This flag on the shared WhereGoInfo picks the boss request instead of the battle request;
    // the start bundle and the report stay the same.
    features::challenges::WhereGoInfo::Instance().IsBoss = true;
    end(FightData::WhereGo, false, start, &reports);
    module_find_emperor::PBEmperorFightBossResultReq bossReq;
    ASSERT_TRUE(sent(module_find_emperor::ID_EMPEROR_FIGHT_BOSS_RESULT_REQ, bossReq));
    EXPECT_EQ(bossReq.fight_result(), 2);
}

TEST(GetHeroInfoByHeroId, TheFirstEntryOfTheHeroOrNone) {
    module_fight::PBClientSquare square;
    for (int32_t id : {5, 7, 7}) square.add_herolist()->set_heroid(id);
    // Hero 7 is listed twice, at positions 1 and 2. Comparing addresses shows that the first one
    // is returned, and as a pointer into the list rather than a copy.
    EXPECT_EQ(FightData::getHeroInfoByHeroId(square.herolist(), 7), &square.herolist(1));
    EXPECT_EQ(FightData::getHeroInfoByHeroId(square.herolist(), 9), nullptr);
}

}  // namespace
}  // namespace viewtest
