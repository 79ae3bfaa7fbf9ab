/*
 * Runs the holiday camp's prop bar, its buff icons and the camp state tip. The panel clones one
 * prop item per definition, sorts the items by stock, colour and name, and hands each a callback
 * that leads back to the panel. A tap goes from the item's own stock and cooldown checks to the
 * panel, which looks up the bag slot, sends the use request, plays a flying copy of the card and
 * broadcasts the face change. The cooldown starts only when one of the two cooldown messages
 * arrives, and then for the whole bar at once. The state tip is separate: it reads a camp from the
 * open event and stacks one reusable row per buff.
 */
#include "features/events/snowman_prop_panel.h"

#include <algorithm>

#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/holiday_camp_net.h"
#include "features/items/item_config.h"
#include "features/items/item_tips.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::events {

namespace {
constexpr int kPropCardDepth = 6;
constexpr int kItemPropType = 1;
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
constexpr const char* kItemSourcePopup = "panels/ItemCollectPopup";

// A small item card of the id under `root`, at zero offset and the scale given.
engine::GameObject* smallItemCard(engine::GameObject* root, int32_t itemId, float scale) {
    ui::CardBase* card = ui::CardCreater::CreateCard(itemId, itemId, kItemPropType);
    if (!card) return nullptr;
    // The parent comes first because the position and scale set below are local to it.
    if (root) card->transform().setParent(&root->transform(), false);
    card->transform().setLocalPosition(engine::Vec3::zero());
    card->transform().setLocalScale({scale, scale, scale});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kPropCardDepth);
    return card->gameObject();
}
}  // namespace

const HolidayEvent* openHolidayEvent() {
    const activities::active::proto::ActiveConfig* open =
        activities::active::proto::ActiveConfigs::GetOpenActiveConfig();
    return open ? holidayEventOf(open->ActiveId) : nullptr;
}

// ---- a prop ----

ui::CardBase* SnowmanPropItem::Card() const {
    // Looked up from the card object on each call, so it gives null both before SetData has made a
    // card and after the card object is gone.
    return mItemCard ? mItemCard->getComponent<ui::CardBase>() : nullptr;
}

// Fills the item in a fixed order: type, item record, card, count, tip handlers. An unknown type
// or a missing record returns early, which leaves the count at 0 and registers no handlers, so
// such an item never reaches the use path.
void SnowmanPropItem::SetData(const activities::active::proto::PropItem& definition) {
    ItemId = definition.Id;
    // Checked before the cast below, so Type only ever holds None, ToMyCamp or ToOtherCamp.
    if (definition.Type != 1 && definition.Type != 2) {
        engine::Log::error("the prop type is not exit which id is :" + std::to_string(definition.Id));
        return;
    }
    Type = static_cast<PropType>(definition.Type);
    auto record = items::itemRecordOf(ItemId);
    if (!record) {
        engine::Log::error("can not fine the prop in itemconfig which id is:" + std::to_string(ItemId));
        return;
    }
    mItemColor = record->ItemColor;
    mPropName = record->ItemName;
    // Card, name text and name colour are set up once; a repeated call with the card in place only
    // refreshes the record values, the count and the handlers.
    if (!mItemCard) {
        engine::GameObject* made = smallItemCard(_iconRoot.get(), ItemId, kCardScale);
        mItemCard = engine::Ref<engine::GameObject>(made);
        if (ui::CardBase* card = Card()) {
            card->frameSaturation = card->contentSaturation = true;
            card->setSaturation(1);
        }
        if (_propName) {
            _propName->setText(mPropName);
            // The card's own colour wins; the record's colour is used when no card could be made.
            _propName->setColor(ui::GetCardColor::GetCardColorByIndex(Card() ? Card()->CardColor() : mItemColor));
        }
    }
    RefreshPropNum();
    // The handlers hold a reference that they test on each call, because they can fire after the
    // item has been destroyed.
    engine::Ref<SnowmanPropItem> self(this);
    items::TipManager::Instance().RegisterTipEvent(
        gameObject(), [self] { return self ? self->GetItemId() : 0; },
        items::TipManager::TipType::Item,
        [self](engine::GameObject&, bool pressed) {
            if (self && !pressed) self->SetCardColorGray();
        },
        [self](engine::GameObject&) {
            if (self) self->OnClickItem();
        });
}

// Rereads the bag count, then updates the label and the grey state from it. The order matters,
// since SetCardColorGray decides from mPropNum.
void SnowmanPropItem::RefreshPropNum() {
    mPropNum = items::PackData::Instance().GetPropNumById(ItemId, true);
    if (_propNum) _propNum->setText(core::LanguageUtil::Get("Common_Num", {std::to_string(mPropNum)}));
    SetCardColorGray();
}

void SnowmanPropItem::SetCardColorGray() {
    ui::CardBase* card = Card();
    if (!card) return;
    const bool grey = mPropNum < 1;
    // Acts only on a change of state. Without this, a second refresh at zero stock would record
    // the already greyed colours, and restoreColor would bring back grey.
    if (grey == mGrey) return;
    mGrey = grey;
    if (grey) {
        card->recordColor();
        card->mixColor(kGrey);
    } else {
        card->restoreColor();
    }
}

// Starts the cooldown sweep from a full mask. Does nothing without an open event, with a cooldown
// below 1, while a cooldown already runs, or for a prop that is out of stock, so a repeated
// message can't restart a running sweep.
void SnowmanPropItem::SetCardCD() {
    const HolidayEvent* event = openHolidayEvent();
    const int cd = event ? event->data().PropUseCD : 0;
    if (cd < 1 || isinCD || mPropNum < 1) return;
    if (_mask) {
        _mask->gameObject()->setActive(true);
        _mask->setFillAmount(1);
    }
    isinCD = true;
    cdTime = cd;
    // The share of the mask to remove per fixed step. With a cooldown of 5 s and a step of 0.02 s
    // this is 0.004, so the mask empties after about 250 steps, which is 5 s.
    angleperse = static_cast<float>(world().time().fixedDeltaTime() / cdTime);
}

void SnowmanPropItem::fixedUpdate() {
    if (!isinCD) return;
    const float fill = _mask ? _mask->fillAmount() : 0.f;
    if (fill > 0) {
        if (_mask) _mask->setFillAmount(std::max(fill - angleperse, 0.f));
    } else {
        // The flag falls one step after the fill has reached 0, so taps stay blocked for as long
        // as any of the mask is showing.
        isinCD = false;
    }
}

// Three outcomes: in stock and off cooldown, the tap goes to the panel; at zero stock, a popup for
// the item opens; in stock but cooling down, nothing happens.
void SnowmanPropItem::OnClickItem() {
    if (callback && mPropNum > 0 && !isinCD) {
        callback(*this);
        if (Type == PropType::ToMyCamp) core::MsgManager::Instance().SendMsg(core::MsgID::SNOWMAN_ANIMATION_PLAY);
        return;
    }
    if (Card() && mPropNum == 0) {
        auto bundle = core::Bundle::create();
        bundle->setValue("item_id", ItemId);
        ui::PanelManager::Instance().ShowPopup(kItemSourcePopup, bundle);
        SetCardColorGray();
    }
}

void SnowmanPropItem::start() {
    if (_mask) _mask->setFillAmount(0);
}

// Press and drag are passed on to _awardPopup, so a gesture that begins on a prop still reaches
// that object.
void SnowmanPropItem::onPress(bool pressed) {
    if (_awardPopup) engine::deliver(*_awardPopup, engine::Message::press(pressed));
}

void SnowmanPropItem::onDrag(engine::Vec2 delta) {
    if (_awardPopup) engine::deliver(*_awardPopup, engine::Message::drag(delta));
}

void SnowmanPropItem::describe(engine::Fields& f) {
    f.ref("_propName", &SnowmanPropItem::_propName)
        .ref("_propNum", &SnowmanPropItem::_propNum)
        .ref("_iconRoot", &SnowmanPropItem::_iconRoot)
        .ref("_awardPopup", &SnowmanPropItem::_awardPopup)
        .ref("_mask", &SnowmanPropItem::_mask);
}

// ---- the panel ----

void SnowmanPropPanel::start() {
    engine::Ref<SnowmanPropPanel> self(this);
    // Both camp events share this panel, so it listens for the cooldown message of either one.
    for (int32_t msg : {core::MsgID::SNOWMAN_PROP_CD, core::MsgID::DUMPLING_PROP_CD})
        m_subs += core::MsgManager::Instance().subscribe(
            msg, [self](int32_t, const core::BundlePtr&) { if (self) self->ReFreshCD(); }, this, "SnowmanPropPanel");
}

void SnowmanPropPanel::InitData(const std::vector<activities::active::proto::PropItem>* list) {
    if (!list || list->empty()) {
        engine::Log::error("config has some error!");
        return;
    }
    // Builds once; later calls leave the items alone. The flag is set only after the list and the
    // template have passed their checks, so a call that came too early can be repeated.
    if (mBuilt || !_itemPro || !_itemRoot) return;
    mBuilt = true;
    // The template is active only while it is being cloned, and is hidden again after the loop.
    _itemPro->setActive(true);
    engine::Ref<SnowmanPropPanel> self(this);
    for (const activities::active::proto::PropItem& def : *list) {
        engine::GameObject* go = engine::instantiate(*_itemPro, _itemRoot.get());
        go->transform().setLocalPosition(engine::Vec3::zero());
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getComponent<SnowmanPropItem>();
        if (!item) continue;
        item->SetData(def);
        item->callback = [self](SnowmanPropItem& it) { if (self) self->OnClickPropItem(it); };
        mPopList.emplace_back(item);
    }
    _itemPro->setActive(false);
    SortPropItemList();
}

void SnowmanPropPanel::ReFreshPropNum() {
    for (const auto& item : mPopList)
        if (item) item->RefreshPropNum();
    // Sorted again because a count that drops to 0 or rises from it moves the prop between the two
    // stock groups.
    SortPropItemList();
}

void SnowmanPropPanel::ReFreshCD() {
    for (const auto& item : mPopList)
        if (item) item->SetCardCD();
}

// Strict ordering for the sort: props in stock first, then the lower colour, then the name. For
// example, A (count 0, colour 1), B (count 3, colour 4) and C (count 1, colour 2) come out as C,
// B, A. How many are in stock plays no part beyond having at least one.
bool SnowmanPropPanel::SortPropItems(const SnowmanPropItem& a, const SnowmanPropItem& b) {
    const bool aIn = a.PropNum() >= 1, bIn = b.PropNum() >= 1;
    if (aIn != bIn) return aIn;
    if (a.ItemColor() != b.ItemColor()) return a.ItemColor() < b.ItemColor();
    return a.PropName() < b.PropName();  // ordinal, byte by byte
}

void SnowmanPropPanel::SortPropItemList() {
    if (mPopList.empty()) return;
    // Destroyed items must go before the sort, since the comparison dereferences both references.
    std::erase_if(mPopList, [](const engine::Ref<SnowmanPropItem>& r) { return !r; });
    std::stable_sort(mPopList.begin(), mPopList.end(),
                     [](const engine::Ref<SnowmanPropItem>& a, const engine::Ref<SnowmanPropItem>& b) {
                         return SortPropItems(*a, *b);
                     });
    // Places the items from left to right by their sorted index: x is 0, 117, 234 and so on.
    for (size_t i = 0; i < mPopList.size(); ++i)
        mPopList[i]->transform().setLocalPosition({kItemStep * static_cast<float>(i), 0, 0});
}

// Sends the use of one prop. The lock, a missing event or a prop no longer in the bag each stop it
// before anything is sent. The count is not lowered here; it changes when RefreshPropNum next
// reads the bag.
void SnowmanPropPanel::OnClickPropItem(SnowmanPropItem& item) {
    if (isLock) return;
    const HolidayEvent* event = openHolidayEvent();
    if (!event) return;
    items::GridPtr grid = items::PackData::Instance().GetPropById(item.GetItemId());
    if (!grid) {
        engine::Log::error("can not find the prop which id is:" + std::to_string(item.GetItemId()));
        return;
    }
    // The request names the bag slot, not the item id, so the slot is looked up afresh on each
    // tap.
    const int32_t pos = grid->pos();
    // When the request isn't accepted, the animation and the message below are skipped too, so the
    // screen shows no use that wasn't sent.
    if (!mUse.send([event, pos] { event->usePropsReq(pos); })) return;
    PlayClickAnimation(item);
    auto bundle = core::Bundle::create();
    bundle->setValue("type", static_cast<int>(item.Type));
    bundle->setValue("selfCampId", static_cast<int>(event->data().SelfInfo().campId));
    core::MsgManager::Instance().SendMsg(event->faceChangeMsg, bundle);
}

// Flies a copy of the card to the target while shrinking it to nothing; the real card stays in its
// place in the bar.
void SnowmanPropPanel::PlayClickAnimation(SnowmanPropItem& item) {
    ui::CardBase* card = item.Card();
    if (!card) return;
    engine::Transform* parent = card->transform().parent();
    engine::GameObject* target = (item.Type == SnowmanPropItem::PropType::ToMyCamp ? _targetPos0 : _targetPos1).get();
    if (!parent || !target) return;
    engine::GameObject* copy = engine::instantiate(*card->gameObject(), parent->gameObject());
    copy->transform().setLocalPosition(card->transform().localPosition());
    copy->transform().setLocalScale(card->transform().localScale());
    // The target sits elsewhere in the hierarchy, so its world position is converted into the
    // space of the parent that the copy shares with the card.
    const engine::Vec3 to = parent->inverseTransformPoint(target->transform().position());
    engine::Ref<engine::GameObject> flying(copy);
    // The copy is destroyed when the move ends. The reference is tested because the copy may
    // already be gone, for instance along with its parent.
    if (gui::TweenPosition* move = gui::TweenPosition::Begin(*copy, kFlightSeconds, to))
        move->onFinished.addOneShot([flying] { if (flying) engine::destroy(flying.get()); });
    gui::TweenScale::Begin(*copy, kFlightSeconds, engine::Vec3::zero());
}

void SnowmanPropPanel::describe(engine::Fields& f) {
    f.ref("_itemPro", &SnowmanPropPanel::_itemPro)
        .ref("_itemRoot", &SnowmanPropPanel::_itemRoot)
        .ref("_targetPos0", &SnowmanPropPanel::_targetPos0)
        .ref("_targetPos1", &SnowmanPropPanel::_targetPos1);
}

// ---- a buff icon ----

void buffItem::SetData(int32_t id, const HolidayCampBuff* buff) {
    if (!buff) {
        engine::Log::error("the buff data is null!");
        return;
    }
    CampId = id;
    buffId = buff->buff_id;
    if (!mItemCard) mItemCard = engine::Ref<engine::GameObject>(smallItemCard(mIconroot.get(), buff->buff_id, kCardScale));
}

// Passes on the camp id, not the buff id, so whoever set the callback learns which camp's icon is
// held.
void buffItem::OnPressItem(bool isPress) {
    if (OnPressCallback) OnPressCallback(CampId, isPress);
}

void buffItem::describe(engine::Fields& f) { f.ref("mIconroot", &buffItem::mIconroot); }

// ---- the state tip ----

void TipItem::SetData(const HolidayCampBuff& buff) {
    auto record = items::ownItemRecordOf(buff.buff_id);
    if (!record) {
        engine::Log::error("can not fine the prop in itemconfig which id is:" + std::to_string(buff.buff_id));
        return;
    }
    if (mDescribe) mDescribe->setText(record->ItemDescription());
    if (mNumDes)
        mNumDes->setText(core::LanguageUtil::Get("SnowMan_Prop_Icon_Num", {record->ItemName, std::to_string(buff.num)}));
    // StateDesTip keeps one row per buff id, so the card made on the first call stays right for
    // later ones.
    if (!mItemCard) mItemCard = engine::Ref<engine::GameObject>(smallItemCard(mIconRoot.get(), buff.buff_id, 0.5f));
    // The space the row takes in the stack, read after the text is set because the label's height
    // depends on it. A description 40 high gives 100.
    Height = (mDescribe ? mDescribe->height() : 0) + 60;
}

void TipItem::describe(engine::Fields& f) {
    f.ref("mIconRoot", &TipItem::mIconRoot).ref("mNumDes", &TipItem::mNumDes).ref("mDescribe", &TipItem::mDescribe);
}

// Without an open event or a camp of that id, the tip keeps its earlier content.
void StateDesTip::SetData(int32_t campId) {
    const HolidayEvent* event = openHolidayEvent();
    if (!event) return;
    const HolidayCamp* camp = event->data().GetCampById(campId);
    if (!camp) return;
    if (mTitle)
        mTitle->setText(core::LanguageUtil::Get(std::string("SnowMan_State_Des") + event->textSuffix,
                                                {std::to_string(camp->progress), std::to_string(camp->max_progress)}));
    CreateIconList(&camp->buff_list);
}

// Rebuilds the stack from rows kept by buff id. Rows are reused between calls and not destroyed,
// so the map grows only when a new buff id turns up.
void StateDesTip::CreateIconList(const std::vector<HolidayCampBuff>* list) {
    if (!list) {
        engine::Log::error("the iconlist is null!");
        return;
    }
    // Every row is hidden by zero scale first; the loop below gives full scale back to those whose
    // buff is in the list, so buffs that have ended stay hidden.
    for (auto& [id, row] : mTipItemDict)
        if (row) row->transform().setLocalScale(engine::Vec3::zero());
    // Set before the loop so that an empty list shrinks the background to its base height.
    if (mBg) mBg->setHeight(kBaseHeight);
    if (!mitmPoro || !mitmRoot) return;
    mitmPoro->setActive(true);
    int sum = 0;
    for (const HolidayCampBuff& buff : *list) {
        // A reference into the map, so assigning the new row below also stores it for the next
        // call.
        engine::Ref<TipItem>& row = mTipItemDict[buff.buff_id];
        if (!row) {
            engine::GameObject* go = engine::instantiate(*mitmPoro, mitmRoot.get());
            row = engine::Ref<TipItem>(go->getComponent<TipItem>());
            if (!row) continue;
        }
        row->SetData(buff);
        // Rows grow downwards from 0 by the heights before them. With heights 100 and 80, the rows
        // sit at y 0 and -100, and the background ends at 180 + 90 = 270.
        row->transform().setLocalPosition({0, static_cast<float>(-sum), 0});
        row->transform().setLocalScale({1, 1, 1});
        sum += row->Height;
        if (mBg) mBg->setHeight(sum + kBaseHeight);
    }
    mitmPoro->setActive(false);
}

void StateDesTip::describe(engine::Fields& f) {
    f.ref("mBg", &StateDesTip::mBg)
        .ref("mTitle", &StateDesTip::mTitle)
        .ref("mitmPoro", &StateDesTip::mitmPoro)
        .ref("mitmRoot", &StateDesTip::mitmRoot);
}

// The registered names are plain strings, so renaming a class does not change the name it is
// registered under.
void registerSnowmanPropComponents() {
    engine::ComponentTypes::add<SnowmanPropPanel>("SnowmanPropPanel");
    engine::ComponentTypes::add<SnowmanPropItem>("SnowmanPropItem");
    engine::ComponentTypes::add<buffItem>("buffItem");
    engine::ComponentTypes::add<StateDesTip>("StateDesTip");
    engine::ComponentTypes::add<TipItem>("TipItem");
}

}  // namespace features::events
