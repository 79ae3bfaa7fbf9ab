// The VIP purchase counts popup: what it shows for the counts left and the next level, the
// once-only kinds, the table's default row, and the buy that echoes the reply's parameter.
#include "charge_fixture.h"

#include "net/net_game_request.h"
#include "protocol/module_shop.pb.h"

#include "features/charge/vip_buy_config.h"
#include "features/charge/vip_buy_info_popup.h"
#include "features/charge/vip_request.h"

namespace chargetest {
namespace {

// Builds the server's reply about one kind of purchase. The next level's allowance is max + 2, so
// a maximum of 3 yields the 5 a day expected later. With priced false both the price and the goods
// are left out.
module_core::PBMsgVipBuyInfoRes info(int type, int cur, int max, int next, bool priced = true) {
    module_core::PBMsgVipBuyInfoRes res;
    res.set_buy_type(type);
    res.set_cur_buy_num(cur);
    res.set_max_buy_num(max);
    res.set_next_vip_lvl(next);
    res.set_next_vip_max_buy_num(max + 2);
    res.set_param(77);
    if (priced) {
        auto* price = res.mutable_consume()->add_props_list();
        // The price is 50 of item 3 and the goods are 120, which are the two numbers the content
        // sentences show.
        price->set_props_info_id(3);
        price->set_props_num(50);
        res.mutable_drop()->add_props_list()->set_props_num(120);
    }
    return res;
}

class VipBuyInfo : public ChargeTest {
protected:
    // The table is registered in the constructor, so it is in place before a test body asks for a
    // row.
    VipBuyInfo() {
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::charge::VipBuyConfig>(), true);
    }
};

TEST_F(VipBuyInfo, ViewFollowsTheCountsLeftAndTheNextLevel) {
    buildUi();
    auto row = features::charge::VipBuyRules::config(1);
    ASSERT_TRUE(row);
    // Gives the same name for every item id, so the "Diamonds" in the expected sentences comes
    // from this lookup and not from the reply.
    auto name = [](int) { return std::string("Diamonds"); };
    struct Case {
        const char* name;
        module_core::PBMsgVipBuyInfoRes res;
        bool buy, next;
        std::optional<std::string> content;
    };
    // With 2 of 3 used a purchase is still possible. At 3 of 3 the text depends on the next level:
    // 5 is named as the level to reach, and 0 means that none allows more. Kind 12 carries a
    // maximum of -1, which counts as not purchasable at the current level. A reply without a price
    // yields no content but leaves the buttons as they were.
    const Case cases[] = {
        {"one left", info(1, 2, 3, 5), true, true, "Buy 120 stamina for 50 Diamonds?"},
        {"3 of 3, a higher level has more", info(1, 3, 3, 5), false, true, "Reach VIP 5 to buy more."},
        {"3 of 3 at the top", info(1, 3, 3, 0), false, false, "No purchases left today."},
        {"growth fund below its VIP level", info(12, 0, -1, 3), false, true, "Reach VIP 3 to buy more."},
        {"growth fund below its VIP level, none higher", info(12, 0, -1, 0), false, false, "No purchases left today."},
        {"no price in the reply", info(1, 0, 3, 5, false), true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is looked up by each case's own kind, and the shared pointer keeps it alive
        // while view reads it through the raw pointer.
        auto cfg = features::charge::VipBuyRules::config(c.res.buy_type());
        features::charge::VipBuyInfoView v =
            features::charge::VipBuyRules::view(c.res, cfg.get(), 3, name);
        EXPECT_EQ(v.buy, c.buy);
        // The info button takes the place of the buy button, so exactly one of the two is offered.
        EXPECT_EQ(v.info, !c.buy);
        EXPECT_EQ(v.next, c.next);
        EXPECT_EQ(v.content, c.content);
        // Kind 12 shows words instead of counts, since 0/-1 would mean nothing to a player. The
        // second text is empty when no higher level allows it.
        if (c.res.buy_type() == 12) {
            EXPECT_EQ(v.currentCount, "Not at this VIP level");
            EXPECT_EQ(v.nextCount, c.next ? "Can be bought" : "");
        }
    }
    // The used/allowed line and the next level's allowance, with the purchase's name.
    const features::charge::VipBuyInfoView counted =
        features::charge::VipBuyRules::view(info(1, 2, 3, 5), row.get(), 3, name);
    EXPECT_EQ(counted.currentCount, "Buy energy: 2/3 today");
    EXPECT_EQ(counted.nextCount, "Buy energy: 5 a day at the next VIP level");
    // The case without a price, run in the loop above, is the one that leaves this message. The
    // capture lasts for the whole test, so it can be checked after the loop.
    EXPECT_TRUE(log.contains("res.consume = 0"));
    // A kind without its own row reads the default row.
    auto fallback = features::charge::VipBuyRules::config(44);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->moduletype(), -1);
    EXPECT_EQ(
        features::charge::VipBuyRules::view(info(44, 0, 2, 0), fallback.get(), 3, name).content,
        "Spend 50 Diamonds for 120?");
}

TEST_F(VipBuyInfo, TheReplyOpensThePopupAndBuySendsTheEchoedParameter) {
    start();
    // The answer is set up before the request goes out. It reports 1 of 3 used, so the popup has a
    // buy button to tap.
    server.answer(module_core::ID_VIP_BUY_INFO_REQ, [](const testserver::ClientFrame&) {
        module_core::PBMsgVipBuyInfoRes res = info(1, 1, 3, 5);
        return std::vector<std::string>{testserver::TestServer::frame(module_core::ID_VIP_BUY_INFO_RES, res)};
    });
    features::charge::vip_request::GetVipBuyInfo(
        features::charge::eVipPrivilegeKinds::PRIVILEGE_ENERGY_BUY, 77);
    // The popup opens only once the reply has arrived, so frames are run until the panel manager
    // returns a panel.
    ASSERT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().CheckPanelBase(features::charge::kVipBuyInfoPopup);
    }));
    frames(3);
    const std::string popup = "UIRoot/PopupCanvas/VipBuyInfoPopup(Clone)/Offset/";
    EXPECT_EQ(labelText(popup + "Content"), "Buy 120 stamina for 50 Gold?");
    // Each block's VIP level in digit sprites: the player's, and the next level allowing more.
    auto sprite = [](const std::string& path) {
        auto* go = find(path);
        auto* s = go ? go->getComponent<gui::UISprite>() : nullptr;
        return s ? s->spriteName() : "(no sprite at " + path + ")";
    };
    // Digit0 is the label, so the level itself starts at Digit1. The comparison puts the whole
    // level into one sprite name and therefore holds only for a player level of one digit.
    EXPECT_EQ(sprite(popup + "Current/Vip/Digit0"), "txt_vip_label");
    EXPECT_EQ(sprite(popup + "Current/Vip/Digit1"),
              "txt_vip_" + std::to_string(app::PlayerData::Instance().vipLevel));
    EXPECT_EQ(sprite(popup + "Next/Vip/Digit1"), "txt_vip_5");
    ASSERT_TRUE(runScript("tap " + popup + "ButtonBuy\nwaitidle UIRoot\n"));
    frames(3);
    // The server has to finish reading what the tap sent before its list of frames is searched.
    server.waitIdle();
    std::shared_ptr<module_core::PBMsgVipBuyReq> sent;
    // The loop keeps the last purchase request found, and the pointer stays null if none was sent,
    // which the next check catches.
    for (const auto& frame : server.frames())
        if (frame.id == module_core::ID_VIP_BUY_REQ) sent = frame.as<module_core::PBMsgVipBuyReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->buy_type(), 1);
    EXPECT_EQ(sent->param(), 77);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase(features::charge::kVipBuyInfoPopup),
              nullptr);
}

// Nothing left: the info button asks for the VIP page (1048, no level chosen) and closes.
TEST_F(VipBuyInfo, TheInfoButtonAtTheLimitAsksForTheVipPage) {
    start();
    server.answer(module_core::ID_VIP_BUY_INFO_REQ, [](const testserver::ClientFrame&) {
        // With 3 of 3 used and level 5 allowing more, the view offers the info button in place of
        // the buy button.
        module_core::PBMsgVipBuyInfoRes res = info(1, 3, 3, 5);
        return std::vector<std::string>{testserver::TestServer::frame(module_core::ID_VIP_BUY_INFO_RES, res)};
    });
    features::charge::vip_request::GetVipBuyInfo(
        features::charge::eVipPrivilegeKinds::PRIVILEGE_ENERGY_BUY, 0);
    ASSERT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().CheckPanelBase(features::charge::kVipBuyInfoPopup);
    }));
    frames(3);
    const std::string popup = "UIRoot/PopupCanvas/VipBuyInfoPopup(Clone)/Offset/";
    ASSERT_TRUE(runScript("tap " + popup + "ButtonInfo\nwaitidle UIRoot\n"));
    frames(3);
    server.waitIdle();
    // Exactly one request must exist before its content is read. The -9999 in it is the value with
    // which openingLevel picks the first claimable level, or the player's own if there is none.
    ASSERT_EQ(requestsOf(module_core::ID_C2S_ROLE_VIP_REQ), 1);
    EXPECT_EQ(lastRequest<module_core::PBMsgGetRoleVipReq>(module_core::ID_C2S_ROLE_VIP_REQ).vip_selected(), -9999);
    EXPECT_EQ(requestsOf(module_core::ID_VIP_BUY_REQ), 0);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase(features::charge::kVipBuyInfoPopup),
              nullptr);
}

// (Where the answer leads — the coin purchase screen or not — is the lucky cat's, kept by the
// events module that fills the request's slot; its own tests show it.)
TEST_F(VipBuyInfo, CoinPurchaseRequestsCarryTheCount) {
    start();
    // Uses the network manager directly, without a popup. Both values passed to
    // RequestBuyMoneyInfo go out under the same message id, which is why two such requests are
    // counted, while the purchase has its own id and carries the 10.
    net::NetGameRequest request(net::NetManager::Instance());
    ASSERT_TRUE(request.RequestBuyMoneyInfo(1));
    ASSERT_TRUE(request.RequestBuyMoneyInfo(0));
    ASSERT_TRUE(request.BuyMoney(10));
    EXPECT_EQ(requestsOf(module_shop::ID_GET_MONEY_GOODS_CONSUME), 2);
    ASSERT_EQ(requestsOf(module_shop::ID_MONEY_GOODS_BUY), 1);
    const auto sent = lastRequest<module_shop::PBMsgBuyMoneyGoodsReq>(module_shop::ID_MONEY_GOODS_BUY);
    EXPECT_EQ(sent.buy_num(), 10);
}

}  // namespace
}  // namespace chargetest
