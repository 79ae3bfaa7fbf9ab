// The held-back level-up result: the check's answers for a pending level-up, none and a running
// quiz exam; the popup opened once after its delay, an open one refreshed instead of a second;
// and the gained-items popup reaching the check through the slot the growth feature fills.
#include <gtest/gtest.h>

#include "../items/items_fixture.h"
#include "app/player_data.h"
#include "features/battle/result_screens.h"
#include "features/growth/level_up_result.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/item_card_maker.h"
#include "features/pvp/question_panel.h"
#include "ui/framework/panel_base.h"
#include "engine/component_types.h"
#include "engine/templates.h"
#include "ui/framework/panel_manager.h"

namespace growthtest {
namespace {

using features::growth::LevelUpResultPopup;

// The result popup's stand-in: counts its openings and redraws.
class LevelUpStandIn : public ui::PanelBase {
public:
    // The panel is built by component name from the template, so the tests hold no instance and
    // read these static counters instead.
    static inline int opened = 0;
    static inline int refreshed = 0;
    static inline float delay = -1;
    void initialize(const core::BundlePtr& bundle) override {
        ++opened;
        // A delay of -1 means that no popup has opened or that it opened without a bundle, so a
        // later reading of 0 proves a bundle arrived.
        delay = bundle ? bundle->getValue<float>("delay") : -1;
    }
    void refresh() override { ++refreshed; }
};

class LevelUpTest : public itemstest::ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        loadConfig();
        engine::ComponentTypes::add<LevelUpStandIn>("LevelUpStandIn");
        engine::Templates::registerTemplate(
            LevelUpResultPopup::kPath,
            {{"name", "LevelUpResultPopup"},
             {"layer", 5},
             {"components", {{{"type", "UIPanel"}}, {{"type", "LevelUpStandIn"}}}}});
        // Statics outlive a test, so they are reset before each one.
        LevelUpStandIn::opened = LevelUpStandIn::refreshed = 0;
        LevelUpStandIn::delay = -1;
        features::growth::installLevelUpCheck();
    }
    static app::PlayerData& player() { return app::PlayerData::Instance(); }
    bool levelUpOpen() const { return manager().CheckPanelBase(LevelUpResultPopup::kPath); }
};

TEST_F(LevelUpTest, TheCheckShowsOnlyAPendingLevelUpOutsideAnExam) {
    struct Case {
        bool pending;
        bool inExam;
        bool answer;
        bool pendingAfter;
    };
    // The third row is the held-back case: during an exam the check answers false and leaves the
    // flag set, whereas the first row uses the flag up.
    for (const Case& c : {Case{true, false, true, false}, Case{false, false, false, false},
                          Case{true, true, false, true}}) {
        player().isLevelUp = c.pending;
        features::pvp::QuestionPanel::setInExam(c.inExam);
        EXPECT_EQ(LevelUpResultPopup::CheckLevelUp(0, 0), c.answer);
        EXPECT_EQ(player().isLevelUp, c.pendingAfter);
        world.runFrames(2, 0.01);
        EXPECT_EQ(levelUpOpen(), c.answer);
        // Each row needs an empty screen, or levelUpOpen() would still see the popup of the row
        // before.
        manager().CloseAllPopups();
        world.runFrames(1, 0.01);
    }
}

TEST_F(LevelUpTest, ThePopupOpensAfterItsDelayAndAnOpenOneIsRefreshed) {
    player().isLevelUp = true;
    ASSERT_TRUE(LevelUpResultPopup::CheckLevelUp(1, 1));
    world.runFrames(90, 0.01);
    EXPECT_FALSE(levelUpOpen()) << "0.9 of 1 s";
    // The total is now 110 frames of 0.01 s, or 1.1 s, clear of the 1 s edge where summed floats
    // could fall on either side.
    world.runFrames(20, 0.01);
    ASSERT_TRUE(levelUpOpen());
    EXPECT_EQ(LevelUpStandIn::opened, 1);
    // The check was given 1, yet the popup receives 0: the wait is over before it opens and is not
    // served a second time inside it.
    EXPECT_FLOAT_EQ(LevelUpStandIn::delay, 0.0f);
    EXPECT_FALSE(LevelUpResultPopup::CheckLevelUp(0, 0)) << "nothing new since";

    // Opening may already have redrawn the panel, so only the rise from this baseline is tested.
    const int drawn = LevelUpStandIn::refreshed;
    player().isLevelUp = true;
    EXPECT_TRUE(LevelUpResultPopup::CheckLevelUp(0, 0));
    world.runFrames(3, 0.01);
    EXPECT_EQ(LevelUpStandIn::opened, 1) << "no second popup";
    EXPECT_EQ(LevelUpStandIn::refreshed, drawn + 1);
}

TEST_F(LevelUpTest, AGainAndAVictoryShowTheHeldBackLevelUp) {
    player().isLevelUp = true;
    // CheckLevelUp is not called here; showing the gained-items popup has to trigger it.
    manager().ShowPopup(features::items::GainPropPopup::kPath, core::Bundle::create());
    world.runFrames(3, 0.01);
    EXPECT_TRUE(levelUpOpen());
    EXPECT_FALSE(player().isLevelUp);
    // The result screens reach the same check.
    ASSERT_TRUE(features::battle::resultServices().checkLevelUp);
    // The gain popup has used the flag up, so the answer is false. Setting the flag again must
    // turn it true, which rules out a slot that merely answers false.
    EXPECT_FALSE(features::battle::resultServices().checkLevelUp(1, 1));
    player().isLevelUp = true;
    EXPECT_TRUE(features::battle::resultServices().checkLevelUp(1, 1));
}

}  // namespace
}  // namespace growthtest
