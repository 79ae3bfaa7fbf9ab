/*
 * Gives tests blocking calls over asio's asynchronous reads, which run on the caller's own thread.
 * Requests are written at once, while incoming bytes are read only during a wait or a drain. Each
 * read moves the complete frames from the buffer to the end of one growing list, and a list of
 * flags of equal length marks those a wait has taken. Login replaces the session id and the
 * sequence that later requests carry.
 */
#include "testing/server/world/world_client.h"

#include <asio/connect.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <stdexcept>

#include "net/async_socket.h"
#include "net/wire_frame.h"
#include "protocol/module_core.pb.h"

namespace testserver {

using asio::ip::tcp;

// The context is declared before the socket, so it is built first and destroyed last, as the
// socket needs it throughout its life.
struct WorldClient::Impl {
    asio::io_context io;
    tcp::socket socket{io};
    // The client's own frame buffer: room for two of the longest frames.
    net::ReceiveBuffer received{2 * 65536};
    bool closed = false;
};

WorldClient::WorldClient(int port) : m_impl(std::make_unique<Impl>()) {
    m_impl->socket.connect(
        tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port)));
    m_impl->socket.set_option(tcp::no_delay(true));
}

WorldClient::~WorldClient() {
    // The overload that fills an error code does not throw, which a destructor must not do.
    asio::error_code ignored;
    m_impl->socket.close(ignored);
}

void WorldClient::send(protocol::MessageId id, const google::protobuf::Message& message) {
    sendBody(id, message.SerializeAsString());
}

void WorldClient::sendBody(protocol::MessageId id, const std::string& body) {
    std::optional<std::string> frame = net::buildRequestFrame(id, body, m_session, m_sequence++);
    if (!frame) throw std::invalid_argument("request " + std::to_string(id) + " is too long");
    asio::write(m_impl->socket, asio::buffer(*frame));
}

bool WorldClient::login(const std::string& account, Millis timeout) {
    module_core::PBMsgLoginInfoReq request;
    request.set_username(account);
    send(module_core::ID_LOGIN_INFO_REQ, request);
    auto notice = waitFor(module_core::ID_PLAYER_SESSION_NOTIFY, timeout);
    if (!notice) return false;
    if (auto session = notice->as<module_core::PBMsgPlayerSessionIDNotify>()) {
        m_session = session->session_id();
        m_sequence = static_cast<std::uint32_t>(session->msg_sequence());
    }
    return true;
}

void WorldClient::readFor(Millis timeout) {
    if (m_impl->closed) return;
    net::ReceiveBuffer& received = m_impl->received;
    m_impl->socket.async_read_some(
        asio::buffer(received.writePosition(), received.freeSpace()),
        [this](const asio::error_code& ec, std::size_t n) {
            // A cancelled read is a wait that ran out.
            if (ec) {
                if (ec != asio::error::operation_aborted) m_impl->closed = true;
                return;
            }
            m_impl->received.commit(n);
        });
    // A context that ran out of work stays stopped, and without the restart the next run would
    // return at once and read nothing.
    m_impl->io.restart();
    m_impl->io.run_for(timeout);
    // The read must not outlive this call: its handler would commit bytes later, while another
    // read used the same free space.
    if (!m_impl->io.stopped()) {
        // Nothing came in time: cancel the read and let its handler run.
        m_impl->socket.cancel();
        m_impl->io.restart();
        m_impl->io.run();
    }
    protocol::MessageId id = 0;
    std::string_view body;
    std::size_t length = 0;
    // One read may bring several frames or part of one; an incomplete frame stays in the buffer
    // for the next read to finish.
    while (true) {
        const net::ReceiveBuffer::Take take = received.takeFrame(id, body, length);
        if (take == net::ReceiveBuffer::Take::Incomplete) break;
        if (take == net::ReceiveBuffer::Take::Corrupt)
            throw std::runtime_error("a server frame whose length describes no frame");
        m_frames.push_back(ServerFrame{id, std::string(body)});
        m_taken.push_back(false);
    }
}

std::optional<ServerFrame> WorldClient::waitFor(protocol::MessageId id, Millis timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            if (m_taken[i] || m_frames[i].id != id) continue;
            m_taken[i] = true;
            return m_frames[i];
        }
        // The deadline is fixed, so frames with other ids do not lengthen the wait: of 5000 ms, a
        // frame after 1200 ms leaves 3800.
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left <= Millis(0) || m_impl->closed) return std::nullopt;
        readFor(left);
    }
}

void WorldClient::drain(Millis time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!m_impl->closed) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left <= Millis(0)) return;
        readFor(left);
    }
}

std::vector<std::int32_t> WorldClient::errorCodes() const {
    std::vector<std::int32_t> codes;
    // Frames that a wait already took count too, and a notice that does not parse is skipped.
    for (const ServerFrame& frame : m_frames) {
        if (frame.id != module_core::ID_ERR_CODE_NOTICE) continue;
        if (auto notice = frame.as<module_core::PBMsgCommonErrorCode>()) codes.push_back(notice->err_code());
    }
    return codes;
}

}  // namespace testserver
