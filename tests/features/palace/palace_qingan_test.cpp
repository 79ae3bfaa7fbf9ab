// The greeting gift tables and widgets from the shipped sample rows: the gift columns by
// recipient and the experience sums, the gift order, and the special gift row and hope column
// on their shipped templates.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/register_items.h"
#include "features/palace/qing_an_gift_config.h"
#include "features/palace/qingan_special_config.h"
#include "features/palace/qingan_widgets.h"
#include "features/palace/register_palace.h"
#include "gui/label.h"
#include "palace_fixture.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/ui_dragable_object.h"

namespace palacetest {
namespace {

// Registers the two gift tables and the item table in the ProtoManager singleton, where the tests
// look them up by type. GoogleTest builds a new fixture for each test, so the registration is
// repeated and no test depends on another having run first.
class QingAn : public PalaceTest {
protected:
    QingAn() {
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::palace::QingAnGiftConfig>(), true);
        registry.setProto(std::make_shared<features::palace::QinganSpecialConfig>(), true);
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        // This one text is the count pattern: a gift of 3 reads "x3" in the gift row test.
        core::LanguageUtil::Init("Common_Multiply = x{0}\n");
    }
    // The id and the count sit two messages deep, in props and then props_info. Other fields keep
    // their protobuf defaults.
    static module_props::PBPropsGrid2 gift(int item, int num = 1) {
        module_props::PBPropsGrid2 g;
        g.mutable_props()->mutable_props_info()->set_props_info_id(item);
        g.mutable_props()->mutable_props_info()->set_props_num(num);
        return g;
    }
    // Reduces gifts to their ids in the given order, because protobuf messages have no equality
    // operator while two vectors of int compare whole.
    static std::vector<int> items(const std::vector<module_props::PBPropsGrid2>& gifts) {
        std::vector<int> out;
        for (const auto& g : gifts) out.push_back(g.props().props_info().props_info_id());
        return out;
    }
};

TEST_F(QingAn, GiftColumnsByRecipientAndExperienceSums) {
    auto gifts = config::ProtoManager::Instance().getProto<features::palace::QingAnGiftConfig>();
    const auto* second = gifts->getQingAnConfigData(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->size(), 3u);
    EXPECT_EQ((*second)[0].ItemId, 20001);
    EXPECT_EQ((*second)[0].ItemType, 1);
    EXPECT_EQ((*second)[0].ItemNum, 2);
    EXPECT_EQ((*second)[2].Level, 3);
    EXPECT_EQ(gifts->getQingAnConfigData(3)->at(2).ItemNum, 3);
    // A recipient without rows gives a null pointer here, whereas getGiftDatasById answers an
    // unknown id with an empty list.
    EXPECT_EQ(gifts->getQingAnConfigData(4), nullptr);
    EXPECT_EQ(gifts->getQingAnExp(2), 150);
    EXPECT_EQ(gifts->getQingAnExp(9), 0);
    EXPECT_EQ(gifts->getQingAnMaxExp(0), 0);
    // The total exceeds the single value: 250 against the 150 of getQingAnExp(2). Going on to 3
    // adds another 200, and 0 gives 0.
    EXPECT_EQ(gifts->getQingAnMaxExp(2), 250);
    EXPECT_EQ(gifts->getQingAnMaxExp(3), 450);
    auto specials =
        config::ProtoManager::Instance().getProto<features::palace::QinganSpecialConfig>();
    EXPECT_EQ(specials->getGiftData(60001)->targetId, 2);
    EXPECT_FALSE(specials->getGiftData(12345));
    EXPECT_EQ(specials->getGiftDatasById(2).size(), 2u);
    EXPECT_TRUE(specials->getGiftDatasById(7).empty());
}

// Recipient 2's group precedes recipient 3's because 40001 heads the input, ahead of 50001. The
// chosen recipient's 40002 leads although it was passed third.
TEST_F(QingAn, TheChosenRecipientFirstThenTheFirstOtherMetThenTheRest) {
    // Recipients 2, 3, 1, 2 and one item without a special record; recipient 1 chosen.
    const auto ordered = features::palace::specialGiftSortByTarget(
        {gift(40001), gift(50001), gift(40002), gift(60001), gift(10001)}, 1);
    // Recipient 2's gifts by colour (60001 is of colour 3, 40001 of 2), then recipient 3's and the
    // unrecorded one.
    EXPECT_EQ(items(ordered), (std::vector<int>{40002, 60001, 40001, 50001, 10001}));
}

TEST_F(QingAn, TheGiftRowDragsOnlyWithMoreThanFiveAndShowsCountsAboveOne) {
    buildUi();
    // The component types are registered before the templates are instantiated, since the
    // getComponent calls below rely on the instances carrying them.
    ui::registerControlComponents();
    features::items::registerItemsComponents();
    features::palace::registerPalaceComponents();
    engine::GameObject* go =
        engine::Templates::instantiate("panels/palace/qingan/QingAnSpecialBox", nullptr);
    ASSERT_TRUE(go);
    auto* box = go->getComponent<features::palace::QingAnSpecialBox>();
    auto* drag = go->findPath("Scroll")->getComponent<ui::UIDragableObject>();
    int changes = 0;
    box->changeCallback = [&changes] { ++changes; };
    box->mSpecialGiftData = {gift(40002, 1), gift(40001, 3), gift(50001), gift(60001), gift(60002)};
    // Recipient 2 owns 60001 and 40001, so they move from fourth and second place into cells 0 and
    // 1, and the first cell starts selected.
    box->setSpecialGiftData(2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(drag->enabled());
    EXPECT_TRUE(box->showDot());
    ASSERT_EQ(box->cells().size(), 5u);
    EXPECT_EQ(box->cells()[0]->ItemId(), 60001);
    EXPECT_TRUE(box->cells()[0]->IsSelect());
    EXPECT_EQ(box->cells()[1]->ItemId(), 40001);
    EXPECT_EQ(box->cells()[1]->_giftNum->text(), "x3");
    EXPECT_TRUE(box->cells()[1]->_giftNum->transform().parent()->gameObject()->activeSelf());
    EXPECT_FALSE(box->cells()[4]->IsSelect());
    // The label's parent is what hides, so anything else under that parent disappears with the
    // number.
    EXPECT_FALSE(box->cells()[4]->_giftNum->transform().parent()->gameObject()->activeSelf())
        << "a count of 1";
    // Cells stand 122 apart starting at -245, which puts the fourth one at 366 - 245 = 121.
    EXPECT_FLOAT_EQ(box->cells()[3]->transform().localPosition().x, 122 * 3 - 245);
    box->mSpecialGiftData.push_back(gift(40002));
    box->setSpecialGiftData(2);
    EXPECT_TRUE(drag->enabled()) << "six gifts scroll";
    // Shrinking to two gifts keeps the surplus cells in the list, so index 2 is still valid and
    // its object is merely inactive.
    box->mSpecialGiftData.resize(2);
    box->setSpecialGiftData(1);
    EXPECT_FALSE(box->cells()[2]->gameObject()->activeSelf()) << "cells beyond the gifts hide";
    box->setButtonEffect(false);
    EXPECT_FALSE(box->cells()[0]->gameObject()->getComponent<engine::BoxCollider>()->enabled());

    engine::GameObject* hopeGo =
        engine::Templates::instantiate("panels/palace/qingan/QingAnSpecialHopeBox", nullptr);
    auto* hope = hopeGo->getComponent<features::palace::QingAnSpecialHopeBox>();
    hope->setSpecialHopeData(2);
    ASSERT_EQ(hope->cards().size(), 2u);
    EXPECT_EQ(hope->cards()[0]->ItemId(), 60001);
    EXPECT_FLOAT_EQ(hope->cards()[1]->transform().localPosition().y, -15);
    // A recipient with fewer hoped-for gifts hides the spare card rather than reading past.
    hope->setSpecialHopeData(1);
    EXPECT_EQ(hope->cards()[0]->ItemId(), 40002);
    EXPECT_FALSE(hope->cards()[1]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace palacetest
