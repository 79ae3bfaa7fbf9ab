// Radial sprite widgets drawn around the widget's own origin: `UISpriteCircle`, a filled
// regular polygon approximating a circle, and `UISpriteRing`, a ring cut into segments. Every
// quad shows the sprite's whole inner rectangle (borders removed), so the picture is expected
// to be uniform inside its borders. Both draw in their own colour (a fading panel does not
// fade them) and resize the widget to their diameter on every fill.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "gui/atlas.h"
#include "gui/widget.h"
#include "ui/widgets/sprite_source.h"

namespace ui {

// The sprite members the circle and the ring share. Writing the atlas keeps the cached record
// (it only asks for a new lookup); the record is looked up again on every fill.
// The sprite members the circle and the ring share. Writing the atlas keeps the cached record
// (it only asks for a new lookup); the record is looked up again on every fill.
class UISpriteRadial : public gui::UIWidget {
public:
    UISpriteRadial();

    SpriteSource& source() { return m_sprite; }
    const SpriteSource& source() const { return m_sprite; }
    const std::shared_ptr<gui::UIAtlas>& atlas() const { return m_sprite.atlas(); }
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas) { m_sprite.setAtlas(std::move(atlas)); }
    const std::string& spriteName() const { return m_sprite.spriteName(); }
    void setSpriteName(std::string name) { m_sprite.setSpriteName(std::move(name)); }
    void SetAtlasSprite(const gui::UISpriteData* sprite) { m_sprite.SetAtlasSprite(sprite); }

    std::shared_ptr<engine::Material> material() const override { return m_sprite.material(); }

protected:
    // Sizes the widget (makePixelPerfect) and gives the inner rectangle's texture edges
    // (uMin, vMin, uMax, vMax), or none when there is no texture or sprite.
    std::optional<engine::Vec4> prepareFill();
    // One radius from the horizontal pivot; the vertical pivot does not enter.
    engine::Vec4 radialRect(float radius) const;

    SpriteSource m_sprite;
};

class UISpriteCircle : public UISpriteRadial {
public:
    int32_t Count() const { return mCount; }
    // Below 6 stores 6; otherwise the value with its lowest bit cleared.
    void setCount(int32_t count);
    float radius() const { return mRadius; }
    void setRadius(float radius);

    engine::Vec4 drawingDimensions() const override;
    // A square of twice the truncated radius.
    void makePixelPerfect() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    float mRadius = 100;
    int32_t mCount = 6;
};

class UISpriteRing : public UISpriteRadial {
public:
    engine::Vec4 drawingDimensions() const override;
    // A square of twice the truncated outer radius.
    void makePixelPerfect() override;
    // One quad a segment, its corners ordered by the start position (0 to 3; any other draws
    // nothing).
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    float mInnerRadius = 80;
    float mOuterRadius = 100;
    int32_t mCount = 16;
    int32_t mStartPos = 0;
};

}  // namespace ui
