// The campaign progress cache: the last stage and battle records the server sent, grouped by
// stage, in the order their ids were first stored (that order decides the pickers' last stage,
// the chapter map's neighbours and the unclaimed-award search). The cache keeps the records it
// is handed; a later record for an id replaces the earlier whole. Beside it, the first-clear
// drop notice waiting to be shown, and the campaign's part of the player state (the sweep price
// and the area status), all cleared at logout.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/ordered_map.h"
#include "core/singleton.h"
#include "features/campaign/campaign_types.h"
#include "features/base/layer_services.h"
#include "net/pending_request.h"

namespace module_battle {
class PBStageInfo;
class PBBattleInfo;
class PBStageBattleInfo;
class PBStarAwardList;
class PBStageBox;
class PBMsgBattleFirstDropNotify;
}  // namespace module_battle
namespace module_drop {
class PBConsume;
}

namespace features::campaign {

using StageInfoPtr = std::shared_ptr<module_battle::PBStageInfo>;
using BattleInfoPtr = std::shared_ptr<module_battle::PBBattleInfo>;
using StageBattleInfoPtr = std::shared_ptr<module_battle::PBStageBattleInfo>;

class PlayerFbData {
public:
    using BattleMap = core::InsertionOrderedMap<int32_t, BattleInfoPtr>;

    core::InsertionOrderedMap<int32_t, StageInfoPtr> stages;
    core::InsertionOrderedMap<int32_t, BattleMap> stageBattles;
    int32_t unGetAwardStageId = 0;

    void Clear();
    void setStages(const StageInfoPtr& info);
    void setStages(const std::vector<StageInfoPtr>& list);
    void setStageBattleInfo(const std::vector<StageBattleInfoPtr>& list);
    void setBattles(const std::vector<BattleInfoPtr>& list, int32_t stageId);
    void setBattles(const std::vector<BattleInfoPtr>& list);
    void setBattles(const BattleInfoPtr& info);
    StageInfoPtr getStageInfoByStageId(int32_t id) const;
    // A new record holding the stored stage and its stored battles in map order; none without
    // a battle map or a stage record.
    StageBattleInfoPtr getStageBattleInfo(int32_t stageId) const;
    BattleInfoPtr getBattleInfoByBattleId(int32_t id) const;
    // From the tables: Elite when the battle's stage row has stageType 2.
    BattleType getBattleTypeByBattleId(int32_t id) const;
    void setStageAwards(int32_t stageId, const module_battle::PBStarAwardList& awards);
    std::vector<StageInfoPtr> getStageInfoList(BattleType tp) const;
    std::map<int32_t, StageInfoPtr> getStageInfoDict(BattleType tp) const;
    void setStageBox(const module_battle::PBStageBox& box);

    // The first stage of the list with a claimable box or star award; -1 when none.
    static int32_t UnGetStageAwardId(const std::vector<StageInfoPtr>& list);
    // Recomputes unGetAwardStageId (normal stages before elite ones) and posts 7019 when found.
    void CheckUnGetStageAward();
};

// The first-clear drop notice of the music-score module, kept until it can be shown.
class BattlwFirstDropData {  // the name other code uses
public:
    std::shared_ptr<module_battle::PBMsgBattleFirstDropNotify> m_Notify;
    int32_t m_UnlockLevel = -1;

    void SetData(std::shared_ptr<module_battle::PBMsgBattleFirstDropNotify> notice);
    void ShowQinpuUnlock();
    int32_t UnlockLevel();
    bool QinpuUnlockValid() const;
};

struct AreaStatus {
    int32_t status = 0;
    int32_t isNew = 0;
};

// The guards that the replies release: the battle entry (start and "again"), the sweep, the
// elite purchase, the star chests and the stage boxes. Each also opens on any server error and
// after kGuardTimeout seconds, so a lost reply never locks its button for good.
struct CampaignGuards {
    static constexpr double kGuardTimeout = 10.0;

    net::PendingRequest enterBattle{{}, kGuardTimeout, "enter battle"};
    net::PendingRequest sweep{{}, kGuardTimeout, "sweep"};
    net::PendingRequest eliteBuy{{}, kGuardTimeout, "elite attempts purchase"};
    net::PendingRequest starAward{{}, kGuardTimeout, "star chest"};
    net::PendingRequest gateBox{{}, kGuardTimeout, "stage box"};
};

// What the player state keeps of the campaign; one per login, cleared by the logout hook.
class CampaignState : public core::Singleton<CampaignState> {
public:
    PlayerFbData playerFbData;
    BattlwFirstDropData battleFirstDropData;
    // The price of one sweep without tickets (first entry used).
    std::shared_ptr<module_drop::PBConsume> sweepCost;
    std::map<int32_t, AreaStatus> areaStatus;
    // The battle the chapter map focuses.
    int32_t focusBattleID = 0;
    CampaignGuards guards;
};

inline PlayerFbData& playerFbData() {
    return CampaignState::Instance().playerFbData;
}

}  // namespace features::campaign
