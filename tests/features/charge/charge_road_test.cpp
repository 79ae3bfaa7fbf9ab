// The purchase road against the test server's charge world, driven by an input script: the
// charge page from the server's products, a tap on a product, the payment stand-in pays, the
// completion report, the server's own check with the store, the charge notice, the diamonds
// and the VIP level updated, the first-charge gift claimable. A cancelled payment and a forged
// completion report change nothing.
#include "charge_fixture.h"

#include "features/charge/charge_net.h"
#include "features/charge/charge_popup.h"
#include "engine/render/texture.h"
#include "gui/label.h"
#include "protocol/module_charge.pb.h"

namespace chargetest {
namespace {

constexpr const char* kPage = "UIRoot/PopupCanvas/ChargePopup(Clone)/";

class ChargeRoad : public ChargeTest {
protected:
    features::charge::ChargePopup* page() {
        return dynamic_cast<features::charge::ChargePopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::charge::kChargePopup));
    }
    void openPage() {
        features::charge::ChargeRequest::EnterChargePage();
        ASSERT_TRUE(runScript(std::string("waitfor ") + kPage + "Offset/GridList/Row3 5\n"));
    }
    int firstChargeDot() {
        return features::activities::ActiveData::Instance().getActiveRedPoint(
            testserver::ChargeWorld::kFirstChargeActivity);
    }
};

TEST_F(ChargeRoad, APaidProductIsCreditedByTheServerOnlyAfterItsStoreCheck) {
    start();
    openPage();
    ASSERT_NE(page(), nullptr);
    // The month card first, then the recommended 300, then 30 and 60 by amount.
    std::vector<std::string> ids;
    for (const auto& row : page()->rows()) ids.push_back(row.itemId);
    EXPECT_EQ(ids, (std::vector<std::string>{"vermilion.monthcard", "vermilion.diamond.300",
                                             "vermilion.diamond.30", "vermilion.diamond.60"}));
    EXPECT_EQ(labelText(std::string(kPage) + "Offset/GridList/Row1/Price"), "30.00");
    EXPECT_EQ(page()->banner().logoPath, "textures/chargebg/logo_daily") << "nothing charged, gift pending";
    EXPECT_NE(find(std::string(kPage) + "Offset/Banner/DailyGift/Item0"), nullptr);
    // The banner shows its row's picture from the sample downloads, never the picture's path as
    // text.
    ASSERT_TRUE(frameUntil([&] { return page()->logo().shown() != nullptr; })) << log.text();
    EXPECT_EQ(page()->logo().shown()->name(), "logo_daily");
    for (const gui::UILabel* label : page()->gameObject()->getComponentsInChildren<gui::UILabel>(true))
        EXPECT_EQ(label->text().find("textures/"), std::string::npos) << label->gameObject()->path();
    // The diamonds the server holds for the account (the numerical notice carries the total).
    const auto gold = static_cast<int>(gameWorld->account(kAccount)->value(3));
    const int vipBefore = gameWorld->account(kAccount)->vipLevel;

    ASSERT_TRUE(runScript(std::string("tap ") + kPage + "Offset/GridList/Row1\n"));
    ASSERT_TRUE(frameUntil([&] { return charge->credited(kAccount).size() == 1; })) << log.text();
    ASSERT_EQ(side->callsTo("VelaSDKPay").size(), 1u);
    EXPECT_EQ(side->callsTo("VelaSDKPay")[0].text(1), "3000") << "the price in minor units";
    EXPECT_EQ(requestsOf(module_core::ID_C2S_CHARGE_END), 1);
    ASSERT_TRUE(frameUntil([&] { return app::PlayerData::Instance().gold == gold + 330; })) << log.text();
    const testserver::PlayerState after = *gameWorld->account(kAccount);
    EXPECT_GT(after.vipLevel, vipBefore) << "300 VIP experience raises the level";
    EXPECT_EQ(app::PlayerData::Instance().vipLevel, after.vipLevel);
    EXPECT_EQ(app::PlayerData::Instance().vipExp, static_cast<int>(after.value(10)));
    // The header follows the world's figures: VIP 3 with 300 of level 4's 600.
    const std::string header = std::string(kPage) + "Offset/VipChargePart/";
    EXPECT_EQ(find(header + "Digits/Digit1")->getComponent<gui::UISprite>()->spriteName(), "txt_vip_3");
    EXPECT_EQ(labelText(header + "Exp"), "300/600");
    EXPECT_EQ(labelText(header + "Hint"), "300 more to the next VIP level");
    EXPECT_FLOAT_EQ(find(header + "Bar")->getComponent<gui::UISprite>()->fillAmount(), 0.5f);
    EXPECT_EQ(firstChargeDot(), 1) << "the first-charge gift is claimable";
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase("panels/GainPropPopup"), nullptr);
    EXPECT_EQ(page()->banner().logoPath, "textures/chargebg/logo_daily");
    EXPECT_FALSE(page()->paying());
    // No user id, user name or extra object in the payment's log lines.
    EXPECT_FALSE(log.contains("Road Walker")) << log.text();
    EXPECT_FALSE(log.contains("7:android:777002")) << log.text();
    EXPECT_TRUE(log.contains("payment productId=vermilion.diamond.300 amount=3000"));
    EXPECT_TRUE(log.contains("onPayFinish code=1"));

    // The gift is then claimed once; a second claim is refused by the server.
    features::charge::ChargeRequest::FirstChargeGetAward();
    ASSERT_TRUE(frameUntil([&] { return firstChargeDot() == 0; }));
    features::charge::ChargeRequest::FirstChargeGetAward();
    frames(10);
    server.waitIdle();
    ASSERT_FALSE(gameWorld->refusals().empty());
    EXPECT_EQ(gameWorld->refusals().back().why, "the first-charge gift is claimed");
}

TEST_F(ChargeRoad, ACancelledPaymentAndAForgedCompletionCreditNothing) {
    start();
    openPage();
    // The diamonds the server holds for the account (the numerical notice carries the total).
    const auto gold = static_cast<int>(gameWorld->account(kAccount)->value(3));
    side->set("sdk.pay.code", "0");
    ASSERT_TRUE(runScript(std::string("tap ") + kPage + "Offset/GridList/Row2\nwaitidle UIRoot\n"));
    EXPECT_EQ(side->callsTo("VelaSDKPay").size(), 1u);
    EXPECT_FALSE(page()->paying()) << "the SDK's answer, whatever it is, ends the payment";
    EXPECT_EQ(requestsOf(module_core::ID_C2S_CHARGE_END), 0);

    // A completion report nobody paid for: the client sends its hint, the server finds no
    // paid order and credits nothing.
    side->inject({"PlatFormInterface", "onPayFinish", R"({"code":"1"})"});
    frames(5);
    EXPECT_EQ(requestsOf(module_core::ID_C2S_CHARGE_END), 1);
    frames(20);
    EXPECT_TRUE(charge->credited(kAccount).empty());
    EXPECT_EQ(gameWorld->account(kAccount)->value(3), gold);
    EXPECT_EQ(firstChargeDot(), 0);

    // A later real payment is credited once, and a replayed report credits it no second time.
    side->set("sdk.pay.code", "1");
    ASSERT_TRUE(runScript(std::string("tap ") + kPage + "Offset/GridList/Row2\n"));
    ASSERT_TRUE(frameUntil([&] { return charge->credited(kAccount).size() == 1; }));
    side->inject({"PlatFormInterface", "onPayFinish", R"({"code":"1"})"});
    frames(20);
    EXPECT_EQ(requestsOf(module_core::ID_C2S_CHARGE_END), 3);
    EXPECT_EQ(charge->credited(kAccount).size(), 1u);
    EXPECT_TRUE(frameUntil([&] { return app::PlayerData::Instance().gold == gold + 30; }));
}

TEST_F(ChargeRoad, RowsStayOffUntilTheSdkAnswersOrTheWaitEnds) {
    start();
    openPage();
    // The SDK never answers.
    side->respond(platform::kSdkBridgeClass, "VelaSDKPay",
                  [](const platform::AndroidCall&) { return platform::DesktopAndroidSide::Reply{}; });
    ASSERT_TRUE(page()->onCharge(1));
    EXPECT_FALSE(page()->onCharge(2)) << "one payment in flight";
    auto* row = find(std::string(kPage) + "Offset/GridList/Row2");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->getComponent<gui::UIButton>()->isEnabled());
    EXPECT_EQ(side->callsTo("VelaSDKPay").size(), 1u);
    // The month card without its activity is shown but never sold.
    EXPECT_TRUE(page()->rows()[0].inert);
    world.runFrames(
        static_cast<int>(features::charge::ChargePopup::kPaymentTimeoutSeconds * 10) + 20, 0.1);
    EXPECT_FALSE(page()->paying());
    EXPECT_TRUE(row->getComponent<gui::UIButton>()->isEnabled());
}

TEST_F(ChargeRoad, AStoreRecordFileLetsAServerInAnotherProcessCreditThePayment) {
    start();
    // The stand-in writes its record where the server reads it, as the demo's two processes do.
    const std::filesystem::path record =
        std::filesystem::temp_directory_path() /
        ("vermilion-store-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::filesystem::remove(record);
    {
        std::ofstream junk(record);
        junk << "a line without its fields\n";  // skipped
    }
    side->set("sdk.pay.store", record.string());
    charge->setStore([path = record.string()] { return testserver::readStoreOrders(path); });
    openPage();
    ASSERT_TRUE(runScript(std::string("tap ") + kPage + "Offset/GridList/Row2\n"));
    ASSERT_TRUE(frameUntil([&] { return charge->credited(kAccount).size() == 1; })) << log.text();
    EXPECT_EQ(charge->credited(kAccount)[0], "vermilion.diamond.30");
    const std::vector<testserver::StoreOrder> orders = testserver::readStoreOrders(record.string());
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].productId, "vermilion.diamond.30");
    EXPECT_EQ(orders[0].amount, "300");
    EXPECT_TRUE(testserver::readStoreOrders((record.string() + ".missing")).empty());
    std::filesystem::remove(record);
}

}  // namespace
}  // namespace chargetest
