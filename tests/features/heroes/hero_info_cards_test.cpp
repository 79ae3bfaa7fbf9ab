// Hero summary cards: one card with its level, a row of up to six reused from list to list.
#include "features/heroes/hero_info_cards.h"

#include "features/heroes/hero_card.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"

#include "hero_widgets_fixture.h"

namespace {

using features::heroes::HeroSimpleInfoCard;
using features::heroes::HeroSimpleInfoListCreater;

// Both cases compare state across calls on the same object, since a card that outlives the list
// that filled it could carry over an old id, level or visibility. The row case checks the slots by
// index, and the card case checks one card by pointer.
class HeroInfoCardsTest : public herowidgetstest::HeroesTest {
protected:
    // Ids alternate between two heroes while levels rise from 10, so a level label identifies its
    // entry even where ids repeat: heroes(3) gives 1001 at 10, 1002 at 11 and 1001 at 12.
    static module_hero::PBHeroSimpleInfoList heroes(int n) {
        module_hero::PBHeroSimpleInfoList list;
        for (int i = 0; i < n; ++i) {
            auto* h = list.add_hero_list();
            h->set_hero_id(i % 2 == 0 ? 1001 : 1002);
            h->set_hero_level(10 + i);
        }
        return list;
    }
    // An empty slot counts as not shown, so the result has one flag per slot whether or not a card
    // was ever created there.
    static std::vector<bool> shown(const HeroSimpleInfoListCreater& row) {
        std::vector<bool> out;
        for (const auto& c : row.cards()) out.push_back(c && c->gameObject()->activeSelf());
        return out;
    }
};

TEST_F(HeroInfoCardsTest, ARowShowsAtMostSixCardsAndReusesThemForTheNextList) {
    auto* row = engine::GameObject::create("Row")->addComponent<HeroSimpleInfoListCreater>();
    row->SetHeroSimpleInfoList(nullptr);
    EXPECT_TRUE(log.contains("PBHeroSimpleInfoList is null."));

    // Two entries more than the row can hold: those with levels 16 and 17 get no card.
    auto eight = heroes(8);
    row->SetHeroSimpleInfoList(&eight);
    ASSERT_EQ(row->cards().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        HeroSimpleInfoCard* card = row->cards()[static_cast<size_t>(i)].get();
        EXPECT_FLOAT_EQ(card->transform().localPosition().x, 120.0f * i);
        EXPECT_EQ(card->transform().parent(), &row->transform());
        ASSERT_NE(card->card(), nullptr);
        EXPECT_EQ(card->card()->heroId(), i % 2 == 0 ? 1001 : 1002);
        EXPECT_EQ(card->FindChildComp<gui::UILabel>("Label")->text(), std::to_string(10 + i));
    }
    // Kept so that the shorter list below can be shown to refill this very card instead of
    // creating another.
    const auto first = row->cards()[0];

    auto three = heroes(3);
    row->SetHeroSimpleInfoList(&three);
    EXPECT_EQ(shown(*row), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(row->cards()[0], first);

    auto none = heroes(0);
    row->SetHeroSimpleInfoList(&none);
    EXPECT_EQ(shown(*row), std::vector<bool>(6, false));

    // The row is filled again first, because the empty list has already hidden all six cards and
    // the null call needs visible ones to hide.
    row->SetHeroSimpleInfoList(&three);
    row->SetHeroSimpleInfoList(nullptr);
    EXPECT_EQ(shown(*row), std::vector<bool>(6, false));
}

TEST_F(HeroInfoCardsTest, ACardKeepsItsHeroCardAcrossInfos) {
    HeroSimpleInfoCard* card = HeroSimpleInfoCard::Create();
    ASSERT_NE(card, nullptr);
    module_hero::PBHeroSimpleInfo info;
    info.set_hero_id(1001);
    info.set_hero_level(3);
    card->SetInfo(&info);
    features::heroes::HeroCard* hero = card->card();
    ASSERT_NE(hero, nullptr);
    // The same message object is changed and passed again, so the hero card has to take the new id
    // while its pointer stays the same.
    info.set_hero_id(1002);
    card->SetInfo(&info);
    EXPECT_EQ(card->card(), hero);
    EXPECT_EQ(hero->heroId(), 1002);
    // Counted in the scene and not through card(), so a second HeroCard left under the object
    // would be noticed.
    EXPECT_EQ(card->gameObject()->getComponentsInChildren<features::heroes::HeroCard>(true).size(),
              1u);
    card->SetInfo(nullptr);
    EXPECT_TRUE(log.contains("HeroSimpleInfoCard.SetInfo()->param:PBHeroSimpleInfo is null."));
}

}  // namespace
