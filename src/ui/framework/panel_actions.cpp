// The panel manager's timed actions: the delayed forms of its operations and the pass that runs
// them when due.
#include "ui/framework/panel_actions.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/safe_call.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace ui {

// Common end of the delayed calls below: each fills in an action and passes it here, and Update
// later hands it to runAction. The action is stamped with the current clock so that Update can
// tell which ones are new.
void PanelManager::queueAction(PanelQueneData action, double delay, const engine::Object* owner) {
    action._id = -1;
    action._delay = delay;
    action._createdTime = mCurTime;
    if (owner) {
        action.owner = const_cast<engine::Object*>(owner);
        // Remembers that an owner was given. Once the owner is destroyed its reference reads as
        // null, just like an action that never had one, and only this flag tells the two apart.
        action.hadOwner = true;
    }
    mQueneActions.push_back(std::move(action));
}

namespace {
PanelQueneData action(ActionType type) {
    PanelQueneData a;
    a._actionType = type;
    return a;
}
PanelQueneData targeted(ActionType type, engine::GameObject* target) {
    PanelQueneData a = action(type);
    a.target = target;
    // Keeps the same distinction for targets: a target that was given and has gone, against none
    // at all.
    a.hadTarget = target != nullptr;
    return a;
}
}  // namespace

// The forms with a delay only queue. The work is done by the overloads without one, which
// runAction calls when the time has come.
void PanelManager::ShowPopup(const std::string& path, core::BundlePtr bundle, double delay,
                             const engine::Object* owner) {
    PanelQueneData a = action(ActionType::ShowPopup);
    a._path = path;
    a._bundle = std::move(bundle);
    queueAction(std::move(a), delay, owner);
}

void PanelManager::ClosePopup(engine::GameObject* popup, double delay,
                              const engine::Object* owner) {
    queueAction(targeted(ActionType::ClosePopup, popup), delay, owner);
}

void PanelManager::ClosePopup(const std::string& path, double delay, const engine::Object* owner) {
    PanelQueneData a = action(ActionType::ClosePopupByPath);
    a._path = path;
    queueAction(std::move(a), delay, owner);
}

void PanelManager::CloseAllPopups(double delay, const engine::Object* owner) {
    queueAction(action(ActionType::CloseAllPopups), delay, owner);
}

void PanelManager::ShowToast(const ToastData& data, double delay, const engine::Object* owner) {
    PanelQueneData a = action(ActionType::ShowToast);
    // Takes a copy, so the caller's data may go away during the delay.
    a.toast = std::make_shared<ToastData>(data);
    queueAction(std::move(a), delay, owner);
}

void PanelManager::ShowBroadcast(const std::string& text, double delay,
                                 const engine::Object* owner) {
    PanelQueneData a = action(ActionType::ShowBroadcast);
    a._bundle = core::Bundle::create();
    // The text travels in the bundle under "broadcast", and runAction reads it back with the same
    // key, so the two must stay alike.
    a._bundle->setValue("broadcast", text);
    queueAction(std::move(a), delay, owner);
}

void PanelManager::ShowAlert(std::shared_ptr<AlertData> data, double delay,
                             const engine::Object* owner) {
    PanelQueneData a = action(ActionType::ShowAlert);
    // The alert data is shared, not copied, so changes the caller makes during the delay show in
    // the alert.
    a.alert = std::move(data);
    queueAction(std::move(a), delay, owner);
}

void PanelManager::CloseAlert(engine::GameObject* alert, double delay,
                              const engine::Object* owner) {
    queueAction(targeted(ActionType::CloseAlert, alert), delay, owner);
}

void PanelManager::PanelVisible(bool visible, double delay, const engine::Object* owner) {
    PanelQueneData a = action(ActionType::PanelVisible);
    a.visible = visible;
    queueAction(std::move(a), delay, owner);
}

void PanelManager::PopupVisible(const std::string& popupPath, bool visible, double delay,
                                const engine::Object* owner) {
    PanelQueneData a = action(ActionType::PopupVisible);
    a._path = popupPath;
    a.visible = visible;
    queueAction(std::move(a), delay, owner);
}

void PanelManager::HideAllPopups(double delay, const engine::Object* owner) {
    queueAction(action(ActionType::HideAllPopups), delay, owner);
}

void PanelManager::ShowAllHidenPopups(double delay, const engine::Object* owner) {
    queueAction(action(ActionType::ShowAllHidenPopups), delay, owner);
}

// Carries out one due action through the immediate operations. The action has already left the
// queue, so whatever these operations queue or clear does not affect it.
void PanelManager::runAction(const PanelQueneData& a) {
    if (a.hadOwner && !a.owner) return;  // its screen is gone
    switch (a._actionType) {
        case ActionType::ShowPopup:
            ShowPopup(a._path, a._bundle);
            break;
        case ActionType::ClosePopup:
            // A popup that is gone matches nothing; the release of unused assets still runs.
            ClosePopup(a.target.get());
            break;
        case ActionType::ClosePopupByPath:
            ClosePopup(a._path);
            break;
        case ActionType::CloseAllPopups:
            CloseAllPopups();
            break;
        case ActionType::ShowToast:
            // The pointer is tested because it is dereferenced here.
            if (a.toast) ShowToast(*a.toast);
            break;
        case ActionType::ShowAlert:
            ShowAlert(a.alert);
            break;
        case ActionType::CloseAlert:
            // Only the alert it was made for: once that one has gone, nothing closes.
            if (a.target) CloseAlert(a.target.get());
            break;
        case ActionType::PanelVisible:
            PanelVisible(a.visible);
            break;
        case ActionType::PopupVisible:
            PopupVisible(a._path, a.visible);
            break;
        case ActionType::HideAllPopups:
            HideAllPopups();
            break;
        case ActionType::ShowAllHidenPopups:
            ShowAllHidenPopups();
            break;
        case ActionType::CloseScreenDone:
            closeScreenDone();
            break;
        case ActionType::OpenScreenDone:
            openScreenDone();
            break;
        case ActionType::ChangePanel:
            ChangePanel(a._path, a._bundle);
            break;
        case ActionType::ShowBroadcast:
            // Actions from the delayed ShowBroadcast have a bundle; the text field serves an
            // action without one.
            ShowBroadcast(a._bundle ? a._bundle->getValue<std::string>("broadcast") : a.text);
            break;
    }
}

void PanelManager::Update(double delta) {
    // The manager may be cleared by an action; it stays alive until the pass ends.
    auto keep = keepAlive();
    // Goes by index and reads the size anew each time, because a running action may add to the
    // queue or empty it.
    size_t index = 0;
    while (index < mQueneActions.size()) {
        PanelQueneData& a = mQueneActions[index];
        // The stamp is tested first, so a new action is not ticked in the pass that shares its
        // time. With the clock at 10 and a delta of 0.1, an action queued at 10 is skipped in this
        // pass and first ticked in the next, at 10.1. This also keeps an action that queues
        // another one from looping within a single pass.
        if (a._createdTime == mCurTime || !a.tick(delta)) {
            ++index;
            continue;
        }
        // Moved out and erased before it runs, because the action may change the queue and leave
        // the reference dangling. The index stays put, since erasing entry 1 of three moves entry
        // 2 into its place.
        PanelQueneData due = std::move(a);
        mQueneActions.erase(mQueneActions.begin() + static_cast<std::ptrdiff_t>(index));
        engine::safeCall("panel action", [&] { runAction(due); });
    }
    // The clock moves only after the loop, so actions queued during the pass carry the time that
    // the test above skips.
    mCurTime += delta;
}

}  // namespace ui
