/*
 * Fills the popup that sends a red packet and runs the icon that grabs one. The popup takes its
 * packet from the bundle, shows the packet's channel and first drop, and on OK hands packet and
 * greeting to RedPacketRequests before it closes. Its channel list must be filled before refresh,
 * which selects an entry by index. The icon adds up frame time until it may be touched and then
 * sends its grab through a pending-request guard.
 */
#include "features/chat/red_packet_popup.h"

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "features/chat/red_packet.h"
#include "features/items/item_config.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/popup_list.h"
#include "gui/sprite.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_common.h"

namespace features::chat {

namespace mrp = module_red_packet;

std::string redPacketDropName(int propsType, int propsInfoId) {
    std::string name;
    // Kept apart from the name so that a record whose name is empty still counts as found and is
    // not logged as missing.
    bool found = false;
    switch (propsType) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7: {
            // The item table stands a common item in for a missing one; that is no name.
            if (auto row = items::ownItemRecordOf(propsInfoId)) name = row->ItemName, found = true;
            break;
        }
        case 4: {
            auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
            auto row = heroes ? heroes->getHeroConfigData(propsInfoId) : nullptr;
            if (row) name = row->heroName, found = true;
            break;
        }
        case 8: return core::LanguageUtil::Get("Common_Head_Face");
        case 9: return core::LanguageUtil::Get("Common_HaoGan");
        case 10: return core::LanguageUtil::Get("Common_JingYing");
        case 11: return core::LanguageUtil::Get("Common_Face");
        default: return core::LanguageUtil::Get("Common_Other");
    }
    if (!found) {
        // Only a failed item or hero lookup gets here; the fixed-text types and unknown types have
        // already returned from the switch.
        engine::Log::error("porpsType : " + std::to_string(propsType) + " -- propsId : " + std::to_string(propsInfoId) +
                           " -- no record");
        return core::LanguageUtil::Get("Common_Other");
    }
    return name;
}

// ---- the popup ----

void RedPacketPopup::initialize(const core::BundlePtr& bundle) {
    if (gui::UIPopupList* list = mPopupList.get()) {
        // Emptied first so that initializing again does not double the entries.
        list->clearItems();
        const std::string entries = core::LanguageUtil::Get("RedPacket_PopupList");
        size_t from = 0;
        while (true) {
            // Splits the text at each bar. "A|B" adds "A", moves on to index 2, finds no further
            // bar, adds "B" and stops. A text without a bar becomes one entry, and a trailing bar
            // adds an empty one.
            const size_t bar = entries.find('|', from);
            list->addItem(entries.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
    }
    if (!bundle || !bundle->contains("redpacket")) {
        engine::Log::warning("red packet popup: no packet to show");
        return close();
    }
    data = bundle->getValue<std::shared_ptr<const mrp::PBRedPacket>>("redpacket");
    // The key can be present with a null packet, which closes the popup just as a missing key
    // does.
    if (!data) return close();
    refresh();
}

void RedPacketPopup::bindEvents() {
    onClick(mBtnClose.get(), [this] { close(); });
    onClick(mBtnOk.get(), [this] { onSend(); });
    // The channel follows the packet; the player does not choose it.
    if (gui::UIPopupList* list = mPopupList.get())
        if (auto* box = list->gameObject()->getComponent<engine::BoxCollider>()) box->setEnabled(false);
    // This is the same text SendWithGreeting uses for an empty greeting, so the player sees
    // beforehand what will be said.
    if (gui::UIInput* input = mRedPacketNoticeInput.get()) input->setDefaultText(core::LanguageUtil::Get("RedPacket_Notice"));
}

void RedPacketPopup::refresh() {
    if (!data || data->drop_list().props_list_size() == 0) return;
    if (gui::UIPopupList* list = mPopupList.get()) {
        const int entries = static_cast<int>(list->items().size());
        // The packet's position is used as the entry index. With three entries, position 2 selects
        // the last, while 3 or -1 falls back to entry 0. This affects the display only: sending
        // reads the position from the packet itself.
        if (entries > 0) list->select(data->position() >= 0 && data->position() < entries ? data->position() : 0);
    }
    // Only the first drop is shown; the size check at the top makes index 0 valid.
    const module_props::PBPropsInfo& first = data->drop_list().props_list(0);
    if (gui::UILabel* num = mDropNumLabel.get())
        num->setText(core::LanguageUtil::Get("RedPacket_Limit", {std::to_string(first.props_num())}));
    if (gui::UILabel* name = mDropNameLabel.get()) name->setText(redPacketDropName(first.props_type(), first.props_info_id()));
}

void RedPacketPopup::onSend() {
    if (!data || m_sent) return;
    // Set before the request goes out, so another tap on the same popup cannot send the packet
    // twice.
    m_sent = true;
    gui::UIInput* input = mRedPacketNoticeInput.get();
    // Without an input field the greeting is empty, which SendWithGreeting replaces with the
    // placeholder.
    RedPacketRequests::SendWithGreeting(*data, input ? input->value() : std::string());
    close();
}

bool RedPacketPopup::onBackKey() {
    close();
    return true;
}

void RedPacketPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void RedPacketPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mDropNumLabel", &RedPacketPopup::mDropNumLabel)
        .ref("mDropNameLabel", &RedPacketPopup::mDropNameLabel)
        .ref("mPopupList", &RedPacketPopup::mPopupList)
        .ref("mRedPacketNoticeInput", &RedPacketPopup::mRedPacketNoticeInput)
        .ref("mBtnClose", &RedPacketPopup::mBtnClose)
        .ref("mBtnOk", &RedPacketPopup::mBtnOk);
}

// ---- the icon ----

void RedPacketData::start() {
    m_elapsed = 0;
    m_touchable = false;
    // Keeps taps off the icon during the delay; onClick tests the touchable flag as well.
    if (auto* box = gameObject()->getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

void RedPacketData::update() {
    if (m_touchable) return;
    engine::World* world = engine::World::currentOrNull();
    // Without a world no time is added and the icon keeps waiting. With frames of 0.25 seconds it
    // becomes touchable on the second update.
    m_elapsed += world ? world->time().deltaTime() : 0;
    if (m_elapsed >= kColliderDelay) makeTouchable();
}

// Ends the waiting phase; the flag set first makes later updates return at once. The collider and
// the button component are added only where missing. The collider takes the sprite's size, or
// keeps its own when there is no sprite.
void RedPacketData::makeTouchable() {
    m_touchable = true;
    engine::GameObject* go = gameObject();
    auto* box = go->getComponent<engine::BoxCollider>();
    if (!box) box = go->addComponent<engine::BoxCollider>();
    if (auto* sprite = go->getComponent<gui::UISprite>())
        box->setSize({static_cast<float>(sprite->width()), static_cast<float>(sprite->height()), 0});
    box->setCenter({0, 0, -8});
    box->setEnabled(true);
    if (!go->getComponent<ui::ButtonCommon>()) go->addComponent<ui::ButtonCommon>();
}

void RedPacketData::onClick() {
    if (!m_touchable || !redpacket) return;
    // The id is copied out and captured by value, so the request needs neither the icon nor its
    // packet when the guard runs it.
    const int64_t id = redpacket->red_packet_id();
    m_guard.send([id] { RedPacketRequests::GrabRedPacket(id); });
}

}  // namespace features::chat
