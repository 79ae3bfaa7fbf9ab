// The smithy road against the test server's smithy world: the smithy opens from the home, a
// rebirth of a spare heroine is asked first and then paid and checked by the server, and the
// auto-selected spare heroines are melted after the quality warning, the animation skipped by
// the mask, with the server removing them and crediting the soul value the screen then shows.
#include "shop_road_fixture.h"

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "features/heroes/hero_handlers.h"
#include "features/shop/smithy/cache_smith_data.h"
#include "features/shop/smithy/smithy_panel.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/widget_ops.h"

namespace shoptest {
namespace {

namespace mh = module_hero;
constexpr const char* kSmithy = "UIRoot/ContentCanvas/SmithyPanel(Clone)/";

class SmithyRoad : public ShopRoad {
protected:
    void open() {
        withSmithy = true;
        features::heroes::installHeroHandlers();  // the hero notices of a melt and a rebirth
        app::installSessionHandlers();    // the role values they change
        start();
        // What the login would have brought: the account's heroes and its team, as the server
        // holds them.
        app::PlayerData& player = app::PlayerData::Instance();
        const auto account = gameWorld->account("road");
        mh::PBHeroTeamList team;
        for (const auto& h : account->heroes) {
            mh::PBHero& hero = player.heroPackage[h.packPos];
            hero.set_pack_pos(h.packPos);
            hero.mutable_base_info()->set_hero_id(h.heroId);
            hero.mutable_base_info()->set_hero_level(h.level);
        }
        for (const auto& seat : account->team) {
            auto* m = team.add_hero_team();
            m->set_team_pos(seat.teamPos);
            m->set_pack_pos(seat.packPos);
        }
        player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
        features::shop::CacheSmithData::clearInstance();
        ui::PanelManager::Instance().ChangePanel(features::shop::SmithyPanel::kPath);
        ASSERT_TRUE(runScript("waitfor " + std::string(kSmithy) + "PageMelt/Melt 5\nwaitidle UIRoot\n"));
        panel = find(std::string(kSmithy).substr(0, std::string(kSmithy).size() - 1))
                    ->getComponent<features::shop::SmithyPanel>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { features::shop::CacheSmithData::clearInstance(); }
    // Taps OK on the alert on show.
    bool confirm() {
        if (!frameUntil([] { return ui::PanelManager::Instance().AlertExist(); }, 60)) return false;
        engine::GameObject* alert = ui::PanelManager::Instance().currentAlert();
        engine::GameObject* ok = ui::findChild(alert, "offset/ButtonOK");
        if (!ok) ok = ui::findChild(alert, "ButtonOK");
        if (!ok) return false;
        // The answer and what it plays are waited for by the caller: a melt's effect runs for
        // seconds under a mask the road taps.
        return runScript("tap " + ok->path() + "\n");
    }
    // The level the server holds for the hero at the pack position (0: no such hero).
    int serverLevel(int pos) {
        const auto account = gameWorld->account("road");
        for (const auto& h : account->heroes)
            if (h.packPos == pos) return h.level;
        return 0;
    }

    features::shop::SmithyPanel* panel = nullptr;
};

TEST_F(SmithyRoad, RebirthThenMeltOfTheSpareHeroinesAsTheServerChecksThem) {
    open();
    const std::string s = kSmithy;
    // Rebirth of the level-6 heroine at pack position 3: asked first, then paid.
    panel->SetTabIndex(features::shop::SmithyPanel::TabIndex::Rebirth);
    features::shop::CacheSmithData::Instance().SetValueToList({3});
    core::MsgManager::Instance().SendMsg(core::MsgID::SMITHY_REFRESH_SOLT_UI);
    ASSERT_EQ(panel->rebirthSlot()->propPos(), 3);
    ASSERT_TRUE(runScript("waitidle UIRoot\ntap " + s + "PageRebirth/Rebirth\n"));
    EXPECT_EQ(requestsOf(mh::ID_HERO_REBIRTH_REQ), 0);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(frameUntil([&] { return serverLevel(3) == 1; }, 100));
    EXPECT_EQ(gameWorld->account("road")->values.at(3), 5000 - 100);
    EXPECT_EQ(gameWorld->account("road")->values.at(2), 200000 + 5 * 500);
    ASSERT_TRUE(frameUntil([] { return app::PlayerData::Instance().heroPackage[3].base_info().hero_level() == 1; }, 100));

    // Melt: the auto-selection takes the three spare heroines (the team's two stay out); one is
    // of quality 4, so the melt asks first; the mask skips the animation.
    panel->SetTabIndex(features::shop::SmithyPanel::TabIndex::Melt);
    ASSERT_TRUE(runScript("waitidle UIRoot\ntap " + s + "PageMelt/meltBtnRoot/AddHero\nwaitidle UIRoot\n"));
    EXPECT_EQ(features::shop::CacheSmithData::Instance().TempList().size(), 3u);
    ASSERT_TRUE(runScript("tap " + s + "PageMelt/Melt\n"));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(frameUntil([&] { return gameWorld->account("road")->heroes.size() == 2u; }, 100));
    EXPECT_EQ(requestsOf(mh::ID_MELT_PROPS_REQ), 1);
    // 50 a heroine and 10 a level above 1: levels 1, 3 and 1.
    EXPECT_EQ(gameWorld->account("road")->values.at(12), 3 * 50 + 2 * 10);
    ASSERT_TRUE(frameUntil([] { return app::PlayerData::Instance().soulValue == 170; }, 100));
    // The mask is tapped while the effect plays, once its fire has been lit.
    ASSERT_TRUE(frameUntil([&] { return panel->fireCopy() != nullptr; }, 100));
    ASSERT_TRUE(runScript("tap " + s + "Mask\nwaitidle UIRoot\n"));
    EXPECT_TRUE(features::shop::CacheSmithData::Instance().TempList().empty());
    EXPECT_EQ(app::PlayerData::Instance().heroPackage.count(3), 0u);
}

TEST_F(SmithyRoad, TheServerRefusesATeamHeroineAndALowRebirthAndTheScreenStaysUsable) {
    open();
    // The team's heroine is never a candidate; sent anyway, the server refuses it.
    features::shop::CacheSmithData::Instance().setType(
        features::shop::CacheSmithData::SmithType::MeltHero);
    features::shop::CacheSmithData::Instance().SetValueToList({1});
    ASSERT_TRUE(features::shop::CacheSmithData::Instance().OnClickMelt());
    ASSERT_TRUE(frameUntil([&] { return log.text().find("error code from server : -10313") != std::string::npos; }, 100));
    EXPECT_EQ(gameWorld->account("road")->heroes.size(), 5u);
    // The refusal released the melt guard: a rebirth of the level-3 heroine goes out and is
    // refused in turn.
    features::shop::CacheSmithData::Instance().setType(
        features::shop::CacheSmithData::SmithType::Rebirth);
    features::shop::CacheSmithData::Instance().SetValueToList({4});
    ASSERT_TRUE(features::shop::CacheSmithData::Instance().OnClickMelt());
    ASSERT_TRUE(frameUntil([&] { return log.text().find("error code from server : -10026") != std::string::npos; }, 100));
    EXPECT_EQ(serverLevel(4), 3);
    EXPECT_EQ(gameWorld->account("road")->values.at(3), 5000);
}

}  // namespace
}  // namespace shoptest
