/*
 * Draws a sprite as vertical strips whose edges ride on a ring of past offsets.
 * UIWaveController::update() writes currentOffset, UIWave::onUpdate() samples it into the ring at
 * a fixed step, and onFill() reads the ring from the newest entry at the left edge to the oldest
 * at the right. The ring must hold one entry more than there are strips; onStart() and setSplits()
 * create it that way.
 */
#include "ui/widgets/ui_wave.h"

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/world.h"
#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

void UIWave::setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
    mAtlas = std::move(atlas);
    markAsChanged();
}

void UIWave::setSpriteName(std::string name) {
    mSpriteName = std::move(name);
    markAsChanged();
}

void UIWave::setSplits(int32_t splits) {
    if (splits <= 0) return;
    mSplits = splits;
    // 20 strips have 21 edges. Replacing the ring drops the samples still travelling, so the
    // sprite starts flat.
    mOffsets.emplace(splits + 1);
    markAsChanged();
}

std::shared_ptr<engine::Material> UIWave::material() const {
    return mAtlas ? mAtlas->spriteMaterial() : nullptr;
}

void UIWave::makePixelPerfect() {
    if (const gui::UISpriteData* s = mAtlas ? mAtlas->getSprite(mSpriteName) : nullptr) {
        setDimensions(s->width, s->height);
    }
    UIWidget::makePixelPerfect();
}

void UIWave::onStart() {
    UIWidget::onStart();
    // mSplits may have been written through describe(), which bypasses setSplits(), so the ring is
    // built here to match it.
    mOffsets.emplace(mSplits + 1);
}

void UIWave::onUpdate() {
    mTimerFlush += static_cast<float>(world().time().deltaTime());
    // A sample crosses the sprite in about mDuration seconds: 1 s over 20 strips is one sample
    // every 0.05 s. A frame of 0.12 s adds one and carries 0.07 s on.
    const float step = mDuration / static_cast<float>(mSplits);
    if (mTimerFlush >= step && mOffsets) {
        mTimerFlush -= step;
        mOffsets->add(currentOffset);
        markAsChanged();
    }
    UIWidget::onUpdate();
}

void UIWave::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                    std::vector<engine::Color>& cols) {
    // A shorter ring would make the read at i + 1 throw, and a longer one would not match the
    // strips.
    if (mSplits < 1 || !mOffsets || mOffsets->length() != mSplits + 1) return;
    const gui::UISpriteData* s = mAtlas ? mAtlas->getSprite(mSpriteName) : nullptr;
    if (!s) return;
    const engine::Vec4 d = drawingDimensions();
    const engine::Vec4 uv =
        edges(pixelRectToUv(outerPixelRect(*s), static_cast<float>(mAtlas->textureWidth()),
                            static_cast<float>(mAtlas->textureHeight())));
    const engine::Color col = fillColour(*this, FillColour::FinalAlpha);
    const float sx = static_cast<float>(width()) / static_cast<float>(mSplits);
    const float su = (uv.z - uv.x) / static_cast<float>(mSplits);
    QuadSink sink(verts, uvs, cols);
    float x = d.x, u = uv.x;
    for (int i = 0; i < mSplits; ++i) {
        // o2 of one strip is o of the next, so neighbours share their edge and no gap opens.
        const float o = (*mOffsets)[i], o2 = (*mOffsets)[i + 1];
        // The strip moves with its edges: displaced, not stretched.
        sink.addQuad({engine::Vec2{x, d.y + o}, {x, d.w + o}, {x + sx, d.w + o2}, {x + sx, d.y + o2}},
                     {engine::Vec2{u, uv.y}, {u, uv.w}, {u + su, uv.w}, {u + su, uv.y}}, col);
        x += sx;
        u += su;
    }
}

void UIWave::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.property<UIWave, std::string>(
        "atlas", [](const UIWave& w) { return w.mAtlas ? w.mAtlas->resourcePath() : std::string(); },
        [](UIWave& w, std::string path) {
            w.setAtlas(path.empty() ? nullptr : gui::UIAtlas::load(path));
        });
    f.value("mSpriteName", &UIWave::mSpriteName)
        .value("mSplits", &UIWave::mSplits)
        .value("mDuration", &UIWave::mDuration);
}

bool UIWaveController::begin() {
    mCurIndex = 0;
    if (waves.empty()) return false;
    mTimer = waves.front().duration;
    return true;
}

void UIWaveController::start() {
    mWave = engine::Ref<UIWave>(gameObject()->getComponent<UIWave>());
    begin();
}

void UIWaveController::update() {
    // NaN marks a controller that had no bumps when it started; adding some later needs a call to
    // begin().
    if (std::isnan(mTimer) || waves.empty()) return;
    if (mCurIndex >= static_cast<int32_t>(waves.size())) begin();
    const WaveData& wave = waves[static_cast<size_t>(mCurIndex)];
    // Without a wave to write to, the bumps still run so that one added later joins in time.
    if (UIWave* target = mWave.get()) {
        // The phase runs from 0 to 1 as the timer falls: amplitude 8 and duration 0.1 give 0 at
        // the start, 8 at mTimer = 0.05 and 0 again at the end.
        target->currentOffset =
            std::sin((1 - mTimer / wave.duration) * 3.14159274f) * wave.amplitude;
    }
    mTimer -= static_cast<float>(world().time().deltaTime());
    if (mTimer < 0) {
        mCurIndex = (mCurIndex + 1) % static_cast<int32_t>(waves.size());
        // Added, not assigned, so the overshoot counts towards the next bump: -0.02 with a
        // duration of 0.1 leaves 0.08.
        mTimer += waves[static_cast<size_t>(mCurIndex)].duration;
    }
}

void UIWaveController::describe(engine::Fields& f) {
    f.property<UIWaveController, nlohmann::json>(
        "waves",
        [](const UIWaveController& c) {
            nlohmann::json out = nlohmann::json::array();
            for (const WaveData& w : c.waves) {
                out.push_back({{"amplitude", w.amplitude}, {"duration", w.duration}});
            }
            return out;
        },
        [](UIWaveController& c, nlohmann::json j) {
            // mCurIndex and mTimer stay as they are; update() starts over if the index lies past
            // the new end.
            c.waves.clear();
            for (const auto& w : j) {
                c.waves.push_back({w.value("amplitude", 0.0f), w.value("duration", 0.1f)});
            }
        });
}

}  // namespace ui
