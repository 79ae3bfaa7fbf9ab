// The bond page: the team bonds shown first, entries restacked while one expands, clicks during
// the animation ignored, the advice built once in batches of 6 then 4 a frame, and its order.
#include <algorithm>

#include "config/db_configs.pb.h"
#include "engine/services.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/heroes/partner_hero_join.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/ui_root.h"
#include "heroes_fixture.h"
#include "ui/widgets/ui_radio_button.h"

namespace heroestest {
namespace {

using features::heroes::HeroStatus;
using features::heroes::PartnerHeroJoin;

// Builds the page's tree by hand, as no template is used here. The page object is the one created
// without a parent.
engine::GameObject* node(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::create(name, parent);
}

// Sets up the components and a bare page for the bond tests. Table rows go into the builder before
// loadTables, and the player is filled after it. The page is then made, stepped once so its
// components can start, and shown with SetVisiable. The page's members are wired in makePage, so a
// new member that the page depends on must be added there.
class PartnerHeroJoinTest : public HeroesTest {
protected:
    void SetUp() override {
        gui::registerComponents();
        features::heroes::registerHeroJoinComponents();
        features::heroes::registerPartnerHeroJoin();
        // Radio groups outlive a single page and go by name; every page here uses "bondTabs", so
        // tabs from an earlier test must be forgotten first.
        ui::UIRadioButton::resetGroups();
        core::LanguageUtil::Init("Hero_Join_Gained = {0}\nHero_Join_Lost = {0}\n");
    }
    void TearDown() override {
        engine::resetAllServices();
    }

    PartnerHeroJoin* makePage() {
        engine::GameObject* page = node("page", nullptr);
        auto* join = page->addComponent<PartnerHeroJoin>();
        join->m_tabJoin = node("tabJoin", page)->addComponent<ui::UIRadioButton>();
        join->m_tabAdvice = node("tabAdvice", page)->addComponent<ui::UIRadioButton>();
        // The shared group name is what makes the two tabs exclude each other.
        join->m_tabJoin->group = join->m_tabAdvice->group = "bondTabs";
        engine::GameObject* heroRoot = node("heroRoot", page);
        join->m_heroRoot = &heroRoot->transform();
        join->m_heroParent = &node("heroParent", heroRoot)->transform();
        engine::GameObject* adviceRoot = node("adviceRoot", page);
        join->m_adviceRoot = &adviceRoot->transform();
        join->m_adviceParent = &node("adviceParent", adviceRoot)->transform();

        engine::GameObject* protos = node("protos", page);
        engine::GameObject* row = node("row", protos);
        auto* simple = row->addComponent<features::heroes::HeroJoinSimple>();
        auto* bkg = node("bkg", row)->addComponent<gui::UISprite>();
        // Rows start at the collapsed height, the base from which the stacking distances below are
        // reckoned.
        bkg->setHeight(features::heroes::HeroJoinSimple::BKG_MIN_HEIGHT);
        simple->m_bkg = bkg;
        engine::GameObject* joins = node("joins", row);
        simple->m_joinsGo = joins;
        simple->m_joinParent = &joins->transform();
        auto* label = node("template", joins)->addComponent<gui::UILabel>();
        // The label needs a real font and a height that follows its text, because the measured
        // text decides how far an entry expands.
        label->setTrueTypeFont(std::make_shared<gui::DynamicFont>("PageTestFont"));
        label->setFontSize(10);
        label->setOverflowMethod(gui::UILabel::Overflow::ResizeHeight);
        simple->m_joinLabel = label;
        join->m_heroProto = row;
        engine::GameObject* advice = node("advice", protos);
        advice->addComponent<features::heroes::HeroJoinAdvice>();
        join->m_adviceProto = advice;
        // The parent is switched off, not the prototypes themselves, so a copy placed under
        // another parent is not hidden along with them.
        protos->setActive(false);
        return join;
    }

    // One frame lasts a thirtieth of a second, so step(12) covers 0.4 seconds, enough for an
    // expand animation to finish.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 30);
    }
    static float y(const engine::Ref<features::heroes::HeroJoinSimple>& e) {
        return e->transform().localPosition().y;
    }
};

TEST_F(PartnerHeroJoinTest, TheTeamBondsShowFirstAndRestackWhileAnEntryExpands) {
    ASSERT_NO_FATAL_FAILURE(loadTables());
    makeBondPlayer(teamList({{0, 1, 0}, {1, 2, 1}, {2, 4, 2}}));
    PartnerHeroJoin* page = makePage();
    step();
    page->SetVisiable(true);
    EXPECT_EQ(page->tabIndex(), PartnerHeroJoin::TabIndex::TabJoin);
    EXPECT_TRUE(page->m_tabJoin->isChecked());
    EXPECT_FALSE(page->m_tabAdvice->isChecked());
    EXPECT_TRUE(page->adviceDatas().empty()) << "the advice waits for its tab";
    const auto& entries = page->joinSimples();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(y(entries[0]), 0);
    // Entries stand one collapsed height plus a gap of 10 apart, 152 in all, which puts the third
    // at -304.
    EXPECT_EQ(y(entries[1]), -152);
    EXPECT_EQ(y(entries[2]), -304);
    step();  // the entries start

    page->onClickTeamItem(*entries[1]);
    // The flag changes at the click, before the animation has run, so it can be checked without a
    // step.
    EXPECT_TRUE(entries[1]->IsShowDetail());
    page->onClickTeamItem(*entries[0]);
    EXPECT_FALSE(entries[0]->IsShowDetail()) << "ignored during the animation";
    step(12);
    EXPECT_FALSE(page->tweening());
    EXPECT_GT(entries[1]->ItemHeight(), features::heroes::HeroJoinSimple::BKG_MIN_HEIGHT);
    // The rule checked is that an entry starts 10 below the bottom of the one above, whatever that
    // one's height. It therefore holds for the collapsed first entry and the expanded second
    // alike.
    for (size_t k = 0; k + 1 < entries.size(); ++k) {
        EXPECT_EQ(y(entries[k + 1]), y(entries[k]) - entries[k]->ItemHeight() - 10) << k;
    }

    // Another entry: the open one collapses, the clicked one opens.
    page->onClickTeamItem(*entries[2]);
    EXPECT_FALSE(entries[1]->IsShowDetail());
    EXPECT_TRUE(entries[2]->IsShowDetail());
    step(12);
    // With both entries above collapsed again, the third is back at -304. Its own expansion grows
    // downwards and does not move its top.
    EXPECT_EQ(y(entries[2]), -2 * (features::heroes::HeroJoinSimple::BKG_MIN_HEIGHT + 10.0f));
}

TEST_F(PartnerHeroJoinTest, AdviceIsBuiltOnceInBatchesOfSixThenFour) {
    // Series 20 wants bond 30: series 21 to 28, none of them owned.
    db_configs::hero_config h;
    h.set_heroid(2000);
    h.set_seriesid(20);
    builder.add(ConfigFile::hero_config, h);
    db_configs::hero_series_config series;
    series.set_heroseriesid(20);
    series.add_herojoins(30);
    builder.add(ConfigFile::hero_series_config, series);
    db_configs::hero_join_series_config bond;
    bond.set_joinseriesid(30);
    // Nine series belong to the bond; 20 is the owned hero's own, which leaves eight to advise.
    for (int s = 20; s <= 28; ++s) bond.add_heroseriesids(s);
    builder.add(ConfigFile::hero_join_series_config, bond);
    // The tables are loaded after the last builder row, as rows added later would not be part of
    // them.
    ASSERT_NO_FATAL_FAILURE(loadTables());
    player().heroPackage.emplace(2, hero(2, 2000));
    player().heroTeam =
        std::make_unique<app::hero_data::HeroTeam>(teamList({{0, 2, 0}}), &player().heroPackage);

    PartnerHeroJoin* page = makePage();
    step();
    page->SetVisiable(true);
    page->setTabIndex(PartnerHeroJoin::TabIndex::TabAdvice);
    EXPECT_TRUE(page->m_tabAdvice->isChecked());
    // The tab left behind is hidden by a zero scale, so its objects stay in place for the return.
    EXPECT_EQ(page->m_heroRoot->localScale().x, 0);
    // The list is complete at once with 8 entries, while the rows follow in batches: 6 in the same
    // call, and the last 2 in the next frame, below that batch's limit of 4.
    EXPECT_EQ(page->adviceDatas().size(), 8u);
    EXPECT_EQ(page->m_adviceParent->childCount(), 6);
    step();
    ASSERT_EQ(page->m_adviceParent->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        // Rows are 154 apart, so the eighth stands at -1078. Checking them all shows that the
        // second batch continues the numbering of the first.
        EXPECT_EQ(page->m_adviceParent->child(i)->localPosition().y, -154.0f * i) << i;
    }
    page->setTabIndex(PartnerHeroJoin::TabIndex::TabJoin);
    page->setTabIndex(PartnerHeroJoin::TabIndex::TabAdvice);
    // Two more frames give a mistaken second build time to add rows before the count is checked.
    step(2);
    EXPECT_EQ(page->m_adviceParent->childCount(), 8) << "built once";

    // Copies beyond the list stay empty.
    engine::GameObject* extra = node("extra", page->m_adviceParent->gameObject());
    extra->addComponent<features::heroes::HeroJoinAdvice>();
    // The data has indexes 0 to 7, so 8 is the first past the end. The callback logs the error and
    // still returns true.
    EXPECT_TRUE(page->asyncCallback({extra}, 8));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Index error."));
}

TEST_F(PartnerHeroJoinTest, AdviceOrderIsAStrictWeakOrder) {
    ASSERT_NO_FATAL_FAILURE(loadTables());
    // Aptitudes: 1011 15, 1003 14, 1002 13, 1004 10; 7777 has no record.
    std::vector<features::heroes::HeroJoinAdviceData> advice = {
        {1004, HeroStatus::NotGain, {1}},     {7777, HeroStatus::Idle, {1}},
        {1002, HeroStatus::Idle, {1}},        {1003, HeroStatus::Idle, {1}},
        {1011, HeroStatus::SupportTeam, {1}}, {1004, HeroStatus::Idle, {1, 2}},
        {7776, HeroStatus::Idle, {1}},
    };
    // std::sort has undefined behaviour unless the comparison is a strict weak order. The loops
    // try every pair and triple of the seven entries: none comes before itself, no two come before
    // each other, and the order carries over from a to b to c.
    for (const auto& a : advice) {
        EXPECT_FALSE(PartnerHeroJoin::adviceBefore(a, a));
        for (const auto& b : advice) {
            if (PartnerHeroJoin::adviceBefore(a, b)) {
                EXPECT_FALSE(PartnerHeroJoin::adviceBefore(b, a));
            }
            for (const auto& c : advice) {
                if (PartnerHeroJoin::adviceBefore(a, b) && PartnerHeroJoin::adviceBefore(b, c)) {
                    EXPECT_TRUE(PartnerHeroJoin::adviceBefore(a, c));
                }
            }
        }
    }
    std::sort(advice.begin(), advice.end(), &PartnerHeroJoin::adviceBefore);
    std::vector<int> ids;
    for (const auto& a : advice) ids.push_back(a.heroId);
    // 1004 stands at both ends, so aptitude is not the first key. Between them the single-bond
    // heroes fall by aptitude (15, 14, 13), with the supporting 1011 ranked among the idle ones.
    // The two ids without a record follow, the larger first, which keeps their order fixed.
    EXPECT_EQ(ids, (std::vector<int>{1004, 1011, 1003, 1002, 7777, 7776, 1004}));
}

}  // namespace
}  // namespace heroestest
