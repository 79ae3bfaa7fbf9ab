/*
 * Applies the server's palace replies to two cached sets of palaces, the player's own and the
 * visited opponent's, and sends the player's actions. A record goes through FlushPalaceBaseInfo or
 * FlushCurrPalaceInfo into applyProduction, which derives periods, stars and state from the
 * production start time and the hero's configured record; a local message then tells the screens
 * to read again. A rob takes another path: the holds go up before the request, the reply starts
 * the battle, and releaseHolds ends them. The hold flags are shared through the manager, and
 * CB_FlushPalace and CB_ReceivedPlayerInfo read them before posting a refresh.
 */
#include "features/palace/palace_model.h"

#include <algorithm>
#include <cstdio>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "engine/world.h"
#include "features/palace/palace_display.h"
#include "net/net_manager.h"
#include "features/palace/palace_fight.h"
#include "features/palace/palace_new_config.h"
#include "features/palace/palace_requests.h"
#include "platform/local_notification_manager.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::palace {

namespace {

using core::MsgID;

constexpr const char* kGainPropPopup = "panels/GainPropPopup";
constexpr const char* kAddHaremPopup = "panels/palace/PalaceAddHaremPopup";
constexpr const char* kPlayerPopup = "panels/palace/PalacePlayerPopup";

// The clock is in milliseconds while the production start times are in seconds, hence the
// division.
std::int64_t serverSeconds() { return core::TimeUtil::getUTCTimeNow() / 1000; }

// The hero's configured palace row, or null for hero 0 (no hero assigned), a table that is not
// there or a hero without a row. Callers must test the result.
std::shared_ptr<const db_configs::DBPalaceItem> palaceRecord(int heroId) {
    if (heroId == 0) return nullptr;
    auto table = config::ProtoManager::Instance().getProto<features::palace::PalaceNewConfig>();
    return table ? table->GetPalaceItem(heroId) : nullptr;
}

void post(int32_t id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// A price list counts by its first entry alone. The entry is copied, so it outlives the reply it
// came in; an empty list gives null.
std::shared_ptr<const module_props::PBPropsInfo> firstItem(const module_drop::PBConsume& list) {
    if (list.props_list_size() == 0) return nullptr;
    return std::make_shared<const module_props::PBPropsInfo>(list.props_list(0));
}

}  // namespace

// ---------------------------------------------------------------- CPalace

int C_PSPlayer::GetPeriodNumFromConfigure(int TimeLengthSec, int iHaremID) {
    // Production counts in whole periods, at most five. With a timeperiod of 3600, 9000 seconds
    // give 2 and 40000 seconds give 11, clamped to 5. The timeperiod test also keeps the division
    // below from dividing by zero.
    auto record = palaceRecord(iHaremID);
    if (!record || record->timeperiod() <= 0) return 0;
    // A server clock behind the start time would count backwards: no period has passed then.
    const int periods = TimeLengthSec / record->timeperiod();
    return std::clamp(periods, 0, CPalace::m_iMaxXinjiCreatePeriodNum);
}

int CPalace::GetPeriodNumFromConfigure(int TimeLengthSec) const {
    return C_PSPlayer::GetPeriodNumFromConfigure(TimeLengthSec, m_IdentityAndProduceInfo.m_iHaremID);
}

// The length of a full run of five periods: a timeperiod of 3600 gives 18000 seconds.
int CPalace::GetProduceTimeLengthFromConfigure() const {
    auto record = palaceRecord(m_IdentityAndProduceInfo.m_iHaremID);
    return record ? record->timeperiod() * m_iMaxXinjiCreatePeriodNum : 0;
}

int CPalace::RegetDeltaTime(int delta) const {
    const int total = GetProduceTimeLengthFromConfigure();
    // With a total of 18000, 5000 elapsed seconds leave 13000, and 20000 leave 0 instead of a
    // negative time.
    return delta > total ? 0 : total - delta;
}

std::string CPalace::GetTimeFormatFromSec(int DeltaSec) {
    // Zero gives an empty text, not "00:00:00"; a caller that wants zeros shown must supply them
    // itself. Otherwise 3725 gives "01:02:05", and hours do not wrap at a day: 90000 gives
    // "25:00:00".
    if (DeltaSec == 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", DeltaSec / 3600, (DeltaSec % 3600) / 60,
                  DeltaSec % 60);
    return text;
}

// The index is one-based, as it is a count of periods. Zero, a negative count or one above five
// earns nothing, so callers may pass a difference without checking it first.
int CPalace::GetPeriodExternHarvest(int PeriodIndex) const {
    auto record = palaceRecord(m_IdentityAndProduceInfo.m_iHaremID);
    if (!record) return 0;
    switch (PeriodIndex) {
        case 1: return record->externaward1();
        case 2: return record->externaward2();
        case 3: return record->externaward3();
        case 4: return record->externaward4();
        case 5: return record->externaward5();
        default: return 0;
    }
}

// The tests run from the earliest stage to the latest and the first that fits wins, so a locked
// palace stays locked whatever its production fields hold. The result is stored as well as
// returned; call this again after changing one of the fields it reads.
E_PALACE_STATE CPalace::CalculatePalaceState() {
    C_IdentityAndProduceInfoOfPalace& info = m_IdentityAndProduceInfo;
    if (!info.m_bCouldBeOpen) info.m_ePalaceState = e_Locked;
    else if (!info.m_bOpened) info.m_ePalaceState = e_CouldBeOpen;
    else if (!info.m_bInProduceProcess) info.m_ePalaceState = e_Opened;
    else if (info.m_iCurrProducePeriodNum > 4) info.m_ePalaceState = e_ProduceCmp;
    else info.m_ePalaceState = e_InProduce;
    return info.m_ePalaceState;
}

// Both refresh forms end here. m_iHaremID must be set before the call, because
// GetPeriodExternHarvest reads it from the palace, while the period count uses the hero passed in.
void CPalace::applyProduction(const module_palace::PBPalace& p, int heroForPeriods) {
    C_IdentityAndProduceInfoOfPalace& info = m_IdentityAndProduceInfo;
    info.m_iTotalXinjiStoneNum = p.left_produce_num();
    info.m_iProduceMaxNum = p.max_produce_num();
    info.m_iProduceAward = p.has_soul_award()
                               ? std::make_shared<const module_drop::PBDropList>(p.soul_award())
                               : nullptr;
    // A begin time of 0 stands for no production running; the elapsed time is then set to 0 rather
    // than counted from the epoch.
    info.m_bInProduceProcess = p.produce_begin_time() != 0;
    info.m_lProduceStartTime = p.produce_begin_time();
    info.m_iCurrProduceTimeLength =
        info.m_bInProduceProcess ? static_cast<int>(serverSeconds() - p.produce_begin_time()) : 0;
    // Each record replaces the whole log with a new vector, so entries appended since the last
    // record give way to the server's list.
    m_PalaceOperaLog = std::make_shared<std::vector<module_palace::PBPalaceOperaLog>>(
        p.opera_log().begin(), p.opera_log().end());
    m_bUseShield = p.avoid_war();
    info.m_iCurrProducePeriodNum =
        C_PSPlayer::GetPeriodNumFromConfigure(info.m_iCurrProduceTimeLength, heroForPeriods);
    info.m_iCurrentProducedXinjiValue = p.gain();
    // Each plunder takes one star from the completed periods, and the stars left choose the award
    // that can still be robbed. With 3 periods passed and 1 plunder, 2 stars remain and
    // externaward2 applies; with 3 plunders the value is 0.
    info.m_iCurrStarNum = info.m_iCurrProducePeriodNum - p.plundered_num();
    info.m_iCurrBenStolenTimes = p.plundered_num();
    info.m_iCurrCouldBeenRobXinjiValue = GetPeriodExternHarvest(info.m_iCurrStarNum);
    // Must follow the period count and the production flag set above, since the state is worked
    // out from them.
    CalculatePalaceState();
    m_PalaceIfTnteractedByme.m_bIfBlessedByMe = p.blessed();
    m_PalaceIfTnteractedByme.m_bCursedId = p.curse_debuff_id();
    m_PalaceIfTnteractedByme.m_bIfRobedByMe = p.plundered();
}

void CPalace::FlushCurrPalaceInfo(const module_palace::PBPalace& p) {
    C_IdentityAndProduceInfoOfPalace& info = m_IdentityAndProduceInfo;
    info.m_bCouldBeOpen = p.is_opened();
    // A record without a hero changes the flag above and nothing else; the production fields and
    // the state keep their earlier values.
    if (p.hero_id() == 0) return;
    if (auto record = palaceRecord(p.hero_id())) info.m_sPalaceName = record->palacename();
    info.m_goldPalaceDrop = p.has_gold_battle_drop()
                                ? std::make_shared<const module_drop::PBDropList>(p.gold_battle_drop())
                                : nullptr;
    applyProduction(p, info.m_iHaremID);
    // The text here counts down, unlike the one FlushPalaceBaseInfo writes. With a total of 18000
    // and 3600 seconds elapsed it reads "04:00:00".
    info.m_sProduceTimeLengthFormat =
        info.m_bInProduceProcess ? GetTimeFormatFromSec(RegetDeltaTime(info.m_iCurrProduceTimeLength))
                                 : std::string();
}

bool CPalace::UpdateProduceTime(int roleId) {
    C_IdentityAndProduceInfoOfPalace& info = m_IdentityAndProduceInfo;
    // The old count is kept for the comparison at the end. The new one is stored before the
    // request goes out, so a step from 2 to 3 asks once, and the next frame compares 3 with 3 and
    // stays quiet. m_ePalaceState is not recomputed here; it changes when a palace record is next
    // applied.
    const int before = info.m_iCurrProducePeriodNum;
    info.m_iCurrProduceTimeLength = static_cast<int>(serverSeconds() - info.m_lProduceStartTime);
    info.m_sProduceTimeLengthFormat =
        info.m_lProduceStartTime != 0
            ? GetTimeFormatFromSec(RegetDeltaTime(info.m_iCurrProduceTimeLength))
            : std::string();
    info.m_iCurrProducePeriodNum = GetPeriodNumFromConfigure(info.m_iCurrProduceTimeLength);
    if (info.m_iCurrProducePeriodNum <= before) return false;
    GetPalaceInfo(roleId);
    return true;
}

void CPalace::GetPalaceInfo(int roleId) const {
    PalaceGameRequest::GetOnePlaceInfo(roleId, m_IdentityAndProduceInfo.m_iPalaceID);
}

void CPalace::SeedXinjiStone(int iPalaceID, bool bUseShield) {
    PalaceGameRequest::SendStartProduceReq(iPalaceID, bUseShield);
}

void CPalace::HavestXinjiValue(int iPalaceID) {
    // The pending palace notification is dropped as soon as the request is made, without waiting
    // for the reply.
    platform::LocalNotificationManager::Instance().DeleteNotification(
        platform::LocalNotificationManager::kPalace);
    PalaceGameRequest::SendHarvestNowReq(iPalaceID);
}

void CPalace::SpeedUpHavest(int iPalaceID) {
    platform::LocalNotificationManager::Instance().DeleteNotification(
        platform::LocalNotificationManager::kPalace);
    PalaceGameRequest::SendSpeedUpHarvestReq(iPalaceID);
}

void CPalace::OnSeedXinjiStoneResp(const module_palace::PBMsgBeginProduceRes& res) {
    // The record is applied before the message goes out, because listeners read the model when
    // they get it. This reply posts without looking at the refresh hold.
    FlushCurrPalaceInfo(res.palace());
    playTalk(CPalaceStruggleManager::AUDIO_PALACE_STARTPRODUCE);
    post(MsgID::PALACE_INNER_FLUSH_DATA);
}

void CPalace::OnHavestXinjiValueResp(const module_palace::PBMsgImmediatelyObtainRes& res) {
    playTalk(CPalaceStruggleManager::AUDIO_PALACE_FINISHPRODUCE);
    FlushCurrPalaceInfo(res.palace());
    ShowDropAward(res.has_drop() ? &res.drop() : nullptr);
    post(MsgID::PALACE_INNER_FLUSH_DATA);
}

void CPalace::OnSpeedUpHavestResp(const module_palace::PBMsgImmediatelyFinishRes& res) {
    FlushCurrPalaceInfo(res.palace());
    ShowDropAward(res.has_drop() ? &res.drop() : nullptr);
    post(MsgID::PALACE_INNER_FLUSH_DATA);
}

// Null means the reply carried no drop, and no popup opens. The list is copied into the bundle
// because the caller's pointer goes into a reply that the popup may outlive.
void CPalace::ShowDropAward(const module_drop::PBDropList* droplist) {
    if (droplist == nullptr) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("props", std::make_shared<const module_drop::PBDropList>(*droplist));
    ui::PanelManager::Instance().ShowPopup(kGainPropPopup, bundle);
}

void CPalace::Clear() {
    // The gold battle drop is the one value that survives. It is set aside before the whole record
    // is reset and put back afterwards; id, hero and name return to their defaults and the state
    // to e_Locked.
    auto gold = m_IdentityAndProduceInfo.m_goldPalaceDrop;
    m_PalaceOperaLog.reset();
    m_bUseShield = false;
    m_PalaceIfTnteractedByme = {};
    m_IdentityAndProduceInfo = {};
    m_IdentityAndProduceInfo.m_goldPalaceDrop = std::move(gold);
}

// ---------------------------------------------------------------- C_PSPlayer

CPalace* C_PSPlayer::GetPalaceAccordingPalaceID(int iPalaceID) {
    // A lookup by find adds no entry for an unknown id, which operator[] would do. The returned
    // pointer stays valid while other palaces are added, as std::map does not move its elements.
    auto it = m_dTotalPalaces.find(iPalaceID);
    return it == m_dTotalPalaces.end() ? nullptr : &it->second;
}

CPalace& C_PSPlayer::FlushPalaceBaseInfo(const module_palace::PBPalace& p) {
    // An id seen for the first time creates its palace here, with default values that the lines
    // below fill in.
    CPalace& palace = m_dTotalPalaces[p.palace_id()];
    C_IdentityAndProduceInfoOfPalace& info = palace.IdentityAndProduceInfo();
    info.m_bCouldBeOpen = p.is_opened();
    info.m_goldPalaceDrop = p.has_gold_battle_drop()
                                ? std::make_shared<const module_drop::PBDropList>(p.gold_battle_drop())
                                : nullptr;
    // A palace counts as opened once a hero is assigned to it.
    info.m_bOpened = p.hero_id() != 0;
    // The state is set here for records without a hero, which return early below; for them it
    // comes out as e_Locked or e_CouldBeOpen. For the others applyProduction works it out again
    // from fresh production fields.
    palace.CalculatePalaceState();
    info.m_iPalaceID = p.palace_id();
    // Set ahead of applyProduction, which looks up the award through this hero.
    info.m_iHaremID = p.hero_id();
    if (p.hero_id() == 0) return palace;
    if (auto record = palaceRecord(p.hero_id())) info.m_sPalaceName = record->palacename();
    palace.applyProduction(p, p.hero_id());
    info.m_sProduceTimeLengthFormat = info.m_bInProduceProcess
                                          ? CPalace::GetTimeFormatFromSec(info.m_iCurrProduceTimeLength)
                                          : std::string("00:00:00");
    return palace;
}

void C_PSPlayer::CB_FlushPalace(const module_palace::PBPalace& PalaceInfo) {
    FlushPalaceBaseInfo(PalaceInfo);
    // Under a hold the record is still applied and just the message is left out. releaseHolds does
    // not send it later, so whoever ends the battle view has to refresh the screens.
    if (!palaceModel().C_DelayRefresh) post(MsgID::PALACE_INNER_FLUSH_DATA);
}

// ---------------------------------------------------------------- C_PSHost

void C_PSHost::CB_ReceivedPlayerInfo(const module_palace::PBMsgEnterPalaceRes& r) {
    m_PlayerInfo.m_iPlayerLevel = app::PlayerData::Instance().level;
    // Each price is taken when the server sent it; a missing one only leaves its action without
    // a price, the palaces are applied all the same.
    if (r.has_avoid_war_consume()) {
        // An empty list leaves the price from an earlier reply in place.
        if (auto item = firstItem(r.avoid_war_consume())) AvoidConsume = item;
    }
    if (r.has_bless_consume()) {
        if (auto item = firstItem(r.bless_consume())) BlessConsume = item;
    }
    if (r.has_explore_consume()) {
        if (auto item = firstItem(r.explore_consume())) SearchConsume = item;
    }
    // This tests the stored prices, not the reply, so a price kept from before is enough to avoid
    // the warning.
    if (!AvoidConsume || !BlessConsume || !SearchConsume)
        engine::Log::warning("palace information without every price; the unpriced actions stay off");
    const module_palace::PBPlayerPalaceInfo& info = r.palace_info();
    for (const module_palace::PBPalace& palace : info.palace_list()) FlushPalaceBaseInfo(palace);
    CPalaceStruggleManager& model = palaceModel();
    if (!model.C_DelayRefresh) post(MsgID::PALACE_INNER_FLUSH_DATA);
    if (info.has_plunder_buff_info()) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("plunderBuff", std::make_shared<const module_palace::PBPalacePlunderBuffInfo>(
                                            info.plunder_buff_info()));
        post(MsgID::PALACE_BUFF_INFO, bundle);
    }
    // The cooldown is stored even under a hold; the last argument suppresses just its message.
    RefreshPlayerPlunderCd(info.plunder_cd(), info.plunder_cd_overflow(), !model.C_DelayRefresh);
}

void C_PSHost::RefreshPlayerPlunderCd(int cd, bool overFlow, bool refresh) {
    // Stored one above the server's number: 0 becomes 1 and 30 becomes 31. Readers of m_iRobTimer
    // must reckon with the extra one.
    m_PlayerInfo.m_iRobTimer = cd + 1;
    m_PlayerInfo.m_iRobOverFlow = overFlow;
    if (refresh) post(MsgID::PALACE_REFRESH_PLUNDER_CD);
}

void C_PSHost::GetLogListFromNet(const module_palace::PBMsgOperaInfoRes& res) {
    PlayerLog = std::make_shared<module_palace::PBMsgOperaInfoRes>(res);
    post(MsgID::PALACE_LOG_RES);
}

void C_PSHost::GetLogListFromNet(const module_palace::PBMsgBeOperaNotify& notify) {
    // A notice can arrive before the log was ever requested, so an empty log is made for it to
    // join.
    if (!PlayerLog) PlayerLog = std::make_shared<module_palace::PBMsgOperaInfoRes>();
    const module_palace::PBPalaceOperaLog& entry = notify.opera_log();
    *PlayerLog->add_opera_log() = entry;
    CPalace* palace = GetPalaceAccordingPalaceID(entry.palace_id());
    // A successful plunder changes the palace's stars and gains too, so its whole record is asked
    // for again. That record brings its own log, so the entry is not appended to the palace here,
    // and PALACE_LOG_NOTIFY is not posted.
    if (entry.palace_id() != 0 && entry.opera_type() == module_palace::E_PALACE_OPERA_TYPE_PLUNDER &&
        entry.success()) {
        if (palace) palace->GetPalaceInfo(app::PlayerData::Instance().roleId);
        return;
    }
    if (palace) {
        // The log pointer is null on a palace that was cleared or has not had a record with a hero
        // applied.
        if (!palace->m_PalaceOperaLog)
            palace->m_PalaceOperaLog = std::make_shared<std::vector<module_palace::PBPalaceOperaLog>>();
        palace->m_PalaceOperaLog->push_back(entry);
    }
    post(MsgID::PALACE_LOG_NOTIFY);
}

void C_PSHost::CB_RequireWhichHaremToAssignResp(const module_palace::PBMsgAssignPalaceHeroListRes& r) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("HeroList", std::vector<int>(r.hero_id_list().begin(), r.hero_id_list().end()));
    bundle->setValue("PalaceId", r.palace_id());
    ui::PanelManager::Instance().ShowPopup(kAddHaremPopup, bundle);
}

void C_PSHost::OpenOnePalace(int iPalaceID, int iHeroID) {
    PalaceGameRequest::SendAddPalaceReq(iPalaceID, iHeroID);
}

void C_PSHost::RequireWhichHaremCouldBeAssign(int iPalaceID) {
    PalaceGameRequest::SendGetCouldAssignHaremList(iPalaceID);
}

// ---------------------------------------------------------------- C_PSTarget

int C_PSTarget::roleId() const {
    return m_PlayerInfo.m_RoleDisplay ? m_PlayerInfo.m_RoleDisplay->role_id() : 0;
}

bool C_PSTarget::GiveBless(int iPalaceID, EPalaceTargetType from) {
    // Without a role display roleId() is 0, and the request would name no one. The same test
    // guards the other Give methods.
    if (!m_PlayerInfo.m_RoleDisplay) return false;
    PalaceGameRequest::SendBlessTargetReq(iPalaceID, roleId(), from);
    return true;
}

bool C_PSTarget::GiveCurse(int iPalaceID, EPalaceTargetType from, int naughtyId) {
    if (!m_PlayerInfo.m_RoleDisplay) return false;
    PalaceGameRequest::SendCurseTargetReq(iPalaceID, roleId(), from, naughtyId);
    return true;
}

bool C_PSTarget::GiveCursePlayer(EPalaceTargetType from, int naughtyId) {
    if (!m_PlayerInfo.m_RoleDisplay) return false;
    PalaceGameRequest::PalaceCursePlayer(roleId(), from, naughtyId);
    return true;
}

bool C_PSTarget::GiveStruggle(int iPalaceID, EPalaceTargetType from) {
    // The holds start only with a request on its way, so a refused send holds nothing.
    if (!m_PlayerInfo.m_RoleDisplay) return false;
    // The holds go up before the send, so an answer or a refusal finds them in place; raised
    // afterwards, they could outlast a refusal that had already come in.
    palaceModel().holdForBattle();
    PalaceGameRequest::SendStruggleTargetReq(iPalaceID, roleId(), from);
    return true;
}

bool C_PSTarget::GivePlunderPlayer(EPalaceTargetType from) {
    if (!m_PlayerInfo.m_RoleDisplay) return false;
    palaceModel().holdForBattle();
    PalaceGameRequest::SendPlunderPlayer(roleId(), from);
    return true;
}

void C_PSTarget::CB_SendBlessRlt(const module_palace::PBMsgBlessRes& res) {
    FlushPalaceBaseInfo(res.palace());
    if (res.has_drop()) ShowDropAward(&res.drop());
    post(MsgID::PALACE_INNER_FLUSH_DATA);
}

void C_PSTarget::CB_SendCurseRlt(const module_palace::PBMsgCurseRes& res) {
    FlushPalaceBaseInfo(res.palace());
    if (res.has_drop()) ShowDropAward(&res.drop());
    post(MsgID::PALACE_INNER_FLUSH_DATA);
}

void C_PSTarget::CB_SendStruggleRlt(const module_palace::PBMsgPlunderRes& res) {
    // The battle starts first and the new palace record is then stored without a message, so the
    // screens are not told of the result while the fight is being shown.
    StartPalaceFight(res.fight_report(), res.is_npc(), res.has_fight_drop() ? &res.fight_drop() : nullptr,
                     false);
    FlushPalaceBaseInfo(res.palace());
}

void C_PSTarget::StartPalaceFight(const module_fight::PBFightEndReport& report, bool isNpc,
                                  const module_drop::PBDropList* drop, bool isPlunderPlayer) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Report", std::make_shared<const module_fight::PBFightEndReport>(report));
    bundle->setValue("IsNpc", isNpc);
    // The key is set even without a drop, holding a null pointer of the same type, so a reader can
    // fetch it the same way in both cases.
    bundle->setValue("Drop", drop ? std::make_shared<const module_drop::PBDropList>(*drop)
                                  : std::shared_ptr<const module_drop::PBDropList>());
    // True just for a plunder of the player as a whole that ended with result 1; a struggle over
    // one palace passes false and never sets it.
    bundle->setValue("PlunderPlayerSuccess", isPlunderPlayer && report.fight_result() == 1);
    PalaceFight::StartFight(bundle);
}

void C_PSTarget::CB_FillTargetPlayerInfo(const module_palace::PBMsgExploreRes& r,
                                         EPalaceTargetType from) {
    // Tested before anything is written, so a reply without a display cannot leave a mix of old
    // and new target data.
    if (!r.has_role_display()) {
        engine::Log::warning("palace target without a role display; the target stays as it was");
        return;
    }
    // A writable copy, since the name may be replaced below before it is stored as const.
    auto display = std::make_shared<module_define::PBRoleDisplay>(r.role_display());
    m_PlayerInfo.m_iPlayerBattlePowerValue = display->power();
    m_PlayerInfo.m_iPlayerLevel = display->role_lvl();
    m_PlayerInfo.m_GuilaName = r.guild_name();
    // For an opponent that is not a player, the role id is looked up as an NPC id and the
    // configured name replaces the one sent. Without a matching entry the sent name stays.
    if (r.target_type() != module_palace::E_TARGET_TYPE_NONE &&
        r.target_type() != module_palace::E_TARGET_TYPE_PLAYER) {
        if (auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>()) {
            if (auto npc = npcs->getNPCConfigData(display->role_id()))
                display->set_role_name(npc->npcName());
        }
    }
    m_PlayerInfo.m_RoleDisplay = display;
    m_PlayerInfo._display = display;
    // A number outside the enum is stored as a player target instead of being cast to a value no
    // one handles.
    m_PlayerInfo.m_TargetType = module_palace::ETargetType_IsValid(r.target_type())
                                    ? static_cast<module_palace::ETargetType>(r.target_type())
                                    : module_palace::E_TARGET_TYPE_PLAYER;
    m_PlayerInfo.m_iBlessGain = r.bless_gain();
    m_PlayerInfo.m_iCurseGain = r.curse_gain();
    m_PlayerInfo.m_iPlunderedGain = r.plundered_gain();
    // A reply without a palace list ends here with a toast: no popup opens and no refresh is
    // posted.
    if (!r.has_palace_list()) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastMedium(core::LanguageUtil::Get("Palace_NoPalaceInfo")));
        return;
    }
    // Palaces are cleared before the new ones are applied, otherwise a palace this target did not
    // send would still show the previous target's data. The map entries remain, in their default
    // state.
    ClearPalaceInfo();
    for (const module_palace::PBPalace& palace : r.palace_list().palace_list())
        FlushPalaceBaseInfo(palace);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("From", static_cast<int>(from));
    // Targets reached from these two sources open the player popup; for the others a screen is
    // expected to be listening, and it gets the source in the message.
    if (from == module_palace::E_PALACE_TARGET_TYPE_HELP_LINEK ||
        from == module_palace::E_PALACE_TARGET_TYPE_FRIEND) {
        ui::PanelManager::Instance().ShowPopup(kPlayerPopup, bundle);
    } else {
        post(MsgID::PALACE_INNER_FLUSH_DATA, bundle);
    }
}

void C_PSTarget::ClearPalaceInfo() {
    for (auto& [id, palace] : m_dTotalPalaces) palace.Clear();
}

// This and the checks below look over all cached palaces. With no palaces the any_of forms give
// false, and cleared palaces count as untouched.
bool C_PSTarget::OnePalaceHasBeenBlessed() const {
    return std::any_of(m_dTotalPalaces.begin(), m_dTotalPalaces.end(),
                       [](const auto& e) { return e.second.PalaceIfTnteractedByme().m_bIfBlessedByMe; });
}
bool C_PSTarget::OnePalaceHasBeenCursed() const {
    return std::any_of(m_dTotalPalaces.begin(), m_dTotalPalaces.end(),
                       [](const auto& e) { return e.second.PalaceIfTnteractedByme().m_bCursedId >= 1; });
}
bool C_PSTarget::OnePalaceHasBeenRobed() const {
    return std::any_of(m_dTotalPalaces.begin(), m_dTotalPalaces.end(),
                       [](const auto& e) { return e.second.PalaceIfTnteractedByme().m_bIfRobedByMe; });
}
bool C_PSTarget::CheckInProduce() const {
    return std::any_of(m_dTotalPalaces.begin(), m_dTotalPalaces.end(), [](const auto& e) {
        return e.second.IdentityAndProduceInfo().m_bInProduceProcess;
    });
}
bool C_PSTarget::CheckRobNum() const {
    // True when at least one palace still has an award left to rob, which needs at least one star:
    // 2 periods with 2 plunders leave none.
    return std::any_of(m_dTotalPalaces.begin(), m_dTotalPalaces.end(), [](const auto& e) {
        return e.second.IdentityAndProduceInfo().m_iCurrCouldBeenRobXinjiValue >= 1;
    });
}
// True when no palace carries a shield, so it is also true for an empty map.
bool C_PSTarget::CheckAvoid() const {
    return std::none_of(m_dTotalPalaces.begin(), m_dTotalPalaces.end(),
                        [](const auto& e) { return e.second.m_bUseShield; });
}

// ---------------------------------------------------------------- manager

C_PSHost& CPalaceStruggleManager::HostPlayer() {
    // Created on first use. hasHost() tells whether it exists without creating it.
    if (!m_HostPlayer) {
        m_HostPlayer = std::make_unique<C_PSHost>();
        listenForRefusals();
    }
    return *m_HostPlayer;
}

C_PSTarget& CPalaceStruggleManager::TargetPlayer() {
    // The target registers too: a rob can only be sent once a target exists, and its refusal
    // must end the holds whether or not the host was read first.
    if (!m_TargetPlayer) {
        m_TargetPlayer = std::make_unique<C_PSTarget>();
        listenForRefusals();
    }
    return *m_TargetPlayer;
}

void CPalaceStruggleManager::listenForRefusals() {
    // Whichever of host and target is made first registers; the second call returns here, so a
    // server error is handled once.
    if (m_listening) return;
    // Held as a member: the registration goes with the manager at logout.
    m_errorSub = core::MsgManager::Instance().subscribe(MsgID::ON_SERVER_ERROR, this);
    m_listening = true;
}

void CPalaceStruggleManager::HandleMessage(int32_t msgID, const core::BundlePtr&) {
    // The message's content is not examined: a server error for another request ends the holds as
    // well. With nothing held, releaseHolds has no broadcast to show.
    if (msgID == MsgID::ON_SERVER_ERROR) releaseHolds();
}

void CPalaceStruggleManager::holdForBattle() {
    C_DelayRefresh = true;
    C_DelayBroadcast = true;
    // A reply that never comes (or a refusal the network client does not announce) must not
    // hold the screens for ever: the holds end after the network's wait time-out unless the
    // battle has started by then.
    engine::World* world = engine::World::currentOrNull();
    // Without a world there is no frame hook to time the wait, and the holds last until
    // releaseHolds is called from elsewhere.
    if (world == nullptr) return;
    // The start is captured by value and compared with the same unscaled clock on each update.
    // With a time-out of 10 and a start at 50, the holds end on the first update at 60 or later.
    const double since = world->time().unscaledTime();
    m_holdTimer = world->subscribeFrameHook(engine::FramePhase::Update, "palace holds", [this, since] {
        // The world is looked up again on each update instead of capturing the pointer, so the
        // hook does not depend on the earlier one still being there.
        engine::World* w = engine::World::currentOrNull();
        if (w && w->time().unscaledTime() - since >= holdTimeout()) {
            engine::Log::warning("palace battle did not start in time; releasing the held refreshes");
            releaseHolds();
        }
    });
}

// Drops the timer and leaves both flags up. Without this call a battle longer than holdTimeout()
// would lose its holds midway.
void CPalaceStruggleManager::battleStarted() { m_holdTimer.reset(); }

double CPalaceStruggleManager::holdTimeout() {
    // At least one second: a configured wait of 0 would otherwise end the holds on the first
    // update, before a reply could arrive.
    return std::max(net::NetManager::waitTimeOut(), 1.0);
}

void CPalaceStruggleManager::releaseHolds() {
    // The flags fall before the cached texts are shown, so a text that passes through
    // holdBroadcast again is not put back into the cache.
    C_DelayRefresh = false;
    C_DelayBroadcast = false;
    m_holdTimer.reset();
    std::vector<std::string> held;
    // The swap empties the cache before the loop, so a repeated call shows nothing twice and the
    // loop's vector cannot change under it.
    held.swap(m_BroadcastCache);
    for (const std::string& text : held) ui::PanelManager::Instance().ShowBroadcast(text);
}

// Three tests must pass: a hold is on, the key is 103 or 107, and value3 is the player's own role
// id. During a hold, key 103 about another role returns false and the caller shows it at once.
bool CPalaceStruggleManager::holdBroadcast(int key, int value3, const std::string& text) {
    if (!C_DelayBroadcast) return false;
    if (key != kHeldBroadcastKeys[0] && key != kHeldBroadcastKeys[1]) return false;
    if (value3 != app::PlayerData::Instance().roleId) return false;
    m_BroadcastCache.push_back(text);
    return true;
}

}  // namespace features::palace
