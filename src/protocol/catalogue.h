// The message ids of the server modules as the schemas declare them: for every member of every id
// enumeration, its value, its body class and its direction, read from the schema annotations.
// Also the list of protocol schema files, for tools and tests that walk every type.
#pragma once

#include <google/protobuf/descriptor.h>

#include <string>
#include <vector>

#include "protocol/message_id.h"

namespace protocol {

enum class Direction { Unknown, ToServer, ToClient };

struct IdInfo {
    MessageId id = 0;
    const google::protobuf::EnumValueDescriptor* member = nullptr;
    // Null for the range members and for ids that have no body class.
    const google::protobuf::Descriptor* body = nullptr;
    Direction direction = Direction::Unknown;
};

// Every protocol schema file, each once. Schemas join the library's descriptor pool on first use,
// so this is also what lets a lookup by name in the pool find any protocol schema.
const std::vector<const google::protobuf::FileDescriptor*>& schemaFiles();

// Every member of every id enumeration, enumeration by enumeration in declaration order.
const std::vector<IdInfo>& messageIds();

// The members of that value; two where an enumeration gives one value two names.
std::vector<const IdInfo*> findId(MessageId id);

// The body class of a frame with this id going that way: a member of that direction, else one
// whose direction is not stated. With Direction::Unknown, the id's body when all its members
// agree on one. Null when the id has no body class or none is known.
const google::protobuf::Descriptor* bodyType(MessageId id,
                                             Direction direction = Direction::Unknown);

// "ID_LOGIN_INFO_REQ (1025)" for log lines; "message 4660" for an id no enumeration names.
std::string describeId(MessageId id);

}  // namespace protocol
