/*
 * Shows short messages in stacks that fade in, stay for a while and fade out.
 * PanelManager::ShowToast builds and fills a toast and passes it to ToastManager, which puts it at
 * the front of a stack and moves the older ones along. When the fade in ends, beginDie starts the
 * countdown that update runs down; its end calls onDie, which leads back to the manager for the
 * fade out and removal. Attribute changes and join items enter through stacks of their own.
 */
#include "ui/framework/dialogs/toast.h"

#include "assets/audio_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "ui/framework/dialogs/attr_change.h"
#include "ui/framework/dialogs/transform_util.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

#include <algorithm>

namespace ui {

ToastData ToastData::ToastShort(std::string content) {
    return {std::move(content), TestParam::values().toast_stay_short};
}
ToastData ToastData::ToastMedium(std::string content) {
    return {std::move(content), TestParam::values().toast_stay_m};
}
ToastData ToastData::ToastLong(std::string content) {
    return {std::move(content), TestParam::values().toast_stay_long};
}

// ---- the toast screen ----

void ToastTemplate::InitData(const ToastData& data) {
    // The panel manager hands the text over before the toast starts (the stack needs its height
    // at once), so the toast binds its widgets here rather than when it starts.
    if (!m_bound) {
        // A second InitData must not bind again, as that would append the backgrounds to the list
        // twice.
        m_bound = true;
        if (engine::GameObject* root = bindObject("offset")) mRoot = &root->transform();
        mTextContent = bind<gui::UILabel>("offset/TextContent");
        for (const char* name : {"offset/Background0", "offset/Background1"})
            m_backgrounds.emplace_back(bind<gui::UIWidget>(name));
    }
    if (!mRoot || !mTextContent) {
        engine::Log::error(gameObject()->name() + ": a toast needs offset and TextContent");
        return;
    }
    mTextContent->setText(data.content);
    mLifeTime = data.duration;
    // Read after setText, since the new text decides the label's height. Text 40 high with a
    // margin of 20 gives 60, and the root is then raised by 30, so a centred toast extends upwards
    // from its origin.
    mHeight = static_cast<float>(mTextContent->height()) + margin;
    LayoutBackground();
    engine::Vec3 p = mRoot->localPosition();
    mRoot->setLocalPosition({p.x, mHeight / 2, p.z});
}

void ToastTemplate::start() {
    PanelBase::start();
    if (assets::AudioManager* audio = assets::AudioManager::existing()) audio->PlayAudio(kToastSound);
}

void ToastTemplate::LayoutBackground() {
    for (const engine::Ref<gui::UIWidget>& background : m_backgrounds)
        if (background) background->setHeight(static_cast<int>(mHeight));
}

void ToastTemplate::beginDie() {
    // The countdown starts here and not in InitData, so the fade in does not use up the stay time.
    mLifeTimeLeft = mLifeTime;
    m_lifeStartFrame = world().time().frameCount();
}

void ToastTemplate::update() {
    // The frame in which the countdown began is skipped, so its delta time is not taken off the
    // stay time.
    if (mLifeTimeLeft == kNotCounting || world().time().frameCount() == m_lifeStartFrame) return;
    mLifeTimeLeft -= world().time().deltaTime();
    if (mLifeTimeLeft > 0) return;
    mLifeTimeLeft = kNotCounting;  // the death callback fires once
    if (onDie) onDie(*this);
}

void ToastTemplate::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.value("margin", &ToastTemplate::margin);
}

// ---- the stack ----

void ToastManager::show(Stack& stack, engine::GameObject& item, std::function<void()> lifeStarts) {
    // Dead references go first; otherwise they would count towards the limit and be dereferenced
    // by the loop at the end.
    std::erase_if(stack.items, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    stack.items.insert(stack.items.begin(), engine::Ref<engine::GameObject>(&item));
    // New items enter at the front, so the back holds the oldest one. It is destroyed at once,
    // without a fade.
    while (static_cast<int>(stack.items.size()) > mMaxCount) {
        if (engine::GameObject* oldest = stack.items.back().get()) engine::destroy(oldest);
        stack.items.pop_back();
    }
    if (mToastRoot) item.transform().setParent(mToastRoot.get(), false);
    item.transform().setLocalPosition(stack.newest);
    item.transform().setLocalScale({1, 1, 1});

    // The item has to be transparent before the tween begins, or there would be nothing to fade
    // in.
    if (auto* rect = item.getComponent<gui::UIRect>()) rect->setAlpha(0);
    gui::TweenAlpha* fadeIn = gui::TweenAlpha::Begin(item, mFadeInDuration, 1.0f);
    engine::Ref<engine::GameObject> ref(&item);
    if (fadeIn) {
        // The item may be destroyed before the fade ends; ref is then null and no countdown is
        // started.
        fadeIn->onFinished.addOneShot([ref, lifeStarts] {
            if (ref) lifeStarts();
        });
    } else {
        lifeStarts();
    }

    // Each older item moves past the summed heights and gaps of the newer ones. With newest y 0,
    // gap 10 and heights 60 and 40 for the first two, the second item goes to y 70 and the third
    // to 120.
    float y = stack.newest.y;
    for (size_t k = 0; k + 1 < stack.items.size(); ++k) {
        y += stack.height(*stack.items[k]) + stack.gap;
        gui::TweenPosition::Begin(*stack.items[k + 1], mFadeInDuration, {0, y, 0});
    }
}

// The item stays in the stack while it fades, so it still counts towards the limit and can still
// be moved by show. After its removal the others keep their places until the next show.
void ToastManager::fadeOut(Stack& stack, engine::GameObject* item) {
    if (!item) return;
    gui::TweenAlpha* fade = gui::TweenAlpha::Begin(*item, mFadeOutDuration, 0.0f);
    engine::Ref<engine::GameObject> ref(item);
    // The manager is kept alive until the fade ends, even when the slot is cleared meanwhile.
    auto remove = [keep = keepAlive(), &stack, ref] {
        // Matched by reference and not by a remembered position, because the stack may have
        // changed during the fade.
        std::erase_if(stack.items,
                      [&](const engine::Ref<engine::GameObject>& r) { return !r || r == ref; });
        if (ref) engine::destroy(ref.get());
    };
    if (fade) {
        fade->onFinished.addOneShot(remove);
    } else {
        remove();
    }
}

void ToastManager::ShowToast(ToastTemplate* toast) {
    if (!toast) return;
    // An empty height function marks the first call, so the toast stack's gap and height are set
    // up once; the other two stacks set theirs on each show.
    if (!m_toasts.height) {
        m_toasts.gap = mToastDistance;
        m_toasts.height = [](engine::GameObject& go) {
            auto* t = go.getComponent<ToastTemplate>();
            return t ? t->getHeight() : 0.0f;
        };
    }
    toast->onDie = [](PanelBase& p) { ToastManager::Instance().DieToast(&p); };
    engine::Ref<ToastTemplate> ref(toast);
    show(m_toasts, *toast->gameObject(), [ref] {
        if (ref) ref->beginDie();
    });
}

void ToastManager::DieToast(PanelBase* toast) {
    if (toast) fadeOut(m_toasts, toast->gameObject());
}

void ToastManager::DieToastImmediate(PanelBase* toast) {
    if (!toast) return;
    engine::GameObject* go = toast->gameObject();
    // Leaves the stack before it is destroyed, so the list does not hold an object on its way out.
    std::erase_if(m_toasts.items,
                  [go](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == go; });
    engine::destroy(go);
}

std::vector<engine::GameObject*> ToastManager::live(const Stack& stack) {
    std::vector<engine::GameObject*> out;
    for (const auto& r : stack.items) {
        if (r) out.push_back(r.get());
    }
    return out;
}

std::vector<engine::GameObject*> ToastManager::toasts() const {
    return live(m_toasts);
}

void ToastManager::ShowAttrChange(AttrChangeCommon* item) {
    if (!item) return;
    // With a stack of its own, an attribute change does not push out toasts: the mMaxCount limit
    // applies to each stack separately.
    m_attrs.gap = mAttrComHeight;
    m_attrs.height = [](engine::GameObject& go) {
        auto* a = go.getComponent<AttrChangeCommon>();
        return a ? a->getHeight() : 0.0f;
    };
    item->onDie = [](engine::GameObject* go) { ToastManager::Instance().DieAttr(go); };
    engine::Ref<AttrChangeCommon> ref(item);
    show(m_attrs, *item->gameObject(), [ref] {
        if (ref) ref->beginDie();
    });
}

void ToastManager::ShowJoinAndResonate(JoinAndResonateCommon* item) {
    if (!item) return;
    m_joins.gap = mJoinComHeight;
    m_joins.height = [](engine::GameObject& go) {
        auto* j = go.getComponent<JoinAndResonateCommon>();
        return j ? j->getHeight() : 0.0f;
    };
    item->onDie = [](engine::GameObject* go) { ToastManager::Instance().DieJoin(go); };
    engine::Ref<JoinAndResonateCommon> ref(item);
    show(m_joins, *item->gameObject(), [ref] {
        if (ref) ref->beginDie();
    });
}

// ---- the panel manager's toast operation ----

engine::GameObject* PanelManager::ShowToast(const ToastData& data) {
    constexpr const char* kPath = "panels/ToastCommon";
    if (!engine::Templates::exists(kPath)) {
        engine::Log::error("cannot find toast prefab");
        return nullptr;
    }
    engine::GameObject* go =
        engine::Templates::instantiate(kPath, mAlertRoot ? mAlertRoot->gameObject() : nullptr);
    auto* toast = go ? go->getComponent<ToastTemplate>() : nullptr;
    if (!toast) {
        engine::Log::error("cannot find toast prefab (no ToastTemplate)");
        // The instance has not been handed to the manager yet, so it is removed here instead of
        // staying under the alert root.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    toast->SetDepth(toast_depth);
    toast->setBundle(nullptr);
    // Has to come before the manager's ShowToast, which reads the new toast's height to move the
    // older ones and may start the countdown from the duration set here.
    toast->InitData(data);
    ToastManager::Instance().ShowToast(toast);
    return go;
}

void registerToastComponents() {
    engine::ComponentTypes::add<ToastTemplate>("ToastTemplate");
}

}  // namespace ui
