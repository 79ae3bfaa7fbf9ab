#include "assets/mesh/image_3d.h"

#include "assets/mesh/image_adaption.h"
#include "assets/mesh/merge_mesh_manager.h"
#include "assets/mesh/sprite_3d.h"
#include "assets/textures/texture_loader.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assets {

namespace {

// Nearest integer, a half going to the even neighbour (the default rounding mode).
int roundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void Image3D::setAnchor(engine::Vec2 anchor) {
    mAnchor = anchor;
    resetMesh();
}

void Image3D::setUv(engine::Rect uv) {
    mUV = uv;
    resetMesh();
}

void Image3D::setColor(engine::Color color) {
    mColor = color;
    resetMesh();
}

void Image3D::setSaturation(float saturation) {
    mSaturation = std::clamp(saturation, 0.0f, 1.0f);
    resetMesh();
}

void Image3D::setBrighten(float brighten) {
    mBrighten = std::clamp(brighten, 0.0f, 1.0f);
    resetMesh();
}

void Image3D::setTexture(std::shared_ptr<engine::Texture> texture) {
    mTexture = std::move(texture);
    mMaterial.reset();
    renderImage();
}

void Image3D::setMaterial(std::shared_ptr<engine::Material> material) {
    mMaterial = std::move(material);
    mSharedMaterial = true;
    mTexture.reset();
    renderImage();
}

engine::MeshRenderer* Image3D::meshRenderer() {
    if (!mMeshRenderer) {
        mMeshRenderer = engine::Ref<engine::MeshRenderer>(
            gameObject()->getOrAddComponent<engine::MeshRenderer>());
    }
    return mMeshRenderer.get();
}

engine::MeshFilter* Image3D::ImageMesh() {
    if (!mMeshFilter) {
        mMeshFilter = engine::Ref<engine::MeshFilter>(
            gameObject()->getOrAddComponent<engine::MeshFilter>());
    }
    return mMeshFilter.get();
}

int Image3D::PerfectWidth() const {
    return mTexture ? roundHalfEven(static_cast<float>(mTexture->width()) * mUV.width) : 0;
}

int Image3D::PerfectHeight() const {
    return mTexture ? roundHalfEven(static_cast<float>(mTexture->height()) * mUV.height) : 0;
}

void Image3D::resetMesh() {
    if (!mMesh) mMesh = std::make_shared<engine::Mesh>("Image3D");
    mMesh->clear();
    const engine::Vec2 a = mAnchor;
    const float u = mUV.x, v = mUV.y, w = mUV.width, h = mUV.height;
    mMesh->setVertices(
        {{-a.x, -a.y, 0}, {-a.x, 1 - a.y, 0}, {1 - a.x, 1 - a.y, 0}, {1 - a.x, -a.y, 0}});
    mMesh->setUv({{u, v}, {u, v + h}, {u + w, v + h}, {u + w, v}});
    mMesh->setColors(std::vector<engine::Color>(4, mColor));
    mMesh->setUv2(std::vector<engine::Vec2>(4, engine::Vec2(1 - mSaturation, mBrighten)));
    mMesh->setTriangles({0, 1, 2, 2, 3, 0});
    ImageMesh()->setSharedMesh(mMesh);
    ++m_builds;
}

void Image3D::renderImage() {
    if (mDynamicMat) {
        mDynamicMat->destroy();
        mDynamicMat.reset();
    }
    std::shared_ptr<engine::Material> shown;
    if (!mMaterial) {
        // A fresh material on every render in texture mode.
        mDynamicMat = std::make_shared<engine::Material>(
            mShader ? mShader : engine::Shader::find(kDefaultShader));
        mSharedMaterial = false;
        shown = mDynamicMat;
    } else {
        if (!mSharedMaterial && mShader && mMaterial->shader() != mShader) {
            mMaterial->setShader(mShader);
        }
        shown = mMaterial;
    }
    if (!mSharedMaterial) shown->setMainTexture(mTexture);
    engine::MeshRenderer* renderer = meshRenderer();
    renderer->setSharedMaterials({shown});
    renderer->setEnabled(mValid);
}

void Image3D::refresh() {
    resetMesh();
    renderImage();
}

void Image3D::start() {
    refresh();
}

void Image3D::onDestroy() {
    if (mDynamicMat) {
        mDynamicMat->destroy();
        mDynamicMat.reset();
    }
}

void Image3D::describe(engine::Fields& f) {
    f.value("anchor", &Image3D::mAnchor)
        .value("uv", &Image3D::mUV)
        .value("color", &Image3D::mColor)
        .property<Image3D, float>(
            "saturation", [](const Image3D& i) { return i.mSaturation; },
            [](Image3D& i, float v) { i.mSaturation = std::clamp(v, 0.0f, 1.0f); })
        .property<Image3D, float>(
            "brighten", [](const Image3D& i) { return i.mBrighten; },
            [](Image3D& i, float v) { i.mBrighten = std::clamp(v, 0.0f, 1.0f); })
        .property<Image3D, std::string>(
            "shader", [](const Image3D& i) { return i.mShader ? i.mShader->name() : std::string(); },
            [](Image3D& i, std::string name) {
                i.mShader = name.empty() ? nullptr : engine::Shader::find(name);
            })
        .value("isValid", &Image3D::mValid);
}

void Image3DAnimation::init() {
    mDeltaT = mFreq > 0 ? 1 / mFreq : 1;
    mStepU = 1.0f / static_cast<float>(std::max(1, mX));
    mStepV = 1.0f / static_cast<float>(std::max(1, mY));
}

void Image3DAnimation::start() {
    init();
}

void Image3DAnimation::update() {
    mCurT += static_cast<float>(world().time().deltaTime());
    if (mCurT < mDeltaT) return;
    mCurT -= mDeltaT;  // one frame an update at most; the rest carries over
    if (++mCurNum >= mTotal) mCurNum -= mTotal;
    if (!mImg3D) mImg3D = engine::Ref<Image3D>(getComponent<Image3D>());
    Image3D* image = mImg3D.get();
    if (!image) return;
    const int columns = std::max(1, mX);
    const int rows = std::max(1, mY);
    const int column = mCurNum % columns;
    const int row = mCurNum / columns;
    // Row 0 is the top row of the sheet: its lower edge lies one row below the top.
    image->setUv(engine::Rect(static_cast<float>(column) / columns,
                              static_cast<float>(rows - row - 1) / rows, mStepU, mStepV));
}

void Image3DAnimation::describe(engine::Fields& f) {
    f.value("mX", &Image3DAnimation::mX)
        .value("mY", &Image3DAnimation::mY)
        .value("mTotal", &Image3DAnimation::mTotal)
        .value("mFreq", &Image3DAnimation::mFreq);
}

void Image3DSpecifier::start() {
    if (!image.empty()) load(image);
}

void Image3DSpecifier::load(std::string name) {
    if (!mat) {
        mat = std::make_shared<engine::Material>(engine::Shader::find(Image3D::kDefaultShader));
    } else if (image == name) {
        return;
    }
    image = name;
    mat->setRenderQueue(rendererQ);
    engine::Ref<Image3DSpecifier> self(this);
    TextureLoader::LoadQueue<int>(
        std::move(name),
        [self, asked = image](std::shared_ptr<engine::Texture2D> texture, int) {
            Image3DSpecifier* s = self.get();
            // A picture for a specifier that is gone, or that has asked for another one since,
            // goes straight back to the loader.
            if (!s || s->image != asked) {
                if (texture) TextureLoader::Unload(texture);
                return;
            }
            s->onLoaded(std::move(texture));
        },
        0, false);
}

void Image3DSpecifier::onLoaded(std::shared_ptr<engine::Texture2D> texture) {
    if (auto old = std::dynamic_pointer_cast<engine::Texture2D>(mat->mainTexture())) {
        TextureLoader::Unload(old);
    }
    mat->setMainTexture(std::move(texture));
    if (Image3D* img = getComponent<Image3D>()) img->setMaterial(mat);
}

void Image3DSpecifier::onDestroy() {
    if (!mat) return;
    if (auto old = std::dynamic_pointer_cast<engine::Texture2D>(mat->mainTexture())) {
        TextureLoader::Unload(old);
    }
    mat->destroy();
    mat.reset();
}

void Image3DSpecifier::describe(engine::Fields& f) {
    f.value("image", &Image3DSpecifier::image).value("rendererQ", &Image3DSpecifier::rendererQ);
}

void registerMeshComponents() {
    engine::ComponentTypes::add<Image3D>("Image3D");
    engine::ComponentTypes::add<Image3DAnimation>("Image3DAnimation");
    engine::ComponentTypes::add<Image3DSpecifier>("Image3DSpecifier");
    engine::ComponentTypes::add<ImageAdaption>("ImageAdaption");
    engine::ComponentTypes::add<MeshTextureAnimFx>("MeshTextureAnimFx");
    engine::ComponentTypes::add<Sprite3D>("Sprite3D");
    engine::ComponentTypes::add<Sprite3DAnimation>("Sprite3DAnimation");
}

}  // namespace assets
