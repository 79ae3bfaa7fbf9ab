// The tutorial's focus mask: a widget covering its area except a rectangular hole over the
// control the player is to press. The hole (centre x, centre y, width, height, in the widget's
// local units) is what the guide moves and tweens. One atlas sprite, a spotlight whose rim has
// the mask colour, is stretched around the hole (its rim only) and drawn into it (nearly whole).
#pragma once

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/atlas.h"
#include "gui/widget.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class FocusSprite : public gui::UIWidget {
public:
    // Width of the outer frame in local units.
    static constexpr float BORDER_SIZE = 2;
    // Texture inset of the hole, in pixels of the atlas texture.
    static constexpr float CURT_SIZE = 2;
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

    // Eight quads around `inner` (insets left, bottom, right, top from `outter`'s edges
    // left, bottom, right, top), textured with the rim of `uv` between it and the inset
    // coordinates of the last fill. No centre quad.
    void OnFillAround(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                      std::vector<engine::Color>& cols, engine::Vec4 outter, engine::Vec4 inner,
                      engine::Rect uv) const;
    // Logs the rectangle's position, edges and size as error lines (a debugging aid).
    static void DebugPrint(engine::Rect rect);

    // ---- overrides ----
    std::shared_ptr<engine::Material> material() const override;
    void makePixelPerfect() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::string mSpriteName;
    std::optional<gui::UISpriteData> mSprite;
    engine::Rect focusRect{0, 0, 10, 10};
    float uvTop = 0;
    float uvBottom = 0;
    float uvLeft = 0;
    float uvRight = 0;
};

}  // namespace ui
