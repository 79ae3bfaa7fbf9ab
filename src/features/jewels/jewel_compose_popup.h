// The jewel compose screen ("panels/JewelComposePopup"): the bag's jewels in a grid of cells;
// picking a stack fills the three source places and the next jewel's result place with the
// compose cost, and the compose button sends three of that stack to be composed. The reply's
// local message restarts the success effect, rereads the bag and keeps a stack selected.
// Also the jewel cell `JewelItem` the jewel screens share.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/items/pack_data.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace db_configs {
class DBGemItem;
}
namespace gui {
class UIButton;
class UILabel;
class UIScrollView;
}  // namespace gui
namespace ui {
class CardBase;
}

namespace features::jewels {

class GemConfig;

// A small item card of the jewel under `parent` at its origin, made once and then only changed.
void showJewelCard(engine::Ref<ui::CardBase>& card, engine::GameObject* parent, int jewelId);

// One jewel cell: a small item card, the count ("x" and the number) and the level ("+").
class JewelItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> m_textNum;    // its parent object is the count holder
    engine::Ref<gui::UILabel> m_textLevel;

    // A bag grid; the count holder shows with `viewCount`. A jewel without a gem_config row
    // leaves the card and texts as they were (and no row held).
    void SetPropsInfo(items::GridPtr props, bool viewCount);
    // A table row without a bag grid (the record held stays).
    void SetGemItem(std::shared_ptr<const db_configs::DBGemItem> item, bool viewCount);
    void SetCallback(std::function<void(JewelItem&)> callback) { mCallback = std::move(callback); }
    // Presses and drags go to the scroll view on `obj` while set.
    void SetDragEnable(bool value, engine::GameObject* obj);

    int JewelNum() const;
    int JewelPos() const;
    int getItemId() const;
    const items::GridPtr& props() const { return mProps; }
    const std::shared_ptr<const db_configs::DBGemItem>& gemItem() const { return mGemItem; }

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

private:
    void setCount(bool viewCount);

    std::function<void(JewelItem&)> mCallback;
    engine::Ref<ui::CardBase> mItemCard;
    engine::Ref<gui::UIScrollView> mDragObject;
    items::GridPtr mProps;
    std::shared_ptr<const db_configs::DBGemItem> mGemItem;
};

// Which bag stack stays selected after a compose: the stack of the jewel that was selected
// when it still holds 3 or more, else the last stack in list order that does, else none (-1).
// Kept by jewel id, so a refilled list whose positions moved cannot select another jewel.
int composeSelectionAfter(const items::GridList& grids, int selectedGemId);

class JewelComposePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/JewelComposePopup";
    static constexpr int COMPOSE_SRC = 3;
    static constexpr int COMPOSE_DST = 1;
    static constexpr int COMPOSE_TOTAL = 4;
    static constexpr float kCellSpacing = 90.f;
    static constexpr int kCellsPerRow = 4;
    // How long a compose may stay unanswered before the button opens again.
    static constexpr double kComposeTimeout = 10.0;

    engine::Ref<JewelItem> m_proto;
    engine::Ref<engine::GameObject> m_packItemParent;
    engine::Ref<engine::GameObject> m_dragObject;
    // Anchor 0 the result place (with its child label "name"), 1 to 3 the source places.
    std::vector<engine::Ref<engine::GameObject>> m_composeItemParents;
    engine::Ref<gui::UILabel> m_composeCost;
    engine::Ref<gui::UIButton> m_btnCompose;
    engine::Ref<gui::UIButton> m_btnClose;
    engine::Ref<engine::GameObject> m_effect;  // the success effect, restarted by hide and show

    bool onBackKey() override;
    void onClickCompose();
    // The cell callback: selects a stack.
    void onSelect(JewelItem& cell);

    const std::vector<engine::Ref<JewelItem>>& packItems() const { return mPackItems; }
    const std::vector<engine::Ref<JewelItem>>& composeItems() const { return mComposeItems; }
    const items::GridPtr& selected() const { return mSrcProps; }
    bool ready() const { return mSrcProp != nullptr; }
    const net::PendingRequest& guard() const { return m_guard; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void fillPackItems();
    void createComposeItems();
    void clearCompose();
    void showCompose(JewelItem& cell);
    void onComposeRes();
    void close();

    std::shared_ptr<GemConfig> mGemConfig;
    std::vector<engine::Ref<JewelItem>> mPackItems;
    std::vector<engine::Ref<JewelItem>> mComposeItems;
    engine::Ref<gui::UILabel> mNextJewelNameLabel;
    items::GridPtr mSrcProps;  // the selected stack
    items::GridPtr mSrcProp;   // the same when it holds 3 or more
    // Compose is one request at a time: released by the reply's message, any refusal, a
    // reconnect offer or the time-out.
    net::PendingRequest m_guard{{core::MsgID::JEWEL_COMPOSE_RES}, kComposeTimeout, "jewel compose"};
};

// The jewel screens' component types.
void registerJewelScreens();

}  // namespace features::jewels
