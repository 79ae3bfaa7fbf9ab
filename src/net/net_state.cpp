/*
 * Translates connection states to their names and positions through one table, kNames.
 * netStateName builds on netStateIndex, so both accept exactly the same values.
 */
#include "net/net_state.h"

#include <array>
#include <utility>

namespace net {

namespace {

// A row's place is the index that netStateIndex returns, so rows must keep the enum's declaration
// order, and the size must grow with a new state.
constexpr std::array<std::pair<NetState, std::string_view>, 13> kNames{{
    {NetState::NS_Null, "NS_Null"},
    {NetState::State_Initialized, "State_Initialized"},
    {NetState::State_Connected, "State_Connected"},
    {NetState::State_ConnectFailed, "State_ConnectFailed"},
    {NetState::State_TryConnecting, "State_TryConnecting"},
    {NetState::State_DisconRecvErr1, "State_DisconRecvErr1"},
    {NetState::State_DisconRecvErr2, "State_DisconRecvErr2"},
    {NetState::State_DisconSendErr1, "State_DisconSendErr1"},
    {NetState::State_DisconSendErr2, "State_DisconSendErr2"},
    {NetState::State_ClientClose, "State_ClientClose"},
    {NetState::State_Disconnected, "State_Disconnected"},
    {NetState::State_ServerClose, "State_ServerClose"},
    {NetState::State_ConLoseEfficacy, "State_ConLoseEfficacy"},
}};

}  // namespace

std::string_view netStateName(NetState state) {
    int index = netStateIndex(state);
    return index < 0 ? std::string_view{} : kNames[static_cast<std::size_t>(index)].second;
}

// Searches because the values are bit-like with a gap at 512: State_Disconnected is 1024 but has
// position 10, and a combined value such as 3 gives -1.
int netStateIndex(NetState state) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].first == state) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace net
