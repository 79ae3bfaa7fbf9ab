// The test server itself: the login exchange of an existing role, connections in a row, failed
// expectations, request frames it cannot take, and the HTTP side.
#include <gtest/gtest.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <atomic>

#include "engine/web_request.h"
#include "net/wire_frame.h"
#include "net_fixture.h"
#include "protocol/module_core.pb.h"
#include "testing/http/loopback_server.h"
#include "testing/server/scripts.h"

namespace nettest {
namespace {

using TestServerTest = NetTest;

TEST_F(TestServerTest, LoginExchangeGivesTheSessionToLaterRequests) {
    testserver::LoginScript script;
    server.awaitConnection();
    testserver::addLoginSteps(server, script);
    connect();

    module_core::PBMsgLoginInfoReq login;
    login.set_username("player-one");
    login.set_os("Android");
    login.set_client_type(2);
    ASSERT_TRUE(net().SendPbNetMessage(module_core::ID_LOGIN_INFO_REQ, login));
    ASSERT_TRUE(server.waitIdle());
    ASSERT_TRUE(updateUntil([&] { return net().sessionId == script.sessionId; }));
    EXPECT_EQ(net().Sequence(), script.sequenceBase);

    ASSERT_TRUE(net().SendPbNetMessage(module_core::ID_PLAYER_REFRESH_TIME_REQ,
                                       module_core::PBMsgPlayerEnergyRefreshTimeReq{}));
    ASSERT_TRUE(server.waitForFrames(2));
    std::vector<testserver::ClientFrame> frames = server.frames();
    ASSERT_NE(frames[0].as<module_core::PBMsgLoginInfoReq>(), nullptr);
    EXPECT_EQ(frames[0].as<module_core::PBMsgLoginInfoReq>()->username(), "player-one");
    EXPECT_EQ(frames[0].sessionId, 0u);
    EXPECT_EQ(frames[0].sequence, 1u);
    EXPECT_EQ(frames[1].sessionId, script.sessionId);
    EXPECT_EQ(frames[1].sequence, static_cast<std::uint32_t>(script.sequenceBase + 1));
    EXPECT_EQ(frames[1].raw.size(), 16u);
    EXPECT_TRUE(server.failures().empty());
}

TEST_F(TestServerTest, ServesConnectionsInARowWithAScriptEach) {
    server.onConnection([this](int) { server.awaitConnection().expect(2080).closeConnection(); });
    module_core::PBMsgTimeVerifyReq empty;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        net().chooseIP = "127.0.0.1";
        net().choosePort = server.port();
        net().SendPbNetMessage(2080, empty);
        ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
        net().Update(kFrame);  // writes the queued request
        ASSERT_TRUE(
            updateUntil([&] { return net().SockState() == net::NetState::State_ServerClose; }));
    }
    EXPECT_EQ(server.connectionCount(), 3);
    std::vector<testserver::ClientFrame> frames = server.frames();
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[static_cast<std::size_t>(i)].connection, i);
    // The sequence goes on across connections; nothing resets it.
    EXPECT_EQ(frames[2].sequence, 3u);
    EXPECT_TRUE(server.failures().empty());
}

// Clients that connect, send a request and go, one after another, as reconnecting clients do:
// the server lets each connection go once it is closed, and what it read on one stays in the
// record, so a script that claims it afterwards still takes its frame.
TEST_F(TestServerTest, AClosedConnectionIsLetGoAndItsFramesStay) {
    constexpr int kClients = 20;
    asio::io_context io;
    for (int i = 0; i < kClients; ++i) {
        asio::ip::tcp::socket socket(io);
        socket.connect(
            {asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(server.port())});
        asio::write(socket, asio::buffer(*net::buildRequestFrame(2080, "", 0, 1)));
        socket.close();
    }
    ASSERT_TRUE(server.waitUntil([&] {
        return server.frameCount() == kClients && server.heldConnections() == 0;
    })) << server.heldConnections()
        << " of " << server.connectionCount() << " connections held";
    EXPECT_EQ(server.connectionCount(), kClients);
    EXPECT_FALSE(server.isOpen(0));

    server.awaitConnection().expect(2080, {}, std::chrono::milliseconds(50)).sendRaw("late");
    ASSERT_TRUE(server.waitIdle());
    // A notice to a connection that has gone, and a drop of it, are nothing; a script's write to
    // it is a failure that names it.
    server.sendTo(kClients - 1, "notice");
    server.dropConnection(kClients - 1);
    server.sendTo(kClients, "never accepted");
    ASSERT_TRUE(server.waitUntil([&] { return server.failureCount() >= 2; }));
    const std::vector<std::string> failures{"connection 0 is closed; write dropped",
                                            "a notice for connection 20, which was never accepted"};
    EXPECT_EQ(server.failures(), failures);
}

TEST_F(TestServerTest, MissedExpectationAndFailedCheckAreRecorded) {
    server.awaitConnection()
        .expect(1025, {}, std::chrono::milliseconds(50))
        .expect(2080, [](const testserver::ClientFrame& f) {
            return f.body.empty() ? "" : "expected an empty body";
        });
    connect();
    module_core::PBDebugCommandReq command;
    command.set_command("x");
    net().SendPbNetMessage(2080, command);
    ASSERT_TRUE(server.waitIdle());
    std::vector<std::string> failures = server.failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], "expected frame 1025 did not come within 50 ms");
    EXPECT_EQ(failures[1], "frame 2080: expected an empty body");
}

TEST_F(TestServerTest, RequestFrameShorterThanItsHeaderClosesTheConnection) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect(
        {asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(server.port())});
    std::string bad(16, '\0');
    bad[1] = 8;  // length 8
    asio::write(socket, asio::buffer(bad));
    ASSERT_TRUE(server.waitUntil([&] { return server.failureCount() > 0; }));
    EXPECT_EQ(server.failures()[0], "connection 0: frame length 8 is shorter than its header");
    ASSERT_TRUE(server.waitUntil([&] { return !server.isOpen(0); }));
}

// An answer too long for one frame fails that request alone: the failure names the frame and
// why, and the server goes on answering the next request.
TEST_F(TestServerTest, AnAnswerTooLongForAFrameFailsThatRequestAndTheServerGoesOn) {
    // The first answer is too long, the second one short.
    std::atomic<int> answered{0};
    server.answer(2080, [this, &answered](const testserver::ClientFrame&) {
        module_core::PBDebugCommandReq reply;
        if (answered++ == 0) reply.set_command(std::string(70000, 'x'));
        return std::vector<std::string>{server.frame(2080, reply)};
    });
    connect();
    engine::LogCapture log;
    net().SendPbNetMessage(2080, module_core::PBDebugCommandReq{});
    ASSERT_TRUE(server.waitUntil([&] { return server.failureCount() > 0; }));
    EXPECT_EQ(server.failures()[0], "no answer to frame 2080: frame 2080 is too long");
    net().SendPbNetMessage(2080, module_core::PBDebugCommandReq{});
    ASSERT_TRUE(server.waitUntil([&] { return answered == 2; }));
    ASSERT_TRUE(server.waitIdle());
    EXPECT_EQ(server.failureCount(), 1u);
    EXPECT_TRUE(server.isOpen(0));
}

// The failures a long run records are bounded the same way: the count that waiters compare goes
// on past what is kept, the newest are kept, and a reader from a number learns where the record
// starts.
TEST_F(TestServerTest, ABoundedFailureRecordKeepsTheLastAndCountsEvery) {
    server.keepFailures(2);
    for (int connection = 10; connection < 14; ++connection) server.sendTo(connection, "x");
    ASSERT_TRUE(server.waitUntil([&] { return server.failureCount() >= 4; }));
    EXPECT_EQ(server.failureCount(), 4u);
    const std::vector<std::string> newest{"a notice for connection 12, which was never accepted",
                                          "a notice for connection 13, which was never accepted"};
    EXPECT_EQ(server.failures(), newest);
    const struct {
        std::size_t first;
        std::size_t from;
        std::size_t count;
    } reads[] = {{0, 2, 2}, {3, 3, 1}, {4, 4, 0}, {9, 9, 0}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.first);
        std::size_t from = 99;
        const std::vector<std::string> got = server.failuresFrom(r.first, &from);
        EXPECT_EQ(from, r.from);
        EXPECT_EQ(got, std::vector<std::string>(newest.end() - static_cast<std::ptrdiff_t>(r.count), newest.end()));
    }
}

// A server that runs for hours keeps only the last frames: the count goes on, a reader that
// follows the record gets only what is new to it, an expectation takes only a kept frame, and a
// watcher of every frame sees the ones the record let go.
TEST_F(TestServerTest, ABoundedRecordKeepsTheLastFramesAndCountsEvery) {
    std::vector<std::size_t> watched;
    server.onFrame([&watched](const testserver::ClientFrame& f) { watched.push_back(f.index); });
    server.keepFrames(3);
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(server.port())});
    std::string bytes;
    for (std::uint32_t i = 0; i < 5; ++i)
        bytes += *net::buildRequestFrame(static_cast<protocol::MessageId>(2080 + i), net::kEmptyMessageBody, 0, i + 1);
    asio::write(socket, asio::buffer(bytes));
    ASSERT_TRUE(server.waitForFrames(5));

    EXPECT_EQ(server.frameCount(), 5u);
    std::vector<std::uint32_t> kept;
    for (const auto& f : server.frames()) kept.push_back(f.sequence);
    EXPECT_EQ(kept, (std::vector<std::uint32_t>{3, 4, 5}));
    const struct {
        std::size_t first;
        std::vector<std::size_t> indices;
    } reads[] = {{0, {2, 3, 4}}, {3, {3, 4}}, {4, {4}}, {5, {}}, {9, {}}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.first);
        std::vector<std::size_t> got;
        for (const auto& f : server.framesFrom(r.first)) got.push_back(f.index);
        EXPECT_EQ(got, r.indices);
    }
    EXPECT_EQ(watched, (std::vector<std::size_t>{0, 1, 2, 3, 4}));

    server.awaitConnection().expect(2080, {}, std::chrono::milliseconds(50)).expect(2083);
    ASSERT_TRUE(server.waitIdle());
    EXPECT_EQ(server.failures(), std::vector<std::string>{"expected frame 2080 did not come within 50 ms"});
}

TEST_F(TestServerTest, ServesTheSideServicesOverHttp) {
    server.serveText("/serverlist.xml", "<serverlists/>", "text/xml");
    auto request = engine::WebRequest::get(server.http().url("/serverlist.xml"), 5);
    ASSERT_TRUE(engine::WebRequests::pollUntil(*request, kWaitMs));
    EXPECT_FALSE(request->hasError());
    EXPECT_EQ(request->text(), "<serverlists/>");
}

}  // namespace
}  // namespace nettest
