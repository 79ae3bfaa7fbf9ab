// The bag entry's dispatch and the item detail popup opened from the shipped template: the use
// flow into the amount picker (with and without the key), the shop for a missing key, the
// plunder fragment of a position outside the bag, the price line, the sell button and the
// right-hand actions by item kind; the read-only description popup.
#include <gtest/gtest.h>

#include "config/module_unlock_config.h"
#include "features/items/amount_data.h"
#include "features/items/check_detail_popup.h"
#include "features/items/pack_detail_popup.h"
#include "features/items/select_amount_popup.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_controls.h"
#include "gui/button.h"
#include "items_fixture.h"
#include "protocol/module_hero.pb.h"

namespace itemstest {
namespace {

using features::items::PackDetailPopup;
using OtherType = config::OtherConfig::OtherType;

// Tests what a tap on a bag entry leads to, by calling showDetailPopup() and reading what it asked
// for. Navigation is replaced by a recorder, so the dispatch opens nothing itself;
// openRecordedDetail() takes the recorded bundle and opens the real popup with it. The tests then
// call the popup's button handlers and look at the next recorded calls, at the shop requests or at
// what the server received. Because one recorder serves both stages, it has to be cleared between
// them.
class DetailPopupTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        nav.install();
        // Shop requests are only written down, so a test can check their arguments without a shop
        // answering.
        features::items::itemsServices().shopGetInfo = [this](int shopType, int page) {
            shops.emplace_back(shopType, page);
        };
        // Kept apart from the shop pages above, so a test can tell an offer for one item from a
        // shop opened on a page.
        features::items::itemsServices().shopGoodsInfoByInfoId = [this](int infoId, int shopType) {
            offers.emplace_back(infoId, shopType);
        };
        // Drops texts left by an earlier test before the ones the checks compare with are loaded.
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(
            "Pack_ShopRefresh = Refresh the shop\n"
            "Select_Amount_Use = Use\n"
            "Select_Amount_Tip_Use = How many {0}?\n"
            "Pack_Sell = Sell\n"
            "Pack_Detail_Sell_Price = Sells for\n"
            "Pack_Detail_Buy_Price = Costs\n"
            "Common_Unlock = Opens at level {0}\n"
            "SnowMan_Finished = The snowman is gone\n");
        // The records have to be added before loadConfig() below, which makes them available to
        // the code under test.
        builder.add(config::ConfigFile::item_config, itemRecord(20004, 2, 2, "Tonic"));
        builder.add(config::ConfigFile::item_config, itemRecord(20005, 2, 2, "Tea ticket"));
        builder.add(config::ConfigFile::item_config, itemRecord(20006, 2, 2, "Snow lantern"));
        builder.add(config::ConfigFile::item_config, itemRecord(50001, 5, 4, "Consort soul"));
        builder.add(config::ConfigFile::item_config, itemRecord(14001, 14, 4, "Ruby"));
        builder.add(config::ConfigFile::item_config, itemRecord(10301, 103, 3, "Hairpin shard"));
        // The last number is the unit sale price: 150 for the ticket, 0 for the tonic, the lantern
        // and the plain fan, which makes these unsaleable.
        other(20004, OtherType::Consume, 0, 0);
        other(20005, OtherType::ShopRefresh, 0, 150);
        other(20006, OtherType::SnowMan, 0, 0);
        builder.add(config::ConfigFile::item_config, itemRecord(20007, 2, 2, "Plain fan"));
        other(20007, OtherType::Default, 0, 0);
        useSellPrices();  // tea leaves sell for 15
        // The gem cases depend on this level: at 10 they expect a toast that names 30, at 30 the
        // team popup.
        db_configs::DBModuleUnlock unlock;
        unlock.set_modulekey("JEWEL_UNLOCK_POS1");
        unlock.set_openlevel(30);
        builder.add(config::ConfigFile::module_unlock_config, unlock);
        loadConfig();
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(),
                                                  true);
    }

    // Adds the second record of an item: how it is used, the item needed with it and its unit
    // price. An item without this row has no use action, as the unknown id below shows.
    void other(int id, OtherType type, int related, int sellCoin) {
        db_configs::other_config row;
        row.set_otherid(id);
        row.set_othertype(static_cast<int>(type));
        row.set_related(related);
        row.set_sellcoin(sellCoin);
        builder.add(config::ConfigFile::other_config, row);
    }

    // Opens the detail popup the dispatch asked for, from the shipped template.
    PackDetailPopup* openRecordedDetail() {
        // An ASSERT can't be used in a function that returns a value, so this records the failure
        // and returns null, which the callers check for.
        EXPECT_FALSE(nav.calls.empty());
        if (nav.calls.empty() || nav.calls.back() != std::string("popup ") + PackDetailPopup::kPath)
            return nullptr;
        // Taken out before the lists are cleared, since clearing destroys the recorded element.
        core::BundlePtr bundle = nav.bundles.back();
        // From here on the recorder holds only what the opened popup itself asks for.
        nav.calls.clear();
        nav.bundles.clear();
        engine::GameObject* go = manager().ShowPopup(PackDetailPopup::kPath, bundle);
        // Lets a few frames pass, so the popup is set up before its labels and buttons are read.
        world.runFrames(3, 0.01);
        return go ? go->getComponent<PackDetailPopup>() : nullptr;
    }
    // A button reference that isn't set counts as not shown, so callers needn't check for null.
    static bool shown(const engine::Ref<gui::UIButton>& button) {
        return button && button->gameObject()->activeSelf();
    }
    bool detailOpen() const { return manager().CheckPanelBase(PackDetailPopup::kPath) != nullptr; }

    RecordingNavigation nav;
    std::vector<std::pair<int, int>> shops;
    // Each entry is one request for the shop offer of a single item.
    std::vector<std::pair<int, int>> offers;  // item id, server shop type
};

TEST_F(DetailPopupTest, ConsumablesAndBoxesGoToTheAmountPickerOrToTheShopForTheirKey) {
    struct Case {
        const char* name;
        std::vector<module_props::PBPropsGrid2> bag;
        int pos;
        int realNum;    // -1: no picker, the key's shop
        int relatedNum;
    };
    // The usable number is the smaller of boxes and keys: 7 boxes with 2 keys give 2. Tonics need
    // no key, so all 5 count.
    const std::vector<Case> cases = {
        {"five tonics without a key", {grid(3, 20004, 5)}, 3, 5, 0},
        {"seven boxes and two keys", {grid(3, 20002, 7), grid(4, 20003, 2)}, 3, 2, 2},
        {"a box without its key", {grid(3, 20002, 7)}, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bag is a single instance, so the grids of the previous case have to go before new
        // ones are filled in.
        features::items::PackData::clearInstance();
        fill(c.bag);
        nav.calls.clear();
        nav.bundles.clear();
        shops.clear();
        offers.clear();
        // The arguments are the item id, the position and the count, all taken from the first grid
        // of the case.
        PackDetailPopup::showDetailPopup(c.bag.front().props().props_info().props_info_id(), c.pos,
                                         c.bag.front().props().props_info().props_num());
        if (c.realNum < 0) {
            // The key's offer in the common shop, not the goods shop opened on some page.
            EXPECT_TRUE(nav.calls.empty());
            EXPECT_TRUE(shops.empty());
            // Asks for the offer of the key, item 20003, not of the box that was tapped.
            EXPECT_EQ(offers, (std::vector<std::pair<int, int>>{{20003, 1}}));
            continue;
        }
        EXPECT_TRUE(offers.empty());
        ASSERT_EQ(nav.calls, std::vector<std::string>{"popup panels/SelectAmountPopup"});
        const auto data = nav.bundles[0]->getValue<features::items::AmountData>("UseData");
        EXPECT_EQ(data.realNum, c.realNum);
        EXPECT_EQ(data.relatedNum, c.relatedNum);
        EXPECT_EQ(data.maxMax, 10);
        EXPECT_EQ(data.btnTitle, "Use");
        EXPECT_EQ(data.propNum, c.bag.front().props().props_info().props_num());
    }
}

TEST_F(DetailPopupTest, ThePickersChoiceUsesTheGridThroughTheServer) {
    // Logs in instead of only filling the bag, because the choice has to travel to the server as a
    // request.
    loginWithBag({grid(3, 20004, 5)});
    nav.calls.clear();
    nav.bundles.clear();
    PackDetailPopup::showDetailPopup(20004, 3, 5);
    ASSERT_EQ(nav.calls.size(), 1u);
    // A copy, with its callback, so it can be used without the picker being opened.
    const auto data = nav.bundles[0]->getValue<features::items::AmountData>("UseData");
    // The {0} in the text is replaced by the item's name from its record.
    EXPECT_EQ(data.tip, "How many Tonic?");
    // Chooses 4 of the 5, so the request can be seen to carry the choice and not the whole grid.
    data.selected(4);
    ASSERT_TRUE(server.waitUntil([this] {
        return !sent<module_hero::PBMsgUsePropsReq>(module_hero::ID_USE_PROPS_REQ).empty();
    }));
    auto uses = sent<module_hero::PBMsgUsePropsReq>(module_hero::ID_USE_PROPS_REQ);
    EXPECT_EQ(uses[0]->pack_pos(), 3);
    EXPECT_EQ(uses[0]->num(), 4);
}

TEST_F(DetailPopupTest, APositionOutsideTheBagShowsAPlunderFragmentWithoutSale) {
    fill({});
    // Nothing is held at 77. The dispatch then replaces the position with the stand-alone one and
    // treats the item as a plunder fragment, whatever its id.
    PackDetailPopup::showDetailPopup(20001, 77, 2);
    // Read before openRecordedDetail(), which clears the recorded bundles.
    const auto data = nav.bundles.back()->getValue<PackDetailPopup::DetailData>("DetailData");
    EXPECT_EQ(data.pos, PackDetailPopup::kStandAlonePos);
    EXPECT_EQ(data.itemType, features::items::ItemType::PlunderFragment);
    PackDetailPopup* popup = openRecordedDetail();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(shown(popup->_btnCustomLeft));
    // Without a left button the right one stands in the centre at 0; beside a sell button it
    // stands at 90.
    EXPECT_EQ(popup->_btnCustomRight->gameObject()->transform().localPosition().x, 0);
    popup->onBtnCustomRightClick();
    world.runFrames(3, 0.01);
    ASSERT_EQ(nav.calls, std::vector<std::string>{"enter plunder"});
    EXPECT_EQ(nav.bundles[0]->getValue<int>("item"), 0);
    // The popup closes itself after sending the player on.
    EXPECT_FALSE(detailOpen());
}

TEST_F(DetailPopupTest, ThePriceLineAndTheSellButton) {
    loginWithBag({grid(3, 20005, 3), grid(4, 20007, 1)});

    PackDetailPopup::showDetailPopup(20005, 3, 3);
    PackDetailPopup* popup = openRecordedDetail();
    ASSERT_NE(popup, nullptr);
    // The price is for the whole grid: 3 tickets at 150 each.
    EXPECT_EQ(popup->_priceNum->text(), "450");
    EXPECT_EQ(popup->_priceLabel->text(), "Sells for");
    EXPECT_FALSE(popup->_notForSale->activeSelf());
    EXPECT_TRUE(shown(popup->_btnCustomLeft));
    EXPECT_EQ(popup->_btnLeftLabel->text(), "Sell");
    EXPECT_EQ(popup->_btnCustomRight->gameObject()->transform().localPosition().x, 90);
    // Sells the whole grid at once. The item raises no question, so the request goes out directly.
    popup->onBtnCustomLeftClick();
    world.runFrames(3, 0.01);
    EXPECT_FALSE(detailOpen());
    ASSERT_TRUE(server.waitUntil([this] {
        return !sent<module_hero::PBMsgBulkSellReq>(module_hero::ID_BULK_SELL_REQ).empty();
    }));
    auto sales = sent<module_hero::PBMsgBulkSellReq>(module_hero::ID_BULK_SELL_REQ);
    ASSERT_EQ(sales[0]->pack_pos_size(), 1);
    // The request names the bag position, not the item id.
    EXPECT_EQ(sales[0]->pack_pos(0), 3);

    // Unit price 0: the not-for-sale mark, no sell button, the right button centred.
    PackDetailPopup::showDetailPopup(20007, 4, 1);
    popup = openRecordedDetail();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_notForSale->activeSelf());
    // The parent is checked because the whole price line is hidden, label included, not just the
    // number.
    EXPECT_FALSE(popup->_priceNum->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(shown(popup->_btnCustomLeft));
    EXPECT_EQ(popup->_btnCustomRight->gameObject()->transform().localPosition().x, 0);
}

TEST_F(DetailPopupTest, RightActionsByKind) {
    // The calls field is the full list of navigation expected from one press of the right button;
    // closes tells whether the popup goes away with it.
    struct Case {
        const char* name;
        module_props::PBPropsGrid2 grid;
        int level;
        std::vector<std::string> calls;
        bool closes;
    };
    // The two gem cases differ only in the player's level, 10 and 30, against the unlock level of
    // 30, so they show that reaching the level exactly is enough.
    const std::vector<Case> cases = {
        {"equipment opens the team's equipment page", grid(3, 30001, 1, 3), 1,
         {"popup panels/HeroTeamPopup"}, true},
        {"a soul does nothing and stays", grid(3, 50001, 1, 5), 1, {}, false},
        {"a gem below the jewel level", grid(3, 14001, 1), 10, {"toast Opens at level 30"}, true},
        {"a gem at the jewel level", grid(3, 14001, 1), 30, {"popup panels/HeroTeamPopup"}, true},
        {"a shop refresh ticket asks the mystical shop", grid(3, 20005, 1), 1, {}, true},
        {"the snowman after its activity", grid(3, 20006, 1), 1,
         {"toast The snowman is gone"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features::items::PackData::clearInstance();
        fill({c.grid});
        // Set for each case before the popup opens, since the player state outlives a single case.
        app::PlayerData::Instance().level = c.level;
        nav.calls.clear();
        shops.clear();
        PackDetailPopup::showDetailPopup(c.grid.props().props_info().props_info_id(), 3, 1);
        PackDetailPopup* popup = openRecordedDetail();
        ASSERT_NE(popup, nullptr);
        popup->onBtnCustomRightClick();
        world.runFrames(3, 0.01);
        // Compared whole, so a case with an empty list also proves that nothing was opened and no
        // toast shown.
        EXPECT_EQ(nav.calls, c.calls);
        EXPECT_EQ(detailOpen(), !c.closes);
        // The ticket leaves no navigation call; its only trace is this one shop request.
        if (c.grid.props().props_info().props_info_id() == 20005) {
            EXPECT_EQ(shops, (std::vector<std::pair<int, int>>{{2, 2}}));
        }
        if (!c.calls.empty() && c.calls[0] == "popup panels/HeroTeamPopup") {
            EXPECT_EQ(nav.bundles.back()->getValue<int>("teamPos"), 0);
            // The gem case at level 30 is the only one of level 30 here, so the level serves to
            // tell it from the equipment: type 3 for gems, 2 for equipment.
            EXPECT_EQ(nav.bundles.back()->getValue<int>("type"), c.level == 30 ? 3 : 2);
        }
        // The soul's popup stays open by design of its case, so it has to be closed before the
        // next case opens the same path.
        manager().CloseAllPopups();
        world.runFrames(2, 0.01);
    }
}

TEST_F(DetailPopupTest, TheRightLabelNamesTheKindAndAKeepsakeHasNoSale) {
    // The fourth number, 13, makes the first grid a keepsake.
    fill({grid(3, 13001, 1, 13), grid(4, 20005, 1)});
    PackDetailPopup::showDetailPopup(13001, 3, 1);
    // A keepsake without a sale price still shows no sell button (its left key is empty).
    PackDetailPopup* popup = openRecordedDetail();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(shown(popup->_btnCustomLeft));
    manager().CloseAllPopups();
    world.runFrames(2, 0.01);

    PackDetailPopup::showDetailPopup(20005, 4, 1);
    popup = openRecordedDetail();
    ASSERT_NE(popup, nullptr);
    // The label comes from the text loaded in SetUp for this item's way of use, not from a fixed
    // word on the button.
    EXPECT_EQ(popup->_btnRightLabel->text(), "Refresh the shop");
}

TEST_F(DetailPopupTest, UnknownItemsAndEquipmentFragments) {
    fill({grid(3, 99999, 1), grid(4, 10301, 2)});
    PackDetailPopup::showDetailPopup(10301, 4, 2);
    // A fragment never reaches the detail popup: the dispatch goes straight to composing, with the
    // bag position in the bundle.
    ASSERT_EQ(nav.calls, std::vector<std::string>{"popup panels/partner/EquipFragmentComposePopup"});
    EXPECT_EQ(nav.bundles[0]->getValue<int>("fragmentPos"), 4);
    nav.calls.clear();
    // The fall-back record of an unknown id is a plain item without an other-item row: nothing.
    PackDetailPopup::showDetailPopup(99999, 3, 1);
    EXPECT_TRUE(nav.calls.empty());
    // A null entry is accepted and ignored, so a tap on an empty place needs no check by the
    // caller.
    PackDetailPopup::showDetailPopup(nullptr);
    EXPECT_TRUE(nav.calls.empty());
}

TEST_F(DetailPopupTest, TheCheckPopupDescribesAnItemAndClosesOnItsButtons) {
    // This popup is opened with a hand-made bundle, without the dispatch: it needs an item id and
    // a number, and no bag position.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("itemId", 20001);
    bundle->setValue("type", 2);
    bundle->setValue("number", 3);
    engine::GameObject* go = manager().ShowPopup(features::items::CheckDetailPopup::kPath, bundle);
    ASSERT_NE(go, nullptr);
    world.runFrames(3, 0.01);
    auto* popup = go->getComponent<features::items::CheckDetailPopup>();
    ASSERT_NE(popup->control(), nullptr);
    EXPECT_EQ(popup->control()->itemId(), 20001);
    EXPECT_EQ(popup->control()->itemNum(), 3);
    // The control is coloured after the item it shows, never looked up before it holds one.
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "Can not find item")) << log.text();
    // The popup's own item object is hidden, and the control checked above shows the item instead.
    EXPECT_FALSE(popup->_item->gameObject()->activeSelf());
    // The call inside the check is also the step that closes the popup. Its result tells the
    // caller not to pass the key on.
    EXPECT_TRUE(popup->onBackKey()) << "closed by the key, the key is taken";
    // The panel is looked for only after some frames, so that the closing can finish.
    world.runFrames(3, 0.01);
    EXPECT_EQ(manager().CheckPanelBase(features::items::CheckDetailPopup::kPath), nullptr);
}

}  // namespace
}  // namespace itemstest
