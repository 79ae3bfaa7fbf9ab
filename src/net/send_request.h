// The short form of sending a request: through the one network manager, awaiting no particular
// reply.
#pragma once

#include "net/net_manager.h"

namespace net {

// Sends the message under the id; false as NetManager::SendPbNetMessage gives it (queued or
// refused).
inline bool sendRequest(protocol::MessageId id, const google::protobuf::Message& message) {
    return NetManager::Instance().SendPbNetMessage(id, message);
}

}  // namespace net
