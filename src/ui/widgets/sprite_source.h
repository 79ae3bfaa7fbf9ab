// The picture source the custom-geometry sprite widgets share: one sprite of a toolkit atlas,
// looked up by name and cached, the atlas's first sprite standing in for an empty name. The
// widget base is a template parameter so the widgets keep their own geometry base.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/fields.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/render/texture.h"
#include "gui/atlas.h"
#include "gui/widget.h"
#include "ui/widgets/quad_sink.h"
#include "ui/widgets/rounding.h"

namespace ui {

template <typename Base>
class WithSpriteSource : public Base {
public:
    const std::shared_ptr<gui::UIAtlas>& atlas() const { return mAtlas; }
    // A different atlas leaves the panel (the material changes) and drops the cached record;
    // an empty name takes the atlas's first sprite; the name is then looked up again.
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
        if (atlas == mAtlas) return;
        this->removeFromPanel();
        mSprite.reset();
        mAtlas = std::move(atlas);
        mSpriteSet = false;
        if (mSpriteName.empty() && mAtlas && !mAtlas->spriteList().empty()) {
            SetAtlasSprite(&mAtlas->spriteList().front());
        }
        if (!mSpriteName.empty()) {
            std::string name = std::move(mSpriteName);
            mSpriteName.clear();
            setSpriteName(std::move(name));
            this->markAsChanged();
        }
    }

    const std::string& spriteName() const { return mSpriteName; }
    // An empty value clears the name; an equal one changes nothing.
    void setSpriteName(std::string name) {
        if (name == mSpriteName) return;
        mSpriteName = std::move(name);
        mSprite.reset();
        this->m_changed = true;
        mSpriteSet = false;
    }

    bool isValid() const { return const_cast<WithSpriteSource*>(this)->GetAtlasSprite() != nullptr; }

    // Caches the record and takes its name; without one, takes the name of the record cached
    // before (or none) and drops the cache.
    void SetAtlasSprite(const gui::UISpriteData* sprite) {
        this->m_changed = true;
        mSpriteSet = true;
        if (sprite) {
            mSprite = *sprite;
            mSpriteName = sprite->name;
        } else {
            mSpriteName = mSprite ? mSprite->name : std::string();
            mSprite.reset();
        }
    }

    // The record drawn: the cached one, the one of the name, or the atlas's first sprite when
    // the name is empty.
    const gui::UISpriteData* GetAtlasSprite() {
        if (!mSpriteSet) mSprite.reset();
        if (mSprite) return &*mSprite;
        if (!mAtlas) return nullptr;
        if (!mSpriteName.empty()) {
            const gui::UISpriteData* found = mAtlas->getSprite(mSpriteName);
            if (!found) return nullptr;
            SetAtlasSprite(found);
        }
        if (!mSprite && !mAtlas->spriteList().empty()) {
            const gui::UISpriteData& first = mAtlas->spriteList().front();
            if (first.name.empty()) {
                engine::Log::errorf("{} seems to have a null sprite!", mAtlas->name());
                return nullptr;
            }
            SetAtlasSprite(&first);
        }
        return mSprite ? &*mSprite : nullptr;
    }

    // ---- overrides ----
    std::shared_ptr<engine::Material> material() const override {
        return mAtlas ? mAtlas->spriteMaterial() : nullptr;
    }
    // The sprite's pixels times the atlas's pixel size, to the nearest integer (ties to even),
    // odd results raised by one.
    void makePixelPerfect() override {
        const gui::UISpriteData* sprite = GetAtlasSprite();
        if (!sprite) return;
        gui::UIWidget::makePixelPerfect();
        int w = roundHalfEven(static_cast<float>(sprite->width) * mAtlas->pixelSize());
        int h = roundHalfEven(static_cast<float>(sprite->height) * mAtlas->pixelSize());
        if (w % 2 != 0) ++w;
        if (h % 2 != 0) ++h;
        this->setDimensions(w, h);
    }
    int minWidth() const override {
        const gui::UISpriteData* s = const_cast<WithSpriteSource*>(this)->GetAtlasSprite();
        return s ? s->borderLeft + s->borderRight : Base::minWidth();
    }
    int minHeight() const override {
        const gui::UISpriteData* s = const_cast<WithSpriteSource*>(this)->GetAtlasSprite();
        return s ? s->borderTop + s->borderBottom : Base::minHeight();
    }
    engine::Vec4 border() const override {
        const gui::UISpriteData* s = const_cast<WithSpriteSource*>(this)->GetAtlasSprite();
        if (!s) return {};
        return {static_cast<float>(s->borderLeft), static_cast<float>(s->borderBottom),
                static_cast<float>(s->borderRight), static_cast<float>(s->borderTop)};
    }

    static void describeSpriteSource(engine::Fields& f) {
        f.template property<WithSpriteSource, std::string>(
            "atlas",
            [](const WithSpriteSource& w) {
                return w.mAtlas ? w.mAtlas->resourcePath() : std::string();
            },
            [](WithSpriteSource& w, std::string path) {
                w.setAtlas(path.empty() ? nullptr : gui::UIAtlas::load(path));
            });
        f.template property<WithSpriteSource, std::string>(
            "spriteName", [](const WithSpriteSource& w) { return w.mSpriteName; },
            [](WithSpriteSource& w, std::string name) { w.setSpriteName(std::move(name)); });
    }

protected:
    // A changed widget or a new name looks its record up again.
    void onUpdate() override {
        Base::onUpdate();
        if (this->m_changed || !mSpriteSet) {
            mSprite.reset();
            mSpriteSet = true;
            this->m_changed = true;
        }
    }

    // What the fill needs: the sprite's outer pixel rectangle as texture edges and the vertex
    // colour (final alpha, premultiplied with a premultiplied atlas). False without a texture
    // or a record, so nothing is drawn.
    bool sourceForFill(engine::Vec4& uv, engine::Color& colour) {
        const auto texture = this->mainTexture();
        if (!texture) return false;
        if (!mSprite && mAtlas) {
            if (const gui::UISpriteData* found = mAtlas->getSprite(mSpriteName)) mSprite = *found;
        }
        if (!mSprite) return false;
        uv = edges(pixelRectToUv(outerPixelRect(*mSprite), static_cast<float>(texture->width()),
                                 static_cast<float>(texture->height())));
        colour = this->drawingColor(mAtlas && mAtlas->premultipliedAlpha());
        return true;
    }

    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::string mSpriteName;
    std::optional<gui::UISpriteData> mSprite;
    bool mSpriteSet = false;
};

}  // namespace ui
