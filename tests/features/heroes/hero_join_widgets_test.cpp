// The bond rows: bond labels stacked by their heights, the background tweened open and shut,
// the click callback 0.3 s later, press and drag passed on, the property text's decimals, and
// the advice row's status table and button actions.
#include <cmath>

#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/services.h"
#include "gui/event_listener.h"
#include "gui/ui_root.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/heroes/hero_join_widgets.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "heroes_fixture.h"
#include "config/properity_config.h"

namespace heroestest {
namespace {

using features::heroes::HeroStatus;

// Records the press and drag notifications delivered to its object.
class DragProbe : public engine::Behaviour {
public:
    // Presses and drags go into one list, so a test can check their order as well as their
    // content.
    void onPress(bool pressed) override { events.push_back(pressed ? "press" : "release"); }
    void onDrag(engine::Vec2 delta) override {
        // Just the vertical part is kept, cut to a whole number: {0, 12} is recorded as "drag 12",
        // and a purely sideways move would read "drag 0".
        events.push_back("drag " + std::to_string(static_cast<int>(delta.y)));
    }
    std::vector<std::string> events;
};

// Makes a new object under the parent and returns the component added to it. Callers reach the
// object through the component's gameObject(), as makeRow does for the probe.
template <typename T>
T* child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::create(name, &parent);
    return go->addComponent<T>();
}

// Base for the row and advice tests. Tables are not loaded here: a test first adds its records to
// the builder and then calls loadTables itself, so records added after that call would not be seen
// by it.
class HeroJoinWidgetsTest : public HeroesTest {
protected:
    void SetUp() override {
        gui::registerComponents();
        features::heroes::registerHeroJoinComponents();
        // The texts are cut down to what the tests measure. Both bond texts print argument 1
        // alone, so a label's height depends on the bond's description and not on a prefix, and
        // the comma is a plain ";" that is easy to see in a joined list.
        core::LanguageUtil::Init(
            "Hero_Join_Gained = {1}\nHero_Join_Lost = {1}\nCommon_Num1OfNum2 = {0}/{1}\n"
            "EquipProps_PropsValue0 = {0}%\nDefineJoinPopup_PropertyAddValue = {0} +{1}\n"
            "Hero_No_Gain = Get\nHero_In_Team = Place\nCommon_Progress = {0}/{1}\n"
            "Common_Cn_Comma = ;\nHero_Join_Advice = Joins {0}\n");
        // The reset comes before the two hooks below are set; in the other order it would undo
        // them. The hooks record the popup calls, so no panel is needed for a click test.
        features::heroes::resetHeroJoinServices();
        features::heroes::heroJoinServices().showPopup = [this](const std::string& path,
                                                                core::BundlePtr bundle) {
            opened.emplace_back(path, bundle);
        };
        features::heroes::heroJoinServices().closePopup = [this](const std::string& path) {
            closed.push_back(path);
        };
    }
    // The hooks hold this fixture's pointer, so nothing may call them once the fixture is gone.
    void TearDown() override {
        engine::resetAllServices();
    }

    // A member row whose bond labels print one line of 10 units per line of text.
    features::heroes::HeroJoinSimple* makeRow() {
        engine::GameObject* row = engine::GameObject::create("row", nullptr);
        auto* simple = row->addComponent<features::heroes::HeroJoinSimple>();
        simple->m_nameLabel = child<gui::UILabel>(*row, "name");
        simple->m_progressLabel = child<gui::UILabel>(*row, "progress");
        simple->m_level = child<gui::UILabel>(*row, "level");
        simple->m_hpLabel = child<gui::UILabel>(*row, "hp");
        simple->m_bkg = child<gui::UISprite>(*row, "bkg");
        // The background starts at the closed height, the same value that the tests expect again
        // after closing and for a row that may not open.
        simple->m_bkg->setHeight(features::heroes::HeroJoinSimple::BKG_MIN_HEIGHT);
        simple->m_arrow = child<gui::UISprite>(*row, "arrow");
        engine::GameObject* joins = engine::GameObject::create("joins", row);
        simple->m_joinsGo = joins;
        // The bond list starts hidden, so a test that finds it active knows that the row itself
        // turned it on.
        joins->setActive(false);
        engine::GameObject* parent = engine::GameObject::create("parent", joins);
        simple->m_joinParent = &parent->transform();
        gui::UILabel* label = child<gui::UILabel>(*parent, "template");
        label->setTrueTypeFont(std::make_shared<gui::DynamicFont>("BondTestFont"));
        // Size 10, growing height and a width of 400 work together: one-letter lines never wrap at
        // that width, so three lines of text give a height of 30.
        label->setFontSize(10);
        label->setOverflowMethod(gui::UILabel::Overflow::ResizeHeight);
        label->setWidth(400);
        simple->m_joinLabel = label;
        // The probe stands in for the list that scrolls behind the row. It is kept in the fixture
        // so that a test can read what the row passed on to m_dragGo.
        probe = child<DragProbe>(*row, "drag");
        simple->m_dragGo = probe->gameObject();
        return simple;
    }

    // Time moves in frames of 1/30 s. Eight frames are about 0.27 s and ten are about 0.33 s,
    // which places a 0.3 s delay between the two.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 30);
    }

    // Bond series 11, 12 and 13 described in 3, 3 and 4 lines.
    void describeBonds() {
        const std::vector<std::pair<int, std::string>> texts = {
            {11, "a\nb\nc"}, {12, "d\ne\nf"}, {13, "g\nh\ni\nj"}};
        for (const auto& [id, desc] : texts) {
            db_configs::hero_join_series_config bond;
            bond.set_joinseriesid(id);
            bond.set_totaldesc(desc);
            builder.add(ConfigFile::hero_join_series_config, std::to_string(id), bond);
        }
    }

    DragProbe* probe = nullptr;
    std::vector<std::pair<std::string, core::BundlePtr>> opened;
    std::vector<std::string> closed;
};

// Walks one row through its life: filled with three bonds, opened, closed, then pressed and
// dragged. The steps build on each other, since closing is checked from the open state that the
// first toggle left behind.
TEST_F(HeroJoinWidgetsTest, BondLabelsStackByHeightAndTheRowExpandsToFitThem) {
    // Heroes without series, and bonds described in several lines.
    builder = config::ConfigPackageBuilder{};
    // The builder has just been replaced by an empty one, so the heroes must be added again. These
    // records carry id, series and name but no bond series, which leaves the bonds given in the
    // row's data as the ones to show.
    for (const HeroRow& row : kHeroes) {
        db_configs::hero_config h;
        h.set_heroid(row.id);
        h.set_seriesid(row.series);
        h.set_heroname("hero " + std::to_string(row.id));
        builder.add(ConfigFile::hero_config, h);
    }
    describeBonds();
    ASSERT_NO_FATAL_FAILURE(loadTables());
    // The map key and the hero's pack position are both 2, and the row's data below names the same
    // position. The 7 is the hero's level, read back from m_level.
    player().heroPackage.emplace(2, hero(2, 1001, 7));

    features::heroes::HeroJoinSimple* row = makeRow();
    std::vector<std::string> calls;
    row->setCallBack([&] { calls.push_back("callback"); });
    step();  // start
    features::heroes::HeroTeamJoinData data(2, 1001);
    for (int id : {11, 12, 13}) {
        module_hero::PBJoin join;
        join.set_join_series_id(id);
        // A bond counts as gained when its join id list has an entry. Bond 12 alone gets one,
        // which gives the progress text "1/3".
        if (id == 12) join.add_join_id(1201);
        data.joinList.push_back(join);
    }
    row->SetData(data);
    ASSERT_EQ(row->joinLabels().size(), 3u);
    std::vector<float> ys;
    std::vector<int> heights;
    for (const auto& label : row->joinLabels()) {
        ys.push_back(label->transform().localPosition().y);
        heights.push_back(label->height());
    }
    EXPECT_EQ(heights, (std::vector<int>{30, 30, 40}));
    // Each label starts below the one before it by that label's height plus a gap of 10: 0, then 0
    // - (30 + 10) = -40, then -40 - (30 + 10) = -80. The third label's own height of 40 does not
    // affect these positions.
    EXPECT_EQ(ys, (std::vector<float>{0, -40, -80}));
    EXPECT_EQ(row->m_progressLabel->text(), "1/3");
    EXPECT_EQ(row->m_level->text(), "7");
    EXPECT_FALSE(row->m_joinLabel->gameObject()->activeSelf()) << "the template hides";
    EXPECT_TRUE(row->m_arrow->gameObject()->activeSelf());
    // The arrow is one sprite turned over by its vertical scale: -1 while the row is closed, 1
    // once it is open.
    EXPECT_EQ(row->m_arrow->transform().localScale().y, -1);

    row->setIsShowDetail(!row->IsShowDetail());
    EXPECT_TRUE(row->IsShowDetail());
    EXPECT_EQ(row->m_arrow->transform().localScale().y, 1);
    EXPECT_FALSE(row->m_joinsGo->activeSelf()) << "shown when the tween ends";
    step(8);
    // Eight frames are enough for the background to reach its full height, yet fall short of the
    // 0.3 s callback. That is why the list is already visible here while calls is still empty.
    EXPECT_EQ(row->ItemHeight(), 295);
    EXPECT_TRUE(row->m_joinsGo->activeSelf());
    EXPECT_TRUE(calls.empty());
    step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"callback"}) << "0.3 s after the toggle";

    row->setIsShowDetail(!row->IsShowDetail());
    EXPECT_FALSE(row->IsShowDetail());
    // Closing is not the mirror of opening: the bond list goes away at once, before the background
    // shrinks, so the labels never hang outside a background that is getting smaller.
    EXPECT_FALSE(row->m_joinsGo->activeSelf());
    step(8);
    EXPECT_EQ(row->ItemHeight(), features::heroes::HeroJoinSimple::BKG_MIN_HEIGHT);

    row->onPress(true);
    row->onDrag({0, 12});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"press", "drag 12"}));
}

// With an empty joinList the progress reads "0/0", the arrow is hidden and a request to open is
// turned down, so IsShowDetail stays false and the height does not move.
TEST_F(HeroJoinWidgetsTest, ARowWithoutBondsNeverExpands) {
    ASSERT_NO_FATAL_FAILURE(loadTables());
    player().heroPackage.emplace(3, hero(3, 1004));
    features::heroes::HeroJoinSimple* row = makeRow();
    step();
    row->SetData(features::heroes::HeroTeamJoinData(3, 1004));
    EXPECT_EQ(row->m_progressLabel->text(), "0/0");
    EXPECT_FALSE(row->m_arrow->gameObject()->activeSelf());
    row->setIsShowDetail(!row->IsShowDetail());
    EXPECT_FALSE(row->IsShowDetail());
    step(8);
    EXPECT_EQ(row->ItemHeight(), features::heroes::HeroJoinSimple::BKG_MIN_HEIGHT);
}

// Hero 300101 is the player's own character: her row takes the name from roleName and not from the
// hero table, and her card is made with the player's fashion id.
TEST_F(HeroJoinWidgetsTest, TheMainHeroinesRowShowsTheRoleNameAndHerFashion) {
    ASSERT_NO_FATAL_FAILURE(loadTables());
    player().heroPackage.emplace(1, hero(1, 300101));
    player().roleName = "Consort Lin";
    player().fashionId = 77;
    std::vector<std::string> cards;
    // The hook refers to the local list, so it must be set before SetData, which makes the card,
    // and must not run after the test body ends.
    features::heroes::heroJoinServices().makeSmallCard = [&](engine::Transform&, int heroId,
                                                             int fashion) {
        cards.push_back(std::to_string(heroId) + " " + std::to_string(fashion));
    };
    features::heroes::HeroJoinSimple* row = makeRow();
    // makeRow leaves the card's parent unset, so this test supplies one; the row itself serves.
    row->m_cardParent = &row->transform();
    step();
    row->SetData(features::heroes::HeroTeamJoinData(1, 300101));
    EXPECT_EQ(row->m_nameLabel->text(), "Consort Lin");
    EXPECT_EQ(cards, std::vector<std::string>{"300101 77"});
}

struct PercentCase {
    int type;
    int value;
    const char* expected;
};

class PropertyTextTest : public HeroJoinWidgetsTest,
                         public ::testing::WithParamInterface<PercentCase> {};

// Property 1 is marked as a percentage, property 2 is a plain number and property 9 has no record,
// so the cases cover the three ways a text can come out.
TEST_P(PropertyTextTest, ValuesAndDecimals) {
    for (auto [id, name, percentage] :
         std::vector<std::tuple<int, const char*, int>>{{1, "Attack", 1}, {2, "Life", 0}}) {
        db_configs::properity_config property;
        property.set_properityid(id);
        property.set_properityname(name);
        property.set_percentage(percentage);
        builder.add(ConfigFile::properity_config, property);
    }
    ASSERT_NO_FATAL_FAILURE(loadTables());
    config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
    EXPECT_EQ(features::heroes::getPropertyDes(GetParam().type, GetParam().value),
              GetParam().expected);
}

// Percentage values are hundredths of a percent with trailing zeros dropped: 1250 gives 12.5, 1200
// gives 12 and 5 gives 0.05, where the zero after the point must survive. Plain values print
// unchanged, and an unknown property gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyTextTest,
    ::testing::Values(PercentCase{1, 1250, "Attack +12.5%"}, PercentCase{1, 1200, "Attack +12%"},
                      PercentCase{1, 1234, "Attack +12.34"
                                           "%"},
                      PercentCase{1, 5, "Attack +0.05%"}, PercentCase{1, 50, "Attack +0.5%"},
                      PercentCase{1, 500, "Attack +5%"}, PercentCase{1, 5000, "Attack +50%"},
                      PercentCase{2, 37, "Life +37"}, PercentCase{2, 1234, "Life +1234"},
                      PercentCase{9, 5, ""}),
    [](const ::testing::TestParamInfo<PercentCase>& info) {
        // The type and value make up the test's name, so a pair may appear once in the list. A
        // negative value would put a minus sign in the name, which GoogleTest does not accept.
        return "Type" + std::to_string(info.param.type) + "Value" + std::to_string(info.param.value);
    });

class HeroJoinAdviceTest : public HeroJoinWidgetsTest {
protected:
    features::heroes::HeroJoinAdvice* makeAdvice() {
        engine::GameObject* row = engine::GameObject::create("advice", nullptr);
        auto* advice = row->addComponent<features::heroes::HeroJoinAdvice>();
        advice->m_nameLabel = child<gui::UILabel>(*row, "name");
        advice->m_joinLabel = child<gui::UILabel>(*row, "join");
        advice->m_progressLabel = child<gui::UILabel>(*row, "progress");
        advice->m_heroSatutationSpt = child<gui::UISprite>(*row, "support");
        // Hidden at the start, so that finding it active later proves the support status switched
        // it on.
        advice->m_heroSatutationSpt->gameObject()->setActive(false);
        advice->m_btnLabel = child<gui::UILabel>(*row, "button");
        // The button is the label's own object: hiding the button also hides its text, and clicks
        // are sent to this object.
        advice->m_btnGet = advice->m_btnLabel->gameObject();
        probe = child<DragProbe>(*row, "drag");
        advice->m_DragObj = probe->gameObject();
        return advice;
    }
};

TEST_F(HeroJoinAdviceTest, StatusTable) {
    db_configs::hero_config withSoul;
    withSoul.set_heroid(1006);
    withSoul.set_heroname("Lady Qin");
    withSoul.set_soulid(3006);
    builder.add(ConfigFile::hero_config, withSoul);
    db_configs::soul_config soul;
    soul.set_soulid(3006);
    soul.set_heroid(1006);
    soul.set_combinecount(30);
    builder.add(ConfigFile::soul_config, soul);
    ASSERT_NO_FATAL_FAILURE(loadTables());
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::SoulConfig>(), true);
    // The same soul lies in two stacks, 5 at position 4 and 7 at position 9. The expected 12 of 30
    // appears only if the row adds up the stacks instead of reading the first one.
    for (int pos : {4, 9}) {
        module_props::PBPropsGrid2 grid;
        grid.set_pos(pos);
        grid.mutable_props()->mutable_props_info()->set_props_info_id(3006);
        grid.mutable_props()->mutable_props_info()->set_props_num(pos == 4 ? 5 : 7);
        player().soulPackage.emplace(pos, grid);
    }

    features::heroes::HeroJoinAdvice* advice = makeAdvice();
    step();
    advice->SetData({1006, HeroStatus::NotGain, {1001, 1003}});
    EXPECT_TRUE(advice->m_btnGet->activeSelf());
    EXPECT_EQ(advice->m_btnLabel->text(), "Get");
    EXPECT_TRUE(advice->m_progressLabel->gameObject()->activeSelf());
    EXPECT_EQ(advice->m_progressLabel->text(), "12/30") << "souls held of souls needed";
    EXPECT_EQ(advice->m_joinLabel->text(), "Joins " +
                                               core::ConstDefine::GetColoredString("hero 1001", 0) +
                                               ";" +
                                               core::ConstDefine::GetColoredString("hero 1003", 0));
    gui::UIEventListener::Get(*advice->m_btnGet)->onClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "panels/ItemCollectPopup");
    // The popup is asked for the soul, 3006, and not for the hero, 1006, because souls are what
    // the player collects.
    EXPECT_EQ(opened[0].second->getValue<int>("item_id"), 3006);

    // The status is changed on the same row without new data, so what the previous status showed
    // must be taken back: the soul progress disappears.
    advice->heroStatus(HeroStatus::Idle);
    EXPECT_EQ(advice->m_btnLabel->text(), "Place");
    EXPECT_FALSE(advice->m_progressLabel->gameObject()->activeSelf());

    advice->heroStatus(HeroStatus::SupportTeam);
    EXPECT_FALSE(advice->m_btnGet->activeSelf());
    EXPECT_TRUE(advice->m_heroSatutationSpt->gameObject()->activeSelf());

    // A hero already in the main team is not a valid advice, so this status is reported in the log
    // as an error.
    advice->heroStatus(HeroStatus::Team);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Advice hero status error."));
}

TEST_F(HeroJoinAdviceTest, AnIdleHeroGoesToTheTeamPanelAndTheRosterCloses) {
    ASSERT_NO_FATAL_FAILURE(loadTables());
    features::heroes::HeroJoinAdvice* advice = makeAdvice();
    step();
    // The last id has no record: the separator stays at the end.
    advice->SetData({1012, HeroStatus::Idle, {1001, 5555}});
    // Id 5555 adds no name, but the ";" written after "hero 1001" is kept.
    EXPECT_EQ(advice->m_joinLabel->text(),
              "Joins " + core::ConstDefine::GetColoredString("hero 1001", 0) + ";");
    gui::UIEventListener::Get(*advice->m_btnGet)->onClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "panels/HeroTeamPopup");
    EXPECT_EQ(opened[0].second->getValue<int>("teamPos"), 0);
    // Going to the team panel also closes the roster, and the test expects exactly one close call.
    EXPECT_EQ(closed, std::vector<std::string>{"panels/partner/PartnerPopup"});

    // The button takes the touch itself, so it has to hand the press on to m_DragObj.
    gui::UIEventListener::Get(*advice->m_btnGet)->onPress(true);
    EXPECT_EQ(probe->events, std::vector<std::string>{"press"});
}

}  // namespace
}  // namespace heroestest
