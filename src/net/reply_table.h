// The registration table of the replies and notices the client handles: every message id the
// server may send, the class its body decodes into and the subsystem whose handler receives it,
// in the fixed order in which the table is filled. The test server reads it to know which ids a
// script may send.
#pragma once

#include <span>

#include "protocol/message_id.h"

namespace net {

struct ReplyEntry {
    protocol::MessageId id;
    const char* member;     // the id's enumerator, e.g. "ID_ROLE_BASE_RES"
    const char* bodyClass;  // the body's message class without its package
    int subsystem;          // whose handler receives the frame
};

// Every registration in table order; an id appears twice where two registrars name it, and the
// first one stays.
std::span<const ReplyEntry> replyTable();

}  // namespace net
