// The registered loader of a table the story reads, or none before the configuration is in.
#pragma once

#include <memory>

#include "config/proto_manager.h"

namespace guide {

template <typename Loader>
std::shared_ptr<Loader> loader() {
    return config::ProtoManager::Instance().getProto<Loader>();
}

}  // namespace guide
