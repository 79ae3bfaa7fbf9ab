// Advice after a lost battle over fake caches: drawing cards, putting a strong hero into the
// team, evolving a hero, at most two results and the default.
#include <gtest/gtest.h>

#include "app/player_data.h"
#include "core/msg_manager.h"
#include "engine/services.h"
#include "fake_dot_sources.h"
#include "features/home/advice_checker.h"
#include "features/home/red_dot_manager.h"

namespace {

using features::home::AdviceChecker;
using Advice = AdviceChecker::EAdviceItem;

class AdviceTest : public ::testing::Test {
protected:
    AdviceTest() {
        engine::resetAllServices();
        fake = std::make_shared<hometest::FakeDotSources>();
        features::home::RedDotManager::Instance().setSources(fake);
    }
    ~AdviceTest() override { engine::resetAllServices(); }
    // A hero of the colour at a pack position, in the team at the given index or outside it.
    void hero(int pack, int colour, int teamIndex = -1) {
        fake->heroes[pack] = {2000 + pack, 10, 0};
        fake->records[2000 + pack] = {.color = colour};
        if (teamIndex >= 0) fake->team[teamIndex] = pack;
    }
    std::vector<Advice> advices() { return AdviceChecker::Instance().GetAdvices(); }
    std::shared_ptr<hometest::FakeDotSources> fake;
};

TEST_F(AdviceTest, OpenSlotsWithOnlyWeakHeroesAdviseDrawingCards) {
    hero(1, 3, 0);
    fake->openSlots = 2;
    EXPECT_EQ(advices(), std::vector<Advice>{Advice::ChouKa});
    EXPECT_EQ(AdviceChecker::Instance().AdviceToChouka(), Advice::ChouKa);
    // A full team with weak heroes: the check fails, the default is still drawing cards.
    fake->openSlots = 1;
    EXPECT_EQ(AdviceChecker::Instance().AdviceToChouka(), Advice::None);
    EXPECT_EQ(advices(), std::vector<Advice>{Advice::ChouKa});
}

TEST_F(AdviceTest, AStrongHeroOutsideTheTeamGoesIntoIt) {
    hero(1, 3, 0);
    hero(2, 4);
    fake->openSlots = 3;
    EXPECT_EQ(advices(), std::vector<Advice>{Advice::ShangZhen});
    // Owning exactly as many heroes as the team holds gives no such advice.
    fake->team[1] = 2;
    EXPECT_EQ(AdviceChecker::Instance().AdviceToShangZhen(), Advice::None);
}

TEST_F(AdviceTest, AtMostTwoResultsInCheckOrder) {
    // Drawing cards (no strong hero, open slots) and evolving a hero both match; with a third
    // hero of a strong colour outside the team, drawing cards gives way to the team advice.
    hero(1, 3, 0);
    hero(2, 3, 1);
    fake->records[2002] = {.nextHeroId = 9, .soulId = 0, .soulNum = 0, .silver = 0, .evoLevel = 0};
    fake->silver = 1;
    fake->openSlots = 3;
    EXPECT_EQ(advices(), (std::vector<Advice>{Advice::ChouKa, Advice::HeroEvo}));
    hero(3, 5);
    EXPECT_EQ(advices(), (std::vector<Advice>{Advice::ShangZhen, Advice::HeroEvo}));
}

TEST_F(AdviceTest, EquipmentAdviceNeedsComputedPartData) {
    hero(1, 3, 0);
    fake->openSlots = 1;
    AdviceChecker& checker = AdviceChecker::Instance();
    EXPECT_EQ(checker.AdviceToEquip(), Advice::None);
    EXPECT_EQ(checker.AdviceToUpgrade(), Advice::None);
    EXPECT_EQ(checker.AdviceToEquipEvo1(), Advice::None);
}

}  // namespace
