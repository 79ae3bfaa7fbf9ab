/*
 * Turns an atlas record into the quads of a widget. The atlas and the sprite name together select
 * the record through sprite(), and setters that change either one check the name and mark the
 * widget as changed. onFill converts the record to texture coordinates and passes them to the fill
 * method of the current type, while drawingDimensions gives the rectangle to fill. When
 * isMissing() holds, material() and onFill both switch to the shared magenta picture, so the two
 * must keep using the same test.
 */
#include "gui/sprite.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/layer_services.h"

namespace gui {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// From corner and size to the (min x, min y, max x, max y) layout that the fill methods use for
// positions and texture coordinates alike.
Vec4 uvOf(const Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// The quads of a sweep within one quarter: pivot p, the quarter's start edge a and end edge b
// (vectors from p, in positions and in texture coordinates), filled to `frac` of the turn
// from a to b, measured in the quarter's own proportions.
void sweepQuarter(Vec2 p, Vec2 a, Vec2 b, Vec2 up, Vec2 ua, Vec2 ub, float frac, Color c,
                  std::vector<Vec3>& verts, std::vector<Vec2>& uvs, std::vector<Color>& cols) {
    // The caller passes the sweep left over after the earlier quarters, so a quarter not yet
    // reached gets zero or less and one already passed gets more than 1.
    if (frac <= 0) return;
    frac = std::min(frac, 1.0f);
    // A point s * a + t * b of the quarter, in both spaces.
    auto at = [&](float s, float t) {
        // The same weights are applied to positions and texture coordinates, which keeps the
        // picture fixed in place while the sweep uncovers it.
        verts.emplace_back(p.x + a.x * s + b.x * t, p.y + a.y * s + b.y * t, 0.0f);
        uvs.emplace_back(up.x + ua.x * s + ub.x * t, up.y + ua.y * s + ub.y * t);
        cols.push_back(c);
    };
    float angle = frac * engine::kPi * 0.5f;
    at(0, 0);
    at(1, 0);
    // Up to the half, the sweep line leaves the quarter through the side opposite the pivot, at s
    // = 1 and t = tan(angle). For frac 0.25 the angle is 22.5 degrees and t about 0.41. The point
    // is added twice to make up the four vertices of a quad.
    if (frac <= 0.5f) {
        float t = std::tan(angle);
        at(1, t);
        at(1, t);
    } else {
        // Past the half, the line leaves through the side t = 1, so the corner (1, 1) comes first.
        // For frac 0.75 the angle is 67.5 degrees and s about 0.41. A full quarter takes exactly 0
        // instead of relying on the tangent near 90 degrees.
        float s = frac >= 1 ? 0.0f : 1 / std::tan(angle);
        at(1, 1);
        at(s, 1);
    }
}

// The one-pixel magenta picture a missing sprite is drawn with, shared by every such sprite.
std::shared_ptr<engine::Material>& missingMaterialSlot() {
    // Handed out by reference, so that the reset hook and missingMaterial() work on the same
    // pointer.
    static std::shared_ptr<engine::Material> material;
    return material;
}

// The constant exists for its initializer, which registers the hook at static initialization. Once
// the hook has cleared the slot, the next missingMaterial() call builds a new material; holders of
// the old shared pointer keep theirs alive.
const bool kMissingFiled = gui::services().onReset("gui::UISprite missing-sprite material",
                                                   [] { missingMaterialSlot().reset(); });

std::shared_ptr<engine::Material> missingMaterial() {
    std::shared_ptr<engine::Material>& material = missingMaterialSlot();
    if (!material) {
        auto texture = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::RGBA32, false);
        texture->setName("missing sprite");
        texture->setPixel(0, 0, UISprite::kMissingColor);
        texture->apply(false, false);
        material = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent Colored"));
        material->setName("missing sprite");
        material->setMainTexture(std::move(texture));
    }
    return material;
}

}  // namespace

void UISprite::setAtlas(std::shared_ptr<UIAtlas> atlas) {
    // Remembered before the path is cleared: going from a failed path to no atlas leaves m_atlas
    // null both times, yet the magenta box has to disappear, so the widget is still marked as
    // changed.
    const bool atlasWasMissing = !m_missingAtlasPath.empty();
    m_missingAtlasPath.clear();
    if (atlas == m_atlas) {
        if (atlasWasMissing) markAsChanged();
        return;
    }
    m_atlas = std::move(atlas);
    // A name already reported for the old atlas may be reported again for the new one.
    m_reportedMissing.clear();
    checkSprite();
    markAsChanged();
}

void UISprite::setAtlasPath(std::string_view path) {
    if (path.empty()) {
        setAtlas(nullptr);
        return;
    }
    setAtlas(UIAtlas::load(path));
    // setAtlas clears the missing path, so the failure can only be recorded after it. The second
    // markAsChanged is needed because setAtlas has done nothing if there was no atlas before,
    // while isMissing() may have just become true.
    if (!m_atlas) {
        m_missingAtlasPath = std::string(path);
        markAsChanged();
    }
}

bool UISprite::isMissing() const {
    if (m_spriteName.empty()) return false;
    // With an atlas present only the name lookup counts. Without one, a failed path makes the
    // sprite missing, whereas an atlas that was never set or was set to null does not.
    if (m_atlas) return m_atlas->getSprite(m_spriteName) == nullptr;
    return !m_missingAtlasPath.empty();
}

void UISprite::setSpriteName(std::string name) {
    if (name == m_spriteName) return;
    m_spriteName = std::move(name);
    checkSprite();
    markAsChanged();
}

const UISpriteData* UISprite::sprite() const {
    // A non-null result therefore implies a non-null m_atlas, which the callers rely on when they
    // read the pixel size without another check.
    if (!m_atlas || m_spriteName.empty()) return nullptr;
    return m_atlas->getSprite(m_spriteName);
}

void UISprite::checkSprite() {
    if (!m_atlas || m_spriteName.empty() || m_atlas->getSprite(m_spriteName)) return;
    // Only the last reported name is remembered: going from one unknown name to a second and back
    // reports the first again, but repeated checks of the same name stay quiet.
    if (m_reportedMissing == m_spriteName) return;
    m_reportedMissing = m_spriteName;
    engine::Log::errorf("UISprite on '{}': atlas '{}' has no sprite '{}'",
                        gameObject() ? gameObject()->path() : std::string("?"), m_atlas->name(),
                        m_spriteName);
}

void UISprite::setType(Type type) {
    setChanged(m_type, type);
}

void UISprite::setFillDirection(FillDirection direction) {
    setChanged(m_fillDirection, direction);
}

void UISprite::setFillAmount(float amount) {
    // fillFilled relies on the range 0 to 1 to keep its quads inside the drawn rectangle.
    amount = engine::clamp01(amount);
    setChanged(m_fillAmount, amount);
}

void UISprite::setInvert(bool invert) {
    setChanged(m_invert, invert);
}

void UISprite::setFillCenter(bool fill) {
    setChanged(m_fillCenter, fill);
}

std::shared_ptr<engine::Material> UISprite::material() const {
    if (isMissing()) return missingMaterial();
    return m_atlas ? m_atlas->spriteMaterial() : nullptr;
}

void UISprite::makePixelPerfect() {
    UIWidget::makePixelPerfect();
    const UISpriteData* sp = sprite();
    if (!sp) return;
    float ps = m_atlas->pixelSize();
    // These cases take the size of the whole picture, padding included: 100 pixels with 2 of
    // padding on either side at pixel size 0.5 give a width of 52. Sliced and tiled sprites with a
    // border keep their current size.
    if (m_type == Type::Simple || m_type == Type::Filled || !sp->hasBorder()) {
        int w =
            static_cast<int>(std::lround((sp->width + sp->paddingLeft + sp->paddingRight) * ps));
        int h =
            static_cast<int>(std::lround((sp->height + sp->paddingTop + sp->paddingBottom) * ps));
        setDimensions(w, h);
    } else {
        setDimensions(m_width, m_height);
    }
}

int UISprite::minWidth() const {
    const UISpriteData* sp = sprite();
    if (!sp || (m_type != Type::Sliced && m_type != Type::Tiled)) return UIWidget::minWidth();
    float ps = m_atlas->pixelSize();
    // Room for both borders and paddings, so that the side columns of a sliced sprite do not
    // overlap. Borders of 10 and 10 without padding at pixel size 1 give 20, unless the widget's
    // own minimum is larger.
    int w = static_cast<int>(
        std::lround((sp->borderLeft + sp->borderRight + sp->paddingLeft + sp->paddingRight) * ps));
    return std::max(w, UIWidget::minWidth());
}

int UISprite::minHeight() const {
    const UISpriteData* sp = sprite();
    if (!sp || (m_type != Type::Sliced && m_type != Type::Tiled)) return UIWidget::minHeight();
    float ps = m_atlas->pixelSize();
    int h = static_cast<int>(
        std::lround((sp->borderTop + sp->borderBottom + sp->paddingTop + sp->paddingBottom) * ps));
    return std::max(h, UIWidget::minHeight());
}

Vec4 UISprite::border() const {
    const UISpriteData* sp = sprite();
    if (!sp) return {};
    float ps = m_atlas->pixelSize();
    return Vec4{static_cast<float>(sp->borderLeft), static_cast<float>(sp->borderBottom),
                static_cast<float>(sp->borderRight), static_cast<float>(sp->borderTop)} *
           ps;
}

Vec4 UISprite::drawingDimensions() const {
    Vec2 po = pivotOffset();
    // Positions are relative to the pivot: a width of 100 with pivot x 0.5 runs from -50 to 50.
    float x0 = -po.x * m_width, y0 = -po.y * m_height;
    Vec4 v{x0, y0, x0 + m_width, y0 + m_height};
    const UISpriteData* sp = sprite();
    if (!sp || m_type == Type::Tiled || !sp->hasPadding()) return applyDrawRegion(v);
    float sx, sy;
    if (m_type == Type::Sliced) {
        sx = sy = m_atlas->pixelSize();
    } else {
        float fullW = static_cast<float>(sp->width + sp->paddingLeft + sp->paddingRight);
        float fullH = static_cast<float>(sp->height + sp->paddingTop + sp->paddingBottom);
        // The padded picture is stretched over the widget. A picture 40 wide with 5 of padding on
        // either side in a widget 100 wide has scale 2, so 10 is trimmed from each side and 80 is
        // drawn. An empty picture gets scale 0 rather than a division by zero.
        sx = fullW > 0 ? m_width / fullW : 0;
        sy = fullH > 0 ? m_height / fullH : 0;
    }
    return applyDrawRegion({v.x + sp->paddingLeft * sx, v.y + sp->paddingBottom * sy,
                            v.z - sp->paddingRight * sx, v.w - sp->paddingTop * sy});
}

void UISprite::onFill(std::vector<Vec3>& verts, std::vector<Vec2>& uvs, std::vector<Color>& cols) {
    const UISpriteData* sp = sprite();
    if (!sp) {
        // The box keeps its magenta whatever the widget's tint; only its alpha fades it.
        if (isMissing()) {
            Color c = kMissingColor;
            c.a = drawingColor(false).a;
            // Texture coordinates 0 to 1 span the whole one-pixel texture that material() supplies
            // in this case.
            fillSimple(drawingDimensions(), {0, 0, 1, 1}, c, verts, uvs, cols);
        }
        return;
    }
    int tw = m_atlas->textureWidth(), th = m_atlas->textureHeight();
    Vec4 outer = uvOf(UIAtlas::convertToTexCoords(
        Rect(static_cast<float>(sp->x), static_cast<float>(sp->y), static_cast<float>(sp->width),
             static_cast<float>(sp->height)),
        tw, th));
    // The picture without its borders. The offset uses borderTop because the record counts y from
    // the top. A picture at x 10, 30 wide with side borders of 5, has its inner part from 15 to
    // 35.
    Vec4 inner = uvOf(UIAtlas::convertToTexCoords(
        Rect(static_cast<float>(sp->x + sp->borderLeft), static_cast<float>(sp->y + sp->borderTop),
             static_cast<float>(sp->width - sp->borderLeft - sp->borderRight),
             static_cast<float>(sp->height - sp->borderTop - sp->borderBottom)),
        tw, th));
    Color c = drawingColor(m_atlas->premultipliedAlpha());
    switch (m_type) {
        case Type::Simple:
            fillSimple(drawingDimensions(), outer, c, verts, uvs, cols);
            break;
        case Type::Sliced:
            fillSliced(*sp, outer, inner, c, verts, uvs, cols);
            break;
        case Type::Tiled:
            fillTiled(*sp, inner, c, verts, uvs, cols);
            break;
        case Type::Filled:
            fillFilled(outer, c, verts, uvs, cols);
            break;
    }
}

void UISprite::fillSimple(Vec4 v, Vec4 outer, Color c, std::vector<Vec3>& verts,
                          std::vector<Vec2>& uvs, std::vector<Color>& cols) {
    addQuad(verts, uvs, cols, v, outer, c);
}

void UISprite::fillSliced(const UISpriteData& sp, Vec4 outer, Vec4 inner, Color c,
                          std::vector<Vec3>& verts, std::vector<Vec2>& uvs,
                          std::vector<Color>& cols) {
    Vec4 v = drawingDimensions();
    if (!sp.hasBorder()) {
        fillSimple(v, outer, c, verts, uvs, cols);
        return;
    }
    Vec4 b = border();
    // Four cut lines per axis, with positions and texture coordinates paired by index. A rectangle
    // from 0 to 100 with borders of 10 is cut at 0, 10, 90 and 100, so the corners keep their size
    // and only the middle stretches.
    float xs[4] = {v.x, v.x + b.x, v.z - b.z, v.z};
    float ys[4] = {v.y, v.y + b.y, v.w - b.w, v.w};
    float us[4] = {outer.x, inner.x, inner.z, outer.z};
    float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x) {
        // Skips columns of a zero border, and the middle when the borders leave no room for it: a
        // width of 15 with borders of 10 gives the cuts 0, 10, 5, 15.
        if (xs[x + 1] <= xs[x]) continue;
        for (int y = 0; y < 3; ++y) {
            if (ys[y + 1] <= ys[y]) continue;
            if (x == 1 && y == 1 && !m_fillCenter) continue;
            addQuad(verts, uvs, cols, {xs[x], ys[y], xs[x + 1], ys[y + 1]},
                    {us[x], vs[y], us[x + 1], vs[y + 1]}, c);
        }
    }
}

void UISprite::fillTiled(const UISpriteData& sp, Vec4 inner, Color c, std::vector<Vec3>& verts,
                         std::vector<Vec2>& uvs, std::vector<Color>& cols) {
    Vec4 v = drawingDimensions();
    float ps = m_atlas->pixelSize();
    // One tile is the inner part at the atlas's pixel size; the borders themselves are not drawn.
    float tileW = (sp.width - sp.borderLeft - sp.borderRight) * ps;
    float tileH = (sp.height - sp.borderTop - sp.borderBottom) * ps;
    // Also keeps zero and negative sizes, from borders that use up the picture, away from the
    // divisions below.
    if (tileW < 2 || tileH < 2) return;
    // Rounded up so that a partial tile closes the gap: 100 over tiles of 30 gives 4 columns. The
    // counts stay doubles so that their product cannot overflow an int before the limit is tested.
    double columns = std::ceil((v.z - v.x) / tileW), rows = std::ceil((v.w - v.y) / tileH);
    if (columns * rows > kMaxTiles) {
        engine::Log::errorf("UISprite on '{}': {} x {} tiles of '{}' are too many; nothing drawn",
                            gameObject()->path(), columns, rows, m_spriteName);
        return;
    }
    for (int row = 0; row < rows; ++row) {
        float y0 = v.y + row * tileH, y1 = y0 + tileH, v1 = inner.w;
        if (y1 > v.w) {
            // The last row is cut, not squeezed, by shortening the texture range by the same
            // share. With tiles of 30 in a height of 100, the fourth starts at 90, has 10 left and
            // shows the lower third of the picture. Columns are cut likewise.
            v1 = inner.y + (inner.w - inner.y) * (v.w - y0) / tileH;
            y1 = v.w;
        }
        for (int col = 0; col < columns; ++col) {
            float x0 = v.x + col * tileW, x1 = x0 + tileW, u1 = inner.z;
            if (x1 > v.z) {
                u1 = inner.x + (inner.z - inner.x) * (v.z - x0) / tileW;
                x1 = v.z;
            }
            addQuad(verts, uvs, cols, {x0, y0, x1, y1}, {inner.x, inner.y, u1, v1}, c);
        }
    }
}

void UISprite::fillFilled(Vec4 outer, Color c, std::vector<Vec3>& verts, std::vector<Vec2>& uvs,
                          std::vector<Color>& cols) {
    if (m_fillAmount < 0.001f) return;
    Vec4 v = drawingDimensions();
    Vec4 u = outer;
    switch (m_fillDirection) {
        case FillDirection::Horizontal: {
            // Position and texture range are cut by the same share, so the picture is cropped
            // rather than scaled. At 0.25 a rectangle from 0 to 100 keeps 0 to 25, or 75 to 100
            // when inverted.
            float x = (v.z - v.x) * m_fillAmount, ux = (u.z - u.x) * m_fillAmount;
            if (m_invert) {
                v.x = v.z - x;
                u.x = u.z - ux;
            } else {
                v.z = v.x + x;
                u.z = u.x + ux;
            }
            addQuad(verts, uvs, cols, v, u, c);
            return;
        }
        case FillDirection::Vertical: {
            float y = (v.w - v.y) * m_fillAmount, uy = (u.w - u.y) * m_fillAmount;
            if (m_invert) {
                v.y = v.w - y;
                u.y = u.w - uy;
            } else {
                v.w = v.y + y;
                u.w = u.y + uy;
            }
            addQuad(verts, uvs, cols, v, u, c);
            return;
        }
        default:
            break;
    }

    // Radial: the quarters of the sweep in clockwise order, each a pivot and two edges.
    struct Quarter {
        // Pivot, start edge and end edge, first in positions and then the same three in texture
        // coordinates; a and b are vectors from the pivot, not points.
        Vec2 p, a, b, up, ua, ub;
    };
    float w = v.z - v.x, h = v.w - v.y, uw = u.z - u.x, uh = u.w - u.y;
    std::vector<Quarter> quarters;
    if (m_fillDirection == FillDirection::Radial90) {
        // One quarter covers the whole rectangle, from the left side round to the bottom side.
        quarters.push_back({{v.x, v.y}, {0, h}, {w, 0}, {u.x, u.y}, {0, uh}, {uw, 0}});
    } else if (m_fillDirection == FillDirection::Radial180) {
        Vec2 p{(v.x + v.z) * 0.5f, v.y}, up{(u.x + u.z) * 0.5f, u.y};
        // Each quarter starts on the edge where the one before it ended; the sweep is only
        // continuous if that order is kept.
        quarters.push_back({p, {-w * 0.5f, 0}, {0, h}, up, {-uw * 0.5f, 0}, {0, uh}});
        quarters.push_back({p, {0, h}, {w * 0.5f, 0}, up, {0, uh}, {uw * 0.5f, 0}});
    } else {
        Vec2 p{(v.x + v.z) * 0.5f, (v.y + v.w) * 0.5f}, up{(u.x + u.z) * 0.5f, (u.y + u.w) * 0.5f};
        Vec2 n{0, h * 0.5f}, e{w * 0.5f, 0}, un{0, uh * 0.5f}, ue{uw * 0.5f, 0};
        quarters.push_back({p, n, e, up, un, ue});
        quarters.push_back({p, e, -n, up, ue, -un});
        quarters.push_back({p, -n, -e, up, -un, -ue});
        quarters.push_back({p, -e, n, up, -ue, un});
    }
    if (m_invert) {
        // Anticlockwise: the same quarters from the last, each swept from its end edge.
        std::reverse(quarters.begin(), quarters.end());
        // Reversing the list alone would still sweep each quarter clockwise. For a radial 180, the
        // swap makes the first quarter start at the right-hand edge and turn up towards the
        // middle. Both spaces are swapped together to keep the picture unmirrored.
        for (Quarter& q : quarters) {
            std::swap(q.a, q.b);
            std::swap(q.ua, q.ub);
        }
    }
    // The fill counted in quarters. An amount of 0.6 over four quarters is 2.4, so the loop passes
    // 2.4, 1.4, 0.4 and -0.6: two full quarters, 40 percent of the third and nothing of the
    // fourth.
    float total = m_fillAmount * static_cast<float>(quarters.size());
    for (size_t i = 0; i < quarters.size(); ++i) {
        const Quarter& q = quarters[i];
        sweepQuarter(q.p, q.a, q.b, q.up, q.ua, q.ub, total - static_cast<float>(i), c, verts, uvs,
                     cols);
    }
}

// The fields are written through the setters, so loaded values get the same clamping, sprite check
// and change marking as values set in code.
void UISprite::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.property<UISprite, std::string>(
        "atlas",
        [](const UISprite& s) { return s.m_atlas ? s.m_atlas->resourcePath() : std::string(); },
        [](UISprite& s, std::string path) { s.setAtlasPath(path); });
    f.property<UISprite, std::string>(
        "spriteName", [](const UISprite& s) { return s.m_spriteName; },
        [](UISprite& s, std::string name) { s.setSpriteName(std::move(name)); });
    f.property<UISprite, int>(
        "spriteType", [](const UISprite& s) { return static_cast<int>(s.m_type); },
        [](UISprite& s, int v) {
            // Checked before the cast because the switch in onFill has no default and would draw
            // nothing for another value. The bounds must follow the Type enumeration.
            if (v < 0 || v > 3) {
                throw nlohmann::json::other_error::create(501, "sprite type out of range",
                                                          static_cast<nlohmann::json*>(nullptr));
            }
            s.setType(static_cast<Type>(v));
        });
    f.property<UISprite, int>(
        "fillDirection", [](const UISprite& s) { return static_cast<int>(s.m_fillDirection); },
        [](UISprite& s, int v) {
            // An unchecked value would fall into the radial branch of fillFilled and be drawn as a
            // full circle sweep. The upper bound is Radial360.
            if (v < 0 || v > 4) {
                throw nlohmann::json::other_error::create(501, "fill direction out of range",
                                                          static_cast<nlohmann::json*>(nullptr));
            }
            s.setFillDirection(static_cast<FillDirection>(v));
        });
    // Out-of-range amounts are clamped by the setter rather than rejected like the two
    // enumerations above.
    f.property<UISprite, float>(
        "fillAmount", [](const UISprite& s) { return s.m_fillAmount; },
        [](UISprite& s, float v) { s.setFillAmount(v); });
    f.property<UISprite, bool>(
        "invert", [](const UISprite& s) { return s.m_invert; },
        [](UISprite& s, bool v) { s.setInvert(v); });
    f.property<UISprite, bool>(
        "fillCenter", [](const UISprite& s) { return s.m_fillCenter; },
        [](UISprite& s, bool v) { s.setFillCenter(v); });
}

}  // namespace gui
