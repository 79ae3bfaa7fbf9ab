// The sell screen ("panels/SellPopup"): the sellable grids of a tab as selectable entries, one per row, the total of
// the chosen ones, and their sale in one bulk request. Selection and selling are locked from
// the request until its answer, its cancellation or a server error.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "features/items/pack_data.h"
#include "features/items/pack_popup.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace features::items {

class SellItem : public PackItemBase {
public:
    engine::Ref<engine::GameObject> _selectItem;

    void setData(GridPtr grid, int32_t unitPrice, std::function<void(SellItem&)> onSelect);
    int64_t ItemPrice() const { return mItemPrice; }
    bool IsSelect() const { return mIsSelect; }
    void setIsSelect(bool value);
    const GridPtr& grid() const { return mGrid; }

    void onClick() override;
    static void describe(engine::Fields& f);

private:
    GridPtr mGrid;
    std::function<void(SellItem&)> mOnSelect;
    int64_t mItemPrice = 0;
    bool mIsSelect = false;
};

class SellPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/SellPopup";
    static constexpr int kFirstBatch = 5;
    static constexpr int kPerFrame = 5;

    engine::Ref<gui::UIButton> _btnSell;
    engine::Ref<engine::GameObject> _item;
    engine::Ref<engine::GameObject> _itemRoot;
    engine::Ref<gui::UILabel> _sellPrice;
    engine::Ref<gui::UIButton> _btnClose;

    // Bundle: "SellList" (GridList); without it the whole bag's sellable grids.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onItemSelect(SellItem& entry);
    void onSell();
    void refreshData();
    void setPrice(int64_t total);

    bool btnStatus() const { return m_btnStatus; }
    const std::vector<engine::Ref<SellItem>>& items() const { return mItems; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The entries (made the first time, in batches), their places and the chosen total.
    void refresh() override;

private:
    void createItems();
    SellItem* createItem(const GridPtr& grid, engine::GameObject* object);
    void setItemsPos();

    std::vector<engine::Ref<SellItem>> mItems;
    std::vector<engine::Ref<SellItem>> mSelectItem;
    engine::Vec3 mItemSize{400, 120, 0};
    bool m_btnStatus = true;
    bool m_made = false;
    GridList mList;
};

}  // namespace features::items
