// The one owner of everything on screen that is a panel: the scene layer with its one scene
// panel, the popup layer with a stack of popups over it, and the alert layer (alerts, toasts,
// banner lanes). It opens panels from templates by path, gives each its depth and z, animates
// popups in and out, hides the HUD under full-screen popups, keeps hide counts, decides whether
// the UI camera takes several touches, and tells one listener which panel is on top.
//
// Depths: scene 0; the popup at stack position k at 20 + 10k and z -10k; the alert at 1000 and
// z -220; toasts at 1020.
#pragma once

#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/object.h"
#include "ui/framework/layer_services.h"
#include "ui/framework/panel_actions.h"
#include "ui/framework/panel_base.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine {
class Texture2D;
}

namespace module_chat {
class PBChatContent2;
}

namespace ui {

class AlertData;
class ToastData;
class UIConfig;

// The depth names the screens use.
constexpr int32_t scene_depth = 0;
constexpr int32_t popup_depth_base = 20;
constexpr int32_t popup_depth_delta = 10;
constexpr float popup_z_delta = -10.0f;
constexpr int32_t alert_depth = 1000;
constexpr int32_t toast_depth = 1020;
constexpr float kAlertZ = -220.0f;

// What the panel manager reaches in modules above it; each slot is inert until installed.
struct PanelManagerHooks {
    // The HUD's bars and scene camera shown or hidden (the HUD's SetAllState).
    std::function<void(bool visible)> hudSetAllState;
};

// The three banner lanes (system, GM notices, loudspeaker) belong to the chat feature above;
// the panel manager owns none of their state and only forwards to them. Each slot is inert until
// the lanes are installed; the installation outlives panel managers.
struct BroadcastLaneHooks {
    std::function<void(engine::Transform* alertRoot)> init;
    std::function<void(const std::string& text)> showBroadcast;        // system lane
    std::function<void(const std::string& text)> showSystemBroadcast;  // GM lane
    std::function<void(const module_chat::PBChatContent2& message)> showLoudSpeakerBroadcast;
    // Adds (enable false) or lifts (enable true) a hold key of the system or loudspeaker lane.
    std::function<void(const std::string& key, bool enable)> holdSystemLane;
    std::function<void(const std::string& key, bool enable)> holdLoudSpeakerLane;
};

class PanelManager : public core::Singleton<PanelManager> {
public:
    using ChangePanelCallback = std::function<void(const PanelData&)>;

    PanelManager();

    void setHooks(PanelManagerHooks hooks) { m_hooks = std::move(hooks); }
    const PanelManagerHooks& hooks() const { return m_hooks; }
    static void setBroadcastLanes(BroadcastLaneHooks lanes);

    // ---- banner lanes (forwarded) ----
    void ShowBroadcast(const std::string& text);
    // After the delay, as a timed action carrying the text under "broadcast".
    void ShowBroadcast(const std::string& text, double delay, const engine::Object* owner = nullptr);
    void ShowSystemBroadcast(const std::string& text);
    void ShowLoudSpeakerBroadcast(const module_chat::PBChatContent2& message);
    void setBroadcastEnable(const std::string& key);
    void setBroadcastDisable(const std::string& key);
    void setSystemBroadcastEnable(const std::string& key) { setBroadcastEnable(key); }
    void setSystemBroadcastDisable(const std::string& key) { setBroadcastDisable(key); }
    void setLoudSpeakerBroadcastEnable(const std::string& key);
    void setLoudSpeakerBroadcastDisable(const std::string& key);

    // Throws "already inited" when all three roots are set, "parameter error" for a null root.
    void InitSceneRoot(engine::Transform* sceneRoot, engine::Transform* popupRoot,
                       engine::Transform* alertRoot);
    bool inited() const { return mSceneRoot && mPopupRoot && mAlertRoot; }
    engine::Transform* sceneRoot() const { return mSceneRoot.get(); }
    engine::Transform* popupRoot() const { return mPopupRoot.get(); }
    engine::Transform* alertRoot() const { return mAlertRoot.get(); }

    // Opens the template at `path` as the top popup with the bundle; its root object, or null.
    // A missing template or one without a PanelBase is refused with an error line; the stack and
    // the popup already open stay as they were.
    engine::GameObject* ShowPopup(const std::string& path, core::BundlePtr bundle = nullptr);
    engine::GameObject* showPopup(const std::string& path, core::BundlePtr bundle = nullptr) {
        return ShowPopup(path, std::move(bundle));
    }
    // The topmost popup opened from the path; nothing for an empty or unknown path.
    void ClosePopup(const std::string& path);
    // The popup with this root object; then inactive draw calls are released and unused assets
    // unloaded.
    void ClosePopup(engine::GameObject* popup);
    void closePopup(engine::GameObject* popup) { ClosePopup(popup); }
    void CloseAllPopups();

    void PanelVisible(bool visible);
    void PopupVisible(const std::string& popupPath, bool visible);
    void HideAllPopups();
    void ShowAllHidenPopups();

    PanelBase* CheckPanelBase(const std::string& path) const;
    std::vector<std::string> GetAllPanelPaths() const;
    const std::string& GetCurrentScenePath() const { return mCurScenePath; }
    std::string GetCurrentSceneName() const;
    std::string GetCurrentPopupName() const;
    engine::GameObject* currentPopup() const { return mCurPopup.get(); }
    const std::string& mCurPopupPath() const { return m_curPopupPath; }

    void SetChangePanelCallback(ChangePanelCallback callback) {
        mChangePanelCallback = std::move(callback);
    }
    void ChangePanelState(const std::string& path, const std::string& key,
                          const std::string& value);

    // ---- scene-panel changes ----
    // Replaces the scene panel behind the screen mask (with the loading cover unless asked
    // otherwise). The very first scene panel is shown at once; further requests while covered
    // follow in turn, and only the last stays. The screen uncovers once the new panel started.
    void ChangePanel(const std::string& panelPath, core::BundlePtr bundle = nullptr,
                     bool isVisibleLoadingNotice = true);
    void changeSceneStart(const std::string& panelPath, core::BundlePtr bundle, bool immediate,
                          bool isVisibleLoadingNotice);
    void ChangePanel(const std::string& panelPath, core::BundlePtr bundle, double delay,
                     const engine::Object* owner = nullptr);
    engine::GameObject* currentScene() const { return mCurScene->gameObject(); }
    size_t pendingChangeCount() const { return mToChangeScenes.size(); }
    // Opens the popup once the scene change under way has started its new panel (at once when
    // none is): a popup opened meanwhile would go with the old panel.
    void ShowPopupAfterChange(const std::string& path, core::BundlePtr bundle = nullptr);
    // Trims the picture cache after a change has uncovered the screen: the texture loader's
    // unless another trim is installed.
    void setClearUselessCache(std::function<void()> fn) { m_clearUselessCache = std::move(fn); }

    // ---- timed actions ----
    // The delayed forms: each queues its operation to run in the Update pass in which `delay`
    // seconds have run out, counting from the pass after the one that first sees it. `owner`,
    // when given, is the screen that asks: once it is destroyed the action is dropped.
    void ShowPopup(const std::string& path, core::BundlePtr bundle, double delay,
                   const engine::Object* owner = nullptr);
    void ClosePopup(engine::GameObject* popup, double delay, const engine::Object* owner = nullptr);
    void ClosePopup(const std::string& path, double delay, const engine::Object* owner = nullptr);
    void CloseAllPopups(double delay, const engine::Object* owner = nullptr);
    void ShowToast(const ToastData& data, double delay, const engine::Object* owner = nullptr);
    void ShowAlert(std::shared_ptr<AlertData> data, double delay,
                   const engine::Object* owner = nullptr);
    // Closes only the alert given (an alert closed meanwhile is not replaced by a later one).
    void CloseAlert(engine::GameObject* alert, double delay, const engine::Object* owner = nullptr);
    void PanelVisible(bool visible, double delay, const engine::Object* owner = nullptr);
    void PopupVisible(const std::string& popupPath, bool visible, double delay,
                      const engine::Object* owner = nullptr);
    void HideAllPopups(double delay, const engine::Object* owner = nullptr);
    void ShowAllHidenPopups(double delay, const engine::Object* owner = nullptr);
    // Queues an action as built (the scene change's own kinds).
    void queueAction(PanelQueneData action, double delay, const engine::Object* owner = nullptr);
    // The per-frame pass over the timed actions, with the frame's scaled delta.
    void Update(double delta);
    double currentTime() const { return mCurTime; }
    size_t queuedActionCount() const { return mQueneActions.size(); }

    // The stack: position 0 the scene entry, then the popups bottom to top.
    const std::vector<std::shared_ptr<PanelData>>& panelDatas() const { return mPanelDatas; }
    const std::shared_ptr<PanelData>& sceneEntry() const { return mCurScene; }
    int hideCount(const engine::GameObject* go) const;

    // Tears an object down (popups and alerts): "OnReadyToDestroy", PreDestroy, then the exit
    // animation or fade-out, or destruction at once.
    void teardown(engine::GameObject* go, eExitType exitType);
    // Shows the top entry's full-screen state: the HUD and the entries below hidden.
    void applyHudRule();
    // The UI camera's multi-touch permission from the stack.
    void updateMultiTouch();
    // A toast of the request on the alert layer, stacked by the toast manager; its object, or
    // null when the template is refused.
    engine::GameObject* ShowToast(const ToastData& data);
    engine::GameObject* showToast(const ToastData& data) { return ShowToast(data); }

    // ---- the alert layer ----
    // Shows the alert of the request; while one is showing, the request waits in the queue
    // (mode quene, or any request made while an alert's answer runs) or is dropped (mode none).
    // The alert's object, or null when it waits, is dropped or its template is refused.
    engine::GameObject* ShowAlert(std::shared_ptr<AlertData> data);
    engine::GameObject* showAlert(std::shared_ptr<AlertData> data) {
        return ShowAlert(std::move(data));
    }
    // Closes the alert showing when `alert` is that alert's object (an older alert's close
    // request is ignored), then shows the first queued request.
    void CloseAlert(engine::GameObject* alert);
    bool AlertExist() const { return static_cast<bool>(mCurAlert); }
    engine::GameObject* currentAlert() const { return mCurAlert.get(); }
    size_t alertQueueSize() const { return mAlertQuene.size(); }
    // Held while an alert runs the callbacks of an answer: requests made meanwhile are queued
    // whatever their mode, so a follow-up message is not lost.
    class AlertAnswerScope {
    public:
        AlertAnswerScope() : m_manager(PanelManager::sharedInstance()) {
            ++m_manager->m_alertAnswering;
        }
        ~AlertAnswerScope() { --m_manager->m_alertAnswering; }
        AlertAnswerScope(const AlertAnswerScope&) = delete;
        AlertAnswerScope& operator=(const AlertAnswerScope&) = delete;

    private:
        std::shared_ptr<PanelManager> m_manager;
    };

private:
    static void initBroadcastLanes(engine::Transform* alertRoot);
    void closeEntry(size_t index);
    void showingStep(const std::shared_ptr<PanelData>& entry);
    // The capture a blurred popup asked for has arrived: hides what lies below it and shows it.
    void blurCaptured(const std::shared_ptr<PanelData>& entry,
                      std::shared_ptr<engine::Texture2D> texture, engine::Rect uv);
    // Shows again the entries hidden for the blurred popup just closed.
    void restoreBlurHidden();
    void layoutPopups();
    void restoreHud();
    void notifyTop();
    void hideRequest(engine::GameObject* go);
    void showRequest(engine::GameObject* go);
    void enterAnimation(PanelBase& panel);

    PanelManagerHooks m_hooks;
    engine::Ref<engine::Transform> mSceneRoot, mPopupRoot, mAlertRoot;
    engine::Ref<UIConfig> mUIConfig;
    std::shared_ptr<PanelData> mCurScene;
    std::string mCurScenePath;
    std::vector<std::shared_ptr<PanelData>> mPanelDatas;
    engine::Ref<engine::GameObject> mCurPopup;
    std::string m_curPopupPath;
    engine::Ref<engine::GameObject> mCurAlert;
    std::deque<std::shared_ptr<AlertData>> mAlertQuene;  // the name other code uses
    int m_alertAnswering = 0;
    std::map<int32_t, int32_t> mActiveCount;
    // Per blurred popup, the entries hidden behind it (weak: a closed entry is simply gone).
    std::vector<std::vector<std::weak_ptr<PanelData>>> mShotHiddenPopups;
    ChangePanelCallback mChangePanelCallback;
    std::vector<PanelQueneData> mQueneActions;
    double mCurTime = 0;

    void runAction(const PanelQueneData& action);
    bool changeAction(const std::string& path, core::BundlePtr bundle);
    void pendingStep();
    void closeScreenDone();
    void openScreenDone();

    struct PendingChange {
        std::string path;
        core::BundlePtr bundle;
    };
    std::deque<PendingChange> mToChangeScenes;  // the name other code uses
    bool m_waitingForStart = false;
    std::vector<PendingChange> m_popupsAfterChange;
    std::function<void()> m_clearUselessCache;
};

}  // namespace ui
