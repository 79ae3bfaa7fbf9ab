// The registered loader of a table, or none before the configuration is in.
#pragma once

#include <memory>

#include "config/proto_manager.h"

namespace config {

template <typename Loader>
std::shared_ptr<Loader> loader() {
    return ProtoManager::Instance().getProto<Loader>();
}

}  // namespace config
