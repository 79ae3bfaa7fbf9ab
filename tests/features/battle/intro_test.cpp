// The popups that frame a battle, driven through taps on a driven clock: the word effect's
// pages, taps and cut, and the hunt battle's introduction filled from the tables.
#include <gtest/gtest.h>

#include "features/battle/battle_intro.h"
#include "features/battle/word_effect_popup.h"
#include "config/config_package_builder.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/transform.h"
#include "app/hero_data/hero_res_config.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "ui/framework/panel_manager.h"
#include "screen_fixture.h"

namespace viewtest {
namespace {

// Root path of each popup. The helpers append a child name to it, and the tests take a null result
// from findPath on the bare path as proof that the popup has closed.
constexpr const char* kWord = "UIRoot/PopupCanvas/WordEffectPopup(Clone)";
constexpr const char* kIntro = "UIRoot/PopupCanvas/FightIntroPopup(Clone)";

// Drives the word effect popup with two known texts. The popup's callback writes to this fixture
// through `this`, so each test must leave no popup behind that could still call it.
class WordEffectTest : public ScreenTest {
protected:
    WordEffectTest() {
        // Page texts are looked up as the key followed by a page number that starts at 1: key
        // "Story_" with count 2 reads Story_1, then Story_2.
        core::LanguageUtil::Init("Story_1 = The gate opens.\nStory_2 = The court waits.\n");
    }
    // The language table is a shared instance, so it is cleared here to keep these two texts out
    // of later tests.
    ~WordEffectTest() override { core::LanguageUtil::clearInstance(); }
    // Opens the popup through the panel manager with its arguments in a bundle, then runs one
    // frame. That frame counts towards the page's timing in the tests that follow.
    void show(const std::string& key, int count) {
        auto bundle = core::Bundle::create();
        bundle->setValue("key", key);
        bundle->setValue("count", count);
        bundle->setValue("fontSize", 34);
        bundle->setValue("callback",
                         features::battle::WordEffectPopup::FCallBack([this] { ++done; }));
        ui::PanelManager::Instance().ShowPopup(features::battle::kWordEffectPopup, bundle);
        frames(1);
    }
    // Returns -1 when the label is gone, a value no real alpha has.
    float alpha() {
        engine::GameObject* go = findPath(std::string(kWord) + "/_endWord");
        return go ? go->getComponent<gui::UILabel>()->alpha() : -1;
    }
    // Returns a marker instead of an empty string when the label is gone, so a closed popup cannot
    // be mistaken for a blank page.
    std::string page() {
        engine::GameObject* go = findPath(std::string(kWord) + "/_endWord");
        return go ? go->getComponent<gui::UILabel>()->text() : "<closed>";
    }
    // Counts callback runs rather than setting a flag, so a second, unwanted call shows up as 2.
    int done = 0;
};

// The driven clock runs 30 frames to the second. With the frame spent in show, the checks fall at
// 16, 61, 106 and 126 frames, about 0.5, 2, 3.5 and 4.2 seconds, so each lands well inside a phase
// and not on its border.
TEST_F(WordEffectTest, APageFadesInHoldsFadesOutThenTheCallbackRunsOnce) {
    show("Story_", 1);
    EXPECT_EQ(page(), "The gate opens.");
    EXPECT_EQ(findPath(std::string(kWord) + "/_endWord")->getComponent<gui::UILabel>()->fontSize(), 34);
    frames(15);  // 0.5 s
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    frames(45);  // 2 s: held
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    frames(45);  // 3.5 s: fading out
    EXPECT_LT(alpha(), 1.0f);
    EXPECT_EQ(done, 0);
    frames(20);  // past 4 s
    EXPECT_EQ(done, 1);
    EXPECT_EQ(findPath(kWord), nullptr);
}

// With two pages, the first tap must only move on to page 2 and leave the count at 0; the second
// tap, on the last page, ends the text and runs the callback.
TEST_F(WordEffectTest, TapsTurnPagesAndEndTheTextAtOnce) {
    show("Story_", 2);
    // A tap while the first page still fades in.
    run("tap " + std::string(kWord) + "/maskCollider\n");
    EXPECT_EQ(page(), "The court waits.");
    EXPECT_EQ(done, 0);
    run("tap " + std::string(kWord) + "/maskCollider\nwaitidle UIRoot\n");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(findPath(kWord), nullptr);
    // 150 frames are 5 seconds, longer than the 4 seconds a page takes untouched, so any step
    // still scheduled from the first page would have fired by now and raised the count.
    frames(150);  // the first page's late steps do nothing
    EXPECT_EQ(done, 1);
}

// The count carries over between the three parts: the cut leaves it at 0, the empty key makes it
// 1, and the zero page count makes it 2.
TEST_F(WordEffectTest, TheFirstBattleSkipClosesWithoutTheCallbackAndNoTextEndsAtOnce) {
    show("Story_", 1);
    core::MsgManager::Instance().SendMsg(core::MsgID::CUT_FIRST_BATTLE);
    frames(150);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(findPath(kWord), nullptr);
    show("", 1);
    EXPECT_EQ(done, 1);
    show("Story_", 0);
    EXPECT_EQ(done, 2);
    // With no text the callback has already run within show's single frame; the popup itself is
    // given two more frames before it must be gone.
    frames(2);
    EXPECT_EQ(findPath(kWord), nullptr);
}

// No page count is passed here, so one tap has to be enough to end the text.
TEST_F(WordEffectTest, TheOpenFunctionShowsOnePageAndReportsItsEnd) {
    bool ended = false;
    features::battle::showWordEffect("Story_", [&ended] { ended = true; });
    frames(1);
    EXPECT_EQ(page(), "The gate opens.");
    run("tap " + std::string(kWord) + "/maskCollider\nwaitidle UIRoot\n");
    EXPECT_TRUE(ended);
}

// Feeds the introduction from two sources: config tables for the picture and the enemy teams, and
// replaced service functions for the battle row, the fight request and the formation view.
class FightIntroTest : public ScreenTest {
protected:
    FightIntroTest() {
        loadTables([](config::ConfigPackageBuilder& b) {
            db_configs::hero_res_config picture;
            picture.set_resid(301);
            picture.set_battleimg("stage_gate");
            ASSERT_TRUE(b.add(config::ConfigFile::hero_res_config, picture));
            // Takes one to three heroes: the first becomes the leader and must exist, the other
            // two are set only when given. ASSERT_TRUE needs a function returning void, which is
            // why it can stand in these lambdas but not directly in the constructor.
            auto team = [&](int32_t id, std::vector<int32_t> heroes) {
                db_configs::npc_config row;
                row.set_npcid(id);
                row.set_leader(heroes[0]);
                if (heroes.size() > 1) row.set_npchero1(heroes[1]);
                if (heroes.size() > 2) row.set_npchero2(heroes[2]);
                ASSERT_TRUE(b.add(config::ConfigFile::npc_config, row));
            };
            team(0, {9100});
            team(900, {9001, 9002, 9003});
        });
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        protos.setProto(std::make_shared<config::NPCConfig>(), true);
        ui::PanelManager::Instance().ChangePanel(kStartScreen);
        frames(2);
        // Starts from the default services before three of them are replaced, so nothing set by an
        // earlier test remains.
        features::battle::resetIntroServices();
        features::battle::introServices().battleRow =
            [](int32_t id) -> std::optional<features::battle::IntroBattleRow> {
            // Other ids yield no row, which is how the test with 4242 reaches the unfilled popup.
            if (id != 7001 && id != 7002) return std::nullopt;
            features::battle::IntroBattleRow row;
            row.battleName = "The Bamboo Path";
            row.talk = "Bandits wait in the grove.";
            row.imageResId = 301;
            row.imageOffset = -40;
            // Team 800 has no row in the table, so three heroes can appear only if 900, the last
            // id, is the one read. For 7002 the list stays empty, which leads to team 0.
            if (id == 7001) row.npcHeroIds = {800, 900};  // the last team is the enemy
            row.drops = {{2, 20805}, {2, 20806}};
            return row;
        };
        features::battle::introServices().whereGoFight = [this](int32_t id) {
            fights.push_back(id);
        };
        features::battle::introServices().makeFormationView = [this](engine::GameObject& parent) {
            formationUnder = parent.name();
        };
    }
    // The replaced services capture this fixture, so they must be dropped before it is destroyed.
    ~FightIntroTest() override { features::battle::resetIntroServices(); }

    void open(int32_t battleId) {
        auto bundle = core::Bundle::create();
        bundle->setValue("battleId", battleId);
        ui::PanelManager::Instance().ShowPopup(features::battle::kFightIntroPopup, bundle);
        frames(2);
    }
    // Collects the local x of each child in order, which checks both the number of items and their
    // layout. A root that is not found gives an empty list.
    std::vector<float> xs(const std::string& root) {
        std::vector<float> out;
        engine::GameObject* go = findPath(std::string(kIntro) + "/" + root);
        for (int i = 0; go && i < go->transform().childCount(); ++i)
            out.push_back(go->transform().child(i)->localPosition().x);
        return out;
    }
    std::string label(const char* name) {
        engine::GameObject* go = findPath(std::string(kIntro) + "/" + name);
        return go ? go->getComponent<gui::UILabel>()->text() : "<none>";
    }

    std::vector<int32_t> fights;
    std::string formationUnder;
    // Records the GUIDE_NEXT messages sent while the fixture lives, so a test can check how many
    // there were.
    BusLog guide{{core::MsgID::GUIDE_NEXT}};
};

TEST_F(FightIntroTest, TheIntroShowsTheStageStoryDropsAndTheLastTeamsHeroes) {
    open(7001);
    EXPECT_EQ(label("mSubTitle"), "The Bamboo Path");
    EXPECT_EQ(label("mBattleContentLabel"), "Bandits wait in the grove.");
    engine::GameObject* stage = findPath(std::string(kIntro) + "/stageImage");
    EXPECT_EQ(stage->transform().localPosition().x, -40);
    // Items sit 150 apart, centred on zero: two give -75 and 75, three give -150, 0 and 150, and a
    // single one sits at 0.
    EXPECT_EQ(xs("mDropItemRoot"), (std::vector<float>{-75, 75}));
    EXPECT_EQ(xs("mNpcRoot"), (std::vector<float>{-150, 0, 150}));  // team 900's three heroes
    EXPECT_EQ(formationUnder, "buzhenRoot");

    run("tap " + std::string(kIntro) + "/buttonFight\n");
    EXPECT_EQ(fights, std::vector<int32_t>{7001});
    // The list must hold exactly one entry: opening the popup sends no guide message, and the
    // fight tap sends one.
    EXPECT_EQ(guide.ids, std::vector<int32_t>{core::MsgID::GUIDE_NEXT});
    run("tap " + std::string(kIntro) + "/buttonClose\nwaitidle UIRoot\n");
    EXPECT_EQ(findPath(kIntro), nullptr);
}

TEST_F(FightIntroTest, AnEmptyEnemyListReadsTeamZeroAndAMissingRowLeavesTheTemplate) {
    open(7002);
    EXPECT_EQ(xs("mNpcRoot"), std::vector<float>{0});  // team 0's one hero
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightIntroPopup);
    frames(1);
    open(4242);  // no battle row: nothing is filled, the buttons still work
    EXPECT_EQ(label("mSubTitle"), "");
    EXPECT_TRUE(xs("mDropItemRoot").empty());
    run("tap " + std::string(kIntro) + "/buttonFight\n");
    // The fight request carries the id from the bundle, so it does not depend on a battle row
    // being found.
    EXPECT_EQ(fights, std::vector<int32_t>{4242});
    // Closes through the back key, where the previous test used the close button.
    core::BackKeyManager::Instance().onBackKey();
    frames(2);
    EXPECT_EQ(findPath(kIntro), nullptr);
}

}  // namespace
}  // namespace viewtest
