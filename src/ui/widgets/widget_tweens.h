// Toolkit tweens and a controller of the tween engine that drive parts above the toolkit: the
// tint, alpha and saturation of 3D images and sprites, the tutorial's focus hole and the four
// cuts of a cut texture.
#pragma once

#include "assets/image_3d.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "gui/value_tween.h"
#include "script/ui_anim_controllers.h"
#include "script/ui_tweens.h"
#include "ui/widgets/focus_sprite.h"
#include "ui/widgets/ui_texture_cut.h"

namespace ui {

// Shared look-up of the 3D image and the 3D sprite on the tween's object, on first use.
class Tween3DTarget : public script::UITweenerExtension {
protected:
    assets::Image3D* image() const;
    assets::Sprite3D* sprite() const;

private:
    void lookUp() const;
    mutable engine::Ref<assets::Image3D> mImage;
    mutable engine::Ref<assets::Sprite3D> mSprite;
    mutable bool mLookedUp = false;
};

// The alpha of the 3D image's colour and of the 3D sprite (both when both are there).
class TweenAlpha3D final : public gui::ValueTweenOf<TweenAlpha3D, float, Tween3DTarget> {
public:
    float from = 0;
    float to = 1;
    static constexpr float TweenAlpha3D::*kFrom = &TweenAlpha3D::from;
    static constexpr float TweenAlpha3D::*kTo = &TweenAlpha3D::to;

    // From the present alpha to `alpha`.
    static TweenAlpha3D* Begin(engine::GameObject& go, float duration, float alpha);
    // The image's alpha, else the sprite's, else 0.
    float value() const;
    void setValue(float alpha);

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// The colour of the 3D image and the 3D sprite.
class TweenColor3D final : public gui::ValueTweenOf<TweenColor3D, engine::Color, Tween3DTarget> {
public:
    engine::Color from = engine::Color::black();
    engine::Color to = engine::Color::white();
    static constexpr engine::Color TweenColor3D::*kFrom = &TweenColor3D::from;
    static constexpr engine::Color TweenColor3D::*kTo = &TweenColor3D::to;

    // Runs the other way from the other kinds: from `color` back to the present colour.
    static TweenColor3D* Begin(engine::GameObject& go, float duration, engine::Color color);
    // The image's colour, else the sprite's, else white.
    engine::Color value() const;
    void setValue(engine::Color color);

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// The saturation of the 3D image and the 3D sprite.
class TweenSaturation3D final : public gui::ValueTweenOf<TweenSaturation3D, float, Tween3DTarget> {
public:
    float from = 1;
    float to = 0;
    static constexpr float TweenSaturation3D::*kFrom = &TweenSaturation3D::from;
    static constexpr float TweenSaturation3D::*kTo = &TweenSaturation3D::to;

    static TweenSaturation3D* Begin(engine::GameObject& go, float duration, float saturation);
    // The image's saturation, else the sprite's, else 0.
    float value() const;
    void setValue(float saturation);

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// The hole of a focus sprite, from `from` to `to` (x, y, width, height), which the caller sets
// after Begin. The factor is clamped, so an overshooting curve never passes the ends; the
// tween removes itself when its run has finished.
class TweenFocusRect final : public script::UITweenerExtension {
public:
    engine::Rect from{0, 0, 500, 500};
    engine::Rect to{0, 0, 100, 100};

    static TweenFocusRect* Begin(FocusSprite& focus, float duration);
    FocusSprite* focusSprite() const { return mFocusSprite.get(); }

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::Ref<FocusSprite> mFocusSprite;
};

// Drives the size, saturation, brightening and colour of a cut texture like every widget
// controller, and its four cuts (rounded half to even) from its own fields.
class UIAnimTextureCutController final : public script::UIAnimController<UITextureCut> {
public:
    float _cutTopLeft = 0;
    float _cutTopRight = 0;
    float _cutBottomLeft = 0;
    float _cutBottomRight = 0;

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(UITextureCut* widget) override;
};

// Registers FocusSprite, UITextureCut and the classes above with the component types; safe to
// call again.
void registerWidgetTweenComponents();

}  // namespace ui
