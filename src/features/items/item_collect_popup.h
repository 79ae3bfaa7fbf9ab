// The where-to-get guide: an item's card, its name in its quality colour, how many the player
// holds against how many are needed, and the list of its drop sources from the item drop
// table. Campaign battles are described from the battle and stage tables and stay locked until
// the campaign cache or the server's status answer opens them; every other kind of source is
// described by the drop information table. Clicking an unlocked source leads to it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "features/items/item_config.h"
#include "features/items/item_drop_config.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/widgets/grid_list.h"

namespace gui {
class UIButton;
class UIPanel;
class UIWidget;
}

namespace features::items {

class ItemCard;
class ItemCollectItem;

// The picture of a source: a hero picture or an item icon, in the purple frame.
class ItemCollectIcon : public engine::Behaviour {
public:
    static constexpr const char* kFrame = "textures/icons/item/frame/card_frame_purple_s.png";

    engine::Ref<gui::UITexture> _taskIcon;
    engine::Ref<gui::UIWidget> frame;

    void onShowIcon(int resId);
    void onShowIcon(const std::string& path);
    void setFrameAndBg();
    int resId() const { return mResId; }
    const std::string& iconPath() const { return mIconPath; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void releaseIcon();

    int mResId = -1;
    std::string mIconPath;
    std::string mFramePath;
};

struct ItemCollectItemData : ui::GridListItemDataBase {
    int battleId = 0;
    int resId = -1;
    int ExpParm = 0;
    DropItemType dropType = DropItemType::None;
    std::string areastage;
    std::string battleName;
    std::string resPath;
    std::function<void(ItemCollectItem&)> onStart;
    std::function<void(ItemCollectItem&)> onClick;
};

class ItemCollectItem : public ui::GridListItem<ItemCollectItemData> {
public:
    using ItemData = ItemCollectItemData;

    engine::Ref<gui::UILabel> textAreaStage;
    engine::Ref<gui::UILabel> textBattle;
    engine::Ref<gui::UILabel> textExp;
    engine::Ref<gui::UISprite> mSpriteExpIcon;
    engine::Ref<engine::GameObject> stageIconRoot;
    engine::Ref<engine::GameObject> lockTag;
    engine::Vec2 itemSize{500, 120};
    engine::Ref<ItemCollectIcon> mItemIcon;

    void initialize(const ItemData& data) override;
    engine::Vec2 size() const override { return itemSize; }
    void onRefreshExp();
    void onClick() override;

    int battleId() const { return mBattleId; }
    DropItemType DropType() const { return mDropType; }
    bool locked() const { return mLocked; }
    void setLocked(bool value);
    static void describe(engine::Fields& f);

private:
    std::function<void(ItemCollectItem&)> mOnClick;
    int mBattleId = 0;
    int expParm = 0;
    DropItemType mDropType = DropItemType::None;
    bool mLocked = true;
    engine::Color mColorPurple{174.f / 255, 0, 206.f / 255, 1};
    engine::Color mColorRed{119.f / 255, 68.f / 255, 54.f / 255, 1};
};

class ItemCollectPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ItemCollectPopup";

    engine::Ref<gui::UILabel> textItemName;
    engine::Ref<gui::UILabel> textItemAmount;
    engine::Ref<engine::GameObject> goTips;
    engine::Ref<engine::GameObject> cardParent;
    engine::Ref<gui::UIPanel> canvas;
    engine::Ref<ItemCollectItem> itemTemplate;
    engine::Ref<gui::UIButton> _topClose;
    engine::Ref<gui::UIButton> _bottomClose;

    // Decodes the item and builds its sources from the tables, asking the campaign's battles'
    // status once.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onBack();
    void onEnable() override;

    // The sources in build order, and the entries the list made.
    const std::vector<ItemCollectItemData>& sources() const { return m_sources; }
    const std::vector<engine::Ref<ItemCollectItem>>& entries() const { return mItemCollects; }
    ItemCollectItem* campaignEntry(int battleId) const;
    ItemCard* card() const { return mIcon.get(); }
    static void describe(engine::Fields& f);

protected:
    // The grid list, the item's card and the frame with its title.
    void bindWidgets() override;
    void bindEvents() override;
    // The card, name and count of the item, the tips or the sources' list (made once).
    void refresh() override;

private:
    // Whether the sources were built: none for an item without record or drops (the tips show),
    // broken for a malformed drop record (nothing shows).
    enum class SourcesState { Unread, None, Broken, Built };

    void onItemStart(ItemCollectItem& entry);
    void onItemClick(ItemCollectItem& entry);
    void applyBattleInfos(const std::vector<std::shared_ptr<module_battle::PBBattleInfo>>& infos);
    void writeCount(bool firstWrite);
    bool buildSources(const ItemDropConfig::ItemDropConfigData& drops);

    engine::Ref<ItemCard> mIcon;
    engine::Ref<ui::GridList> mGridList;
    engine::Ref<ui::RectFrame> m_frame;
    std::shared_ptr<const ItemConfig::ItemConfigData> m_item;
    SourcesState m_sourcesState = SourcesState::Unread;
    bool m_counted = false;
    bool m_listed = false;
    std::map<int, engine::Ref<ItemCollectItem>> mItemCom;
    std::map<int, engine::Ref<ItemCollectItem>> mItemAct;
    std::vector<engine::Ref<ItemCollectItem>> mItemCollects;
    std::vector<ItemCollectItemData> m_sources;
    int mItemId = 0;
    int mMax = 0;
    int roleLevel = -1;
};

}  // namespace features::items
