// What the two alert screens share: the late reveal, the answer that runs its callbacks and
// closes, a horizontal move and the request read from the bundle.
#pragma once

#include "core/bundle.h"
#include "core/callback.h"
#include "engine/routine.h"
#include "gui/panel.h"
#include "ui/framework/dialogs/alert_data.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui::alert_parts {

// Shows the visible part only once the first frame has been laid out, so an unplaced frame is
// never seen.
engine::Routine showAfterLayout(engine::Ref<gui::UIPanel> panel);
// The callbacks of one answer in order, missing ones skipped; alerts asked for meanwhile are
// queued. Then the alert closes.
void answerAndClose(engine::GameObject* alert,
                    std::initializer_list<core::CallBackDelegateBase*> callbacks);
// Sets the local x of t; nothing when it is null.
void moveX(engine::Transform* t, float x);
// The request under "alert", or null with one error line naming the screen.
std::shared_ptr<AlertData> requestOf(const core::BundlePtr& bundle, const std::string& screen);

}  // namespace ui::alert_parts
