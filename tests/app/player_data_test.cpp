// The player state: numerical updates with the -1 rule, the amounts by kind, power, the VIP and
// face rules, the soul and hero lists, the battle report cache and the battle name switch.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/game_status.h"
#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/services.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_props.pb.h"

namespace {

using app::PlayerData;
using module_core::PBRoleNumericalValue;

// The player state is a singleton that these tests write to without putting the old values back.
// They still expect to begin with empty packages and zero counters, so they lean on the reset that
// runs when the fixture is destroyed. The suites further down that use plain TEST clear the
// instance by hand.
class PlayerDataTest : public ::testing::Test {
protected:
    ~PlayerDataTest() override {
        // A destructor's body runs before its members are destroyed, so the log capture still
        // exists while the services go down.
        engine::resetAllServices();
    }
    PlayerData& player() { return PlayerData::Instance(); }

    // A team of heroes at pack positions 1.. with the given powers, team index = order.
    void giveTeam(std::initializer_list<int> powers) {
        module_hero::PBHeroTeamList list;
        int index = 0;
        for (int power : powers) {
            module_hero::PBHero hero;
            // Pack positions start at 1 and team positions at 0. Powers {100, 250, 7} land in pack
            // slots 1, 2 and 3 as team members 0, 1 and 2, with hero ids 120001 to 120003.
            hero.set_pack_pos(index + 1);
            hero.mutable_base_info()->set_hero_id(120001 + index);
            hero.mutable_fight_info()->set_power(power);
            // An entry at the same position is overwritten, but nothing is cleared: a second,
            // shorter team would leave the higher slots of the first one filled.
            player().heroPackage[index + 1] = hero;
            module_hero::PBHeroTeam* member = list.add_hero_team();
            member->set_team_pos(index);
            // The list carries positions and no powers, so a member's power has to be found in
            // heroPackage under this key. Both places must therefore use index + 1.
            member->set_pack_pos(index + 1);
            ++index;
        }
        player().heroTeam = std::make_unique<app::hero_data::HeroTeam>(list);
    }
    engine::LogCapture log;
};

TEST_F(PlayerDataTest, AnUpdateAtItsDefaultsChangesNothing) {
    PlayerData& p = player();
    // Distinct nonzero starting values make an unwanted write show up, whether it would store -1
    // or 0.
    p.level = 7;
    p.gold = 30;
    p.power = 900;
    p.cur_face_id = 390001;
    p.fashionId = 19001;
    p.energy = 12;
    PBRoleNumericalValue update;
    update.mutable_energy();  // present but every value -1
    p.setNumericalValue(update);
    EXPECT_EQ(p.level, 7);
    EXPECT_EQ(p.gold, 30);
    EXPECT_EQ(p.power, 900);
    EXPECT_EQ(p.cur_face_id, 390001);
    EXPECT_EQ(p.fashionId, 19001);
    EXPECT_EQ(p.energy, 12);
    // The update carries no guild part, so the optional must stay empty instead of holding a
    // default guild.
    EXPECT_FALSE(p.guildBase.has_value());
}

TEST_F(PlayerDataTest, AnUpdateTakesItsPresentFields) {
    PBRoleNumericalValue update;
    update.set_level(12);
    update.set_exp(0);  // zero is a value, not "unchanged"
    update.set_gold(5);
    update.set_gold_vol(9);
    update.set_power(0);  // power only when above 0
    update.set_cur_face_id(390007);
    update.mutable_energy()->set_energy(40);
    update.mutable_energy()->set_refresh_time(1700000000000);
    update.mutable_guild()->set_guild_id(3);
    update.mutable_guild()->set_guild_total_materials(77);
    update.mutable_title()->set_title_id(8);
    update.mutable_title()->set_title_power(50);
    update.set_fashion_id(19501);
    update.set_pet_soul_x(4);
    PlayerData& p = player();
    // Both start above zero so that the two zeros in the update can be told apart: exp drops from
    // 100 to 0, while power keeps its 300.
    p.exp = 100;
    p.power = 300;
    p.setNumericalValue(update);
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.gold, 5);
    EXPECT_EQ(p.goldVol, 9);
    EXPECT_EQ(p.power, 300);
    EXPECT_EQ(p.cur_face_id, 390007);
    EXPECT_EQ(p.energy, 40);
    EXPECT_EQ(p.energyRefreshTime, 1700000000000);
    // The energy part is present but its maximum was left out, so that one field keeps its initial
    // 0 while its neighbours are taken.
    EXPECT_EQ(p.energyMax, 0);
    EXPECT_EQ(p.titleId, 8);
    EXPECT_EQ(p.fashionId, 19501);
    EXPECT_EQ(p.petSoulValue, 4);
    // The materials count because the guild id is 3. With guild id 0 the same lookup gives 0, as
    // the test of the amounts shows.
    EXPECT_EQ(p.GetCountByNumericalType(app::NUMERICAL_MATERIALS), 77);
}

TEST_F(PlayerDataTest, FashionZeroBecomesTheDefaultOnlyOnceTheTeamIsKnown) {
    PBRoleNumericalValue update;
    update.set_fashion_id(0);
    player().fashionId = 19501;
    player().setNumericalValue(update);
    // Without a team the zero is stored as it came.
    EXPECT_EQ(player().fashionId, 0);
    // With a team but no hero table, the lead has no row: no default dress either.
    giveTeam({10});
    // A value other than 0 is put back first; otherwise the 0 expected below could be left over
    // from the previous update.
    player().fashionId = 5;
    player().setNumericalValue(update);
    EXPECT_EQ(player().fashionId, 0);
}

TEST_F(PlayerDataTest, AmountsByNumericalKind) {
    PlayerData& p = player();
    p.exp = 1;
    p.silver = 2;
    p.gold = 3;
    // No expected pair below contains 99, so a kind that read goldVol in place of gold would fail.
    p.goldVol = 99;
    p.energy = 6;
    p.FriendNum = 9;
    p.vipExp = 10;
    p.soulValue = 12;
    p.reiki = 13;
    p.xinjiExp = 33;
    p.weiwang = 34;
    p.petSoulValue = 42;
    // Pairs of kind and expected amount. Kinds 3, 4 and 16 all read gold, and kinds without an
    // amount here, including -1 and 43, give 0.
    const std::pair<int, std::int64_t> cases[] = {
        {1, 1},   {2, 2},   {3, 3},   {4, 3},   {16, 3}, {6, 6}, {9, 9},  {10, 10}, {12, 12},
        {13, 13}, {33, 33}, {34, 34}, {42, 42}, {37, 0}, {5, 0}, {-1, 0}, {43, 0}};
    for (auto [kind, amount] : cases) {
        EXPECT_EQ(p.GetCountByNumericalType(kind), amount) << "kind " << kind;
    }
    // emplace creates the guild with 5 materials but leaves its id at 0, so the materials alone
    // are not enough to be counted.
    p.guildBase.emplace().set_guild_total_materials(5);  // guild id 0: not in a guild
    EXPECT_EQ(p.GetCountByNumericalType(app::NUMERICAL_MATERIALS), 0);
}

// Counts the power messages while it is alive. It registers its own address with the message
// manager, so it must unregister before it dies or the manager would keep a dangling pointer.
class PowerRecorder : public core::IMsgHandler {
public:
    PowerRecorder() {
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::UPDATE_PLAYER_POWER, this);
    }
    ~PowerRecorder() override {
        // The manager may already be gone at this point; the check keeps Instance() from being
        // called just to remove a handler.
        if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    }
    void HandleMessage(int32_t, const core::BundlePtr&) override { ++count; }
    int count = 0;
};

TEST_F(PlayerDataTest, PowerSumsTheTeamAndTheTitle) {
    PowerRecorder recorder;
    // A nonzero start shows that the power is recalculated from nothing and overwritten, even when
    // there is no team to add up.
    player().power = 55;
    player().calcRolePower();
    EXPECT_EQ(player().power, 0);
    EXPECT_EQ(recorder.count, 0) << "no team, no message";

    giveTeam({100, 250, 7});
    player().heroPackage.erase(3);  // a position without an owned hero adds nothing
    player().titleDisplay.emplace().set_title_power(40);
    player().calcRolePower();
    // 100 + 250 from the two heroes still owned, plus 40 from the title. The 7 went away with pack
    // slot 3, although the team still lists that position.
    EXPECT_EQ(player().power, 390);
    EXPECT_EQ(recorder.count, 1);
}

TEST_F(PlayerDataTest, SoulCountsAndHeroListsFromThePackages) {
    // Builds one soul slot. The instance id is derived from the position (slot 5 gets 905), which
    // keeps it apart from the soul id it must not be confused with.
    auto grid = [](int pos, int soulId, int count) {
        module_props::PBPropsGrid2 g;
        g.set_pos(pos);
        g.mutable_props()->mutable_props_info()->set_props_id(900 + pos);  // the instance id
        g.mutable_props()->mutable_props_info()->set_props_info_id(soulId);
        g.mutable_props()->mutable_props_info()->set_props_num(count);
        return g;
    };
    player().soulPackage[5] = grid(5, 41001, 7);
    player().soulPackage[2] = grid(2, 41002, 3);
    player().soulPackage[9] = grid(9, 41001, 12);
    // Slots 5 and 9 hold the same soul, so their counts add up: 7 + 12 = 19.
    EXPECT_EQ(player().getSoulNumBySoulId(41001), 19);
    EXPECT_EQ(player().getSoulNumBySoulId(905), 0) << "counted by item id, not by instance id";
    std::vector<int> order;
    for (const auto& g : player().getSoulPkgInfo()) order.push_back(g.pos());
    // The slots were filled in the order 5, 2, 9 and come back sorted by position.
    EXPECT_EQ(order, (std::vector<int>{2, 5, 9}));

    // Both accepted ids are tested together with the neighbour on each side, which pins the two
    // ends of the range.
    EXPECT_FALSE(PlayerData::checkRole(3000));
    EXPECT_TRUE(PlayerData::checkRole(3001));
    EXPECT_TRUE(PlayerData::checkRole(3002));
    EXPECT_FALSE(PlayerData::checkRole(3003));

    giveTeam({1, 2});
    // -1 stands for no filter, so both heroes are returned even though no hero table is loaded.
    EXPECT_EQ(player().getHerosPkgByOrientation(-1).size(), 2u);
    EXPECT_TRUE(player().getHerosPkgByOrientation(1).empty()) << "no hero records, no orientation";
}

TEST_F(PlayerDataTest, VipAndFaceRules) {
    // A tier spans six VIP values: 6 is still tier 1, 7 starts tier 2, and 59 and 60 are tier 10.
    // Values of 0 or below are raised to tier 1, and 61, which would start an eleventh, stays at
    // 10.
    const std::pair<int, int> tiers[] = {{0, 1}, {-3, 1},  {1, 1},   {6, 1},
                                         {7, 2}, {59, 10}, {60, 10}, {61, 10}};
    for (auto [vip, tier] : tiers) EXPECT_EQ(PlayerData::getVipTier(vip), tier) << vip;
    // The level counts from 1 to 6 inside a tier and then starts over: 12 gives 6 and 13 gives 1.
    // VIP 0 has level 0.
    const std::pair<int, int> levels[] = {{0, 0}, {6, 6}, {7, 1}, {12, 6}, {13, 1}};
    for (auto [vip, level] : levels) EXPECT_EQ(PlayerData::getVipLevel(vip), level) << vip;
    // The arguments are hero id, face id and a flag. With the flag set, face 5 is refused and the
    // hero id is used; without it, 5 passes but 0 still falls back. Hero 120001 keeps its own id
    // even with a face that 300101 may wear.
    EXPECT_EQ(PlayerData::getFaceId(300101, 390005, true), 390005);
    EXPECT_EQ(PlayerData::getFaceId(300101, 5, true), 300101);
    EXPECT_EQ(PlayerData::getFaceId(300101, 5, false), 5);
    EXPECT_EQ(PlayerData::getFaceId(300101, 0, false), 300101);
    EXPECT_EQ(PlayerData::getFaceId(120001, 390005, true), 120001);
}

TEST_F(PlayerDataTest, ReportCacheKeepsTheTenNewest) {
    // Eleven reports are one more than the cache holds, so adding the last pushes out id 1, from
    // the id list and from the report map alike.
    for (int id = 1; id <= 11; ++id) {
        player().AddFightEndReport(id, std::make_shared<module_fight::PBFightEndReport>());
    }
    const std::vector<std::int64_t> expected = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    EXPECT_EQ(player().mFightReportIds, expected);
    EXPECT_EQ(player().mFightEndReports.size(), 10u);
    EXPECT_EQ(player().GetFightEndReport(1), nullptr);

    auto first = player().GetFightEndReport(5);
    player().AddFightEndReport(5, std::make_shared<module_fight::PBFightEndReport>());
    EXPECT_EQ(player().GetFightEndReport(5), first) << "the first report is kept";
    // The text has to match the logged message letter by letter, its spelling included.
    EXPECT_TRUE(log.contains("PlayerDada->FightEndReport dictionary : Key already is exist."));

    // Setting the ids also drops the cached reports that are not named: of the ten, 5 and 7
    // remain.
    player().SetFightReportIds({5, 7});
    EXPECT_EQ(player().mFightEndReports.size(), 2u);
}

TEST_F(PlayerDataTest, BattleNameSwitchIsReadOncePerRole) {
    // The preference key ends in the role id, so roles on one device keep separate switches.
    engine::Preferences::setInt("ShowName42", 0);
    player().roleId = 42;
    EXPECT_EQ(player().BattleIsShowName(), 0);
    engine::Preferences::setInt("ShowName42", 1);
    EXPECT_EQ(player().BattleIsShowName(), 0) << "cached after the first read";

    // The value is cached in the instance, so a new instance is needed before the preference is
    // read again.
    PlayerData::clearInstance();
    player().roleId = 0;  // no role yet: stored as 1 whatever was read
    engine::Preferences::setInt("ShowName0", 0);
    EXPECT_EQ(player().BattleIsShowName(), 1);
    // The 0 written above has been replaced in the preferences themselves, not just in the value
    // returned.
    EXPECT_EQ(engine::Preferences::getInt("ShowName0"), 1);
}

TEST_F(PlayerDataTest, ClearDataRunsTheHooksOfItsStages) {
    std::vector<std::string> ran;
    // The hooks hold a reference to the local list, so they must not run after this test has
    // ended.
    app::addLogoutHook("chat", app::LogoutStage::Always, [&] { ran.push_back("chat"); });
    app::addLogoutHook("bag", app::LogoutStage::Caches, [&] { ran.push_back("bag"); });
    app::addLogoutHook("red dots", app::LogoutStage::Caches, [&] { ran.push_back("red dots"); });
    player().ClearData();
    EXPECT_EQ(ran, std::vector<std::string>{"chat"}) << "before the configuration, only chat";
    EXPECT_TRUE(player().isShowActiveDisplay);

    ran.clear();
    // This flag decides whether the Caches stage runs. While it is unset, ClearData stops after
    // the Always hooks and leaves isShowActiveDisplay true.
    app::appState().g_isProtoInited = true;
    player().hasDailyTask = 1;
    player().ClearData();
    EXPECT_EQ(ran, (std::vector<std::string>{"chat", "bag", "red dots"}));
    EXPECT_EQ(player().hasDailyTask, 0);
    EXPECT_FALSE(player().isShowActiveDisplay);
}

TEST(GameStatusTest, ShieldingClosesEveryGetter) {
    for (bool shielded : {false, true}) {
        app::GameStatus::IsAppStoreShielding = shielded;
        EXPECT_EQ(app::GameStatus::RankListOpen(), !shielded);
        EXPECT_EQ(app::GameStatus::fashionOpen(), !shielded);
        EXPECT_EQ(app::GameStatus::liberalExamOpen(), !shielded);
        EXPECT_EQ(app::GameStatus::ZhenbaoOpen(), !shielded);
        EXPECT_EQ(app::GameStatus::JewelTranslateOpen(), !shielded);
    }
    // The flag is static and would otherwise stay shielded for the tests that follow.
    app::GameStatus::IsAppStoreShielding = false;
}

TEST(GameStatusTest, ModuleStatusKeepsTheLaterEntryOfAType) {
    auto notify = std::make_shared<module_core::PBMsgModuleStatusNotify>();
    auto* a = notify->add_module_status();
    a->set_module_type(12);
    a->set_status(0);
    auto* b = notify->add_module_status();
    b->set_module_type(12);
    b->set_status(1);
    app::GameStatus::Instance().PBMsgModuleStatusNotify(notify);
    // A null notice must leave the dictionary alone; the entry for type 12 is read after it.
    app::GameStatus::Instance().PBMsgModuleStatusNotify(nullptr);
    EXPECT_EQ(app::GameStatus::Instance().m_Dict.at(12).status(), 1);
    app::GameStatus::clearInstance();
}

TEST(ProgramConfigTest, DefaultsOverridesAndErrors) {
    std::string error;
    // The nested object sets one of its levels. The other must keep its default of 24, so reading
    // a nested part may not reset the fields it does not name.
    auto config = app::ProgramConfig::parse(R"({"RoleFaceChangeLevel": 30,
        "AdvCheckerParam": {"AdviceEquipEvoMidLevel": 40}})",
                                            error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->RoleFaceChangeLevel, 30);
    EXPECT_EQ(config->HeroRebirthRequireLevel, 5);
    EXPECT_EQ(config->AdvCheckerParam.AdviceEquipEvoMinLevel, 24);
    EXPECT_EQ(config->AdvCheckerParam.AdviceEquipEvoMidLevel, 40);
    EXPECT_FALSE(app::ProgramConfig::parse("[1]", error));
    EXPECT_FALSE(app::ProgramConfig::parse(R"({"HeroAwakenMaxStar": "five"})", error));
    // The text comes from the last call and names the offending key, quotes included.
    EXPECT_EQ(error, "\"HeroAwakenMaxStar\" is not an integer");
}

}  // namespace

namespace {

TEST(PlayerDataTablesTest, TeamSlotsAndPvpWithoutUnlockRowsNeedLevelHundred) {
    app::PlayerData& p = app::PlayerData::Instance();
    // No unlock rows are loaded here, so the required level falls back to 100 and level 40 opens
    // nothing but slot 0.
    p.level = 40;
    EXPECT_FALSE(p.UnlockTeamPos(-1));
    EXPECT_TRUE(p.UnlockTeamPos(0)) << "slot 0 whatever the level";
    EXPECT_FALSE(p.UnlockTeamPos(1));
    EXPECT_EQ(p.UnlockLevelByPos(0), 1);
    EXPECT_EQ(p.UnlockLevelByPos(3), 100);
    // Slot 0 counts as an open arm slot at level 40. Support slots have no such free one, so their
    // count begins at 0.
    EXPECT_EQ(p.UnlockArmCount(), 1);
    EXPECT_EQ(p.UnlockSupportCount(), 0);
    int openLevel = 0;
    EXPECT_FALSE(p.getPvpOpenStatus(1, openLevel));
    // The required level is written to the out parameter even when the answer is no.
    EXPECT_EQ(openLevel, 100);
    p.level = 100;
    EXPECT_TRUE(p.getPvpOpenStatus(42, openLevel)) << "an unknown type takes the empty key";
    EXPECT_EQ(p.UnlockArmCount(), 6);
    EXPECT_EQ(p.UnlockSupportCount(), 6);
    app::PlayerData::clearInstance();
}

TEST(PlayerDataTablesTest, TheFullMailListReplacesTheKeptOneAndRemovalMatchesTypeAndId) {
    auto mail = [](unsigned id, unsigned type, const char* subject) {
        module_mail::PBMailInfo m;
        m.set_mailid(id);
        m.set_mailtype(type);
        m.set_subject(subject);
        return m;
    };
    app::PlayerData& p = app::PlayerData::Instance();
    p.setMailList({mail(1, 1, "a"), mail(2, 1, "b"), mail(3, 1, "expired")});
    // Mail 3 is missing from this second list and must disappear. Id 1 occurs twice with types 2
    // and 1, which makes two separate mails.
    p.setMailList({mail(1, 2, "other type"), mail(2, 1, "b again"), mail(1, 1, "a")});
    ASSERT_EQ(p.MailList().size(), 3u) << "the mail the server no longer lists is gone";
    EXPECT_EQ(p.MailList()[0].subject(), "other type");
    EXPECT_EQ(p.MailList()[1].subject(), "b again");
    // The subject is left empty on purpose: a removal that compared more than type and id would
    // find nothing.
    p.RemoveMailList(mail(1, 1, ""));
    ASSERT_EQ(p.MailList().size(), 2u);
    EXPECT_EQ(p.MailList()[0].mailtype(), 2u) << "the same id of another type stays";
    app::PlayerData::clearInstance();
}

}  // namespace
