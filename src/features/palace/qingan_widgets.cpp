/*
 * Fills two views from the special greeting config: a row of gift cells and a column of cards for
 * the gifts a recipient hopes for. The row sorts its own gift list for the chosen recipient and
 * then writes one cell per gift, and the column does the same with the config records. Both keep
 * the objects they have made, fill them again on the next call and hide the surplus, so slot i
 * always stands at position i. Cells hand clicks to a callback and pass presses and drags on to
 * the scrolling object around them.
 */
#include "features/palace/qingan_widgets.h"

#include <algorithm>
#include <optional>

#include "config/db_configs.pb.h"

#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/palace/palace_display.h"
#include "features/palace/qingan_special_config.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::palace {

namespace {

// A config that is not available and an item without a record both give nothing, so callers treat
// either as a gift no recipient hopes for.
std::optional<int> targetOf(int itemId) {
    auto specials =
        config::ProtoManager::Instance().getProto<features::palace::QinganSpecialConfig>();
    auto record = specials ? specials->getGiftData(itemId) : std::nullopt;
    if (!record) return std::nullopt;
    return record->targetId;
}

// An item without a record counts as colour 0, which puts it behind items of any higher colour.
int colourOf(int itemId) {
    auto record = features::items::itemRecordOf(itemId);
    return record ? record->ItemColor : 0;
}

// Highest colour first; the stable sort keeps gifts of equal colour in the order they came in.
void byColour(std::vector<module_props::PBPropsGrid2>& gifts) {
    std::stable_sort(gifts.begin(), gifts.end(), [](const auto& a, const auto& b) {
        return colourOf(a.props().props_info().props_info_id()) >
               colourOf(b.props().props_info().props_info_id());
    });
}

// Returns null when no card can be created, which callers must check. With a null root the card is
// still made, just without a parent.
features::items::ItemCard* smallCard(int itemId, engine::Transform* root, float scale) {
    features::items::ItemCard* card =
        features::items::ItemCard::createItemCard(features::items::ItemCard::CardSize::Small);
    if (!card) return nullptr;
    card->setItemId(itemId);
    engine::Transform& t = card->transform();
    if (root) t.setParent(root, false);
    t.setLocalScale({scale, scale, scale});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 5);
    return card;
}

}  // namespace

// Sorts in three groups: gifts meant for the target, gifts of the first other recipient met in the
// input, then the rest, including gifts without a record. With target 2 and gifts for 3, 1, 2,
// none, 3, the groups are [2], [3, 3] and [1, none]. Colour orders gifts only inside a group, so a
// low-coloured gift for the target still precedes a high-coloured one for somebody else.
std::vector<module_props::PBPropsGrid2> specialGiftSortByTarget(
    const std::vector<module_props::PBPropsGrid2>& gifts, int target) {
    std::vector<module_props::PBPropsGrid2> groups[3];
    std::optional<int> second;
    for (const auto& gift : gifts) {
        const std::optional<int> t = targetOf(gift.props().props_info().props_info_id());
        if (t && *t == target) {
            groups[0].push_back(gift);
        } else if (t && (!second || *t == *second)) {
            // The first recipient other than the target claims the middle group; from then on only
            // gifts for that same recipient join it.
            second = *t;
            groups[1].push_back(gift);
        } else {
            groups[2].push_back(gift);
        }
    }
    std::vector<module_props::PBPropsGrid2> ordered;
    for (auto& group : groups) {
        byColour(group);
        ordered.insert(ordered.end(), group.begin(), group.end());
    }
    return ordered;
}

// ---------------------------------------------------------------- gift cell

void QingAnSpecialGiftItem::describe(engine::Fields& f) {
    using I = QingAnSpecialGiftItem;
    f.ref("_giftName", &I::_giftName)
        .ref("_giftNum", &I::_giftNum)
        .ref("_background", &I::_background)
        .ref("_iconRoot", &I::_iconRoot)
        .ref("_select", &I::_select);
}

void QingAnSpecialGiftItem::ItemId(int id) {
    itemId = id;
    // The card is made once and then reused, so a later call only changes the item it shows.
    if (!mCard) {
        mCard = smallCard(id, _iconRoot.get(), 1);
        if (features::items::ItemCard* card = mCard.get())
            card->transform().setLocalPosition({0, 0, 0});
    }
    features::items::ItemCard* card = mCard.get();
    if (!card) return;
    card->setItemId(id);
    if (gui::UILabel* name = _giftName.get()) name->setText(card->CardName());
}

void QingAnSpecialGiftItem::ItmeNum(int num) {
    itemNum = num;
    gui::UILabel* label = _giftNum.get();
    engine::Transform* holder = label ? label->transform().parent() : nullptr;
    // Hiding the label's parent takes everything under it away too, so a single gift shows no
    // count; the old text stays but is not seen.
    if (holder) holder->gameObject()->setActive(num > 1);
    if (label && num > 1)
        label->setText(core::LanguageUtil::Get("Common_Multiply", {std::to_string(num)}));
}

void QingAnSpecialGiftItem::IsSelect(bool select) {
    isSelect = select;
    if (engine::GameObject* mark = _select.get()) mark->setActive(select);
}

void QingAnSpecialGiftItem::onClick() {
    if (onQingan) onQingan(*this);
}

// Presses and drags are handed to the row's scroll target, so the row can be dragged from on top
// of a cell; without a target they are dropped.
void QingAnSpecialGiftItem::onPress(bool pressed) {
    if (engine::GameObject* go = rowScrollTarget(transform()))
        engine::deliver(*go, engine::Message::press(pressed));
}

void QingAnSpecialGiftItem::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* go = rowScrollTarget(transform()))
        engine::deliver(*go, engine::Message::drag(delta));
}

// ---------------------------------------------------------------- special gift row

void QingAnSpecialBox::describe(engine::Fields& f) {
    f.ref("_specialGiftRoot", &QingAnSpecialBox::_specialGiftRoot)
        .ref("_giftSpecialItem", &QingAnSpecialBox::_giftSpecialItem);
}

void QingAnSpecialBox::awake() {
    if (engine::GameObject* proto = _giftSpecialItem.get()) proto->setActive(false);
}

void QingAnSpecialBox::setSpecialGiftData(int targetId) {
    // Runs before the list is read, so changes it makes to mSpecialGiftData count in this pass.
    if (changeCallback) changeCallback();
    mSpecialGiftData = specialGiftSortByTarget(mSpecialGiftData, targetId);
    engine::GameObject* proto = _giftSpecialItem.get();
    for (size_t i = 0; i < mSpecialGiftData.size(); ++i) {
        QingAnSpecialGiftItem* cell =
            i < mSpecialGiftList.size() ? mSpecialGiftList[i].get() : nullptr;
        if (!cell) {
            if (!proto) break;
            engine::GameObject* go = engine::instantiate(
                *proto, _specialGiftRoot ? _specialGiftRoot->gameObject() : nullptr);
            // Cells stand 122 apart: index 0 at -245, index 2 at -1, index 4 at 243, so five cells
            // lie about evenly around the middle.
            go->transform().setLocalPosition({122.0f * static_cast<float>(i) - 245, 0, 0});
            go->transform().setLocalScale({1, 1, 1});
            go->setName("Gift" + std::to_string(i));
            cell = go->getComponent<QingAnSpecialGiftItem>();
            if (!cell) break;
            // Set only when a cell is made, so clickCallback has to be in place before the first
            // fill.
            cell->onQingan = clickCallback;
            // A slot whose cell is gone gets the new one in place, which keeps list index and
            // position matched.
            if (i < mSpecialGiftList.size())
                mSpecialGiftList[i] = cell;
            else
                mSpecialGiftList.emplace_back(cell);
        }
        // Needed for reused cells too, since a shorter list may have hidden them earlier.
        cell->gameObject()->setActive(true);
        const module_props::PBPropsInfo& info = mSpecialGiftData[i].props().props_info();
        cell->ItemId(info.props_info_id());
        cell->ItmeNum(info.props_num());
        const std::optional<int> t = targetOf(info.props_info_id());
        // The mark shows that the current recipient hopes for this gift; it does not follow
        // clicks.
        cell->IsSelect(t && *t == targetId);
    }
    for (size_t i = mSpecialGiftData.size(); i < mSpecialGiftList.size(); ++i)
        if (QingAnSpecialGiftItem* cell = mSpecialGiftList[i].get())
            cell->gameObject()->setActive(false);
    engine::Transform* root = _specialGiftRoot.get();
    engine::Transform* parent = root ? root->parent() : nullptr;
    // Dragging is on only from the sixth gift, as five fill the row.
    if (auto* drag = parent ? parent->gameObject()->getComponent<ui::UIDragableObject>() : nullptr)
        drag->setEnabled(mSpecialGiftData.size() > 5);
}

// Switches the colliders of the cells made so far, hidden ones included, and leaves their look
// alone.
void QingAnSpecialBox::setButtonEffect(bool active) {
    for (auto& ref : mSpecialGiftList)
        if (QingAnSpecialGiftItem* cell = ref.get())
            if (auto* box = cell->gameObject()->getComponent<engine::BoxCollider>())
                box->setEnabled(active);
}

// ---------------------------------------------------------------- hoped-for gifts

void QingAnSpecialHopeBox::describe(engine::Fields& f) {
    f.ref("_hopeRoot", &QingAnSpecialHopeBox::_hopeRoot);
}

void QingAnSpecialHopeBox::setSpecialHopeData(int targetId) {
    auto specials =
        config::ProtoManager::Instance().getProto<features::palace::QinganSpecialConfig>();
    std::vector<features::palace::QinganSpecialConfig::QinganSpecialData> hoped =
        specials ? specials->getGiftDatasById(targetId)
                 : std::vector<features::palace::QinganSpecialConfig::QinganSpecialData>{};
    std::stable_sort(hoped.begin(), hoped.end(), [](const auto& a, const auto& b) {
        return colourOf(a.itemId) > colourOf(b.itemId);
    });
    // A recipient with another number of hoped-for gifts than the cards made so far gets cards
    // made or hidden to fit, never read past either list.
    for (size_t i = 0; i < hoped.size(); ++i) {
        features::items::ItemCard* card = i < mHopeList.size() ? mHopeList[i].get() : nullptr;
        if (!card) {
            card = smallCard(hoped[i].itemId, _hopeRoot.get(), 0.9f);
            if (!card) break;
            // Cards run downwards 100 apart: 85, -15, -115. The place depends on the index alone,
            // so a reused card needs no move.
            card->transform().setLocalPosition({0, 85 - 100.0f * static_cast<float>(i), 0});
            if (i < mHopeList.size())
                mHopeList[i] = card;
            else
                mHopeList.emplace_back(card);
        }
        card->gameObject()->setActive(true);
        // A reused card may still show the previous recipient's item.
        card->setItemId(hoped[i].itemId);
    }
    for (size_t i = hoped.size(); i < mHopeList.size(); ++i)
        if (features::items::ItemCard* card = mHopeList[i].get())
            card->gameObject()->setActive(false);
}

}  // namespace features::palace
