// The mail requests and replies: the client asks for the list, for one mail's content and for
// a mail's attachments; the server owns the mails, so a mail leaves the box only on a claim's
// reply or a delete notice.
#pragma once

#include <cstdint>
#include <memory>

#include "protocol/message_id.h"

namespace module_mail {
class PBMailInfo;
class PBMsgS2CQueryMailListRes;
class PBMsgS2CQueryMailContentRes;
class PBMsgS2CDeleteMailRes;
class PBMsgS2CMailGetAwardRes;
class PBMsgS2CUnreadMailNotify;
}  // namespace module_mail
namespace net {
class PendingRequest;
}

namespace features::social {

inline constexpr const char* kMailPopup = "panels/MailPopup";
inline constexpr const char* kMailContentPopup = "panels/MailContentPopup";

struct MailRequests {
    // 7169, empty.
    static bool GetMailList();
    // 7171 with the mail's id, type and sub-type.
    static bool GetMailContent(const module_mail::PBMailInfo& mail);
    // 7177 with the mail's type, id and sub-type, through the claim button's guard.
    static bool GetMailAwards(const module_mail::PBMailInfo& mail, net::PendingRequest& guard);
};

struct MailReceive {
    using ListRes = std::shared_ptr<module_mail::PBMsgS2CQueryMailListRes>;
    using ContentRes = std::shared_ptr<module_mail::PBMsgS2CQueryMailContentRes>;
    using DeleteRes = std::shared_ptr<module_mail::PBMsgS2CDeleteMailRes>;
    using AwardRes = std::shared_ptr<module_mail::PBMsgS2CMailGetAwardRes>;
    using UnreadRes = std::shared_ptr<module_mail::PBMsgS2CUnreadMailNotify>;

    static void OnMailList(protocol::MessageId id, ListRes res);
    static void OnMailContent(protocol::MessageId id, ContentRes res);
    static void OnMailGetAwards(protocol::MessageId id, AwardRes res);
    static void OnMailDelete(protocol::MessageId id, DeleteRes res);
    static void OnUnReadMailNotify(protocol::MessageId id, UnreadRes res);
    // Records the deletion for the mailbox's rows, drops the mail from the player state and
    // posts MAIL_DELETE.
    static void DeleteMail(uint32_t mailId, uint32_t mailType);
};

void installMailHandlers();

}  // namespace features::social
