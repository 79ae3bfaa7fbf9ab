/*
 * Builds and reads the binary headers of the game connection, writing each byte by shifts so that
 * the result does not depend on the machine's byte order. Both builders check the body size first,
 * then fill a zeroed string of the final size. parseRequestHeader reverses the header part of
 * buildRequestFrame and leaves the body to the caller.
 */
#include "net/wire_frame.h"

#include "engine/log.h"

namespace net {

namespace {

void putU16(std::string& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<char>(value >> 8);
    out[at + 1] = static_cast<char>(value & 0xFF);
}

// Takes unsigned bytes, since a signed char of 0x80 or above would spread its sign into the high
// byte.
std::uint16_t getU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

}  // namespace

// For 0x01020304 the bytes are 02 03 01 04; decodeSequence must use the same order to get the
// number back.
std::array<std::uint8_t, 4> encodeSequence(std::uint32_t sequence) {
    return {static_cast<std::uint8_t>(sequence >> 16), static_cast<std::uint8_t>(sequence >> 8),
            static_cast<std::uint8_t>(sequence >> 24), static_cast<std::uint8_t>(sequence)};
}

std::uint32_t decodeSequence(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 16) |
           (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 24) | static_cast<std::uint32_t>(bytes[3]);
}

std::optional<std::string> buildRequestFrame(protocol::MessageId id, std::string_view body,
                                             std::uint64_t sessionId, std::uint32_t sequence) {
    // Keeps the 16-bit length cast below exact: the largest body, 65,519 bytes, gives a frame of
    // 65,535.
    if (body.size() > kMaxRequestBody) {
        engine::Log::errorf("request {}: body of {} bytes exceeds the frame limit of {}; not sent",
                            id, body.size(), kMaxRequestBody);
        return std::nullopt;
    }
    std::string frame(kRequestHeaderSize + body.size(), '\0');
    // The length includes the header: a 10-byte body gives 26, written as 00 1A.
    putU16(frame, 0, static_cast<std::uint16_t>(frame.size()));
    putU16(frame, 2, id);
    for (int i = 0; i < 8; ++i) {
        // The shift runs from 56 down to 0, so the highest byte lands at offset 4 and the lowest
        // at 11.
        frame[4 + static_cast<std::size_t>(i)] = static_cast<char>(sessionId >> (56 - 8 * i));
    }
    auto seq = encodeSequence(sequence);
    for (std::size_t i = 0; i < seq.size(); ++i) frame[12 + i] = static_cast<char>(seq[i]);
    // Overwrites as many zero bytes as the body has, so the frame size stays equal to the length
    // already written.
    frame.replace(kRequestHeaderSize, body.size(), body);
    return frame;
}

// The length field is returned as received and is not compared with bytes.size(), so a caller that
// needs the whole frame must compare them.
std::optional<RequestHeader> parseRequestHeader(std::string_view bytes) {
    if (bytes.size() < kRequestHeaderSize) return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    RequestHeader header;
    header.length = getU16(p);
    header.id = getU16(p + 2);
    for (int i = 0; i < 8; ++i) header.sessionId = (header.sessionId << 8) | p[4 + i];
    header.sequence = decodeSequence(p + 12);
    return header;
}

std::optional<std::string> buildServerFrame(protocol::MessageId id, std::string_view body) {
    if (body.size() > kMaxServerBody) {
        engine::Log::errorf("server frame {}: body of {} bytes exceeds the frame limit of {}", id,
                            body.size(), kMaxServerBody);
        return std::nullopt;
    }
    // A 10-byte body gives a frame of 14 bytes here, as this header has neither session id nor
    // sequence.
    std::string frame(kServerHeaderSize + body.size(), '\0');
    putU16(frame, 0, static_cast<std::uint16_t>(frame.size()));
    putU16(frame, 2, id);
    frame.replace(kServerHeaderSize, body.size(), body);
    return frame;
}

}  // namespace net
