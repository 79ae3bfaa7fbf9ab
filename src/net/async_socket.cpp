/*
 * Runs one TCP connection across two threads: the main thread calls the socket's methods, and a
 * worker thread carries out the connect attempts. Connect posts an attempt, its completion
 * publishes the outcome in the shared state, and the first use of a connected attempt adopts it
 * for the main thread. From then on ReceiveMsg fills the receive buffer, GetOneMsg takes frames
 * from its front and runs their decoders, and SendOneSocket writes. Failures on the main thread go
 * through Disconnect, which drops the attempt before it stores the new state.
 */
#include "net/async_socket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "net/layer_services.h"

namespace net {

using asio::ip::tcp;

namespace {

// The attempts run no timer of their own: whoever measures this limit has to call onConnectTimeOut
// when it has passed.
double g_connectTimeOut = 30.0;

// Uses localtime_r because both the main thread and the worker format times, and plain localtime
// shares one static result. The text takes 19 characters and a terminator.
std::string localTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace

// ---- ReceiveBuffer ----

ReceiveBuffer::ReceiveBuffer(std::size_t capacity)
    : m_bytes(std::make_unique_for_overwrite<std::uint8_t[]>(capacity)), m_capacity(capacity) {}

// n must not exceed freeSpace(); nothing checks it here. The move this can trigger changes the
// write position and invalidates body views, so fetch both again afterwards.
void ReceiveBuffer::commit(std::size_t n) {
    m_end += n;
    if (m_end > m_capacity / 2) ReflushReceiveBuffer();
}

// When the bytes do not all fit, the rest stays with the caller, who sees it from a result smaller
// than bytes.size().
std::size_t ReceiveBuffer::append(std::string_view bytes) {
    std::size_t n = std::min(bytes.size(), freeSpace());
    std::memcpy(writePosition(), bytes.data(), n);
    commit(n);
    return n;
}

// Moves the unread bytes to index 0 to regain the space of consumed ones. With start 500 and end
// 600, 100 bytes move and the indices become 0 and 100. The ranges may overlap, hence memmove.
void ReceiveBuffer::ReflushReceiveBuffer() {
    if (m_start == 0) return;
    std::memmove(m_bytes.get(), m_bytes.get() + m_start, m_end - m_start);
    m_end -= m_start;
    m_start = 0;
}

// Stops at the end index: a start beyond it would make the unsigned unread length wrap to a huge
// number.
void ReceiveBuffer::OffsetBuffer(std::size_t count) {
    m_start = std::min(m_start + count, m_end);
}

// An empty buffer also gives 0, which looks the same as a zero byte that was received; check
// GetDateLength() first where that matters.
std::uint8_t ReceiveBuffer::GetByte() {
    if (m_start >= m_end) return 0;
    return m_bytes[m_start++];
}

// A frame is a two-byte length that counts the whole frame, a two-byte id, both high byte first,
// and then the body. The bytes 00 06 00 2A and two more give length 6, id 42 and a body of 2
// bytes.
ReceiveBuffer::Take ReceiveBuffer::takeFrame(protocol::MessageId& id, std::string_view& body,
                                             std::size_t& length) {
    // Both header fields are read below, so nothing is looked at before all four bytes are there.
    // length is then left as the caller set it.
    if (GetDateLength() < 4) return Take::Incomplete;
    const std::uint8_t* p = m_bytes.get() + m_start;
    length = static_cast<std::size_t>((p[0] << 8) | p[1]);
    // Shorter than its own header it would move the read position by less than a header (not
    // at all for 0); longer than the buffer it could never complete.
    if (length < 4 || length > m_capacity) return Take::Corrupt;
    // The start index has not moved yet, so the next call reads the same header again once more
    // bytes have come.
    if (GetDateLength() < length) return Take::Incomplete;
    id = static_cast<protocol::MessageId>((p[2] << 8) | p[3]);
    body = std::string_view(reinterpret_cast<const char*>(p + 4), length - 4);
    m_start += length;
    return Take::Frame;
}

// ---- AsyncSocket ----

struct AsyncSocket::Shared {
    // Held for each store to the state and for the abandoned mark, so that a completion and an
    // abandonment cannot interleave. Plain reads of the state go without it, through the atomic.
    std::mutex mutex;
    std::condition_variable completed;
    std::atomic<NetState> state{NetState::NS_Null};
};

// Runs the connect attempts one after another on one thread, for the socket's life.
struct AsyncSocket::Worker {
    // The order of the members matters: the thread starts as soon as it is constructed and uses io
    // at once, and the work guard has to exist by then or run() could return for lack of work.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> keep{io.get_executor()};
    std::thread thread{[this] {
        for (;;) {
            try {
                // Returns normally only when the work guard is gone and no work is left. An
                // exception from a handler leaves run() early; the loop enters it again, so one
                // failed handler does not end later connects.
                io.run();
                return;
            } catch (const std::exception& e) {
                engine::Log::error(std::string("connect worker failed: ") + e.what());
            }
        }
    }};
    // Abandoned attempts have their close queued; once those ran the thread has no work left.
    ~Worker() {
        // Has to come before the join: while the guard exists run() does not return and the join
        // would wait forever.
        keep.reset();
        if (thread.joinable()) thread.join();
    }
};

// One connect from its start to its end. The socket and the resolver belong to the worker until
// the completion has run; after a success the main thread takes the socket over by setting
// adopted.
struct AsyncSocket::Attempt {
    explicit Attempt(asio::io_context& io) : socket(io), resolver(io) {}
    tcp::socket socket;
    tcp::resolver resolver;
    // Guarded by Shared::mutex: once set, the completion leaves the state alone.
    bool abandoned = false;
    // Set by the completion, the attempt's last touch on the worker.
    std::atomic<bool> finished{false};
    // Main thread: the completed connect was taken over.
    bool adopted = false;
};

double AsyncSocket::ConnectTimeOut() {
    return g_connectTimeOut;
}

// Zero, negative values and NaN all fail the comparison and leave the old limit in place.
void AsyncSocket::setConnectTimeOut(double seconds) {
    if (seconds > 0) g_connectTimeOut = seconds;
}

AsyncSocket::AsyncSocket(std::size_t bufferSize)
    : m_shared(std::make_shared<Shared>()), m_buffer(bufferSize) {}

// Members are destroyed in reverse order of declaration, so without the explicit reset the attempt
// lists would go before the worker has been joined.
AsyncSocket::~AsyncSocket() {
    Close();
    // The worker stops before the attempts' sockets go.
    m_worker.reset();
}

NetState AsyncSocket::state() const {
    return m_shared->state.load(std::memory_order_acquire);
}

// An attempt not yet adopted is marked under the same lock as the store, so its completion either
// ran before this state was set or finds the mark and leaves the state alone.
void AsyncSocket::setState(NetState state) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_attempt && !m_attempt->adopted) m_attempt->abandoned = true;
    m_shared->state.store(state, std::memory_order_release);
}

void AsyncSocket::GetIPType(const std::string& host, int /*port*/, std::string& newHost,
                            int& family) {
    engine::Log::info("GetIPType " + host);
    newHost = host;
    family = AF_INET;
}

// The result does not tell a started attempt from one that failed at once; state() does, with
// State_TryConnecting or State_ConnectFailed.
bool AsyncSocket::Connect(const std::string& host, int port) {
    reapFinished();
    switch (state()) {
        case NetState::State_Initialized:
            return false;
        case NetState::State_TryConnecting:
            engine::Log::info("socket's status is try connecting, pls wait for the result.");
            return false;
        // The address is not compared: while connected, a call with another host keeps the present
        // connection.
        case NetState::State_Connected:
            return true;
        default:
            break;
    }
    // A failed attempt may still be around; it must not outlive the new one's start.
    if (m_attempt) abandon(std::move(m_attempt));
    setState(NetState::State_Initialized);
    try {
        std::string newHost;
        int family = 0;
        GetIPType(host, port, newHost, family);
        // What the address resolved to: information, not a fault.
        engine::Log::info("Host : " + host);
        engine::Log::info("Get Type Host : " + newHost);
        engine::Log::info(family == AF_INET ? "Family : InterNetwork"
                                            : "Family : " + std::to_string(family));
        // Checked before the port is narrowed to 16 bits, where 65536 would turn into 0. The throw
        // lands in the handler below, so a bad port ends as State_ConnectFailed, and mHost and
        // mPort keep their former values.
        if (port <= 0 || port > 0xFFFF) {
            throw std::invalid_argument("port " + std::to_string(port) + " is out of range");
        }
        if (!m_worker) m_worker = std::make_unique<Worker>();
        auto attempt = std::make_shared<Attempt>(m_worker->io);
        mHost = host;
        mPort = port;
        engine::Log::info("Trying connect the server  " + host + " at " + localTimeText());
        // Bytes left from the former connection would otherwise be taken as the start of the new
        // stream and put every later frame out of step.
        m_buffer.reset();
        {
            // Stored before the attempt is posted: a quick completion could otherwise set
            // State_Connected first and have it overwritten with State_TryConnecting.
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            m_shared->state.store(NetState::State_TryConnecting, std::memory_order_release);
        }
        m_attempt = attempt;
        std::shared_ptr<Shared> shared = m_shared;
        // The handlers keep the attempt alive until its completion has run.
        asio::post(m_worker->io, [shared, attempt, newHost, port] {
            Attempt* a = attempt.get();
            // Every way through the connect ends here, on the worker. The lock is held throughout,
            // so the abandoned mark cannot change between the test and the store of the state.
            auto finish = [shared, attempt, a](const asio::error_code& error) {
                std::lock_guard<std::mutex> lock(shared->mutex);
                asio::error_code ignored;
                a->finished.store(true, std::memory_order_release);
                if (a->abandoned) {
                    a->socket.close(ignored);
                    return;
                }
                asio::error_code ec = error;
                // Needed for the main thread, whose reads and writes expect EAGAIN instead of
                // blocking; a socket that cannot be switched therefore counts as a failed connect.
                if (!ec) a->socket.non_blocking(true, ec);
                if (!ec) {
                    // Whole seconds and the remainder in microseconds: 3000 ms gives 3 and 0, 2500
                    // ms would give 2 and 500000.
                    timeval timeout{AsyncSocket::kIoTimeoutMs / 1000,
                                    (AsyncSocket::kIoTimeoutMs % 1000) * 1000};
                    int fd = a->socket.native_handle();
                    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
                    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
                    // Frames are small and each is written whole; waiting to coalesce them only
                    // delays replies.
                    a->socket.set_option(tcp::no_delay(true), ignored);
                }
                if (ec) {
                    engine::Log::error(localTimeText() +
                                       " Connect Callback Error : " + ec.message());
                    a->socket.close(ignored);
                    shared->state.store(NetState::State_ConnectFailed, std::memory_order_release);
                    shared->completed.notify_all();
                    return;
                }
                // The release store pairs with the acquire load in state(): a main thread that
                // sees State_Connected also sees the socket fully set up. The socket must not be
                // touched here after this line.
                shared->state.store(NetState::State_Connected, std::memory_order_release);
                shared->completed.notify_all();
                engine::Log::info("Connect OK!");
            };
            asio::error_code parseError;
            // A dotted address parses and is connected to without a lookup. Anything else is taken
            // for a name and resolved, for IPv4 only.
            asio::ip::address_v4 address = asio::ip::make_address_v4(newHost, parseError);
            if (!parseError) {
                a->socket.async_connect(tcp::endpoint(address, static_cast<unsigned short>(port)),
                                        finish);
            } else {
                a->resolver.async_resolve(
                    tcp::v4(), newHost, std::to_string(port),
                    [a, finish](const asio::error_code& ec, tcp::resolver::results_type results) {
                        if (ec) {
                            finish(ec);
                            return;
                        }
                        // Tries the resolved endpoints in turn and reports success at the first
                        // that accepts, or an error when none does.
                        asio::async_connect(a->socket, results,
                                            [finish](const asio::error_code& e,
                                                     const tcp::endpoint&) { finish(e); });
                    });
            }
        });
        // The attempt is already running, so the state may have moved past State_TryConnecting
        // when the hook is called. A hook that throws fails the connect.
        if (m_onConnectStarted) m_onConnectStarted();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Connect Error : ") + e.what());
        Disconnect(NetState::State_ConnectFailed);
    }
    return false;
}

void AsyncSocket::abandon(std::shared_ptr<Attempt> attempt) {
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        attempt->abandoned = true;
    }
    // Done on the worker because asio sockets and resolvers may not be used from two threads at
    // once. Ending the pending operation makes its completion run with an error, which sets
    // finished.
    asio::post(m_worker->io, [attempt] {
        asio::error_code ignored;
        attempt->resolver.cancel();
        attempt->socket.close(ignored);
    });
    m_abandoned.push_back(std::move(attempt));
}

// Runs at the start of Connect and Close, so a finished attempt stays in the list until one of
// them is called next.
void AsyncSocket::reapFinished() {
    for (auto it = m_abandoned.begin(); it != m_abandoned.end();) {
        Attempt& a = **it;
        if (!a.finished.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        // Its socket was closed on the worker, where it lives.
        it = m_abandoned.erase(it);
    }
}

// Drops the attempt but leaves the state value and the received bytes as they are; Disconnect
// stores the new state afterwards.
void AsyncSocket::Close() {
    reapFinished();
    if (!m_attempt) return;
    std::shared_ptr<Attempt> attempt = std::move(m_attempt);
    if (!attempt->adopted && state() == NetState::State_Connected) {
        // Completed but never used: take it over so that it is shut down like any connection.
        attempt->adopted = true;
    }
    if (!attempt->adopted) {
        abandon(std::move(attempt));
        return;
    }
    asio::error_code ec;
    if (attempt->socket.is_open()) {
        attempt->socket.shutdown(tcp::socket::shutdown_both, ec);
        // A connection that has already ended reports not_connected, which is no reason for a
        // warning.
        if (ec && ec != asio::error::not_connected) {
            engine::Log::warning("ShutDown Exception: " + ec.message());
        }
        attempt->socket.close(ec);
    }
}

void AsyncSocket::Disconnect(NetState state) {
    try {
        // Closed first, so that a connect completing meanwhile cannot overwrite the state.
        Close();
        setState(state);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Disconnect Exception: ") + e.what());
    }
}

// The abandoned attempt may still complete later, but its mark keeps it from setting the state.
// NS_Null lets the next Connect start afresh.
void AsyncSocket::onConnectTimeOut() {
    engine::Log::warning("connecting timeout");
    Disconnect(NetState::NS_Null);
}

// Adopting changes only a mark: from then on Close shuts the socket down on the calling thread
// instead of handing it to the worker.
int AsyncSocket::connectedFd() const {
    if (!m_attempt) return -1;
    if (!m_attempt->adopted) {
        // The state is set last by the completion, so the worker is done with the socket.
        if (state() != NetState::State_Connected) return -1;
        m_attempt->adopted = true;
    }
    return m_attempt->socket.is_open() ? m_attempt->socket.native_handle() : -1;
}

bool AsyncSocket::IsConnected() const {
    return state() == NetState::State_Connected && connectedFd() >= 0;
}

void AsyncSocket::ReceiveMsg() {
    if (state() != NetState::State_Connected) return;
    int fd = connectedFd();
    if (fd < 0) return;
    pollfd ready{fd, POLLIN, 0};
    // A zero wait keeps the frame from blocking. A hang-up or a socket error also counts as ready,
    // so the recv below gets to report it.
    if (::poll(&ready, 1, 0) <= 0) return;
    // Reading into no space would make recv return 0, which is taken below for the server closing
    // the connection.
    if (m_buffer.freeSpace() == 0) m_buffer.ReflushReceiveBuffer();
    if (m_buffer.freeSpace() == 0) {
        engine::Log::errorf("receive buffer of {} bytes is full without a complete frame",
                            m_buffer.capacity());
        Disconnect(NetState::State_DisconRecvErr1);
        return;
    }
    // recv does not set errno when it returns 0, so the log line for that case would show a
    // left-over value.
    errno = 0;
    ssize_t n = ::recv(fd, m_buffer.writePosition(), m_buffer.freeSpace(), 0);
    if (n > 0) {
        m_buffer.commit(static_cast<std::size_t>(n));
        return;
    }
    if (n == 0) {
        engine::Log::warning("Receive 0 Bytes, errorCode = " + std::to_string(errno));
        Disconnect(NetState::State_ServerClose);
        return;
    }
    int error = errno;
    // Nothing was read but the connection still stands; the next call tries again.
    if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) return;
    if (error == EBADF || error == EFAULT || error == EINVAL) {
        engine::Log::error(std::string("please check the param ") + std::strerror(error));
        Disconnect(NetState::State_DisconRecvErr1);
        return;
    }
    engine::Log::error("socket exception ! error code is " + std::to_string(error) + " : " +
                       std::strerror(error));
    Disconnect(NetState::State_DisconRecvErr2);
}

// takeFrame has moved past the frame before its decoder runs, so a body that does not decode or a
// handler that throws costs that one frame and it is not handed out again.
const ProtocolAnalytical* AsyncSocket::GetOneMsg(const ProtocolAnalyticals& table,
                                                 protocol::MessageId& id) {
    id = 0;
    // Frames already received are handled even when a handler before them closed the
    // connection (a close notice, a fatal error): they arrived on that connection in order.
    protocol::MessageId frameId = 0;
    std::string_view body;
    std::size_t length = 0;
    switch (m_buffer.takeFrame(frameId, body, length)) {
        case ReceiveBuffer::Take::Incomplete:
            return nullptr;
        case ReceiveBuffer::Take::Corrupt:
            engine::Log::errorf(
                "server frame with length field {} cannot be taken (a frame holds 4 to {} "
                "bytes); connection closed",
                length, m_buffer.capacity());
            // Nothing behind a corrupt header can be framed.
            m_buffer.reset();
            Disconnect(NetState::State_DisconRecvErr1);
            return nullptr;
        case ReceiveBuffer::Take::Frame:
            break;
    }
    const ProtocolAnalytical* decoder = nullptr;
    auto it = table.find(frameId);
    if (it != table.end()) {
        decoder = it->second.get();
    } else {
        // Replaces the decoder returned for the previous unlisted frame, so a caller must not keep
        // that pointer across calls.
        m_none = std::make_unique<NoneAnalytical>(frameId);
        decoder = m_none.get();
    }
    try {
        if (!decoder->AnalyzingContext(body)) {
            engine::Log::errorf("frame {} skipped: its body did not decode", frameId);
        }
    } catch (const std::exception& e) {
        engine::Log::errorf("handler of frame {} failed: {}", frameId, e.what());
    } catch (...) {
        engine::Log::errorf("handler of frame {} failed with an unknown error", frameId);
    }
    id = frameId;
    return decoder;
}

// Blocks the calling thread while the peer takes nothing, up to kIoTimeoutMs for each wait;
// partial progress starts a new wait.
bool AsyncSocket::SendOneSocket(std::string_view frame) {
    if (state() != NetState::State_Connected) return false;
    int fd = connectedFd();
    if (fd < 0) return false;
    const char* data = frame.data();
    std::size_t size = frame.size();
    while (true) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
        // SIGPIPE would by default end the process.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        // The cast keeps the comparison signed: against an unsigned size, -1 would become a huge
        // number and a failed send would count as done.
        if (n >= static_cast<ssize_t>(size)) return true;
        // A partial write: when 600 of 1000 bytes are taken, the loop goes on with the remaining
        // 400.
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0) {
            int error = errno;
            if (error == EINTR) continue;
            if (error == EAGAIN || error == EWOULDBLOCK) {
                // The send time-out: the connection may take this long to make room.
                pollfd ready{fd, POLLOUT, 0};
                if (::poll(&ready, 1, kIoTimeoutMs) > 0) continue;
            } else {
                engine::Log::error(std::string("Send ERROR : ") + std::strerror(error));
                Disconnect(NetState::State_DisconSendErr1);
                return false;
            }
        }
        engine::Log::error("Socket Error on send. should throw exception, but return " +
                           std::to_string(n));
        Disconnect(NetState::State_DisconSendErr1);
        return false;
    }
}

bool AsyncSocket::waitReadable(int timeoutMs) const {
    int fd = connectedFd();
    if (fd < 0) return false;
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, timeoutMs) > 0;
}

// The predicate is tested before waiting, so a connect that has already completed returns at once
// and its notification cannot be missed.
bool AsyncSocket::waitForConnect(int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    return m_shared->completed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return m_shared->state.load(std::memory_order_acquire) != NetState::State_TryConnecting;
    });
}

}  // namespace net

// Back to its defaults with the rest of the layer (net::services().reset()).
namespace {
// The constant exists only for its initialiser, which files the reset at start-up. The 30.0 has to
// match the initial value of g_connectTimeOut.
[[maybe_unused]] const bool kFiledAsync_Socket0 = net::services().onReset(
    "net::AsyncSocket connect time-out", [] { net::AsyncSocket::setConnectTimeOut(30.0); });
}  // namespace
