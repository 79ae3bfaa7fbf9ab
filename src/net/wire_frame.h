// The two frame layouts of the game connection. A request carries a 16-byte header: length and
// message id (big-endian u16 each), the session id (big-endian u64) and the sequence number in
// the byte order bits 16-23, 8-15, 24-31, 0-7. A server frame carries a 4-byte header: length
// (the whole frame) and message id, both big-endian u16.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/message_id.h"

namespace net {

inline constexpr std::size_t kRequestHeaderSize = 16;
inline constexpr std::size_t kServerHeaderSize = 4;
// The length field is 16 bits and counts the header too.
inline constexpr std::size_t kMaxRequestBody = 0xFFFF - kRequestHeaderSize;  // 65,519
inline constexpr std::size_t kMaxServerBody = 0xFFFF - kServerHeaderSize;    // 65,531
// The body of a request sent without a message (the empty-message form).
inline constexpr std::string_view kEmptyMessageBody("\x01\x03\x05", 3);

// The four sequence bytes at offsets 12 to 15 of a request.
std::array<std::uint8_t, 4> encodeSequence(std::uint32_t sequence);
std::uint32_t decodeSequence(const std::uint8_t* bytes);

// A whole request frame, or nothing (with an error line) when the body is longer than
// kMaxRequestBody.
std::optional<std::string> buildRequestFrame(protocol::MessageId id, std::string_view body,
                                             std::uint64_t sessionId, std::uint32_t sequence);

struct RequestHeader {
    std::uint16_t length = 0;  // the whole frame
    protocol::MessageId id = 0;
    std::uint64_t sessionId = 0;
    std::uint32_t sequence = 0;
};

// The header at the start of bytes; nothing when fewer than 16 bytes are given.
std::optional<RequestHeader> parseRequestHeader(std::string_view bytes);

// A whole server frame, or nothing (with an error line) when the body is longer than
// kMaxServerBody.
std::optional<std::string> buildServerFrame(protocol::MessageId id, std::string_view body);

}  // namespace net
