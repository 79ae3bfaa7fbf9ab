// The sell screen from its shipped template: the total of the chosen entries, the lock from
// the sale until its answer, cancellation or a server error, and what a finished sale leaves.
#include <gtest/gtest.h>

#include "features/items/item_card_maker.h"
#include "features/items/request_guard.h"
#include "features/items/sell_popup.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::SellPopup;

class SellScreenTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        useSellPrices();
        loadConfig();
    }
    SellPopup* open() {
        engine::GameObject* go = manager().ShowPopup(SellPopup::kPath);
        EXPECT_NE(go, nullptr);
        world.runFrames(3, 0.01);
        return go ? go->getComponent<SellPopup>() : nullptr;
    }
    features::items::SellItem* entryAt(SellPopup* popup, int pos) {
        for (const auto& item : popup->items())
            if (item && item->Pos() == pos) return item.get();
        return nullptr;
    }
};

TEST_F(SellScreenTest, TheTotalFollowsTheChoiceAndASaleLocksUntilItsAnswer) {
    fill({meltEquipment(1, 300), grid(2, 40001, 8), grid(3, 20001, 1), grid(4, 20001, 2),
          grid(5, 20001, 3), grid(6, 20001, 4), grid(7, 20001, 5)});
    SellPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->items().size(), 7u);
    popup->onSell();  // nothing chosen: nothing happens
    EXPECT_TRUE(popup->btnStatus());

    popup->onItemSelect(*entryAt(popup, 1));
    popup->onItemSelect(*entryAt(popup, 2));
    EXPECT_EQ(popup->_sellPrice->text(), "460");
    popup->onItemSelect(*entryAt(popup, 2));
    EXPECT_EQ(popup->_sellPrice->text(), "300");
    popup->onItemSelect(*entryAt(popup, 2));

    popup->onSell();  // the equipment is of colour 4: the confirmation shows
    EXPECT_FALSE(popup->btnStatus());
    ASSERT_EQ(alerts.size(), 1u);
    popup->onItemSelect(*entryAt(popup, 3));  // locked
    EXPECT_FALSE(entryAt(popup, 3)->IsSelect());
    alerts[0].onCancel();
    EXPECT_TRUE(popup->btnStatus());

    popup->onSell();
    alerts[1].onOK();
    EXPECT_FALSE(popup->btnStatus());
    // The server refuses the sale: the screen opens again instead of staying locked.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, nullptr);
    EXPECT_TRUE(popup->btnStatus());
    EXPECT_FALSE(features::items::RequestGuard::Instance().pending(
        features::items::RequestGuard::kMultiSell));

    popup->onSell();
    alerts[2].onOK();
    core::MsgManager::Instance().SendMsg(core::MsgID::MULTI_SELL, nullptr);
    world.step(0.01);
    EXPECT_TRUE(popup->btnStatus());
    EXPECT_EQ(popup->items().size(), 5u);
    EXPECT_EQ(popup->_sellPrice->text(), "0");
    EXPECT_EQ(popup->_itemRoot->transform().localPosition(), (engine::Vec3{0, 250, 0}));
}

TEST_F(SellScreenTest, SellingTheLastEntriesClosesTheScreen) {
    fill({grid(3, 20001, 1), grid(4, 20001, 2), grid(5, 40001, 3)});
    SellPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    for (int pos : {3, 4, 5}) popup->onItemSelect(*entryAt(popup, pos));
    popup->onSell();  // nothing precious: sent at once
    EXPECT_TRUE(alerts.empty());
    core::MsgManager::Instance().SendMsg(core::MsgID::MULTI_SELL, nullptr);
    world.runFrames(3, 0.01);
    EXPECT_EQ(manager().CheckPanelBase(SellPopup::kPath), nullptr);
    EXPECT_EQ(toasts, (std::vector<std::string>{"Pack_Sell_None"}));
}

}  // namespace
}  // namespace itemstest
