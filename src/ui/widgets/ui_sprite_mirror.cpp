/*
 * Builds a symmetric picture from a sprite that holds only a half or a quarter of it, by drawing
 * the source part and its reflections about the widget's centre lines. sidesOf turns the source
 * position into a side for each axis, partsOf turns a side into one or two strips of edges and
 * texture coordinates, and onFill draws every pairing of a horizontal with a vertical strip. A
 * pairing becomes one quad, or a grid of cells when sliced. The border facing the centre is left
 * out in onFill and in makePixelPerfect alike, so a change to that rule has to reach both.
 */
#include "ui/widgets/ui_sprite_mirror.h"

#include <optional>

#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

namespace {

// The source side of an axis: first is left or top, second right or bottom.
enum class Side { None, First, Second };

struct Sides {
    Side horizontal, vertical;  // horizontal: Left/Right, vertical: Top/Bottom
};

std::optional<Sides> sidesOf(UISpriteMirror::eSourcePosition p) {
    using P = UISpriteMirror::eSourcePosition;
    switch (p) {
        case P::Top: return Sides{Side::None, Side::First};
        case P::Bottom: return Sides{Side::None, Side::Second};
        case P::Left: return Sides{Side::First, Side::None};
        case P::Right: return Sides{Side::Second, Side::None};
        case P::TopLeft: return Sides{Side::First, Side::First};
        case P::TopRight: return Sides{Side::Second, Side::First};
        case P::BottomLeft: return Sides{Side::First, Side::Second};
        case P::BottomRight: return Sides{Side::Second, Side::Second};
    }
    // Reached when the stored number matches none of the cases, which can happen because describe
    // casts an int without a range check. onFill then draws nothing and makePixelPerfect leaves
    // the size to the base class.
    return std::nullopt;
}

// One part along an axis: four edges with their texture coordinates and whether the outer
// cells (low, high) are drawn. A plain rectangle spans e[0]..e[3] with u[0]..u[3].
struct Part {
    // Edges and coordinates pair by index, so a reflection is made by reversing the coordinates
    // while the edges still grow. Two equal neighbouring edges make a cell of no width, and the
    // flag for that cell is then false.
    float e[4];
    float u[4];
    bool low, high;
};

// The source part and (for a mirrored axis) its mirror; `side` First is the low side (lower
// coordinates). Edges: outer low, inner low, inner high, outer high, the centre; coordinates
// likewise, and the two border widths.
std::vector<Part> partsOf(Side side, float lo, float inLo, float inHi, float hi, float mid,
                          float uLo, float uInLo, float uInHi, float uHi, int borderLo,
                          int borderHi) {
    // Take lo 0, hi 100, mid 50 and an outer border of 10. With First the source has edges 0, 10,
    // 50, 50 and its mirror 50, 50, 90, 100. Both parts meet at mid with the same texture
    // coordinate, so the picture continues across the centre without a jump.
    switch (side) {
        case Side::None:
            // An axis that is not mirrored keeps both borders and yields a single part.
            return {{{lo, inLo, inHi, hi}, {uLo, uInLo, uInHi, uHi}, borderLo != 0, borderHi != 0}};
        case Side::First:
            // The high border of the sprite would lie at the centre, so it is dropped: the
            // coordinates stop at uInHi, and both outer cells depend on borderLo alone.
            return {{{lo, inLo, mid, mid}, {uLo, uInLo, uInHi, uInHi}, borderLo != 0, false},
                    {{mid, mid, inHi, hi}, {uInHi, uInHi, uInLo, uLo}, false, borderLo != 0}};
        case Side::Second:
            // The same with the ends exchanged: the low border is dropped and borderHi decides
            // both outer cells. The source part still comes first in the list although it lies on
            // the high side.
            return {{{mid, mid, inHi, hi}, {uInLo, uInLo, uInHi, uHi}, false, borderHi != 0},
                    {{lo, inLo, mid, mid}, {uHi, uInHi, uInLo, uInLo}, borderHi != 0, false}};
    }
    return {};
}

}  // namespace

void UISpriteMirror::setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
    mAtlas = std::move(atlas);
    markAsChanged();
}

void UISpriteMirror::setSpriteName(std::string name) {
    mSpriteName = std::move(name);
    markAsChanged();
}

void UISpriteMirror::setSliced(bool sliced) {
    mSliced = sliced;
    markAsChanged();
}

std::shared_ptr<engine::Material> UISpriteMirror::material() const {
    return mAtlas ? mAtlas->spriteMaterial() : nullptr;
}

void UISpriteMirror::makePixelPerfect() {
    const gui::UISpriteData* s = mAtlas ? mAtlas->getSprite(mSpriteName) : nullptr;
    const std::optional<Sides> sides = sidesOf(mSourcePosition);
    // A sliced sprite can stretch to any size, so only the plain form gets a size from the sprite
    // here.
    if (!mSliced && s && sides) {
        int w = s->width, h = s->height;
        // A mirrored axis shows the sprite twice without the border that faces the centre. A
        // sprite 64 wide with a right border of 4 and its source on the left gives 2 * (64 - 4) =
        // 120.
        if (sides->horizontal == Side::First) w = 2 * (s->width - s->borderRight);
        if (sides->horizontal == Side::Second) w = 2 * (s->width - s->borderLeft);
        if (sides->vertical == Side::First) h = 2 * (s->height - s->borderBottom);
        if (sides->vertical == Side::Second) h = 2 * (s->height - s->borderTop);
        // Mirrored axes are even already, so this rounding only affects an axis that is not
        // mirrored: 63 becomes 64.
        if (w % 2 != 0) ++w;
        if (h % 2 != 0) ++h;
        setDimensions(w, h);
    }
    // The base class step runs in every case, after any size set above.
    UIWidget::makePixelPerfect();
}

void UISpriteMirror::drawRect(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                              std::vector<engine::Color>& cols, float vl, float vr, float vb,
                              float vt, float uvl, float uvr, float uvb, float uvt,
                              engine::Color col) {
    // The parameters come as left, right, bottom, top, but addQuad takes each rectangle as left,
    // bottom, right, top, so the order changes here for positions and coordinates alike.
    QuadSink(verts, uvs, cols).addQuad({vl, vb, vr, vt}, {uvl, uvb, uvr, uvt}, col);
}

void UISpriteMirror::drawSliced(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                                std::vector<engine::Color>& cols, float vl, float vll, float vrr,
                                float vr, float vb, float vbb, float vtt, float vt, float uvl,
                                float uvll, float uvrr, float uvr, float uvb, float uvbb,
                                float uvtt, float uvt, bool left, bool right, bool bottom,
                                bool top, engine::Color col) {
    const float x[4] = {vl, vll, vrr, vr}, u[4] = {uvl, uvll, uvrr, uvr};
    const float y[4] = {vb, vbb, vtt, vt}, v[4] = {uvb, uvbb, uvtt, uvt};
    // The middle column and row are always drawn, while an outer one is drawn only when its flag
    // is set. With all four flags false, just the centre cell remains.
    const bool column[3] = {left, true, right}, row[3] = {bottom, true, top};
    for (int c = 0; c < 3; ++c) {
        if (!column[c]) continue;
        for (int r = 0; r < 3; ++r) {
            if (!row[r]) continue;
            drawRect(verts, uvs, cols, x[c], x[c + 1], y[r], y[r + 1], u[c], u[c + 1], v[r],
                     v[r + 1], col);
        }
    }
}

void UISpriteMirror::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                            std::vector<engine::Color>& cols) {
    const gui::UISpriteData* s = mAtlas ? mAtlas->getSprite(mSpriteName) : nullptr;
    const std::optional<Sides> sides = sidesOf(mSourcePosition);
    // A sprite is found only through an atlas, so testing s first makes it valid to use mAtlas in
    // the second test.
    if (!s || !mAtlas->texture() || !sides) return;
    const engine::Color col = fillColour(*this, FillColour::FinalAlphaPremultiplied);

    const engine::Vec4 d = drawingDimensions();
    const float l = d.x, b = d.y, r = d.z, t = d.w;
    const float xc = (l + r) / 2, yc = (b + t) / 2;
    // On a mirrored axis both ends of the widget show the source's outer border, so both insets
    // use that one width. With a left border of 10, a right border of 20 and a widget from -100 to
    // 100, a left source gives -90 and 90, a right source -80 and 80, and an axis without
    // mirroring -90 and 80.
    const float ll = l + static_cast<float>(sides->horizontal == Side::Second ? s->borderRight
                                                                               : s->borderLeft);
    const float rr = r - static_cast<float>(sides->horizontal == Side::First ? s->borderLeft
                                                                              : s->borderRight);
    // The vertical insets follow the same rule: a top source uses borderTop at both ends, a bottom
    // source borderBottom.
    const float tt = t - static_cast<float>(sides->vertical == Side::Second ? s->borderBottom
                                                                             : s->borderTop);
    const float bb = b + static_cast<float>(sides->vertical == Side::First ? s->borderTop
                                                                            : s->borderBottom);
    const float W = static_cast<float>(mAtlas->textureWidth());
    const float H = static_cast<float>(mAtlas->textureHeight());
    const float uL = static_cast<float>(s->x) / W;
    const float uLL = static_cast<float>(s->x + s->borderLeft) / W;
    const float uRR = static_cast<float>(s->x + s->width - s->borderRight) / W;
    const float uR = static_cast<float>(s->x + s->width) / W;
    // Sprite rows count down from the top of the atlas while v grows upwards, hence the
    // subtraction from 1. With H 256, y 32 and height 64, vB is 0.625 and vT is 0.875.
    const float vB = 1 - static_cast<float>(s->y + s->height) / H;
    const float vBB = 1 - static_cast<float>(s->y + s->height - s->borderBottom) / H;
    const float vTT = 1 - static_cast<float>(s->y + s->borderTop) / H;
    const float vT = 1 - static_cast<float>(s->y) / H;

    const std::vector<Part> hs = partsOf(sides->horizontal, l, ll, rr, r, xc, uL, uLL, uRR, uR,
                                         s->borderLeft, s->borderRight);
    // partsOf takes the source side along growing coordinates: a top source is the high one.
    const Side up = sides->vertical == Side::First    ? Side::Second
                    : sides->vertical == Side::Second ? Side::First
                                                      : Side::None;
    // Only the side is swapped; edges, coordinates and borders are still passed from bottom to
    // top. A top source thus becomes Second, and borderTop decides its outer rows.
    const std::vector<Part> vs = partsOf(up, b, bb, tt, t, yc, vB, vBB, vTT, vT,
                                         s->borderBottom, s->borderTop);
    // Source first, then the horizontal mirror, the vertical mirror and the diagonal.
    for (const Part& v : vs) {
        for (const Part& h : hs) {
            // When a corner is the source, both axes have two parts. That gives four quads in the
            // plain form, and up to 16 when sliced, since each part then has at most two columns
            // and two rows.
            if (mSliced) {
                drawSliced(verts, uvs, cols, h.e[0], h.e[1], h.e[2], h.e[3], v.e[0], v.e[1],
                           v.e[2], v.e[3], h.u[0], h.u[1], h.u[2], h.u[3], v.u[0], v.u[1], v.u[2],
                           v.u[3], h.low, h.high, v.low, v.high, col);
            } else {
                drawRect(verts, uvs, cols, h.e[0], h.e[3], v.e[0], v.e[3], h.u[0], h.u[3], v.u[0],
                         v.u[3], col);
            }
        }
    }
}

void UISpriteMirror::describe(engine::Fields& f) {
    UIWidget::describe(f);
    // The atlas is kept as a resource path, with an empty string for none, and loading it goes
    // through setAtlas, which marks the widget as changed. The fields below are written without
    // their setters.
    f.property<UISpriteMirror, std::string>(
        "atlas",
        [](const UISpriteMirror& m) { return m.mAtlas ? m.mAtlas->resourcePath() : std::string(); },
        [](UISpriteMirror& m, std::string path) {
            m.setAtlas(path.empty() ? nullptr : gui::UIAtlas::load(path));
        });
    f.value("mSpriteName", &UISpriteMirror::mSpriteName)
        .value("mSliced", &UISpriteMirror::mSliced)
        .property<UISpriteMirror, int>(
            "mSourcePosition",
            [](const UISpriteMirror& m) { return static_cast<int>(m.mSourcePosition); },
            [](UISpriteMirror& m, int v) { m.mSourcePosition = static_cast<eSourcePosition>(v); });
}

}  // namespace ui
