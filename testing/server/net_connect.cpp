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

}  // namespace testserver
