/*
 * Fills list entries with the data their owners hand over and passes touches and clicks back
 * through stored callbacks. A hero entry builds its card once, and each later setData() puts a new
 * hero on that card before the name, evolution digits and marks are set. A gift row grows by
 * cloning a hidden template item and reuses the clones by index. The drag card is also built on
 * first need, and the drop target is switched on and off together with its collider. Scene parts
 * are held as references that may be empty, so they are checked before use.
 */
#include "features/items/item_list_entries.h"

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "core/const_define.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "features/items/item_card.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_controls.h"
#include "features/items/table_loader_of.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "ui/widgets/card_creater.h"

namespace features::items {

namespace {

// Gives null when the holder, its "Label" child or the label component is missing, so callers test
// the result instead of the steps.
gui::UILabel* childLabel(engine::GameObject* holder) {
    if (holder == nullptr) return nullptr;
    engine::Transform* child = holder->transform().find("Label");
    return child ? child->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

// Counts characters, not bytes, so that names in any script are cut alike.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // The lead byte of a UTF-8 character tells its length: 0x41 takes 1 byte, 0xC3 takes 2,
        // 0xE4 takes 3 and 0xF0 takes 4. If the text ends inside a character, substr() returns the
        // bytes that are left and the loop ends.
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

// ---- the hero entry ----

void ItemListHero::initCardRoot() { makeCard(mHeroId); }

// Does nothing once a card exists, even for another heroId; setData() changes the hero on an
// existing card itself. If creation fails, mCard stays empty and the next call tries again.
void ItemListHero::makeCard(int heroId) {
    if (mCard) return;
    ui::CardBase* card = ui::CardCreater::CreateHeroCard(heroId, false);
    if (card == nullptr) return;
    card->gameObject()->setParent(gameObject(), false);
    card->gameObject()->transform().setLocalPosition({50, -50, 0});
    card->gameObject()->transform().setLocalScale(engine::Vec3::one());
    mCard = card;
}

// Reports -1 until the card exists, even when mHeroId is already set.
int ItemListHero::heroId() const {
    ui::CardBase* card = mCard.get();
    return card ? mHeroId : -1;
}

std::string ItemListHero::CheckNameLength(const std::string& name, bool isEvo) {
    const std::vector<std::string> chars = characters(name);
    // "ABCD" becomes "ABC.." with an evolution but stays whole without one, as the digits need
    // room beside the name. The lower limit of 4 also keeps the three indexes below in range.
    if (chars.size() < (isEvo ? 4u : 5u)) return name;
    return chars[0] + chars[1] + chars[2] + "..";
}

void ItemListHero::setData(const ItemData& data) {
    mHeroId = data.heroId;
    makeCard(mHeroId);
    // Needed for a reused entry, where makeCard() returned early and the card still shows the
    // previous hero.
    if (ui::CardBase* card = mCard.get()) setHeroCardId(*card, mHeroId, false);
    mHeroPos = data.heroPos;
    mSoulValue = data.soulValue;
    setIsEnabled(data.isEnabled);
    OnDrag = data.onDrag;
    OnDragOver = data.onDragOver;
    OnSlide = data.onSlide;
    OnClick = data.onClick;
    // Runs after the card, position, enabled state and callbacks are set, but before the name,
    // level and marks are filled in below.
    if (data.onStarted) data.onStarted(*this, engine::Vec2{0, 0});
    if (engine::GameObject* name = heroName.get()) name->setActive(true);
    auto heroes = loader<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(data.heroId) : nullptr;
    // Without a config record the entry keeps its card and callbacks, but its texts and marks are
    // left as they were.
    if (!hero) return;

    app::PlayerData& player = app::PlayerData::Instance();
    // The hero in team slot 0 is shown under the player's own role name. Position 0 is excluded,
    // so an entry without a position can't match an empty slot that also reads 0.
    const bool leader =
        player.heroTeam && player.heroTeam->getHeroPosAtTeamIndex(0) == mHeroPos && mHeroPos > 0;
    const std::string name = leader ? player.roleName : (mCard ? mCard->CardName() : hero->heroName);
    gui::UILabel* nameLabel = childLabel(heroName.get());
    // Gets the uncut name, because the label's placement depends on the full length; the cut text
    // is set just after.
    if (hero->evolution > 0) showEvolution(hero->evolution, nameLabel, name);
    if (nameLabel) {
        nameLabel->setText(CheckNameLength(name, hero->evolution > 0));
        nameLabel->setColor(core::ConstDefine::GetColor(hero->color));
    }
    if (engine::GameObject* level = heroLevel.get()) {
        level->setActive(true);
        if (gui::UILabel* label = childLabel(level)) label->setText(std::to_string(data.heroLevel));
    }
    if (engine::GameObject* mark = isFight.get()) mark->setActive(data.isFight);
    // The fight mark takes precedence: a hero that is both fighting and locked shows the fight
    // mark alone.
    if (engine::GameObject* mark = isLock.get()) mark->setActive(!data.isFight && data.isLock);
    if (engine::GameObject* mark = isNew.get()) mark->setActive(data.isNew);
}

// Spells the evolution with one sprite per character: 12 gives "txt_+", "txt_1", "txt_2". Slots
// past the last character are hidden, so a reused entry going from 12 to 3 loses its third sprite.
// The name label is then moved to suit the name's length.
void ItemListHero::showEvolution(int evolution, gui::UILabel* nameLabel, const std::string& name) {
    // The parameter hides the member of the same name, hence this->.
    engine::GameObject* row = evolution > 0 ? this->evolution.get() : nullptr;
    if (row != nullptr) {
        row->setActive(true);
        std::vector<std::string> sprites{"txt_+"};
        for (char digit : std::to_string(evolution)) sprites.push_back(std::string("txt_") + digit);
        std::vector<gui::UISprite*> slots = row->getComponentsInChildren<gui::UISprite>(true);
        for (size_t i = 0; i < slots.size(); ++i) {
            slots[i]->gameObject()->setActive(i < sprites.size());
            if (i < sprites.size()) slots[i]->setSpriteName(sprites[i]);
        }
    }
    if (nameLabel == nullptr) return;
    // Names of three or more characters are anchored left and start further left, at -45; shorter
    // ones keep their pivot and sit at -16.
    if (characters(name).size() >= 3) {
        nameLabel->setPivot(gui::Pivot::Left);
        nameLabel->gameObject()->transform().setLocalPosition({-45, -35, 0});
    } else {
        nameLabel->gameObject()->transform().setLocalPosition({-16, -35, 0});
    }
}

void ItemListHero::describe(engine::Fields& f) {
    // The mask is declared in the generic base, which has no describe() of its own, so it is
    // listed here.
    f.ref("mask", &ItemListHero::mask)
        .ref("heroName", &ItemListHero::heroName)
        .ref("heroLevel", &ItemListHero::heroLevel)
        .ref("isLock", &ItemListHero::isLock)
        .ref("isFight", &ItemListHero::isFight)
        .ref("isNew", &ItemListHero::isNew)
        .ref("evolution", &ItemListHero::evolution);
}

// ---- the gift row ----

void ItemListGiftItem::start() {
    if (gui::UIButton* button = _buttonObtain.get()) {
        m_obtain = button->onClicked.subscribe(
            [this] {
                if (_clickObtain) _clickObtain(gameObject());
            },
            this);
    }
    // The template serves as a pattern for AddItem(), which activates each copy itself.
    if (ItemCtrlBase* proto = _itemTemplate.get()) proto->gameObject()->setActive(false);
}

void ItemListGiftItem::setTitleText(const std::string& text) {
    if (gui::UILabel* label = _labelTitle.get()) label->setText(text);
}

void ItemListGiftItem::setNumberText(const std::string& text) {
    if (gui::UILabel* label = _labelNumber.get()) label->setText(text);
}

// NotTake and CanTake differ just in whether the button can be pressed; Take replaces the button
// and the number with the obtained flag.
void ItemListGiftItem::setStatus(GiftStatus status) {
    _status = status;
    gui::UIButton* button = _buttonObtain.get();
    engine::GameObject* flag = _spriteObtainFlag.get();
    gui::UILabel* number = _labelNumber.get();
    switch (status) {
        case GiftStatus::NotTake:
        case GiftStatus::CanTake:
            if (button) {
                button->gameObject()->setActive(true);
                button->setIsEnabled(status == GiftStatus::CanTake);
            }
            if (flag) flag->setActive(false);
            if (number) number->gameObject()->setActive(true);
            break;
        case GiftStatus::Take:
            if (button) button->gameObject()->setActive(false);
            if (flag) flag->setActive(true);
            if (number) number->gameObject()->setActive(false);
            break;
    }
}

// Updates the control at index, or clones the template when the list has none there. A clone is
// appended whatever its index, so indexes must be added in order from 0 for later calls to find
// the right control.
ItemCtrlBase* ItemListGiftItem::AddItem(int index, int itemId, int itemNum, int type,
                                        int /*dayIndex*/, ItemCtrlBaseTips* tips) {
    ItemCtrlBase* control = nullptr;
    if (index >= 0 && static_cast<size_t>(index) < _itemList.size()) {
        control = _itemList[static_cast<size_t>(index)].get();
    } else if (ItemCtrlBase* proto = _itemTemplate.get()) {
        engine::GameObject* protoObject = proto->gameObject();
        engine::GameObject* copy = engine::instantiate(*protoObject, protoObject->parent());
        // Items stand 110 units apart, counted from the template: index 2 lands 220 to its right.
        copy->transform().setLocalPosition(protoObject->transform().localPosition() +
                                           engine::Vec3{110.0f * static_cast<float>(index), 0, 0});
        copy->transform().setLocalScale(engine::Vec3::one());
        copy->setActive(true);
        control = copy->getComponent<ItemCtrlBase>();
        if (control) {
            _itemList.emplace_back(control);
            m_clicks.push_back(gui::UIEventListener::Get(*copy)->subscribeClick(
                [this](engine::GameObject& clicked) {
                    // The callback receives the row's object, not the clicked item's.
                    if (clicked.getComponent<ItemCtrlBase>() && _clickItem) _clickItem(gameObject());
                },
                this));
        }
    }
    if (control == nullptr) return nullptr;
    // A control already showing the same three values is returned untouched; the drag root, scale
    // and tips panel are applied when one of them differs.
    if (control->type() == type && control->itemId() == itemId && control->itemNum() == itemNum) {
        return control;
    }
    control->setType(type);
    control->setItemId(itemId);
    control->setItemNum(itemNum);
    control->setDragRoot(_dragRoot.get());
    control->setItemScale(_scale);
    control->setBundlePanel(tips);
    control->_isShowBundle = true;
    return control;
}

void ItemListGiftItem::describe(engine::Fields& f) {
    f.ref("_dragRoot", &ItemListGiftItem::_dragRoot)
        .ref("_buttonObtain", &ItemListGiftItem::_buttonObtain)
        .ref("_spriteObtainFlag", &ItemListGiftItem::_spriteObtainFlag)
        .ref("_itemTemplate", &ItemListGiftItem::_itemTemplate)
        .ref("_spriteTitleBK", &ItemListGiftItem::_spriteTitleBK)
        .ref("_labelTitle", &ItemListGiftItem::_labelTitle)
        .ref("_labelNumber", &ItemListGiftItem::_labelNumber)
        .value("_scale", &ItemListGiftItem::_scale);
}

// ---- dragging items ----

int ItemDragComponent::itemId() const {
    ItemCard* card = mCard.get();
    return card ? card->ItemId() : -1;
}

// Builds the card once; setItemId() calls this first, so owners need not do so themselves.
void ItemDragComponent::initCard() {
    if (mCard) return;
    ItemCard* card = ItemCard::createItemCard(ItemCard::CardSize::Small);
    if (card == nullptr) return;
    card->gameObject()->setParent(gameObject(), false);
    card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
    card->gameObject()->transform().setLocalScale(engine::Vec3::one());
    mCard = card;
}

void ItemDragComponent::setItemId(int value) {
    initCard();
    if (ItemCard* card = mCard.get()) card->setItemId(value);
}

void ItemDragComponent::describe(engine::Fields& f) {
    DragComponent::describe(f);
    f.value("itemPos", &ItemDragComponent::itemPos);
}

void ItemCollision::start() {
    mCollider = gameObject()->getComponent<engine::BoxCollider>();
    setEnabled(false);
}

// Call it after start(), which looks up the collider and turns the component off; an earlier call
// finds no collider and its component state is overwritten.
void ItemCollision::setEnable(bool value) {
    if (engine::BoxCollider* collider = mCollider.get()) collider->setEnabled(value);
    setEnabled(value);
}

void ItemCollision::describe(engine::Fields&) {}

}  // namespace features::items
