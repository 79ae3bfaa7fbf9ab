// The lucky-wheel road: the award hub opened on the wheel against the test server's event
// world, driven by an input script. A double tap on the single roll sends one roll whose
// highlight runs to the server's cell and ends in the gains popup; a ten roll plays ten runs
// with a popup after each and the total at the end; a box the score opened is claimed.
#include "tests/features/events/event_hub_road.h"

namespace {

namespace ma = module_active;

class LuckyWheelHubRoad : public eventroad::EventHubRoad {
protected:
    LuckyWheelHubRoad() : EventHubRoad({65}) {}
    int rollRequests() const { return sent(ma::ID_C2S_HAPPY_ROLL_START_ROLL_REQ); }
};

TEST_F(LuckyWheelHubRoad, RollsPlayOnTheRingAndABoxIsClaimed) {
    features::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    engine::GameObject* pageGo = hub->pageObject(65);
    ASSERT_NE(pageGo, nullptr);
    auto* wheel = pageGo->getComponent<features::AwardTemplateLuckyWheel>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return wheel->wheel().built(); }));
    const std::string root = wheel->gameObject()->path() + "/";

    // A double tap sends one roll; the highlight runs to the server's cell 3 (slot 2).
    events->queueCells({3});
    ASSERT_TRUE(script("tap " + root + "BtnOne\ntap " + root + "BtnOne\nwait 60\n"));
    EXPECT_EQ(rollRequests(), 1);
    EXPECT_EQ(wheel->highlightCell(), 2);
    EXPECT_EQ(popups, std::vector<std::string>{"panels/award/AwardGainPropPopup:1"});
    // The result effect marks the stop cell; the score bar shows 10 of 100.
    ASSERT_NE(wheel->resultEffect(), nullptr);
    EXPECT_TRUE(wheel->resultEffect()->activeSelf());
    EXPECT_EQ(wheel->resultEffect()->transform().localPosition(),
              engine::GameObject::find(root + "Ring/Cell2")->transform().localPosition());
    EXPECT_NEAR(engine::GameObject::find(root + "Bar/Progress/Fill")->transform().localScale().x, 0.1f, 1e-4);
    EXPECT_EQ(engine::GameObject::find(root + "Bar/Boxes/Box1/Glow"), nullptr) << "no box is claimable yet";

    // A ten roll: ten runs, a gains popup after each and the total at the end.
    popups.clear();
    events->queueCells({2, 3, 4, 5, 6, 7, 8, 1, 2, 5});
    ASSERT_TRUE(script("tap " + root + "BtnTen\n"));
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return popups.size() >= 11; }, 900));
    EXPECT_EQ(popups.front(), "panels/GainPropPopup:1");
    EXPECT_EQ(popups.back(), "panels/award/AwardGainPropPopup:10");
    EXPECT_EQ(wheel->highlightCell(), 4);
    EXPECT_EQ(events->score("me"), 110);
    EXPECT_FALSE(wheel->resultEffect()->transform().localPosition() == engine::Vec3{});
    EXPECT_NEAR(engine::GameObject::find(root + "Bar/Progress/Fill")->transform().localScale().x, 1.0f, 1e-4);
    ASSERT_NE(engine::GameObject::find(root + "Bar/Boxes/Box2/Glow"), nullptr) << "a claimable box glows";

    // The score opened the second box: a tap claims it.
    popups.clear();
    ASSERT_TRUE(script("tap " + root + "Bar/Boxes/Box2\nwait 20\n"));
    EXPECT_EQ(wheel->wheel().boxes()[1].state, ma::E_HAPPY_ROLL_BOX_STATE_RECEIVED);
    engine::Transform* glow = engine::GameObject::find(root + "Bar/Boxes/Box2")->transform().find("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->gameObject()->activeSelf()) << "a claimed box no longer glows";
    EXPECT_EQ(popups, std::vector<std::string>{"panels/GainPropPopup:1"});
}

}  // namespace
