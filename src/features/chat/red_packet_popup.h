// The red-packet screens: the popup that shows a packet left to send with its greeting
// ("panels/RedPacketPopup"), and the bouncing icon of a packet to grab inside the chat popup.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msg_id.h"
#include "engine/component.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace module_red_packet {
class PBRedPacket;
class PBRedPacketToGrab;
}  // namespace module_red_packet
namespace gui {
class UIButton;
class UIInput;
class UILabel;
class UIPopupList;
}  // namespace gui

namespace features::chat {

// The name of a drop entry by its props type: items (and equipment, which shares the item
// table's ids) by the item table, heroines by the hero table, four kinds by fixed texts;
// "Common_Other" for any other type or a missing record (logged).
std::string redPacketDropName(int propsType, int propsInfoId);

class RedPacketPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/RedPacketPopup";

    engine::Ref<gui::UILabel> mDropNumLabel;
    engine::Ref<gui::UILabel> mDropNameLabel;
    engine::Ref<gui::UIPopupList> mPopupList;
    engine::Ref<gui::UIInput> mRedPacketNoticeInput;
    engine::Ref<gui::UIButton> mBtnClose;
    engine::Ref<gui::UIButton> mBtnOk;
    std::shared_ptr<const module_red_packet::PBRedPacket> data;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // The OK button: sends the packet (its chat line waits for the server) and closes.
    void onSend();
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void close();
    bool m_sent = false;
};

// The icon of one packet to grab: half a second after it starts it takes touches; a tap asks
// for a share once until the answer (or the guard's time-out).
class RedPacketData : public engine::Behaviour {
public:
    static constexpr double kColliderDelay = 0.5;
    std::shared_ptr<const module_red_packet::PBRedPacketToGrab> redpacket;

    void start() override;
    void update() override;
    void onClick() override;
    bool touchable() const { return m_touchable; }
    const net::PendingRequest& guard() const { return m_guard; }

private:
    void makeTouchable();
    double m_elapsed = 0;
    bool m_touchable = false;
    net::PendingRequest m_guard{{core::MsgID::CHAT_REDPACKET_DOT}, 5, "red packet grab"};
};

}  // namespace features::chat
