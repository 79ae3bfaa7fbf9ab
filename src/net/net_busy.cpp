/*
 * Tells a waiting script why the network client is still busy, as one line of text, or as an empty
 * string once it is idle. The probe keeps one watch alive between frames, because the grace for an
 * unanswered request is measured from a frame the watch remembers.
 */
#include "net/net_busy.h"

#include <fmt/format.h>

#include <memory>

#include "engine/input_script.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "net/net_manager.h"
#include "protocol/catalogue.h"

namespace net {

std::string NetBusyWatch::check(NetManager& net, std::int64_t frame) {
    // The first reason that holds is returned, so the order of the tests decides which one the
    // script reports.
    if (net.SockState() == NetState::State_TryConnecting) return "the connection to the game server is being made";
    if (const NetManager::PBTranslatorPtr& awaited = net.awaited()) {
        return fmt::format("the request {} awaits its reply {}", protocol::describeId(awaited->GetProtocolId()),
                           protocol::describeId(awaited->ReceiveId));
    }
    if (!net.queue().empty()) {
        return fmt::format("{} requests wait to be sent, first {}", net.queue().size(),
                           protocol::describeId(net.queue().front()->GetProtocolId()));
    }
    if (net.waitorFlag() != 0) return fmt::format("the spinner is held for the server (holders {:#x})", net.waitorFlag());
    if (net.SockState() == NetState::State_Connected && net.socket().waitReadable(0))
        return "frames from the game server wait to be read";
    // Asked last, because it is a guess with a time limit, while the tests above read definite
    // state. The grace therefore starts at the first check that gets this far after a write.
    if (awaitsAnswer(net, frame)) {
        return fmt::format("the request {} has had no answer yet ({} frames)", protocol::describeId(net.lastWrittenId()),
                           frame - m_writtenSeenAt);
    }
    return {};
}

bool NetBusyWatch::awaitsAnswer(const NetManager& net, std::int64_t frame) {
    // A changed count restarts the grace, so a further request extends the wait. A write first
    // seen in frame 100 keeps the client busy through frame 159 (59 < 60) and no longer in frame
    // 160. With a count of 0 there is nothing to wait for.
    if (net.framesWritten() != m_written) {
        m_written = net.framesWritten();
        m_writtenSeenAt = frame;
    }
    return m_written > 0 && !net.readSinceLastWrite() && frame - m_writtenSeenAt < kAnswerGraceFrames;
}

engine::Subscription addNetBusyProbe() {
    // Shared, so that copies of the probe work on the same remembered count and frame.
    auto watch = std::make_shared<NetBusyWatch>();
    return engine::InputScriptRunner::addBusyProbe([watch](engine::GameObject& root) {
        // The manager is looked up on each call rather than captured, so the probe holds no
        // reference to a particular one.
        return watch->check(NetManager::Instance(), root.world().time().frameCount());
    });
}

}  // namespace net
