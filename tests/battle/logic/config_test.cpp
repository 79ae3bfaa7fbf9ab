// Reading the battle-skill configuration lines into skill, buff and passive templates.
#include <gtest/gtest.h>

#include "battle/logic/action.h"
#include "battle/logic/skill_mgr.h"
#include "engine/log.h"
#include "test_kit.h"

namespace {

namespace pb = module_fight;
using nlohmann::json;

// Each test gets its own store. The store writes its debug lines to log, while errors about faulty
// lines go to the engine log and are read through capture. log is declared before skills because
// members are built in that order and the store's constructor is given the log.
class Config : public testing::Test {
protected:
    kit::RecordingLog log;
    battle::CSkillMgr skills{log};
    engine::LogCapture capture;
    void load(std::vector<std::string> lines) { skills.OnJsonLoadSkill(lines); }
};

TEST_F(Config, ControlCharactersAreStrippedBeforeParsing) {
    std::string line = kit::skillLine(
        5, {kit::group("skill_target_des_one", {kit::action("common_damage", {{"coeff", 1}})})});
    // Right after the opening brace, and on the next line right before the closing one. JSON
    // allows such whitespace between tokens, so a successful parse alone proves nothing; the
    // logged text at the end shows that the characters were removed.
    line.insert(1, "\r\n\t");
    line.insert(line.size() - 1, "\t\n");
    load({line});
    const battle::CSkillTpl* tpl = skills.GetSkillTpl(5);
    ASSERT_NE(tpl, nullptr);
    ASSERT_EQ(tpl->target_action_list_.size(), 1u);
    EXPECT_NE(tpl->target_action_list_[0].target_fun_, nullptr);
    EXPECT_EQ(tpl->target_action_list_[0].action_list_.size(), 1u);
    ASSERT_FALSE(log.debug.empty());
    // rfind with position 0 looks at the start only, so this is a test for the prefix.
    EXPECT_EQ(log.debug[0].rfind("ready to decode json : {", 0), 0u);
    EXPECT_EQ(log.debug[0].find('\t'), std::string::npos);
}

TEST_F(Config, DuplicatesKeepTheFirstAndFaultyLinesAreLeftOut) {
    // Seven lines: a skill, its duplicate with other groups, id 0, text that is no JSON, an
    // unknown key, a skill without groups, and one whose groups are an object instead of a list.
    load({kit::skillLine(5, {kit::group("skill_target_des_all", {})}),
          kit::skillLine(5, {kit::group("skill_target_des_one", {}), kit::group("x", {})}),
          kit::skillLine(0, {kit::group("skill_target_des_one", {})}), "not json at all",
          json{{"key", "other"}, {"id", 1}}.dump(), json{{"key", "skill"}, {"skillid", 6}}.dump(),
          json{{"key", "skill"}, {"skillid", 7}, {"skills", {{"actions", 3}}}}.dump()});
    ASSERT_NE(skills.GetSkillTpl(5), nullptr);
    // The duplicate names another target and has two groups, so the target shows which of the two
    // was kept.
    EXPECT_EQ(skills.GetSkillTpl(5)->target_action_list_[0].target_, "skill_target_des_all");
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "already exist : 5"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Load Skill wrong!"));
    ASSERT_NE(skills.GetSkillTpl(0), nullptr);
    // Id 0 is stored, but the group given with it is not.
    EXPECT_TRUE(skills.GetSkillTpl(0)->target_action_list_.empty());
    // The message counts lines from 1: the text is element 3 of the vector.
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "line 4 is not a JSON object"));
    EXPECT_EQ(skills.GetSkillTpl(6), nullptr);
    ASSERT_NE(skills.GetSkillTpl(7), nullptr);
    // Unlike 6, which has no "skills" at all and isn't stored, 7 is stored with an empty list.
    EXPECT_TRUE(skills.GetSkillTpl(7)->target_action_list_.empty());
    // Skills 5, 0 and 7.
    EXPECT_EQ(skills.skillCount(), 3u);
}

TEST_F(Config, UnknownActionsAndTargetsLeaveTheRestOfTheGroup) {
    load({kit::skillLine(
        8, {kit::group("no_such_target",
                       {kit::action("bogus"), kit::action("add_anger", {{"anger", 1}})}, 0)})});
    const battle::CSkillTargetAction& g = skills.GetSkillTpl(8)->target_action_list_[0];
    // An unknown target keeps its group with a null function, so code that runs a group has to
    // expect null here.
    EXPECT_EQ(g.target_fun_, nullptr);
    EXPECT_EQ(g.dodge_, 0);
    // The unknown action is left out rather than stored as null, so add_anger moves up to position
    // 0.
    ASSERT_EQ(g.action_list_.size(), 1u);
    EXPECT_EQ(g.action_list_[0]->name(), "add_anger");
    // An action carries the kind of template it was read for: skill here, buff and passive in the
    // tests below.
    EXPECT_EQ(g.action_list_[0]->GetSkillTplType(), pb::E_SKILL_TPL);
    EXPECT_TRUE(capture.contains("cannt find match actio type bogus"));
}

TEST_F(Config, BuffLinesSumStatusesAndSortEventsByKind) {
    // Five events, of which three have a known kind. An unknown kind and a null one must be
    // dropped without harming the others.
    json events = json::array();
    events.push_back(
        {{"kind", "add"}, {"action", kit::action("buff_attr", {{"key", 4}, {"value", 1}})}});
    events.push_back({{"kind", "loop"}, {"action", kit::action("buff_damage", {{"is_self", 0}})}});
    events.push_back({{"kind", "trigger"}, {"action", kit::action("add_anger", {{"anger", 1}})}});
    events.push_back({{"kind", "other"}, {"action", kit::action("add_anger", {{"anger", 1}})}});
    events.push_back({{"kind", nullptr}, {"action", kit::action("add_anger", {{"anger", 1}})}});
    load({json{{"key", "buff"},
               {"buffid", 40},
               {"showid", 41},
               {"trigger_type", "x"},
               {"buff_status", {{{"status", 1}}, {{"status", 4}}}},
               {"event", events}}
              .dump(),
          json{{"key", "buff"}, {"buffid", 42}, {"showid", 1}, {"buff_status", 3}, {"event", {}}}
              .dump(),
          json{{"key", "buff"}, {"buffid", 43}, {"showid", 1}}.dump()});
    const battle::CBuffTpl* b = skills.GetBuffTpl(40);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->showId, 41);
    // 1 + 4. A buff_status that isn't a list, as in buff 42, counts as 0.
    EXPECT_EQ(b->buff_status, 5);
    // The trigger type was given as text, which reads as 0.
    EXPECT_EQ(b->action_type_, 0);
    EXPECT_EQ(b->add_event_.size(), 1u);
    EXPECT_EQ(b->loop_event_.size(), 1u);
    EXPECT_EQ(b->trigger_event_.size(), 1u);
    EXPECT_EQ(b->add_event_[0]->GetSkillTplType(), pb::E_BUFF_TPL);
    ASSERT_NE(skills.GetBuffTpl(42), nullptr);
    EXPECT_EQ(skills.GetBuffTpl(42)->buff_status, 0);
    // Without the status and event entries the buff isn't stored at all.
    EXPECT_EQ(skills.GetBuffTpl(43), nullptr);
}

TEST_F(Config, PassiveLinesAndTheRevivalEntry) {
    load(kit::canonicalLines());
    const battle::CPassiveLogicTpl* relive = skills.GetPassTpl(kit::ids::kRelive);
    ASSERT_NE(relive, nullptr);
    EXPECT_EQ(relive->cmd_action_.size(), 1u);
    EXPECT_EQ(relive->cmd_action_[0].FireLimitNum(), 1);
    battle::CSquareHero hero;
    relive->HeroInitLogicAction(hero);
    // The revival goes to its own place in the hero and not among the command logics, which stay
    // empty.
    EXPECT_TRUE(hero.hero_logic_mgr.reliveLogic().has_value());
    EXPECT_TRUE(hero.hero_logic_mgr.cmdLogics().empty());
    const battle::CPassiveLogicTpl* counter = skills.GetPassTpl(kit::ids::kCounter);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->cmd_action_[0].case_action_cmd_type_, pb::Hurt);
    counter->HeroInitLogicAction(hero);
    // The same hero is used again, so a size of 1 counts the counter alone.
    EXPECT_EQ(hero.hero_logic_mgr.cmdLogics().size(), 1u);
    EXPECT_EQ(counter->cmd_action_[0].target_action_[0].action_list_[0]->GetSkillTplType(),
              pb::E_LOGIC_TPL);
}

// Nothing is merged: after the second load only its one skill is left, and the buffs and passives
// are gone too.
TEST_F(Config, ALoadReplacesEverything) {
    load(kit::canonicalLines());
    EXPECT_GT(skills.skillCount(), 0u);
    load({kit::skillLine(1, {})});
    EXPECT_EQ(skills.skillCount(), 1u);
    EXPECT_EQ(skills.buffCount(), 0u);
    EXPECT_EQ(skills.passiveCount(), 0u);
}

TEST_F(Config, TheSharedStoreReadsTheInstalledLines) {
    // The source and the shared store are static and outlive a test, so both are reset first;
    // otherwise lines left by another test could hide the error.
    battle::CSkillMgr::setFightConfigSource(nullptr);
    battle::CSkillMgr::clearInstance();
    battle::CSkillMgr::Instance().LoadSkill();
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "has not been loaded"));
    battle::CSkillMgr::setFightConfigSource([] { return kit::canonicalLines(); });
    // Asking again after a failed load works without clearing the store first.
    battle::CSkillMgr::Instance().LoadSkill();
    EXPECT_NE(battle::CSkillMgr::Instance().GetSkillTpl(kit::ids::kCommon), nullptr);
    // Puts the static state back for the tests that follow. The checks above are EXPECTs, so this
    // is reached even when one of them fails.
    battle::CSkillMgr::setFightConfigSource(nullptr);
    battle::CSkillMgr::clearInstance();
}

}  // namespace
