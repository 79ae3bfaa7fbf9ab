// The campaign's requests and the handlers of its replies and notices. The builders fill one
// message each and hand it to the network client; the handlers decode, update the progress
// cache first, then post the local messages, then open any screen. installCampaignHandlers()
// registers the handlers for the next network manager built (the first registration of an id
// wins).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/campaign/campaign_types.h"
#include "protocol/message_id.h"

namespace module_battle {
class PBMsgWorldInfo;
class PBMsgAreaInfo;
class PBMsgBattleInfo;
class PBMsgPassBattleDrop;
class PBMsgBattlePassInfoNotify;
class PBMsgBattleInfoRes;
class PBMsgGetAreaStarAwardRes;
class PBMsgBattleSDRes;
class PBMsgStagesInfoRes;
class PBMsgJYBattleResetInfoRes;
class PBMsgJYBattleResetRes;
class PBMsgOpenStageBoxRes;
class PBMsgBattleFirstDropNotify;
class PBMsgGetWorldAreaMapRes;
class PBStageBattleInfo;
}  // namespace module_battle

namespace features::campaign {

// The request builders (named as the screens call them). Each returns what the network client
// answered (true when the frame was written at once).
namespace campaign_request {
bool GetAreaInfo(int32_t areaId);
// One cached id asked for a popup sends nothing and opens the picker or the chapter map.
bool GetStagesInfo(const std::vector<int32_t>& stageIds, bool isPopup);
bool GetBattlesInfo(const std::vector<int32_t>& battleIds, bool isPopup);
bool EnterBattle(int32_t battleId);
// Sends the verification record of the battle the battle logic computed last.
bool PassBattle(int32_t ret, int32_t stars, bool isWin);
bool SweepBattle(int32_t battleId, int32_t times);
bool GetStageStarAward(int32_t stageId, int32_t stars);
bool GetGateBoxAward(int32_t boxId);
bool GetEliteTimeCostInfo(int32_t eliteId);
bool BuyEliteTime(int32_t eliteId);
bool onReqBattleStatus(const std::vector<int32_t>& ids);
}  // namespace campaign_request


class CampaignReceive {
public:
    void OnReceiveWorldInfo(protocol::MessageId, std::shared_ptr<module_battle::PBMsgWorldInfo>);
    void OnEnterArea(protocol::MessageId, std::shared_ptr<module_battle::PBMsgAreaInfo>);
    void OnEnterBattle(protocol::MessageId, std::shared_ptr<module_battle::PBMsgBattleInfo>);
    void OnBattleDrop(protocol::MessageId, std::shared_ptr<module_battle::PBMsgPassBattleDrop>);
    void onBattlePassNofity(protocol::MessageId,
                            std::shared_ptr<module_battle::PBMsgBattlePassInfoNotify>);
    void OnHandleBattles(protocol::MessageId, std::shared_ptr<module_battle::PBMsgBattleInfoRes>);
    void OnGetAreaStarAward(protocol::MessageId,
                            std::shared_ptr<module_battle::PBMsgGetAreaStarAwardRes>);
    void OnSweepDone(protocol::MessageId, std::shared_ptr<module_battle::PBMsgBattleSDRes>);
    void OnHandleStages(protocol::MessageId, std::shared_ptr<module_battle::PBMsgStagesInfoRes>);
    void OnOpenFbBuyPopup(protocol::MessageId,
                          std::shared_ptr<module_battle::PBMsgJYBattleResetInfoRes>);
    void OnFbNumBuyRes(protocol::MessageId, std::shared_ptr<module_battle::PBMsgJYBattleResetRes>);
    void OnGetGateBox(protocol::MessageId, std::shared_ptr<module_battle::PBMsgOpenStageBoxRes>);
    void OnBattleFirstDropNotify(protocol::MessageId,
                                 std::shared_ptr<module_battle::PBMsgBattleFirstDropNotify>);
    // Bound to no server id; kept for a later binding.
    void OnGetWorldAreaMapRes(protocol::MessageId,
                              std::shared_ptr<module_battle::PBMsgGetWorldAreaMapRes>);
};

// Registers the thirteen handlers (net::ReplyOwner::Campaign) and the logout clearing of the
// campaign state.
void installCampaignHandlers();

// Opens a stage: the picker panel when the pond is not loaded, else the chapter map popup.
void openStage(int32_t stageId, const std::shared_ptr<module_battle::PBStageBattleInfo>& data,
               bool withBattleType, int32_t battleType);

}  // namespace features::campaign
