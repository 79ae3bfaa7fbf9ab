// What the PvP reply handlers share: a reply handed on in a bundle under its key, and a local
// message posted with such a bundle.
#pragma once

#include <memory>
#include <utility>

#include "core/bundle.h"
#include "core/msg_manager.h"

namespace features::pvp::pvp_replies {

template <typename T>
core::BundlePtr bundleWith(const char* key, std::shared_ptr<T> value) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, std::shared_ptr<const T>(std::move(value)));
    return bundle;
}

inline void post(int32_t id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, std::move(bundle));
}

}  // namespace features::pvp::pvp_replies
