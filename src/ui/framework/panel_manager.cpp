/*
 * Keeps the open panels in one stack, with the scene's entry at index 0 and popups above it in
 * opening order. Opening pushes an entry, places it by its index and hands over the bundle; a
 * blurred popup then waits inactive for a screen capture, while others go straight to the showing
 * step. Closing by path, by object or all together runs through closeEntry, which removes the
 * entry before it tears the object down, so the object may outlive its entry while an exit
 * animation plays. InitSceneRoot has to run before a popup can open.
 */
#include "ui/framework/panel_manager.h"

#include "core/call_if_set.h"
#include "core/slots.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "script/tweeners.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/screen_shot.h"
#include "ui/framework/ui_config.h"

#include <optional>
#include <stdexcept>

namespace ui {

namespace {

// Lengths of the vertical and horizontal slides, added to the target's local position.
constexpr float kMoveV = 1136.0f;
constexpr float kMoveH = 640.0f;
constexpr double kDestroyDelay = 0.1;

// Where an exit move starts: the destination of a running position tween, else the position.
engine::Vec3 exitStart(engine::GameObject& target) {
    // A popup closed while still sliding in leaves from where it was heading. With a destination
    // of y 0 and a current y of 500, the exit starts at 0.
    if (auto* tween = script::TweenerBase::findExact<script::TweenerPosition>(target)) {
        if (tween->enabled()) return tween->to;
    }
    return target.transform().localPosition();
}

// The offset an enter move comes from and an exit move goes to, for the types that move.
std::optional<engine::Vec3> moveOffset(int type) {
    // One table serves both enums, since eEnterType and eExitType give top, bottom, left and right
    // the same values 3 to 6. Reordering either enum would send its panels the wrong way.
    switch (type) {
        case 3:
            return engine::Vec3{0, kMoveV, 0};
        case 4:
            return engine::Vec3{0, -kMoveV, 0};
        case 5:
            return engine::Vec3{-kMoveH, 0, 0};
        case 6:
            return engine::Vec3{kMoveH, 0, 0};
        default:
            return std::nullopt;
    }
}

// Keeps a leaving popup's box colliders from taking touches while its exit animation runs.
void disableColliders(engine::GameObject& go) {
    for (auto* collider : go.getComponentsInChildren<engine::BoxCollider>(true)) {
        collider->setEnabled(false);
    }
}

}  // namespace

// The scene's entry exists from the start, still empty, and is shared by mCurScene and index 0.
// Loops meant for popups alone therefore begin at 1.
PanelManager::PanelManager() : mCurScene(std::make_shared<PanelData>()) {
    mPanelDatas.push_back(mCurScene);
}

void PanelManager::InitSceneRoot(engine::Transform* sceneRoot, engine::Transform* popupRoot,
                                 engine::Transform* alertRoot) {
    if (inited()) throw std::logic_error("already inited");
    // All three roots are checked before any is stored, so a rejected call leaves the manager
    // unchanged.
    if (!sceneRoot || !popupRoot || !alertRoot) throw std::invalid_argument("parameter error");
    mSceneRoot = sceneRoot;
    mPopupRoot = popupRoot;
    mAlertRoot = alertRoot;
    // May be null; updateMultiTouch then does nothing.
    mUIConfig = sceneRoot->gameObject()->getComponentInParent<UIConfig>();
    ToastManager::Instance().Init(alertRoot);
    initBroadcastLanes(alertRoot);
}

// ---- opening ----

engine::GameObject* PanelManager::ShowPopup(const std::string& path, core::BundlePtr bundle) {
    if (path.empty()) return nullptr;
    if (!mPopupRoot) {
        engine::Log::error("ShowPopup '" + path + "': the panel manager is not inited");
        return nullptr;
    }
    // The new popup is made and checked before anything open is closed, so a broken template
    // leaves the screen as it was.
    if (!engine::Templates::exists(path)) {
        engine::Log::error("cannot find popup : " + path);
        return nullptr;
    }
    engine::GameObject* go = engine::Templates::instantiate(path, mPopupRoot->gameObject());
    if (!go) {
        engine::Log::error("cannot find popup : " + path);
        return nullptr;
    }
    auto* panel = go->getComponent<PanelBase>();
    if (!panel) {
        engine::Log::error("no PanelBase found in " + go->path() + " (" + path + ")");
        // No stack entry refers to this object yet, so nothing else here would ever remove it.
        engine::destroyNow(go);
        return nullptr;
    }
    // The new object is not in the stack yet, so this can only close an older popup of the same
    // path.
    ClosePopup(path);
    if (mCurPopup && m_curPopupPath == path && mCurPopup.get() != go) ClosePopup(mCurPopup.get());

    auto entry = std::make_shared<PanelData>();
    entry->SetData(path, panel);
    mPanelDatas.push_back(entry);
    // The index sets the place: the first popup above the scene has k = 1 and gets one delta of z
    // and the base depth plus one delta. layoutPopups uses the same formula, so the two must
    // change together.
    const int k = static_cast<int>(mPanelDatas.size()) - 1;
    mCurPopup = go;
    m_curPopupPath = path;

    engine::Transform& t = go->transform();
    t.setLocalScale({1, 1, 1});
    t.setLocalPosition({0, 0, popup_z_delta * static_cast<float>(k)});
    t.setLocalRotation(engine::Quat{});
    panel->SetDepth(popup_depth_base + popup_depth_delta * k);
    // Handed over last because it may open the init gate and run the screen's whole setup, which
    // then finds its entry, position and depth in place.
    panel->setBundle(std::move(bundle));

    if (panel->blurBackground()) {
        // Out of the capture until it arrives; the capture goes back to this very entry, even
        // when another popup has become the current one meanwhile.
        go->setActive(false);
        // Held weakly so that the wait does not keep a closed popup's entry alive; lock() then
        // gives null and blurCaptured returns.
        std::weak_ptr<PanelData> asked = entry;
        ScreenShot::Shot([asked](std::shared_ptr<engine::Texture2D> texture, engine::Rect uv) {
            PanelManager::Instance().blurCaptured(asked.lock(), std::move(texture), uv);
        });
    } else {
        showingStep(entry);
    }
    updateMultiTouch();
    notifyTop();
    return go;
}

void PanelManager::blurCaptured(const std::shared_ptr<PanelData>& entry,
                                std::shared_ptr<engine::Texture2D> texture, engine::Rect uv) {
    // The index is looked up again on arrival, since popups may have opened or closed during the
    // wait.
    auto indexOf = [this](const PanelData* data) -> int {
        for (size_t i = 0; i < mPanelDatas.size(); ++i) {
            if (mPanelDatas[i].get() == data) return static_cast<int>(i);
        }
        return -1;
    };
    const int at = entry ? indexOf(entry.get()) : -1;
    engine::GameObject* go = entry ? entry->gameObject() : nullptr;
    if (at < 0 || !go) return;  // closed before its capture arrived
    int start = 0;
    if (!mShotHiddenPopups.empty()) {
        // Entries the previous blurred popup already hid are skipped. If that list holds indexes 0
        // and 1, start becomes 2, and a popup at 3 hides only entry 2. An entry that has left the
        // stack counts as -1 and adds nothing.
        for (const auto& hidden : mShotHiddenPopups.back()) {
            auto data = hidden.lock();
            start = std::max(start, (data ? indexOf(data.get()) : -1) + 1);
        }
    }
    std::vector<std::weak_ptr<PanelData>> list;
    if (ScreenShot::Shotable()) {
        for (int i = start; i < at; ++i) {
            engine::GameObject* below = mPanelDatas[static_cast<size_t>(i)]->gameObject();
            if (!below) continue;
            hideRequest(below);
            list.push_back(mPanelDatas[static_cast<size_t>(i)]);
        }
    }
    mShotHiddenPopups.push_back(std::move(list));
    go->setActive(true);
    // closeEntry finds the capture under this same key to destroy it. It is stored before the next
    // step moves the texture away.
    entry->SetExternParam("texture", texture);
    if (PanelBase* panel = entry->panelBase()) panel->setBlurImage(std::move(texture), uv);
    showingStep(entry);
}

void PanelManager::restoreBlurHidden() {
    const PanelData* top = mPanelDatas.empty() ? nullptr : mPanelDatas.back().get();
    // Takes lists off from the newest until one holds the entry now on top, shows that list's
    // members and stops; lists without it are dropped. If popup A hid the scene, closing A makes
    // the scene the top, and its list brings the scene back.
    while (!mShotHiddenPopups.empty()) {
        std::vector<std::weak_ptr<PanelData>> list = std::move(mShotHiddenPopups.back());
        mShotHiddenPopups.pop_back();
        bool holdsTop = false;
        for (const auto& hidden : list) holdsTop = holdsTop || hidden.lock().get() == top;
        if (!holdsTop) continue;
        for (const auto& hidden : list) {
            auto data = hidden.lock();
            if (engine::GameObject* go = data ? data->gameObject() : nullptr) showRequest(go);
        }
        return;
    }
}

void PanelManager::showingStep(const std::shared_ptr<PanelData>& entry) {
    PanelBase* panel = entry->panelBase();
    if (!panel) return;
    // The animation begins first, then a full-screen popup hides what lies below, and the message
    // goes out last, for direct and captured popups alike.
    enterAnimation(*panel);
    applyHudRule();
    if (engine::GameObject* go = entry->gameObject()) {
        engine::deliver(*go, engine::Message::named("Initialize"));
    }
}

void PanelManager::enterAnimation(PanelBase& panel) {
    engine::GameObject* target = panel.enterAndExitTarget();
    const TestParamValues& times = TestParam::values();
    const auto type = static_cast<int>(panel.enterType());
    if (panel.enterType() == eEnterType::FadeIn) {
        // The fade needs a UIPanel on the target itself; without one the popup simply appears.
        // Alpha is set to 0 first so that the tween climbs from there.
        if (auto* ownPanel = target->getComponent<gui::UIPanel>()) {
            ownPanel->setAlpha(0);
            gui::TweenAlpha::Begin(*target, times.fade_in_scene, 1.0f);
        }
        return;
    }
    script::TweenerBase* tween = nullptr;
    if (panel.enterType() == eEnterType::ScaleIn) {
        target->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        tween = script::TweenerScale::To(*target, times.enter_scene, {1, 1, 1});
        // BackOut runs a little past full size before it settles at 1.
        if (tween) tween->setEase(script::Easing::Ease::BackOut);
    } else if (auto offset = moveOffset(type)) {
        // The template's own position is the end of the slide: with x at 20, FromLeft starts at 20
        // - 640 = -620 and comes back to 20.
        const engine::Vec3 home = target->transform().localPosition();
        tween = script::TweenerPosition::From(*target, times.enter_scene, home + *offset);
        if (tween && tween->enabled()) {
            target->transform().setLocalPosition(home + *offset);  // placed at once, not next frame
            tween->setEase(script::Easing::Ease::CubicOut);
        }
    }
    // Callbacks already on the tween would otherwise run when this enter move ends.
    if (tween) tween->onFinish().clear();
}

// ---- closing ----

void PanelManager::ClosePopup(const std::string& path) {
    if (path.empty()) return;
    // Searches from the top and stops before index 0, so the scene cannot be closed by its path.
    // With three entries it looks at 2, then 1, and closes only the first match.
    for (size_t i = mPanelDatas.size(); i-- > 1;) {
        if (mPanelDatas[i] && mPanelDatas[i]->path() == path) {
            closeEntry(i);
            return;
        }
    }
}

void PanelManager::ClosePopup(engine::GameObject* popup) {
    if (!popup) return;
    for (size_t i = 1; i < mPanelDatas.size(); ++i) {
        if (mPanelDatas[i] && mPanelDatas[i]->gameObject() == popup) {
            closeEntry(i);
            break;
        }
    }
    // Runs even when no entry matched; closing by path does not do this.
    gui::UIDrawCall::releaseInactive();
    engine::Resources::unloadUnusedAssets();
}

void PanelManager::CloseAllPopups() {
    while (mPanelDatas.size() > 1) closeEntry(mPanelDatas.size() - 1);
}

void PanelManager::closeEntry(size_t index) {
    // This copy keeps the entry alive after the erase, for the steps that still read it.
    std::shared_ptr<PanelData> entry = mPanelDatas[index];
    mPanelDatas.erase(mPanelDatas.begin() + static_cast<std::ptrdiff_t>(index));
    // The entry is already out of the stack, so a closing full-screen popup no longer counts when
    // the panels below and the HUD are brought back.
    restoreHud();
    engine::GameObject* go = entry ? entry->gameObject() : nullptr;
    if (!go) return;
    const bool wasCurrent = go == mCurPopup.get();
    PanelBase* panel = entry->panelBase();
    // Read before teardown, which hands control to the screen through its messages and PreDestroy.
    const bool blurred = panel && panel->blurBackground();
    // The capture behind a blurred popup outlives the popup's fade-out by a little.
    if (auto capture = entry->GetExternParam<std::shared_ptr<engine::Texture2D>>("texture"))
        engine::destroy(capture.get(), 1.0);
    teardown(go, panel ? panel->exitType() : eExitType::None);
    if (!wasCurrent) {
        // Entries above the closed one have moved down an index, for example from 3 to 2, and need
        // new positions and depths. Closing the top moves nobody.
        layoutPopups();
    } else if (mPanelDatas.empty()) {
        mCurPopup = nullptr;
        m_curPopupPath.clear();
        mShotHiddenPopups.clear();
    } else {
        // The new back of the stack becomes current; once the last popup has closed, that is the
        // scene's entry.
        mCurPopup = mPanelDatas.back()->gameObject();
        m_curPopupPath = mPanelDatas.back()->path();
        if (blurred) restoreBlurHidden();
    }
    updateMultiTouch();
    notifyTop();
}

void PanelManager::teardown(engine::GameObject* go, eExitType exitType) {
    if (!go || go->isDestroyed()) return;
    // Sent while the screen still has its subscriptions, which PreDestroy ends.
    engine::broadcast(*go, engine::Message::readyToDestroy());
    auto* panel = go->getComponent<PanelBase>();
    if (panel) panel->PreDestroy();
    const TestParamValues& times = TestParam::values();
    // The object may be destroyed elsewhere before the tween finishes, so the callbacks hold a Ref
    // and test it instead of keeping a bare pointer.
    engine::Ref<engine::GameObject> ref(go);

    // An inactive popup skips the fade and falls through to the plain destroy at the end, so its
    // removal does not depend on an animation on an inactive object.
    if (exitType == eExitType::FadeOut && go->activeInHierarchy()) {
        disableColliders(*go);
        for (auto* sub : go->getComponentsInChildren<gui::UIPanel>(true)) {
            auto* tween = gui::TweenAlpha::Begin(*sub->gameObject(), times.fade_out_scene, 0.0f);
            // Every panel under the popup fades, but only the root's tween may schedule the
            // destroy, so it is scheduled once.
            if (sub->gameObject() != go || !tween) continue;
            tween->onFinished.addOneShot([ref] {
                if (ref) engine::destroy(ref.get(), kDestroyDelay);
            });
        }
        // Without a panel on the root no tween above carries the destroy, so it is done here.
        if (!go->getComponent<gui::UIPanel>()) engine::destroy(go);
        return;
    }
    script::TweenerBase* tween = nullptr;
    engine::GameObject* target = panel ? panel->enterAndExitTarget() : go;
    if (go->activeInHierarchy() && exitType != eExitType::None) {
        const auto type = static_cast<int>(exitType);
        if (exitType == eExitType::ScaleOut) {
            tween = script::TweenerScale::To(*target, times.exit_scene, {0.001f, 0.001f, 0.001f});
            if (tween) tween->setEase(script::Easing::Ease::BackIn);
        } else if (auto offset = moveOffset(type)) {
            const engine::Vec3 start = exitStart(*target);
            // Set before the tween is made so that it runs from this point: ToBottom from y 0 ends
            // at -1136.
            target->transform().setLocalPosition(start);
            tween = script::TweenerPosition::To(*target, times.exit_scene, start + *offset);
            if (tween) tween->setEase(script::Easing::Ease::CubicIn);
        }
    }
    // Without a running tween no finish callback would come, so the object goes now. This covers
    // exit type None, inactive popups and tweens that did not start.
    if (!tween || !tween->enabled()) {
        engine::destroy(go);
        return;
    }
    disableColliders(*go);
    // Cleared so that the destroy is the only thing that runs at the end.
    tween->onFinish().clear();
    tween->onFinish().push_back([ref](script::TweenerBase&) {
        if (ref) engine::destroy(ref.get(), kDestroyDelay);
    });
}

void PanelManager::layoutPopups() {
    for (size_t k = 1; k < mPanelDatas.size(); ++k) {
        PanelData* entry = mPanelDatas[k].get();
        engine::GameObject* go = entry ? entry->gameObject() : nullptr;
        // An entry whose object is gone is skipped but keeps its index, so those above it do not
        // move down.
        if (!go) continue;
        go->transform().setLocalPosition({0, 0, popup_z_delta * static_cast<float>(k)});
        if (PanelBase* panel = entry->panelBase()) {
            panel->SetDepth(popup_depth_base + popup_depth_delta * static_cast<int>(k));
        }
    }
}

// ---- the HUD and full-screen popups ----

void PanelManager::applyHudRule() {
    if (mPanelDatas.empty()) return;
    PanelBase* top = mPanelDatas.back() ? mPanelDatas.back()->panelBase() : nullptr;
    if (!top || top->GetStyle() != PopupStyle::FullScreen) return;
    core::callIfSet(m_hooks.hudSetAllState, false);
    // The condition i + 1 < size leaves out the top entry itself. Panels below are hidden by
    // scale, not switched off, so the hide counts are not touched.
    for (size_t i = 0; i + 1 < mPanelDatas.size(); ++i) {
        if (PanelBase* below = mPanelDatas[i] ? mPanelDatas[i]->panelBase() : nullptr) {
            below->SetPanelVisiableByScale(false);
        }
    }
}

void PanelManager::restoreHud() {
    bool fullScreen = false;
    // Walks down from the top, showing panels up to and including the first full-screen one. With
    // a scene, full-screen A and normal B, both B and A return to scale one, while the scene is
    // left as it was and the HUD is not switched on.
    for (size_t i = mPanelDatas.size(); i-- > 0;) {
        PanelBase* panel = mPanelDatas[i] ? mPanelDatas[i]->panelBase() : nullptr;
        if (!panel) continue;
        panel->SetPanelVisiableByScale(true);
        if (panel->GetStyle() == PopupStyle::FullScreen) {
            fullScreen = true;
            break;
        }
    }
    if (!fullScreen && m_hooks.hudSetAllState) m_hooks.hudSetAllState(true);
}

// ---- visibility and hide counts ----

void PanelManager::hideRequest(engine::GameObject* go) {
    // Requests are counted per object. The first stores 0, switches the object off and makes it 1;
    // a second makes it 2, so two showRequest calls are needed before it appears again.
    auto [it, fresh] = mActiveCount.try_emplace(go->instanceId(), 0);
    if (fresh) go->setActive(false);
    ++it->second;
}

void PanelManager::showRequest(engine::GameObject* go) {
    auto it = mActiveCount.find(go->instanceId());
    // With no hide on record, a show request just activates the object.
    if (it == mActiveCount.end()) {
        go->setActive(true);
        return;
    }
    if (--it->second <= 0) {
        mActiveCount.erase(it);
        go->setActive(true);
    }
}

int PanelManager::hideCount(const engine::GameObject* go) const {
    auto it = go ? mActiveCount.find(go->instanceId()) : mActiveCount.end();
    return it == mActiveCount.end() ? 0 : it->second;
}

void PanelManager::PanelVisible(bool visible) {
    // Switches the scene directly, outside the hide counts.
    if (engine::GameObject* go = mCurScene->gameObject()) go->setActive(visible);
}

void PanelManager::PopupVisible(const std::string& popupPath, bool visible) {
    // The search begins at index 0, so the scene's path matches too, and only the first match from
    // the bottom is changed.
    for (const auto& entry : mPanelDatas) {
        if (!entry || entry->path() != popupPath) continue;
        if (engine::GameObject* go = entry->gameObject()) {
            visible ? showRequest(go) : hideRequest(go);
        }
        break;
    }
    updateMultiTouch();
}

void PanelManager::HideAllPopups() {
    // Adds one hide to each popup, including those already hidden, and leaves the scene alone.
    for (size_t i = 1; i < mPanelDatas.size(); ++i) {
        if (engine::GameObject* go = mPanelDatas[i] ? mPanelDatas[i]->gameObject() : nullptr) {
            hideRequest(go);
        }
    }
    updateMultiTouch();
}

void PanelManager::ShowAllHidenPopups() {
    // Takes back one hide per popup: one also hidden through PopupVisible goes from 2 to 1 and
    // stays hidden.
    for (size_t i = 1; i < mPanelDatas.size(); ++i) {
        if (engine::GameObject* go = mPanelDatas[i] ? mPanelDatas[i]->gameObject() : nullptr) {
            showRequest(go);
        }
    }
    updateMultiTouch();
}

// ---- queries ----

PanelBase* PanelManager::CheckPanelBase(const std::string& path) const {
    for (const auto& entry : mPanelDatas) {
        // A matching entry whose component is gone also gives null, so null does not prove that
        // the path is absent.
        if (entry && entry->path() == path) return entry->panelBase();
    }
    return nullptr;
}

std::vector<std::string> PanelManager::GetAllPanelPaths() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < mPanelDatas.size(); ++i) {
        const auto& entry = mPanelDatas[i];
        if (!entry) {
            engine::Log::error("PanelData is null at index : " + std::to_string(i));
            continue;
        }
        // Leaves out entries without a live object or a path, such as the scene's entry before a
        // scene is set.
        if (entry->gameObject() && !entry->path().empty()) out.push_back(entry->path());
    }
    return out;
}

namespace {
std::string nameOf(engine::GameObject* go) {
    if (!go) return {};
    // The screen's type name wins; the object's name serves only objects without a PanelBase.
    if (auto* panel = go->getComponent<PanelBase>()) return panel->typeName();
    return go->name();
}
}  // namespace

std::string PanelManager::GetCurrentSceneName() const {
    return nameOf(mCurScene->gameObject());
}
std::string PanelManager::GetCurrentPopupName() const {
    return nameOf(mCurPopup.get());
}

void PanelManager::ChangePanelState(const std::string& path, const std::string& key,
                                    const std::string& value) {
    for (const auto& entry : mPanelDatas) {
        if (!entry) {
            engine::Log::error("ChangePanelState error.");
            continue;
        }
        if (entry->path() != path) continue;
        // The value is stored wherever the entry sits, but the listener hears of it only when that
        // entry is on top.
        entry->SetExternParam(key, value);
        if (entry == mPanelDatas.back() && mChangePanelCallback) mChangePanelCallback(*entry);
        return;
    }
}

// ---- input and listeners ----

void PanelManager::updateMultiTouch() {
    if (!mUIConfig) return;
    bool allow = false;
    // While an alert is open, multi-touch stays off whatever the panels ask for.
    if (!mCurAlert) {
        bool found = false;
        // The topmost entry whose object is live governs input.
        for (size_t i = mPanelDatas.size(); i-- > 0;) {
            const auto& entry = mPanelDatas[i];
            engine::GameObject* go = entry ? entry->gameObject() : nullptr;
            // Hidden popups are passed over, including one still waiting for its capture, so the
            // next live entry below decides.
            if (!go || !go->activeInHierarchy()) continue;
            PanelBase* panel = entry->panelBase();
            allow = panel && panel->useMultiTouch;
            found = true;
            break;
        }
        if (!found) {
            PanelBase* scene = mCurScene->panelBase();
            allow = mCurScene->gameObject() && scene && scene->useMultiTouch;
        }
    }
    // Compared first so that the log shows changes only; the setting itself is written each time.
    if (allow != gui::UICamera::allowMultiTouch()) {
        // A screen's touch mode changing is routine: shown at debug level.
        engine::Log::debug(std::string("*** MultiTouch ") + (allow ? "Enabled" : "Disabled") +
                           " ***");
    }
    gui::UICamera::setAllowMultiTouch(allow);
}

void PanelManager::notifyTop() {
    // The listener receives the entry now on top, which after a close is the one uncovered.
    if (!mPanelDatas.empty() && mChangePanelCallback && mPanelDatas.back()) {
        mChangePanelCallback(*mPanelDatas.back());
    }
}

}  // namespace ui

// The slots of this file's struct, each with the module that installs it.
namespace {
// The variable exists only so that its initializer runs. The hooks are passed as a function, so
// this expression does not itself ask for the manager.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<ui::PanelManagerHooks>(
        "ui::PanelManagerHooks",
        []() -> const ui::PanelManagerHooks& { return ui::PanelManager::Instance().hooks(); })
        .slot("hudSetAllState", "features/home", &ui::PanelManagerHooks::hudSetAllState)
        .declare();
});
}  // namespace
