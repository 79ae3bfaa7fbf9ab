/*
 * Shows the gained records as rows cloned from a prototype and reports once, over the message bus,
 * when the popup goes. initialize() schedules the close before it looks at the bundle, then keeps
 * the records, callback, anchor choice and offset in members. refresh() turns those members into
 * rows, hung from an anchor that bindWidgets() must have found first. Closing and destruction both
 * end in leave(), where m_left keeps the messages, the callback and the guide triggers from going
 * out twice.
 */
#include "features/items/gain_prop_popup.h"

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
#include "features/items/items_services.h"
#include "gui/panel.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::items {

namespace {

// These are the object names bindWidgets() looks up, so they must match the popup's template;
// refresh() also uses them in its error text.
const char* adapterName(GainPropPopup::AdapterType type) {
    switch (type) {
        case GainPropPopup::AdapterType::Top: return "Top";
        case GainPropPopup::AdapterType::Center: return "Center";
        case GainPropPopup::AdapterType::Bottom: return "Bottom";
    }
    return "Top";
}

// The local position of the row parent when the bundle brings no offset. Top has no case of its
// own and takes the default.
engine::Vec3 defaultOffset(GainPropPopup::AdapterType type) {
    switch (type) {
        case GainPropPopup::AdapterType::Center: return {0, -60, 0};
        case GainPropPopup::AdapterType::Bottom: return {0, 130, 0};
        default: return {0, -300, 0};
    }
}

}  // namespace

bool GainPropPopup::readProps(const core::Bundle& bundle,
                              std::vector<module_props::PBPropsInfo>& out) {
    // Gains come as the records themselves (the bag's notice) or as the drop list of a reply
    // (the campaign's chests, boxes and first clears), shared or copied.
    const std::type_info* type = bundle.getTypeOf("props");
    if (type == nullptr) return false;
    // Comparing type_info matches the exact stored type only, so a vector of another element type,
    // or a pointer to a vector, does not count as records.
    if (*type == typeid(std::vector<module_props::PBPropsInfo>)) {
        out = bundle.getValue<std::vector<module_props::PBPropsInfo>>("props");
        return true;
    }
    const module_drop::PBDropList* list = nullptr;
    module_drop::PBDropList copy;
    if (auto shared = bundle.getValue<std::shared_ptr<const module_drop::PBDropList>>("props")) {
        copy = *shared;
        list = &copy;
    } else if (*type == typeid(module_drop::PBDropList)) {
        copy = bundle.getValue<module_drop::PBDropList>("props");
        list = &copy;
    }
    // list is set only when one of the two drop-list forms was found, and it points at the local
    // copy, so the records must be copied out before returning.
    if (list == nullptr) return false;
    out.assign(list->props_list().begin(), list->props_list().end());
    return true;
}

void GainPropPopup::start() {
    if (auto* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setDepth(kPanelDepth);
    PanelBase::start();
}

void GainPropPopup::bindWidgets() {
    for (AdapterType type : {AdapterType::Top, AdapterType::Center, AdapterType::Bottom})
        m_anchors[static_cast<size_t>(type)] = bindObject(adapterName(type));
}

void GainPropPopup::initialize(const core::BundlePtr& bundle) {
    if (assets::AudioManager* audio = assets::AudioManager::existing()) {
        audio->PlayOneShortSound("audio/sound/u_get");
    }
    // A role level-up held back for the end of the gain shows now.
    callItemsSlot(itemsServices().checkLevelUp, 0.0f, 0.0f);
    // A popup without records closes like an empty gain rather than staying for good.
    ui::PanelManager::Instance().ClosePopup(gameObject(), kCloseDelay, this);
    if (!bundle || !bundle->contains("props")) return;
    // A failed read does not return: the callback is still taken below and runs when the popup
    // goes, though no row is shown.
    if (!readProps(*bundle, m_props)) {
        engine::Log::error(std::string("GainPropPopup: \"props\" holds ") +
                           bundle->getTypeOf("props")->name() +
                           ", neither a list of records nor a drop list; nothing is shown");
    }
    mCallback = bundle->getValue<std::function<void()>>("callback");
    if (bundle->contains("adapter")) mType = bundle->getValue<AdapterType>("adapter");
    if (bundle->contains("offset")) m_offset = bundle->getValue<engine::Vec3>("offset");
}

void GainPropPopup::refresh() {
    // Rows of an earlier call go first, so a second refresh replaces the list instead of stacking
    // another on it.
    for (const auto& row : m_rows)
        if (row) engine::destroyNow(row.get());
    m_rows.clear();
    engine::GameObject* parent = _itemParent.get();
    if (m_props.empty() || parent == nullptr) return;
    if (engine::GameObject* anchor = m_anchors[static_cast<size_t>(mType)].get()) {
        // Reparenting comes before placing because the offset is local to the anchor. Without the
        // anchor the error is logged and the rows still appear under the present parent.
        parent->setParent(anchor, false);
    } else {
        engine::Log::error(std::string("GainPropPopup cannot find the ") + adapterName(mType));
    }
    parent->transform().setLocalPosition(m_offset.value_or(defaultOffset(mType)));

    engine::GameObject* proto = m_ItemProto.get();
    if (proto == nullptr) return;
    int shown = 0;
    for (const module_props::PBPropsInfo& prop : m_props) {
        if (shown == kMaxRows) break;
        // The skip comes before ++shown, so a hero experience record neither uses up one of the
        // kMaxRows places nor leaves a gap.
        if (prop.props_id() == kHeroExpId) continue;
        engine::GameObject* row = engine::instantiate(*proto, parent);
        row->setActive(true);
        // The position follows the count of shown rows, not the record's index: with the default
        // distance of -52 the rows sit at y 0, -52, -104, -156 and -208.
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
    if (m_left) return;
    // Set before anything is sent, so a listener or the callback that brings the popup down cannot
    // start a second round from here.
    m_left = true;
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::GUIDE_NEXT, nullptr);
    bus.SendMsg(core::MsgID::EXIT_GAIN_POPUP, nullptr);
    if (mCallback) {
        // Moved into a local so the function stays alive while it runs, even if it destroys the
        // popup; nothing after this point touches a member.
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

}  // namespace features::items
