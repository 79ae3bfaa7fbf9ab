// The official rank-up popup on its shipped template: opened by the rank-up check, deaf to the
// tap and the back key while it unrolls, closed by either afterwards, and still closable when
// its scroll picture cannot be had (the shipped content has none).
#include <gtest/gtest.h>

#include "core/back_key_manager.h"
#include "engine/log.h"
#include "features/growth/government_up_popup.h"
#include "features/growth/growth_screens.h"
#include "features/growth/official_rank.h"
#include "features/tasks/task_list.h"

#include "scheme_fixture.h"

namespace {

using namespace features;

class OfficialRankTest : public schemetest::SchemeTest {
protected:
    OfficialRankTest() { registerGrowthScreens(); }
    GovernmentUpPopup* openByRankUp() {
        module_government::PBGovernmentClassSalary salary;
        salary.mutable_government_class()->set_lvl(2);
        CachedTaskData::Instance().governmentClassSalary = salary;
        CachedTaskData::Instance().governmentUp = true;
        if (!OfficialRank::checkGovernmentLevelUp()) return nullptr;
        frames(1);
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<GovernmentUpPopup>() : nullptr;
    }
};

TEST_F(OfficialRankTest, RankUpPopupClosesByTapOnceOpenedEvenWithoutItsPicture) {
    engine::LogCapture log;
    app::PlayerData::Instance().roleName = "Lan";
    GovernmentUpPopup* popup = openByRankUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.contains("no scroll picture")) << "the shipped content has no scroll picture";
    engine::GameObject& root = *popup->gameObject();
    EXPECT_EQ(text(root, "Content/RoleName"), "Lan");
    EXPECT_EQ(text(root, "Content/ClassName"), "Court Lord") << "no lead hero: the male title";
    ASSERT_TRUE(popup->isAniming());
    ASSERT_TRUE(tapAt(root, "Content"));
    EXPECT_FALSE(popup->closing()) << "a tap while unrolling does nothing";
    frames(5);
    EXPECT_FALSE(popup->isAniming());
    ASSERT_TRUE(tapAt(root, "Content"));
    EXPECT_TRUE(popup->closing());
    frames(4);
    EXPECT_EQ(manager().mCurPopupPath(), "");
}

TEST_F(OfficialRankTest, BackKeyIsHandledAlwaysAndClosesOnceOpened) {
    GovernmentUpPopup* popup = openByRankUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->onBackKey());
    EXPECT_FALSE(popup->closing());
    frames(6);
    EXPECT_TRUE(popup->onBackKey());
    EXPECT_TRUE(popup->closing());
    frames(4);
    EXPECT_EQ(manager().mCurPopupPath(), "");
}

}  // namespace
