// `Image3D` shows a texture, or a rectangle of one, as a flat quad in a 3D scene, through a
// material it makes itself or one the caller shares. `Image3DAnimation` plays a sprite sheet on
// it by moving the rectangle; `Image3DSpecifier` loads a named texture into it through the
// texture loader's queue.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Shader;
class Texture;
class Texture2D;
}  // namespace engine

namespace assets {

// The quad lies in a unit square around the anchor; the object's scale gives its size. Vertex
// colour is the tint, uv2 carries (1 - saturation, brighten).
class Image3D : public engine::Behaviour {
public:
    static constexpr const char* kDefaultShader = "Unlit/Transparent Colored";

    engine::Vec2 anchor() const { return mAnchor; }
    void setAnchor(engine::Vec2 anchor);
    engine::Rect uv() const { return mUV; }
    void setUv(engine::Rect uv);
    engine::Color color() const { return mColor; }
    void setColor(engine::Color color);
    // Both clamped to 0..1.
    float saturation() const { return mSaturation; }
    void setSaturation(float saturation);
    float brighten() const { return mBrighten; }
    void setBrighten(float brighten);

    // Shows the texture through a material of the image's own; forgets a caller's material.
    const std::shared_ptr<engine::Texture>& texture() const { return mTexture; }
    void setTexture(std::shared_ptr<engine::Texture> texture);
    // Shows the caller's material (shared mode); forgets the texture.
    const std::shared_ptr<engine::Material>& material() const { return mMaterial; }
    void setMaterial(std::shared_ptr<engine::Material> material);
    // The material the image made itself, if any.
    const std::shared_ptr<engine::Material>& dynamicMaterial() const { return mDynamicMat; }
    bool sharedMaterial() const { return mSharedMaterial; }
    // The shader of the image's own material; none means the default shader.
    void setShader(std::shared_ptr<engine::Shader> shader) { mShader = std::move(shader); }
    // Takes effect at the next render.
    bool isValid() const { return mValid; }
    void setIsValid(bool valid) { mValid = valid; }

    engine::MeshRenderer* meshRenderer();
    engine::MeshFilter* ImageMesh();
    // Pixel size of the shown part (nearest integer, halves to even); 0 without a texture.
    int PerfectWidth() const;
    int PerfectHeight() const;

    // Builds the quad into the image's mesh and hands it to the mesh filter.
    void resetMesh();
    // Sets up the material and the renderer.
    void renderImage();
    virtual void refresh();

    // Null until first built.
    const std::shared_ptr<engine::Mesh>& mesh() const { return mMesh; }
    int64_t meshBuilds() const { return m_builds; }

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::MeshFilter> mMeshFilter;
    engine::Ref<engine::MeshRenderer> mMeshRenderer;
    std::shared_ptr<engine::Mesh> mMesh;
    engine::Vec2 mAnchor{0.5f, 0.5f};
    engine::Rect mUV{0, 0, 1, 1};
    engine::Color mColor = engine::Color::white();
    float mSaturation = 1;
    float mBrighten = 0;
    bool mSharedMaterial = false;
    std::shared_ptr<engine::Texture> mTexture;
    std::shared_ptr<engine::Material> mMaterial;
    std::shared_ptr<engine::Shader> mShader;
    std::shared_ptr<engine::Material> mDynamicMat;
    bool mValid = true;
    int64_t m_builds = 0;
};

// Plays a sheet of mX columns and mY rows, mTotal frames at mFreq frames a second, row 0 at the
// top of the sheet.
class Image3DAnimation final : public engine::Behaviour {
public:
    int mX = 1;
    int mY = 1;
    int mTotal = 1;
    float mFreq = 1;

    void init();
    int currentFrame() const { return mCurNum; }

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    float mDeltaT = 1;
    float mCurT = 0;
    int mCurNum = 0;
    float mStepU = 1;
    float mStepV = 1;
    engine::Ref<Image3D> mImg3D;
};

class Image3DSpecifier final : public engine::Behaviour {
public:
    std::string image;
    int rendererQ = 3000;

    void load(std::string name);
    const std::shared_ptr<engine::Material>& material() const { return mat; }

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void onLoaded(std::shared_ptr<engine::Texture2D> texture);

    std::shared_ptr<engine::Material> mat;
};

// Registers the flat-mesh components (images, sprites, their animations and helpers) with the
// component types; safe to call again.
void registerMeshComponents();

}  // namespace assets
