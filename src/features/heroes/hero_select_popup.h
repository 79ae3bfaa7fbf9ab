// The hero picker: the player's heroes fifteen cards to a page, with tabs by role orientation,
// paging by buttons and by sliding, and the sort popup. The caller passes its callbacks in the
// bundle and gets the pack positions of the chosen heroes: one hero (the popup closes on the
// choice), or up to "selectCount" heroes reported on closing in choosing order. Choices are
// kept as pack positions, so they survive paging, tab changes and sorting. The cards are the
// paged grid's hero entries, which show each hero's level and its team and lock marks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "app/hero_data/hero_sort_type.h"
#include "features/items/item_list_entries.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
}

namespace features::heroes {

class HeroSelectPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/HeroSelectPopup";
    static constexpr int amount_per_page = 15;
    using CallBack = std::function<void(const std::vector<int>&)>;
    enum class TabIndex : int { None = -1, All = 0, Balance = 1, Attack = 2, Defense = 3, Assist = 4 };

    engine::Ref<items::ItemListHero> heroGridItem;
    engine::Ref<engine::Transform> cardsParent;
    engine::Ref<engine::GameObject> buttonPrevious, buttonNext, buttonPageFirst, buttonPageLast, buttonSort,
        buttonClose;
    std::vector<engine::Ref<engine::GameObject>> tabs;
    engine::Ref<gui::UILabel> pageCount, ItemCount;
    engine::Vec2 itemC{110, -130};

    HeroSelectPopup();
    ~HeroSelectPopup() override;

    // Bundle: "selectCount", "CallBack", "UnSelectCount", "Optional" or "NotOptional"; the
    // popup opens on the tab of every orientation.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void SetTabIndex(TabIndex index);
    // The sort popup's answer: every hero of the package in that order, whatever the tab.
    void heroSort(app::hero_data::HeroSortType sorttype, app::hero_data::HeroSortOrder sortorder);
    void drawHeros(bool fromRight);
    void onPrevious();
    void onNext();
    void onPageFirst();
    void onPageLast();
    void onGridHeroSlide(items::ItemListHero& item, engine::Vec2 delta);
    void onCardsRootSlide(int direction);
    void onHeroSelect(items::ItemListHero& item);
    void onClose();
    void onSortClick();

    TabIndex tabIndex() const { return mTabIndex; }
    int currentPage() const { return mCurrentPage; }
    const std::vector<module_hero::PBHero>& heros() const { return mHeros; }
    const std::vector<items::ItemListHero*>& shownCards() const { return mShown; }
    // The chosen pack positions in choosing order.
    const std::vector<int>& selected() const { return mSelected; }

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The tabs and the current page of heroes (sliding in from the right after a forward step).
    void refresh() override;

private:
    // The heroes of the tab's orientation, in the tab's order, from the first page.
    void selectTab(TabIndex index);
    void heroSortByTab(std::vector<module_hero::PBHero>& heroes) const;
    void removeRole();
    void checkTab();
    bool mayChoose(int packPos) const;
    void onHeroSelectSingle(items::ItemListHero& item);
    void onHeroSelectMulti(items::ItemListHero& item);
    // The card of one hero: level, team and lock marks, its cover when chosen, its gestures.
    items::ItemListHero::ItemData cardData(const module_hero::PBHero& hero);
    void close();

    std::unique_ptr<items::ItemList<items::ItemListHero, items::ItemListHero::ItemData>> mHeroList;
    std::vector<module_hero::PBHero> mHeros;
    std::vector<items::ItemListHero*> mShown;
    std::vector<int> mSelected;
    int mCurrentPage = 0;
    int mSelectCount = 1;
    CallBack mCallBack, mCallBack2;
    std::vector<int> OptionalPos;
    bool mChoice = false;
    TabIndex mTabIndex = TabIndex::None;
    bool mClosing = false;
    bool m_fromRight = true;
};

}  // namespace features::heroes
