/*
 * Keeps a process-wide list of buttons for each group name and, on a click, checks the clicked
 * button and unchecks the others in its list. A button joins when it starts and leaves when it is
 * destroyed.
 */
#include "ui/widgets/ui_radio_button.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/game_object.h"
#include "ui/framework/layer_services.h"

namespace ui {

namespace {

using Group = std::vector<engine::Ref<UIRadioButton>>;

std::map<std::string, Group>& checkButtons() {
    static std::map<std::string, Group> groups;
    return groups;
}

// The group's live members; dead handles are dropped on the way.
Group& liveGroup(const std::string& name) {
    // Indexing creates an empty group for an unknown name, so even a size query may add an entry.
    Group& g = checkButtons()[name];
    std::erase_if(g, [](const engine::Ref<UIRadioButton>& r) { return !r; });
    return g;
}

}  // namespace

// Touches this button alone; exclusivity within the group comes from onClick.
void UIRadioButton::setIsChecked(bool checked) {
    _isChecked = checked;
    if (backgroundOn) backgroundOn->setActive(checked);
    if (backgroundOff) backgroundOff->setActive(!checked);
}

size_t UIRadioButton::groupSize(const std::string& name) {
    return liveGroup(name).size();
}

void UIRadioButton::resetGroups() {
    checkButtons().clear();
}

void UIRadioButton::start() {
    liveGroup(group).emplace_back(this);
    mJoined = true;
    // Applies the loaded state to both backgrounds, which may not match it yet.
    setIsChecked(_isChecked);
}

void UIRadioButton::onClick() {
    if (!mJoined) return;
    // A snapshot: a member may be destroyed by what it shows.
    const Group members = liveGroup(group);
    for (const auto& m : members) {
        // Checked again at each step, as an earlier step may have destroyed this member.
        if (m) m->setIsChecked(m.get() == this);
    }
}

void UIRadioButton::onDestroy() {
    if (!mJoined) return;
    auto it = checkButtons().find(group);
    // The group may be gone after resetGroups; find, unlike indexing, does not create it again.
    if (it == checkButtons().end()) return;
    std::erase_if(it->second,
                  [this](const engine::Ref<UIRadioButton>& r) { return !r || r.get() == this; });
}

void UIRadioButton::describe(engine::Fields& f) {
    f.value("group", &UIRadioButton::group)
        .ref("backgroundOn", &UIRadioButton::backgroundOn)
        .ref("backgroundOff", &UIRadioButton::backgroundOff)
        .value("_isChecked", &UIRadioButton::_isChecked);
}

}  // namespace ui

// Back to its defaults with the rest of the layer (ui::services().reset()).
namespace {
// The initialiser registers the reset during static initialisation; the value itself is not read.
[[maybe_unused]] const bool kFiledUiRadioButton0 =
    ui::services().onReset("ui::UIRadioButton groups", [] { ui::UIRadioButton::resetGroups(); });
}  // namespace
