// The hero sort popup: seven sort keys and two orders as radio buttons, showing the caller's
// current choice. When the player closes it after touching any button, the choice is kept in
// the player state (the next sort popup offers it again), the player's hero package is sorted
// by it, and the caller gets the choice ("on_sort") and the sorted heroes ("on_sorted").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "app/hero_data/hero_sort_type.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_base.h"

namespace ui {
class UIRadioButton;
}

namespace features::heroes {

class HeroSortPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/HeroSortPopup";
    using HeroSortDelegate =
        std::function<void(app::hero_data::HeroSortType, app::hero_data::HeroSortOrder)>;
    using HeroSortedDelegate = std::function<void(const std::vector<module_hero::PBHero>&)>;

    // The buttons' ids are their object names ("level", "attack", ..., "increase", "decrease").
    std::vector<engine::Ref<ui::UIRadioButton>> sortByButtons;
    std::vector<engine::Ref<ui::UIRadioButton>> sortOrderButtons;
    engine::Ref<engine::GameObject> buttonBack;

    // Bundle: "on_sort", "on_sorted" (delegates), "sort_by", "sort_order".
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    ui::UIRadioButton* getSortByButton(app::hero_data::HeroSortType sortBy) const;
    ui::UIRadioButton* getSortOrderButton(app::hero_data::HeroSortOrder order) const;
    static app::hero_data::HeroSortType getButtonSortBy(const ui::UIRadioButton& button);
    static app::hero_data::HeroSortOrder getButtonSortOrder(const ui::UIRadioButton& button);
    void dispatch();
    void onDirty(engine::GameObject& go);
    void onBack(engine::GameObject& go);
    bool dirty() const { return mIsDirty; }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // The buttons of the order the popup was opened with; later presses are the buttons' own.
    void refresh() override;

private:
    app::hero_data::HeroSortType m_sortBy = app::hero_data::HeroSortType::Level;
    app::hero_data::HeroSortOrder m_order = app::hero_data::HeroSortOrder::Decrease;
    HeroSortDelegate onHeroSort;
    HeroSortedDelegate onHeroSorted;
    bool mIsDirty = false;
};

}  // namespace features::heroes
