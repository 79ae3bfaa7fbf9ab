// The message ids of the schemas as a table generated at build time from their annotations
// (tools/id_table): what the catalogue reads from the descriptor pool, without building any
// schema's descriptors. A body's descriptors are built when its `descriptor` is first called.
#pragma once

#include <google/protobuf/descriptor.h>

#include <span>

#include "protocol/catalogue.h"
#include "protocol/message_id.h"

namespace protocol {

struct IdEntry {
    MessageId id;
    const char* member;  // the enumerator, e.g. "ID_ROLE_BASE_RES"
    const char* body;    // the body class's full name; null for range members and ids without one
    Direction direction;
    const google::protobuf::Descriptor* (*descriptor)();  // the body's; null when body is
};

// Every member of every id enumeration, ordered by id and, among the members of one id, in
// schema and declaration order (as messageIds() lists them).
std::span<const IdEntry> idTable();

// The members of that id (two where an enumeration gives one value two names).
std::span<const IdEntry> idEntries(MessageId id);

// The member whose body a frame with this id going that way has, by the rule of bodyType():
// null when the id has no body class or none is known.
const IdEntry* bodyEntry(MessageId id, Direction direction = Direction::Unknown);

}  // namespace protocol
