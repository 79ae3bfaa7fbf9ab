// The team-mission room state: the player's own mission progress, the room the player is in
// (captain, version, members, readiness, fight order), the room's progress and fight status,
// and the queue of server fight reports to replay; with the event's request builders, its
// reply handlers and the end route of its replays. Field and function names are those the
// team-mission screens and the server's messages use.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "engine/subscription.h"
#include "features/base/layer_services.h"
#include "protocol/message_id.h"

namespace module_bitch {
class PBMsgBitchRoomInfoRes;
class PBBitchRoomMemberInfo;
class PBMsgBitchRequestProgressRes;
class PBMsgBitchEnterBattleRes;
class PBMsgBitchRoomKickRes;
class PBMsgBitchRoomRequestListRes;
class PBMsgBitchBattleSequenceRes;
class PBMsgBitchMemberPrepareStatusRes;
class PBMemberPrepareStatus;
}  // namespace module_bitch
namespace module_fight {
class PBFightEndReport;
}
namespace core {
class Bundle;
}

namespace features::campaign {

// The room's fight status, spelled as the server sends it.
enum ERoomStatus : int32_t {
    E_ROOM_STATUS_NULL = 0,
    E_ROOM_STATUS_CAN_JOIN = 1,
    E_ROOM_STATUS_IN_BATTE = 2,
    E_ROOM_STATUS_IS_FULL = 3,
};
enum EPrepareStatus : int32_t { E_PREPARE_STATUS_NOT = 1, E_PREPARE_STATUS_YES = 2 };
enum ERequestType : int32_t { E_REQUEST_TYPE_COMMON = 1, E_REQUEST_TYPE_CAN_JOIN = 2 };

inline constexpr int kPveActivityId = 62;
inline constexpr int kPveStartTimeoutSeconds = 5;

inline constexpr const char* kPvePanel = "panels/PvePanel";
inline constexpr const char* kPveMyTeamPopup = "panels/PveMyTeamPopup";
inline constexpr const char* kPveTeamInfoPopup = "panels/PveTeamInfoPopup";
inline constexpr const char* kPvePassMissionPopup = "panels/PvePassMissionPopup";
inline constexpr const char* kPveBattleWinPopup = "panels/PveBattleWinPopup";

using PveMember = module_bitch::PBBitchRoomMemberInfo;

class PvePlayerData : public core::Singleton<PvePlayerData> {
    friend class core::Singleton<PvePlayerData>;

public:
    // The room's next mission and wave as the server sent them, and those values minus one.
    int32_t RealUpperBattleIndex = -1;
    int32_t UpperBattleIndex = 100;
    int32_t RealLowerBattleIndex = -1;
    int32_t LowerBattleIndex = -1;
    // False while a chain of replays runs.
    bool canFight = true;

    // ---- readers ----
    // A member counts when it has member_info with display_info.
    static bool IsPlayerValid(const PveMember* member);
    int32_t getMyProgress() const { return _myProgress; }
    int32_t getMyRealProgress() const { return _myRealProgress; }
    int32_t getRoomId() const { return _roomId; }
    int32_t getCaptainId() const { return _captainId; }
    int32_t getMyRoomVersion() const { return _roomVersion; }
    // How many notices of a room (not of leaving one) arrived so far: the room screen's refresh
    // comes a little after its notice, and what opened in between has seen that notice already.
    int32_t roomNoticeCount() const { return _roomNoticeCount; }
    int32_t getRoomProgress() const { return RealUpperBattleIndex; }
    int32_t getRoomLowerProgress() const { return LowerBattleIndex; }
    int32_t GetUIUpperIndex() const { return _uiUpperIndex; }
    int32_t GetUILowerIndex() const { return _uiLowerIndex; }
    int32_t ReqIndex() const { return _reqIndex; }
    ERoomStatus getNowRoomStatus() const { return _roomBattleStatus; }
    const std::vector<int32_t>& getPlayerSequence() const { return nowRoomPlayerIds; }
    // The members as the last room notice listed them (empty entries included).
    int memberCount() const;
    const PveMember* member(int index) const;
    int getNowRoomPlayerCount() const;
    const PveMember* getPlayerById(int32_t roleId) const;
    const PveMember* getCaptainInfo() const;
    // The member's place in the fight order counting filled entries; 1 when absent.
    int getPlayerSquenceNumById(int32_t roleId) const;
    size_t reportQueueSize() const { return _reportQueue.size(); }
    // The mission count of the definitions.
    static int32_t missionCount();

    // ---- the server's messages ----
    void SetNowRoomInfo(const std::shared_ptr<module_bitch::PBMsgBitchRoomInfoRes>& info);
    void setMyProgress(const module_bitch::PBMsgBitchRequestProgressRes* reply);
    void SetEnterBattleRes(const module_bitch::PBMsgBitchEnterBattleRes& reply);
    void UpdatePlayersStatus(const std::vector<std::pair<int32_t, int32_t>>& statuses);
    void UpdateNowPlayerSequence(const std::vector<int32_t>& roleIds);

    // ---- the client's own changes ----
    // Keeps the ids above 0 in order and sends them as the fight order.
    void SetNowRoomPlayerIds(const std::vector<int32_t>& ids);
    void SetFightStatus(ERoomStatus status);
    void CheckActiveIsClose() const;
    // Sends the start of a fight with its time-out ladder: a notice and an automatic resend
    // after 5 s and 10 s, then an alert that offers one more. One start is pending per room
    // version (a second call for the same version is ignored); nothing is sent, counted or
    // armed while a replay chain runs.
    void PveStartFightReq(int32_t upIndex, int32_t lowIndex, int32_t roomVersion);
    bool startPending() const { return _startPending; }

    // ---- steps of the algorithms, public for the screens and tests ----
    void SetRoomProgress(const module_bitch::PBMsgBitchRoomInfoRes& info);
    void SetRoomProgress(int32_t upper, int32_t lower);
    void SetRoomProgress(int32_t index);
    void SendMsgToUpdateMap(int32_t progress = 0) const;
    void UpdateRoomInfo() const;
    void SetUIIndex(int32_t upper, int32_t lower, int32_t fightResult);
    void SetReportQueue(const module_bitch::PBMsgBitchEnterBattleRes& reply);
    void CheckFightReport(const module_bitch::PBMsgBitchEnterBattleRes& reply) const;
    // The end route of a team replay: the next queued report, or the chain's end.
    void onReplayEnd(bool isWin, std::shared_ptr<core::Bundle> bundle);

    // What logout drops: the room and the progress, back to their first values.
    void clearRoom();

private:
    PvePlayerData() = default;
    void sendStart(int32_t upIndex, int32_t lowIndex, int32_t roomVersion);
    void onStartTimeout();

    int32_t _myProgress = 0;
    int32_t _myRealProgress = 1;
    int32_t _roomId = 0;
    int32_t _captainId = 0;
    int32_t _roomVersion = -1;
    int32_t _roomNoticeCount = 0;
    int32_t _uiUpperIndex = 1;
    int32_t _uiLowerIndex = 1;
    int32_t _reqIndex = 0;
    ERoomStatus _roomBattleStatus = E_ROOM_STATUS_CAN_JOIN;
    std::shared_ptr<module_bitch::PBMsgBitchRoomInfoRes> nowRoomPlayer;
    std::vector<int32_t> nowRoomPlayerIds;
    std::deque<std::shared_ptr<const module_fight::PBFightEndReport>> _reportQueue;
    bool _startPending = false;
    int32_t _pendingVersion = 0;
    engine::Subscription _startTimeout;
};

// The event's requests, sent without awaiting a reply.
namespace pve_request {
void CreateRoomReq();
void JoinRoomReq(int32_t roomId);
void LeaveRoomReq();
void KickPlayerReq(int32_t playerId);
void UpdateMyRoomInfoReq(int32_t roomId);
void AllRoomsInfoReq(ERequestType reqType);
void NowMyProgressReq();
void TeamFightSequenceReq(const std::vector<int32_t>& roleIds);
void PlayerStatusChangeReq(EPrepareStatus status);
void PveStartFightReq(int32_t upIndex, int32_t lowIndex, int32_t roomVersion);
void ReportDisplayEndReq();
}  // namespace pve_request

class PveReceive {
public:
    void OnRoomKickRes(protocol::MessageId, std::shared_ptr<module_bitch::PBMsgBitchRoomKickRes>);
    void OnCreateRoomRes(protocol::MessageId,
                         std::shared_ptr<module_bitch::PBMsgBitchRoomInfoRes>);
    void AllRoomsInfoRes(protocol::MessageId,
                         std::shared_ptr<module_bitch::PBMsgBitchRoomRequestListRes>);
    void NowMyProgressRes(protocol::MessageId,
                          std::shared_ptr<module_bitch::PBMsgBitchRequestProgressRes>);
    void TeamFightSequenceRes(protocol::MessageId,
                              std::shared_ptr<module_bitch::PBMsgBitchBattleSequenceRes>);
    void PlayerStatusChangeRes(protocol::MessageId,
                               std::shared_ptr<module_bitch::PBMsgBitchMemberPrepareStatusRes>);
    void PveStartFightRes(protocol::MessageId,
                          std::shared_ptr<module_bitch::PBMsgBitchEnterBattleRes>);
};

// Registers the seven handlers beside the campaign's, the room's logout clearing and the end
// route of the team replays.
void installPveHandlers();

}  // namespace features::campaign
