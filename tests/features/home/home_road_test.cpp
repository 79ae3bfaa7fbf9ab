// The end of the main road against the test server: after the role base and the world
// information the home screen opens behind its 3D scene with the HUD's bars, its icons and its
// dots; the HUD follows the server's numerical notices; and every module key navigates (a
// module not in this build says so in the log).
#include <gtest/gtest.h>

#include "engine/services.h"
#include "features/activities/active_battle_popup.h"
#include "features/activities/award_popup.h"
#include "features/campaign/campaign_screens.h"
#include "features/equipment/tp_equip.h"
#include "features/growth/tp_xinji.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/register_items.h"
#include "features/jewels/tp_jewel.h"
#include "features/social/player_info_popup.h"
#include "features/team/register_team.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "../../app/app_fixture.h"
#include "assets/audio_manager.h"
#include "assets/scenes/main_scene_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "assets/scenes/scene_manager.h"
#include "config/config_loaders.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/error_config.h"
#include "config/game_config.h"
#include "config/module_unlock_config.h"
#include "core/register_components.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_res_config.h"
#include "engine/input.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "protocol/module_battle.pb.h"
#include "script/register.h"
#include "testing/server/scripts.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "gui/ui_root.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/ui_root_factory.h"
#include "features/home/base_ui_panel.h"
#include "features/activities/active_handlers.h"
#include "features/home/home_install.h"
#include "features/home/home_item_services.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/pack_tab_config.h"
#include "features/charge/charge_net.h"
#include "features/charge/player_energy_install.h"
#include "features/home/jump_to_module.h"
#include "gui/ui_camera.h"
#include "features/home/module_entries_install.h"
#include "features/home/main_menu_panel.h"
#include "features/home/menu_top_icons.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto_parse.h"
#include "features/events/holiday_data.h"
#include "features/social/player_settings_handlers.h"
#include "assets/switch_mnager.h"
#include "app/role_base_install.h"
#include "gui/event_listener.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_snowman.pb.h"
#include "features/equipment/equip_team.h"
#include "features/home/red_dot_manager.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/widget_tweens.h"
#include "screen_box.h"

namespace {

namespace fs = std::filesystem;
using features::home::BaseUIPanel;
using features::home::MainMenuPanel;

class Host : public engine::Behaviour {};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class HomeRoadTest : public apptest::AppTest {
protected:
    HomeRoadTest() {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("vermilion-home-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        const fs::path extra = folder / "assets" / "extraconfig";
        fs::create_directories(extra);
        const fs::path shipped = fs::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        for (const char* file : {"config_big_file.qmr", "db_index.txt", "fight_config.qmr"})
            fs::copy_file(shipped / file, extra / file);
        engine::FileSystem::setDataFolder(folder);
        loadTables();

        gui::registerComponents();
        script::registerScriptComponents();
        core::registerComponents();
        assets::registerAssetsComponents();
        ui::registerFrameworkComponents();
        ui::registerWidgetTweenComponents();
        features::home::registerHomeComponents();
        previousResources = engine::Resources::root();
        engine::Resources::setRoot(fs::path(VERMILION_CONTENT_DIR) / "resources");
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(readFile(fs::path(VERMILION_CONTENT_DIR) / "resources" / "language.txt"));
        uiRoot = ui::makeUiRoot();

        app::installSessionHandlers();
        features::home::installHome();
        // The VIP award notice is the charge feature's.
        features::charge::installChargeHandlers();
        features::activities::installActiveHandlers();  // the activity lists and the module
                                                        // switches
        features::home::MainMenuPanel::onInitialized() = [this](MainMenuPanel& home) {
            opened.push_back(home.gameObject()->name());
        };
    }
    ~HomeRoadTest() override {
        if (uiRoot) engine::destroyNow(uiRoot);
        engine::resetAllServices();
        engine::Resources::setRoot(previousResources);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The configuration store from the shipped package, with the loaders the home reads.
    void loadTables() {
        config::ConfigLoaders::Instance().setOrder({});
        auto* host = engine::GameObject::create("ConfigHost")->addComponent<Host>();
        config::DBProtoManager& store = config::DBProtoManager::Instance();
        host->startRoutine(store.StartReadKeyFile(), "config");
        for (int i = 0; i < 200 && store.loadState() == config::ConfigLoadState::Loading; ++i)
            world.step(1.0 / 30);
        ASSERT_TRUE(store.isLoaded()) << store.failureReason();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<config::GameConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        protos.setProto(std::make_shared<config::ErrorConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroExpConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);
    }

    // The sample role with two heroes in the team and a third one owned: the third team slot
    // is open at level 12, so the team dot lights.
    module_core::PBMsgRoleBaseInfoRes roleBase() {
        module_core::PBMsgRoleBaseInfoRes role = testserver::sampleRoleBase();
        module_hero::PBMsgAllHeroInfo* heroes = role.mutable_all_hero_info();
        for (int pos : {1, 2, 3}) {
            module_hero::PBHero* hero = heroes->mutable_hero_list()->add_hero();
            hero->set_pack_pos(pos);
            hero->mutable_base_info()->set_hero_id(1000 + pos);
            hero->mutable_base_info()->set_hero_level(5);
            if (pos == 3) continue;
            module_hero::PBHeroTeam* member = heroes->mutable_hero_team_list()->add_hero_team();
            member->set_team_pos(pos - 1);
            member->set_pack_pos(pos);
        }
        return role;
    }

    // Frames with network updates until pred holds.
    bool frameUntil(const std::function<bool()>& pred, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            net().socket().waitReadable(5);
            net().Update(1.0 / 30);
            world.step(1.0 / 30);
        }
        return pred();
    }

    // Logs in and waits for the home screen to set itself up.
    void enterHome() {
        server.awaitConnection()
            .send(module_core::ID_PLAYER_SESSION_NOTIFY, module_core::PBMsgPlayerSessionIDNotify{})
            .send(module_core::ID_ROLE_BASE_RES, roleBase())
            .send(module_battle::ID_S2C_SEND_WORLD_INFO, module_battle::PBMsgWorldInfo{})
            .hold()
            .send(module_core::ID_PLAYER_NUMERICAL_NOTIFY, numerical);
        connect();
        ASSERT_TRUE(frameUntil([this] { return !opened.empty(); })) << log.text();
        home = dynamic_cast<MainMenuPanel*>(
            ui::PanelManager::Instance().sceneEntry()->panelBase());
        ASSERT_NE(home, nullptr);
        hud = BaseUIPanel::Instance();
        ASSERT_NE(hud, nullptr);
    }

    module_core::PBMsgRoleNumericalValueNotify numerical = [] {
        module_core::PBMsgRoleNumericalValueNotify n;
        n.mutable_numerical()->set_silver(99999);
        n.mutable_numerical()->set_gold(1234567);
        n.mutable_numerical()->mutable_energy()->set_energy(40);
        n.mutable_numerical()->mutable_energy()->set_energy_max(60);
        return n;
    }();

    fs::path folder, previousResources;
    engine::GameObject* uiRoot = nullptr;
    std::vector<std::string> opened;
    MainMenuPanel* home = nullptr;
    BaseUIPanel* hud = nullptr;
};

TEST_F(HomeRoadTest, TheHomeScreenOpensAfterLoginWithItsBarsIconsAndDots) {
    enterHome();
    EXPECT_EQ(opened, std::vector<std::string>{"MainMenuPanel(Clone)"});
    EXPECT_EQ(ui::PanelManager::Instance().GetCurrentScenePath(), MainMenuPanel::kPath);
    EXPECT_EQ(assets::SceneManager::currentScene(), "map_zhuye_01");
    EXPECT_TRUE(home->initialized());

    // The heroines of the team stand on the pick-up layer's first two items.
    ASSERT_NE(home->sceneItems(), nullptr);
    EXPECT_EQ(home->sceneItems()->itemCount(), 6u);
    ASSERT_EQ(home->heroItems().size(), 2u);
    EXPECT_EQ(home->heroItems()[1]->GetUseData<features::home::HomeSceneHero>()->heroId, 1002);
    // The main heroine wears the lead's default dress and shows its picture; the other her own.
    auto picture = [this](size_t i) {
        auto* card = dynamic_cast<assets::SceneHeroItem*>(home->heroItems()[i].get());
        return card && card->item3D() ? card->item3D()->image() : std::string("-");
    };
    EXPECT_EQ(app::PlayerData::Instance().fashionId, 19001);
    EXPECT_EQ(picture(0), "textures/heros/fashion/fashion_19001");
    EXPECT_EQ(picture(1), "textures/heros/heroes/hero_1002");
    // The HUD holds the scene's camera, not the UI camera.
    ASSERT_NE(hud->sceneCamera(), nullptr);
    EXPECT_EQ(hud->sceneCamera()->gameObject()->name(), "ZhuyeCamera");

    // Both bars show the player.
    EXPECT_TRUE(hud->top->activeSelf());
    EXPECT_TRUE(hud->bottom->activeSelf());
    EXPECT_EQ(hud->textPlayerName->text(), "Lan Ruo");
    EXPECT_EQ(hud->textPlayerLevel->text(), "Lv.12");
    EXPECT_EQ(hud->textGold->text(), "880");
    // 125000 has more than five digits: shown in units of ten thousand.
    EXPECT_EQ(hud->textSilver->text(), "120k");

    // The six-icon row sits in six slots of the first icon's collider width (88), left of the
    // HUD's task icon.
    EXPECT_FLOAT_EQ(home->_btnHero->transform().localPosition().x, -275);
    EXPECT_FLOAT_EQ(home->_btnPalace->transform().localPosition().x, 165);

    // The open third slot with a spare hero lights the team dot; nothing else is due.
    EXPECT_TRUE(hud->dotState("team"));
    EXPECT_FALSE(hud->dotState("bag"));
    EXPECT_TRUE(
        features::home::RedDotManager::Instance().getStatusByTeam(2).mDicHeroInfos.at("canChange"));
    EXPECT_FALSE(home->mDotRight->activeSelf());
    EXPECT_FALSE(home->_btnEquip->findPath("Dot")->activeSelf());
}

TEST_F(HomeRoadTest, TheHudFollowsTheNumericalNotices) {
    enterHome();
    server.proceed();
    ASSERT_TRUE(frameUntil([this] { return hud->textSilver->text() == "99999"; })) << log.text();
    EXPECT_EQ(hud->textGold->text(), "1230k");
    EXPECT_EQ(hud->textPlayerTili->text(), "40/60");
    EXPECT_EQ(hud->textPlayerName->text(), "Lan Ruo");
}

TEST_F(HomeRoadTest, TheHudsVipFieldsFollowTheServersVipNotices) {
    enterHome();
    EXPECT_FALSE(hud->buttonVip->activeSelf()) << "closed until the module status says open";
    module_core::PBMsgModuleStatusNotify status;
    module_core::PBModuleStatus* vip = status.add_module_status();
    vip->set_module_type(12);
    vip->set_status(1);
    module_core::PBMsgVipAwardCountNotify awards;
    awards.set_vip_award_count(3);
    server.send(module_core::ID_S2C_MODULE_STATUS_NOTIFY, status)
        .send(module_core::ID_S2C_ROLE_VIP_AWARD_NOTIFY, awards);
    server.proceed();
    ASSERT_TRUE(frameUntil([this] { return hud->vipPoint->activeSelf(); })) << log.text();
    EXPECT_TRUE(hud->buttonVip->activeSelf());
    EXPECT_TRUE(app::PlayerData::Instance().isVipOpen);
    EXPECT_EQ(app::PlayerData::Instance().VipAwardNum, 3);
    EXPECT_TRUE(app::PlayerData::Instance().isChargeOpen) << "open until the server closes it";

    module_core::PBMsgModuleStatusNotify closed;
    module_core::PBModuleStatus* charge = closed.add_module_status();
    charge->set_module_type(14);
    charge->set_status(0);
    server.send(module_core::ID_S2C_MODULE_STATUS_NOTIFY, closed);
    server.proceed();
    ASSERT_TRUE(frameUntil([] { return !app::PlayerData::Instance().isChargeOpen; })) << log.text();
    EXPECT_TRUE(app::PlayerData::Instance().isVipOpen) << "a notice without the VIP module";
}

// The HUD's buy-stamina button runs the stamina entry the executable registers: the VIP
// stamina purchase information is asked for, without offering a bag item first.
TEST_F(HomeRoadTest, TheHudsBuyStaminaButtonAsksForTheStaminaPurchase) {
    features::home::installModuleEntries();
    features::charge::installPlayerEnergySlots();
    enterHome();
    server.proceed();
    ASSERT_TRUE(frameUntil([this] { return hud->textSilver->text() == "99999"; })) << log.text();
    const std::size_t before = server.frameCount();
    log.clear();
    ASSERT_TRUE(engine::tap(*hud->buttonEnergy));
    ASSERT_TRUE(frameUntil([&] { return server.frameCount() > before; })) << log.text();
    const testserver::ClientFrame sent = server.frames().back();
    EXPECT_EQ(static_cast<int>(sent.id), static_cast<int>(module_core::ID_VIP_BUY_INFO_REQ));
    EXPECT_FALSE(log.contains("not available")) << log.text();
}

// The activity list at login fills the activity registry: the home's online-gift icon and the
// HUD's shop dot (a free card draw) follow it.
TEST_F(HomeRoadTest, TheActivityListAtLoginReachesTheIconsAndTheDots) {
    enterHome();
    auto* icons = engine::World::current().findObjectOfType<features::home::MenuTopIcons>();
    ASSERT_NE(icons, nullptr);
    EXPECT_FALSE(icons->_onlineGift->activeSelf());
    module_core::PBMsgActiveListNotifyOnLogin login;
    module_core::PBActiveOpen* gift = login.mutable_active_list()->add_active_list();
    gift->set_active_id(40);
    gift->set_open(1);
    gift->add_param(1);
    module_core::PBActiveOpen* draw = login.mutable_active_list()->add_active_list();
    draw->set_active_id(25);
    draw->set_open(1);
    draw->set_red_point(1);
    server.send(module_core::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN, login);
    server.proceed();
    ASSERT_TRUE(frameUntil([icons] { return icons->_onlineGift->activeSelf(); })) << log.text();
    EXPECT_TRUE(hud->buttonShop->gameObject()->findPath("Dot")->activeSelf());
    EXPECT_EQ(features::activities::ActiveData::Instance().getActiveRedPoint(25), 1);
}

// The online-gift icon asks for the online gift (0: open its screen with the reply) instead of
// opening a screen itself; the holiday icon asks for the information of the event whose layout
// is open now, in the layouts' order, and for nothing while none is.
TEST_F(HomeRoadTest, TheOnlineGiftAndHolidayIconsSendTheirInformationRequests) {
    enterHome();
    server.proceed();
    auto* icons = engine::World::current().findObjectOfType<features::home::MenuTopIcons>();
    ASSERT_NE(icons, nullptr);
    module_core::PBMsgActiveListNotifyOnLogin login;
    module_core::PBActiveOpen* gift = login.mutable_active_list()->add_active_list();
    gift->set_active_id(40);
    gift->set_open(1);
    gift->add_param(1);
    server.send(module_core::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN, login);
    ASSERT_TRUE(frameUntil([icons] { return icons->_onlineGift->activeSelf(); })) << log.text();

    // What the client sends after `before` frames, as ids.
    auto sentSince = [this](std::size_t before) {
        std::vector<int> ids;
        const std::vector<testserver::ClientFrame> frames = server.frames();
        for (std::size_t i = before; i < frames.size(); ++i) ids.push_back(static_cast<int>(frames[i].id));
        return ids;
    };
    std::size_t before = server.frameCount();
    ASSERT_TRUE(engine::tap(*icons->_onlineGift));
    ASSERT_TRUE(frameUntil([&] { return server.frameCount() > before; })) << log.text();
    EXPECT_EQ(sentSince(before), std::vector<int>{module_active::ID_C2S_ONLINE_AWARD_INFO_REQ});
    auto asked = server.frames().back().as<module_active::PBMsgOnlineAwardInfoReq>();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->client_param(), 0);
    EXPECT_FALSE(log.contains("not available")) << log.text();

    // The layouts list the dumpling event first; the activity registry says which is open.
    auto& definitions =
        features::activities::ActiveProtoParse::Instance().mActiveConfigs.ActiveConfigList;
    definitions = {};
    definitions.resize(2);
    definitions[0].ActiveId = 71;
    definitions[1].ActiveId = 60;
    // The list notice opens the events; the home's holiday object shows with an open one.
    auto holiday = [&](int snowmanOpen, int dumplingOpen) {
        module_core::PBMsgActiveListNotify list;
        for (auto [id, open] : {std::pair{60, snowmanOpen}, std::pair{71, dumplingOpen}}) {
            module_core::PBActiveOpen* cell = list.add_active_list();
            cell->set_active_id(id);
            cell->set_open(open);
        }
        server.send(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, list);
        const bool shown = snowmanOpen > 0 || dumplingOpen > 0;
        EXPECT_TRUE(frameUntil([&] { return icons->_snoman->activeInHierarchy() == shown; })) << log.text();
    };
    // A real touch on the icon where the home lays it out.
    auto tapHoliday = [&] {
        before = server.frameCount();
        if (!engine::tap(*icons->_snoman)) return std::vector<int>{-1};
        frameUntil([&] { return server.frameCount() > before; }, 20);
        return sentSince(before);
    };
    holiday(1, 0);
    EXPECT_EQ(tapHoliday(), std::vector<int>{module_snowman::ID_C2S_SNOWMAN_INFO_REQ});
    holiday(0, 1);
    EXPECT_EQ(tapHoliday(), std::vector<int>{module_dumpling::ID_C2S_DUMPLING_INFO_REQ});
    holiday(1, 1);
    EXPECT_EQ(tapHoliday(), std::vector<int>{module_dumpling::ID_C2S_DUMPLING_INFO_REQ})
        << "the first open layout in the layouts' order";
    holiday(0, 0);
    const std::vector<int> none = tapHoliday();
    EXPECT_TRUE(none.empty() || none == std::vector<int>{-1}) << "no icon to touch";
}

// The server's answers to the visibility settings set the user's switches: the VIP level and
// the title follow "param" (1: shown); a reply of an unknown settings type changes nothing.
TEST_F(HomeRoadTest, ThePlayerSettingsReplySetsTheVisibilitySwitches) {
    app::installAppSlots();
    features::social::installPlayerSettingsHandlers();
    enterHome();
    server.proceed();
    assets::SwitchMnager& switches = assets::SwitchMnager::Instance();
    ASSERT_TRUE(frameUntil([this] { return hud->textSilver->text() == "99999"; })) << log.text();
    // The role base's values: the title shown, the VIP level hidden.
    EXPECT_FALSE(switches.IsShowVIP());
    EXPECT_TRUE(switches.IsShowTitle());
    auto reply = [](int type, int param) {
        module_core::PBMsgPlayerSettingsRes res;
        res.set_settings_type(type);
        res.set_param(param);
        return res;
    };
    server.send(module_core::ID_S2C_PLAYER_SETTINGS_RES, reply(1, 1))
        .send(module_core::ID_S2C_PLAYER_SETTINGS_RES, reply(2, 0));
    ASSERT_TRUE(frameUntil([&] { return switches.IsShowVIP() && !switches.IsShowTitle(); }))
        << log.text();
    server.send(module_core::ID_S2C_PLAYER_SETTINGS_RES, reply(7, 0));
    ASSERT_TRUE(frameUntil([this] { return log.contains("unknown settings type 7"); })) << log.text();
    EXPECT_TRUE(switches.IsShowVIP());
    EXPECT_FALSE(switches.IsShowTitle());
    server.send(module_core::ID_S2C_PLAYER_SETTINGS_RES, reply(1, 0));
    ASSERT_TRUE(frameUntil([&] { return !switches.IsShowVIP(); })) << log.text();
}

// The role base made the equipment team; a wear reply changes what the slot wears.
TEST_F(HomeRoadTest, AWearReplyChangesTheEquipmentTeam) {
    enterHome();
    ASSERT_NE(features::equipment::currentEquipTeam(), nullptr);
    module_hero::PBMsgWearEquipRes reply;
    module_hero::PBTeamProps* props = reply.add_team_props_list();
    props->set_team_pos(0);
    props->mutable_hero_props()->set_props_index(3);
    props->mutable_hero_props()->set_props_pos(77);
    server.send(module_hero::ID_WEAR_EQUIP_RES, reply);
    server.proceed();
    ASSERT_TRUE(frameUntil([] {
        return features::equipment::currentEquipTeam() &&
               features::equipment::currentEquipTeam()->getEquipPackPosAtTeamPos(0, 3) == 77;
    })) << log.text();
    EXPECT_EQ(features::equipment::currentEquipTeam()->getEquipTeamPosAtPackPos(77), 0);
}

TEST_F(HomeRoadTest, EveryModuleKeyNavigates) {
    enterHome();
    log.clear();
    // The campaign, the bag, the roster and the hero team are in the build: their keys have
    // their own test below; the mailbox's is the social features' (tests/features/social), the
    // award hub's and the online gift's screens are tested with the activities.
    const std::set<std::string> built = {"MODULE_FIGHT",   "MODULE_BAG",      "MODULE_PARTNER",
                                         "MODULE_JEWEL",   "MODULE_HEROTEAM", "MODULE_UPGRADE",
                                         "MODULE_PLAYERINFO", "MODULE_MAIL",  "MODULE_NEIWUFU",
                                         "MODULE_YUSHANFANG", "MODULE_WHEREGO", "MODULE_LEVELAWARD",
                                         "MODULE_ONLINEGIFT"};
    for (const std::string& key : features::home::JumpToModuleClass::keys()) {
        if (!built.count(key))
            features::home::JumpToModuleClass::JumpTo(key, core::Bundle::create());
    }
    // The modules that answer through the server got their requests, in table order.
    const std::vector<int> requests = {1281, 12033, 2561, 2576, 1048, 11009, 10241, 13393};
    ASSERT_TRUE(frameUntil([&] { return server.frameCount() >= requests.size(); }));
    std::vector<int> got;
    for (const testserver::ClientFrame& frame : server.frames()) got.push_back(static_cast<int>(frame.id));
    EXPECT_EQ(got, requests);
    // The screens and entries not in this build each say so, once.
    for (const char* key : {"MODULE_CHAT", "MODULE_HOUGONG", "MODULE_TASK"}) {
        EXPECT_EQ(log.count(std::string(key) + ": the module is not available"), 1) << key;
    }
    // The unavailable modules show their toasts; the home screen stays.
    EXPECT_EQ(ui::ToastManager::Instance().toasts().size(), 3u);
    EXPECT_EQ(ui::PanelManager::Instance().GetCurrentScenePath(), MainMenuPanel::kPath);
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "")) << log.text();
}

TEST_F(HomeRoadTest, TheKeysOfBuiltModulesOpenTheirScreens) {
    features::campaign::registerCampaignComponents();
    features::items::registerItemsComponents();
    features::heroes::registerHeroesComponents();
    enterHome();
    log.clear();
    features::home::JumpToModuleClass::JumpTo("MODULE_FIGHT", core::Bundle::create());
    // The picker waits for the campaign's answers before it shows; the change has begun.
    EXPECT_TRUE(log.contains("sceneid : panels/HeDengPanel")) << log.text();
    features::home::JumpToModuleClass::JumpTo("MODULE_BAG", core::Bundle::create());
    EXPECT_EQ(ui::PanelManager::Instance().mCurPopupPath(), "panels/PackPopup");
    features::home::JumpToModuleClass::JumpTo("MODULE_PARTNER", core::Bundle::create());
    EXPECT_EQ(ui::PanelManager::Instance().mCurPopupPath(), "panels/partner/PartnerPopup");
    features::team::registerTeamComponents();
    features::growth::registerGrowthTeamViews();
    features::equipment::registerEquipmentTeamViews();
    features::jewels::registerJewelTeamViews();
    for (const char* key : {"MODULE_HEROTEAM", "MODULE_JEWEL", "MODULE_UPGRADE"}) {
        features::home::JumpToModuleClass::JumpTo(key, core::Bundle::create());
        EXPECT_EQ(ui::PanelManager::Instance().mCurPopupPath(), "panels/HeroTeamPopup") << key;
    }
    features::social::registerProfileComponents();
    features::home::JumpToModuleClass::JumpTo("MODULE_PLAYERINFO", core::Bundle::create());
    EXPECT_EQ(ui::PanelManager::Instance().mCurPopupPath(), "panels/PlayerInfoPopup");
    // The activity battles open their hub on the activity's page (a page not in the build
    // leaves the hub empty).
    features::activities::registerActiveBattleHub();
    for (const char* key : {"MODULE_NEIWUFU", "MODULE_YUSHANFANG", "MODULE_WHEREGO"}) {
        features::home::JumpToModuleClass::JumpTo(key, core::Bundle::create());
        EXPECT_EQ(ui::PanelManager::Instance().mCurPopupPath(), "panels/ActiveBattlePopup") << key;
    }
    // The level awards open the award hub.
    features::activities::registerAwardHub();
    features::home::JumpToModuleClass::JumpTo("MODULE_LEVELAWARD", core::Bundle::create());
    EXPECT_EQ(ui::PanelManager::Instance().mCurPopupPath(), "panels/AwardPopup");
    EXPECT_FALSE(log.contains("the module is not available")) << log.text();
}

// On the client's own screen the HUD's bars lie on the screen, and its team and bag buttons,
// tapped where they are drawn, reach their popups through hit testing.
TEST_F(HomeRoadTest, TheHudsTeamAndBagButtonsOpenTheirPopupsWhenTapped) {
    world.setScreenSize(640, 960);
    features::campaign::registerCampaignComponents();
    features::items::registerItemsComponents();
    features::heroes::registerHeroesComponents();
    features::team::registerTeamComponents();
    features::growth::registerGrowthTeamViews();
    features::equipment::registerEquipmentTeamViews();
    features::jewels::registerJewelTeamViews();
    enterHome();
    for (engine::GameObject* offset : {hud->topOffset.get(), hud->bottomOffset.get()}) {
        const hometest::ScreenBox box =
            hometest::screenBox(*offset->findPath("Bg")->getComponent<gui::UIWidget>());
        ASSERT_TRUE(box.valid);
        EXPECT_GE(box.bottom, -0.5f) << offset->path();
        EXPECT_LE(box.top, 960.5f) << offset->path();
        EXPECT_GE(box.left, -0.5f) << offset->path();
        EXPECT_LE(box.right, 640.5f) << offset->path();
    }
    ui::PanelManager& panels = ui::PanelManager::Instance();
    log.clear();
    ASSERT_TRUE(engine::tap(*hud->buttonTeam->gameObject()));
    EXPECT_TRUE(frameUntil([&] { return panels.mCurPopupPath() == "panels/HeroTeamPopup"; }, 60))
        << log.text();
    panels.CloseAllPopups();
    ASSERT_TRUE(frameUntil([&] { return panels.mCurPopupPath() == MainMenuPanel::kPath; }, 60))
        << panels.mCurPopupPath();
    ASSERT_TRUE(engine::tap(*hud->buttonBag->gameObject()));
    EXPECT_TRUE(frameUntil([&] { return panels.mCurPopupPath() == "panels/PackPopup"; }, 60))
        << log.text();
}

// The icon row's palace button takes a touch at its own place: the HUD's task icon, on a panel in
// front, stands beside it, not over it.
TEST_F(HomeRoadTest, ATouchOnThePalaceButtonEntersThePalaceNotTheTasks) {
    world.setScreenSize(640, 960);
    enterHome();
    std::vector<std::string> popups;
    features::home::navigationActions().screenExists = [](const std::string&) { return true; };
    features::home::navigationActions().showPopup = [&](const std::string& path, core::BundlePtr) {
        popups.push_back(path);
    };
    int palace = 0, task = 0;
    features::home::ModuleEntries::set("palace", [&](core::BundlePtr) { ++palace; });
    features::home::ModuleEntries::set("task", [&](core::BundlePtr) { ++task; });
    gui::UICamera* ui = gui::UICamera::mainCamera();
    ASSERT_TRUE(ui && ui->cachedCamera());
    engine::Input& input = engine::Input::of(world);
    auto touch = [&](engine::GameObject& target) {
        const engine::Vec3 p = ui->cachedCamera()->worldToScreenPoint(target.transform().position());
        input.touchDown(0, {p.x, p.y});
        input.frameBreak();
        input.touchUp(0, {p.x, p.y});
        input.frameBreak();
        return frameUntil([&] { return palace + task > 0 || !popups.empty(); }, 10);
    };
    ASSERT_TRUE(touch(*home->_btnPalace)) << log.text();
    EXPECT_EQ(palace, 1);
    EXPECT_EQ(task, 0);
    EXPECT_EQ(popups, std::vector<std::string>{}) << "the task popup stays closed";
}

// The home scene takes touches through its touch surface on the shipped template: a touch
// where a heroine stands goes through the UI camera to the surface and from there, through the
// scene camera, to her item; a slide to the left brings the next heroine in front, and the
// buttons that act on the heroine shown aim at her.
TEST_F(HomeRoadTest, TouchesOnTheSceneReachTheHeroinesAndASlideMovesBetweenThem) {
    world.setScreenSize(640, 960);
    enterHome();
    std::vector<std::string> popups;
    features::home::navigationActions().screenExists = [](const std::string&) { return true; };
    features::home::navigationActions().showPopup = [&](const std::string& path,
                                                        core::BundlePtr b) {
        std::string line = path;
        for (const char* key : {"type", "teamPos"})
            if (b && b->contains(key))
                line += std::string(" ") + key + "=" + std::to_string(b->getValue<int>(key));
        popups.push_back(line);
    };
    engine::Camera* camera = hud->sceneCamera();
    ASSERT_NE(camera, nullptr);
    engine::Input& input = engine::Input::of(world);
    // Where the upper body of the heroine at a team position is drawn.
    auto standing = [&](int index) {
        assets::ScenePickUpItem* item = home->sceneItems()->GetItem(index);
        engine::Vec3 at = item->collider()->worldCenter();
        at.y += 0.9f;
        const engine::Vec3 p = camera->worldToScreenPoint(at);
        return engine::Vec2{p.x, p.y};
    };
    auto touch = [&](engine::Vec2 at) {
        const std::size_t before = popups.size();
        input.touchDown(0, at);
        input.frameBreak();
        input.touchUp(0, at);
        input.frameBreak();
        return frameUntil([&] { return popups.size() > before; }, 10);
    };

    // The first heroine stands in front: touched, she opens the team at her position.
    ASSERT_TRUE(touch(standing(0))) << log.text();
    EXPECT_EQ(popups.back(), "panels/HeroTeamPopup teamPos=0");
    // The sky above her holds nothing to pick.
    EXPECT_FALSE(touch({320, 940}));

    // A slide of 120 pixels to the left brings the second heroine in front.
    const engine::Vec2 from{320, 600};
    input.touchDown(0, from);
    for (int i = 1; i <= 6; ++i) {
        input.frameBreak();
        input.touchMove(0, from + engine::Vec2{-20.0f * static_cast<float>(i), 0});
    }
    input.frameBreak();
    input.touchUp(0, from + engine::Vec2{-120, 0});
    input.frameBreak();
    ASSERT_TRUE(frameUntil([this] { return home->mCurIndex == 1; }, 30)) << log.text();
    EXPECT_TRUE(popups.size() == 1u) << "a slide is no tap";
    EXPECT_NEAR(camera->transform().position().x, 6.0f, 1e-4);

    ASSERT_TRUE(touch(standing(1))) << log.text();
    EXPECT_EQ(popups.back(), "panels/HeroTeamPopup teamPos=1");
    ASSERT_TRUE(engine::tap(*home->_btnBaoshi));
    ASSERT_TRUE(frameUntil([&] { return popups.size() == 3u; }, 10));
    EXPECT_EQ(popups.back(), "panels/HeroTeamPopup type=3 teamPos=1");
    EXPECT_EQ(home->petSoundName(), "wj_640") << "no pet at the heroine in front";

    // The team holds two heroines: a slide further left snaps back to the second.
    input.touchDown(0, from);
    input.frameBreak();
    input.touchMove(0, from + engine::Vec2{-120, 0});
    input.frameBreak();
    input.touchUp(0, from + engine::Vec2{-120, 0});
    input.frameBreak();
    frameUntil([] { return false; }, 15);
    EXPECT_EQ(home->mCurIndex, 1);
    EXPECT_NEAR(camera->transform().position().x, 6.0f, 1e-4);
}

}  // namespace

// The bag screen's money cells are the home's currency cells: they show the player's silver and
// gold when the bag opens, and follow a numerical notice while it is open.
TEST_F(HomeRoadTest, TheBagsMoneyCellsShowThePlayersSilverAndGold) {
    struct ServicesReset {
        ~ServicesReset() { features::items::resetItemsServices(); }
    } reset;
    features::items::registerItemsComponents();
    config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                              true);
    config::ProtoManager::Instance().setProto(std::make_shared<features::items::PackTabConfig>(),
                                              true);
    features::home::installHomeItemServices();
    enterHome();
    ASSERT_TRUE(engine::tap(*hud->buttonBag->gameObject()));
    ASSERT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().mCurPopupPath() == "panels/PackPopup";
    }, 60)) << log.text();
    const auto cell = [](const char* name) -> std::string {
        engine::GameObject* go = engine::GameObject::find(
            std::string("UIRoot/PopupCanvas/PackPopup(Clone)/offset/") + name + "/Num");
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<no cell>";
    };
    EXPECT_TRUE(frameUntil([&] { return cell("Jinbi") == core::LanguageUtil::CompressNumber(125000); },
                           5))
        << cell("Jinbi");
    EXPECT_EQ(cell("Gold"), core::LanguageUtil::CompressNumber(880));

    server.proceed();  // silver 99999, gold 1234567
    ASSERT_TRUE(frameUntil([&] { return cell("Jinbi") == "99999"; })) << log.text();
    EXPECT_EQ(cell("Gold"), "1230k");
    // A currency's icon is its item record's small icon.
    EXPECT_EQ(features::items::itemsServices().currencyIcon(10001), "items/silver_small");
}
