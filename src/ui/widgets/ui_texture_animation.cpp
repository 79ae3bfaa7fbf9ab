#include "ui/widgets/ui_texture_animation.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "gui/texture_widget.h"
#include "ui/widgets/ui_texture_specify.h"

namespace ui {

void UITextureAnimation::init() {
    mStopped = !(mFreq > 0);
    mDeltaT = mStopped ? 0 : 1 / mFreq;
    mStepU = 1.0f / static_cast<float>(std::max(mX, 1));
    mStepV = 1.0f / static_cast<float>(std::max(mY, 1));
}

gui::UITexture* UITextureAnimation::texture() {
    if (!mTexture)
        mTexture = engine::Ref<gui::UITexture>(gameObject()->getComponent<gui::UITexture>());
    return mTexture.get();
}

void UITextureAnimation::update() {
    if (mStopped) return;
    mCurT += static_cast<float>(world().time().deltaTime());
    if (mCurT < mDeltaT) return;
    mCurT -= mDeltaT;
    const int32_t columns = std::max(mX, 1), rows = std::max(mY, 1);
    const int32_t total = std::max(mTotal, 1);
    if (++mCurNum >= total) mCurNum -= total;
    const int32_t c = mCurNum % columns, r = mCurNum / columns;
    if (gui::UITexture* t = texture()) {
        t->setUvRect({static_cast<float>(c) / static_cast<float>(columns),
                      static_cast<float>(rows - r - 1) / static_cast<float>(rows), mStepU, mStepV});
    }
}

void UITextureAnimation::describe(engine::Fields& f) {
    f.value("mX", &UITextureAnimation::mX)
        .value("mY", &UITextureAnimation::mY)
        .value("mTotal", &UITextureAnimation::mTotal)
        .value("mFreq", &UITextureAnimation::mFreq);
}

void TextureFrameAnimation::SetMirror(bool mirror) {
    mIsSetMirror = true;
    mMirror = mirror;
    for (const auto& frame : mTextures) SetTexture(frame.get());
}

void TextureFrameAnimation::SetTexture(gui::UITexture* uiTexture) {
    if (!uiTexture) return;
    if (auto* loader = uiTexture->getComponent<UITextureSpecify>()) {
        // The picture is not there yet: mirror the frame once its load finishes. SetMirror
        // replaces this callback on every frame, so the value captured is the current one.
        loader->onFinish = [frame = engine::Ref<gui::UITexture>(uiTexture),
                            mirror = mMirror](UITextureSpecify&) {
            if (!frame) return;
            engine::Rect r = frame->uvRect();
            r.x = mirror ? 1.0f : 0.0f;
            if (mirror) r.width = -r.width;
            frame->setUvRect(r);
        };
        return;
    }
    engine::Rect r = uiTexture->uvRect();
    if (mMirror) r.width = -r.width;
    uiTexture->setUvRect(r);
}

void TextureFrameAnimation::start() {
    mDelta = 0;
    mIndex = 0;
    if (mTextures.empty()) {
        engine::Log::errorf("Frame Textures length 0 or null  ");
        return;
    }
    for (size_t i = 0; i < mTextures.size(); ++i) {
        gui::UITexture* frame = mTextures[i].get();
        if (!frame) {
            engine::Log::errorf("Frame Texture null index : {}", i);
            continue;
        }
        if (!mIsSetMirror) SetTexture(frame);
        frame->gameObject()->setActive(false);
    }
    if (gui::UITexture* first = mTextures.front().get()) first->gameObject()->setActive(true);
}

void TextureFrameAnimation::update() {
    if (mTextures.size() < 2 || mFPS < 1) return;
    mDelta += static_cast<float>(world().time().unscaledDeltaTime());
    if (mDelta <= 1.0f / static_cast<float>(mFPS)) return;
    mDelta = 0;
    if (gui::UITexture* current = mTextures[static_cast<size_t>(mIndex)].get()) {
        current->gameObject()->setActive(false);
    }
    mIndex = (mIndex + 1) % static_cast<int32_t>(mTextures.size());
    if (gui::UITexture* next = mTextures[static_cast<size_t>(mIndex)].get()) {
        next->gameObject()->setActive(true);
    }
}

void TextureFrameAnimation::describe(engine::Fields& f) {
    f.refs("mTextures", &TextureFrameAnimation::mTextures)
        .value("mFPS", &TextureFrameAnimation::mFPS);
}

}  // namespace ui
