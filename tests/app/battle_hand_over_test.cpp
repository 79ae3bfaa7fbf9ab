// The battle hand-over through recording slots: the start and end sequences, a start without a
// record and an end without a battle scene lifting the banner block again, the follow-up routes,
// the palace music and the map scenes.
#include <gtest/gtest.h>

#include "app/battle_hand_over.h"
#include "app_fixture.h"

namespace apptest {
namespace {

class BattleHandOverTest : public AppTest {
protected:
    BattleHandOverTest() {
        app::BattleServices& s = app::battleServices();
        s.battleRootPresent = [this] { return rootPresent; };
        s.changeScene = [this](const std::string& scene, app::BattleServices::Done loaded) {
            calls.push_back("scene " + scene);
            loaded();
        };
        s.setBroadcastDisable = [this](const std::string& key, bool disabled) {
            calls.push_back(std::string(disabled ? "block " : "unblock ") + key);
        };
        s.showLoading = [this](const std::string& key) { calls.push_back("loading " + key); };
        s.endLoading = [this](const std::string& key, double, double) {
            calls.push_back("end loading " + key);
        };
        s.closeScreen = [this](const std::string& key, double, double,
                               app::BattleServices::Done closed) {
            calls.push_back("close " + key);
            closed();
        };
        s.openScreen = [this](const std::string& key, double, double) {
            calls.push_back("open " + key);
        };
        s.openPopup = [this](const std::string& path, core::BundlePtr) {
            calls.push_back("popup " + path);
        };
        s.changeScenePanel = [this](const std::string& path, core::BundlePtr bundle, bool) {
            calls.push_back("panel " + path + (bundle ? " with bundle" : ""));
        };
        s.showAllHiddenPopups = [this] { calls.push_back("show popups"); };
        s.playMusic = [this](const std::string& music) { calls.push_back("music " + music); };
        s.battleType = [this] { return battleType; };
        s.reportMapId = [](const core::BundlePtr&) { return 13; };
    }
    ~BattleHandOverTest() override { app::resetBattleServices(); }

    static core::BundlePtr startBundle() {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("report", std::string("provider"));
        return bundle;
    }

    bool rootPresent = false;
    int battleType = app::fight_type::Normal;
    std::vector<std::string> calls;
};

TEST_F(BattleHandOverTest, StartLoadsTheMapAndOpensTheBattleScreen) {
    rootPresent = false;
    app::battleServices().changeScene = [this](const std::string& scene,
                                               app::BattleServices::Done loaded) {
        calls.push_back("scene " + scene);
        rootPresent = true;  // the map scene brings the battle root
        loaded();
    };
    app::StartFight(startBundle());
    const std::vector<std::string> expected = {"block fight",
                                               "loading init_battle",
                                               "close init_battle",
                                               "show popups",
                                               "scene map_ykg_01",
                                               "popup panels/FightUIPopup",
                                               "end loading init_battle",
                                               "open init_battle"};
    EXPECT_EQ(calls, expected);
}

TEST_F(BattleHandOverTest, StartOverALeftoverBattleClearsItFirst) {
    rootPresent = true;
    int cleared = 0;
    app::battleServices().clearFight = [&] { ++cleared; };
    app::battleServices().maskListed = [](const std::string& key) { return key == "end_battle"; };
    app::StartFight(startBundle());
    EXPECT_EQ(cleared, 1);
    ASSERT_GE(calls.size(), 6u);
    const std::vector<std::string> head(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"block fight", "scene empty_scene",
                                              "end loading end_battle", "open end_battle",
                                              "loading init_battle", "close init_battle"}));
}

TEST_F(BattleHandOverTest, StartWithoutARecordLiftsTheBannerBlock) {
    core::BundlePtr noReport = core::Bundle::create();
    app::StartFight(noReport);
    app::StartFight(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"block fight", "unblock fight", "block fight",
                                               "unblock fight"}));
    EXPECT_TRUE(log.contains("report is null, please check it!!!"));
    EXPECT_TRUE(log.contains("fight bundle is null, please check it!!!"));
}

TEST_F(BattleHandOverTest, EndWithoutABattleSceneLiftsTheBannerBlock) {
    app::EndFight(nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"unblock fight"});
    EXPECT_TRUE(log.contains("Fight Scene Is Allready Clear!!!"));
}

TEST_F(BattleHandOverTest, PalaceEndWithoutJumpPlaysThePalaceMusic) {
    rootPresent = true;
    battleType = app::fight_type::PalaceFight;
    app::EndFight(core::Bundle::create());
    const std::vector<std::string> expected = {"loading end_battle",        "close end_battle",
                                               "scene empty_scene",         "show popups",
                                               "music audio/music/hougong", "unblock fight",
                                               "end loading end_battle",    "open end_battle"};
    EXPECT_EQ(calls, expected);
}

TEST_F(BattleHandOverTest, FirstBattleEndGoesToTheRoleCreationScreen) {
    rootPresent = true;
    battleType = app::fight_type::FirstBattle;
    core::BundlePtr end = core::Bundle::create();
    end->setValue("jump", static_cast<int>(app::BattleFinishJumpTo::ChooseDefaultHero));
    end->setValue("ani", false);
    app::EndFight(end);
    const std::vector<std::string> expected = {"close end_battle", "scene empty_scene",
                                               "panel panels/ChooseDefaultHeroPanel",
                                               "unblock fight", "open end_battle"};
    EXPECT_EQ(calls, expected) << "no loading indicator, no hidden popups, no bundle";
}

TEST_F(BattleHandOverTest, MapScenes) {
    const std::pair<int, const char*> cases[] = {{9, "map_hg_01"},
                                                 {10, "map_qh_01"},
                                                 {15, "map_yhy_01"},
                                                 {17, "map_quillhall_02"},
                                                 {18, "map_hg_01"}};
    for (auto [map, scene] : cases) EXPECT_EQ(app::getFightScene(map), scene) << map;
}

}  // namespace
}  // namespace apptest
