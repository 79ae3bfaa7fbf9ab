// The tower's popups on their shipped templates, opened by the tower's own replies: the vein's
// holding time, its own and enemy views, the attack guarded until the battle starts, a holder's
// name drawn as plain text, the box's openings and its guarded open button, and the vein
// battle's result that asks for the vein again only with both sides' heroes.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "core/time_util.h"
#include "engine/input_script.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_popups.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_tower.pb.h"

namespace challengetest {
namespace {

namespace mt = module_tower;
namespace rules = features::tower_rules;
using features::ActiveTemplateTowerBoxPopup;
using features::ActiveTemplateTowerResultPopup;
using features::ActiveTemplateTowerVeinPopup;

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
        EXPECT_EQ(rules::holdingSeconds(occupy, occupy + 3600, c.nowMs), c.seconds);
    }
    EXPECT_FLOAT_EQ(rules::yieldX(0, 3), -120);
    EXPECT_FLOAT_EQ(rules::yieldX(1, 3), 0);
    EXPECT_FLOAT_EQ(rules::yieldX(1, 2), 60);
}

constexpr const char* kVein = "UIRoot/PopupCanvas/ActiveTemplateTowerVeinPopup(Clone)";
constexpr const char* kBox = "UIRoot/PopupCanvas/ActiveTemplateTowerBoxPopup(Clone)";

class TowerPopups : public ChallengeServerTest {
protected:
    TowerPopups() {
        useShippedScreens({"panels/GainPropPopup", "panels/BattleWinPopup"});
        core::TimeUtil::init(int64_t{1'700'000'000'000});
        connect();
    }
    void info(int32_t ownVein) {
        mt::PBMsgTowerInfoRes res;
        res.mutable_self_info()->set_vein_id(ownVein);
        res.mutable_self_info()->set_next_chapter_id(1);
        res.mutable_tower_info()->mutable_vein_list();
        deliver(mt::ID_S2C_TOWER_INFO_RES, res);
    }
    void veinDetail(int32_t veinId, const std::string& holder) {
        mt::PBMsgTowerVeinInfoRes res;
        auto* v = res.mutable_vein_info()->mutable_vein();
        v->set_vein_id(veinId);
        v->mutable_role_display()->set_role_id(900);
        v->mutable_role_display()->set_role_name(holder);
        v->set_occupy_time(1'700'000'000 - 65);
        v->set_force_leave_time(1'700'000'000 + 3600);
        res.mutable_vein_info()->set_occupy_times(1);
        res.mutable_vein_info()->set_max_occupy_times(3);
        for (int i = 0; i < 3; ++i)
            res.mutable_vein_info()->mutable_drop_list()->add_props_list()->set_props_num(i + 1);
        deliver(mt::ID_S2C_TOWER_VEIN_INFO_RES, res);
    }
    template <typename T>
    T* popup(const char* path) {
        auto* go = engine::GameObject::find(path);
        return go ? go->getComponent<T>() : nullptr;
    }
};

TEST_F(TowerPopups, TheVeinShowsItsHolderAndItsAttackWaitsForTheBattle) {
    info(0);
    veinDetail(4, "[ff0000]Lady[-]");
    auto* vein = popup<ActiveTemplateTowerVeinPopup>(kVein);
    ASSERT_NE(vein, nullptr);
    EXPECT_FALSE(vein->ownView);
    auto* root = vein->gameObject();
    EXPECT_TRUE(root->findPath("Enemy")->activeSelf());
    EXPECT_FALSE(root->findPath("Self")->activeSelf());
    EXPECT_EQ(root->findPath("Holder/Name")->getComponent<gui::UILabel>()->text(),
              gui::escapeMarkup("[ff0000]Lady[-]"));
    EXPECT_EQ(root->findPath("Holder/Timer")->getComponent<gui::UILabel>()->text(),
              "Held by them for 00:01:05");
    EXPECT_FLOAT_EQ(root->findPath("Drops/Drop0")->transform().localPosition().x, -120);
    EXPECT_EQ(root->findPath("Count")->getComponent<gui::UILabel>()->text(), "Attempts left: 2/3")
        << "one attempt used of three";

    tap(std::string(kVein) + "/Enemy/_enemyBtnFight");
    vein->OnClickFight();
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_OCCUPY_REQ).size(), 1u) << "one attack until the battle starts";
    // The server refuses: the guard opens again.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, core::Bundle::create());
    frames(2);
    vein->OnClickFight();
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_OCCUPY_REQ).size(), 2u);

    // The player now holds the vein: the same popup follows into the own view.
    info(4);
    veinDetail(4, "Me");
    ASSERT_EQ(popup<ActiveTemplateTowerVeinPopup>(kVein), vein) << "refreshed, not opened again";
    EXPECT_TRUE(vein->ownView);
    EXPECT_TRUE(root->findPath("Self")->activeSelf());
    EXPECT_FALSE(root->findPath("Enemy")->activeSelf());
}

TEST_F(TowerPopups, TheBoxCountsItsOpeningsAndOpensOnceUntilTheReply) {
    mt::PBMsgTowerStageBoxInfoRes res;
    res.set_stage_id(12);
    res.set_open_times(1);
    res.set_max_open_times(3);
    res.mutable_consume()->add_props_list()->set_props_num(50);
    deliver(mt::ID_S2C_TOWER_STAGE_BOX_INFO_RES, res);
    auto* box = popup<ActiveTemplateTowerBoxPopup>(kBox);
    ASSERT_NE(box, nullptr);
    auto* root = box->gameObject();
    EXPECT_EQ(root->findPath("Count")->getComponent<gui::UILabel>()->text(), "Openings left: 2/3");
    EXPECT_TRUE(root->findPath("Cost")->activeSelf());

    tap(std::string(kBox) + "/_btnOK");
    box->OnClickOpen();
    auto asked = sent(mt::ID_C2S_TOWER_OPEN_STAGE_BOX_REQ);
    ASSERT_EQ(asked.size(), 1u);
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
    EXPECT_FALSE(box->openGuard().pending());
    box->OnClickOpen();
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_OPEN_STAGE_BOX_REQ).size(), 2u);
}

TEST_F(TowerPopups, TheResultAsksForTheVeinOnlyWithBothSidesHeroes) {
    struct Case {
        const char* what;
        int own, theirs;
        bool asks;
    };
    const Case cases[] = {
        {"both sides", 1, 2, true}, {"no own hero", 0, 2, false}, {"no enemy hero", 1, 0, false}};
    size_t before = sent(mt::ID_C2S_TOWER_VEIN_INFO_REQ).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto report = std::make_shared<module_fight::PBFightEndReport>();
        for (int i = 0; i < c.own; ++i) report->mutable_src_client()->add_herolist();
        for (int i = 0; i < c.theirs; ++i) report->mutable_dec_client()->add_herolist();
        report->set_fight_result(1);
        auto bundle = core::Bundle::create();
        bundle->setValue("VeinId", 4);
        bundle->setValue("endReport",
                         std::shared_ptr<const module_fight::PBFightEndReport>(report));
        ui::PanelManager::Instance().ShowPopup(ActiveTemplateTowerResultPopup::kPath, bundle);
        frames(3);
        auto* result = popup<ActiveTemplateTowerResultPopup>(
            "UIRoot/PopupCanvas/ActiveTemplateTowerResultPopup(Clone)");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->filled, c.asks);
        const size_t now = sent(mt::ID_C2S_TOWER_VEIN_INFO_REQ).size();
        EXPECT_EQ(now - before, c.asks ? 1u : 0u);
        before = now;
        ui::PanelManager::Instance().ClosePopup(ActiveTemplateTowerResultPopup::kPath);
        frames(3);
    }
}

}  // namespace
}  // namespace challengetest
