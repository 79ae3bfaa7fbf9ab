/*
 * Fills the smithy's list entries and the item-list slots with small cards. A smithy entry is set
 * up from a hero, an equipment grid or a soul grid; the caller's type number then decides the
 * smithy operation, the id it reports and the tip registered on its root. Selection is a flag plus
 * a short tick animation, and clicks go to the owner's callback together with the operation. The
 * slot works differently: it makes one card, keeps it, and hides it while the slot is empty.
 */
#include "features/items/selectable_item.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/soul_config.h"
#include "features/items/item_card.h"
#include "features/items/items_services.h"
#include "features/items/table_loader_of.h"
#include "gui/tweens.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

// ---- the smithy entry ----

void SelectableItem::ChangeState() {
    engine::GameObject* tick = _selectIcon.get();
    if (tick == nullptr) return;
    // A tick hidden by an earlier deselection must be active again, or the animation would not be
    // seen.
    if (!tick->activeSelf()) tick->setActive(true);
    // Starts from the opposite end of the new state: selecting grows the tick from 0 to 1,
    // deselecting shrinks it from 1 to 0.
    tick->transform().setLocalScale(mSelected ? engine::Vec3::zero() : engine::Vec3::one());
    auto* tween = gui::TweenScale::Begin(*tick, kTickDuration,
                                         mSelected ? engine::Vec3::one() : engine::Vec3::zero());
    if (tween == nullptr) return;
    // Drops the finish handler of an earlier run, so handlers do not pile up on a tween that is
    // used again.
    tween->onFinished.clear();
    engine::Ref<SelectableItem> self(this);
    tween->onFinished.addOneShot([self] {
        SelectableItem* entry = self.get();
        // The flag is read when the tween ends, not when it starts: an entry selected again in the
        // meantime keeps its tick.
        if (entry && !entry->mSelected) {
            if (engine::GameObject* icon = entry->_selectIcon.get()) icon->setActive(false);
        }
    });
}

void SelectableItem::InitState(bool selected) {
    // An unselected entry hides its tick without animation, so a freshly filled list does not show
    // shrinking ticks; a selected one pops in.
    if (!selected) {
        mSelected = false;
        if (engine::GameObject* tick = _selectIcon.get()) tick->setActive(false);
        return;
    }
    mSelected = true;
    ChangeState();
}

void SelectableItem::setSelected(bool value) {
    mSelected = value;
    ChangeState();
}

void SelectableItem::AddIconTransform(ui::CardBase& card) {
    engine::GameObject* go = card.gameObject();
    // Without a _parentRoot the card hangs on the entry itself. Position and scale are reset after
    // the change of parent, so they count relative to the new one.
    go->setParent(_parentRoot ? _parentRoot.get() : gameObject(), false);
    go->transform().setLocalPosition(engine::Vec3::zero());
    go->transform().setLocalScale(engine::Vec3::one());
    ui::UIWidgetDepthFixer::setBaseDepth(*go, kCardDepth);
}

void SelectableItem::showName(const ui::CardBase& card) {
    if (gui::UILabel* name = _equipName.get()) {
        name->setText(card.CardName());
        name->setColor(core::ConstDefine::GetColor(card.CardColor()));
    }
}

// Callers may pass -1 for a soul without a record; the line is then left empty.
void SelectableItem::showAptitude(int heroId) {
    gui::UILabel* label = _aptitude.get();
    if (label == nullptr) return;
    auto heroes = loader<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    // Without the hero's record the line keeps no stale number.
    label->setText(hero ? core::LanguageUtil::Get("PartnerPopup_SmithZiZhi",
                                                  {std::to_string(hero->aptitude)})
                        : std::string());
}

void SelectableItem::registerTip(int kind) {
    mTipKind = kind;
    const auto& registerTipEvent = itemsServices().registerTipEvent;
    engine::GameObject* root = _parentRoot ? _parentRoot.get() : gameObject();
    if (!registerTipEvent || kind < 0) return;
    engine::Ref<SelectableItem> self(this);
    // The id is worked out when the tip asks for it, so it follows later changes of the entry. Pet
    // tips get the pack position, the other kinds get cardID, and a destroyed entry answers -1.
    auto id = [self, kind] {
        SelectableItem* entry = self.get();
        if (entry == nullptr) return -1;
        return kind == kPetTip ? entry->mPropPos : entry->cardID;
    };
    registerTipEvent(root, id, kind);
}

void SelectableItem::SetHeroData(const module_hero::PBHero& hero, int type) {
    if (gui::UILabel* num = _Num.get()) num->setText(std::to_string(hero.base_info().hero_level()));
    if (ui::CardBase* old = mCard.get()) engine::destroyNow(old->gameObject());
    mCard = ui::CardCreater::CreateHeroCard(hero.base_info().hero_id(), false);
    cardID = hero.base_info().hero_id();
    mPropPos = hero.pack_pos();
    // Types 1 and 2 share one operation, as do 5 and 6; the number still matters for the tip
    // below. A type not listed leaves mPackType as it was.
    if (type == 1 || type == 2) mPackType = SmithType::MeltHero;
    if (type == 5 || type == 6) mPackType = SmithType::MeltPet;
    if (type == 3) mPackType = SmithType::Rebirth;
    if (ui::CardBase* card = mCard.get()) {
        showName(*card);
        AddIconTransform(*card);
    }
    showAptitude(cardID);
    // Type 5 gets the pet tip and type 2 the hero tip. Type 6, for example, is MeltPet like 5 but
    // registers no tip.
    registerTip(type == 5 ? kPetTip : type == 2 ? kHeroTip : -1);
}

// Replaces the entry's card and returns the new one still unplaced: the caller has to put it under
// the root with AddIconTransform. Null means that no card could be made, and mCard is then empty
// too.
ItemCard* SelectableItem::itemCardOf(const module_props::PBPropsGrid2& grid, bool soul) {
    if (ui::CardBase* old = mCard.get()) engine::destroyNow(old->gameObject());
    mCard = nullptr;
    ItemCard* card = ItemCard::createItemCard(ItemCard::CardSize::Small);
    if (card == nullptr) return nullptr;
    card->setIsSoul(soul);
    // These entries show the grid's props_id, as the smithy's own lists give it.
    card->setItemId(grid.props().props_info().props_id());
    mCard = card;
    return card;
}

void SelectableItem::InitEquipData(const module_props::PBPropsGrid2* grid, int type) {
    // A null grid leaves the entry exactly as it was, old card included.
    if (grid == nullptr) return;
    ItemCard* card = itemCardOf(*grid, false);
    // Falls back to the grid's own id, so the entry can still be identified when its card could
    // not be made.
    cardID = card ? card->ItemId() : grid->props().props_info().props_id();
    mPropPos = grid->pos();
    if (type == 1 || type == 2) mPackType = SmithType::MeltSoul;
    if (type == 4) mPackType = SmithType::MeltGem;
    if (card) {
        showName(*card);
        AddIconTransform(*card);
    }
    // Equipment and gems have no aptitude, so the whole line is hidden, not just emptied.
    if (gui::UILabel* aptitude = _aptitude.get()) aptitude->gameObject()->setActive(false);
    if (gui::UILabel* num = _Num.get()) {
        num->setText(std::to_string(grid->props().props_info().props_num()));
    }
    registerTip(kItemTip);
}

void SelectableItem::InitSoulData(const module_props::PBPropsGrid2* grid, int type) {
    if (grid == nullptr) return;
    ItemCard* card = itemCardOf(*grid, true);
    mPropPos = grid->pos();
    auto souls = loader<app::hero_data::SoulConfig>();
    // The soul record is looked up by props_info_id, while the card above was given props_id; the
    // two must not be swapped.
    auto soul = souls ? souls->getRecord(grid->props().props_info().props_info_id()) : nullptr;
    const int heroId = soul ? soul->heroid() : -1;
    showAptitude(heroId);
    // Here the type numbers equal the enum values, 1 for MeltSoul and 6 for MeltPetSoul, hence the
    // cast. cardID becomes the soul's hero, so getItemId() returns a hero id for these entries, or
    // -1 without a record.
    if (type == 1 || type == 6) {
        mPackType = static_cast<SmithType>(type);
        cardID = heroId;
        registerTip(kHeroTip);
    } else if (type == 4) {
        // A soul listed for the gem operation reports its item id and shows the item tip, unlike
        // the soul operations above.
        mPackType = SmithType::MeltGem;
        cardID = card ? card->ItemId() : -1;
        registerTip(kItemTip);
    }
    if (card) {
        showName(*card);
        AddIconTransform(*card);
    }
    if (gui::UILabel* num = _Num.get()) {
        num->setText(std::to_string(grid->props().props_info().props_num()));
    }
}

void SelectableItem::onClick() {
    if (mClick) mClick(mPackType, *this);
}

void SelectableItem::onPress(bool pressed) {
    // Presses and drags are passed on to _dragObject, so a drag that begins on an entry still
    // reaches it.
    if (engine::GameObject* target = _dragObject.get()) {
        engine::deliver(*target, engine::Message::press(pressed));
    }
}

void SelectableItem::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* target = _dragObject.get()) {
        engine::deliver(*target, engine::Message::drag(delta));
    }
}

void SelectableItem::describe(engine::Fields& f) {
    f.ref("_equipName", &SelectableItem::_equipName)
        .ref("_statValue", &SelectableItem::_statValue)
        .ref("_selectIcon", &SelectableItem::_selectIcon)
        .ref("_dragObject", &SelectableItem::_dragObject)
        .ref("_Num", &SelectableItem::_Num)
        .ref("_aptitude", &SelectableItem::_aptitude)
        .ref("_parentRoot", &SelectableItem::_parentRoot);
}

// ---- the item-list slot ----

void ItemResolve::setData(const ItemData& data) {
    mItemId = data.itemId;
    mItemPos = data.itemPos;
    OnDrag = data.onDrag;
    OnDragOver = data.onDragOver;
    setIsEnabled(mItemId != 0);
    // The card is made on first use and kept; later calls just give it another id.
    if (!mCard) {
        if (ItemCard* card = ItemCard::createItemCard(ItemCard::CardSize::Small)) {
            card->gameObject()->setParent(gameObject(), false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            mCard = card;
        }
    }
    ShowItem(true);
    if (ItemCard* card = mCard.get()) card->setItemId(mItemId);
}

// Empties the slot but keeps its card, hidden, for the next setData. The callbacks are dropped so
// that an empty slot holds on to nothing of its former owner.
void ItemResolve::ClearItem() {
    OnDrag = nullptr;
    OnDragOver = nullptr;
    mItemId = 0;
    mItemPos = 0;
    setIsEnabled(false);
    ShowItem(false);
}

// Card and empty-slot art are opposites: showing one hides the other.
void ItemResolve::ShowItem(bool visible) {
    if (ItemCard* card = mCard.get()) card->gameObject()->setActive(visible);
    if (engine::GameObject* bg = _background.get()) bg->setActive(!visible);
    if (engine::GameObject* frame = _frame.get()) frame->setActive(!visible);
}

int ItemResolve::ItemColor() const {
    // The id is checked first because a cleared slot still has its card, which may carry the
    // colour of the previous item.
    if (mItemId == 0) return 0;
    ItemCard* card = mCard.get();
    return card ? card->CardColor() : 0;
}

void ItemResolve::describe(engine::Fields& f) {
    f.ref("mask", &ItemResolve::mask)
        .ref("_background", &ItemResolve::_background)
        .ref("_frame", &ItemResolve::_frame);
}

}  // namespace features::items
