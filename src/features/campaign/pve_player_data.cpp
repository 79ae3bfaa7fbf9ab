/*
 * Holds the state of the player's team room and drives its fights. The functions in pve_request
 * send to the server, PveReceive passes replies to the single PvePlayerData, and that stores them
 * and tells the panels over the message bus. A start marks the room as fighting and arms a
 * time-out; the reply fills _reportQueue, and the reports play one after another, each end coming
 * back through onReplayEnd(). canFight stays false from the first report to the last, which blocks
 * new starts. installPveHandlers() has to run before replies can arrive here.
 */
#include "features/campaign/pve_player_data.h"

#include <algorithm>
#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "assets/scenes/menu_3d.h"
#include "battle/logic/report_provider.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/activities/active_data.h"
#include "features/battle/battle_hud.h"
#include "features/battle/fight_data.h"
#include "features/campaign/pve_screens.h"
#include "features/items/item_navigation.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_mission_config.h"
#include "features/chat/hyper_link_common.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "script/ftimer.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

namespace bi = module_bitch;

// The local enumerations keep the wire's values.
static_assert(int{E_ROOM_STATUS_IN_BATTE} == int{module_define::E_ROOM_STATUS_IN_BATTE});
static_assert(int{E_ROOM_STATUS_IS_FULL} == int{module_define::E_ROOM_STATUS_IS_FULL});
static_assert(int{E_PREPARE_STATUS_YES} == int{bi::E_PREPARE_STATUS_YES});
static_assert(int{E_REQUEST_TYPE_CAN_JOIN} == int{bi::E_REQUEST_TYPE_CAN_JOIN});

namespace {

net::NetManager& netManager() {
    return net::NetManager::Instance();
}
core::MsgManager& bus() {
    return core::MsgManager::Instance();
}
ui::PanelManager& panels() {
    return ui::PanelManager::Instance();
}
bool isOpen(const char* path) {
    return panels().CheckPanelBase(path) != nullptr;
}
void closeAlert() {
    if (auto* alert = panels().currentAlert()) panels().CloseAlert(alert);
}
// The text of a key with {0}, {1}, ... filled in order.
std::string textOf(const std::string& key, const std::vector<std::string>& values = {}) {
    std::string text = campaignServices().text(key);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted value, so a value that contains its own mark
        // cannot loop forever. "{0}/{1}" with 2 and 5 becomes "2/5".
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

// Call it only after IsPlayerValid(): with a part missing, protobuf would hand back its default,
// role id 0.
int32_t roleIdOf(const PveMember& member) {
    return member.member_info().display_info().role_id();
}

// The battle drops of a reply, as the win popup reads them under "award".
using DropList = std::vector<module_battle::PBBattleDrop>;

}  // namespace

// ---- readers ----

bool PvePlayerData::IsPlayerValid(const PveMember* member) {
    return member && member->has_member_info() && member->member_info().has_display_info();
}

int32_t PvePlayerData::missionCount() {
    return PveMissionConfigData::Instance().getMaxMissionCount();
}

int PvePlayerData::memberCount() const {
    return nowRoomPlayer ? nowRoomPlayer->member_info_size() : 0;
}

const PveMember* PvePlayerData::member(int index) const {
    // memberCount() is 0 without a room, so this check also guards nowRoomPlayer below.
    if (index < 0 || index >= memberCount()) return nullptr;
    return &nowRoomPlayer->member_info(index);
}

int PvePlayerData::getNowRoomPlayerCount() const {
    int n = 0;
    for (int i = 0; i < memberCount(); ++i) n += IsPlayerValid(member(i)) ? 1 : 0;
    return n;
}

const PveMember* PvePlayerData::getPlayerById(int32_t roleId) const {
    for (int i = 0; i < memberCount(); ++i)
        if (IsPlayerValid(member(i)) && roleIdOf(*member(i)) == roleId) return member(i);
    return nullptr;
}

const PveMember* PvePlayerData::getCaptainInfo() const {
    return getPlayerById(_captainId);
}

// Gives the one-based place in the fight order, counting only ids above 0: with {7, 0, 9}, role 9
// is second. A role that is not in the list gets 1.
int PvePlayerData::getPlayerSquenceNumById(int32_t roleId) const {
    int n = 0;
    for (int32_t id : nowRoomPlayerIds) {
        if (id > 0) ++n;
        if (id == roleId) return n;
    }
    return 1;
}

// ---- the server's messages ----

void PvePlayerData::SetNowRoomInfo(const std::shared_ptr<bi::PBMsgBitchRoomInfoRes>& info) {
    // A repeated field has no presence: a leave or kick notice carries no members and is
    // taken all the same, or the client would never leave the room.
    if (!info || !isOpen(kPvePanel)) return;
    // A room notice answers whatever start was pending.
    _startPending = false;
    if (info->room_id() != 0) {
        ++_roomNoticeCount;
        if (!isOpen(kPveMyTeamPopup)) panels().ShowPopup(kPveMyTeamPopup);
        if (isOpen(kPveTeamInfoPopup)) panels().ClosePopup(kPveTeamInfoPopup);
        nowRoomPlayer = info;
        _roomId = info->room_id();
        _captainId = info->captain_id();
        // Needs _captainId from this same notice, so it has to follow the line above.
        SetRoomProgress(*info);
        UpdateRoomInfo();
        _roomVersion = info->room_version();
    } else {
        _roomId = 0;
        UpperBattleIndex = -1;
        SendMsgToUpdateMap();
        // Without a room the map goes back to the player's own progress, which is asked for anew;
        // meanwhile MULTI_PVE_KICK_ME redraws the page from the value known so far.
        pve_request::NowMyProgressReq();
        bus().SendMsg(core::MsgID::MULTI_PVE_KICK_ME);
    }
    // Comes after the room is stored, because it can raise MULTI_PVE_ACTIVE_CLOSE, which takes the
    // player off the hub.
    SetFightStatus(static_cast<ERoomStatus>(info->room_status()));
    bus().SendMsg(core::MsgID::MULTI_PVE_RETMAP);
}

// The room stands at the lowest mission among its members, starting from the captain's. With the
// captain at 6 and members at 4 and 0 the result is 4, and UpperBattleIndex is 3; a member's index
// below 1 is passed over.
void PvePlayerData::SetRoomProgress(const bi::PBMsgBitchRoomInfoRes& info) {
    const PveMember* captain = nullptr;
    for (const auto& m : info.member_info())
        if (IsPlayerValid(&m) && roleIdOf(m) == _captainId) captain = &m;
    if (!captain) return;
    RealUpperBattleIndex = captain->upper_battle_index();
    UpperBattleIndex = RealUpperBattleIndex - 1;
    for (const auto& m : info.member_info()) {
        if (m.upper_battle_index() >= 1 && m.upper_battle_index() - 1 < UpperBattleIndex) {
            RealUpperBattleIndex = m.upper_battle_index();
            UpperBattleIndex = RealUpperBattleIndex - 1;
        }
    }
    SendMsgToUpdateMap();
}

// Takes over the indices of a fight reply: the Real fields keep the server's numbers and the
// others are one less. The player's own progress moves up with them: from a _myRealProgress of 4,
// an upper of 5 gives _myRealProgress 5 and _myProgress 4, while an upper of 3 leaves both alone.
// Unlike the other overloads it sends no map message.
void PvePlayerData::SetRoomProgress(int32_t upper, int32_t lower) {
    RealUpperBattleIndex = upper;
    UpperBattleIndex = upper - 1;
    RealLowerBattleIndex = lower;
    LowerBattleIndex = lower - 1;
    if (upper - 1 > _myProgress) _myProgress = upper - 1;
    if (_myRealProgress < upper) {
        _myRealProgress = upper;
        _myProgress = upper - 1;
    }
}

void PvePlayerData::SetRoomProgress(int32_t index) {
    RealUpperBattleIndex = index;
    UpperBattleIndex = index - 1;
    SendMsgToUpdateMap();
}

void PvePlayerData::UpdateRoomInfo() const {
    if (!isOpen(kPveMyTeamPopup)) panels().ShowPopup(kPveMyTeamPopup);
    else bus().SendMsg(core::MsgID::MULTI_PVE_UPDATE_ROOM_INFO, nullptr, 0.1);
}

void PvePlayerData::SendMsgToUpdateMap(int32_t) const {
    // When the hub is closed it is opened instead of messaged, which is how the answer to a
    // progress request brings the player there.
    if (!isOpen(kPvePanel)) panels().ChangePanel(kPvePanel);
    else bus().SendMsg(core::MsgID::MULTI_PVE_UPDATE_MAP);
}

// A null reply keeps the known progress but still refreshes or opens the hub.
void PvePlayerData::setMyProgress(const bi::PBMsgBitchRequestProgressRes* reply) {
    if (reply) {
        _myProgress = reply->upper_battle_index() - 1;
        _myRealProgress = reply->upper_battle_index();
    }
    SendMsgToUpdateMap();
}

void PvePlayerData::UpdatePlayersStatus(const std::vector<std::pair<int32_t, int32_t>>& statuses) {
    for (const auto& [roleId, status] : statuses) {
        for (int i = 0; i < memberCount(); ++i) {
            auto* m = nowRoomPlayer->mutable_member_info(i);
            if (IsPlayerValid(m) && roleIdOf(*m) == roleId) {
                // The status comes as a plain number; one the enumeration does not know leaves the
                // old status in place.
                if (bi::EPrepareStatus_IsValid(status))
                    m->set_prepare_status(static_cast<bi::EPrepareStatus>(status));
                break;
            }
        }
    }
    bus().SendMsg(core::MsgID::MULTI_PVE_UPDATE_PLAYER_STATUS);
}

void PvePlayerData::UpdateNowPlayerSequence(const std::vector<int32_t>& roleIds) {
    nowRoomPlayerIds = roleIds;
    bus().SendMsg(core::MsgID::MULTI_PVE_SEQUENCE_CHANGE);
}

// Works out which wave the reports belong to, as after a win the reply already names the next one.
// Then upper 3 and lower 2 give 3 and 1, while upper 3 and lower 1 fall back to the third wave of
// mission 2. After a loss the indices are taken as they are. Upper 0 stands for all missions
// passed and gives the third wave of the last mission.
void PvePlayerData::SetUIIndex(int32_t upper, int32_t lower, int32_t fightResult) {
    if (upper == 0) {
        _uiUpperIndex = missionCount();
        _uiLowerIndex = 3;
        return;
    }
    _uiUpperIndex = upper;
    if (fightResult == 1) {
        _uiLowerIndex = lower - 1;
        if (_uiLowerIndex <= 0) {
            _uiUpperIndex = upper - 1;
            _uiLowerIndex = 3;
        }
    } else {
        _uiLowerIndex = lower;
    }
}

void PvePlayerData::SetReportQueue(const bi::PBMsgBitchEnterBattleRes& reply) {
    // Reports left from an earlier reply must not mix with the new ones. Each new one is copied,
    // so the queue does not depend on the reply's lifetime.
    _reportQueue.clear();
    for (const auto& report : reply.fight_report())
        _reportQueue.push_back(std::make_shared<module_fight::PBFightEndReport>(report));
}

void PvePlayerData::CheckFightReport(const bi::PBMsgBitchEnterBattleRes& reply) const {
    if (_reqIndex == 0 || reply.fight_report_size() == 0) return;
    closeAlert();
    const int32_t upper = reply.upper_battle_index();
    const int32_t lastResult = reply.fight_report(reply.fight_report_size() - 1).fight_result();
    // The mission the last report was fought in, found by the same shift as in SetUIIndex().
    int32_t reached = upper;
    if (upper == 0) reached = missionCount();
    else if (lastResult == 1 && reply.lower_battle_index() <= 1) reached = upper - 1;
    // Compares with values from before this reply. With _uiUpperIndex 4, _uiLowerIndex 2 and
    // _myRealProgress 4, a reply of upper 6 and lower 1 after a win reaches 5, so the alert
    // appears and names 4.
    if (reached > _uiUpperIndex && _uiLowerIndex != 3 && reached > _myRealProgress) {
        CampaignAlert alert;
        alert.content = textOf("Pve_Award_In_Pack", {std::to_string(_uiUpperIndex)});
        campaignServices().showAlert(alert);
    }
}

void PvePlayerData::SetEnterBattleRes(const bi::PBMsgBitchEnterBattleRes& reply) {
    auto keep = keepAlive();
    // Has to run first: it needs _reqIndex before it is set to 0, and the UI indices and own
    // progress before this reply changes them.
    CheckFightReport(reply);
    _reqIndex = 0;
    _startPending = false;
    _startTimeout.reset();
    if (!reply.is_enter_success()) return;
    if (isOpen(kPvePassMissionPopup)) panels().ClosePopup(kPvePassMissionPopup);
    // A reply that comes during a replay chain is left aside, so it cannot replace the queue being
    // played.
    if (!canFight) return;
    // On the wire an absent list and an empty one are the same: the empty-list path runs.
    if (auto* menu = assets::Menu3D::Instance()) menu->gameObject()->setActive(true);
    if (isOpen("panels/ChatPopup")) panels().ClosePopup("panels/ChatPopup");
    // A reply without any report counts as a win, which shifts the UI indices back one wave.
    const int32_t fightResult =
        reply.fight_report_size() > 0
            ? reply.fight_report(reply.fight_report_size() - 1).fight_result()
            : 1;
    const int32_t upper = reply.upper_battle_index();
    const int32_t lower = reply.lower_battle_index();
    SetUIIndex(upper, lower, fightResult);
    SetReportQueue(reply);
    SetRoomProgress(upper, lower);
    _roomVersion = reply.room_version();
    if (!_reportQueue.empty()) {
        canFight = false;
        auto first = _reportQueue.front();
        _reportQueue.pop_front();
        auto bundle = core::Bundle::create();
        bundle->setValue("fightType", static_cast<int>(battle::FightData::MultiPve));
        bundle->setValue("report",
                         std::shared_ptr<::battle::IFightReportProvider>(
                             std::make_shared<::battle::FightReportReplayProvider>(*first)));
        bundle->setValue("award", std::make_shared<DropList>(reply.battle_drop().begin(),
                                                             reply.battle_drop().end()));
        // Read back by onReplayEnd() to choose between the win popup and the return to the room.
        bundle->setValue("bossFlag", reply.is_boss_battle());
        bus().SendMsg(core::MsgID::FIGHT_START, bundle);
    }
    if (upper > 0) {
        SetFightStatus(E_ROOM_STATUS_IN_BATTE);
    } else {
        // Every mission passed: the room stands one past the last mission of the definitions.
        SetFightStatus(E_ROOM_STATUS_CAN_JOIN);
        // Overwrites the 0 and -1 that SetRoomProgress() made of an upper of 0. With 30 missions
        // the fields become 31 and 30, and sendStart() turns 31 back into the server's 0.
        RealUpperBattleIndex = missionCount() + 1;
        UpperBattleIndex = missionCount();
        SendMsgToUpdateMap();
    }
}

// Runs when a replay has ended. While the queue holds more, the next report starts with the same
// bundle, where only the report is exchanged, so award and boss flag last to the end of the chain.
// Only the final call looks at isWin and tells the server that the display is over.
void PvePlayerData::onReplayEnd(bool isWin, std::shared_ptr<core::Bundle> bundle) {
    auto keep = keepAlive();
    if (!_reportQueue.empty()) {
        auto next = _reportQueue.front();
        _reportQueue.pop_front();
        if (!bundle) bundle = core::Bundle::create();
        bundle->setValue("report",
                         std::shared_ptr<::battle::IFightReportProvider>(
                             std::make_shared<::battle::FightReportReplayProvider>(*next)));
        bus().SendMsg(core::MsgID::FIGHT_START, bundle);
        return;
    }
    pve_request::ReportDisplayEndReq();
    // Set before the messages below, as PveStartFightReq() would drop a start that one of them
    // sets off.
    canFight = true;
    const bool boss = bundle && bundle->getValue<bool>("bossFlag");
    if (!isWin) {
        SetFightStatus(E_ROOM_STATUS_NULL);
        if (!isOpen(kPveMyTeamPopup)) bus().SendMsg(core::MsgID::MULTI_PVE_RETURN_ROOM);
        panels().ShowPopup("panels/BattleLosePopup");
    } else if (boss) {
        panels().ShowPopup(kPveBattleWinPopup, bundle);
    } else {
        bus().SendMsg(core::MsgID::FIGHT_END);
        bus().SendMsg(core::MsgID::MULTI_PVE_RETURN_ROOM, nullptr, 0.5);
        bus().SendMsg(core::MsgID::MULTI_PVE_TEAM_AUTOFIGHT, nullptr, 0.5);
    }
}

// ---- the client's own changes ----

void PvePlayerData::SetNowRoomPlayerIds(const std::vector<int32_t>& ids) {
    nowRoomPlayerIds.clear();
    for (int32_t id : ids)
        if (id > 0) nowRoomPlayerIds.push_back(id);
    pve_request::TeamFightSequenceReq(nowRoomPlayerIds);
}

void PvePlayerData::SetFightStatus(ERoomStatus status) {
    // Both copies are written before CheckActiveIsClose(), which reads the first and may send the
    // player away.
    _roomBattleStatus = status;
    app::PlayerData::Instance().multiPveRoomStatus = status;
    CheckActiveIsClose();
}

void PvePlayerData::CheckActiveIsClose() const {
    if (_roomBattleStatus == E_ROOM_STATUS_IN_BATTE) return;
    const auto* cell = activities::ActiveData::Instance().getActive(kPveActivityId);
    if (cell && cell->ActiveOpenData.open() < 1)
        bus().SendMsg(core::MsgID::MULTI_PVE_ACTIVE_CLOSE);
}

void PvePlayerData::PveStartFightReq(int32_t upIndex, int32_t lowIndex, int32_t roomVersion) {
    // Nothing goes out while a replay chain runs, so nothing is counted or awaited either.
    if (!canFight) return;
    // A repeat for the same room version is dropped, so that one fight is not asked for twice. A
    // room notice or a reply clears the flag, and a different version passes at once. Resends call
    // sendStart() directly and skip this check.
    if (_startPending && _pendingVersion == roomVersion) {
        engine::Log::debug("team mission: a start is pending for this room version");
        return;
    }
    sendStart(upIndex, lowIndex, roomVersion);
}

void PvePlayerData::sendStart(int32_t upIndex, int32_t lowIndex, int32_t roomVersion) {
    // Counts the sends since the last reply; onStartTimeout() decides by it.
    ++_reqIndex;
    _startPending = true;
    _pendingVersion = roomVersion;
    // Set before any answer, so that the hub's buttons are blocked while the request is under way.
    SetFightStatus(E_ROOM_STATUS_IN_BATTE);
    bi::PBMsgBitchEnterBattleReq message;
    // One past the last mission goes out as 0, the server's own mark for all missions passed.
    message.set_upper_battle_index(upIndex > missionCount() ? 0 : upIndex);
    message.set_lower_battle_index(lowIndex);
    message.set_room_version(roomVersion);
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, message);
    // One time-out armed at a time; the enter-battle reply drops it.
    _startTimeout = script::FTimer::subscribeTimer(static_cast<float>(kPveStartTimeoutSeconds),
                                                   [this] { onStartTimeout(); });
}

void PvePlayerData::onStartTimeout() {
    auto keep = keepAlive();
    (void)_startTimeout.release();
    const auto resend = [this] {
        // Uses the room's present indices and version, which may be newer than those of the
        // unanswered request.
        sendStart(RealUpperBattleIndex, RealLowerBattleIndex, _roomVersion);
    };
    // The first unanswered send leads to an alert with 1 and a second send, the next to an alert
    // with 2 and a third send. Only when the third goes unanswered is the player asked.
    if (_reqIndex == 1 || _reqIndex == 2) {
        closeAlert();
        CampaignAlert alert;
        alert.content = textOf("Pve_Try_Connect_Sever", {std::to_string(_reqIndex)});
        campaignServices().showAlert(alert);
        resend();
    } else if (_reqIndex == 3) {
        closeAlert();
        CampaignAlert alert;
        alert.content = textOf("Pve_Connect_Sever_Error");
        alert.okLabel = textOf("Pve_Reconnect");
        alert.cancelLabel = textOf("Pve_Leave_Team");
        // The alert can stay open for long, so its button holds a weak pointer and does nothing
        // once the data is gone.
        auto weak = std::weak_ptr<PvePlayerData>(keep);
        alert.onOk = [weak] {
            if (auto self = weak.lock())
                self->sendStart(self->RealUpperBattleIndex, self->RealLowerBattleIndex,
                                self->_roomVersion);
        };
        alert.onCancel = [] {};
        campaignServices().showAlert(alert);
    }
}

void PvePlayerData::clearRoom() {
    // The time-out goes first, then the state is overwritten with that of a new object; the
    // instance itself stays the same one.
    _startTimeout.reset();
    *this = PvePlayerData();
}

// ---- requests ----

namespace pve_request {

void CreateRoomReq() {
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_ROOM_CREATE_REQ, bi::PBMsgBitchRoomCreateReq());
}
void JoinRoomReq(int32_t roomId) {
    bi::PBMsgBitchRoomJoinReq message;
    message.set_room_id(roomId);
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_ROOM_JOIN_REQ, message);
}
void LeaveRoomReq() {
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_ROOM_LEAVE_REQ, bi::PBMsgBitchRoomLeaveReq());
}
void KickPlayerReq(int32_t playerId) {
    bi::PBMsgBitchRoomKickReq message;
    message.set_member_id(playerId);
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_ROOM_KICK_REQ, message);
}
void UpdateMyRoomInfoReq(int32_t roomId) {
    bi::PBMsgBitchRoomInfoReq message;
    message.set_room_id(roomId);
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_ROOM_INFO_REQ, message);
}
void AllRoomsInfoReq(ERequestType reqType) {
    bi::PBMsgBitchRoomRequestListReq message;
    message.set_request_type(static_cast<bi::ERequestType>(reqType));
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_ROOM_REQUEST_LIST_REQ, message);
}
void NowMyProgressReq() {
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_REQUEST_PROGRESS_REQ,
                                  bi::PBMsgBitchRequestProgressReq());
}
void TeamFightSequenceReq(const std::vector<int32_t>& roleIds) {
    bi::PBMsgBitchBattleSequenceReq message;
    for (int32_t id : roleIds) message.add_role_id(id);
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ, message);
}
void PlayerStatusChangeReq(EPrepareStatus status) {
    bi::PBMsgBitchMemberPrepareStatusReq message;
    message.set_prepare_status(static_cast<bi::EPrepareStatus>(status));
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_MEMBER_PREPARE_STATUS_REQ, message);
}
void PveStartFightReq(int32_t upIndex, int32_t lowIndex, int32_t roomVersion) {
    // Goes through the player data and not straight to the network, so that the pending check, the
    // count and the time-out apply.
    PvePlayerData::Instance().PveStartFightReq(upIndex, lowIndex, roomVersion);
}
void ReportDisplayEndReq() {
    netManager().SendPbNetMessage(bi::ID_C2S_BITCH_REPORT_DISPLAY_END_REQ,
                                  bi::PBMsgBitchReportDisplayEndReq());
}

}  // namespace pve_request

// ---- handlers ----

void PveReceive::OnRoomKickRes(protocol::MessageId, std::shared_ptr<bi::PBMsgBitchRoomKickRes>) {
    // The room itself follows from the next room notice.
    campaignServices().showToast(textOf("Pve_Kick_Me"));
}

// Registered for the room info message as a whole, so it takes each room notice, not just the
// answer to a create request.
void PveReceive::OnCreateRoomRes(protocol::MessageId,
                                 std::shared_ptr<bi::PBMsgBitchRoomInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    PvePlayerData::Instance().SetNowRoomInfo(res);
}

void PveReceive::AllRoomsInfoRes(protocol::MessageId,
                                 std::shared_ptr<bi::PBMsgBitchRoomRequestListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("Allroom", std::shared_ptr<const bi::PBMsgBitchRoomRequestListRes>(res));
    bus().SendMsg(core::MsgID::MULTI_PVE_UPDATE_ALLROOM_INFO, bundle);
}

void PveReceive::NowMyProgressRes(protocol::MessageId,
                                  std::shared_ptr<bi::PBMsgBitchRequestProgressRes> res) {
    // Passed on even when null, since setMyProgress() opens or refreshes the hub in either case.
    PvePlayerData::Instance().setMyProgress(res.get());
}

void PveReceive::TeamFightSequenceRes(protocol::MessageId,
                                      std::shared_ptr<bi::PBMsgBitchBattleSequenceRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    PvePlayerData::Instance().UpdateNowPlayerSequence(
        std::vector<int32_t>(res->role_id().begin(), res->role_id().end()));
}

void PveReceive::PlayerStatusChangeRes(
    protocol::MessageId, std::shared_ptr<bi::PBMsgBitchMemberPrepareStatusRes> res) {
    if (!res) return;
    std::vector<std::pair<int32_t, int32_t>> statuses;
    for (const auto& s : res->member_prepare_status())
        statuses.emplace_back(s.member_id(), s.prepare_status());
    PvePlayerData::Instance().UpdatePlayersStatus(statuses);
}

void PveReceive::PveStartFightRes(protocol::MessageId,
                                  std::shared_ptr<bi::PBMsgBitchEnterBattleRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    PvePlayerData::Instance().SetEnterBattleRes(*res);
}

// Ties the team missions to the rest of the client: logout, chat links, the fight HUD, the item
// screens, the end of a fight and the network. The callbacks look up the player data when they are
// called and hold no pointer to it.
void installPveHandlers() {
    app::addLogoutHook("team missions", app::LogoutStage::Always,
                       [] { PvePlayerData::Instance().clearRoom(); });
    // A room invite tapped in the chat: joins that room unless it is the player's own, and opens
    // the team missions' hub when it is not open yet.
    chat::chatLinkServices().teamMissionOpen = [] {
        const auto* cell = activities::ActiveData::Instance().getActive(kPveActivityId);
        return cell && cell->ActiveOpenData.open() > 0;
    };
    chat::chatLinkServices().joinTeamMissionRoom = [](int32_t roomId) {
        if (roomId == PvePlayerData::Instance().getRoomId()) return;
        if (auto* menu = assets::Menu3D::Instance()) menu->gameObject()->setActive(true);
        ui::PanelManager& panels = ui::PanelManager::Instance();
        panels.ClosePopup(std::string("panels/ChatPopup"));
        pve_request::JoinRoomReq(roomId);
        // SetNowRoomInfo() ignores notices while the hub is closed, so the answer to the join
        // alone would not show the room. The progress reply opens the hub, and its initialize()
        // asks for the room again.
        if (!panels.CheckPanelBase("panels/PvePanel")) pve_request::NowMyProgressReq();
    };
    battle::hudServices().showTeamPveTip = [](engine::GameObject& tip) { PveFightMissionTip(tip); };
    // The item screens' way in: the progress request, whose reply opens the hub.
    items::ItemEntries::set(items::entry::TeamMission,
                            [](core::BundlePtr) { pve_request::NowMyProgressReq(); });
    // Pairs with the fightType that SetEnterBattleRes() puts in the bundle: the end of such a
    // fight comes back here, and onReplayEnd() plays the next report or ends the chain.
    battle::FightData::Instance().setEndRoute(
        battle::FightData::MultiPve, [](const battle::FightData::EndContext& ctx) {
            PvePlayerData::Instance().onReplayEnd(ctx.isWin, ctx.bundle);
        });
    net::NetGameReceive::installHandlers(net::ReplyOwner::Campaign, [](net::NetManager& manager) {
        // Each handler captures this pointer, so the receiver lives as long as one of them is
        // registered.
        auto r = std::make_shared<PveReceive>();
// Binds one message id and its type to a PveReceive method; a method whose parameter does not fit
// the type fails to compile.
#define VERMILION_PVE_HANDLER(ID, TYPE, METHOD) \
    manager.Register<bi::TYPE>(bi::ID, [r](protocol::MessageId id, auto m) { r->METHOD(id, m); })
        VERMILION_PVE_HANDLER(ID_S2C_BITCH_ROOM_BE_KICKED_RES, PBMsgBitchRoomKickRes,
                              OnRoomKickRes);
        VERMILION_PVE_HANDLER(ID_S2C_BITCH_ROOM_INFO_RES, PBMsgBitchRoomInfoRes, OnCreateRoomRes);
        VERMILION_PVE_HANDLER(ID_S2C_BITCH_ROOM_REQUEST_LIST_RES, PBMsgBitchRoomRequestListRes,
                              AllRoomsInfoRes);
        VERMILION_PVE_HANDLER(ID_S2C_BITCH_REQUEST_PROGRESS_RES, PBMsgBitchRequestProgressRes,
                              NowMyProgressRes);
        VERMILION_PVE_HANDLER(ID_S2C_BITCH_BATTLE_SEQUENCE_RES, PBMsgBitchBattleSequenceRes,
                              TeamFightSequenceRes);
        VERMILION_PVE_HANDLER(ID_S2C_BITCH_MEMBER_PREPARE_STATUS_RES,
                              PBMsgBitchMemberPrepareStatusRes, PlayerStatusChangeRes);
        VERMILION_PVE_HANDLER(ID_S2C_BITCH_ENTER_BATTLE_RES, PBMsgBitchEnterBattleRes,
                              PveStartFightRes);
#undef VERMILION_PVE_HANDLER
    });
}

}  // namespace features::campaign
