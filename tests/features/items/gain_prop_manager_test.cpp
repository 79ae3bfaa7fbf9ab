// The rising-toast queue: toast lists built from records (titles, subtitles, hero experience
// left out without touching the caller's list), one toast every 0.6 s rising 180 over 1.8 s,
// and a second list that waits until the first one's toasts have all gone.
#include <gtest/gtest.h>

#include "features/items/gain_prop_manager.h"
#include "features/items/item_card_maker.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::GainPropManager;
using features::items::GainPropsList;

module_props::PBPropsInfo prop(int id, int num) {
    module_props::PBPropsInfo p;
    p.set_props_type(2);
    p.set_props_id(id);
    p.set_props_info_id(id);
    p.set_props_num(num);
    return p;
}

class GainPropManagerTest : public ItemsTest {
protected:
    void SetUp() override {
        useWidgets();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        loadConfig();
        queue = engine::GameObject::create("GainPropManager")->addComponent<GainPropManager>();
        world.step(0.01);
    }
    void run(double seconds) { world.runFrames(static_cast<int>(seconds / 0.05 + 0.5), 0.05); }
    GainPropManager* queue = nullptr;
};

TEST(GainPropsListTest, TitlesSubtitlesAndHeroExperience) {
    const std::vector<module_props::PBPropsInfo> records = {prop(20001, 1), prop(14, 50),
                                                            prop(20002, 2), prop(20003, 3)};
    GainPropsList list(&records, "Rewards", "Gained", {10, 20, 0});
    ASSERT_EQ(list.itemToastDatas.size(), 4u);
    EXPECT_EQ(list.itemToastDatas[0].title, "Rewards");
    EXPECT_EQ(list.itemToastDatas[1].textPre, "Gained");
    EXPECT_EQ(list.itemToastDatas[1].propsInfo.props_id(), 20001);
    EXPECT_EQ(list.itemToastDatas[2].propsInfo.props_id(), 20002);
    EXPECT_EQ(list.endPos, (engine::Vec3{10, 200, 0}));
    EXPECT_EQ(records.size(), 4u);  // the caller's list stays whole

    const std::vector<module_props::PBPropsInfo> onlyExp = {prop(14, 50)};
    EXPECT_FALSE(GainPropsList(&onlyExp, "Rewards", "", {}).ValidToShow());
    EXPECT_FALSE(GainPropsList(nullptr, "Rewards", "", {}).ValidToShow());
}

TEST_F(GainPropManagerTest, ToastsFollowEachOtherAndALaterListWaits) {
    EXPECT_EQ(GainPropManager::Instance(), queue);
    queue->ShowDrops({prop(20001, 1), prop(20002, 2)});
    queue->ShowDrops({prop(20003, 3)});
    EXPECT_EQ(queue->showing(), 1u);
    EXPECT_EQ(queue->queued(), 1u);
    run(1.0);
    EXPECT_EQ(queue->showing(), 2u);  // the second toast came after the first one's fade-in
    EXPECT_GT(queue->currentShow()[0]->gameObject()->transform().localPosition().y, 50);
    run(1.0);
    EXPECT_EQ(queue->showing(), 1u);  // the first has gone after 1.8 s
    EXPECT_EQ(queue->queued(), 1u);   // the second list still waits
    run(0.6);
    EXPECT_EQ(queue->showing(), 1u);
    EXPECT_EQ(queue->queued(), 0u);
    EXPECT_NE(queue->currentShow()[0]->m_content->text().find("Golden key"), std::string::npos);
    run(2.5);
    EXPECT_EQ(queue->showing(), 0u);
    EXPECT_EQ(log.count("OnTimeLifeEnd callback is null."), 0);
}

}  // namespace
}  // namespace itemstest
