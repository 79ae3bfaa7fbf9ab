/*
 * Shows the caller's current hero sort as checked radio buttons and, on closing, turns the checked
 * buttons back into a key and an order. Buttons and enum values are matched through the buttons'
 * object names, using one table in both directions. A press sets a dirty flag beside the radio
 * button's own checking; going back reads the buttons and calls the caller's delegates if that
 * flag is set, then closes the popup.
 */
#include "features/heroes/hero_sort_popup.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/heroes/bundle_enum.h"
#include "features/heroes/hero_sorter.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_radio_button.h"

namespace features::heroes {

namespace {

// The single source for both directions of the name match: idOf reads it from key to name,
// getButtonSortBy from name to key. A new sort button needs a row here whose text equals its
// object name exactly.
constexpr std::array<std::pair<std::string_view, app::hero_data::HeroSortType>, 7> kSortIds{{
    {"level", app::hero_data::HeroSortType::Level},
    {"attack", app::hero_data::HeroSortType::Attack},
    {"defence", app::hero_data::HeroSortType::Defence},
    {"hp", app::hero_data::HeroSortType::HP},
    {"upgrade", app::hero_data::HeroSortType::Upgrade},
    {"time", app::hero_data::HeroSortType::TimeGot},
    {"aptitude", app::hero_data::HeroSortType::Aptitude},
}};

// Gives an empty view for a key without a button, such as Default, Cost or Protect;
// getSortByButton takes that as no button.
std::string_view idOf(app::hero_data::HeroSortType type) {
    for (auto [id, t] : kSortIds)
        if (t == type) return id;
    return {};
}

const std::string& buttonId(const ui::UIRadioButton& button) { return button.gameObject()->name(); }

std::string nameOf(const ui::UIRadioButton* button) { return button ? buttonId(*button) : "null"; }

}  // namespace

void HeroSortPopup::bindEvents() {
    onClick(buttonBack.get(), [this] { onBack(*buttonBack); });
    // One dirty handler serves both groups, so changing just the order also counts as a change.
    for (const auto* buttons : {&sortByButtons, &sortOrderButtons}) {
        for (const auto& button : *buttons) {
            if (!button) continue;
            // Beside the radio button's own checking.
            engine::GameObject* go = button->gameObject();
            onClick(go, [this, go] { onDirty(*go); });
        }
    }
}

void HeroSortPopup::initialize(const core::BundlePtr& bundle) {
    engine::Log::debug("in hero sort popup, bundle : " + (bundle ? bundle->ToString() : std::string("null")));
    // Without a bundle the delegates stay empty and the choice stays at the member defaults, Level
    // and Decrease. The delegates are copied into the popup, so they can be called at closing
    // time.
    if (bundle) {
        if (auto cb = bundle->getValue<std::shared_ptr<HeroSortDelegate>>("on_sort")) onHeroSort = *cb;
        if (auto cb = bundle->getValue<std::shared_ptr<HeroSortedDelegate>>("on_sorted")) onHeroSorted = *cb;
        m_sortBy = bundleEnum(*bundle, "sort_by", app::hero_data::HeroSortType::Level);
        m_order = bundleEnum(*bundle, "sort_order", app::hero_data::HeroSortOrder::Decrease);
    }
    engine::Log::debug("sort by button : " + nameOf(getSortByButton(m_sortBy)) + "    sort by : " +
                       std::to_string(static_cast<int>(m_sortBy)));
    engine::Log::debug("sort order button : " + nameOf(getSortOrderButton(m_order)) +
                       "    sort order : " + std::to_string(static_cast<int>(m_order)));
}

void HeroSortPopup::refresh() {
    auto check = [](const std::vector<engine::Ref<ui::UIRadioButton>>& buttons,
                    ui::UIRadioButton* chosen) {
        // When no button matches the choice, chosen is null and every button in the group ends up
        // unchecked.
        for (const auto& button : buttons)
            if (button) button->setIsChecked(button.get() == chosen);
    };
    check(sortByButtons, getSortByButton(m_sortBy));
    check(sortOrderButtons, getSortOrderButton(m_order));
}

ui::UIRadioButton* HeroSortPopup::getSortByButton(app::hero_data::HeroSortType sortBy) const {
    const std::string_view id = idOf(sortBy);
    if (id.empty()) return nullptr;
    for (const auto& button : sortByButtons)
        if (button && buttonId(*button) == id) return button.get();
    return nullptr;
}

ui::UIRadioButton* HeroSortPopup::getSortOrderButton(app::hero_data::HeroSortOrder order) const {
    const std::string_view id = order == app::hero_data::HeroSortOrder::Decrease   ? "decrease"
                                : order == app::hero_data::HeroSortOrder::Increase ? "increase"
                                                                                   : "";
    if (id.empty()) return nullptr;
    for (const auto& button : sortOrderButtons)
        if (button && buttonId(*button) == id) return button.get();
    return nullptr;
}

// An object name outside the table gives Default, which the sorter orders by aptitude.
app::hero_data::HeroSortType HeroSortPopup::getButtonSortBy(const ui::UIRadioButton& button) {
    for (auto [id, type] : kSortIds)
        if (buttonId(button) == id) return type;
    return app::hero_data::HeroSortType::Default;
}

app::hero_data::HeroSortOrder HeroSortPopup::getButtonSortOrder(const ui::UIRadioButton& button) {
    return buttonId(button) == "increase" ? app::hero_data::HeroSortOrder::Increase
                                          : app::hero_data::HeroSortOrder::Decrease;
}

// Reads the choice from the buttons, not from m_sortBy and m_order, which still hold the opening
// values. With "attack" and "increase" checked, the delegates get Attack and Increase, then the
// package from the weakest attack up. With nothing checked the result is Default and Decrease.
void HeroSortPopup::dispatch() {
    app::hero_data::HeroSortType sortBy = app::hero_data::HeroSortType::Default;
    for (const auto& button : sortByButtons) {
        if (button && button->isChecked()) {
            sortBy = getButtonSortBy(*button);
            break;
        }
    }
    app::hero_data::HeroSortOrder order = app::hero_data::HeroSortOrder::Decrease;
    for (const auto& button : sortOrderButtons)
        if (button && button->isChecked()) order = getButtonSortOrder(*button);
    // The popup keeps no choice of its own: the caller remembers what its callback is given.
    if (onHeroSort) onHeroSort(sortBy, order);
    // The package is copied and sorted just for this delegate, so a caller that passes only
    // "on_sort" doesn't pay for it.
    if (onHeroSorted) onHeroSorted(getHerosPkgInfo(sortBy, order));
}

// Pressing the button that was already chosen sets the flag too, so the delegates then get the
// same choice again.
void HeroSortPopup::onDirty(engine::GameObject&) { mIsDirty = true; }

void HeroSortPopup::onBack(engine::GameObject&) {
    // The delegates run before the popup is closed, while its buttons can still be read.
    if (mIsDirty) dispatch();
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool HeroSortPopup::onBackKey() {
    onBack(*gameObject());
    return true;
}

void HeroSortPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.refs("sortByButtons", &HeroSortPopup::sortByButtons)
        .refs("sortOrderButtons", &HeroSortPopup::sortOrderButtons)
        .ref("buttonBack", &HeroSortPopup::buttonBack);
}

}  // namespace features::heroes
