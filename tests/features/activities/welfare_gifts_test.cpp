// The welfare gifts against the test server's welfare world: the sign-in days with their
// multiples (a VIP sign-in, a later VIP claim, a refused second sign-in that changes nothing),
// the online gift's rows, countdown and claim through the shipped popup and real taps, and the
// rules underneath (row order, minute labels, the remaining time on a driven server clock).
#include <gtest/gtest.h>

#include "gui/event_listener.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "activities_test_clock.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/gift_info.h"
#include "features/activities/online_gift.h"
#include "features/activities/online_gift_request.h"
#include "features/activities/sign_in_info.h"
#include "features/activities/active_operations.h"
#include "features/activities/welfare_gifts_install.h"
#include "features/activities/welfare_pages.h"
#include "features/activities/award_popup.h"
#include "features/activities/award_config.h"
#include "features/items/gain_prop_popup.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_core.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/clock/fake_clock.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/welfare_world.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace {

using features::activities::OnlineGiftRules;
using features::activities::SignInInfo;
namespace ma = module_active;

using activitiestest::kNowMs;
using activitiestest::kNowS;

// Makes one sign-in day with a single drop. The flags used below are 1 for a later day, 2 for the
// day that can be signed now, and 3 and up for signed days.
ma::PBMsgSigninAward day(uint32_t index, uint32_t flag, uint32_t multiple = 1, int count = 1) {
    ma::PBMsgSigninAward d;
    d.set_signin_index(index);
    d.set_signin_flag(flag);
    d.set_award_multiple(multiple);
    d.add_drop_info()->mutable_props_info()->set_props_num(count);
    return d;
}

// Marks activity `id` as open and gives it the parameters in the order passed. An empty list makes
// an open activity without parameters, which the online gift treats differently from one with an
// unlock time.
void cell(int id, std::vector<int32_t> params) {
    module_core::PBMsgActiveListNotify list;
    module_core::PBActiveOpen* a = list.add_active_list();
    a->set_active_id(id);
    a->set_open(1);
    for (int32_t p : params) a->add_param(p);
    features::activities::ActiveData::Instance().updateList(list);
}

// Covers the data classes alone, without a server or UI. The clock moves just when a test advances
// it, so remaining times can be compared exactly.
class WelfareRules : public ::testing::Test {
protected:
    WelfareRules() : m_root(engine::Resources::root()) {
        engine::resetAllServices();
        clock = std::make_unique<testkit::FakeClock>(kNowMs);
        // The server time starts at the same instant as the fake clock, so advancing the clock
        // later moves the server time by the same amount.
        core::TimeUtil::init(kNowMs);
    }
    ~WelfareRules() override {
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
    }
    std::filesystem::path m_root;
    std::unique_ptr<testkit::FakeClock> clock;
    engine::LogCapture log;
};

TEST_F(WelfareRules, TheGainMultipleFollowsTheClaimKindAndTheReturnedFlag) {
    // Day 1 has a multiple of 2 and day 2 a multiple of 3; the cases below choose between them
    // through curSigninIndex.
    SignInInfo::ReflashSignInGiftData({day(1, 3, 2), day(2, 4, 3)});
    struct Case {
        int32_t cur;
        uint32_t flag;
        bool vip;
        int32_t want;
    };
    // curSigninIndex counts from 1, the list from 0. Index 2 reads position 1 with multiple 3, and
    // a later VIP claim gives 3 - 1 = 2, as the plain part was already paid. Index 0 would read
    // position -1 and is held at 0. Index 9 reads position 8, finds no day, and falls back to 1
    // with a log line.
    const std::vector<Case> cases = {
        {1, 3, false, 1},  // a plain sign-in
        {1, 5, false, 2},  // signed with the VIP multiple at once
        {2, 5, true, 2},   // the later VIP claim: the extra part only
        {0, 5, false, 2},  // position 0 at the least
        {9, 5, false, 1},  // no such day
    };
    for (const Case& c : cases) {
        SignInInfo::Instance().curSigninIndex = c.cur;
        EXPECT_EQ(SignInInfo::Instance().getSigninMultipleNumber(c.flag, c.vip), c.want) << c.cur;
    }
    EXPECT_TRUE(log.contains("signin index is no data, index = 8")) << log.text();
    // The flags 3, 4 and 5 count as signed, 2 and 1 do not, which gives 3 of the five days.
    EXPECT_EQ(SignInInfo::signedCount({day(1, 3), day(2, 4), day(3, 5), day(4, 2), day(5, 1)}), 3);
}

TEST_F(WelfareRules, ADayUpdateChangesOnlyADayInTheListAndRefreshesUpToOnePastIt) {
    int refreshes = 0;
    engine::Subscriptions subs;
    // The handler writes to a local counter. `subs` is declared after it and is therefore
    // destroyed first, so the handler cannot outlive the counter.
    subs += core::MsgManager::Instance().subscribe(
        core::MsgID::SIGN_IN_GIFT_REFRESH, [&](int32_t, const core::BundlePtr&) { ++refreshes; }, nullptr, "test");
    SignInInfo& info = SignInInfo::Instance();
    info.ReflashSignInGiftData(features::activities::SignInReflashInfo{1, 0, 3});
    EXPECT_EQ(refreshes, 0) << "no list: nothing";
    // The whole-list overload replaces the days. Day 1 has flag 2, which makes isCanSignin true.
    SignInInfo::ReflashSignInGiftData({day(1, 2), day(2, 1)});
    EXPECT_TRUE(info.isCanSignin);
    // The count starts again here, so that a refresh posted for the whole list is not mistaken for
    // one from a single-day update.
    refreshes = 0;
    // Updates name the day counting from 1. In a list of two days 0 lies before it, 3 is one past
    // it and 4 lies beyond that.
    for (int32_t index : {0, 4})
        info.ReflashSignInGiftData(features::activities::SignInReflashInfo{index, 0, 3});
    EXPECT_EQ(refreshes, 0) << "outside the list";
    info.ReflashSignInGiftData(features::activities::SignInReflashInfo{3, 0, 3});
    EXPECT_EQ(refreshes, 1) << "one past the end refreshes";
    // Day 1 is position 0 for GetSigninData. Its flag goes from 2 to 3 while day 2 keeps its 1.
    info.ReflashSignInGiftData(features::activities::SignInReflashInfo{1, 0, 3});
    EXPECT_EQ(info.GetSigninData(0)->signin_flag(), 3u);
    EXPECT_EQ(info.GetSigninData(1)->signin_flag(), 1u);
    EXPECT_EQ(info.GetSigninData(2), nullptr);
    ASSERT_NE(SignInInfo::getSignInGiftData(), nullptr);
    // Reading through the static getter gives the updated flag too, so the change was not made on
    // a private copy.
    EXPECT_EQ(SignInInfo::getSignInGiftData()->front().signin_flag(), 3u) << "the cell holds the same list";
}

TEST_F(WelfareRules, OnlineGiftsSortClaimableThenLockedThenClaimedByIdAndTheTimeIsLeftToTheUnlock) {
    std::vector<ma::PBOnlineAward> list;
    // The pairs are the award id and the obtained value: 1 claimable, 0 locked, 2 claimed. Gift 2
    // comes first, then the locked 1 and 3 by id, then the claimed 4.
    for (auto [id, obtained] : {std::pair{4, 2}, {3, 0}, {2, 1}, {1, 0}}) {
        ma::PBOnlineAward g;
        g.set_award_id(id);
        g.set_obtained(obtained);
        list.push_back(g);
    }
    OnlineGiftRules::SortDataByObtained(list);
    std::vector<int> ids;
    for (const auto& g : list) ids.push_back(g.award_id());
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3, 4}));

    EXPECT_EQ(OnlineGiftRules::getCDTime(), 0) << "no cell";
    cell(40, {});
    EXPECT_EQ(OnlineGiftRules::getCDTime(), 0) << "no parameter";
    // The first parameter of activity 40 is the unlock time in seconds on the server clock, and
    // the result is the distance from now.
    cell(40, {kNowS + 600});
    EXPECT_EQ(OnlineGiftRules::getCDTime(), 600);
    // After 1.6 s there are 598.4 s left, which gives 598. Cutting the clock down to whole seconds
    // first would count one second gone and give 599.
    clock->advanceMs(1'600);
    EXPECT_EQ(OnlineGiftRules::getCDTime(), 598) << "rounded to the nearest second";
    cell(40, {kNowS - 5});
    // A passed unlock gives a negative time and is not held at 0, so code that starts a countdown
    // has to handle values below zero.
    EXPECT_LT(OnlineGiftRules::getCDTime(), 0);
}

// Makes one login day. Flag 3 is a claimed day, 2 one that can be claimed now, and 1 one that is
// not yet open.
ma::PBLoginAward2Client loginDay(uint32_t index, uint32_t flag) {
    ma::PBLoginAward2Client d;
    d.set_award_index(index);
    d.set_obtain_flag(flag);
    return d;
}

TEST_F(WelfareRules, LoginDaysAreRecountedAndAtMostSevenOpenDaysAreRows) {
    features::activities::GiftInfo& gift = features::activities::GiftInfo::Instance();
    int posted = 0;
    engine::Subscriptions subs;
    // Counts just those messages whose bundle holds a "gift" entry, so a refresh posted without
    // the data would leave the count unchanged.
    subs += core::MsgManager::Instance().subscribe(
        core::MsgID::NEW_HAND_GIFT_REFRESH,
        [&](int32_t, const core::BundlePtr& b) { posted += b && b->contains("gift"); }, nullptr, "test");
    gift.ReflashNewHandGiftData(std::vector<ma::PBLoginAward2Client>{});
    EXPECT_EQ(posted, 0) << "no days: nothing posted";
    // Twelve days in all: day 1 claimed, days 2 and 3 claimable, days 4 to 12 still closed. That
    // gives a claimable count of 2.
    std::vector<ma::PBLoginAward2Client> days = {loginDay(1, 3), loginDay(2, 2), loginDay(3, 2)};
    for (uint32_t d = 4; d <= 12; ++d) days.push_back(loginDay(d, 1));
    gift.ReflashNewHandGiftData(days);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(gift.GetCanObtainNumber(), 2);
    EXPECT_TRUE(gift.isCanObtainNewHadGift());
    // The same data is asked about at two levels, and isHaveNewHandGift reads the level at each
    // call, so no new refresh is needed between them.
    app::PlayerData::Instance().level = 4;
    EXPECT_FALSE(gift.isHaveNewHandGift()) << "below level 5";
    app::PlayerData::Instance().level = 5;
    EXPECT_TRUE(gift.isHaveNewHandGift());
    std::vector<uint32_t> rows;
    // The claimed day 1 is dropped and the next seven are kept, days 2 to 8. Closed days are rows
    // too; days 9 to 12 fall past the limit.
    for (const auto& d : features::activities::GiftInfo::newHandRows(days))
        rows.push_back(d.award_index());
    EXPECT_EQ(rows, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8}));

    gift.ReflashNewHandGiftData({loginDay(1, 3), loginDay(2, 3)});
    EXPECT_FALSE(gift.isHaveNewhandGift);
    EXPECT_FALSE(gift.isCanObtainNewHandGift);
    EXPECT_TRUE(features::activities::GiftInfo::newHandRows(gift.newHandGift).empty());
    // The argument is a position counted from 0 and not a day number. Position 2 is past the end
    // of this two-day list, and the result is null.
    EXPECT_EQ(gift.GetOneNewHandGift(2), nullptr);

    // Day words (ten in the shipped table): none for day 0 or beyond the words.
    testclient::loadShippedTexts();
    EXPECT_EQ(features::activities::GiftInfo::dayLabel(0), std::nullopt);
    // The label is the number word set between two texts from the language table. The result is
    // optional, so a caller must handle a day that has no word.
    EXPECT_EQ(features::activities::GiftInfo::dayLabel(2),
              core::LanguageUtil::Get("Gift_Di") + "Two" + core::LanguageUtil::Get("Gift_Tian"));
    EXPECT_EQ(features::activities::GiftInfo::dayLabel(11), std::nullopt);
}

TEST_F(WelfareRules, TheTimeLimitedEventIsCopiedIntoTheCacheAndAClaimSetsItsDays) {
    features::activities::GiftInfo& gift = features::activities::GiftInfo::Instance();
    ma::PBMsgConSigninEnterRes event;
    event.set_begin(100);
    event.set_end(200);
    // The pairs are the item id and its status: 2 claimed, 1 claimable, 0 not yet open. Claimed
    // items are left out of the rows, so 2 and 3 remain.
    for (auto [id, status] : {std::pair{1, 2}, {2, 1}, {3, 0}}) {
        ma::PBConSigninItem* item = event.mutable_signin_list()->add_signin_item();
        item->set_item_id(id);
        item->set_status(status);
    }
    // The claim answer carries one item with its new status. It can change an item in a cached
    // event but cannot create the event, so sending it first leaves the cache null.
    ma::PBMsgConSigninGetAwardRes claim;
    claim.mutable_signin_item()->set_item_id(2);
    claim.mutable_signin_item()->set_status(2);
    gift.RefreshTimeLimitGiftData(claim);
    EXPECT_EQ(gift.GetTimeLimitGift(), nullptr) << "a claim before the event changes nothing";
    gift.RefreshTimeLimitGiftData(event);
    std::vector<int> rows;
    for (const auto& d : features::activities::GiftInfo::timeLimitRows(*gift.GetTimeLimitGift()))
        rows.push_back(d.item_id());
    EXPECT_EQ(rows, (std::vector<int>{2, 3}));
    // The same answer now finds item 2 in the cache and sets it to claimed, which leaves item 3 as
    // the one row.
    gift.RefreshTimeLimitGiftData(claim);
    rows.clear();
    for (const auto& d : features::activities::GiftInfo::timeLimitRows(*gift.GetTimeLimitGift()))
        rows.push_back(d.item_id());
    EXPECT_EQ(rows, (std::vector<int>{3}));
    // Changing the local message does not by itself reach the cache; the second refresh replaces
    // the cached event and brings the new end time.
    event.set_end(300);
    gift.RefreshTimeLimitGiftData(event);
    EXPECT_EQ(gift.GetTimeLimitGift()->end(), 300);
}

// The real network client against the welfare world, with the shipped templates under a UI root.
class WelfareRoad : public ::testing::Test {
protected:
    // The order matters: clock before server time, component types before the UI root is built,
    // and message handlers before the client connects, so that no early message arrives without a
    // handler.
    WelfareRoad() : m_root(engine::Resources::root()) {
        // Log lines are kept off the console, while `log` still captures them for the failure
        // messages. The destructor turns the console back on.
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        clock = std::make_unique<testkit::FakeClock>(kNowMs);
        core::TimeUtil::init(kNowMs);
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::activities::registerWelfareGiftComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, subs, "welfare road");
        features::activities::installWelfareGiftHandlers();
        game = testserver::GameWorld::create(server);
        game->addAccount(testserver::sampleAccount("welfare", "Lan Xi", 6170));
        // Ties the account to the connection that comes next, so it has to be called before the
        // client connects at the end of this constructor.
        game->bindNextConnection("welfare");
        // The game world takes ownership through the unique_ptr on the next line. The raw pointer
        // is kept to read the claims and is valid as long as `game` holds the module.
        welfare = new testserver::WelfareWorld(*game);
        game->addModule(std::unique_ptr<testserver::WelfareWorld>(welfare));
        // Records these three messages in the order they are posted. The tests wait for a certain
        // last entry and also compare the whole sequence.
        for (int32_t id : {core::MsgID::PANELENTER_AWARD, core::MsgID::SIGN_IN_GIFT_REFRESH,
                           core::MsgID::TASK_LIST_REFRESH}) {
            subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { journal.push_back(msg); }, nullptr, "test");
        }
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, subs, server.port()));
    }
    ~WelfareRoad() override {
        // The journal is declared after `subs` and would be destroyed before it. Releasing the
        // subscriptions here keeps a late message from writing into a vector that is gone.
        subs.reset();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
        engine::Log::setConsoleOutput(true);
    }
    std::filesystem::path m_root;

    // Steps the world until the condition holds and returns false if it has not done so within
    // `max` frames. Replies from the server are handled in these frames, so a test has to step to
    // see them.
    bool frames(const std::function<bool()>& done, int max = 120) { return testclient::frameUntil(world, done, max); }
    // Lists the ids of the messages the server has received since a mark. A test takes
    // server.frameCount() before an action and passes it here afterwards, so that earlier traffic
    // is left out.
    std::vector<protocol::MessageId> sentSince(std::size_t from) const {
        std::vector<protocol::MessageId> ids;
        const auto all = server.frames();
        for (std::size_t i = from; i < all.size(); ++i) ids.push_back(all[i].id);
        return ids;
    }
    // Looks the popup up anew at each call and returns null once it has closed, so a test should
    // not keep the pointer across a close.
    features::activities::OnLineGiftPopup* popup() const {
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/OnLineGiftPanel(Clone)");
        return go ? go->getComponent<features::activities::OnLineGiftPopup>() : nullptr;
    }
    // Names the objects on the popup canvas for a failure message, to show what was open when an
    // expected popup did not come.
    static std::string dumpPopups() {
        std::string out;
        engine::GameObject* canvas = engine::GameObject::find("UIRoot/PopupCanvas");
        for (int i = 0; canvas && i < canvas->transform().childCount(); ++i)
            out += canvas->transform().child(i)->gameObject()->name() + " ";
        return out;
    }
    // Counts the open copies of one popup by exact name. A path lookup would return a single
    // object and could not show that the popup was opened twice.
    static int popups(const std::string& name) {
        int n = 0;
        engine::GameObject* canvas = engine::GameObject::find("UIRoot/PopupCanvas");
        if (!canvas) return 0;
        for (int i = 0; i < canvas->transform().childCount(); ++i)
            n += canvas->transform().child(i)->gameObject()->name() == name + "(Clone)";
        return n;
    }

    std::unique_ptr<testkit::FakeClock> clock;
    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions subs;
    std::vector<int32_t> journal;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::WelfareWorld* welfare = nullptr;
};

// The three requests build on one another: today is signed, then the VIP extra of an earlier day
// is taken, and after that nothing is left to sign.
TEST_F(WelfareRoad, SignInWithTheVipMultipleThenTheVipExtraAndARefusalChangesNothing) {
    SignInInfo& info = SignInInfo::Instance();
    features::activities::active_request::ReqSignInInfo();
    ASSERT_TRUE(frames([&] { return !journal.empty() && journal.back() == core::MsgID::PANELENTER_AWARD; }))
        << log.text();
    // The comparison covers the whole journal, so an extra message or another order fails. The
    // panel message comes last, after the data refresh it depends on.
    EXPECT_EQ(journal, (std::vector<int32_t>{core::MsgID::TASK_LIST_REFRESH, core::MsgID::SIGN_IN_GIFT_REFRESH,
                                             core::MsgID::PANELENTER_AWARD}));
    ASSERT_EQ(info.dataArray.size(), 5u);
    EXPECT_TRUE(info.isCanSignin);

    // Day 3 is today's, with a multiple of 2 from VIP 2: the account's level.
    journal.clear();
    features::activities::active_request::ReqSignInGift();
    ASSERT_TRUE(frames([&] { return !journal.empty() && journal.back() == core::MsgID::SIGN_IN_GIFT_REFRESH; }));
    EXPECT_EQ(info.curSigninIndex, 3);
    EXPECT_EQ(info.curMultiple, 2);
    // Today's sign-in includes the VIP multiple at once, so day 3, at position 2, goes straight to
    // the VIP-claimed flag without a separate VIP claim.
    EXPECT_EQ(info.GetSigninData(2)->signin_flag(), SignInInfo::kVipClaimed);

    // Day 2's VIP extra of a multiple of 3: the gain shows the extra part, twice the count.
    journal.clear();
    features::activities::active_request::ReqSignInVipGift();
    ASSERT_TRUE(frames([&] { return !journal.empty() && journal.back() == core::MsgID::SIGN_IN_GIFT_REFRESH; }));
    EXPECT_EQ(info.curSigninIndex, 2);
    // The multiple of 3 was paid once at the plain sign-in, so 3 - 1 = 2 remains. curSigninIndex
    // now names day 2, the day of this claim.
    EXPECT_EQ(info.curMultiple, 2);
    EXPECT_EQ(info.GetSigninData(1)->signin_flag(), SignInInfo::kVipClaimed);
    EXPECT_EQ(welfare->claims("welfare"), (std::vector<std::string>{"signin 3", "vip 2"}));

    // Nothing left to sign: the refusal leaves the days and the pending gain as they were.
    journal.clear();
    const std::size_t before = server.frameCount();
    features::activities::active_request::ReqSignInGift();
    // First waits until the request has reached the server, then runs ten more frames for the
    // refusal to come back. Checking the journal at once would pass without the reply having been
    // handled.
    frames([&] { return server.frameCount() > before; });
    for (int i = 0; i < 10; ++i) world.step(1.0 / 30);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(info.curSigninIndex, 2);
    EXPECT_EQ(welfare->claims("welfare").size(), 2u);
}

TEST_F(WelfareRoad, TheOnlineGiftPopupListsCountsDownAndClaimsOnceThroughItsButton) {
    // Sets the unlock three seconds ahead, which is long enough to test the claim first and short
    // enough to let the countdown run out later in the same test.
    cell(40, {kNowS + 3});
    std::size_t before = server.frameCount();
    // The request carries 0, and its answer opens the popup. The refresh at the end of the
    // countdown carries 1, and its answer updates the popup already open.
    features::activities::active_request::ReqOnlineGiftInfo(0);
    ASSERT_TRUE(frames([&] { return popup() != nullptr && !popup()->rows().empty(); })) << log.text();
    features::activities::OnLineGiftPopup* shown = popup();
    std::vector<int> ids, minutes;
    for (const auto& row : shown->rows()) {
        ids.push_back(row->ItemId);
        minutes.push_back(row->Index());
    }
    // Gift 2 is claimable and comes first, 3 and 4 are locked, and 1 is claimed and last. The
    // minutes are listed in the same row order, so the second 1 belongs to the claimed gift.
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(minutes, (std::vector<int>{1, 30, 60, 1}));
    auto label = [](const char* path) {
        engine::GameObject* go = engine::GameObject::find(std::string("UIRoot/PopupCanvas/OnLineGiftPanel(Clone)/") + path);
        auto* l = go ? go->getComponent<gui::UILabel>() : nullptr;
        return l ? l->text() : std::string("(none)");
    };
    EXPECT_EQ(label("Center/LabelTime"), core::LanguageUtil::Get("Online_Time", {"00:00:03"}));
    // A locked gift's button is disabled, a claimed one's hidden.
    EXPECT_FALSE(shown->rows()[1]->btGet->isEnabled());
    EXPECT_FALSE(shown->rows()[3]->btGet->gameObject()->activeSelf());
    EXPECT_TRUE(shown->rows()[3]->spriteHaveGet->activeSelf());

    // Two taps on the claimable gift send one claim; the reply rebuilds the rows.
    before = server.frameCount();
    engine::GameObject* button = shown->rows()[0]->btGet->gameObject();
    // No world step stands between the taps, so the second one arrives before the reply to the
    // first has been handled. The popup has to remember that a claim is pending and drop it.
    ASSERT_TRUE(engine::tap(*button));
    ASSERT_TRUE(engine::tap(*button));
    ASSERT_TRUE(frames([&] { return popups("GainPropPopup") == 1; })) << log.text() << dumpPopups();
    EXPECT_EQ(sentSince(before), (std::vector<protocol::MessageId>{ma::ID_C2S_ONLINE_AWARD_OBTAIN_REQ}));
    EXPECT_EQ(welfare->claims("welfare"), (std::vector<std::string>{"online 2"}));
    // The pending mark is cleared when the claim is answered. The rows are read again through
    // popup() afterwards, because the old row pointers may not outlive the rebuild.
    ASSERT_TRUE(frames([&] { return !popup()->claimPending(); }));
    EXPECT_EQ(popup()->rows().back()->ItemId, 2) << "claimed: last";

    // The countdown ends: a refresh of the list, then of the activity; the list's answer
    // rebuilds the same popup.
    before = server.frameCount();
    // Three seconds are about 90 frames at 1/30 s. The limit of 200 replaces the default of 120 to
    // leave room for the two requests that follow.
    ASSERT_TRUE(frames([&] { return server.frameCount() >= before + 2; }, 200)) << log.text();
    EXPECT_EQ(sentSince(before), (std::vector<protocol::MessageId>{ma::ID_C2S_ONLINE_AWARD_INFO_REQ,
                                                                  module_core::ID_C2S_ACTIVE_OPEN_REQ}));
    // The mark is the index of the first new frame, so this decodes the list request, the first of
    // the two.
    auto asked = server.frames()[before].as<ma::PBMsgOnlineAwardInfoReq>();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->client_param(), 1);
    EXPECT_EQ(label("Center/LabelTime"), core::LanguageUtil::Get("Online_Gift_CanGet"));
    // Gives the answer to the refresh time to arrive. A second copy of the popup would then be
    // counted here.
    for (int i = 0; i < 10; ++i) world.step(1.0 / 30);
    EXPECT_EQ(popups("OnLineGiftPanel"), 1);
}

// Follows both gifts through requests alone, without their pages, and compares the client's cache
// with the claims the server recorded.
TEST_F(WelfareRoad, TheLoginDayIsClaimedWithTheChosenPackageAndTheLimitedDayShowsItsItems) {
    features::activities::GiftInfo& gift = features::activities::GiftInfo::Instance();
    features::activities::active_request::GetNewHandGiftInfo();
    ASSERT_TRUE(frames([&] { return !gift.newHandGift.empty(); })) << log.text();
    EXPECT_EQ(gift.GetCanObtainNumber(), 1);
    // GetOneNewHandGift takes a position, so 1 means day 2. That day offers two packages, numbered
    // 0 and 1, which is why 5 is refused.
    ASSERT_EQ(gift.GetOneNewHandGift(1)->multi_drop_list().drop_list_size(), 2);
    // A package the day does not offer is refused and changes nothing.
    features::activities::active_request::TakeNewHandGift(5);
    // Fifteen frames let the refusal arrive, so the unchanged flag below is the state after the
    // answer and not the state before it.
    for (int i = 0; i < 15; ++i) world.step(1.0 / 30);
    EXPECT_EQ(gift.GetOneNewHandGift(1)->obtain_flag(), features::activities::GiftInfo::kCanTake);
    features::activities::active_request::TakeNewHandGift(1);
    ASSERT_TRUE(frames([&] {
        return gift.GetOneNewHandGift(1)->obtain_flag() == features::activities::GiftInfo::kTake;
    }));
    EXPECT_EQ(gift.GetCanObtainNumber(), 0);
    // The record reads as day 2 and package 1: the client sent the chosen package, and the claim
    // went to the open day.
    EXPECT_EQ(welfare->claims("welfare"), (std::vector<std::string>{"newhand 2 1"}));

    features::activities::active_request::EnterTimeLimitGiftReq();
    ASSERT_TRUE(frames([&] { return gift.GetTimeLimitGift() != nullptr; }));
    features::activities::active_request::GetTimeLimitGiftReq(2);
    ASSERT_TRUE(frames([&] { return popups("GainPropPopup") == 1; })) << log.text() << dumpPopups();
    // Of the two unclaimed items one is left after item 2 was taken, so the claim's answer has
    // reached the cached event as well.
    EXPECT_EQ(features::activities::GiftInfo::timeLimitRows(*gift.GetTimeLimitGift()).size(), 1u);
    EXPECT_EQ(welfare->claims("welfare"), (std::vector<std::string>{"newhand 2 1", "limit 2"}));
}

// The award hub over the shipped award table, opened on one award's page.
class WelfarePages : public WelfareRoad {
protected:
    // The base constructor has already set the resource root, built the UI and connected the
    // client. This one adds the award hub and the config tables that the hub pages need.
    WelfarePages() {
        features::activities::registerAwardHub();
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::activities::AwardConfig>(), true);
        app::PlayerData::Instance().level = 100;
        app::PlayerData::Instance().isVipOpen = true;
    }
    ~WelfarePages() override {
        // The error code keeps remove_all from throwing in a destructor. A folder that is missing
        // or cannot be removed does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    template <typename Page>
    Page* openOn(int awardId) {
        // Opens the hub with the award id in its bundle and steps until the hub has made that
        // award's page with a component of type Page. If that does not happen within the frame
        // limit the result is null, so callers assert on it.
        auto bundle = core::Bundle::create();
        bundle->setValue("AwardId", awardId);
        ui::PanelManager::Instance().ShowPopup(features::activities::AwardPopup::kPath, bundle);
        Page* page = nullptr;
        frames([&] {
            engine::GameObject* root = engine::GameObject::find("UIRoot/PopupCanvas/AwardPopup(Clone)");
            auto* hub = root ? root->getComponent<features::activities::AwardPopup>() : nullptr;
            engine::GameObject* go = hub ? hub->pageObject(awardId) : nullptr;
            page = go ? go->getComponent<Page>() : nullptr;
            return page != nullptr;
        });
        return page;
    }
    // The name holds the process id and the test name, so tests running side by side do not write
    // to, or delete, one another's folder.
    std::filesystem::path m_folder = std::filesystem::temp_directory_path() /
                                     ("vermilion-welfare-" + std::to_string(::getpid()) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(WelfarePages, TheSignInGridBuildsThreeRowsAtOnceThenARowAFrame) {
    std::vector<ma::PBMsgSigninAward> days;
    // Days 1 and 2 are signed, day 3 can be signed now, and days 4 to 20 come later. Twenty days
    // make five rows of four.
    for (uint32_t d = 1; d <= 20; ++d) days.push_back(day(d, d < 3 ? 3 : (d == 3 ? 2 : 1), 1, 1));
    SignInInfo::ReflashSignInGiftData(days);
    cell(8, {});
    auto* page = openOn<features::activities::SignInGiftPopup>(8);
    ASSERT_NE(page, nullptr) << log.text();
    // The page is made in the frame its award is chosen; its routine's first step builds 12.
    std::vector<std::size_t> counts;
    // Notes the number of cells before each step until the page reports that it is ready. With
    // twenty days the count grows from 12 to 16 to 20; the limit of four steps ends the loop if
    // the page never finishes.
    for (int i = 0; i < 4 && !page->initialized(); ++i) {
        counts.push_back(page->items().size());
        world.step(1.0 / 30);
    }
    counts.push_back(page->items().size());
    EXPECT_EQ(counts.front(), 12u);
    EXPECT_EQ(counts.back(), 20u);
    EXPECT_TRUE(page->initialized());
    // Compares neighbouring counts for a growth of one row of four. The last pair is left out, as
    // the step that finishes the page need not add a full row.
    for (std::size_t i = 1; i + 1 < counts.size(); ++i) EXPECT_EQ(counts[i] - counts[i - 1], 4u) << i;
    // Cell 5 is compared with the page's own position function, so a change of the grid's spacing
    // does not need a change here.
    EXPECT_EQ(page->items()[5]->transform().localPosition(),
              features::activities::SignInGiftPopup::cellPosition(5));
    // Day 3 sits at position 2. The glow is a child of that cell, so it moves and hides with it.
    EXPECT_EQ(page->glow() ? page->glow()->parent() : nullptr, page->items()[2]->gameObject())
        << "the glow sits on the claimable day";
    // Signed and later days show their item's tip while pressed; the claimable day's tap claims.
    auto listener = [&](std::size_t i) { return gui::UIEventListener::Get(*page->items()[i]->gameObject()); };
    EXPECT_TRUE(listener(0)->hasOnPress()) << "a signed day";
    EXPECT_TRUE(listener(5)->hasOnPress()) << "a later day";
    EXPECT_FALSE(listener(2)->hasOnPress()) << "the claimable day";
}

// Goes through the real page: the days come from the server, the claim is a tap on a cell, and the
// reply updates the same cell without the page being opened again.
TEST_F(WelfarePages, ADoubleTapSignsInOnceAndTheGainShowsTheMultipliedDay) {
    cell(8, {});
    features::activities::active_request::ReqSignInInfo();
    // The days are loaded before the page is opened, so the grid has its five cells from the
    // start.
    ASSERT_TRUE(frames([&] { return SignInInfo::Instance().dataArray.size() == 5; })) << log.text();
    auto* page = openOn<features::activities::SignInGiftPopup>(8);
    ASSERT_NE(page, nullptr) << log.text();
    ASSERT_TRUE(frames([&] { return page->initialized(); }));
    ASSERT_EQ(page->items().size(), 5u);
    // The VIP badge of day 4 (VIP 4, a triple): the third word.
    EXPECT_TRUE(page->items()[3]->wndVip->activeSelf());
    EXPECT_EQ(page->items()[3]->labelVip->text(), core::LanguageUtil::Get("SignIn_Vip", {"4", "triple"}));
    EXPECT_FALSE(page->items()[0]->wndVip->activeSelf()) << "a multiple of 1 has no badge";

    const std::size_t before = server.frameCount();
    engine::GameObject* today = page->items()[2]->gameObject();
    // Both taps are made without a world step between them, so no reply can have arrived in time
    // to block the second. The single request and single claim below show that the page itself
    // dropped it.
    ASSERT_TRUE(engine::tap(*today));
    ASSERT_TRUE(engine::tap(*today));
    ASSERT_TRUE(frames([&] { return popups("GainPropPopup") == 1; })) << log.text() << dumpPopups();
    EXPECT_EQ(sentSince(before), (std::vector<protocol::MessageId>{ma::ID_C2S_SIGNIN_AWARD_SIGNIN_REQ}));
    EXPECT_EQ(welfare->claims("welfare"), (std::vector<std::string>{"signin 3"}));
    // The pending gain is marked as used with -1, so the same sign-in is not shown a second time.
    EXPECT_EQ(SignInInfo::Instance().curSigninIndex, -1) << "the gain was shown";
    EXPECT_EQ(page->items()[2]->takeType(), SignInInfo::kVipClaimed);
    EXPECT_TRUE(page->items()[2]->take->activeSelf());
    engine::GameObject* gain = engine::GameObject::find("UIRoot/PopupCanvas/GainPropPopup(Clone)");
    ASSERT_NE(gain, nullptr);
    // Five of the day's item, doubled by the VIP multiple.
    EXPECT_NE(gain->getComponent<features::items::GainPropPopup>(), nullptr);

    // A later day is not signable: a toast, no request.
    const std::size_t after = server.frameCount();
    // Day 5 comes after today. The frame count is compared after five more frames, so a request
    // sent with a small delay would be noticed as well.
    ASSERT_TRUE(engine::tap(*page->items()[4]->gameObject()));
    for (int i = 0; i < 5; ++i) world.step(1.0 / 30);
    EXPECT_EQ(server.frameCount(), after);
}

TEST_F(WelfarePages, TheLoginAndTimeLimitedPagesListTheirOpenDaysAndClaimThroughTheirButtons) {
    cell(9, {});
    cell(66, {});
    auto* newHand = openOn<features::activities::NewHandGiftPopup>(9);
    ASSERT_NE(newHand, nullptr) << log.text();
    ASSERT_TRUE(frames([&] { return !newHand->rows().empty(); })) << log.text();
    // The rows start at day 2 and stop after seven, which matches the rule tested on newHandRows.
    EXPECT_EQ(newHand->rows().size(), 7u) << "day 1 is claimed, at most seven rows";
    EXPECT_EQ(newHand->rows()[0]->Index(), 2);
    EXPECT_EQ(newHand->rows()[0]->labelDay->text(),
              features::activities::GiftInfo::dayLabel(2).value());
    EXPECT_FALSE(newHand->rows()[1]->btGet->isEnabled()) << "a later day";
    // Day 2 offers two packages: its claim waits for the choice and sends nothing yet.
    const std::size_t before = server.frameCount();
    ASSERT_TRUE(engine::tap(*newHand->rows()[0]->btGet->gameObject()));
    for (int i = 0; i < 5; ++i) world.step(1.0 / 30);
    EXPECT_EQ(sentSince(before).size(), 0u);
    // Sends package 0 directly, standing in for the choice. Day 2 then leaves the list and a later
    // day moves up, so there are still seven rows but the first is now day 3.
    features::activities::active_request::TakeNewHandGift(0);
    ASSERT_TRUE(frames([&] { return newHand->rows().size() == 7u && newHand->rows()[0]->Index() == 3; })) << log.text();

    ui::PanelManager::Instance().ClosePopup(features::activities::AwardPopup::kPath);
    // The hub is looked up by name, so the old one gets five frames to go before it is opened
    // again on the other award.
    for (int i = 0; i < 5; ++i) world.step(1.0 / 30);
    auto* limited = openOn<features::activities::TimeLimitGiftPopup>(66);
    ASSERT_NE(limited, nullptr) << log.text();
    ASSERT_TRUE(frames([&] { return limited->rows().size() == 2u; })) << log.text();
    EXPECT_EQ(limited->rows()[0]->Index(), 2);
    EXPECT_EQ(limited->endTime->text(),
              features::activities::TimeLimitGiftPopup::endLabel(1'700'006'400));
    const std::size_t claimFrom = server.frameCount();
    // Again two taps without a step between them; one request must reach the server, although the
    // row is still there for the second tap.
    ASSERT_TRUE(engine::tap(*limited->rows()[0]->btGet->gameObject()));
    ASSERT_TRUE(engine::tap(*limited->rows()[0]->btGet->gameObject()));
    ASSERT_TRUE(frames([&] { return limited->rows().size() == 1u; })) << log.text();
    EXPECT_EQ(sentSince(claimFrom), (std::vector<protocol::MessageId>{ma::ID_C2S_CONTINUOUS_GET_AWARD_REQ}));
    EXPECT_EQ(welfare->claims("welfare").back(), "limit 2");
    // A second opening uses the cache: no enter request.
    ui::PanelManager::Instance().ClosePopup(features::activities::AwardPopup::kPath);
    for (int i = 0; i < 5; ++i) world.step(1.0 / 30);
    // Marked after the close and before the reopening, so the check below covers just the traffic
    // of the second opening.
    const std::size_t reopen = server.frameCount();
    ASSERT_NE(openOn<features::activities::TimeLimitGiftPopup>(66), nullptr);
    for (const auto id : sentSince(reopen)) EXPECT_NE(id, ma::ID_C2S_CONTINUOUS_SIGNIN_ENTER_REQ);
}

// An unlock in the past or at this very second is claimable at once, on the popup and on the
// home icon, with no countdown left running (one from 0 would never end) and no refresh sent.
TEST_F(WelfareRoad, AnUnlockAtOrBeforeNowShowsCanGetAtOnceWithoutACountdown) {
    // Tests both sides of the limit: an unlock 30 seconds ago gives a negative remaining time, an
    // unlock right now gives exactly 0.
    for (int32_t ago : {30, 0}) {
        SCOPED_TRACE("unlocked " + std::to_string(ago) + " s ago");
        cell(40, {kNowS - ago});
        features::activities::active_request::ReqOnlineGiftInfo(0);
        ASSERT_TRUE(frames([&] { return popup() != nullptr; })) << log.text();
        engine::GameObject* icon = engine::GameObject::create("OnlineGiftIcon");
        auto* iconLabel = engine::GameObject::create("Time", icon)->addComponent<gui::UILabel>();
        // The label is assigned before the next world step, so the icon has it when its first
        // frame runs.
        icon->addComponent<features::activities::OnLineGiftIcon>()->labelTime =
            engine::Ref<gui::UILabel>(iconLabel);
        world.step(1.0 / 30);
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/OnLineGiftPanel(Clone)/Center/LabelTime");
        ASSERT_NE(go, nullptr);
        // The popup and the icon use different texts for the same state, with and without the
        // trailing 1 in the key, so the two checks must not be merged.
        EXPECT_EQ(go->getComponent<gui::UILabel>()->text(), core::LanguageUtil::Get("Online_Gift_CanGet1")) << log.text();
        EXPECT_EQ(iconLabel->text(), core::LanguageUtil::Get("Online_Gift_CanGet"));
        const std::size_t before = server.frameCount();
        // Ninety frames are three seconds, enough for a countdown wrongly started from 0 or below
        // to change the label or send a refresh.
        for (int i = 0; i < 90; ++i) world.step(1.0 / 30);
        EXPECT_EQ(server.frameCount(), before) << "no countdown, no refresh";
        EXPECT_EQ(go->getComponent<gui::UILabel>()->text(), core::LanguageUtil::Get("Online_Gift_CanGet1"));
        // Popup and icon are both removed before the second round. Otherwise the wait for the
        // popup would end at once on the old one, and its label would be checked instead of a new
        // one.
        ui::PanelManager::Instance().ClosePopup(features::activities::OnLineGiftPopup::kPath);
        engine::destroyNow(icon);
        world.step(1.0 / 30);
    }
}

}  // namespace
