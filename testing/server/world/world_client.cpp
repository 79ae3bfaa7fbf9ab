#include "testing/server/world/world_client.h"

#include <asio/connect.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <array>
#include <stdexcept>

#include "net/wire_frame.h"
#include "protocol/module_core.pb.h"

namespace testserver {

using asio::ip::tcp;

struct WorldClient::Impl {
    asio::io_context io;
    tcp::socket socket{io};
    std::array<char, 65536> buffer{};
    std::string pending;
    bool closed = false;
};

WorldClient::WorldClient(int port) : m_impl(std::make_unique<Impl>()) {
    m_impl->socket.connect(
        tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port)));
    m_impl->socket.set_option(tcp::no_delay(true));
}

WorldClient::~WorldClient() {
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

bool WorldClient::readFor(Millis timeout) {
    if (m_impl->closed) return false;
    bool got = false;
    m_impl->socket.async_read_some(asio::buffer(m_impl->buffer),
                                   [this, &got](const asio::error_code& ec, std::size_t n) {
                                       if (ec) {
                                           // A cancelled read is a wait that ran out.
                                           if (ec != asio::error::operation_aborted)
                                               m_impl->closed = true;
                                           return;
                                       }
                                       m_impl->pending.append(m_impl->buffer.data(), n);
                                       got = true;
                                   });
    m_impl->io.restart();
    m_impl->io.run_for(timeout);
    if (!m_impl->io.stopped()) {
        // Nothing came in time: cancel the read and let its handler run.
        m_impl->socket.cancel();
        m_impl->io.restart();
        m_impl->io.run();
    }
    std::string& bytes = m_impl->pending;
    while (bytes.size() >= net::kServerHeaderSize) {
        const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const std::size_t length = (byte(0) << 8) | byte(1);
        const protocol::MessageId id = static_cast<protocol::MessageId>((byte(2) << 8) | byte(3));
        if (length < net::kServerHeaderSize) throw std::runtime_error("a frame shorter than its header");
        if (bytes.size() < length) break;
        m_frames.push_back(ServerFrame{id, bytes.substr(net::kServerHeaderSize,
                                                        length - net::kServerHeaderSize)});
        m_taken.push_back(false);
        bytes.erase(0, length);
    }
    return got;
}

std::optional<ServerFrame> WorldClient::waitFor(protocol::MessageId id, Millis timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            if (m_taken[i] || m_frames[i].id != id) continue;
            m_taken[i] = true;
            return m_frames[i];
        }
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
    for (const ServerFrame& frame : m_frames) {
        if (frame.id != module_core::ID_ERR_CODE_NOTICE) continue;
        if (auto notice = frame.as<module_core::PBMsgCommonErrorCode>()) codes.push_back(notice->err_code());
    }
    return codes;
}

}  // namespace testserver
