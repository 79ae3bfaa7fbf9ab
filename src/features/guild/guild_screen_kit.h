// Small helpers every guild screen uses: the panel manager, short toasts, confirmations that do
// not queue twice, guarded label and object writes, and finding a row's parts by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/callback.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "engine/transform.h"
#include "gui/label.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::guild::guild_kit {

inline ui::PanelManager& panels() { return ui::PanelManager::Instance(); }

void toast(const std::string& text);

using ui::findChild;
using ui::findChildComponent;
using ui::setShown;
using ui::setText;

// Scale one (shown) or zero (hidden, still active), as rows and dots are hidden.
inline void setShownByScale(engine::GameObject* go, bool shown) {
    if (go) go->transform().setLocalScale(shown ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
}

// The player's own role id.
int32_t myRoleId();
// Whether the player's guild record names a guild.
bool inGuild();
// The player's position in the player's own guild record (0 without one).
int myGuildRecordPosition();

// The quality colour of a face's hero, or none when no hero has that id.
std::optional<engine::Color> faceColor(int faceId);

// A confirmation with the common title; a second tap while it is up drops the second alert.
std::shared_ptr<ui::AlertData> alert(const std::string& content, bool cancel);

template <typename F>
std::shared_ptr<core::CallBackDelegateBase> action(F fn) {
    return std::make_shared<core::CallBackDelegate<int>>([fn](int) { fn(); }, 0);
}

inline void childText(engine::GameObject* root, const char* path, const std::string& text) {
    ui::setText(ui::findChildComponent<gui::UILabel>(root, path), text);
}
// Puts `next` (a sibling of `prev`) so that its left edge meets `prev`'s right edge, keeping its
// own height, or taking `prev`'s with `sameHeight`: labels that read as one line.
void placeAfter(const gui::UILabel& prev, gui::UILabel& next, bool sameHeight);
// A number as one "txt_vip_{0}" sprite a decimal digit, most significant first, on the group's
// sprites D0, D1, D2; the digits it does not need are hidden.
void showDigitSprites(engine::GameObject* group, int value);
// Runs `fn` on a click of the descendant at `path` while `subs` lives.
void onChildClick(engine::GameObject* root, const char* path, engine::Subscriptions& subs,
                  std::function<void()> fn);

}  // namespace features::guild::guild_kit
