// The awakening screens on the shipped templates against the test server's frames: the piece
// slots' states, the piece popup's buttons, the overview rows, the cost materials, the compose
// popup stepping down and back up a recipe tree (a cyclic recipe included), the awakening with
// its result popup on a driven clock, and the attribute change displays.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/properity_config.h"
#include "core/back_key_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/component_types.h"
#include "features/growth/attr_change_popup.h"
#include "features/growth/awake_combine.h"
#include "features/growth/awake_propety_des_config.h"
#include "features/growth/awake_recipe_config.h"
#include "features/growth/awake_screens.h"
#include "features/growth/awake_services.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/heroes/hero_dot_hooks.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/team/register_team.h"
#include "features/team/team_tab_views.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/widget.h"
#include "net/net_manager.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/test_server.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_sprites.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

#include "../heroes/popup_fixture.h"

namespace {

using namespace features::growth;
using namespace app::hero_data;
using namespace features::heroes;
using namespace features::items;
using namespace features::team;
namespace mh = module_hero;

// Pieces: 601 and 602 obtained elsewhere, 603 composed from 601 x1 + 701 x2 (slot 3 has an id
// but no count), 604 from 603 and 602, 605 composed from 606 which is composed from 605 (a
// cycle), 607 from four materials, 608 from two.
constexpr int kSeries = 13;  // Wen (1002)

// A screen under the banner that takes the back key and counts the presses it got.
class BackTaker : public ui::PanelBase {
public:
    // Returning true marks the key as taken. That is what lets the back key test tell a press that
    // reached this panel from one the banner used up.
    bool onBackKey() override {
        ++presses;
        return true;
    }
    // A running total. The back key test sets it to 0 before each case, because one panel stays
    // open through all of its cases.
    int presses = 0;
};

// Builds a small config package in code, puts Wen at pack position 2 in team slot 0 and connects
// to a test server that plays no game world. Replies are therefore sent by hand with reply(), and
// a change of player data is written straight into PlayerData and, where a screen must redraw,
// announced with HEROAWAKEN_NOTIFY.
class AwakeTest : public herowidgetstest::PopupTest {
protected:
    // Screens and components are registered before a popup is opened by path, the package is
    // written before load() reads it, and the connection comes last, so the tests start with data
    // and network both in place.
    void SetUp() override {
        registerGrowthScreens();
        registerTeamComponents();
        installGrowthHandlers();
        // Texts the tests compare literally. Changing a format here changes the expected strings:
        // Common_Num1OfNum2 gives "1/2" and HeroAwakePopup_curStarLevel gives "S1L1". The nextDes
        // entry ends in a space, but the description is expected as "Next 2:More attack.", with
        // none after the colon.
        core::LanguageUtil::Init(
            "Common_Num = {0}\nCommon_Ten_Thousand = w\nCommon_Num1OfNum2 = {0}/{1}\nHeroAwakePopup_nextDes = Next {0}: \n"
            "HeroAwakePopup_curStarLevel = S{0}L{1}\nAwakeEquipPopup_itemCount = Owned {0}\n"
            "AwakeEquipPopup_Propety = {0}+{1}\nAwakeInfoPopup_AwakeLevel = S{0}L{1}\nCommon_Percent = {0}%\n"
            "EM_ATK = Atk\nEM_POWER = Power\nEM_LIFE_MAX = HP\nEM_DEF = Def\nHeroAwakePopup_curCount = have {0}\n"
            "HeroTeamPopup_Common_Unlock = Lv.{0}\n");
        // Both managers are process-wide, so what an earlier test loaded is dropped before this
        // package is read.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        config::ConfigPackageBuilder b;
        // Evolution 2 is the "+2" shown after the name. The series id leads to the awakening rows
        // and the resid to the picture row below. Both are 13 here, but they are separate keys.
        db_configs::hero_config hero;
        hero.set_heroid(1002);
        hero.set_heroname("Wen");
        hero.set_seriesid(kSeries);
        hero.set_color(4);
        hero.set_evolution(2);
        hero.set_atktype(1);
        hero.set_resid(13);
        ASSERT_TRUE(b.add(config::ConfigFile::hero_config, hero));
        db_configs::hero_res_config picture;
        picture.set_resid(13);
        picture.set_imgname("wen");
        picture.set_battleimg("wen_battle");
        picture.set_backimg("wen_back");
        ASSERT_TRUE(b.add(config::ConfigFile::hero_res_config, picture));
        // Star 1 levels 1 and 2, star 2 level 1 (no star 2 level 2), star 7 level 1 past the cap.
        for (auto [star, level, desc] : {std::tuple{1, 1, 1}, {1, 2, 1}, {2, 1, 2}, {7, 1, 2}}) {
            // The four rows share pieces, silver and materials and differ only in star, level and
            // description. A test that moves the hero from one row to another therefore sees the
            // same slots: 601, 603, 605, 602.
            db_configs::hero_awake_config r;
            r.set_heroseriesid(kSeries);
            r.set_awakestar(star);
            r.set_awakelevel(level);
            r.set_equipid1(601);
            r.set_equipid2(603);
            r.set_equipid3(605);
            r.set_equipid4(602);
            r.set_costsilver(12345);
            // Two are needed while the starting bag holds one, which gives the red "1/2". The
            // second material is never set, so its place on the screen is empty.
            r.set_stuff1id(701);
            r.set_stuff1num(2);
            r.set_stuff3id(41002);  // Wen's soul
            r.set_stuff3num(3);
            r.set_descripid(desc);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_awake_config, r));
        }
        // Only descriptions 1 and 2 exist. The description test relies on 77 being absent.
        for (auto [id, text] : {std::pair{1, "More attack."}, {2, "Even more."}}) {
            db_configs::awake_propetydes_config d;
            d.set_descripid(id);
            d.set_descrip(text);
            ASSERT_TRUE(b.add(config::ConfigFile::awake_propetydes_config, d));
        }
        struct Recipe {
            int id, combine;
            std::vector<std::pair<int, int>> slots;
            int cost;
        };
        // 702 is used as a material but gets no recipe row, unlike 701, whose row says it is not
        // composed. The 0 count in 603 and the two empty slots in 608 are there for the rule that
        // a material needs both an id and a count.
        for (const Recipe& r : {Recipe{601, 0, {}, 0}, Recipe{602, 0, {}, 0},
                                Recipe{603, 1, {{601, 1}, {701, 2}, {702, 0}}, 500},
                                Recipe{604, 1, {{603, 1}, {602, 1}}, 900},
                                Recipe{605, 1, {{606, 1}}, 1}, Recipe{606, 1, {{605, 1}}, 1},
                                Recipe{607, 1, {{601, 1}, {602, 1}, {701, 1}, {702, 1}}, 1},
                                Recipe{608, 1, {{601, 1}, {0, 0}, {0, 0}, {702, 3}}, 1},
                                Recipe{701, 0, {}, 0}}) {
            db_configs::awake_recipe_config c;
            c.set_equipid(r.id);
            c.set_needcombine(r.combine);
            c.set_costsilver(r.cost);
            // The config has separately named fields for its four slots, so the setters come in as
            // member pointers. A slot the recipe does not list is never set and reads as 0, which
            // getProps leaves out.
            auto slot = [&](size_t i, auto setId, auto setNum) {
                if (i < r.slots.size()) {
                    (c.*setId)(r.slots[i].first);
                    (c.*setNum)(r.slots[i].second);
                }
            };
            slot(0, &db_configs::awake_recipe_config::set_equip1id, &db_configs::awake_recipe_config::set_equip1num);
            slot(1, &db_configs::awake_recipe_config::set_equip2id, &db_configs::awake_recipe_config::set_equip2num);
            slot(2, &db_configs::awake_recipe_config::set_equip3id, &db_configs::awake_recipe_config::set_equip3num);
            slot(3, &db_configs::awake_recipe_config::set_equip4id, &db_configs::awake_recipe_config::set_equip4num);
            // Only 601 has attributes, one of each kind: property 1 is a plain 120, property 2 is
            // flagged as a percentage below and holds 1250 for "12.50".
            if (r.id == 601) {
                c.set_property1id(1);
                c.set_property1count(120);
                c.set_property2id(2);
                c.set_property2count(1250);
            }
            ASSERT_TRUE(b.add(config::ConfigFile::awake_recipe_config, c));
        }
        // Each id used as a piece or material gets an item here, 702 included, although it has no
        // recipe. 41002 has a type of its own, and its card is the one expected to count from the
        // soul package.
        for (auto [id, type] : {std::pair{601, 20}, {602, 20}, {603, 20}, {604, 20}, {605, 20}, {606, 20},
                                {607, 20}, {608, 20}, {701, 3}, {702, 3}, {41002, 5}}) {
            db_configs::item_config item;
            item.set_itemid(id);
            item.set_itemtype(type);
            item.set_itemname("item" + std::to_string(id));
            item.set_itemcolor(2);
            item.set_itemdescription("about " + std::to_string(id));
            ASSERT_TRUE(b.add(config::ConfigFile::item_config, item));
        }
        // The last value is the percentage flag. It decides whether the piece popup prints the
        // number as it is or passes it through percentText.
        for (auto [id, name, pct] : {std::tuple{1, "Atk", 0}, {2, "Crit", 1}}) {
            db_configs::properity_config p;
            p.set_properityid(id);
            p.set_properityname(name);
            p.set_percentage(pct);
            ASSERT_TRUE(b.add(config::ConfigFile::properity_config, p));
        }
        db_configs::ui_effect_config fx;
        // Uses the popup's own constant, so the effect it asks for after a compose reply is found
        // in this package.
        fx.set_effectid(AwakeCombinePopup::kEffectId);
        fx.set_effecturl("effects/UI/AwakeCompose/AwakeCompose");
        ASSERT_TRUE(b.add(config::ConfigFile::ui_effect_config, fx));
        // A failed ASSERT inside a helper leaves only that helper. The wrapper makes SetUp stop
        // too, instead of going on to load a package that was not written.
        ASSERT_NO_FATAL_FAILURE(writePackage(b.build()));
        load();
        ASSERT_TRUE(store().isLoaded());
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<HeroConfig>(), true);
        protos.setProto(std::make_shared<HeroResConfig>(), true);
        protos.setProto(std::make_shared<HeroAwakeConfig>(), true);
        protos.setProto(std::make_shared<AwakeRecipeConfig>(), true);
        protos.setProto(std::make_shared<AwakePropetyDesConfig>(), true);
        protos.setProto(std::make_shared<ItemConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);
        // The home's recursive compose test, as the dot engine answers it: a piece composes when
        // every material is held or itself composes (a cycle never does).
        heroDotHooks().onCheckZbCombine = [](int id) { return id == 604; };
        awakeEquipServices().hasEquipTeam = [] { return true; };
        awakeEquipServices().percentText = [](int v) { return std::to_string(v / 100) + "." + std::to_string(v % 100); };
        app::PlayerData& p = app::PlayerData::Instance();
        // The key must match the pack position heroOf() writes, which is fixed at 2. Star 1, level
        // 1, with the first slot worn.
        p.heroPackage[2] = heroOf(1, 1, {1, 0, 0, 0});
        // The team holds a pointer to the package, not the hero itself. Tests can therefore
        // replace heroPackage[2] while a screen is open and have the team lead to the new hero.
        p.heroTeam = std::make_unique<HeroTeam>(teamOf(0, 2), &p.heroPackage);
        // Two of 601 and one of 701: enough for "Owned 2" in the piece popup, one short of the
        // first material's two.
        setBag({{601, 2}, {701, 1}});
        // The server is told to expect a connection before the client makes one.
        server.awaitConnection();
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }
    // The hooks and services outlive the fixture, so they are set back to empty. Otherwise the
    // next test in the process would get this fixture's answers.
    void TearDown() override {
        heroDotHooks() = {};
        awakeEquipServices() = {};
    }
    // Makes a hero whose numbers tell its records apart: power is 400 + star and attack 60 +
    // level, so star 1 shows 401 and star 2 shows 402 in the result popup. A worn list shorter
    // than four leaves the remaining slots without an entry.
    static mh::PBHero heroOf(int star, int level, std::vector<int> worn, bool can = true) {
        mh::PBHero h;
        h.set_pack_pos(2);
        h.mutable_base_info()->set_hero_id(1002);
        h.mutable_base_info()->set_hero_level(30);
        h.mutable_fight_info()->set_power(400 + star);
        h.mutable_fight_info()->set_atk(60 + level);
        mh::PBClientHeroWakenInfo* w = h.mutable_hero_waken();
        w->set_is_can_waken(can);
        w->set_waken_star(star);
        w->set_waken_level(level);
        for (size_t i = 0; i < worn.size(); ++i) {
            mh::PBHeroWakenPos* pos = w->mutable_waken_pos_list()->add_waken_pos();
            // Slots are numbered from 1 on the wire, while the vector counts from 0.
            pos->set_index(static_cast<int>(i) + 1);
            pos->set_is_wear(worn[i]);
        }
        return h;
    }
    // A team of one member. The slot is the number a test passes as "teamPos", and packPos must be
    // a key of heroPackage.
    static mh::PBHeroTeamList teamOf(int slot, int packPos) {
        mh::PBHeroTeamList list;
        mh::PBHeroTeam* m = list.add_hero_team();
        m->set_team_pos(slot);
        m->set_pack_pos(packPos);
        return list;
    }
    // Hands the pack a whole new grid list, with positions counted from 1 in the order given. A
    // test states the full bag it wants, not a change to the present one.
    static void setBag(std::vector<std::pair<int, int>> items) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        int pos = 1;
        for (auto [id, num] : items) {
            auto* g = grids.Add();
            g->set_pos(pos++);
            g->mutable_props()->mutable_props_info()->set_props_info_id(id);
            g->mutable_props()->mutable_props_info()->set_props_num(num);
        }
        PackData::Instance().InitPackData(&grids);
    }
    // Shows a popup and runs two frames so that it is built before the test looks at it. The
    // result is null when no panel is at the path or it has another type, so callers assert on it
    // first. The manager owns the panel, and after a close the tests ask the manager again instead
    // of using this pointer.
    template <typename T>
    T* open(const char* path, core::BundlePtr bundle) {
        manager().ShowPopup(path, std::move(bundle));
        frames(2);
        return dynamic_cast<T*>(manager().CheckPanelBase(path));
    }
    static core::BundlePtr bundleOf(std::initializer_list<std::pair<const char*, int>> values) {
        core::BundlePtr b = core::Bundle::create();
        for (auto [k, v] : values) b->setValue(k, v);
        return b;
    }
    std::string text(ui::PanelBase& panel, const std::string& path) {
        engine::GameObject* go = panel.gameObject()->findPath(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // Takes parents into account: a button that is switched on under a hidden parent counts as
    // inactive. A path that does not exist gives false as well.
    bool active(ui::PanelBase& panel, const std::string& path) {
        engine::GameObject* go = panel.gameObject()->findPath(path);
        return go && go->activeInHierarchy();
    }
    // The frames of one id the test server received, waiting a little for them.
    template <typename T>
    std::vector<T> received(protocol::MessageId id, size_t atLeast = 1) {
        // Rebuilt in each round from all the frames the server has kept, so the result counts from
        // the start of the test. That is why the compose test asks for 2 when it waits for its
        // second request.
        std::vector<T> out;
        // At most 40 rounds, each waiting up to 10 ms for the socket. The scan comes first, so
        // frames already there are returned without pumping. When the rounds run out the shorter
        // list is returned, and the caller's size check reports it.
        for (int i = 0; i < 40; ++i) {
            out.clear();
            for (const auto& f : server.frames()) {
                if (f.id != id) continue;
                auto m = f.template as<T>();
                EXPECT_TRUE(m) << "a body that decodes";
                if (m) out.push_back(*m);
            }
            if (out.size() >= atLeast) break;
            net::NetManager::Instance().socket().waitReadable(10);
            net::NetManager::Instance().Update(0.05);
        }
        return out;
    }
    // A reply as if from the server, through the registered handler.
    void reply(protocol::MessageId id, const google::protobuf::Message& m) {
        // Pumps a fixed 20 rounds, since no particular message is awaited. This moves only the
        // network's clock. The screens advance by the single frame at the end, so an effect
        // started by the reply has barely begun when this returns.
        server.send(id, m);
        for (int i = 0; i < 20; ++i) {
            net::NetManager::Instance().socket().waitReadable(10);
            net::NetManager::Instance().Update(0.05);
        }
        frames(1);
    }

    testserver::TestServer server;
};

// The order matters because the compose request sends the ids in this order, and the world used in
// the road test refuses them in another.
TEST_F(AwakeTest, RecipeMaterialsTakeSlotsWithBothIdAndCountInOrder) {
    auto a = awakeRecipe(603);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->mNeedcombine);
    EXPECT_EQ(getProps(*a), (std::vector<propsInfo>{{601, 1}, {701, 2}})) << "slot 3 has an id but no count";
    // Slots 2 and 3 of 608 are 0, so the material in slot 4 moves up to second place. The result
    // has no gaps.
    EXPECT_EQ(getProps(*awakeRecipe(608)), (std::vector<propsInfo>{{601, 1}, {702, 3}}));
    EXPECT_FALSE(awakeRecipe(601)->mNeedcombine);
    // An unknown id gives null and not an empty recipe, so callers must check before reading it.
    EXPECT_EQ(awakeRecipe(999), nullptr);
}

TEST_F(AwakeTest, TheDescriptionTakesTheNextStarPrefixOnlyWhenThatRowExists) {
    // Star 1, level 1 looks for star 2, level 1. That row exists, so the text is led by "Next 2:".
    // The last argument picks the description itself.
    EXPECT_EQ(awakeDescription(kSeries, 1, 1, 1), "Next 2:More attack.");
    EXPECT_EQ(awakeDescription(kSeries, 2, 1, 2), "Even more.") << "no row for star 3";
    // Star 2 has a row for level 1 but none for level 2, so having the next star at some level is
    // not enough.
    EXPECT_EQ(awakeDescription(kSeries, 1, 2, 1), "More attack.") << "the next star needs the same level";
    // Capturing starts only here, so the log line found below can come only from the call with 77.
    engine::LogCapture log;
    EXPECT_EQ(awakeDescription(kSeries, 1, 1, 77), "");
    EXPECT_TRUE(log.contains(" can not find property des by Id :  77"));
}

TEST_F(AwakeTest, TheAwakeningScreenDrawsSlotsMaterialsAndTheCappedStarBar) {
    auto* screen = open<HeroAwakePopup>(HeroAwakePopup::kPath, bundleOf({{"teamPos", 0}}));
    ASSERT_NE(screen, nullptr);
    // The number comes from the hero row's resid, by way of the picture row.
    EXPECT_EQ(screen->resId(), 13) << "the hero's picture";
    ASSERT_EQ(screen->equipItems().size(), 4u);
    ASSERT_EQ(screen->stuffItems().size(), 3u);
    const std::vector<float> xs = {-192, -64, 64, 192};
    // Four places 128 apart, centred on 0: the first is at -1.5 * 128 = -192.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(screen->equipItems()[i]->gameObject()->transform().localPosition().x, xs[i]);
    // Slot states: 601 worn; 603 neither owned nor composable; 605 (the cycle) neither; 602
    // neither. Owned 601 would show the plus mark were it not worn.
    const auto& slots = screen->equipItems();
    // The row for star 1, level 1 fills the slots in order, and the hero wears only the first. The
    // bag still holds two of 601, so the missing plus mark shows that worn comes before owned.
    EXPECT_EQ(slots[0]->itemId(), 601);
    EXPECT_FALSE(slots[0]->plusShown());
    EXPECT_FALSE(slots[0]->composeShown());
    EXPECT_FALSE(slots[1]->plusShown());
    // The compose mark follows the onCheckZbCombine hook, which says yes to 604 alone.
    EXPECT_FALSE(slots[1]->composeShown()) << "603 cannot be composed from this bag";
    EXPECT_FALSE(slots[2]->composeShown()) << "a cyclic recipe never composes";
    // 12345 is 1.2345 ten-thousands. It is shown with two decimals and the suffix from
    // Common_Ten_Thousand.
    EXPECT_EQ(text(*screen, "Center/CanAwake/Cost"), "1.23w") << "the compact form";
    EXPECT_EQ(text(*screen, "Center/CanAwake/CurStarLevel"), "S1L1");
    EXPECT_EQ(text(*screen, "Center/CanAwake/Des"), "Next 2:More attack.");
    EXPECT_EQ(text(*screen, "Center/Name").find("Wen+2"), text(*screen, "Center/Name").find("Wen")) << text(*screen, "Center/Name");
    // Materials: 701 short (1 of 2), slot 2 empty, Wen's soul counted in the soul package.
    const auto& stuffs = screen->stuffItems();
    EXPECT_EQ(stuffs[0]->ItemId(), 701);
    // Held against needed. Red marks a shortage, and the soul below turns green once 4 are held
    // for the 3 needed.
    EXPECT_EQ(stuffs[0]->mLabelStuffCount->text(), "[ff0000]1/2");
    // The config row has no second material. The place keeps its item object, with -1 as its id,
    // so the third material stays at index 2.
    EXPECT_EQ(stuffs[1]->ItemId(), -1);
    EXPECT_TRUE(stuffs[2]->isSoulCard());
    EXPECT_EQ(stuffs[2]->owned(), 0) << "the soul package, not the bag";
    auto* fill = screen->gameObject()->findPath("Center/CanAwake/StarRoot/Fill")->getComponent<gui::UIWidget>();
    // One star of the bar is 39 wide.
    EXPECT_EQ(fill->width(), 39);
    // A star above the cap fills the five slots only.
    app::PlayerData::Instance().heroPackage[2] = heroOf(7, 1, {1, 1, 1, 1});
    // Writing to heroPackage tells the open screen nothing. The message makes it read the hero
    // again, and the frame after it lets the redraw finish.
    core::MsgManager::Instance().SendMsg(core::MsgID::HEROAWAKEN_NOTIFY);
    frames(1);
    // Seven stars would be 273 wide, but the bar stops at five, 195.
    EXPECT_EQ(fill->width(), 5 * 39);
    // The soul package is what counts for a soul.
    module_props::PBPropsGrid2 souls;
    souls.set_pos(1);
    souls.mutable_props()->mutable_props_info()->set_props_info_id(41002);
    souls.mutable_props()->mutable_props_info()->set_props_num(4);
    app::PlayerData::Instance().soulPackage[1] = souls;
    core::MsgManager::Instance().SendMsg(core::MsgID::HEROAWAKEN_NOTIFY);
    frames(1);
    EXPECT_EQ(stuffs[2]->mLabelStuffCount->text(), "[00ff00]4/3");
}

TEST_F(AwakeTest, SlotStatesLockedWornOwnedComposableNeither) {
    auto* screen = open<HeroAwakePopup>(HeroAwakePopup::kPath, bundleOf({{"teamPos", 0}}));
    ASSERT_NE(screen, nullptr);
    // Index 1 is slot 2. The cases redraw this one object in turn, so each also checks that the
    // marks of the case before are cleared.
    TpTrainEquip& slot = *screen->equipItems()[1];
    // 603 is now owned, 604 is not owned but the hook calls it composable, and 602 is neither. The
    // last three cases need exactly this bag.
    setBag({{601, 1}, {603, 1}});
    struct Case {
        const char* what;
        int item, worn, lock;
        bool plus, compose, locked;
        int card;
    };
    // Each case gives the item, the worn flag and the lock, where -1 means open. The first is
    // locked and worn at once: the lock wins, and the card shows 18002 in place of the piece.
    for (const Case& c : {Case{"locked slot 2 shows its picture", 603, 1, 40, false, false, true, 18002},
                          Case{"worn", 603, 1, -1, false, false, false, 603},
                          Case{"owned, not worn", 603, 0, -1, true, false, false, 603},
                          Case{"composable", 604, 0, -1, false, true, false, 604},
                          Case{"neither", 602, 0, -1, false, false, false, 602}}) {
        slot.onInitInfos(2, c.item, c.worn, 2, c.lock);
        EXPECT_EQ(slot.plusShown(), c.plus) << c.what;
        EXPECT_EQ(slot.composeShown(), c.compose) << c.what;
        EXPECT_EQ(slot.locked(), c.locked) << c.what;
        EXPECT_EQ(slot.cardItemId(), c.card) << c.what;
    }
    // A locked slot ignores clicks; an open one opens the piece popup with its bundle.
    slot.onInitInfos(2, 603, 0, 2, 40);
    slot.onClick();
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(AwakeEquipPopup::kPath), nullptr);
    slot.onInitInfos(2, 603, 0, 2, -1);
    slot.onClick();
    frames(2);
    EXPECT_NE(manager().CheckPanelBase(AwakeEquipPopup::kPath), nullptr);
}

// A slot's card draws from its base depth up, over the slot's frame and above a screen's
// backdrop of depth 0: at depth 0 the backdrop, made first, took the taps meant for the slot.
TEST_F(AwakeTest, TheSlotsCardDrawsAboveTheBackdrop) {
    auto* screen = open<HeroAwakePopup>(HeroAwakePopup::kPath, bundleOf({{"teamPos", 0}}));
    ASSERT_NE(screen, nullptr);
    TpTrainEquip& slot = *screen->equipItems()[1];
    slot.onInitInfos(2, 603, 0, 2, -1);
    ASSERT_NE(slot.card(), nullptr);
    // getMinDepth gives the lowest depth found under the card, so the check covers all of the
    // card's widgets and not just its root.
    EXPECT_EQ(ui::UIWidgetDepthFixer::getMinDepth(*slot.card()->gameObject()), TpTrainEquip::kCardDepth);
}

TEST_F(AwakeTest, ThePiecePopupsButtonsFollowWornComposedAndCount) {
    struct Case {
        bool worn, composed;
        int count;
        AwakePieceButtons expect;
    };
    // A worn piece turns everything off and leaves the optional value unset, whatever the count.
    // That value is set only for a piece that is not composed: false with none held, true with
    // some. A composed piece changes between counts 0 and 1 instead.
    for (const Case& c : {Case{true, true, 3, {false, false, false, std::nullopt}},
                          Case{false, true, 0, {true, false, true, std::nullopt}},
                          Case{false, true, 1, {true, true, false, std::nullopt}},
                          Case{false, false, 0, {true, true, false, false}},
                          Case{false, false, 2, {true, true, false, true}}}) {
        EXPECT_EQ(awakePieceButtons(c.worn, c.composed, c.count), c.expect) << c.worn << c.composed << c.count;
    }
    // 601: owned twice, obtained elsewhere; its attributes: a plain value and a percentage.
    core::BundlePtr b = bundleOf({{"itemId", 601}, {"heroPos", 2}, {"index", 1}});
    auto* popup = open<AwakeEquipPopup>(AwakeEquipPopup::kPath, b);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(*popup, "Center/Prop1"), "Atk+120");
    EXPECT_EQ(text(*popup, "Center/Prop2"), "Crit+12.50");
    EXPECT_EQ(text(*popup, "Center/Count"), "Owned 2");
    EXPECT_EQ(text(*popup, "Center/Des"), "about 601");
    // 601 has no recipe to compose, so this button stays hidden for it.
    EXPECT_FALSE(active(*popup, "Center/BtnCompose"));
    // Wear: 2140 with the slot and piece, and the popup closes at once.
    ASSERT_TRUE(tapAt(*popup->gameObject(), "Center/BtnEquip"));
    auto sent = received<mh::PBMsgHeroWakenWearEquipReq>(mh::ID_HERO_WAKEN_WEAR_EQUIP_REQ);
    // The request carries the bundle's heroPos and index together with the piece's id. The slot is
    // counted from 1, as in heroOf().
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].hero_pos(), 2);
    EXPECT_EQ(sent[0].index(), 1);
    EXPECT_EQ(sent[0].equip_info_id(), 601);
    EXPECT_EQ(manager().CheckPanelBase(AwakeEquipPopup::kPath), nullptr);
}

TEST_F(AwakeTest, TheOverviewListsTheSameStarsNextLevelsSlotOneRightmost) {
    auto* overview = open<AwakeInfoPopup>(AwakeInfoPopup::kPath, bundleOf({{"seriesId", kSeries}, {"star", 1}, {"level", 1}}));
    ASSERT_NE(overview, nullptr);
    ASSERT_EQ(overview->rows().size(), 2u) << "levels 1 and 2 of star 1; star 2 is not listed";
    const auto& cards = overview->rows()[0]->cards();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0]->itemId(), 601);
    // Cards run from right to left, 120 apart: index 0 is at 180 and index 3 at -180.
    EXPECT_EQ(cards[0]->gameObject()->transform().localPosition().x, 180);
    EXPECT_EQ(cards[3]->gameObject()->transform().localPosition().x, -180);
    EXPECT_EQ(cards[0]->itemCount(), 2);
    // Rows go downwards, 180 apart.
    EXPECT_EQ(overview->rows()[1]->gameObject()->transform().localPosition().y, -180);
    EXPECT_EQ(overview->rows()[1]->mLabelLevel->text(), "S1L2");
}

TEST_F(AwakeTest, ComposeStepsDownTheTreeAndBackUpAfterEachReply) {
    // 604 needs 603 (composed: 601 + 701 x2) and 602. The walk A=604 -> B=603.
    setBag({{601, 1}, {701, 1}, {602, 1}});
    // The bundle names the piece to build, and it becomes the first entry of the trail.
    auto* popup = open<AwakeCombinePopup>(AwakeCombinePopup::kPath, bundleOf({{"masteId", 604}}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->trail(), (std::vector<int>{604}));
    EXPECT_EQ(popup->stuffIds(), (std::vector<int>{603, 602}));
    // Two cards stand 114 apart around 0, but the line keeps the width used for four cards, 3 *
    // 114 = 342.
    EXPECT_EQ(popup->lineWidth(), 342);
    ASSERT_EQ(popup->awakeItems().size(), 2u);
    EXPECT_EQ(popup->awakeItems()[0]->gameObject()->transform().localPosition().x, -57);
    EXPECT_EQ(popup->awakeItems()[1]->gameObject()->transform().localPosition().x, 57);
    // Here only a shortage is coloured. A material held in full is plain "1/1", unlike the green
    // on the awakening screen.
    EXPECT_EQ(popup->awakeItems()[0]->mLabelCount->text(), "[ff0000]0/1");
    EXPECT_TRUE(popup->awakeItems()[1]->mLabelCount->text() == "1/1");
    // Into 603: trail 604, 603 with an arrow under the second card.
    popup->onClickItem(*popup->awakeItems()[0]);
    // 603 has a recipe of its own, so a click steps into it: it becomes the selected piece and
    // joins the trail.
    EXPECT_EQ(popup->selectId(), 603);
    EXPECT_EQ(popup->trail(), (std::vector<int>{604, 603}));
    EXPECT_NE(popup->titleCards()[1]->gameObject()->findChild("Arrow(Clone)"), nullptr);
    EXPECT_EQ(popup->stuffIds(), (std::vector<int>{601, 701})) << "slot 3 (id, no count) is left out";
    // Clicking the selected material, or one without a recipe (702 has none), changes nothing;
    // 601 is obtained elsewhere: its item source opens, the trail stays.
    // Compose 603: the ids in slot order, then the guard blocks every click but back.
    popup->onClickCombine();
    auto sent = received<mh::PBMsgHeroWakenEquipComposeReq>(mh::ID_HERO_WAKEN_EQUIP_COMPOSE_REQ);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].new_info_id(), 603);
    // One id for each kind, not for each unit: 701 is needed twice but appears once. The request
    // goes out although the bag holds a single 701, so the count is not what this step depends on.
    EXPECT_EQ(std::vector<int>(sent[0].old_info_id().begin(), sent[0].old_info_id().end()), (std::vector<int>{601, 701}));
    EXPECT_TRUE(popup->pending());
    // With a request pending, neither a second compose nor a step back along the trail may take
    // effect. Otherwise the reply would meet a different selected piece from the one that was
    // sent.
    popup->onClickCombine();
    popup->onClickCard(0);
    EXPECT_EQ(popup->selectId(), 603) << "the trail click waits for the reply";
    EXPECT_EQ(received<mh::PBMsgHeroWakenEquipComposeReq>(mh::ID_HERO_WAKEN_EQUIP_COMPOSE_REQ).size(), 1u);
    // The reply: the effect plays 0.9 s, then the popup steps back to 604 with the trail cut.
    mh::PBMsgHeroWakenEquipComposeRes res;
    res.set_equip_info_id(603);
    reply(mh::ID_HERO_WAKEN_EQUIP_COMPOSE_RES, res);
    // The guard opens on the reply itself, before the effect ends. The step back is a separate,
    // later event.
    EXPECT_FALSE(popup->pending());
    EXPECT_EQ(popup->selectId(), 603) << "the effect is still playing";
    // Frames are 0.1 s here. The one inside reply() and these ten make 1.1 s, past the 0.9 s of
    // the effect.
    frames(10);
    EXPECT_EQ(popup->selectId(), 604);
    EXPECT_EQ(popup->trail(), (std::vector<int>{604}));
    // Stepping in again reuses the hidden card, arrow included.
    popup->onClickItem(*popup->awakeItems()[0]);
    // Two cards and not three: going back hides a card instead of destroying it.
    EXPECT_EQ(popup->titleCards().size(), 2u);
    // The same click that was blocked above works now that no request is pending. It makes 604 the
    // selected piece again for the last compose.
    popup->onClickCard(0);
    // Composing the first piece closes the popup.
    popup->onClickCombine();
    // Called only to wait. Two, because the request for 603 is still among the server's frames.
    received<mh::PBMsgHeroWakenEquipComposeReq>(mh::ID_HERO_WAKEN_EQUIP_COMPOSE_REQ, 2);
    res.set_equip_info_id(604);
    reply(mh::ID_HERO_WAKEN_EQUIP_COMPOSE_RES, res);
    frames(10);
    // 604 is the first entry of the trail, so there is no piece to step back to.
    EXPECT_EQ(manager().CheckPanelBase(AwakeCombinePopup::kPath), nullptr);
}

TEST_F(AwakeTest, ComposeLayoutsAndACyclicRecipeEnds) {
    auto* popup = open<AwakeCombinePopup>(AwakeCombinePopup::kPath, bundleOf({{"masteId", 607}}));
    ASSERT_NE(popup, nullptr);
    std::vector<float> xs;
    for (const auto& item : popup->awakeItems()) xs.push_back(item->gameObject()->transform().localPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{-171, -57, 57, 171}));
    EXPECT_EQ(popup->lineWidth(), 342);
    // 605 -> 606 -> 605: the second step finds 605 on the trail and moves the marker there.
    popup->onClickCard(0);
    auto* cyclic = open<AwakeCombinePopup>(AwakeCombinePopup::kPath, bundleOf({{"masteId", 605}}));
    ASSERT_NE(cyclic, nullptr);
    // The one material of 605 is 606, and the one material of 606 is 605, so the first item is the
    // right click both times.
    cyclic->onClickItem(*cyclic->awakeItems()[0]);
    EXPECT_EQ(cyclic->trail(), (std::vector<int>{605, 606}));
    cyclic->onClickItem(*cyclic->awakeItems()[0]);
    // The selection moves back to the card already on the trail. Without this check, clicking
    // round the cycle would add cards without end.
    EXPECT_EQ(cyclic->selectId(), 605);
    EXPECT_EQ(cyclic->trail(), (std::vector<int>{605, 606})) << "no card is added for a piece already shown";
    // Three materials: 240 wide at -120, 0, 120 (a recipe of 603 with a third material).
}

TEST_F(AwakeTest, AwakenWithAStarChangeOpensTheResultWithBothRecords) {
    app::PlayerData::Instance().heroPackage[2] = heroOf(1, 2, {1, 1, 1, 1});
    auto* screen = open<HeroAwakePopup>(HeroAwakePopup::kPath, bundleOf({{"teamPos", 0}}));
    ASSERT_NE(screen, nullptr);
    // The before record is taken from this click on, while the hero is still at star 1. It cannot
    // wait for the reply, because the package is overwritten before that arrives.
    screen->onClickAwaken();
    screen->onClickAwaken();
    auto sent = received<mh::PBMsgHeroWakenReq>(mh::ID_HERO_WAKEN_REQ);
    ASSERT_EQ(sent.size(), 1u) << "the second tap waits for the reply";
    EXPECT_EQ(sent[0].hero_pos(), 2);
    EXPECT_TRUE(screen->awakeGuard().pending());
    // The hero notice brings star 2 before the reply; the snapshot keeps star 1.
    app::PlayerData::Instance().heroPackage[2] = heroOf(2, 1, {0, 0, 0, 0});
    // A reply for another hero is logged and ignored.
    {
        // The capture lasts for this block only, so the log of the matching reply further down is
        // not mixed in.
        engine::LogCapture log;
        // The reply carries only the hero's position, and the request type is used to write it.
        // The log line below shows that the handler read the 9.
        mh::PBMsgHeroWakenReq other;
        other.set_hero_pos(9);
        reply(mh::ID_HERO_WAKEN_RES, other);
        EXPECT_TRUE(log.contains(" curPos :  2  resPos :  9"));
        // A full second, longer than the matching reply needs to open the result, so a popup
        // opened by mistake would be there by now.
        frames(10);
        EXPECT_EQ(manager().CheckPanelBase(HeroAwakeFinishPopup::kPath), nullptr);
    }
    screen->awakeGuard();
    mh::PBMsgHeroWakenReq res;
    res.set_hero_pos(2);
    reply(mh::ID_HERO_WAKEN_RES, res);
    // Slots fly, the effect plays and the result opens within 0.4 s.
    EXPECT_FALSE(screen->awakeGuard().pending());
    frames(4);
    auto* finish = dynamic_cast<HeroAwakeFinishPopup*>(manager().CheckPanelBase(HeroAwakeFinishPopup::kPath));
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(screen->awaking()) << "shown and cleared";
    for (size_t i = 0; i < 4; ++i) {
        // The flight must leave nothing behind: the slots are compared with the places the screen
        // recorded, and their scale must be back at 1.
        EXPECT_EQ(screen->equipItems()[i]->gameObject()->transform().localPosition(), screen->equipPoses()[i]);
        EXPECT_EQ(screen->equipItems()[i]->gameObject()->transform().localScale().x, 1);
    }
    // 400 + 1 from the snapshot against 400 + 2 from the package. Reading both from the package
    // would show 402 twice.
    EXPECT_EQ(text(*finish, "Center/Infos/Power1"), "401");
    EXPECT_EQ(text(*finish, "Center/Infos/Power2"), "402");
    EXPECT_NE(text(*finish, "Center/Infos/Name1").find("Wen + 2"), std::string::npos);
    // The step from star 1, level 2 has description 1. The row of the new star, level 1, would
    // give "Even more.".
    EXPECT_EQ(text(*finish, "Center/Infos/Talent"), "More attack.") << "the row of the step taken (1, 2)";
    auto* fill = finish->gameObject()->findPath("Center/Infos/Fill2")->getComponent<gui::UIWidget>();
    EXPECT_EQ(fill->width(), 2 * 39);
    // The shared opening, ending on this popup's own information clip.
    EXPECT_FALSE(finish->canBack());
    // Leaving is blocked while the opening plays. The clip is compared only after it has ended,
    // when it has reached its final size.
    frames(10);
    EXPECT_TRUE(finish->canBack());
    EXPECT_EQ(finish->gameObject()->findPath("Center/Infos")->getComponent<gui::UIPanel>()->baseClipRegion(),
              HeroAwakeFinishPopup::kInfoClip);
}

TEST_F(AwakeTest, ALevelOnlyRiseFliesTheSlotsBackWithoutAResult) {
    auto* screen = open<HeroAwakePopup>(HeroAwakePopup::kPath, bundleOf({{"teamPos", 0}}));
    ASSERT_NE(screen, nullptr);
    screen->onClickAwaken();
    // Waits until the request has arrived, so the reply below answers something that was really
    // sent.
    received<mh::PBMsgHeroWakenReq>(mh::ID_HERO_WAKEN_REQ);
    // Same star, next level. The result popup depends on the star changing, so this rise only
    // flies the slots and redraws them.
    app::PlayerData::Instance().heroPackage[2] = heroOf(1, 2, {0, 0, 0, 0});
    mh::PBMsgHeroWakenReq res;
    res.set_hero_pos(2);
    reply(mh::ID_HERO_WAKEN_RES, res);
    frames(6);
    EXPECT_EQ(manager().CheckPanelBase(HeroAwakeFinishPopup::kPath), nullptr);
    EXPECT_TRUE(screen->awaking()) << "kept for a later redraw";
    EXPECT_EQ(text(*screen, "Center/CanAwake/CurStarLevel"), "S1L2");
    EXPECT_EQ(screen->equipItems()[3]->gameObject()->transform().localPosition(), screen->equipPoses()[3]);
}

TEST_F(AwakeTest, AServerRefusalOpensTheAwakenGuard) {
    auto* screen = open<HeroAwakePopup>(HeroAwakePopup::kPath, bundleOf({{"teamPos", 0}}));
    ASSERT_NE(screen, nullptr);
    screen->onClickAwaken();
    EXPECT_TRUE(screen->awakeGuard().pending());
    // The message is posted directly, with no frame from the server. The guard must open during
    // SendMsg itself, since nothing is pumped before the next check.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    EXPECT_FALSE(screen->awakeGuard().pending());
}

TEST_F(AwakeTest, AttributeRowsRiseAndThePowerRowCountsUp) {
    auto change = std::make_shared<mh::PBHeroAttrChange>();
    change->set_atk(120);
    change->set_power(35);
    core::BundlePtr b = core::Bundle::create();
    // The conversion is written out because the bundle holds the value under the type it is given:
    // a pointer to const, not the type make_shared returned.
    b->setValue("heroAttrChange", std::shared_ptr<const mh::PBHeroAttrChange>(change));
    manager().ShowPopup(AttrChangePopup::kPath, b);
    // One very short frame builds the popup while hardly moving its clock, so the steps below can
    // be counted from the opening.
    world.runFrames(1, 0.01);
    auto* popup = dynamic_cast<AttrChangePopup*>(manager().CheckPanelBase(AttrChangePopup::kPath));
    ASSERT_NE(popup, nullptr);
    // Attack and power are the two values set. Fields left at 0 get no row.
    ASSERT_EQ(popup->entries().size(), 2u) << "hp and def are 0";
    // The clock is now at 0.11 s: the first row is out and the second is not yet due.
    world.runFrames(2, 0.05);
    ASSERT_TRUE(popup->rows()[0]);
    EXPECT_EQ(popup->rows()[0]->mLabe->text(), "[00ff0c]Atk+120");
    EXPECT_FALSE(popup->rows()[1]) << "the next row waits 0.2 s";
    // Now 0.31 s, past the 0.2 s between rows.
    world.runFrames(4, 0.05);
    ASSERT_TRUE(popup->rows()[1]);
    // Now 0.66 s, enough for the count to reach its final 35 but too early for the popup to close.
    // The four frames further down take it to 0.86 s.
    world.runFrames(7, 0.05);
    EXPECT_EQ(popup->rows()[1]->power(), 35);
    // A label picture, a sign and then one picture for each digit, with the colour in the digit
    // names.
    EXPECT_EQ(popup->rows()[1]->mBattle->spriteNames(),
              (std::vector<std::string>{"zhanli_green", "+", "green_3", "green_5"}));
    ASSERT_EQ(manager().CheckPanelBase(AttrChangePopup::kPath), popup) << "open until 0.5 s after the power row";
    world.runFrames(4, 0.05);
    EXPECT_EQ(manager().CheckPanelBase(AttrChangePopup::kPath), nullptr) << "closed 0.5 s after the power row";
    // The sign has its own picture, so the digits come from 40 and not from -40.
    EXPECT_EQ(getSpritesNamebyPower(-40), (std::vector<std::string>{"zhanli_red", "-", "red_4", "red_0"}));
    // Zero counts as not risen: it takes the red label and the minus, and has no digit at all.
    EXPECT_EQ(getSpritesNamebyPower(0), (std::vector<std::string>{"zhanli_red", "-"}));
    PopBase down(PopSize::Large, 0);
    down.set_tilte("Atk");
    down.set_change(-40);
    // A fall brings its own minus from the number, and the row text adds a plus only for a rise.
    EXPECT_EQ(popRowText(down), "Atk-40");
    PopBase pct(PopSize::Large, 0);
    pct.set_tilte("Crit");
    pct.set_percent(true);
    pct.set_change(1250);
    // 1250 hundredths become 12, with the fraction dropped. This differs from the piece popup,
    // which shows 12.50 for the same value.
    EXPECT_EQ(popRowText(pct), "Crit+12%");
}

TEST_F(AwakeTest, AnAttributeWithoutAPropertyRecordClosesThePopup) {
    // A list with a single entry. Its type, 99, has no row in the property config, which holds
    // only 1 and 2.
    auto attrs = std::make_shared<std::vector<module_active::PBQinganAttr>>(1);
    (*attrs)[0].set_attr_type(99);
    (*attrs)[0].set_attr_value(5);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("attribute", std::shared_ptr<const std::vector<module_active::PBQinganAttr>>(attrs));
    manager().ShowPopup(AttrChangePopup::kPath, b);
    frames(3);
    // With no row left to show, the popup must close by itself. Nothing else would end it, as
    // closing normally follows the last row.
    EXPECT_EQ(manager().CheckPanelBase(AttrChangePopup::kPath), nullptr);
}

TEST_F(AwakeTest, ABannerWithoutAutoCloseShrinksAndStaysOpen) {
    // The case that stays open comes first and closes its banner by hand, so the second round
    // starts without one at the same path.
    for (bool autoClose : {false, true}) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("value", std::vector<std::string>{"gongji", "jiantou_huang", "bao_20", "txt_%"});
        b->setValue("autoClose", autoClose);
        manager().ShowPopup(ValueUpEffectPopup::kPath, b);
        world.runFrames(1, 0.01);
        auto* banner = dynamic_cast<ValueUpEffectPopup*>(manager().CheckPanelBase(ValueUpEffectPopup::kPath));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->values().size(), 4u);
        // Taken while the banner is open. The branch that closes by itself does not touch it
        // again, since the banner it belongs to is gone by then.
        engine::Transform& root = banner->gameObject()->findPath("Root")->transform();
        world.runFrames(5, 0.1);
        EXPECT_EQ(root.localScale().x, 1) << "grown in";
        // About 1 s in total, past the time the row holds and the shrinking after it.
        world.runFrames(5, 0.1);
        if (autoClose) {
            EXPECT_EQ(manager().CheckPanelBase(ValueUpEffectPopup::kPath), nullptr);
        } else {
            // An ASSERT, because the scale on the next line may be read only if the banner still
            // exists.
            ASSERT_EQ(manager().CheckPanelBase(ValueUpEffectPopup::kPath), banner);
            EXPECT_EQ(root.localScale().x, 0) << "shrunk to nothing, still open";
            manager().ClosePopup(banner->gameObject());
            frames(2);
        }
    }
}

// The back key over the banner: while its row shows, the key closes the banner; once it has
// shrunk to nothing (still open), the key reaches the screen under it; an empty banner never
// takes it. Answered as not taken, the start-up would ask whether to quit instead.
TEST_F(AwakeTest, TheBackKeyClosesAShowingBannerAndPassesAShrunkOneBy) {
    // The template below names this component by its string, so the type has to be known before
    // the popup is shown.
    engine::ComponentTypes::add<BackTaker>("BackTaker");
    engine::Templates::registerTemplate(
        "panels/BackTaker", {{"name", "BackTaker"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "BackTaker"}}}}});
    // Opened before the banners and left open throughout, so that it lies under each of them.
    manager().ShowPopup("panels/BackTaker");
    frames(2);
    auto* below = dynamic_cast<BackTaker*>(manager().CheckPanelBase("panels/BackTaker"));
    ASSERT_NE(below, nullptr);
    const struct {
        const char* name;
        std::vector<std::string> values;
        int framesBeforeKey;  // 0.1 s each; the row holds 0.8 s
        bool bannerStaysOpen;
        int belowPresses;
    } cases[] = {
        {"showing", {"gongji", "jiantou_huang", "bao_20", "txt_%"}, 3, false, 0},
        {"shrunk", {"gongji", "jiantou_huang", "bao_20", "txt_%"}, 12, true, 1},
        {"empty", {}, 1, true, 1},
    };
    // At 0.1 s a frame, the key comes at 0.3 s while the row shows, at 1.2 s after it has shrunk,
    // and at 0.1 s over a banner with no row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        below->presses = 0;
        core::BundlePtr b = core::Bundle::create();
        // autoClose is not set. The shrunk case shows what that means: the banner stays open once
        // its row is gone.
        b->setValue("value", c.values);
        manager().ShowPopup(ValueUpEffectPopup::kPath, b);
        frames(c.framesBeforeKey);
        auto* banner = dynamic_cast<ValueUpEffectPopup*>(manager().CheckPanelBase(ValueUpEffectPopup::kPath));
        ASSERT_NE(banner, nullptr);
        // True in all three cases, so this alone does not say who took the key. The press count
        // and the open banner below do.
        EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey()) << "taken by someone: no quit question";
        frames(2);
        EXPECT_EQ(manager().CheckPanelBase(ValueUpEffectPopup::kPath) != nullptr, c.bannerStaysOpen);
        EXPECT_EQ(below->presses, c.belowPresses);
        // The shrunk and empty cases leave their banner open. It is closed here so that the next
        // case gets a new one, while the panel below remains.
        if (ui::PanelBase* left = manager().CheckPanelBase(ValueUpEffectPopup::kPath)) {
            manager().ClosePopup(left->gameObject());
            frames(2);
        }
    }
}

}  // namespace
