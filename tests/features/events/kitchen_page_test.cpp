// The kitchen page from its shipped template: the windows earliest first with the server's
// titles and the open one marked, the status text, and the eat button that sends once and is
// re-armed by the reply or a refusal.
#include <gtest/gtest.h>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/kitchen_page.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_active.pb.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

class KitchenPageTest : public ::testing::Test {
protected:
    KitchenPageTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::registerKitchenPage();
        testclient::loadShippedTexts();
    }
    ~KitchenPageTest() override {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    engine::World world;
};

TEST_F(KitchenPageTest, WindowsInTimeOrderAndOneEatAtATime) {
    engine::GameObject* go = engine::Templates::instantiate(features::AwardTemplateKitchen::kPath);
    ASSERT_NE(go, nullptr);
    world.runFrames(1, 0.05);
    auto* page = go->getComponent<features::AwardTemplateKitchen>();
    ASSERT_NE(page, nullptr);
    module_active::PBEmperorKitchenInfo info;
    for (auto [b, e] : {std::pair{18, 20}, std::pair{11, 13}, std::pair{6, 9}}) {
        auto* span = info.add_time_space_list();
        span->set_begin_time(b * 3600);
        span->set_end_time(e * 3600);
    }
    info.set_index(1);
    info.set_can_obtained(true);
    info.mutable_drop_list()->add_props_list()->set_props_num(30);
    page->setPage(info);
    ASSERT_EQ(page->rows().size(), 3u);
    auto text = [&](size_t k) {
        return page->rows()[k]->transform().find("Detail")->gameObject()->getComponent<gui::UILabel>()->text();
    };
    EXPECT_NE(text(0).find("Supper 6:00 - 9:00"), std::string::npos) << text(0);
    EXPECT_NE(text(1).find("[00FF0C]Lunch 11:00 - 13:00"), std::string::npos) << text(1);
    EXPECT_TRUE(page->rows()[1]->transform().find("Toggle")->gameObject()->activeSelf());
    EXPECT_FALSE(page->rows()[0]->transform().find("Toggle")->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(page->rows()[2]->transform().localPosition().y, -64);
    EXPECT_EQ(page->_talkText->text(), "The meal is ready.");

    page->OnEat();
    EXPECT_TRUE(page->eatPending());
    page->OnEat();  // a double tap sends once (the guard logs the second)
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    EXPECT_FALSE(page->eatPending()) << "a refused eat re-arms the button";
    page->OnEat();
    core::MsgManager::Instance().SendMsg(core::MsgID::KITCHEN_RESULT);
    EXPECT_FALSE(page->eatPending());

    // A second state replaces the rows instead of adding to them.
    info.set_index(-1);
    page->setPage(info);
    world.runFrames(1, 0.05);
    EXPECT_EQ(page->rows().size(), 3u);
    EXPECT_EQ(page->_talkText->text(), "No meal is served now.");
}

}  // namespace
