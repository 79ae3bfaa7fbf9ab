// The charge feature's award pages made from their templates against the charge world: the
// month card's buttons on a driven server clock, the first-charge gift's cells and buttons,
// the charge activities' tabs and rows, the growth fund's rows, purchase and end, and the VIP
// shop's groups, sold-out rows and purchases. What the pages send is read from the server.
#include "charge_fixture.h"

#include <array>
#include <optional>

#include "assets/atlas/icon_atlas.h"
#include "engine/templates.h"
#include "gui/panel.h"
#include "features/items/item_navigation.h"
#include "features/activities/award_config.h"
#include "features/activities/award_popup.h"
#include "features/charge/charge_active_page.h"
#include "features/charge/charge_net.h"
#include "features/charge/grow_page.h"
#include "features/charge/month_card_page.h"
#include "features/charge/vip_shop_page.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/client/label_layout.h"
#include "testing/server/test_server.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"

namespace chargetest {
namespace {

namespace mc = module_charge;
namespace ma = module_active;
namespace ms = module_shop;
using testserver::TestServer;

// Drives the award pages as a player meets them: a page is made from its template under the popup
// canvas, given its entry, and then fed by server frames, local messages or scripted taps. The
// helpers find widgets by paths relative to the page opened last, which the fixture keeps by
// reference. Settings of the charge world and the account are put in place before start(), the
// page is opened after it, and frames must run between a cause and the check of what is shown.
// Requests are counted on the server's side, and holding the server's answers keeps a claim
// pending so that a second one can be tried.
class AwardPages : public ChargeTest {
protected:
    // Makes the page, remembers it for the path helpers and hands it an entry as the hub would. It
    // returns null if the template or the component T is missing, so each caller asserts the
    // result before using it.
    template <typename T>
    T* open(const char* path, int awardId) {
        engine::GameObject* go = engine::Templates::instantiate(path, find("UIRoot/PopupCanvas"));
        EXPECT_NE(go, nullptr) << log.text();
        if (!go) return nullptr;
        // Opening another page replaces this reference, and the path helpers then look only inside
        // the new one.
        m_pageObject = engine::Ref(go);
        frames(2);
        T* page = go->getComponent<T>();
        EXPECT_NE(page, nullptr);
        features::charge::AwardClass entry;
        entry.awardId = awardId;
        entry.awardName = "Award " + std::to_string(awardId);
        entry.awardMainTexture = "1001";
        if (page) page->setData(entry);
        frames(3);
        return page;
    }
    engine::GameObject* pageObject() const { return m_pageObject.get(); }
    // A missing child also gives false, so a negative check passes for a path that does not exist;
    // active here includes all the parents.
    bool shownAt(const std::string& path) const {
        engine::GameObject* go = ui::findChild(m_pageObject.get(), path);
        return go && go->activeInHierarchy();
    }
    // Without a label the answer is a sentence with the path in it, which makes a failed
    // comparison say what was not found.
    std::string textAt(const std::string& path) const {
        engine::GameObject* go = ui::findChild(m_pageObject.get(), path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(no label at " + path + ")";
    }
    // False can mean a disabled button, no button at the path or no such child.
    bool enabledAt(const std::string& path) const {
        engine::GameObject* go = ui::findChild(m_pageObject.get(), path);
        auto* button = go ? go->getComponent<gui::UIButton>() : nullptr;
        return button && button->isEnabled();
    }
    // Whether the widgets at the two paths lie apart on the page: neither covers the other.
    ::testing::AssertionResult apart(const std::string& a, const std::string& b) const {
        // Takes two opposite corners of the widget and brings them into the page's own space, so
        // both rectangles are compared in the same units whatever the canvas scale. Gives no value
        // if the path holds no widget.
        auto area = [&](const std::string& path) -> std::optional<std::array<float, 4>> {
            engine::GameObject* go = ui::findChild(m_pageObject.get(), path);
            auto* widget = go ? go->getComponent<gui::UIWidget>() : nullptr;
            if (!widget) return std::nullopt;
            const gui::Corners c = widget->worldCorners();
            const engine::Transform& space = m_pageObject->transform();
            const engine::Vec3 low = space.inverseTransformPoint(c[0]), high = space.inverseTransformPoint(c[2]);
            return std::array<float, 4>{low.x, low.y, high.x, high.y};
        };
        const auto x = area(a), y = area(b);
        if (!x || !y) return ::testing::AssertionFailure() << "no widget at " << (x ? b : a);
        // Two rectangles overlap only if their spans cross on both axes. The comparisons are
        // strict, so edges that merely touch count as apart: spans 0 to 100 and 100 to 200 fail
        // 100 < 100.
        if ((*x)[0] < (*y)[2] && (*y)[0] < (*x)[2] && (*x)[1] < (*y)[3] && (*y)[1] < (*x)[3])
            return ::testing::AssertionFailure() << a << " covers " << b;
        return ::testing::AssertionSuccess();
    }
    // One activity record as the server's list carries it, open for a day around now.
    static void setActivity(int id, int redPoint, std::vector<std::int64_t> params = {}) {
        module_core::PBMsgActiveListNotify list;
        module_core::PBActiveOpen* open = list.add_active_list();
        open->set_active_id(id);
        open->set_open(1);
        // The clock is in milliseconds and the activity's times are in seconds, hence the
        // division. The window set below starts one day before now and ends sixty days after it.
        const std::int64_t now = core::TimeUtil::getUTCTimeNow() / 1000;
        open->set_start_time(now - 86400);
        open->set_end_time(now + 86400 * 60);
        open->set_red_point(redPoint);
        for (std::int64_t p : params) open->add_param(p);
        features::activities::ActiveData::Instance().RefreshData(list);
    }
    // Sends a frame from the server to the logged-in account, then runs six frames so that the
    // client has received it and the page has drawn the result before the next check.
    void send(protocol::MessageId id, const google::protobuf::Message& message) {
        gameWorld->notify(kAccount, TestServer::frame(id, message));
        frames(6);
    }
    // The page's object name is part of the script path because a clone is named after its
    // template. The assertion in here ends only this helper; the test itself goes on after a
    // failed tap.
    void tap(const std::string& path) {
        ASSERT_TRUE(runScript("tap " + std::string("UIRoot/PopupCanvas/") + pageObject()->name() + "/" + path +
                              "\nwaitidle UIRoot\n"));
    }
    // A tap while the server holds its answers: the claim awaits its answer, so nothing waits for
    // the client to be idle until the server lets it go.
    void tapWhileHeld(const std::string& path) {
        ASSERT_TRUE(runScript("tap " + std::string("UIRoot/PopupCanvas/") + pageObject()->name() + "/" + path + "\n"));
    }

    engine::Ref<engine::GameObject> m_pageObject;
};

TEST_F(AwardPages, MonthCardButtonsFollowTheActivityAndTheServerClock) {
    start();
    // The switch is set before the page opens, since the first fill already depends on it.
    app::PlayerData::Instance().isVipOpen = true;
    const std::int64_t now = core::TimeUtil::getUTCTimeNow() / 1000;
    // The activity is present but has no param, which is how a card that was never bought looks.
    setActivity(36, 0);
    auto* page = open<features::charge::AwardTemplateMonthCard>(
        features::charge::AwardTemplateMonthCard::kPath, 36);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textAt("Title"), "Award 36");
    // The same template serves award 36 and award 37; the entry's id chooses which of its two
    // roots is shown, here the month card's.
    EXPECT_FALSE(shownAt("FirstChargeRoot"));
    struct Case {
        const char* what;
        std::int64_t expiry;  // seconds from now; 0: never bought
        int red;
        bool vipOpen;
        bool buy, claim, already, renew;
    };
    // In each case exactly one of buy, claim and already is true, while renew accompanies claim or
    // already, that is, a running card.
    const Case cases[] = {
        {"never bought", 0, 0, true, true, false, false, false},
        {"running, claimable", 86400, 1, true, false, true, false, true},
        {"running, claimed today", 86400, 0, true, false, false, true, true},
        {"run out while the red point is set", -60, 1, true, true, false, false, false},
        {"VIP closed", 86400, 1, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        app::PlayerData::Instance().isVipOpen = c.vipOpen;
        // An expiry of 0 sends no param at all instead of a param equal to now; -60 becomes a
        // param one minute in the past.
        setActivity(36, c.red, c.expiry ? std::vector<std::int64_t>{now + c.expiry} : std::vector<std::int64_t>{});
        frames(2);
        EXPECT_EQ(shownAt("MonthRoot/BtnBuy"), c.buy) << c.what;
        EXPECT_EQ(shownAt("MonthRoot/BtnGet"), c.claim) << c.what;
        EXPECT_EQ(shownAt("MonthRoot/BtnAlready"), c.already) << c.what;
        EXPECT_EQ(shownAt("MonthRoot/BtnContinue"), c.renew) << c.what;
        EXPECT_EQ(shownAt("MonthRoot/DeadTime"), c.renew) << c.what;
    }
    // The first line went once, at the first fill with an expiry; the others moved up 45 once.
    EXPECT_TRUE(page->monthRoot().firstLineHidden());
    EXPECT_FALSE(shownAt("MonthRoot/Info1"));
    // Four of the five cases carry an expiry. A move repeated at each fill would leave the line at
    // 80 + 4 * 45 = 260, not at 125.
    EXPECT_FLOAT_EQ(ui::findChild(pageObject(), "MonthRoot/Info2")->transform().localPosition().y, 80 + 45);

    // Running and claimed: a claim is a toast and nothing sent. Claimable: one claim for two taps.
    app::PlayerData::Instance().isVipOpen = true;
    setActivity(36, 0, {now + 86400});
    // The red point is 0, so the claim is turned down on the client and must not count among the
    // requests below.
    EXPECT_FALSE(page->monthRoot().claim());
    setActivity(36, 1, {now + 86400});
    // With the answers held, the first claim is still pending when the second is tried; otherwise
    // the answer could arrive and end the wait.
    gameWorld->hold();
    EXPECT_TRUE(page->monthRoot().claim());
    EXPECT_FALSE(page->monthRoot().claim()) << "the first claim is on its way";
    gameWorld->release();
    // Of the three calls to claim() only one reached the server: the first had no red point and
    // the last met a pending claim.
    EXPECT_EQ(requestsOf(mc::ID_GET_MONTH_CARD_DAILY_AWARD_REQ), 1);
}

// No activity is set here, so the fill finds no record for 36. The page must survive that: it
// writes a log line, and a claim returns false without a request.
TEST_F(AwardPages, MonthCardWithoutItsActivityLogsAndKeepsTheTemplate) {
    start();
    auto* page = open<features::charge::AwardTemplateMonthCard>(
        features::charge::AwardTemplateMonthCard::kPath, 36);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(log.text().find("Current cell is null.MonthRoot"), std::string::npos) << log.text();
    EXPECT_FALSE(page->monthRoot().claim());
    EXPECT_EQ(requestsOf(mc::ID_GET_MONTH_CARD_DAILY_AWARD_REQ), 0);
}

TEST_F(AwardPages, FirstChargeGiftBuildsItsCellsOnceAndFollowsTheRedPoint) {
    assets::IconAtlas::resetForTests(128);
    assets::IconAtlas::Instance();  // the client makes it at start
    // The decoration effect checked near the end of this test is looked up in this table, so the
    // table is in place before the page opens.
    config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    start();
    auto* page = open<features::charge::AwardTemplateMonthCard>(
        features::charge::AwardTemplateMonthCard::kPath, 37);
    ASSERT_NE(page, nullptr);
    // The gift's content is not part of the entry; the page asks for it as soon as it has been
    // given its award id.
    EXPECT_EQ(requestsOf(mc::ID_ENTER_FIRST_CHARGE_GIFT_REQ), 1);
    // The world's gift: three items. The gift activity is not there yet: no button.
    frames(3);
    ASSERT_TRUE(shownAt("FirstChargeRoot"));
    EXPECT_FALSE(shownAt("FirstChargeRoot/BtnBuy"));
    EXPECT_FALSE(shownAt("FirstChargeRoot/BtnGet"));
    ASSERT_EQ(page->firstChargeRoot().cells().size(), 3u);
    // Three cells with a pitch of 100 are centred on the root: the middle one stands at 0 and its
    // neighbours at -100 and 100.
    std::vector<float> xs;
    for (const auto& cell : page->firstChargeRoot().cells()) xs.push_back(cell->transform().localPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{-100, 0, 100})) << "the template's collider is 100 wide";

    EXPECT_EQ(textAt("FirstChargeRoot/ItemRoot/Item0/Name"), "Pearl");
    EXPECT_EQ(page->firstChargeRoot().awardIcon(), "textures/icons/item/items/pearl") << "the first item's icon";
    ASSERT_NE(assets::IconAtlas::Instance().find(page->firstChargeRoot().awardIcon()), nullptr);
    // A later reply keeps the first cells.
    mc::PBEnterFirstChargeGiftRes gift;
    // This reply lists a single item, so a rebuild would show as one cell where three must remain.
    gift.mutable_drop_list()->add_props_list()->set_props_info_id(40001);
    send(mc::ID_ENTER_FIRST_CHARGE_GIFT_RES, gift);
    EXPECT_EQ(page->firstChargeRoot().cells().size(), 3u);

    // The same two buttons swap on the red point alone: 0 offers the purchase, 1 offers the claim.
    setActivity(37, 0);
    frames(2);
    EXPECT_TRUE(shownAt("FirstChargeRoot/BtnBuy"));
    EXPECT_FALSE(shownAt("FirstChargeRoot/BtnGet"));
    setActivity(37, 1);
    frames(2);
    EXPECT_FALSE(shownAt("FirstChargeRoot/BtnBuy"));
    EXPECT_TRUE(shownAt("FirstChargeRoot/BtnGet"));
    // Two taps while the server holds its answer: one claim.
    gameWorld->hold();
    tapWhileHeld("FirstChargeRoot/BtnGet");
    tapWhileHeld("FirstChargeRoot/BtnGet");
    // The answer is let go only after both taps, so the count of one is due to the pending claim
    // and not to a button that had already changed.
    gameWorld->release();
    EXPECT_EQ(requestsOf(mc::ID_GET_FIRST_CHARGE_GIFT_REQ), 1);
    // The decoration effect (from the effect table) sits on the award picture's holder and follows the hub's switch.
    engine::GameObject* effect = page->firstChargeRoot().effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &ui::findChild(pageObject(), "FirstChargeRoot/Effect")->transform());
    // The switch acts on the effect's own active flag; the gift around it stays shown, as the last
    // of these checks confirms.
    page->SetEffectShow(false);
    EXPECT_FALSE(effect->activeSelf());
    page->SetEffectShow(true);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(shownAt("FirstChargeRoot"));
    // The page gives the icon back when it goes.
    engine::destroyNow(pageObject());
    const assets::IconAtlas::IconData* icon = assets::IconAtlas::Instance().find("textures/icons/item/items/pearl");
    // The atlas may have dropped the icon or may still keep it with no users; both mean that the
    // page returned its reference.
    EXPECT_TRUE(!icon || icon->refCount() == 0);
    // The atlas is shared by the whole process and was set to a special size above, so it is reset
    // for the tests that follow.
    assets::IconAtlas::resetForTests();
}

// Builds one row of a charge activity with one item as its award. The status decides the row's
// place and buttons: 1 can be claimed, 2 has been claimed, 0 is neither. The amount charged so far
// is 300 in each row, so thresholds of 60 and 300 are met and 980 is not.
mc::PBActivityChargeItem chargeItem(int amount, int status, const std::string& id) {
    mc::PBActivityChargeItem item;
    item.set_diamond_amount(amount);
    item.set_diamond_have(300);
    item.set_award_status(status);
    item.set_item_id(id);
    auto* award = item.mutable_award_list()->add_props_list();
    award->set_props_info_id(40001);
    award->set_props_num(5);
    return item;
}

TEST_F(AwardPages, ChargeActivitiesOrderTheRowsAndChooseTheTab) {
    start();
    auto* page = open<features::charge::AwardTemplateChargeAvtive>(
        features::charge::AwardTemplateChargeAvtive::kPath, 39);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(requestsOf(mc::ID_ENTER_CHARGE_ACTIVE_REQ), 1);

    // Only the amount activity: its tab alone, in the daily tab's place, and shown.
    mc::PBMsgEnterChargeActiveRes res;
    auto* amount = res.mutable_activity();
    amount->set_charge_type(2);
    // The id is larger than 32 bits can hold (4294967295), so the claim checked below also proves
    // that it comes back to the server whole.
    amount->set_charge_id(9000000001LL);
    *amount->add_charge_items() = chargeItem(60, 2, "a60");
    *amount->add_charge_items() = chargeItem(300, 1, "a300");
    *amount->add_charge_items() = chargeItem(980, 0, "a980");
    *amount->add_charge_items() = chargeItem(30, 1, "a30");
    send(mc::ID_ENTER_CHARGE_ACTIVE_RES, res);
    EXPECT_EQ(page->shownTab(), features::charge::AwardTemplateChargeAvtive::Amount);
    EXPECT_FALSE(shownAt("TabDaily"));
    EXPECT_TRUE(shownAt("TabAmount"));
    EXPECT_FLOAT_EQ(ui::findChild(pageObject(), "TabAmount")->transform().localPosition().x, -120);
    std::vector<int> order;
    for (const auto& row : page->list(features::charge::AwardTemplateChargeAvtive::Amount).rows)
        order.push_back(row->mDiamond);
    // The rows arrive as 60, 300, 980, 30. The claimable ones come first by amount, 30 then 300,
    // followed by 980, which is not reached, and last 60, which is already claimed.
    EXPECT_EQ(order, (std::vector<int>{30, 300, 980, 60}));
    EXPECT_TRUE(shownAt("PageAmount/RedDot"));
    EXPECT_FALSE(shownAt("ActiveTimeRow")) << "no times, no period";

    // The claim of 300 sends the row's and the list's values, once; its reply marks it claimed.
    gameWorld->hold();
    // The index counts rows in the order just checked, so 1 is the row of 300.
    EXPECT_TRUE(page->claim(features::charge::AwardTemplateChargeAvtive::Amount, 1));
    EXPECT_FALSE(page->claim(features::charge::AwardTemplateChargeAvtive::Amount, 1));
    gameWorld->release();
    ASSERT_EQ(requestsOf(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_REQ), 1);
    // The row supplies the item id and the amount; the type and the 64-bit charge id belong to the
    // list and are the same for its rows.
    const auto sent = lastRequest<mc::PBChargeGetActivityAwardsReq>(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_REQ);
    EXPECT_EQ(sent.item_id(), "a300");
    EXPECT_EQ(sent.diamond_amount(), 300);
    EXPECT_EQ(sent.charge_type(), 2);
    EXPECT_EQ(sent.charge_id(), 9000000001LL);
    // The reply repeats type and amount, which lead back to the list and the row, and status 2 is
    // what turns the button into the claimed mark.
    mc::PBChargeGetActivityAwardsRes got;
    got.set_item_id("a300");
    got.set_diamond_amount(300);
    got.set_charge_type(2);
    got.set_award_status(2);
    send(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_RES, got);
    // The map is keyed by the diamond amount and not by position, so the lookup does not depend on
    // the sorting.
    const auto& row = *page->list(features::charge::AwardTemplateChargeAvtive::Amount).mDic.at(300);
    EXPECT_TRUE(shownAt("PageAmount/ItemRoot/" + row.go->name() + "/Already"));
    EXPECT_FALSE(shownAt("PageAmount/ItemRoot/" + row.go->name() + "/BtnGet"));

    // A claim reply of an unknown type changes no row.
    got.set_charge_type(5);
    got.set_award_status(0);
    send(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_RES, got);
    EXPECT_EQ(row.mStatus, 2);

    // Both lists, then the amount list empties while it is shown: the daily tab takes over.
    auto* daily = res.mutable_daily_activity();
    daily->set_charge_type(1);
    *daily->add_charge_items() = chargeItem(60, 0, "d60");
    // Only the items are removed; the activity's record is still in the reply. An empty list must
    // count as absent for the tab to change.
    res.mutable_activity()->clear_charge_items();
    send(mc::ID_ENTER_CHARGE_ACTIVE_RES, res);
    EXPECT_EQ(page->shownTab(), features::charge::AwardTemplateChargeAvtive::Daily);
    EXPECT_EQ(page->list(features::charge::AwardTemplateChargeAvtive::Daily).rows.size(), 1u);

    // A charge notice asks the lists again.
    const int before = requestsOf(mc::ID_ENTER_CHARGE_ACTIVE_REQ);
    core::MsgManager::Instance().SendMsg(core::MsgID::CHARGE_STATUS_UPDATE);
    EXPECT_EQ(requestsOf(mc::ID_ENTER_CHARGE_ACTIVE_REQ), before + 1);
}

TEST_F(AwardPages, GrowthFundBuildsItsRowsOnceBuysClaimsAndEnds) {
    // Twelve awards: eleven with levels the account has reached, and one at 30 that it has not, so
    // both row states appear after the purchase.
    chargeSettings.growLevels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30};
    accountVipLevel = 3;
    accountDiamonds = 1000;
    start();
    // The client's own VIP level is set beside the account's, because the page decides from it
    // whether to offer the purchase at all.
    app::PlayerData::Instance().vipLevel = 3;
    setActivity(10, 0);
    auto* page =
        open<features::charge::AwardTemplateGrow>(features::charge::AwardTemplateGrow::kPath, 10);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(requestsOf(ma::ID_C2S_GROW_UP_ENTER_REQ), 1);
    // The rows arrive with the server's answer to the request above, so the test waits for the
    // page to be built before it counts them.
    ASSERT_TRUE(frameUntil([&] { return page->built(); })) << log.text();
    frames(4);
    ASSERT_EQ(page->rows().size(), 12u);
    // The first row stands at 120 and each next one lies 145 lower, which puts the second at -25.
    EXPECT_FLOAT_EQ(page->rows()[1]->go->transform().localPosition().y, 120 - 145);
    EXPECT_FLOAT_EQ(page->scrolled(), 0) << "nothing bought: the first award is not reached";
    EXPECT_FALSE(enabledAt("ContentPanel/ContentRoot/Row0/BtnOk"));

    // The purchase behind its confirmation; the notice that follows opens the reached awards.
    page->onGrowBuy();
    frames(3);
    ASSERT_TRUE(runScript("tap UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonOK\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(ma::ID_C2S_GROW_UP_AWARD_BUY_REQ), 1);
    frames(6);
    // The account began with 1000 diamonds, kept under value 3, so 500 left means a price of 500
    // taken once.
    EXPECT_EQ(gameWorld->account(kAccount)->value(3), 500) << "the server took the price";
    EXPECT_FALSE(enabledAt("BtnBuy")) << "bought";
    // A row's state runs from 1, not available, through 2, claimable, to 3, claimed. The purchase
    // moved the first row to 2 through the server's notice, without a new request for the page.
    EXPECT_EQ(page->rows()[0]->statu, 2u);
    EXPECT_EQ(page->rows()[11]->statu, 1u) << "level 30 is not reached";
    EXPECT_EQ(page->rows().size(), 12u) << "the notice does not build again";

    // A claim goes once while its answer is held; the server's answer marks it claimed.
    gameWorld->hold();
    EXPECT_TRUE(page->claim(0));
    EXPECT_FALSE(page->claim(0));
    gameWorld->release();
    EXPECT_EQ(requestsOf(ma::ID_C2S_GROW_UP_AWARD_OBTAIN_REQ), 1);
    frames(6);
    EXPECT_EQ(page->rows()[0]->statu, 3u);
    EXPECT_TRUE(shownAt("ContentPanel/ContentRoot/Row0/Finish"));
    // The server's answer to an accepted claim also opens the gain popup, which the refused claim
    // below must not do.
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase("panels/GainPropPopup"), nullptr);
    // Not reached: the server refuses, nothing changes.
    EXPECT_FALSE(page->claim(11)) << "the button is off";

    // A refused claim's reply still carries the award's state, without a gain popup.
    ui::PanelManager::Instance().ClosePopup("panels/GainPropPopup");
    frames(3);
    ma::PBMsgGrowUpAwardObtainRes obtain;
    // A result of 1 stands for a refusal, yet the flag of 3 is still taken over. Award ids count
    // from 1, so award 2 is the row at index 1.
    obtain.set_result(1);
    obtain.mutable_grow_up_award()->set_award_id(2);
    obtain.mutable_grow_up_award()->set_obtain_flag(3);
    send(ma::ID_S2C_GROW_UP_AWARD_OBTAIN_RES, obtain);
    EXPECT_EQ(page->rows()[1]->statu, 3u);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/GainPropPopup"), nullptr);

    // The fund ends: its activity goes, the task icons are told, and later notices do nothing.
    int taskIconRefreshes = 0;
    // The subscription object is kept in a local variable for as long as the counter it writes to
    // is needed.
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::TASK_ICON_REFRESH, [&](int32_t, const core::BundlePtr&) { ++taskIconRefreshes; }, nullptr, "test");
    ma::PBMsgGrowUpAwardNotify end;
    // In this notice is_open set to 1 is the value that ends the fund; the notices that only
    // update awards leave it at its default of 0.
    end.set_is_open(1);
    send(ma::ID_S2C_GROW_UP_AWARD_NOTIFY, end);
    EXPECT_EQ(features::activities::ActiveData::Instance().getActive(10), nullptr);
    EXPECT_EQ(taskIconRefreshes, 1);
    ma::PBMsgGrowUpAwardNotify later;
    auto* award = later.add_grow_up_award();
    award->set_award_id(3);
    award->set_obtain_flag(3);
    send(ma::ID_S2C_GROW_UP_AWARD_NOTIFY, later);
    // Award 3 is the row at index 2. The late notice would have set it to 3, but it keeps the 2 it
    // has had since the purchase.
    EXPECT_EQ(page->rows()[2]->statu, 2u);
}

// The fund's banner, figure and Buy stand above the list, and each row's texts beside its item
// cell, on both templates the fund is shown on; the list scrolls in a clip under the banner.
TEST_F(AwardPages, GrowthFundHeaderRowsAndCellsLieApart) {
    using Type = features::activities::AwardConfig::AwardType;
    // The bank's template is not a constant of the page class: its path is put together from the
    // hub's page folder and the name the award table gives for this type.
    const std::string bank =
        std::string(features::activities::AwardPopup::kPageFolder) +
        features::activities::AwardConfig::getAwardTemplateName(Type::ZiJinBank);
    chargeSettings.growLevels = {5, 10, 15, 20, 25, 30};
    start();
    setActivity(10, 0);
    // Both templates carry the same component and the same child names, so one set of paths serves
    // for the two.
    for (const std::string& path : {std::string(features::charge::AwardTemplateGrow::kPath), bank}) {
        SCOPED_TRACE(path);
        auto* page = open<features::charge::AwardTemplateGrow>(path.c_str(), 10);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(frameUntil([&] { return page->rows().size() == 6u; })) << log.text();
        const std::string row = "ContentPanel/ContentRoot/Row0/";
        // Three header widgets against four parts of the first row make twelve pairs; the empty
        // part stands for the row itself.
        for (const char* header : {"TexPad", "HeroImg", "BtnBuy"})
            for (const char* part : {"", "BtnOk", "CardRoot/Card", "Requirement"})
                EXPECT_TRUE(apart(header, row + part));
        for (const char* text : {"Requirement", "RequirementDetail"})
            EXPECT_TRUE(apart(row + "CardRoot/Card", row + text));
        auto* clip = ui::findChild(pageObject(), "ContentPanel")->getComponent<gui::UIPanel>();
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->hasClipping()) << "the rows past the page are clipped";
        // The page is removed before the next template is opened, so that two pages never stand on
        // the canvas together.
        engine::destroyNow(pageObject());
        frames(2);
    }
}

TEST_F(AwardPages, GrowthFundShortListAndTheVipPurchaseInformation) {
    chargeSettings.growLevels = {5};
    start();
    setActivity(10, 0);
    auto* page =
        open<features::charge::AwardTemplateGrow>(features::charge::AwardTemplateGrow::kPath, 10);
    ASSERT_NE(page, nullptr);
    frames(4);
    // This notice lists the one award that already has a row, so a second row would mean that
    // notices build instead of update.
    ma::PBMsgGrowUpAwardNotify again;
    again.add_grow_up_award()->set_award_id(1);
    send(ma::ID_S2C_GROW_UP_AWARD_NOTIFY, again);
    EXPECT_EQ(page->rows().size(), 1u) << "one award is built once";
    EXPECT_FLOAT_EQ(page->scrolled(), 0) << "a short list does not move down";

    // Below VIP 3 the purchase information of the growth fund's kind, no confirmation.
    app::PlayerData::Instance().vipLevel = 2;
    page->onGrowBuy();
    EXPECT_EQ(requestsOf(module_core::ID_VIP_BUY_INFO_REQ), 1);
    const auto asked = lastRequest<module_core::PBMsgVipBuyInfoReq>(module_core::ID_VIP_BUY_INFO_REQ);
    EXPECT_EQ(asked.buy_type(), 12);
    EXPECT_EQ(asked.param(), 0);
    // No confirmation may be open and no purchase sent: the information request replaces both.
    EXPECT_EQ(find("UIRoot/AlertCanvas/AlertCommon(Clone)"), nullptr);
    EXPECT_EQ(requestsOf(ma::ID_C2S_GROW_UP_AWARD_BUY_REQ), 0);
}

TEST_F(AwardPages, TheBankActivityIsTheGrowthFundOnItsOwnTemplate) {
    using Type = features::activities::AwardConfig::AwardType;
    const std::string path =
        std::string(features::activities::AwardPopup::kPageFolder) +
        features::activities::AwardConfig::getAwardTemplateName(Type::ZiJinBank);
    chargeSettings.growLevels = {5, 10};
    start();
    setActivity(10, 0);
    auto* page = open<features::charge::AwardTemplateGrow>(path.c_str(), 10);
    ASSERT_NE(page, nullptr) << path;
    // The bank's page asks with the fund's own request, so the server does not tell the two apart.
    EXPECT_EQ(requestsOf(ma::ID_C2S_GROW_UP_ENTER_REQ), 1);
    frames(4);
    EXPECT_EQ(page->rows().size(), 2u);
    EXPECT_EQ(textAt("CanBuyLabel"), "From VIP 3");
}

TEST_F(AwardPages, TheHubMakesTheBankPageFromItsSampleRowOnATapOfItsIcon) {
    chargeSettings.growLevels = {5, 10};
    start();
    features::activities::registerAwardHub();
    // The hub builds its icons from this table, so it is installed before the popup is shown.
    config::ProtoManager::Instance().setProto(std::make_shared<features::activities::AwardConfig>(),
                                              true);
    // As the charge world lists them while the fund runs: the fund and the bank beside it.
    setActivity(testserver::ChargeWorld::kGrowUpActivity, 0);
    setActivity(testserver::ChargeWorld::kBankActivity, 0);
    ui::PanelManager::Instance().ShowPopup(features::activities::AwardPopup::kPath);
    ASSERT_TRUE(runScript("waitfor UIRoot/PopupCanvas/AwardPopup(Clone)/ 5\nwait 10\n"));
    auto* hub = find("UIRoot/PopupCanvas/AwardPopup(Clone)")
                    ->getComponent<features::activities::AwardPopup>();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->icon(testserver::ChargeWorld::kBankActivity), nullptr) << "the sample table's bank row";
    // Counted only once the hub is up, so that whatever its opening asked for is left out and the
    // difference belongs to the tap.
    const int asked = requestsOf(ma::ID_C2S_GROW_UP_ENTER_REQ);
    ASSERT_TRUE(runScript("tap UIRoot/PopupCanvas/AwardPopup(Clone)/Strip/AwardPanel/IconRoot/AwardIcon" +
                          std::to_string(testserver::ChargeWorld::kBankActivity) + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(hub->curAwardId(), testserver::ChargeWorld::kBankActivity);
    // The hub keeps its pages by award id, and this one must have come from the bank's template
    // and not from the fund's.
    engine::GameObject* made = hub->pageObject(testserver::ChargeWorld::kBankActivity);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "AwardTemplateBankActive(Clone)");
    auto* page = made->getComponent<features::charge::AwardTemplateGrow>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(requestsOf(ma::ID_C2S_GROW_UP_ENTER_REQ), asked + 1) << "the bank asks for the fund";
    // Two growth levels were set at the top, so two rows show that the bank's page was filled with
    // the fund's awards.
    ASSERT_TRUE(frameUntil([&] { return page->rows().size() == 2; }));
    EXPECT_EQ(page->info().awardName, "Diamond bank");
}

// Builds a pack as the server lists it, with fixed prices of 200 and 120 and one item. The tests
// pass lock as 1 for the packs above the player's VIP level.
ms::PBVipGoodsInfo pack(int id, int vip, int bought, int limit, int itemId, int num, int lock = 0) {
    ms::PBVipGoodsInfo g;
    g.set_goods_id(id);
    g.set_vip_level(vip);
    g.set_buy_num(bought);
    g.set_num_limit(limit);
    g.set_diamond(200);
    g.set_discount_diamond(120);
    g.set_lock(lock);
    auto* item = g.mutable_goods_list()->add_props_list();
    item->set_props_info_id(itemId);
    item->set_props_num(num);
    return g;
}

TEST_F(AwardPages, VipShopGroupsItsPacksAndMatchesTheRowsToTheList) {
    start();
    app::PlayerData::Instance().vipLevel = 3;
    auto* page =
        open<features::charge::AwardVipShopActive>(features::charge::AwardVipShopActive::kPath, 58);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(requestsOf(ms::ID_C2S_VIP_SHOP_GOODS_REQ), 1);
    ms::PBMsgVipShopRes res;
    *res.mutable_goods_info()->add_vip_goods() = pack(1, 5, 0, 3, 40001, 1, 1);
    *res.mutable_goods_info()->add_vip_goods() = pack(2, 1, 2, 2, 40001, 2);
    *res.mutable_goods_info()->add_vip_goods() = pack(3, 3, 0, 2, 40002, 3);
    send(ms::ID_S2C_VIP_SHOP_GOODS_RES, res);
    ASSERT_EQ(page->rows().size(), 3u);
    // Finds a row's height by its goods id, because the order of rows() is not the order on the
    // page. An unknown id gives 1, which no expected position (0, -150 or -300) equals.
    auto yOf = [&](int goodsId) {
        for (const auto& row : page->rows())
            if (row->goodsId == goodsId) return row->go->transform().localPosition().y;
        return 1.0f;
    };
    EXPECT_FLOAT_EQ(yOf(3), 0) << "buyable first";
    EXPECT_FLOAT_EQ(yOf(1), -150) << "then locked";
    EXPECT_FLOAT_EQ(yOf(2), -300) << "then sold out";
    // The page's figure stands above the list, clear of the first pack and its item cell.
    for (const auto& row : page->rows())
        if (row->go->transform().localPosition().y == 0) {
            const std::string top = "ContentPanel2/ContentRoot/" + row->go->name();
            EXPECT_TRUE(apart("Role", top));
            EXPECT_TRUE(apart("Role", top + "/IconRoot/Cell0"));
        }
    // The sold-out row (sorted first by its VIP level): red count, button off and relabelled.
    const std::string soldOut = "ContentPanel2/ContentRoot/Row0/";
    // rows() and the object names follow the VIP levels 1, 3, 5, so pack 2 is Row0 although it is
    // drawn last.
    EXPECT_EQ(page->rows()[0]->goodsId, 2);
    // The count shows what is left: a limit of 2 less 2 bought gives 0/2, and the colour code
    // marks it red.
    EXPECT_EQ(textAt(soldOut + "ItemDesc"), "VIP 1: [ff0000]0/2[-]");
    EXPECT_FALSE(enabledAt(soldOut + "BtnGet"));
    EXPECT_EQ(textAt(soldOut + "BtnGet/Label"), "Sold out");

    // A shorter list leaves no stale row behind.
    res.mutable_goods_info()->mutable_vip_goods()->RemoveLast();
    send(ms::ID_S2C_VIP_SHOP_GOODS_RES, res);
    EXPECT_EQ(page->rows().size(), 2u);
    EXPECT_EQ(ui::findChild(pageObject(), "ContentPanel2/ContentRoot/Row2"), nullptr);

    // A role update without a VIP change asks nothing; a new VIP level asks the list again.
    const int asked = requestsOf(ms::ID_C2S_VIP_SHOP_GOODS_REQ);
    // The message is the same both times; only the VIP level differs. The page must compare it
    // with the level it last knew, or each change of the role would cost a request.
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(requestsOf(ms::ID_C2S_VIP_SHOP_GOODS_REQ), asked);
    app::PlayerData::Instance().vipLevel = 5;
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(requestsOf(ms::ID_C2S_VIP_SHOP_GOODS_REQ), asked + 1);
}

TEST_F(AwardPages, VipShopBuysOnePackPerConfirmationAndARefusalChangesNothing) {
    start();
    app::PlayerData::Instance().vipLevel = 3;
    auto* page =
        open<features::charge::AwardVipShopActive>(features::charge::AwardVipShopActive::kPath, 58);
    ASSERT_NE(page, nullptr);
    ms::PBMsgVipShopRes res;
    *res.mutable_goods_info()->add_vip_goods() = pack(7, 1, 0, 2, 40001, 1);
    *res.mutable_goods_info()->add_vip_goods() = pack(8, 6, 0, 2, 40001, 1, 1);
    send(ms::ID_S2C_VIP_SHOP_GOODS_RES, res);
    ASSERT_EQ(page->rows().size(), 2u);
    // Two taps: the second confirmation is dropped while the first is open.
    page->onBuy(0);
    page->onBuy(0);
    frames(3);
    ASSERT_TRUE(runScript("tap UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonOK\nwaitidle UIRoot\n"));
    // One tap on OK gives one purchase. A second confirmation waiting behind the first would have
    // kept another one in store.
    EXPECT_EQ(requestsOf(ms::ID_C2S_VIP_SHOP_GOODS_BUY_REQ), 1);
    // Refused: the log line, no popup, the row unchanged.
    ms::PBMsgVipShopBuyRes refused;
    // The refusal carries the pack as 2 of 2 bought. Had the page taken that over, the row would
    // be sold out and its button disabled.
    refused.set_return_code(-1);
    *refused.mutable_vip_goods() = pack(7, 1, 2, 2, 40001, 1);
    send(ms::ID_S2C_VIP_SHOP_GOODS_BUY_RES, refused);
    EXPECT_NE(log.text().find("vip shop buy error"), std::string::npos);
    EXPECT_TRUE(enabledAt("ContentPanel2/ContentRoot/Row0/BtnGet"));
    // A locked pack offers the charge page.
    page->onBuy(1);
    frames(3);
    ASSERT_TRUE(runScript("tap UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonOK\nwaitidle UIRoot\n"));
    // Still the one purchase from before: OK on the locked pack's confirmation led to the charge
    // page, whose enter request is checked next.
    EXPECT_EQ(requestsOf(ms::ID_C2S_VIP_SHOP_GOODS_BUY_REQ), 1);
    EXPECT_GE(requestsOf(mc::ID_CHARGE_ENTER_REQ), 1);
}

TEST_F(AwardPages, TheChargePagesAwardButtonOpensTheHubOnTheChargeActivities) {
    // The award table and the hub are registered before start() and before the charge page, whose
    // button leads to them.
    config::ProtoManager::Instance().setProto(std::make_shared<features::activities::AwardConfig>(),
                                              true);
    features::activities::registerAwardHub();
    start();
    setActivity(39, 0);
    setActivity(36, 0);
    features::items::ItemEntries::run(features::items::entry::Charge, nullptr);
    // The popup takes some frames to appear, so the test waits for it before tapping inside it;
    // the hub is waited for in the same way below.
    ASSERT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().CheckPanelBase(features::charge::kChargePopup) !=
               nullptr;
    })) << log.text();
    ASSERT_TRUE(runScript("tap UIRoot/PopupCanvas/ChargePopup(Clone)/Offset/ButtonAward\nwaitidle UIRoot\n"));
    ASSERT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().CheckPanelBase(
                   features::activities::AwardPopup::kPath) != nullptr;
    })) << log.text();
    frames(5);
    // The hub made the charge activities' page and gave it its entry: the page asked its lists.
    EXPECT_EQ(requestsOf(mc::ID_ENTER_CHARGE_ACTIVE_REQ), 1) << log.text();
    frames(5);
    auto* hub =
        ui::PanelManager::Instance().CheckPanelBase(features::activities::AwardPopup::kPath);
    ASSERT_NE(hub, nullptr);
    std::vector<features::charge::AwardTemplateChargeAvtive*> pages;
    // A std::function and not a plain lambda, because the walk has to call itself by name for each
    // child.
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* go) {
        if (auto* p = go->getComponent<features::charge::AwardTemplateChargeAvtive>())
            pages.push_back(p);
        for (int i = 0; i < go->transform().childCount(); ++i)
            walk(go->transform().child(i)->gameObject());
    };
    walk(hub->gameObject());
    // Exactly one page: the hub made the one for activity 39 and did not make it twice.
    ASSERT_EQ(pages.size(), 1u);
    // The world's lists: the amount list's thresholds in order, nothing charged yet.
    const auto& amount = pages[0]->list(features::charge::AwardTemplateChargeAvtive::Amount);
    ASSERT_EQ(amount.rows.size(), 3u);
    EXPECT_EQ(amount.rows[0]->mDiamond, 30);
    EXPECT_EQ(amount.rows[0]->mStatus, 0);

    // The page's VIP hint, bar count and talk are drawn under the hub's strip and title, not
    // across their captions.
    std::vector<testclient::DrawnText> header, own;
    // Sorts the drawn texts by path. Those outside the pages belong to the hub itself; of the
    // page's own, only the header's and the talk are kept, and the rest, such as the rows, are
    // left out of the comparison.
    for (const testclient::DrawnText& text : testclient::drawnTexts(*hub->gameObject())) {
        if (text.path.find("/Pages/") == std::string::npos) own.push_back(text);
        else if (text.path.find("/Header/") != std::string::npos || text.path.ends_with("/Talk"))
            header.push_back(text);
    }
    // With either list empty the loops below would compare nothing and pass, so both are checked
    // first.
    EXPECT_GE(header.size(), 2u) << "the hint or the count and the talk are drawn";
    EXPECT_FALSE(own.empty());
    for (const auto& a : header)
        for (const auto& b : own)
            EXPECT_FALSE(a.intersects(b)) << a.path << " '" << a.text << "' / " << b.path << " '" << b.text << "'";
}

}  // namespace
}  // namespace chargetest
