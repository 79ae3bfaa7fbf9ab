/*
 * Serves mailbox requests straight from the session's player state: each handler parses the
 * frame's body, looks the mail up by id and type, and answers one or more framed messages. Mail
 * enters through sendMail, which edits an account by name, and leaves when onClaim erases it.
 * Whatever changes the number of unread mails also sends a freshly counted unread notice, so the
 * count is computed from the box and not stored.
 */
#include "testing/server/world/mail_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_props.pb.h"

namespace testserver {

namespace mm = module_mail;
namespace mp = module_props;

namespace {

std::uint32_t unreadCount(const PlayerState& player) {
    return static_cast<std::uint32_t>(
        std::count_if(player.mail.begin(), player.mail.end(), [](const Mail& m) { return !m.read; }));
}

std::string unreadNotice(const PlayerState& player) {
    mm::PBMsgS2CUnreadMailNotify notice;
    notice.set_unreadcount(unreadCount(player));
    return TestServer::frame(mm::ID_S2C_MAIL_UNREAD_MAIL_NOTIFY, notice);
}

void fillAttachment(const BagItem& item, mp::PBPropsInfo& info) {
    info.set_props_type(item.type);
    info.set_props_id(item.itemId);
    info.set_props_info_id(item.itemId);
    info.set_props_num(item.count);
}

// Status 2 stands for a read mail and 1 for an unread one. Empty texts leave their fields unset,
// and the attachments are written only for withItems; the list still tells through be_attached
// that there are some.
void fillMail(const Mail& mail, bool withItems, mm::PBMailInfo& info) {
    info.set_mailid(static_cast<std::uint32_t>(mail.id));
    info.set_mailtype(static_cast<std::uint32_t>(mail.type));
    info.set_mailstatus(mail.read ? 2 : 1);
    if (!mail.from.empty()) info.set_rolenamefrom(mail.from);
    if (!mail.title.empty()) info.set_subject(mail.title);
    if (!mail.text.empty()) info.set_content(mail.text);
    info.set_sendtime(mail.sendTimeMs);
    info.set_sub_type(static_cast<std::uint32_t>(mail.subType));
    info.set_be_attached(!mail.attachments.empty());
    if (withItems) {
        for (const BagItem& item : mail.attachments)
            fillAttachment(item, *info.mutable_props_list()->add_props_list());
    }
}

// Both id and type must match. The result points into player.mail, so it holds only until that
// vector grows or loses an element; null means no such mail.
Mail* findMail(PlayerState& player, std::uint32_t id, std::uint32_t type) {
    for (Mail& m : player.mail) {
        if (static_cast<std::uint32_t>(m.id) == id && static_cast<std::uint32_t>(m.type) == type)
            return &m;
    }
    return nullptr;
}

}  // namespace

MailWorld::MailWorld(GameWorld& world) : m_world(world) {
    world.handle(mm::ID_C2S_MAIL_QUERY_LIST_REQ,
                 [this](Session& s, const ClientFrame& f) { return onList(s, f); });
    world.handle(mm::ID_C2S_MAIL_QUERY_CONTENT_REQ,
                 [this](Session& s, const ClientFrame& f) { return onContent(s, f); });
    world.handle(mm::ID_C2S_MAIL_GET_AWARD_REQ,
                 [this](Session& s, const ClientFrame& f) { return onClaim(s, f); });
}

bool MailWorld::sendMail(const std::string& account, Mail mail) {
    std::string notice;
    const bool known = m_world.editAccount(account, [&](PlayerState& player) {
        // An id of 0 asks for the next one above the highest in the box: with mails 3 and 7 the
        // new mail becomes 8, and in an empty box it becomes 1.
        if (mail.id == 0) {
            std::int32_t highest = 0;
            for (const Mail& m : player.mail) highest = std::max(highest, m.id);
            mail.id = highest + 1;
        }
        if (mail.sendTimeMs == 0) mail.sendTimeMs = m_world.nowMs();
        player.mail.push_back(std::move(mail));
        // Built inside the edit, after the push, so that the count includes the new mail.
        notice = unreadNotice(player);
    });
    if (known) m_world.notify(account, notice);
    return known;
}

Reply MailWorld::onList(Session& session, const ClientFrame& frame) {
    if (!frame.as<mm::PBMsgC2SQueryMailListReq>())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a mail list body");
    mm::PBMsgS2CQueryMailListRes reply;
    for (const Mail& mail : session.player.mail)
        fillMail(mail, false, *reply.mutable_maillist()->add_mailinfo());
    reply.set_mailtotal(static_cast<std::uint32_t>(session.player.mail.size()));
    return Reply{{TestServer::frame(mm::ID_S2C_MAIL_QUERY_LIST_RES, reply)}};
}

Reply MailWorld::onContent(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mm::PBMsgC2SQueryMailContentReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a mail content body");
    Mail* mail = findMail(session.player, request->mailid(), request->mailtype());
    if (!mail) {
        return Reply::refuse(err_code::ERR_MAIL_QUERY_CONTENT_NO_EXIST,
                             "no mail " + std::to_string(request->mailid()));
    }
    // Set before the reply is filled, so that the detail already shows status 2 and the notice
    // below no longer counts this mail.
    mail->read = true;
    mm::PBMsgS2CQueryMailContentRes reply;
    fillMail(*mail, true, *reply.mutable_maildetail());
    return Reply{{TestServer::frame(mm::ID_S2C_MAIL_QUERY_CONTENT_RES, reply),
                  unreadNotice(session.player)}};
}

Reply MailWorld::onClaim(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mm::PBMsgC2SMailGetAwardReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a mail claim body");
    PlayerState& player = session.player;
    Mail* mail = findMail(player, request->mailid(), request->mailtype());
    if (!mail) {
        return Reply::refuse(err_code::ERR_MAIL_MAIL_NO_EXIST,
                             "no mail " + std::to_string(request->mailid()));
    }
    if (mail->attachments.empty()) {
        return Reply::refuse(err_code::ERR_MAIL_AWARD_HAD_GOT, "the mail holds no award");
    }
    // Checked for the whole mail before anything is given, so a refusal changes nothing. Only
    // props the bag does not hold yet use up room: with a limit of 50 and 49 entries, the first
    // new item passes and lowers the room to 0, and a second one is refused.
    std::int32_t bagRoom = player.bagLimit - static_cast<std::int32_t>(player.bag.size());
    for (const BagItem& item : mail->attachments) {
        if (item.type == mp::DROP_TYPE_PROPS && player.itemCount(item.itemId) == 0 && bagRoom-- <= 0)
            return Reply::refuse(err_code::ERR_MAIL_PACK_FULL, "the bag is full");
    }
    mm::PBMsgS2CMailGetAwardRes reply;
    reply.set_mailid(request->mailid());
    reply.set_mailtype(request->mailtype());
    std::vector<BagItem> changed;
    std::vector<std::int32_t> values;
    for (const BagItem& item : mail->attachments) {
        if (item.type == mp::DROP_TYPE_NUMERICAL) {
            player.gain(item.itemId, item.count);
            values.push_back(item.itemId);
        } else if (std::optional<BagItem> grid = player.addItem(item.itemId, item.count, item.type)) {
            changed.push_back(*grid);
        }
        fillAttachment(item, *reply.mutable_drop_list()->add_props_list());
    }
    mm::PBMsgS2CDeleteMailRes deleted;
    deleted.set_mailid(request->mailid());
    deleted.set_mailtype(request->mailtype());
    deleted.set_sub_type(static_cast<std::uint32_t>(mail->subType));
    // Comparing addresses removes exactly this mail. The mail pointer must not be used afterwards,
    // which is why the delete notice took its sub type earlier.
    std::erase_if(player.mail, [&](const Mail& m) { return &m == mail; });
    Reply answer;
    // The new values and bag entries go out ahead of the claim's result, then the deletion, and
    // last the unread count taken after the erase.
    if (!values.empty()) answer.frames.push_back(GameWorld::numericalNotice(player, values));
    if (!changed.empty()) answer.frames.push_back(GameWorld::bagNotice(changed, {}));
    answer.frames.push_back(TestServer::frame(mm::ID_S2C_MAIL_GET_AWARD_RES, reply));
    answer.frames.push_back(TestServer::frame(mm::ID_S2C_MAIL_DELETE_MAIL_RES, deleted));
    answer.frames.push_back(unreadNotice(player));
    return answer;
}

}  // namespace testserver
