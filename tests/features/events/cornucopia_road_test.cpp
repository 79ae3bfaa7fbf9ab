// The cornucopia road: the award hub opened on the cornucopia against the test server's event
// world, driven by an input script. An offer is bought through its confirmation (a double tap
// on its button sends nothing before OK), the day rows follow, the claimable day is claimed and the missed day
// replenished through its confirmation; the server's state shows each step.
#include "tests/features/events/event_hub_road.h"

namespace {

namespace ma = module_active;

class CornucopiaHubRoad : public eventroad::EventHubRoad {
protected:
    CornucopiaHubRoad() : EventHubRoad({std::begin(testserver::EventWorld::kListedEvents), std::end(testserver::EventWorld::kListedEvents)}) {}
};

TEST_F(CornucopiaHubRoad, BuyClaimAndReplenishThroughTheirConfirmations) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    for (int32_t id : testserver::EventWorld::kListedEvents) EXPECT_NE(hub->icon(id), nullptr) << id << " is listed";
    ASSERT_NE(hub->icon(69), nullptr);
    hub->onAwardClick(*hub->icon(69), true);
    ASSERT_TRUE(script("wait 20\n"));
    engine::GameObject* pageGo = hub->pageObject(69);
    ASSERT_NE(pageGo, nullptr);
    auto* page = pageGo->getComponent<features::events::AwardTemplateCornucopia>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->offers().size() == 3; }));
    const std::string offer = page->offers()[2]->gameObject()->path() + "/";
    const std::string alert = "UIRoot/AlertCanvas/AlertCommon(Clone)/offset/";

    // Cancel spends nothing; OK pays.
    ASSERT_TRUE(script("tap " + offer + "BtnBuy\nwaitfor " + alert + "ButtonCancel 5\ntap " + alert +
                       "ButtonCancel\nwait 10\n"));
    EXPECT_EQ(sent(ma::ID_C2S_INVEST_REQ), 0);
    ASSERT_TRUE(script("tap " + offer + "BtnBuy\nwaitfor " + alert + "ButtonOK 5\ntap " + alert + "ButtonOK\nwait 20\n"));
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->awardList.size() == 7; }));
    EXPECT_EQ(sent(ma::ID_C2S_INVEST_REQ), 1);
    EXPECT_EQ(events->investOffer("me"), 789);
    EXPECT_EQ(game->account("me")->values[module_props::NUMERICAL_GOLD], 100);

    // Day 2 is claimable and claimed. Day 1 was missed: replenished after OK.
    const std::string day1 = page->awardList[0]->gameObject()->path() + "/";
    const std::string day2 = page->awardList[1]->gameObject()->path() + "/";
    ASSERT_TRUE(script("tap " + day2 + "BtnGet\nwait 20\n"));
    EXPECT_EQ(sent(ma::ID_C2S_INVEST_OBTAIN_REQ), 1);
    EXPECT_TRUE(page->awardList[1]->_finish->activeSelf());
    ASSERT_TRUE(script("tap " + day1 + "BtnReSign\nwaitfor " + alert + "ButtonOK 5\ntap " + alert + "ButtonOK\nwait 20\n"));
    EXPECT_EQ(sent(ma::ID_C2S_INVEST_REPLENISH_SIGN_REQ), 1);
    EXPECT_TRUE(page->awardList[0]->_finish->activeSelf());
    EXPECT_EQ(events->investDays("me")[0], ma::E_INVEST_PRODUCE_STAT_OBTAINED);
    EXPECT_EQ(events->investDays("me")[1], ma::E_INVEST_PRODUCE_STAT_OBTAINED);
    EXPECT_EQ(popups, (std::vector<std::string>{"panels/GainPropPopup:1", "panels/GainPropPopup:1"}));
}

}  // namespace
