/*
 * Runs the conversion of one jewel into another, from choosing a source in the bag grid to
 * handling the reply. Selecting a cell sets the source, price and count; the target comes back
 * from the choice popup as a message, not as a direct call, and is accepted only while a source is
 * set. Source, target, price and count are changed together with a redraw, so the labels follow
 * the fields. A successful reply clears the selection and rebuilds the grid from the bag.
 */
#include "features/jewels/jewel_transform_popup.h"

#include <algorithm>
#include <string>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/error_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/items/item_config.h"
#include "features/items/item_type.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/jewel_transform_config.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"

namespace features::jewels {

namespace {

void toastText(const std::string& text) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(text));
}

}  // namespace

// The name is empty both when the item table is unavailable and when it has no row for the id, so
// callers can pass the result straight to a label.
std::string jewelItemName(int itemId) {
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(itemId) : nullptr;
    return item ? item->ItemName : std::string();
}

namespace {

// A null result also serves as the test for a jewel that cannot be converted: fillPackItems()
// leaves such jewels out of the grid.
std::shared_ptr<const db_configs::jewel_transform_config> transformRow(int gemId) {
    auto table = config::ProtoManager::Instance().getProto<JewelTransformConfig>();
    return table ? table->getDataByGemId(gemId) : nullptr;
}

}  // namespace

// ---- the transform screen --------------------------------------------------------------------

void JewelTransformPopup::bindWidgets() {
    // The template itself stays hidden; fillPackItems() activates each copy it makes.
    if (m_proto) m_proto->gameObject()->setActive(false);
    if (m_TipsObj) m_TipsObj->setActive(false);
}

void JewelTransformPopup::bindEvents() {
    onClick(m_btnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
    onClick(m_btnTransform.get(), [this] { onClickTransform(); });
    // The rules are built anew on each click, so plus, minus and max work with the silver and
    // jewel count of that moment rather than those at selection time.
    onClick(m_btnPlus.get(), [this] { SetValueNText(countRules().plus(mCurValue)); });
    onClick(m_btnMinus.get(), [this] { SetValueNText(countRules().minus(mCurValue)); });
    onClick(m_btnMax.get(), [this] { SetValueNText(countRules().maxCount()); });
    onClick(m_btnMin.get(), [this] { SetValueNText(1); });
    onClick(m_btnTarget.get(), [this] {
        // The choices come from the source's conversion row, so without a source there is nothing
        // to list and a prompt is shown instead.
        if (!mSrcProps) {
            toastText(core::LanguageUtil::Get("Jewel_Chooose"));
            return;
        }
        auto row = transformRow(mSrcProps->props().props_info().props_info_id());
        core::BundlePtr bundle = core::Bundle::create();
        // A source without a row sends an empty list, so the key is present in the bundle either
        // way.
        bundle->setValue("TransformJewels", row ? std::vector<int>(row->transformgem().begin(), row->transformgem().end())
                                                : std::vector<int>{});
        ui::PanelManager::Instance().ShowPopup(JewelTransformSelectPopup::kPath, bundle);
    });
    onPress(m_btnTips.get(), [this](bool pressed) {
        if (m_TipsObj) m_TipsObj->setActive(pressed);
    });
    subscribe(core::MsgID::CHOOSE_TRANSFORM_JEWEL, [this](int32_t, const core::BundlePtr& bundle) {
        // The type test comes before the read, so a message without a gemId leaves the target as
        // it was.
        if (bundle && bundle->getTypeOf("gemId")) onChooseTarget(bundle->getValue<int>("gemId"));
    });
    subscribe(core::MsgID::JEWEL_TRANSFORM_SUCCESS, [this](int32_t, const core::BundlePtr& bundle) {
        // A reply without a code counts as -1 and so takes the failure path, since only 0 means
        // success.
        onTransformRes(bundle && bundle->getTypeOf("code") ? bundle->getValue<int>("code") : -1);
    });
}

void JewelTransformPopup::refresh() {
    // The selection goes first, so no source from before the refresh remains while the cells are
    // rebuilt.
    clearSelection();
    fillPackItems();
}

void JewelTransformPopup::fillPackItems() {
    items::GridList grids;
    for (const items::GridPtr& grid :
         items::PackData::Instance().GetPropsByType(items::ItemType::Gem, true))
        if (transformRow(grid->props().props_info().props_info_id())) grids.push_back(grid);
    // Old cells are destroyed before their handles are dropped; clearing the list alone would lose
    // the way to reach them.
    for (const auto& cell : mPackItems)
        if (cell) engine::destroyNow(cell->gameObject());
    mPackItems.clear();
    if (!m_proto) return;
    for (std::size_t i = 0; i < grids.size(); ++i) {
        engine::GameObject* copy = engine::instantiate(*m_proto->gameObject(), m_packItemParent.get());
        auto* cell = copy ? copy->getComponent<JewelItem>() : nullptr;
        if (!cell) continue;
        copy->setActive(true);
        // Four columns are centred on the parent: x is -135, -45, 45 or 135. Index 5 gives column
        // 1 and row 1, so the cell sits at (-45, -90).
        const int col = static_cast<int>(i) % kCellsPerRow;
        const int row = static_cast<int>(i) / kCellsPerRow;
        copy->transform().setLocalPosition(engine::Vec3(kCellSpacing * (col - 1.5f), -kCellSpacing * row, 0));
        cell->SetPropsInfo(grids[i], true);
        cell->SetCallback([this](JewelItem& c) { onSelect(c); });
        mPackItems.emplace_back(cell);
    }
}

void JewelTransformPopup::clearSelection() {
    mSrcProps = nullptr;
    mTargetId = 0;
    perItemPrice = 0;
    mCurValue = 1;
    // Must come last, because it draws from the fields reset above.
    showSource();
}

void JewelTransformPopup::onSelect(JewelItem& cell) {
    const items::GridPtr& grid = cell.props();
    if (!grid) return;
    const int id = grid->props().props_info().props_info_id();
    // The jewel already chosen changes nothing, even from another stack.
    if (mSrcProps && mSrcProps->props().props_info().props_info_id() == id) return;
    mSrcProps = grid;
    auto row = transformRow(id);
    // A missing row gives a price of 0, so the cost label reads as zero rather than keeping the
    // previous jewel's price.
    perItemPrice = row ? row->cost() : 0;
    // The old target was picked from another jewel's conversion row and need not be valid for this
    // one, so it is dropped and the count starts again at 1.
    mTargetId = 0;
    mCurValue = 1;
    showSource();
}

void JewelTransformPopup::onChooseTarget(int gemId) {
    // Requiring a source keeps the rule that a target above 0 implies a source; clearSelection()
    // resets both together. The count is left alone.
    if (gemId <= 0 || !mSrcProps) return;
    mTargetId = gemId;
    showSource();
}

JewelTransformCount JewelTransformPopup::countRules() const {
    JewelTransformCount rules;
    if (!mSrcProps) return rules;
    // The held number is asked by item id, not read from the chosen stack; onClickTransform()
    // passes that stack's own size separately.
    rules.held = items::PackData::Instance().GetPropNumById(
        mSrcProps->props().props_info().props_info_id(), true);
    rules.silver = app::PlayerData::Instance().silver;
    rules.perItemPrice = perItemPrice;
    return rules;
}

void JewelTransformPopup::SetValueNText(int value) {
    // Only the upper bound is applied here; a lower bound is up to the caller. The value is stored
    // before drawing, so the field and both labels agree.
    mCurValue = std::min(value, JewelTransformCount::kMaxCount);
    ui::setText(m_count, std::to_string(mCurValue));
    // The price is 64 bits wide, so the product is computed in 64 bits as well. A price of 500 and
    // a count of 3 show the cost of 1500.
    ui::setText(m_cost, core::LanguageUtil::CompressNumber(perItemPrice * mCurValue));
}

void JewelTransformPopup::showSource() {
    ui::setText(m_sourceName, mSrcProps
                                  ? jewelItemName(mSrcProps->props().props_info().props_info_id())
                                  : std::string());
    ui::setText(m_targetName, mTargetId > 0 ? jewelItemName(mTargetId)
                                            : core::LanguageUtil::Get("Jewel_Chooose"));
    // Setting the same count again redraws the cost, which changes with the source's price even
    // when the count does not.
    SetValueNText(mCurValue);
}

void JewelTransformPopup::onClickTransform() {
    // Without a source the stack is 0, the target is 0 and countRules() returns its defaults. The
    // request below dereferences mSrcProps, so it relies on the refusal check having returned in
    // that case.
    const int stack = mSrcProps ? mSrcProps->props().props_info().props_num() : 0;
    if (auto refusal = jewelTransformRefusal(mTargetId, mCurValue, stack, countRules())) {
        toastText(core::LanguageUtil::Get(*refusal));
        return;
    }
    // The request carries the stack's bag position rather than its item id, and takes the guard
    // that is set up for JEWEL_TRANSFORM_SUCCESS.
    JewelRequests::JewelTransformReq(mSrcProps->pos(), mTargetId, mCurValue, &m_guard);
}

void JewelTransformPopup::onTransformRes(int code) {
    if (code != 0) {
        auto errors = config::ProtoManager::Instance().getProto<config::ErrorConfig>();
        auto error = errors ? errors->getErrorConfigData(code) : nullptr;
        // A code without an error row is shown as its bare number, so the player still sees
        // something.
        toastText(error ? error->content : std::to_string(code));
        return;
    }
    if (m_effectRoot) {
        // Switching an active object on again would change nothing, so it is switched off first to
        // make the effect start over on repeated conversions.
        m_effectRoot->setActive(false);
        m_effectRoot->setActive(true);
    }
    // The source is dropped before the grid is read again, since the conversion may have used up
    // its stack.
    clearSelection();
    fillPackItems();
}

bool JewelTransformPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void JewelTransformPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_proto", &JewelTransformPopup::m_proto)
        .ref("m_packItemParent", &JewelTransformPopup::m_packItemParent)
        .ref("m_sourceName", &JewelTransformPopup::m_sourceName)
        .ref("m_targetName", &JewelTransformPopup::m_targetName)
        .ref("m_count", &JewelTransformPopup::m_count)
        .ref("m_cost", &JewelTransformPopup::m_cost)
        .ref("m_btnTarget", &JewelTransformPopup::m_btnTarget)
        .ref("m_btnPlus", &JewelTransformPopup::m_btnPlus)
        .ref("m_btnMinus", &JewelTransformPopup::m_btnMinus)
        .ref("m_btnMax", &JewelTransformPopup::m_btnMax)
        .ref("m_btnMin", &JewelTransformPopup::m_btnMin)
        .ref("m_btnTransform", &JewelTransformPopup::m_btnTransform)
        .ref("m_btnClose", &JewelTransformPopup::m_btnClose)
        .ref("m_effectRoot", &JewelTransformPopup::m_effectRoot)
        .ref("m_TipsObj", &JewelTransformPopup::m_TipsObj)
        .ref("m_btnTips", &JewelTransformPopup::m_btnTips);
}

// ---- the target choice -----------------------------------------------------------------------

void JewelTransformItem::start() {
    if (!mBtn) return;
    // The click handler tests this handle before calling into the row, and the subscription is
    // kept in m_subs with the row as its owner.
    engine::Ref<JewelTransformItem> self(this);
    m_subs += gui::UIEventListener::Get(*mBtn)->subscribeClick(
        [self](engine::GameObject&) { if (self) self->onClickButton(); }, this);
}

void JewelTransformItem::SetData(int gemId) {
    // An ignored id leaves mGemId at its earlier value, which is 0 on a new row, and
    // onClickButton() then does nothing.
    if (gemId <= 0) return;
    mGemId = gemId;
    ui::setText(mName, jewelItemName(gemId));
}

void JewelTransformItem::onClickButton() {
    if (mGemId <= 0) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("gemId", mGemId);
    // The choice is sent before the popup closes, so the row still exists while its id is being
    // delivered.
    core::MsgManager::Instance().SendMsg(core::MsgID::CHOOSE_TRANSFORM_JEWEL, bundle);
    ui::PanelManager::Instance().ClosePopup(JewelTransformSelectPopup::kPath);
}

void JewelTransformItem::describe(engine::Fields& f) {
    f.ref("mName", &JewelTransformItem::mName).ref("mBtn", &JewelTransformItem::mBtn);
}

void JewelTransformSelectPopup::initialize(const core::BundlePtr& bundle) {
    // A bundle without the list leaves mJewels unchanged.
    if (bundle && bundle->getTypeOf("TransformJewels")) mJewels = bundle->getValue<std::vector<int>>("TransformJewels");
}

void JewelTransformSelectPopup::bindEvents() {
    onClick(mBtnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
}

void JewelTransformSelectPopup::refresh() {
    if (!mItemProto || !mItemRoot) return;
    mItemProto->gameObject()->setActive(false);
    // Rows from an earlier refresh are removed first, otherwise the new ones would be laid over
    // them.
    for (const auto& row : mRows)
        if (row) engine::destroyNow(row->gameObject());
    mRows.clear();
    // Placeholders count towards the scrolling.
    mScrolls = static_cast<int>(mJewels.size()) > kRowsShown;
    // The touch box on the root's parent is enabled only for a list that scrolls: five entries
    // switch it on, four switch it off.
    if (engine::GameObject* scroll = mItemRoot->parent())
        if (auto* box = scroll->getComponent<engine::BoxCollider>()) box->setEnabled(mScrolls);
    int placed = 0;
    for (std::size_t i = 0; i < mJewels.size(); ++i) {
        if (mJewels[i] <= 0) continue;
        engine::GameObject* copy = engine::instantiate(*mItemProto->gameObject(), mItemRoot.get());
        auto* row = copy ? copy->getComponent<JewelTransformItem>() : nullptr;
        if (!row) continue;
        copy->setActive(true);
        // The position counts rows actually placed, so a placeholder leaves no hole. The list 101,
        // 0, 103 puts its two rows at y 0 and -150, while their button names end in 1 and 3.
        copy->transform().setLocalPosition(engine::Vec3(0, -kRowSpacing * static_cast<float>(placed++), 0));
        row->SetData(mJewels[i]);
        // The keyed name follows the list position, placeholders included.
        if (row->mBtn) ui::ButtonBase::Creat(row->mBtn.get(), "jeweltransform_btnselect_" + std::to_string(i + 1));
        mRows.emplace_back(row);
    }
}

bool JewelTransformSelectPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void JewelTransformSelectPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mItemProto", &JewelTransformSelectPopup::mItemProto)
        .ref("mItemRoot", &JewelTransformSelectPopup::mItemRoot)
        .ref("mBtnClose", &JewelTransformSelectPopup::mBtnClose);
}

}  // namespace features::jewels
