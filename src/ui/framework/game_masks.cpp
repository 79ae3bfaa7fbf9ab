/*
 * Runs two keyed covers, a wait spinner and a dimmed effect on one mask layer. The static calls
 * look up the instance that awake stored and pass the work to its members. Each cover pairs a key
 * list with a command flag: the first key sets the flag and raises the cover, and releasing the
 * last key clears the flag and starts the fade-out. Objects are hidden only when a fade ends, so a
 * hold that arrives during a fade-out has to cancel or overrule that ending.
 */
#include "ui/framework/game_masks.h"

#include "core/delay_call.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "core/singleton.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/panel.h"
#include "gui/tweens.h"

#include <algorithm>

namespace ui {

namespace {

// The tip source sits beside the instance, not in it, so it can be set before awake runs and stays
// when another mask layer takes the slot.
struct MasksSlot : core::Singleton<MasksSlot> {
    engine::Ref<GameMasks> instance;
    std::function<std::string()> tipSource;
};

// Keys are unique in a list, so holding is not counted: two CloseScreen calls with key "a" are
// undone by one OpenScreen with "a".
bool addKey(std::vector<std::string>& keys, const std::string& key) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
    keys.push_back(key);
    return true;
}

bool removeKey(std::vector<std::string>& keys, const std::string& key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return false;
    keys.erase(it);
    return true;
}

void call(const GameMasks::Callback& cb) {
    if (cb) cb();
}

}  // namespace

GameMasks* GameMasks::Instance() {
    return MasksSlot::Instance().instance.get();
}

void GameMasks::setTipSource(std::function<std::string()> source) {
    MasksSlot::Instance().tipSource = std::move(source);
}

void GameMasks::awake() {
    if (auto* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setDepth(1500);
    MasksSlot::Instance().instance = this;
    const engine::World& w = world();
    // The width is tested first because it is the divisor. A 640 x 960 screen gives exactly 1.5
    // and hides the side object; 768 x 1024 gives about 1.33 and leaves it as it is.
    if (sideObj && w.screenWidth() > 0 &&
        static_cast<double>(w.screenHeight()) / w.screenWidth() >= 1.5) {
        sideObj->setActive(false);
    }
}

void GameMasks::CloseScreen(const std::string& key, engine::Color color, float duration,
                            Callback callback, float delay) {
    if (GameMasks* m = Instance()) m->closeScreen(key, color, duration, std::move(callback), delay);
}
void GameMasks::OpenScreen(const std::string& key, float duration, Callback callback, float delay) {
    if (GameMasks* m = Instance()) m->openScreen(key, duration, std::move(callback), delay);
}
void GameMasks::ShowLoading(const std::string& key, float duration, float delay) {
    if (GameMasks* m = Instance()) m->showLoading(key, duration, delay);
}
void GameMasks::EndLoading(const std::string& key, float duration, float delay) {
    if (GameMasks* m = Instance()) m->endLoading(key, duration, delay);
}
void GameMasks::LoadingNet(bool show) {
    GameMasks* m = Instance();
    if (m && m->loadingNet) m->loadingNet->setActive(show);
}
std::vector<std::string> GameMasks::GetCloseKeys() {
    GameMasks* m = Instance();
    return m ? m->mCloseKeys : std::vector<std::string>{};
}
std::vector<std::string> GameMasks::GetLoadKeys() {
    GameMasks* m = Instance();
    return m ? m->mLoadKeys : std::vector<std::string>{};
}

void GameMasks::closeScreen(const std::string& key, engine::Color color, float duration,
                            Callback cb, float delay) {
    if (key.empty()) {
        engine::Log::error("you must pass a bundle that contains at least a 'key' to close screen");
        return;
    }
    // The key is recorded before the flag is tested, so a second holder counts even though it
    // starts no fade of its own.
    addKey(mCloseKeys, key);
    if (mCloseCommand) {
        call(cb);
        return;
    }
    core::BackKeyManager::Instance().AddBackKeyHandler(this);
    // Set before the interrupted callback runs, so a CloseScreen made inside that callback finds
    // the cover held and returns early.
    mCloseCommand = true;
    // A fade-out still running is replaced; its caller still gets its answer.
    call(std::exchange(m_openingCallback, nullptr));
    if (!widgetColor) {
        call(cb);
        return;
    }
    widgetColor->gameObject()->setActive(true);
    gui::TweenColor* tween =
        gui::TweenColor::Begin(*widgetColor->gameObject(), duration, color, delay);
    // Drops the ending of a fade-out on the same object, which would otherwise hide the cover
    // again when this fade finishes.
    tween->onFinished.clear();
    if (duration > 0 && cb) {
        tween->onFinished.addOneShot(std::move(cb));
    } else {
        call(cb);
    }
}

void GameMasks::openScreen(const std::string& key, float duration, Callback cb, float delay) {
    if (key.empty()) {
        engine::Log::error("you must pass a bundle that contains at least a 'key' to open screen");
        return;
    }
    // With keys a and b held, releasing a stops here and releasing b goes on to the fade. A
    // release during a running fade-out also stops here, because the list is already empty, so it
    // cannot replace the stored callback.
    if (!removeKey(mCloseKeys, key) || !mCloseKeys.empty()) {
        call(cb);
        return;
    }
    // Cleared when the fade starts, not when it ends, so a CloseScreen during the fade raises the
    // cover again instead of taking it as already up.
    mCloseCommand = false;
    engine::Ref<GameMasks> self(this);
    // Shared by the instant and the faded path. It takes the callback from the member and not from
    // a capture, so closeScreen can run that callback early and leave nothing here to run twice.
    auto finish = [self] {
        if (!self) return;
        GameMasks* m = self.get();
        // The back key stays taken until the fade has ended, not just until the last key is
        // released.
        core::BackKeyManager::Instance().RemoveBackKeyHandler(m);
        if (m->widgetColor) m->widgetColor->gameObject()->setActive(false);
        // Runs last, so a callback that closes the screen again does not have its cover hidden by
        // the line above.
        call(std::exchange(m->m_openingCallback, nullptr));
    };
    m_openingCallback = std::move(cb);
    if (!widgetColor || duration <= 0) {
        if (widgetColor) widgetColor->setColor({0, 0, 0, 0});
        finish();
        return;
    }
    gui::TweenColor* tween =
        gui::TweenColor::Begin(*widgetColor->gameObject(), duration, {0, 0, 0, 0}, delay);
    tween->onFinished.clear();
    tween->onFinished.addOneShot(finish);
}

void GameMasks::showLoading(const std::string& key, float duration, float delay) {
    if (key.empty()) {
        engine::Log::error("you must pass a bundle that contains at least a 'key' to show loading");
        return;
    }
    addKey(mLoadKeys, key);
    // The flag is already clear while a fade-out runs, so a new hold in that time passes this test
    // and turns the widgets back to full alpha.
    if (mLoadCommand) return;
    mLoadCommand = true;
    if (!widgetLoading) return;
    widgetLoading->setActive(true);
    for (gui::UIWidget* w : widgetLoading->getComponentsInChildren<gui::UIWidget>()) {
        gui::TweenAlpha* t = gui::TweenAlpha::Begin(*w->gameObject(), duration, 1.0f, delay);
        t->onFinished.clear();
    }
    if (loadingTips) {
        // The default text fills only an empty label; a non-empty tip from the source then
        // replaces it. When the source gives nothing, the text of an earlier showing stays.
        if (loadingTips->text().empty())
            loadingTips->setText(core::LanguageUtil::Get("Loading_Tip"));
        if (auto& source = MasksSlot::Instance().tipSource) {
            std::string tip = source();
            if (!tip.empty()) loadingTips->setText(tip);
        }
    }
}

void GameMasks::endLoading(const std::string& key, float duration, float delay) {
    if (key.empty()) {
        engine::Log::error("you must pass a bundle that contains at least a 'key' to end loading");
        return;
    }
    // An unknown key changes nothing, and the cover stays while another key is listed.
    if (!removeKey(mLoadKeys, key) || !mLoadKeys.empty()) return;
    mLoadCommand = false;
    if (!widgetLoading) return;
    auto widgets = widgetLoading->getComponentsInChildren<gui::UIWidget>();
    engine::Ref<engine::GameObject> cover(widgetLoading.get());
    if (duration <= 0 || widgets.empty()) {
        // Leaves the widgets at the same zero alpha that a finished fade would, so the next
        // fade-in starts from there.
        for (gui::UIWidget* w : widgets) w->setAlpha(0);
        widgetLoading->setActive(false);
        return;
    }
    engine::Ref<GameMasks> self(this);
    for (size_t i = 0; i < widgets.size(); ++i) {
        gui::TweenAlpha* t =
            gui::TweenAlpha::Begin(*widgets[i]->gameObject(), duration, 0.0f, delay);
        t->onFinished.clear();
        // The tweens share one duration and delay, so only the last widget's tween carries the
        // step that hides the cover.
        if (i + 1 == widgets.size()) {
            t->onFinished.addOneShot([self, cover] {
                // A new hold that came during the fade keeps the cover.
                if (self && cover && !self->mLoadCommand) cover->setActive(false);
            });
        }
    }
}

void GameMasks::describe(engine::Fields& f) {
    f.ref("widgetColor", &GameMasks::widgetColor);
    f.ref("widgetLoading", &GameMasks::widgetLoading);
    f.ref("loadingTips", &GameMasks::loadingTips);
    f.ref("loadingNet", &GameMasks::loadingNet);
    f.ref("sideObj", &GameMasks::sideObj);
    f.ref("EffectObj", &GameMasks::EffectObj);
}

// ---- full-screen effects ----

namespace {
// The effect's particle render-queue keeper (a widget component above this layer), found by
// its registered name.
engine::Behaviour* particleQueueFixer(engine::GameObject& effect) {
    for (engine::Component* c : effect.components()) {
        if (engine::ComponentTypes::nameOf(*c) == "RenderQueueFixerInUIForParticle")
            return dynamic_cast<engine::Behaviour*>(c);
    }
    return nullptr;
}
}  // namespace

void GameMasks::PlayFullScreenEffect(engine::GameObject* effect, float duration) {
    GameMasks* masks = Instance();
    if (effect == nullptr || masks == nullptr) return;
    masks->playFullScreenEffect(*effect, duration);
}

// Prefers the queue the dimmer is really drawn at, then the starting queue of its panel, or of
// this object's panel when there is no dimmer, and 3000 when no panel is found.
int GameMasks::effectRenderQueue() const {
    gui::UIWidget* dimmer = EffectObj.get();
    if (dimmer && dimmer->drawCall()) return dimmer->drawCall()->renderQueue();
    const gui::UIPanel* panel = dimmer ? dimmer->panel() : getComponent<gui::UIPanel>();
    return panel ? panel->startingRenderQueue() : 3000;
}

void GameMasks::playFullScreenEffect(engine::GameObject& effect, float duration) {
    gui::UIWidget* dimmer = EffectObj.get();
    if (dimmer) {
        dimmer->gameObject()->setActive(true);
        gui::TweenAlpha::Begin(*dimmer->gameObject(), kEffectFade, kEffectDim);
    }
    effect.setActive(true);
    const int queue = effectRenderQueue();
    engine::Ref<engine::Behaviour> fixer(particleQueueFixer(effect));
    // Switched off so that it cannot overwrite the queue set below; the end step switches it on
    // again.
    if (fixer) fixer->setEnabled(false);
    for (auto* renderer : effect.getComponentsInChildren<engine::ParticleSystemRenderer>(true)) {
        // One above the dimmer: if its draw call is at 3010, the particles go to 3011.
        if (auto material = renderer->sharedMaterial()) material->setRenderQueue(queue + 1);
    }
    engine::Ref<gui::UIWidget> dimmerRef(dimmer);
    // Holds references and tests them, because the effect or the dimmer may be destroyed before
    // the delay is over.
    auto end = [fixer, dimmerRef] {
        if (fixer) fixer->setEnabled(true);
        if (dimmerRef) gui::TweenAlpha::Begin(*dimmerRef->gameObject(), kEffectFade, 0.0f);
    };
    // The delay is tied to the dimmer's object, so without a dimmer the effect ends at once
    // whatever its duration.
    if (duration <= 0 || dimmer == nullptr) {
        end();
        return;
    }
    // For a duration of 2 the dimmer starts to fade at 2 seconds and is clear about 0.1 seconds
    // later.
    core::DelayCall::Begin(dimmer->gameObject(), duration)->callback = end;
}

}  // namespace ui
