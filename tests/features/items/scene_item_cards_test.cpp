// The 3D scene card of an item that is not a hero, through the card maker the executable
// installs: the shipped "card/SceneItem" template's item node becomes an item control with the
// item's card, and a later hero or item replaces it.
#include <gtest/gtest.h>

#include "assets/audio_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "engine/game_object.h"
#include "features/items/item_card.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_controls.h"
#include "features/items/scene_item_cards.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using assets::SceneItem3D;
using features::items::ItemCtrlBase;

class SceneItemCardsTest : public ItemsTest {
protected:
    void SetUp() override {
        useWidgets();
        assets::registerAssetsComponents();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        loadConfig();
        features::items::installSceneItemCards();
        holder = engine::GameObject::create("Holder");
    }
    engine::GameObject* holder = nullptr;
};

TEST_F(SceneItemCardsTest, AnItemShowsItsCardOnTheItemSideOfTheSceneCard) {
    SceneItem3D* card = SceneItem3D::createItem(holder->transform());
    ASSERT_NE(card, nullptr);
    card->setCardInfo(20002, 2, 3);
    engine::GameObject* shown = card->itemCard();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(card->heroRoot()->activeSelf());
    EXPECT_TRUE(card->itemRoot()->activeSelf());
    EXPECT_FALSE(card->_itemPerfab->activeSelf()) << "the template node is hidden";
    EXPECT_EQ(shown->parent(), card->_itemPerfab->parent());
    auto* control = shown->getComponent<ItemCtrlBase>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->itemId(), 20002);
    EXPECT_EQ(control->type(), 2);
    EXPECT_EQ(control->itemNum(), 3);
    ASSERT_NE(control->baseCard(), nullptr);
    EXPECT_EQ(dynamic_cast<features::items::ItemCard*>(control->baseCard())->ItemId(), 20002);

    // Another item replaces the card at once; a copy of the hidden node is shown all the same.
    card->setCardInfo(20001, 2, 1);
    ASSERT_NE(card->itemCard(), nullptr);
    EXPECT_NE(card->itemCard(), shown);
    EXPECT_TRUE(card->itemCard()->activeSelf());
    EXPECT_EQ(card->itemCard()->getComponent<ItemCtrlBase>()->itemId(), 20001);
    EXPECT_EQ(card->_itemPerfab->parent()->childCount(), 2) << "the node and one card";
}

}  // namespace
}  // namespace itemstest
