// The sell rules: unit prices by item type, the sellable grids of a tab or the whole bag (worn
// and priceless ones left out), and the bag's tab table.
#include <gtest/gtest.h>

#include "features/items/pack_tab_config.h"
#include "features/items/sell_rules.h"
#include "items_fixture.h"
#include "ui/framework/panel_manager.h"

namespace itemstest {
namespace {

using features::items::SellRules;

class SellRulesTest : public ItemsTest {
protected:
    void SetUp() override {
        useSellPrices();
        for (auto [index, types, sell] : {std::tuple{2, std::vector<int>{3}, 1},
                                          std::tuple{1, std::vector<int>{2, 102}, 1},
                                          std::tuple{3, std::vector<int>{}, 0}}) {
            db_configs::pack_tab_config tab;
            tab.set_packtabindex(index);
            for (int t : types) tab.add_packcontentitemtype(t);
            tab.set_containsell(sell);
            builder.add(config::ConfigFile::pack_tab_config, tab);
        }
        loadConfig();
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::items::PackTabConfig>(), true);
    }
    void TearDown() override { ui::PanelManager::clearInstance(); }

};

TEST_F(SellRulesTest, UnitPricesFollowTheItemType) {
    EXPECT_EQ(SellRules::CheckPrice(meltEquipment(1, 300)), 300);
    EXPECT_EQ(SellRules::CheckPrice(grid(2, 30001, 1, 3)), 0);  // no melt information
    EXPECT_EQ(SellRules::CheckPrice(grid(3, 40001, 8)), 20);    // material
    EXPECT_EQ(SellRules::CheckPrice(grid(4, 20001, 2)), 15);    // other item
    EXPECT_EQ(SellRules::CheckPrice(grid(5, 20002, 2)), 0);     // other item without price
    EXPECT_EQ(SellRules::CheckPrice(grid(6, 13001, 1, 13)), 0); // keepsakes are not sold
    EXPECT_EQ(SellRules::gridPrice(meltEquipment(1, 300)) + SellRules::gridPrice(grid(3, 40001, 8)),
              460);
}

TEST_F(SellRulesTest, WornAndPricelessGridsAreNotListed) {
    fill({meltEquipment(1, 300), meltEquipment(2, 300), grid(3, 40001, 8), grid(4, 20002, 1),
          grid(5, 20001, 2)});
    features::items::itemsServices().equipTeamPosAtPackPos = [](int pos) {
        return pos == 2 ? 1 : -1;
    };
    features::items::GridList list;
    ASSERT_TRUE(SellRules::CheckSellItem(0, list));
    std::vector<int> positions;
    for (const auto& g : list) positions.push_back(g->pos());
    EXPECT_EQ(positions, (std::vector<int>{1, 5, 3}));  // colour order

    ASSERT_TRUE(SellRules::CheckSellItem(2, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->pos(), 1);
    EXPECT_TRUE(toasts.empty());

    // A tab without types says nothing; a tab with nothing to sell says so.
    EXPECT_FALSE(SellRules::CheckSellItem(9, list));
    EXPECT_TRUE(toasts.empty());
    EXPECT_FALSE(SellRules::CheckSellItem(3, list));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Pack_Sell_None"}));
}

TEST_F(SellRulesTest, TabsAreOrderedByIndex) {
    auto tabs = config::ProtoManager::Instance().getProto<features::items::PackTabConfig>();
    ASSERT_EQ(tabs->getTab().size(), 3u);
    EXPECT_EQ(tabs->getTab()[0]->packtabindex(), 1);
    EXPECT_EQ(tabs->checkItemPack(features::items::ItemType::Stuff), 1);
    EXPECT_EQ(tabs->checkItemPack(3), 2);
    EXPECT_EQ(tabs->checkItemPack(77), -1);
    EXPECT_FALSE(tabs->getTabContentTypes(8).has_value());
}

}  // namespace
}  // namespace itemstest
