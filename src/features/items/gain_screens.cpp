/*
 * Holds a gained-items popup that builds its rows straight from the bundle, and an amount picker
 * that returns a chosen count. The popup does all its work in initialize(), and leave() sends its
 * closing messages once, whether it was closed or destroyed. The picker's buttons change m_counter
 * and then call refresh(), so the label follows the counter. Only the use button passes the count
 * to the stored callback; cancel, back and the back key just close. UseItem fills one entry of the
 * picker with a card, a name and a number.
 */
#include "features/items/gain_screens.h"

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/guide_triggers.h"
#include "features/items/item_toast.h"
#include "features/items/button_binding.h"
#include "gui/button.h"
#include "gui/panel.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_creater.h"

namespace features {

namespace {

// initialize() searches for this name under the popup's own transform, so it must match the
// template's child. A value outside the enum falls back to Top.
const char* adapterName(GainPropPopup::AdapterType type) {
    switch (type) {
        case GainPropPopup::AdapterType::Top: return "Top";
        case GainPropPopup::AdapterType::Center: return "Center";
        case GainPropPopup::AdapterType::Bottom: return "Bottom";
    }
    return "Top";
}

// Applies only when the bundle has no offset of its own. Any value other than Center or Bottom,
// Top included, gets y -300.
engine::Vec3 defaultOffset(GainPropPopup::AdapterType type) {
    switch (type) {
        case GainPropPopup::AdapterType::Center: return {0, -60, 0};
        case GainPropPopup::AdapterType::Bottom: return {0, 130, 0};
        default: return {0, -300, 0};
    }
}

}  // namespace

// ---- the gained-items popup ----

void GainPropPopup::start() {
    // The fixed depth is set before the base class starts the panel; a template without a UIPanel
    // is simply left as it is.
    if (auto* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setDepth(kPanelDepth);
    PanelBase::start();
}

void GainPropPopup::initialize(const core::BundlePtr& bundle) {
    if (assets::AudioManager* audio = assets::AudioManager::existing()) {
        audio->PlayOneShortSound("audio/sound/u_get");
    }
    // A popup without records closes like an empty gain rather than staying for good.
    ui::PanelManager::Instance().ClosePopup(gameObject(), kCloseDelay, this);
    if (!bundle || !bundle->contains("props")) return;
    const auto props = bundle->getValue<std::vector<module_props::PBPropsInfo>>("props");
    // Taken before the early returns below, so the callback still runs on closing when the
    // template lacks a row parent or a prototype.
    mCallback = bundle->getValue<std::function<void()>>("callback");
    if (bundle->contains("adapter")) mType = bundle->getValue<AdapterType>("adapter");

    engine::GameObject* parent = _itemParent.get();
    if (parent == nullptr) return;
    if (engine::Transform* anchor = transform().find(adapterName(mType))) {
        parent->setParent(anchor->gameObject(), false);
    } else {
        engine::Log::error(std::string("GainPropPopup cannot find the ") + adapterName(mType));
    }
    // A given offset replaces the default rather than adding to it: for Center, {0, 20, 0} puts
    // the parent at y 20, not at -40.
    parent->transform().setLocalPosition(bundle->contains("offset")
                                             ? bundle->getValue<engine::Vec3>("offset")
                                             : defaultOffset(mType));

    engine::GameObject* proto = m_ItemProto.get();
    if (proto == nullptr) return;
    int shown = 0;
    for (const module_props::PBPropsInfo& prop : props) {
        // The limit counts rows made, not records read: with two hero experience records among
        // seven, the other five all get a row.
        if (shown == kMaxRows) break;
        if (prop.props_id() == kHeroExpId) continue;
        engine::GameObject* row = engine::instantiate(*proto, parent);
        row->setActive(true);
        // Using shown as the factor keeps the rows evenly spaced over skipped records; at -52 per
        // row the third one stands at y -104.
        row->transform().setLocalPosition({0, shown * m_ItemDistance, 0});
        row->transform().setLocalScale(engine::Vec3::one());
        if (auto* toast = row->getComponent<ItemToast>()) {
            ItemToastData data;
            data.textPre = core::LanguageUtil::Get("GainProps");
            data.propsInfo = prop;
            toast->SetItemToastData(data);
        }
        m_rows.emplace_back(row);
        ++shown;
    }
}

void GainPropPopup::leave() {
    // Both PreDestroy() and onDestroy() come here, and the first to arrive does the sending.
    if (m_left) return;
    m_left = true;
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::GUIDE_NEXT, nullptr);
    bus.SendMsg(core::MsgID::EXIT_GAIN_POPUP, nullptr);
    if (mCallback) {
        // The local keeps the function alive during its own call, should it tear the popup down.
        // The triggers below need no member, so they can still be sent afterwards.
        auto callback = std::move(mCallback);
        callback();
    }
    for (int trigger :
         {GuideTrigger::EQUIP_ENABLE, GuideTrigger::JEWEL_ENABLE, GuideTrigger::XINGWU_ENABLE,
          GuideTrigger::equip_evolution_avaliable, GuideTrigger::hero_soul_drop,
          GuideTrigger::qingpu_avalible}) {
        sendGuideTrigger(trigger);
    }
}

void GainPropPopup::PreDestroy() {
    leave();
    PanelBase::PreDestroy();
}

void GainPropPopup::onDestroy() {
    // Destroyed with its scene instead of closed: the guide still hears of it.
    if (core::MsgManager::isInstance()) leave();
}

void GainPropPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_itemParent", &GainPropPopup::_itemParent)
        .ref("m_ItemProto", &GainPropPopup::m_ItemProto)
        .value("m_ItemDistance", &GainPropPopup::m_ItemDistance);
}

// ---- the amount picker ----

std::string UseItem::setData(int id, int infoId, int type, int num) {
    // The entry owns its card: the old one is destroyed and the reference cleared before a new one
    // is made, so repeated calls never leave two cards in the slot.
    if (ui::CardBase* old = m_card.get()) engine::destroyNow(old->gameObject());
    m_card = nullptr;
    ui::CardBase* card = ui::CardCreater::CreateCard(id, infoId, type);
    std::string name;
    // When no card can be made the name stays empty, which clears the label and is also what the
    // caller gets back; the number is still shown.
    if (card != nullptr) {
        m_card = card;
        // Without a card root the card hangs from the entry itself.
        engine::GameObject* parent = _cardRoot ? _cardRoot.get() : gameObject();
        card->gameObject()->setParent(parent, false);
        card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
        name = card->CardName();
    }
    if (gui::UILabel* label = _name.get()) label->setText(name);
    if (gui::UILabel* label = _num.get()) label->setText(std::to_string(num));
    return name;
}

void UseItem::describe(engine::Fields& f) {
    f.ref("_cardRoot", &UseItem::_cardRoot).ref("_name", &UseItem::_name).ref("_num", &UseItem::_num);
}

void SelectAmountPopup::start() {
    // The clicks are bound before the base class starts the panel. Back and cancel share close(),
    // so neither reports a count.
    bindClick(m_subs, _btnBack, this, [this] { close(); });
    bindClick(m_subs, _btnCancel, this, [this] { close(); });
    bindClick(m_subs, _btnUse, this, [this] { onBtnClick(); });
    bindClick(m_subs, _btnSub, this, [this] { onCountSub(); });
    bindClick(m_subs, _btnSubTen, this, [this] { onCountSubTen(); });
    bindClick(m_subs, _btnPlus, this, [this] { onCountPlus(); });
    bindClick(m_subs, _btnPlusTen, this, [this] { onCountPlusTen(); });
    PanelBase::start();
}

void SelectAmountPopup::initialize(const core::BundlePtr& bundle) {
    // Without a bundle a default AmountData fills the picker, so the code below needs no second
    // path for missing data.
    const AmountData data = bundle ? bundle->getValue<AmountData>("UseData") : AmountData{};
    if (gui::UILabel* title = _btnTitle.get()) title->setText(data.btnTitle);
    if (gui::UILabel* tip = _tip.get()) tip->setText(data.tip);
    mSelected = data.selected;
    if (UseItem* first = _item1.get()) first->setData(0, data.propId, data.propType, data.propNum);
    // The counter is rebuilt from this item's limit and the cap, replacing the 1 to 1 placeholder
    // of the member, and must be ready before refresh() prints its count.
    m_counter = AmountCounter(data.realNum, data.maxMax);
    if (data.relatedNum != 0) {
        if (UseItem* second = _item2.get()) {
            second->setData(0, data.relatedId, data.relatedType, data.relatedNum);
        }
    } else {
        // With no related item the second entry is hidden and the first moves to x 0, keeping its
        // y and z, so it stands alone in the middle.
        if (UseItem* second = _item2.get()) second->gameObject()->setActive(false);
        if (UseItem* first = _item1.get()) {
            engine::Vec3 at = first->gameObject()->transform().localPosition();
            at.x = 0;
            first->gameObject()->transform().setLocalPosition(at);
        }
    }
    refresh();
}

void SelectAmountPopup::refresh() {
    if (gui::UILabel* label = _selectNum.get()) label->setText(std::to_string(m_counter.count()));
}

// The four count handlers share one pattern: the counter applies the step and its own limits, then
// refresh() prints what it settled on.
void SelectAmountPopup::onCountPlus() {
    m_counter.onCountPlus();
    refresh();
}
void SelectAmountPopup::onCountPlusTen() {
    m_counter.onCountPlusTen();
    refresh();
}
void SelectAmountPopup::onCountSub() {
    m_counter.onCountSub();
    refresh();
}
void SelectAmountPopup::onCountSubTen() {
    m_counter.onCountSubTen();
    refresh();
}

void SelectAmountPopup::onBtnClick() {
    // The count is handed over before closing, while the picker still exists; without a callback
    // the button only closes.
    if (mSelected) mSelected(m_counter.count());
    close();
}

bool SelectAmountPopup::onBackKey() {
    close();
    return true;
}

void SelectAmountPopup::close() {
    // Closed by path, not by object, so this relies on kPath being the path the picker was opened
    // under.
    ui::PanelManager::Instance().ClosePopup(kPath);
}

void SelectAmountPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    // The quoted keys are how template data finds these fields, so renaming a member must not
    // change its key.
    f.ref("_selectNum", &SelectAmountPopup::_selectNum)
        .ref("_item1", &SelectAmountPopup::_item1)
        .ref("_item2", &SelectAmountPopup::_item2)
        .ref("_tip", &SelectAmountPopup::_tip)
        .ref("_btnTitle", &SelectAmountPopup::_btnTitle)
        .ref("_btnBack", &SelectAmountPopup::_btnBack)
        .ref("_btnUse", &SelectAmountPopup::_btnUse)
        .ref("_btnCancel", &SelectAmountPopup::_btnCancel)
        .ref("_btnSub", &SelectAmountPopup::_btnSub)
        .ref("_btnSubTen", &SelectAmountPopup::_btnSubTen)
        .ref("_btnPlus", &SelectAmountPopup::_btnPlus)
        .ref("_btnPlusTen", &SelectAmountPopup::_btnPlusTen);
}

}  // namespace features
