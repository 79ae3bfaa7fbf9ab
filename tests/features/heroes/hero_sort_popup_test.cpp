// The hero sort popup through taps: the caller's choice shown, nothing reported when nothing
// was touched, the new choice reported once on closing and applied (the package sorted by it,
// the choice kept in the player state), and the back key as the back button.
#include "features/heroes/hero_sort_popup.h"

#include "core/bundle.h"
#include "ui/widgets/ui_radio_button.h"

#include "popup_fixture.h"

namespace {

using app::hero_data::HeroSortOrder;
using app::hero_data::HeroSortType;
using features::heroes::HeroSortPopup;

class HeroSortPopupTest : public herowidgetstest::PopupTest {
protected:
    HeroSortPopup* open(std::optional<HeroSortType> by, std::optional<HeroSortOrder> order) {
        auto bundle = core::Bundle::create();
        bundle->setValue("on_sort", std::make_shared<HeroSortPopup::HeroSortDelegate>(
                                        [this](HeroSortType t, HeroSortOrder o) {
                                            reports.emplace_back(static_cast<int>(t), static_cast<int>(o));
                                        }));
        bundle->setValue("on_sorted", std::make_shared<HeroSortPopup::HeroSortedDelegate>(
                                          [this](const std::vector<module_hero::PBHero>& heroes) {
                                              sorted.clear();
                                              for (const auto& h : heroes) sorted.push_back(h.pack_pos());
                                          }));
        if (by) bundle->setValue("sort_by", *by);
        if (order) bundle->setValue("sort_order", *order);
        engine::Ref<engine::GameObject> go(manager().ShowPopup(HeroSortPopup::kPath, bundle));
        frames(4);
        return go ? go->getComponent<HeroSortPopup>() : nullptr;
    }
    static std::vector<std::string> checked(HeroSortPopup* p) {
        std::vector<std::string> out;
        for (auto* list : {&p->sortByButtons, &p->sortOrderButtons})
            for (const auto& b : *list)
                if (b->isChecked()) out.push_back(b->gameObject()->name());
        return out;
    }
    bool closed() const { return manager().CheckPanelBase(HeroSortPopup::kPath) == nullptr; }

    std::vector<std::pair<int, int>> reports;
    std::vector<int> sorted;
};

TEST_F(HeroSortPopupTest, TheCallersChoiceIsCheckedAndLevelDecreasingByDefault) {
    HeroSortPopup* p = open(HeroSortType::Aptitude, HeroSortOrder::Increase);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(checked(p), (std::vector<std::string>{"aptitude", "increase"}));
    manager().ClosePopup(HeroSortPopup::kPath);
    frames(2);
    p = open(std::nullopt, std::nullopt);
    EXPECT_EQ(checked(p), (std::vector<std::string>{"level", "decrease"}));
    // A key without a button leaves every key unchecked.
    manager().ClosePopup(HeroSortPopup::kPath);
    frames(2);
    p = open(HeroSortType::Protect, HeroSortOrder::Increase);
    EXPECT_EQ(checked(p), (std::vector<std::string>{"increase"}));
    EXPECT_TRUE(log.contains("in hero sort popup, bundle : "));
}

TEST_F(HeroSortPopupTest, ClosingUntouchedReportsNothing) {
    HeroSortPopup* p = open(HeroSortType::HP, HeroSortOrder::Increase);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Back"));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(sorted.empty());
    EXPECT_EQ(app::PlayerData::Instance().SortType, HeroSortType::Default);
}

TEST_F(HeroSortPopupTest, ATouchedChoiceIsReportedOnceOnClosing) {
    HeroSortPopup* p = open(std::nullopt, std::nullopt);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Keys/hp"));
    ASSERT_TRUE(tapAt(*p->gameObject(), "Orders/increase"));
    EXPECT_EQ(checked(p), (std::vector<std::string>{"hp", "increase"}));
    EXPECT_TRUE(reports.empty());
    // Three heroes with hit points 300, 100 and 200 at pack positions 1, 2 and 3.
    for (auto [pos, hp] : {std::pair{1, 300}, std::pair{2, 100}, std::pair{3, 200}}) {
        module_hero::PBHero hero;
        hero.set_pack_pos(pos);
        hero.mutable_base_info()->set_hero_id(1001);
        hero.mutable_fight_info()->set_hp(hp);
        app::PlayerData::Instance().heroPackage[pos] = hero;
    }
    ASSERT_TRUE(tapAt(*p->gameObject(), "Back"));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{7, 1}}));
    // The package sorted by the choice; the popup keeps no choice of its own, its caller
    // remembers what the callback hands it.
    EXPECT_EQ(sorted, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(app::PlayerData::Instance().SortType, HeroSortType::Default);
    EXPECT_EQ(app::PlayerData::Instance().SortOrder, HeroSortOrder::Decrease);

    // Only an order touched, with no key shown: the key reported is Default.
    reports.clear();
    p = open(HeroSortType::Cost, std::nullopt);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Orders/increase"));
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());  // the back key closes as well
    frames(2);
    EXPECT_TRUE(closed());
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 1}}));
}

}  // namespace
