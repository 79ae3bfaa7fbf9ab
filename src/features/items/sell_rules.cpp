/*
 * Prices the bag's grids for sale and gathers the ones a tab can sell. CheckPrice picks the price
 * source by item type; gridPrice multiplies its result by the count, and CheckSellItem uses it as
 * the filter on the grids PackData returns. Nothing is cached, so each call reads the tables and
 * the bag again.
 */
#include "features/items/sell_rules.h"

#include <algorithm>

#include "config/other_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/items/item_config.h"
#include "features/items/material_config.h"
#include "features/items/pack_tab_config.h"
#include "features/items/table_loader_of.h"
#include "net/net_services.h"
#include "ui/framework/panel_manager.h"

namespace features::items {

int32_t SellRules::CheckPrice(const module_props::PBPropsGrid2& grid) {
    const int32_t itemId = grid.props().props_info().props_info_id();
    auto items = loader<ItemConfig>();
    auto record = items ? items->getItemConfigData(itemId) : nullptr;
    if (!record) return 0;
    // Equipment carries its price in its own record, so two pieces with the same id can differ;
    // the other sellable types take sellCoin from a table row. A missing loader, row or melt info
    // gives 0, which CheckSellItem treats as not sellable.
    switch (static_cast<ItemType>(record->ItemType)) {
        case ItemType::Item: {
            auto others = loader<config::OtherConfig>();
            auto other = others ? others->getOtherData(itemId) : nullptr;
            return other ? other->sellCoin : 0;
        }
        case ItemType::Equip: {
            const auto& extend = grid.props().props_extend();
            if (!extend.has_equip() || !extend.equip().has_melt_info()) return 0;
            return extend.equip().melt_info().sell_get_silver();
        }
        case ItemType::Blueprint:
        case ItemType::Stuff: {
            auto materials = loader<MaterialConfig>();
            auto material = materials ? materials->getMaterial(itemId) : nullptr;
            return material ? material->sellCoin : 0;
        }
        default: return 0;
    }
}

int64_t SellRules::gridPrice(const module_props::PBPropsGrid2& grid) {
    // The cast comes before the multiplication: 50,000 each times 100,000 is 5,000,000,000, beyond
    // 32 bits.
    return static_cast<int64_t>(CheckPrice(grid)) * grid.props().props_info().props_num();
}

bool SellRules::CheckSellItem(int tabIndex, GridList& list) {
    PackData& bag = PackData::Instance();
    if (tabIndex < 1) {
        list = bag.GetAllProps(true);
    } else {
        auto tabs = loader<PackTabConfig>();
        std::optional<std::vector<int>> types =
            tabs ? tabs->getTabContentTypes(tabIndex) : std::nullopt;
        // Returns before `list` is assigned, so the caller's old content stays.
        if (!types) return false;
        list = bag.GetPropsByTypes(*types, true);
    }
    std::erase_if(list, [](const GridPtr& grid) {
        return PackData::isWorn(*grid) || CheckPrice(*grid) < 1;
    });
    if (!list.empty()) return true;
    net::netServices().showToast(core::LanguageUtil::Get("Pack_Sell_None"),
                                 net::ToastLength::Short);
    ui::PanelManager::Instance().ClosePopup("panels/SellPopup");
    return false;
}

}  // namespace features::items
