// The guide's trigger conditions as a table over fixture player states: the trigger value, the
// bundle and the role's level and team decide, and a malformed value logs its line.
#include <gtest/gtest.h>

#include "app/hero_data/hero_team.h"
#include "features/guide/guide_services.h"
#include "features/guide/guide_trigger_condition.h"
#include "protocol/module_hero.pb.h"
#include "tests/features/guide/guide_fixture.h"

namespace {

using features::guide::GuideTriggerCondition;

class GuideConditionsTest : public guidetest::GuideFixture {
protected:
    // The module-unlock rows the conditions look up, and a role with `heroes` owned heroes of
    // which the first `placed` stand in team positions 1 onwards.
    void SetUp() override {
        // The rows have to be added before start(), which loads the package; later ones would not
        // be in the tables. The levels are picked so that the cases can stand just at them and
        // just below.
        for (auto [key, level] : {std::pair<const char*, int>{"TeamPos_Pos3", 5}, {"EQUIP_UNLOCK", 3},
                                  {"TOKEN_REFINE_LEVEL", 10}, {"JEWEL_UNLOCK_POS1", 4}}) {
            db_configs::DBModuleUnlock row;
            row.set_modulekey(key);
            row.set_openlevel(level);
            package.builder.add(config::ConfigFile::module_unlock_config, row);
        }
        start();
    }

    // Builds the player's heroes and team from scratch, so a case depends on its own three numbers
    // only. Hero number i has pack position i and hero id 1000 + i, which makes 1003 the third
    // hero.
    static void role(int level, int heroes, int placed) {
        app::PlayerData& p = app::PlayerData::Instance();
        p.level = level;
        // Without this the heroes of an earlier case with more of them would stay and be counted.
        p.heroPackage.clear();
        module_hero::PBHeroTeamList list;
        for (int i = 1; i <= heroes; ++i) {
            module_hero::PBHero hero;
            hero.set_pack_pos(i);
            hero.mutable_base_info()->set_hero_id(1000 + i);
            hero.mutable_base_info()->set_hero_level(level);
            p.heroPackage[i] = hero;
            if (i <= placed) {
                auto* member = list.add_hero_team();
                // The team position is stored from 0 while the trigger values count from 1. With
                // two heroes placed, 0 and 1 are filled, and the "3" of a trigger value means the
                // free position 2.
                member->set_team_pos(i - 1);
                member->set_pack_pos(i);
            }
        }
        // The team is given the address of the package, so it is built after the heroes are in and
        // replaced whenever they change.
        p.heroTeam = std::make_unique<app::hero_data::HeroTeam>(list, &p.heroPackage);
    }

    // An empty list gives a bundle without values, which the conditions treat differently from a
    // null bundle: the two log different lines.
    static core::BundlePtr bundle(std::initializer_list<std::pair<const char*, int>> values) {
        auto b = core::Bundle::create();
        for (auto [k, v] : values) b->setValue(k, v);
        return b;
    }
};

TEST_F(GuideConditionsTest, EachConditionOverItsValueBundleAndState) {
    struct Case {
        const char* name;
        int level, heroes, placed;
        int type;
        std::string value;
        core::BundlePtr bundle;
        bool expected;
        const char* logLine;  // the line a malformed value logs, or null
    };
    // A few rows by their numbers. "TeamPos_Pos3,2" asks for level 5 + 2 = 7, so 6 is too low. For
    // the evolution, "-1,2" takes the bundle's position, 1 from 0 being position 2, while "1002,2"
    // names the hero, who stands at 2, so the bundle's 0 does not matter. For refining, "2,3"
    // matches team position 1 but equipment slot 3: only the team position is shifted by one. "8a"
    // is malformed although it starts with a digit.
    const Case cases[] = {
        // A hero to team position 3: position 2 filled, 3 owned heroes, 3 empty, level 5.
        {"card to team", 5, 3, 2, 100, "-1,3", nullptr, true, nullptr},
        {"card to team below the unlock", 4, 3, 2, 100, "-1,3", nullptr, false, nullptr},
        {"card to team, position taken", 5, 3, 3, 100, "-1,3", nullptr, false, nullptr},
        {"card to team, too few heroes", 5, 2, 2, 100, "-1,3", nullptr, false, nullptr},
        {"card to team, another hero", 5, 3, 2, 100, "1009,3", bundle({{"heroId", 1003}}), false, nullptr},
        {"card to team, that hero", 5, 3, 2, 100, "1003,3", bundle({{"heroId", 1003}}), true, nullptr},
        {"card to team, no bundle for a hero", 5, 3, 2, 100, "1003,3", nullptr, false, nullptr},
        {"card to team, position 7", 5, 3, 2, 100, "-1,7", nullptr, false, "CardToTeamCheck para: teamIndex is wrong!"},
        {"card to team, malformed", 5, 3, 2, 100, "x,3", nullptr, false, "CheckCardToTeam : config param error."},
        // A lost battle: -1 matches any.
        {"battle lost, any", 1, 1, 1, 34, "-1", bundle({{"battleId", 7}}), true, nullptr},
        {"battle lost, that one", 1, 1, 1, 34, "7", bundle({{"battleId", 7}}), true, nullptr},
        {"battle lost, another", 1, 1, 1, 34, "8", bundle({{"battleId", 7}}), false, nullptr},
        {"battle lost, no battle", 1, 1, 1, 34, "8", bundle({}), false, "StageBattleLose param : bundle lack of element."},
        {"battle lost, malformed", 1, 1, 1, 34, "8a", bundle({{"battleId", 7}}), false, "StageBattleLose : config param error."},
        // The star chest of a stage.
        {"star chest", 1, 1, 1, 7, "2,3", bundle({{"stageId", 2}, {"stars", 3}}), true, nullptr},
        {"star chest, other stars", 1, 1, 1, 7, "2,3", bundle({{"stageId", 2}, {"stars", 2}}), false, nullptr},
        {"star chest, one part", 1, 1, 1, 7, "2", bundle({{"stageId", 2}, {"stars", 3}}), false, "CheckStageStarAward : config param error."},
        {"star chest, no bundle", 1, 1, 1, 7, "2,3", nullptr, false, "StageStarAwardAvaliable param : bundle is null."},
        // Levels by module key, with extra levels.
        {"level reached", 5, 1, 1, 1, "TeamPos_Pos3", nullptr, true, nullptr},
        {"level plus two", 6, 1, 1, 1, "TeamPos_Pos3,2", nullptr, false, nullptr},
        {"level, unknown module", 99, 1, 1, 1, "NO_SUCH", nullptr, false, nullptr},
        {"level, malformed", 5, 1, 1, 1, "TeamPos_Pos3,x", nullptr, false, "CheckLevelIsReach : config param error."},
        // Evolution of the hero at a position; refining equipment at a position and slot.
        {"evolution at the bundle's position", 1, 2, 2, 101, "-1,2", bundle({{"teampos", 1}}), true, nullptr},
        {"evolution of that hero", 1, 2, 2, 101, "1002,2", bundle({{"teampos", 0}}), true, nullptr},
        {"evolution, position 0", 1, 2, 2, 101, "1002,0", bundle({{"teampos", 0}}), false, "teampos must in 1-6"},
        {"refine", 1, 1, 1, 48, "2,3", bundle({{"teampos", 1}, {"equippos", 3}}), true, nullptr},
        {"refine, no slot", 1, 1, 1, 48, "2,3", bundle({{"teampos", 1}}), false, "CheckEquipJL  :  lack of element."},
        // Types nobody posts give false; the always-true ones give true.
        {"formation", 1, 1, 1, 102, "1", bundle({{"teamindex", 1}}), false, nullptr},
        {"forced draw", 1, 1, 1, 202, "", nullptr, false, nullptr},
        {"arena win", 1, 1, 1, 44, "", nullptr, true, nullptr},
        {"place select", 1, 1, 1, 42, "", nullptr, true, nullptr},
        {"completed guide", 1, 1, 1, 9, "12", bundle({{"guideId", 12}}), true, nullptr},
    };
    for (const Case& c : cases) {
        // Puts the row's name into a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        role(c.level, c.heroes, c.placed);
        // Cleared for each row, so a line logged by an earlier row can't satisfy a later one.
        log.clear();
        EXPECT_EQ(GuideTriggerCondition::CheckType(c.type, c.value, c.bundle), c.expected);
        // A row without a line checks the result only; it does not demand that the log stays
        // empty.
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine));
        }
    }
}

TEST_F(GuideConditionsTest, TheCommonPartHoldsTheLevelWindowAndTheRecords) {
    features::guide::GuideConfig::GuideData row;
    row.triggerType = 44;  // always true by itself
    // Both ends of the window belong to it: levels 3 and 5 pass, 2 and 6 do not.
    row.level = 3;
    row.maxLevel = 5;
    // The bundle names the same trigger type as the row, so the type never decides a case here.
    auto arenaWin = bundle({{"trigger", 44}});
    struct Case {
        int id, level;
        // The guides recorded as done. Guide 10 is refused once it is listed, but 1101 and 1102
        // are accepted even so: for them a record does not block another run.
        std::vector<int> done;
        bool expected;
    };
    // (A pending id is refused too: the manager's tests show it through a second trigger.)
    const Case cases[] = {
        {10, 3, {}, true},  {10, 5, {}, true},    {10, 2, {}, false},
        {10, 6, {}, false}, {10, 4, {10}, false}, {1101, 4, {1101}, true},
        {1102, 5, {1102}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.level));
        // Each round logs in again with new client data, so the records of the case before are
        // gone. The level is set by the same call.
        login(c.level, {}, c.done);
        row.guideId = c.id;
        EXPECT_EQ(guides().CheckTrigger(arenaWin, row), c.expected);
    }
}

TEST_F(GuideConditionsTest, TheKeepsakeSearchGoesByTeamThenSlotAboveQualityThree) {
    // The callback goes into a shared service and can outlive this test, so it holds the map by
    // shared pointer. The colours can still be filled in after it is installed, as both sides use
    // the same map.
    auto colours = std::make_shared<std::map<std::pair<int, int>, int>>();
    // No entry means that nothing is worn there, which is returned as an empty optional and not as
    // colour 0.
    features::guide::guideServices().wornKeepsakeColour = [colours](int team, int slot) {
        auto it = colours->find({team, slot});
        return it == colours->end() ? std::optional<int>{} : std::optional<int>{it->second};
    };
    // Level 10 is just the level at which refining opens.
    role(10, 1, 1);
    (*colours)[{0, 1}] = 3;
    (*colours)[{1, 2}] = 4;
    (*colours)[{2, 1}] = 5;
    // Team 0 comes first but its colour 3 is not above three, so it is passed over. Team 1 with
    // colour 4 is then taken, and the better colour 5 of team 2 is not reached: the first match
    // wins, not the best.
    auto found = GuideTriggerCondition::GetAvailableXinwuJingLianData();
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (GuideTriggerCondition::EquipedTokenData{1, 2, 2}));
    // The worn colours stay as they were, so the level alone makes the search come back empty.
    role(9, 1, 1);
    EXPECT_FALSE(GuideTriggerCondition::GetAvailableXinwuJingLianData()) << "below the unlock level";
}

}  // namespace
