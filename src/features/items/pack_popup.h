// The bag screen: one page per bag tab, each listing its tab's grids two to a row in the bag's
// order, made 12 at once and then 5 per frame the first time the tab is shown, and kept current
// by the bag's change notices; the bag count against the limit and the sell, shop and
// more-space buttons. Also the entry widgets of a bag grid.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "features/items/item_change_data.h"
#include "features/items/item_type.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/card_base.h"

namespace db_configs {
class pack_tab_config;
}
namespace gui {
class UIButton;
}

namespace features::items {

// One bag grid shown as a small card with name and count.
class PackItemBase : public engine::Behaviour {
public:
    static constexpr int kCardDepth = 5;

    engine::Ref<engine::GameObject> _iconRoot;
    engine::Ref<gui::UILabel> _itemName;
    engine::Ref<gui::UILabel> _itemNum;

    void setItem(const module_props::PBPropsGrid2& grid);
    void setItem(int id, int infoId, int type, int num, int pos);
    // Drops the card's picture (hidden pages).
    void ClearItemCardTex();
    int ItemId() const { return mItemId; }
    int Pos() const { return mPos; }
    int ItemNum() const { return mItemNum; }
    int Type() const { return mType; }
    ui::CardBase* card() const { return mItemCard.get(); }
    // The object that receives the entry's presses and drags, so that a drag that starts on an
    // entry scrolls its list; the entry itself (nothing forwarded) unless a kind says otherwise.
    virtual engine::GameObject* dragRoot() { return gameObject(); }
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

protected:
    // The scroll view two levels above the entry (entry, content root, list), found once; null
    // when the entry is not that deep.
    engine::GameObject* listTwoLevelsUp();

    engine::Ref<ui::CardBase> mItemCard;
    int mPos = 0;
    int mItemId = 0;
    int mType = 0;
    int mItemNum = 0;

private:
    engine::Ref<engine::GameObject> mListTwoLevelsUp;
};

class PackItem : public PackItemBase {
public:
    engine::Ref<engine::GameObject> _redDot;
    engine::Ref<gui::UILabel> _tip;

    void setData(GridPtr grid, bool red, std::function<void(PackItem&)> click);
    void setData(GridPtr grid, bool red);
    void SetCardActive(bool active);
    ItemType itemType() const { return mItemType; }
    const GridPtr& prop() const { return mProp; }
    bool cardActive() const { return mActive; }

    // The page's scroll view two levels up; the entry itself when it is not that deep.
    engine::GameObject* dragRoot() override;
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    void showTip();

    ItemType mItemType = ItemType::None;
    GridPtr mProp;
    bool mRed = false;
    bool mActive = true;
    std::function<void(PackItem&)> mOnPackItemClick;
};

class PackPage : public engine::Behaviour {
public:
    using Row = std::shared_ptr<const db_configs::pack_tab_config>;

    engine::Ref<gui::UIButton> _tab;
    engine::Ref<engine::GameObject> _contentRoot;
    // The page's entries, in display order; none until they were made.
    std::optional<std::vector<engine::Ref<PackItem>>> PropsData;

    const Row& Config() const { return mConfig; }
    int tabIndex() const;
    void setData(Row config, std::function<void(int)> callback);
    void check(int index);
    bool current() const { return m_current; }
    static void describe(engine::Fields& f);

private:
    Row mConfig;
    std::function<void(int)> mOnClick;
    engine::Subscription m_click;
    bool m_current = false;
};

class PackPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/PackPopup";
    static constexpr int kFirstBatch = 12;
    static constexpr int kPerFrame = 5;

    std::vector<engine::Ref<PackPage>> _pages;
    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<gui::UIButton> _btnSell;
    engine::Ref<gui::UIButton> _btnShop;
    engine::Ref<gui::UIButton> _btnAddBag;
    engine::Ref<engine::GameObject> _packItem;
    engine::Ref<gui::UILabel> _itemNum;
    engine::Ref<gui::UILabel> _tip;
    // The silver and gold cells.
    engine::Ref<engine::GameObject> _jinbi;
    engine::Ref<engine::GameObject> _gold;
    // A picture whose loaded texture goes back to the loader with the screen.
    engine::Ref<gui::UITexture> _image;

    void onDestroy() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // Shows the tab (the name the tables use for the bag's tab type).
    void SetE_PACK_TYPE(int index);
    void refreshData(const std::vector<ItemChangeData>& changeList);
    void setItemNum(int num);
    // Equipment, jewel or keepsake changes: the equipment tab drops the grids now worn and
    // shows those taken off.
    void refreshEquip();
    void refreshMoney();
    void onSellClick();
    void onAddBag();
    // The red dot of an item: an item whose key (if any) is held.
    static bool checkItemDot(int id);

    int currentTab() const { return mIndex; }
    PackPage* page(int tabIndex) const;
    static void describe(engine::Fields& f);

protected:
    // Binds the pages to the tab table; a disagreement leaves the screen inert.
    void bindWidgets() override;
    void bindEvents() override;
    // The wanted tab shown (its page made the first time), the sell button, the count line and
    // the money cells.
    void refresh() override;

private:
    void showTab(int index);
    void createPageData();
    void setItemsPos(const std::vector<engine::Ref<PackItem>>& items) const;
    void setItemsPos() const;
    PackItem* itemSetData(const GridPtr& grid, engine::GameObject* object, engine::GameObject* parent);
    void InsertOne(int pos, int tabIndex, std::vector<engine::Ref<PackItem>>& itemList);
    GridList tabGrids(const PackPage& page) const;

    std::map<int, engine::Ref<PackPage>> mPages;
    int mIndex = 0;
    int m_wantedTab = 0;
    // The count of a page just made, for the count line; -1 counts its entries.
    int m_createdCount = -1;
    engine::Vec3 mItemSize{200, 120, 0};
    bool m_inert = true;
};

}  // namespace features::items
