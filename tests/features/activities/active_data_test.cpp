// The activity registry: the login list replaces it, notices update it, and a red point counts
// only while its activity is open.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "engine/services.h"
#include "features/activities/active_data.h"
#include "features/activities/activity_item_services.h"
#include "features/items/items_services.h"
#include "protocol/module_core.pb.h"

namespace {

// Every test starts and ends on the layers' defaults.
class ActiveDataTest : public ::testing::Test {
protected:
    ActiveDataTest() { engine::resetAllServices(); }
    ~ActiveDataTest() override { engine::resetAllServices(); }
};

TEST_F(ActiveDataTest, LoginListReplacesAndNoticesUpdateWithTheRedPointWhileOpen) {
    features::ActiveData& data = features::ActiveData::Instance();
    auto listOf = [](std::initializer_list<std::array<int, 3>> entries) {
        module_core::PBMsgActiveListNotify list;
        for (const auto& [id, open, red] : entries) {
            module_core::PBActiveOpen* a = list.add_active_list();
            a->set_active_id(id);
            a->set_open(open);
            a->set_red_point(red);
        }
        return list;
    };
    data.setLoginList(listOf({{40, 1, 2}, {41, 0, 5}}));
    EXPECT_EQ(data.getActiveRedPoint(40), 2);
    EXPECT_EQ(data.getActiveRedPoint(41), 0);  // not open
    EXPECT_EQ(data.getActive(42), nullptr);
    data.updateList(listOf({{41, 1, 5}}));
    EXPECT_EQ(data.getActiveRedPoint(41), 5);
    EXPECT_NE(data.getActive(40), nullptr);
    data.setLoginList(listOf({{42, 1, 1}}));
    EXPECT_EQ(data.getActive(40), nullptr);
}

// The item screens ask the registry: an activity the server listed exists; it is open while its
// open flag is set.
TEST_F(ActiveDataTest, TheItemScreensReadExistenceAndTheOpenFlag) {
    features::installActivityItemServices();
    module_core::PBMsgActiveListNotify list;
    for (const auto& [id, open] : std::initializer_list<std::array<int, 2>>{{40, 1}, {41, 0}}) {
        module_core::PBActiveOpen* a = list.add_active_list();
        a->set_active_id(id);
        a->set_open(open);
    }
    features::ActiveData::Instance().setLoginList(list);
    const features::ItemsServices& s = features::itemsServices();
    EXPECT_TRUE(s.activityExists(40));
    EXPECT_TRUE(s.activityExists(41));
    EXPECT_FALSE(s.activityExists(42));
    EXPECT_TRUE(s.activityOpen(40));
    EXPECT_FALSE(s.activityOpen(41));
    EXPECT_FALSE(s.activityOpen(42));
}

}  // namespace
