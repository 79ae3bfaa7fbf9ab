// The TCP connection to the game server: an asynchronous connect whose completion may run on a
// worker thread and hands over through an atomic state, one non-blocking read per frame into a
// single receive buffer, the extraction of complete server frames, and a send loop.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_state.h"
#include "net/protocol_analytical.h"
#include "protocol/message_id.h"

namespace net {

// The unread bytes of the connection run from the start index up to, not including, the end
// index. Complete server frames are taken from the front; a partial frame waits for more bytes.
class ReceiveBuffer {
public:
    enum class Take {
        Incomplete,  // fewer bytes than a whole frame; nothing consumed
        Frame,       // one frame consumed
        Corrupt,     // the length field cannot describe a frame; nothing consumed
    };

    explicit ReceiveBuffer(std::size_t capacity);

    std::size_t capacity() const { return m_capacity; }
    std::size_t GetStartIndex() const { return m_start; }
    std::size_t GetEndIndex() const { return m_end; }
    // Unread bytes.
    std::size_t GetDateLength() const { return m_end - m_start; }
    const std::uint8_t* GetReceiveBuffer() const { return m_bytes.get(); }

    std::uint8_t* writePosition() { return m_bytes.get() + m_end; }
    std::size_t freeSpace() const { return m_capacity - m_end; }
    // Counts n bytes written at the write position; once the write position passes half the
    // capacity the unread bytes move to the start.
    void commit(std::size_t n);
    // Copies as much of bytes as fits and commits it; returns how much was taken.
    std::size_t append(std::string_view bytes);

    void ReflushReceiveBuffer();
    void OffsetBuffer(std::size_t count);
    std::uint8_t GetByte();
    void reset() { m_start = m_end = 0; }

    // Takes the frame at the front. On Frame the start index has moved past it, and body views
    // its body inside the buffer (valid until the next write or compaction).
    Take takeFrame(protocol::MessageId& id, std::string_view& body, std::size_t& length);

private:
    // Left uninitialised: only the bytes before the end index are ever read, and a megabyte
    // zeroed up front cost the start-up a page fault for each of its pages.
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
};

class AsyncSocket {
public:
    static constexpr std::size_t kGameBufferSize = 1'048'576;
    // Send and receive time-outs of an established connection.
    static constexpr int kIoTimeoutMs = 3000;

    explicit AsyncSocket(std::size_t bufferSize);
    // Abandons a pending connect and closes the connection; waits for the worker threads.
    ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Seconds a connect attempt may take; 30 until set. Values not above 0 are ignored.
    static double ConnectTimeOut();
    static void setConnectTimeOut(double seconds);

    NetState state() const;
    // Main thread only; a pending connect completion no longer changes the state after this.
    void setState(NetState state);

    // Starts an asynchronous connect. True only when already connected; false while a connect
    // is pending (with a log line) and after starting a new one.
    bool Connect(const std::string& host, int port);
    // Records the state, then closes.
    void Disconnect(NetState state);
    // Shuts the connection down and drops it, and abandons a pending connect.
    void Close();
    void onConnectTimeOut();

    // One read of whatever the connection holds, when a zero-wait poll says it is readable.
    void ReceiveMsg();
    // Takes one complete frame and runs its decoder (a NoneAnalytical for an id without an
    // entry), which runs the handler. Null when no complete frame is left or when the frame is
    // corrupt (the unread bytes are then dropped and the connection is closed as a receive
    // error). id is the consumed frame's id, 0 when none was consumed.
    const ProtocolAnalytical* GetOneMsg(const ProtocolAnalyticals& table, protocol::MessageId& id);
    // Writes a whole frame; false (and the connection closed as a send error) on failure.
    bool SendOneSocket(std::string_view frame);
    bool IsConnected() const;

    // Called on the main thread whenever a new connect attempt starts (the owner's spinner).
    void setConnectStartedHook(std::function<void()> hook) { m_onConnectStarted = std::move(hook); }

    ReceiveBuffer& buffer() { return m_buffer; }
    const std::string& host() const { return mHost; }
    int port() const { return mPort; }

    // Logs the host and gives it back unchanged with the IPv4 family: every connection is made
    // over IPv4 and the host goes to the connect as it is (a name or a dotted address).
    static void GetIPType(const std::string& host, int port, std::string& newHost, int& family);

    // For tests and tools: waits at most timeoutMs for the connection to have bytes to read (or
    // to be closed by the peer). False when there is no connection or nothing came.
    bool waitReadable(int timeoutMs) const;
    // For tests and tools: waits at most timeoutMs for a pending connect to complete. True when
    // no connect is pending any more.
    bool waitForConnect(int timeoutMs) const;

private:
    struct Shared;
    struct Attempt;
    struct Worker;

    // The descriptor of the established connection, -1 when there is none. Adopts a freshly
    // completed connect on first use.
    int connectedFd() const;
    void abandon(std::shared_ptr<Attempt> attempt);
    void reapFinished();

    std::shared_ptr<Shared> m_shared;
    // The one thread every connect attempt of this socket runs on, started by the first
    // attempt; declared before the attempts, whose sockets belong to its io_context.
    std::unique_ptr<Worker> m_worker;
    // Pending or established; adopting a completed connect marks it, hence mutable.
    mutable std::shared_ptr<Attempt> m_attempt;
    std::vector<std::shared_ptr<Attempt>> m_abandoned;
    std::string mHost;
    int mPort = 0;
    ReceiveBuffer m_buffer;
    // The decoder of the last frame without an entry; it lives until the next such frame.
    std::unique_ptr<NoneAnalytical> m_none;
    std::function<void()> m_onConnectStarted;
};

}  // namespace net
