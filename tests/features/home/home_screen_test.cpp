// The home screen from its shipped template over its 3D scene: its message table, its buttons
// and their bundles, the heroines on the scene items and a fashion change, and a second opening
// that keeps one pick-up layer.
#include <gtest/gtest.h>

#include <array>

#include "app/player_data.h"

#include "features/home/jump_to_module.h"

#include "protocol/module_core.pb.h"

#include "features/activities/active_data.h"

#include "assets/scenes/main_scene_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "core/msg_id.h"
#include "gui/event_listener.h"
#include "gui/texture_widget.h"
#include "home_screens_fixture.h"
#include "protocol/module_hero.pb.h"
#include "features/home/home_least_forms.h"
#include "features/home/main_menu_panel.h"
#include "features/home/menu_top_icons.h"
#include "gui/sprite.h"
#include "testing/client/label_layout.h"
#include "ui/widgets/button_base.h"

namespace {

using core::MsgID;
using features::home::MainMenuPanel;

class HomeScreenTest : public hometest::HomeScreensTest {
protected:
    HomeScreenTest() {
        features::home::NavigationActions& a = features::home::navigationActions();
        a.screenExists = [](const std::string&) { return true; };
        a.showPopup = [this](const std::string& path, core::BundlePtr b) {
            std::string line = path;
            for (const char* key : {"type", "teamPos", "teampos"})
                if (b && b->contains(key)) line += std::string(" ") + key + "=" + std::to_string(b->getValue<int>(key));
            popups.push_back(line);
        };
        a.showToast = [this](const std::string& text, float) { toasts.push_back(text); };
    }

    // Two heroes in the team, the main heroine at pack position 1.
    void teamOfTwo() {
        app::PlayerData& p = app::PlayerData::Instance();
        module_hero::PBHeroTeamList list;
        for (int pos : {1, 2}) {
            module_hero::PBHero hero;
            hero.set_pack_pos(pos);
            hero.mutable_base_info()->set_hero_id(1000 + pos);
            p.heroPackage.emplace(pos, hero);
            module_hero::PBHeroTeam* member = list.add_hero_team();
            member->set_team_pos(pos - 1);
            member->set_pack_pos(pos);
        }
        p.heroTeam = std::make_unique<app::hero_data::HeroTeam>(list);
        p.fashionId = 7;
    }

    MainMenuPanel& open() {
        ui::PanelManager::Instance().ChangePanel(MainMenuPanel::kPath);
        for (int i = 0; i < 120 && !current(); ++i) frames(1);
        EXPECT_NE(current(), nullptr) << log.text();
        return *current();
    }
    MainMenuPanel* current() {
        auto& entry = ui::PanelManager::Instance().sceneEntry();
        auto* home = entry ? dynamic_cast<MainMenuPanel*>(entry->panelBase()) : nullptr;
        return home && home->initialized() ? home : nullptr;
    }
    static bool active(engine::GameObject* button, const char* dot) {
        engine::GameObject* go = button->findPath(dot);
        return go && go->activeSelf();
    }
    static float scale(engine::GameObject* button, const char* dot) {
        return button->findPath(dot)->transform().localScale().x;
    }

    std::vector<std::string> popups;
    std::vector<std::string> toasts;
};

TEST_F(HomeScreenTest, OpensBehindItsSceneAndShowsTheBars) {
    MainMenuPanel& home = open();
    EXPECT_EQ(assets::SceneManager::currentScene(), "map_zhuye_01");
    ASSERT_NE(features::home::BaseUIPanel::Instance(), nullptr);
    EXPECT_TRUE(features::home::BaseUIPanel::Instance()->top->activeSelf());
    EXPECT_TRUE(features::home::BaseUIPanel::Instance()->bottom->activeSelf());
    // Without pet data the pet button is hidden; without a team no heroine stands.
    EXPECT_FALSE(home._btnPet->activeSelf());
    EXPECT_TRUE(home.heroItems().empty());
    // The rotating menu stands in the scene, its middle buildings facing the camera.
    frames(1);
    EXPECT_NE(features::home::describeHome(home).find(
                  "home: 3D menu turned 0 of -90..90, buildings ArmyGroup 0.00 Hotel 0.40 Bag 1.00 "
                  "Equip 1.00 Mail 1.00 Altar 0.40 Auction 0.00, mail tag off, mall tag off\n"),
              std::string::npos)
        << features::home::describeHome(home);
}

// The template's top icons are set up by the screen's MENU_TOP_INI: the first-charge icon (the
// player state keeps charging open until the server closes it) and the award hub take the first
// two slots of the first row (seven-day and online gift hidden), and the stage-award notice was
// cloned from the notice template with its tutorial key.
TEST_F(HomeScreenTest, TopIconsAreSetUpWhenTheScreenOpens) {
    MainMenuPanel& home = open();
    auto* icons = home.gameObject()
                      ->findPath("Top/Offset/MenuTop")
                      ->getComponent<features::home::MenuTopIcons>();
    ASSERT_NE(icons, nullptr);
    EXPECT_TRUE(icons->_firstCharge->activeSelf());
    EXPECT_FLOAT_EQ(icons->_firstCharge->transform().localPosition().x, 570);
    EXPECT_FLOAT_EQ(icons->_levelAward->transform().localPosition().x, 490);
    EXPECT_FLOAT_EQ(icons->_ranks->transform().localPosition().x, 410);
    ASSERT_NE(icons->unGetStageAwardItem(), nullptr);
    EXPECT_FALSE(icons->unGetStageAwardItem()->activeSelf());
    EXPECT_NE(ui::ButtonBase::GetBtn("mainmenu_unGetStageAwardNotify"), nullptr);
}

// The home under its HUD on the 640 x 960 screen: every text drawn on the screen and clear of
// every other, the top icons below the HUD's top bar, the row of feature buttons with its labels
// above the bottom bar, and the timed activity icon whole on the screen.
TEST_F(HomeScreenTest, NoTextCoversAnotherOrLeavesTheScreen) {
    app::PlayerData::Instance().isChargeOpen = true;
    MainMenuPanel& home = open();
    engine::GameObject* root = home.gameObject()->findPath("Top/Offset/MenuTop/ActivityIconRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(engine::Templates::instantiate("panels/activeIcons/WorldBoss", root), nullptr);
    frames(2);
    const engine::Transform& screen = uiRoot->transform();
    auto rect = [&screen](const gui::UIWidget& w) {
        const gui::Corners c = w.worldCorners();
        const engine::Vec3 low = screen.inverseTransformPoint(c[0]), high = screen.inverseTransformPoint(c[2]);
        return std::array<float, 4>{low.x, low.y, high.x, high.y};  // left, bottom, right, top
    };
    const std::vector<testclient::DrawnText> texts = testclient::drawnTexts(*uiRoot);
    ASSERT_GT(texts.size(), 20u);
    for (const testclient::DrawnText& t : texts)
        EXPECT_TRUE(testclient::withinX(t, -320, 320)) << t.path << " '" << t.text << "' leaves the screen";
    EXPECT_EQ(testclient::overlappingTexts(*uiRoot), std::vector<std::string>{});

    features::home::BaseUIPanel* hud = features::home::BaseUIPanel::Instance();
    ASSERT_NE(hud, nullptr);
    const auto topBar = rect(*hud->top->findPath("Offset/Bg")->getComponent<gui::UIWidget>());
    const auto bottomBar = rect(*hud->bottom->findPath("Offset/Bg")->getComponent<gui::UIWidget>());
    for (const char* icon : {"FirstCharge", "LevelAward", "Ranks"}) {
        engine::GameObject* go = home.gameObject()->findPath(std::string("Top/Offset/MenuTop/") + icon);
        ASSERT_TRUE(go && go->activeInHierarchy()) << icon;
        EXPECT_LE(rect(*go->getComponent<gui::UIWidget>())[3], topBar[1]) << icon << " hides under the top bar";
    }
    for (const testclient::DrawnText& t : testclient::drawnTexts(*home.gameObject()->findPath("Buttons")))
        EXPECT_GE(t.bottom, bottomBar[3]) << t.path << " under the bottom bar";
    // The HUD's task icon stands clear of the row's buttons.
    const auto task = rect(*hud->bottom->findPath("Offset/ButtonTask")->getComponent<gui::UIWidget>());
    for (const auto& button : home.gameObject()->findPath("Buttons")->children()) {
        if (!button->activeInHierarchy()) continue;
        const auto b = rect(*button->getComponent<gui::UIWidget>());
        EXPECT_TRUE(b[2] <= task[0] || task[2] <= b[0] || b[3] <= task[1] || task[3] <= b[1]) << button->name();
    }
}

TEST_F(HomeScreenTest, MessagesDriveTheDots) {
    MainMenuPanel& home = open();
    send(MsgID::MAINMENU_HEROS_DOT, bundleOf<bool>({{"mainmenu", true}}));
    EXPECT_EQ(scale(home._btnHero.get(), "RedDot"), 1.0f);
    send(MsgID::MAINMENU_HEROS_DOT, bundleOf<bool>({{"mainmenu", false}}));
    EXPECT_EQ(scale(home._btnHero.get(), "RedDot"), 0.0f);

    // Friends: type 1 only lights, type 0 sets; the collective dot follows.
    auto friendDot = [&](int type, bool on) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("DotType", type);
        b->setValue("mainmenu", on);
        send(MsgID::MAINMENU_FRIEND_DOT, b);
    };
    friendDot(1, true);
    EXPECT_TRUE(active(home._btnFriend.get(), "RedDot"));
    EXPECT_TRUE(home.mDotRight->activeSelf());
    friendDot(1, false);
    EXPECT_TRUE(active(home._btnFriend.get(), "RedDot")) << "type 1 leaves a lit dot lit";
    friendDot(0, false);
    EXPECT_FALSE(active(home._btnFriend.get(), "RedDot"));
    EXPECT_FALSE(home.mDotRight->activeSelf());

    // Guild: either flag lights; a message with only the other key keeps it.
    send(MsgID::GUILD_BOSS_AWARD_DOT, bundleOf<bool>({{"guildAward", true}}));
    EXPECT_EQ(scale(home._btnGuild.get(), "RedDot"), 1.0f);
    send(MsgID::GUILD_BOSS_FITHT_NUM_DOT, bundleOf<bool>({{"guildFightNum", false}}));
    EXPECT_EQ(scale(home._btnGuild.get(), "RedDot"), 1.0f);
    EXPECT_FALSE(home.mDotRight->activeSelf()) << "guild dots are not in the collective dot";

    // Mail: the message and the mail count.
    send(MsgID::MAINMENU_MAIL_DOT, bundleOf<bool>({{"mainmenu", true}}));
    EXPECT_TRUE(home.mDotRight->activeSelf());
    app::PlayerData::Instance().mUnreadMail = 0;
    send(MsgID::MAIL_REFRESH_TAG);
    EXPECT_FALSE(home.mDotRight->activeSelf());
    EXPECT_FALSE(active(home.m_BtnMail.get(), "RedDot"));

    send(MsgID::PALACE_SHOW_RED_DOT, bundleOf<bool>({{"active", true}}));
    EXPECT_TRUE(active(home._btnPalace.get(), "Dot"));

    // The snowman shows with the dumpling background and its own dot.
    engine::GameObject* snow = home.gameObject()->findPath("Top/Offset/ChristmasSnowman");
    ASSERT_NE(snow, nullptr);
    send(MsgID::SNOWMAN_RED_DOT, bundleOf<bool>({{"isopen", true}, {"isJiaozi", true}, {"reddot", true}}));
    EXPECT_TRUE(snow->activeSelf());
    EXPECT_FALSE(snow->findPath("Background")->activeSelf());
    EXPECT_TRUE(snow->findPath("Background_jiaozi")->activeSelf());
    EXPECT_TRUE(snow->findPath("reddot")->activeSelf());
}

TEST_F(HomeScreenTest, ButtonsOpenTheirScreensWithTheirBundles) {
    MainMenuPanel& home = open();
    home.OnChangeHero(3);
    auto tap = [](engine::GameObject* go) { gui::UIEventListener::Get(*go)->onClick(); };
    tap(home._btnBaoshi.get());
    tap(home._btnEquip.get());
    tap(home._btnXinji.get());
    tap(home._btnHero.get());
    // Below the unlock levels (no unlock table: level 100) friends do nothing, and the guild
    // shows the error table's text, which is missing here: no toast.
    tap(home._btnFriend.get());
    tap(home._btnGuild.get());
    tap(home._btnZhenBao.get());
    // The jewel tab opens at the heroine in front, under the key the popup reads.
    EXPECT_EQ(popups, (std::vector<std::string>{"panels/HeroTeamPopup type=3 teamPos=3",
                                                "panels/HeroTeamPopup type=2 teamPos=0",
                                                "panels/HeroTeamPopup type=4 teamPos=0",
                                                "panels/partner/PartnerPopup"}));
    EXPECT_EQ(toasts, std::vector<std::string>{"Awakening opens at level 100"});
}

TEST_F(HomeScreenTest, HeroinesStandOnTheSceneItemsAndFollowTheFashion) {
    teamOfTwo();
    MainMenuPanel& home = open();
    ASSERT_EQ(home.heroItems().size(), 2u);
    const auto* lead = home.heroItems()[0]->GetUseData<features::home::HomeSceneHero>();
    EXPECT_EQ(lead->heroId, 1001);
    EXPECT_EQ(lead->fashionId, 7);
    EXPECT_EQ(home.heroItems()[1]->GetUseData<features::home::HomeSceneHero>()->heroId, 1002);
    // Each stands on its scene item as a hero card.
    auto* card = dynamic_cast<assets::SceneHeroItem*>(home.heroItems()[1].get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->heroId(), 1002);
    // A fashion change redraws the main heroine although her id is unchanged.
    app::PlayerData::Instance().fashionId = 9;
    send(MsgID::Fashion_Synchronize);
    EXPECT_EQ(home.heroItems()[0]->GetUseData<features::home::HomeSceneHero>()->fashionId, 9);
    // A team entry without hero data stops the placing there.
    app::PlayerData::Instance().heroPackage.erase(2);
    send(MsgID::UPDATE_HERO_TEAM);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Can not find the hero at heroPos : 2"));
    EXPECT_EQ(home.heroItems().size(), 1u);
}

// Screens over the home hide the heroines' pictures and show them again; a message without
// the key changes nothing.
TEST_F(HomeScreenTest, TheTexturesMessageHidesAndShowsEveryHeroinesPicture) {
    teamOfTwo();
    MainMenuPanel& home = open();
    ASSERT_EQ(home.heroItems().size(), 2u);
    auto shown = [&home] {
        std::vector<bool> out;
        for (const auto& item : home.heroItems()) {
            auto* hero = dynamic_cast<assets::SceneHeroItem*>(item.get());
            gui::UITexture* picture = hero && hero->item3D() ? hero->item3D()->cardTexture() : nullptr;
            out.push_back(picture && picture->gameObject()->activeSelf());
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
    send(MsgID::MAINMENU_HERO_TEXTURES_STATUS, bundleOf<bool>({{"status", false}}));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
    send(MsgID::MAINMENU_HERO_TEXTURES_STATUS, bundleOf<bool>({{"other", true}}));
    send(MsgID::MAINMENU_HERO_TEXTURES_STATUS);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
    send(MsgID::MAINMENU_HERO_TEXTURES_STATUS, bundleOf<bool>({{"status", true}}));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
}

TEST_F(HomeScreenTest, ReturningHomeKeepsOnePickUpLayer) {
    teamOfTwo();
    open();
    // The home scene is current already: a second opening is called back at once.
    ui::PanelManager::Instance().ChangePanel(MainMenuPanel::kPath);
    frames(30);
    int layers = 0;
    for (engine::GameObject* root : world.roots())
        if (root->getComponent<assets::MainSceneManager>() && !root->isDestroyed()) ++layers;
    EXPECT_EQ(layers, 1);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->heroItems().size(), 2u);
}

TEST_F(HomeScreenTest, PetButtonFollowsThePetOfTheHeroineInFront) {
    // Pets at team positions 0 (hero 12345: kind 3) and 2 (hero 100: kind 1); none at 1.
    features::home::petHeroByTeamPos() = [](int teamPos) -> std::optional<int> {
        if (teamPos == 0) return 12345;
        if (teamPos == 2) return 100;
        return std::nullopt;
    };
    MainMenuPanel& home = open();
    auto shown = [&home] {
        std::vector<bool> out;
        for (const auto& anim : home._btnPetAnimations) out.push_back(anim->activeSelf());
        return out;
    };
    ASSERT_EQ(home._btnPetAnimations.size(), 3u);
    EXPECT_TRUE(home._btnPet->activeSelf());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(home.petSoundName(), "wj_6403");
    home.OnChangeHero(1);
    EXPECT_FALSE(home._btnPet->activeSelf()) << "no pet at the heroine in front";
    EXPECT_EQ(home.petSoundName(), "wj_640");
    home.OnChangeHero(2);
    EXPECT_TRUE(home._btnPet->activeSelf());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // The pet popup opens at that position.
    gui::UIEventListener::Get(*home._btnPet)->onClick();
    EXPECT_EQ(popups, std::vector<std::string>{"panels/PetDetailPopup teamPos=2"});
    features::home::petHeroByTeamPos() = nullptr;
    send(MsgID::PET_CHANGE_NOTIFY);
    EXPECT_FALSE(home._btnPet->activeSelf()) << "without pet data the button hides";
}

TEST_F(HomeScreenTest, MusicDotShowsWaitingPoemsOnceTheScoreBookIsOpen) {
    int poems = 2;
    features::home::poemStatusCount() = [&poems] { return poems; };
    app::PlayerData::Instance().level = 99;  // the score book opens at 100 without its table
    MainMenuPanel& home = open();
    EXPECT_FALSE(active(home._btnMusic.get(), "Dot"));
    EXPECT_FALSE(home.mDotRight->activeSelf());
    app::PlayerData::Instance().level = 100;
    home.refreshMusicDot();
    EXPECT_TRUE(active(home._btnMusic.get(), "Dot"));
    EXPECT_TRUE(home.mDotRight->activeSelf());
    poems = 0;
    home.refreshMusicDot();
    EXPECT_FALSE(active(home._btnMusic.get(), "Dot"));
    EXPECT_FALSE(home.mDotRight->activeSelf());
    features::home::poemStatusCount() = [] { return 0; };
}

}  // namespace

namespace {

// The activity board opens by itself once a login, only while the server lists its switch (61).
class HomeActivityBoard : public HomeScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeActivityBoard, OpensOnceALoginOnlyWithItsSwitch) {
    const bool listed = GetParam();
    int shown = 0;
    features::home::ModuleEntries::set("activeDisplay.whenDue", [&](core::BundlePtr) { ++shown; });
    if (listed) {
        module_core::PBMsgActiveListNotify list;
        list.add_active_list()->set_active_id(features::activities::ACTIVE_SHOW_SWITCH);
        features::activities::ActiveData::Instance().RefreshData(list);
    }
    app::PlayerData::Instance().isShowActiveDisplay = true;
    open();
    EXPECT_EQ(shown, listed ? 1 : 0);
    EXPECT_EQ(app::PlayerData::Instance().isShowActiveDisplay, !listed) << "the flag goes only when it opened";
    features::home::ModuleEntries::clear();
}

INSTANTIATE_TEST_SUITE_P(Switch, HomeActivityBoard, ::testing::Bool());

}  // namespace
