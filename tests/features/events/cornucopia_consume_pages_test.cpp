// The cornucopia and consume pages from their shipped templates, fed the replies the handlers
// post: the offers and their costs, the day rows and their buttons, the preview grid; the
// consume goals by status, the re-sort after a claim, a goal without a table row, and messages
// of another event left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/consume_page.h"
#include "features/events/cornucopia_page.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "gui/ui_root.h"
#include "gui/sprite.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "testing/client/client_fixture.h"
#include "event_test_helpers.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace {

namespace ma = module_active;
namespace my = module_active_yy;

// Every test gets fresh services, the shipped texts and config, and a world of its own. open()
// builds a page from its template and post() hands it a reply through the message manager, the way
// a handler would. No network takes part. The tests read the page directly after post() without
// running a frame, so the pages have to react inside SendMsg.
class EventPagesTest : public ::testing::Test {
protected:
    EventPagesTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::events::registerCornucopiaPage();
        features::events::registerConsumePage();
        features::items::registerItemsComponents();
        testclient::loadShippedTexts();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep the folder apart for parallel runs and
        // for tests in one process, so the clean-up of one test cannot remove the config of
        // another.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-eventpages-" + std::to_string(::getpid()) + "-" + test->name());
        // A constructor cannot use ASSERT, because that returns a value. A failed load is
        // therefore recorded and the test body still runs.
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::events::AwardConsumeActiveConfig>(), true);
    }
    // The body runs before the members are destroyed, so the services are reset while the world
    // still exists. Console output comes back last, which keeps whatever the reset logs off the
    // console.
    ~EventPagesTest() override {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed
        // neither ends the process from a destructor nor fails the test.
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder;
    // Each line that the template check returns becomes a separate failure, and the template is
    // still instantiated. One frame runs before the component is looked up, so a page has lived
    // through a frame before its first reply. The result is null when the template or the
    // component is missing, hence the ASSERT_NE in the callers.
    template <typename T>
    T* open(const char* path) {
        for (auto& line : engine::Templates::check(path)) ADD_FAILURE() << line;
        engine::GameObject* go = engine::Templates::instantiate(path);
        EXPECT_NE(go, nullptr) << path;
        world.runFrames(1, 0.05);
        return go ? go->getComponent<T>() : nullptr;
    }
    template <typename T>
    void post(int32_t id, const T& res) {
        auto b = core::Bundle::create();
        // The message is copied, so a test may change its own object and post it again, as the
        // replenish replies do. The value is stored as a pointer to const, which is a different
        // type from what make_shared returns.
        b->setValue("res", std::shared_ptr<const T>(std::make_shared<T>(res)));
        core::MsgManager::Instance().SendMsg(id, b);
    }
    engine::World world;
};

// Days are numbered from 1 and the stats repeat when there are fewer of them than days: days(7, 4,
// {3, 3, 2, 1, 0}) gives days 1 to 7 the stats 3, 3, 2, 1, 0, 3, 3. The stats must not be empty,
// since their size is the divisor.
ma::PBCInvestAward days(int count, int cur, std::vector<int> stats) {
    ma::PBCInvestAward award;
    award.set_cur_index(cur);
    for (int i = 0; i < count; ++i) {
        auto* d = award.add_award_item_list();
        d->set_index(i + 1);
        d->set_stat(stats[static_cast<size_t>(i) % stats.size()]);
        d->mutable_droplist()->add_props_list()->set_props_num(10);
    }
    return award;
}

TEST_F(EventPagesTest, CornucopiaOffersThenDayRowsWithGuardedConfirmedSpending) {
    auto* page = open<features::events::AwardTemplateCornucopia>(
        features::events::AwardTemplateCornucopia::kPath);
    ASSERT_NE(page, nullptr);
    ma::PBMsgInvestInfoRes info;
    info.set_has_invest(0);
    info.set_invest_money(77);
    // The offer's id doubles as its price, so a label's text tells which offer filled it. The cost
    // id picks the label: 3 goes to the gold label, 40 to the fortune label.
    for (auto [id, costId] : {std::pair{123, 3}, std::pair{456, 40}, std::pair{789, 3}}) {
        auto* offer = info.add_props_list();
        offer->set_props_id(id);
        auto* cost = offer->mutable_consume()->add_props_list();
        cost->set_props_info_id(costId);
        cost->set_props_num(id);
    }
    info.add_props_list()->set_props_id(999);  // a fourth offer is not drawn
    post(core::MsgID::ENTER_CORNUCOPIA, info);
    ASSERT_EQ(page->offers().size(), 3u);
    const char* sprites[] = {"icon_tongbaopen", "icon_yinbaopen", "icon_jinbaopen"};
    for (size_t k = 0; k < 3; ++k) {
        const auto& offer = page->offers()[k];
        // The three offers stand 186 apart around the centre: k = 0, 1, 2 gives x = -186, 0, 186.
        EXPECT_FLOAT_EQ(offer->transform().localPosition().x, -186.0f + 186.0f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(offer->transform().localPosition().y, 80.0f);
        EXPECT_EQ(offer->_cornucopiaSpt->spriteName(), sprites[k]);
        EXPECT_FALSE(offer->_cornucopiaSpt->isMissing()) << sprites[k];
    }
    EXPECT_EQ(page->offers()[0]->_consumeGoldLb->text(), "123");
    EXPECT_EQ(page->offers()[0]->_consumeFortuneLb->text(), "") << "a gold cost fills only the gold label";
    EXPECT_EQ(page->offers()[1]->_consumeFortuneLb->text(), "456");
    // The page's own fortune label shows invest_money from the reply, not the price of an offer.
    EXPECT_EQ(page->_fortuneLb->text(), "77");
    EXPECT_TRUE(page->_cornucopiaTabRoot->activeSelf());

    // Buying asks first; the confirmed buy sends once until its reply.
    page->offers()[1]->OnBuy();
    EXPECT_FALSE(page->buyPending()) << "nothing is spent before the confirmation";
    // The confirmation is called directly instead of tapping OK. It takes the offer's id, here
    // that of the second offer, and the pending state lasts until the BUY_CORNUCOPIA reply.
    page->confirmBuy(456);
    EXPECT_TRUE(page->buyPending());
    EXPECT_FALSE(page->offers()[1]->OnBuyCornucopia == nullptr);
    ma::PBMsgInvestRes bought;
    *bought.mutable_award() = days(7, 4, {3, 3, 2, 1, 0});
    post(core::MsgID::BUY_CORNUCOPIA, bought);
    EXPECT_FALSE(page->buyPending());
    ASSERT_EQ(page->awardList.size(), 7u);
    // Rows are 150 apart, so index 6 lies at 6 * -150 = -900. The root moves up by (cur_index - 1)
    // * 150, which is 450 for day 4 and cancels that row's own -450.
    EXPECT_FLOAT_EQ(page->awardList[6]->transform().localPosition().y, -900.0f);
    EXPECT_FLOAT_EQ(page->_awardRoot->transform().localPosition().y, 450.0f) << "day 4 stands where day 1 stood";
    EXPECT_EQ(page->awardList[0]->_requirementDetail->text(), "Day One");

    // The list counts from 0 and the days from 1, so index 2 is day 3 with stat 2: it offers the
    // replenish button in place of the get button. The reference is read again after the reply
    // below, so the reply has to update this row in place and not rebuild the list.
    auto& missed = *page->awardList[2];
    EXPECT_FALSE(missed._btnGet->activeSelf());
    EXPECT_TRUE(missed._btnReSign->activeSelf());
    // Day 5 has stat 0. Its get button stays visible but disabled, unlike the missed day, where it
    // is hidden.
    auto& notYet = *page->awardList[4];
    EXPECT_TRUE(notYet._btnGet->activeSelf());
    EXPECT_FALSE(notYet._btnGet->getComponent<gui::UIButton>()->isEnabled());

    // The argument is the day number, not the list index. Replenishing and claiming share one
    // pending flag, so either one keeps the other waiting for its reply.
    page->confirmReSign(3);
    EXPECT_TRUE(page->claimPending());
    page->GetAward(4);  // a second claim while the first is on its way is not sent
    ma::PBMsgInvestReplenishSignRes resigned;
    resigned.set_index(3);
    // The row takes its new state from the reply: stat 3 hides the replenish button and shows the
    // finished mark.
    resigned.set_stat(3);
    resigned.mutable_drop()->add_props_list()->set_props_num(5);
    post(core::MsgID::GET_RESIGN_AWARD, resigned);
    EXPECT_FALSE(page->claimPending());
    EXPECT_FALSE(missed._btnReSign->activeSelf());
    EXPECT_TRUE(missed._finish->activeSelf());

    // A reply for a day the page does not list changes no row and leaves the page as it was.
    resigned.set_index(40);
    post(core::MsgID::GET_RESIGN_AWARD, resigned);
    // Zero probes the lower end: with days counted from 1 it would turn into list index -1, as 40
    // would run past the seven rows.
    resigned.set_index(0);
    post(core::MsgID::GET_RESIGN_AWARD, resigned);
    // This bundle holds no "res" at all, so the page must cope with a reply that lacks its
    // message.
    core::MsgManager::Instance().SendMsg(core::MsgID::GET_AWARD, core::Bundle::create());
    EXPECT_EQ(page->awardList.size(), 7u);
}

// For an account that has already invested, the entry reply carries the day record itself, so the
// rows appear without a purchase and no offers are built. The preview is a separate template that
// gets its list through initialize() rather than through a message.
TEST_F(EventPagesTest, CornucopiaAlreadyInvestedAndPreviewGrid) {
    auto* page = open<features::events::AwardTemplateCornucopia>(
        features::events::AwardTemplateCornucopia::kPath);
    ASSERT_NE(page, nullptr);
    ma::PBMsgInvestInfoRes info;
    info.set_has_invest(1);
    *info.mutable_award() = days(2, 1, {1});
    post(core::MsgID::ENTER_CORNUCOPIA, info);
    EXPECT_FALSE(page->_cornucopiaTabRoot->activeSelf());
    EXPECT_TRUE(page->_awardTabRoot->activeSelf());
    EXPECT_EQ(page->awardList.size(), 2u);
    EXPECT_TRUE(page->offers().empty());

    engine::GameObject* go =
        engine::Templates::instantiate(features::events::AwardTemplateCornucopia::kPreviewPath);
    ASSERT_NE(go, nullptr);
    auto* preview = go->getComponent<features::events::AwardTemplateCornucopiaPreview>();
    ASSERT_NE(preview, nullptr);
    auto drop = std::make_shared<module_drop::PBDropList>();
    // The amounts 1 to 5 mark the cells, so the "4" read below proves that the cell at index 3
    // holds the fourth entry.
    for (int i = 0; i < 5; ++i) drop->add_props_list()->set_props_num(i + 1);
    auto b = core::Bundle::create();
    b->setValue("awardPreview", std::shared_ptr<const module_drop::PBDropList>(drop));
    preview->initialize(b);
    ASSERT_EQ(preview->items().size(), 5u);
    // The grid has two columns with cells 120 apart: x is -60 for even k and 60 for odd k, and y
    // is -120 * (k / 2). For k = 4 that is x = -60, y = -240.
    auto at = [&](size_t k) { return preview->items()[k]->transform().localPosition(); };
    EXPECT_FLOAT_EQ(at(0).x, -60);
    EXPECT_FLOAT_EQ(at(1).x, 60);
    EXPECT_FLOAT_EQ(at(2).y, -120);
    EXPECT_FLOAT_EQ(at(4).y, -240);
    EXPECT_FLOAT_EQ(at(4).x, -60);
    EXPECT_EQ(preview->items()[3]->_count->text(), "4");
    engine::GameObject* grid = go->transform().find("Center/Grid")->gameObject();
    EXPECT_EQ(preview->items()[0]->dragRoot(), grid);
    // A cell's presses and drags reach the scroll view behind the grid.
    EXPECT_NE(grid->getComponent<gui::UIScrollView>(), nullptr);
    // The recorder sits on the grid while the messages go to a cell, so whatever it sees was
    // forwarded. The drag of {0, 30} is recorded by its vertical part.
    auto* recorder = grid->addComponent<eventtest::TouchRecorder>();
    engine::GameObject& cell = *preview->items()[4]->gameObject();
    engine::deliver(cell, engine::Message::press(true));
    engine::deliver(cell, engine::Message::drag({0, 30}));
    engine::deliver(cell, engine::Message::press(false));
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"press", "drag 30", "release"}));
}

// The fixture opens the consume page for event 1001. enter() and claimed() post the two messages
// the page listens to, and each takes an event id so that a test can also speak for another event.
class ConsumePageTest : public EventPagesTest {
protected:
    features::events::AwardTemplateConsumeActive* page = nullptr;
    // The steps of open() are repeated here because open() runs a frame before it returns, and the
    // page has to get its data before its first frame. A failed ASSERT in SetUp keeps the test
    // body from running.
    void SetUp() override {
        for (auto& line :
             engine::Templates::check(features::events::AwardTemplateConsumeActive::kPath))
            ADD_FAILURE() << line;
        engine::GameObject* go =
            engine::Templates::instantiate(features::events::AwardTemplateConsumeActive::kPath);
        ASSERT_NE(go, nullptr);
        page = go->getComponent<features::events::AwardTemplateConsumeActive>();
        features::activities::AwardPopup::AwardClass info;
        info.awardId = 1001;
        page->setData(info);
        world.runFrames(1, 0.05);
    }
    // Goals get the ids 1, 2, 3 in list order, so {{1, 0}, {9, 1}} makes goal 1 of type 1 with
    // status 0 and goal 2 of type 9 with status 1. Each stands at 3 of 5 and has two rewards. The
    // event's id travels beside the record in the bundle.
    void enter(int activeId, const std::vector<std::pair<int, int>>& goals) {  // (type, status)
        auto act = std::make_shared<my::PBXiaohaoActive>();
        act->set_begin_time(1700000000);
        act->set_end_time(1700086400);
        int id = 1;
        for (auto [type, status] : goals) {
            auto* g = act->add_goal_info();
            g->set_goal_id(id++);
            g->set_goal_type(static_cast<my::eGoalType>(type));
            g->set_status(static_cast<my::eGoalStatus>(status));
            g->set_cur_value(3);
            g->set_need_value(5);
            g->mutable_reward()->add_props_list()->set_props_num(1);
            g->mutable_reward()->add_props_list()->set_props_num(2);
        }
        auto b = core::Bundle::create();
        b->setValue("consumeAct", std::shared_ptr<const my::PBXiaohaoActive>(act));
        b->setValue("active_id", activeId);
        core::MsgManager::Instance().SendMsg(core::MsgID::CONSUME_ACTIVE_ENTER, b);
    }
    // The reply names the event and the goal but no new status, so the page itself has to turn the
    // row to claimed.
    void claimed(int activeId, int goal) {
        auto res = std::make_shared<my::PBMsgXiaohaoActiveGetRewardRes>();
        res->set_active_id(activeId);
        res->set_goal_id(goal);
        auto b = core::Bundle::create();
        b->setValue("getRewardRes", std::shared_ptr<const my::PBMsgXiaohaoActiveGetRewardRes>(res));
        b->setValue("active_id", activeId);
        core::MsgManager::Instance().SendMsg(core::MsgID::CONSUME_ACTIVE_GET, b);
    }
    // The row is looked up by goal id, not by position, and dereferenced unchecked, so the goal
    // must have a row.
    float y(int goal) const { return page->row(goal)->transform().localPosition().y; }
};

TEST_F(ConsumePageTest, GoalsByStatusAndTheReSortAfterAClaim) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_talk->text(), "Fight and spend for the festival's gifts.");
    // Status 1 comes first, then 0, then 2, and equal statuses keep the order of their ids. Goals
    // 2 and 4 have status 1, goal 1 has 0 and goal 3 has 2, so the order is 2, 4, 1, 3 in steps of
    // -150.
    enter(1001, {{1, 0}, {9, 1}, {1, 2}, {8, 1}});
    ASSERT_EQ(page->itemList().size(), 4u);
    EXPECT_FLOAT_EQ(y(2), 0);
    EXPECT_FLOAT_EQ(y(4), -150);
    EXPECT_FLOAT_EQ(y(1), -300);
    EXPECT_FLOAT_EQ(y(3), -450);
    // The 5 in the title is the goal's need_value, and the amount sets cur_value against it.
    EXPECT_EQ(page->row(1)->_title1->text(), "Fight 5 arena battles");
    EXPECT_EQ(page->row(1)->_amount->text(), "3/5");
    // Each status shows its own element: 1 the get button, 0 the go-to button, 2 the claimed mark.
    EXPECT_TRUE(page->row(2)->_btnGet->activeSelf());
    EXPECT_TRUE(page->row(1)->_btnGoto->activeSelf());
    EXPECT_TRUE(page->row(3)->_already->activeSelf());
    ASSERT_EQ(page->row(1)->rewards().size(), 2u);
    EXPECT_FLOAT_EQ(page->row(1)->rewards()[1]->transform().localPosition().x, 90);
    // The begin time lies in mid-month, so the year and month hold in any time zone while the day
    // may differ. The match stops before the day for that reason.
    EXPECT_NE(page->_activeTime->text().find("Opens 2023-11-"), std::string::npos) << page->_activeTime->text();

    page->OnGet(*page->row(2));
    page->OnGet(*page->row(4));  // one claim at a time
    // Goal 2 now counts as claimed and joins goal 3 at the end, ahead of it by id. The order 2, 4,
    // 1, 3 becomes 4, 1, 2, 3.
    claimed(1001, 2);
    EXPECT_TRUE(page->row(2)->_already->activeSelf());
    EXPECT_FLOAT_EQ(y(4), 0);
    EXPECT_FLOAT_EQ(y(1), -150);
    EXPECT_FLOAT_EQ(y(2), -300);
    EXPECT_FLOAT_EQ(y(3), -450);
}

TEST_F(ConsumePageTest, AnotherEventsMessagesAndUnknownRowsChangeNothing) {
    ASSERT_NE(page, nullptr);
    // The page belongs to event 1001. This message must not use up the first build either, since
    // the next one still has to create the rows.
    enter(2002, {{1, 1}});
    EXPECT_TRUE(page->itemList().empty()) << "another event's info builds no rows here";
    EXPECT_EQ(page->_activeTime->text(), "");
    // Goal type 5 has no row for this event: its slot stays empty until a re-sort.
    enter(1001, {{5, 1}, {1, 1}, {9, 0}});
    // Two of the three goals get rows, and row() returns null for the one without.
    ASSERT_EQ(page->itemList().size(), 2u);
    EXPECT_EQ(page->row(1), nullptr);
    // Slots are given to goals, not to rows: goals 1 and 2 have status 1 and goal 3 has 0, so goal
    // 1 takes slot 0 without a row and goal 2 starts at -150.
    EXPECT_FLOAT_EQ(y(2), -150);
    EXPECT_FLOAT_EQ(y(3), -300);
    // Goal 2 does have a row here, so the event id alone stops this reply. The next one has the
    // right event but a goal without a row.
    claimed(2002, 2);
    claimed(1001, 77);
    EXPECT_TRUE(page->row(2)->_btnGet->activeSelf());
    // A later info only refreshes the times.
    enter(1001, {{1, 2}});
    // Had the info with its single goal rebuilt the list, one row would be left.
    EXPECT_EQ(page->itemList().size(), 2u);
}

TEST(ConsumeGoto, RoutesByGoalType) {
    using G = features::events::ConsumeGoto;
    // The table covers types 0 to 10 and a number on either side of them, which both lead to None.
    // Different types may share a target: 5 and 9 go to the hard draw, 6 and 7 to the normal shop.
    const std::pair<int, G> table[] = {{0, G::Plunder}, {1, G::Arena}, {2, G::EliteStages}, {3, G::StoryStages},
                                       {4, G::ShopNormalDraw}, {5, G::ShopHardDraw}, {6, G::ShopNormal},
                                       {7, G::ShopNormal}, {8, G::LuckyCat}, {9, G::ShopHardDraw},
                                       {10, G::Palace}, {11, G::None}, {-1, G::None}};
    for (auto [type, route] : table) EXPECT_EQ(features::events::consumeGoto(type), route) << type;
}

}  // namespace
