/*
 * Plays numbered pages of localized text on one label: a page fades in, holds and fades out, then
 * starts the next, and the last one ends the popup. The steps form a chain of callbacks in which
 * wordTweenGroup starts a page and WordTween runs its fades. Two guards cut that chain: m_page
 * stops the late steps of a page already left, and isEnd stops those of the whole popup. Taps and
 * the back key move ahead through Click.
 */
#include "features/battle/word_effect_popup.h"

#include <utility>

#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "ui/framework/panel_manager.h"

namespace features::battle {

void WordEffectPopup::bindWidgets() {
    m_label = bind<gui::UILabel>("_endWord");
    m_mask = bindObject("maskCollider");
}

bool WordEffectPopup::onBackKey() {
    Click();
    return true;
}

void WordEffectPopup::bindEvents() {
    onClick(m_mask.get(), [this] { Click(); });
    subscribe(core::MsgID::CUT_FIRST_BATTLE, [this](int32_t, const core::BundlePtr&) {
        if (isEnd) return;
        // Cut short by the first battle's skip: the popup goes without running its callback.
        callback = nullptr;
        // Set before closing, so a fade or hold still pending finds the popup ended and returns.
        isEnd = true;
        ui::PanelManager::Instance().ClosePopup(gameObject());
    });
}

void WordEffectPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        if (bundle->contains("callback")) callback = bundle->getValue<FCallBack>("callback");
        if (bundle->contains("key")) key = bundle->getValue<std::string>("key");
        if (bundle->contains("count")) maxIndex = bundle->getValue<int>("count");
        if (bundle->contains("fontSize")) fontSize = bundle->getValue<int>("fontSize");
    }
    // The page run starts with the screen; nothing to show ends it at once.
    if (key.empty() || maxIndex < 1) {
        // A bundle without a count leaves maxIndex at -1 and also lands here; a callback it did
        // carry still runs.
        EndFirstBattle();
        return;
    }
    if (gui::UILabel* label = m_label.get()) label->setAlpha(0);
    AniRun();
}

void WordEffectPopup::refresh() {
    gui::UILabel* label = m_label.get();
    if (!label) return;
    label->transform().setLocalPosition(engine::Vec3::zero());
    label->setFontSize(fontSize);
    if (!key.empty() && maxIndex >= 1) label->setText(pageText(currentIndex));
}

// Pages count from 1 and the number is appended straight to the key: key "story" with index 2
// looks up "story2".
std::string WordEffectPopup::pageText(int32_t index) const {
    return core::LanguageUtil::Get(key + std::to_string(index));
}

void WordEffectPopup::AniRun() {
    wordTweenGroup(1);
}

void WordEffectPopup::wordTweenGroup(int32_t index) {
    if (index > maxIndex) {
        EndFirstBattle();
        return;
    }
    currentIndex = index;
    // Each step below captures this number. If page 2 is tapped away during its hold, m_page
    // becomes 3 and the delayed fade out, still holding 2, returns.
    const int page = ++m_page;
    gui::UILabel* text = m_label.get();
    if (text) text->setText(pageText(index));
    if (isEnd) return;
    // The fade out and the next page follow the hold; a page left early (tap) drops them.
    auto fadeOut = [this, page, index] {
        if (isEnd || page != m_page) return;
        auto next = [this, page, index] {
            if (isEnd || page != m_page) return;
            if (index >= maxIndex) {
                EndFirstBattle();
            } else {
                wordTweenGroup(index + 1);
            }
        };
        gui::UILabel* t = m_label.get();
        if (!t) {
            next();
            return;
        }
        WordTween(*t->gameObject(), pageFadeOut, 1, 0, next);
    };
    auto hold = [this, page, fadeOut] {
        if (isEnd || page != m_page) return;
        invoke(pageDelay, fadeOut);
    };
    // Without a label the page still takes its hold time, so the callback is not reached at once.
    if (!text) {
        hold();
        return;
    }
    WordTween(*text->gameObject(), pageFadeIn, 0, 1, hold);
}

void WordEffectPopup::WordTween(engine::GameObject& go, float duration, float startAlpha,
                                float endAlpha, FCallBack done) {
    // A fade cut short must not report its end, or its step would run beside the new fade's.
    if (auto* running = go.getComponent<gui::TweenAlpha>()) {
        running->onFinished.clear();
        running->setEnabled(false);
    }
    // Begin receives just the duration and the end alpha, so the start value has to be on the
    // label first.
    if (auto* l = go.getComponent<gui::UILabel>()) l->setAlpha(startAlpha);
    gui::TweenAlpha* tween = gui::TweenAlpha::Begin(go, duration, endAlpha);
    // With no tween to wait for, the next step runs now; otherwise the chain would stall.
    if (!tween) {
        if (done) done();
        return;
    }
    tween->setMethod(gui::TweenMethod::EaseIn);
    tween->onFinished.set([done] {
        if (done) done();
    }, true);
}

void WordEffectPopup::Click() {
    if (isEnd) return;
    if (currentIndex >= maxIndex) {
        EndFirstBattle();
    } else {
        wordTweenGroup(currentIndex + 1);
    }
}

void WordEffectPopup::stopTween() {
    gui::UILabel* label = m_label.get();
    if (!label) return;
    if (auto* running = label->gameObject()->getComponent<gui::TweenAlpha>()) {
        running->onFinished.clear();
        running->setEnabled(false);
    }
}

void WordEffectPopup::EndFirstBattle() {
    if (isEnd) return;
    // Set before the callback runs, so a tap or skip message raised from inside it cannot end the
    // popup twice.
    isEnd = true;
    stopTween();
    auto done = std::move(callback);
    callback = nullptr;
    if (done) done();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::battle
