// The tower's state: the player's progress record as last received (replaced whole) and every
// chapter's vein by id, with the local messages that tell the tower screens of changes; and the
// tower's reply handlers, which apply the server's records here and start the tower battles.
#pragma once

#include <map>
#include <memory>

#include "core/bundle.h"
#include "engine/subscription.h"
#include "protocol/message_id.h"

namespace net {
class NetManager;
}

namespace module_tower {
class PBCSelfTowerInfo;
class PBCVein;
class PBCVeinList;
class PBMsgTowerInfoRes;
class PBMsgTowerVeinListRes;
class PBMsgTowerEnterBattleRes;
class PBMsgTowerPassBattleRes;
class PBMsgTowerStageBoxInfoRes;
class PBMsgTowerOpenStageBoxRes;
class PBMsgTowerSDStageRes;
class PBMsgTowerSDChapterRes;
class PBMsgTowerOccupyRes;
class PBMsgTowerLoseVeinNotify;
class PBMsgTowerVeinInfoRes;
class PBMsgTowerFirstPassBoxInfoRes;
}  // namespace module_tower

namespace features::challenges {

class ActiveTowerManager {
public:
    static constexpr int kActiveTower = 59;  // ACTIVE_TOWER
    static constexpr int kBattleTypeTower = 5;  // the result screens' tower kind
    static constexpr const char* kBroadcastHold = "Tower";
    static constexpr const char* kBoxPopup = "panels/activeBattle/ActiveTemplateTowerBoxPopup";
    static constexpr const char* kVeinPopup = "panels/activeBattle/ActiveTemplateTowerVeinPopup";
    static constexpr const char* kVeinResultPopup =
        "panels/activeBattle/ActiveTemplateTowerResultPopup";

    using VeinMap = std::map<int32_t, module_tower::PBCVein>;
    static ActiveTowerManager& Instance();
    static void clearInstance();
    ActiveTowerManager();
    ~ActiveTowerManager();

    bool Init = false;
    // The record and the vein map, null or absent before the server sent them (logged once the
    // manager is initialised).
    const module_tower::PBCSelfTowerInfo* TowerSelfInfo() const;
    const VeinMap* VeinInfo() const;

    void GetTowerInfo();
    void SetTowerInfo(const module_tower::PBMsgTowerInfoRes* res);
    void SetSelfInfo(const module_tower::PBCSelfTowerInfo* info, bool post);
    void SetVeinInfos(const module_tower::PBCVeinList* list, bool post);
    void SetVeinInfo(const module_tower::PBCVein* vein, bool post);
    const module_tower::PBCVein* GetVeinInfoById(int32_t veinId) const;
    // ACTIVE_DATA_REFRESH naming the tower: asks again when the run moved past the chapter the
    // record knows.
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    // Back to the state before the first tower information (logout).
    void Clear();

    // The vein battle keeps the system banners quiet until a battle ends or the player logs out.
    void holdBanners();
    void releaseBanners();

private:
    std::unique_ptr<module_tower::PBCSelfTowerInfo> m_self;
    std::unique_ptr<VeinMap> m_veins;
    engine::Subscriptions m_activitySub;
    engine::Subscriptions m_holdSub;
};

// The tower's reply and notice handlers, named as the tower's message table names them.
class TowerReceive {
public:
    using Id = protocol::MessageId;
    template <typename T>
    using Ptr = std::shared_ptr<T>;
    static void TowerGetInfoRes(Id, Ptr<module_tower::PBMsgTowerInfoRes> res);
    static void TowerGetVeinListRes(Id, Ptr<module_tower::PBMsgTowerVeinListRes> res);
    static void TowerBeginStageFightRes(Id, Ptr<module_tower::PBMsgTowerEnterBattleRes> res);
    static void TowerStageFightFinishRes(Id, Ptr<module_tower::PBMsgTowerPassBattleRes> res);
    static void TowerGetBoxInfoRes(Id, Ptr<module_tower::PBMsgTowerStageBoxInfoRes> res);
    static void TowerGetBoxAwardRes(Id, Ptr<module_tower::PBMsgTowerOpenStageBoxRes> res);
    static void TowerSweepStageRes(Id, Ptr<module_tower::PBMsgTowerSDStageRes> res);
    static void TowerSweepChapterRes(Id, Ptr<module_tower::PBMsgTowerSDChapterRes> res);
    static void TowerVeinOccupyRes(Id, Ptr<module_tower::PBMsgTowerOccupyRes> res);
    static void TowerLoseVeinNotify(Id, Ptr<module_tower::PBMsgTowerLoseVeinNotify> res);
    static void TowerGetVeinDetailRes(Id, Ptr<module_tower::PBMsgTowerVeinInfoRes> res);
    static void TowerGetStageAwardInfoRes(Id, Ptr<module_tower::PBMsgTowerFirstPassBoxInfoRes> res);
};

void registerTowerHandlers(net::NetManager& manager);
// The tower battles' ends: a won stage reports its stage id, a vein battle releases the banners
// and shows its result.
void installTowerEndRoutes();

}  // namespace features::challenges
