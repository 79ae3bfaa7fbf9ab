// Taking server frames off a real loopback connection: split and coalesced frames, empty
// bodies, unregistered ids, bodies that do not decode, handlers that fail, and length fields
// that cannot describe a frame.
#include <gtest/gtest.h>

#include <stdexcept>

#include "net/wire_frame.h"
#include "net_fixture.h"
#include "protocol/module_core.pb.h"

namespace nettest {
namespace {

// Sends raw bytes from a loopback server to the client and checks which handlers ran, the state of
// the connection and the log. freshConnection replaces the NetManager, registers a recording and a
// throwing handler on the new one and connects. The recording handler appends to handled, which
// the tests clear before an update and compare after it. As the cases build it, a server frame is
// a two-byte length, high byte first, a two-byte id and the body, and the length counts those four
// header bytes.
constexpr protocol::MessageId kRecorded = 0x7F01;
constexpr protocol::MessageId kThrows = 0x7F03;
// Must stay without a handler. The log prints ids in decimal, so 0x7F02 appears there as 32514 and
// kThrows, 0x7F03, as 32515.
constexpr protocol::MessageId kUnregistered = 0x7F02;

std::string frame(protocol::MessageId id, std::string body) {
    return *net::buildServerFrame(id, body);
}

// Appends value by value, so zero bytes are kept; a plain string literal would end at the first
// one.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

struct Handled {
    protocol::MessageId id;
    std::string body;
    bool operator==(const Handled&) const = default;
};

struct DispatchCase {
    const char* name;
    // Each write reaches the client before the next, with one update after each.
    std::vector<std::string> writes;
    // Needs one entry per write, as both are read with the same index; an update that completes no
    // frame gets an empty list.
    std::vector<std::vector<Handled>> handledPerUpdate;
    net::NetState finalState;
    const char* logLine;  // a line the case must log; null for none
};

class DispatchTest : public NetTest {
protected:
    void freshConnection() {
        // Goes first: handlers belong to the instance, so those registered before this call would
        // be lost with the old one.
        net::NetManager::clearInstance();
        handled.clear();
        net().Register(kRecorded, [this](protocol::MessageId id, std::string_view body) {
            // Copies the view into a string, because the comparison runs after the update has
            // returned.
            handled.push_back({id, std::string(body)});
        });
        net().Register(kThrows, [](protocol::MessageId, std::string_view) {
            throw std::runtime_error("handler broke");
        });
        server.awaitConnection();
        connect();
    }

    std::vector<Handled> handled;
};

TEST_F(DispatchTest, FramesAreTakenWholeAndInOrder) {
    const std::string a = frame(kRecorded, "first");
    const std::string b = frame(kRecorded, "second");
    const std::string c = frame(kRecorded, "third");
    // The first frame is 9 bytes, 4 of header and 5 of body. Cutting it at 6 leaves "fi" in the
    // first write, and cutting it at 3 splits the id. The body "\x08" is a protobuf field tag with
    // no value after it, so parsing runs out of input.
    const std::vector<DispatchCase> cases = {
        {"split over two reads",
         {a.substr(0, 6), a.substr(6)},
         {{}, {{kRecorded, "first"}}},
         net::NetState::State_Connected,
         nullptr},
        {"split inside the header",
         {a.substr(0, 3), a.substr(3)},
         {{}, {{kRecorded, "first"}}},
         net::NetState::State_Connected,
         nullptr},
        {"three coalesced frames in one update",
         {a + b + c},
         {{{kRecorded, "first"}, {kRecorded, "second"}, {kRecorded, "third"}}},
         net::NetState::State_Connected,
         nullptr},
        {"length 4 gives an empty body",
         {frame(kRecorded, "")},
         {{{kRecorded, ""}}},
         net::NetState::State_Connected,
         nullptr},
        {"an unregistered id is skipped",
         {frame(kUnregistered, "zz") + a},
         {{{kRecorded, "first"}}},
         net::NetState::State_Connected,
         "Can't analyze this data!    32514"},
        {"a body that does not decode is skipped",
         {frame(module_core::ID_PLAYER_SESSION_NOTIFY, "\x08") + a},
         {{{kRecorded, "first"}}},
         net::NetState::State_Connected,
         "frame 1042 skipped: its body did not decode"},
        {"a failing handler does not stop the frames behind it",
         {frame(kThrows, "") + a},
         {{{kRecorded, "first"}}},
         net::NetState::State_Connected,
         "handler of frame 32515 failed: handler broke"},
        {"frames behind a close notice are still handled",
         {frame(module_core::ID_SERVER_CLOSE_SOCKET_NOTICE, "") + a},
         {{{kRecorded, "first"}}},
         net::NetState::State_ServerClose,
         nullptr},
        {"a length below the header closes the connection",
         {a + bytes({0x00, 0x02, 0x7F, 0x01}) + b},
         {{{kRecorded, "first"}}},
         net::NetState::State_DisconRecvErr1,
         "server frame with length field 2 cannot be taken"},
        {"a length of 0 closes the connection",
         {bytes({0x00, 0x00, 0x00, 0x00}) + a},
         {{}},
         net::NetState::State_DisconRecvErr1,
         "server frame with length field 0 cannot be taken"},
    };
    for (const DispatchCase& dc : cases) {
        SCOPED_TRACE(dc.name);
        freshConnection();
        // Drops what connecting logged, so a match below comes from this case's frames.
        log.clear();
        for (std::size_t i = 0; i < dc.writes.size(); ++i) {
            handled.clear();
            server.sendRaw(dc.writes[i]);
            ASSERT_TRUE(server.waitIdle());
            updateWhenReadable();
            EXPECT_EQ(handled, dc.handledPerUpdate[i]) << "update " << i;
        }
        EXPECT_EQ(net().SockState(), dc.finalState);
        if (dc.logLine != nullptr) {
            EXPECT_TRUE(log.contains(dc.logLine)) << log.text();
        }
        // No case delivers a session notice that decodes, so the id must still be 0, also after
        // the broken ID_PLAYER_SESSION_NOTIFY.
        EXPECT_EQ(net().sessionId, 0u);
    }
}

// An orderly close makes the socket readable with 0 bytes to receive, which is why
// updateWhenReadable also works here. The state is the same as after a close notice, but here the
// socket must be disconnected too.
TEST_F(DispatchTest, ServerClosingTheConnectionIsAServerClose) {
    freshConnection();
    server.closeConnection();
    ASSERT_TRUE(server.waitIdle());
    updateWhenReadable();
    EXPECT_EQ(net().SockState(), net::NetState::State_ServerClose);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Receive 0 Bytes, errorCode = "));
    EXPECT_FALSE(net().socket().IsConnected());
}

TEST_F(DispatchTest, AMegabyteOfFramesPassesThroughTheBuffer) {
    freshConnection();
    // 20 writes of 60,000-byte frames: the buffer compacts on the way and every frame arrives.
    const std::string body(60000 - 4, 'm');
    std::size_t count = 0;
    for (int i = 0; i < 20; ++i) server.sendRaw(frame(kRecorded, body));
    ASSERT_TRUE(server.waitIdle());
    // One update may take only part of the 1,200,000 bytes, so frames are counted across updates.
    // The limit of 200 rounds ends the test with a failed count instead of a hang if frames go
    // missing.
    for (int i = 0; i < 200 && count < 20; ++i) {
        handled.clear();
        net().socket().waitReadable(200);
        net().Update(kFrame);
        count += handled.size();
        for (const Handled& h : handled) ASSERT_EQ(h.body.size(), body.size());
    }
    EXPECT_EQ(count, 20u);
    EXPECT_EQ(net().SockState(), net::NetState::State_Connected);
}

}  // namespace
}  // namespace nettest
