// The award hub's list page and half-soul exchange against the test server's award-list world,
// driven by taps: the time-limited consume lists its awards with the diamonds spent, the
// claimable award is claimed into the bag once (a second claim sends nothing more), an award not
// reached asks nothing; the half-soul goods show their price and exchanges left, an exchange
// pays the souls, brings the item and shows it, and the goods with none left stays shut.
#include "tests/features/events/event_hub_road.h"

#include "features/events/event_requests.h"
#include "features/tasks/award_list_pages.h"
#include "gui/button.h"
#include "gui/label.h"
#include "features/tasks/level_award_page.h"
#include "features/tasks/task_icon.h"
#include "protocol/module_task.pb.h"
#include "testing/server/world/award_list_world.h"

namespace {

namespace ma = module_active;
using testserver::AwardListWorld;

class AwardListRoad : public eventroad::EventHubRoad {
protected:
    AwardListRoad() : EventHubRoad({15, 21}) {
        features::tasks::registerTaskComponents();
        // As the client's install fills them: the list pages ask through the event requests.
        namespace er = features::events::event_request;
        features::tasks::AwardListServices& s = features::tasks::awardListServices();
        s.enter = [](int32_t id) { return id == AwardListWorld::kLimitConsume && er::LimitConsumeEnter(); };
        s.take = [](int32_t id, const ma::PBAwardItem& award) {
            return id == AwardListWorld::kLimitConsume && er::LimitConsumeGetAward(award.award_id());
        };
        s.halfSoulEnter = [] { return er::HalfSoulExchangeEnter(); };
        s.halfSoulExchange = [](int32_t goodsId) { return er::HalfSoulExchange(goodsId); };
        auto module = std::make_unique<AwardListWorld>(*game);
        lists = module.get();
        game->addModule(std::move(module));
        game->editAccount("me", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_HERO_SOUL_X] = 100; });
    }
    AwardListWorld* lists = nullptr;
};

TEST_F(AwardListRoad, TheConsumeListClaimsItsClaimableAwardOnceIntoTheBag) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* page =
        openHubPage<features::tasks::AwardTemplateList>(*hub, AwardListWorld::kLimitConsume);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->rows().size() == 3; }));
    EXPECT_EQ(sent(ma::ID_TIME_LIMIT_CONSUME_ENTER_REQ), 1);
    EXPECT_EQ(page->rows()[1]->_requirement->text(), "Spend 200 diamonds (240 so far)");
    const int before = game->account("me")->itemCount(AwardListWorld::kAwardItem);

    const std::string claimable = page->rows()[1]->gameObject()->path() + "/";
    page->rows()[2]->getAward();  // its button is shut: what a tap would run
    ASSERT_TRUE(script("wait 10\n"));
    EXPECT_EQ(sent(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_REQ), 0) << "not reached: nothing asked";
    ASSERT_TRUE(script("tap " + claimable + "BtnOk\nwait 20\n"));
    EXPECT_EQ(sent(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_REQ), 1);
    EXPECT_EQ(lists->awardFlag("me", AwardListWorld::kLimitConsume, 2), 3);
    EXPECT_EQ(game->account("me")->itemCount(AwardListWorld::kAwardItem), before + 2);
    EXPECT_EQ(page->rows()[1]->statu(), module_task::TASK_END);
    EXPECT_FALSE(page->claimPending());
    EXPECT_FALSE(page->rows()[1]->_btnOk->gameObject()->activeSelf()) << "claimed: no button";
    page->rows()[1]->getAward();
    ASSERT_TRUE(script("wait 10\n"));
    EXPECT_EQ(sent(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_REQ), 1);
    EXPECT_TRUE(game->refusals().empty()) << game->refusals().back().why;
}

TEST_F(AwardListRoad, AHalfSoulExchangePaysTheSoulsAndBringsTheItem) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* page = openHubPage<features::tasks::AwardTemplateHalfSoulExchange>(*hub, 21);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->rows().size() == 2; }));
    features::tasks::AwardHalfSoulItem& first = *page->rows()[0];
    EXPECT_EQ(first._price->text(), "Price: 30 souls");
    EXPECT_EQ(first._labelChangeTimes->text(), "Exchanges left: 2");
    EXPECT_FALSE(page->rows()[1]->_btnOk->isEnabled()) << "none left";
    const int before = game->account("me")->itemCount(AwardListWorld::kAwardItem);

    const std::string row = first.gameObject()->path() + "/";
    ASSERT_TRUE(script("tap " + row + "BtnOk\nwait 20\n"));
    EXPECT_EQ(sent(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ), 1);
    EXPECT_EQ(lists->exchangesLeft("me", 501), 1);
    EXPECT_EQ(game->account("me")->values[module_props::NUMERICAL_HERO_SOUL_X], 70);
    EXPECT_EQ(game->account("me")->itemCount(AwardListWorld::kAwardItem), before + 1);
    EXPECT_EQ(page->rows()[0]->_labelChangeTimes->text(), "Exchanges left: 1");
    EXPECT_FALSE(page->exchangePending());
    EXPECT_EQ(popups, (std::vector<std::string>{"panels/GainPropPopup:1"}));
    // The shut goods sends nothing.
    page->onExchange(*page->rows()[1]);
    ASSERT_TRUE(script("wait 10\n"));
    EXPECT_EQ(sent(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ), 1);
    EXPECT_TRUE(game->refusals().empty()) << game->refusals().back().why;
}

}  // namespace
