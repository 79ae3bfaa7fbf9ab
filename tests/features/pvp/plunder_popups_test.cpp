// Plunder's small popups from their shipped templates: the fragment detail and its one plunder
// request, the token purchase, the avoid-war popup and its wording, the keepsake values and the
// confirmation.
#include <gtest/gtest.h>

#include "config/address_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "assets/background_tex_config.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"

#include "core/language_util.h"
#include "core/msg_manager.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/pvp/fragment_config.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_popups.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "net_fixture.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/world/player_state.h"

namespace pvptest {
namespace {

namespace mp = module_plunder;

// The popups' loose pictures answered by the test: installed for one test and taken down after.
class FakePictures {
public:
    FakePictures() {
        config::AddressConfig::installPlatformPaths(std::make_shared<Paths>());
        engine::WebRequests::registerFake("fake://textures/bg_equip", engine::Texture2D(64, 32).encodeToPNG());
        engine::WebRequests::registerFake("fake://textures/notice/quillette_png", engine::Texture2D(48, 24).encodeToPNG());
    }
    // Paths and fakes are installed through static calls and would outlive the test. Undoing them
    // in a destructor also covers a test that leaves early through a failed ASSERT.
    ~FakePictures() {
        config::AddressConfig::installPlatformPaths(nullptr);
        engine::WebRequests::clearFakes();
    }

private:
    class Paths : public config::PlatformPaths {
    public:
        std::string GetFilePath(std::string_view name) override { return "fake://" + std::string(name); }
        std::string getServerListUrl() override { return {}; }
    };
};

class PlunderPopupsTest : public NetPvpTest {
protected:
    // start() comes first because the rest relies on the running client. The fragment table is set
    // before any popup opens, and bag(0) gives every test the same start: one fragment 50101 and
    // no writ.
    void SetUp() override {
        start();
        config::ProtoManager::Instance().setProto(std::make_shared<features::pvp::FragmentConfig>(),
                                                  true);
        stubScreen("panels/GainPropPopup");
        bag(0);
    }
    // A bag with one fragment and `writs` avoid-war writs.
    void bag(int writs) {
        // Each call builds a fresh account, so the bag is replaced and not added to. A test may
        // call it again while a popup is open.
        testserver::PlayerState account = testserver::sampleAccount("net", "Net", kRoleId);
        account.addItem(50101, 1);
        // With zero writs no entry is added at all, so the bag lacks the item instead of holding a
        // count of 0.
        if (writs > 0) account.addItem(features::items::ItemConfig::Plunder_Avoid_Item, writs);
        const auto base = account.roleBase(0);
        // The list is passed by its address inside `base`, so `base` is kept in a named local that
        // lives through the call.
        features::items::PackData::Instance().InitPackData(
            &base.props_pack().player_pack_().grid_list());
    }
    // Opens a popup by path and lets three frames run before looking it up. The result is null
    // when no panel is there or when it is not a T, so callers assert on it before use.
    template <typename T>
    T* open(const char* path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
        frames(3);
        return dynamic_cast<T*>(ui::PanelManager::Instance().CheckPanelBase(path));
    }
    // Reads only the object's own active flag, not that of its parents. A missing root or child
    // gives false, just as a hidden one does.
    static bool shownAt(const std::string& root, const std::string& sub) {
        engine::GameObject* go = find(root);
        engine::Transform* t = go ? go->transform().find(sub) : nullptr;
        return t && t->gameObject()->activeSelf();
    }
    // "Plunder" decides what the popup's button does: false asks for a list of targets, true
    // enters the treasure the fragment belongs to. The first test goes through both.
    static core::BundlePtr fragment(int id, bool plunder) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("ItemId", id);
        b->setValue("FragNum", 1);
        b->setValue("Plunder", plunder);
        b->setValue("Enable", false);
        return b;
    }
    // One writ at a price of 50 of item 3. Each call makes a new record and hands it out as const,
    // so a test that needs another price or content copies it first.
    static std::shared_ptr<const module_shop::PBShopGoodsInfo> goods(int id) {
        auto g = std::make_shared<module_shop::PBShopGoodsInfo>();
        g->set_goods_id(id);
        auto* price = g->mutable_goods_consume()->add_props_list();
        price->set_props_id(3);
        price->set_props_num(50);
        g->mutable_goods_props()->set_props_id(features::items::ItemConfig::Plunder_Avoid_Item);
        g->mutable_goods_props()->set_props_num(1);
        return g;
    }
};

TEST_F(PlunderPopupsTest, TheFragmentDetailAsksForTargetsOnceOrEntersTheTreasure) {
    auto* detail = open<features::pvp::PlunderFragmentDetailPopup>(
        features::pvp::kPlunderFragmentDetailPopup, fragment(50102, false));
    ASSERT_NE(detail, nullptr);
    const std::string p = "UIRoot/PopupCanvas/PlunderFragmentDetailPopup(Clone)";
    EXPECT_TRUE(shownAt(p, "Tip"));
    EXPECT_EQ(labelText(p + "/ItemNum"), "Held: 1");
    // Both taps go through the real button in one script, with no server answer arranged between
    // them, so the second must be dropped by the popup itself.
    ASSERT_TRUE(runScript("tap " + p + "/BtnPlunder\ntap " + p + "/BtnPlunder\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ), 1);

    // From elsewhere: the treasure the fragment belongs to is entered, and the popup closes.
    detail = open<features::pvp::PlunderFragmentDetailPopup>(
        features::pvp::kPlunderFragmentDetailPopup, fragment(50102, true));
    ASSERT_NE(detail, nullptr);
    // The handler is called directly here, since the tap path was covered above.
    detail->onPlunder();
    auto entered = lastRequest<mp::PBPlunderEnterReq>(mp::ID_PLUNDER_ENTER_REQ);
    ASSERT_NE(entered, nullptr);
    // The request names the treasure, 60101, and not the fragment 50102 that the popup was opened
    // with.
    EXPECT_EQ(entered->props_id(), 60101);
    EXPECT_TRUE(frameUntil([&] { return !popupOpen(features::pvp::kPlunderFragmentDetailPopup); }));
    // A fragment without a record sends nothing.
    detail = open<features::pvp::PlunderFragmentDetailPopup>(
        features::pvp::kPlunderFragmentDetailPopup, fragment(99999, true));
    ASSERT_NE(detail, nullptr);
    detail->onPlunder();
    // The count is still the one request from fragment 50102, so the unknown fragment added none.
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_ENTER_REQ), 1);
    EXPECT_TRUE(log.contains("PlunderFragmentDetailPopup : no fragment record 99999"));
}

TEST_F(PlunderPopupsTest, TheTokenPurchaseBuysOnceUntilAnswered) {
    auto res = std::make_shared<mp::PBMsgPlunderTokenGoodsInfoRes>();
    *res->mutable_shop_goods() = *goods(7001);
    // The copied record starts as one writ for 50. Only the goods are replaced, by five of item
    // 21706, so the price label below still reads "50".
    res->mutable_shop_goods()->mutable_goods_props()->set_props_id(21706);
    res->mutable_shop_goods()->mutable_goods_props()->set_props_num(5);
    core::BundlePtr b = core::Bundle::create();
    // The record is stored as a pointer to const, the same form in which the other tests here hand
    // over their records.
    b->setValue("Res", std::shared_ptr<const mp::PBMsgPlunderTokenGoodsInfoRes>(res));
    auto* buy = open<features::pvp::PlunderBuyTokenPopup>(features::pvp::kPlunderBuyTokenPopup, b);
    ASSERT_NE(buy, nullptr);
    const std::string p = "UIRoot/PopupCanvas/PlunderBuyTokenPopup(Clone)";
    EXPECT_EQ(labelText(p + "/Consume"), "50");
    EXPECT_TRUE(shownAt(p, "NumRoot"));
    // Both clicks come before any answer. The popup must stay disarmed until one of the two
    // messages below arrives.
    buy->OnClickBuy();
    buy->OnClickBuy();
    EXPECT_FALSE(buy->buyArmed());
    EXPECT_FALSE(buy->onBackKey());  // left to the screens below
    // A refusal re-arms; a purchase closes.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    EXPECT_TRUE(buy->buyArmed());
    // The purchase is announced without a bundle, so the popup has to close on the message alone.
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOP_BUYGOODS_INPACK);
    EXPECT_TRUE(frameUntil([&] { return !popupOpen(features::pvp::kPlunderBuyTokenPopup); }));
}

TEST_F(PlunderPopupsTest, TheAvoidWarPopupKeepsItsWordingAndUsesOnce) {
    core::BundlePtr b = core::Bundle::create();
    // The same bundle serves both openings in this test. Only the bag differs between them, so any
    // change in wording or buttons comes from the writ count.
    b->setValue("GoodsInfo", goods(7002));
    auto* avoid = open<features::pvp::PlunderAvoidPopup>(features::pvp::kPlunderAvoidPopup, b);
    ASSERT_NE(avoid, nullptr);
    const std::string p = "UIRoot/PopupCanvas/PlunderAvoidPopup(Clone)";
    // No writ: the price and the buy button, no use button.
    EXPECT_EQ(avoid->format(), "Plunder_AvoidItemNum");
    EXPECT_TRUE(shownAt(p, "BtnBuyRoot"));
    EXPECT_FALSE(shownAt(p, "BtnUse2"));
    EXPECT_EQ(labelText(p + "/Price/BuyConsume"), "50");
    auto* icon = find(p + "/Price/BuyConsumeIcon")->getComponent<gui::UISprite>();
    ASSERT_NE(icon, nullptr);
    // Item 3 is the price entry that goods() puts in. The check for an empty name that follows
    // keeps two empty strings from passing as a match.
    EXPECT_EQ(icon->spriteName(), features::items::itemSmallIcon(3));  // the price's currency
    EXPECT_FALSE(icon->spriteName().empty());
    // A writ bought: the wording chosen on opening stays, the count follows the bag.
    bag(1);
    // The bag is changed before the message goes out, so the popup reads the new count when it
    // handles the update.
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE);
    EXPECT_EQ(avoid->format(), "Plunder_AvoidItemNum");
    // The no-writ wording appears together with a count of 1. This shows that the wording is
    // settled once on opening while the number is filled in again on each update.
    EXPECT_EQ(labelText(p + "/Detail"), "You hold no writ (1). Buy one to be safe from plunder.");
    // One use until the protection comes back.
    avoid->OnClickUse();
    avoid->OnClickUse();
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_AVOID_WAR_REQ), 1);
    core::BundlePtr started = core::Bundle::create();
    started->setValue("avoidTime", 3600);
    // The message stands in for the server's answer to the use request, and the popup closes on
    // it.
    core::MsgManager::Instance().SendMsg(core::MsgID::PLUNDER_AVOIDWAR, started);
    EXPECT_TRUE(frameUntil([&] { return !popupOpen(features::pvp::kPlunderAvoidPopup); }));

    // Opened with a writ in the bag: the other wording and the use button.
    avoid = open<features::pvp::PlunderAvoidPopup>(features::pvp::kPlunderAvoidPopup, b);
    // The test never takes the writ out of the bag after the use, so this opening finds a count of
    // 1.
    ASSERT_NE(avoid, nullptr);
    EXPECT_EQ(avoid->format(), "Plunder_AvoidItemDetail");
    EXPECT_TRUE(shownAt(p, "BtnUse2"));
    EXPECT_FALSE(shownAt(p, "BtnBuyRoot"));
}

TEST_F(PlunderPopupsTest, TheMainScreenOpensTheAvoidWarPopupWithTheLatestGoods) {
    mp::PBPlunderEnterRes res;
    res.set_props_id(60101);
    // The reply's own id, 60101, must also appear in its treasure list, because the screen shows
    // the treasure that the id picks from the list.
    mp::PBPlunderFragListInfo* t = res.mutable_props_list()->add_props_list();
    t->set_props_id(60101);
    t->add_frag_list()->set_plunder_frag_id(50101);
    *res.mutable_avoid_token() = *goods(7002);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("Res", std::make_shared<const mp::PBPlunderEnterRes>(res));
    auto* screen = open<features::pvp::PlunderPopup>(features::pvp::kPlunderPopup, b);
    ASSERT_NE(screen, nullptr);
    // A purchase of the writ's goods replaces the record the popup opens with.
    auto bought = std::make_shared<module_shop::PBShopGoodsInfo>(*goods(7002));
    // Only the price changes, from 50 to 80. The goods id stays 7002, which ties the purchase to
    // the writ's goods in the enter reply.
    bought->mutable_goods_consume()->mutable_props_list(0)->set_props_num(80);
    core::BundlePtr purchase = core::Bundle::create();
    purchase->setValue("GoodsInfo", std::shared_ptr<const module_shop::PBShopGoodsInfo>(bought));
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOP_BUYGOODS_INPACK, purchase);
    screen->OnClickAvoid();
    frames(3);
    ASSERT_TRUE(popupOpen(features::pvp::kPlunderAvoidPopup));
    // A popup opened with the enter reply's record would read "50" here.
    EXPECT_EQ(labelText("UIRoot/PopupCanvas/PlunderAvoidPopup(Clone)/Price/BuyConsume"), "80");
    // The picture opens the treasure's detail.
    screen->OnClickPicture();
    frames(3);
    EXPECT_TRUE(popupOpen(features::pvp::kPlunderDetailPopup));
}

TEST_F(PlunderPopupsTest, KeepsakeValuesAndAMissingKeepsake) {
    struct Case {
        bool percent;
        int value;
        const char* text;
    };
    // Installed before the popup opens, so its background request already finds the fake address.
    FakePictures pictures;
    config::ProtoManager::Instance().setProto(std::make_shared<assets::BackgroundTexConfig>(), true);
    // Percent values count hundredths of a percent, and trailing zeros are dropped: 1550 / 100
    // gives 15.5, 1500 gives 15 and 1555 gives 15.55. Other values are printed as they are.
    for (Case c : {Case{true, 1550, "15.5%"}, Case{true, 1500, "15%"}, Case{true, 1555, "15.55%"},
                   Case{false, 42, "42"}})
        EXPECT_EQ(features::pvp::PlunderDetailPopup::valueText(c.percent, c.value), c.text);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("TokenId", 99999);
    b->setValue("TokenLevel", 1);
    // The popup must still open when its keepsake is unknown. It logs the lookup and leaves the
    // name empty.
    ASSERT_NE(open<features::pvp::PlunderDetailPopup>(features::pvp::kPlunderDetailPopup, b),
              nullptr);
    EXPECT_TRUE(log.contains("PlunderDetailPopup : no keepsake 99999 at level 1"));
    EXPECT_EQ(labelText("UIRoot/PopupCanvas/PlunderDetailPopup(Clone)/TokenName"), "");
    // The frame's background still comes, cut to its middle.
    auto* detail = dynamic_cast<features::pvp::PlunderDetailPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderDetailPopup));
    ASSERT_NE(detail, nullptr);
    // The picture arrives some frames after opening. The wait is an ASSERT because the lines below
    // use the shown texture.
    ASSERT_TRUE(frameUntil([&] { return detail->background().shown() != nullptr; }));
    auto* bg = find("UIRoot/PopupCanvas/PlunderDetailPopup(Clone)/Background")->getComponent<gui::UITexture>();
    // Compares addresses, so the widget must draw the very texture the popup holds and not an
    // equal one.
    EXPECT_EQ(bg->mainTexture().get(), static_cast<engine::Texture*>(detail->background().shown().get()));
    // The cut runs from 0.05 to 0.95 across and from 0.2 to 0.8 upwards: a twentieth off each
    // side, a fifth off top and bottom.
    EXPECT_EQ(bg->uvRect(), engine::Rect(0.05f, 0.2f, 0.9f, 0.6f));
}

TEST_F(PlunderPopupsTest, TheConfirmationRunsItsCallbackOnceWithDefaultOrGivenLabels) {
    FakePictures pictures;
    int called = 0;
    core::BundlePtr b = core::Bundle::create();
    // The lambda is wrapped in FCallBack before it is stored, so the bundle holds that type and
    // not the lambda's own. It refers to the local `called`, which is declared first and so
    // outlives the bundle.
    b->setValue("Callback", features::pvp::PlunderAlertPopup::FCallBack([&called] { ++called; }));
    b->setValue("Content", std::string("Sure?"));
    // Only the right label is given. The left one is left out on purpose of the check below, which
    // expects the language text for "Common_Cancel".
    b->setValue("RightButtonLabel", std::string("Go"));
    auto* alert = open<features::pvp::PlunderAlertPopup>(features::pvp::kPlunderAlertPopup, b);
    ASSERT_NE(alert, nullptr);
    const std::string p = "UIRoot/PopupCanvas/PlunderAlertPopup(Clone)/";
    EXPECT_EQ(labelText(p + "Content"), "Sure?");
    EXPECT_EQ(labelText(p + "BtnOk/Label"), "Go");
    EXPECT_EQ(labelText(p + "BtnCancel/Label"), core::LanguageUtil::Get("Common_Cancel"));
    // The corner picture at its own size.
    ASSERT_TRUE(frameUntil([&] { return alert->picture().shown() != nullptr; }));
    auto* tex = find(p + "Tex")->getComponent<gui::UITexture>();
    // 48 is the width of the fake quillette picture, so the widget took its size from the picture.
    EXPECT_EQ(tex->width(), 48);
    // The second click comes before any frame has run, while the popup may still be closing, and
    // must not run the callback again.
    alert->OnClickOk();
    alert->OnClickOk();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(frameUntil([&] { return !popupOpen(features::pvp::kPlunderAlertPopup); }));
}

}  // namespace
}  // namespace pvptest
