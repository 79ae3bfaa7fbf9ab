/*
 * Captures the drawn screen, or makes a plain veil in its place. A capture has to wait for the
 * frame's end, so a temporary object is created to run the routine and is destroyed after the
 * callback; the veil's callback runs before Shot returns.
 */
#include "ui/framework/screen_shot.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "gui/rasterizer.h"

namespace ui {

namespace {
constexpr const char* kPreference = "screenshot";
constexpr int kVeilSize = 128;
}  // namespace

bool ScreenShot::Shotable() {
    return engine::Preferences::getInt(kPreference, 0) != 0;
}

void ScreenShot::setShotable(bool on) {
    engine::Preferences::setInt(kPreference, on ? 1 : 0);
}

// The width is scaled to a height of 960 and compared with 640. 1024 x 768 gives 1280, so the
// middle half is used: {0.25, 0, 0.5, 1}. 1080 x 1920 gives 540, which is not wider than the
// canvas, so the whole capture is used.
engine::Rect ScreenShot::canvasUv(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, 1, 1};
    const double ww = static_cast<double>(width) * 960.0 / static_cast<double>(height);
    if (ww <= 640) return {0, 0, 1, 1};
    const auto w = static_cast<float>(640.0 / ww);
    return {(1 - w) / 2, 0, w, 1};
}

void ScreenShot::Shot(ScreenShotDelegate callback) {
    Shot(std::move(callback), false, false);
}

void ScreenShot::Shot(ScreenShotDelegate callback, bool readable, bool forceshot) {
    if (Shotable() || forceshot) {
        engine::GameObject* go = engine::GameObject::create("screen shot");
        // A scene load before the frame's end must not take the object away with the capture
        // pending.
        engine::dontDestroyOnLoad(go);
        auto* shot = go->addComponent<ScreenShot>();
        shot->startRoutine(capture(engine::Ref<ScreenShot>(shot), std::move(callback), readable),
                           "capture");
        return;
    }
    auto veil = std::make_shared<engine::Texture2D>(kVeilSize, kVeilSize,
                                                    engine::TextureFormat::ARGB32, false);
    std::vector<engine::Color> pixels(static_cast<size_t>(kVeilSize) * kVeilSize,
                                      engine::Color{0, 0, 0, 0.7f});
    veil->setPixels(pixels);
    veil->apply(false, !readable);
    if (callback) callback(veil, engine::Rect{0, 0, 1, 1});
}

engine::Routine ScreenShot::capture(engine::Ref<ScreenShot> self, ScreenShotDelegate callback,
                                    bool readable) {
    co_await engine::endOfFrame();
    // The object may have been destroyed during the wait; the callback is then not called.
    if (!self) co_return;
    const engine::World& world = engine::World::current();
    const int width = world.screenWidth(), height = world.screenHeight();
    std::shared_ptr<engine::Texture2D> texture = gui::UIRasterizer::render(width, height);
    if (texture) {
        texture->setName("screen shot");
        texture->apply(false, !readable);
    }
    engine::GameObject* go = self->gameObject();
    // The texture is null when rendering gave none, so callbacks have to check it.
    if (callback) callback(texture, canvasUv(width, height));
    // Checked again, since the callback may itself have destroyed the object.
    if (self) engine::destroy(go);
}

}  // namespace ui
