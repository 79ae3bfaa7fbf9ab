// The profile card: the experience line at the last level, the stamina line full and counting
// down, the guild line, the VIP badge of a player without VIP, and the worn title's touch area
// that keeps one depth however often the card refills.
#include <gtest/gtest.h>

#include "core/msg_id.h"
#include "engine/physics.h"
#include "features/social/player_info_popup.h"
#include "gui/slider.h"
#include "protocol/module_core.pb.h"
#include "social_fixture.h"

namespace socialtest {
namespace {

using features::ProfileLines;

TEST(ProfileLines, ExperienceAndStamina) {
    EXPECT_EQ(ProfileLines::experienceText(150, 300, 100), core::LanguageUtil::Get("Common_Num1OfNum2", {"50", "200"}));
    EXPECT_FLOAT_EQ(ProfileLines::experienceFill(150, 300, 100), 0.25f);
    EXPECT_FLOAT_EQ(ProfileLines::experienceFill(90, 300, 100), 0.0f) << "below the level's own experience";
    EXPECT_FLOAT_EQ(ProfileLines::experienceFill(500, 500, 500), 1.0f) << "the last level: no division by zero";
    EXPECT_EQ(ProfileLines::staminaCountdown(60, 60, 0, 1000), std::nullopt);
    EXPECT_EQ(ProfileLines::staminaCountdown(59, 60, 1000, 5000), 0) << "a refresh time already past";
    EXPECT_EQ(ProfileLines::staminaCountdown(59, 60, 65'000, 5000), 60);
}

class ProfileTest : public SocialTest {
protected:
    features::PlayerInfoPopup* open() {
        ui::PanelManager::Instance().ShowPopup(features::PlayerInfoPopup::kPath);
        frames(3);
        return dynamic_cast<features::PlayerInfoPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::PlayerInfoPopup::kPath));
    }
};

TEST_F(ProfileTest, TheCardFillsFromThePlayerState) {
    app::PlayerData& p = app::PlayerData::Instance();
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

    p.guildBase.emplace();
    p.guildBase->set_guild_id(9);
    p.guildBase->set_erating_id(1003);
    p.guildBase->set_guild_name("Jade");
    p.vipLevel = 5;
    auto* box = popup->m_titleSprite->gameObject()->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 3; ++i) {
        core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr);
        frames(1);
    }
    EXPECT_FLOAT_EQ(box->center().z, features::PlayerInfoPopup::kTitleBoxDepth) << "set, not added";
    EXPECT_EQ(popup->m_labelGuildName->text(),
              core::LanguageUtil::Get("Guild_Name_Info", {core::LanguageUtil::Get("Server_Name", {"3"}) + "Jade"}));
    EXPECT_TRUE(popup->m_buttonVip->gameObject()->activeSelf());
    EXPECT_EQ(popup->mSpritesVipLevel->text(), "5");
}

}  // namespace
}  // namespace socialtest
