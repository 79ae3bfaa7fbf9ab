// The item controls and icons: a control builds its card once both id and type are known, its
// count and detail popup; the shared amount text; dropped records' totals; the reward strip's
// layout, buttons and one-step-at-a-time scrolling.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/atlas/icon_atlas.h"
#include "assets/textures/texture_loader.h"
#include "core/const_define.h"
#include "engine/resources.h"
#include "features/items/item_amount_text.h"
#include "features/items/item_card.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_controls.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::ItemCtrlBase;
using features::items::RewardCtrl;

// Controls do not create cards themselves but ask the installed CardCreater, so the real item card
// maker has to be in place before a control gets its id and type.
class ItemControlsTest : public ItemsTest {
protected:
    void SetUp() override {
        useWidgets();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        loadConfig();
    }

    // A control with a placeholder, a name label and a count holder with its label.
    ItemCtrlBase* control(engine::GameObject* parent = nullptr) {
        // Wires by hand the parts a template would bring. A caller can pass a parent, as the
        // reward strip does to put its prototype inside the scrolled content.
        engine::GameObject* root = engine::GameObject::create("Ctrl", parent);
        auto* ctrl = root->addComponent<ItemCtrlBase>();
        engine::GameObject* place = engine::GameObject::create("Item", root);
        // An offset other than zero, so that the test can see the card take over the placeholder's
        // position.
        place->transform().setLocalPosition({5, 6, 0});
        ctrl->_objItem = place;
        ctrl->_labelName = engine::GameObject::create("Name", root)->addComponent<gui::UILabel>();
        engine::GameObject* holder = engine::GameObject::create("Number", root);
        ctrl->_number = holder;
        // The label is a child of the holder, so hiding the holder for small counts hides the text
        // with it.
        ctrl->_laberNumber = engine::GameObject::create("Label", holder)->addComponent<gui::UILabel>();
        return ctrl;
    }
};

TEST_F(ItemControlsTest, TheCardIsBuiltOnceBothIdAndTypeAreKnown) {
    ItemCtrlBase* ctrl = control();
    // The type alone is not enough to pick a card, so nothing is built yet. The id that follows
    // completes the pair and triggers the build.
    ctrl->setType(2);
    EXPECT_EQ(ctrl->baseCard(), nullptr);
    ctrl->setItemId(20002);
    ui::CardBase* card = ctrl->baseCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ctrl->_labelName->text(), "Jade box");
    EXPECT_EQ(card->gameObject()->transform().localPosition(), (engine::Vec3{5, 6, 0}));
    // Told by instance id: a new card may be given the address of the one it replaces.
    const int32_t first = card->instanceId();
    ctrl->setItemId(20002);
    ASSERT_NE(ctrl->baseCard(), nullptr);
    EXPECT_EQ(ctrl->baseCard()->instanceId(), first);  // the same id builds nothing new
    // A change of type with the id kept replaces the card, since the kind of card depends on the
    // type. Here 5 makes it a soul card.
    ctrl->setType(5);
    ASSERT_NE(ctrl->baseCard(), nullptr);
    EXPECT_NE(ctrl->baseCard()->instanceId(), first);
    EXPECT_TRUE(dynamic_cast<features::items::ItemCard*>(ctrl->baseCard())->IsSoul());

    ctrl->setIsUseItemColor(true);
    EXPECT_EQ(ctrl->_labelName->color(), core::ConstDefine::GetColor(4));

    // A single item shows no count: at 1 the holder is hidden, from 2 on it appears with the text
    // "x2".
    ctrl->setItemNum(1);
    EXPECT_FALSE(ctrl->_number->activeSelf());
    ctrl->setItemNum(2);
    EXPECT_TRUE(ctrl->_number->activeSelf());
    EXPECT_EQ(ctrl->_laberNumber->text(), "x2");
}

TEST_F(ItemControlsTest, TheDetailPopupFollowsTheKind) {
    ItemCtrlBase* ctrl = control();
    ctrl->setType(2);
    ctrl->setItemId(20001);
    ctrl->setItemNum(3);
    ctrl->showDetialPopup();
    ASSERT_EQ(popups, (std::vector<std::string>{"panels/CheckDetailPopup"}));
    EXPECT_EQ(popupBundles[0]->getValue<int>("itemId"), 20001);
    EXPECT_EQ(popupBundles[0]->getValue<int>("number"), 3);

    // The id stays 20001 while the type changes, so the lookup is made in the soul table. It
    // fails, one line is logged, and the popup list stays at one.
    ctrl->setType(5);  // a soul without a soul record (no table registered)
    ctrl->showDetialPopup();
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(log.count("not found soul ID:20001"), 1);

    // For type 4 the same number is passed on as a hero id, under another key and to another
    // panel.
    ctrl->setType(4);
    ctrl->showDetialPopup();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1], "panels/HeroDetailInfoPopup");
    EXPECT_EQ(popupBundles[1]->getValue<int>("heroId"), 20001);
    EXPECT_EQ(popupBundles[1]->getValue<int>("btntype"), 1);
}

// An amount and its expected short form. The amount is 64 bits wide, as is the field's type here,
// so large totals fit.
struct AmountCase {
    const char* name;
    int64_t amount;
    const char* text;
};

class AmountTextTest : public ItemsTest, public ::testing::WithParamInterface<AmountCase> {};

// From 10000 on the amount is divided by 10000 and cut to two decimals, not rounded: 1234567 is
// 123.4567 and gives "123.45w". Zeros at the end are dropped, so 12000 gives "1.2w".
TEST_P(AmountTextTest, AmountsAreShortenedToTenThousands) {
    EXPECT_EQ(features::items::tenThousandAmount(GetParam().amount), GetParam().text);
}

// 9999 and 10000 sit on either side of the switch to the short form. 10050 would be 1.005, whose
// decimals are cut to 1.00 and then vanish, leaving "1w".
INSTANTIATE_TEST_SUITE_P(Cases, AmountTextTest,
                         ::testing::Values(AmountCase{"Below", 9999, "9999"},
                                           AmountCase{"TenThousand", 10000, "1w"},
                                           AmountCase{"TensDropped", 10050, "1w"},
                                           AmountCase{"OneDecimal", 12000, "1.2w"},
                                           AmountCase{"TwoDecimals", 12345, "1.23w"},
                                           AmountCase{"Large", 1234567, "123.45w"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemProperity, DecimalsFollowTheValue) {
    EXPECT_EQ(features::items::getProperity(12.5f, 300), "12");
    EXPECT_EQ(features::items::getProperity(12.5f, 310), "12.5");
    EXPECT_EQ(features::items::getProperity(12.25f, 311), "12.25");
}

TEST_F(ItemControlsTest, IconsCountTheirRecords) {
    engine::GameObject* object = engine::GameObject::create("Icon");
    auto* icon = object->addComponent<features::items::ItemIcon>();
    icon->_labelNum = engine::GameObject::create("Num", object)->addComponent<gui::UILabel>();
    module_props::PBPropsInfo prop;
    prop.set_props_type(2);
    prop.set_props_id(20001);
    prop.set_props_info_id(20001);
    prop.set_props_num(12345);
    icon->SetPropsInfo(prop);
    ASSERT_NE(icon->card(), nullptr);
    EXPECT_EQ(icon->getItemId(), 20001);
    // The icon's count goes through the same shortening as the amount cases, with an "x" in front:
    // 12345 becomes "x1.23w".
    EXPECT_EQ(icon->_labelNum->text(), "x1.23w");
    EXPECT_EQ(icon->card()->gameObject()->parent(), object);

    auto* drop = engine::GameObject::create("Drop")->addComponent<features::items::DropItemIcon>();
    // Both totals start at -1, a value no record produces here, so the checks show that
    // SetPropsInfo() wrote them both.
    int items = -1, silvers = -1;
    prop.set_props_type(1);
    prop.set_props_id(2);
    prop.set_props_num(500);
    drop->SetPropsInfo(prop, items, silvers);
    // A record of type 1 with id 2 is money: it counts as one item and its 500 goes into the
    // silver total.
    EXPECT_EQ(std::make_pair(items, silvers), std::make_pair(1, 500));
    prop.set_props_type(2);
    prop.set_props_num(3);
    drop->SetPropsInfo(prop, items, silvers);
    // An ordinary item counts by its number, and the silver total is set back to 0. The outputs
    // are overwritten for each record, so adding them up is the caller's work.
    EXPECT_EQ(std::make_pair(items, silvers), std::make_pair(3, 0));
    EXPECT_EQ(log.count("drop amount : 3"), 1);
}

// Adds a reward strip to the control fixture: a scrolled content object, a prototype control to
// copy, and the two step buttons.
class RewardStripTest : public ItemControlsTest {
protected:
    RewardCtrl* strip(features::items::ItemListSortType sort) {
        engine::GameObject* root = engine::GameObject::create("Strip");
        auto* ctrl = root->addComponent<RewardCtrl>();
        engine::GameObject* content = engine::GameObject::create("Content", root);
        ctrl->_dragRoot = content;
        // The prototype is a complete control inside the content, so that its copies can show a
        // card, a name and a count. createItemList() hides the prototype itself.
        ctrl->_itemPerfab = control(content)->gameObject();
        ctrl->_buttonPre = engine::GameObject::create("Pre", root)->addComponent<gui::UIButton>();
        ctrl->_buttonNext = engine::GameObject::create("Next", root)->addComponent<gui::UIButton>();
        // The sort type is set before any list is created, because the positions of the items are
        // worked out from it.
        ctrl->setSortType(sort);
        return ctrl;
    }
    // Builds n equal rewards. Each has the type and the id a control needs for its card, and an
    // amount of 2, the lowest that shows a count.
    static std::vector<module_props::PBPropsInfo> rewards(int n) {
        std::vector<module_props::PBPropsInfo> out(n);
        for (auto& p : out) {
            p.set_props_type(2);
            p.set_props_info_id(20001);
            p.set_props_num(2);
        }
        return out;
    }
};

// Four rewards fit without scrolling, so the fifth is the first to need the buttons. One step
// moves by one reward, which makes maxStep 5 - 4 = 1.
TEST_F(RewardStripTest, FourRewardsHideTheButtonsAndFiveShowThem) {
    RewardCtrl* four = strip(features::items::ItemListSortType::Left);
    four->createItemList(rewards(4));
    EXPECT_FALSE(four->_buttonNext->gameObject()->activeSelf());
    EXPECT_FALSE(four->_itemPerfab->activeSelf());
    RewardCtrl* five = strip(features::items::ItemListSortType::Left);
    five->createItemList(rewards(5));
    EXPECT_TRUE(five->_buttonNext->gameObject()->activeSelf());
    EXPECT_EQ(five->maxStep(), 1);
    // Left sorting starts at x = -200 and places items 130 apart, so the second one sits at -70.
    EXPECT_EQ(five->items()[1]->gameObject()->transform().localPosition().x, -200 + 130);
}

TEST_F(RewardStripTest, CentredRewardsSitAroundTheMiddle) {
    RewardCtrl* ctrl = strip(features::items::ItemListSortType::Center);
    ctrl->createItemList(rewards(3));
    std::vector<float> xs;
    for (const auto& item : ctrl->items()) xs.push_back(item->gameObject()->transform().localPosition().x);
    // Three items at a spacing of 130 are laid out around 0, which puts the middle one exactly
    // there.
    EXPECT_EQ(xs, (std::vector<float>{-130, 0, 130}));
    EXPECT_EQ(ctrl->items()[0]->itemNum(), 2);
    EXPECT_NE(ctrl->items()[0]->baseCard(), nullptr);
}

TEST_F(RewardStripTest, OneStepAtATime) {
    RewardCtrl* ctrl = strip(features::items::ItemListSortType::Left);
    ctrl->createItemList(rewards(6));
    // One frame lets the strip's start code run before the buttons are used.
    world.step(1.0 / 30);  // start
    engine::GameObject* next = ctrl->_buttonNext->gameObject();
    engine::GameObject* pre = ctrl->_buttonPre->gameObject();
    // A click that cannot move starts no tween. It must therefore leave the strip clickable, or no
    // end of a tween would ever free it.
    ctrl->onMoveItem(pre);  // at the first step: nothing, still clickable
    EXPECT_EQ(ctrl->cursor(), 0);
    EXPECT_TRUE(ctrl->isCanClick());
    ctrl->onMoveItem(next);
    // Comes while the first move still runs. Were it accepted, the cursor would stand at 2 and not
    // at 1.
    ctrl->onMoveItem(next);  // inside the moving tween: ignored
    EXPECT_EQ(ctrl->cursor(), 1);
    // Twenty steps of 1/30 are about 0.67 seconds, long enough for the tween to end and make the
    // strip clickable again.
    for (int i = 0; i < 20; ++i) world.step(1.0 / 30);
    EXPECT_TRUE(ctrl->isCanClick());
    // Going forward moves the content to the left by one item spacing, 130.
    EXPECT_FLOAT_EQ(ctrl->_dragRoot->transform().localPosition().x, -130);
    ctrl->onMoveItem(next);
    EXPECT_EQ(ctrl->cursor(), 2);
    for (int i = 0; i < 20; ++i) world.step(1.0 / 30);
    // Six rewards give a maxStep of 6 - 4 = 2, so this click is refused although the strip is
    // idle.
    ctrl->onMoveItem(next);  // at maxStep
    EXPECT_EQ(ctrl->cursor(), 2);
}

}  // namespace
}  // namespace itemstest
