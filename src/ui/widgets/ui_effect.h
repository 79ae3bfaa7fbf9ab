// Sits on a particle effect that the engine draws itself and tells the effect's material the
// clip rectangle of the widget's panel ("_MyClip", in half-canvas units), so that the effect's
// shader cuts it at the panel's edges while the panel moves or scrolls.
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/render/material.h"
#include "gui/widget.h"

namespace ui {

class UIEffect : public gui::UIWidget {
public:
    std::shared_ptr<engine::Material> material() const override { return mMaterial; }
    engine::Vec4 clipRange() const { return ClipRange; }

    void clipEffectByPixel();
    // The other clip form: the main texture's offset and scale follow the panel.
    void clipEffectByTranform();  // the name other code uses

protected:
    void onInit() override;
    void onUpdate() override;

private:
    // The final clip region with zero far edges replaced by half the screen; false (and no
    // more clip work from now on) when there is nothing to clip.
    bool readClip(engine::Vec4& region);

    std::shared_ptr<engine::Material> mMaterial;
    bool mInitClip = false;
    engine::Vec4 ClipRange;
    engine::Vec3 leftTop;
    engine::Vec3 rightButtom;  // the template's field key
    engine::Vec3 center;
};

}  // namespace ui
