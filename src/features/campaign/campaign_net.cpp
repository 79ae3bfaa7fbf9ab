/*
 * Sends the campaign's requests and turns the server's replies into cache updates, bus messages
 * and panels. Each campaign_request function fills one protobuf message and gives it to the
 * NetManager; the CampaignReceive handlers are tied to the reply ids in installCampaignHandlers. A
 * handler that changes PlayerFbData does so before it posts the matching update message, so
 * listeners read fresh data. Stages and battles are passed on as pointers into the reply, which
 * they keep alive. Handlers that answer a guarded request release its guard in CampaignState right
 * after the null check, so that an early return cannot leave it taken.
 */
#include "features/campaign/campaign_net.h"

#include <climits>
#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "features/battle/battle_presentation.h"
#include "config/db_configs.pb.h"
#include "config/game_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/he_tang_manager.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/stage_box_config.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

namespace mb = module_battle;

namespace {


net::NetManager& netManager() {
    return net::NetManager::Instance();
}
core::MsgManager& bus() {
    return core::MsgManager::Instance();
}

// Uses shared_ptr's aliasing constructor: each result points at an element of `list` but shares
// ownership with `owner`. Nothing is copied, and one stage kept in the cache keeps its whole reply
// alive. `list` must therefore be part of the message that `owner` holds, and must not be resized
// afterwards.
template <typename List>
std::vector<StageInfoPtr> stagePointers(const std::shared_ptr<void>& owner, List& list) {
    std::vector<StageInfoPtr> out;
    for (auto& stage : list) out.push_back(StageInfoPtr(owner, &stage));
    return out;
}
template <typename List>
std::vector<BattleInfoPtr> battlePointers(const std::shared_ptr<void>& owner, List& list) {
    std::vector<BattleInfoPtr> out;
    for (auto& battle : list) out.push_back(BattleInfoPtr(owner, &battle));
    return out;
}
template <typename List>
std::vector<StageBattleInfoPtr> stageBattlePointers(const std::shared_ptr<void>& owner,
                                                    List& list) {
    std::vector<StageBattleInfoPtr> out;
    for (auto& element : list) out.push_back(StageBattleInfoPtr(owner, &element));
    return out;
}

// Fetched anew on each call, because logout clears the CampaignState instance and a stored
// reference would outlive it.
CampaignGuards& campaignGuards() {
    return CampaignState::Instance().guards;
}
void release(net::PendingRequest& guard) {
    guard.release();
}

}  // namespace

// Without a HeTangManager instance the screen changes to HeDengPanel, which is told only the stage
// id; `data` travels only with the popup. When `withBattleType` is false the "battleType" key is
// left out altogether, so the panel can tell an unstated type from a given one.
void openStage(int32_t stageId, const std::shared_ptr<mb::PBStageBattleInfo>& data,
               bool withBattleType, int32_t battleType) {
    if (HeTangManager::Instance() == nullptr) {
        auto bundle = core::Bundle::create();
        bundle->setValue("enter_stage", true);
        bundle->setValue("stage_id", stageId);
        if (withBattleType) bundle->setValue("battleType", battleTypeOfStageKind(battleType));
        ui::PanelManager::Instance().ChangePanel("panels/HeDengPanel", bundle);
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("data", data);
    ui::PanelManager::Instance().ShowPopup("panels/GateMapPopup", bundle);
}

// ---- requests ----

namespace campaign_request {

bool GetAreaInfo(int32_t areaId) {
    mb::PBMsgRoleEnterArea message;
    message.set_area_id(areaId);
    return netManager().SendPbNetMessage(mb::ID_C2S_ENTER_AREA, message, mb::ID_S2C_SEND_AREA_INFO);
}

// False does not only mean that sending failed: an empty id list and a stage served from the cache
// return it too, so a caller must not take false as "nothing opened". With stage 12 cached, ({12},
// true) opens it at once and sends nothing, while ({12, 13}, true) asks the server.
bool GetStagesInfo(const std::vector<int32_t>& stageIds, bool isPopup) {
    if (stageIds.empty()) return false;
    if (isPopup && stageIds.size() == 1) {
        if (auto cached = playerFbData().getStageBattleInfo(stageIds[0])) {
            // No battle type is given on this path, unlike in OnHandleStages, which passes the
            // type found in the reply.
            openStage(stageIds[0], cached, false, 0);
            return false;
        }
    }
    mb::PBMsgStagesInfoReq message;
    for (int32_t id : stageIds) message.add_stage_id(id);
    // OnHandleStages looks at client_param in the reply and opens a stage only when it is above 0,
    // so 1 marks a request made to open something and 0 a plain refresh.
    message.set_client_param(isPopup ? 1 : 0);
    if (isPopup) {
        return netManager().SendPbNetMessage(mb::ID_C2S_STAGES_INFO_REQ, message,
                                             mb::ID_S2C_STAGES_INFO_RES);
    }
    return netManager().SendPbNetMessage(mb::ID_C2S_STAGES_INFO_REQ, message);
}

// An empty id list is sent as it is, unlike in GetStagesInfo. In the reply, client_param chooses
// between GateInfoPopup and the UPDATE_GATE_INFO message, see OnHandleBattles.
bool GetBattlesInfo(const std::vector<int32_t>& battleIds, bool isPopup) {
    mb::PBMsgBattleInfoReq message;
    for (int32_t id : battleIds) message.add_battle_id(id);
    message.set_client_param(isPopup ? 1 : 0);
    return netManager().SendPbNetMessage(mb::ID_C2S_BATTLE_INFO_REQ, message);
}

// Takes no guard itself: a caller that wants one request at a time first takes guards.enterBattle,
// which OnEnterBattle releases.
bool EnterBattle(int32_t battleId) {
    mb::PBMsgEnterBattle message;
    message.set_battle_id(battleId);
    return netManager().SendPbNetMessage(mb::ID_C2S_ENTER_BATTLE, message);
}

// Has to run while the live engine still holds the battle just played, since the verification
// record is read from the engine and not passed in.
bool PassBattle(int32_t ret, int32_t stars, bool isWin) {
    mb::PBMsgPassBattle message;
    // The record of the battle the live engine has just computed, the one the presentation shows.
    battle::liveEngine().GetFightVerifyPB(*message.mutable_fight_verify());
    message.set_returncode(ret);
    message.set_result_star(stars);
    engine::Log::info("pass battle return code : " + std::to_string(ret) +
                      "  stars : " + std::to_string(stars));
    // Only a win names the drop message as its reply. A loss names none, and its popup is opened
    // by FightEndNormal without waiting for the server.
    if (isWin) {
        return netManager().SendPbNetMessage(mb::ID_C2S_PASS_BATTLE, message,
                                             mb::ID_S2C_BATTLE_DROP);
    }
    return netManager().SendPbNetMessage(mb::ID_C2S_PASS_BATTLE, message);
}

bool SweepBattle(int32_t battleId, int32_t times) {
    mb::PBMsgBattleSDReq message;
    message.set_battle_id(battleId);
    message.set_sd_num(times);
    return netManager().SendPbNetMessage(mb::ID_C2S_BATTLE_SD_REQ, message,
                                         mb::ID_S2C_BATTLE_SD_RES);
}

// `stars` names the award being claimed; OnGetAreaStarAward later finds that award in the list by
// an equal star value.
bool GetStageStarAward(int32_t stageId, int32_t stars) {
    mb::PBMsgGetAreaStarAwardReq message;
    message.set_stage_id(stageId);
    message.set_get_award_star(stars);
    return netManager().SendPbNetMessage(mb::ID_C2S_BATTLE_GET_STAR_AWARD, message);
}

bool GetGateBoxAward(int32_t boxId) {
    mb::PBMsgOpenStageBoxReq message;
    message.set_stage_box_id(boxId);
    return netManager().SendPbNetMessage(mb::ID_C2S_OPEN_STAGE_BOX_REQ, message);
}

// First step of buying more tries for an elite battle: the reply opens a price prompt in
// OnOpenFbBuyPopup, and its OK button calls BuyEliteTime.
bool GetEliteTimeCostInfo(int32_t eliteId) {
    mb::PBMsgJYBattleResetInfoReq message;
    message.set_battle_id(eliteId);
    return netManager().SendPbNetMessage(mb::ID_C2S_JY_BATTLE_RESET_INFO_REQ, message);
}

bool BuyEliteTime(int32_t eliteId) {
    mb::PBMsgJYBattleResetReq message;
    message.set_battle_id(eliteId);
    return netManager().SendPbNetMessage(mb::ID_C2S_JY_BATTLE_RESET_REQ, message);
}

bool onReqBattleStatus(const std::vector<int32_t>& ids) {
    mb::PBMsgBattleStatusReq message;
    for (int32_t id : ids) message.add_battle_id(id);
    return netManager().SendPbNetMessage(mb::ID_C2S_BATTLE_STATUS_REQ, message);
}

}  // namespace campaign_request

// ---- handlers ----

void CampaignReceive::OnReceiveWorldInfo(protocol::MessageId,
                                         std::shared_ptr<mb::PBMsgWorldInfo> info) {
    if (!net::NetGameReceive::DataNullChecker(info)) return;
    CampaignState& state = CampaignState::Instance();
    // A copy, so the stored cost does not keep the whole reply in memory.
    state.sweepCost = std::make_shared<module_drop::PBConsume>(info->sd_buy_consume());
    const std::optional<ForcedPanel> forced = campaignServices().forcedPanel();
    // Cleared first, so that an area missing from this reply does not linger from an earlier one.
    // If an id occurs twice, try_emplace keeps the first entry.
    state.areaStatus.clear();
    for (const auto& area : info->area_info())
        state.areaStatus.try_emplace(area.id(), AreaStatus{area.status(), area.isnew()});
    // forceToPanel decides the first screen: 2 only logs, 1 asks for the stage named in `param` as
    // a popup, and no forced panel or a value of 0 or below takes the normal entry.
    if (forced && forced->forceToPanel == 2) {
        engine::Log::error("delete old arm ,plaese reset heroTeamPopup");
    } else if (forced && forced->forceToPanel == 1) {
        campaign_request::GetStagesInfo({config::BaseProtoData::ParseInt(forced->param)}, true);
    } else if (!forced || forced->forceToPanel <= 0) {
        // INT_MAX stands for "no setting": the player's level then counts as below the limit and
        // HeDengPanel opens. With a setting of 10, level 9 gets HeDengPanel and level 10
        // MainMenuPanel.
        int entryLevel = INT_MAX;
        if (auto game = config::ProtoManager::Instance().getProto<config::GameConfig>()) {
            const std::string value = game->getGameValue("GameEntryMenuLevel");
            if (!value.empty()) entryLevel = config::BaseProtoData::ParseInt(value);
        }
        app::PlayerData& player = app::PlayerData::Instance();
        ui::PanelManager::Instance().ChangePanel(
            player.level < entryLevel ? "panels/HeDengPanel" : "panels/MainMenuPanel");
        // Over the first screen, once the change has put it up: the change takes every popup
        // opened before with the old screen.
        if (player.AdvertData && !player.AdvertData->advert_id().empty())
            ui::PanelManager::Instance().ShowPopupAfterChange("panels/PromotionPopup");
    }
    bus().SendMsg(core::MsgID::UPDATE_ELITE_CONSUME, nullptr, 1.0);
}

void CampaignReceive::OnEnterArea(protocol::MessageId, std::shared_ptr<mb::PBMsgAreaInfo> info) {
    if (!net::NetGameReceive::DataNullChecker(info)) return;
    std::vector<StageInfoPtr> list = stagePointers(info, *info->mutable_stage_list());
    playerFbData().setStages(list);
    auto bundle = core::Bundle::create();
    bundle->setValue("area_id", info->area_id());
    bundle->setValue("stage_list", list);
    bus().SendMsg(core::MsgID::AREA_MAP_DATA, bundle);
    // Runs after setStages, so that the award check works on the stages just received.
    playerFbData().CheckUnGetStageAward();
}

void CampaignReceive::OnEnterBattle(protocol::MessageId,
                                    std::shared_ptr<mb::PBMsgBattleInfo> info) {
    if (!net::NetGameReceive::DataNullChecker(info)) return;
    // Released before the report is looked at, so that a reply without one still lets the player
    // try again.
    release(campaignGuards().enterBattle);
    if (!info->has_report()) {
        // Without teams there is nothing to compute, and a pass would carry a meaningless digest.
        engine::Log::error("enter battle " + std::to_string(info->battle_id()) +
                           ": the reply holds no battle report; no battle starts");
        return;
    }
    std::vector<module_drop::PBDropList> boxes(info->box_drop().begin(), info->box_drop().end());
    // Points into the reply and shares its ownership, so the report stays valid for as long as the
    // provider holds it, long after this handler has returned.
    std::shared_ptr<const module_fight::PBFightReport> report(info, &info->report());
    auto provider = std::make_shared<::battle::FightReportProvider>(report, std::move(boxes),
                                                                    battle::liveEngine());
    auto bundle = core::Bundle::create();
    bundle->setValue("battle_id", info->battle_id());
    bundle->setValue("report", std::static_pointer_cast<::battle::IFightReportProvider>(provider));
    bundle->setValue("fightType", 1);
    bus().SendMsg(core::MsgID::FIGHT_START, bundle);
    bus().SendMsg(core::MsgID::BATTLE_RESULT_RETURNED, nullptr, 1.0);
}

void CampaignReceive::OnBattleDrop(protocol::MessageId,
                                   std::shared_ptr<mb::PBMsgPassBattleDrop> drop) {
    if (!net::NetGameReceive::DataNullChecker(drop)) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("drop", drop);
    engine::Log::info("battle drop , battle id : " + std::to_string(drop->battle_id()) +
                      "         battle drops :  " +
                      std::to_string(drop->battle_drop().drop_list().props_list_size()));
    // The cached battle takes the reply's star value, whether higher or lower than before, ahead
    // of the popup. A battle that is not cached is skipped, and the popup opens all the same.
    if (BattleInfoPtr cached = playerFbData().getBattleInfoByBattleId(drop->battle_id()))
        cached->set_star(drop->star());
    ui::PanelManager::Instance().ShowPopup("panels/BattleWinPopup", bundle);
}

void CampaignReceive::onBattlePassNofity(protocol::MessageId,
                                         std::shared_ptr<mb::PBMsgBattlePassInfoNotify> notice) {
    if (!net::NetGameReceive::DataNullChecker(notice)) return;
    PlayerFbData& cache = playerFbData();
    // An empty list means "no news" and leaves that part of the cache alone. All three lists are
    // stored before the first message below goes out, so a listener that turns to the cache finds
    // stages and battles that agree.
    if (!notice->preview_stage().empty())
        cache.setStages(stagePointers(notice, *notice->mutable_preview_stage()));
    if (!notice->stages().empty())
        cache.setStageBattleInfo(stageBattlePointers(notice, *notice->mutable_stages()));
    if (!notice->battle_list().empty())
        cache.setBattles(battlePointers(notice, *notice->mutable_battle_list()));
    // One message per stage: a notice with two stages and some new stage ids sends
    // UPDATE_STAGE_INFO twice and then UPDATE_AREA_MAP once.
    for (auto& stage : *notice->mutable_stages()) {
        auto bundle = core::Bundle::create();
        bundle->setValue("stageId", stage.stage_info().id());
        bundle->setValue("battleInfo", battlePointers(notice, *stage.mutable_battle_info()));
        bus().SendMsg(core::MsgID::UPDATE_STAGE_INFO, bundle);
    }
    if (!notice->new_stage_list().empty()) {
        auto bundle = core::Bundle::create();
        bundle->setValue("new_stages", std::vector<int32_t>(notice->new_stage_list().begin(),
                                                            notice->new_stage_list().end()));
        bus().SendMsg(core::MsgID::UPDATE_AREA_MAP, bundle);
    }
    cache.CheckUnGetStageAward();
}

void CampaignReceive::OnHandleBattles(protocol::MessageId,
                                      std::shared_ptr<mb::PBMsgBattleInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto list = battlePointers(res, *res->mutable_battle_list());
    auto bundle = core::Bundle::create();
    bundle->setValue("battle_list", list);
    // "battle" is the first of the list and is absent when the list is empty, so a reader has to
    // check for it.
    if (!list.empty()) bundle->setValue("battle", list.front());
    bus().SendMsg(core::MsgID::BATTLES_INFO_GOT, bundle);
    // The popup needs a battle to show, so an empty list falls back to the update message even
    // when a popup was asked for. BATTLES_INFO_GOT has gone out in either case.
    if (res->client_param() < 1 || list.empty()) {
        bus().SendMsg(core::MsgID::UPDATE_GATE_INFO, bundle);
    } else {
        ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
    }
}

void CampaignReceive::OnGetAreaStarAward(protocol::MessageId,
                                         std::shared_ptr<mb::PBMsgGetAreaStarAwardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    release(campaignGuards().starAward);
    playerFbData().setStageAwards(res->stage_id(), res->star_award_list());
    bus().SendMsg(core::MsgID::UPDATE_STAGE_STAR_AWARD);
    // The reply carries the stage's award list and the star value just claimed. With awards at 3,
    // 6 and 9 stars and a claim of 6, the second entry's props are shown. The first match returns,
    // so the warning below is reached only when no entry fits; the cache is updated even then.
    for (const auto& award : res->star_award_list().award_list()) {
        if (award.star() != res->star()) continue;
        auto bundle = core::Bundle::create();
        bundle->setValue("props", std::make_shared<module_drop::PBDropList>(award.props_list()));
        ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", bundle);
        playerFbData().CheckUnGetStageAward();
        return;
    }
    engine::Log::warning("cannot find star award of star : " + std::to_string(res->star()));
}

void CampaignReceive::OnSweepDone(protocol::MessageId, std::shared_ptr<mb::PBMsgBattleSDRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    release(campaignGuards().sweep);
    auto bundle = core::Bundle::create();
    bundle->setValue("battle_id", res->battle_id());
    std::vector<std::shared_ptr<mb::PBBattleDrop>> drops;
    // Each drop points into the reply and keeps it alive for the popup, as in stagePointers.
    for (auto& drop : *res->mutable_battle_drop())
        drops.push_back(std::shared_ptr<mb::PBBattleDrop>(res, &drop));
    bundle->setValue("drops", drops);
    ui::PanelManager::Instance().ShowPopup("panels/BattleSweepResultPopup", bundle);
    bus().SendMsg(core::MsgID::BATTLE_RESULT_RETURNED, nullptr, 1.0);
    // The battle's new state is optional in this reply; without it the cache stays as it is and no
    // UPDATE_GATE_INFO is sent.
    if (res->has_battle_info()) {
        BattleInfoPtr battle(res, res->mutable_battle_info());
        playerFbData().setBattles(std::vector<BattleInfoPtr>{battle});
        auto update = core::Bundle::create();
        update->setValue("battle", battle);
        bus().SendMsg(core::MsgID::UPDATE_GATE_INFO, update);
    }
}

void CampaignReceive::OnHandleStages(protocol::MessageId,
                                     std::shared_ptr<mb::PBMsgStagesInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto list = stageBattlePointers(res, *res->mutable_stages());
    // An empty reply leaves the cache untouched and sends no RECEIVE_STAGES_DATA, though
    // ENTER_STAGE below still goes out when client_param is above 0.
    if (!list.empty()) {
        playerFbData().setStageBattleInfo(list);
        bus().SendMsg(core::MsgID::RECEIVE_STAGES_DATA);
    }
    if (res->client_param() > 0) bus().SendMsg(core::MsgID::ENTER_STAGE);
    // Only a single stage can be opened. A reply with several stages stops at ENTER_STAGE, even
    // when it was asked for as a popup.
    if (list.size() == 1 && res->client_param() > 0) {
        const mb::PBStageInfo& stage = list[0]->stage_info();
        campaignServices().playTalkSound(std::to_string(stage.id()));
        openStage(stage.id(), list[0], true, stage.battle_type());
    }
}

void CampaignReceive::OnOpenFbBuyPopup(protocol::MessageId,
                                       std::shared_ptr<mb::PBMsgJYBattleResetInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    int32_t price = 0;
    int32_t currency = 0;
    // The price and currency are those of the first consume entry. With an empty list the prompt
    // still appears, with price 0 and no currency name; currency 2 would look up the text
    // "Currency_2".
    if (!res->reset_consume().props_list().empty()) {
        price = res->reset_consume().props_list(0).props_num();
        currency = res->reset_consume().props_list(0).props_id();
    }
    const std::string currencyName =
        currency > 0 ? campaignServices().text("Currency_" + std::to_string(currency)) : "";
    const int32_t battleId = res->battle_id();
    CampaignAlert alert;
    // The values fill the text by position: price, currency name, resets left, VIP level. The
    // "EliteTimesBuyInfo" text depends on this order.
    alert.content = core::LanguageUtil::Get(
        "EliteTimesBuyInfo",
        {std::to_string(price), currencyName, std::to_string(res->left_reset_num()),
         std::to_string(app::PlayerData::Instance().vipLevel)});
    alert.noQueue = true;
    // The battle id is captured by value, since the callback runs after this handler has returned.
    // The guard it takes is released in OnFbNumBuyRes.
    alert.onOk = [battleId] {
        // One purchase at a time: a second OK before the reply pays nothing.
        if (!campaignGuards().eliteBuy.begin()) return;
        campaign_request::BuyEliteTime(battleId);
    };
    campaignServices().showAlert(alert);
}

void CampaignReceive::OnFbNumBuyRes(protocol::MessageId,
                                    std::shared_ptr<mb::PBMsgJYBattleResetRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    release(campaignGuards().eliteBuy);
    BattleInfoPtr battle(res, res->mutable_battle_info());
    // Stored before the popup opens, so that the popup and the cache work on the same battle
    // object.
    playerFbData().setBattles(std::vector<BattleInfoPtr>{battle});
    auto bundle = core::Bundle::create();
    bundle->setValue("battle", battle);
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
    bus().SendMsg(core::MsgID::UPDATE_GATE_INFO, bundle);
}

void CampaignReceive::OnGetGateBox(protocol::MessageId,
                                   std::shared_ptr<mb::PBMsgOpenStageBoxRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    release(campaignGuards().gateBox);
    playerFbData().setStageBox(res->stage_box());
    auto table = config::ProtoManager::Instance().getProto<StageBoxConfig>();
    // The row is needed only to learn which stage the box belongs to. Without it the map's update
    // is skipped, but the player still sees the props gained.
    if (auto row = table ? table->GetStageBoxConfig(res->stage_box().stage_box_id()) : nullptr) {
        auto bundle = core::Bundle::create();
        bundle->setValue("stageId", row->stageid());
        bundle->setValue("stageBox",
                         std::shared_ptr<mb::PBStageBox>(res, res->mutable_stage_box()));
        bus().SendMsg(core::MsgID::UPDATEW_GATE_BOX, bundle);
    }
    auto props = core::Bundle::create();
    props->setValue("props", std::make_shared<module_drop::PBDropList>(res->drop_list()));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", props);
    playerFbData().CheckUnGetStageAward();
}

void CampaignReceive::OnBattleFirstDropNotify(
    protocol::MessageId, std::shared_ptr<mb::PBMsgBattleFirstDropNotify> notice) {
    if (!net::NetGameReceive::DataNullChecker(notice)) return;
    // SetData has to come first: ShowQinpuUnlock takes no argument and relies on the notice stored
    // here.
    CampaignState::Instance().battleFirstDropData.SetData(notice);
    CampaignState::Instance().battleFirstDropData.ShowQinpuUnlock();
}

void CampaignReceive::OnGetWorldAreaMapRes(protocol::MessageId,
                                           std::shared_ptr<mb::PBMsgGetWorldAreaMapRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    // The reply is handed on whole to the listeners; nothing of it is cached here.
    bundle->setValue("res", res);
    bus().SendMsg(core::MsgID::WORLD_AREA_MAP, bundle);
}

void installCampaignHandlers() {
    // Logout drops the whole campaign state, guards included, so a request left unanswered cannot
    // block the same action after the next login.
    app::addLogoutHook("campaign", app::LogoutStage::Always,
                       [] { CampaignState::clearInstance(); });
    net::NetGameReceive::installHandlers(net::ReplyOwner::Campaign, [](net::NetManager& manager) {
        // One receiver serves all the registrations; each lambda holds a share of it, so it lives
        // as long as the handlers do.
        auto r = std::make_shared<CampaignReceive>();
// Binds a reply id to its protobuf type and its method. The message type given to Register must
// fit the method's parameter, so a wrong pairing of those two fails to compile, whereas the id has
// to be matched to the type by hand. A new reply needs one more line in the list below.
#define VERMILION_CAMPAIGN_HANDLER(ID, TYPE, METHOD)                                              \
    manager.Register<mb::TYPE>(mb::ID,                                                            \
                               [r](protocol::MessageId id, auto m) { r->METHOD(id, m); })
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_SEND_WORLD_INFO, PBMsgWorldInfo, OnReceiveWorldInfo);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_SEND_AREA_INFO, PBMsgAreaInfo, OnEnterArea);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_SEND_BATTLE_INFO, PBMsgBattleInfo, OnEnterBattle);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_BATTLE_DROP, PBMsgPassBattleDrop, OnBattleDrop);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_BATTLE_PASS_NOTIFY, PBMsgBattlePassInfoNotify,
                                   onBattlePassNofity);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_BATTLE_INFO_RES, PBMsgBattleInfoRes, OnHandleBattles);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_BATTLE_GET_STAR_AWARD, PBMsgGetAreaStarAwardRes,
                                   OnGetAreaStarAward);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_BATTLE_SD_RES, PBMsgBattleSDRes, OnSweepDone);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_STAGES_INFO_RES, PBMsgStagesInfoRes, OnHandleStages);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_JY_BATTLE_RESET_INFO_RES, PBMsgJYBattleResetInfoRes,
                                   OnOpenFbBuyPopup);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_JY_BATTLE_RESET_RES, PBMsgJYBattleResetRes,
                                   OnFbNumBuyRes);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_OPEN_STAGE_BOX_RES, PBMsgOpenStageBoxRes, OnGetGateBox);
        VERMILION_CAMPAIGN_HANDLER(ID_S2C_FIRST_BATTLE_DROP_NOTIFY, PBMsgBattleFirstDropNotify,
                                   OnBattleFirstDropNotify);
#undef VERMILION_CAMPAIGN_HANDLER
    });
}

}  // namespace features::campaign
