#include "testing/server/test_server.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <array>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/log.h"
#include "net/wire_frame.h"
#include "protocol/catalogue.h"
#include "protocol/wire.h"
#include "testing/http/loopback_server.h"
#include "testing/server/world/record_window.h"

namespace testserver {

using asio::ip::tcp;

namespace {

// One entry of the script. The kind decides which fields count: Expect uses id, timeout and check,
// Write uses bytes, Call uses fn, and the others need none.
struct Step {
    enum class Kind { AwaitConnection, Expect, Write, Hold, Close, Call };
    Kind kind = Kind::Call;
    protocol::MessageId id = 0;
    TestServer::Millis timeout{0};
    TestServer::Check check;
    std::string bytes;
    std::function<void()> fn;
    // Expect: the time-out timer runs; serial names the step for its handler.
    bool started = false;
    std::uint64_t serial = 0;
};

// An accepted connection, held by the server while it is open and by its pending handlers until
// they have run: once closed, it goes with its buffers.
struct Connection : std::enable_shared_from_this<Connection> {
    explicit Connection(asio::io_context& io) : socket(io) {}
    int index = 0;
    tcp::socket socket;
    std::array<char, 65536> readBuffer{};
    std::string pending;  // bytes read that do not make a whole frame yet
    // The front entry is the one being sent while writing is true. It must stay in place until its
    // handler runs, because the socket operation reads from its memory.
    std::deque<std::string> writes;
    bool writing = false;
    bool open = true;
    bool closeWhenWritten = false;  // dropConnection: closes once the writes queued are out
};

}  // namespace

struct TestServer::Impl {
    // Declared first and so destroyed last, after the acceptor, the timer and the connections that
    // use it.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer expectTimer{io};
    std::thread thread;

    // Recursive because listeners, answers, checks and Call steps run with it held and may call
    // the server's public methods. That in turn needs condition_variable_any, as
    // std::condition_variable works only with a plain std::mutex.
    mutable std::recursive_mutex mutex;
    mutable std::condition_variable_any changed;
    // A deque, since a Call step may queue further steps while advance() holds a reference to the
    // front one; appending to a deque leaves such references valid.
    std::deque<Step> steps;
    std::uint64_t nextSerial = 1;
    // The open connections by index; a closed one is dropped, so a server that clients
    // reconnect to for hours holds only those connected now. `accepted` counts every one.
    std::map<int, std::shared_ptr<Connection>> connections;
    int accepted = 0;
    int claimed = -1;  // the connection the script works on
    // Releases not yet used by a Hold step. Counting them means a proceed() that comes before its
    // hold is not lost.
    int releases = 0;
    // The record of the frames read: the last `keep` of them, each with whether an expectation
    // took it; frameTotal counts every frame read.
    std::deque<ClientFrame> frames;
    // Runs parallel to frames, entry for entry, so both must be pushed and popped together.
    std::deque<bool> taken;
    std::size_t frameTotal = 0;
    std::size_t keep = std::numeric_limits<std::size_t>::max();
    RecordWindow<std::string> failures;
    std::map<protocol::MessageId, Answer> answers;
    std::vector<std::function<void(int)>> onConnection;
    std::vector<std::function<void(int)>> onDisconnect;
    std::vector<std::function<void(const ClientFrame&)>> onFrame;
    std::vector<std::function<void(const ClientFrame&)>> onUnanswered;
    std::unique_ptr<httptest::LoopbackServer> http;
    bool running = false;  // advance() is on the stack

    void notify() { changed.notify_all(); }

    // Needs the mutex held, as do the other helpers here that touch the state, apart from push(),
    // which takes it itself.
    void fail(std::string what) {
        engine::Log::warning("test server: " + what);
        failures.push(std::move(what));
        // A waiter may wait on the failures themselves.
        notify();
    }

    // The index of the oldest frame the record keeps.
    std::size_t firstKept() const { return frameTotal - frames.size(); }

    void record(const ClientFrame& frame) {
        frames.push_back(frame);
        taken.push_back(false);
        trim();
    }

    // A frame dropped here can no longer satisfy an expectation, even if none had taken it yet.
    void trim() {
        while (frames.size() > keep) {
            frames.pop_front();
            taken.pop_front();
        }
    }

    // The open connection with the index; null when it was never accepted or is closed.
    Connection* open(int index) {
        // A caller that must tell a closed connection from one that never existed compares the
        // index with `accepted`, as sendTo() does.
        auto it = connections.find(index);
        return it == connections.end() ? nullptr : it->second.get();
    }

    Connection* current() { return open(claimed); }

    void push(Step step) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        step.serial = nextSerial++;
        steps.push_back(std::move(step));
        // advance() runs with the mutex held: the test thread changes the steps meanwhile.
        asio::post(io, [this] {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            advance();
        });
    }

    // ---- connections ----

    void accept() {
        // The connection exists before a client does, because the socket to accept into is part of
        // it. The handler's copy of the pointer keeps it alive.
        auto connection = std::make_shared<Connection>(io);
        acceptor.async_accept(connection->socket, [this, connection](const asio::error_code& ec) {
            if (ec) return;  // the acceptor closed
            {
                std::lock_guard<std::recursive_mutex> lock(mutex);
                asio::error_code ignored;
                // Turns off the delay that gathers small writes, so short frames leave at once. A
                // failure here is harmless and ignored.
                connection->socket.set_option(tcp::no_delay(true), ignored);
                connection->index = accepted++;
                // The connection is in the map before the listeners run, so they can already ask
                // for it, and reading starts after them, so they hear of it before its first
                // frame.
                connections[connection->index] = connection;
                for (auto& fn : onConnection) fn(connection->index);
                read(connection);
                advance();
                notify();
            }
            accept();
        });
    }

    void read(const std::shared_ptr<Connection>& connection) {
        // One read is outstanding per connection. The captured pointer keeps the buffer alive
        // until the handler has run, even if the server has dropped the connection.
        connection->socket.async_read_some(
            asio::buffer(connection->readBuffer),
            [this, connection](const asio::error_code& ec, std::size_t n) {
                std::lock_guard<std::recursive_mutex> lock(mutex);
                if (ec) {
                    // Also reached when the server closed the socket itself, as that ends the
                    // pending read with an error; lost() copes with the second call.
                    lost(*connection);
                    advance();
                    notify();
                    return;
                }
                connection->pending.append(connection->readBuffer.data(), n);
                takeFrames(*connection);
                // Taking the frames may have closed the connection, and then no new read may
                // start.
                if (connection->open) read(connection);
                advance();
                notify();
            });
    }

    // Cuts whole frames off the front of the pending bytes. With 30 bytes there of a frame of
    // length 50 it returns and waits; when 30 more arrive it takes the 50 and leaves 10 for the
    // next frame.
    void takeFrames(Connection& connection) {
        while (connection.open && connection.pending.size() >= net::kRequestHeaderSize) {
            std::optional<net::RequestHeader> header = net::parseRequestHeader(connection.pending);
            // The length counts header and body together. A smaller value has to end the
            // connection: with 0, nothing would be erased and the loop would never finish.
            if (header->length < net::kRequestHeaderSize) {
                fail("connection " + std::to_string(connection.index) + ": frame length " +
                     std::to_string(header->length) + " is shorter than its header");
                close(connection);
                return;
            }
            if (connection.pending.size() < header->length) return;
            ClientFrame frame;
            frame.connection = connection.index;
            frame.id = header->id;
            frame.length = header->length;
            frame.sessionId = header->sessionId;
            frame.sequence = header->sequence;
            frame.raw = connection.pending.substr(0, header->length);
            frame.body = frame.raw.substr(net::kRequestHeaderSize);
            connection.pending.erase(0, header->length);
            // A frame with an id the catalogue does not know keeps a null message and is not
            // marked as failed to decode.
            if (const auto* type = protocol::bodyType(frame.id, protocol::Direction::ToServer)) {
                // The empty-message form stands for a message with no field set.
                const std::string_view body =
                    frame.body == net::kEmptyMessageBody ? std::string_view() : std::string_view(frame.body);
                frame.message = protocol::decode(*type, body, frame.id);
                frame.decodeFailed = frame.message == nullptr;
            }
            // The index is the frame's place among all frames read, from 0, and stays the same
            // when older ones are trimmed. Listeners run before the frame is recorded, and the
            // answer is built after that.
            frame.index = frameTotal++;
            for (auto& fn : onFrame) fn(frame);
            record(frame);
            auto it = answers.find(frame.id);
            if (it != answers.end()) {
                // An answer that cannot be built (a reply too long for one frame, a message that
                // does not encode) fails that request alone: the server goes on serving.
                std::vector<std::string> replies;
                try {
                    replies = it->second(frame);
                } catch (const std::exception& e) {
                    fail("no answer to frame " + std::to_string(frame.id) + ": " + e.what());
                }
                // Replies go out in the order given. After an exception the list is still empty,
                // so nothing is sent for that request.
                for (std::string& bytes : replies) write(connection, std::move(bytes));
            } else {
                for (auto& fn : onUnanswered) fn(frame);
            }
        }
    }

    void write(Connection& connection, std::string bytes) {
        if (!connection.open) {
            fail("connection " + std::to_string(connection.index) + " is closed; write dropped");
            return;
        }
        connection.writes.push_back(std::move(bytes));
        flush(connection);
    }

    void flush(Connection& connection) {
        // One write at a time: two running together on a socket could mix their bytes. Entries
        // queued meanwhile wait for the handler below, which calls flush() again.
        if (connection.writing || connection.writes.empty() || !connection.open) return;
        connection.writing = true;
        std::shared_ptr<Connection> keep = connection.shared_from_this();
        asio::async_write(connection.socket, asio::buffer(connection.writes.front()),
                          [this, keep](const asio::error_code& ec, std::size_t) {
                              std::lock_guard<std::recursive_mutex> lock(mutex);
                              keep->writing = false;
                              // The queue can be empty here, because lost() clears it when the
                              // connection ends during a write.
                              if (!keep->writes.empty()) keep->writes.pop_front();
                              if (ec) lost(*keep);
                              // Must follow the pop, as only an empty queue shows that everything
                              // before the drop has gone out.
                              if (keep->closeWhenWritten && keep->writes.empty()) close(*keep);
                              flush(*keep);
                              // A Close step may have been waiting for this write to finish.
                              advance();
                              notify();
                          });
    }

    void close(Connection& connection) {
        if (!connection.open) return;
        asio::error_code ignored;
        connection.socket.shutdown(tcp::socket::shutdown_both, ignored);
        lost(connection);
    }

    // The connection is over (closed here, by the peer, or failed): its socket is closed, the
    // worlds hear of it once, and the server lets it go. Whatever session it carried stays with
    // the world, so a reconnect resumes it.
    void lost(Connection& connection) {
        // Alive to the end of this call even when the server held the last reference.
        std::shared_ptr<Connection> keep = connection.shared_from_this();
        // close() leads here, and the aborted read or write leads here again. The flag from before
        // the change lets only the first call reach the listeners.
        const bool wasOpen = connection.open;
        connection.open = false;
        connection.writes.clear();
        connection.pending.clear();
        asio::error_code ignored;
        connection.socket.close(ignored);
        // Indexes are never reused, so erasing a second time cannot hit another connection.
        connections.erase(connection.index);
        if (wasOpen) disconnected(connection.index);
    }

    void disconnected(int index) {
        for (auto& fn : onDisconnect) fn(index);
    }

    // ---- the script ----

    // Runs steps until one has to wait. Called with the mutex held, on the server thread.
    void advance() {
        // A nested call returns at once; the loop already running picks up whatever was queued.
        if (running) return;
        running = true;
        while (!steps.empty()) {
            Step& step = steps.front();
            if (!runStep(step)) break;
            // Popped after the step has run, so a waiting step stays at the front and is tried
            // again on the next advance().
            steps.pop_front();
        }
        running = false;
        notify();
    }

    // True when the step is done.
    bool runStep(Step& step) {
        switch (step.kind) {
            case Step::Kind::AwaitConnection:
                // Connections are claimed in the order accepted, closed or not. With claimed -1
                // and accepted 0 the step waits; once accepted is 1 it claims connection 0.
                if (claimed + 1 >= accepted) return false;
                ++claimed;
                return true;
            case Step::Kind::Expect:
                return runExpect(step);
            case Step::Kind::Write: {
                Connection* connection = current();
                // A write with nowhere to go is recorded as a failure and counts as done, so the
                // script goes on and does not hang.
                if (claimed < 0) {
                    fail("a write came before any connection was awaited");
                } else if (connection == nullptr) {
                    fail("connection " + std::to_string(claimed) + " is closed; write dropped");
                } else {
                    write(*connection, std::move(step.bytes));
                }
                return true;
            }
            case Step::Kind::Hold:
                // One release frees one hold: after two early proceed() calls the next two holds
                // pass without waiting.
                if (releases == 0) return false;
                --releases;
                return true;
            case Step::Kind::Close: {
                Connection* connection = current();
                if (connection == nullptr) return true;
                // Waits until the queued bytes are out, since closing would discard them. The
                // write handler's advance() tries the step again.
                if (connection->open && (connection->writing || !connection->writes.empty())) {
                    return false;
                }
                close(*connection);
                return true;
            }
            case Step::Kind::Call:
                // Runs on the server thread with the mutex held, so a function that blocks stops
                // the whole server.
                if (step.fn) step.fn();
                return true;
        }
        return true;
    }

    bool runExpect(Step& step) {
        // The frames of the claimed connection, whether it is still open or not: a client may
        // have sent its request and gone.
        if (claimed >= 0) {
            // Searches the record from its oldest frame, so a request that came before this step
            // still counts. Frames with other ids are passed over and stay available: requests 5
            // then 7 satisfy expectations for 7 then 5.
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const ClientFrame& frame = frames[i];
                if (taken[i] || frame.connection != claimed || frame.id != step.id) continue;
                taken[i] = true;
                if (step.check) {
                    // A frame that fails its check is still taken and ends the step; the problem
                    // is only recorded.
                    std::string problem = step.check(frame);
                    if (!problem.empty()) {
                        fail("frame " + std::to_string(step.id) + ": " + problem);
                    }
                }
                expectTimer.cancel();
                return true;
            }
        }
        // The timer starts when the step is first tried without success, not when it was queued,
        // and just once however often advance() comes back.
        if (!step.started) {
            step.started = true;
            std::uint64_t serial = step.serial;
            expectTimer.expires_after(step.timeout);
            expectTimer.async_wait([this, serial](const asio::error_code& ec) {
                if (ec) return;
                std::lock_guard<std::recursive_mutex> lock(mutex);
                // Cancelling does not stop a handler that is already due to run. Comparing the
                // serial keeps such a late one from failing the step that has since moved to the
                // front.
                if (steps.empty() || steps.front().serial != serial) return;
                fail("expected frame " + std::to_string(steps.front().id) +
                     " did not come within " + std::to_string(steps.front().timeout.count()) +
                     " ms");
                // The expectation is given up and the script continues with the next step.
                steps.pop_front();
                advance();
            });
        }
        return false;
    }

    bool idle() const {
        // A script stopped at a hold counts as idle, because it is the test that must move it on;
        // any other step at the front means work is left.
        if (!steps.empty() && steps.front().kind != Step::Kind::Hold) return false;
        for (const auto& [index, connection] : connections) {
            if (connection->open && (connection->writing || !connection->writes.empty())) {
                return false;
            }
        }
        return true;
    }
};

TestServer::TestServer(int port) : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"),
                           static_cast<unsigned short>(port));
    impl.acceptor.open(endpoint.protocol());
    impl.acceptor.set_option(tcp::acceptor::reuse_address(true));
    impl.acceptor.bind(endpoint);
    impl.acceptor.listen();
    // Read back from the socket, because port 0 lets the system choose a free one.
    m_port = impl.acceptor.local_endpoint().port();
    // The first accept is set up before the thread starts: run() returns at once when it has no
    // work.
    impl.accept();
    // Schemas join the library's descriptor pool on their first use, and adding one is not safe
    // beside another thread's use: every schema joins here, before the server's thread reads a
    // frame beside the client's.
    protocol::schemaFiles();
    impl.thread = std::thread([&impl] {
        // An exception leaving a thread's function would end the whole process; here it stops the
        // server and is logged.
        try {
            impl.io.run();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("test server stopped: ") + e.what());
        }
    });
}

TestServer::~TestServer() {
    Impl& impl = *m_impl;
    asio::post(impl.io, [&impl] {
        std::lock_guard<std::recursive_mutex> lock(impl.mutex);
        asio::error_code ignored;
        impl.acceptor.close(ignored);
        impl.expectTimer.cancel();
        // close() drops each from the map: the walk goes over a copy.
        const auto open = impl.connections;
        for (const auto& [index, connection] : open) impl.close(*connection);
    });
    // The stop may overtake the clean-up posted above, so after the join the acceptor and the
    // connections still in the map are closed here as well. By then no server thread is left, and
    // connections closed this way are not reported to the disconnect listeners.
    impl.io.stop();
    if (impl.thread.joinable()) impl.thread.join();
    asio::error_code ignored;
    impl.acceptor.close(ignored);
    for (auto& [index, connection] : impl.connections) {
        connection->socket.close(ignored);
    }
}

std::string TestServer::address() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

// Throws invalid_argument when the message does not encode or the frame is too long. From send()
// that reaches the test at once; inside a standing answer takeFrames() catches it and records a
// failure.
std::string TestServer::frame(protocol::MessageId id, const google::protobuf::Message& message) {
    std::optional<std::string> body = protocol::encode(message, id);
    if (!body)
        throw std::invalid_argument("message of frame " + std::to_string(id) +
                                    " cannot be encoded");
    std::optional<std::string> bytes = net::buildServerFrame(id, *body);
    if (!bytes) throw std::invalid_argument("frame " + std::to_string(id) + " is too long");
    return *bytes;
}

TestServer& TestServer::awaitConnection() {
    Step step;
    step.kind = Step::Kind::AwaitConnection;
    m_impl->push(std::move(step));
    return *this;
}

TestServer& TestServer::expect(protocol::MessageId id, Check check, Millis timeout) {
    Step step;
    step.kind = Step::Kind::Expect;
    step.id = id;
    step.check = std::move(check);
    step.timeout = timeout;
    m_impl->push(std::move(step));
    return *this;
}

TestServer& TestServer::send(protocol::MessageId id, const google::protobuf::Message& message) {
    return sendRaw(frame(id, message));
}

// The bytes are not checked, so a test can send partial or malformed frames.
TestServer& TestServer::sendRaw(std::string bytes) {
    Step step;
    step.kind = Step::Kind::Write;
    step.bytes = std::move(bytes);
    m_impl->push(std::move(step));
    return *this;
}

TestServer& TestServer::sendCoalesced(const std::vector<std::string>& frames) {
    // Joined into one string, the frames make a single write step and can reach the client in one
    // read.
    std::string bytes;
    for (const std::string& f : frames) bytes += f;
    return sendRaw(std::move(bytes));
}

TestServer& TestServer::sendSplit(std::string frame, std::size_t at) {
    // A 10-byte frame split at 4 goes out as 4 bytes, a hold, then 6; a split beyond the end is
    // cut back to 10. The second part waits for the test to call proceed().
    at = std::min(at, frame.size());
    sendRaw(frame.substr(0, at));
    hold();
    return sendRaw(frame.substr(at));
}

TestServer& TestServer::hold() {
    Step step;
    step.kind = Step::Kind::Hold;
    m_impl->push(std::move(step));
    return *this;
}

TestServer& TestServer::closeConnection() {
    Step step;
    step.kind = Step::Kind::Close;
    m_impl->push(std::move(step));
    return *this;
}

TestServer& TestServer::call(std::function<void()> fn) {
    Step step;
    step.kind = Step::Kind::Call;
    step.fn = std::move(fn);
    m_impl->push(std::move(step));
    return *this;
}

void TestServer::proceed() {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // The release is counted right away under the lock, while the steps it frees run later on the
    // server thread.
    ++m_impl->releases;
    asio::post(m_impl->io, [impl = m_impl.get()] {
        std::lock_guard<std::recursive_mutex> inner(impl->mutex);
        impl->advance();
    });
}

void TestServer::answer(protocol::MessageId request, Answer answer) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // A second answer for the same id replaces the first. Frames read earlier are not answered
    // again.
    m_impl->answers[request] = std::move(answer);
}

void TestServer::onConnection(std::function<void(int)> fn) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // Connections accepted before this call are not reported to the new listener.
    m_impl->onConnection.push_back(std::move(fn));
}

void TestServer::onDisconnect(std::function<void(int)> fn) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->onDisconnect.push_back(std::move(fn));
}

void TestServer::onFrame(std::function<void(const ClientFrame&)> fn) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->onFrame.push_back(std::move(fn));
}

void TestServer::onUnanswered(std::function<void(const ClientFrame&)> fn) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->onUnanswered.push_back(std::move(fn));
}

bool TestServer::answers(protocol::MessageId request) const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->answers.count(request) != 0;
}

void TestServer::sendTo(int connection, std::string bytes) {
    // Posted, so the caller never takes the server's lock: a world calls this with its own held.
    asio::post(m_impl->io, [impl = m_impl.get(), connection, bytes = std::move(bytes)]() mutable {
        std::lock_guard<std::recursive_mutex> lock(impl->mutex);
        // An index never given out is a mistake worth recording, whereas a connection that has
        // closed since is normal and passes silently.
        if (connection < 0 || connection >= impl->accepted) {
            impl->fail("a notice for connection " + std::to_string(connection) +
                       ", which was never accepted");
            return;
        }
        // A connection already closed drops the notice.
        if (Connection* target = impl->open(connection)) impl->write(*target, std::move(bytes));
        impl->notify();
    });
}

void TestServer::dropConnection(int connection) {
    asio::post(m_impl->io, [impl = m_impl.get(), connection] {
        std::lock_guard<std::recursive_mutex> lock(impl->mutex);
        if (connection < 0 || connection >= impl->accepted) {
            impl->fail("a drop of connection " + std::to_string(connection) +
                       ", which was never accepted");
            return;
        }
        // A connection closed already has nothing left to drop.
        if (Connection* target = impl->open(connection)) {
            if (target->writing || !target->writes.empty()) {
                // The write handler closes the connection when the queue runs empty, so frames
                // queued in the meantime are still sent.
                target->closeWhenWritten = true;
            } else {
                impl->close(*target);
            }
        }
        impl->advance();
        impl->notify();
    });
}

bool TestServer::waitUntil(const std::function<bool()>& pred, Millis timeout) const {
    // The predicate runs with the mutex held and is checked again after every notify(); false
    // means the time ran out. Do not call this from a listener or a step: it would block the
    // server thread that has to bring the change.
    std::unique_lock<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->changed.wait_for(lock, timeout, pred);
}

bool TestServer::waitForFrames(std::size_t count, Millis timeout) const {
    // Compares with the total ever read, so trimming the record does not affect the wait.
    return waitUntil([this, count] { return m_impl->frameTotal >= count; }, timeout);
}

bool TestServer::waitIdle(Millis timeout) const {
    return waitUntil([this] { return m_impl->idle(); }, timeout);
}

std::vector<ClientFrame> TestServer::frames() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return {m_impl->frames.begin(), m_impl->frames.end()};
}

std::vector<ClientFrame> TestServer::framesFrom(std::size_t first) const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    const std::size_t kept = m_impl->firstKept();
    // With 10 frames read and the last 4 kept, the record starts at 6: first 8 skips 2 and returns
    // 8 and 9, first 3 returns 6 to 9, and first 20 returns nothing.
    const std::size_t skip = first > kept ? std::min(first - kept, m_impl->frames.size()) : 0;
    return {m_impl->frames.begin() + static_cast<std::ptrdiff_t>(skip), m_impl->frames.end()};
}

std::size_t TestServer::frameCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->frameTotal;
}

void TestServer::keepFrames(std::size_t count) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // At least one frame is kept, so that the frame just recorded can still be matched by an
    // expectation.
    m_impl->keep = std::max<std::size_t>(count, 1);
    m_impl->trim();
}

std::vector<std::string> TestServer::failures() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->failures.all();
}

std::vector<std::string> TestServer::failuresFrom(std::size_t first, std::size_t* from) const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->failures.from(first, from);
}

std::size_t TestServer::failureCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->failures.total();
}

void TestServer::recordFailure(std::string what) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->fail(std::move(what));
}

void TestServer::keepFailures(std::size_t count) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->failures.keep(count);
}

int TestServer::connectionCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // Counts closed connections too, unlike heldConnections().
    return m_impl->accepted;
}

int TestServer::heldConnections() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return static_cast<int>(m_impl->connections.size());
}

bool TestServer::isOpen(int connection) const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    const Connection* found = m_impl->open(connection);
    return found != nullptr && found->open;
}

httptest::LoopbackServer& TestServer::http() {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // Created on the first use and never replaced, so the reference stays valid for the life of
    // the server, after the lock is released.
    if (!m_impl->http) m_impl->http = std::make_unique<httptest::LoopbackServer>();
    return *m_impl->http;
}

void TestServer::serveText(const std::string& path, std::string body, std::string contentType) {
    http().answer(path, 200, std::move(body), std::move(contentType));
}

}  // namespace testserver
