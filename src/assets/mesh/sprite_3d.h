// `Sprite3D` shows one sprite of a UI-toolkit atlas as a flat mesh in a 3D scene, filled (cut to
// a fill amount from either end) or sliced (nine-slice keeping the border pixels against the
// object's scale). `Sprite3DAnimation` steps one through a list of sprite names.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
class Texture2D;
}  // namespace engine

namespace gui {
class UIAtlas;
}

namespace assets {

// The mesh lies in a unit square around the anchor; the object's local scale gives its size
// (one unit a pixel). Vertex colour is the tint, uv2 carries (1 - saturation, brighten).
class Sprite3D final : public engine::Behaviour {
public:
    enum class Type { Sliced = 0, Filled = 1 };
    enum class FillDirection { Horizontal = 0, Vertical = 1 };

    // Every setter below rebuilds at once (nothing is built without an atlas), except where
    // noted.
    const std::shared_ptr<gui::UIAtlas>& atlas() const { return mAtlas; }
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas);
    const std::string& spriteName() const { return mSpriteName; }
    void setSpriteName(std::string name);
    engine::Vec2 anchor() const { return mAnchor; }
    void setAnchor(engine::Vec2 anchor);
    engine::Color color() const { return mColor; }
    void setColor(engine::Color color);
    float alpha() const { return mColor.a; }
    void setAlpha(float alpha);
    // Not clamped.
    float saturation() const { return mSaturation; }
    void setSaturation(float saturation);
    float brighten() const { return mBrighten; }
    bool isValid() const { return mValid; }
    void setIsValid(bool valid);
    FillDirection fillDirection() const { return mFillDirection; }
    void setFillDirection(FillDirection direction);
    // Rebuild only when the value changes.
    Type type() const { return mType; }
    void setType(Type type);
    bool invert() const { return mInvert; }
    void setInvert(bool invert);
    // Clamped to 0..1; rebuilds only when the clamped value differs.
    float fillAmount() const { return mFillAmount; }
    void setFillAmount(float amount);
    // Whether the last build found the sprite; writing does not rebuild.
    bool AValid() const { return aValid; }
    void setAValid(bool valid) { aValid = valid; }

    // The object's mesh filter, found or added on first use.
    engine::MeshFilter* SpriteMesh();
    // The atlas material's main texture when it is a 2D texture; none without an atlas.
    std::shared_ptr<engine::Texture2D> SpriteTexture() const;
    // The sprite's rectangle in texture coordinates (origin bottom-left).
    engine::Rect uv() const { return mUV; }
    // Null until first built.
    const std::shared_ptr<engine::Mesh>& mesh() const { return mMesh; }
    int64_t meshBuilds() const { return m_builds; }

    // Rebuilds the mesh and the renderer's material.
    void refresh();

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    void buildFilled();
    void buildSliced(int borderL, int borderR, int borderT, int borderB, int w, int h, int W,
                     int H);
    void finishMesh(std::vector<engine::Vec3> vertices, std::vector<engine::Vec2> uv,
                    std::vector<int> triangles);

    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::string mSpriteName;
    Type mType = Type::Filled;
    FillDirection mFillDirection = FillDirection::Horizontal;
    float mFillAmount = 1;
    bool mInvert = false;
    engine::Ref<engine::MeshFilter> mMeshFilter;
    std::shared_ptr<engine::Mesh> mMesh;
    engine::Vec2 mAnchor{0.5f, 0.5f};
    engine::Rect mUV{0, 0, 1, 1};
    engine::Color mColor = engine::Color::white();
    float mSaturation = 1;
    float mBrighten = 0;
    bool mValid = true;
    bool aValid = false;
    engine::Vec3 buffSize{0, 0, 0};
    int64_t m_builds = 0;
};

class Sprite3DAnimation final : public engine::Behaviour {
public:
    std::vector<std::string> sprites;
    int frameRate = 12;
    bool fixSize = true;
    bool autoPlay = true;

    // Restarts at the first name.
    void play();
    // Replaces the list and restarts.
    void play(std::vector<std::string> names);
    bool isPlaying() const { return m_playing; }

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    void restart();

    engine::Ref<Sprite3D> sprite3d;
    int mIndex = 0;
    float mTimer = 0;
    bool m_playing = false;
};

}  // namespace assets
