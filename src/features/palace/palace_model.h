// The palace model: the player's own palaces (the host) and those of the one player or
// non-player opponent being visited (the target) as the server last described them, the host's
// plunder cooldown, operation log and prices, and the holds on screen refreshes and broadcasts
// while a palace battle plays. Reply handlers write it; the palace screens read it and call its
// sends. Member names keep the game's own prefixes (m_ plus a type letter, CB_ for a reply
// applied, Give for an interaction sent), spellings included.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/msg_manager.h"
#include "core/singleton.h"
#include "engine/subscription.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_palace.pb.h"

namespace module_fight {
class PBFightEndReport;
}

namespace features::palace {

using module_palace::EPalaceTargetType;

enum E_PALACE_STATE {
    e_none = 0,
    e_Locked = 1,
    e_CouldBeOpen = 2,
    e_Opened = 3,
    e_InProduce = 4,
    e_ProduceCmp = 5,
};

// What the server says of one palace, and what the client derives from it.
struct C_IdentityAndProduceInfoOfPalace {
    bool m_bCouldBeOpen = false;
    bool m_bOpened = false;
    int m_iPalaceID = 0;
    std::string m_sPalaceName;
    int m_iHaremID = 0;
    int m_iTotalXinjiStoneNum = 0;
    int m_iProduceMaxNum = 0;
    std::shared_ptr<const module_drop::PBDropList> m_iProduceAward;
    bool m_bInProduceProcess = false;
    std::int64_t m_lProduceStartTime = 0;
    int m_iCurrProduceTimeLength = 0;
    std::string m_sProduceTimeLengthFormat;
    int m_iCurrProducePeriodNum = 0;
    int m_iCurrentProducedXinjiValue = 0;
    int m_iCurrStarNum = 0;
    int m_iCurrBenStolenTimes = 0;
    int m_iCurrCouldBeenRobXinjiValue = 0;
    int m_iCurrBeenStolenXinjiValue = 0;
    std::shared_ptr<const module_drop::PBDropList> m_goldPalaceDrop;
    E_PALACE_STATE m_ePalaceState = e_Locked;
};

// What the player did to a palace of the target.
struct C_PSPalaceInteractionWithMe {
    bool m_bIfBlessedByMe = false;
    int m_bCursedId = 0;  // an id despite its prefix: the curse method laid, 0 none
    bool m_bIfRobedByMe = false;
};

// A chat share link to a palace owner's palaces.
struct PalaceLinkData {
    PalaceLinkData(std::int64_t linkGuid, std::int64_t linkId, int ownerId)
        : LinkGuid(linkGuid), LinkId(linkId), OwnerId(ownerId) {}
    std::int64_t LinkGuid = 0;
    std::int64_t LinkId = 0;
    int OwnerId = 0;
};

class CPalace {
public:
    static constexpr int m_iMaxXinjiCreatePeriodNum = 5;

    bool m_bUseShield = false;
    std::shared_ptr<std::vector<module_palace::PBPalaceOperaLog>> m_PalaceOperaLog;

    C_IdentityAndProduceInfoOfPalace& IdentityAndProduceInfo() { return m_IdentityAndProduceInfo; }
    const C_IdentityAndProduceInfoOfPalace& IdentityAndProduceInfo() const {
        return m_IdentityAndProduceInfo;
    }
    C_PSPalaceInteractionWithMe& PalaceIfTnteractedByme() { return m_PalaceIfTnteractedByme; }
    const C_PSPalaceInteractionWithMe& PalaceIfTnteractedByme() const {
        return m_PalaceIfTnteractedByme;
    }

    // ---- production computations, on the palace's own hero ----
    E_PALACE_STATE CalculatePalaceState();
    int GetPeriodNumFromConfigure(int TimeLengthSec) const;
    // Seconds left of the whole run after `delta` elapsed; 0 once past or without a record.
    int RegetDeltaTime(int delta) const;
    static std::string GetTimeFormatFromSec(int DeltaSec);
    int GetProduceTimeLengthFromConfigure() const;
    int GetPeriodExternHarvest(int PeriodIndex) const;

    // The per-frame production clock; asks for the palace again (15172 for roleId) when a
    // period has completed. True when it asked.
    bool UpdateProduceTime(int roleId);
    // Refreshes after the player's own action: shows the time left, keeps id, hero and opened.
    void FlushCurrPalaceInfo(const module_palace::PBPalace& DataSource);
    void GetPalaceInfo(int roleId) const;
    static void SeedXinjiStone(int iPalaceID, bool bUseShield);
    static void HavestXinjiValue(int iPalaceID);
    static void SpeedUpHavest(int iPalaceID);
    void OnSeedXinjiStoneResp(const module_palace::PBMsgBeginProduceRes& res);
    void OnHavestXinjiValueResp(const module_palace::PBMsgImmediatelyObtainRes& res);
    void OnSpeedUpHavestResp(const module_palace::PBMsgImmediatelyFinishRes& res);
    // The gained-items popup for a present drop list.
    static void ShowDropAward(const module_drop::PBDropList* droplist);
    void CB_AddShieldResp(const module_palace::PBMsgPalaceAvoidWarRes&) {}
    void Clear();

private:
    friend class C_PSPlayer;
    // The applied record's production fields (shared by the two refresh forms).
    void applyProduction(const module_palace::PBPalace& p, int heroForPeriods);

    C_IdentityAndProduceInfoOfPalace m_IdentityAndProduceInfo;
    C_PSPalaceInteractionWithMe m_PalaceIfTnteractedByme;
};

struct C_PSPlayerInfo {
    std::shared_ptr<const module_define::PBRoleDisplay> m_RoleDisplay;
    module_palace::ETargetType m_TargetType = module_palace::E_TARGET_TYPE_PLAYER;
    std::int64_t m_iPlayerBattlePowerValue = 0;
    int m_iPlayerLevel = 0;
    std::string m_GuilaName;
    int m_iRobTimer = 0;
    bool m_iRobOverFlow = false;
    int m_iBlessGain = 0;
    int m_iCurseGain = 0;
    int m_iPlunderedGain = 0;
    std::shared_ptr<const module_define::PBRoleDisplay> _display;
};

class C_PSPlayer {
public:
    C_PSPlayerInfo& PlayerInfo() { return m_PlayerInfo; }
    const C_PSPlayerInfo& PlayerInfo() const { return m_PlayerInfo; }
    std::map<int, CPalace>& DTotalPalaces() { return m_dTotalPalaces; }
    const std::map<int, CPalace>& DTotalPalaces() const { return m_dTotalPalaces; }

    CPalace* GetPalaceAccordingPalaceID(int iPalaceID);
    // Applies one palace record (made on first sight); shows the elapsed time.
    CPalace& FlushPalaceBaseInfo(const module_palace::PBPalace& DataSource);
    // The same, then PALACE_INNER_FLUSH_DATA unless refreshes are held.
    void CB_FlushPalace(const module_palace::PBPalace& PalaceInfo);

    static std::string GetTimeFormatFromSec(int DeltaSec) { return CPalace::GetTimeFormatFromSec(DeltaSec); }
    static int GetPeriodNumFromConfigure(int TimeLengthSec, int iHaremID);

protected:
    C_PSPlayerInfo m_PlayerInfo;
    std::map<int, CPalace> m_dTotalPalaces;
};

class C_PSHost : public C_PSPlayer {
public:
    std::shared_ptr<module_palace::PBMsgOperaInfoRes> PlayerLog;
    std::shared_ptr<const module_props::PBPropsInfo> BlessConsume;
    std::shared_ptr<const module_props::PBPropsInfo> AvoidConsume;
    std::shared_ptr<const module_props::PBPropsInfo> SearchConsume;

    void CB_ReceivedPlayerInfo(const module_palace::PBMsgEnterPalaceRes& PlayerInfo);
    void RefreshPlayerPlunderCd(int cd, bool overFlow, bool refresh);
    void GetLogListFromNet(const module_palace::PBMsgOperaInfoRes& res);
    void GetLogListFromNet(const module_palace::PBMsgBeOperaNotify& notify);
    void CB_RequireWhichHaremToAssignResp(
        const module_palace::PBMsgAssignPalaceHeroListRes& AssignPalaceHeramRlt);
    static void OpenOnePalace(int iPalaceID, int iHeroID);
    static void RequireWhichHaremCouldBeAssign(int iPalaceID);
};

class C_PSTarget : public C_PSPlayer {
public:
    int NaughtyId = 0;

    // Interactions with the target (sent only while its role display is known); false when
    // nothing was sent.
    bool GiveBless(int iPalaceID, EPalaceTargetType from);
    bool GiveCurse(int iPalaceID, EPalaceTargetType from, int naughtyId);
    bool GiveCursePlayer(EPalaceTargetType from, int naughtyId);
    bool GiveStruggle(int iPalaceID, EPalaceTargetType from);
    bool GivePlunderPlayer(EPalaceTargetType from);

    void CB_SendBlessRlt(const module_palace::PBMsgBlessRes& res);
    void CB_SendCurseRlt(const module_palace::PBMsgCurseRes& res);
    void CB_SendStruggleRlt(const module_palace::PBMsgPlunderRes& res);
    void CB_FillTargetPlayerInfo(const module_palace::PBMsgExploreRes& ExploreRlt,
                                 EPalaceTargetType from);
    static void StartPalaceFight(const module_fight::PBFightEndReport& report, bool isNpc,
                                 const module_drop::PBDropList* drop, bool isPlunderPlayer);
    static void ShowDropAward(const module_drop::PBDropList* droplist) {
        CPalace::ShowDropAward(droplist);
    }
    void ClearPalaceInfo();

    bool OnePalaceHasBeenBlessed() const;
    bool OnePalaceHasBeenCursed() const;
    bool OnePalaceHasBeenRobed() const;
    bool CheckInProduce() const;
    bool CheckRobNum() const;
    bool CheckAvoid() const;

    // The role id interactions go to, 0 while no target is known.
    int roleId() const;
};

class CPalaceStruggleManager : public core::Singleton<CPalaceStruggleManager>,
                               public core::IMsgHandler {
public:
    // The palace talk sounds.
    static constexpr int AUDIO_PALACE_SELF = 1001;
    static constexpr int AUDIO_PALACE_GOTARGET = 1002;
    static constexpr int AUDIO_PALACE_SEARCHNEXT = 1003;
    static constexpr int AUDIO_PALACE_STARTPRODUCE = 1004;
    static constexpr int AUDIO_PALACE_FINISHPRODUCE = 1005;
    static constexpr int AUDIO_PALACE_CLICKHAREM = 1006;
    static constexpr int AUDIO_PALACE_ZHAXIAOREN = 1007;
    static constexpr int AUDIO_PALACE_XIADU = 1008;
    static constexpr int AUDIO_PALACE_YIZHANGHONG = 1009;
    static constexpr int AUDIO_PALACE_ZHANGGU = 1010;
    static constexpr int AUDIO_PALACE_YELAIXIANG = 1011;
    static constexpr int AUDIO_PALACE_QINGAN = 1012;
    static constexpr int AUDIO_PALACE_WIN = 1013;
    static constexpr int AUDIO_PALACE_LOSE = 1014;

    // The broadcast keys held while a palace battle about the player plays.
    static constexpr int kHeldBroadcastKeys[] = {103, 107};

    bool C_DelayRefresh = false;
    bool C_DelayBroadcast = false;
    std::vector<std::string> m_BroadcastCache;

    CPalaceStruggleManager() = default;
    ~CPalaceStruggleManager() override = default;

    C_PSHost& HostPlayer();
    C_PSTarget& TargetPlayer();
    bool hasHost() const { return m_HostPlayer != nullptr; }

    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;
    std::string ToString() const override { return "CPalaceStruggleManager"; }

    // Holds refreshes and broadcasts about the player: a rob or forced plunder was sent.
    void holdForBattle();
    // Ends both holds and shows the held broadcasts in arrival order (the battle ended, the
    // server refused, or the held request timed out).
    void releaseHolds();
    // The held request's battle has begun: the holds now last until it ends.
    void battleStarted();
    // Seconds a hold waits for its battle to start.
    static double holdTimeout();
    // The broadcast lane asks before showing: true when the text was held instead.
    bool holdBroadcast(int key, int value3, const std::string& text);

private:
    std::unique_ptr<C_PSHost> m_HostPlayer;
    std::unique_ptr<C_PSTarget> m_TargetPlayer;
    // The server-error registration lives and dies with the manager.
    void listenForRefusals();
    bool m_listening = false;
    engine::Subscription m_errorSub;
    engine::Subscription m_holdTimer;
};

// The palace model's instance (short form).
inline CPalaceStruggleManager& palaceModel() { return CPalaceStruggleManager::Instance(); }

}  // namespace features::palace
