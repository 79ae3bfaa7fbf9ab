/*
 * Shows story text as a popup, one page at a time, and runs a callback when the last page is over.
 * Each page fades in, holds, fades out and starts the next, chained through tween and timer
 * callbacks. A tap moves on early, so every page gets a number and callbacks from an abandoned
 * page recognise themselves as outdated. isEnd guards the finish, whether it comes from the last
 * page, a tap or the skip message. showWordEffect opens the popup for a single page.
 */
#include "battle/view/battle_intro.h"

#include <memory>

#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "ui/framework/panel_manager.h"

namespace battle {

// Looked up anew on each use and may be null; the page sequence then runs on without text.
engine::GameObject* WordEffectPopup::label() const {
    engine::Transform* t = gameObject()->transform().find("_endWord");
    return t ? t->gameObject() : nullptr;
}

void WordEffectPopup::bindWidgets() {
    engine::Transform* mask = gameObject()->transform().find("maskCollider");
    if (!mask) return;
    gui::UIEventListener::Get(*mask->gameObject())
        ->setOnClick([this](engine::GameObject&) { Click(); });
}

// Values absent from the bundle leave the fields as they were. An empty key or a count below 1
// ends the popup at once, callback included, so whoever waits on it is not left hanging.
void WordEffectPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        if (bundle->contains("callback")) callback = bundle->getValue<FCallBack>("callback");
        if (bundle->contains("key")) key = bundle->getValue<std::string>("key");
        if (bundle->contains("count")) maxIndex = bundle->getValue<int>("count");
        if (bundle->contains("fontSize")) fontSize = bundle->getValue<int>("fontSize");
    }
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::CUT_FIRST_BATTLE, this);
    engine::GameObject* text = label();
    if (text) {
        text->transform().setLocalPosition(engine::Vec3::zero());
        if (auto* l = text->getComponent<gui::UILabel>()) l->setFontSize(fontSize);
    }
    if (key.empty() || maxIndex < 1) {
        EndFirstBattle();
        return;
    }
    if (text) {
        if (auto* l = text->getComponent<gui::UILabel>()) l->setAlpha(0);
    }
    AniRun();
}

void WordEffectPopup::AniRun() {
    wordTweenGroup(1);
}

// Pages count from 1 and the number is appended to the key: key "story" with index 2 looks up
// "story2".
void WordEffectPopup::wordTweenGroup(int32_t index) {
    if (index > maxIndex) {
        EndFirstBattle();
        return;
    }
    currentIndex = index;
    // Outdates all callbacks of the previous page. If page 1 is tapped during its hold, m_page
    // goes from 1 to 2, and the pending fadeOut, which captured 1, returns without doing anything.
    const int page = ++m_page;
    engine::GameObject* text = label();
    if (text) {
        if (auto* l = text->getComponent<gui::UILabel>())
            l->setText(core::LanguageUtil::Get(key + std::to_string(index)));
    }
    if (isEnd) return;
    // The fade out and the next page follow the hold; a page left early (tap) drops them.
    auto fadeOut = [this, page, index] {
        if (isEnd || page != m_page) return;
        engine::GameObject* t = label();
        auto next = [this, page, index] {
            if (isEnd || page != m_page) return;
            if (index >= maxIndex) {
                EndFirstBattle();
            } else {
                wordTweenGroup(index + 1);
            }
        };
        if (!t) {
            next();
            return;
        }
        WordTween(*t, pageFadeOut, 1, 0, next);
    };
    auto hold = [this, page, fadeOut] {
        if (isEnd || page != m_page) return;
        invoke(pageDelay, fadeOut);
    };
    // Without a label there is nothing to fade, but the page still takes its hold time.
    if (!text) {
        hold();
        return;
    }
    WordTween(*text, pageFadeIn, 0, 1, hold);
}

void WordEffectPopup::WordTween(engine::GameObject& go, float duration, float startAlpha,
                                float endAlpha, FCallBack done) {
    // The running tween loses its callback before it is stopped, so an interrupted fade cannot
    // also report its end.
    if (auto* running = go.getComponent<gui::TweenAlpha>()) {
        running->onFinished.clear();
        running->setEnabled(false);
    }
    // Begin is given only the end value, so the starting alpha has to be on the label beforehand.
    if (auto* l = go.getComponent<gui::UILabel>()) l->setAlpha(startAlpha);
    gui::TweenAlpha* tween = gui::TweenAlpha::Begin(go, duration, endAlpha);
    // Without a tween the step counts as finished at once, which keeps the chain moving.
    if (!tween) {
        if (done) done();
        return;
    }
    tween->setMethod(gui::TweenMethod::EaseIn);
    tween->onFinished.set([done] {
        if (done) done();
    }, true);
}

// Skips the rest of the page, fade out included. On the last page a tap finishes the popup.
void WordEffectPopup::Click() {
    if (isEnd) return;
    if (currentIndex >= maxIndex) {
        EndFirstBattle();
    } else {
        wordTweenGroup(currentIndex + 1);
    }
}

void WordEffectPopup::EndFirstBattle() {
    if (isEnd) return;
    // Set before the callback runs, so a call back into this popup from there returns at once.
    isEnd = true;
    if (engine::GameObject* text = label()) {
        if (auto* running = text->getComponent<gui::TweenAlpha>()) {
            running->onFinished.clear();
            running->setEnabled(false);
        }
    }
    // Moved out and cleared first, so the popup no longer holds the callback while it runs. It
    // runs before the popup is closed.
    auto done = std::move(callback);
    callback = nullptr;
    if (done) done();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void WordEffectPopup::HandleMessage(int32_t msgID, const core::BundlePtr&) {
    if (msgID != core::MsgID::CUT_FIRST_BATTLE || isEnd) return;
    // Cut short by the first battle's skip: the popup goes without running its callback.
    callback = nullptr;
    isEnd = true;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// Shows one page, so the text comes from the key with "1" appended. When the popup's template does
// not exist, done runs immediately; an empty done is accepted.
void showWordEffect(const std::string& key, std::function<void()> done) {
    if (!engine::Templates::exists(kWordEffectPopup)) {
        engine::Log::warning(std::string("no ") + kWordEffectPopup + "; the story text is skipped");
        if (done) done();
        return;
    }
    auto bundle = core::Bundle::create();
    // initialize reads these back as int, std::string and FCallBack, so the stored types must
    // agree with it.
    bundle->setValue("count", 1);
    bundle->setValue("fontSize", 34);
    bundle->setValue("key", key);
    // Shared because both the popup's callback and the failure branch below need the same
    // function.
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    bundle->setValue("callback", WordEffectPopup::FCallBack([once] {
                         if (*once) (*once)();
                     }));
    // A popup that cannot open still lets the battle go on.
    if (!ui::PanelManager::Instance().ShowPopup(kWordEffectPopup, bundle) && *once) (*once)();
}

// Registers only the component type; showWordEffect checks for the popup's template separately.
void registerIntroComponents() {
    engine::ComponentTypes::add<WordEffectPopup>("WordEffectPopup");
}

}  // namespace battle
