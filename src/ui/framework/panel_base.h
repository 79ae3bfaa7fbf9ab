// The base of every screen: scene panels, popups, alerts, toasts and banners. A screen gets its
// parameter bundle exactly once, builds itself only after both its start callback and the
// bundle (the init gate), then tells the panel manager it has started (the start gate). It
// answers the back key, shifts its panels' depths as a block, hides by scale, and carries the
// enter and exit animation its template chooses. `PageBase` is a page a screen switches on and
// off inside itself; `PanelData` is one entry of the panel manager's stack.
//
// The shape every screen follows, in the order the base runs it once both gates are open:
// `bindWidgets` (the template's widgets bound once by path with `bind<T>` into `Ref` members),
// `bindEvents` (clicks, presses and bus messages through `onClick`, `onPress` and `subscribe`,
// held in `m_subs` with the screen as owner, so they end with it), `initialize` (the bundle
// decoded, nothing drawn), then `refresh`, the one redraw from the caches that every later
// change ends in too; `refreshPanel` (new data for an open screen) ends in that same refresh.
#pragma once

#include "core/back_key_manager.h"
#include "core/bundle.h"
#include "core/layer_services.h"
#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/subscription.h"
#include "gui/texture_widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
}

namespace ui {

enum class PopupStyle : int32_t { FullScreen = 0, Normal = 1 };

// Names as the screens use them.
enum class eEnterType : int32_t {
    None = 0,
    FadeIn,
    ScaleIn,
    FromTop,
    FromBottom,
    FromLeft,
    FromRight
};
enum class eExitType : int32_t { None = 0, FadeOut, ScaleOut, ToTop, ToBottom, ToLeft, ToRight };

class PanelBase : public core::MonoBase, public core::IBackKeyHandler {
public:
    using PanelBaseDelegate = std::function<void(PanelBase&)>;

    // Told once when the start gate reaches zero (the panel manager sets it on scene panels).
    PanelBaseDelegate onStarted;
    bool handleBackKey = true;
    bool useMultiTouch = false;
    engine::Ref<engine::GameObject> _enterAndExitTarget;
    eEnterType _enterType = eEnterType::None;
    eExitType _exitType = eExitType::None;
    engine::Ref<gui::UITexture> _blurImage;
    PopupStyle mStyle = PopupStyle::Normal;

    // Stores the bundle (null counts as handed over) and counts the init gate down. A second
    // call throws "bundle has already been initialized" and keeps the first bundle.
    void setBundle(core::BundlePtr bundle);
    const core::BundlePtr& bundle() const { return _bundle; }
    bool bundleInited() const { return _bundleInited; }

    // Gate holds: each adds one while its gate is above zero; a gate at zero never moves again.
    void increaseInitCount();
    // True when this call opened the gate and ran initialize.
    bool decreaseInitCount();
    void increaseOnStartCount();
    // True when this call opened the gate and told onStarted.
    bool decreaseOnStartCount();
    int32_t initCount() const { return _initCount; }
    int32_t startCount() const { return _startCount; }

    // Screens decode their bundle here, once, after their widgets and events are bound; the
    // base calls refresh() right after, so initialize draws nothing itself.
    virtual void initialize(const core::BundlePtr& bundle);
    // New data for a screen that is already open; the base redraws.
    virtual void refreshPanel(const core::BundlePtr& bundle);
    // True when the press was handled; the base does not handle it.
    bool onBackKey() override;
    // Moves every UI panel under the root (inactive ones too) so that the root's panel ends at
    // `depth` and the others keep their offsets from it.
    virtual void SetDepth(int depth);
    // Clean-up before the manager destroys the object: leaves the back-key stack and the
    // message bus, and ends the screen's subscriptions.
    virtual void PreDestroy();
    // Local scale one or zero; the object stays active.
    virtual void SetPanelVisiableByScale(bool value);

    PopupStyle GetStyle() const { return mStyle; }
    // The object the enter and exit animations move: the template's target, else the root.
    engine::GameObject* enterAndExitTarget();
    eEnterType enterType() const { return _enterType; }
    eExitType exitType() const { return _exitType; }
    // True when the blur image exists and its object is active itself.
    bool blurBackground() const;
    // Shows the capture (its part `uv`) in the blur image over the canvas, through the blur
    // shader, fading from full colour to grey over a second. Nothing without a blur image.
    void setBlurImage(std::shared_ptr<engine::Texture2D> texture, engine::Rect uv);
    // The depth of the UI panel on the root object (0 without one).
    int rootDepth() const;
    // Every `bind` that found nothing, as "<T> at <path>", in the order they were asked.
    const std::vector<std::string>& bindMisses() const { return m_bindMisses; }
    // The template's name the screen was made from (the root's name without "(Clone)").
    std::string templateName();

    void start() override;
    static void describe(engine::Fields& f);
    // The component's named-message handlers stay visible beside the binding helpers of the
    // same names below.
    using core::MonoBase::onClick;
    using core::MonoBase::onPress;

protected:
    // Binds the template's widgets by path, once, before initialize.
    virtual void bindWidgets() {}
    // Subscribes the screen's clicks, presses and messages, once, after bindWidgets.
    virtual void bindEvents() {}
    // Draws the screen from the caches; the one place a screen redraws.
    virtual void refresh() {}

    // The component T on the descendant at `path` ("Offset/Label"; "" is the root), or null. A
    // miss logs "<template>: no <T> at <path>" once and is kept in bindMisses().
    template <typename T>
    T* bind(std::string_view path) {
        engine::GameObject* go = bindObject(path, core::typeName(typeid(T)));
        if (!go) return nullptr;
        T* component = go->template getComponent<T>();
        if (!component) bindMiss(core::typeName(typeid(T)), path);
        return component;
    }
    // The descendant object at `path`, or null with the miss logged and kept as for bind().
    engine::GameObject* bindObject(std::string_view path,
                                   std::string_view what = "engine::GameObject");

    // A click on the button (its onClicked) or on the object (its event listener) calls `fn`
    // while the screen lives; a null target binds nothing.
    void onClick(gui::UIButton* button, std::function<void()> fn);
    void onClick(engine::GameObject* go, std::function<void()> fn);
    // A press (true) and its release (false) on the object.
    void onPress(engine::GameObject* go, std::function<void(bool)> fn);
    // The local message `msgId` calls `fn` while the screen lives.
    void subscribe(int32_t msgId, std::function<void(int32_t, const core::BundlePtr&)> fn);

    // The screen's message handlers, timers and callbacks: reset in PreDestroy and on
    // destruction.
    engine::Subscriptions m_subs;

private:
    void bindMiss(std::string_view what, std::string_view path);

    std::vector<std::string> m_bindMisses;
    core::BundlePtr _bundle;
    bool _bundleInited = false;
    int32_t _initCount = 2;
    int32_t _startCount = 1;
    bool m_startedCallback = false;
};

class PageBase : public engine::Behaviour {
public:
    bool mInited = false;

    engine::Transform* Trans();
    // Scale one or zero; the first call with true activates the page and initializes it once.
    virtual void SetVisiable(bool flag);

protected:
    virtual void InitPage() = 0;

private:
    engine::Ref<engine::Transform> mTrans;
};

// One entry of the panel manager's stack.
class PanelData {
public:
    std::string mPath;
    engine::Ref<PanelBase> mPanelBase;
    engine::Ref<engine::GameObject> mGo;
    // Extern parameters other parts attach to the open panel; made on first use.
    core::BundlePtr bundle;

    const std::string& path() const { return mPath; }
    PanelBase* panelBase() const { return mPanelBase.get(); }
    engine::GameObject* gameObject() const { return mGo.get(); }

    // Path and component; the object becomes the component's root (kept when p is null).
    void SetData(const std::string& key, PanelBase* p);

    template <typename T>
    void SetExternParam(const std::string& key, T value) {
        if (!bundle) bundle = core::Bundle::create();
        bundle->setValue(key, std::move(value));
    }
    template <typename T>
    T GetExternParam(const std::string& key) const {
        if (!bundle) return T{};
        return bundle->getValue<T>(key);
    }
};

}  // namespace ui
