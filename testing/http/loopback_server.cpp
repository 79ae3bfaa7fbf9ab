#include "testing/http/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace httptest {

namespace {

std::string loopbackUrl(int port, std::string_view path) {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

}  // namespace

LoopbackServer::LoopbackServer() {
    // One request a connection: a kept-alive connection would hold a worker, and so stop(),
    // until the keep-alive time runs out.
    m_server.set_keep_alive_max_count(1);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("loopback server: cannot bind a port");
    m_thread = std::thread([this] {
        m_server.listen_after_bind();
        m_finished = true;
    });
}

LoopbackServer::~LoopbackServer() {
    // stop() only reaches a server whose accept loop has begun; until then it would be lost
    // and the join would never return.
    while (!m_server.is_running() && !m_finished) std::this_thread::yield();
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
}

std::string LoopbackServer::url(std::string_view path) const {
    return loopbackUrl(m_port, path);
}

void LoopbackServer::answer(const std::string& path, int status, std::string body,
                            std::string contentType) {
    m_server.Get(path, [status, body = std::move(body), contentType = std::move(contentType)](
                           const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, contentType.c_str());
    });
}

RefusingPort::RefusingPort() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0) throw std::runtime_error("refusing port: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        throw std::runtime_error("refusing port: cannot bind");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    if (m_socket >= 0) ::close(m_socket);
}

std::string RefusingPort::url(std::string_view path) const {
    return loopbackUrl(m_port, path);
}

}  // namespace httptest
