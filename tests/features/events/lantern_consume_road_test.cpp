// The lantern and consume roads: the award hub against the test server's event world, driven by
// an input script. A lantern is tapped, its cost confirmed and its word shown; two words make
// the first task exchangeable and the exchange spends them on the server. The consume page lists
// the event's goals claimable first and a claim turns the goal claimed on both sides.
#include "features/events/event_requests.h"
#include "protocol/module_active_yy.pb.h"
#include "tests/features/events/event_hub_road.h"

namespace {

namespace ma = module_active;
namespace my = module_active_yy;

class EventPagesRoad : public eventroad::EventHubRoad {
protected:
    EventPagesRoad() : EventHubRoad({18, 1001}) {
        features::events::AwardTemplateFestivalLight::clearHeldWords();
    }
    ~EventPagesRoad() override { features::events::AwardTemplateFestivalLight::clearHeldWords(); }
    const std::string alert = "UIRoot/AlertCanvas/AlertCommon(Clone)/offset/";
};

TEST_F(EventPagesRoad, LanternsOpenThroughTheirCostAndWordsAreExchanged) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* page = openHubPage<features::events::AwardTemplateFestivalLight>(*hub, 18);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->lanterns().size() == 8; }));
    ASSERT_EQ(page->tasks().size(), 2u);
    auto openLantern = [&](size_t i) {
        const std::string path = page->lanterns()[i]->gameObject()->path();
        return script("tap " + path + "\nwaitfor " + alert + "ButtonOK 5\ntap " + alert + "ButtonOK\nwait 20\n");
    };
    ASSERT_TRUE(openLantern(0));
    EXPECT_TRUE(page->lanterns()[0]->isOpen);
    EXPECT_EQ(page->lanterns()[0]->lightSprite->spriteName(), "txt_word1");
    EXPECT_FALSE(page->tasks()[0]->exchangeEnabled());
    EXPECT_EQ(game->account("me")->values[module_props::NUMERICAL_GOLD], 380);
    // An opened lantern takes no tap: no second cost request.
    const int costs = sent(ma::ID_C2S_OPEN_LANTERN_CONSUME_REQ);
    ASSERT_TRUE(script("tap " + page->lanterns()[0]->gameObject()->path() + "\nwait 10\n"));
    EXPECT_EQ(sent(ma::ID_C2S_OPEN_LANTERN_CONSUME_REQ), costs);

    ASSERT_TRUE(openLantern(2));
    EXPECT_EQ(features::events::AwardTemplateFestivalLight::myHasWorlds(),
              (std::vector<int>{1, 2}));
    EXPECT_TRUE(page->tasks()[0]->exchangeEnabled());
    EXPECT_FALSE(page->tasks()[1]->exchangeEnabled());

    // The exchange reply spends the words; the server has them as used.
    features::events::event_request::onLanternExchangeAwardReq(page->tasks()[0]->taskid);
    ASSERT_TRUE(testclient::frameUntil(world, [&] {
        return features::events::AwardTemplateFestivalLight::myHasWorlds().empty();
    }));
    EXPECT_FALSE(page->tasks()[0]->exchangeEnabled());
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return !popups.empty(); }));
    EXPECT_EQ(popups.back(), "panels/GainPropPopup:1");
    // A second exchange lacks its words: the server refuses and nothing changes here.
    features::events::event_request::onLanternExchangeAwardReq(page->tasks()[0]->taskid);
    ASSERT_TRUE(script("wait 20\n"));
    EXPECT_TRUE(features::events::AwardTemplateFestivalLight::myHasWorlds().empty());
}

TEST_F(EventPagesRoad, ConsumeGoalsAreClaimedOnce) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* page = openHubPage<features::events::AwardTemplateConsumeActive>(*hub, 1001);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->itemList().size() == 3; }));
    EXPECT_FLOAT_EQ(page->row(1)->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(page->row(3)->transform().localPosition().y, -150);
    EXPECT_FLOAT_EQ(page->row(2)->transform().localPosition().y, -300);
    ASSERT_TRUE(script("tap " + page->row(1)->gameObject()->path() + "/BtnGet\nwait 20\n"));
    EXPECT_EQ(sent(my::ID_C2S_XIAOHAO_ACTIVE_GET_REWARD_REQ), 1);
    EXPECT_TRUE(page->row(1)->_already->activeSelf());
    EXPECT_FLOAT_EQ(page->row(1)->transform().localPosition().y, -300) << "the claimed goal moves last";
}

}  // namespace
