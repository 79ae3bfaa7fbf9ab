// The network layer's state (the client, its installed services, its time-outs) goes back to
// its defaults with the one reset call; the client is filed under the network layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/async_socket.h"
#include "net/layer_services.h"
#include "net/net_manager.h"
#include "net/net_services.h"

namespace {

TEST(NetServicesResetTest, TheClientItsServicesAndTimeOutsAreBackToTheirDefaults) {
    (void)net::NetManager::Instance();
    net::netServices().isProtoInited = [] { return true; };
    net::NetManager::setWaitTimeOut(1.5);
    net::AsyncSocket::setConnectTimeOut(2.5);
    const auto names = net::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "net::NetManager"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(net::NetManager::isInstance());
    EXPECT_FALSE(net::netServices().isProtoInited());
    EXPECT_EQ(net::NetManager::waitTimeOut(), 6.0);
    EXPECT_EQ(net::AsyncSocket::ConnectTimeOut(), 30.0);
}

}  // namespace
