/*
 * Resolves the one atlas sprite a widget draws, keeping a copy of its record beside its name.
 * Writes to the atlas or the name make the cached record stale and notify the owner, and the
 * queries look it up again on demand. mSpriteSet says whether the record belongs to the current
 * name: GetAtlasSprite drops an unmarked record, while lookUp uses whatever is cached. The two
 * free functions turn the resolved record into widget dimensions and fill data.
 */
#include "ui/widgets/sprite_source.h"

#include "engine/log.h"
#include "engine/render/texture.h"
#include "ui/widgets/quad_sink.h"
#include "ui/widgets/rounding.h"

namespace ui {

void SpriteSource::setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
    if (atlas == mAtlas) return;
    m_owner.removeFromPanel();
    if (!m_policy.atlasWriteKeepsRecord) mSprite.reset();
    mAtlas = std::move(atlas);
    mSpriteSet = false;
    if (mSpriteName.empty() && mAtlas && !mAtlas->spriteList().empty()) {
        // Only the name lasts from this call: when it is not empty, the block below writes it
        // again, which drops the record and clears mSpriteSet.
        SetAtlasSprite(&mAtlas->spriteList().front());
    }
    if (!mSpriteName.empty()) {
        // Cleared first so that the write counts as a change.
        std::string name = std::move(mSpriteName);
        mSpriteName.clear();
        setSpriteName(std::move(name));
        m_owner.markAsChanged();
    }
}

void SpriteSource::setSpriteName(std::string name) {
    if (name == mSpriteName) return;
    mSpriteName = std::move(name);
    mSprite.reset();
    m_owner.markAsChanged();
    mSpriteSet = false;
}

void SpriteSource::SetAtlasSprite(const gui::UISpriteData* sprite) {
    m_owner.markAsChanged();
    if (m_policy.setAtlasSpriteMarksSet) mSpriteSet = true;
    if (sprite) {
        mSprite = *sprite;
        mSpriteName = sprite->name;
    } else {
        mSpriteName = mSprite ? mSprite->name : std::string();
        mSprite.reset();
    }
}

const gui::UISpriteData* SpriteSource::GetAtlasSprite() {
    // While the flag is clear, the record is looked up afresh, and SetAtlasSprite then marks the
    // owner as changed even though this is a query. The returned pointer refers to the cached copy
    // and ends with the next reset.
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

const gui::UISpriteData* SpriteSource::lookUp(bool again) {
    if ((!mSprite || again) && mAtlas) {
        const gui::UISpriteData* found = mAtlas->getSprite(mSpriteName);
        // A failed lookup returns null but leaves an older cached record in place, and there is no
        // fallback to the atlas's first sprite.
        if (!found) return nullptr;
        mSprite = *found;
    }
    return mSprite ? &*mSprite : nullptr;
}

void SpriteSource::refreshIfChanged(bool changed) {
    if (changed || !mSpriteSet) {
        mSprite.reset();
        mSpriteSet = true;
        m_owner.markAsChanged();
    }
}

void spritePixelPerfect(gui::UIWidget& widget, SpriteSource& source) {
    const gui::UISpriteData* sprite = source.GetAtlasSprite();
    if (!sprite) return;
    // The qualified call runs the base version; a virtual call could reach the override that calls
    // this function and recurse without end.
    widget.gui::UIWidget::makePixelPerfect();
    const float pixelSize = source.atlas()->pixelSize();
    int w = roundHalfEven(static_cast<float>(sprite->width) * pixelSize);
    int h = roundHalfEven(static_cast<float>(sprite->height) * pixelSize);
    // A 15 pixel side at pixel size 1 becomes 16; at 1.5 it is 22.5, which rounds to 22 and stays.
    if (w % 2 != 0) ++w;
    if (h % 2 != 0) ++h;
    widget.setDimensions(w, h);
}

bool spriteFill(const gui::UIWidget& widget, SpriteSource& source, engine::Vec4& uv,
                engine::Color& colour) {
    const auto texture = widget.mainTexture();
    if (!texture) return false;
    const gui::UISpriteData* sprite = source.lookUp();
    if (!sprite) return false;
    uv = edges(pixelRectToUv(outerPixelRect(*sprite), static_cast<float>(texture->width()),
                             static_cast<float>(texture->height())));
    colour = widget.drawingColor(source.atlas() && source.atlas()->premultipliedAlpha());
    return true;
}

}  // namespace ui
