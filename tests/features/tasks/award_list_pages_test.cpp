// The award hub's list page and half-soul exchange page on their shipped templates: the list
// asked on opening, only the page's own event shown, rows by claim state with the progress in
// their requirement, one claim at a time released by its answer; the goods rows with price and
// exchanges left, one exchange at a time, rows refreshed by the exchange reply; answers without
// their data change nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/award_config.h"
#include "features/items/register_items.h"
#include "features/tasks/award_list_pages.h"
#include "features/tasks/level_award_page.h"
#include "features/tasks/task_icon.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_task.pb.h"
#include "protocol/module_core.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using AwardList = google::protobuf::RepeatedPtrField<module_active::PBAwardItem>;

// Builds one award with a single reward stack of two, so that a row made from it holds one card.
// The flag is the claim state as sent: 1 still in progress, 2 claimable, 3 claimed. The type
// matters here only for event 16, where it picks which recruit count is read.
module_active::PBAwardItem award(int id, int need, int flag, int type = 0) {
    module_active::PBAwardItem a;
    a.set_award_id(id);
    a.set_condition_type(type);
    a.set_condition_num(need);
    a.set_obtain_flag(flag);
    module_props::PBPropsInfo* p = a.mutable_drop_info()->add_props_list();
    p->set_props_type(module_props::DROP_TYPE_PROPS);
    p->set_props_info_id(40001);
    p->set_props_num(2);
    return a;
}

TEST(AwardListRules, RowStatesAndProgressByEvent) {
    EXPECT_EQ(features::tasks::awardListRowState(1), module_task::TASK_ING);
    EXPECT_EQ(features::tasks::awardListRowState(2), module_task::TASK_COMPLATE);
    EXPECT_EQ(features::tasks::awardListRowState(3), module_task::TASK_END);
    // A flag outside 1 to 3 falls back to in progress, so an award sent without a state cannot be
    // claimed.
    EXPECT_EQ(features::tasks::awardListRowState(0), module_task::TASK_ING);

    core::Bundle box;
    // The same key holds a list for event 7 and a single number for event 15. The list is read by
    // row index: row 1 gives 9, and row 2 is past the end and gives 0.
    box.setValue("Has", std::vector<int>{4, 9});
    core::Bundle spent;
    spent.setValue("Has", 120);
    core::Bundle recruit;
    recruit.setValue("Gold", 3);
    recruit.setValue("Diamond", 7);
    struct Case {
        // A pointer, so that a case can also pass no extra data at all; the progress is then 0.
        const core::Bundle* ext;
        int awardId;
        int type;
        std::size_t row;
        int progress;
    } const cases[] = {
        {&box, 7, 0, 1, 9},     {&box, 7, 0, 2, 0},       // a row beyond the box list has none
        {&spent, 15, 0, 5, 120}, {&recruit, 16, 0, 0, 3},  // silver recruits
        {&recruit, 16, 1, 0, 7}, {nullptr, 15, 0, 0, 0},
    };
    // The award needs only 1 in each case, yet 9 and 120 come back whole: progress is not capped
    // at the requirement.
    for (const Case& c : cases)
        EXPECT_EQ(
            features::tasks::awardListProgress(c.ext, c.awardId, award(1, 1, 1, c.type), c.row),
            c.progress)
            << c.awardId << " row " << c.row;
}

class AwardListPages : public ::testing::Test {
protected:
    // The old resource root is read in the initialiser list, before the body changes it, so the
    // destructor can put it back. Components are registered before any template is instantiated,
    // because the pages are later looked up on the instantiated objects by component type.
    AwardListPages() : m_root(engine::Resources::root()) {
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::items::registerItemsComponents();
        features::tasks::registerTaskComponents();
        // The root is shared by the whole process, so it is set for this test and restored
        // afterwards; otherwise later tests would load from here.
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, subs, "award list pages");
        auto& s = features::tasks::awardListServices();
        // These stand in for the requests to the server. They record the call, return true and
        // send no answer, so a page keeps waiting until the test posts the reply itself. They
        // capture the fixture and must not be called after it is gone.
        s.enter = [this](int32_t id) {
            entered.push_back(id);
            return true;
        };
        s.take = [this](int32_t id, const module_active::PBAwardItem& a) {
            taken.push_back({id, a.award_id()});
            return true;
        };
        s.halfSoulEnter = [this] {
            ++soulEntered;
            return true;
        };
        s.halfSoulExchange = [this](int32_t goods) {
            exchanged.push_back(goods);
            return true;
        };
    }
    // Runs while the world and the recording vectors still exist, since members are destroyed
    // after this body. Subscriptions go first, then the services, and the resource root is
    // restored last.
    ~AwardListPages() override {
        subs.reset();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
    }
    // Instantiates a page without the hub and hands it the data the hub would give. A missing
    // template or a template without the component yields null, so each caller asserts the result
    // before using it. The frames after setData let the page start and send its first request.
    template <typename T>
    T* open(const char* path, int awardId, const std::string& requirement = "") {
        engine::GameObject* canvas = engine::GameObject::find("UIRoot/PopupCanvas");
        engine::GameObject* go = engine::Templates::instantiate(path, canvas);
        auto* page = go ? go->getComponent<T>() : nullptr;
        if (!page) return nullptr;
        features::activities::AwardPopup::AwardClass info;
        info.awardId = awardId;
        info.awardRequirement = requirement;
        page->setData(info);
        frames();
        return page;
    }
    // Steps the world at thirty frames a second; two frames are enough for the pages opened here
    // to start and to lay out new rows.
    void frames(int n = 2) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Posts a list answer in the shape the page reads: the awards under TaskInfo as a shared
    // pointer to const, the progress data under Ext and the event under AwardId. The pointer type
    // is written out because make_shared gives a non-const one.
    static void postList(int awardId, const std::vector<module_active::PBAwardItem>& awards, core::BundlePtr ext) {
        auto list = std::make_shared<AwardList>();
        for (const auto& a : awards) *list->Add() = a;
        auto bundle = core::Bundle::create();
        bundle->setValue("TaskInfo", std::shared_ptr<const AwardList>(list));
        bundle->setValue("Ext", std::move(ext));
        bundle->setValue("AwardId", awardId);
        core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_LIST_DATA, bundle);
    }
    // Posts the answer to one claim. Id is the award and AwardId the event; Status uses the same
    // numbers as the obtain flag, so 3 turns the row to claimed.
    static void postGet(int awardId, int id, int status) {
        auto bundle = core::Bundle::create();
        bundle->setValue("Id", id);
        bundle->setValue("Status", status);
        bundle->setValue("AwardId", awardId);
        core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_LIST_GET_AWARD, bundle);
    }

    std::filesystem::path m_root;
    engine::World world;
    engine::Subscriptions subs;
    std::vector<int> entered;
    // Pairs of event id and award id, in the order the claims were sent.
    std::vector<std::pair<int, int>> taken;
    int soulEntered = 0;
    std::vector<int> exchanged;
};

TEST_F(AwardListPages, TheListShowsItsOwnEventAndClaimsOneAwardAtATime) {
    auto* page = open<features::tasks::AwardTemplateList>(features::tasks::AwardTemplateList::kPath,
                                                          15, "Spend {0} diamonds ({1} so far)");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(entered, (std::vector<int>{15}));
    auto ext = core::Bundle::create();
    ext->setValue("Has", 120);
    // The foreign list carries a claimable award, so a page that ignored the event id would show a
    // row here and fail the next check.
    postList(16, {award(9, 1, 2)}, core::Bundle::create());
    EXPECT_TRUE(page->rows().empty()) << "another event's list";
    // One award for each state, in the order claimed, claimable, in progress; the row indexes
    // below rely on this order.
    postList(15, {award(1, 100, 3), award(2, 200, 2), award(3, 500, 1)}, ext);
    frames();
    ASSERT_EQ(page->rows().size(), 3u);
    const auto& rows = page->rows();
    // {0} is filled with the award's own requirement, 200, and {1} with the event's progress, 120,
    // taken from the extra data.
    EXPECT_EQ(rows[1]->_requirement->text(), "Spend 200 diamonds (120 so far)");
    EXPECT_EQ(rows[0]->statu(), module_task::TASK_END);
    EXPECT_FALSE(rows[0]->_btnOk->gameObject()->activeSelf()) << "claimed: the mark, no button";
    EXPECT_TRUE(rows[1]->_btnOk->isEnabled());
    EXPECT_FALSE(rows[2]->_btnOk->isEnabled());
    // Rows hang downwards from zero, one step each, so the third row, index 2, lies two steps
    // below the first.
    EXPECT_FLOAT_EQ(rows[2]->transform().localPosition().y,
                    -2 * features::tasks::AwardTemplateList::kRowStep);
    EXPECT_EQ(rows[1]->_itemRoot0->transform().childCount(), 1u);

    // Calls the row directly instead of tapping its button, so the refusal must come from the
    // row's state and not merely from the disabled button.
    rows[2]->getAward();
    EXPECT_TRUE(taken.empty()) << "not reached yet";
    // The first call is sent and leaves the claim open, as nothing has answered yet; the second
    // must be dropped. One recorded pair proves both.
    rows[1]->getAward();
    rows[1]->getAward();
    EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{15, 2}})) << "one claim until its answer";
    // The answer names award 2, which is the one pending, but event 16. Matching on the award id
    // alone would wrongly mark this row as claimed.
    postGet(16, 2, 3);
    EXPECT_EQ(rows[1]->statu(), module_task::TASK_COMPLATE) << "another event's answer";
    // The matching answer does two things: it ends the wait and moves the row to its claimed
    // state.
    postGet(15, 2, 3);
    EXPECT_FALSE(page->claimPending());
    EXPECT_EQ(rows[1]->statu(), module_task::TASK_END);
    // No claim is pending any more, so only the row's claimed state can stop this call.
    rows[1]->getAward();
    EXPECT_EQ(taken.size(), 1u) << "a claimed award is not claimed again";

    // A list without its awards empties the page and says so.
    auto empty = core::Bundle::create();
    // The event matches but TaskInfo is absent. For the list page this means there is nothing to
    // show, so the three old rows must go; a missing reply on the half-soul page leaves that page
    // as it was.
    empty->setValue("AwardId", 15);
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_LIST_DATA, empty);
    frames();
    EXPECT_TRUE(page->rows().empty());
    ASSERT_NE(page->_emptyLabel.get(), nullptr);
    EXPECT_TRUE(page->_emptyLabel->gameObject()->activeSelf());
    EXPECT_EQ(page->_emptyLabel->text(), "No awards in this event now");
}

TEST_F(AwardListPages, TheHalfSoulExchangeListsGoodsAndExchangesOnceUntilTheReply) {
    auto* page = open<features::tasks::AwardTemplateHalfSoulExchange>(
        features::tasks::AwardTemplateHalfSoulExchange::kPath, 21);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(soulEntered, 1);
    // Adds one exchange offer to a list. Both the opening reply and the exchange reply carry this
    // list type, so the helper serves both. The price is the count of the first consumed item, as
    // the price text below shows: 30 gives "Price: 30 souls".
    auto goods = [](module_active::PBSoulAddDiamondList& list, int id, int left, int price) {
        module_active::PBSoulAddDiamond* g = list.add_card_list();
        g->set_exchange(left);
        g->mutable_goods_info()->set_goods_id(id);
        module_props::PBPropsInfo* p = g->mutable_goods_info()->mutable_goods_props();
        p->set_props_type(module_props::DROP_TYPE_PROPS);
        p->set_props_info_id(40002);
        p->set_props_num(1);
        g->mutable_goods_info()->mutable_goods_consume()->add_props_list()->set_props_num(price);
    };
    auto enter = std::make_shared<module_active::PBMsgSoulAddDiamondEnterRes>();
    goods(*enter->mutable_soul_add_diamond(), 501, 2, 30);
    // An offer with none left is still listed, but its button is disabled.
    goods(*enter->mutable_soul_add_diamond(), 502, 0, 80);
    // An answer without its reply changes nothing.
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_SOUL_EXCHANGE_ENTER, core::Bundle::create());
    EXPECT_TRUE(page->rows().empty());
    auto bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const module_active::PBMsgSoulAddDiamondEnterRes>(enter));
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_SOUL_EXCHANGE_ENTER, bundle);
    frames();
    ASSERT_EQ(page->rows().size(), 2u);
    // Used only until the reply is posted. After that the rows are read from the page again, as a
    // refresh may change them.
    features::tasks::AwardHalfSoulItem& first = *page->rows()[0];
    EXPECT_EQ(first._price->text(), "Price: 30 souls");
    EXPECT_EQ(first._labelChangeTimes->text(), "Exchanges left: 2");
    EXPECT_TRUE(first._btnOk->isEnabled());
    EXPECT_FALSE(page->rows()[1]->_btnOk->isEnabled()) << "none left";
    EXPECT_EQ(first._goodRoot->transform().childCount(), 1u);

    // The sold-out row sends nothing and must not take the one pending place either: the exchange
    // of the first row right after it still goes out.
    page->onExchange(*page->rows()[1]);
    EXPECT_TRUE(exchanged.empty());
    // Two calls before any reply, but one recorded goods id: the page blocks a second exchange
    // while the first is open.
    page->onExchange(first);
    page->onExchange(first);
    EXPECT_EQ(exchanged, (std::vector<int>{501})) << "one exchange until its reply";
    auto reply = std::make_shared<module_active::PBMsgSoulAddDiamondExchangeRes>();
    reply->set_goods_id(501);
    // The reply carries the full list again with new counts: 501 falls from 2 left to 1, while 502
    // stays at 0.
    goods(*reply->mutable_card_list(), 501, 1, 30);
    goods(*reply->mutable_card_list(), 502, 0, 80);
    auto done = core::Bundle::create();
    done->setValue("Res", std::shared_ptr<const module_active::PBMsgSoulAddDiamondExchangeRes>(reply));
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_SOUL_EXCHANGE, done);
    frames();
    EXPECT_FALSE(page->exchangePending());
    ASSERT_EQ(page->rows().size(), 2u);
    EXPECT_EQ(page->rows()[0]->_labelChangeTimes->text(), "Exchanges left: 1");
    // Refreshing a row must reuse its card; making another one on each reply would give a child
    // count of 2 here.
    EXPECT_EQ(page->rows()[0]->_goodRoot->transform().childCount(), 1u) << "the card is made once";
}

// The hub makes these pages for the sample table's list and half-soul activities.
TEST_F(AwardListPages, TheHubOpensTheListAndHalfSoulPagesOfItsActivities) {
    // The process id keeps test processes that run side by side from writing into the same folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vermilion-award-list-" + std::to_string(::getpid()));
    ASSERT_TRUE(testclient::loadShippedConfig(world, folder));
    auto& protos = config::ProtoManager::Instance();
    protos.setProto(std::make_shared<features::activities::AwardConfig>(), true);
    protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
    app::PlayerData::Instance().level = 100;
    features::activities::registerAwardHub();
    // Marks both events as open and feeds them to the activity data before the popup is shown,
    // since the hub builds its pages from the open events.
    module_core::PBMsgActiveListNotify notify;
    for (int id : {15, 21}) {
        auto* r = notify.add_active_list();
        r->set_active_id(id);
        r->set_open(1);
    }
    features::activities::ActiveData::Instance().RefreshData(notify);
    for (int id : {15, 21}) {
        auto bundle = core::Bundle::create();
        bundle->setValue("AwardId", id);
        ui::PanelManager::Instance().ShowPopup(features::activities::AwardPopup::kPath, bundle);
        // More frames than for a page opened directly: the popup has to open first and then make
        // the page for the chosen event.
        frames(6);
        engine::GameObject* root = engine::GameObject::find("UIRoot/PopupCanvas/AwardPopup(Clone)");
        ASSERT_NE(root, nullptr) << id;
        auto* hub = root->getComponent<features::activities::AwardPopup>();
        engine::GameObject* page = hub ? hub->pageObject(id) : nullptr;
        ASSERT_NE(page, nullptr) << id;
        // The id alone decides the page type: 15 must give the list page and 21 the half-soul
        // exchange.
        if (id == 15)
            EXPECT_NE(page->getComponent<features::tasks::AwardTemplateList>(), nullptr);
        else
            EXPECT_NE(page->getComponent<features::tasks::AwardTemplateHalfSoulExchange>(),
                      nullptr);
        // Closed within each round, so that the search by name in the next round finds the newly
        // opened popup and not the old one.
        ui::PanelManager::Instance().ClosePopup(features::activities::AwardPopup::kPath);
        frames();
    }
    // Across both rounds each page sent its opening request exactly once, and neither used the
    // other's request.
    EXPECT_EQ(entered, (std::vector<int>{15}));
    EXPECT_EQ(soulEntered, 1);
    // The overload with an error code does not throw, so a failed removal of the folder cannot
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
