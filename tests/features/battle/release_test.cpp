// The card table and the super-skill release rules: taps, refusals, the automatic release
// order, the first battle's scripted order and the anger-release guide.
#include <gtest/gtest.h>

#include "features/battle/fcontrol.h"
#include "core/msg_id.h"
#include "script/recording_action_hooks.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using features::battle::BattleView;
using features::battle::FCardTable;
using features::battle::FightData;

class ReleaseTest : public ViewTest {
protected:
    // Members are initialised before this body runs, so `provider` already exists although it is
    // declared below.
    ReleaseTest() { BattleView::Instance().reportProvider = provider; }
    std::shared_ptr<FakeProvider> provider = std::make_shared<FakeProvider>();
};

TEST_F(ReleaseTest, TheTableRefusesBadAndRepeatedFighters) {
    battle::FCard noId = fighter(3, 1, 0);
    noId.hero_id = 0;
    EXPECT_FALSE(FCardTable::addCardHero(noId));
    EXPECT_TRUE(log.contains("CardHero's index or heroid is zero"));
    EXPECT_TRUE(FCardTable::addCardHero(fighter(1, 1, 0)));
    // Same index as the card before but on the other side; the square still being 1 shows that the
    // first card was kept.
    battle::FCard twin = fighter(1, -1, 2);
    EXPECT_FALSE(FCardTable::addCardHero(twin));
    EXPECT_EQ(FCardTable::getCardHeroByIndex(1)->hero_square, 1);
    // Without enemies, or with only an enemy adviser, the enemy side counts as wiped out.
    EXPECT_TRUE(FCardTable::IsEnemyAllDie());
    // Point 6 is the adviser's place, which this count skips; card 9 on point 1 is the first enemy
    // that counts.
    FCardTable::addCardHero(fighter(8, -1, 6));
    EXPECT_TRUE(FCardTable::IsEnemyAllDie());
    FCardTable::addCardHero(fighter(9, -1, 1));
    EXPECT_FALSE(FCardTable::IsEnemyAllDie());
    // Only the flag is changed: the card need not be removed from the table for the side to count
    // as wiped out.
    FCardTable::getCardHeroByIndex(9)->isDeath = true;
    EXPECT_TRUE(FCardTable::IsEnemyAllDie());
    // Writing 100 keeps the releasing mark, 99 clears it.
    auto card = FCardTable::getCardHeroByIndex(1);
    card->isMoralPlaying = true;
    card->setMorale(100);
    EXPECT_TRUE(card->isMoralPlaying);
    card->setMorale(99);
    EXPECT_FALSE(card->isMoralPlaying);
}

TEST_F(ReleaseTest, TapRulesAndRefusals) {
    // The first row is the one that releases; each other row changes a single thing in it: the
    // card, the replay flag, the auto flag or the battle type. Card 3 fails because its morale is
    // 40, not 100.
    const struct {
        const char* name;
        int32_t type;
        bool replay, autoOn;
        int32_t index;  // the tapped card
        bool released;
    } cases[] = {
        {"OwnCard", FightData::Normal, false, false, 1, true},
        {"EnemyCard", FightData::Normal, false, false, 2, false},
        {"Replay", FightData::Normal, true, false, 1, false},
        {"Auto", FightData::Normal, false, true, 1, false},
        {"Arena", FightData::Arena, false, false, 1, false},
        {"Plunder", FightData::Plunder, false, false, 1, false},
        {"OwnNotFull", FightData::Normal, false, false, 3, false},
    };
    for (const auto& c : cases) {
        stage({fighter(1, 1, 0, 100), fighter(2, -1, 0, 100), fighter(3, 1, 1, 40)});
        FightData::Instance().SetFightData(core::Bundle::create(), 1, c.type, c.replay);
        BattleView::Instance().autoFight = c.autoOn;
        provider->pushes.clear();
        features::battle::tapCard(c.index);
        EXPECT_EQ(provider->pushes.size(), c.released ? 1u : 0u) << c.name;
        // A refused tap must leave no releasing mark behind, since a marked card ignores further
        // taps.
        EXPECT_EQ(FCardTable::getCardHeroByIndex(c.index)->isMoralPlaying, c.released) << c.name;
        // Each row stages cards 1 to 3 again, so the old battle root is destroyed and a frame
        // passes first.
        engine::destroy(features::battle::Battle3DRoot::Instance()->gameObject());
        frames(1);
    }
}

TEST_F(ReleaseTest, AReleaseMarksGlowsAndIsNotRepeated) {
    script::RecordingActionHooks effects;
    effects.makeEffectObjects = true;
    stage({fighter(1, 1, 0, 100)});
    BusLog bus({core::MsgID::GUIDE_COMPLETE_FANGJINENG});
    hooks().guideRunning = [] { return true; };
    features::battle::tapCard(1);
    // The second tap finds the card marked as releasing, so nothing more is pushed, yet the guide
    // message goes out all the same.
    features::battle::tapCard(1);
    EXPECT_EQ(provider->pushes, std::vector<std::string>{"1 tap own"});
    EXPECT_EQ(bus.ids.size(), 2u);  // a running guide hears every tap
    auto card = FCardTable::getCardHeroByIndex(1);
    EXPECT_TRUE(modelOf(card)->moralEffect());
    EXPECT_FALSE(modelOf(card)->moralFull());
    // The release burst, then the charging glow, on the card's renderer; one of each.
    std::vector<int32_t> charging;
    for (const auto& e : effects.effects) {
        if (e.id >= 10005 && e.id <= 10007) {
            charging.push_back(e.id);
            EXPECT_EQ(e.parent.get(), modelOf(card)->scaledTransform()->gameObject());
        }
    }
    EXPECT_EQ(charging, (std::vector<int32_t>{10007, 10005}));
    EXPECT_EQ(std::count(hud.begin(), hud.end(), "sound audio/sound/kp_xuli"), 1);
    // Releases are closed between waves.
    card->isMoralPlaying = false;
    BattleView::Instance().canIntegrateMoral = false;
    features::battle::tapCard(1);
    EXPECT_EQ(provider->pushes.size(), 1u);
}

TEST_F(ReleaseTest, AutomaticReleaseOrderAndTheOwnAdviser) {
    stage({fighter(1, 1, 4, 100), fighter(2, 1, 0, 100), fighter(3, 1, 6, 100),
           fighter(4, -1, 6, 100), fighter(5, -1, 2, 100)});
    features::battle::ReleaseSuperSkill(false);  // auto off: enemies only, by square point
    // Card 5 on point 2 comes before card 4 on point 6, though staged after it. The enemy adviser
    // on point 6 does release, unlike the own one.
    EXPECT_EQ(provider->pushes, (std::vector<std::string>{"5 auto enemy", "4 auto enemy"}));
    provider->pushes.clear();
    BattleView::Instance().autoFight = true;
    features::battle::ReleaseSuperSkill(true);  // own cards only; the own adviser never by itself
    EXPECT_EQ(provider->pushes, (std::vector<std::string>{"2 auto own", "1 auto own"}));
    EXPECT_FALSE(FCardTable::getCardHeroByIndex(3)->isMoralPlaying);
    features::battle::tapCard(3);  // and no tap under auto either
    EXPECT_FALSE(FCardTable::getCardHeroByIndex(3)->isMoralPlaying);
}

TEST_F(ReleaseTest, TheFirstBattlesScriptedOrder) {
    stage({fighter(1, 1, 0, 100), fighter(2, 1, 2, 100), fighter(3, 1, 3, 100),
           fighter(4, -1, 1, 0)});
    FightData& data = FightData::Instance();
    data.SetFightData(core::Bundle::create(), 9999, FightData::FirstBattle, false);
    // The scripted order is tied to this decId in the first battle, and the round in `loop` must
    // have reached 2.
    data.decId = BattleView::specialDecid;
    data.loop = 1;
    features::battle::tapCard(1);
    EXPECT_TRUE(provider->pushes.empty());  // round 1: nothing
    data.loop = 2;
    // Card 2 is full, but the head of the queue is point 0, where card 1 stands, so this tap is
    // out of turn.
    features::battle::tapCard(2);  // point 2 is not first in the order
    EXPECT_TRUE(provider->pushes.empty());
    FCardTable::getCardHeroByIndex(4)->setMorale(100);
    features::battle::tapCard(1);  // an enemy is ready: wait
    EXPECT_TRUE(provider->pushes.empty());
    // Morale back at 0 ends the enemy's claim, so the same tap that was refused now succeeds.
    FCardTable::getCardHeroByIndex(4)->setMorale(0);
    features::battle::tapCard(1);
    features::battle::tapCard(2);
    EXPECT_EQ(provider->pushes, (std::vector<std::string>{"1 tap own", "2 tap own"}));
    // Points 3, 4, 5, 6, 1 follow; 4 and 5 are missing and are dropped when reached.
    EXPECT_EQ(BattleView::Instance().firstBattleSkillQuene, (std::vector<int32_t>{3, 4, 5, 6, 1}));
    // Releasing point 3 takes just that entry off. Point 4 has no card but stays at the head until
    // the queue is next worked through.
    features::battle::tapCard(3);
    EXPECT_EQ(BattleView::Instance().firstBattleSkillQuene, (std::vector<int32_t>{4, 5, 6, 1}));
}

TEST_F(ReleaseTest, TheGuideOffersTheBackRowFirstAndParksPlayback) {
    stage({fighter(1, 1, 0, 100), fighter(2, 1, 5, 100), fighter(3, -1, 1, 0)});
    std::vector<int32_t> offered;
    hooks().guideTrigger = [&](const core::BundlePtr& bundle) {
        offered.push_back(bundle->getValue<int>("herroid"));
        EXPECT_EQ(bundle->getValue<int>("trigger"), 5);
        // Returning true tells the caller that the guide is showing; the checks below rely on it.
        return true;
    };
    FCardTable::GuideTrigger();
    EXPECT_EQ(offered, std::vector<int32_t>{10002});  // point 5 before point 0
    EXPECT_TRUE(features::battle::FBattleControl::IsMoralReleaseGuide());
    FCardTable::GuideTrigger();  // already showing
    EXPECT_EQ(offered.size(), 1u);
    int parked = 0;
    // park() keeps the callback until the guide ends; the tap on the offered card ends it and runs
    // the callback.
    features::battle::FBattleControl::park([&] { ++parked; });
    features::battle::tapCard(2);
    EXPECT_EQ(parked, 1);
    EXPECT_FALSE(features::battle::FBattleControl::IsMoralReleaseGuide());
    features::battle::FBattleControl::ReleaseSuperSkill();
    EXPECT_EQ(parked, 1);  // once

    // In the first battle's scripted wave nothing is offered before round 2.
    FightData& data = FightData::Instance();
    data.SetFightData(core::Bundle::create(), 9999, FightData::FirstBattle, false);
    data.decId = BattleView::specialDecid;
    data.loop = 1;
    // Card 1 must not look as if it were releasing, and no guide is showing any more; so the empty
    // list comes from round 1.
    FCardTable::getCardHeroByIndex(1)->isMoralPlaying = false;
    offered.clear();
    FCardTable::GuideTrigger();
    EXPECT_TRUE(offered.empty());
}

}  // namespace
}  // namespace viewtest
