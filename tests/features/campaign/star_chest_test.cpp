// Star chests and stage boxes: the chest's status changes (idle pulse, sprite, received marks)
// as a table, its level rule, the bar positions, and claims that go out once until the reply.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "features/campaign/campaign_net.h"
#include "engine/input_script.h"
#include "features/campaign/stage_star_award_item.h"
#include "gui/sprite.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_task.pb.h"
#include "ui/widgets/button_base.h"
#include "script/action_player.h"
#include "testing/server/test_server.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;
using Chest = features::campaign::StageStarAwardItem;
using S = Chest::eStatus;

// Works without panels or a server: a chest is assembled by hand on a bare world, so the tests
// below see what setStatus and setLevel do with no popup styling the chest in between.
class Chests : public ::testing::Test {
protected:
    // The index picks the sprite set in StatusChanges: 0 copper, 1 silve, 2 goldGreen. With 3 the
    // chest falls outside the sets and keeps the name given here. No status is set, so the first
    // setStatus of a test plays the part of the chest being built.
    Chest* make(int index) {
        auto* go = engine::GameObject::create("Chest");
        auto* box = engine::GameObject::create("Box", go);
        // Off the origin on purpose. A stopped pulse has to leave the box at x 0, and with a start
        // at 0 that check would pass even if nothing had moved the box.
        box->transform().setLocalPosition({3, 4, 0});
        auto* sprite = box->addComponent<gui::UISprite>();
        sprite->setSpriteName("template_box");
        auto* chest = go->addComponent<Chest>();
        chest->index = index;
        chest->_box = engine::Ref<gui::UISprite>(sprite);
        chest->_receivedTag = engine::Ref<engine::GameObject>(engine::GameObject::create("Got", go));
        // Starts hidden, so receivedShown() turning true can come from a status change alone.
        chest->_receivedTag->setActive(false);
        return chest;
    }
    engine::World world;
};

// The received mark depends on the path as well as on the final status: claimable then claimed
// shows it, while a chest whose first status is already claimed gets the open sprite without the
// mark.
TEST_F(Chests, StatusChanges) {
    struct {
        const char* name;
        std::vector<S> steps;
        int index;
        bool idling, received;
        const char* sprite;
    } cases[] = {
        {"claimable pulses", {S::Avaliable}, 0, true, false, "icon_baoxiang_copper"},
        {"claimable twice keeps one pulse", {S::Avaliable, S::Avaliable}, 1, true, false,
         "icon_baoxiang_silve"},
        {"not enough stars stops the pulse", {S::Avaliable, S::Unavaliable}, 2, false, false,
         "icon_baoxiang_goldGreen"},
        {"claimed after claimable", {S::Avaliable, S::Gotton}, 0, false, true,
         "icon_baoxiang_copper_open"},
        {"built already claimed", {S::Gotton}, 0, false, false, "icon_baoxiang_copper_open"},
        {"a fourth chest keeps its sprite", {S::Avaliable, S::Gotton}, 3, false, true,
         "template_box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chest* chest = make(c.index);
        // No world step runs between the statuses or before the checks, so setStatus must start or
        // stop the pulse and swap the sprite within the call itself.
        for (S s : c.steps) chest->setStatus(s);
        EXPECT_EQ(chest->idling(), c.idling);
        EXPECT_EQ(chest->receivedShown(), c.received);
        EXPECT_EQ(chest->_box->spriteName(), c.sprite);
        // Applies to rows whose pulse was started and then stopped, as in claimable then not
        // enough stars. The row that begins as claimed is left out because no pulse ever ran there
        // to bring the box back to the origin.
        if (!c.idling && c.steps.front() == S::Avaliable) {
            EXPECT_EQ(chest->_box->transform().localPosition().x, 0) << "back at the origin";
        }
    }
}

// A level outside 0 to 2 isn't clamped to the nearest end: -1 becomes 2, not 0, just as 5 does.
TEST_F(Chests, LevelKeepsZeroToTwoAndStoresTwoOtherwise) {
    Chest* chest = make(0);
    // The first element spells out std::pair so that the list's type can be deduced from it; the
    // bare braces after it convert to that type.
    for (auto [given, kept] : {std::pair{0, 0}, {1, 1}, {2, 2}, {-1, 2}, {5, 2}}) {
        chest->setLevel(given);
        EXPECT_EQ(chest->level(), kept) << given;
    }
}

// A battle is worth three stars, so two battles make a full bar of 6 over a width of 400:
// threshold 3 sits at 3 * 400 / 6 = 200 and threshold 6 at the end, 400. Zero battles would make
// the divisor zero, so the position falls back to 0 with a warning. The capture has to exist
// before that call to see it.
TEST(StarBar, ChestsSitByThresholdAndAtTheStartWithoutBattles) {
    engine::LogCapture capture;
    EXPECT_FLOAT_EQ(features::campaign::GateMapPopup::chestX(3, 2), 3 * 400.0f / 6);
    EXPECT_FLOAT_EQ(features::campaign::GateMapPopup::chestX(6, 2), 400);
    EXPECT_EQ(features::campaign::GateMapPopup::chestX(3, 0), 0);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "without battles"));
}

// Opens the map popup on one stage while connected to a test server. The ids set here come back in
// the object names, button keys and requests that the tests look for, so changing one means
// changing those strings too.
class Claims : public CampaignTest {
protected:
    Claims() {
        buildUi();
        features::campaign::installCampaignHandlers();
        server.awaitConnection();
        connect(server.port());
        // A stage with one chest at 3 stars (the stage has 3) and a visible box.
        auto info = std::make_shared<mb::PBStageBattleInfo>();
        // Stage 1 is the id that the claim request must carry and that the refresh messages name
        // in "stageId".
        info->mutable_stage_info()->set_id(1);
        info->mutable_stage_info()->set_battle_type(1);
        info->mutable_stage_info()->set_status(1);
        info->mutable_stage_info()->set_star(3);
        // Threshold 3 against the 3 stars set above makes the chest claimable from the start. The
        // threshold also ends up in the object's name, StarAward3, and in its key,
        // stage_star_box_3.
        info->mutable_stage_info()->mutable_star_award_list()->add_award_list()->set_star(3);
        auto* box = info->mutable_stage_info()->add_stage_box_info();
        box->set_stage_box_id(1);
        // Status 1 lets a click claim the box; the preview test switches it to 3 to have it count
        // as opened.
        box->set_status(1);
        auto* b = info->add_battle_info();
        b->set_id(10101);
        b->set_status(1);
        // The record is put in the player data as well as in the popup's bundle: a later test
        // changes the stage through playerFbData() and expects the open popup to follow after a
        // message.
        features::campaign::playerFbData().setStageBattleInfo({info});
        auto bundle = core::Bundle::create();
        bundle->setValue("data", info);
        ui::PanelManager::Instance().ShowPopup("panels/GateMapPopup", bundle);
        frames(3);
    }
    // Counts over all frames the server has recorded since the connection, not since the previous
    // call, so a result of 1 covers the whole test so far.
    int count(protocol::MessageId id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id ? 1 : 0;
        return n;
    }
    testserver::TestServer server;
};

// The test sends no reply, so each second click falls while the first request is still pending and
// must not send another.
TEST_F(Claims, AChestAndABoxAreClaimedOnceUntilTheirReplies) {
    auto* chest = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/StarBar/StarAward3");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getComponent<Chest>()->status(), S::Avaliable);
    chest->getComponent<Chest>()->onClick();
    chest->getComponent<Chest>()->onClick();
    auto* box = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/GateBoxItem1");
    ASSERT_NE(box, nullptr);
    box->getComponent<features::campaign::GateBoxItem>()->onClick();
    box->getComponent<features::campaign::GateBoxItem>()->onClick();
    ASSERT_TRUE(frameUntil([this] {
        return count(mb::ID_C2S_BATTLE_GET_STAR_AWARD) == 1 &&
               count(mb::ID_C2S_OPEN_STAGE_BOX_REQ) == 1;
    }));
    // The wait above ends as soon as one request of each kind is in. These extra frames give a
    // late duplicate time to arrive before the counts are checked again.
    frames(5);
    EXPECT_EQ(count(mb::ID_C2S_BATTLE_GET_STAR_AWARD), 1);
    EXPECT_EQ(count(mb::ID_C2S_OPEN_STAGE_BOX_REQ), 1);
    // The chest was clicked before the box, so its request is the first frame. This also relies on
    // nothing being sent while the popup opens.
    auto request = server.frames()[0].as<mb::PBMsgGetAreaStarAwardReq>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->stage_id(), 1);
    EXPECT_EQ(request->get_award_star(), 3);
}

TEST_F(Claims, ClaimableChestsAndBoxesTellTheGuideAndEveryPieceHasItsKey) {
    std::vector<std::string> triggers;
    // Subscribed after the fixture has opened the popup, so triggers posted during opening are not
    // in the list and what it holds comes from the refresh below.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_TRIGGER, [&triggers](int32_t, const core::BundlePtr& b) {
            // The kind decides which fields are read: 7 carries a stage id and a star threshold,
            // and the other kind expected here carries a box id.
            const int kind = b->getValue<int>("trigger");
            triggers.push_back(kind == 7 ? "chest " + std::to_string(b->getValue<int32_t>("stageId")) +
                                               "/" + std::to_string(b->getValue<int32_t>("stars"))
                                         : "box " + std::to_string(b->getValue<int32_t>("stage_box")));
        });
    auto refresh = core::Bundle::create();
    refresh->setValue("stageId", 1);
    core::MsgManager::Instance().SendMsg(core::MsgID::RECEIVE_STAGES_DATA, refresh);
    frames(1);
    // Compares the whole list, so order and repeats count: the chest of stage 1 at 3 stars first,
    // then box 1, once each.
    EXPECT_EQ(triggers, (std::vector<std::string>{"chest 1/3", "box 1"}));
    for (const char* key : {"gatemap_10101", "gatemap_gatebox_1", "stage_star_box_3"})
        EXPECT_NE(ui::ButtonBase::GetBtn(key), nullptr) << key;
}

TEST_F(Claims, ChestsAndBoxesOutOfReachPreviewTheirAwards) {
    stubScreen("panels/TaskActiveAwardPopup");
    // Returns the bundle the award popup was opened with, or null when none opened. The bundle is
    // taken before the popup closes, and the frames after closing let it go away, so the next call
    // can't find the previous popup.
    auto preview = [this]() -> core::BundlePtr {
        frames(2);
        auto* go = find("UIRoot/PopupCanvas/TaskActiveAwardPopup(Clone)");
        if (!go) return nullptr;
        core::BundlePtr b = go->getComponent<ui::PanelBase>()->bundle();
        ui::PanelManager::Instance().ClosePopup(go);
        frames(2);
        return b;
    };
    auto* chest = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/StarBar/StarAward3")
                      ->getComponent<Chest>();
    // One prop in the chest's own award list, which must turn up as the single entry of the drop
    // list handed to the popup.
    chest->data->mutable_props_list()->add_props_list();
    struct {
        const char* name;
        S status;
        bool gotten;
    } cases[] = {{"a claimed chest", S::Gotton, true}, {"a chest not reached", S::Unavaliable, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the status directly needs no server reply. With anything but Avaliable a click
        // opens the preview, and "gotten" tells the two cases apart.
        chest->setStatus(c.status);
        chest->onClick();
        core::BundlePtr b = preview();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getValue<std::string>("talk"),
                  features::campaign::campaignServices().text("StageStarAwardTalk"));
        EXPECT_EQ(b->getValue<bool>("gotten"), c.gotten);
        auto award = b->getValue<std::shared_ptr<module_task::PBTaskActiveAward>>("award");
        ASSERT_NE(award, nullptr);
        EXPECT_EQ(award->drop_list().props_list_size(), 1);
    }
    // A box: opened previews as gotten; without a drop list nothing opens.
    auto* box = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/GateBoxItem1")
                    ->getComponent<features::campaign::GateBoxItem>();
    box->status = 3;
    box->onClick();
    EXPECT_EQ(preview(), nullptr) << "no drop list";
    // Calling the mutable accessor is enough to make the field present, though still empty. The
    // box previews on the list being there, not on its having entries.
    box->record->mutable_drop_info();
    box->onClick();
    core::BundlePtr b = preview();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getValue<std::string>("talk"),
              features::campaign::campaignServices().text("StageBoxAwardTalk"));
    EXPECT_TRUE(b->getValue<bool>("gotten"));
    // Neither click on the opened box may have sent a claim.
    EXPECT_EQ(count(mb::ID_C2S_OPEN_STAGE_BOX_REQ), 0);
}

}  // namespace
}  // namespace campaigntest

namespace campaigntest {
namespace {

class UnlockNotice : public CampaignTest {
protected:
    UnlockNotice() { buildUi(); }
    // Taps through an input script rather than calling the handler, so the button must really be
    // reachable. The closing waitidle lets the popup finish closing before the caller looks for
    // it.
    void tapNext() {
        std::string error;
        auto script = engine::InputScript::parse(
            "waitfor UIRoot/PopupCanvas/StageUnlockPopup(Clone)/Center/BtnNext 5\nwait 2\n"
            "tap UIRoot/PopupCanvas/StageUnlockPopup(Clone)/Center/BtnNext\nwaitidle UIRoot\n",
            error);
        ASSERT_TRUE(script) << error;
        engine::InputScriptRunner runner(world, *script);
        // At most 600 steps, 20 seconds of world time, so a script that never finishes can't hang
        // the test.
        for (int i = 0; i < 600 && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error();
    }
};

TEST_F(UnlockNotice, NextCallsOnBackWhenGivenAndClosesEitherWay) {
    int called = 0;
    auto bundle = core::Bundle::create();
    bundle->setValue("star_award", false);
    bundle->setValue("on_back", std::make_shared<std::function<void()>>([&called] { ++called; }));
    ui::PanelManager::Instance().ShowPopup("panels/StageUnlockPopup", bundle);
    tapNext();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(find("UIRoot/PopupCanvas/StageUnlockPopup(Clone)"), nullptr);
    // The second opening passes no callback. The count staying at 1 shows that the popup closes
    // without one and that the first opening's callback isn't kept.
    ui::PanelManager::Instance().ShowPopup("panels/StageUnlockPopup", core::Bundle::create());
    tapNext();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(find("UIRoot/PopupCanvas/StageUnlockPopup(Clone)"), nullptr);
}

}  // namespace
}  // namespace campaigntest

namespace campaigntest {
namespace {

// The star bar keeps its chests while the award count stays: a claim restyles the same chest
// (it shows its received mark); a longer award list builds the chests anew.
TEST_F(Claims, AClaimRestylesTheSameChestAndAnotherCountRebuildsThem) {
    // Held as a Ref, so the comparison after the claim is against the very object that was there
    // before it.
    const engine::Ref<engine::GameObject> chest(
        find("UIRoot/PopupCanvas/GateMapPopup(Clone)/StarBar/StarAward3"));
    ASSERT_TRUE(chest);
    auto stage = features::campaign::playerFbData().getStageInfoByStageId(1);
    stage->mutable_star_award_list()->add_rece_star_award(3);
    auto refresh = core::Bundle::create();
    refresh->setValue("stageId", 1);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_STAGE_STAR_AWARD, refresh);
    frames(1);
    ASSERT_EQ(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/StarBar/StarAward3"), chest.get());
    EXPECT_EQ(chest->getComponent<Chest>()->status(), S::Gotton);
    // The live chest went from claimable to claimed, the path that shows the mark.
    EXPECT_TRUE(chest->getComponent<Chest>()->receivedShown());

    // A second award changes the count from one to two, which forces a rebuild. Its threshold of 1
    // is below the stage's 3 stars and it isn't among the received ones, so the new chest is
    // claimable.
    stage->mutable_star_award_list()->add_award_list()->set_star(1);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_STAGE_STAR_AWARD, refresh);
    frames(1);
    auto* bar = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/StarBar");
    // Exactly two children: the old chest must be gone and not left beside its replacement, which
    // would make three.
    ASSERT_EQ(bar->transform().childCount(), 2);
    auto* first = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/StarBar/StarAward3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getComponent<Chest>()->status(), S::Gotton);
    EXPECT_FALSE(first->getComponent<Chest>()->receivedShown()) << "built already claimed";
    EXPECT_EQ(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/StarBar/StarAward1")
                  ->getComponent<Chest>()
                  ->status(),
              S::Avaliable);
}

}  // namespace
}  // namespace campaigntest
