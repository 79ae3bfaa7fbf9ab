// The home menu icons over a hierarchy made in the test: the rows close up from the right, the
// notice column, the suggestion chain from equipment to keepsakes to jewels, the wear button's
// requests and the icons' ways into their modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "app/game_status.h"
#include "app/player_data.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "fake_dot_sources.h"
#include "features/activities/active_data.h"
#include "features/campaign/player_fb_data.h"
#include "gui/event_listener.h"
#include "home_screens_fixture.h"
#include "features/home/jump_to_module.h"
#include "features/home/menu_top_icons.h"
#include "features/home/red_dot_manager.h"

namespace {

using features::home::MenuTopIcons;

// Builds a bare menu hierarchy by hand and records what the icons cause: navigation calls go into
// done, and suggestion messages into suggestions. The constructor leaves the menu inactive, so a
// test first sets the player state, activities or dots it needs, then calls startIcons(), and
// after that drives the icons with messages or clicks. State shared between tests, such as the
// icon sources and the award flag, is reset in the constructor and not at the end of a test.
class MenuTopIconsTest : public hometest::HomeScreensTest {
protected:
    MenuTopIconsTest() {
        // The sources are process-wide and may hold a lambda that refers to a finished test's
        // local variable, as the chat icon test installs, so they are emptied before any icon can
        // start.
        features::home::menuIconSources() = {};
        features::home::MenuTopIcons::awardOpened() = false;
        features::activities::ActiveData::clearInstance();
        app::GameStatus::IsAppStoreShielding = true;  // rank lists closed
        fake = std::make_shared<hometest::FakeDotSources>();
        features::home::RedDotManager::Instance().setSources(fake);
        features::home::NavigationActions& a = features::home::navigationActions();
        // Both recorders append to the same list, so a test can check the order of popups and
        // requests against each other and not just their presence.
        a.showPopup = [this](const std::string& path, core::BundlePtr) { done.push_back("popup " + path); };
        a.sendRequest = [this](int id, const google::protobuf::Message& m) {
            done.push_back("request " + std::to_string(id) + " " + m.ShortDebugString());
        };
        a.screenExists = [](const std::string&) { return true; };
        // These are the three links of the suggestion chain. One recorder serves them all and
        // keeps the bare ids, so it shows which kinds were asked for but not what was suggested.
        for (int32_t id : {core::MsgID::MAINMENU_EQUIPNOTIFY, core::MsgID::MAINMENU_TOKENNOTIFY,
                           core::MsgID::MAINMENU_JEWELNOTIFY}) {
            subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { suggestions.push_back(msg); });
        }

        root = engine::GameObject::create("MenuTop");
        root->transform().setParent(&uiRoot->transform(), false);
        // The root must be inactive before the component is added: its object fields are filled in
        // below, and it should not start while they are still empty.
        root->setActive(false);
        auto child = [this](const char* name) {
            engine::GameObject* go = engine::GameObject::create(name);
            go->transform().setParent(&root->transform(), false);
            return go;
        };
        icons = root->addComponent<MenuTopIcons>();
        icons->_firstCharge = child("FirstCharge");
        icons->_levelAward = child("LevelAward");
        icons->_sevenDay = child("SevenDay");
        icons->_ranks = child("Ranks");
        icons->_onlineGift = child("OnlineGift");
        icons->_snoman = child("Snowman");
        icons->_whatIdo = child("WhatIdo");
        icons->_equipNotify = child("EquipNotify");
        icons->_equipNotiRoot = child("EquipNotiRoot");
        icons->_btnChangeEquip = child("BtnChangeEquip");
        icons->_noticeItem = child("NoticeItem");
    }
    ~MenuTopIconsTest() override {
        // The recorder writes to suggestions through this, so it is unsubscribed before the
        // members and the base fixture are torn down.
        subs.reset();
    }
    // State that the icons read at their start has to be set before this call; later changes need
    // the matching refresh message.
    void startIcons() {
        root->setActive(true);
        frames(1);
    }
    // Sends a list holding this single activity, marked open, with its parameters in the order
    // given.
    void activity(int id, std::vector<int> params) {
        module_core::PBMsgActiveListNotify list;
        module_core::PBActiveOpen* open = list.add_active_list();
        open->set_active_id(id);
        open->set_open(1);
        for (int p : params) open->add_param(p);
        features::activities::ActiveData::Instance().updateList(list);
    }
    static float x(engine::GameObject* go) { return go->transform().localPosition().x; }
    static float y(engine::GameObject* go) { return go->transform().localPosition().y; }
    // Imitates the message that reports the result of a search for something better to wear. A
    // teamPos of -1 means that nothing was found.
    void suggest(int32_t id, int teamPos, int packPos, int equipPos) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("teamPos", teamPos);
        b->setValue("packPos", packPos);
        b->setValue("equipPos", equipPos);
        send(id, b);
    }

    std::shared_ptr<hometest::FakeDotSources> fake;
    engine::GameObject* root = nullptr;
    MenuTopIcons* icons = nullptr;
    // One line per action, in call order: "popup <path>" or "request <id> <message text>".
    std::vector<std::string> done;
    std::vector<int32_t> suggestions;
    engine::Subscriptions subs;
};

TEST_F(MenuTopIconsTest, RowsCloseUpFromTheRightAndNoticesStackDown) {
    app::PlayerData::Instance().isChargeOpen = true;
    app::PlayerData::Instance().isShowFirstChargeBtn = true;
    // Gives the player a stage whose award is still to be collected, which the award notice
    // checked below depends on.
    features::campaign::playerFbData().unGetAwardStageId = 5;
    activity(MenuTopIcons::ACTIVE_ONLINE_AWARD, {1});
    startIcons();
    send(core::MsgID::MENU_TOP_INI);
    EXPECT_FALSE(icons->_sevenDay->activeSelf());
    EXPECT_FALSE(icons->_ranks->activeSelf());
    // Places are 95 apart, counted leftwards from 570: 570, then 570 - 95 = 475, then 475 - 95 =
    // 380. The hidden seven-day and rank icons take no place, otherwise the online gift would
    // stand further left.
    EXPECT_FLOAT_EQ(x(icons->_firstCharge.get()), 570);
    EXPECT_FLOAT_EQ(x(icons->_levelAward.get()), 475);
    EXPECT_FLOAT_EQ(x(icons->_onlineGift.get()), 380);
    // Tasks hidden, a wear suggestion and the stage award shown.
    suggest(core::MsgID::MAINMENU_EQUIPNOTIFY, 0, 3, 1);
    EXPECT_FALSE(icons->_whatIdo->activeSelf());
    // A fatal check, because the item is dereferenced two lines below.
    ASSERT_NE(icons->unGetStageAwardItem(), nullptr);
    EXPECT_FLOAT_EQ(y(icons->_equipNotify.get()), -175);
    // The second notice lies 42 below the first: -175 - 42 = -217. The hidden task notice takes no
    // room above them.
    EXPECT_FLOAT_EQ(y(icons->unGetStageAwardItem()), -217);
    // The suggested grid is not in the bag: the notice shows without its card area.
    EXPECT_TRUE(icons->_equipNotify->activeSelf());
    EXPECT_FALSE(icons->_equipNotiRoot->activeSelf());
}

// The first-charge icon reads the player state: hidden at start while charging is closed; once
// open, each first-charge refresh follows the button flag; with charging closed a refresh
// leaves the icon as it is.
TEST_F(MenuTopIconsTest, TheFirstChargeIconFollowsThePlayerState) {
    app::PlayerData& player = app::PlayerData::Instance();
    player.isChargeOpen = false;
    startIcons();
    EXPECT_FALSE(icons->_firstCharge->activeSelf());
    player.isChargeOpen = true;
    player.isShowFirstChargeBtn = true;
    send(core::MsgID::FIRST_CHARGE_REFRESH);
    EXPECT_TRUE(icons->_firstCharge->activeSelf());
    player.isShowFirstChargeBtn = false;
    send(core::MsgID::FIRST_CHARGE_REFRESH);
    EXPECT_FALSE(icons->_firstCharge->activeSelf());
    // The flag is on while charging is closed, so an icon that followed the flag alone would
    // appear here.
    player.isShowFirstChargeBtn = true;
    player.isChargeOpen = false;
    send(core::MsgID::FIRST_CHARGE_REFRESH);
    EXPECT_FALSE(icons->_firstCharge->activeSelf()) << "unchanged while charging is closed";
}

TEST_F(MenuTopIconsTest, NoSuggestionOfOneKindAsksForTheNext) {
    startIcons();
    features::home::RedDotManager& dots = features::home::RedDotManager::Instance();
    // Switched on first, so that the later check proves the empty suggestion cleared it.
    dots.setEquipNotify(true);
    suggest(core::MsgID::MAINMENU_EQUIPNOTIFY, -1, 0, 1);
    EXPECT_FALSE(icons->_equipNotify->activeSelf());
    EXPECT_FALSE(dots.equipNotify());
    // The keepsake check found nothing either, so the jewels were asked (each inside the
    // handling of the one before, so the recorder sees the innermost first).
    std::sort(suggestions.begin(), suggestions.end());
    EXPECT_EQ(suggestions, (std::vector<int32_t>{core::MsgID::MAINMENU_EQUIPNOTIFY,
                                                 core::MsgID::MAINMENU_TOKENNOTIFY,
                                                 core::MsgID::MAINMENU_JEWELNOTIFY}));
    icons->onChangeEquip();  // no suggestion: nothing is sent
    EXPECT_TRUE(done.empty());
}

TEST_F(MenuTopIconsTest, TheWearButtonSendsTheRequestOfTheKindShown) {
    startIcons();
    features::home::RedDotManager& dots = features::home::RedDotManager::Instance();
    suggest(core::MsgID::MAINMENU_EQUIPNOTIFY, 1, 7, 2);
    EXPECT_TRUE(dots.equipNotify());
    // Goes through the listener to prove the button is bound; the later kinds call the handler
    // directly.
    gui::UIEventListener::Get(*icons->_btnChangeEquip)->onClick();
    // The kind just worn is no longer marked as showing when the next one is suggested.
    dots.setEquipNotify(false);
    suggest(core::MsgID::MAINMENU_TOKENNOTIFY, 2, 8, 1);
    icons->onChangeEquip();
    dots.setTokenNotify(false);
    suggest(core::MsgID::MAINMENU_JEWELNOTIFY, 3, 9, 4);
    icons->onChangeEquip();
    // Each kind names the same three numbers differently. For equipment, teamPos 1, packPos 7 and
    // equipPos 2 become team_pos 1, props_pos 7 and props_index 2.
    EXPECT_EQ(done, (std::vector<std::string>{
                        "request 2084 team_pos: 1 equip_list { props_index: 2 props_pos: 7 }",
                        "request 2120 team_pos: 2 keepsake_index: 1 keepsake_pos: 8",
                        "request 15363 team_pos: 3 jewel_index: 4 jewel_pos: 9"}));
    // The notice opens the team popup at the suggested hero's equipment.
    gui::UIEventListener::Get(*icons->_equipNotify)->onClick();
    EXPECT_EQ(done.back(), "popup panels/HeroTeamPopup");
}

TEST_F(MenuTopIconsTest, IconsOpenTheirModulesThroughTheNavigation) {
    startIcons();
    // Calls the click handler without hit testing, so an icon can be tapped whether or not it is
    // shown.
    auto tap = [](engine::GameObject* go) { gui::UIEventListener::Get(*go)->onClick(); };
    tap(icons->_levelAward.get());
    EXPECT_TRUE(MenuTopIcons::awardOpened());
    tap(icons->_ranks.get());
    tap(icons->_firstCharge.get());  // without the first-charge gift: the first-charge page
    tap(icons->_sevenDay.get());
    // The rank icon sends a request and opens no popup at this point. The two AwardPopup lines
    // come from the level award and the first-charge icon.
    EXPECT_EQ(done, (std::vector<std::string>{"popup panels/AwardPopup",
                                              "request 1281 rank_type: 1",
                                              "popup panels/AwardPopup",
                                              "popup panels/SevenDayPopup"}));
}

TEST_F(MenuTopIconsTest, TheChatIconFollowsTheRedPacketAndEntersTheChat) {
    engine::GameObject* go = engine::GameObject::create("MenuBottom");
    go->transform().setParent(&uiRoot->transform(), false);
    go->setActive(false);
    auto* bottom = go->addComponent<features::home::MenuBottomIcons>();
    bottom->_chatIcon = engine::GameObject::create("ChatIcon");
    bottom->_chatIcon->transform().setParent(&go->transform(), false);
    engine::GameObject* dot = engine::GameObject::create("Dot");
    // The dot is handed to no field of the component, so it has to be reachable as a child of the
    // chat icon.
    dot->transform().setParent(&bottom->_chatIcon->transform(), false);
    bool packet = true;
    // Captured by reference, so changing packet later changes what the icon reads at its next
    // refresh.
    features::home::menuIconSources().redPacketDot = [&packet] { return packet; };
    go->setActive(true);
    frames(1);
    EXPECT_FALSE(bottom->_chatIcon->activeSelf());
    // activeSelf is the dot's own flag, so it can be on although the icon above it is hidden.
    EXPECT_TRUE(dot->activeSelf());
    // The source now says no, but the dot may only go out with the red packet message, not with
    // the unread one sent first.
    packet = false;
    send(core::MsgID::CHAT_UNREAD_REFRESH);
    EXPECT_TRUE(dot->activeSelf()) << "the unread count changes nothing";
    send(core::MsgID::CHAT_REDPACKET_DOT);
    EXPECT_FALSE(dot->activeSelf());
    // Emptied so that the text searched for below can only come from onChat().
    log.clear();
    bottom->onChat();
    EXPECT_NE(log.text().find("not available"), std::string::npos) << log.text();
}

}  // namespace
