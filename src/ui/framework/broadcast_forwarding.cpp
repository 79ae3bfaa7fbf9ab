// The panel manager's banner operations: each goes to the lane the chat feature installed.
#include "core/slots.h"
#include "ui/framework/layer_services.h"
#include "ui/framework/panel_manager.h"

namespace ui {

namespace {
// A function-local static is built at first use, so hooks can be installed even while other files'
// statics are still being initialised.
BroadcastLaneHooks& lanes() {
    static BroadcastLaneHooks installed;
    return installed;
}

// An empty slot turns the call into a no-op, so callers need not know whether a lane is installed.
// Any result of the slot is dropped.
template <typename Slot, typename... Args>
void forward(const Slot& slot, Args&&... args) {
    if (slot) slot(std::forward<Args>(args)...);
}
}  // namespace

// Replaces the whole set: a slot left empty in the argument becomes empty here and does not keep
// its earlier hook.
void PanelManager::setBroadcastLanes(BroadcastLaneHooks hooks) {
    lanes() = std::move(hooks);
}

void PanelManager::initBroadcastLanes(engine::Transform* alertRoot) {
    forward(lanes().init, alertRoot);
}

void PanelManager::ShowBroadcast(const std::string& text) {
    forward(lanes().showBroadcast, text);
}

void PanelManager::ShowSystemBroadcast(const std::string& text) {
    forward(lanes().showSystemBroadcast, text);
}

void PanelManager::ShowLoudSpeakerBroadcast(const module_chat::PBChatContent2& message) {
    forward(lanes().showLoudSpeakerBroadcast, message);
}

// Enable and disable share one slot and differ only in the flag, true here and false below; the
// key is passed on unchanged.
void PanelManager::setBroadcastEnable(const std::string& key) {
    forward(lanes().holdSystemLane, key, true);
}

void PanelManager::setBroadcastDisable(const std::string& key) {
    forward(lanes().holdSystemLane, key, false);
}

// The loudspeaker lane has its own slot, so holding it leaves the system lane's slot alone.
void PanelManager::setLoudSpeakerBroadcastEnable(const std::string& key) {
    forward(lanes().holdLoudSpeakerLane, key, true);
}

void PanelManager::setLoudSpeakerBroadcastDisable(const std::string& key) {
    forward(lanes().holdLoudSpeakerLane, key, false);
}

}  // namespace ui

// Back to its defaults with the rest of the layer (ui::services().reset()).
namespace {
// The constant exists to run the registration during static initialisation. A reset installs an
// empty set, after which banner calls do nothing until hooks are installed again.
[[maybe_unused]] const bool kFiledBroadcastForwarding0 = ui::services().onReset(
    "ui::PanelManager broadcast lanes", [] { ui::PanelManager::setBroadcastLanes({}); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// The getter returns the live struct, so the table sees the hooks as they are when it asks, not a
// copy from declaration time.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<ui::BroadcastLaneHooks>(
        "ui::BroadcastLaneHooks", []() -> const ui::BroadcastLaneHooks& { return ui::lanes(); })
        .slot("init", "features/chat", &ui::BroadcastLaneHooks::init)
        .slot("showBroadcast", "features/chat", &ui::BroadcastLaneHooks::showBroadcast)
        .slot("showSystemBroadcast", "features/chat", &ui::BroadcastLaneHooks::showSystemBroadcast)
        .slot("showLoudSpeakerBroadcast", "features/chat",
              &ui::BroadcastLaneHooks::showLoudSpeakerBroadcast)
        .slot("holdSystemLane", "features/chat", &ui::BroadcastLaneHooks::holdSystemLane)
        .slot("holdLoudSpeakerLane", "features/chat", &ui::BroadcastLaneHooks::holdLoudSpeakerLane)
        .declare();
});
}  // namespace
