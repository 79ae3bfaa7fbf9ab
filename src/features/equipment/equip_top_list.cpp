/*
 * Builds a row of four equipment positions from one template object and keeps its selection, item
 * dots and tab dots in step. A refresh stores the slot, the selected index and the dot data; the
 * first one builds the items, later ones update them in place. Each item looks up its worn piece
 * through the current equipment team and then the bag. A click on a filled item goes back to the
 * strip, which moves the selection and tells its listener, while a click on an empty one opens the
 * change popup instead. Position indexes are 1-based throughout, while the item vector is 0-based.
 */
#include "features/equipment/equip_top_list.h"

#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "features/equipment/equip_base.h"
#include "features/equipment/equip_change_popup.h"
#include "features/equipment/equip_team.h"
#include "features/items/item_card.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::equipment {

// ---- items -----------------------------------------------------------------------------------

void TpEquipItem::describe(engine::Fields& f) {
    f.ref("mGoEmptyPos", &TpEquipItem::mGoEmptyPos)
        .ref("mGoSelectIcon", &TpEquipItem::mGoSelectIcon)
        .ref("mGoRedDot", &TpEquipItem::mGoRedDot)
        .ref("mLabelLevel", &TpEquipItem::mLabelLevel);
}

// A position whose only flag is canJl shows no dot here, yet lights the refining tab dot once it
// is selected.
bool TpEquipItem::showsDot(const std::optional<team::EquipPartDots>& data) {
    return data && (data->canWear || data->canUp || data->canEvo);
}

void TpEquipItem::onRefreshData(int teamPos, int index,
                                const std::optional<team::EquipPartDots>& data) {
    mTeamPos = teamPos;
    mIndex = index;
    const EquipTeam* team = currentEquipTeam();
    const int pos = team ? team->getEquipPackPosAtTeamPos(teamPos, index) : -1;
    // Covers both the -1 of a missing entry or team and an entry whose position is 0.
    mPosEmpty = pos < 1;
    ui::setShown(mGoEmptyPos, mPosEmpty);
    // The card is created on the first refresh and reused afterwards; later refreshes only change
    // its item id and visibility.
    if (!mItemCard)
        mItemCard =
            makeEquipCard(*gameObject(), static_cast<int>(items::ItemCard::CardSize::Small), 1);
    items::GridPtr grid = !mPosEmpty && items::PackData::isInstance()
                              ? items::PackData::Instance().GetPropByPos(pos)
                              : nullptr;
    // Without a grid, the item id and level text keep their last values, so itemId() describes the
    // worn piece only while posEmpty() is false.
    if (grid) {
        const module_props::PBPropsInfo& info = grid->props().props_info();
        mItemId = info.props_info_id();
        if (items::ItemCard* card = mItemCard.get()) card->setItemId(mItemId);
        if (gui::UILabel* level = mLabelLevel.get()) level->setText(std::to_string(info.props_param1()));
    }
    if (mItemCard) mItemCard->gameObject()->setActive(!mPosEmpty);
    if (mLabelLevel) mLabelLevel->gameObject()->setActive(!mPosEmpty);
    ui::setShown(mGoRedDot, showsDot(data));
}

void TpEquipItem::setStateSelect(bool value) {
    // A new item starts unselected, so a first call with false returns here and leaves the icon as
    // the template set it.
    if (value == mStateSelect) return;
    mStateSelect = value;
    ui::setShown(mGoSelectIcon, value);
}

// Reapplies the kept state to the icon, without the equality check that makes setStateSelect skip
// an unchanged value.
void TpEquipItem::onChangeState() { ui::setShown(mGoSelectIcon, mStateSelect); }

void TpEquipItem::onClick() {
    // An empty position never reaches OnClickState, so clicking it leaves the strip's selection
    // where it was.
    if (mPosEmpty) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", mTeamPos);
        bundle->setValue("index", mIndex);
        ui::PanelManager::Instance().ShowPopup(EquipChangePopup::kPath, bundle);
        return;
    }
    if (OnClickState) OnClickState(mIndex);
}

// ---- the strip -------------------------------------------------------------------------------

void EquipTopList::describe(engine::Fields& f) {
    f.ref("mTransRoot", &EquipTopList::mTransRoot)
        .ref("mGoEquipItem", &EquipTopList::mGoEquipItem)
        .ref("mGoRedDotUp", &EquipTopList::mGoRedDotUp)
        .ref("mGoRedDotEvo", &EquipTopList::mGoRedDotEvo)
        .ref("mGoRedDotJl", &EquipTopList::mGoRedDotJl);
}

// Gives nullopt both when no dot data was supplied and when the data has no entry for this
// position; callers treat the two alike.
std::optional<team::EquipPartDots> EquipTopList::dataOf(int index) const {
    if (!mDicDatas) return std::nullopt;
    auto it = mDicDatas->find(index);
    return it == mDicDatas->end() ? std::nullopt : std::optional<team::EquipPartDots>(it->second);
}

void EquipTopList::setTabDots(const std::optional<team::EquipPartDots>& data) {
    ui::setShown(mGoRedDotUp, data && data->canUp);
    ui::setShown(mGoRedDotEvo, data && data->canEvo);
    ui::setShown(mGoRedDotJl, data && data->canJl);
}

void EquipTopList::build() {
    if (init) return;
    // Set before the template check, so a strip without a template is not built again on later
    // calls.
    init = true;
    engine::GameObject* proto = mGoEquipItem.get();
    if (!proto) return;
    // The template is active while it is copied and hidden again after the loop, so only the
    // copies remain visible.
    proto->setActive(true);
    engine::Ref<EquipTopList> self(this);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* copy = engine::instantiate(*proto, mTransRoot ? mTransRoot.get() : gameObject());
        TpEquipItem* item = copy ? copy->getComponent<TpEquipItem>() : nullptr;
        if (!item) continue;
        copy->setName("Item" + std::to_string(i + 1));
        copy->transform().setLocalScale({1, 1, 1});
        // With a spacing of 130 the four copies sit at x = 0, 130, 260 and 390.
        copy->transform().setLocalPosition({mDistance * static_cast<float>(i), 0, 0});
        item->onRefreshData(mTeamPos, i + 1, dataOf(i + 1));
        item->OnClickState = [self](int index) {
            if (self) self->onSelectIndex(index);
        };
        mEquipItems.emplace_back(item);
    }
    setTabDots(dataOf(mCurIndex));
    if (mCurIndex >= 1 && static_cast<std::size_t>(mCurIndex) <= mEquipItems.size())
        if (TpEquipItem* item = mEquipItems[static_cast<std::size_t>(mCurIndex - 1)].get()) item->setStateSelect(true);
    proto->setActive(false);
}

void EquipTopList::onRefreshData(int teamPos, int index, Datas datas) {
    mTeamPos = teamPos;
    mCurIndex = index;
    mDicDatas = std::move(datas);
    // The fields above must be stored first, because build() reads them for the items, the
    // selection and the tab dots; nothing is left to update after it.
    if (!init) {
        build();
        return;
    }
    for (std::size_t i = 0; i < mEquipItems.size(); ++i)
        if (TpEquipItem* item = mEquipItems[i].get()) {
            item->onRefreshData(teamPos, static_cast<int>(i) + 1, dataOf(static_cast<int>(i) + 1));
            item->setStateSelect(static_cast<int>(i) + 1 == mCurIndex);
        }
    // Without an entry for the selected position the tab dots stay as they were, whereas
    // onSelectIndex hides them in that case.
    if (std::optional<team::EquipPartDots> data = dataOf(mCurIndex)) setTabDots(data);
}

void EquipTopList::onSelectIndex(int index) {
    build();
    // Selecting the current position again does not call SelectItem.
    if (index == mCurIndex) return;
    auto itemAt = [this](int i) -> TpEquipItem* {
        return i >= 1 && static_cast<std::size_t>(i) <= mEquipItems.size() ? mEquipItems[static_cast<std::size_t>(i - 1)].get()
                                                                          : nullptr;
    };
    if (TpEquipItem* old = itemAt(mCurIndex)) old->setStateSelect(false);
    if (TpEquipItem* now = itemAt(index)) now->setStateSelect(true);
    // Updated before the callback, so a listener that reads currentIndex() already gets the new
    // position.
    mCurIndex = index;
    if (SelectItem) SelectItem(index);
    // Looked up after the callback, so dot data that a listener replaces through onRefreshData is
    // what the tabs show.
    setTabDots(dataOf(index));
}

}  // namespace features::equipment
