/*
 * Both parts work on the one net::NetManager instance: connectNetManager points it at the test
 * server and connects it, and each call of the pump then waits briefly for data and runs one
 * Update.
 */
#include "testing/server/net_connect.h"

#include "net/net_manager.h"
#include "testing/server/test_server.h"

namespace testserver {

bool connectNetManager(TestServer& server) {
    net::NetManager& net = net::NetManager::Instance();
    net.chooseIP = "127.0.0.1";
    net.choosePort = server.port();
    net.Connect();
    if (!net.socket().waitForConnect(3000)) return false;
    return server.waitUntil([&server] { return server.connectionCount() >= 1; });
}

void NetworkPump::operator()() {
    net::NetManager& net = net::NetManager::Instance();
    if (net.Sequence() != m_sequence) {
        m_sequence = net.Sequence();
        m_left = 30;
    }
    const bool unanswered = net.framesWritten() > 0 && !net.readSinceLastWrite();
    const bool waiting = net.awaited() != nullptr || unanswered || m_left > 0;
    if (m_left > 0) --m_left;
    // Once data arrives, a budget of 29 drops to 3, so up to three more calls still wait for later
    // replies.
    if (net.socket().waitReadable(waiting ? 20 : 1) && m_left > 3) m_left = 3;
    net.Update(1.0 / 30);
}

}  // namespace testserver
