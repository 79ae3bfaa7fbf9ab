// The campaign's replies and notices from the test server, 5122 to 5153: what each stores in the
// progress cache, the local messages it posts in order, the screens it opens, the requests that
// wait and those that do not, and the guards the replies release.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "config/game_config.h"
#include "config/module_unlock_config.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/he_tang_manager.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/register_items.h"
#include "protocol/module_battle.pb.h"
#include "testing/server/test_server.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;
using features::campaign::playerFbData;

// Each test runs the real client handlers against a server object it owns. The constructor builds
// the UI, swaps most screens for stubs, hooks the recorders and connects; a test then pushes
// messages through deliver and reads the outcome from opened, alerts and posted, the panel stack,
// the progress cache and the frames the server received. Cache, guards and panel manager are
// reached through global accessors, so what one step leaves there is the starting point of the
// next.
class Handlers : public CampaignTest {
protected:
    Handlers() {
        buildUi();
        // Stubs are enough here because the tests compare the paths and names of these screens,
        // not their contents.
        for (const char* stub :
             {"panels/HeDengPanel", "panels/MainMenuPanel", "panels/PromotionPopup",
              "panels/BattleWinPopup", "panels/BattleSweepResultPopup", "panels/GateInfoPopup",
              "panels/GateMapPopup"})
            stubScreen(stub);
        // The gained-items popup is the shipped one: the rows it shows are what the player sees.
        features::items::registerItemsComponents();
        config::ProtoManager::Instance().setProto(std::make_shared<config::GameConfig>(), true);
        ui::PanelManager::Instance().SetChangePanelCallback(
            [this](const ui::PanelData& panel) { opened.push_back(panel.path()); });
        // The alert is kept instead of shown. A test confirms it by calling onOk on the stored
        // copy, when and as often as it needs.
        features::campaign::campaignServices().showAlert =
            [this](const features::campaign::CampaignAlert& alert) {
                alerts.push_back(alert);
                return true;
            };
        // Just these ids are recorded, so comparing the whole of posted proves the order and
        // number of these messages, but says nothing of any other id a handler may post.
        for (int32_t id : {1219, 1221, 1222, 1224, 1230, 1231, 1240, 1250, 1251, 1252, 7019})
            m_subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { posted.push_back(msg); });
        // The handlers go in before the connection opens, so no frame can arrive while its handler
        // is still absent.
        features::campaign::installCampaignHandlers();
        server.awaitConnection();
        connect(server.port());
    }

    // Sends the frames and steps until the client has read them.
    void deliver(protocol::MessageId id, const google::protobuf::Message& message) {
        server.send(id, message);
        // A failed ASSERT leaves this helper, not the calling test, so the test's later checks
        // still run and may fail as a consequence.
        ASSERT_TRUE(server.waitIdle());
        frames(4);
    }
    std::vector<std::string> popups() const {
        // The popups on the panel manager's stack, bottom to top.
        std::vector<std::string> out;
        const auto& stack = ui::PanelManager::Instance().panelDatas();
        // Starts at 1 to leave out the scene's own panel at the bottom; a stack with nothing above
        // it gives an empty list.
        for (size_t i = 1; i < stack.size(); ++i) {
            const std::string& path = stack[i]->path();
            // Keeps what follows the last slash: "panels/GateInfoPopup" becomes "GateInfoPopup".
            // Without a slash, npos + 1 wraps to 0 and the whole path stays.
            out.push_back(path.substr(path.rfind('/') + 1));
        }
        return out;
    }
    // Counts over all frames received since the test began, so expected numbers are running
    // totals, not the requests of the latest step.
    int count(protocol::MessageId id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id ? 1 : 0;
        return n;
    }
    // The rows of the open gained-items popup; -1 without one.
    static int gainRows() {
        // The cast gives null both for no panel and for a panel of another type. The -1 keeps that
        // apart from an open popup with 0 rows.
        auto* popup = dynamic_cast<features::items::GainPropPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::items::GainPropPopup::kPath));
        return popup ? static_cast<int>(popup->rows().size()) : -1;
    }

    // The stage and its battles all get status 1. Tests that need a chest or box add it afterwards
    // to the copy inside their message.
    static mb::PBStageBattleInfo stageWithBattles(int32_t stage, std::vector<int32_t> battles) {
        mb::PBStageBattleInfo info;
        info.mutable_stage_info()->set_id(stage);
        info.mutable_stage_info()->set_battle_type(1);
        info.mutable_stage_info()->set_status(1);
        for (int32_t id : battles) {
            auto* b = info.add_battle_info();
            b->set_id(id);
            b->set_status(1);
        }
        return info;
    }

    testserver::TestServer server;
    std::vector<std::string> opened;
    std::vector<features::campaign::CampaignAlert> alerts;
    std::vector<int32_t> posted;
};

TEST_F(Handlers, WorldInformationRoutesByLevelAndAdverts) {
    struct {
        const char* name;
        int level;
        bool advert;
        const char* panel;
    } cases[] = {{"a new player goes to the pond", 2, false, "panels/HeDengPanel"},
                 {"the entry level itself goes home", 3, true, "panels/MainMenuPanel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the list of opened panels is reset between the cases; the screen, the player data
        // and the campaign state carry over from the first to the second.
        opened.clear();
        app::PlayerData::Instance().level = c.level;
        if (c.advert) {
            app::PlayerData::Instance().AdvertData.emplace();
            app::PlayerData::Instance().AdvertData->add_advert_id(4);
        }
        mb::PBMsgWorldInfo info;
        info.mutable_sd_buy_consume()->add_props_list()->set_props_num(8);
        auto* a = info.add_area_info();
        a->set_id(1);
        a->set_status(3);
        // The same area id comes twice with different statuses. The entry read first wins, so the
        // status checked below is 3 and not 9.
        auto* again = info.add_area_info();
        again->set_id(1);
        again->set_status(9);
        deliver(mb::ID_S2C_SEND_WORLD_INFO, info);
        // At 30 frames a second, 40 frames are about 1.3 seconds, enough to pass the one second
        // delay.
        frames(40);  // the elite price notice follows a second later
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(ui::PanelManager::Instance().GetCurrentScenePath(), c.panel);
        // The promotions greet the player over the new screen, opened after it: the change (from
        // the pond's screen in the second case) does not take them away with the old one.
        EXPECT_EQ(opened.back(), c.advert ? "panels/PromotionPopup" : c.panel);
        EXPECT_EQ(popups(), c.advert ? std::vector<std::string>{"PromotionPopup"} : std::vector<std::string>{});
        EXPECT_EQ(features::campaign::CampaignState::Instance().areaStatus.at(1).status, 3);
        EXPECT_EQ(
            features::campaign::CampaignState::Instance().sweepCost->props_list(0).props_num(), 8);
        EXPECT_NE(std::find(posted.begin(), posted.end(), 1240), posted.end());
    }
}

TEST_F(Handlers, AForcedGuideScreenAsksForItsStageOrOpensNothing) {
    // Each call of the service hands out the next entry, then nothing. The first notice meets kind
    // 2, which is refused with a logged error; the second meets kind 1 with the text "1", which
    // becomes a request for stage 1.
    std::vector<features::campaign::ForcedPanel> forced{{2, ""}, {1, "1"}};
    size_t next = 0;
    features::campaign::campaignServices().forcedPanel =
        [&]() -> std::optional<features::campaign::ForcedPanel> {
        return next < forced.size() ? std::optional(forced[next++]) : std::nullopt;
    };
    deliver(mb::ID_S2C_SEND_WORLD_INFO, mb::PBMsgWorldInfo());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "delete old arm ,plaese reset heroTeamPopup"));
    EXPECT_TRUE(opened.empty());
    deliver(mb::ID_S2C_SEND_WORLD_INFO, mb::PBMsgWorldInfo());
    // The request crosses a real connection, so the client is stepped until the server has counted
    // it instead of being checked at once.
    ASSERT_TRUE(frameUntil([this] { return count(mb::ID_C2S_STAGES_INFO_REQ) == 1; }));
    auto request = server.frames().back().as<mb::PBMsgStagesInfoReq>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->stage_id(0), 1);
    // The client_param of 1 marks a request made for a popup, and it is this kind that the network
    // manager holds as awaited.
    EXPECT_EQ(request->client_param(), 1);
    EXPECT_NE(net::NetManager::Instance().awaited(), nullptr) << "a popup request waits for 5144";
}

TEST_F(Handlers, ThePassNoticeStoresThenPostsInOrder) {
    mb::PBMsgBattlePassInfoNotify notice;
    auto* preview = notice.add_preview_stage();
    preview->set_id(2);
    preview->set_battle_type(1);
    *notice.add_stages() = stageWithBattles(1, {10101, 10102});
    // A box with status 1 is an award not yet collected, which is what sets unGetAwardStageId to
    // its stage, 1.
    auto* box = notice.mutable_stages(0)->mutable_stage_info()->add_stage_box_info();
    box->set_stage_box_id(1);
    box->set_status(1);
    notice.add_new_stage_list(2);
    deliver(mb::ID_S2C_BATTLE_PASS_NOTIFY, notice);
    // Comparing the whole list also shows that none of the other recorded messages was posted and
    // none of these twice.
    EXPECT_EQ(posted, (std::vector<int32_t>{1222, 1221, 7019}));
    EXPECT_EQ(playerFbData().stages.size(), 2u);
    // The stage map keeps the order of insertion: sorted by id, stage 1 would stand first.
    EXPECT_EQ(playerFbData().stages.begin()->first, 2) << "the preview came first";
    EXPECT_NE(playerFbData().getBattleInfoByBattleId(10102), nullptr);
    EXPECT_EQ(playerFbData().unGetAwardStageId, 1);
}

TEST_F(Handlers, StageInformationOnDemandSendsOnlyWhatTheCacheLacks) {
    mb::PBMsgStagesInfoRes res;
    *res.add_stages() = stageWithBattles(1, {10101});
    deliver(mb::ID_S2C_STAGES_INFO_RES, res);
    EXPECT_EQ(posted, (std::vector<int32_t>{1250}));
    EXPECT_TRUE(opened.empty()) << "no popup asked: nothing opens";

    // Stage 1 is already in the cache, so asking for it as a popup needs no request and goes
    // straight to the screen.
    features::campaign::campaign_request::GetStagesInfo({1}, true);
    frames(2);
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 0);
    ASSERT_FALSE(opened.empty()) << "without the pond the picker opens on the stage";
    EXPECT_EQ(opened.back(), "panels/HeDengPanel");

    // Stage 2 is missing from the cache, so this call sends. The server gives no answer, so stage
    // 2 is still missing at the next call and that one sends too, which makes a total of 2.
    features::campaign::campaign_request::GetStagesInfo({1, 2}, false);
    features::campaign::campaign_request::GetStagesInfo({2}, true);
    ASSERT_TRUE(frameUntil([this] { return count(mb::ID_C2S_STAGES_INFO_REQ) == 2; }))
        << "the second goes out: the first waits for nothing";
    // A few more frames give a surplus request time to show up in the count.
    frames(3);
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 2) << "the second goes out: the first waits for nothing";
}

TEST_F(Handlers, BattleRecordsGoToTheOpenPopupOrOpenOne) {
    mb::PBMsgBattleInfoRes res;
    auto* b = res.add_battle_list();
    b->set_id(10101);
    b->set_left_num(2);
    deliver(mb::ID_S2C_BATTLE_INFO_RES, res);
    EXPECT_EQ(posted, (std::vector<int32_t>{1230, 1251}));
    EXPECT_TRUE(popups().empty());
    // The same records with client_param 1, the mark of a popup request, now open the popup that
    // the first reply left closed.
    res.set_client_param(1);
    deliver(mb::ID_S2C_BATTLE_INFO_RES, res);
    EXPECT_EQ(popups(), (std::vector<std::string>{"GateInfoPopup"}));
    EXPECT_EQ(playerFbData().getBattleInfoByBattleId(10101), nullptr) << "nothing is stored";
}

TEST_F(Handlers, AStarChestReplyUpdatesTheAwardsAndReleasesTheChest) {
    mb::PBMsgStagesInfoRes stages;
    *stages.add_stages() = stageWithBattles(1, {10101});
    deliver(mb::ID_S2C_STAGES_INFO_RES, stages);
    auto& guard = features::campaign::CampaignState::Instance().guards.starAward;
    // Taking the guard by hand stands in for a chest request in flight, so the reply has something
    // to release.
    ASSERT_TRUE(guard.begin());
    mb::PBMsgGetAreaStarAwardRes res;
    res.set_stage_id(1);
    // The list below holds an award for 3 stars only, so 6 finds none. The guard must still open
    // and the received list must still be stored; just the popup is left out.
    res.set_star(6);
    auto* award = res.mutable_star_award_list()->add_award_list();
    award->set_star(3);
    for (int32_t id : {20001, 20002}) {
        auto* prop = award->mutable_props_list()->add_props_list();
        prop->set_props_type(2);
        prop->set_props_id(id);
        prop->set_props_num(1);
    }
    res.mutable_star_award_list()->add_rece_star_award(3);
    deliver(mb::ID_S2C_BATTLE_GET_STAR_AWARD, res);
    EXPECT_FALSE(guard.pending());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "cannot find star award of star : 6"));
    EXPECT_EQ(playerFbData().getStageInfoByStageId(1)->star_award_list().rece_star_award_size(),
              1);
    // With 3 stars the award is found, and its two items become the two rows of the popup.
    res.set_star(3);
    deliver(mb::ID_S2C_BATTLE_GET_STAR_AWARD, res);
    EXPECT_EQ(popups(), (std::vector<std::string>{"GainPropPopup"}));
    EXPECT_EQ(gainRows(), 2) << "the chest's two items";
}

TEST_F(Handlers, TheElitePurchaseAsksOnceAndPaysOnce) {
    mb::PBMsgJYBattleResetInfoRes info;
    info.set_battle_id(10101);
    info.set_left_reset_num(2);
    auto* price = info.mutable_reset_consume()->add_props_list();
    price->set_props_id(2);
    price->set_props_num(50);
    deliver(mb::ID_S2C_JY_BATTLE_RESET_INFO_RES, info);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].noQueue) << "a second trigger cannot queue a second paid alert";
    alerts[0].onOk();
    // The first press takes the eliteBuy guard and sends; the second finds it taken, so one
    // request goes out for two presses.
    alerts[0].onOk();
    ASSERT_TRUE(frameUntil([this] { return count(mb::ID_C2S_JY_BATTLE_RESET_REQ) == 1; }));
    frames(3);
    EXPECT_EQ(count(mb::ID_C2S_JY_BATTLE_RESET_REQ), 1);
    mb::PBMsgJYBattleResetRes bought;
    bought.mutable_battle_info()->set_id(10101);
    // The purchase reply frees the guard, so a later purchase is possible, and opens the battle's
    // popup.
    deliver(mb::ID_S2C_JY_BATTLE_RESET_RES, bought);
    EXPECT_FALSE(features::campaign::CampaignState::Instance().guards.eliteBuy.pending());
    EXPECT_EQ(popups(), (std::vector<std::string>{"GateInfoPopup"}));
}

TEST_F(Handlers, EveryGuardOpensAgainTenSecondsAfterAnUnansweredRequest) {
    features::campaign::CampaignGuards& guards =
        features::campaign::CampaignState::Instance().guards;
    const std::vector<net::PendingRequest*> all = {&guards.enterBattle, &guards.sweep,
                                                   &guards.eliteBuy, &guards.starAward,
                                                   &guards.gateBox};
    for (net::PendingRequest* guard : all) ASSERT_TRUE(guard->begin());
    // 270 frames are 9 seconds and the next 60 reach 11. Checking a second to either side of the
    // limit keeps the test independent of the exact frame on which a guard opens.
    frames(9 * 30);
    for (net::PendingRequest* guard : all) EXPECT_TRUE(guard->pending()) << "9 of 10 seconds";
    frames(2 * 30);
    for (net::PendingRequest* guard : all) EXPECT_FALSE(guard->pending());
}

TEST_F(Handlers, AnyErrorNoticeReleasesAGuard) {
    auto& guard = features::campaign::CampaignState::Instance().guards.gateBox;
    ASSERT_TRUE(guard.begin());
    // While a request is pending, begin returns false, and this is how a repeated press is turned
    // away.
    EXPECT_FALSE(guard.begin());
    module_core::PBMsgCommonErrorCode error;
    error.set_err_code(-5);
    // The notice names no request, so it frees a guard whatever that guard was waiting for.
    // Otherwise a refused request would block its button until the ten seconds are over.
    deliver(module_core::ID_ERR_CODE_NOTICE, error);
    EXPECT_FALSE(guard.pending());
}

TEST_F(Handlers, AStageBoxReplyReplacesTheBoxAndShowsItsItems) {
    mb::PBMsgStagesInfoRes stages;
    *stages.add_stages() = stageWithBattles(1, {10101});
    auto* box = stages.mutable_stages(0)->mutable_stage_info()->add_stage_box_info();
    box->set_stage_box_id(1);
    box->set_status(1);
    deliver(mb::ID_S2C_STAGES_INFO_RES, stages);
    mb::PBMsgOpenStageBoxRes res;
    res.mutable_stage_box()->set_stage_box_id(1);
    // Status 3 replaces the cached status 1 of the box with the same id. With no box left to
    // collect, unGetAwardStageId goes back to 0.
    res.mutable_stage_box()->set_status(3);
    res.mutable_drop_list()->add_props_list()->set_props_id(20001);
    deliver(mb::ID_S2C_OPEN_STAGE_BOX_RES, res);
    EXPECT_EQ(playerFbData().getStageInfoByStageId(1)->stage_box_info(0).status(), 3);
    EXPECT_NE(std::find(posted.begin(), posted.end(), 1252), posted.end());
    EXPECT_EQ(popups(), (std::vector<std::string>{"GainPropPopup"}));
    EXPECT_EQ(gainRows(), 1) << "the box's item";
    EXPECT_EQ(playerFbData().unGetAwardStageId, 0);
}

TEST_F(Handlers, AFirstClearDropWaitsForTheMusicScoreLevel) {
    mb::PBMsgBattleFirstDropNotify notice;
    notice.mutable_drop_info()->add_props_list()->set_props_id(40001);
    // Level 29 is one below the threshold: the notice is kept in m_Notify and nothing opens.
    app::PlayerData::Instance().level = 29;
    deliver(mb::ID_S2C_FIRST_BATTLE_DROP_NOTIFY, notice);
    EXPECT_TRUE(popups().empty());
    EXPECT_NE(features::campaign::CampaignState::Instance().battleFirstDropData.m_Notify, nullptr);
    app::PlayerData::Instance().level = 30;
    // Changing the level field alone shows nothing, so the test makes the call itself. Showing the
    // drop clears m_Notify, so the same drop is not shown twice.
    features::campaign::CampaignState::Instance().battleFirstDropData.ShowQinpuUnlock();
    frames(2);
    EXPECT_EQ(popups(), (std::vector<std::string>{"GainPropPopup"}));
    EXPECT_EQ(gainRows(), 1) << "the first clear's item";
    EXPECT_EQ(features::campaign::CampaignState::Instance().battleFirstDropData.m_Notify, nullptr);
}

}  // namespace
}  // namespace campaigntest
