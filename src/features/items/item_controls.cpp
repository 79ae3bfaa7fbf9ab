/*
 * Draws items, heroes and souls as cards with name, count and colour, and lays rewards out in a
 * strip that can be stepped sideways. An item control holds an id and a type; changing either one
 * marks its card stale, and the card is rebuilt as soon as both are set. The tips node is such a
 * control with a description box that grows with its text. The reward strip clones a template
 * control for each reward, fills it through the same setters and receives the presses and drags
 * made on it. Tips are registered through a hook in the shared item services.
 */
#include "features/items/item_controls.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/soul_config.h"
#include "features/items/item_amount_text.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/table_loader_of.h"
#include "gui/button.h"
#include "gui/tweens.h"
#include "net/net_services.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/drag_component.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

namespace {

// The kind handed to registerTipEvent next to the id getter: it tells whether the id belongs to an
// item or to a hero.
constexpr int kTipItem = 0;
constexpr int kTipHero = 1;
constexpr int kDetailBack = 1;  // the detail popup's back button

void placeCard(ui::CardBase& card, engine::GameObject& parent, engine::Vec3 position,
               engine::Vec3 scale) {
    // The card is parented first because position and scale are local values, measured against the
    // new parent.
    engine::GameObject* object = card.gameObject();
    object->setParent(&parent, false);
    object->transform().setLocalPosition(position);
    object->transform().setLocalScale(scale);
}

}  // namespace

// ---- the item control ----

void ItemCtrlBase::setItemId(int value) {
    // Only a different id makes the card stale; setting the same id again refreshes the name and
    // keeps the card.
    if (value != _itemId) _isInit = false;
    _itemId = value;
    showCard();
}

void ItemCtrlBase::setType(int value) {
    if (value != _type) _isInit = false;
    _type = value;
    if (engine::GameObject* mark = _soul.get()) mark->setActive(false);
    showCard();
}

void ItemCtrlBase::showCard() {
    // An id or type of -1 means not set yet. The two setters may therefore come in either order,
    // and the card waits until both values are known.
    if (_itemId == -1 || _type == -1) return;
    if (!_isInit) CreateItem();
    if (gui::UILabel* name = _labelName.get()) name->setText(getItemName());
}

void ItemCtrlBase::setItemNum(int value) {
    _itemNum = value;
    engine::GameObject* holder = _number.get();
    // A count of 1 or less hides the number holder and leaves the label's text alone; 2 shows the
    // holder and writes the number after an "x".
    if (value > 1) {
        if (holder) holder->setActive(true);
        if (gui::UILabel* label = _laberNumber.get()) {
            label->setText(core::LanguageUtil::formatComposite(
                "x{0}", {core::LanguageUtil::CompressNumber(value)}));
        }
    } else if (holder) {
        holder->setActive(false);
    }
}

void ItemCtrlBase::setIsUseItemColor(bool value) {
    _isUseItemColor = value;
    if (gui::UILabel* name = _labelName.get()) name->setColor(getItemColor());
}

void ItemCtrlBase::setIsGray(bool value) {
    _isGray = value;
    // The flag is stored as well as applied, since CreateItem reads it again for the next card.
    // The scale below is kept for the same reason.
    if (ui::CardBase* card = _baseCard.get()) card->contentSaturation = value;
}

void ItemCtrlBase::setItemScale(engine::Vec3 scale) {
    _scale = scale;
    if (ui::CardBase* card = _baseCard.get()) card->gameObject()->transform().setLocalScale(scale);
}

ItemCtrlBaseTips* ItemCtrlBase::bubble() const {
    return _bubble.get();
}

void ItemCtrlBase::setBundlePanel(ItemCtrlBaseTips* npcBubble) {
    _bubble = npcBubble;
}

void ItemCtrlBase::setBundleTipsMinMaxXPos(int minLeft, int maxRight) {
    // The limits live on the tips node, so this call has no effect until the control has a bubble,
    // from setBundlePanel or from a press.
    if (ItemCtrlBaseTips* tips = _bubble.get()) {
        tips->_minLeft = minLeft;
        tips->_maxRight = maxRight;
    }
}

std::string ItemCtrlBase::getItemName() const {
    if (isHero()) {
        auto hero = app::hero_data::heroTableRow(_itemId);
        return hero ? hero->heroname() : std::string();
    }
    // An id the item table lacks yields the common item's name here, and an empty string only when
    // no record is found at all. Colour and description look items up the same way.
    auto item = itemRecordOf(_itemId);
    return item ? item->ItemName : std::string();
}

engine::Color ItemCtrlBase::getItemColor() const {
    if (isHero()) {
        auto hero = app::hero_data::heroTableRow(_itemId);
        return hero ? core::ConstDefine::GetColor(hero->color()) : engine::Color::white();
    }
    auto item = itemRecordOf(_itemId);
    return item ? core::ConstDefine::GetColor(item->ItemColor) : engine::Color::white();
}

std::string ItemCtrlBase::getItemDescription() const {
    if (isHero()) {
        auto hero = app::hero_data::heroTableRow(_itemId);
        auto orientations = loader<app::hero_data::HeroOrientationConfig>();
        // A hero's text takes two lookups, from the hero row to its orientation id and from there
        // to the orientation record. If any link is missing the description is empty.
        auto orientation =
            hero && orientations ? orientations->getRecord(hero->orientationid()) : nullptr;
        return orientation ? orientation->orientationdetail() : std::string();
    }
    auto item = itemRecordOf(_itemId);
    return item ? item->ItemDescription() : std::string();
}

void ItemCtrlBase::showDetialPopup() {
    core::BundlePtr bundle = core::Bundle::create();
    if (_type == kSoulType || _type == kHeroType) {
        int heroId = _itemId;
        if (_type == kSoulType) {
            auto souls = loader<app::hero_data::SoulConfig>();
            // The control holds a soul id here, while the hero popup needs a hero id, so the soul
            // table translates it. Without a soul record the error is logged and no popup opens.
            auto soul = souls ? souls->getRecord(_itemId) : nullptr;
            if (!soul) {
                engine::Log::error("not found soul ID:" + std::to_string(_itemId));
                return;
            }
            heroId = soul->heroid();
        }
        bundle->setValue("heroId", heroId);
        bundle->setValue("btntype", kDetailBack);
        net::netServices().showPopup("panels/HeroDetailInfoPopup", bundle);
        return;
    }
    bundle->setValue("itemId", _itemId);
    bundle->setValue("type", _type);
    bundle->setValue("number", _itemNum);
    net::netServices().showPopup("panels/CheckDetailPopup", bundle);
}

void ItemCtrlBase::CreateItem() {
    if (ui::CardBase* old = _baseCard.get()) engine::destroyNow(old->gameObject());
    // Cleared before the new card is made, so that a failed creation leaves the control with no
    // card instead of a reference to the destroyed one.
    _baseCard = nullptr;
    ui::CardBase* card = nullptr;
    if (isHero()) {
        card = ui::CardCreater::CreateHeroCard(_itemId, false, _isGray);
    } else if (ItemCard* item = ItemCard::createItemCard(ItemCard::CardSize::Small)) {
        item->contentSaturation = _isGray;
        item->setItemId(_itemId);
        item->setIsSoul(_type == kSoulType);
        card = item;
    }
    engine::GameObject* place = _objItem.get();
    if (card != nullptr) {
        _baseCard = card;
        // The card becomes a sibling of the placeholder and takes over its local position. Without
        // a placeholder it goes under the control itself, at zero.
        engine::GameObject* parent = place ? place->parent() : gameObject();
        placeCard(*card, parent ? *parent : *gameObject(),
                  place ? place->transform().localPosition() : engine::Vec3::zero(), _scale);
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardBaseDepth);
    }
    if (_isShowBundle) {
        if (const auto& registerTip = itemsServices().registerTipEvent) {
            engine::Ref<ItemCtrlBase> self(this);
            // The id is read when the tip asks for it, and a control that is gone answers -1. The
            // kind is fixed at registration, but a change of type rebuilds the card and so
            // registers again. _isShowBundle has to be set before the card is created, or this
            // step is skipped.
            registerTip(
                gameObject(), [self] { return self ? self->_itemId : -1; },
                isHero() ? kTipHero : kTipItem);
        }
    }
    if (engine::GameObject* mark = _soul.get()) mark->setActive(false);
    // Set even when no card could be made, so a failed creation is not repeated on every refresh
    // but only after the id or type changes.
    _isInit = true;
}

void ItemCtrlBase::onPress(bool pressed) {
    // Presses are passed on to the drag root before the tip check, so a control inside a strip
    // still reports them when it shows no tips.
    if (engine::GameObject* root = _dragRoot.get()) {
        engine::deliver(*root, engine::Message::press(pressed));
    }
    if (!_isShowBundle) return;
    // The shared tips node is made once and only recorded here; the press tip itself comes
    // from the tip manager.
    ItemsServices& services = itemsServices();
    if (!_bubble && !services.tipsNode) {
        engine::GameObject* parent = gameObject()->parent();
        if (engine::GameObject* node = engine::Templates::instantiate(kTipsTemplate, parent)) {
            node->transform().setLocalPosition(engine::Vec3::zero());
            node->transform().setLocalScale(engine::Vec3::one());
            services.tipsNode = node;
        }
    }
    // A bubble assigned beforehand is kept; otherwise the control adopts the one on the shared
    // node, whichever control caused that node to be made.
    if (!_bubble && services.tipsNode) {
        _bubble = services.tipsNode->getComponent<ItemCtrlBaseTips>();
    }
}

void ItemCtrlBase::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* root = _dragRoot.get()) {
        engine::deliver(*root, engine::Message::drag(delta));
    }
}

void ItemCtrlBase::onDestroy() {
    // The card may hang under the placeholder's parent, outside this control's own object, so it
    // is destroyed here explicitly.
    if (ui::CardBase* card = _baseCard.get()) engine::destroyNow(card->gameObject());
    _baseCard = nullptr;
}

void ItemCtrlBase::describe(engine::Fields& f) {
    f.ref("_labelName", &ItemCtrlBase::_labelName)
        .ref("_laberNumber", &ItemCtrlBase::_laberNumber)
        .ref("_number", &ItemCtrlBase::_number)
        .ref("_objItem", &ItemCtrlBase::_objItem)
        .ref("_soul", &ItemCtrlBase::_soul)
        .value("_isShowBundle", &ItemCtrlBase::_isShowBundle);
}

// ---- the tips node ----

void ItemCtrlBaseTips::setItemID(int id, int itemType) {
    setItemScale(_defaultScale);
    setType(itemType);
    setItemId(id);
    setIsUseItemColor(true);
    gui::UIWidget* box = _background.get();
    gui::UILabel* desc = _textDesc.get();
    // Both heights are read before the new text is set, because only the difference between old
    // and new text is added to the box. With a box of 100, an old text of 20 and a new one of 52,
    // the box becomes 132; going back to the first text subtracts 32 and gives 100 again. Reading
    // them afresh on each call keeps the growth from adding up.
    if (box) _CachedBackgroundHeight = box->height();
    if (desc) _CachedDescHeight = desc->printedSize().y;
    if (desc) desc->setText(getItemDescription());
    if (gui::UILabel* level = _textLevel.get()) level->gameObject()->setActive(false);
    if (box && desc) {
        const float grown = desc->printedSize().y - _CachedDescHeight;
        box->setHeight(_CachedBackgroundHeight + static_cast<int>(std::lround(grown)));
    }
}

void ItemCtrlBaseTips::describe(engine::Fields& f) {
    // The tips node is also an item control, so the base fields are described along with its own.
    ItemCtrlBase::describe(f);
    f.ref("_background", &ItemCtrlBaseTips::_background)
        .ref("_line", &ItemCtrlBaseTips::_line)
        .ref("_tops", &ItemCtrlBaseTips::_tops)
        .ref("_bottoms", &ItemCtrlBaseTips::_bottoms)
        .ref("_textLevel", &ItemCtrlBaseTips::_textLevel)
        .ref("_textDesc", &ItemCtrlBaseTips::_textDesc)
        .value("_minLeft", &ItemCtrlBaseTips::_minLeft)
        .value("_maxRight", &ItemCtrlBaseTips::_maxRight);
}

// ---- props icons ----

void ItemIcon::SetPropsInfo(const module_props::PBPropsInfo& prop) {
    ui::CardBase* card =
        ui::CardCreater::CreateCard(prop.props_id(), prop.props_info_id(), prop.props_type());
    // Without a card the icon stays as it was: id, labels and tip are not touched.
    if (card == nullptr) return;
    m_card = card;
    id = prop.props_info_id();
    if (const auto& registerTip = itemsServices().registerTipEvent) {
        // The id is copied into the getter, so the tip does not depend on this icon still existing
        // when it asks.
        const int shown = id;
        registerTip(gameObject(), [shown] { return shown; }, kTipItem);
    }
    if (gui::UILabel* label = _label.get()) label->setText(card->CardName());
    if (gui::UILabel* count = _labelNum.get()) {
        count->setText(core::LanguageUtil::Get("Common_Num", {tenThousandAmount(prop.props_num())}));
    }
    placeCard(*card, *gameObject(), engine::Vec3::zero(), engine::Vec3::one());
}

void ItemIcon::describe(engine::Fields& f) {
    f.ref("_label", &ItemIcon::_label).ref("_labelNum", &ItemIcon::_labelNum);
}

void DropItemIcon::SetPropsInfo(const module_props::PBPropsInfo& prop, int& items, int& silvers) {
    // Both results are reset first, so values left from an earlier drop cannot leak into the
    // caller's totals. They are filled in even when no card can be made.
    items = 0;
    silvers = 0;
    gameObject()->setActive(true);
    ui::CardBase* card =
        ui::CardCreater::CreateCard(prop.props_id(), prop.props_info_id(), prop.props_type());
    // A numerical drop counts as one item whatever its amount, and its amount is reported as
    // silver only for id 2. So 500 of id 2 gives items 1 and silvers 500, while a drop of another
    // type with amount 3 gives items 3 and silvers 0.
    if (prop.props_type() == module_props::DROP_TYPE_NUMERICAL) {
        if (prop.props_id() == 2) silvers = prop.props_num();  // NUMERICAL_SILVER
        items = 1;
    } else {
        items = prop.props_num();
    }
    engine::Log::warning("drop amount : " + std::to_string(prop.props_num()));
    if (gui::UILabel* label = _label.get()) {
        label->setText(
            core::LanguageUtil::Get("Common_Multiply", {std::to_string(prop.props_num())}));
    }
    if (card) placeCard(*card, *gameObject(), engine::Vec3::zero(), engine::Vec3::one());
}

void DropItemIcon::describe(engine::Fields& f) {
    f.ref("num", &DropItemIcon::num).ref("_label", &DropItemIcon::_label);
}

// ---- the reward strip ----

void RewardCtrl::start() {
    for (gui::UIButton* button : {_buttonPre.get(), _buttonNext.get()}) {
        if (button == nullptr) continue;
        engine::Ref<gui::UIButton> which(button);
        engine::Ref<RewardCtrl> self(this);
        // Both buttons share one handler, which passes on the clicked button's object so that
        // onMoveItem can tell the direction. The references are checked first, as either object
        // may be gone by then.
        m_subs += button->onClicked.subscribe(
            [self, which] {
                if (self && which) self->onMoveItem(which->gameObject());
            },
            this);
    }
}

int RewardCtrl::getStartX(int num) const {
    switch (_sortType) {
        case ItemListSortType::Left: return -200;
        // The centred row starts 65 further left for each added entry: one entry starts at 0,
        // three start at -130. The left and right starts do not depend on the count.
        case ItemListSortType::Center: return 65 - 65 * num;
        case ItemListSortType::Right: return 200;
        default: return 0;
    }
}

void RewardCtrl::createItemList(const std::vector<module_props::PBPropsInfo>& propsList) {
    engine::GameObject* original = _itemPerfab.get();
    // An empty list changes nothing: the template stays as it is and the step buttons are not
    // updated.
    if (propsList.empty() || original == nullptr) return;
    const int count = static_cast<int>(propsList.size());
    const int startX = getStartX(count);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::instantiate(*original, original->parent());
        copy->transform().setLocalScale(engine::Vec3::one());
        // Entries run to the right from the start position at a fixed spacing, so entry 2 lies two
        // spacings from entry 0.
        copy->transform().setLocalPosition(
            engine::Vec3{static_cast<float>(startX + _itemPerfabWith * i), 0, 0});
        auto* control = copy->getComponent<ItemCtrlBase>();
        if (control == nullptr) continue;
        const module_props::PBPropsInfo& prop = propsList[i];
        control->setBundlePanel(_itemTipPerfab.get());
        // Has to precede setType and setItemId, because the card is created inside them and the
        // tip is registered during that creation.
        control->_isShowBundle = true;
        control->setDragRoot(gameObject());
        control->setType(prop.props_type());
        control->setItemId(prop.props_info_id());
        control->setItemNum(prop.props_num());
        // Comes after the type and id, since the colour is looked up from them at the moment of
        // this call.
        control->setIsUseItemColor(true);
        copy->setActive(true);
        m_items.emplace_back(control);
    }
    // Hidden only after the loop; the copies were switched on one by one, so they do not depend on
    // the template's own state.
    original->setActive(false);
    setMoveState(count);
}

void RewardCtrl::setMoveState(int num) {
    gui::UIButton* pre = _buttonPre.get();
    gui::UIButton* next = _buttonNext.get();
    // Up to four entries need no stepping, so dragging is disabled and both buttons are hidden.
    if (num < 5) {
        if (engine::GameObject* panel = _panel.get()) {
            if (auto* drag = panel->getComponent<ui::DragComponent>()) drag->setEnabled(false);
        }
        if (pre) pre->gameObject()->setActive(false);
        if (next) next->gameObject()->setActive(false);
        return;
    }
    if (pre) pre->gameObject()->setActive(true);
    if (next) next->gameObject()->setActive(true);
    // The last cursor position that still has four entries from there on: with 7 entries the
    // cursor runs from 0 to 3.
    m_maxStep = num - 4;
}

void RewardCtrl::onMoveItem(engine::GameObject* go) {
    // Clicks are ignored while a step is still sliding. The target is computed from the content's
    // current position, so a click in mid-slide would start from a half-moved place and lose the
    // alignment with the entries.
    if (!m_isCanClick || go == nullptr) return;
    gui::UIButton* pre = _buttonPre.get();
    gui::UIButton* next = _buttonNext.get();
    int step = 0;
    if (pre && go == pre->gameObject()) {
        if (m_cursor == 0) return;
        step = -1;
    } else if (next && go == next->gameObject()) {
        if (m_cursor == m_maxStep) return;
        step = 1;
    } else {
        return;
    }
    engine::GameObject* content = _dragRoot.get();
    // Checked before the cursor moves, so that the cursor does not advance when there is no
    // content to shift.
    if (content == nullptr) return;
    m_cursor += step;
    m_isCanClick = false;
    engine::Vec3 target = content->transform().localPosition();
    // The content moves against the step: the next button shifts it one spacing to the left, the
    // previous button one to the right.
    target.x -= static_cast<float>(_itemPerfabWith * step);
    gui::TweenPosition* tween = gui::TweenPosition::Begin(*content, kStepSeconds, target);
    engine::Ref<RewardCtrl> self(this);
    // Without a tween no finish event would arrive, so clicking is allowed again at once;
    // otherwise the buttons would stay dead.
    if (tween == nullptr) {
        m_isCanClick = true;
        return;
    }
    m_subs += tween->onFinished.subscribe(
        [self] {
            if (self) self->m_isCanClick = true;
        },
        this);
}

void RewardCtrl::describe(engine::Fields& f) {
    f.ref("_itemPerfab", &RewardCtrl::_itemPerfab)
        .ref("_itemTipPerfab", &RewardCtrl::_itemTipPerfab)
        .ref("_buttonPre", &RewardCtrl::_buttonPre)
        .ref("_buttonNext", &RewardCtrl::_buttonNext)
        .ref("_dragRoot", &RewardCtrl::_dragRoot)
        .ref("_panel", &RewardCtrl::_panel);
}

}  // namespace features::items
