// Where a widget lands on the screen: its corners through the camera that renders its layer,
// in screen pixels (origin at the lower-left corner).
#pragma once

#include <algorithm>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "gui/widget.h"

namespace hometest {

struct ScreenBox {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool valid = false;
};

inline ScreenBox screenBox(const gui::UIWidget& widget) {
    ScreenBox box;
    engine::Camera* camera = engine::cameraForLayer(widget.gameObject()->layer());
    if (!camera) return box;
    const gui::Corners corners = widget.worldCorners();
    engine::Vec3 first = camera->worldToScreenPoint(corners[0]);
    box = {first.x, first.y, first.x, first.y, true};
    for (const engine::Vec3& c : corners) {
        engine::Vec3 p = camera->worldToScreenPoint(c);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

}  // namespace hometest
