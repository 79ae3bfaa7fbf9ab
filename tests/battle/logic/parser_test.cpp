// Cutting step records into sections.
#include <gtest/gtest.h>

#include "battle/logic/report_parse.h"
#include "test_kit.h"

namespace {

using battle::FReportParse;
using battle::FSection;
namespace pb = module_fight;

// Keeps the units in the given order, which matters because an Attack unit decides which section
// the units after it belong to.
pb::PBCmdAct record(std::vector<kit::Unit> units) {
    pb::PBCmdAct r;
    for (const kit::Unit& u : units) {
        pb::PBCmdUnit* c = r.add_cmd_list();
        c->set_loop(u.loop);
        c->set_actionid(u.actionId);
        c->set_heroindex(u.heroIndex);
        c->set_param(u.param);
    }
    return r;
}

// Parses the units both as a protobuf record and as the engine's own units, which must give the
// same sections; the record's sections.
std::vector<FSection> parseBoth(const std::vector<kit::Unit>& units) {
    std::vector<battle::CmdUnit> plain;
    for (const kit::Unit& u : units) plain.push_back({u.loop, u.actionId, u.heroIndex, u.param});
    std::vector<FSection> fromRecord = FReportParse::parse(record(units));
    const std::vector<FSection> fromUnits =
        FReportParse::parse(std::span<const battle::CmdUnit>(plain));
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. The loop below
    // therefore stops at the shorter list when the sizes differ.
    EXPECT_EQ(fromUnits.size(), fromRecord.size());
    for (size_t i = 0; i < std::min(fromUnits.size(), fromRecord.size()); ++i) {
        EXPECT_EQ(fromUnits[i].toString(), fromRecord[i].toString()) << "section " << i;
    }
    return fromRecord;
}

TEST(Parser, LeadingSectionAndOnePerAttack) {
    // Even an empty record gives the leading section, so the first attack is found at index 1.
    EXPECT_EQ(parseBoth({}).size(), 1u);
    // Code 1001 counts as 1, an Attack, and so opens the third section. Its loop 2 first
    // overwrites the 1 that the damage unit left in the middle section.
    auto s = parseBoth({{1, 1, 3, 20001}, {1, 3, 4, 100}, {2, 1001, 5, 10001}});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].attacker, 0);
    EXPECT_EQ(s[0].actionId, pb::NONE);
    EXPECT_EQ(s[1].attacker, 3);
    EXPECT_EQ(s[1].skillId, 20001);
    EXPECT_EQ(s[1].actionId, pb::Attack);
    EXPECT_EQ(s[2].skillId, 10001);
    // Each unit's loop goes into the current section before an Attack opens the next one, so
    // a section opened by the last unit keeps loop 0.
    EXPECT_EQ(s[0].loop, 1);
    EXPECT_EQ(s[1].loop, 2);
    EXPECT_EQ(s[2].loop, 0);
}

TEST(Parser, RecoveryLandsInTheLeadingPreLists) {
    auto s = parseBoth({{4, 5, 1, 200}, {4, 6, 1, 20}, {4, 7, 2, 0}});
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].preCures().size(), 1u);
    EXPECT_EQ(s[0].preCures()[0].value(), 200);
    ASSERT_EQ(s[0].preMorals().size(), 1u);
    EXPECT_EQ(s[0].preMorals()[0].value(), 20);
    // AngerSub always goes to the hit phase, also before the first attack.
    ASSERT_EQ(s[0].morals().size(), 1u);
    // An amount of 0 still makes an entry.
    EXPECT_EQ(s[0].morals()[0].values(), std::vector<int32_t>{0});
}

TEST(Parser, CodesAreTakenModuloAThousandWithTheSign) {
    // 1003 reads as 3, a damage of 10, and 2010 as 10, a buff of 77. The remainder of -3 stays -3,
    // so it is not taken for damage, and 25 and 0 match no code. None of these opens a section,
    // hence two in all.
    auto s = parseBoth({{1, 1, 9, 1},
                        {1, 1003, 4, 10},
                        {1, 2010, 4, 77},
                        {1, -3, 4, 999},
                        {1, 25, 4, 1},
                        {1, 0, 4, 1}});
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(s[1].damages().size(), 1u);
    EXPECT_EQ(s[1].damages()[0].value(), 10);
    ASSERT_EQ(s[1].hitBuffs.size(), 1u);
    EXPECT_EQ(s[1].hitBuffs[0].value(), 77);
}

TEST(Parser, AmountsMergePerFighterAndPhase) {
    auto s = parseBoth({{1, 1, 9, 1},
                        {1, 3, 4, 120},
                        {1, 3, 4, 80},
                        {1, 6, 4, 60},
                        {1, 7, 4, 60},
                        {1, 11, 4, 305},
                        {1, 6, 5, 10},
                        {1, 7, 5, 40}});
    const FSection& a = s[1];
    ASSERT_EQ(a.damages().size(), 1u);
    // Both hits on fighter 4 share one entry, which keeps the single amounts in order and reports
    // their sum.
    EXPECT_EQ(a.damages()[0].values(), (std::vector<int32_t>{120, 80}));
    EXPECT_EQ(a.damages()[0].value(), 200);
    ASSERT_EQ(a.morals().size(), 2u);
    // Code 7 is stored with a minus sign in the same entry as code 6. The value is a magnitude and
    // not the net change: 60 and -60 give 60, and for fighter 5, 10 and -40 give 40 rather than
    // 30.
    EXPECT_EQ(a.morals()[0].values(), (std::vector<int32_t>{60, -60}));
    EXPECT_EQ(a.morals()[0].value(), 60);
    EXPECT_EQ(a.morals()[1].value(), 40);
    // Code 11 negates its parameter, while code 10 keeps it, so the sign tells the two kinds of
    // buff entry apart.
    EXPECT_EQ(a.hitBuffs[0].value(), -305);
}

TEST(Parser, DeathAndRevivalMakeOneEntry) {
    auto s = parseBoth(
        {{1, 1, 9, 1}, {1, 4, 4, 0}, {1, 14, 4, 500}, {1, 4, 5, 0}, {1, 14, 5, 0}, {1, 4, 6, 0}});
    const FSection& a = s[1];
    ASSERT_EQ(a.deathes().size(), 3u);
    EXPECT_TRUE(a.deathes()[0].IsRelive());
    EXPECT_EQ(a.deathes()[0].Blood(), 500);
    // Whether a fighter was revived rests on the code 14 unit and not on the life it brought, so a
    // revival with 0 still counts.
    EXPECT_TRUE(a.deathes()[1].IsRelive());
    EXPECT_EQ(a.deathes()[1].Blood(), 0);
    EXPECT_FALSE(a.deathes()[2].IsRelive());
    // A fighter that was revived in the same section still counts as having died in it.
    EXPECT_TRUE(a.isHeroDied(4));
    EXPECT_FALSE(a.isHeroDied(7));
}

TEST(Parser, DroppedCodesStillCarryTheirLoop) {
    auto s = FReportParse::parse(
        record({{1, 1, 9, 1}, {3, 13, 9, 0}, {5, 15, 9, 0}, {6, 20, 9, 0}, {7, 21, 9, 0}}));
    ASSERT_EQ(s.size(), 2u);
    // The four units after the attack leave no entries, yet each overwrites the loop in turn: 3,
    // 5, 6, then 7.
    EXPECT_EQ(s[1].loop, 7);
    EXPECT_TRUE(s[1].damages().empty());
    EXPECT_TRUE(s[1].deathes().empty());
}

TEST(Parser, MarksAndShowIds) {
    auto s = parseBoth({{1, 22, 3, 70},
                        {1, 1, 3, 1},
                        {1, 8, 4, 0},
                        {1, 9, 5, 0},
                        {1, 12, 4, 0},
                        {1, 16, 4, 0},
                        {1, 17, 4, 0},
                        {1, 18, 3, 5},
                        {1, 19, 3, 0},
                        {1, 24, 4, 9},
                        {1, 23, 3, 70},
                        {1, 8, 4, 0}});
    EXPECT_EQ(s[0].preShowIds.size(), 1u);
    // The same id 70 is positive from code 22 and negative from code 23 below. The first comes
    // before the attack and lands in the pre list, the second in the hit list.
    EXPECT_EQ(s[0].preShowIds[0].value(), 70);
    const FSection& a = s[1];
    // Marks are not merged as amounts are: two code 8 units for fighter 4 give two entries.
    EXPECT_EQ(a.blocks().size(), 2u);
    EXPECT_EQ(a.dodges().size(), 1u);
    EXPECT_EQ(a.crits().size(), 1u);
    EXPECT_EQ(a.jianrens().size(), 1u);
    EXPECT_EQ(a.buqus().size(), 1u);
    EXPECT_EQ(a.fanjis().size(), 1u);
    EXPECT_EQ(a.lianjis().size(), 1u);
    EXPECT_EQ(a.wudis().size(), 1u);
    ASSERT_EQ(a.hitShowIds.size(), 1u);
    EXPECT_EQ(a.hitShowIds[0].value(), -70);
    EXPECT_NE(a.getWudiByHeroIndex(4), nullptr);
    // The crit is listed under the fighter its unit names, 4 here, and not under the attacker 3.
    EXPECT_EQ(a.getCritByHeroIndex(3), nullptr);
    EXPECT_TRUE(a.preXinjiBuff.empty());
    EXPECT_TRUE(a.hitXinjiBuff.empty());
}

TEST(Parser, HitTargets) {
    // Damage on 4 and 5, HIT for 4 only, a dodge by 6.
    auto s = parseBoth(
        {{1, 1, 1, 1}, {1, 2, 4, 0}, {1, 3, 4, 10}, {1, 3, 5, 10}, {1, 2, 6, 0}, {1, 9, 6, 0}});
    FSection& a = s[1];
    // Once a section has HIT units, they alone name the targets: 5 lost life but has none and is
    // left out, while 6 dodged and is still listed.
    EXPECT_EQ(a.gethiters(), (std::vector<int32_t>{4, 6}));
    EXPECT_TRUE(a.damages()[0].IsHiter());
    EXPECT_FALSE(a.damages()[1].IsHiter());
    // Asking again must not add the targets a second time.
    EXPECT_EQ(a.gethiters(), (std::vector<int32_t>{4, 6}));

    auto cures = parseBoth({{1, 1, 1, 1}, {1, 5, 2, 10}, {1, 5, 3, 10}, {1, 5, 2, 5}});
    // With no HIT unit the healed fighters are the targets, each listed once although 2 was healed
    // twice.
    EXPECT_EQ(cures[1].gethiters(), (std::vector<int32_t>{2, 3}));

    auto crits = parseBoth({{1, 1, 1, 1}, {1, 12, 2, 0}, {1, 24, 3, 0}, {1, 6, 4, 3}});
    // Neither marks nor anger changes make a fighter a target.
    EXPECT_TRUE(crits[1].gethiters().empty());
}

TEST(Parser, LookupsAndText) {
    auto s = FReportParse::parse(
        record({{1, 3, 8, 5}, {1, 1, 1, 20001}, {1, 3, 2, 30}, {1, 5, 2, 4}, {1, 4, 2, 0}}));
    // The flag picks the phase: true searches the pre lists, false the hit lists. The damage to 8
    // came before the attack, so only the first finds it.
    EXPECT_NE(s[0].getDamageByHeroIndex(8, true), nullptr);
    EXPECT_EQ(s[0].getDamageByHeroIndex(8, false), nullptr);
    EXPECT_EQ(s[1].getCureByHeroIndex(2, false)->value(), 4);
    EXPECT_EQ(s[1].getDeathByHeroIndex(2, true), nullptr);
    // The text gives the attacker and skill first, then the losses, cures and deaths, parted by
    // commas.
    EXPECT_EQ(s[1].toString(), "1使用技能20001发动攻击,2掉血30,2加血4,2死亡");
}

TEST(Parser, EntryRules) {
    battle::FDeath d(1, false, -5);
    // Negative life is raised to 0.
    EXPECT_EQ(d.Blood(), 0);
    d.setIsRelive(true);
    // The revival flag can only be switched on; a later false leaves it set. The hit flag below
    // keeps to the same rule.
    d.setIsRelive(false);
    EXPECT_TRUE(d.IsRelive());
    battle::FMoral m(1, -40);
    EXPECT_EQ(m.value(), 40);
    battle::FDamage dmg(1, 5, true);
    dmg.setIsHiter(false);
    EXPECT_TRUE(dmg.IsHiter());
    // The last argument is the sign applied to the amount, so 305 with -1 reads as -305.
    battle::FBuff b(1, 305, -1);
    EXPECT_EQ(b.value(), -305);
}

}  // namespace
