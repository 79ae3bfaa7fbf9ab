/*
 * Builds a flat mesh for one atlas sprite and can flip it through a list of names. The setters,
 * start and a change of scale all lead to refresh, which looks the sprite up, works out its
 * texture rectangle, and has buildFilled or buildSliced hand vertices to finishMesh. Fields
 * written through describe do not rebuild; they show at the next refresh, normally the one in
 * start. Sprite3DAnimation drives the sprite through setSpriteName and may set the object's scale,
 * which Sprite3D::update then picks up as a change.
 */
#include "assets/mesh/sprite_3d.h"

#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/atlas.h"

#include <algorithm>

namespace assets {

namespace {

// One axis of the nine-slice: the edges of its cells in the unit square and their texture
// coordinates. A border of 0 adds no edge.
struct SliceAxis {
    // Parallel lists with one entry per edge, from the low side to the high: two entries without
    // borders, four with both.
    std::vector<float> pos, tex;
};

// Positions divide a border by the size on screen, texture coordinates by the atlas size, which is
// what keeps border pixels unstretched. With anchor 0.5, size 200, borders 10 and 20, t0 0.25,
// tSpan 0.25, 64 sprite pixels and a 256 pixel atlas, the positions are -0.5, -0.45, 0.4, 0.5 and
// the coordinates 0.25, 0.289, 0.422, 0.5. The size is divided by only when a border is above 0,
// and the caller keeps it at least the borders' sum.
SliceAxis sliceAxis(float anchor, float size, int lowBorder, int highBorder, float t0,
                    float tSpan, int pixels, int atlasPixels) {
    SliceAxis axis{{-anchor}, {t0}};
    if (lowBorder > 0) {
        axis.pos.push_back(lowBorder / size - anchor);
        axis.tex.push_back(t0 + static_cast<float>(lowBorder) / atlasPixels);
    }
    if (highBorder > 0) {
        axis.pos.push_back(1 - highBorder / size - anchor);
        axis.tex.push_back(t0 + static_cast<float>(pixels - highBorder) / atlasPixels);
    }
    axis.pos.push_back(1 - anchor);
    axis.tex.push_back(t0 + tSpan);
    return axis;
}

}  // namespace

void Sprite3D::setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
    mAtlas = std::move(atlas);
    refresh();
}

void Sprite3D::setSpriteName(std::string name) {
    mSpriteName = std::move(name);
    refresh();
}

void Sprite3D::setAnchor(engine::Vec2 anchor) {
    mAnchor = anchor;
    refresh();
}

void Sprite3D::setColor(engine::Color color) {
    mColor = color;
    refresh();
}

void Sprite3D::setAlpha(float alpha) {
    mColor.a = alpha;
    refresh();
}

void Sprite3D::setSaturation(float saturation) {
    mSaturation = saturation;
    refresh();
}

void Sprite3D::setIsValid(bool valid) {
    mValid = valid;
    refresh();
}

void Sprite3D::setFillDirection(FillDirection direction) {
    mFillDirection = direction;
    refresh();
}

void Sprite3D::setType(Type type) {
    if (mType == type) return;
    mType = type;
    refresh();
}

void Sprite3D::setInvert(bool invert) {
    if (mInvert == invert) return;
    mInvert = invert;
    refresh();
}

void Sprite3D::setFillAmount(float amount) {
    // Clamping comes before the comparison, so asking for 1.5 on a full sprite builds nothing.
    const float clamped = std::clamp(amount, 0.0f, 1.0f);
    if (clamped == mFillAmount) return;
    mFillAmount = clamped;
    refresh();
}

engine::MeshFilter* Sprite3D::SpriteMesh() {
    if (!mMeshFilter) {
        mMeshFilter = engine::Ref<engine::MeshFilter>(
            gameObject()->getOrAddComponent<engine::MeshFilter>());
    }
    return mMeshFilter.get();
}

std::shared_ptr<engine::Texture2D> Sprite3D::SpriteTexture() const {
    if (!mAtlas || !mAtlas->spriteMaterial()) return nullptr;
    // The cast gives null when the main texture is of another kind.
    return std::dynamic_pointer_cast<engine::Texture2D>(mAtlas->spriteMaterial()->mainTexture());
}

// Without an atlas nothing changes, the renderer's enabled state included. When the name is not in
// the atlas, the mesh and rectangle of the last good build stay and only aValid turns false;
// material and enabled state are still applied.
void Sprite3D::refresh() {
    if (!mAtlas) return;
    const gui::UISpriteData* sprite = mAtlas->getSprite(mSpriteName);
    if (!sprite) {
        aValid = false;
    } else {
        // At least 1, so an atlas that reports no size cannot cause a division by zero.
        const int W = std::max(1, mAtlas->textureWidth());
        const int H = std::max(1, mAtlas->textureHeight());
        // Atlas rectangles are measured from the top-left; texture coordinates from the
        // bottom-left.
        mUV = engine::Rect(static_cast<float>(sprite->x) / W,
                           static_cast<float>(H - sprite->y - sprite->height) / H,
                           static_cast<float>(sprite->width) / W,
                           static_cast<float>(sprite->height) / H);
        if (mType == Type::Sliced) {
            buildSliced(sprite->borderLeft, sprite->borderRight, sprite->borderTop,
                        sprite->borderBottom, sprite->width, sprite->height, W, H);
        } else {
            buildFilled();
        }
        aValid = true;
    }
    engine::Renderer* renderer = getComponent<engine::Renderer>();
    if (!renderer) renderer = gameObject()->addComponent<engine::MeshRenderer>();
    // Replaces the renderer's whole material list on each refresh, so a material set from
    // elsewhere lasts only until the next one.
    renderer->setSharedMaterials({mAtlas->spriteMaterial()});
    renderer->setEnabled(mValid);
}

// Cuts positions and texture coordinates by the same share, so the picture is cropped and not
// squeezed. With fill 0.25 and anchor 0.5, a horizontal fill spans x from -0.5 to -0.25 with the
// left quarter of the sprite; inverted, it spans 0.25 to 0.5 with the right quarter.
void Sprite3D::buildFilled() {
    const engine::Vec2 a = mAnchor;
    const float f = mFillAmount;
    const float u = mUV.x, v = mUV.y, uw = mUV.width, vh = mUV.height;
    std::vector<engine::Vec3> p;
    std::vector<engine::Vec2> t;
    if (mFillDirection == FillDirection::Horizontal) {
        const float x0 = mInvert ? 1 - f - a.x : -a.x;
        const float x1 = mInvert ? 1 - a.x : f - a.x;
        const float u0 = mInvert ? u + uw * (1 - f) : u;
        const float u1 = mInvert ? u + uw : u + uw * f;
        p = {{x0, -a.y, 0}, {x0, 1 - a.y, 0}, {x1, 1 - a.y, 0}, {x1, -a.y, 0}};
        t = {{u0, v}, {u0, v + vh}, {u1, v + vh}, {u1, v}};
    } else {
        const float y0 = mInvert ? 1 - f - a.y : -a.y;
        const float y1 = mInvert ? 1 - a.y : f - a.y;
        const float v0 = mInvert ? v + vh * (1 - f) : v;
        const float v1 = mInvert ? v + vh : v + vh * f;
        p = {{-a.x, y0, 0}, {-a.x, y1, 0}, {1 - a.x, y1, 0}, {1 - a.x, y0, 0}};
        t = {{u, v0}, {u, v1}, {u + uw, v1}, {u + uw, v0}};
    }
    // Both branches list the corners as bottom-left, top-left, top-right, bottom-right, so this
    // one index list winds the quad the same way for either direction.
    finishMesh(std::move(p), std::move(t), {0, 1, 2, 2, 3, 0});
}

void Sprite3D::buildSliced(int L, int R, int T, int B, int w, int h, int W, int H) {
    const engine::Vec2 a = mAnchor;
    // The local scale is the size in pixels. Dividing the borders by it cancels the stretch the
    // transform applies later, which is why a sliced mesh must be rebuilt when the scale changes.
    const engine::Vec3 s = transform().localScale();
    // Below the borders' sum the middle has no size and the borders are squeezed.
    const float sx = std::max(static_cast<float>(L + R), s.x);
    const float sy = std::max(static_cast<float>(T + B), s.y);
    const SliceAxis columns = sliceAxis(a.x, sx, L, R, mUV.x, mUV.width, w, W);
    // Bottom goes in as the low border and top as the high one, because mesh and texture
    // coordinates both grow upwards.
    const SliceAxis rows = sliceAxis(a.y, sy, B, T, mUV.y, mUV.height, h, H);
    const std::vector<float>& xs = columns.pos;
    const std::vector<float>& us = columns.tex;
    const std::vector<float>& ys = rows.pos;
    const std::vector<float>& vs = rows.tex;

    const int n = static_cast<int>(ys.size());
    const int columnCount = static_cast<int>(xs.size());
    std::vector<engine::Vec3> p;
    std::vector<engine::Vec2> t;
    // Vertices are stored column by column, so the one at column c and row r has index c * n + r.
    // All four borders give 4 by 4 vertices and nine cells; no borders give a single quad.
    for (int c = 0; c < columnCount; ++c) {
        for (int r = 0; r < n; ++r) {
            p.push_back({xs[c], ys[r], 0});
            t.push_back({us[c], vs[r]});
        }
    }
    std::vector<int> triangles;
    for (int c = 0; c + 1 < columnCount; ++c) {
        for (int r = 0; r + 1 < n; ++r) {
            // k is the cell's lower-left corner, k + 1 the one above it and k + n the one to its
            // right. With n = 4, cell (1, 2) has k = 6 and the triangles 6, 7, 11 and 11, 10, 6,
            // wound as in buildFilled.
            const int k = c * n + r;
            triangles.insert(triangles.end(), {k, k + 1, k + n + 1, k + n + 1, k + n, k});
        }
    }
    finishMesh(std::move(p), std::move(t), std::move(triangles));
}

void Sprite3D::finishMesh(std::vector<engine::Vec3> vertices, std::vector<engine::Vec2> uv,
                          std::vector<int> triangles) {
    // One mesh object is refilled by every build, so a pointer from mesh() also sees later builds.
    if (!mMesh) mMesh = std::make_shared<engine::Mesh>("Sprite3D");
    mMesh->clear();
    // Counted before the vertices are moved away; the colour and uv2 lists must match that length.
    const size_t count = vertices.size();
    mMesh->setVertices(std::move(vertices));
    mMesh->setColors(std::vector<engine::Color>(count, mColor));
    mMesh->setUv(std::move(uv));
    mMesh->setUv2(std::vector<engine::Vec2>(count, engine::Vec2(1 - mSaturation, mBrighten)));
    mMesh->setTriangles(std::move(triangles));
    SpriteMesh()->setSharedMesh(mMesh);
    ++m_builds;
}

void Sprite3D::start() {
    // Recorded before building, so the first update does not build the same mesh again.
    buffSize = transform().localScale();
    refresh();
}

void Sprite3D::update() {
    const engine::Vec3 scale = transform().localScale();
    if (scale == buffSize) return;
    buffSize = scale;
    refresh();
}

void Sprite3D::describe(engine::Fields& f) {
    f.property<Sprite3D, std::string>(
         "atlas",
         [](const Sprite3D& s) { return s.mAtlas ? s.mAtlas->resourcePath() : std::string(); },
         [](Sprite3D& s, std::string path) {
             // Stores the atlas without the rebuild that setAtlas would do, as the fields read
             // after it are still to come.
             s.mAtlas = path.empty() ? nullptr : gui::UIAtlas::load(path);
         })
        .value("spriteName", &Sprite3D::mSpriteName)
        // Not "type": a template's component entry names its component type under that key.
        .property<Sprite3D, int>(
            "spriteType", [](const Sprite3D& s) { return static_cast<int>(s.mType); },
            [](Sprite3D& s, int v) { s.mType = v == 0 ? Type::Sliced : Type::Filled; })
        .property<Sprite3D, int>(
            "fillDirection", [](const Sprite3D& s) { return static_cast<int>(s.mFillDirection); },
            [](Sprite3D& s, int v) {
                // Numbers outside the enum fall back to Horizontal, just as an unknown spriteType
                // becomes Filled.
                s.mFillDirection = v == 1 ? FillDirection::Vertical : FillDirection::Horizontal;
            })
        .property<Sprite3D, float>(
            "fillAmount", [](const Sprite3D& s) { return s.mFillAmount; },
            [](Sprite3D& s, float v) { s.mFillAmount = std::clamp(v, 0.0f, 1.0f); })
        .value("invert", &Sprite3D::mInvert)
        .value("anchor", &Sprite3D::mAnchor)
        .value("color", &Sprite3D::mColor)
        .value("saturation", &Sprite3D::mSaturation)
        .value("brighten", &Sprite3D::mBrighten)
        .value("isValid", &Sprite3D::mValid);
}

void Sprite3DAnimation::play() {
    restart();
    m_playing = true;
}

void Sprite3DAnimation::play(std::vector<std::string> names) {
    sprites = std::move(names);
    play();
}

void Sprite3DAnimation::restart() {
    mIndex = 0;
    // A timer at 0 makes the next update with any elapsed time show the first name, without
    // waiting a frame's length.
    mTimer = 0;
}

void Sprite3DAnimation::start() {
    sprite3d = engine::Ref<Sprite3D>(getComponent<Sprite3D>());
    restart();
    // Keeps a play() made before start in force even when autoPlay is off.
    m_playing = m_playing || autoPlay;
}

void Sprite3DAnimation::update() {
    if (!m_playing || sprites.empty()) return;
    Sprite3D* sprite = sprite3d.get();
    if (!sprite) return;
    mTimer -= static_cast<float>(world().time().deltaTime());
    if (mTimer >= 0) return;
    // Adding the frame length, not setting it, carries the overshoot on. At 10 frames a second, an
    // update 0.13 seconds long leaves the timer at -0.03 after the first name, so the next update
    // steps again. One update shows at most one name.
    mTimer += 1.0f / static_cast<float>(std::max(1, frameRate));
    // Checked before indexing, which both loops the list and covers a public list that has become
    // shorter since the last step.
    if (mIndex >= static_cast<int>(sprites.size())) mIndex = 0;
    const std::string& name = sprites[mIndex];
    sprite->setSpriteName(name);
    ++mIndex;
    if (!fixSize || !sprite->atlas()) return;
    if (const gui::UISpriteData* data = sprite->atlas()->getSprite(name)) {
        const engine::Vec3 s = transform().localScale();
        // Width and height become the sprite's pixel size and z is kept. A name missing from the
        // atlas leaves the scale alone.
        transform().setLocalScale({static_cast<float>(data->width),
                                   static_cast<float>(data->height), s.z});
    }
}

void Sprite3DAnimation::describe(engine::Fields& f) {
    f.value("sprites", &Sprite3DAnimation::sprites)
        .value("frameRate", &Sprite3DAnimation::frameRate)
        .value("fixSize", &Sprite3DAnimation::fixSize)
        .value("autoPlay", &Sprite3DAnimation::autoPlay);
}

}  // namespace assets
