// What a screen adapter reads from the UI configuration at the root of the screen hierarchy:
// the design height of the canvas and the vertical padding the device's aspect adds to it. The
// UI framework's configuration component implements it.
#pragma once

#include <cstdint>

namespace core {

class IUILayoutRoot {
public:
    virtual ~IUILayoutRoot() = default;
    // Design size of the UI canvas, in UI units.
    virtual int32_t canvasWidth() const = 0;
    virtual int32_t canvasHeight() const = 0;
    // (fitted screen height - canvas height) * 0.5, in UI units.
    virtual float paddingV() const = 0;
};

}  // namespace core
