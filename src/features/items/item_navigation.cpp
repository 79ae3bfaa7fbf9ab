/*
 * Routes the item screens' jumps through one shared set of replaceable functions. The nav
 * shortcuts call whichever function is currently set; by default popups, panels and toasts go to
 * the panel manager, and feature entries are looked up by name in a table their owners fill. Both
 * the functions and the table are put back when the layer's services are reset.
 */
#include "features/items/item_navigation.h"

#include <map>

#include "core/call_if_set.h"
#include "engine/log.h"
#include "features/base/layer_services.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::items {

namespace {

// A function-local static is built on first use, so set() also works from other files' static
// initialisers, whatever their order.
std::map<std::string, ItemEntries::Entry>& entries() {
    static std::map<std::string, ItemEntries::Entry> table;
    return table;
}

ItemNavigation defaults() {
    ItemNavigation nav;
    nav.showPopup = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
    };
    nav.changePanel = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ChangePanel(path, std::move(bundle), true);
    };
    nav.showToast = [](const std::string& text, float seconds) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(text, seconds), 0);
    };
    // The name is looked up at call time, so an entry registered after these defaults were made is
    // still found.
    nav.enter = [](const std::string& name, core::BundlePtr bundle) {
        ItemEntries::run(name, std::move(bundle));
    };
    return nav;
}

}  // namespace

// Returns the shared object itself: replacing a function in it redirects later calls until
// resetItemNavigation().
ItemNavigation& itemNavigation() {
    static ItemNavigation nav = defaults();
    return nav;
}

void resetItemNavigation() { itemNavigation() = defaults(); }

void ItemEntries::set(const std::string& name, Entry entry) {
    // A second registration under the same name replaces the first.
    entries()[name] = std::move(entry);
}

bool ItemEntries::run(const std::string& name, core::BundlePtr bundle) {
    auto it = entries().find(name);
    // An entry registered with an empty function counts as missing, since calling it would throw.
    if (it == entries().end() || !it->second) {
        engine::Log::info(name + ": the module is not available");
        return false;
    }
    // The bundle may be null, which is navEnter()'s default, so entries must check it before
    // reading parameters.
    it->second(std::move(bundle));
    return true;
}

void ItemEntries::clear() { entries().clear(); }

void navShowPopup(const std::string& path, core::BundlePtr bundle) {
    core::callIfSet(itemNavigation().showPopup, path, std::move(bundle));
}
void navChangePanel(const std::string& path, core::BundlePtr bundle) {
    core::callIfSet(itemNavigation().changePanel, path, std::move(bundle));
}
void navToast(const std::string& text, float seconds) {
    core::callIfSet(itemNavigation().showToast, text, seconds);
}
void navEnter(const std::string& name, core::BundlePtr bundle) {
    core::callIfSet(itemNavigation().enter, name, std::move(bundle));
}

}  // namespace features::items

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists for its initialiser, which registers the reset at program start.
[[maybe_unused]] const bool kFiledItemNavigation0 = features::base::services().onReset(
    "features::ItemNavigation", [] { features::items::resetItemNavigation(); });
// After this reset no name is registered until set() is called again.
[[maybe_unused]] const bool kFiledItemNavigation1 = features::base::services().onReset(
    "features::ItemEntries", [] { features::items::ItemEntries::clear(); });
}  // namespace
