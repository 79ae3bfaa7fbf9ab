// The registration table of the replies and notices the client handles: every message id the
// server may send, the class its body decodes into and the module whose handler receives it,
// in the fixed order in which the table is filled. The test server reads it to know which ids a
// script may send.
#pragma once

#include <span>

#include "protocol/message_id.h"

namespace net {

// The client's modules that own reply handlers. The table is filled owner by owner in ascending
// value, so the values fix the order in which registrations happen (the first one of an id
// wins); a new owner takes the value its place in that order needs.
enum class ReplyOwner : int {
    Net = 4,  // the network client's own handlers
    App = 6,  // login, role creation and the player state
    Heroes = 11,
    Items = 12,
    Battle = 14,  // battle presentation and results
    Campaign = 15,
    Team = 16,
    Growth = 17,
    Equipment = 18,
    Jewels = 19,    // jewels, keepsakes and refining stones
    Wardrobe = 20,  // pets, fashion and avatars
    Palace = 21,
    Challenges = 22,
    Guild = 23,
    GuildMatch = 24,
    Pvp = 25,
    Shop = 26,
    Activities = 27,  // activities, welfare and tasks
    Events = 28,
    Charge = 29,  // charge and VIP
    Chat = 30,
    Social = 31,  // friends, mail and the profile
};

struct ReplyEntry {
    protocol::MessageId id;
    const char* member;     // the id's enumerator, e.g. "ID_ROLE_BASE_RES"
    const char* bodyClass;  // the body's message class without its package
    ReplyOwner owner;       // whose handler receives the frame
};

// Every registration in table order; an id appears twice where two registrars name it, and the
// first one stays.
std::span<const ReplyEntry> replyTable();

}  // namespace net
