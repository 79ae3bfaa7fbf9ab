// A network test: a fresh world and manager, recording services, a text table whose texts are
// their keys, and a test server on a loopback port. Updates are driven by the test; waiting for
// the other side of the socket is always bounded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/back_key_manager.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "fake_services.h"
#include "net/async_socket.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/test_server.h"

namespace nettest {

// Frame time of the tests: exact in binary, so sums of frames hit thresholds exactly.
inline constexpr double kFrame = 0.25;
// Bound of every wait for the other side of a socket.
inline constexpr int kWaitMs = 3000;

// A request that awaits nothing unless its sender names a reply (the item use's information: it
// changes nothing the player holds).
inline constexpr protocol::MessageId kUnawaited = 2096;

// A request body, so that frames differ by more than their header.
inline module_hero::PBMsgUsePropsReq itemUse(int pos) {
    module_hero::PBMsgUsePropsReq request;
    request.set_pack_pos(pos);
    request.set_num(1);
    return request;
}

class NetTest : public ::testing::Test {
protected:
    NetTest() {
        engine::resetAllServices();
        fake.install();
        core::LanguageUtil::Init(kTexts);
    }

    ~NetTest() override {
        engine::resetAllServices();
    }

    net::NetManager& net() { return net::NetManager::Instance(); }

    // Points the manager at the test server and connects; the test fails when the connection
    // does not come up in time.
    void connect() {
        net().chooseIP = "127.0.0.1";
        net().choosePort = server.port();
        net().Connect();
        ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
        ASSERT_EQ(net().SockState(), net::NetState::State_Connected);
        ASSERT_TRUE(server.waitUntil([this] { return server.connectionCount() >= 1; }));
        // The first update after the completion takes the connecting spinner down.
        net().Update(kFrame);
    }

    // Waits (bounded) until the client's socket has bytes to read, then runs one update.
    void updateWhenReadable(double dt = kFrame) {
        EXPECT_TRUE(net().socket().waitReadable(kWaitMs)) << "nothing came from the server";
        net().Update(dt);
    }

    // Runs updates until pred holds, waiting for the socket between them; at most `frames`.
    bool updateUntil(const std::function<bool()>& pred, int frames = 40, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            net().socket().waitReadable(50);
            net().Update(dt);
        }
        return pred();
    }

    static constexpr const char* kTexts =
        "Conmon_Reconnect_Content = Conmon_Reconnect_Content\n"
        "Conmon_Disconnect_Title = Conmon_Disconnect_Title\n"
        "Label_Logout = Label_Logout\n"
        "Common_Reconnect = Common_Reconnect\n"
        "NS_Null = NS_Null\n"
        "State_ConnectFailed = State_ConnectFailed\n"
        "Error_ToastFormat = {0}: {1}\n"
        "Game_Login_Error = Game_Login_Error\n"
        "DrawCard_NotEnough_Diamond = DrawCard_NotEnough_Diamond\n"
        "Alert_Chongzhi = Alert_Chongzhi\n"
        "Alert_toGet = Alert_toGet\n"
        "Common_Error_TongQian = Common_Error_TongQian\n"
        "Hero_EvolutiontoZC = Hero_EvolutiontoZC\n"
        "Bag_Buy = Bag_Buy\n"
        "Hero_toBag = Hero_toBag\n";

    // Declared before the world: its teardown still writes to the log.
    engine::LogCapture log;
    engine::World world;
    FakeServices fake;
    testserver::TestServer server;
};

}  // namespace nettest
