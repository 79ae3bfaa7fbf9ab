// The guild boss road against the test server's guild world, driven by an input script through
// the shipped templates: a player without a guild founds one (typing its name), the guild panel
// opens, the leader chooses the next boss in the boss list, fights through the battle
// information popup (its fight callback pressed twice sends one fight), the server's report is
// replayed and the win popup shows the damage; then the award boxes open one box with its gain
// popup, and the damage ranking lists the player.
#include <gtest/gtest.h>

#include "../../assets/folder_paths.h"
#include "../battle/replay_stand_in.h"
#include "../pvp/pvp_fixture.h"
#include "features/battle/end_routes.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/campaign/campaign_screens.h"
#include "features/guild/guild_boss_award_config.h"
#include "features/guild/guild_boss_config.h"
#include "features/guild/guild_boss_screens.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_services.h"
#include "engine/render/texture.h"
#include "features/heroes/hero_texture_specify.h"
#include "gui/texture_widget.h"
#include "features/items/register_items.h"
#include "app/hero_data/hero_res_config.h"
#include "app/session_handlers.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/world_modules.h"

namespace {

constexpr int32_t kRoleId = 778001;
constexpr const char* kSeek = "UIRoot/PopupCanvas/GuildSeekPopup(Clone)/";
constexpr const char* kPanel = "UIRoot/ContentCanvas/GuildPanel(Clone)/";
constexpr const char* kBoss = "UIRoot/PopupCanvas/GuildBossPopup(Clone)/";
constexpr const char* kList = "UIRoot/PopupCanvas/GuildBossPreviewPopup(Clone)/";
constexpr const char* kGate = "UIRoot/PopupCanvas/GateInfoPopup(Clone)/";
constexpr const char* kWin = "UIRoot/PopupCanvas/BattleWinPopup(Clone)/";
constexpr const char* kBoxes = "UIRoot/PopupCanvas/GuildBossAwardPopup(Clone)/";
constexpr const char* kRank = "UIRoot/PopupCanvas/GuildBossRankPopup(Clone)/";
constexpr const char* kAlertOk = "UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonOK";

class GuildBossRoad : public pvptest::PvpTest {
protected:
    void start() {
        buildUi();
        features::guild::registerGuildComponents();
        features::campaign::registerCampaignComponents();
        features::items::registerItemsComponents();
        features::battle::registerResultComponents();
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::guild::GuildConfig>(), true);
        registry.setProto(std::make_shared<features::guild::GuildBossConfig>(), true);
        registry.setProto(std::make_shared<features::guild::GuildBossAwardConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);  // the portrait
        stubScreen("panels/MainMenuPanel");
        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Road Walker";
        app::PlayerData::Instance().level = 30;
        app::PlayerData::Instance().gold = 5000;
        gameWorld = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("road", "Road Walker", kRoleId);
        account.values[module_props::NUMERICAL_GOLD] = 5000;
        gameWorld->addAccount(account);
        gameWorld->bindNextConnection("road");
        ASSERT_EQ(testserver::installWorlds(*gameWorld, "guild"), "");
        guilds = static_cast<testserver::GuildWorld*>(gameWorld->module("guild"));
        app::installSessionHandlers();  // the role-value notice carries the guild record
        features::guild::installGuild();
        features::battle::installEndRoutes();
        replay = std::make_unique<battletest::ReplayStandIn>(world, m_subs);
        server.awaitConnection();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
        frames(5);
    }
    int requestsOf(protocol::MessageId id) const {
        int n = 0;
        for (const auto& frame : server.frames()) n += frame.id == id;
        return n;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::GuildWorld* guilds = nullptr;
    std::unique_ptr<battletest::ReplayStandIn> replay;
};

TEST_F(GuildBossRoad, FoundFightReplayBoxesAndRanking) {
    start();
    const std::string seek = kSeek, panel = kPanel, boss = kBoss, list = kList, gate = kGate;
    ui::PanelManager::Instance().ShowPopup("panels/guild/GuildSeekPopup");
    // Found a guild under a typed name; the enter reply opens the guild panel.
    ASSERT_TRUE(runScript("waitfor " + seek + "Tabs/Create 5\n"
                          "tap " + seek + "Tabs/Create\n"
                          "type " + seek + "PageCreate/Name Lotus\n"
                          "tap " + seek + "PageCreate/ButtonCreate\n"
                          "waitfor " + std::string(kAlertOk) + " 5\n"
                          "tap " + std::string(kAlertOk) + "\n"
                          "waitfor " + panel + "ButtonBoss 5\nwaitidle UIRoot\n"));
    EXPECT_NE(labelText(panel + "Header/Name").find("Lotus"), std::string::npos);
    ASSERT_TRUE(app::PlayerData::Instance().guildBase);
    EXPECT_EQ(app::PlayerData::Instance().guildBase->position(), 1);

    // The boss's picture where the phone keeps its downloads.
    assetstest::ResourceFolder folder;
    folder.write("textures/heros/npcs/npc_2002", engine::Texture2D(8, 8).encodeToPNG());
    // The boss popup: the leader sets the boss; boss 2 is chosen and sent on close.
    ASSERT_TRUE(runScript("tap " + panel + "ButtonBoss\n"
                          "waitfor " + boss + "ButtonFight 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(boss + "Name"), "The Rebel Eunuch");
    EXPECT_EQ(labelText(boss + "RemainNum"), "Fights left: 3");
    EXPECT_EQ(labelText(boss + "HpBar/Label"), "10000/10000");
    // The portrait: the boss's face is a record of the hero picture table, its figure shown.
    auto* portrait = find(boss + "Portrait")->getComponent<gui::UITexture>();
    ASSERT_TRUE(frameUntil([&] { return portrait->mainTexture() != nullptr; }));
    EXPECT_EQ(find(boss + "Portrait")->getComponent<features::heroes::HeroTextureSpecify>()->path(),
              "textures/heros/npcs/npc_2002");
    EXPECT_NE(find(boss + "ButtonSetBoss"), nullptr);
    EXPECT_EQ(find(boss + "ButtonBossList"), nullptr) << "the list button is for other members";
    ASSERT_TRUE(runScript("tap " + boss + "ButtonSetBoss\n"
                          "waitfor " + list + "Rows/Boss2/ButtonChoose 5\nwaitidle UIRoot\n"
                          "tap " + list + "Rows/Boss2/ButtonChoose\n"
                          "tap " + list + "ButtonClose\nwaitidle UIRoot\n"));
    ASSERT_TRUE(guilds->boss(200));
    EXPECT_EQ(guilds->boss(200)->nextBossId, 2);

    // The fight through the battle information popup: its fight callback pressed twice in one
    // frame sends one fight; the popup goes when the battle starts.
    ASSERT_TRUE(runScript("tap " + boss + "ButtonFight\n"
                          "waitfor " + gate + "Center/BtnActive 5\nwaitidle UIRoot\n"));
    auto* gatePopup = ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup");
    ASSERT_NE(gatePopup, nullptr);
    auto fightCall = gatePopup->bundle()->getValue<std::shared_ptr<std::function<void(int32_t)>>>("fightCall");
    ASSERT_TRUE(fightCall && *fightCall);
    (*fightCall)(0);
    (*fightCall)(0);
    ASSERT_TRUE(runScript("waitfor " + std::string(kWin) + "HitOrRound 10\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(module_guild::ID_GUILD_FIGHT_REQ), 1);
    EXPECT_EQ(find(gate + "Center/BtnActive"), nullptr);
    ASSERT_EQ(replay->started.size(), 1u);
    EXPECT_EQ(replay->started[0]->getValue<int>("fightType"),
              features::battle::FightData::GuildBoss);
    EXPECT_FALSE(replay->started[0]->getValue<bool>("isReplay"));
    EXPECT_EQ(labelText(std::string(kWin) + "HitOrRound"), "Damage to the boss:3500(the boss stands)");
    EXPECT_EQ(guilds->boss(200)->curHp, 6500);
    EXPECT_EQ(labelText(boss + "RemainNum"), "Fights left: 2");
    EXPECT_EQ(labelText(boss + "HpBar/Label"), "6500/10000");

    // Back from the battle: the award boxes. Box 1 is closed; opening it shows its drops.
    const std::string boxes = kBoxes, rank = kRank;
    ASSERT_TRUE(runScript("waitidle UIRoot\ntap " + std::string(kWin) + "mask\n"));
    // The win popup closes a moment after the tap, on the panel manager's own count: the road
    // waits for it to be gone before it taps the boss popup under it.
    ASSERT_TRUE(frameUntil([] { return find(std::string(kWin) + "mask") == nullptr; }));
    ASSERT_TRUE(runScript("waitidle UIRoot\ntap " + boss + "ButtonAward\n"
                          "waitfor " + boxes + "BoxNum 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(module_guild::ID_GUILD_BOSS_BOX_LIST_REQ), 1);
    auto* award = dynamic_cast<features::guild::GuildBossAwardPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::guild::GuildBossAwardPopup::kPath));
    ASSERT_NE(award, nullptr);
    ASSERT_EQ(award->boxCount(), 12u);
    EXPECT_EQ(labelText(boxes + "BoxNum"), "Boxes you may open: 1");
    ASSERT_TRUE(runScript("tap " + boxes + "Boxes/Box0\n"
                          "waitfor UIRoot/PopupCanvas/GainPropPopup(Clone) 5\nwaitidle UIRoot\n"));
    EXPECT_TRUE(award->box(0)->isOpen);
    EXPECT_EQ(labelText(boxes + "BoxNum"), "Boxes you may open: 0");
    EXPECT_EQ(labelText(boxes + "Boxes/Box0/Opener"), "Road Walker");
    EXPECT_EQ(guilds->boss(200)->boxes[0].opener, "Road Walker");

    // The damage ranking lists the player with the damage dealt.
    ui::PanelManager::Instance().CloseAllPopups();
    frames(5);
    ui::PanelManager::Instance().ShowPopup(features::guild::GuildBossPopup::kPath);
    features::guild::GuildRequests::GuildDamageRankReq();
    ASSERT_TRUE(runScript("waitfor " + rank + "Slide/Rows/Row0 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(rank + "Slide/Rows/Row0/Name"), "Road Walker");
    EXPECT_EQ(labelText(rank + "Slide/Rows/Row0/Damage"), "3500");
    EXPECT_TRUE(server.failures().empty()) << (server.failures().empty() ? "" : server.failures().front());
    EXPECT_TRUE(gameWorld->refusals().empty());
}

}  // namespace
