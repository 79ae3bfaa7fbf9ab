#include "ui/widgets/texture_source.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace ui {

std::shared_ptr<engine::Texture> TextureSource::mainTexture() const {
    if (mTexture) return mTexture;
    return mMat ? mMat->mainTexture() : nullptr;
}

void TextureSource::setMainTexture(std::shared_ptr<engine::Texture> texture) {
    if (texture == mTexture) return;
    m_owner.removeFromPanel();
    mTexture = std::move(texture);
    m_owner.markAsChanged();
}

void TextureSource::setMaterial(std::shared_ptr<engine::Material> material) {
    if (material == mMat) return;
    m_owner.removeFromPanel();
    mMat = std::move(material);
    if (m_policy.materialWriteClearsShader) mShader.reset();
    mPMA = -1;
    m_owner.markAsChanged();
}

std::shared_ptr<engine::Shader> TextureSource::shader() const {
    if (mMat) return mMat->shader();
    if (!mShader) mShader = engine::Shader::find(kDefaultShader);
    return mShader;
}

void TextureSource::setShader(std::shared_ptr<engine::Shader> shader) {
    if (shader == mShader) return;
    if (m_policy.shaderWriteReplacesMaterial) {
        m_owner.removeFromPanel();
        mMat.reset();
        mShader = std::move(shader);
        mPMA = -1;
        m_owner.markAsChanged();
        return;
    }
    mShader = std::move(shader);
    if (!mMat) {
        mPMA = -1;
        m_owner.markAsChanged();
    }
}

bool TextureSource::premultipliedAlpha() const {
    if (mPMA == -1) {
        mPMA = (mMat && mMat->shader() &&
                mMat->shader()->name().find("Premultiplied") != std::string::npos)
                   ? 1
                   : 0;
    }
    return mPMA == 1;
}

void TextureSource::setUvRect(engine::Rect rect) {
    if (rect == mRect) return;
    mRect = rect;
    m_owner.markAsChanged();
}

void TextureSource::makePixelPerfect() {
    const std::shared_ptr<engine::Texture> texture =
        m_policy.pixelPerfectUsesMaterialTexture ? mainTexture() : mTexture;
    if (!texture) return;
    int w = texture->width(), h = texture->height();
    if (w % 2 != 0) ++w;
    if (h % 2 != 0) ++h;
    m_owner.setDimensions(w, h);
}

}  // namespace ui
