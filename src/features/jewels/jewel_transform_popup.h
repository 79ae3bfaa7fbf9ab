// The jewel transform screen ("panels/JewelTransformPopup"): the bag's jewels that can be
// converted; picking one fills the source place with its price, the target button opens the
// choice of what it converts into ("panels/JewelTransformSelectPopup", {"TransformJewels"}),
// the count buttons bound the count by the jewels held and the silver, and the transform button
// sends the convert. Only a reply with code 0 plays the effect and resets the screen; a refusal
// shows its error and keeps the selection.
#pragma once

#include <memory>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/items/pack_data.h"
#include "features/jewels/jewel_transform_rules.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features::jewels {

class JewelItem;

class JewelTransformPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/JewelTransformPopup";
    static constexpr int COMPOSE_TOTAL = 2;
    static constexpr float kCellSpacing = 90.f;
    static constexpr int kCellsPerRow = 4;
    static constexpr double kTransformTimeout = 10.0;

    engine::Ref<JewelItem> m_proto;
    engine::Ref<engine::GameObject> m_packItemParent;
    engine::Ref<gui::UILabel> m_sourceName, m_targetName, m_count, m_cost;
    engine::Ref<gui::UIButton> m_btnTarget, m_btnPlus, m_btnMinus, m_btnMax, m_btnMin, m_btnTransform, m_btnClose;
    engine::Ref<engine::GameObject> m_effectRoot;  // the success effect, restarted by hide and show
    engine::Ref<engine::GameObject> m_TipsObj;     // the help, shown while its button is held
    engine::Ref<engine::GameObject> m_btnTips;

    void onSelect(JewelItem& cell);
    void onChooseTarget(int gemId);
    void onClickTransform();
    void SetValueNText(int value);

    int count() const { return mCurValue; }
    int targetId() const { return mTargetId; }
    const items::GridPtr& source() const { return mSrcProps; }
    const std::vector<engine::Ref<JewelItem>>& packItems() const { return mPackItems; }
    JewelTransformCount countRules() const;
    const net::PendingRequest& guard() const { return m_guard; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void fillPackItems();
    void clearSelection();
    void showSource();
    void onTransformRes(int code);

    std::vector<engine::Ref<JewelItem>> mPackItems;
    items::GridPtr mSrcProps;
    int mTargetId = 0;
    int mCurValue = 1;
    std::int64_t perItemPrice = 0;
    net::PendingRequest m_guard{{core::MsgID::JEWEL_TRANSFORM_SUCCESS}, kTransformTimeout, "jewel transform"};
};

// One choice of the target list: its button posts CHOOSE_TRANSFORM_JEWEL {"gemId"} and closes
// the choice.
class JewelTransformItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mName;
    engine::Ref<engine::GameObject> mBtn;

    // Ids of 0 or below leave the row empty.
    void SetData(int gemId);
    int gemId() const { return mGemId; }
    void onClickButton();
    void start() override;
    static void describe(engine::Fields& f);

private:
    int mGemId = 0;
    engine::Subscriptions m_subs;
};

class JewelTransformSelectPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/JewelTransformSelectPopup";
    static constexpr float kRowSpacing = 150.f;
    static constexpr int kRowsShown = 4;

    engine::Ref<JewelTransformItem> mItemProto;
    engine::Ref<engine::GameObject> mItemRoot;  // its parent carries the touch box
    engine::Ref<gui::UIButton> mBtnClose;

    const std::vector<engine::Ref<JewelTransformItem>>& rows() const { return mRows; }
    bool scrolls() const { return mScrolls; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    std::vector<int> mJewels;
    bool mScrolls = false;
    std::vector<engine::Ref<JewelTransformItem>> mRows;
};

}  // namespace features::jewels
