// The mail world: the account's mailbox. The list answers every mail as the box holds it; the
// content request marks the mail read and answers it with its attachments; a claim gives the
// attachments to the bag or the values, answers what was gained and then deletes the mail with
// the delete notice. A system mail can be sent to an account at any time: it is kept and the
// unread count notice goes out when the account is online. What the box does not hold, or a
// claim of a mail without attachments, is refused with the mail codes of the error schema.
#pragma once

#include <cstdint>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

class MailWorld : public WorldModule {
public:
    explicit MailWorld(GameWorld& world);
    std::string name() const override { return "mail"; }

    // Adds the mail to the account's box (its id chosen when 0) and tells the account the new
    // unread count when online. False when the world has no such account.
    bool sendMail(const std::string& account, Mail mail);

private:
    Reply onList(Session&, const ClientFrame&);
    Reply onContent(Session&, const ClientFrame&);
    Reply onClaim(Session&, const ClientFrame&);

    GameWorld& m_world;
};

}  // namespace testserver
