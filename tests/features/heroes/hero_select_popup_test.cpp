// The hero picker through taps: pages of fifteen and the paging buttons, slides, the allow and
// deny lists of a single choice, a multiple choice that survives paging and is reported on
// closing in choosing order, the sort popup's order applied to the whole package, and the
// cards' level, team and lock marks.
#include "features/heroes/hero_select_popup.h"

#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_sort_popup.h"
#include "gui/label.h"

#include <map>
#include <set>

#include "popup_fixture.h"

namespace {

using features::heroes::HeroSelectPopup;

class HeroSelectPopupTest : public herowidgetstest::PopupTest {
protected:
    HeroSelectPopupTest() { core::LanguageUtil::Init("HeroSelect_Count = {0} heroes\n"); }
    // `n` heroes at pack positions 1 to n (Li, Wen alternating, hit points falling with the
    // position); position 1 stands in main team slot 0 and is never offered.
    static void ownHeroes(int n) {
        app::PlayerData& player = app::PlayerData::Instance();
        for (int pos = 1; pos <= n; ++pos) {
            module_hero::PBHero hero;
            hero.set_pack_pos(pos);
            hero.mutable_base_info()->set_hero_id(pos % 2 ? 1001 : 1002);
            hero.mutable_base_info()->set_hero_level(1);
            hero.mutable_base_info()->set_get_time(pos);
            hero.mutable_fight_info()->set_hp(1000 - pos);
            player.heroPackage[pos] = hero;
        }
        module_hero::PBHeroTeamList team;
        auto* m = team.add_hero_team();
        m->set_team_pos(0);
        m->set_pack_pos(1);
        player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
    }
    HeroSelectPopup* open(int selectCount, const char* listKey = nullptr, std::vector<int> list = {}) {
        auto bundle = core::Bundle::create();
        bundle->setValue("selectCount", selectCount);
        bundle->setValue("CallBack", std::make_shared<HeroSelectPopup::CallBack>(
                                         [this](const std::vector<int>& p) { chosen.push_back(p); }));
        bundle->setValue("UnSelectCount", std::make_shared<HeroSelectPopup::CallBack>(
                                              [this](const std::vector<int>& p) { refused.push_back(p); }));
        if (listKey) bundle->setValue(listKey, list);
        manager().ShowPopup(HeroSelectPopup::kPath, bundle);
        frames(6);
        return popup();
    }
    HeroSelectPopup* popup() {
        return dynamic_cast<HeroSelectPopup*>(manager().CheckPanelBase(HeroSelectPopup::kPath));
    }
    // Taps the shown card of the pack position.
    bool tapHero(int packPos) {
        for (features::items::ItemListHero* card : popup()->shownCards()) {
            if (card->heroPos() != packPos) continue;
            const bool tapped = engine::tap(*card->gameObject());
            frames(2);
            return tapped;
        }
        ADD_FAILURE() << "no card for " << packPos;
        return false;
    }
    static bool shown(const engine::Ref<engine::GameObject>& button) { return button->activeSelf(); }

    std::vector<std::vector<int>> chosen, refused;
};

TEST_F(HeroSelectPopupTest, FifteenToAPageWithTheButtonsThatLeadSomewhere) {
    ownHeroes(17);  // 16 offered
    HeroSelectPopup* p = open(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->shownCards().size(), 15u);
    EXPECT_EQ(p->pageCount->text(), "1/2");
    EXPECT_EQ(p->ItemCount->text(), "16 heroes");
    EXPECT_FALSE(shown(p->buttonPageFirst));
    EXPECT_FALSE(shown(p->buttonPrevious));
    EXPECT_TRUE(shown(p->buttonNext));
    ASSERT_TRUE(tapAt(*p->gameObject(), "Paging/Next"));
    frames(12);
    EXPECT_EQ(p->shownCards().size(), 1u);
    EXPECT_EQ(p->pageCount->text(), "2/2");
    EXPECT_FALSE(shown(p->buttonNext));
    EXPECT_FALSE(shown(p->buttonPageLast));
    EXPECT_TRUE(shown(p->buttonPrevious));
    // A mostly vertical slide on a card keeps the page; a rightward one goes back.
    p->onGridHeroSlide(*p->shownCards()[0], {5, -40});
    EXPECT_EQ(p->currentPage(), 1);
    p->onGridHeroSlide(*p->shownCards()[0], {40, 5});
    EXPECT_EQ(p->currentPage(), 0);
}

TEST_F(HeroSelectPopupTest, TheLastPageButtonAndAnEmptyPackage) {
    ownHeroes(32);  // 31 offered: three pages
    HeroSelectPopup* p = open(1);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Paging/Last"));
    frames(6);
    EXPECT_EQ(p->currentPage(), 2);
    EXPECT_EQ(p->shownCards().size(), 1u);
    EXPECT_EQ(p->pageCount->text(), "3/3");
    p->onClose();
    frames(3);

    app::PlayerData::Instance().heroPackage.clear();
    p = open(1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->shownCards().empty());
    EXPECT_EQ(p->pageCount->text(), "1/1");
    EXPECT_EQ(p->ItemCount->text(), "0 heroes");
    for (const auto& b : {p->buttonPageFirst, p->buttonPrevious, p->buttonNext, p->buttonPageLast})
        EXPECT_FALSE(shown(b));
}

TEST_F(HeroSelectPopupTest, ASingleChoiceHonoursTheAllowAndDenyLists) {
    ownHeroes(8);
    ASSERT_NE(open(1, "Optional", {5}), nullptr);
    ASSERT_TRUE(tapHero(7));
    EXPECT_EQ(refused, (std::vector<std::vector<int>>{{7}}));
    EXPECT_TRUE(chosen.empty());
    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(tapHero(5));
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{5}}));
    frames(3);
    EXPECT_EQ(popup(), nullptr);

    chosen.clear();
    refused.clear();
    ASSERT_NE(open(1, "NotOptional", {5}), nullptr);
    ASSERT_TRUE(tapHero(5));
    EXPECT_EQ(refused, (std::vector<std::vector<int>>{{5}}));
    ASSERT_TRUE(tapHero(3));
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{3}}));
}

TEST_F(HeroSelectPopupTest, AMultipleChoiceSurvivesPagingAndIsReportedInChoosingOrder) {
    ownHeroes(20);
    HeroSelectPopup* p = open(3);
    ASSERT_NE(p, nullptr);
    const int a = p->shownCards()[0]->heroPos();
    const int b = p->shownCards()[1]->heroPos();
    ASSERT_TRUE(tapHero(a));
    ASSERT_TRUE(tapHero(b));
    ASSERT_TRUE(tapAt(*p->gameObject(), "Paging/Next"));
    frames(12);
    const int c = p->shownCards()[0]->heroPos();
    const int d = p->shownCards()[1]->heroPos();
    ASSERT_TRUE(tapHero(c));
    ASSERT_TRUE(tapHero(d));  // full: nothing
    EXPECT_EQ(p->selected(), (std::vector<int>{a, b, c}));
    ASSERT_TRUE(tapAt(*p->gameObject(), "Paging/Previous"));
    frames(12);
    // The chosen cards show their cover again after the redraw; B is un-chosen.
    EXPECT_FALSE(p->shownCards()[0]->isEnabled());
    ASSERT_TRUE(tapHero(b));
    EXPECT_TRUE(p->shownCards()[1]->isEnabled());
    ASSERT_TRUE(tapAt(*p->gameObject(), "Close"));
    frames(3);
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{a, c}}));
    EXPECT_EQ(popup(), nullptr);

    chosen.clear();
    open(3)->onBackKey();
    frames(3);
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{}}));
}

TEST_F(HeroSelectPopupTest, TheSortPopupsOrderListsTheWholePackageWhateverTheTab) {
    ownHeroes(6);
    HeroSelectPopup* p = open(1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Tabs/Attack"));
    frames(6);
    EXPECT_EQ(p->tabIndex(), HeroSelectPopup::TabIndex::Attack);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Sort"));
    frames(4);
    ui::PanelBase* sort = manager().CheckPanelBase(features::heroes::HeroSortPopup::kPath);
    ASSERT_NE(sort, nullptr);
    ASSERT_TRUE(tapAt(*sort->gameObject(), "Keys/hp"));
    ASSERT_TRUE(tapAt(*sort->gameObject(), "Orders/increase"));
    ASSERT_TRUE(tapAt(*sort->gameObject(), "Back"));
    frames(6);
    std::vector<int> order;
    for (const auto& h : p->heros()) order.push_back(h.pack_pos());
    EXPECT_EQ(order, (std::vector<int>{6, 5, 4, 3, 2}));  // hit points rising
    EXPECT_EQ(app::PlayerData::Instance().SortType, app::hero_data::HeroSortType::HP);
}

// The picked heroes' cards are the grid's hero entries: each shows its level, the fight mark
// for a hero of the main or the support team, and the lock mark for a protected hero outside
// both (a protected hero in a team shows the fight mark only).
TEST_F(HeroSelectPopupTest, TheCardsShowTheLevelAndTheFightAndLockMarks) {
    ownHeroes(6);
    app::PlayerData& player = app::PlayerData::Instance();
    player.heroPackage[2].mutable_base_info()->set_hero_level(27);
    player.heroPackage[4].mutable_base_info()->set_is_protect(true);
    player.heroPackage[5].mutable_base_info()->set_is_protect(true);
    module_hero::PBHeroTeamList team;
    for (auto [slot, pos] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 5}}) {
        auto* m = team.add_hero_team();
        m->set_team_pos(slot);
        m->set_pack_pos(pos);
    }
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
    module_hero::PBHeroSupportTeamList support;
    auto* s = support.add_support_team();
    s->set_team_pos(0);
    s->set_pack_pos(3);
    player.heroSupportTeam =
        std::make_unique<app::hero_data::HeroSupportTeam>(support, &player.heroPackage);

    HeroSelectPopup* p = open(1);
    ASSERT_NE(p, nullptr);
    struct Marks {
        bool fight, lock;
    };
    const std::map<int, Marks> expected{{2, {true, false}},  {3, {true, false}},
                                        {4, {false, true}},  {5, {true, false}},
                                        {6, {false, false}}};
    std::map<int, Marks> seen;
    for (features::items::ItemListHero* card : p->shownCards()) {
        ASSERT_TRUE(card->isFight && card->isLock && card->heroLevel) << card->heroPos();
        seen[card->heroPos()] = {card->isFight->activeSelf(), card->isLock->activeSelf()};
        EXPECT_FALSE(card->isNew->activeSelf()) << card->heroPos();
        const auto* level = card->heroLevel->transform().find("Label")->gameObject()->getComponent<gui::UILabel>();
        EXPECT_EQ(level->text(), card->heroPos() == 2 ? "27" : "1") << card->heroPos();
    }
    ASSERT_EQ(seen.size(), expected.size());
    for (const auto& [pos, marks] : expected) {
        EXPECT_EQ(seen[pos].fight, marks.fight) << "fight mark of " << pos;
        EXPECT_EQ(seen[pos].lock, marks.lock) << "lock mark of " << pos;
    }
    // The team first, then the support team, then the others.
    std::vector<int> order;
    for (features::items::ItemListHero* card : p->shownCards()) order.push_back(card->heroPos());
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(std::set<int>(order.begin(), order.begin() + 2), (std::set<int>{2, 5}));
    EXPECT_EQ(order[2], 3);
    // Once the page has slid in, a tap on a card chooses through the entry's own click.
    frames(4);
    ASSERT_TRUE(tapHero(4));
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{4}}));
}

}  // namespace
