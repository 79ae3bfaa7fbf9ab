// The network client's part of the line script's `waitidle`: what it still waits on, in one
// line. A request whose reply the manager awaits, a frame queued, a connect under way and a frame
// that arrived unread keep it busy; so does a request written with nothing read since, for a
// grace of frames, because most requests name no reply the manager could await.
#pragma once

#include <cstdint>
#include <string>

#include "engine/subscription.h"

namespace net {

class NetManager;

class NetBusyWatch {
public:
    // Frames a written request keeps the client busy when nothing at all is read after it: two
    // seconds at 30 a second, for a request no world answers.
    static constexpr std::int64_t kAnswerGraceFrames = 60;

    // What keeps the client busy in the frame, or empty; called once a frame while a script
    // waits.
    std::string check(NetManager& net, std::int64_t frame);
    // Whether the last request written has had nothing read after it, within the grace of
    // frames since it was written; called once a frame (the driven clock keeps pace on it).
    bool awaitsAnswer(const NetManager& net, std::int64_t frame);

private:
    std::uint64_t m_written = 0;
    std::int64_t m_writtenSeenAt = 0;
};

// Adds the network client's probe to the line script's waitidle, on the frame count of the
// root's world; the entry goes with the subscription.
engine::Subscription addNetBusyProbe();

}  // namespace net
