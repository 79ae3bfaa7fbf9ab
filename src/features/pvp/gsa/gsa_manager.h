// The cross-server single arena's client core: the cache of what the server sent (stage stats,
// the sign-up reply, the knockout groups, the last score fight), the requests and the reply
// handlers of the arena's module, the stage timer that asks again when a status ends, the
// replays and what their end shows, and the shared helpers of the arena's screens.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/subscription.h"
#include "protocol/message_id.h"
#include "protocol/pb_gsa.pb.h"

namespace engine {
class GameObject;
}
namespace module_core {
class PBActiveOpen;
}

namespace features::pvp {

inline constexpr const char* kGsaSignUpPanel = "panels/global_single_arena/GSASignUpPanel";
inline constexpr const char* kGsaScorePanel = "panels/global_single_arena/GSAScorePanel";
inline constexpr const char* kGsaTop32Panel = "panels/global_single_arena/GSATop32Panel";
inline constexpr const char* kGsaTop8Panel = "panels/global_single_arena/GSATop8Panel";
inline constexpr const char* kGsaFightPopup = "panels/global_single_arena/GSAFightPopup";
inline constexpr const char* kGsaResultPopup = "panels/global_single_arena/GSAResultPopup";
inline constexpr const char* kGsaHeroListPopup = "panels/global_single_arena/GSAHeroListPopup";
// Every screen of the arena lies under this folder.
inline constexpr const char* kGsaScreenFolder = "panels/global_single_arena/";

// The arena's requests; none waits for a reply in the send queue.
struct GSARequest {
    static void StatusReq();
    static void SignUpInfoReq();
    static void SignUpReq();
    static void RefreshOppoReq();
    static void BuyFightTimesReq(int value);
    static void FightOppoReq(int roleId);
    static void MatchGroupReq(pb_gsa::EGSAStage stage);
    static void GroupInfoReq(pb_gsa::EGSAStage stage, pb_gsa::EGSAFightType fightType, int groupIndex);
    static void GSAConfirmConfirmSquareReq();
    static void ReportReq(pb_gsa::EGSAStage stage, pb_gsa::EGSAFightType fightType, int groupIndex);
    static void LookHeroListReq(int roleId);
};

class GSAManager : public core::Singleton<GSAManager> {
public:
    static constexpr int GROUP_OTHERS = 0;
    static constexpr int GROUP_DEFENDER = 1;
    static constexpr int GROUP_ATTCKER = 2;  // spelled as the rest of the arena names it
    static constexpr const char* clockKey = "GSA_Time_Param";

    pb_gsa::EGSAStage Stage = pb_gsa::E_STAGE_NONE;
    pb_gsa::EGSAStage SelfStage = pb_gsa::E_STAGE_NONE;
    int FightTimes = 0;
    int OwnScore = 0;
    int WinTimes = 0;
    // The groups of Stage's current knockout phase, in the server's order (the bracket places
    // them by position; screens that want another order sort a copy).
    std::vector<pb_gsa::PBMatchGroupInfo> GroupList;
    bool hasGroupList = false;

    // ---- the sign-up reply ----
    const std::shared_ptr<const pb_gsa::PBMsgS2CSignUpInfoRes>& signUpInfo() const { return m_SignUpInfo; }
    // Stores the reply and routes to the score or the sign-up screen.
    void SignUpInfo(std::shared_ptr<const pb_gsa::PBMsgS2CSignUpInfoRes> res);
    const std::shared_ptr<pb_gsa::PBMsgS2CFightOppoRes>& FightOppoRes() const { return m_fightOppoRes; }

    // ---- derived from the stage stats ----
    pb_gsa::EGSAStatus Status() const;
    std::int64_t TargetTime() const;  // Unix seconds; -1 without stats for Stage
    pb_gsa::EGSAFightType GetFitghtType(pb_gsa::EGSAStage stage) const;  // spelled as called
    pb_gsa::EGSAFightType FightType() const { return GetFitghtType(Stage); }

    const pb_gsa::PBRoleInfo* ScoreRoleInfo() const;
    pb_gsa::PBOppoData* GetOppoData(int roleId);
    const pb_gsa::PBMatchGroupInfo* GetMatchGroupInfo(int groupIndex) const;

    void SetStatDict(const pb_gsa::PBCGSAStat* stat);
    void RegisterTimer();
    void TimeOut();
    void RefreshDataByStatus();

    void MatchGroupReq(pb_gsa::EGSAStage stage);
    void SetMatchGroup(const std::shared_ptr<const pb_gsa::PBMsgS2CMatchGroupRes>& res);
    void GetSingleMatchGroupInfo(int groupIndex);
    void OnSingleMatchGroupInfo(const std::shared_ptr<const pb_gsa::PBMsgS2CGroupInfoRes>& res);
    int ViewMatchGroup(pb_gsa::EGSAFightType fightType, int groupIndex);
    void C2SReportReq(pb_gsa::EGSAFightType fightType, int groupIndex);
    void SetFightReport(const std::shared_ptr<const pb_gsa::PBMsgS2CReportRes>& res);
    void StartFight(const module_fight::PBFightEndReport& report);
    // -99 before the top 8, -98 without three start times, 0 for a past phase, -1 while the
    // current phase fights, else the phase's start time in Unix seconds.
    std::int64_t GetTop8StartTime(pb_gsa::EGSAFightType fightType) const;

    void SetFightOppo(const std::shared_ptr<const pb_gsa::PBMsgS2CFightOppoRes>& res);
    void ScoreFightWin(int roleId);
    void SetBuyFightTimesRes(const std::shared_ptr<const pb_gsa::PBMsgS2CBuyFightTimesRes>& res);

    void ShowRoleSimpleInfo(const module_define::PBRoleDisplay* role,
                            const module_hero::PBHeroSimpleInfoList* heros);
    void ShowScoreRoleSimpleInfo(int roleId);
    void ShowGroupRoleSimpleInfo(int groupIndex, bool isAtk);
    void SetLookHeroList(const std::shared_ptr<const pb_gsa::PBMsgS2CLookHeroListRes>& res);

    void GSAFightEnd();
    // The rank-list type the rank button asks for.
    int rankTypeFor() const;
    void EnterGSARank();
    void ReturnToGSA();
    // Removes the stage timer and drops the instance.
    static void Clear();

    // The screens of the arena tell the manager when they go: the stage timer goes with the
    // last of them, so it never pulls a player who left back into the arena.
    void ScreenClosed(const std::string& path);
    // Whether any screen of the arena (scene panel or popup) is open, `except` not counted.
    static bool anyScreenOpen(const std::string& except = {});
    // Whether a sign-up info request is on its way (its reply may change the scene panel).
    bool signUpPending() const { return m_signUpPending; }
    void markSignUpSent();

    int lastFightIndex() const { return m_lastFightIndex; }
    const std::vector<std::int64_t>& fightTimes() const { return m_FightTimes; }
    const std::map<pb_gsa::EGSAStage, pb_gsa::PBCStageStat>& statDict() const { return m_StatDict; }

private:
    friend class core::Singleton<GSAManager>;
    GSAManager();
    bool mayChangeScreen() const;

    std::vector<std::int64_t> m_FightTimes;
    std::map<pb_gsa::EGSAStage, pb_gsa::PBCStageStat> m_StatDict;
    std::set<std::string> m_MatchPaths;
    std::shared_ptr<const pb_gsa::PBMsgS2CSignUpInfoRes> m_SignUpInfo;
    std::shared_ptr<pb_gsa::PBMsgS2CSignUpInfoRes> m_signUpMutable;  // the same reply, for ScoreFightWin
    std::shared_ptr<pb_gsa::PBMsgS2CFightOppoRes> m_fightOppoRes;
    int m_lastFightIndex = -1;
    bool m_signUpPending = false;
    engine::Subscriptions m_subs;
};

// The player's place in a knockout group.
struct GSAExtension {
    static int self_status(const pb_gsa::PBMatchGroupInfo* info);
    static bool is_confirm_square(const pb_gsa::PBMatchGroupInfo* info);
};

// What every screen of the arena shares: the entry, titles, stage sprites and side buttons.
struct GSAUICommon {
    static void EnterGsa();
    static std::string GetTitleText();
    static std::string GetStageSpriteName();
    static std::string GetSelfStageSpriteName();
    static std::string GetSelfStageWord();
    // The stage card background of a stage; empty for any other stage.
    static std::string GetStageFrameName(pb_gsa::EGSAStage stage);
    static std::string GetStageIconName(pb_gsa::EGSAStage stage);
    static void OnGSAReturn();
    static void OnGSAShowRank(engine::GameObject*);
    static void OnGSAShowRule(engine::GameObject*);
};

// The reply handlers, each passing its reply to the manager.
struct GSAReceive {
    static void OnStatusRes(protocol::MessageId, std::shared_ptr<pb_gsa::PBMsgS2CStatusRes>);
    static void OnSignUpInfoRes(protocol::MessageId, std::shared_ptr<pb_gsa::PBMsgS2CSignUpInfoRes>);
    static void OnBuyFightTimesRes(protocol::MessageId,
                                   std::shared_ptr<pb_gsa::PBMsgS2CBuyFightTimesRes>);
    static void OnFightOppoRes(protocol::MessageId, std::shared_ptr<pb_gsa::PBMsgS2CFightOppoRes>);
    static void OnMatchGroupRes(protocol::MessageId, std::shared_ptr<pb_gsa::PBMsgS2CMatchGroupRes>);
    static void OnGroupInfoRes(protocol::MessageId, std::shared_ptr<pb_gsa::PBMsgS2CGroupInfoRes>);
    static void OnReportRes(protocol::MessageId, std::shared_ptr<pb_gsa::PBMsgS2CReportRes>);
    static void OnLookHeroListRes(protocol::MessageId,
                                  std::shared_ptr<pb_gsa::PBMsgS2CLookHeroListRes>);
};

// Registers the arena's replies under the PvP owner (RegisterGlobalSingleArena).
void installGsaHandlers();
// The battle end of GSAFight replays: the result popup.
void installGsaEndRoute();

}  // namespace features::pvp
