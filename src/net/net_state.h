// The connection state of the game socket. The enumerator names double as text keys of the
// connection prompts and as the tail of the connection statistics steps.
#pragma once

#include <string_view>

namespace net {

enum class NetState : int {
    NS_Null = 0,
    State_Initialized = 1,
    State_Connected = 2,
    State_ConnectFailed = 4,
    State_TryConnecting = 8,
    State_DisconRecvErr1 = 16,
    State_DisconRecvErr2 = 32,
    State_DisconSendErr1 = 64,
    State_DisconSendErr2 = 128,
    State_ClientClose = 256,
    State_Disconnected = 1024,
    State_ServerClose = 2048,
    State_ConLoseEfficacy = 4096,
};

// "State_ServerClose" for State_ServerClose; empty for a value that is no named state.
std::string_view netStateName(NetState state);

// The position of a named state in declaration order (NS_Null 0 ... State_ConLoseEfficacy 12);
// -1 for a value that is no named state.
int netStateIndex(NetState state);

}  // namespace net
