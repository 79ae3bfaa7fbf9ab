// The shared request guard: what opens it again, and that a second request waits.
#include "net/pending_request.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/world.h"

namespace {

// One way of opening the guard again. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct ReleaseCase {
    const char* name;
    std::function<void(engine::World&, net::PendingRequest&)> release;
};

class PendingRequestRelease : public testing::TestWithParam<ReleaseCase> {
protected:
    // The bus is shared by the whole process, so it is cleared before the next case. The guard is
    // local to the test body and has gone by then.
    ~PendingRequestRelease() override { core::MsgManager::clearInstance(); }
    engine::World world;
};

constexpr int32_t kReply = 4242;

// Follows the count of sent requests: 1 after the first send, still 1 after the refused send and
// begin(), 2 once the release has opened the guard.
TEST_P(PendingRequestRelease, OpensAgainAndASecondRequestWaitsUntilThen) {
    net::PendingRequest guard({kReply}, 5.0, "test request");
    int sent = 0;
    EXPECT_TRUE(guard.send([&] { ++sent; }));
    EXPECT_FALSE(guard.send([&] { ++sent; })) << "pending: nothing sent";
    EXPECT_FALSE(guard.begin());
    EXPECT_EQ(sent, 1);
    // An assertion that stops the test, as releasing a guard that is not pending would prove
    // nothing.
    ASSERT_TRUE(guard.pending());
    GetParam().release(world, guard);
    EXPECT_FALSE(guard.pending());
    EXPECT_TRUE(guard.send([&] { ++sent; }));
    EXPECT_EQ(sent, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Net, PendingRequestRelease,
    testing::Values(
        ReleaseCase{"ItsReply",
                    [](engine::World&, net::PendingRequest&) {
                        core::MsgManager::Instance().SendMsg(kReply, nullptr);
                    }},
        ReleaseCase{"AServerError",
                    [](engine::World&, net::PendingRequest&) {
                        core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR,
                                                             nullptr);
                    }},
        ReleaseCase{"ItsTimeOutOnUnscaledTime",
                    [](engine::World& world, net::PendingRequest& guard) {
                        world.time().setTimeScale(0);  // a paused game still times out
                        // Four frames of 1 s leave the guard closed at 4 of 5 s; two more bring it
                        // to 6 s, clearly past the limit.
                        world.runFrames(4, 1.0);
                        EXPECT_TRUE(guard.pending()) << "4 of 5 seconds";
                        world.runFrames(2, 1.0);
                    }},
        ReleaseCase{"ItsOwner", [](engine::World&, net::PendingRequest& g) { g.release(); }}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

TEST(PendingRequest, OtherMessagesLeaveItClosedAndItsEndUnsubscribes) {
    engine::World world;
    {
        net::PendingRequest guard({kReply});
        ASSERT_TRUE(guard.begin());
        // A neighbouring id shows that the guard reacts to the reply it was given, not to any
        // traffic on the bus.
        core::MsgManager::Instance().SendMsg(kReply + 1, nullptr);
        EXPECT_TRUE(guard.pending());
        world.runFrames(100, 1.0);
        EXPECT_TRUE(guard.pending()) << "no time-out unless one is given";
    }
    // The guard has gone; its reply arriving later reaches nothing.
    core::MsgManager::Instance().SendMsg(kReply, nullptr);
    core::MsgManager::clearInstance();
}

}  // namespace
