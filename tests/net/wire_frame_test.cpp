// The request header byte for byte, and the taking of server frames from the receive buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "net/async_socket.h"
#include "net/wire_frame.h"

namespace {

// Checks framing against literal byte strings, which bytes() builds by narrowing each int to one
// char, so values such as 0xFF can be written plainly. Request frames go through buildRequestFrame
// and back through parseRequestHeader. Server frames come from buildServerFrame, are compared byte
// for byte, and then serve as input for the ReceiveBuffer tests, cut into arrivals at awkward
// places. When the ServerFrame test and the buffer tests fail together, look at the builder first.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Layout of the expected header: two bytes of length, two of id, eight of session, four of
// sequence. The length counts the header itself, so a 3-byte body gives 16 + 3 = 19, written 0x00
// 0x13.
struct HeaderCase {
    const char* name;
    protocol::MessageId id;
    std::uint64_t session;
    std::uint32_t sequence;
    std::size_t bodySize;
    std::string header;  // the expected 16 bytes
};

TEST(RequestFrame, HeaderBytes) {
    // Length, id and session go high byte first, but the sequence does not: 0x01020305 is written
    // 02 03 01 05. That case uses four different byte values so that any swap shows; with a small
    // sequence such as 1 or 7 most orders look alike. The largest body is 65519 because 65519 + 16
    // = 65535, the highest value two bytes hold.
    const std::vector<HeaderCase> cases = {
        {"empty body is a bare header", 1067, 0, 1, 0,
         bytes({0x00, 0x10, 0x04, 0x2B, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01})},
        {"session id bytes high to low", 1025, 0x0102030405060708ULL, 0, 3,
         bytes({0x00, 0x13, 0x04, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0})},
        {"sequence bytes 16-23, 8-15, 24-31, 0-7", 0x1234, 0, 0x01020305, 0,
         bytes({0x00, 0x10, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x03, 0x01, 0x05})},
        {"largest body fills the length field", 2080, 0, 7, 65519,
         bytes({0xFF, 0xFF, 0x08, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7})},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body(c.bodySize, 'x');
        std::optional<std::string> frame =
            net::buildRequestFrame(c.id, body, c.session, c.sequence);
        // Has to be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(frame.has_value());
        ASSERT_EQ(frame->size(), 16 + c.bodySize);
        EXPECT_EQ(frame->substr(0, 16), c.header);
        EXPECT_EQ(frame->substr(16), body);

        // The parser gets the whole frame, body included, and must read the same values back, so
        // builder and parser cannot drift apart in the sequence order.
        std::optional<net::RequestHeader> parsed = net::parseRequestHeader(*frame);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->length, frame->size());
        EXPECT_EQ(parsed->id, c.id);
        EXPECT_EQ(parsed->sessionId, c.session);
        EXPECT_EQ(parsed->sequence, c.sequence);
    }
}

// One byte past the limit: 65520 + 16 = 65536 no longer fits in 16 bits and would wrap to 0. The
// builder returns no frame and logs an error, so callers have to test the optional.
TEST(RequestFrame, BodyBeyondTheLengthFieldIsRefused) {
    engine::LogCapture log;
    EXPECT_FALSE(net::buildRequestFrame(2080, std::string(65520, 'x'), 0, 1).has_value());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "exceeds the frame limit of 65519"));
}

// A server header is only length and id, 4 bytes: the body "ab" gives length 6. The refused body
// of 65532 bytes would need 65536, one more than the field holds.
TEST(ServerFrame, LengthCountsTheHeader) {
    EXPECT_EQ(*net::buildServerFrame(1068, ""), bytes({0x00, 0x04, 0x04, 0x2C}));
    EXPECT_EQ(*net::buildServerFrame(0x1234, "ab"), bytes({0x00, 0x06, 0x12, 0x34, 'a', 'b'}));
    EXPECT_FALSE(net::buildServerFrame(1, std::string(65532, 'x')).has_value());
}

// What the buffer gives for a sequence of arrivals: the ids of taken frames, their body sizes,
// and whether it found a frame it cannot take.
struct TakeCase {
    const char* name;
    std::size_t capacity;
    std::vector<std::string> arrivals;  // each is appended, then frames are taken
    // One inner list per arrival, empty where the bytes so far hold no whole frame. It is indexed
    // by arrival, so both lists need the same length.
    std::vector<std::vector<protocol::MessageId>> takenPerArrival;
    bool corrupt;
};

TEST(ReceiveBuffer, TakesWholeFramesOnly) {
    const std::string a = *net::buildServerFrame(0x0101, "abc");
    const std::string b = *net::buildServerFrame(0x0202, "");
    const std::string c = *net::buildServerFrame(0x0303, std::string(40, 'c'));
    // Frame a is 7 bytes, b is 4 and c is 44. In the last case c announces 44 bytes to a buffer of
    // 32, so waiting for the rest could not succeed and the header alone makes it corrupt. In the
    // case with length 3 a good frame follows, yet nothing is taken: the buffer does not search
    // for the next frame start.
    const std::vector<TakeCase> cases = {
        {"split inside the body", 1024, {a.substr(0, 5), a.substr(5)}, {{}, {0x0101}}, false},
        {"split inside the header", 1024, {a.substr(0, 2), a.substr(2)}, {{}, {0x0101}}, false},
        {"three frames in one read, in order",
         1024,
         {a + b + c},
         {{0x0101, 0x0202, 0x0303}},
         false},
        {"a whole frame and the start of the next",
         1024,
         {a + c.substr(0, 10), c.substr(10)},
         {{0x0101}, {0x0303}},
         false},
        {"length 4 is an empty body", 1024, {b}, {{0x0202}}, false},
        {"length below the header", 1024, {bytes({0x00, 0x03, 0x01, 0x01}) + a}, {{}}, true},
        {"length 0", 1024, {bytes({0x00, 0x00, 0x01, 0x01})}, {{}}, true},
        {"length beyond the buffer", 32, {c.substr(0, 8)}, {{}}, true},
    };
    for (const TakeCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        net::ReceiveBuffer buffer(tc.capacity);
        bool corrupt = false;
        for (std::size_t i = 0; i < tc.arrivals.size(); ++i) {
            ASSERT_EQ(buffer.append(tc.arrivals[i]), tc.arrivals[i].size());
            std::vector<protocol::MessageId> taken;
            // Drains the buffer after each arrival, as several frames may come in one read.
            // Corrupt is noted before the break, because it ends the loop just as an incomplete
            // frame does.
            while (true) {
                protocol::MessageId id = 0;
                std::string_view body;
                std::size_t length = 0;
                auto result = buffer.takeFrame(id, body, length);
                if (result == net::ReceiveBuffer::Take::Corrupt) corrupt = true;
                if (result != net::ReceiveBuffer::Take::Frame) break;
                EXPECT_EQ(body.size(), length - 4);
                taken.push_back(id);
            }
            EXPECT_EQ(taken, tc.takenPerArrival[i]) << "after arrival " << i;
        }
        EXPECT_EQ(corrupt, tc.corrupt);
    }
}

// Sizes are chosen around half of 1024: five frames of 100 bytes plus 30 of a sixth make 530, past
// 512. Taking frames only moves the start index, to 500; the unread bytes are moved by the next
// append, which leaves 30 + 10 = 40 bytes from index 0.
TEST(ReceiveBuffer, CompactsOncePastHalfAndKeepsThePartialFrame) {
    net::ReceiveBuffer buffer(1024);
    const std::string frame = *net::buildServerFrame(0x0101, std::string(96, 'x'));  // 100 bytes
    std::string five;
    for (int i = 0; i < 5; ++i) five += frame;
    buffer.append(five + frame.substr(0, 30));  // 530 bytes: past half, nothing taken yet
    EXPECT_EQ(buffer.GetStartIndex(), 0u);
    protocol::MessageId id = 0;
    std::string_view body;
    std::size_t length = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(buffer.takeFrame(id, body, length), net::ReceiveBuffer::Take::Frame);
    }
    EXPECT_EQ(buffer.GetStartIndex(), 500u);
    EXPECT_EQ(buffer.GetEndIndex(), 530u);
    // The next read moves the 30 unread bytes to the start before anything is taken.
    buffer.append(frame.substr(30, 10));
    EXPECT_EQ(buffer.GetStartIndex(), 0u);
    EXPECT_EQ(buffer.GetEndIndex(), 40u);
    buffer.append(frame.substr(40));
    // The sixth frame was put together from pieces of 30, 10 and 60 bytes across the move, so its
    // body shows that no byte was lost or shifted.
    EXPECT_EQ(buffer.takeFrame(id, body, length), net::ReceiveBuffer::Take::Frame);
    EXPECT_EQ(body, std::string(96, 'x'));
}

}  // namespace
