// One list of sections played through the action scripts: the number styles, a hit split in
// parts, damage of further targets of a bulletless skill, self-targets, deaths and revivals,
// the time scale while a section plays, and the fall-backs for missing records.
#include <gtest/gtest.h>

#include "features/battle/ftween.h"
#include "engine/game_object.h"
#include "script/recording_action_hooks.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using battle::FSection;
using features::battle::FCardTable;
using features::battle::FTween;
using features::battle::NumberStyle;

// Every row leaves the lower flags set, which proves the order of precedence: critical, block,
// dodge, buqu, jianren. Only critical and block combine into a style of their own.
TEST(NumberStyles, Table) {
    const struct {
        bool crit, block, dodge, buqu, jianren;
        NumberStyle style;
    } cases[] = {
        {true, true, true, true, true, NumberStyle::CritBlock},
        {true, false, true, true, true, NumberStyle::Critical},
        {false, true, true, true, true, NumberStyle::Block},
        {false, false, true, true, true, NumberStyle::Dodge},
        {false, false, false, true, true, NumberStyle::BuQu},
        {false, false, false, false, true, NumberStyle::JianRen},
        {false, false, false, false, false, NumberStyle::SubHP},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FTween::damageStyle(c.crit, c.block, c.dodge, c.buqu, c.jianren), c.style);
    }
}

class TweenTest : public ViewTest {
protected:
    // Builds a section from pairs of target index and damage. Each pair adds both a target and its
    // damage, and the final false keeps the damage out of the pre-list. An empty list gives an
    // attack without targets.
    static FSection attack(int32_t attacker, int32_t skill, std::vector<std::pair<int32_t, int32_t>> hits) {
        FSection s;
        s.loop = 3;
        s.attacker = attacker;
        s.skillId = skill;
        for (auto [index, amount] : hits) {
            s.addHiter(index);
            s.addDamage(index, amount, false);
        }
        return s;
    }
    // Plays the list to its end; false when it did not end.
    bool playList(std::vector<FSection> list, std::shared_ptr<FTween>* out = nullptr) {
        auto tween = FTween::create(std::move(list));
        // Hands the tween out before it plays, so a test can still read what it collected after
        // the end.
        if (out) *out = tween;
        bool done = false;
        tween->play([&done] { done = true; });
        return runUntil([&] { return done; }, 600);
    }
    int32_t life(int32_t index) { return FCardTable::getCardHeroByIndex(index)->army_count; }
};

// The damage of 100 appears as 30, 30 and the remaining 40, so the parts add up to the recorded
// amount and the life drops from 1000 to 900. The death comes from the section's record, not from
// the life, which is far from 0 here.
TEST_F(TweenTest, AHitInPartsShowsEachPartThenTheRestAndTheDeath) {
    stage({fighter(1, 1, 0), fighter(2, -1, 1)});
    FSection s = attack(1, kSplitSkill, {{2, 100}});
    s.addDeath(2, false, false, 0);
    ASSERT_TRUE(playList({s}));
    EXPECT_EQ(hud, (std::vector<std::string>{"loop 3", "number 1 30", "number 1 30",
                                             "number 1 40"}));
    EXPECT_EQ(life(2), 900);
    EXPECT_TRUE(FCardTable::getCardHeroByIndex(2)->isDeath);
    frames(30);  // the death effect ends: the card is hidden
    EXPECT_FALSE(FCardTable::getCardHeroByIndex(2)->model->gameObject()->activeSelf());
}

// Without bullets only the first target is hit by the script itself. Targets 3 and 4 still lose
// their recorded life, are listed in bugDamages and log one error line each, hence the count of 2.
TEST_F(TweenTest, FurtherTargetsOfABulletlessSkillShowTheirDamageWithAnErrorLine) {
    stage({fighter(1, 1, 0), fighter(2, -1, 0), fighter(3, -1, 1), fighter(4, -1, 2)});
    std::shared_ptr<FTween> tween;
    ASSERT_TRUE(playList({attack(1, kit::ids::kCommon, {{2, 50}, {3, 60}, {4, 70}})}, &tween));
    EXPECT_EQ(tween->bugDamages(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(life(2), 950);
    EXPECT_EQ(life(3), 940);
    EXPECT_EQ(life(4), 930);
    EXPECT_EQ(log.count("is only single attack, please check it!!!"), 2);
}

// With a bullet skill each target is hit in the regular way, so the list of late damages stays
// empty and no error line appears.
TEST_F(TweenTest, BulletsCarryTheHitToEveryTarget) {
    stage({fighter(1, 1, 0), fighter(2, -1, 0), fighter(3, -1, 1)});
    std::shared_ptr<FTween> tween;
    ASSERT_TRUE(playList({attack(1, kBulletSkill, {{2, 50}, {3, 60}})}, &tween));
    EXPECT_TRUE(tween->bugDamages().empty());
    EXPECT_EQ(life(2), 950);
    EXPECT_EQ(life(3), 940);
    EXPECT_FALSE(log.contains("is only single attack"));
    frames(2);
    EXPECT_EQ(engine::GameObject::find("bullet"), nullptr);  // bullets go when they end
}

TEST_F(TweenTest, ASelfTargetPlaysOnAnInvisibleStandIn) {
    stage({fighter(1, 1, 0), fighter(2, -1, 0)});
    FSection s = attack(1, kit::ids::kCommon, {{1, 30}});
    auto tween = FTween::create(std::vector<FSection>{s});
    bool done = false;
    tween->play([&done] { done = true; });
    ASSERT_TRUE(runUntil([] { return engine::GameObject::find("EmptyCard") != nullptr; }, 60));
    EXPECT_EQ(engine::GameObject::find("EmptyCard")->transform().localScale(),
              engine::Vec3(0, 0, 0));
    ASSERT_TRUE(runUntil([&] { return done; }, 600));
    frames(2);
    EXPECT_EQ(engine::GameObject::find("EmptyCard"), nullptr);
    // The stand-in carries the attacker's index: the hit lands on the attacker's card.
    EXPECT_EQ(life(1), 970);
}

TEST_F(TweenTest, ARevivedCardComesBackWithItsRecordedLife) {
    stage({fighter(1, 1, 0), fighter(2, -1, 0)});
    // The hit takes the whole life of 1000. The death record then marks a revival with 400, and
    // that figure becomes the card's life.
    FSection s = attack(1, kit::ids::kCommon, {{2, 1000}});
    s.addDeath(2, false, true, 400);
    ASSERT_TRUE(playList({s}));
    auto card = FCardTable::getCardHeroByIndex(2);
    // The revival goes on after the section has ended, so the card is checked only once these
    // frames have passed.
    frames(40);
    EXPECT_TRUE(card->model->gameObject()->activeSelf());
    EXPECT_FALSE(card->isDeath);
    EXPECT_EQ(card->army_count, 400);
}

TEST_F(TweenTest, PreListsAndSectionsWithoutAttacker) {
    script::RecordingActionHooks effects;
    // The buff check at the end needs a real effect object under the card.
    effects.makeEffectObjects = true;
    stage({fighter(1, 1, 0), fighter(2, -1, 0)});
    FSection s;
    // No attacker is set, so only the lists play. The true flag puts an entry in the pre-list,
    // which runs before the ordinary one.
    s.loop = 2;
    s.addDamage(2, 80, true);
    s.addCure(1, 25, true);
    s.addMoral(1, 60, true);
    s.addBuff(2, 501, true);
    s.addDamage(1, 10, false);
    ASSERT_TRUE(playList({s}));
    EXPECT_EQ(life(2), 920);
    // The order shows in the result: 1000 + 25 is held at 1000 and the 10 leaves 990, while the
    // reverse order would end at 1000.
    EXPECT_EQ(life(1), 990);  // the cure is clamped at the maximum, then 10 is taken
    EXPECT_EQ(FCardTable::getCardHeroByIndex(1)->morale(), 60);
    // The buff's effect sits on its card under the buff record's effect id.
    features::battle::BattleCardModel* target = modelOf(FCardTable::getCardHeroByIndex(2));
    // Buff 501 is filed under effect id 30501, so the dictionary key is not the buff's own id.
    ASSERT_EQ(target->BuffEffectsDict.count(30501), 1u);
    ASSERT_TRUE(target->BuffEffectsDict[30501]);
    EXPECT_EQ(target->BuffEffectsDict[30501]->gameObject()->parent(), target->gameObject());
}

TEST_F(TweenTest, TheTimeScaleFollowsTheScriptUntilTheSectionEnds) {
    stage({fighter(1, 1, 0), fighter(2, -1, 0)});
    // A fight speed other than 1 separates the two outcomes: the script lowers the scale to 1
    // while it plays, and the end must bring back 2, the chosen speed, not a plain default.
    core::TimeScaleManager::Instance()->ChangeFightSpeed(2);
    auto tween = FTween::create(std::vector<FSection>{attack(1, kSlowSkill, {{2, 10}})});
    bool done = false;
    tween->play([&done] { done = true; });
    frames(1);
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
    ASSERT_TRUE(runUntil([&] { return done; }, 600));
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 2.0);
}

TEST_F(TweenTest, MissingRecordsFallBackAndNothingStalls) {
    stage({fighter(1, 1, 0), fighter(2, -1, 0)});
    // Three broken sections in one list: an unknown skill, an attacker who is not on the stage and
    // an attack without targets. Each logs its own line and lets the next one start, so the list
    // still reaches its end.
    ASSERT_TRUE(playList({attack(1, 31337, {{2, 10}}), attack(9, kit::ids::kCommon, {{2, 10}}),
                          attack(1, kit::ids::kCommon, {})}));
    EXPECT_TRUE(log.contains("@CeHua----SkillId31337(31337) can not find, please check skillConfig!!!"));
    EXPECT_TRUE(log.contains("attacker is null"));
    EXPECT_TRUE(log.contains("can't find any hiter object!!! >> Section skill = 20001,skill 20001"));
    // The unknown skill still deals its 10, while the section with the missing attacker deals
    // nothing.
    EXPECT_EQ(life(2), 990);  // only the first section hit

    // Missing sections still give a usable tween, whose play calls back at once without a frame,
    // so a caller waiting for the end is not left hanging.
    auto none = FTween::create(std::nullopt);
    EXPECT_TRUE(log.contains("sections is null !!!"));
    bool done = false;
    none->play([&done] { done = true; });
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace viewtest
