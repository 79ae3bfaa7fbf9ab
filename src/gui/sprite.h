// Sprite widgets: a picture from an atlas drawn whole (simple), nine-sliced by its borders
// (sliced), repeated by its inner rectangle (tiled) or partly, by a fill amount along a
// direction (filled).
//
// Filled sprites: horizontal fills from the left (inverted: from the right), vertical from the
// bottom (inverted: from the top). Radial fills sweep clockwise (inverted: anticlockwise) in
// the sprite's own proportions, so that half a quarter always reaches the quarter's corner:
// radial 90 turns about the bottom-left corner from 12 to 3 o'clock, radial 180 about the
// middle of the bottom edge from 9 to 3 o'clock, radial 360 about the centre from 12 o'clock
// round. Each quarter of the sweep is one quad (a triangle repeats its last vertex).
//
// A sprite that names a picture its atlas does not have, or whose atlas could not be loaded, is
// drawn as a magenta box over its whole rectangle (and logged once), so a broken reference shows
// in the picture instead of leaving a hole.
#pragma once

#include <memory>
#include <string>

#include "gui/atlas.h"
#include "gui/widget.h"

namespace gui {

class UISprite : public UIWidget {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const std::shared_ptr<UIAtlas>& atlas() const { return m_atlas; }
    void setAtlas(std::shared_ptr<UIAtlas> atlas);
    // Loads the atlas by path; a missing or malformed one leaves none (diagnostic logged).
    void setAtlasPath(std::string_view path);
    const std::string& spriteName() const { return m_spriteName; }
    // True when a sprite name is set but no picture can be found for it: the name is not in the
    // atlas, or the atlas named by path could not be loaded. Such a sprite draws a magenta box.
    bool isMissing() const;
    // The colour of the box a missing sprite draws.
    static constexpr engine::Color kMissingColor{1, 0, 1, 1};
    // An unknown name is kept (it may come with another atlas) and draws nothing; it is
    // reported once.
    void setSpriteName(std::string name);
    // The record drawn, or null when the atlas lacks it.
    const UISpriteData* sprite() const;
    bool isValid() const { return sprite() != nullptr; }

    Type type() const { return m_type; }
    void setType(Type type);
    FillDirection fillDirection() const { return m_fillDirection; }
    void setFillDirection(FillDirection direction);
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount);
    bool invert() const { return m_invert; }
    void setInvert(bool invert);
    // Whether a sliced sprite draws its middle.
    bool fillCenter() const { return m_fillCenter; }
    void setFillCenter(bool fill);

    // ---- overrides ----
    std::shared_ptr<engine::Material> material() const override;
    void makePixelPerfect() override;
    int minWidth() const override;
    int minHeight() const override;
    // The atlas borders in UI units (left, bottom, right, top).
    engine::Vec4 border() const override;
    // Paddings trim the drawn rectangle: scaled with the widget for simple and filled sprites,
    // at the atlas's pixel size for sliced ones; tiled sprites ignore them. The draw region
    // then narrows what is left.
    engine::Vec4 drawingDimensions() const override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    // Template fields: atlas (path), spriteName, spriteType ("type" names the component),
    // fillDirection, fillAmount, invert, fillCenter, and the widget's.
    static void describe(engine::Fields& f);

    // Beyond this many tiles a tiled sprite draws nothing (and says so) rather than exhaust
    // memory on a huge widget.
    static constexpr int kMaxTiles = 16384;

private:
    void checkSprite();
    std::string m_missingAtlasPath;  // a path given whose atlas could not be loaded
    void fillSimple(engine::Vec4 v, engine::Vec4 outer, engine::Color c,
                    std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                    std::vector<engine::Color>& cols);
    void fillSliced(const UISpriteData& sp, engine::Vec4 outer, engine::Vec4 inner, engine::Color c,
                    std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                    std::vector<engine::Color>& cols);
    void fillTiled(const UISpriteData& sp, engine::Vec4 inner, engine::Color c,
                   std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                   std::vector<engine::Color>& cols);
    void fillFilled(engine::Vec4 outer, engine::Color c, std::vector<engine::Vec3>& verts,
                    std::vector<engine::Vec2>& uvs, std::vector<engine::Color>& cols);

    std::shared_ptr<UIAtlas> m_atlas;
    std::string m_spriteName;
    Type m_type = Type::Simple;
    FillDirection m_fillDirection = FillDirection::Radial360;
    float m_fillAmount = 1;
    bool m_invert = false;
    bool m_fillCenter = true;
    std::string m_reportedMissing;
};

}  // namespace gui
