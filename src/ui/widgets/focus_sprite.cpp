/*
 * Builds the mask as two nested rings of eight quads and one quad for the hole, all from one
 * sprite. onFill first limits the hole and looks the sprite up, then derives the inset texture
 * coordinates that OnFillAround reads from the members, so that method depends on a fill having
 * set them. The outer ring is a frame of BORDER_SIZE; the inner one reaches from that frame to the
 * hole. The setters store their value and mark the widget changed.
 */
#include "ui/widgets/focus_sprite.h"

#include "engine/log.h"
#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

#include <algorithm>

namespace ui {

void FocusSprite::setFocusRect(engine::Rect rect) {
    focusRect = rect;
    markAsChanged();
}

// The size changes while the centre stays, so the hole grows or shrinks evenly on both sides. The
// initial 10 by 10, if nothing else replaced it, becomes 50 by 50 at the first fill.
void FocusSprite::FixCenterRect() {
    focusRect.width = std::clamp(focusRect.width, CENTER_MIN_WIDTH, CENTER_MAX_WIDTH);
    focusRect.height = std::clamp(focusRect.height, CENTER_MIN_HEIGHT, CENTER_MAX_HEIGHT);
}

void FocusSprite::setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
    mAtlas = std::move(atlas);
    markAsChanged();
}

void FocusSprite::setSpriteName(std::string name) {
    mSpriteName = std::move(name);
    markAsChanged();
}

std::shared_ptr<engine::Material> FocusSprite::material() const {
    return mAtlas ? mAtlas->spriteMaterial() : nullptr;
}

void FocusSprite::makePixelPerfect() {
    if (mAtlas) {
        if (const gui::UISpriteData* sprite = mAtlas->getSprite(mSpriteName)) {
            setDimensions(sprite->width, sprite->height);
        }
    }
    UIWidget::makePixelPerfect();
}

void FocusSprite::OnFillAround(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                               std::vector<engine::Color>& cols, engine::Vec4 outter,
                               engine::Vec4 inner, engine::Rect uv) const {
    const float L = outter.x, B = outter.y, R = outter.z, T = outter.w;
    const float x1 = L + inner.x, x2 = R - inner.z, y1 = B + inner.y, y2 = T - inner.w;
    const engine::Color c = fillColour(*this, FillColour::Own);
    QuadSink sink(verts, uvs, cols);
    sink.addQuad({L, y2, x1, T}, {uv.xMin(), uvTop, uvLeft, uv.yMax()}, c);
    sink.addQuad({x1, y2, x2, T}, {uvLeft, uvTop, uvRight, uv.yMax()}, c);
    sink.addQuad({x2, y2, R, T}, {uvRight, uvTop, uv.xMax(), uv.yMax()}, c);
    sink.addQuad({L, y1, x1, y2}, {uv.xMin(), uvBottom, uvLeft, uvTop}, c);
    sink.addQuad({x2, y1, R, y2}, {uvRight, uvBottom, uv.xMax(), uvTop}, c);
    sink.addQuad({L, B, x1, y1}, {uv.xMin(), uv.yMin(), uvLeft, uvBottom}, c);
    sink.addQuad({x1, B, x2, y1}, {uvLeft, uv.yMin(), uvRight, uvBottom}, c);
    sink.addQuad({x2, B, R, y1}, {uvRight, uv.yMin(), uv.xMax(), uvBottom}, c);
}

void FocusSprite::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                         std::vector<engine::Color>& cols) {
    FixCenterRect();
    mSprite.reset();
    if (mAtlas) {
        if (const gui::UISpriteData* sprite = mAtlas->getSprite(mSpriteName)) mSprite = *sprite;
    }
    // mSprite is set only through an atlas, so past this line mAtlas is not null. Without a sprite
    // nothing is added to the buffers.
    if (!mSprite) return;

    float tw = 10, th = 10;
    if (mAtlas->texture()) {
        tw = static_cast<float>(mAtlas->textureWidth());
        th = static_cast<float>(mAtlas->textureHeight());
    }
    const engine::Rect u = pixelRectToUv(innerPixelRect(*mSprite), tw, th);
    // Each inset is a share of the sprite's own span: with th = 100 and a span of 0.2 to 0.6,
    // uvBottom is 0.208 and uvTop 0.592.
    uvTop = u.yMin() + (u.yMax() - u.yMin()) * (1 - CURT_SIZE / th);
    uvBottom = u.yMin() + (u.yMax() - u.yMin()) * CURT_SIZE / th;
    uvLeft = u.xMin() + (u.xMax() - u.xMin()) * CURT_SIZE / tw;
    uvRight = u.xMin() + (u.xMax() - u.xMin()) * (1 - CURT_SIZE / tw);

    const engine::Vec4 d = UIWidget::drawingDimensions();
    OnFillAround(verts, uvs, cols, d, {BORDER_SIZE, BORDER_SIZE, BORDER_SIZE, BORDER_SIZE}, u);

    const float hl = focusRect.x - focusRect.width / 2, hr = focusRect.x + focusRect.width / 2;
    const float hb = focusRect.y - focusRect.height / 2, ht = focusRect.y + focusRect.height / 2;
    const engine::Vec4 d2{d.x + BORDER_SIZE, d.y + BORDER_SIZE, d.z - BORDER_SIZE,
                          d.w - BORDER_SIZE};
    // The hole's edges become insets from d2. With d from -500 to 500 across and a hole centred at
    // 100 and 200 wide, hl = 0 and hr = 200, so the left inset is 498 and the right one 298.
    OnFillAround(verts, uvs, cols, d2, {hl - d2.x, hb - d2.y, d2.z - hr, d2.w - ht}, u);

    QuadSink(verts, uvs, cols)
        .addQuad({hl, hb, hr, ht}, {uvLeft, uvBottom, uvRight, uvTop},
                 fillColour(*this, FillColour::Own));
}

void FocusSprite::DebugPrint(engine::Rect rect) {
    engine::Log::errorf("x: {}", rect.x);
    engine::Log::errorf("y: {}", rect.y);
    engine::Log::errorf("xMin: {}", rect.xMin());
    engine::Log::errorf("xMax: {}", rect.xMax());
    engine::Log::errorf("yMin: {}", rect.yMin());
    engine::Log::errorf("yMax: {}", rect.yMax());
    engine::Log::errorf("width: {}", rect.width);
    engine::Log::errorf("height: {}", rect.height);
}

void FocusSprite::describe(engine::Fields& f) {
    UIWidget::describe(f);
    // The atlas travels as its resource path, with an empty string for none, and is written back
    // through setAtlas so that the widget is marked changed.
    f.property<FocusSprite, std::string>(
        "atlas",
        [](const FocusSprite& s) { return s.mAtlas ? s.mAtlas->resourcePath() : std::string(); },
        [](FocusSprite& s, std::string path) {
            s.setAtlas(path.empty() ? nullptr : gui::UIAtlas::load(path));
        });
    f.value("spriteName", &FocusSprite::mSpriteName).value("focusRect", &FocusSprite::focusRect);
}

}  // namespace ui
