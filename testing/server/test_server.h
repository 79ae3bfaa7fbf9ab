// The game server of the tests and the demo: it accepts the client on a loopback port, reads
// request frames with their 16-byte header, checks and records them decoded, and answers from
// scripted steps (await a connection, expect an id, send frames whole, coalesced or in parts,
// hold until the test says go, close) and from standing answers per request id. It keeps
// accepting, so several connections in a row are served, and lets each go with its buffers once
// it is closed; it serves loopback HTTP for the side services. Everything runs on the server's own
// thread; the test thread appends steps and waits, always with a bound, for what it needs to see.
#pragma once

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/message_id.h"

namespace httptest {
class LoopbackServer;
}

namespace testserver {

// One request frame as the server read it.
struct ClientFrame {
    int connection = 0;  // index of the accepted connection, from 0
    protocol::MessageId id = 0;
    std::uint16_t length = 0;  // the header's length field
    std::uint64_t sessionId = 0;
    std::uint32_t sequence = 0;
    std::string raw;   // the whole frame, header included
    std::string body;  // the bytes after the header
    // The body decoded into the class the schema gives the id; null when the schema gives none
    // or the body did not decode (decodeFailed).
    std::shared_ptr<google::protobuf::Message> message;
    bool decodeFailed = false;
    // Its place among every frame the server read, on any connection, from 0.
    std::size_t index = 0;

    // The decoded body as T, or null when it is not a T.
    template <typename T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(message);
    }
};

class TestServer {
public:
    using Millis = std::chrono::milliseconds;
    // Runs on the server thread for an expected frame; a non-empty answer is recorded as a
    // failure.
    using Check = std::function<std::string(const ClientFrame&)>;
    // A standing answer: the frames to send back for a request.
    using Answer = std::function<std::vector<std::string>(const ClientFrame&)>;

    // Listens on 127.0.0.1 at the port (0: a free one) before it returns.
    explicit TestServer(int port = 0);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return m_port; }
    // "127.0.0.1:<port>", as a server list names it.
    std::string address() const;

    // ---- the script: steps run in order, each on the connection the last awaitConnection
    // claimed ----
    // Waits for the next accepted connection (they are claimed in the order they came).
    TestServer& awaitConnection();
    // Waits for a frame with the id that no earlier expectation took; a miss after the timeout
    // is recorded as a failure and the script goes on.
    TestServer& expect(protocol::MessageId id, Check check = {}, Millis timeout = Millis(5000));
    // Sends one server frame (4-byte header) with the message as its body.
    TestServer& send(protocol::MessageId id, const google::protobuf::Message& message);
    // Sends bytes as they are: a frame, part of one, several, or garbage.
    TestServer& sendRaw(std::string bytes);
    // Sends the frames in one write.
    TestServer& sendCoalesced(const std::vector<std::string>& frames);
    // Sends a frame in two writes, split after `at` bytes, holding between them until
    // proceed().
    TestServer& sendSplit(std::string frame, std::size_t at);
    // The script waits here until the test calls proceed().
    TestServer& hold();
    // Closes the connection once everything queued on it is written.
    TestServer& closeConnection();
    // Runs fn on the server thread at this point of the script.
    TestServer& call(std::function<void()> fn);
    void proceed();

    // Whenever a frame with this id arrives, on any connection, the answer's frames go back.
    void answer(protocol::MessageId request, Answer answer);
    // Called on the server thread for every accepted connection, with its index; it may append
    // steps (a script per connection). Each call adds one more, called in the order added.
    void onConnection(std::function<void(int)> fn);
    // Called on the server thread once a connection closed, whichever side closed it.
    void onDisconnect(std::function<void(int)> fn);
    // Called on the server thread for every frame read, before it is answered: a world that
    // needs something of an earlier frame (the ticket of a login) keeps it itself, since the
    // record may keep only the last frames.
    void onFrame(std::function<void(const ClientFrame&)> fn);
    // Called on the server thread for every frame that no standing answer takes (a script's
    // expectation may still take it), so that a world can say what it cannot answer.
    void onUnanswered(std::function<void(const ClientFrame&)> fn);
    // Whether a standing answer is installed for the request id.
    bool answers(protocol::MessageId request) const;
    // Writes bytes to the connection outside the script, from any thread (a notice caused by
    // another connection's request); a connection already closed drops them.
    void sendTo(int connection, std::string bytes);
    // Closes the connection outside the script, from any thread, once everything queued on it
    // is written, as a line that drops does: the client sees the close after the last answer.
    void dropConnection(int connection);

    // ---- waiting, always bounded ----
    // True once pred holds (tested whenever the server's state changes) before the timeout.
    bool waitUntil(const std::function<bool()>& pred, Millis timeout = Millis(5000)) const;
    bool waitForFrames(std::size_t count, Millis timeout = Millis(5000)) const;
    // Every step ran (or the script holds) and everything queued is written.
    bool waitIdle(Millis timeout = Millis(5000)) const;

    // ---- what happened ----
    // The frames the record keeps, oldest first: every frame read unless keepFrames bounds it.
    std::vector<ClientFrame> frames() const;
    // Those of the kept frames whose index is `first` or later: a reader that follows the
    // record copies only what is new to it.
    std::vector<ClientFrame> framesFrom(std::size_t first) const;
    // Every frame read, whether the record still keeps it or not.
    std::size_t frameCount() const;
    // From now on the record keeps only the last `count` frames (at least one), so a server
    // that runs for hours holds flat memory; a script's expectation can take only a kept frame.
    void keepFrames(std::size_t count);
    // The failures the record keeps, oldest first: every one unless keepFailures bounds it.
    std::vector<std::string> failures() const;
    // Those numbered `first` and on among every failure recorded, as far as the record still
    // keeps them; `*from` gets the number of the first one returned.
    std::vector<std::string> failuresFrom(std::size_t first, std::size_t* from = nullptr) const;
    // Every failure recorded, whether still kept or not: a waiter compares it at each wake
    // instead of copying the record.
    std::size_t failureCount() const;
    // From now on only the last `count` failures are kept (0: every one).
    void keepFailures(std::size_t count);
    // Records a failure found outside a script (a world's check), as a script's own are.
    void recordFailure(std::string what);
    // Every connection accepted, open or closed since.
    int connectionCount() const;
    // The connections the server holds now: the open ones, since a closed one is let go.
    int heldConnections() const;
    // Whether the connection is still open on the server's side.
    bool isOpen(int connection) const;

    // The loopback HTTP server for the side services (made on first use).
    httptest::LoopbackServer& http();
    // Answers GET requests for the path with the text.
    void serveText(const std::string& path, std::string body,
                   std::string contentType = "text/plain");

    // A server frame: 4-byte header and the message as its body.
    static std::string frame(protocol::MessageId id, const google::protobuf::Message& message);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
};

}  // namespace testserver
