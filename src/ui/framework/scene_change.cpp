// The panel manager's scene-panel change: the screen is covered, the scene panel swapped (all
// popups go with the old one; an alert stays), and the screen uncovered once the new panel has
// started. Steps are timed by the action list.
#include "assets/loading/res.h"
#include "assets/textures/texture_loader.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

#include <algorithm>

namespace ui {

namespace {
constexpr const char* kMaskKey = "panel_manager";
}

void PanelManager::ChangePanel(const std::string& panelPath, core::BundlePtr bundle,
                               bool isVisibleLoadingNotice) {
    changeSceneStart(panelPath, std::move(bundle), false, isVisibleLoadingNotice);
}

void PanelManager::ChangePanel(const std::string& panelPath, core::BundlePtr bundle, double delay,
                               const engine::Object* owner) {
    // Nothing is changed here; the request waits in the action list with its path and bundle until
    // the delay has passed.
    PanelQueneData a;
    a._actionType = ActionType::ChangePanel;
    a._path = panelPath;
    a._bundle = std::move(bundle);
    queueAction(std::move(a), delay, owner);
}

// Either swaps the panel within this call or queues the change behind a black cover. Before the
// scene root is set, the request is logged and dropped.
void PanelManager::changeSceneStart(const std::string& panelPath, core::BundlePtr bundle,
                                    bool immediate, bool isVisibleLoadingNotice) {
    engine::Log::debug("change scene start!!!!   sceneid : " + panelPath +
                      "   bundle = " + (bundle ? bundle->ToString() : std::string("null")));
    if (!mSceneRoot) {
        engine::Log::error("ChangePanel '" + panelPath + "': not inited");
        return;
    }
    engine::GameObject* scene = mCurScene->gameObject();
    if (scene && !scene->activeInHierarchy()) {
        engine::broadcast(*scene, engine::Message::readyToDestroy(), true);
        if (PanelBase* panel = mCurScene->panelBase()) panel->PreDestroy();
        engine::destroy(scene);
    }
    // With no scene panel to hide, or when asked for an immediate change, the swap happens without
    // a cover and the loading notice is not shown.
    if (!scene || immediate) {
        engine::Log::debug("run here fist scene !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!    ");
        changeAction(panelPath, std::move(bundle));
        return;
    }
    const TestParamValues& times = TestParam::values();
    // Only queued here; pendingStep takes it once the screen is covered, so the player does not
    // see the swap.
    mToChangeScenes.push_back({panelPath, std::move(bundle)});
    engine::deliver(*scene, engine::Message::named("OnReadyToActive", false));
    GameMasks::CloseScreen(kMaskKey, {0, 0, 0, 1}, times.mask_close_fade);
    if (isVisibleLoadingNotice) GameMasks::ShowLoading(kMaskKey);
    PanelQueneData done;
    done._actionType = ActionType::CloseScreenDone;
    // The wait covers the whole fade but is at least 0.3 s: a fade of 0.1 waits 0.3, a fade of 0.5
    // waits 0.5.
    queueAction(std::move(done), std::max<double>(times.mask_close_fade, 0.3));
}

// Shows the popup at once when no change is queued or starting. Otherwise it is kept back, because
// changeAction would remove it together with the old scene's popups.
void PanelManager::ShowPopupAfterChange(const std::string& path, core::BundlePtr bundle) {
    if (mToChangeScenes.empty() && !m_waitingForStart) {
        ShowPopup(path, std::move(bundle));
        return;
    }
    m_popupsAfterChange.push_back({path, std::move(bundle)});
}

void PanelManager::closeScreenDone() {
    // The swap comes first, so that the releases below run after the old panel has been given up.
    pendingStep();
    gui::UIDrawCall::releaseInactive();
    engine::Resources::unloadUnusedAssets();
    // The bundles of the old scene go too, but for the protected ones (no collector to run).
    assets::Res::UnloadAll();
}

// Takes queued changes in order until one builds a panel, then returns with the cover still up;
// that panel's onStarted calls this again. With a missing panel A and a good panel B queued, A is
// dropped, B is built, and B's start finds the queue empty and uncovers the screen. A change
// queued while B starts is made before the screen opens.
void PanelManager::pendingStep() {
    while (!mToChangeScenes.empty()) {
        PendingChange next = std::move(mToChangeScenes.front());
        mToChangeScenes.pop_front();
        if (changeAction(next.path, std::move(next.bundle))) return;
    }
    // A second cover-done while the new panel has not started yet leaves the cover up.
    if (m_waitingForStart) return;
    const TestParamValues& times = TestParam::values();
    GameMasks::OpenScreen(kMaskKey, times.mask_open_fade);
    GameMasks::EndLoading(kMaskKey, times.loading_close_fade, 0);
    PanelQueneData done;
    done._actionType = ActionType::OpenScreenDone;
    // Waits for the longer of the two fades plus 0.2 s: fades of 0.3 and 0.5 give 0.7.
    queueAction(std::move(done),
                std::max<double>(times.mask_open_fade, times.loading_close_fade) + 0.2);
}

void PanelManager::openScreenDone() {
    // A cleaner that has been set replaces the default one; they do not both run.
    if (m_clearUselessCache) {
        m_clearUselessCache();
    } else {
        assets::TextureLoader::ClearUselessCache();
    }
}

// Replaces the scene panel and returns true once the new one is built, though not yet started. The
// old panel goes even when the new path has no template; the result is then false and the scene
// slot keeps only the path.
bool PanelManager::changeAction(const std::string& path, core::BundlePtr bundle) {
    const bool exists = engine::Templates::exists(path);
    if (engine::GameObject* old = mCurScene->gameObject()) {
        engine::broadcast(*old, engine::Message::readyToDestroy());
        if (PanelBase* panel = mCurScene->panelBase()) panel->PreDestroy();
        engine::destroy(old);
    }
    mCurScenePath = path;
    m_waitingForStart = false;
    engine::GameObject* go =
        exists ? engine::Templates::instantiate(path, mSceneRoot->gameObject()) : nullptr;
    PanelBase* panel = go ? go->getComponent<PanelBase>() : nullptr;
    if (!panel) {
        engine::Log::error("ChangePanel: cannot find scene panel " + path);
        // The template exists but carries no PanelBase, so its object is removed again.
        if (go) engine::destroyNow(go);
        mCurScene->mPanelBase = nullptr;
        mCurScene->mGo = nullptr;
        mCurScene->mPath = path;
        return false;
    }
    mCurScene->SetData(path, panel);
    go->transform().setLocalScale({1, 1, 1});
    go->transform().setLocalPosition({0, 0, 0});
    panel->setBundle(std::move(bundle));
    m_waitingForStart = true;
    // Runs once, as it clears itself first. It captures nothing, so dropping the function it was
    // called from takes away nothing it still uses.
    panel->onStarted = [](PanelBase& started) {
        started.onStarted = nullptr;
        PanelManager& manager = PanelManager::Instance();
        manager.m_waitingForStart = false;
        manager.pendingStep();
        // pendingStep may have begun another change; the kept popups then wait for that panel's
        // start.
        if (!manager.mToChangeScenes.empty() || manager.m_waitingForStart) return;
        std::vector<PendingChange> popups;
        // The list is emptied before the loop, so a popup that asks for another one while being
        // shown cannot disturb the iteration.
        popups.swap(manager.m_popupsAfterChange);
        for (PendingChange& popup : popups) manager.ShowPopup(popup.path, std::move(popup.bundle));
    };
    panel->SetDepth(scene_depth);
    // Every popup goes with the old scene panel, without animation.
    for (size_t i = mPanelDatas.size(); i-- > 1;) {
        // Runs from the last entry down to index 1, so erasing does not shift entries still to be
        // visited, and entry 0 stays: four entries are visited as 3, 2, 1. The local pointer keeps
        // the entry alive after the erase.
        std::shared_ptr<PanelData> entry = mPanelDatas[i];
        mPanelDatas.erase(mPanelDatas.begin() + static_cast<std::ptrdiff_t>(i));
        if (PanelBase* popup = entry ? entry->panelBase() : nullptr) popup->PreDestroy();
        if (engine::GameObject* popupGo = entry ? entry->gameObject() : nullptr) {
            mActiveCount.erase(popupGo->instanceId());
            engine::destroy(popupGo);
        }
    }
    mCurPopup = nullptr;
    m_curPopupPath.clear();
    applyHudRule();
    // Delivered after the bundle is set and the old popups are off the list, so the panel
    // initializes against the new state.
    engine::deliver(*go, engine::Message::named("Initialize"));
    updateMultiTouch();
    notifyTop();
    return true;
}

}  // namespace ui
