// The hero detail popup opened through the panel manager and driven by taps through hit
// testing: table heroes and owned heroes, the heroine's gender, names, tabs, the bond page
// filled once, the change-hero and get-soul buttons.
#include "features/heroes/hero_detail_info_popup.h"

#include "core/back_key_manager.h"
#include "core/bundle.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_join_widgets.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/ui_camera.h"
#include "protocol/module_hero.pb.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/ui_radio_button.h"

#include "popup_fixture.h"

#include <tuple>

namespace {

using features::heroes::HeroDetailInfoPopup;
using Tab = HeroDetailInfoPopup::TabType;

// The constructor fills the global player data, language texts and equipment text hook before the
// body of each test runs, so a popup opened there finds them ready. Tests then open the popup by
// pack position or hero id, tap it, and compare its public widgets with values that can come from
// only one source.
class HeroDetailPopupTest : public herowidgetstest::PopupTest {
protected:
    HeroDetailPopupTest() {
        // The text table is one "key = value" entry per line. The two level formats differ in
        // their placeholders: the first takes the level and a cap, as in "Lv40/50", the second the
        // level alone, as in "Lv30", so a label tells which of the two was used.
        core::LanguageUtil::Init(
            "HeroTeamPopup_HeroLevel = Lv{0}/{1}\nHeroTeamPopup_RoleLevel = Lv{0}\n"
            "EM_WULI_ATC = physical\nEM_FASHU_ATC = magic\nSKILL_PUTONG = [normal]\n"
            "HeroDetailPopup_Title = Hero\n");
        // The change popup is registered as a bare panel with no content of its own. That is
        // enough for the panel manager to show it and for a test to read the bundle it was opened
        // with.
        engine::Templates::registerTemplate(
            "panels/partner/PartnerChangePopup",
            nlohmann::json{{"name", "PartnerChangePopup"},
                           {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        app::PlayerData& player = app::PlayerData::Instance();
        player.roleName = "Mei";
        player.level = 50;
        player.fashionId = 19001;
        // The team module's equipment bond texts, read from the same table.
        features::heroes::heroJoinServices().equipJoinText =
            [](int id) -> std::optional<features::heroes::EquipJoinText> {
            auto record = config::DBProtoManager::Instance().GetItem<db_configs::equip_join_config>(
                config::ConfigFile::equip_join_config, config::DBProtoManager::keyText(id));
            // An id without a record gives nullopt rather than a text with empty fields, so the
            // caller can tell a missing bond from a blank one.
            if (!record) return std::nullopt;
            return features::heroes::EquipJoinText{record->name(), record->joindesc(),
                                                   record->equipreq()};
        };
        // Pack position 1 holds the heroine and position 5 an ordinary hero. The tests below rely
        // on these positions, ids and levels, and on position 9 staying free.
        own(1, 300101, 30);
        own(5, 1001, 40);
    }
    // Writes the record straight into the player's package, with the map key and the record's own
    // pack position kept equal. A second call for the same position replaces the first record.
    static void own(int pos, int heroId, int level) {
        module_hero::PBHero hero;
        hero.set_pack_pos(pos);
        hero.mutable_base_info()->set_hero_id(heroId);
        hero.mutable_base_info()->set_hero_level(level);
        // Power is derived from the position, 9001 for position 1 and 9005 for position 5, so a
        // label with such a value can only have come from the owned record and not from the
        // tables.
        hero.mutable_fight_info()->set_power(9000 + pos);
        app::PlayerData::Instance().heroPackage[pos] = hero;
    }
    // The pairs become the integer values of the bundle the popup reads, such as packpos, heroId,
    // tabtype or btntype. A key left out is simply not set. The result is null when the popup has
    // gone by the end of the frames run here, so callers check it before use.
    HeroDetailInfoPopup* open(std::initializer_list<std::pair<const char*, int>> values) {
        auto bundle = core::Bundle::create();
        for (auto [k, v] : values) bundle->setValue(k, v);
        // The popup may close itself during the frames that follow. The Ref turns false once its
        // object is destroyed, where a raw pointer would dangle.
        engine::Ref<engine::GameObject> go(manager().ShowPopup(HeroDetailInfoPopup::kPath, bundle));
        frames(4);
        return go ? go->getComponent<HeroDetailInfoPopup>() : nullptr;
    }
    bool tapAt(HeroDetailInfoPopup* p, const char* path) {
        // The qualified name is needed because this overload hides the one of the base class. The
        // path is taken from the popup's own root object.
        return PopupTest::tapAt(*p->gameObject(), path);
    }
    // The order is infos, skill, talent, joins. Comparing the whole vector shows that the wanted
    // page is visible and also that the other three are hidden.
    static std::vector<bool> pages(HeroDetailInfoPopup* p) {
        return {p->mPanelInfos->activeSelf(), p->m_panelSkill->activeSelf(),
                p->m_panelTalent->activeSelf(), p->mPanelJoins->activeSelf()};
    }
};

// The popup is asked for 300201 but settles on 300101. The player owns that heroine at position 1
// with level 30 and power 9001, so the level 1 and power 201 expected here show that opening by
// heroId ignores the owned record.
TEST_F(HeroDetailPopupTest, ATableHeroineFollowsThePlayersOwnGenderWithTableValues) {
    HeroDetailInfoPopup* p = open({{"heroId", 300201}});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isSoul());
    EXPECT_EQ(p->heroId(), 300101);
    EXPECT_EQ(p->mLabelBattle->text(), "201");  // the table's power of 300101
    // The name is the table's and not the role name "Mei", which appears only for the owned
    // heroine in the next test.
    EXPECT_EQ(p->mLabelName->text(), "LeadLv1/50");
    EXPECT_EQ(p->mLabelAtcType->text(), "magic");
    EXPECT_EQ(p->lastSound(), 7);
    EXPECT_EQ(pages(p), (std::vector<bool>{true, false, false, false}));
}

TEST_F(HeroDetailPopupTest, OwnedHeroesShowTheServersValuesAndTheHeroineHerRoleNameAndFashion) {
    // The picture is put in place before the popup opens, because the card is loaded during the
    // frames after that.
    picture("textures/heros/b13", 8, 8);
    HeroDetailInfoPopup* p = open({{"packpos", 1}});
    ASSERT_NE(p, nullptr);
    // The heroine's name is the role name followed by the format without a cap: "Mei" + "Lv30".
    EXPECT_EQ(p->mLabelName->text(), "MeiLv30");
    EXPECT_EQ(p->mLabelBattle->text(), "9001");
    frames(2);
    ASSERT_NE(p->mTexRoleCard->mainTexture(), nullptr);
    EXPECT_EQ(p->mTexRoleCard->mainTexture()->name(), "b13");  // the worn fashion's picture
    manager().ClosePopup(HeroDetailInfoPopup::kPath);
    frames(2);
    // The open popup holds the card's texture. Closing it has to give back every reference, so the
    // count returns to 0; anything higher would keep the picture loaded after the popup is gone.
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/b13"), 0);

    // The first popup is destroyed by now, so p must be replaced before it is used again.
    p = open({{"packpos", 5}});
    EXPECT_EQ(p->mLabelName->text(), "Li+2Lv40/50");
    EXPECT_EQ(p->mLabelAtcType->text(), "physical");
    EXPECT_EQ(p->mLabelIntroduce->text(), "Li's story");
    EXPECT_EQ(p->mLabelCommonTitle->text(), "[normal]Strike");
    EXPECT_EQ(p->mLabelSpeTitle->text(), "");  // one skill only
}

TEST_F(HeroDetailPopupTest, TabsSwitchByTapAndTheBondPageIsFilledOnce) {
    HeroDetailInfoPopup* p = open({{"packpos", 5}});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tapAt(p, "Tabs/Joins"));
    EXPECT_EQ(p->tabType(), Tab::Joins);
    EXPECT_EQ(pages(p), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(p->mBtnTabJoins->isChecked());
    EXPECT_FALSE(p->mBtnTabInfos->isChecked());
    auto* joins = p->mDetailJoin.get();
    EXPECT_FALSE(joins->mSpecilJoin);  // no bonds of its own on the server's record
    EXPECT_EQ(joins->shownBars().size(), 2u);
    // The address is kept only for comparison. If the page were rebuilt on the second visit, the
    // bar would be another object, and if it were filled again without clearing, there would be 4
    // bars instead of 2.
    const engine::GameObject* first = joins->shownBars()[0]->gameObject();
    ASSERT_TRUE(tapAt(p, "Tabs/Infos"));
    ASSERT_TRUE(tapAt(p, "Tabs/Joins"));
    ASSERT_EQ(joins->shownBars().size(), 2u);
    EXPECT_EQ(joins->shownBars()[0]->gameObject(), first) << "filled once";
}

// The bond tab lists the series' hero bonds, then its equipment bonds, from the tables; the
// marks come from the bond calculator, which marks a worn equipment bond on its copy, so the
// team's stored list (which the server sends without join ids for it) is not what decides.
TEST_F(HeroDetailPopupTest, TheBondTabListsTheSeriesBondsWithTheirMarksAndTheTalentsTheirHeight) {
    // Flattens each listed bond to its kind, title and mark, so that one comparison covers the
    // order of the rows as well as their content.
    auto listed = [](const features::heroes::TpDetailJoins& v) {
        std::vector<std::tuple<bool, std::string, bool>> out;
        for (const features::heroes::JoinDetailData& j : v.mJoinDatas)
            out.emplace_back(j.IsHeros, j.mTitle, j.IsActive);
        return out;
    };
    // Not in the team: every bond inactive.
    HeroDetailInfoPopup* p = open({{"packpos", 5}});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tapAt(p, "Tabs/Joins"));
    using Row = std::tuple<bool, std::string, bool>;
    EXPECT_EQ(listed(*p->mDetailJoin),
              (std::vector<Row>{{true, "bond 21", false}, {false, "gown bond", false}}));
    // Bars 144 apart, each with its members: Li and Wen, then the gown.
    auto bars = p->mDetailJoin->shownBars();
    ASSERT_EQ(bars.size(), 2u);
    // The first bar sets the start and the second lies one step of 144 lower; y grows upwards,
    // hence the minus sign.
    EXPECT_EQ(bars[1]->transform().localPosition().y, -144);
    EXPECT_EQ(bars[0]->cards().size(), 2u);
    EXPECT_EQ(bars[1]->cards().size(), 1u);
    EXPECT_FALSE(p->mDetailJoin->mBtnJoin->activeSelf());
    // Li's talent at evolution 2: one row, unlocked; shown at 1 it is locked.
    ASSERT_EQ(p->mTeamTalent->talents().size(), 1u);
    EXPECT_EQ(p->mTeamTalent->talents()[0].name, "Quick");
    // An unlocked row carries -1. The same row shown at evolution 1 below carries 2 instead, the
    // evolution that unlocks it.
    EXPECT_EQ(p->mTeamTalent->talents()[0].evolution, -1);
    // The call returns the height of the list, 45 + 70 = 115, and also refills talents(), so the
    // next check reads the locked state.
    EXPECT_EQ(p->mTeamTalent->SetTalentDetails(11, 1), 45 + 70);
    EXPECT_EQ(p->mTeamTalent->talents()[0].evolution, 2);
    manager().ClosePopup(HeroDetailInfoPopup::kPath);
    frames(2);

    // In team slot 0 with the hero bond active and the worn gown's entry.
    module_hero::PBHeroTeamList team;
    // Slot 0 refers to the hero by pack position 5, which is how the popup's packpos is matched to
    // a team member.
    auto* member = team.add_hero_team();
    member->set_team_pos(0);
    member->set_pack_pos(5);
    auto* bond = member->mutable_join_list()->add_join_list();
    bond->set_join_series_id(21);
    bond->set_join_type(module_hero::E_HERO_JOIN);
    bond->add_join_id(1002);
    // The gown's entry names its series and type but no join id, unlike the hero bond above, which
    // lists 1002.
    auto* gown = member->mutable_join_list()->add_join_list();
    gown->set_join_series_id(31);
    gown->set_join_type(module_hero::E_EQUIP_JOIN);
    app::PlayerData& player = app::PlayerData::Instance();
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
    p = open({{"packpos", 5}});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tapAt(p, "Tabs/Joins"));
    EXPECT_EQ(listed(*p->mDetailJoin),
              (std::vector<Row>{{true, "bond 21", true}, {false, "gown bond", true}}));
    // Index 1 is the gown's entry, the second one added. Its count is read after the tab has shown
    // the bond as active, so a mark written into the stored list would be seen here.
    EXPECT_EQ(player.heroTeam->getJoinListAtTeamIndex(0)->join_list(1).join_id_size(), 0)
        << "the stored list stays as the server sent it";
}

// The value 2 selects the skill page without any tap. With no tabtype in the bundle the popup
// starts on the infos page, as the first test shows.
TEST_F(HeroDetailPopupTest, TheRequestedTabIsTheFirstOneShown) {
    HeroDetailInfoPopup* p = open({{"packpos", 5}, {"tabtype", 2}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tabType(), Tab::Skill);
    EXPECT_EQ(pages(p), (std::vector<bool>{false, true, false, false}));
}

TEST_F(HeroDetailPopupTest, TheGetSoulButtonShowsOnlyForItsButtonType) {
    // The pairs are button type and expected scale: the button is shown at scale 1 and hidden at
    // scale 0, so the test reads the scale and not the active flag.
    const std::pair<int, float> cases[] = {{3, 1}, {2, 0}, {0, 0}};
    for (auto [type, scale] : cases) {
        HeroDetailInfoPopup* p = open({{"heroId", 1002}, {"btntype", type}});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->mBtnGetSoul->transform().localScale().x, scale) << type;
        // Each type needs a popup opened with its own bundle, so the current one is closed before
        // the next round.
        manager().ClosePopup(HeroDetailInfoPopup::kPath);
        frames(2);
    }
}

TEST_F(HeroDetailPopupTest, ChangeHeroOpensTheChangePopupOnlyForATeamMember) {
    HeroDetailInfoPopup* p = open({{"packpos", 5}});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tapAt(p, "Buttons/ChangeHero"));
    // With no team set, the tap must leave the detail popup open and start nothing else.
    EXPECT_NE(manager().CheckPanelBase(HeroDetailInfoPopup::kPath), nullptr);
    EXPECT_EQ(manager().CheckPanelBase("panels/partner/PartnerChangePopup"), nullptr);
    manager().ClosePopup(HeroDetailInfoPopup::kPath);
    frames(2);

    module_hero::PBHeroTeamList list;
    auto* member = list.add_hero_team();
    member->set_team_pos(2);
    member->set_pack_pos(5);
    app::PlayerData::Instance().heroTeam = std::make_unique<app::hero_data::HeroTeam>(list);
    p = open({{"packpos", 5}});
    ASSERT_TRUE(tapAt(p, "Buttons/ChangeHero"));
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(HeroDetailInfoPopup::kPath), nullptr);
    ui::PanelBase* change = manager().CheckPanelBase("panels/partner/PartnerChangePopup");
    ASSERT_NE(change, nullptr);
    // The value "hero" tells which team the slot belongs to, 1 for the main team and 2 for the
    // support team, and "teamIndex" is the slot in that team.
    EXPECT_EQ(change->bundle()->getValue<int>("hero"), 1);
    EXPECT_EQ(change->bundle()->getValue<int>("teamIndex"), 2);
    // Without this the change popup from the main team case would still be found by the support
    // case below.
    manager().ClosePopup("panels/partner/PartnerChangePopup");
    frames(2);

    // A support member opens it on its support slot.
    app::PlayerData& player = app::PlayerData::Instance();
    // The main team is emptied first, so that pack position 5 stands in the support team alone and
    // not also in main slot 2.
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(module_hero::PBHeroTeamList{});
    module_hero::PBHeroSupportTeamList support;
    auto* helper = support.add_support_team();
    helper->set_team_pos(4);
    helper->set_pack_pos(5);
    player.heroSupportTeam =
        std::make_unique<app::hero_data::HeroSupportTeam>(support, &player.heroPackage);
    p = open({{"packpos", 5}});
    ASSERT_TRUE(tapAt(p, "Buttons/ChangeHero"));
    frames(2);
    change = manager().CheckPanelBase("panels/partner/PartnerChangePopup");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->bundle()->getValue<int>("hero"), 2);
    EXPECT_EQ(change->bundle()->getValue<int>("teamIndex"), 4);
}

TEST_F(HeroDetailPopupTest, WithoutAHeroThePopupSaysSoAndCloses) {
    // The result is not used, since the popup is expected to close itself. Position 9 is not in
    // the package, and the heroId that was never set is reported as 0 in the log.
    open({{"packpos", 9}});
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(HeroDetailInfoPopup::kPath), nullptr);
    EXPECT_TRUE(log.contains("HeroDetailInfoPopup: no hero for heroId 0, packpos 9"));
}

TEST_F(HeroDetailPopupTest, TheBackKeyClosesThePopup) {
    ASSERT_NE(open({{"heroId", 1001}}), nullptr);
    // A true result means that the key was consumed. The popup is looked up only after two more
    // frames, in which the closing completes.
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(HeroDetailInfoPopup::kPath), nullptr);
}

}  // namespace
