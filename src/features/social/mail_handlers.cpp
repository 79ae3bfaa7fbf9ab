/*
 * Sends the mail requests and turns the server's replies into player state, messages and popups. A
 * request only goes out; its answer comes back later through a handler that installMailHandlers
 * registers. Each handler drops a reply that DataNullChecker rejects, then updates PlayerData
 * before it posts a message or opens a popup. That order matters because the messages here carry
 * no data: the panels read PlayerData when they are told of a change.
 */
#include "features/social/mail_handlers.h"

#include <vector>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/items/gain_prop_popup.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_mail.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::social {

namespace mm = module_mail;

bool MailRequests::GetMailList() {
    return net::NetManager::Instance().SendPbNetMessage(mm::ID_C2S_MAIL_QUERY_LIST_REQ,
                                                        mm::PBMsgC2SQueryMailListReq());
}

bool MailRequests::GetMailContent(const mm::PBMailInfo& mail) {
    mm::PBMsgC2SQueryMailContentReq req;
    req.set_mailid(mail.mailid());
    req.set_mailtype(mail.mailtype());
    req.set_sub_type(mail.sub_type());
    return net::NetManager::Instance().SendPbNetMessage(mm::ID_C2S_MAIL_QUERY_CONTENT_REQ, req);
}

// The lambda borrows req by reference, so it is valid only while this call runs. The result is the
// guard's, and MailContentPopup closes itself when it is true.
bool MailRequests::GetMailAwards(const mm::PBMailInfo& mail, net::PendingRequest& guard) {
    mm::PBMsgC2SMailGetAwardReq req;
    req.set_mailtype(mail.mailtype());
    req.set_mailid(mail.mailid());
    req.set_sub_type(mail.sub_type());
    return guard.send(
        [&] { net::NetManager::Instance().SendPbNetMessage(mm::ID_C2S_MAIL_GET_AWARD_REQ, req); });
}

void MailReceive::OnMailList(protocol::MessageId, ListRes res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    const auto& list = res->maillist().mailinfo();
    // The whole list is replaced before MAIL_RESET goes out, since an open MailPopup rebuilds its
    // rows from PlayerData on that message.
    app::PlayerData::Instance().setMailList({list.begin(), list.end()});
    core::MsgManager::Instance().SendMsg(core::MsgID::MAIL_RESET);
}

void MailReceive::OnMailContent(protocol::MessageId, ContentRes res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Stored before the popup opens, because MailContentPopup takes curMail in its initialize.
    app::PlayerData::Instance().curMail = res;
    if (res->has_maildetail() && res->maildetail().mailid() != 0) {
        ui::PanelManager::Instance().ShowPopup(kMailContentPopup);
    } else {
        engine::Log::warning("mail: a content reply without a mail, nothing opened");
    }
}

void MailReceive::OnMailGetAwards(protocol::MessageId, AwardRes res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    DeleteMail(res->mailid(), res->mailtype());
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // MailContentPopup may have closed itself when the claim was sent, so it is closed here only
    // if it is still found.
    if (panels.CheckPanelBase(kMailContentPopup)) panels.ClosePopup(kMailContentPopup);
    if (res->drop_list().props_list_size() > 0) {
        auto bundle = core::Bundle::create();
        // This pointer aims at the drop list but shares ownership of the whole reply, so the list
        // stays valid while the bundle holds it, even after res is gone.
        bundle->setValue("props", std::shared_ptr<const module_drop::PBDropList>(
                                      res, &res->drop_list()));
        panels.ShowPopup(items::GainPropPopup::kPath, bundle);
    }
}

void MailReceive::OnMailDelete(protocol::MessageId, DeleteRes res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    DeleteMail(res->mailid(), res->mailtype());
}

void MailReceive::OnUnReadMailNotify(protocol::MessageId, UnreadRes res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    app::PlayerData::Instance().mUnreadMail = res->unreadcount();
    core::MsgManager::Instance().SendMsg(core::MsgID::MAIL_REFRESH_TAG);
}

// The record and the removal both come before MAIL_DELETE: MailPopup empties delMail on that
// message and may redraw from the shortened list.
void MailReceive::DeleteMail(uint32_t mailId, uint32_t mailType) {
    app::PlayerData& player = app::PlayerData::Instance();
    player.delMail.push_back({mailId, mailType});
    mm::PBMailInfo mail;
    mail.set_mailid(mailId);
    mail.set_mailtype(mailType);
    player.RemoveMailList(mail);
    core::MsgManager::Instance().SendMsg(core::MsgID::MAIL_DELETE);
}

void installMailHandlers() {
    // Each Register type must be the message that its handler's shared_ptr holds.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Social, [](net::NetManager& m) {
        using R = MailReceive;
        m.Register<mm::PBMsgS2CQueryMailListRes>(mm::ID_S2C_MAIL_QUERY_LIST_RES, &R::OnMailList);
        m.Register<mm::PBMsgS2CQueryMailContentRes>(mm::ID_S2C_MAIL_QUERY_CONTENT_RES,
                                                    &R::OnMailContent);
        m.Register<mm::PBMsgS2CDeleteMailRes>(mm::ID_S2C_MAIL_DELETE_MAIL_RES, &R::OnMailDelete);
        m.Register<mm::PBMsgS2CMailGetAwardRes>(mm::ID_S2C_MAIL_GET_AWARD_RES,
                                                &R::OnMailGetAwards);
        m.Register<mm::PBMsgS2CUnreadMailNotify>(mm::ID_S2C_MAIL_UNREAD_MAIL_NOTIFY,
                                                 &R::OnUnReadMailNotify);
    });
}

}  // namespace features::social
