// The picture source the custom-geometry sprite widgets share: one sprite of a toolkit atlas,
// looked up by name and cached, the atlas's first sprite standing in for an empty name.
// `SpriteSource` holds the members and their write rules (with flags for the documented
// differences between widgets); `WithSpriteSource<Base>` adds the full set of sprite overrides
// to a widget base.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/atlas.h"
#include "gui/widget.h"

namespace ui {

class SpriteSource {
public:
    struct Policy {
        // An atlas write keeps the cached record (it only asks for a new lookup).
        bool atlasWriteKeepsRecord = false;
        // SetAtlasSprite marks the record as belonging to the current name.
        bool setAtlasSpriteMarksSet = true;
    };

    explicit SpriteSource(gui::UIWidget& owner) : m_owner(owner) {}
    SpriteSource(gui::UIWidget& owner, Policy policy) : m_owner(owner), m_policy(policy) {}

    const std::shared_ptr<gui::UIAtlas>& atlas() const { return mAtlas; }
    // A different atlas leaves the panel (the material changes); an empty name takes the
    // atlas's first sprite; the name is then looked up again.
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas);
    const std::string& spriteName() const { return mSpriteName; }
    // An empty value clears the name; an equal one changes nothing.
    void setSpriteName(std::string name);
    // Caches the record and takes its name; without one, takes the name of the record cached
    // before (or none) and drops the cache.
    void SetAtlasSprite(const gui::UISpriteData* sprite);
    // The record drawn: the cached one, the one of the name, or the atlas's first sprite when
    // the name is empty.
    const gui::UISpriteData* GetAtlasSprite();
    // The cached record, looked up by name when none is cached (or, with `again`, always).
    const gui::UISpriteData* lookUp(bool again = false);
    // Whether the cached record belongs to the current name.
    bool spriteSet() const { return mSpriteSet; }
    // Drops the cache and marks it as belonging to the name (the per-frame check).
    void refreshIfChanged(bool changed);
    std::shared_ptr<engine::Material> material() const {
        return mAtlas ? mAtlas->spriteMaterial() : nullptr;
    }

    // Template fields "atlas" (resource path) and "spriteName" of a widget W whose source()
    // gives this.
    template <typename W>
    static void describe(engine::Fields& f) {
        f.template property<W, std::string>(
            "atlas",
            [](const W& w) {
                const auto& a = w.source().atlas();
                return a ? a->resourcePath() : std::string();
            },
            [](W& w, std::string path) {
                w.source().setAtlas(path.empty() ? nullptr : gui::UIAtlas::load(path));
            });
        f.template property<W, std::string>(
            "spriteName", [](const W& w) { return w.source().spriteName(); },
            [](W& w, std::string name) { w.source().setSpriteName(std::move(name)); });
    }

private:
    gui::UIWidget& m_owner;
    Policy m_policy;
    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::string mSpriteName;
    std::optional<gui::UISpriteData> mSprite;
    bool mSpriteSet = false;
};

template <typename Base>
class WithSpriteSource : public Base {
public:
    WithSpriteSource() : m_sprite(*this) {}

    SpriteSource& source() { return m_sprite; }
    const SpriteSource& source() const { return m_sprite; }
    const std::shared_ptr<gui::UIAtlas>& atlas() const { return m_sprite.atlas(); }
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas) { m_sprite.setAtlas(std::move(atlas)); }
    const std::string& spriteName() const { return m_sprite.spriteName(); }
    void setSpriteName(std::string name) { m_sprite.setSpriteName(std::move(name)); }
    void SetAtlasSprite(const gui::UISpriteData* sprite) { m_sprite.SetAtlasSprite(sprite); }
    const gui::UISpriteData* GetAtlasSprite() { return m_sprite.GetAtlasSprite(); }
    bool isValid() const { return mutableSource().GetAtlasSprite() != nullptr; }

    // ---- overrides ----
    std::shared_ptr<engine::Material> material() const override { return m_sprite.material(); }
    // The sprite's pixels times the atlas's pixel size, to the nearest integer (ties to even),
    // odd results raised by one.
    void makePixelPerfect() override;
    int minWidth() const override {
        const gui::UISpriteData* s = mutableSource().GetAtlasSprite();
        return s ? s->borderLeft + s->borderRight : Base::minWidth();
    }
    int minHeight() const override {
        const gui::UISpriteData* s = mutableSource().GetAtlasSprite();
        return s ? s->borderTop + s->borderBottom : Base::minHeight();
    }
    engine::Vec4 border() const override {
        const gui::UISpriteData* s = mutableSource().GetAtlasSprite();
        if (!s) return {};
        return {static_cast<float>(s->borderLeft), static_cast<float>(s->borderBottom),
                static_cast<float>(s->borderRight), static_cast<float>(s->borderTop)};
    }

protected:
    // A changed widget or a new name looks its record up again.
    void onUpdate() override {
        Base::onUpdate();
        m_sprite.refreshIfChanged(this->hasChanged());
    }

    // What the fill needs: the sprite's outer pixel rectangle as texture edges and the vertex
    // colour (final alpha, premultiplied with a premultiplied atlas). False without a texture
    // or a record, so nothing is drawn.
    bool sourceForFill(engine::Vec4& uv, engine::Color& colour);

    SpriteSource m_sprite;

private:
    // The record is looked up lazily, also from the read-only queries.
    SpriteSource& mutableSource() const { return const_cast<SpriteSource&>(m_sprite); }
};

// The widget base's pixel-perfect step, then the sprite's size (see WithSpriteSource).
void spritePixelPerfect(gui::UIWidget& widget, SpriteSource& source);
// The texture edges and colour of a sprite fill (see WithSpriteSource::sourceForFill).
bool spriteFill(const gui::UIWidget& widget, SpriteSource& source, engine::Vec4& uv,
                engine::Color& colour);

template <typename Base>
void WithSpriteSource<Base>::makePixelPerfect() {
    spritePixelPerfect(*this, m_sprite);
}

template <typename Base>
bool WithSpriteSource<Base>::sourceForFill(engine::Vec4& uv, engine::Color& colour) {
    return spriteFill(*this, m_sprite, uv, colour);
}

}  // namespace ui
