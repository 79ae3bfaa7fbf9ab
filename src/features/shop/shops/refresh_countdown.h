// The shops' renewal countdown: "Shop_RefreshTime" with the time left as {hh}:{mm}:{ss},
// counted down once a second of real time on the screen object, calling back at zero.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/object.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
}

namespace features::shop {

// Starts (or restarts) the countdown to `unixSeconds` on `owner`. A time not in the future
// starts none and stops a running one; `showZeroWhenPast` then writes 00:00:00.
void startRefreshCountdown(engine::GameObject& owner, engine::Ref<gui::UILabel> label, int64_t unixSeconds,
                           std::function<void()> onZero, bool showZeroWhenPast);

}  // namespace features::shop
