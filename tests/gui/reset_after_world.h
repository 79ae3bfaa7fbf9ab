// Put first among a fixture's members, so it is destroyed last: the fixture's world goes first
// (its panels hand their draw calls to the pool), then the pool and every layer go back to their
// defaults, and the next test starts from nothing another left behind.
#pragma once

#include "engine/services.h"
#include "gui/draw_call.h"

namespace guitest {

struct ResetAfterWorld {
    ResetAfterWorld() = default;
    ResetAfterWorld(const ResetAfterWorld&) = delete;
    ResetAfterWorld& operator=(const ResetAfterWorld&) = delete;
    ~ResetAfterWorld() {
        gui::UIDrawCall::releaseAll();
        engine::resetAllServices();
    }
};

}  // namespace guitest
