// Screen capture for blurred popup backgrounds. `Shot` captures the frame at its end, once
// everything is drawn, through the UI toolkit's software rasteriser, and hands the texture and
// the part of it with the 640 x 960 canvas's shape to a callback. With the "screenshot"
// preference off (the player switched visual effects off) it hands back at once a 128 x 128
// black texture at 70 % alpha, which veils the screen instead of replacing it.
#pragma once

#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class Texture2D;
}

namespace ui {

class ScreenShot final : public engine::Behaviour {
public:
    using ScreenShotDelegate = std::function<void(std::shared_ptr<engine::Texture2D>, engine::Rect)>;

    // The stored preference "screenshot" (int, default 0; anything but 0 is on), read on
    // every query; setting it stores it.
    static bool Shotable();
    static void setShotable(bool on);

    static void Shot(ScreenShotDelegate callback);
    // Captures when Shotable or forceshot, else gives the veil at once. `readable` false lets
    // the texture drop its processor copy after upload.
    static void Shot(ScreenShotDelegate callback, bool readable, bool forceshot);

    // The UV rectangle of a width x height capture that has the canvas's 2:3 shape, centred.
    static engine::Rect canvasUv(int width, int height);

private:
    static engine::Routine capture(engine::Ref<ScreenShot> self, ScreenShotDelegate callback,
                                   bool readable);
};

}  // namespace ui
