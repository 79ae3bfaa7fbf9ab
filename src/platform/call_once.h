// Calls a kept one-shot callback: it is dropped before the call, so a callback that keeps a new
// one of its kind is not lost.
#pragma once

#include <utility>

namespace platform {

template <typename Callback, typename... Args>
void callOnce(Callback& kept, Args&&... args) {
    if (!kept) return;
    Callback callback = std::move(kept);
    kept = nullptr;
    callback(std::forward<Args>(args)...);
}

}  // namespace platform
