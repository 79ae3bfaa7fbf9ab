// The one way to turn protocol messages into bytes and back. Encoding leaves out every field that
// equals its default, writes unset required scalars and refuses enumeration values outside their
// enumeration; decoding fails a message in which a declared field turns up as an unknown field.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/message_id.h"

namespace protocol {

// What a failure log line names: the message id of the frame, or a caller's own label (a
// configuration table and key, for instance), or nothing.
class Subject {
public:
    Subject() = default;
    // Implicit so that id enumeration members can be passed as they are.
    Subject(int messageId);                              // NOLINT(google-explicit-constructor)
    Subject(const char* label) : m_label(label) {}       // NOLINT(google-explicit-constructor)
    Subject(std::string_view label) : m_label(label) {}  // NOLINT(google-explicit-constructor)

    // "ID_ROLE_BASE_RES (1032)", the label, or an empty text.
    std::string describe() const;

private:
    std::optional<MessageId> m_id;
    std::string_view m_label;
};

// The body bytes of a message, or nothing when the message cannot be encoded (an enumeration
// field holding a value outside its enumeration); the refusal is logged as an error.
std::optional<std::string> encode(const google::protobuf::Message& message, Subject subject = {});
// No message at all encodes as the empty body, the same as a message holding only defaults.
std::optional<std::string> encode(const google::protobuf::Message* message, Subject subject = {});

// Replaces the content of target with the decoded bytes. On failure (malformed bytes, a wrong
// wire type, an enumeration value outside its enumeration) logs what was wrong and leaves target
// unchanged.
bool decodeInto(google::protobuf::Message& target, std::string_view bytes, Subject subject = {});

namespace detail {
// decodeInto for a target that is known to hold nothing yet, sparing the copy.
bool decodeFresh(google::protobuf::Message& fresh, std::string_view bytes, const Subject& subject);
}  // namespace detail

// A new message of type T decoded from bytes, or null when the bytes do not decode (logged).
template <typename T>
std::shared_ptr<T> decode(std::string_view bytes, Subject subject = {}) {
    auto message = std::make_shared<T>();
    if (!detail::decodeFresh(*message, bytes, subject)) return nullptr;
    return message;
}

// The same for a type known only by its descriptor (a generated protocol type).
std::shared_ptr<google::protobuf::Message> decode(const google::protobuf::Descriptor& type,
                                                  std::string_view bytes, Subject subject = {});

}  // namespace protocol
