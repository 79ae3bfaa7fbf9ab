// The tower's popups on their shipped templates, opened by the tower's own replies: the vein's
// holding time with its holder's coloured name, its own and enemy views, the holder's card that
// asks for a player's role card, the formation button, the attack guarded until the battle
// starts, a holder's name drawn as plain text, the box's openings and its guarded open button, and the vein
// battle's result that asks for the vein again only with both sides' heroes.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/mono_base.h"
#include "features/challenges/tower_chapter_config.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/pack_popup.h"
#include "features/items/register_items.h"
#include "features/social/social_install.h"
#include "gui/dump.h"
#include "protocol/module_chat.pb.h"
#include "core/time_util.h"
#include "engine/input_script.h"
#include "engine/component_types.h"
#include "features/battle/result_role_view.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_popups.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/tweens.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_tower.pb.h"

namespace challengetest {
namespace {

namespace mt = module_tower;
namespace tower_rules = features::challenges::tower_rules;
using features::challenges::ActiveTemplateTowerBoxPopup;
using features::challenges::ActiveTemplateTowerResultPopup;
using features::challenges::ActiveTemplateTowerVeinPopup;

// The start and the forced leave are in seconds, the clock in milliseconds. 90,500 ms after the
// start counts as 90 whole seconds, and a clock 7200 s on stops at the leave, 3600. One
// millisecond before the start must give -1; plain integer division would round that to 0 and look
// like a hold that has just begun.
TEST(TowerRules, HoldingTime) {
    constexpr int64_t occupy = 1'700'000'000;  // Unix seconds: times 1000 needs 64 bits
    struct Case {
        const char* what;
        int64_t nowMs;
        int64_t seconds;
    };
    const Case cases[] = {
        {"before the occupation", occupy * 1000 - 1, -1},
        {"at the occupation", occupy * 1000, 0},
        {"running", occupy * 1000 + 90'500, 90},
        {"past the forced leave", (occupy + 7200) * 1000, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tower_rules::holdingSeconds(occupy, occupy + 3600, c.nowMs), c.seconds);
    }
    // The items stand 120 apart and are centred on 0: three give -120, 0 and 120.
    EXPECT_FLOAT_EQ(tower_rules::yieldX(0, 3), -120);
    EXPECT_FLOAT_EQ(tower_rules::yieldX(1, 3), 0);
    // With two items the centre falls between them, so the second is at (1 - 0.5) * 120 = 60.
    // Halving in whole numbers would lose that half step.
    EXPECT_FLOAT_EQ(tower_rules::yieldX(1, 2), 60);
}

constexpr const char* kVein = "UIRoot/PopupCanvas/ActiveTemplateTowerVeinPopup(Clone)";

// Fixture for the popups, which open from delivered replies and not from the hub. Tests of the
// vein go through openVein(), which loads the tables, sends the player's own state and then the
// vein.
class TowerPopups : public ChallengeServerTest {
protected:
    TowerPopups() {
        useShippedScreens({"panels/GainPropPopup", "panels/BattleWinPopup", "panels/BuZhenPopup"});
        features::items::registerItemsComponents();
        // The clock starts at 1,700,000,000 s, and the times in veinDetail() are written relative
        // to it. Changing one without the other breaks the expected 00:01:05.
        core::TimeUtil::init(int64_t{1'700'000'000'000});
        connect();
    }
    // The shipped tables the vein popup reads: the chapters, the heroes and computer teams.
    void tables() {
        // Kept out of the constructor so that a test can load fewer tables; the one about the
        // missing hero depends on that.
        loadConfig();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::challenges::TowerChapterConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<config::NPCConfig>(), true);
        protos.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        features::heroes::registerHeroesComponents();
        features::social::registerSocialComponents();
    }
    void info(int32_t ownVein) {
        mt::PBMsgTowerInfoRes res;
        // The number of the vein the player holds, 0 for none. The popup compares it with the vein
        // shown to choose between the own and the enemy view, so this reply has to come before the
        // vein's details.
        res.mutable_self_info()->set_vein_id(ownVein);
        res.mutable_self_info()->set_next_chapter_id(1);
        // Nothing is added, but touching the field marks the empty list as present in the message,
        // which differs from leaving it out.
        res.mutable_tower_info()->mutable_vein_list();
        deliver(mt::ID_S2C_TOWER_INFO_RES, res);
    }
    // Chapter 1's vein, held for 65 s by role 900 (a player of level 30 led by heroine 1001), or
    // by computer team `npcTeam`; one attempt of three used; three yield items.
    void veinDetail(const std::string& holder, int32_t npcTeam = 0) {
        mt::PBMsgTowerVeinInfoRes res;
        auto* v = res.mutable_vein_info()->mutable_vein();
        v->set_vein_id(1);
        auto* role = v->mutable_role_display();
        // A team number replaces the role id, and the computer flag below follows from the same
        // argument, so the two cannot contradict each other.
        role->set_role_id(npcTeam ? npcTeam : 900);
        role->set_role_name(holder);
        role->set_is_npc(npcTeam != 0);
        role->set_face_id(npcTeam);
        role->set_main_hero_id(1001);
        role->set_role_lvl(30);
        role->set_power(12345);
        // 65 seconds before the fixture's clock, which the popup shows as 00:01:05. The forced
        // leave lies an hour ahead, so it does not cut the time short.
        v->set_occupy_time(1'700'000'000 - 65);
        v->set_force_leave_time(1'700'000'000 + 3600);
        // One attempt used of three; the popup shows what remains, 2/3.
        res.mutable_vein_info()->set_occupy_times(1);
        res.mutable_vein_info()->set_max_occupy_times(3);
        for (int i = 0; i < 3; ++i) {
            auto* prop = res.mutable_vein_info()->mutable_drop_list()->add_props_list();
            prop->set_props_type(1);
            prop->set_props_id(40001);
            prop->set_props_info_id(40001);
            // The same item each time with the amounts 1, 2 and 3, so a test can tell the entries
            // apart and check their order.
            prop->set_props_num(i + 1);
        }
        deliver(mt::ID_S2C_TOWER_VEIN_INFO_RES, res);
    }
    // The vein popup on the shipped tables, the player holding `ownVein` (0: none).
    ActiveTemplateTowerVeinPopup* openVein(int32_t ownVein, const std::string& holder,
                                           int32_t npcTeam = 0) {
        // Tables first, since the popup reads them as it fills; then the own state, then the
        // details that open the popup.
        tables();
        info(ownVein);
        veinDetail(holder, npcTeam);
        return popup<ActiveTemplateTowerVeinPopup>(kVein);
    }
    template <typename T>
    T* popup(const char* path) {
        // Null both when the popup is not open and when it lacks the component, so callers assert
        // on the result before using it.
        auto* go = engine::GameObject::find(path);
        return go ? go->getComponent<T>() : nullptr;
    }
    static std::string text(engine::GameObject* root, const char* path) {
        auto* go = root->findPath(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
};

// The enemy view from top to bottom: the player holds nothing, a player role holds vein 1, and its
// card leads on to that player's role card.
TEST_F(TowerPopups, APlayerHeldVeinNamesItsHolderAndItsCardAsksForTheRoleCard) {
    auto* vein = openVein(0, "[ff0000]Lady[-]");
    ASSERT_NE(vein, nullptr);
    EXPECT_FALSE(vein->mSelf);
    auto* root = vein->gameObject();
    EXPECT_TRUE(root->findPath("_enemyRoot")->activeSelf());
    EXPECT_FALSE(root->findPath("_selfRoot")->activeSelf());
    EXPECT_EQ(text(root, "_count"), "Attempts left: 2/3") << "one attempt used of three";
    // The holder's name, as plain text in the colour of the heroine who leads the holder.
    auto heroine = features::heroes::herotables::hero(1001);
    // The colour is read from this entry on the next lines, so a missing heroine has to end the
    // test here.
    ASSERT_TRUE(heroine);
    const std::string name =
        core::ConstDefine::GetColoredString(gui::escapeMarkup("[ff0000]Lady[-]"), heroine->color);
    // The name is kept ready, escaped and coloured, apart from the timer's sentence, so the
    // running time can be put beside it.
    EXPECT_EQ(vein->mTimerParam, name);
    EXPECT_EQ(text(root, "_enemyRoot/_enemyTimer"), "Held by " + name + " for 00:01:05");
    EXPECT_EQ(text(root, "_enemyRoot/_enemyLevel"), "Lv.30");
    EXPECT_EQ(text(root, "_enemyRoot/_enemyPower"), "Power: 12345");
    EXPECT_EQ(root->findPath("_enemyRoot/_enemyInfoRoot")->transform().childCount(), 1)
        << "the holder's name plate";
    ASSERT_NE(vein->card(), nullptr);
    // One card serves both views. Which root it hangs under tells which view was filled.
    EXPECT_EQ(vein->card()->gameObject()->parent(), root->findPath("_enemyRoot/_enemyIconRoot"));
    // The number kept here is the one the tap on the card sends further down.
    EXPECT_EQ(vein->mEnemyRoleId, 900);
    // The chapter's name on the frame.
    EXPECT_NE(gui::dumpTree(*root->findPath("_frameRoot")).find("The Hall of Trials"),
              std::string::npos);

    // The tap goes to the icon's root and must end in a request for role 900, not for the vein or
    // the leading heroine 1001.
    tap(std::string(kVein) + "/_enemyRoot/_enemyIconRoot");
    auto asked = sent(module_chat::ID_CHAT_ROLE_INFO_REQ);
    ASSERT_EQ(asked.size(), 1u) << "the holder's role card";
    EXPECT_EQ(asked[0].as<module_chat::PBMsgChatRoleInfoReq>()->role_id(), 900);

    tap(std::string(kVein) + "/_btnBuzhen");
    EXPECT_TRUE(isOpen(ActiveTemplateTowerVeinPopup::kBuZhenPath));
}

// For a computer team the role id is kept as -1, which is what separates the toast from a request
// for a role card.
TEST_F(TowerPopups, AComputerHeldVeinOnlyToastsOnItsCard) {
    auto* vein = openVein(0, "ignored", 4001);
    ASSERT_NE(vein, nullptr);
    EXPECT_EQ(vein->mEnemyRoleId, -1);
    // The name comes from the team's entry in the tables, so the "ignored" sent in the reply must
    // not be what is shown.
    EXPECT_NE(vein->mTimerParam.find("Keeper"), std::string::npos) << vein->mTimerParam;
    tap(std::string(kVein) + "/_enemyRoot/_enemyIconRoot");
    EXPECT_TRUE(sent(module_chat::ID_CHAT_ROLE_INFO_REQ).empty());
    bool toasted = false;
    // Searches the labels of the whole scene, because a toast is not a child of the popup.
    for (auto* label : world.findObjectsOfType<gui::UILabel>())
        toasted = toasted || label->text() == "A lady of the court: no details to show.";
    EXPECT_TRUE(toasted) << "the computer team has no card";
}

TEST_F(TowerPopups, WithoutTheHoldersHeroTheEnemyViewStopsBeforeTheName) {
    // No hero table: the holder's colour is unknown, so the name and timer stay unset.
    loadConfig();
    // Only the chapters are loaded. The reply still names heroine 1001, so the popup looks for her
    // and finds no table.
    config::ProtoManager::Instance().setProto(
        std::make_shared<features::challenges::TowerChapterConfig>(), true);
    info(0);
    veinDetail("Lady");
    auto* vein = popup<ActiveTemplateTowerVeinPopup>(kVein);
    ASSERT_NE(vein, nullptr);
    // An empty parameter shows that filling stopped before the name, instead of going on with a
    // wrong colour.
    EXPECT_TRUE(vein->mTimerParam.empty());
    EXPECT_TRUE(log.contains("Hero config is null roleId : 900 heroId : 1001"));
    // The attempts were still filled in, so the missing hero costs the holder's part of the view
    // and not the whole popup.
    EXPECT_EQ(text(vein->gameObject(), "_count"), "Attempts left: 2/3");
}

// The player holds vein 1 and vein 1 is shown, so the same reply now fills the own view, with the
// yield in place of the attack.
TEST_F(TowerPopups, TheOwnVeinShowsItsYieldAndClosesByOk) {
    auto* vein = openVein(1, "Me");
    ASSERT_NE(vein, nullptr);
    EXPECT_TRUE(vein->mSelf);
    auto* root = vein->gameObject();
    EXPECT_TRUE(root->findPath("_selfRoot")->activeSelf());
    EXPECT_FALSE(root->findPath("_enemyRoot")->activeSelf());
    EXPECT_EQ(text(root, "_selfRoot/_selfTimer"), "Held for 00:01:05") << "no name before the time";
    // Asserted because the loop and the checks below index into the list.
    ASSERT_EQ(vein->drops().size(), 3u);
    // The positions that yieldX() gives for three items, now read from the real objects.
    const float xs[] = {-120, 0, 120};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(vein->drops()[i]->transform().localPosition().x, xs[i]);
    // The third entry was sent with the amount 3, so the items keep the order of the reply.
    EXPECT_EQ(vein->drops()[2]->getComponent<features::items::PackItemBase>()->ItemNum(), 3);
    ASSERT_NE(vein->card(), nullptr);
    EXPECT_EQ(vein->card()->gameObject()->parent(), root->findPath("_selfRoot/_selfIconRoot"));
    tap(std::string(kVein) + "/_selfRoot/_selfBtnOk");
    // Leaves time for the closing to finish before the popup is looked for.
    frames(10);
    EXPECT_FALSE(isOpen(ActiveTemplateTowerVeinPopup::kPath));
}

// The attack's guard, its release after a refusal, and the popup changing sides while it stays
// open, all on one popup.
TEST_F(TowerPopups, TheVeinsAttackWaitsForTheBattleAndTheMaskCloses) {
    auto* vein = openVein(0, "Lady");
    ASSERT_NE(vein, nullptr);
    tap(std::string(kVein) + "/_enemyRoot/_enemyBtnFight");
    // The second attack is called directly, past the button, so the guard alone has to hold it
    // back.
    vein->OnClickFight();
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_OCCUPY_REQ).size(), 1u) << "one attack until the battle starts";
    // The server refuses: the guard opens again.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, core::Bundle::create());
    frames(2);
    vein->OnClickFight();
    // Two in all: the first attack and the one after the refusal. Had the guard stayed closed, the
    // player could not try again without reopening the popup.
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_OCCUPY_REQ).size(), 2u);

    // The player now holds the vein: the same popup follows into the own view.
    info(1);
    // The details come after the new own state, so the popup already knows that vein 1 is the
    // player's when it fills again.
    veinDetail("Me");
    // The same object as before: the second reply refreshed the open popup and did not stack
    // another on top of it.
    ASSERT_EQ(popup<ActiveTemplateTowerVeinPopup>(kVein), vein) << "refreshed, not opened again";
    EXPECT_TRUE(vein->mSelf);
    // A touch on the dimmed screen beside the frame.
    run("tapat 10 10\nwait 3\n");
    frames(10);
    EXPECT_FALSE(isOpen(ActiveTemplateTowerVeinPopup::kPath));
}

// Counts what is left and not what was used: 3 - 1 gives 2/3, and after the next opening 3 - 2
// gives 1/3.
TEST_F(TowerPopups, TheBoxCountsItsOpeningsAndOpensOnceUntilTheReply) {
    mt::PBMsgTowerStageBoxInfoRes res;
    res.set_stage_id(12);
    res.set_open_times(1);
    res.set_max_open_times(3);
    // A price of 50 makes the cost appear; the later reply sends an amount of 0, and that hides
    // it.
    res.mutable_consume()->add_props_list()->set_props_num(50);
    deliver(mt::ID_S2C_TOWER_STAGE_BOX_INFO_RES, res);
    auto* box = popup<ActiveTemplateTowerBoxPopup>(kTowerBoxPopup);
    ASSERT_NE(box, nullptr);
    auto* root = box->gameObject();
    EXPECT_EQ(root->findPath("Count")->getComponent<gui::UILabel>()->text(), "Openings left: 2/3");
    EXPECT_TRUE(root->findPath("Cost")->activeSelf());

    tap(std::string(kTowerBoxPopup) + "/_btnOK");
    // The tap has already sent a request, so this direct call must be swallowed by the guard.
    box->OnClickOpen();
    auto asked = sent(mt::ID_C2S_TOWER_OPEN_STAGE_BOX_REQ);
    ASSERT_EQ(asked.size(), 1u);
    // The stage number came in with the information reply; the popup has to remember it to send it
    // back here.
    EXPECT_EQ(asked[0].as<mt::PBMsgTowerOpenStageBoxReq>()->stage_id(), 12);

    // The open reply refreshes the popup and lets the next opening go.
    mt::PBMsgTowerOpenStageBoxRes opened;
    opened.mutable_drop_list()->add_props_list()->set_props_num(1);
    opened.set_open_times(2);
    opened.set_max_open_times(3);
    opened.mutable_next_consume()->add_props_list()->set_props_num(0);
    deliver(mt::ID_S2C_TOWER_OPEN_STAGE_BOX_RES, opened);
    EXPECT_EQ(root->findPath("Count")->getComponent<gui::UILabel>()->text(), "Openings left: 1/3");
    EXPECT_FALSE(root->findPath("Cost")->activeSelf()) << "the next opening is free";
    // The reply released the guard, which the second request below then proves in use.
    EXPECT_FALSE(box->openGuard().pending());
    box->OnClickOpen();
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_OPEN_STAGE_BOX_REQ).size(), 2u);
}

// The portrait widget the fight screens share stands in as a recorder: the module that draws it
// sits above the challenges.
struct RecordedRole : core::MonoBase, features::battle::IResultRoleView {
    // Copies of what the popup handed over, kept so the test can read them after the call.
    std::string name;
    bool winner = false;
    // Counts the calls, since an empty name and a false winner would look the same as never having
    // been called.
    int calls = 0;
    void SetData(const module_define::PBRoleDisplay& role, bool winer) override {
        name = role.role_name();
        winner = winer;
        ++calls;
    }
};

TEST_F(TowerPopups, TheResultShowsBothPortraitsAndAsksForTheVeinOnlyWithBothSidesHeroes) {
    // Has to come before the first popup is shown, so that the portraits in its template are built
    // as recorders under this name.
    engine::ComponentTypes::add<RecordedRole>("ResultRoleInfo");
    struct Case {
        const char* what;
        int own, theirs;
        int result;
        bool asks;
    };
    // The last two cases keep the attacker's victory and take away one side's heroes, so only the
    // empty list can explain the missing request.
    const Case cases[] = {{"both sides, the attacker won", 1, 2, 1, true},
                          {"both sides, the defender won", 1, 2, 2, true},
                          {"no own hero", 0, 2, 1, false},
                          {"no enemy hero", 1, 0, 1, false}};
    // Sent requests pile up over the loop, so each case is measured as the growth since the one
    // before.
    size_t before = sent(mt::ID_C2S_TOWER_VEIN_INFO_REQ).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto report = std::make_shared<module_fight::PBFightEndReport>();
        // With a count of 0 nothing is added and the side's hero list stays empty, which is the
        // condition under test.
        for (int i = 0; i < c.own; ++i) report->mutable_src_client()->add_herolist();
        for (int i = 0; i < c.theirs; ++i) report->mutable_dec_client()->add_herolist();
        // Both names are set in each case, so an unfilled portrait cannot be blamed on a missing
        // name.
        report->mutable_role_display1()->set_role_name("Lan Ruo");
        report->mutable_role_display2()->set_role_name("Lady Qing");
        report->set_fight_result(c.result);
        auto bundle = core::Bundle::create();
        bundle->setValue("VeinId", 4);
        // The report is stored as a pointer to const, and the cast makes that the stored type.
        // Without it the bundle would hold a pointer of another type.
        bundle->setValue("endReport",
                         std::shared_ptr<const module_fight::PBFightEndReport>(report));
        ui::PanelManager::Instance().ShowPopup(ActiveTemplateTowerResultPopup::kPath, bundle);
        frames(3);
        auto* result = popup<ActiveTemplateTowerResultPopup>(
            "UIRoot/PopupCanvas/ActiveTemplateTowerResultPopup(Clone)");
        ASSERT_NE(result, nullptr);
        // The popup's own flag must agree with the portraits and the request: either all of them
        // happen or none does.
        EXPECT_EQ(result->filled, c.asks);
        auto* first = result->gameObject()->findPath("_roleInfo1")->getComponent<RecordedRole>();
        auto* second = result->gameObject()->findPath("_roleInfo2")->getComponent<RecordedRole>();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->calls, c.asks ? 1 : 0);
        EXPECT_EQ(second->calls, c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(first->name, "Lan Ruo");
            EXPECT_EQ(second->name, "Lady Qing");
            // Result 1 means the first side won. Any other value gives the victory to the second,
            // so one portrait is marked as winner, not both.
            EXPECT_EQ(first->winner, c.result == 1);
            EXPECT_EQ(second->winner, c.result != 1);
        }
        // The glow turns on a looping tween, whatever the report holds.
        auto* glow = result->gameObject()->findPath("Glow")->getComponent<gui::TweenRotation>();
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->style(), gui::TweenStyle::Loop);
        // Counted after the popup has had its frames, so a request sent while filling is already
        // included.
        const size_t now = sent(mt::ID_C2S_TOWER_VEIN_INFO_REQ).size();
        EXPECT_EQ(now - before, c.asks ? 1u : 0u);
        before = now;
        // Closed before the next case, so that the next popup starts with new recorders; a reused
        // one would count two calls and fail the check for one.
        ui::PanelManager::Instance().ClosePopup(ActiveTemplateTowerResultPopup::kPath);
        frames(3);
    }
}

}  // namespace
}  // namespace challengetest
