// The palace screens through real taps on their shipped templates: the main screen's host and
// target modes and its guarded search, the harem assignment, the production popup's states and
// harvest paths, the operation log rows, the confirmations and the way in.
#include <gtest/gtest.h>

#include "config/npc_hero_config.h"
#include "core/const_define.h"
#include "core/msg_id.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_rich_label.h"
#include "protocol/module_define.pb.h"
#include "features/palace/palace_more_popups.h"
#include "features/palace/palace_own_popups.h"
#include "protocol/module_shop.pb.h"
#include "features/palace/palace_rooms.h"
#include "features/palace/palace_target_popups.h"
#include "gui/button.h"
#include "gui/ui_camera.h"
#include "ui/framework/dialogs/toast.h"
#include "gui/label.h"
#include "palace_server_fixture.h"
#include "protocol/module_palace.pb.h"

namespace palacetest {
namespace {

using core::MsgID;

// Drives the screens from two sides: server replies handed in with deliver(), and scripted taps on
// the widgets. The checks then read the requests sent, the toasts, the model and the widget tree.
// A reply that a test does not deliver never comes, which is how the tests hold a request in its
// waiting state.
class PalaceScreens : public PalaceServerTest {
protected:
    PalaceScreens() {
        std::string keys;
        // These texts have their own key as value, so a toast or label can be compared with the
        // key name instead of a translation.
        for (const char* k : {"Palace_AddHaremTip", "Palace_NouEnoughSeedTimes", "Palace_TimeNotReachOnePeriod",
                              "Palace_PlayerLevelNotEnough", "Palace_TargetAvoidTip", "Palace_LogItem_Just",
                              "Palace_LogItem_Hour", "Palace_LogItem_Day", "Palace_LogItem_Lose", "Palace_LogItem_Bless",
                              "Palace_Log_NaughtyType"})
            keys += std::string(k) + " = " + k + "\n";
        // The hour and day keys were already set by the loop. These later lines replace them,
        // which is why ageText gives "5 h" and not the bare key; moving them above the loop would
        // undo that.
        keys += "Palace_LogItem_Hour = {0} h\nPalace_LogItem_Day = {0} d\nCommon_Percent_Buff = {0}%\n";
        keys += "Palace_LeftProduceTimes = {0} of {1} runs left\n";
        keys += "Palace_LogItem_LossXinji = lost {0}\nPalace_Log_RoleLevel = Lv.{0}\n";
        core::LanguageUtil::Init(keys);
    }
    // Opens the own palaces and answers the host information with these palaces.
    void openHost(std::vector<mp::PBPalace> list) {
        // The screen is opened first and given three frames, so it is already there when the host
        // information arrives and has to fill itself from the message.
        PanelPalacePlayerPopup::EnterPalace(0, nullptr);
        frames(3);
        mp::PBMsgEnterPalaceRes info;
        for (const auto& p : list) *info.mutable_palace_info()->add_palace_list() = p;
        // Gives the shield, blessing and search prices a count of 100 without naming an item. A
        // test that needs a real item as its price builds the message itself.
        for (auto* l : {info.mutable_avoid_war_consume(), info.mutable_bless_consume(), info.mutable_explore_consume()})
            l->add_props_list()->set_props_num(100);
        deliver(mp::ID_S2C_PLAYER_PALACE_INFO_RES, info);
        mp::PBMsgOperaInfoRes empty;
        deliver(mp::ID_S2C_OPERA_INFO_RES, empty);
    }
    // Collects the ids of the palace buttons that are really visible. activeInHierarchy also
    // covers a hidden parent, and a button that cannot be found counts as not shown.
    static std::vector<int> activeButtons() {
        std::vector<int> ids;
        for (int id = 1; id <= 5; ++id) {
            auto* go = engine::GameObject::find(std::string(kPalaceMain) + "Palaces/Place" + std::to_string(id));
            if (go && go->activeInHierarchy()) ids.push_back(id);
        }
        return ids;
    }
    // Takes the record by value, so the caller's palace stays unshielded and the call can be
    // nested inside another expression.
    static mp::PBPalace shielded(mp::PBPalace p) {
        p.set_avoid_war(true);
        return p;
    }
};

TEST_F(PalaceScreens, HostShowsAtMostThreePalacesTargetShowsAll) {
    std::vector<mp::PBPalace> five;
    for (int id = 1; id <= 5; ++id) five.push_back(palace(id, 1000 + id));
    openHost(five);
    EXPECT_EQ(activeButtons(), (std::vector<int>{1, 2, 3}));
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    res.mutable_role_display()->set_role_name("Mei [ff0000]red");
    for (auto p : five) {
        // Start times are seconds in a 32-bit field, hence the cast. Each rival palace began
        // producing 130 seconds before the test's present.
        p.set_produce_begin_time(static_cast<int32_t>(kNow - 130));
        *res.mutable_palace_list()->add_palace_list() = p;
    }
    // The reply alone switches the screen to the rival's palaces; no search button is tapped here,
    // so the mode must come from the message.
    deliver(mp::ID_S2C_CUR_TARGET_RES, res);
    auto* screen = dynamic_cast<PanelPalacePlayerPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(PanelPalacePlayerPopup::kPath));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mode(), mp::E_PALACE_TARGET_TYPE_EXPLORE);
    EXPECT_EQ(activeButtons(), (std::vector<int>{1, 2, 3, 4, 5}));
    auto* name = engine::GameObject::find(std::string(kPalaceMain) + "TargetPalaceTopRoot/Name")->getComponent<gui::UILabel>();
    EXPECT_EQ(name->text().find("[ff0000]"), std::string::npos) << "the rival's name is escaped: " << name->text();
    // Back from a search returns to the own palaces.
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "TargetPalaceBottomRoot/_btnReturnToOwnPalace\nwait 2\n"));
    // No new host information is delivered for the way back, so the three buttons come from what
    // the client kept while the rival was on screen.
    EXPECT_EQ(screen->mode(), mp::E_PALACE_TARGET_TYPE_NONE);
    EXPECT_EQ(activeButtons(), (std::vector<int>{1, 2, 3}));
}

TEST_F(PalaceScreens, TheSearchIsSentOnceUntilItsReplyAndTheCoverStays) {
    openHost({palace(1)});
    // Both taps run in one script with no reply between them, so the second one meets a search
    // that is still pending.
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "HostPalaceBottomRoot/_btnSearchTarget\n"
                    "tap " + kPalaceMain + "HostPalaceBottomRoot/_btnSearchTarget\nwait 3\n"));
    EXPECT_EQ(sent(mp::ID_C2S_CUR_TARGET_REQ).size(), 1u);
    auto* screen = dynamic_cast<PanelPalacePlayerPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(PanelPalacePlayerPopup::kPath));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->PanelChangeRoot->activeSelf());
    EXPECT_TRUE(screen->searchPending());
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    *res.mutable_palace_list()->add_palace_list() = palace(1, 1001, 130);
    deliver(mp::ID_S2C_CUR_TARGET_RES, res);
    // The pending flag drops as soon as the reply is handled, while the cover needs some frames
    // more. The flag is therefore read before the frames run and the cover after them.
    EXPECT_FALSE(screen->searchPending());
    frames(8);  // the cover's fade-out
    EXPECT_FALSE(screen->PanelChangeRoot->activeSelf());
}

TEST_F(PalaceScreens, ARefusedSearchLiftsTheCoverAndMaySearchAgain) {
    openHost({palace(1)});
    const std::string tap = std::string("tap ") + kPalaceMain + "HostPalaceBottomRoot/_btnSearchTarget\nwait 3\n";
    ASSERT_TRUE(run(tap));
    auto* screen = dynamic_cast<PanelPalacePlayerPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(PanelPalacePlayerPopup::kPath));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->_btnSearchTarget->isEnabled()) << "off while the search is on its way";
    // The error message carries no payload and does not say which request failed. The screen still
    // has to take it as the end of its search, or the cover and the disabled button would stay for
    // good.
    core::MsgManager::Instance().SendMsg(MsgID::ON_SERVER_ERROR);
    frames(8);  // the cover's fade-out
    EXPECT_FALSE(screen->PanelChangeRoot->activeSelf());
    EXPECT_TRUE(screen->_btnSearchTarget->isEnabled());
    ASSERT_TRUE(run(tap));
    // The count covers the whole test: one request from the refused search and one from the second
    // tap.
    EXPECT_EQ(sent(mp::ID_C2S_CUR_TARGET_REQ).size(), 2u);
}

TEST_F(PalaceScreens, PlunderBuffAndItsPriceAlert) {
    openHost({palace(1)});
    auto* screen = dynamic_cast<PanelPalacePlayerPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(PanelPalacePlayerPopup::kPath));
    ASSERT_NE(screen, nullptr);
    mp::PBMsgBuyPlunderBuffRes bought;
    bought.mutable_plunder_buff_info()->set_percent(1500);
    bought.mutable_plunder_buff_info()->set_can_use_times(2);
    deliver(mp::ID_S2C_BUY_PLUNDERBUFF_RES, bought);
    // The label's text includes its colour code, so the expected string needs the code in front of
    // the 2 uses left.
    EXPECT_EQ(screen->_blessBuff->resultLB->text(), "[00ff0c]2");
    EXPECT_NE(screen->_blessBuff->numLb->text().find("15"), std::string::npos) << screen->_blessBuff->numLb->text();
    EXPECT_TRUE(screen->_blessBuff->useStateSpt->activeSelf());
    mp::PBMsgBuyPlunderBuffInfoRes half;
    half.mutable_buy_plunderbuff_consume()->add_props_list()->set_props_num(50);
    // The alert needs both halves of the offer, the price and what is received for it. The same
    // message is completed below and then passes.
    EXPECT_FALSE(showBuffPriceAlert(half)) << "without what the buff gives, no alert";
    half.mutable_plunderbuff_droplist()->add_props_list()->set_props_num(3);
    EXPECT_TRUE(showBuffPriceAlert(half));
}

// Each case names one state of the rival's palace and the refusal expected for it. The first would
// also fail the test for something to rob, since its run has only just begun, so getting Shielded
// shows that the shield is tested first.
TEST_F(PalaceScreens, TargetTapRefusalsInOrder) {
    struct {
        const char* name;
        mp::PBPalace record;
        EPalaceTargetType from;
        TargetTapRefusal refusal;
    } cases[] = {
        {"shielded before anything else", shielded(palace(1, 1001, 0)), mp::E_PALACE_TARGET_TYPE_EXPLORE, TargetTapRefusal::Shielded},
        {"nothing to rob", palace(1, 1001, 30), mp::E_PALACE_TARGET_TYPE_EXPLORE, TargetTapRefusal::NothingToRob},
        {"producing with something to rob", palace(1, 1001, 130), mp::E_PALACE_TARGET_TYPE_EXPLORE, TargetTapRefusal::None},
        {"a friend's visit skips every test", shielded(palace(1, 1001)), mp::E_PALACE_TARGET_TYPE_FRIEND, TargetTapRefusal::None},
    };
    // Has the same running time as the case that is allowed, so the plundered flag is the one
    // difference that can cause the refusal.
    mp::PBPalace robbed = palace(1, 1001, 130);
    robbed.set_plundered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case keeps the previous record out. It also has to outlive the
        // call below, because FlushPalaceBaseInfo hands back a palace that the target holds.
        C_PSTarget target;
        EXPECT_EQ(targetTapRefusal(target.FlushPalaceBaseInfo(c.record), c.from), c.refusal);
    }
    C_PSTarget target;
    EXPECT_EQ(targetTapRefusal(target.FlushPalaceBaseInfo(robbed), mp::E_PALACE_TARGET_TYPE_EXPLORE),
              TargetTapRefusal::AlreadyRobbed);
}

// Builds the tests up one on another: with nothing in the way the tap robs, then the host's own
// shield, a run that is too young and a cooldown are added in turn. The state is kept between the
// checks, so their order matters.
TEST_F(PalaceScreens, RobTapOrder) {
    C_PSHost host;
    C_PSTarget target;
    CPalace& producing = target.FlushPalaceBaseInfo(palace(1, 1001, 130));
    EXPECT_EQ(robStep(mp::E_PALACE_TARGET_TYPE_EXPLORE, host, producing), RobStep::Rob);
    host.FlushPalaceBaseInfo(shielded(palace(1, 1002, 10)));
    EXPECT_EQ(robStep(mp::E_PALACE_TARGET_TYPE_EXPLORE, host, producing), RobStep::ConfirmShield);
    // Palace 2 joins the same target while the reference to palace 1 is still in use further down,
    // so storing a palace must not move the ones already held.
    CPalace& fresh = target.FlushPalaceBaseInfo(palace(2, 1001, 20));
    // The host is still shielded here, so NotYet shows that the age of the rival's run is tested
    // before the question about giving up the shield.
    EXPECT_EQ(robStep(mp::E_PALACE_TARGET_TYPE_EXPLORE, host, fresh), RobStep::NotYet);
    // Sets a cooldown that ends 100 seconds from now. It outranks the shield question for a
    // search, whereas a revenge passes over it and arrives at the shield.
    host.RefreshPlayerPlunderCd(static_cast<int>(kNow + 100), true, false);
    EXPECT_EQ(robStep(mp::E_PALACE_TARGET_TYPE_EXPLORE, host, producing), RobStep::AskClearPrice);
    EXPECT_EQ(robStep(mp::E_PALACE_TARGET_TYPE_REVENGE, host, producing), RobStep::ConfirmShield)
        << "a revenge never asks to clear the cooldown";
}

TEST_F(PalaceScreens, HaremCardsSpreadAndTheConfirmNeedsAChoice) {
    // The cards are centred on 180 whatever their number. Two stand 240 apart, at 180 - 120 = 60
    // and 180 + 120 = 300; three stand 180 apart, from 0 to 360.
    EXPECT_EQ(haremCardX(1, 0), 180);
    EXPECT_EQ(std::vector<float>({haremCardX(2, 0), haremCardX(2, 1)}), std::vector<float>({60, 300}));
    EXPECT_EQ(std::vector<float>({haremCardX(3, 0), haremCardX(3, 1), haremCardX(3, 2)}),
              std::vector<float>({0, 180, 360}));
    std::vector<float> four;
    for (int i = 0; i < 4; ++i) four.push_back(haremCardX(4, i));
    // The gap stays at 180 for four cards, so the first starts one and a half gaps left of the
    // centre: 180 - 270 = -90. Positions may therefore be negative.
    EXPECT_EQ(four, std::vector<float>({-90, 90, 270, 450})) << "four cards no longer overlap";

    // A hero id of 0 means that the palace has no heroine yet. Tapping it asks for the candidates,
    // where a palace with a heroine opens the production popup.
    openHost({palace(1, 0), palace(2, 0)});
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "Palaces/Place1\nwait 3\n"));
    ASSERT_EQ(sent(mp::ID_C2S_ASSIGN_PALACE_HERO_LIST_REQ).size(), 1u);
    mp::PBMsgAssignPalaceHeroListRes list;
    list.set_palace_id(1);
    for (int h : {1001, 1002, 1003}) list.add_hero_id_list(h);
    deliver(mp::ID_S2C_ASSIGN_PALACE_HERO_LIST_RES, list);
    ASSERT_TRUE(isOpen("PalaceAddHaremPopup"));
    // Recording starts before the first press of the confirm button. The single guide message
    // found later thus shows that the refused press posted none.
    recordPosts({MsgID::GUIDE_COMPLETE_HOUGONG});
    ASSERT_TRUE(run(std::string("tap ") + kPalaceHarem + "BtnConfirm\nwait 2\n"));
    EXPECT_TRUE(isOpen("PalaceAddHaremPopup")) << "nothing chosen yet";
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Palace_AddHaremTip"}));
    ASSERT_TRUE(run(std::string("tap ") + kPalaceHarem + "Cards/haremInfo_2\ntap " + kPalaceHarem + "BtnConfirm\nwait 3\n"));
    EXPECT_FALSE(isOpen("PalaceAddHaremPopup"));
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::GUIDE_COMPLETE_HOUGONG}));
    auto assigned = sent(mp::ID_C2S_ASSIGN_PALACE_HERO_REQ);
    ASSERT_EQ(assigned.size(), 1u);
    auto* req = dynamic_cast<mp::PBMsgAssignPalaceHeroReq*>(assigned[0].message.get());
    ASSERT_NE(req, nullptr);
    // The card names count from 1, so haremInfo_2 is the second id of the delivered list, 1002.
    EXPECT_EQ(req->hero_id(), 1002);
    EXPECT_EQ(req->palace_id(), 1);
}

// Uses one palace for each state: the first idle, the second 30 seconds into its run and the
// third, at 300 seconds, complete. The popup is closed between the parts so that the next tap
// reaches the main screen again.
TEST_F(PalaceScreens, ProductionPopupStatesAndHarvestPaths) {
    openHost({palace(1, 1001), palace(2, 1002, 30), palace(3, 1003, 300)});
    // Idle: the start part; a double tap starts once.
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "Palaces/Place1\nwaitfor " + kPalaceServe + "StartPart/BtnStart 3\n"
                    "tap " + kPalaceServe + "StartPart/BtnStart\ntap " + kPalaceServe + "StartPart/BtnStart\nwait 3\n"));
    // The start request is never answered in this test, so the second tap has to be stopped by the
    // popup itself and not by a changed palace state.
    EXPECT_EQ(sent(mp::ID_C2S_BEGIN_PRODUCE_REQ).size(), 1u);
    auto* runs = engine::GameObject::find(std::string(kPalaceServe) + "LeftTimes");
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->getComponent<gui::UILabel>()->text(), "3 of 5 runs left") << "runs left of the runs in all";
    ui::PanelManager::Instance().ClosePopup(PalaceServePopup::kPath);
    frames(2);
    // Producing but not one period yet: a toast, no confirmation. The harvest button is there
    // to tap from the popup's first frame, with no start part over it.
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "Palaces/Place2\nwaitfor " + kPalaceServe + "ProducePart/BtnHarvest 3\n"));
    // The lookup gives null for an object that is hidden, so a null result here means hidden and
    // not missing from the template.
    EXPECT_EQ(engine::GameObject::find(std::string(kPalaceServe) + "StartPart"), nullptr)
        << "the start part stays hidden while the palace produces";
    ASSERT_TRUE(run(std::string("tap ") + kPalaceServe + "ProducePart/BtnHarvest\nwait 2\n"));
    EXPECT_FALSE(isOpen("PalaceConfirmPopup"));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Palace_TimeNotReachOnePeriod"}));
    auto* harvest = engine::GameObject::find(std::string(kPalaceServe) + "ProducePart/BtnHarvest");
    EXPECT_FLOAT_EQ(harvest->transform().localPosition().x, PalaceServePopup::kHarvestX);
    ui::PanelManager::Instance().ClosePopup(PalaceServePopup::kPath);
    frames(2);
    // Complete: harvested at once, the state left to the server.
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "Palaces/Place3\nwaitfor " + kPalaceServe + "ProducePart/BtnHarvest 3\n"
                    "tap " + kPalaceServe + "ProducePart/BtnHarvest\ntap " + kPalaceServe + "ProducePart/BtnHarvest\nwait 3\n"));
    EXPECT_EQ(sent(mp::ID_C2S_IMMEDIATELY_OBTAIN_REQ).size(), 1u);
    // No reply to the harvest is delivered, so the model must still say complete. Changing it when
    // the request is sent would show a harvest that the server may refuse.
    EXPECT_EQ(palaceModel().HostPlayer().GetPalaceAccordingPalaceID(3)->IdentityAndProduceInfo().m_ePalaceState,
              e_ProduceCmp);
    // Runs done are the total less those left, and one less again when the last argument is true:
    // 5 - 3 - 1 = 1. With all 5 left this would be -1, and the result is held at 0.
    EXPECT_EQ(PalaceServePopup::doneRuns(5, 3, true), 1);
    EXPECT_EQ(PalaceServePopup::doneRuns(5, 5, true), 0);
    EXPECT_EQ(PalaceServePopup::doneRuns(5, 3, false), 2);
}

TEST_F(PalaceScreens, RoomWidgetMarksFollowTheRun) {
    openHost({palace(1, 1001, 250, 2)});
    auto* room = engine::GameObject::find(std::string(kPalaceMain) + "HostPalaceInfoRoot/HostPalaceInfo1")->getComponent<RoomInfo>();
    ASSERT_NE(room, nullptr);
    // Two robberies give two marks, 55 apart and starting at 0.
    EXPECT_EQ(room->markPositions(), (std::vector<float>{0, 55})) << "period 4 robbed twice";
    mp::PBMsgPalaceRes fresh;
    *fresh.mutable_palace() = palace(1, 1001, 10, 0);
    fresh.set_req_role_id(7001);
    // This message carries a single palace, and the room widget already on screen has to follow it
    // without the full host information being sent again.
    deliver(mp::ID_S2C_PALACE_RES, fresh);
    EXPECT_TRUE(room->markPositions().empty()) << "a new run clears the old marks";
}

TEST_F(PalaceScreens, LogRowsShowTheActorsCardAndWhatWasLost) {
    // The log has an entry by a non-player actor, whose card is looked up in this table.
    config::ProtoManager::Instance().setProto(std::make_shared<config::NPCHeroConfig>(), true);
    // Plain cards, the maker taken back whatever the test's outcome.
    struct Cards : ui::ICardMaker {
        ui::CardBase* newSmallHeroCard() override {
            auto* go = engine::GameObject::create("Card");
            go->addComponent<gui::UIWidget>();
            return go->addComponent<ui::CardBase>();
        }
        ui::CardBase* newSmallItemCard() override { return newSmallHeroCard(); }
        void setHeroId(ui::CardBase&, int32_t) override {}
        void setNpcId(ui::CardBase&, int32_t) override {}
        void setItem(ui::CardBase&, int32_t, bool) override {}
        void setHeroCardFace(ui::CardBase&, const module_define::PBRoleDisplay&) override {}
    };
    ui::CardCreater::install(std::make_shared<Cards>());
    // A failed ASSERT returns from the test body at once, so the maker is removed in a destructor,
    // which runs on that path too. Otherwise later tests would find this maker still installed.
    struct Uninstall {
        ~Uninstall() { ui::CardCreater::install(nullptr); }
    } uninstall;
    // The age in seconds sets the entry's time and also its role id, 8100 + age, so each actor is
    // distinct: the entry of age 64 is role 8164, the id expected in the log line. The gain is
    // negative, and the row shows it without its sign, as "lost 30".
    auto entry = [](int type, bool success, bool revenged, int age) {
        mp::PBPalaceOperaLog e;
        e.set_opera_type(type);
        e.set_success(success);
        e.set_has_revenged(revenged);
        e.set_time(static_cast<int32_t>(kNow - age));
        e.set_gain(-30);
        e.mutable_role_display()->set_role_id(8100 + age);
        e.mutable_role_display()->set_role_name("Rival");
        e.mutable_role_display()->set_role_lvl(33);
        e.mutable_role_display()->set_main_hero_id(1002);
        e.mutable_role_display()->set_face_id(1002);
        return e;
    };
    // Newest first: the rows follow the ages.
    struct {
        const char* name;
        mp::PBPalaceOperaLog e;
        const char* lost;
        bool revenge;
    } cases[] = {{"a robbery", entry(3, true, false, 60), "lost 30", true},
                 {"a failed robbery", entry(3, false, false, 61), "Palace_LogItem_Lose", false},
                 {"a robbery already revenged", entry(3, true, true, 62), "lost 30", false},
                 // The row does not look at the kind: a blessing reads like a robbery.
                 {"a blessing", entry(2, true, false, 63), "lost 30", true}};
    // The popup is open before its data arrives, so the rows are built by the reply.
    ui::PanelManager::Instance().ShowPopup(PanelLogPopup::kPath);
    mp::PBMsgOperaInfoRes res;
    for (const auto& c : cases) *res.add_opera_log() = c.e;
    // A non-player actor whose team the table lacks: no card, so the row stays bare.
    mp::PBPalaceOperaLog npc = entry(3, true, false, 64);
    npc.mutable_role_display()->set_is_npc(true);
    npc.mutable_role_display()->set_face_id(99999);
    *res.add_opera_log() = npc;
    deliver(mp::ID_S2C_OPERA_INFO_RES, res);
    auto* popup = dynamic_cast<PanelLogPopup*>(ui::PanelManager::Instance().CheckPanelBase(PanelLogPopup::kPath));
    ASSERT_NE(popup, nullptr);
    // The size is asserted because the loop and the bare row below index into the list.
    ASSERT_EQ(popup->rows().size(), 5u);
    // Covers the four player entries. The fifth row belongs to the non-player actor and is checked
    // on its own afterwards.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        LogRankItem* row = popup->rows()[i].get();
        EXPECT_EQ(row->_text->text(), cases[i].lost);
        ASSERT_NE(row->card(), nullptr) << "the actor's face card";
        EXPECT_EQ(row->card()->gameObject()->transform().parent(), &row->_iconRoot->transform());
        EXPECT_EQ(row->_LabelName->text(), "Rival");
        // The name takes its colour from the card, so a row has to have its card before the name
        // can be coloured.
        EXPECT_EQ(row->_LabelName->color(), core::ConstDefine::GetColor(row->card()->CardColor()));
        EXPECT_EQ(row->_LabelLevel->text(), "Lv.33");
        EXPECT_FALSE(row->_naughty->gameObject()->activeSelf());
        // Revenge and sharing are offered together: for a success that has not been revenged yet,
        // and for neither of the other two cases.
        EXPECT_EQ(row->_btnRevenge->gameObject()->activeSelf(), cases[i].revenge);
        EXPECT_EQ(row->_btnShare->gameObject()->activeSelf(), cases[i].revenge);
    }
    LogRankItem* bare = popup->rows()[4].get();
    EXPECT_EQ(bare->card(), nullptr);
    EXPECT_TRUE(log.contains("Create role icon error roleId : 8164"));
    EXPECT_EQ(bare->_LabelLevel->text(), "") << "no level, name, buttons or age without a card";
    EXPECT_FALSE(bare->_btnRevenge->gameObject()->activeSelf());
    // The age is given in seconds. Half an hour still counts as just now, and days are whole: 50
    // hours are 2 days, the remaining 2 hours dropped.
    EXPECT_EQ(LogRankItem::ageText(30 * 60), "Palace_LogItem_Just");
    EXPECT_EQ(LogRankItem::ageText(5 * 3600), "5 h");
    EXPECT_EQ(LogRankItem::ageText(50 * 3600), "2 d");
    // Revenge: the request with the entry's link, and the log closes.
    ASSERT_TRUE(run("tap UIRoot/PopupCanvas/PalaceLogPopup(Clone)/Center/Row0/BtnRevenge\nwait 3\n"));
    // Row0 is the newest entry, the 60-second-old robbery, which is the one player robbery here
    // that can still be revenged.
    EXPECT_EQ(sent(mp::ID_C2S_REVENGE_REQ).size(), 1u);
    EXPECT_FALSE(isOpen("PalaceLogPopup"));
}

TEST_F(PalaceScreens, ConfirmationsSendTheirRequestOrCloseWithoutAPrice) {
    // The bundle has a type and a palace but no price. The popup closes itself within the three
    // frames, so the player is never asked to confirm an unknown cost.
    core::BundlePtr bare = core::Bundle::create();
    bare->setValue("Type", static_cast<int>(PalaceConfirmPopup::Speedup));
    bare->setValue("PalaceId", 2);
    ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bare);
    frames(3);
    EXPECT_FALSE(isOpen("PalaceConfirmPopup")) << "a speed-up without its price closes at once";
    mp::PBMsgClearPlunderCDInfoRes price;
    price.mutable_consume()->add_props_list()->set_props_num(50);
    // The price reply opens the confirmation by itself, with the price in hand, so nothing calls
    // ShowPopup this time.
    deliver(mp::ID_S2C_CLEAR_PLUNDER_CD_INFO_RES, price);
    ASSERT_TRUE(isOpen("PalaceConfirmPopup"));
    ASSERT_TRUE(run("tap UIRoot/PopupCanvas/PalaceConfirmPopup(Clone)/BtnOk\nwait 3\n"));
    EXPECT_EQ(sent(mp::ID_C2S_ClEAR_PLUNDER_CD_REQ).size(), 1u);
    EXPECT_FALSE(isOpen("PalaceConfirmPopup"));
}

TEST_F(PalaceScreens, ShopPurchaseAndForcedPlunderSendOnlyWhatMakesSense) {
    // A price notice without goods: the buy button sends nothing.
    module_shop::PBMsgPalaceGoodsInfoNotify bare;
    // The notice opens the purchase popup even when it is empty, so the guard has to sit on the
    // buy button.
    deliver(module_shop::ID_PALACE_GOODS_NOTIFY, bare);
    ASSERT_TRUE(isOpen("PalaceBuyPopup"));
    ASSERT_TRUE(run("waitidle UIRoot\ntap UIRoot/PopupCanvas/PalaceBuyPopup(Clone)/BtnBuy\nwait 3\n"));
    EXPECT_TRUE(sent(module_shop::ID_PALACE_GOODS_BUY).empty());
    ui::PanelManager::Instance().ClosePopup(PalaceBuyPopup::kPath);
    frames(2);
    module_shop::PBMsgPalaceGoodsInfoNotify goods;
    goods.set_info_id(3);
    goods.mutable_consume()->add_props_list()->set_props_num(20);
    deliver(module_shop::ID_PALACE_GOODS_NOTIFY, goods);
    ASSERT_TRUE(run("waitidle UIRoot\ntap UIRoot/PopupCanvas/PalaceBuyPopup(Clone)/BtnBuy\nwait 3\n"));
    auto bought = sent(module_shop::ID_PALACE_GOODS_BUY);
    ASSERT_EQ(bought.size(), 1u);
    // The goods id travels from the notice into the request unchanged.
    EXPECT_EQ(dynamic_cast<module_shop::PBMsgBuyPalaceGoodsReq*>(bought[0].message.get())->info_id(), 3);
    // The purchase awaits its answer; the server's answer ends the wait.
    deliver(module_shop::ID_PALACE_GOODS_BUY_RES, goods);
    ui::PanelManager::Instance().ClosePopup(PalaceBuyPopup::kPath);
    frames(2);

    // The forced plunder: one request for two presses, the curse laid forgotten when it closes.
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    *res.mutable_palace_list()->add_palace_list() = palace(1);
    // Fills the target player first, since the plunder popup opened next works on the rival held
    // in the model.
    deliver(mp::ID_S2C_REVENGE_RES, res);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_REVENGE));
    ui::PanelManager::Instance().ShowPopup(PalaceCfmPlunderPlayer::kPath, bundle);
    frames(2);
    // Set after the popup has opened, so the 0 found at the end must come from its closing.
    palaceModel().TargetPlayer().NaughtyId = 2;
    ASSERT_TRUE(run("waitidle UIRoot\ntap UIRoot/PopupCanvas/PalacePlunderPlayerPopup(Clone)/BtnPlunder\n"
                    "tap UIRoot/PopupCanvas/PalacePlunderPlayerPopup(Clone)/BtnPlunder\nwait 3\n"));
    EXPECT_EQ(sent(mp::ID_C2S_FORCE_PLUNDER_REQ).size(), 1u);
    // Sending the plunder sets this hold, and no answer arrives here to release it.
    EXPECT_TRUE(palaceModel().C_DelayRefresh);
    ui::PanelManager::Instance().ClosePopup(PalaceCfmPlunderPlayer::kPath);
    frames(3);
    EXPECT_EQ(palaceModel().TargetPlayer().NaughtyId, 0);
}

TEST_F(PalaceScreens, ABlessingWithoutTheItemAsksTheShopOffer) {
    mp::PBMsgEnterPalaceRes info;
    *info.mutable_palace_info()->add_palace_list() = palace(1);
    // The price names a real item, one piece of 40002. This test puts nothing into the bag, so the
    // player cannot pay it.
    auto* price = info.mutable_bless_consume()->add_props_list();
    price->set_props_type(module_props::DROP_TYPE_PROPS);
    price->set_props_info_id(40002);
    price->set_props_num(1);
    deliver(mp::ID_S2C_PLAYER_PALACE_INFO_RES, info);
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    *res.mutable_palace_list()->add_palace_list() = palace(1, 1001, 70);
    deliver(mp::ID_S2C_ENTER_FRIEND_PALACE_RES, res);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SelfPalaceID", 1);
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_FRIEND));
    ui::PanelManager::Instance().ShowPopup(PanelTargetPopup::kPath, bundle);
    ASSERT_TRUE(run("waitidle UIRoot\ntap UIRoot/PopupCanvas/PalaceTargetPopup(Clone)/BtnBless\nwait 3\n"));
    // The shop is asked about the missing item by its own id, the 40002 of the price. The tap ends
    // there: neither a confirmation nor a blessing request may follow.
    auto asked = sent(module_shop::ID_GET_PALACE_GOODS_CONSUME);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(dynamic_cast<module_shop::PBMsgPalaceGoodsConsumeGet*>(asked[0].message.get())->info_id(), 40002);
    EXPECT_FALSE(isOpen("PalaceConfirmPopup"));
    EXPECT_TRUE(sent(mp::ID_C2S_BLESS_REQ).empty());
}

// Tries the ways in one after another: the own palaces below and above the unlock level, then a
// friend's palace and a help link, first without and then with the data they need.
TEST_F(PalaceScreens, TheWayIn) {
    app::PlayerData::Instance().level = 3;
    PanelPalacePlayerPopup::EnterPalace(0, nullptr);
    frames(3);
    EXPECT_FALSE(isOpen("PalacePlayerPopup")) << "below the unlock level";
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Palace_PlayerLevelNotEnough"}));
    app::PlayerData::Instance().level = 30;
    // A friend visit without a bundle and a help link with an empty one have no one to visit. Both
    // must return quietly, without a request and without reading the missing value.
    PanelPalacePlayerPopup::EnterPalace(mp::E_PALACE_TARGET_TYPE_FRIEND, nullptr);
    PanelPalacePlayerPopup::EnterPalace(mp::E_PALACE_TARGET_TYPE_HELP_LINEK, core::Bundle::create());
    EXPECT_TRUE(sent(mp::ID_C2S_ENTER_FRIEND_PALACE_REQ).empty());
    EXPECT_TRUE(sent(mp::ID_C2S_USE_PALACE_LINK_REQ).empty());
    core::BundlePtr friendBundle = core::Bundle::create();
    friendBundle->setValue("RoleId", 8002);
    PanelPalacePlayerPopup::EnterPalace(mp::E_PALACE_TARGET_TYPE_FRIEND, friendBundle);
    core::BundlePtr link = core::Bundle::create();
    link->setValue("LinkData", std::make_shared<const PalaceLinkData>(11, 22, 8003));
    PanelPalacePlayerPopup::EnterPalace(mp::E_PALACE_TARGET_TYPE_HELP_LINEK, link);
    auto friends = sent(mp::ID_C2S_ENTER_FRIEND_PALACE_REQ);
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(dynamic_cast<mp::PBMsgEnterFriendPalaceReq*>(friends[0].message.get())->friend_role_id(), 8002);
    auto links = sent(mp::ID_C2S_USE_PALACE_LINK_REQ);
    ASSERT_EQ(links.size(), 1u);
    auto* l = dynamic_cast<mp::PBMsgPalaceUseLinkReq*>(links[0].message.get());
    // The three numbers of the link data arrive in the order given: 11 as the guid, 22 as the link
    // id and 8003 as the owner.
    EXPECT_EQ(l->link_guid(), 11);
    EXPECT_EQ(l->palace_link_id(), 22);
    EXPECT_EQ(l->link_owner_id(), 8003);
    // The visit and the link have sent their requests but have had no reply, and sending alone
    // does not open the screen.
    EXPECT_FALSE(isOpen("PalacePlayerPopup"));
}

}  // namespace
}  // namespace palacetest
