// The profile card: the experience line at the last level, the stamina line full and counting
// down, the guild line, the VIP badge of a player without VIP, and the worn title's touch area
// that keeps one depth however often the card refills; the month-card mark before the VIP
// badge and the worn title's tip.
#include <gtest/gtest.h>

#include "core/msg_id.h"
#include "engine/physics.h"
#include "features/social/player_info_popup.h"
#include "features/social/title_manager.h"
#include "gui/event_listener.h"
#include "protocol/module_define.pb.h"
#include "gui/slider.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"
#include "net/net_services.h"
#include "social_fixture.h"
#include "testing/server/world/game_world.h"
#include "ui/framework/dialogs/frame_tpl.h"

namespace socialtest {
namespace {

using features::social::ProfileLines;

// The line arguments are the player's experience, the next level's threshold and this level's own.
// With 150, 300 and 100 the player has 150 - 100 = 50 of the 300 - 100 = 200 needed, so the text
// reads 50 of 200 and the fill is 0.25. The fill is held at 0 when the experience lies below the
// level's own.
TEST(ProfileLines, ExperienceAndStamina) {
    EXPECT_EQ(ProfileLines::experienceText(150, 300, 100), core::LanguageUtil::Get("Common_Num1OfNum2", {"50", "200"}));
    EXPECT_FLOAT_EQ(ProfileLines::experienceFill(150, 300, 100), 0.25f);
    EXPECT_FLOAT_EQ(ProfileLines::experienceFill(90, 300, 100), 0.0f) << "below the level's own experience";
    EXPECT_FLOAT_EQ(ProfileLines::experienceFill(500, 500, 500), 1.0f) << "the last level: no division by zero";
    // Full stamina gives no countdown at all, which differs from a countdown that has reached 0.
    // The times go in as milliseconds and the result comes out in seconds: 65'000 - 5000 = 60'000
    // ms, so 60.
    EXPECT_EQ(ProfileLines::staminaCountdown(60, 60, 0, 1000), std::nullopt);
    EXPECT_EQ(ProfileLines::staminaCountdown(59, 60, 1000, 5000), 0) << "a refresh time already past";
    EXPECT_EQ(ProfileLines::staminaCountdown(59, 60, 65'000, 5000), 60);
}

class ProfileTest : public SocialTest {
protected:
    // Shows the card and lets three frames pass before looking it up. The result is null when no
    // panel of this type stands under the path, so callers assert on it before reading its fields.
    features::social::PlayerInfoPopup* open() {
        ui::PanelManager::Instance().ShowPopup(features::social::PlayerInfoPopup::kPath);
        frames(3);
        return dynamic_cast<features::social::PlayerInfoPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::social::PlayerInfoPopup::kPath));
    }
};

TEST_F(ProfileTest, TheCardFillsFromThePlayerState) {
    app::PlayerData& p = app::PlayerData::Instance();
    // The role name carries a colour tag on purpose: the label has to hold its escaped form, or a
    // player could colour the name through the markup.
    p.roleName = "Lan [ff0000]Xi";
    p.roleId = 7001;
    p.energy = 60;
    p.energyMax = 60;
    p.vipLevel = 0;
    auto* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    EXPECT_EQ(popup->m_labName->text(), gui::escapeMarkup("Lan [ff0000]Xi"));
    EXPECT_EQ(popup->m_id->text(), core::LanguageUtil::Get("Text_RoleID_Content", {"7001"}));
    EXPECT_EQ(popup->m_textMaxTili->text(), core::LanguageUtil::Get("Common_TiLiFull"));
    EXPECT_EQ(popup->m_labelGuildName->text(), core::LanguageUtil::Get("Guild_None"));
    EXPECT_FALSE(popup->m_buttonVip->gameObject()->activeSelf()) << "no VIP, no badge";
    ASSERT_NE(popup->m_frame, nullptr);
    EXPECT_EQ(popup->m_frame->m_textTitle->text(), core::LanguageUtil::Get("Friend_ID", {"7001"}))
        << "the formatted text shown as it stands";
    EXPECT_FALSE(popup->m_changePhoto->activeSelf()) << "the portrait feature is closed";

    // From here the same open card is refilled with a guild, a VIP level and money, so the checks
    // below cover a change of state and not a first opening.
    p.guildBase.emplace();
    p.guildBase->set_guild_id(9);
    // The guild line further down expects this id to appear as server 3: 1003 becomes the argument
    // "3" of Server_Name, and the guild's name follows it.
    p.guildBase->set_erating_id(1003);
    p.guildBase->set_guild_name("Jade");
    p.vipLevel = 5;
    // Six different amounts, so that two cells filled in the wrong order cannot pass the
    // comparison of the whole row.
    p.gold = 11;
    p.honour = 22;
    p.silver = 33;
    p.weiwang = 44;
    p.xinjiExp = 55;
    p.soulValue = 66;
    auto* box = popup->m_titleSprite->gameObject()->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Writing to the player data alone does not announce a change; the message does. Three refills
    // are sent because a depth that was added at each one would have grown by the third, while a
    // depth that is set stays at kTitleBoxDepth.
    for (int i = 0; i < 3; ++i) {
        core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr);
        frames(1);
    }
    EXPECT_FLOAT_EQ(box->center().z, features::social::PlayerInfoPopup::kTitleBoxDepth)
        << "set, not added";
    EXPECT_EQ(popup->m_labelGuildName->text(),
              core::LanguageUtil::Get("Guild_Name_Info", {core::LanguageUtil::Get("Server_Name", {"3"}) + "Jade"}));
    EXPECT_TRUE(popup->m_buttonVip->gameObject()->activeSelf());
    EXPECT_EQ(popup->mSpritesVipLevel->text(), "5");
    std::vector<std::string> money;
    // An unbound cell becomes "(none)", so it shows up as a readable mismatch in the comparison
    // instead of a null dereference.
    for (const auto& cell : popup->m_moneyArray) money.push_back(cell ? cell->text() : "(none)");
    EXPECT_EQ(money, (std::vector<std::string>{"11", "22", "33", "44", "55", "66"}))
        << "gold, honour, silver, prestige, heart-skill experience, hero souls";
}

TEST_F(ProfileTest, TheWornTitleShowsItsTipAndTheMonthCardMarkPrecedesTheVipBadge) {
    ShippedTitles tables{world};
    app::PlayerData& p = app::PlayerData::Instance();
    p.roleName = "Lan Xi";
    p.vipLevel = 5;
    wearTitle(1);
    startMonthCard();
    auto* popup = open();
    ASSERT_NE(popup, nullptr);

    // VIP 5 with the month card: the mark ends the name, the badge follows the mark.
    ASSERT_TRUE(popup->m_mouthCard->gameObject()->activeSelf());
    // The expected places are worked out from the label's printed width, not from fixed numbers,
    // so they hold for whatever width the name takes. A name at x 10 that prints 80 wide puts the
    // mark at x 90, raised by 2; a mark 30 wide then puts the badge at x 120.
    const engine::Vec3 name = popup->m_labName->transform().localPosition();
    const engine::Vec3 nameEnd = name + engine::Vec3{popup->m_labName->printedSize().x, 2, 0};
    EXPECT_EQ(popup->m_mouthCard->transform().localPosition(), nameEnd);
    const engine::Vec3 afterMark = nameEnd + engine::Vec3{static_cast<float>(popup->m_mouthCard->width()), 0, 0};
    EXPECT_EQ(popup->m_buttonVip->transform().localPosition(), afterMark);
    // VIP 0 hides the badge even with the month card.
    p.vipLevel = 0;
    // The level was changed directly in the player data, so the card needs this message to refill
    // before the badge is checked.
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr);
    frames(1);
    EXPECT_TRUE(popup->m_mouthCard->gameObject()->activeSelf());
    EXPECT_FALSE(popup->m_buttonVip->gameObject()->activeSelf());

    // Pressing the title shows the tip of the title worn at the press.
    wearTitle(21);
    // No refill message is sent after the title changes to 21, so the tip can only be right if the
    // press itself looks up the worn title.
    gui::UIEventListener::Get(*popup->m_titleSprite->gameObject())->onPress(true);
    features::social::TitleTips* tips = features::social::TitleTipManager::Instance().Tips();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->_conditions->text(), "[fff270]Cleared the lantern stages.[-]");
    gui::UIEventListener::Get(*popup->m_titleSprite->gameObject())->onPress(false);
}

// The buttons that reach the server or leave the game, against the test server.
class ProfileRoad : public SocialTest {
protected:
    // The account exists and the next connection is bound to it before the client connects, so the
    // server knows whose session it is. The connection is checked with EXPECT because a fatal
    // gtest assertion cannot be used in a constructor.
    ProfileRoad() {
        game = testserver::GameWorld::create(server);
        game->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    // Waits for the button to appear before tapping it. A failed ASSERT here leaves only this
    // helper; the calling test runs on, so it still has to check the effect of the tap.
    void tap(const std::string& button) {
        ASSERT_TRUE(run("waitfor " + kOffset + button + " 5\ntap " + kOffset + button + "\n"));
    }
    // Runs at most 300 frames and returns as soon as n messages with this id have been sent.
    // Running out of frames is not reported as a failure, which is why callers check the count or
    // the content afterwards.
    void waitSent(protocol::MessageId id, int n) {
        for (int i = 0; i < 300 && sent(server, id) < n; ++i) frames(1);
    }
    const std::string kOffset = "UIRoot/PopupCanvas/PlayerInfoPopup(Clone)/offset/";
    testserver::TestServer server;
    // Declared after the server it was created with: members are destroyed in reverse order, so
    // this pointer is released while the server still exists.
    std::shared_ptr<testserver::GameWorld> game;
};

TEST_F(ProfileRoad, VipAndPortraitAskTheServerAndLogoutClearsTheLanesBeforeThePlayer) {
    ui::PanelManager::Instance().ShowPopup(features::social::PlayerInfoPopup::kPath);
    // A level above 0 is needed for the badge to be shown; at level 0 it is inactive and the tap
    // would find nothing to press.
    app::PlayerData::Instance().vipLevel = 3;
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr);
    tap("Vip");
    waitSent(module_core::ID_C2S_ROLE_VIP_REQ, 1);
    bool found = false;
    // The server's list holds the frames of every message, so the loop picks out the VIP requests
    // and checks each one. The flag makes the test fail when there were none, since the loop alone
    // would then pass.
    for (const auto& f : server.frames()) {
        if (f.id != module_core::ID_C2S_ROLE_VIP_REQ) continue;
        module_core::PBMsgGetRoleVipReq req;
        ASSERT_TRUE(req.ParseFromString(f.body));
        EXPECT_EQ(req.vip_selected(), -9999);
        found = true;
    }
    EXPECT_TRUE(found);

    tap("Face");
    // Waiting for zero messages with waitSent would return at once, so a fixed run of frames gives
    // an unwanted request time to arrive.
    frames(10);
    EXPECT_EQ(sent(server, module_core::ID_C2S_ENTER_CUSTOM_FACE_REQ), 0) << "the portrait feature is closed";
    // The feature is opened while the card stays up and without a refill message, and the second
    // tap must already follow it.
    app::PlayerData::Instance().isPhotoDataOpen = true;
    tap("Face");
    waitSent(module_core::ID_C2S_ENTER_CUSTOM_FACE_REQ, 1);
    // waitSent stops at one or more; this line also rules out a second request by that point.
    EXPECT_EQ(sent(server, module_core::ID_C2S_ENTER_CUSTOM_FACE_REQ), 1);

    std::vector<std::string> order;
    net::NetServices& services = net::netServices();
    // All three services write to one list, so the comparison proves their order and that each ran
    // exactly once. Separate flags would not show whether the lanes were cleared before the
    // player's data.
    services.clearBroadcasts = [&](int bits) { order.push_back("lanes " + std::to_string(bits)); };
    services.clearDataByLogout = [&] { order.push_back("player"); };
    services.changeLoginPanel = [&](net::LoginFrom from) {
        order.push_back("login " + std::to_string(static_cast<int>(from)));
    };
    tap("BtnLogout");
    EXPECT_EQ(order, (std::vector<std::string>{"lanes 15", "player", "login 1"}));
}

// The operations the card offers its template's own buttons.
TEST_F(ProfileRoad, TheTemplateOperationsAskTheChargePageAndTheGuildToLetThePlayerGo) {
    ui::PanelManager::Instance().ShowPopup(features::social::PlayerInfoPopup::kPath);
    frames(2);
    auto* popup = dynamic_cast<features::social::PlayerInfoPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::social::PlayerInfoPopup::kPath));
    ASSERT_NE(popup, nullptr);
    // The request to leave the guild must name the player, so the id is set here and compared with
    // role_id below.
    app::PlayerData::Instance().roleId = 7001;

    popup->onCharge();
    waitSent(module_charge::ID_CHARGE_ENTER_REQ, 1);
    EXPECT_EQ(sent(server, module_charge::ID_CHARGE_ENTER_REQ), 1);

    // The argument is 2 while the message must carry 5, so a version that passed the argument
    // through would fail.
    popup->ConfirmQuitGuild(2);
    waitSent(module_guild::ID_GUILD_MEMBER_MANAGE_REQ, 1);
    bool found = false;
    for (const auto& f : server.frames()) {
        if (f.id != module_guild::ID_GUILD_MEMBER_MANAGE_REQ) continue;
        module_guild::PBMsgGuildMemberManageReq req;
        ASSERT_TRUE(req.ParseFromString(f.body));
        EXPECT_EQ(req.manage_type(), 5) << "always the leaving operation, whatever the type";
        EXPECT_EQ(req.role_id(), 7001);
        found = true;
    }
    EXPECT_TRUE(found);

    // An empty address opens nothing; the server list is not looked at.
    popup->showHtmlNotice("");
    popup->onServerListLoaded({"a", "b"});
    // Two frames let a close or a replaced panel take effect before the card is looked up again.
    frames(2);
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase(features::social::PlayerInfoPopup::kPath),
              nullptr);
}

}  // namespace
}  // namespace socialtest
