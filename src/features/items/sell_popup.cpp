/*
 * Shows the sellable items as a column of rows, adds up the price of the ticked ones and sells
 * them in one request. The list comes from the opening bundle or from the sell rules, and its rows
 * are created once, in batches. m_btnStatus is the lock between request and answer: while it is
 * false, neither the selection nor the sell button reacts. The sale's answer opens the lock and
 * removes the ticked rows, and the popup closes when none are left.
 */
#include "features/items/sell_popup.h"

#include <algorithm>

#include "assets/loading/pools.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "features/items/item_requests.h"
#include "features/items/sell_rules.h"
#include "gui/button.h"
#include "net/net_services.h"
#include "ui/framework/panel_manager.h"

namespace features::items {

// ---- entries ----

void SellItem::setData(GridPtr grid, int32_t unitPrice, std::function<void(SellItem&)> onSelect) {
    mOnSelect = std::move(onSelect);
    mGrid = std::move(grid);
    if (mGrid) setItem(*mGrid);
    setIsSelect(false);
    // Widened before multiplying: a unit price of 50,000 times 99,999 pieces is 4,999,950,000,
    // more than 32 bits hold. Without a grid the price is 0.
    mItemPrice = static_cast<int64_t>(unitPrice) * (mGrid ? mGrid->props().props_info().props_num() : 0);
}

void SellItem::setIsSelect(bool value) {
    mIsSelect = value;
    if (engine::GameObject* tick = _selectItem.get()) tick->setActive(value);
}

void SellItem::onClick() {
    if (mOnSelect) mOnSelect(*this);
}

void SellItem::describe(engine::Fields& f) {
    PackItemBase::describe(f);
    f.ref("_selectItem", &SellItem::_selectItem);
}

// ---- the screen ----

void SellPopup::bindWidgets() {
    // The template gives the row height through its collider and is then hidden; createItem
    // switches its copies on.
    if (engine::GameObject* proto = _item.get()) {
        if (auto* collider = proto->getComponent<engine::BoxCollider>()) mItemSize = collider->size();
        proto->setActive(false);
    }
}

void SellPopup::bindEvents() {
    onClick(_btnSell.get(), [this] { onSell(); });
    onClick(_btnClose.get(), [this] { onBackKey(); });
    // A cancelled sale opens the lock and keeps the rows and their ticks.
    subscribe(core::MsgID::MULTI_SELL_CANCEL,
              [this](int32_t, const core::BundlePtr&) { m_btnStatus = true; });
    subscribe(core::MsgID::MULTI_SELL, [this](int32_t, const core::BundlePtr&) {
        m_btnStatus = true;
        refreshData();
    });
    // An error answer instead of the sale's would otherwise leave the screen locked.
    subscribe(core::MsgID::ON_SERVER_ERROR,
              [this](int32_t, const core::BundlePtr&) { m_btnStatus = true; });
}

void SellPopup::initialize(const core::BundlePtr& bundle) {
    // A list in the bundle wins, even an empty one; otherwise the sell rules fill mList.
    if (bundle && bundle->contains("SellList")) {
        mList = bundle->getValue<GridList>("SellList");
    } else {
        SellRules::CheckSellItem(0, mList);
    }
}

void SellPopup::refresh() {
    if (!m_made) createItems();
    setItemsPos();
    // The total is added up afresh on each redraw, so it cannot drift from the ticks; rows that no
    // longer exist are skipped.
    int64_t total = 0;
    for (const auto& selected : mSelectItem) {
        if (selected) total += selected->ItemPrice();
    }
    setPrice(total);
}

void SellPopup::createItems() {
    // Set before the early return, so an empty list is not tried again on later redraws.
    m_made = true;
    engine::GameObject* proto = _item.get();
    engine::GameObject* root = _itemRoot.get();
    if (!proto || !root || mList.empty()) return;
    // The bundle carries the list to the later batches, which read their grids from it and not
    // from mList.
    core::BundlePtr props = core::Bundle::create();
    props->setValue("Props", mList);
    engine::Ref<SellPopup> self(this);
    auto first = assets::AsyncInstantiate::CreateGameObject(
        static_cast<int>(mList.size()), kFirstBatch, kPerFrame, *proto, &root->transform(), props,
        [self](const std::vector<engine::GameObject*>& objects, int startIndex, core::BundlePtr b) {
            // The popup may be gone by the time a batch arrives; false reports that.
            if (!self) return false;
            const GridList grids = b->getValue<GridList>("Props");
            for (size_t i = 0; i < objects.size(); ++i) {
                // Batches count from their own start: object 2 of a batch that starts at 8 takes
                // grid 10.
                const size_t index = static_cast<size_t>(startIndex) + i;
                if (index < grids.size()) self->createItem(grids[index], objects[i]);
            }
            self->setItemsPos();
            return true;
        });
    // The first batch is returned directly and filled here; refresh() places its rows right after
    // this call.
    if (first) {
        for (size_t i = 0; i < first->size() && i < mList.size(); ++i) createItem(mList[i], (*first)[i]);
    }
}

SellItem* SellPopup::createItem(const GridPtr& grid, engine::GameObject* object) {
    if (object == nullptr) return nullptr;
    object->setActive(true);
    auto* entry = object->getComponent<SellItem>();
    if (entry == nullptr) return nullptr;
    engine::Ref<SellPopup> self(this);
    // The grid is dereferenced for its price, so it must not be null here, although setData itself
    // accepts null.
    entry->setData(grid, SellRules::CheckPrice(*grid), [self](SellItem& e) {
        if (self) self->onItemSelect(e);
    });
    mItems.emplace_back(entry);
    return entry;
}

// Row i sits i heights below the root: with a height of 120 the rows are at 0, -120 and -240. Run
// again after a sale, it closes the gaps.
void SellPopup::setItemsPos() {
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (SellItem* entry = mItems[i].get()) {
            entry->gameObject()->transform().setLocalPosition(
                {0, -mItemSize.y * static_cast<float>(i), 0});
        }
    }
}

void SellPopup::onItemSelect(SellItem& entry) {
    // The selection must stay as it was sent, because the answer removes whatever is ticked when
    // it arrives.
    if (!m_btnStatus) return;
    entry.setIsSelect(!entry.IsSelect());
    if (entry.IsSelect()) {
        mSelectItem.emplace_back(&entry);
    } else {
        std::erase_if(mSelectItem, [&entry](const engine::Ref<SellItem>& r) { return r.get() == &entry; });
    }
    refresh();
}

void SellPopup::onSell() {
    if (!m_btnStatus) return;
    std::vector<int> positions;
    for (const auto& selected : mSelectItem) {
        if (selected) positions.push_back(selected->Pos());
    }
    if (positions.empty()) return;
    // Locks the screen just when the request was accepted; after a refusal the player can go on at
    // once.
    if (ItemRequests::MultiSell(positions)) m_btnStatus = false;
}

// Removes the sold rows. mList still holds their grids, but m_made keeps refresh() from building
// them again.
void SellPopup::refreshData() {
    for (const auto& selected : mSelectItem) {
        auto it = std::find(mItems.begin(), mItems.end(), selected);
        if (it == mItems.end()) continue;
        engine::destroy((*it)->gameObject());
        mItems.erase(it);
    }
    // Cleared before the redraw, so the total goes back to 0.
    mSelectItem.clear();
    if (mItems.empty()) {
        ui::PanelManager::Instance().ClosePopup(kPath);
        net::netServices().showToast(core::LanguageUtil::Get("Pack_Sell_None"), net::ToastLength::Short);
        return;
    }
    // With five rows or fewer the root is put at a fixed position, whatever offset it had before.
    if (mItems.size() <= 5) {
        if (engine::GameObject* root = _itemRoot.get()) root->transform().setLocalPosition({0, 250, 0});
    }
    refresh();
}

void SellPopup::setPrice(int64_t total) {
    if (gui::UILabel* price = _sellPrice.get()) price->setText(std::to_string(total));
}

// Closes even while a sale is waiting for its answer; the lock does not apply here.
bool SellPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void SellPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_btnSell", &SellPopup::_btnSell)
        .ref("_item", &SellPopup::_item)
        .ref("_itemRoot", &SellPopup::_itemRoot)
        .ref("_sellPrice", &SellPopup::_sellPrice)
        .ref("_btnClose", &SellPopup::_btnClose);
}

}  // namespace features::items
