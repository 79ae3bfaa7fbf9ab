/*
 * Turns one screen capture into a framed picture and hands it to a callback. A temporary game
 * object carries the work through its stages: the capture arrives, the frame picture loads, and a
 * short countdown in update() ends in compose(). The capture and the frame are held on the
 * component between these stages. An ending goes through deliver() or, when the object is
 * destroyed early, through onDestroy(); the m_delivered flag they share keeps the callback to a
 * single run.
 */
#include "features/social/share_render.h"

#include <algorithm>
#include <cmath>

#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "ui/framework/screen_shot.h"
#include "ui/framework/ui_config.h"

namespace features::social {

void ShareRender::RenderShareTexture(Rendered onRendered) {
    engine::GameObject* go = engine::GameObject::create("ShareRenderer");
    engine::Ref<ShareRender> self(go->addComponent<ShareRender>());
    self->mOnRendered = std::move(onRendered);
    ui::ScreenShot::Shot(
        [self](std::shared_ptr<engine::Texture2D> capture, engine::Rect) {
            // The object can be destroyed while the capture is pending. onDestroy() has answered
            // the callback by then, so there is nothing left to do.
            if (!self) return;
            if (!capture) {
                self->deliver(nullptr);
                return;
            }
            self->m_capture = std::move(capture);
            assets::TextureLoader::Load<int>(
                kFramePath,
                [self](std::shared_ptr<engine::Texture2D> frame, int) {
                    if (!self) {
                        // With the renderer gone, no onDestroy() will release this picture later,
                        // so it is given back to the loader here.
                        if (frame) assets::TextureLoader::Unload(frame);
                        return;
                    }
                    if (!frame) {
                        engine::Log::error(std::string("share: the frame picture ") + kFramePath + " did not load");
                        self->deliver(nullptr);
                        return;
                    }
                    self->m_frame = std::move(frame);
                    self->mWaitFrame = 3;
                },
                0, false, false);  // kept readable: its pixels are drawn into the picture
        },
        true, true);
}

std::shared_ptr<engine::Texture2D> ShareRender::compose(const engine::Texture2D& capture,
                                                        const engine::Texture2D* frame, int width, int height) {
    auto picture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
    std::vector<engine::Color> pixels(static_cast<size_t>(width) * height, engine::Color(0, 0, 0, 1));
    // The capture at 80 % of the canvas height, keeping its shape, centred.
    const int contentH = static_cast<int>(std::nearbyint(0.8 * height));
    // A 1080x1920 capture on a canvas 960 high scales to a width of 540, and 80 % of that is 432.
    // A capture of height 0 gets width 0, so the loops below draw nothing.
    const int contentW = capture.height() > 0
                             ? static_cast<int>(std::nearbyint(
                                   0.8 * std::floor(double(height) / capture.height() * capture.width())))
                             : 0;
    // A capture wider than the canvas makes x0 negative; the loop bounds then crop it equally on
    // both sides.
    const int x0 = (width - contentW) / 2, y0 = (height - contentH) / 2;
    for (int y = std::max(0, y0); y < std::min(height, y0 + contentH); ++y) {
        for (int x = std::max(0, x0); x < std::min(width, x0 + contentW); ++x) {
            // The added half samples at the middle of a pixel, which keeps u and v strictly
            // between 0 and 1.
            const float u = (x - x0 + 0.5f) / contentW, v = (y - y0 + 0.5f) / contentH;
            engine::Color c = capture.getPixelBilinear(u, v);
            c.a = 1;
            pixels[static_cast<size_t>(y) * width + x] = c;
        }
    }
    // The frame at its own size, centred, over the capture.
    if (frame) {
        const int fx0 = (width - frame->width()) / 2, fy0 = (height - frame->height()) / 2;
        for (int y = 0; y < frame->height(); ++y) {
            for (int x = 0; x < frame->width(); ++x) {
                const int px = fx0 + x, py = fy0 + y;
                // A frame larger than the canvas has negative offsets, and its overhang is skipped
                // here.
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const engine::Color f = frame->getPixel(x, y);
                engine::Color& dst = pixels[static_cast<size_t>(py) * width + px];
                dst = engine::Color(f.r * f.a + dst.r * (1 - f.a), f.g * f.a + dst.g * (1 - f.a),
                                    f.b * f.a + dst.b * (1 - f.a), 1);
            }
        }
    }
    picture->setPixels(pixels);
    picture->apply();
    return picture;
}

void ShareRender::update() {
    if (mWaitFrame < 0) return;
    // From 3 the count goes to 2, 1 and 0, so the third update composes.
    if (--mWaitFrame != 0) return;
    mWaitFrame = -1;
    ui::UIConfig* config = engine::World::current().findObjectOfType<ui::UIConfig>();
    const int width = config ? config->CanvasWidth : 640;
    const int height = config ? config->CanvasHeight : 960;
    deliver(m_capture ? compose(*m_capture, m_frame.get(), width, height) : nullptr);
}

void ShareRender::deliver(std::shared_ptr<engine::Texture2D> picture) {
    if (m_delivered) return;
    // The flag is set before the object is destroyed, because onDestroy() would otherwise answer
    // the callback with null first.
    m_delivered = true;
    Rendered done = std::move(mOnRendered);
    engine::destroy(gameObject());
    if (done) done(std::move(picture));
}

void ShareRender::onDestroy() {
    if (m_frame) assets::TextureLoader::Unload(m_frame);
    m_frame.reset();
    m_capture.reset();
    // A renderer that goes before it delivered still answers, so that what was hidden returns.
    if (!m_delivered) {
        m_delivered = true;
        if (mOnRendered) mOnRendered(nullptr);
    }
}

}  // namespace features::social
