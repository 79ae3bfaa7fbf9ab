/*
 * Draws emoticon sprites as separate quads, each with its own four corners. The placements come in
 * through setFaces, while the atlas supplies both the material and the sprite rectangles;
 * replacing either one marks the widget as changed. A fill turns each usable placement into one
 * textured quad and adds nothing while the atlas or the placements are missing.
 */
#include "ui/widgets/ui_rich_label_assist.h"

#include <array>

#include "engine/render/texture.h"
#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

void UIRichLabelAssist::setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
    mAtlas = std::move(atlas);
    markAsChanged();
}

void UIRichLabelAssist::setFaces(std::vector<FaceSyn> faces) {
    mFaces = std::move(faces);
    markAsChanged();
}

engine::Vec4 UIRichLabelAssist::drawingDimensions() const {
    // The widget's own size stands in for the texture size when there is no texture.
    int tw = width(), th = height();
    if (const auto texture = mainTexture()) {
        tw = texture->width();
        th = texture->height();
    }
    return applyDrawRegion(trimmedForOddTexture(static_cast<float>(width()),
                                                static_cast<float>(height()), pivotOffset(), tw,
                                                th));
}

std::shared_ptr<engine::Material> UIRichLabelAssist::material() const {
    return mAtlas ? mAtlas->spriteMaterial() : nullptr;
}

void UIRichLabelAssist::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                               std::vector<engine::Color>& cols) {
    if (!mAtlas || mFaces.empty()) return;
    const float w = static_cast<float>(mAtlas->textureWidth());
    const float h = static_cast<float>(mAtlas->textureHeight());
    const engine::Color colour = fillColour(*this, FillColour::Own);
    QuadSink sink(verts, uvs, cols);
    for (const FaceSyn& face : mFaces) {
        const gui::UISpriteData* sprite = mAtlas->getSprite(face.faceName);
        // The quad below reads poses 0 to 3, so a placement with any other number of corners is
        // skipped, as is a name the atlas lacks; the remaining placements still draw.
        if (!sprite || face.poses.size() != 4) continue;
        const engine::Vec4 uv = edges(pixelRectToUv(outerPixelRect(*sprite), w, h));
        // Corner and texture lists pair by index: poses must run low u low v, low u high v, high u
        // high v, high u low v, or the emoticon appears turned or mirrored.
        sink.addQuad({engine::Vec2{face.poses[0].x, face.poses[0].y},
                      {face.poses[1].x, face.poses[1].y},
                      {face.poses[2].x, face.poses[2].y},
                      {face.poses[3].x, face.poses[3].y}},
                     {engine::Vec2{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}}, colour);
    }
}

void UIRichLabelAssist::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.property<UIRichLabelAssist, std::string>(
        "atlas",
        [](const UIRichLabelAssist& a) {
            return a.mAtlas ? a.mAtlas->resourcePath() : std::string();
        },
        [](UIRichLabelAssist& a, std::string path) {
            a.setAtlas(path.empty() ? nullptr : gui::UIAtlas::load(path));
        });
}

}  // namespace ui
