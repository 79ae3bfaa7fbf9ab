// The statistics numbers the network client reports through the platform bridge: event groups
// and the steps of the start-up group that the connection and the login failure use.
#pragma once

#include "net/net_state.h"

namespace net::event_steps {

inline constexpr int EVENT_STARTCLIENT = 3;
inline constexpr int EVENT_ERROR = 6;
inline constexpr int EVNT_PLATFORM = 7;

inline constexpr int STARTCLIENT_STEP_LOGINGAME_FAIL = 16;
// STARTCLIENT_STEP_LOGIN_NET_NS_Null; the other connection states follow in declaration order
// up to STARTCLIENT_STEP_LOGIN_NET_State_ConLoseEfficacy (129).
inline constexpr int STARTCLIENT_STEP_LOGIN_NET_NS_Null = 117;

// The step of a named connection state; -1 for a value that is no named state.
inline int loginNetStep(NetState state) {
    int index = netStateIndex(state);
    return index < 0 ? -1 : STARTCLIENT_STEP_LOGIN_NET_NS_Null + index;
}

}  // namespace net::event_steps
