// A loopback HTTP server for tests: cpp-httplib on 127.0.0.1 at a free port, serving on its
// own thread while the object lives, plus a port that refuses every connection.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace httptest {

class LoopbackServer {
public:
    // Binds and starts listening before it returns, so requests may be sent at once.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path) const;

    // Handlers are added here, before the requests that reach them are sent.
    httplib::Server& server() { return m_server; }
    // Answers GET requests for the path with a fixed status and body.
    void answer(const std::string& path, int status, std::string body,
                std::string contentType = "text/plain");

private:
    httplib::Server m_server;
    int m_port = -1;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

// A loopback port with a bound socket that never listens: connections to it are refused for
// as long as the object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return m_port; }
    std::string url(std::string_view path) const;

private:
    int m_socket = -1;
    int m_port = -1;
};

}  // namespace httptest
