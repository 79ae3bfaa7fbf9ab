/*
 * Lets the player pick one or several heroes from a paged, tabbed and sortable card list. A tab
 * change or a sort rebuilds mHeros without the lead hero and goes back to the first page; refresh
 * then marks the tab and draws the cards of the current page. Choices are kept as pack positions
 * in mSelected, apart from the cards, so they outlive a redraw. A single choice is reported on the
 * tap, a multiple choice when the popup closes through onClose.
 */
#include "features/heroes/hero_select_popup.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_sort_popup.h"
#include "features/heroes/hero_sorter.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_radio_button.h"
#include "ui/framework/widget_ops.h"

namespace features::heroes {

namespace {

bool holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

HeroSelectPopup::HeroSelectPopup() = default;
HeroSelectPopup::~HeroSelectPopup() = default;

void HeroSelectPopup::bindWidgets() {
    // Without the card template or the parent mHeroList stays null, and drawHeros then updates the
    // page controls but draws no cards.
    if (heroGridItem && cardsParent)
        mHeroList =
            std::make_unique<items::ItemList<items::ItemListHero, items::ItemListHero::ItemData>>(
                *heroGridItem, cardsParent.get(), engine::Vec3{0, 0, -4}, itemC.x, itemC.y, 5);
}

void HeroSelectPopup::bindEvents() {
    onClick(buttonPrevious.get(), [this] { onPrevious(); });
    onClick(buttonNext.get(), [this] { onNext(); });
    onClick(buttonPageFirst.get(), [this] { onPageFirst(); });
    onClick(buttonPageLast.get(), [this] { onPageLast(); });
    onClick(buttonClose.get(), [this] { onClose(); });
    onClick(buttonSort.get(), [this] { onSortClick(); });
    // The place in `tabs` is cast to TabIndex, so the order of the tabs must follow the enum.
    for (size_t i = 0; i < tabs.size(); ++i)
        onClick(tabs[i].get(), [this, i] { SetTabIndex(static_cast<TabIndex>(i)); });
    if (cardsParent) {
        // The handler holds a Ref instead of `this`, and tests it before use, because a gesture
        // may arrive after the popup is gone.
        engine::Ref<HeroSelectPopup> self(this);
        ui::UIGesture::Get(*cardsParent->gameObject())->onSlide =
            [self](engine::GameObject&, ui::UIGesture::Directions direction, engine::Vec2) {
                if (self) self->onCardsRootSlide(static_cast<int>(direction));
            };
    }
}

void HeroSelectPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mSelectCount = bundle->getValue<int>("selectCount");
        if (auto cb = bundle->getValue<std::shared_ptr<CallBack>>("CallBack")) mCallBack = *cb;
        if (auto cb = bundle->getValue<std::shared_ptr<CallBack>>("UnSelectCount")) mCallBack2 = *cb;
        // Which key is present decides how the list is read: "Optional" names the positions that
        // may be chosen, otherwise "NotOptional" names those that may not.
        mChoice = bundle->contains("Optional");
        OptionalPos = bundle->getValue<std::vector<int>>(mChoice ? "Optional" : "NotOptional");
    }
    // Calls selectTab directly, since SetTabIndex would do nothing if mTabIndex already held All.
    // This prepares the list without drawing it.
    selectTab(TabIndex::All);
}

void HeroSelectPopup::SetTabIndex(TabIndex index) {
    if (index == mTabIndex) return;
    selectTab(index);
    refresh();
}

void HeroSelectPopup::selectTab(TabIndex index) {
    mCurrentPage = 0;
    // Must come before mTabIndex is overwritten: the cards come from the right when the new tab
    // lies after the old one.
    m_fromRight = static_cast<int>(index) > static_cast<int>(mTabIndex);
    mTabIndex = index;
    // Tab values are one above the orientation ids, so value 3 asks for orientation 2 and value 0
    // passes -1.
    mHeros = app::PlayerData::Instance().getHerosPkgByOrientation(static_cast<int>(index) - 1);
    removeRole();
    heroSortByTab(mHeros);
}

void HeroSelectPopup::refresh() {
    checkTab();
    drawHeros(m_fromRight);
}

// Takes the hero in team slot 0 off the list, so it cannot be picked. Both places that fetch a new
// mHeros have to call this again.
void HeroSelectPopup::removeRole() {
    const auto& team = app::PlayerData::Instance().heroTeam;
    if (!team) return;
    const int lead = team->getHeroPosAtTeamIndex(0);
    auto it = std::find_if(mHeros.begin(), mHeros.end(),
                           [lead](const module_hero::PBHero& h) { return h.pack_pos() == lead; });
    if (it != mHeros.end()) mHeros.erase(it);
}

void HeroSelectPopup::heroSortByTab(std::vector<module_hero::PBHero>& heroes) const {
    const app::PlayerData& player = app::PlayerData::Instance();
    auto group = [&player](const module_hero::PBHero& h) {
        if (player.heroTeam && player.heroTeam->getTeamIndex(h.pack_pos()) >= 0) return 0;
        if (player.heroSupportTeam && player.heroSupportTeam->getTeamIndex(h.pack_pos()) >= 0) return 1;
        return 2;
    };
    // Team, support, others; inside each: colour high, level high, obtained early, then the
    // pack position (a hero without a record counts as the lowest colour).
    auto key = [&group](const module_hero::PBHero& h) {
        // The comparison below sorts descending, so fields that should run ascending are negated:
        // a team hero has 0 in front and an unassigned one -2, which puts the team hero first
        // whatever its colour. The time is widened to a signed type before it is negated. The pack
        // position settles ties, which keeps the order the same between draws.
        auto record = app::hero_data::heroRecord(h.base_info().hero_id());
        return std::make_tuple(-group(h), record ? record->color : -1, h.base_info().hero_level(),
                               -static_cast<int64_t>(h.base_info().get_time()), -h.pack_pos());
    };
    std::sort(heroes.begin(), heroes.end(),
              [&key](const module_hero::PBHero& a, const module_hero::PBHero& b) { return key(a) > key(b); });
}

void HeroSelectPopup::checkTab() {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i]) continue;
        const bool shown = static_cast<int>(i) == static_cast<int>(mTabIndex);
        if (auto* label = tabs[i]->getComponentInChildren<gui::UILabel>())
            label->setColor(shown ? engine::Color{1, 1, 1, 1} : engine::Color{0.78f, 0.78f, 0.78f, 1});
        if (auto* radio = tabs[i]->getComponent<ui::UIRadioButton>()) radio->setIsChecked(shown);
    }
}

void HeroSelectPopup::drawHeros(bool fromRight) {
    const int n = static_cast<int>(mHeros.size());
    // Rounds up: if a page held 10 cards, 21 heroes would give (21 + 9) / 10 = 3 pages.
    const int pages = (n + amount_per_page - 1) / amount_per_page;
    // A negative page stands for the last one, as set by onPageLast. A page past the end falls
    // back to the first. With no heroes the page is 0, the four paging buttons are hidden and the
    // text reads "1/1".
    if (mCurrentPage < 0) mCurrentPage = pages > 0 ? pages - 1 : 0;
    if (mCurrentPage * amount_per_page >= n) mCurrentPage = 0;
    ui::setShown(buttonPageFirst, mCurrentPage > 0);
    ui::setShown(buttonPrevious, mCurrentPage > 0);
    ui::setShown(buttonPageLast, mCurrentPage < pages - 1);
    ui::setShown(buttonNext, mCurrentPage < pages - 1);
    if (pageCount) pageCount->setText(std::to_string(mCurrentPage + 1) + "/" + std::to_string(std::max(pages, 1)));
    if (ItemCount) ItemCount->setText(core::LanguageUtil::Get("HeroSelect_Count", {std::to_string(n)}));

    std::vector<items::ItemListHero::ItemData> datas;
    for (int i = mCurrentPage * amount_per_page; i < n && i < (mCurrentPage + 1) * amount_per_page; ++i)
        datas.push_back(cardData(mHeros[static_cast<size_t>(i)]));
    // Cleared before the early return, so no cards of the previous page remain listed.
    mShown.clear();
    if (!mHeroList) return;
    for (const engine::Ref<items::ItemListHero>& card : mHeroList->draw(datas, fromRight))
        if (items::ItemListHero* shown = card.get()) mShown.push_back(shown);
}

items::ItemListHero::ItemData HeroSelectPopup::cardData(const module_hero::PBHero& hero) {
    const app::PlayerData& player = app::PlayerData::Instance();
    const int pos = hero.pack_pos();
    items::ItemListHero::ItemData data;
    data.heroId = hero.base_info().hero_id();
    data.heroPos = pos;
    data.heroLevel = hero.base_info().hero_level();
    data.isFight = (player.heroTeam && player.heroTeam->getTeamIndex(pos) >= 0) ||
                   (player.heroSupportTeam && player.heroSupportTeam->getTeamIndex(pos) >= 0);
    // The lock is shown just for protected heroes outside both teams; for the others the fight
    // mark takes precedence.
    data.isLock = !data.isFight && hero.base_info().is_protect();
    data.isNew = false;
    // A chosen hero's card shows its cover, also after paging, tab changes and sorting.
    data.isEnabled = !holds(mSelected, pos);
    engine::Ref<HeroSelectPopup> self(this);
    data.onSlide = [self](items::ItemListHero& item, engine::Vec2 delta) {
        if (self) self->onGridHeroSlide(item, delta);
    };
    data.onClick = [self](items::ItemListHero& item, engine::Vec2) {
        if (self) self->onHeroSelect(item);
    };
    return data;
}

void HeroSelectPopup::onPrevious() {
    // Slides come here as well as button taps, so the button's visibility serves as the page
    // limit. Without this test a slide on the first page would give page -1, which drawHeros takes
    // as the last page.
    if (!buttonPrevious || !buttonPrevious->activeSelf()) return;
    --mCurrentPage;
    m_fromRight = false;
    refresh();
}

void HeroSelectPopup::onNext() {
    // The same limit at the other end: one page too far would make drawHeros jump back to the
    // first.
    if (!buttonNext || !buttonNext->activeSelf()) return;
    ++mCurrentPage;
    m_fromRight = true;
    refresh();
}

void HeroSelectPopup::onPageFirst() {
    mCurrentPage = 0;
    m_fromRight = false;
    refresh();
}

void HeroSelectPopup::onPageLast() {
    // The page count is worked out in drawHeros, which turns -1 into the last page.
    mCurrentPage = -1;
    m_fromRight = true;
    refresh();
}

void HeroSelectPopup::onGridHeroSlide(items::ItemListHero&, engine::Vec2 delta) {
    // A mostly vertical drag is ignored. A delta of (30, -12) counts as horizontal and, being
    // positive, goes to the previous page.
    if (std::abs(delta.y) > std::abs(delta.x)) return;
    if (delta.x > 0) {
        onPrevious();
    } else {
        onNext();
    }
}

void HeroSelectPopup::onCardsRootSlide(int direction) {
    if (direction == static_cast<int>(ui::UIGesture::Directions::Right)) onPrevious();
    if (direction == static_cast<int>(ui::UIGesture::Directions::Left)) onNext();
}

// With "Optional" {3, 5}, position 3 gives true == true and may be chosen, while 4 gives false ==
// true and may not. With "NotOptional" {3} the results turn round: 3 is refused and 4 accepted.
bool HeroSelectPopup::mayChoose(int packPos) const { return holds(OptionalPos, packPos) == mChoice; }

void HeroSelectPopup::onHeroSelect(items::ItemListHero& item) {
    // With a count of 0 or less a tap does nothing, and the popup merely shows the heroes.
    if (mSelectCount == 1) {
        onHeroSelectSingle(item);
    } else if (mSelectCount > 1) {
        onHeroSelectMulti(item);
    }
}

void HeroSelectPopup::onHeroSelectSingle(items::ItemListHero& item) {
    if (!mCallBack) {
        onClose();
        return;
    }
    const int pos = item.heroPos();
    if (!mayChoose(pos)) {
        // A refused hero is reported through the second callback and the popup stays open for
        // another try.
        if (mCallBack2) mCallBack2({pos});
        return;
    }
    mCallBack({pos});
    // onClose calls mCallBack just for counts above 1, so a single choice is not reported twice.
    onClose();
}

void HeroSelectPopup::onHeroSelectMulti(items::ItemListHero& item) {
    const int pos = item.heroPos();
    // Looked up before the limit is tested, so a chosen hero can be dropped when the selection is
    // full. With a count of 2 and {4, 9} chosen, tapping 9 leaves {4}, while tapping 7 changes
    // nothing.
    if (auto it = std::find(mSelected.begin(), mSelected.end(), pos); it != mSelected.end()) {
        item.setIsEnabled(true);
        mSelected.erase(it);
        return;
    }
    if (static_cast<int>(mSelected.size()) >= mSelectCount) return;
    if (!mayChoose(pos)) {
        if (mCallBack2) mCallBack2({pos});
        return;
    }
    // Changes the visible card at once; after a redraw cardData derives the same state from
    // mSelected, so the two must change together.
    item.setIsEnabled(false);
    mSelected.push_back(pos);
}

void HeroSelectPopup::heroSort(app::hero_data::HeroSortType sorttype,
                               app::hero_data::HeroSortOrder sortorder) {
    mHeros = getHerosPkgInfo(sorttype, sortorder);
    removeRole();
    app::PlayerData& player = app::PlayerData::Instance();
    // Stored in the player state, from where onSortClick passes them to the sort popup as its
    // starting values.
    player.SortType = sorttype;
    player.SortOrder = sortorder;
    mCurrentPage = 0;
    m_fromRight = true;
    refresh();
}

void HeroSelectPopup::onSortClick() {
    engine::Ref<HeroSelectPopup> self(this);
    auto bundle = core::Bundle::create();
    // The delegate travels in a shared_ptr, and its Ref makes a sort chosen after this popup is
    // gone do nothing.
    bundle->setValue("on_sort", std::make_shared<HeroSortPopup::HeroSortDelegate>(
                                    [self](app::hero_data::HeroSortType type,
                                           app::hero_data::HeroSortOrder order) {
                                        if (self) self->heroSort(type, order);
                                    }));
    const app::PlayerData& player = app::PlayerData::Instance();
    bundle->setValue("sort_by", player.SortType);
    bundle->setValue("sort_order", player.SortOrder);
    ui::PanelManager::Instance().ShowPopup(HeroSortPopup::kPath, bundle);
}

void HeroSelectPopup::onClose() {
    // Hands over the positions in the order they were tapped, possibly none. The back key takes
    // this path too, so leaving that way also reports the selection.
    if (mSelectCount > 1 && mCallBack) mCallBack(mSelected);
    close();
}

void HeroSelectPopup::close() {
    // Lets the panel manager be asked to close this popup once, even when several paths lead here.
    if (mClosing) return;
    mClosing = true;
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool HeroSelectPopup::onBackKey() {
    onClose();
    return true;
}

void HeroSelectPopup::describe(engine::Fields& f) {
    // The base panel's fields are described first, then the popup's own.
    PanelBase::describe(f);
    f.ref("heroGridItem", &HeroSelectPopup::heroGridItem)
        .ref("cardsParent", &HeroSelectPopup::cardsParent)
        .ref("buttonPrevious", &HeroSelectPopup::buttonPrevious)
        .ref("buttonNext", &HeroSelectPopup::buttonNext)
        .ref("buttonPageFirst", &HeroSelectPopup::buttonPageFirst)
        .ref("buttonPageLast", &HeroSelectPopup::buttonPageLast)
        .ref("buttonSort", &HeroSelectPopup::buttonSort)
        .ref("buttonClose", &HeroSelectPopup::buttonClose)
        .refs("tabs", &HeroSelectPopup::tabs)
        .ref("pageCount", &HeroSelectPopup::pageCount)
        .ref("ItemCount", &HeroSelectPopup::ItemCount)
        .value("itemC", &HeroSelectPopup::itemC);
}

}  // namespace features::heroes
