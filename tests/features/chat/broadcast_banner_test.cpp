// The shipped banners on their lanes, on a driven clock: the text crosses the strip at its
// speed and the banner leaves and makes room; a zero speed is clamped; the 500 s life time
// takes a banner down only while a line waits; the queue keeps its newest lines; and the
// holds over several lanes show the banners again only once no key is left.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/broadcast_base.h"
#include "features/chat/broadcast_lanes.h"
#include "features/chat/chat_handlers.h"
#include "features/chat/chat_mini_manager.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace {

using features::BroadcastBase;
using features::BroadcastManager;
using features::BroadcastOnOff;

class BannerTest : public ::testing::Test {
protected:
    BannerTest() {
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::registerChatComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        features::installBroadcastLanes();
        auto* root = engine::GameObject::create("UIRoot");
        auto* scene = engine::GameObject::create("ContentCanvas", root);
        auto* popups = engine::GameObject::create("PopupCanvas", root);
        auto* alerts = engine::GameObject::create("AlertCanvas", root);
        ui::PanelManager::Instance().InitSceneRoot(&scene->transform(), &popups->transform(), &alerts->transform());
    }
    ~BannerTest() override {
        features::ChatMiniManager::Destroy();
        engine::resetAllServices();
    }
    void seconds(double s) {
        for (double t = 0; t < s; t += 0.1) {
            world.step(0.1);
            ui::PanelManager::Instance().Update(0.1);
        }
    }
    static BroadcastManager& system() { return BroadcastManager::Instance(); }
    static BroadcastBase* banner(size_t n) {
        auto shown = system().currents();
        return n < shown.size() ? shown[n]->getComponent<BroadcastBase>() : nullptr;
    }

    engine::LogCapture log;
    engine::World world;
};

TEST_F(BannerTest, TheTextCrossesTheStripThenTheBannerLeavesAndMakesRoom) {
    system().setMaxCount(1);
    system().ShowBroadcast("first");
    system().ShowBroadcast("second");
    seconds(0.2);
    ASSERT_NE(banner(0), nullptr);
    const double crossing = banner(0)->scrollTime();
    EXPECT_GT(crossing, 6.4);  // 640 and the text's width at 100 a second
    EXPECT_EQ(system().queue().size(), 1u);
    seconds(crossing + 0.5);
    ASSERT_NE(banner(0), nullptr);
    EXPECT_EQ(banner(0)->bundle()->getValue<std::string>("content"), "second");
    EXPECT_TRUE(system().queue().empty());
}

TEST_F(BannerTest, AZeroSpeedIsClampedWithAWarning) {
    EXPECT_FLOAT_EQ(BroadcastBase::clampedSpeed(0), BroadcastBase::kMinSpeed);
    EXPECT_FLOAT_EQ(BroadcastBase::clampedSpeed(-3), BroadcastBase::kMinSpeed);
    EXPECT_FLOAT_EQ(BroadcastBase::clampedSpeed(80), 80);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "speed 0"));
}

TEST_F(BannerTest, TheLifeTimeTakesABannerDownOnlyWhileALineWaits) {
    system().setMaxCount(1);
    system().ShowBroadcast("long");
    seconds(0.2);
    BroadcastBase* first = banner(0);
    ASSERT_NE(first, nullptr);
    // Frozen by a hold, it outlives its 500 s without being replaced: nothing waits.
    BroadcastOnOff::Instance().Disable("NpcTalk", BroadcastOnOff::ModifyAll);
    first->StartLifeTimer(0.5, [](engine::GameObject*) { return false; });
    BroadcastOnOff::Instance().Enable("NpcTalk", BroadcastOnOff::ModifyAll);
    seconds(1);
    EXPECT_TRUE(first->lifeTimerRunning());  // asked again each frame while nothing waits
    EXPECT_TRUE(system().LifeTimeEndCallback(first->gameObject()) == false);
    system().ShowBroadcast("waiting");
    EXPECT_TRUE(system().LifeTimeEndCallback(first->gameObject()));
    seconds(0.2);
    ASSERT_NE(banner(0), nullptr);
    EXPECT_EQ(banner(0)->bundle()->getValue<std::string>("content"), "waiting");
}

TEST_F(BannerTest, TheQueueKeepsItsNewestLinesWhileHeld) {
    system().SetBroadcastDisableKey("fight");
    for (size_t i = 0; i < BroadcastManager::kMaxQueue + 5; ++i) system().ShowBroadcast("line " + std::to_string(i));
    EXPECT_EQ(system().queue().size(), BroadcastManager::kMaxQueue);
    EXPECT_EQ(system().queue().front(), "line 5");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "the oldest is dropped"));
}

TEST_F(BannerTest, ShownBannersComeBackOnlyWhenNoKeyHoldsTheirLane) {
    system().ShowBroadcast("shown");
    seconds(0.2);
    ASSERT_NE(banner(0), nullptr);
    features::ChatMiniManager::Create().ShowChatMini("chat_init");
    BroadcastOnOff& holds = BroadcastOnOff::Instance();
    holds.Disable("StoryComic", BroadcastOnOff::ModifyAll);
    holds.Disable("NpcTalk", BroadcastOnOff::ModifyAll);
    EXPECT_FALSE(banner(0)->gameObject()->activeSelf());
    EXPECT_FALSE(features::ChatMiniManager::Instance()->IsVisible());
    holds.Enable("NpcTalk", BroadcastOnOff::ModifyAll);
    EXPECT_FALSE(banner(0)->gameObject()->activeSelf());  // "StoryComic" still holds the lane
    system().ShowBroadcast("waits");
    EXPECT_EQ(system().queue().size(), 1u);
    holds.Enable("StoryComic", BroadcastOnOff::ModifyAll);
    EXPECT_TRUE(banner(0)->gameObject()->activeSelf());
    EXPECT_TRUE(features::ChatMiniManager::Instance()->IsVisible());
    // Clearing every lane leaves the mini chat's holds alone.
    holds.Disable("guide", BroadcastOnOff::ModifyChat);
    holds.Clear(BroadcastOnOff::ModifyAll);
    EXPECT_TRUE(system().currents().empty());
    EXPECT_TRUE(features::ChatMiniManager::Instance()->isHeld("guide"));
}

}  // namespace
