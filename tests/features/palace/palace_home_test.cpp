// The own palaces' screen and production popup beyond their states: the next search without
// silver, the day's reset, the keepsake and secret realm buttons, the visited palaces' rob lines
// after a rob, and the production popup's shield, award and notice lines.
#include <gtest/gtest.h>

#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/msg_id.h"
#include "features/activities/active_battle_list_config.h"
#include "features/activities/active_data.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/palace/palace_own_popups.h"
#include "features/palace/palace_rooms.h"
#include "gui/label.h"
#include "net/net_services.h"
#include "palace_server_fixture.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"

namespace palacetest {
namespace {

using core::MsgID;
// One item id serves both helpers: openHost prices the shield in it and holdShields puts it in the
// bag. The two must agree, or the popup tests would count an item other than the one the shield
// costs.
constexpr int kShield = 20804;

// Fixture for the own palaces' screen and the production popup. The tests open the screen through
// openHost, act through run or a direct call, and read the outcome from label texts, sent requests
// or panel bundles.
class PalaceHome : public PalaceServerTest {
protected:
    // The templates are cut down to a keyword and their placeholders, so an expected string shows
    // which arguments reached the text and in what order. "robbed {0} {1}" takes an icon and then
    // an amount, while "rob {0}" takes the amount alone.
    PalaceHome() {
        core::LanguageUtil::Init(
            "Palace_HasBeenRobed = robbed {0} {1}\nPalace_CouldRobGold = gold {0} {1}\nPalace_CouldRob = rob {0}\n"
            "Palace_CanNotRob = none\nPalace_TargetAvoid = shielded\nPalace_TargetBless = bless\n"
            "Palace_TargetBlessByMe = blessed\nPalace_LeftShieldNum = shields {0}\n"
            "Palace_LeftProduceTip = done {0}/{1} {2}{3}[-] x{4}\nPalace_LeftProduceTimes = {0}/{1}\n"
            "Palace_StartProduceHaremDialog = dialog\nPalace_ServeStartNoticeContent = notice\n"
            "Palace_ServeGainValue = gain {0}\n");
    }
    // Opens the own palaces with these palaces, the shield priced in the shield item and the
    // search in 100 silver.
    void openHost(std::vector<mp::PBPalace> list) {
        // The screen is asked for first and given three frames, so that the answers delivered
        // below find it already up.
        PanelPalacePlayerPopup::EnterPalace(0, nullptr);
        frames(3);
        mp::PBMsgEnterPalaceRes info;
        for (const auto& p : list) *info.mutable_palace_info()->add_palace_list() = p;
        auto* shield = info.mutable_avoid_war_consume()->add_props_list();
        shield->set_props_info_id(kShield);
        shield->set_props_num(1);
        // Both costs carry a number but no item id. The 100 is the limit that the search test
        // crosses, with 99 silver on one side and exactly 100 on the other.
        for (auto* l : {info.mutable_bless_consume(), info.mutable_explore_consume()})
            l->add_props_list()->set_props_num(100);
        deliver(mp::ID_S2C_PLAYER_PALACE_INFO_RES, info);
        deliver(mp::ID_S2C_OPERA_INFO_RES, mp::PBMsgOperaInfoRes());
    }
    // Looks the panel up afresh on each call. The result is null when the panel is not open or is
    // of another type, so check it before use.
    PanelPalacePlayerPopup* screen() {
        return dynamic_cast<PanelPalacePlayerPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(PanelPalacePlayerPopup::kPath));
    }
    // A missing object or label gives a marker with the path in it instead of a crash, so a failed
    // comparison says which path was wrong.
    static std::string text(const std::string& path) {
        auto* go = engine::GameObject::find(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<missing " + path + ">";
    }
    // Fills the bag from a list with a single grid. A second call replaces the first count: after
    // 2 and then 5 the popup reads 5, not 7. A popup that is already open gets its redraw from the
    // PACK_UPDATE message, which the test sends itself.
    static void holdShields(int count) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        module_props::PBPropsGrid2* grid = grids.Add();
        grid->set_pos(1);
        grid->mutable_props()->mutable_props_info()->set_props_info_id(kShield);
        grid->mutable_props()->mutable_props_info()->set_props_num(count);
        features::items::PackData::Instance().InitPackData(&grids);
    }
};

TEST_F(PalaceHome, ANextSearchWithoutSilverOffersTheSilverPurchaseAndSendsNothing) {
    std::vector<net::AlertRequest> alerts;
    // Alerts are collected whole instead of being shown, because the test needs the request's
    // texts and flags and later calls its OK callback.
    net::netServices().showAlert = [&alerts](net::AlertRequest a) { alerts.push_back(std::move(a)); };
    // One silver short of the 100 that openHost sets as the search cost.
    app::PlayerData::Instance().silver = 99;
    openHost({palace(1)});
    // The next-search button belongs to the visited side of the screen, so a target with a palace
    // has to arrive before it can be tapped.
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    *res.mutable_palace_list()->add_palace_list() = palace(1, 1001, 130);
    deliver(mp::ID_S2C_CUR_TARGET_RES, res);
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "TargetPalaceBottomRoot/_btnSearchNextTarget\nwait 1\n"));
    EXPECT_TRUE(sent(mp::ID_C2S_EXPLORE_REQ).empty()) << "the server would refuse it";
    ASSERT_EQ(alerts.size(), 1u) << "an alert, not a toast";
    EXPECT_EQ(alerts[0].title, "");
    EXPECT_EQ(alerts[0].content, "Common_Error_TongQian");
    EXPECT_TRUE(alerts[0].containsCancel);
    EXPECT_EQ(alerts[0].labelOK, "Hero_EvolutiontoZC");
    EXPECT_TRUE(alerts[0].focusOK);
    EXPECT_EQ(alerts[0].mode, net::AlertMode::None);
    ASSERT_TRUE(alerts[0].onOK);
    // No alert window exists here, so the callback is called in place of a tap on OK.
    alerts[0].onOK();
    EXPECT_EQ(sent(module_shop::ID_GET_MONEY_GOODS_CONSUME).size(), 1u) << "OK asks for the silver purchase";
    // With the silver, the search goes out.
    app::PlayerData::Instance().silver = 100;
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "TargetPalaceBottomRoot/_btnSearchNextTarget\nwait 1\n"));
    // Exactly the price is enough. The count was 0 after the refused tap, so this one request
    // comes from the second tap, and the unchanged alert count below shows that no new warning
    // came with it.
    EXPECT_EQ(sent(mp::ID_C2S_EXPLORE_REQ).size(), 1u);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(PalaceHome, TheDaysResetAsksForTheOwnPalacesAgain) {
    openHost({palace(1)});
    // Opening the screen may already have asked for the palaces, so the checks compare with this
    // count and not with a fixed number.
    const size_t before = sent(mp::ID_C2S_PLAYER_PALACE_INFO_REQ).size();
    // The ids travel as a vector of int under "RefreshIds", and a list may name several activities
    // at once.
    auto refresh = [](std::vector<int> ids) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("RefreshIds", ids);
        core::MsgManager::Instance().SendMsg(MsgID::ACTIVE_DATA_REFRESH, bundle);
    };
    refresh({3, 27});
    EXPECT_EQ(sent(mp::ID_C2S_PLAYER_PALACE_INFO_REQ).size(), before) << "another activity's refresh";
    // The id that matters stands second, after the same 3 that did nothing above, so the whole
    // list has to be searched and not just its first entry.
    refresh({3, features::activities::ACTIVE_ALL_REFRESH_TIME});
    EXPECT_EQ(sent(mp::ID_C2S_PLAYER_PALACE_INFO_REQ).size(), before + 1);
}

TEST_F(PalaceHome, TheKeepsakeButtonOpensTheTeamsKeepsakeTabAndTheSecretRealmNeedsItsActivity) {
    // Stubs stand in for the two target panels. The test is about the bundle each is opened with,
    // not about what the panels then show.
    stubScreen("panels/HeroTeamPopup");
    stubScreen("panels/GateInfoPopup");
    openHost({palace(1)});
    ASSERT_TRUE(
        run(std::string("tap ") + kPalaceMain + "HostPalaceBottomRoot/buttonXinji\nwait 1\n"));
    auto* team = ui::PanelManager::Instance().CheckPanelBase("panels/HeroTeamPopup");
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->bundle()->getValue<int>("teamPos"), 0);
    EXPECT_EQ(team->bundle()->getValue<int>("type"), PanelPalacePlayerPopup::kTeamTypeToken);
    ui::PanelManager::Instance().ClosePopup("panels/HeroTeamPopup");
    frames(2);

    // Without the activity listed nothing opens.
    ASSERT_NE(screen(), nullptr);
    // Called directly because the refusal is reported in the return value. The later tap on the
    // button covers the successful path.
    EXPECT_FALSE(screen()->onSecret());
    // The battle table and an open entry for the activity are both put in place before the button
    // is tapped. The refusal above ran before the test had supplied either.
    config::ProtoManager::Instance().setProto(
        std::make_shared<features::activities::ActiveBattleListConfig>(), true);
    module_core::PBActiveOpen open;
    open.set_active_id(PanelPalacePlayerPopup::kSecretActivity);
    open.set_open(1);
    module_core::PBMsgActiveListNotify list;
    *list.add_active_list() = open;
    features::activities::ActiveData::Instance().RefreshData(list);
    ASSERT_TRUE(
        run(std::string("tap ") + kPalaceMain + "HostPalaceBottomRoot/_btnSecret\nwait 1\n"));
    auto* gate = ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup");
    ASSERT_NE(gate, nullptr);
    const core::BundlePtr& b = gate->bundle();
    EXPECT_EQ(b->getValue<int>("BattleType"), PanelPalacePlayerPopup::kBattleTypeActivity);
    EXPECT_EQ(b->getValue<int>("BattleId"), 10201) << "the secret realm's first battle";
    auto key = b->getValue<std::shared_ptr<module_props::PBPropsInfo>>("BattleConsume");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->props_id(), PanelPalacePlayerPopup::kSecretKeyItem);
    EXPECT_EQ(key->props_num(), 1);
    // The callback is held by a shared pointer to a function, so both the pointer and the function
    // inside it are checked: calling an empty std::function throws.
    auto fight = b->getValue<std::shared_ptr<std::function<void(int32_t)>>>("fightCall");
    ASSERT_TRUE(fight && *fight);
    (*fight)(10201);
    // The gate panel is a stub, so the test starts the fight itself by calling what the screen
    // handed over. One enter request shows that the callback leads back to the server.
    EXPECT_EQ(sent(module_active_battle::ID_C2S_ACTIVEBATTLE_ENTER_REQ).size(), 1u);
}

// The line under each visited palace, from the target's state after the player's own actions.
TEST_F(PalaceHome, TheRobLineFollowsWhatThePlayerDidToTheTarget) {
    const std::string xinji = features::items::itemSmallIcon(module_props::NUMERICAL_XINJI_EXP);
    const std::string goldIcon = features::items::itemSmallIcon(3);
    // The flags ending in This belong to palace 1, whose line is asked for, and those ending in
    // Other to palace 2 of the same target. A robbed or blessed palace 2 changes the line of
    // palace 1.
    struct Case {
        const char* name;
        EPalaceTargetType from;
        int kind;
        bool robbedThis, robbedOther, blessedOther, shield;
        // Only its being above zero counts. The 20 is not the expected amount, which comes from
        // the model further down.
        int robbable;
        int goldItems;  // -1: no gold drop record
        // No value means that there is no line at all, which differs from an empty text. It is
        // expected where a gold drop record exists but lists no item.
        std::optional<std::string> line;
    } cases[] = {
        {"a palace the player robbed", mp::E_PALACE_TARGET_TYPE_EXPLORE, 1, true, false, false, false, 20, -1,
         "robbed " + xinji + " 35"},
        {"another palace of a robbed target", mp::E_PALACE_TARGET_TYPE_EXPLORE, 1, false, true, false, false, 20, -1,
         "none"},
        // The amount is the palace's robbable value (checked below).
        {"a palace with something to rob", mp::E_PALACE_TARGET_TYPE_REVENGE, 1, false, false, false, false, 20, -1,
         "rob"},
        {"nothing left to rob", mp::E_PALACE_TARGET_TYPE_EXPLORE, 1, false, false, false, false, 0, -1, "none"},
        {"a shielded palace", mp::E_PALACE_TARGET_TYPE_EXPLORE, 1, false, false, false, true, 20, -1, "shielded"},
        {"a friend one of whose palaces the player blessed", mp::E_PALACE_TARGET_TYPE_FRIEND, 1, false, false, true,
         false, 20, -1, "blessed"},
        {"a friend not yet blessed", mp::E_PALACE_TARGET_TYPE_FRIEND, 1, false, false, false, false, 20, -1, "bless"},
        {"a gold storage palace", mp::E_PALACE_TARGET_TYPE_EXPLORE, 3, false, false, false, false, 0, 1,
         "gold " + goldIcon + " 500"},
        {"a gold storage palace robbed", mp::E_PALACE_TARGET_TYPE_EXPLORE, 3, true, false, false, false, 0, 1,
         "robbed " + goldIcon + " 500"},
        {"a gold drop without items", mp::E_PALACE_TARGET_TYPE_EXPLORE, 3, false, false, false, false, 0, 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target for each case, so that no robbed or blessed mark is carried over from the
        // case before.
        C_PSTarget target;
        target.PlayerInfo().m_TargetType = static_cast<mp::ETargetType>(c.kind);
        // Set in every case but shown just for the ordinary robbed palace. A robbed gold storage
        // palace shows the 500 of its drop instead.
        target.PlayerInfo().m_iPlunderedGain = 35;
        // Three periods done; a robbable value of 0 takes a robbed period away.
        mp::PBPalace shown = palace(1, 1001, 3 * 60 + 5, c.robbable > 0 ? 1 : 3);
        shown.set_plundered(c.robbedThis);
        shown.set_avoid_war(c.shield);
        if (c.goldItems >= 0) {
            // Asking for the mutable drop makes the field present even if nothing is added to it.
            // That is how 0 items differs from -1, where the record stays absent.
            auto* drop = shown.mutable_gold_battle_drop();
            if (c.goldItems > 0) {
                drop->add_props_list()->set_props_info_id(3);
                drop->mutable_props_list(0)->set_props_num(500);
            }
        }
        target.FlushPalaceBaseInfo(shown);
        mp::PBPalace other = palace(2, 1002, 3 * 60 + 5);
        other.set_plundered(c.robbedOther);
        other.set_blessed(c.blessedOther);
        target.FlushPalaceBaseInfo(other);
        const CPalace* p = target.GetPalaceAccordingPalaceID(1);
        ASSERT_NE(p, nullptr);
        const int value = p->IdentityAndProduceInfo().m_iCurrCouldBeenRobXinjiValue;
        // Guards the table itself. With three periods done, one robbed period must leave something
        // and three must leave nothing; otherwise the case would not test what its name says.
        if (c.robbable > 0) ASSERT_GE(value, 1);
        else ASSERT_EQ(value, 0);
        std::optional<std::string> expected = c.line;
        // The word "rob" in the table is a placeholder. The amount is taken from the palace, so
        // the case checks that the line quotes the model's value without fixing the production
        // formula here.
        if (expected == "rob") expected = "rob " + std::to_string(value);
        EXPECT_EQ(targetRobLine(target, *p, c.from), expected);
    }
}

TEST_F(PalaceHome, TheProductionPopupShowsShieldsAwardAndNoticeAndHidesTheGainBeforeAPeriod) {
    // The award line needs the item's name and colour, so the item table has to be loaded before
    // the popup is filled.
    config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                              true);
    holdShields(2);
    mp::PBPalace idle = palace(1, 1002);
    // One run left of three gives the "done 2/3" below: the popup counts the runs done, not the
    // runs left.
    idle.set_left_produce_num(1);
    idle.set_max_produce_num(3);
    auto* soul = idle.mutable_soul_award()->add_props_list();
    soul->set_props_info_id(3002);
    soul->set_props_num(2);
    // The third argument is the time produced, against periods of 60. At 30 the palace is
    // producing but has not finished a period.
    mp::PBPalace producing = palace(2, 1001, 30);
    producing.set_avoid_war(true);
    openHost({idle, producing});
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "Palaces/Place1\nwaitfortext " + kPalaceServe + "StartPart/ShieldLeft \"shields 2\"\n"));
    EXPECT_EQ(text(std::string(kPalaceServe) + "StartPart/HaremDialog"), "dialog");
    EXPECT_EQ(text(std::string(kPalaceServe) + "StartPart/Notice"), "notice");
    auto items = config::ProtoManager::Instance().getProto<features::items::ItemConfig>();
    ASSERT_NE(items, nullptr);
    auto record = items->getItemConfigData(3002);
    // The expected text is built from the item record, so a change to the item's name or colour in
    // the table does not break the test.
    EXPECT_EQ(text(std::string(kPalaceServe) + "StartPart/ProduceTip"),
              "done 2/3 " + std::string(core::ConstDefine::GetColorString(record->ItemColor)) + record->ItemName +
                  "[-] x2")
        << "the runs done of the runs in all, with the run's first award";
    // A lookup and not a stored pointer, because the popup is closed and opened again below and an
    // old pointer would not follow it.
    auto serve = [] {
        return dynamic_cast<PalaceServePopup*>(ui::PanelManager::Instance().CheckPanelBase(PalaceServePopup::kPath));
    };
    ASSERT_NE(serve(), nullptr);
    EXPECT_FALSE(serve()->ShowProduceCondition->activeSelf()) << "no period done yet";
    // The mark is checked through its parents as well: activeInHierarchy is false if an ancestor
    // is off, whereas activeSelf reads the object's own switch.
    EXPECT_FALSE(serve()->_UseShieldRoot->activeInHierarchy());
    // A bag change redraws the shields held.
    holdShields(5);
    core::MsgManager::Instance().SendMsg(MsgID::PACK_UPDATE);
    frames(2);
    EXPECT_EQ(text(std::string(kPalaceServe) + "StartPart/ShieldLeft"), "shields 5");
    // The first popup is closed and given two frames to go, so the lookups after the next tap
    // cannot find the idle palace's popup.
    ui::PanelManager::Instance().ClosePopup(PalaceServePopup::kPath);
    frames(2);
    // Producing under a shield, not one period done: the mark shows, the gain does not.
    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "Palaces/Place2\nwaitfor " + kPalaceServe + "ProducePart/BtnHarvest 3\nwaitidle UIRoot\n"));
    ASSERT_NE(serve(), nullptr);
    EXPECT_TRUE(serve()->_UseShieldRoot->activeInHierarchy());
    EXPECT_FALSE(serve()->ShowProduceCondition->activeSelf());
}

}  // namespace
}  // namespace palacetest
