#include "features/heroes/hero_sort_popup.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "app/player_data.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/heroes/bundle_enum.h"
#include "features/heroes/hero_sorter.h"
#include "gui/event_listener.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_radio_button.h"

namespace features {

namespace {

constexpr std::array<std::pair<std::string_view, HeroSortType>, 7> kSortIds{{
    {"level", HeroSortType::Level},
    {"attack", HeroSortType::Attack},
    {"defence", HeroSortType::Defence},
    {"hp", HeroSortType::HP},
    {"upgrade", HeroSortType::Upgrade},
    {"time", HeroSortType::TimeGot},
    {"aptitude", HeroSortType::Aptitude},
}};

std::string_view idOf(HeroSortType type) {
    for (auto [id, t] : kSortIds)
        if (t == type) return id;
    return {};
}

const std::string& buttonId(const ui::UIRadioButton& button) { return button.gameObject()->name(); }

std::string nameOf(const ui::UIRadioButton* button) { return button ? buttonId(*button) : "null"; }

}  // namespace

void HeroSortPopup::start() {
    engine::Ref<HeroSortPopup> self(this);
    if (buttonBack) {
        gui::UIEventListener::Get(*buttonBack)->setOnClick([self](engine::GameObject& go) {
            if (self) self->onBack(go);
        });
    }
    PanelBase::start();
}

void HeroSortPopup::initialize(const core::BundlePtr& bundle) {
    engine::Log::debug("in hero sort popup, bundle : " + (bundle ? bundle->ToString() : std::string("null")));
    HeroSortType sortBy = HeroSortType::Level;
    HeroSortOrder order = HeroSortOrder::Decrease;
    if (bundle) {
        if (auto cb = bundle->getValue<std::shared_ptr<HeroSortDelegate>>("on_sort")) onHeroSort = *cb;
        if (auto cb = bundle->getValue<std::shared_ptr<HeroSortedDelegate>>("on_sorted")) onHeroSorted = *cb;
        sortBy = bundleEnum(*bundle, "sort_by", HeroSortType::Level);
        order = bundleEnum(*bundle, "sort_order", HeroSortOrder::Decrease);
    }
    engine::Ref<HeroSortPopup> self(this);
    auto arm = [self](const std::vector<engine::Ref<ui::UIRadioButton>>& buttons, ui::UIRadioButton* chosen) {
        for (const auto& button : buttons) {
            if (!button) continue;
            button->setIsChecked(button.get() == chosen);
            // Beside the radio button's own checking.
            gui::UIEventListener::Get(*button->gameObject())->subscribeClick([self](engine::GameObject& go) {
                if (self) self->onDirty(go);
            }, self.get()).release();
        }
    };
    ui::UIRadioButton* byButton = getSortByButton(sortBy);
    ui::UIRadioButton* orderButton = getSortOrderButton(order);
    arm(sortByButtons, byButton);
    arm(sortOrderButtons, orderButton);
    engine::Log::debug("sort by button : " + nameOf(byButton) + "    sort by : " +
                       std::to_string(static_cast<int>(sortBy)));
    engine::Log::debug("sort order button : " + nameOf(orderButton) + "    sort order : " +
                       std::to_string(static_cast<int>(order)));
}

ui::UIRadioButton* HeroSortPopup::getSortByButton(HeroSortType sortBy) const {
    const std::string_view id = idOf(sortBy);
    if (id.empty()) return nullptr;
    for (const auto& button : sortByButtons)
        if (button && buttonId(*button) == id) return button.get();
    return nullptr;
}

ui::UIRadioButton* HeroSortPopup::getSortOrderButton(HeroSortOrder order) const {
    const std::string_view id = order == HeroSortOrder::Decrease   ? "decrease"
                                : order == HeroSortOrder::Increase ? "increase"
                                                                   : "";
    if (id.empty()) return nullptr;
    for (const auto& button : sortOrderButtons)
        if (button && buttonId(*button) == id) return button.get();
    return nullptr;
}

HeroSortType HeroSortPopup::getButtonSortBy(const ui::UIRadioButton& button) {
    for (auto [id, type] : kSortIds)
        if (buttonId(button) == id) return type;
    return HeroSortType::Default;
}

HeroSortOrder HeroSortPopup::getButtonSortOrder(const ui::UIRadioButton& button) {
    return buttonId(button) == "increase" ? HeroSortOrder::Increase : HeroSortOrder::Decrease;
}

void HeroSortPopup::dispatch() {
    HeroSortType sortBy = HeroSortType::Default;
    for (const auto& button : sortByButtons) {
        if (button && button->isChecked()) {
            sortBy = getButtonSortBy(*button);
            break;
        }
    }
    HeroSortOrder order = HeroSortOrder::Decrease;
    for (const auto& button : sortOrderButtons)
        if (button && button->isChecked()) order = getButtonSortOrder(*button);
    app::PlayerData& player = app::PlayerData::Instance();
    player.SortType = sortBy;
    player.SortOrder = order;
    if (onHeroSort) onHeroSort(sortBy, order);
    if (onHeroSorted) onHeroSorted(getHerosPkgInfo(sortBy, order));
}

void HeroSortPopup::onDirty(engine::GameObject&) { mIsDirty = true; }

void HeroSortPopup::onBack(engine::GameObject&) {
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

}  // namespace features
