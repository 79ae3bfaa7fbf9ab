/*
 * After each widget update, reads the panel's final clip region, converts its corners to the space
 * of the event camera's parent and hands them to the renderer's material. The material is fetched
 * once in onInit; without it, or without a clipping panel, the work stops for good.
 */
#include "ui/widgets/ui_effect.h"

#include "engine/game_object.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/ui_camera.h"
#include "ui/framework/ui_config.h"

namespace ui {

void UIEffect::onInit() {
    if (auto* r = getComponent<engine::Renderer>()) mMaterial = r->sharedMaterial();
    gui::UIWidget::onInit();
}

void UIEffect::onUpdate() {
    gui::UIWidget::onUpdate();
    clipEffectByPixel();
}

bool UIEffect::readClip(engine::Vec4& region) {
    // Despite its name, mInitClip means that clipping has been given up. Both clip forms share it
    // and nothing here resets it, so a panel that gains clipping later is not noticed. region is
    // written only when the result is true.
    if (mInitClip) return false;
    gui::UIPanel* p = panel();
    if (!mMaterial || !p || !p->hasClipping()) {
        mInitClip = true;
        return false;
    }
    region = p->finalClipRegion();
    return true;
}

void UIEffect::clipEffectByPixel() {
    // 1.
    engine::Vec4 r;
    if (!readClip(r)) return;
    gui::UIPanel& p = *panel();
    // 2.
    ClipRange = {r.x - r.z / 2, r.y - r.w / 2, r.x + r.z / 2, r.y + r.w / 2};
    if (ClipRange.z == 0) ClipRange.z = world().screenWidth() / 2.0f;
    if (ClipRange.w == 0) ClipRange.w = world().screenHeight() / 2.0f;
    // 3. Panel space to the space of the event camera's parent.
    engine::Transform* parent = p.transform().parent();
    gui::UICamera* cam = gui::UICamera::currentCamera();
    if (p.usedForUI() && parent) {
        leftTop = parent->transformPoint({ClipRange.x, ClipRange.y, 0});
        rightButtom = parent->transformPoint({ClipRange.z, ClipRange.w, 0});
        if (cam && cam->transform().parent()) {
            leftTop = cam->transform().parent()->inverseTransformPoint(leftTop);
            rightButtom = cam->transform().parent()->inverseTransformPoint(rightButtom);
        }
    }
    // 4.
    auto* config = getComponentInParent<UIConfig>();
    // A zero canvas side would divide by zero below; the material then keeps its previous vector.
    if (!config || config->CanvasWidth == 0 || config->CanvasHeight == 0) return;
    const float hw = config->CanvasWidth / 2.0f;
    const float hh = config->CanvasHeight / 2.0f;
    // On a 1000 by 500 canvas the corner (250, -125) becomes (0.5, -0.5).
    mMaterial->setVector("_MyClip",
                         {leftTop.x / hw, leftTop.y / hh, rightButtom.x / hw, rightButtom.y / hh});
}

void UIEffect::clipEffectByTranform() {
    engine::Vec4 r;
    if (!readClip(r)) return;
    gui::UIPanel& p = *panel();
    // Here z and w are half sizes, not far edges. They become divisors below, so a zero has to be
    // replaced first. A region 200 wide and 100 high gives the texture scale (0.01, 0.02).
    ClipRange = {r.x, r.y, r.z / 2, r.w / 2};
    if (ClipRange.z == 0) ClipRange.z = world().screenWidth() / 2.0f;
    if (ClipRange.w == 0) ClipRange.w = world().screenHeight() / 2.0f;
    ClipRange.x -= 0.5f;
    ClipRange.y += 0.5f;
    gui::UICamera* cam = gui::UICamera::currentCamera();
    if (p.usedForUI() && p.transform().parent()) {
        center = p.transform().position();
        if (cam) center = cam->transform().inverseTransformPoint(center);
        ClipRange.x = center.x;
        ClipRange.y = center.y;
    }
    mMaterial->setMainTextureOffset({-ClipRange.x / ClipRange.z, -ClipRange.y / ClipRange.w});
    mMaterial->setMainTextureScale({1 / ClipRange.z, 1 / ClipRange.w});
}

}  // namespace ui
