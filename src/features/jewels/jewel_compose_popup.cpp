/*
 * Runs the jewel compose screen and the jewel cell it is built from. refresh fills the cells from
 * the bag's Gem grids; a click on a cell goes through its callback to onSelect, which shows cost,
 * result and sources and records the chosen stack. onClickCompose sends that stack's bag position,
 * and the reply's message leads to onComposeRes, which refills the cells and selects again. Two
 * members carry the choice: mSrcProps is the picked stack, mSrcProp the same stack only while it
 * holds enough to compose.
 */
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/token_panels.h"

#include <cmath>
#include <string>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "features/items/item_config.h"
#include "features/jewels/gem_config.h"
#include "features/jewels/jewel_inlay_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonate_popup.h"
#include "features/jewels/jewel_transform_popup.h"
#include "features/jewels/suit_info_popup.h"
#include "features/jewels/token_popup.h"
#include "features/jewels/xi_lian_popup.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "engine/world.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace features::jewels {

namespace {

// Callers check the result for null and then go on without a gem row.
std::shared_ptr<GemConfig> gemConfig() {
    return config::ProtoManager::Instance().getProto<GemConfig>();
}

void toastShort(const std::string& text) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(text));
}


}  // namespace

// ---- the jewel cell --------------------------------------------------------------------------

void JewelItem::setCount(bool viewCount) {
    // The label's parent is switched, not the label, so whatever else sits under that holder hides
    // with the number.
    if (gui::UILabel* num = m_textNum.get())
        if (engine::GameObject* holder = num->gameObject()->parent()) holder->setActive(viewCount);
}

// `card` is both input and output: the first call stores the new card in the caller's reference,
// and later calls find it there and only change its item. The caller must therefore pass the same
// reference each time, or cards pile up under the parent.
void showJewelCard(engine::Ref<ui::CardBase>& card, engine::GameObject* parent, int jewelId) {
    if (!card) {
        ui::CardBase* made = ui::CardCreater::CreateCard(0, jewelId, 0);
        if (!made || !parent) return;
        made->gameObject()->setParent(parent, false);
        made->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
        card = made;
    } else if (auto maker = ui::CardCreater::installed()) {
        maker->setItem(*card, jewelId, false);
    }
    // Callers may hide a card by scaling it to 0, as the slot icon does, so each successful call
    // brings it back to full size.
    ui::setScale(card->gameObject(), 1.f);
}

// The grid is stored before the gem row is looked up. With an unknown jewel id the cell still
// answers props() and JewelNum() while gemItem() is null, which is why onSelect and showCompose
// test the row separately.
void JewelItem::SetPropsInfo(items::GridPtr props, bool viewCount) {
    setCount(viewCount);
    mProps = std::move(props);
    if (!mProps) return;
    auto table = gemConfig();
    mGemItem = table ? table->GetGemItem(mProps->props().props_info().props_info_id()) : nullptr;
    if (!mGemItem) return;
    showJewelCard(mItemCard, gameObject(), mGemItem->gemid());
    if (gui::UILabel* num = m_textNum.get()) num->setText("x" + std::to_string(mProps->props().props_info().props_num()));
    if (gui::UILabel* level = m_textLevel.get()) level->setText("+" + std::to_string(mGemItem->level()));
}

// Writes the level and the card but no count text, since a table row has no count. With a null row
// only the count holder changes.
void JewelItem::SetGemItem(std::shared_ptr<const db_configs::DBGemItem> item, bool viewCount) {
    mGemItem = std::move(item);
    setCount(viewCount);
    if (!mGemItem) return;
    if (gui::UILabel* level = m_textLevel.get()) level->setText("+" + std::to_string(mGemItem->level()));
    showJewelCard(mItemCard, gameObject(), mGemItem->gemid());
}

void JewelItem::SetDragEnable(bool value, engine::GameObject* obj) {
    // Cleared first, so a false value, a null object or an object without a scroll view all end
    // the forwarding.
    mDragObject = nullptr;
    if (value && obj) mDragObject = obj->getComponent<gui::UIScrollView>();
}

// Without a grid the count is 0 and the position -1, so such a cell fills no source place in
// showCompose. getItemId reads the gem row instead and can be 0 while a grid is held.
int JewelItem::JewelNum() const { return mProps ? mProps->props().props_info().props_num() : 0; }
int JewelItem::JewelPos() const { return mProps ? mProps->pos() : -1; }
int JewelItem::getItemId() const { return mGemItem ? mGemItem->gemid() : 0; }

void JewelItem::onClick() {
    if (mCallback) mCallback(*this);
}

void JewelItem::onPress(bool pressed) {
    if (gui::UIScrollView* target = mDragObject.get()) target->onPress(pressed);
}

void JewelItem::onDrag(engine::Vec2 delta) {
    if (gui::UIScrollView* target = mDragObject.get()) target->onDrag(delta);
}

void JewelItem::describe(engine::Fields& f) {
    f.ref("m_textNum", &JewelItem::m_textNum)
        .ref("m_textLevel", &JewelItem::m_textLevel);
}

// ---- the selection rule ----------------------------------------------------------------------

int composeSelectionAfter(const items::GridList& grids, int selectedGemId) {
    // Null entries count as not ready. onComposeRes passes them for cells that are gone, so that
    // list positions still match cell positions.
    auto ready = [](const items::GridPtr& g) {
        return g && g->props().props_info().props_num() >= JewelComposePopup::COMPOSE_SRC;
    };
    // With counts 5, 2, 3 for jewels 7, 8, 9 and jewel 8 selected, this loop finds nothing because
    // 2 is below 3; the backward loop then returns position 2, jewel 9. With jewel 7 selected this
    // loop returns 0 at once.
    for (std::size_t i = 0; i < grids.size(); ++i)
        if (ready(grids[i]) && grids[i]->props().props_info().props_info_id() == selectedGemId)
            return static_cast<int>(i);
    // `i-- > 0` tests before it decrements, so the unsigned index ends after 0 without wrapping,
    // and an empty list skips the loop.
    for (std::size_t i = grids.size(); i-- > 0;)
        if (ready(grids[i])) return static_cast<int>(i);
    return -1;
}

// ---- the screen ------------------------------------------------------------------------------

void JewelComposePopup::bindWidgets() {
    mGemConfig = gemConfig();
    // The prototype itself stays hidden; fillPackItems and createComposeItems copy it and must
    // activate each copy.
    if (m_proto) m_proto->gameObject()->setActive(false);
    if (!m_composeItemParents.empty() && m_composeItemParents[0]) {
        // The name label belongs to the result anchor, not to a cell, so it has to be cleared and
        // set apart from the cells.
        if (engine::GameObject* name = m_composeItemParents[0]->findChild("name"))
            mNextJewelNameLabel = name->getComponent<gui::UILabel>();
    }
    if (gui::UILabel* name = mNextJewelNameLabel.get()) name->setText("");
    if (m_effect) m_effect->setActive(false);
}

void JewelComposePopup::bindEvents() {
    onClick(m_btnCompose.get(), [this] { onClickCompose(); });
    onClick(m_btnClose.get(), [this] { close(); });
    subscribe(core::MsgID::JEWEL_COMPOSE_RES, [this](int32_t, const core::BundlePtr&) { onComposeRes(); });
}

void JewelComposePopup::refresh() {
    // Clearing first drops the old selection, so a refreshed screen starts with nothing picked.
    // onComposeRes calls fillPackItems directly because it needs the selection to survive the
    // refill.
    clearCompose();
    fillPackItems();
}

void JewelComposePopup::fillPackItems() {
    items::GridList grids = items::PackData::Instance().GetPropsByType(items::ItemType::Gem, true);
    // Surplus cells go from the front; the rest are reused by list position.
    while (mPackItems.size() > grids.size()) {
        // The object must be destroyed before its entry is erased, as the list holds the only
        // handle used to reach it.
        if (JewelItem* cell = mPackItems.front().get()) engine::destroyNow(cell->gameObject());
        mPackItems.erase(mPackItems.begin());
    }
    // Without a prototype the list stays shorter than the bag. It is never longer after the loop
    // above, so grids[i] below stays in range.
    while (mPackItems.size() < grids.size() && m_proto) {
        engine::GameObject* copy = engine::instantiate(*m_proto->gameObject(), m_packItemParent.get());
        // A failed copy still takes an entry, which keeps cell i paired with grid i and lets this
        // loop end.
        mPackItems.emplace_back(copy ? copy->getComponent<JewelItem>() : nullptr);
    }
    for (std::size_t i = 0; i < mPackItems.size(); ++i) {
        JewelItem* cell = mPackItems[i].get();
        if (!cell) continue;
        engine::GameObject* go = cell->gameObject();
        go->setActive(true);
        // Four cells to a row, centred on x = 0. Cell 5 has column 1 and row 1, so it lies at x =
        // 90 * (1 - 1.5) = -45 and y = -90.
        const int col = static_cast<int>(i) % kCellsPerRow;
        const int row = static_cast<int>(i) / kCellsPerRow;
        go->transform().setLocalPosition(
            engine::Vec3(kCellSpacing * (col - 1.5f), -kCellSpacing * row, 0));
        ui::setScale(go, 0.8f);
        cell->SetPropsInfo(grids[i], true);
        // Reused cells get the callback again, which does no harm since it replaces the earlier
        // one. It captures this screen, so the cells must not outlive it.
        cell->SetCallback([this](JewelItem& c) { onSelect(c); });
        cell->SetDragEnable(true, m_dragObject.get());
    }
}

void JewelComposePopup::createComposeItems() {
    // Runs on the first selection only; afterwards the cells are hidden and shown by scale, never
    // rebuilt.
    if (!mComposeItems.empty() || !m_proto) return;
    for (int i = 0; i < COMPOSE_TOTAL && i < static_cast<int>(m_composeItemParents.size()); ++i) {
        engine::GameObject* copy = engine::instantiate(*m_proto->gameObject(), m_composeItemParents[i].get());
        JewelItem* cell = copy ? copy->getComponent<JewelItem>() : nullptr;
        // Null cells are kept as well, so index 0 remains the result and 1 to 3 the sources
        // whatever fails.
        mComposeItems.emplace_back(cell);
        if (!cell) continue;
        copy->setActive(true);
        copy->transform().setLocalPosition(engine::Vec3::zero());
        // The size difference is put on the anchor because the cell's own scale is the show and
        // hide switch, 1 or 0.
        ui::setScale(m_composeItemParents[i].get(), i == 0 ? 1.f : 0.8f);
    }
}

void JewelComposePopup::clearCompose() {
    if (gui::UILabel* name = mNextJewelNameLabel.get()) name->setText("");
    if (gui::UILabel* cost = m_composeCost.get()) cost->setText("0");
    // Both must be reset together: onClickCompose reads mSrcProps for "nothing picked" and
    // mSrcProp for "too few".
    mSrcProps = nullptr;
    mSrcProp = nullptr;
    for (const auto& cell : mComposeItems)
        if (cell) ui::setScale(cell->gameObject(), 0.f);
}

void JewelComposePopup::onSelect(JewelItem& cell) {
    if (gui::UILabel* cost = m_composeCost.get())
        cost->setText(std::to_string(cell.gemItem() ? cell.gemItem()->composecost() : 0));
    showCompose(cell);
}

// Assumes the stack can be composed and withdraws mSrcProp at the end if it cannot. The preview is
// filled either way, so a small stack still shows what it would become.
void JewelComposePopup::showCompose(JewelItem& cell) {
    mSrcProps = cell.props();
    mSrcProp = cell.props();
    createComposeItems();
    const auto& gem = cell.gemItem();
    JewelItem* result = mComposeItems.empty() ? nullptr : mComposeItems[0].get();
    // A nextgemid of 0 or less means there is no next jewel. That case, like a missing row or
    // table, hides the result and empties its name.
    auto next = gem && gem->nextgemid() > 0 && mGemConfig ? mGemConfig->GetGemItem(gem->nextgemid()) : nullptr;
    if (next && result) {
        result->gameObject()->setActive(true);
        result->SetGemItem(next, false);
        ui::setScale(result->gameObject(), 1.f);
        if (gui::UILabel* name = mNextJewelNameLabel.get()) {
            auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
            auto data = items ? items->getItemConfigData(next->gemid()) : nullptr;
            name->setText(data ? data->ItemName : "");
            if (data) name->setColor(ui::GetCardColor::GetCardColorByIndex(data->ItemColor));
        }
    } else {
        // Here the result is switched off by its active flag, not by scale, so the branch above
        // has to set both to bring it back.
        if (result) result->gameObject()->setActive(false);
        if (gui::UILabel* name = mNextJewelNameLabel.get()) name->setText("");
    }
    const int count = cell.JewelNum();
    // One place lights up for each jewel held, up to three. A stack of 2 shows places 1 and 2,
    // hides place 3, and leaves mSrcProp null, so the compose button answers with the count toast.
    for (int i = 1; i <= COMPOSE_SRC && i < static_cast<int>(mComposeItems.size()); ++i) {
        JewelItem* source = mComposeItems[i].get();
        if (!source) continue;
        if (i <= count) {
            source->SetPropsInfo(cell.props(), false);
            ui::setScale(source->gameObject(), 1.f);
        } else {
            ui::setScale(source->gameObject(), 0.f);
        }
    }
    if (count < COMPOSE_SRC) mSrcProp = nullptr;
}

void JewelComposePopup::onClickCompose() {
    // The order matters: mSrcProp is null in both cases, so testing it first would show the count
    // message when nothing is picked.
    if (!mSrcProps) {
        toastShort(core::LanguageUtil::Get("Jewel_Compose_Tip"));
        return;
    }
    if (!mSrcProp) {
        toastShort(core::LanguageUtil::Get("Jewel_Compose_Count", {std::to_string(COMPOSE_SRC)}));
        return;
    }
    JewelRequests::ComposeJewelReq(mSrcProp->pos(), &m_guard);
}

void JewelComposePopup::onComposeRes() {
    if (m_effect) {
        m_effect->setActive(false);
        m_effect->setActive(true);
    }
    // Taken before clearCompose or onSelect below replaces mSrcProps. With no selection the id is
    // 0 and the fallback to the last ready stack decides.
    const int selectedGem = mSrcProps ? mSrcProps->props().props_info().props_info_id() : 0;
    fillPackItems();
    items::GridList grids;
    // Built from the cells and not from the bag, so the returned position can index mPackItems
    // directly.
    for (const auto& cell : mPackItems) grids.push_back(cell ? cell->props() : nullptr);
    const int keep = composeSelectionAfter(grids, selectedGem);
    if (keep < 0 || !mPackItems[keep]) {
        clearCompose();
        return;
    }
    // Selecting through onSelect rebuilds cost, result and sources from the new record, so
    // mSrcProp holds the stack's current position for the next request.
    onSelect(*mPackItems[keep]);
}

bool JewelComposePopup::onBackKey() {
    close();
    return true;
}

void JewelComposePopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

void JewelComposePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_proto", &JewelComposePopup::m_proto)
        .ref("m_packItemParent", &JewelComposePopup::m_packItemParent)
        .ref("m_dragObject", &JewelComposePopup::m_dragObject)
        .refs("m_composeItemParents", &JewelComposePopup::m_composeItemParents)
        .ref("m_composeCost", &JewelComposePopup::m_composeCost)
        .ref("m_btnCompose", &JewelComposePopup::m_btnCompose)
        .ref("m_btnClose", &JewelComposePopup::m_btnClose)
        .ref("m_effect", &JewelComposePopup::m_effect);
}

// Registers component types from several jewel headers under their names; a new jewel component
// has to be added here as well.
void registerJewelScreens() {
    engine::ComponentTypes::add<JewelItem>("JewelItem");
    engine::ComponentTypes::add<JewelComposePopup>("JewelComposePopup");
    engine::ComponentTypes::add<JewelInlayItem>("JewelInlayItem");
    engine::ComponentTypes::add<JewelInlayPopup>("JewelInlayPopup");
    engine::ComponentTypes::add<XiLianXiLianPanel>("XiLianXiLianPanel");
    engine::ComponentTypes::add<XiLianChangePanel>("XiLianChangePanel");
    engine::ComponentTypes::add<XiLianPopup>("XiLianPopup");
    engine::ComponentTypes::add<SuitItem>("SuitItem");
    engine::ComponentTypes::add<SuitInfoPopup>("SuitInfoPopup");
    engine::ComponentTypes::add<JewelTransformPopup>("JewelTransformPopup");
    engine::ComponentTypes::add<TokenPopup>("TokenPopup");
    engine::ComponentTypes::add<JewelResonatePopup>("JewelResonatePopup");
    engine::ComponentTypes::add<JewelTransformItem>("JewelTransformItem");
    engine::ComponentTypes::add<JewelTransformSelectPopup>("JewelTransformSelectPopup");
    registerTokenParts();
}

}  // namespace features::jewels
