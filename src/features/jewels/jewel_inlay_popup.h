// The team jewel page's slot icons (`TpJewelShow`) and the inlay screen
// ("panels/JewelInlayPopup"): the slot's own jewel first with a remove button, then every bag
// jewel with an inlay button; a press sends the inlay or removal and closes the screen. The
// package and the slots change only by the notice the reply carries.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/items/pack_data.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class BoxCollider;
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

// The player level a jewel slot (1 to 4) opens at: the module-unlock row "JEWEL_UNLOCK_POS" + slot
// (100 for a missing row, so the slot stays locked).
int jewelSlotUnlockLevel(int slot);

// What a slot icon shows, from the player level, the slot's package record and the bag.
enum class JewelSlotState { Locked, Filled, EmptyFillable, EmptyNone };

// One slot icon of the team jewel page.
class TpJewelShow : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> levelGo;
    engine::Ref<gui::UILabel> labelLevel;
    engine::Ref<engine::GameObject> mLock;  // its child label "lockLabel" shows the unlock level
    engine::Ref<engine::GameObject> mGoHave, mGoNone;

    // Shows slot `index` (1 to 4) of a team position.
    void onInitEquip(int teamPos, int index);
    void onRefresh();
    void onClick() override;

    JewelSlotState state() const { return mState; }
    int teamPos() const { return mTeamPos; }
    int index() const { return mIndex; }
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mIndex = -1;
    int limitLevel = -1;
    int mCurLevel = -1;
    bool mStateNull = true;
    JewelSlotState mState = JewelSlotState::Locked;
    std::optional<module_props::PBPropsGrid2> grid;
    engine::Ref<ui::CardBase> mItemCard;
};

// One row of the inlay screen.
class JewelInlayItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> mIconRoot;
    engine::Ref<gui::UILabel> mJewelLevel, mJewelCount, mName, mAttLabel, mAttText;
    engine::Ref<engine::GameObject> mBtnInlay;  // with a child sprite "bg" and a label "Label"

    void SetData(int teampos, int index, items::GridPtr record, bool isRemove, bool canDrag,
                 gui::UIScrollView* scroll);
    // The remove row sends the removal, any other the inlay of its record; then the screen closes.
    void onClickButton();

    bool isRemove() const { return mIsRemove; }
    const items::GridPtr& record() const { return mGrid; }
    static void describe(engine::Fields& f);

    void start() override;

private:
    void show();

    bool mIsRemove = false;
    bool isCanDrag = false;
    items::GridPtr mGrid;
    int teampos = -1;
    int index = -1;
    engine::Ref<gui::UIScrollView> mScroll;
    engine::Ref<ui::CardBase> mCard;
    engine::Subscriptions m_subs;
};

class JewelInlayPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/JewelInlayPopup";
    static constexpr float kRowSpacing = 150.f;
    // More rows than this scroll.
    static constexpr int kRowsShown = 4;

    engine::Ref<gui::UIButton> mBtnClose;
    engine::Ref<JewelInlayItem> mJewelInlayItem;
    engine::Ref<engine::GameObject> mItemRoot;  // its parent carries the scroll view's touch box

    bool onBackKey() override;
    const std::vector<engine::Ref<JewelInlayItem>>& rows() const { return mRows; }
    bool scrolls() const { return mScrolls; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    bool mHasBundle = false;
    int teamPos = -1;
    int index = -1;
    std::optional<module_props::PBPropsGrid2> grid;
    bool mScrolls = false;
    std::vector<engine::Ref<JewelInlayItem>> mRows;
};

}  // namespace features::jewels
