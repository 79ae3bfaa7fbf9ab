/*
 * Frames a focus rectangle with four box colliders hung under a camera, so that touches beside the
 * rectangle hit a collider. GetCamera3DMask finds or adds the component and init builds the
 * disabled colliders once; setRect then runs the rectangle through tiles and turns the result from
 * design units into world units with the factor init took from the camera. clear merely disables
 * the colliders, so a later setRect reuses them.
 */
#include "features/guide/guide_camera_mask.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"

namespace features::guide {

namespace {
constexpr const char* kBlockerNames[4] = {"GuideMaskTL", "GuideMaskTR", "GuideMaskBR", "GuideMaskBL"};
constexpr float kPi = 3.14159265358979f;
}  // namespace

GuideCamera3DMask* GuideCamera3DMask::GetCamera3DMask(engine::Camera* camera) {
    if (!camera) {
        engine::Log::error("please check your param of camera !!!");
        return nullptr;
    }
    engine::GameObject& go = *camera->gameObject();
    auto* mask = go.getComponent<GuideCamera3DMask>();
    if (!mask) mask = go.addComponent<GuideCamera3DMask>();
    if (!mask->mCam) {
        mask->mCam = camera;
        mask->init();
    }
    return mask;
}

float GuideCamera3DMask::scaleFor(float fieldOfViewDegrees, float z, float screenWidth, float screenHeight) {
    // Dividing by 360 halves the angle and turns it into radians in one step: 60 degrees at z 10
    // give 2 * tan(30 degrees) * 10 = 11.55 units, or about 0.012 per design unit on a wide
    // screen.
    const float height = 2.0f * std::tan(fieldOfViewDegrees * kPi / 360.0f) * z;
    if (screenHeight <= 0 || screenWidth / screenHeight >= kDesignWidth / kDesignHeight) return height / kDesignHeight;
    return height * (screenWidth / screenHeight) / kDesignWidth;
}

std::array<GuideCamera3DMask::Rect, 4> GuideCamera3DMask::tiles(engine::Vec2 centre, engine::Vec2 size) {
    const float cx = centre.x - kDesignWidth / 2, cy = centre.y - kDesignHeight / 2;
    const float left = cx - size.x / 2, right = cx + size.x / 2;
    const float bottom = cy - size.y / 2, top = cy + size.y / 2;
    const float w = kDesignWidth / 2, h = kDesignHeight / 2;
    // Each rectangle runs past one corner of the focus, like a pinwheel, so they meet without
    // gaps. A 100 x 100 focus at (320, 480) gives the first x -320..50, y 50..480 and the second x
    // 50..320, y -50..480.
    return {{{-w, right, top, h}, {right, w, bottom, h}, {left, w, -h, bottom}, {-w, left, -h, top}}};
}

void GuideCamera3DMask::init() {
    if (!mCam) return;
    mScale = scaleFor(mCam->fieldOfView(), z, static_cast<float>(mCam->pixelWidth()),
                      static_cast<float>(mCam->pixelHeight()));
    for (int i = 0; i < 4; ++i) {
        if (mBlockers[i]) continue;
        engine::GameObject* go = engine::GameObject::create(kBlockerNames[i], gameObject());
        go->transform().setLocalPosition({0, 0, 0});
        go->addComponent<engine::BoxCollider>()->setEnabled(false);
        mBlockers[i] = go;
    }
}

engine::BoxCollider* GuideCamera3DMask::blocker(int i) const {
    if (i < 0 || i >= 4 || !mBlockers[i]) return nullptr;
    return mBlockers[i]->getComponent<engine::BoxCollider>();
}

void GuideCamera3DMask::setRect(int, engine::Vec2 centre, engine::Vec2 size) {
    if (!mBlockers[0]) init();
    const auto rects = tiles(centre, size);
    for (int i = 0; i < 4; ++i) {
        engine::BoxCollider* box = blocker(i);
        if (!box) continue;
        const Rect& r = rects[i];
        box->setCenter({(r.left + r.right) / 2 * mScale, (r.bottom + r.top) / 2 * mScale, z});
        // fabs keeps the size positive when the focus reaches past the design space's edge and a
        // rectangle turns inside out.
        box->setSize({std::fabs(r.right - r.left) * mScale, std::fabs(r.top - r.bottom) * mScale, 0});
        box->setEnabled(true);
    }
}

void GuideCamera3DMask::clear() {
    for (int i = 0; i < 4; ++i)
        if (engine::BoxCollider* box = blocker(i)) box->setEnabled(false);
}

}  // namespace features::guide
