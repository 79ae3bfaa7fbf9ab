// The name plate of the shipped template: a role's name drawn as typed, the VIP mark only from
// level 1, the month-card mark only while active, refilled in place for the next role.
#include <gtest/gtest.h>

#include "social_fixture.h"
#include "features/social/player_name_info.h"
#include "features/social/title_manager.h"
#include "protocol/module_define.pb.h"

namespace {

class NamePlateTest : public socialtest::SocialTest {};

TEST_F(NamePlateTest, ThePlateShowsVipAndMonthCardOnlyWhenTheRoleHasThemAndRefillsInPlace) {
    engine::GameObject* holder = engine::GameObject::create("Holder");
    module_define::PBRoleDisplay vip;
    vip.set_role_name("[ff0000]Mei[-]");
    vip.set_vip_lvl(3);
    vip.set_is_month_active(1);
    features::PlayerNameInfo* plate =
        features::TitleManager::CreatNameInfo(&holder->transform(), &vip, -5, 15, 2, false);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->m_name->text(), gui::escapeMarkup("[ff0000]Mei[-]"));
    EXPECT_TRUE(plate->m_vipRoot->activeSelf());
    EXPECT_EQ(plate->m_vip->text(), "VIP3");
    EXPECT_EQ(plate->m_vip->depth(), 2);
    EXPECT_TRUE(plate->m_monthCard->activeSelf());

    module_define::PBRoleDisplay plain;
    plain.set_role_name("Wen");
    plain.set_is_month_active(1);  // without VIP the month card still shows as the record says
    plate->setData(&plain, -5, 15, 2, false);
    EXPECT_EQ(plate->m_name->text(), "Wen");
    EXPECT_FALSE(plate->m_vipRoot->activeSelf());
    EXPECT_EQ(holder->transform().childCount(), 1) << "refilled, not made again";
    plate->setData(nullptr, -5, 15, 2, false);
    EXPECT_EQ(plate->m_name->text(), "");
    EXPECT_FALSE(plate->m_monthCard->activeSelf());
    EXPECT_EQ(features::TitleManager::CreatNameInfo(nullptr, &plain, -5, 15, 2, false), nullptr);
}

}  // namespace
