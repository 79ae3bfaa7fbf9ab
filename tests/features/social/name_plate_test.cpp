// The name plate of the shipped template on a small table set of its own: the layout after the
// name for each VIP level and month card, the player's own plate from the player state and the
// show-VIP setting, the badge's press area that keeps its depth, the opponent's plate from the
// NPC tables (and what a missing record keeps), and the two frames of settling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "assets/switch_mnager.h"
#include "config/config_package_builder.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "core/const_define.h"
#include "engine/physics.h"
#include "features/social/player_name_info.h"
#include "features/social/title_manager.h"
#include "features/social/title_config.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "social_fixture.h"

namespace socialtest {
namespace {

using features::social::PlayerNameInfo;
using features::social::TitleManager;

// Each test runs on a small table package that the constructor writes and loads, and hangs its
// plates on one holder object. A test makes a plate once and then refills it with setData, since
// most of the rules concern what a refill must replace, hide or keep. Frames are run only where
// the settling matters; the layout can be read right after a fill. The show-VIP setting and the
// player state are shared beyond the plate, so they must be set before the fill that reads them.
class NamePlateTest : public SocialTest {
protected:
    NamePlateTest() {
        config::ConfigPackageBuilder builder;
        // Two titles are enough for a refill to change from one badge to another.
        for (auto [id, icon] : {std::pair{1, "icons/title_1"}, std::pair{2, "icons/title_2"}}) {
            db_configs::title_config title;
            title.set_titleid(id);
            title.set_titleicon(icon);
            builder.add(config::ConfigFile::title_config, title);
        }
        // Team 10 with its leader; team 11's leader has no record.
        db_configs::npc_hero_config hero;
        hero.set_npcheroid(500);
        hero.set_name("Head Maid Qin");
        // This quality should reach the name's colour on the plate of team 10, through the team's
        // leader 500.
        hero.set_color(3);
        builder.add(config::ConfigFile::npc_hero_config, hero);
        db_configs::npc_config team;
        team.set_npcid(10);
        team.set_name("Head Maid Qin");
        team.set_leader(500);
        builder.add(config::ConfigFile::npc_config, team);
        // The same message is used again for the second team, so each of its three fields is set
        // anew and nothing of team 10 carries over.
        team.set_npcid(11);
        team.set_name("Nobody's team");
        team.set_leader(501);
        builder.add(config::ConfigFile::npc_config, team);

        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name make the folder unique, so tests running at the same
        // time don't write into or delete each other's package.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-plates-" + std::to_string(::getpid()) + "-" + info->name());
        EXPECT_TRUE(testclient::loadConfigPackage(world, m_folder, builder.build()));
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::social::TitleConfig>(), true);
        protos.setProto(std::make_shared<config::NPCConfig>(), true);
        protos.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        holder = engine::GameObject::create("Holder");
    }
    // Clears the switch singleton so that a show-VIP setting made by one test doesn't reach the
    // next.
    ~NamePlateTest() override {
        assets::SwitchMnager::clearInstance();
        // With an error code remove_all reports a failed deletion instead of throwing it, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The numbers are the z of the badge's press area, the badge's depth and the depth of the VIP
    // and month card marks. The refills in the tests pass the same -5, 15 and 3. The display may
    // be null.
    PlayerNameInfo* make(const module_define::PBRoleDisplay* display, bool isMyself = false) {
        return TitleManager::CreatNameInfo(&holder->transform(), display, -5, 15, 3, isMyself);
    }
    // A title of 0 leaves the title record out altogether, which is how a role without a title is
    // made.
    static module_define::PBRoleDisplay role(const std::string& name, int vip, bool month, int title = 0) {
        module_define::PBRoleDisplay r;
        r.set_role_id(7002);
        r.set_role_name(name);
        r.set_vip_lvl(vip);
        r.set_is_month_active(month ? 1 : 0);
        if (title != 0) r.mutable_title_display()->set_title_id(title);
        return r;
    }
    static engine::Vec3 at(const engine::GameObject& go) { return go.transform().localPosition(); }
    // The point where the first mark belongs: the name's own position moved right by its printed
    // width and up by 2. A name at x 10 that prints 60 wide ends at x 70.
    static engine::Vec3 nameEnd(const PlayerNameInfo& plate) {
        return at(*plate.m_name->gameObject()) + engine::Vec3{plate.m_name->printedSize().x, 2, 0};
    }
    static bool shown(const engine::Ref<gui::UISprite>& s) { return s->gameObject()->activeSelf(); }
    // A plate may have no badge object at all, which counts as not shown.
    static bool badgeShown(const PlayerNameInfo& plate) {
        return plate.titleSpt() && plate.titleSpt()->gameObject()->activeSelf();
    }

    engine::GameObject* holder = nullptr;
    std::filesystem::path m_folder;
};

// The plate is first filled with VIP 3, a month card and title 1, so every case is a refill and
// anything left over from the fill before would show. The expected place moves along the plate:
// the end of the name, then the month card's width if there is one, then the VIP badge's fixed
// step, and there the title stands.
TEST_F(NamePlateTest, TheMarksFollowTheNameAndTheTitleFollowsTheLastMark) {
    struct Case {
        int vip;
        bool month;
        std::vector<std::string> digits;
    };
    // Level 0 hides the VIP badge, while -1 shows it without digits. Level 12 needs two digit
    // sprites, one for each figure.
    const Case cases[] = {
        {0, false, {}}, {0, true, {}}, {-1, false, {}}, {5, true, {"txt_vip_5"}}, {12, false, {"txt_vip_1", "txt_vip_2"}},
    };
    module_define::PBRoleDisplay first = role("Mei", 3, true, 1);
    PlayerNameInfo* plate = make(&first);
    ASSERT_NE(plate, nullptr);
    for (const Case& c : cases) {
        const std::string what = "VIP " + std::to_string(c.vip) + (c.month ? " with" : " without") + " month card";
        module_define::PBRoleDisplay r = role("Lan [ff0000]Xi", c.vip, c.month, 2);
        plate->setData(&r, -5, 15, 3, false);
        EXPECT_EQ(plate->m_name->text(), gui::escapeMarkup("Lan [ff0000]Xi")) << what;
        const engine::Vec3 end = nameEnd(*plate);
        EXPECT_EQ(shown(plate->m_mouthCard), c.month) << what;
        if (c.month) {
            EXPECT_EQ(at(*plate->m_mouthCard->gameObject()), end) << what;
        }
        // The month card pushes the next mark right by its own width. Without a card the next mark
        // starts at the end of the name, so no gap is left for it.
        const engine::Vec3 afterMark =
            c.month ? at(*plate->m_mouthCard->gameObject()) + engine::Vec3{static_cast<float>(plate->m_mouthCard->width()), 0, 0}
                    : end;
        EXPECT_EQ(shown(plate->m_buttonVip), c.vip != 0) << what;
        EXPECT_EQ(plate->vipDigits(), c.digits) << what;
        engine::Vec3 title = afterMark;
        if (c.vip != 0) {
            EXPECT_EQ(at(*plate->m_buttonVip->gameObject()), afterMark) << what;
            // The step is a constant and not the badge's width, so the title stands equally far
            // from the badge at level 5 and at level 12.
            title = afterMark + engine::Vec3{PlayerNameInfo::kTitleAfterVip, 0, 0};
        }
        EXPECT_EQ(at(*plate->m_titleRoot), title) << what;
        // The inner parentheses keep the commas of the braces from being read as further macro
        // arguments.
        EXPECT_EQ(plate->m_titleRoot->transform().localScale(), (engine::Vec3{0.8f, 0.8f, 1})) << what;
        EXPECT_TRUE(badgeShown(*plate)) << what;
        EXPECT_EQ(plate->titleSpt()->m_titleSprite->depth(), 15);
    }
    EXPECT_EQ(plate->m_mouthCard->depth(), 3) << "the marks take the VIP depth";
    EXPECT_EQ(ui::UIWidgetDepthFixer::getMinDepth(*plate->m_buttonVip->gameObject()), 3);
    EXPECT_EQ(holder->transform().childCount(), 1) << "refilled, not made again";
    auto* box = plate->titleSpt()->gameObject()->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The plate has been filled six times by now. Adding -5 at each fill would have brought a
    // centre that began at 0 to -30.
    EXPECT_FLOAT_EQ(box->center().z, -5) << "the badge's press area is set, not moved, on each fill";

    // Without a record the plate keeps what it showed; a role without a title hides the badge.
    plate->setData(nullptr, -5, 15, 3, false);
    EXPECT_EQ(plate->m_name->text(), gui::escapeMarkup("Lan [ff0000]Xi"));
    module_define::PBRoleDisplay untitled = role("Wen", 0, false);
    plate->setData(&untitled, -5, 15, 3, false);
    EXPECT_FALSE(badgeShown(*plate));
    // Without a parent no plate is made, and the caller gets null.
    EXPECT_EQ(TitleManager::CreatNameInfo(nullptr, &untitled, -5, 15, 3, false), nullptr);
}

// With isMyself set, the name, VIP level, month card and title come from the player state. The
// record passed in differs in name and level, so a value taken from it would show.
TEST_F(NamePlateTest, TheOwnPlateShowsThePlayerAsOthersSeeThem) {
    app::PlayerData& me = app::PlayerData::Instance();
    me.roleName = "Su Yun";
    me.vipLevel = 7;
    wearTitle(1);
    startMonthCard();

    assets::SwitchMnager& switches = assets::SwitchMnager::Instance();
    switches.setSwichData(assets::SwitchMnager::SwitchType::IsShowVIP, true);
    // A record without a title: the badge shows the title the player wears.
    module_define::PBRoleDisplay someoneElse = role("Other", 2, false);
    PlayerNameInfo* plate = make(&someoneElse, true);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->m_name->text(), "Su Yun") << "the player's own name, not the record's";
    EXPECT_TRUE(shown(plate->m_mouthCard));
    EXPECT_EQ(plate->vipDigits(), std::vector<std::string>{"txt_vip_7"});
    EXPECT_TRUE(badgeShown(*plate)) << "the worn title";

    struct Case {
        bool showVip;
        int level;
        bool badge;
        std::vector<std::string> digits;
    };
    // The setting and the level act on different parts. With the setting off, level 7 keeps the
    // badge and loses only its digits; at level 0 the badge itself goes, whatever the setting.
    for (const Case& c : {Case{false, 7, true, {}}, Case{true, 0, false, {}}, Case{false, 0, false, {}}}) {
        switches.setSwichData(assets::SwitchMnager::SwitchType::IsShowVIP, c.showVip);
        me.vipLevel = c.level;
        // The own plate needs no record, so null still refills it from the player state. On
        // another player's plate null changes nothing.
        plate->setData(nullptr, -5, 15, 3, true);
        EXPECT_EQ(shown(plate->m_buttonVip), c.badge) << "show " << c.showVip << " level " << c.level;
        EXPECT_EQ(plate->vipDigits(), c.digits);
    }
    // Taking the title off hides the badge at the next fill.
    me.titleDisplay.reset();
    plate->setData(nullptr, -5, 15, 3, true);
    EXPECT_FALSE(badgeShown(*plate));
}

// The plate starts with a name, both marks and a title, so whatever an opponent's fill fails to
// clear stays visible.
TEST_F(NamePlateTest, AnOpponentsPlateComesFromTheNpcTablesAndAMissingRecordKeepsTheName) {
    module_define::PBRoleDisplay player = role("Mei", 4, true, 1);
    PlayerNameInfo* plate = make(&player);
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(badgeShown(*plate));

    // A record marked as an opponent names the team; nothing of the player before stays.
    module_define::PBRoleDisplay npc;
    // This flag makes setData read the role id as a team id. The VIP level and month card set
    // below must then be ignored.
    npc.set_is_npc(true);
    npc.set_role_id(10);
    npc.set_vip_lvl(9);
    npc.set_is_month_active(1);
    plate->setData(&npc, -5, 15, 3, false);
    EXPECT_EQ(plate->m_name->text(), "Head Maid Qin");
    // The colour is reached in three steps: team 10 names leader 500, that hero's record gives
    // colour 3, and the colour table turns 3 into the name's colour.
    EXPECT_EQ(plate->m_name->color(), core::ConstDefine::GetColor(3)) << "the leader's quality";
    EXPECT_FALSE(shown(plate->m_buttonVip));
    EXPECT_FALSE(shown(plate->m_mouthCard));
    EXPECT_FALSE(badgeShown(*plate)) << "an opponent has no title";
    // Settling takes two frames, so three cover all of it, including any layout it does at its
    // end.
    frames(3);
    EXPECT_FALSE(shown(plate->m_buttonVip)) << "the settling lays out no mark again";

    // A team whose leader has no record, and a team without a record: the marks go, the name
    // stays.
    for (int id : {11, 3999}) {
        plate->setData(&player, -5, 15, 3, false);
        ASSERT_TRUE(shown(plate->m_buttonVip));
        plate->setDataNpc(id);
        EXPECT_EQ(plate->m_name->text(), "Mei") << "team " << id;
        EXPECT_FALSE(shown(plate->m_buttonVip)) << "team " << id;
        EXPECT_FALSE(shown(plate->m_mouthCard)) << "team " << id;
    }
}

// The first frame lifts the plate along z and sets countIndex to 1; the second puts it back and
// sets countIndex to 0. The resting z is read before any frame runs, so it is the height without
// the lift.
TEST_F(NamePlateTest, ThePlateSettlesOverTwoFramesAndEndsWhereItWas) {
    module_define::PBRoleDisplay r = role("Mei", 3, false);
    PlayerNameInfo* plate = make(&r);
    ASSERT_NE(plate, nullptr);
    const float z = plate->transform().localPosition().z;
    frames(1);
    EXPECT_FLOAT_EQ(plate->transform().localPosition().z, z + PlayerNameInfo::kSettleLift);
    EXPECT_EQ(plate->countIndex, 1);
    // A refill while lifted starts the settling again without lifting twice.
    plate->setData(&r, -5, 15, 3, false);
    frames(1);
    EXPECT_FLOAT_EQ(plate->transform().localPosition().z, z + PlayerNameInfo::kSettleLift);
    frames(1);
    EXPECT_FLOAT_EQ(plate->transform().localPosition().z, z);
    EXPECT_EQ(plate->countIndex, 0);
    // Further frames must not start another lift once countIndex is back at 0.
    frames(3);
    EXPECT_FLOAT_EQ(plate->transform().localPosition().z, z) << "settled for good";
}

}  // namespace
}  // namespace socialtest
