// The tutorial's focus mask: a widget covering its area except a rectangular hole over the
// control the player is to press. The hole (centre x, centre y, width, height, in the widget's
// local units) is what the guide moves and tweens.
#pragma once

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/atlas.h"
#include "gui/widget.h"

#include <memory>
#include <string>

namespace ui {

class FocusSprite : public gui::UIWidget {
public:
    static constexpr float CENTER_MIN_WIDTH = 50;
    static constexpr float CENTER_MAX_WIDTH = 1000;
    static constexpr float CENTER_MIN_HEIGHT = 50;
    static constexpr float CENTER_MAX_HEIGHT = 2000;

    // The hole; writing it marks the widget for a refill.
    engine::Rect FocusRect() const { return focusRect; }
    void setFocusRect(engine::Rect rect);
    // Limits the hole to 50..1000 by 50..2000, storing the limited size.
    void FixCenterRect();

    const std::shared_ptr<gui::UIAtlas>& atlas() const { return mAtlas; }
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas);
    const std::string& spriteName() const { return mSpriteName; }
    void setSpriteName(std::string name);

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::string mSpriteName;
    engine::Rect focusRect{0, 0, 10, 10};
};

}  // namespace ui
