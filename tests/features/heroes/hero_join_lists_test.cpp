// The bond lists and the talent list built from the shipped bar templates: bars reused or
// cloned by the list's layout, hidden when rows run out, the background and section heights,
// member cards replaced on a refill, the detail list's join button and hint, a section's
// refresh, another player's list without data, and the talent rows' locks and heights.
#include <filesystem>
#include <optional>

#include "config/properity_config.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_join_lists.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/register_items.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "gui/sprite.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"
#include "heroes_fixture.h"

namespace heroestest {
namespace {

using features::heroes::JoinBarBase;

// Each case runs on real templates and tables. SetUp() adds the series the shared tables lack and
// replaces the popup and panel services with recorders, makeList() builds a list around a template
// bar, and the cases then refill that list and compare bars, heights and colours. Clicks end up in
// opened as a path and one number.
class HeroJoinListsTest : public HeroesTest {
protected:
    // Order matters: the extra rows are added to the builder ahead of loadTables(), and the
    // resource root and component registrations come before makeList() instantiates a template and
    // looks up its bar component.
    void SetUp() override {
        engine::Log::setConsoleOutput(false);
        // Series 7: four forms, talents at evolutions 0, 2 and 4 (the form of 3 has none).
        // Series 8 has six bonds, series 9 four.
        const std::tuple<int, int, int> forms[] = {{1701, 0, 81}, {1702, 2, 82}, {1703, 3, 0}, {1704, 4, 84}};
        db_configs::hero_series_config seven;
        seven.set_heroseriesid(7);
        for (auto [id, evo, talent] : forms) {
            db_configs::hero_config hero;
            hero.set_heroid(id);
            hero.set_seriesid(7);
            hero.set_evolution(evo);
            hero.set_talentid(talent);
            builder.add(ConfigFile::hero_config, hero);
            seven.add_heroids(id);
            // The form without a talent stays listed in the series but gets no talent row. Series
            // 7 therefore has four forms and three talents, 81, 82 and 84.
            if (talent == 0) continue;
            db_configs::talent_config t;
            t.set_talentid(talent);
            t.set_talentname("talent " + std::to_string(talent));
            t.set_desc("does " + std::to_string(talent));
            builder.add(ConfigFile::talent_config, t);
        }
        builder.add(ConfigFile::hero_series_config, seven);
        // Series 8 reaches six bonds by repeating 11 and 12, so a list has to give each entry its
        // own bar even when the bond id is the same.
        for (auto [series, hero, bonds] : {std::tuple{8, 1801, std::vector<int>{11, 12, 13, 14, 11, 12}},
                                           std::tuple{9, 1901, std::vector<int>{11, 12, 13, 14}}}) {
            db_configs::hero_config h;
            h.set_heroid(hero);
            h.set_seriesid(series);
            builder.add(ConfigFile::hero_config, h);
            db_configs::hero_series_config s;
            s.set_heroseriesid(series);
            s.add_heroids(hero);
            for (int b : bonds) s.add_herojoins(b);
            builder.add(ConfigFile::hero_series_config, s);
        }
        ASSERT_NO_FATAL_FAILURE(loadTables());
        config::ProtoManager::Instance().setProto(
            std::make_shared<app::hero_data::HeroTalentConfig>(), true);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        gui::registerComponents();
        features::heroes::registerHeroesComponents();
        features::items::registerItemsComponents();  // the item member's card
        // The {0} is replaced at run time, which gives the texts expected below: "opens at 4" for
        // a locked talent and "Bonds of hero 1001" for a section title.
        core::LanguageUtil::Init("HeroEvolution_TalentUnlock = opens at {0}\n"
                                 "HeroSupPopup_Heros_Join = Bonds of {0}\n");
        // Bond 901 is the only one with an equipment text. Its last value, 5001, is the item id
        // that a click on the gown's member card later passes to the popup.
        features::heroes::heroJoinServices().equipJoinText = [](int id) {
            return id == 901 ? std::optional(
                                   features::heroes::EquipJoinText{"gown bond", "wear it", 5001})
                             : std::nullopt;
        };
        // Records the popup instead of opening it. A null bundle is stored as 0, so the number is
        // the item id only when one was passed.
        features::heroes::heroJoinServices().showPopup = [this](const std::string& path,
                                                                core::BundlePtr b) {
            opened.emplace_back(path, b ? b->getValue<int>("item_id") : 0);
        };
        // Panel changes go into the same vector but record heroPos, so the path tells which
        // meaning the number has.
        features::heroes::heroJoinServices().changePanel = [this](const std::string& path,
                                                                  core::BundlePtr b) {
            opened.emplace_back(path, b->getValue<int>("heroPos"));
        };
    }

    // A list object with the shipped bar template under it (and a background).
    template <typename List>
    List* makeList(const char* barTemplate) {
        // The fields are wired by hand because the list is created bare, without a template of its
        // own. The bar is deactivated before it is handed over, so that only the bars filled by
        // SetContent() are visible.
        engine::GameObject* go = engine::GameObject::create("List");
        auto* list = go->addComponent<List>();
        engine::GameObject* bar = engine::Templates::instantiate(barTemplate, go);
        EXPECT_NE(bar, nullptr);
        bar->setActive(false);
        list->mTpJoinBar = bar->getComponent<JoinBarBase>();
        list->mWidgetBg = engine::GameObject::create("Bg", go)->addComponent<gui::UISprite>();
        return list;
    }
    // The member cards' x positions of a bar, from the scene (not from the bar's own list).
    static std::vector<float> cardXs(JoinBarBase& bar) {
        // Searching the scene exposes a card left over from earlier content as an extra x value,
        // even if the bar no longer lists it.
        std::vector<float> xs;
        for (features::heroes::HeroJoinCard* card :
             bar.gameObject()->getComponentsInChildren<features::heroes::HeroJoinCard>(false))
            xs.push_back(card->transform().localPosition().x);
        return xs;
    }

    std::vector<std::pair<std::string, int>> opened;
};

TEST_F(HeroJoinListsTest, TheTeamListReusesItsBarsAndSizesItsBackground) {
    auto* list = makeList<features::heroes::TpTeamJoins>("panels/joins/TpTeamJoinBar");
    // Bars are 110 apart, so the sixth stands at -5 x 110 = -550. The background is 110 per shown
    // bar plus 71: 731 for six, 511 for four and 71 for none.
    list->SetContent(1801, 0);
    ASSERT_EQ(list->shownBars().size(), 6u);
    EXPECT_EQ(list->shownBars()[5]->transform().localPosition().y, -550);
    EXPECT_EQ(list->mWidgetBg->height(), 731);
    // Going from six bars to four hides two of them. bars() counts all that exist and shownBars()
    // only those in use, so the two sizes differ from here on.
    list->SetContent(1901, 0);
    EXPECT_EQ(list->bars().size(), 6u) << "bars are reused, never destroyed";
    EXPECT_EQ(list->shownBars().size(), 4u);
    EXPECT_EQ(list->mWidgetBg->height(), 511);
    list->SetContent(1004, 0);  // a series without bonds
    EXPECT_TRUE(list->shownBars().empty());
    EXPECT_EQ(list->mWidgetBg->height(), 71);
    list->SetContent(777, 0);  // no hero record: what was shown stays
    EXPECT_EQ(list->mWidgetBg->height(), 71);
}

TEST_F(HeroJoinListsTest, ARefilledBarShowsOnlyTheNewMembers) {
    auto* list = makeList<features::heroes::TpTeamJoins>("panels/joins/TpTeamJoinBar");
    list->SetContent(1003, 0);  // bond 13 first: series 3, 4 and 5
    ASSERT_FALSE(list->shownBars().empty());
    // Cards are 70 apart and end at -70, so the start depends on their number: three begin at -210
    // and two at -140. A card left from the first fill would add a third value to the second
    // result.
    EXPECT_EQ(cardXs(*list->shownBars()[0]), (std::vector<float>{-210, -140, -70}));
    list->SetContent(1002, 0);  // bond 11: series 1 and 2
    EXPECT_EQ(cardXs(*list->shownBars()[0]), (std::vector<float>{-140, -70}));
    EXPECT_FALSE(list->mTpJoinBar->gameObject()->activeSelf()) << "the template stays hidden";
}

TEST_F(HeroJoinListsTest, ASupportSectionIsBuiltOnceAndRecolouredFromTheRecords) {
    module_hero::PBHeroTeamList team = teamList({{0, 1, 0}, {1, 2, 1}});
    makeBondPlayer(team);
    auto* section = makeList<features::heroes::HeroJoinInfos>("panels/joins/TpDetailJoinBar");
    section->mLabelTitle = engine::GameObject::create("Title", section->gameObject())->addComponent<gui::UILabel>();
    // The argument is the team slot, not the package position: slot 1 holds hero 1001, who is at
    // position 2.
    EXPECT_EQ(section->SetContent(1), 390) << "two hero bonds and the gown: 3 x 110 + 60";
    EXPECT_EQ(section->mLabelTitle->text(), "Bonds of hero 1001");
    EXPECT_EQ(section->SetContent(1), 0) << "built once";
    engine::LogCapture log;
    // The team fills only slots 0 and 1, so slot 4 has no package position and is looked up as -1.
    // The call logs that and returns a height of 0.
    EXPECT_EQ(section->SetContent(4), 0);
    EXPECT_TRUE(log.contains("can not find hero packPos : -1"));

    // The heroine's own bonds: the first record has series 0, so the second updates the first bar.
    module_hero::PBHero& heroine = player().heroPackage[1];
    // Appends one record to the heroine's package entry through the captured reference, so changes
    // made later are seen by the section when it refreshes.
    auto luck = [&heroine](int series, bool active) {
        auto* l = heroine.mutable_luck_info()->add_card_luck();
        l->set_hero_series_id(series);
        l->set_luck_name("own");
        l->set_is_activate(active);
    };
    luck(0, true);
    luck(2, false);
    auto* own = makeList<features::heroes::HeroJoinInfos>("panels/joins/TpDetailJoinBar");
    own->SetContent(0);
    // Two records give one bar, because the one with series 0 is skipped. The remaining bar takes
    // its state from the second record, which is inactive.
    ASSERT_EQ(own->mJoinDatas.size(), 1u);
    EXPECT_FALSE(own->mJoinDatas[0].IsActive);
    // The two flags are swapped so that matching by plain index would show up: bar 0 would then
    // read record 0 and stay inactive. It turns active only if the refresh skips series 0 as the
    // first build did.
    heroine.mutable_luck_info()->mutable_card_luck(0)->set_is_activate(false);
    heroine.mutable_luck_info()->mutable_card_luck(1)->set_is_activate(true);
    own->RefresContent(0);
    EXPECT_TRUE(own->mJoinDatas[0].IsActive);
    EXPECT_EQ(own->shownBars()[0]->mLabelTitle->color(), own->shownBars()[0]->mColorGreen);
    // Members: the heroine's series' first hero, then series 2's first hero in colour now.
    ASSERT_EQ(own->shownBars()[0]->cards().size(), 2u);
    EXPECT_EQ(own->shownBars()[0]->cards()[1]->mId, 1002);
}

TEST_F(HeroJoinListsTest, TheDetailListsOwnBondsShowTheJoinButtonAndTheHint) {
    makeBondPlayer(teamList({{0, 1, 0}}));
    auto* list = makeList<features::heroes::TpDetailJoins>("panels/joins/TpDetailJoinBar");
    list->mBtnJoin = engine::GameObject::create("Btn", list->gameObject());
    list->mGoTips = engine::GameObject::create("Tips", list->gameObject());
    // A lone record with series 0 counts as no bond: the hint is shown and no bar is made, while
    // the join button is still offered.
    module_card_luck::PBCardLuckInfo none;
    none.add_card_luck()->set_hero_series_id(0);
    list->SetContent(none, 2);
    EXPECT_TRUE(list->mBtnJoin->activeSelf());
    EXPECT_TRUE(list->mGoTips->activeSelf());
    EXPECT_TRUE(list->shownBars().empty());
    module_card_luck::PBCardLuckInfo one;
    one.add_card_luck()->set_hero_series_id(2);
    list->SetContent(one, 2);
    EXPECT_FALSE(list->mGoTips->activeSelf());
    ASSERT_EQ(list->shownBars().size(), 1u);
    EXPECT_EQ(list->shownBars()[0]->transform().localPosition().y, -144);
    // The second argument of SetContent() is a package position, and position 2 holds 1001, who
    // therefore appears as the first member.
    EXPECT_EQ(list->shownBars()[0]->cards()[0]->mId, 1001) << "the hero at pack position 2";
    list->onClickJoin();
    // The click passes on the position given to SetContent(), so the recorded number is 2 and not
    // the hero id.
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"panels/DefineJoinPanel", 2}}));
    // This overload takes a hero id instead of luck records and hides the join button that the
    // earlier calls had shown.
    list->SetContent(1001, 2);
    EXPECT_FALSE(list->mBtnJoin->activeSelf());
}

TEST_F(HeroJoinListsTest, AMemberCardOpensTheSourceOfItsSoulOrItem) {
    auto* list = makeList<features::heroes::TpTeamJoins>("panels/joins/TpTeamJoinBar");
    list->SetContent(1001, 0);  // bond 11 (1001, 1002), bond 12, the gown (5001)
    ASSERT_EQ(list->shownBars().size(), 3u);
    // The second card of bond 11 is hero 1002, whose popup is recorded with 0. The gown's only
    // member is an item, so its popup carries 5001.
    list->shownBars()[0]->cards()[1]->OnClick();
    list->shownBars()[2]->cards()[0]->OnClick();
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"panels/ItemCollectPopup", 0},
                                                               {"panels/ItemCollectPopup", 5001}}));
    // A member card holds either an item card or a hero, and the gown's must have only the first.
    EXPECT_TRUE(list->shownBars()[2]->cards()[0]->mCardBase) << "an item card for the gown";
    EXPECT_FALSE(list->shownBars()[2]->cards()[0]->mHero);
}

TEST_F(HeroJoinListsTest, AnotherPlayersHeroWithoutBondDataChangesNothing) {
    auto* list = makeList<features::heroes::UserJoins>("panels/joins/UserJoinBar");
    module_hero::PBHeroDetailInfo info;
    // Only the hero id is set, so the message has no join list at all. The call must log this and
    // return before it creates a bar.
    info.mutable_simple_info()->set_hero_id(1001);
    engine::LogCapture log;
    list->SetContent(info);
    EXPECT_TRUE(log.contains("  the User Join Info is Null"));
    EXPECT_TRUE(list->bars().empty());
    // With a join list: its own marks, and members coloured by the other player's series.
    list->setUserSeries({2});
    auto* j = info.mutable_join_list()->add_join_list();
    j->set_join_series_id(12);
    // One id is enough to mark series 12 active. The bonds follow the tables as 11, 12, 901, so
    // the mark appears at index 1 and index 0 stays inactive.
    j->add_join_id(1);
    list->SetContent(info);
    ASSERT_EQ(list->mJoinDatas.size(), 3u);
    EXPECT_FALSE(list->mJoinDatas[0].IsActive);
    EXPECT_TRUE(list->mJoinDatas[1].IsActive);
}


TEST_F(HeroJoinListsTest, TalentsLockAboveTheShownEvolution) {
    engine::GameObject* go = engine::GameObject::create("Talents");
    auto* list = go->addComponent<features::heroes::TpTeamTalent>();
    list->mFramWidget = engine::GameObject::create("Frame", go)->addComponent<gui::UISprite>();
    engine::GameObject* bar = engine::Templates::instantiate("panels/joins/TpTeamTalentBar", go);
    ASSERT_NE(bar, nullptr);
    list->mTpTalentBar = bar->getComponent<features::heroes::TpTeamTalentBar>();

    // The second argument is the shown evolution. At 2, the talents of evolutions 0 and 2 are
    // open, since the limit itself counts as reached, and the one of evolution 4 is locked.
    EXPECT_EQ(list->SetTalentDetails(7, 2), 255);
    EXPECT_EQ(list->mFramWidget->height(), 290);
    // The form without a talent gets no bar, so the bar at index 2 belongs to talent 84 and not to
    // the third form.
    ASSERT_EQ(list->bars().size(), 3u);
    auto& locked = *list->bars()[2];
    EXPECT_EQ(list->bars()[0]->mLabelTitle->color(), list->bars()[0]->mColorGreen);
    // An open talent has its unlock text emptied, which matters because bars are reused and could
    // still show an old "opens at" line.
    EXPECT_EQ(list->bars()[1]->mLabelUnlockEvo->text(), "");
    EXPECT_EQ(locked.mLabelTitle->text(), "talent 84");
    EXPECT_EQ(locked.mLabelDes->color(), locked.mColorGray);
    EXPECT_EQ(locked.mLabelUnlockEvo->text(), "opens at 4");
    EXPECT_EQ(locked.transform().localPosition().y, -150);

    // Evolution 5 is above every talent's own, so the bar that was grey has to turn green on the
    // refill.
    list->SetTalentDetails(7, 5);
    for (const auto& b : list->bars()) EXPECT_EQ(b->mLabelTitle->color(), b->mColorGreen);
    // A known series without talents is a valid result: it still returns a base height of 70 and
    // hides every bar.
    EXPECT_EQ(list->SetTalentDetails(1, 0), 70) << "a series without talents";
    for (const auto& b : list->bars()) EXPECT_FALSE(b->gameObject()->activeSelf());
    // Three bars are shown again first, so that the unknown series has a visible state to leave
    // alone. It returns 0, and the frame height and bars stay as this call set them.
    list->SetTalentDetails(7, 2);
    EXPECT_EQ(list->SetTalentDetails(66, 2), 0) << "an unknown series";
    EXPECT_EQ(list->mFramWidget->height(), 290) << "nothing changed";
    EXPECT_TRUE(list->bars()[2]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace heroestest
