// One timed panel action: a panel operation that the panel manager runs when its delay has run
// out, in its per-frame Update. An action never runs in the call that queued it.
#pragma once

#include "core/bundle.h"
#include "engine/object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace ui {

class AlertData;
class ToastData;

// Names and values as the callers and their bundles use them.
enum class ActionType : int32_t {
    ChangePanel = 0,
    ShowPopup = 1,
    ClosePopup = 2,
    ClosePopupByPath = 3,
    CloseAllPopups = 4,
    ShowToast = 5,
    ShowAlert = 6,
    CloseAlert = 7,
    ShowBroadcast = 8,
    PanelVisible = 9,
    PopupVisible = 10,
    HideAllPopups = 11,
    ShowAllHidenPopups = 12,
    CloseScreenDone = 13,
    OpenScreenDone = 14,
};

struct PanelQueneData {
    ActionType _actionType = ActionType::ChangePanel;
    int32_t _id = -1;
    std::string _path;
    core::BundlePtr _bundle;  // the caller's bundle, for the kinds that open a panel
    double _delay = 0;        // seconds left
    double _createdTime = 0;  // the manager's clock when queued

    // The arguments of the other kinds, typed.
    engine::Ref<engine::GameObject> target;  // ClosePopup, CloseAlert
    bool hadTarget = false;                  // a target was given (it may since have gone)
    std::shared_ptr<AlertData> alert;
    std::shared_ptr<ToastData> toast;
    std::string text;
    bool visible = false;
    // The screen that queued the action, when it said so: once it is destroyed the action is
    // dropped.
    engine::Ref<engine::Object> owner;
    bool hadOwner = false;

    // Counts the delay down; true when it has run out.
    bool tick(double delta) {
        _delay -= delta;
        return _delay <= 0;
    }
};

}  // namespace ui
