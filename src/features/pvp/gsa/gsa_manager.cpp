/*
 * Runs the client side of the cross-server single arena: it sends the requests, keeps the state
 * the replies bring and moves the player between screens. A reply handler passes its message to
 * the GSAManager instance, which stores the data, then posts a refresh message if the matching
 * screen is open or opens that screen. Stage and m_StatDict decide the current phase, status and
 * target time, so both must be set before the clock is armed or a screen is chosen. When the clock
 * runs out, fresh data is requested, and a phase reply arms the clock again. Fights start from a
 * server report, and their end comes back through the route installed at the bottom.
 */
#include "features/pvp/gsa/gsa_manager.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/player_data.h"
#include "battle/logic/report_provider.h"
#include "config/error_config.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "features/battle/fight_data.h"
#include "features/pvp/ranks/rank_list.h"
#include "features/pvp/reply_bundles.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "net/send_request.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_rank.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::pvp {

namespace {

namespace pg = pb_gsa;

using pvp_replies::post;

// The key is looked up in the language table here, so callers pass the key and not the text.
void toast(const char* key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.8f));
}

// The current scene is compared on its own, then the panel list is searched; a path found in
// either place counts as open.
bool isOpen(const std::string& path) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (panels.GetCurrentScenePath() == path) return true;
    const auto paths = panels.GetAllPanelPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Relies on the enum's order: the knockout phases must stay next to each other, with the last 32
// first and the final last. The score phase and E_FIGHT_TYPE_NONE must stay outside that range.
bool isKnockout(pg::EGSAFightType type) {
    return type >= pg::E_FIGHT_TYPE_32_TO_16 && type <= pg::E_FIGHT_TYPE_2_TO_1;
}

// Gives an empty string for a stage that is none of the three leagues, such as E_STAGE_NONE;
// GetStageSpriteName tests for that to log an error.
std::string stageIcon(pg::EGSAStage stage) {
    switch (stage) {
        case pg::E_STAGE_LOWER: return "icon_di";
        case pg::E_STAGE_MIDDLE: return "icon_tian";
        case pg::E_STAGE_UPPER: return "icon_shen";
        default: return {};
    }
}

}  // namespace

// ---- requests ----

void GSARequest::StatusReq() { net::sendRequest(pg::ID_C2S_STATUS_REQ, pg::PBMsgC2SStatusReq{}); }

void GSARequest::SignUpInfoReq() {
    // The mark comes before the send so that the reply finds it set. SignUpInfo uses it to tell an
    // answer the player is waiting for, which may open a screen, from one that arrives after they
    // have left.
    GSAManager::Instance().markSignUpSent();
    net::sendRequest(pg::ID_C2S_SIGN_UP_INFO_REQ, pg::PBMsgC2SSignUpInfoReq{});
}

void GSARequest::SignUpReq() { net::sendRequest(pg::ID_C2S_SIGN_UP_REQ, pg::PBMsgC2SSignUpReq{}); }

void GSARequest::RefreshOppoReq() { net::sendRequest(pg::ID_C2S_REFRESH_OPPO_REQ, pg::PBMsgC2SRefreshOppoReq{}); }

// Sends the number as given, with no range check here; the reply goes to SetBuyFightTimesRes,
// which takes over the server's count of fights left.
void GSARequest::BuyFightTimesReq(int value) {
    pg::PBMsgC2SBuyFightTimesReq request;
    request.set_buy_times(value);
    net::sendRequest(pg::ID_C2S_BUY_FIGHT_TIMES_REQ, request);
}

void GSARequest::FightOppoReq(int roleId) {
    pg::PBMsgC2SFightOppoReq request;
    request.set_oppo_role_id(roleId);
    net::sendRequest(pg::ID_C2S_FIGHT_OPPO_REQ, request);
}

// Sends without any check. GSAManager::MatchGroupReq is the variant that first makes sure the
// stage is in a knockout phase.
void GSARequest::MatchGroupReq(pg::EGSAStage stage) {
    pg::PBMsgC2SMatchGroupReq request;
    request.set_stage(stage);
    net::sendRequest(pg::ID_C2S_MATCH_GROUP_REQ, request);
}

void GSARequest::GroupInfoReq(pg::EGSAStage stage, pg::EGSAFightType fightType, int groupIndex) {
    pg::PBMsgC2SGroupInfoReq request;
    request.set_stage(stage);
    request.set_gsa_fight_type(fightType);
    request.set_group_index(groupIndex);
    net::sendRequest(pg::ID_C2S_GROUP_INFO_REQ, request);
}

void GSARequest::GSAConfirmConfirmSquareReq() {
    net::sendRequest(pg::ID_C2S_CONFIRM_SQUARE_REQ, pg::PBMsgC2SConfirmSquareReq{});
}

// Asks for the recorded fight of one group. The reply does more than fill in data: SetFightReport
// starts the replay at once.
void GSARequest::ReportReq(pg::EGSAStage stage, pg::EGSAFightType fightType, int groupIndex) {
    pg::PBMsgC2SReportReq request;
    request.set_stage(stage);
    request.set_gsa_fight_type(fightType);
    request.set_group_index(groupIndex);
    net::sendRequest(pg::ID_C2S_GROUP_REPORT_REQ, request);
}

void GSARequest::LookHeroListReq(int roleId) {
    pg::PBMsgC2SLookHeroListReq request;
    request.set_role_id(roleId);
    net::sendRequest(pg::ID_C2S_LOOK_HERO_LIST_REQ, request);
}

// ---- the manager ----

GSAManager::GSAManager()
    : m_MatchPaths{kGsaScorePanel, kGsaTop32Panel, kGsaTop8Panel} {
    // The clock is registered under a fixed key outside the manager, so a new manager first
    // removes one that an earlier instance may have left.
    core::QMTime::Unregister(clockKey);
}

void GSAManager::markSignUpSent() {
    m_signUpPending = true;
    // The error listener is added by the first request and then kept, so later requests don't
    // stack up more of them.
    if (m_subs.empty()) {
        // A refusal or a lost connection means the sign-up reply is not coming.
        std::weak_ptr<GSAManager> self = sharedInstance();
        // The callback holds a weak pointer, so the subscription doesn't keep the manager alive
        // and does nothing once it is gone.
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::ON_SERVER_ERROR,
            [self](int32_t, const core::BundlePtr&) {
                if (auto manager = self.lock()) manager->m_signUpPending = false;
            },
            nullptr, "GSAManager");
    }
}

// Looks for an arena screen by folder prefix, first in the current scene, then among the panels.
// The path in except doesn't count, which lets a closing screen ask whether another one remains.
bool GSAManager::anyScreenOpen(const std::string& except) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    const std::string folder = kGsaScreenFolder;
    auto inArena = [&](const std::string& path) {
        return path != except && path.compare(0, folder.size(), folder) == 0;
    };
    if (inArena(panels.GetCurrentScenePath())) return true;
    for (const std::string& path : panels.GetAllPanelPaths())
        if (inArena(path)) return true;
    return false;
}

// A sign-up reply may move the player only if they are waiting for it or are already on an arena
// screen.
bool GSAManager::mayChangeScreen() const { return m_signUpPending || anyScreenOpen(); }

// The closing path is left out of the search, so a screen that is still listed while it closes
// can't keep the clock running. With a second arena screen open the clock stays.
void GSAManager::ScreenClosed(const std::string& path) {
    if (!anyScreenOpen(path)) core::QMTime::Unregister(clockKey);
}

// A stage without an entry reads as E_STAT_END, so callers needn't handle a missing one.
pg::EGSAStatus GSAManager::Status() const {
    auto it = m_StatDict.find(Stage);
    return it == m_StatDict.end() ? pg::E_STAT_END : it->second.cur_status();
}

// In Unix seconds, or -1 when the stage has no entry; RegisterTimer then arms nothing.
std::int64_t GSAManager::TargetTime() const {
    auto it = m_StatDict.find(Stage);
    return it == m_StatDict.end() ? -1 : static_cast<std::int64_t>(it->second.time_param());
}

// Takes the stage as a parameter, because MatchGroupReq asks about a stage that may differ from
// the one shown. Without an entry the answer is E_FIGHT_TYPE_NONE, which isKnockout refuses.
pg::EGSAFightType GSAManager::GetFitghtType(pg::EGSAStage stage) const {
    auto it = m_StatDict.find(stage);
    return it == m_StatDict.end() ? pg::E_FIGHT_TYPE_NONE : it->second.cur_fight_type();
}

// Stores the sign-up reply and picks the screen from its content: opponents lead to the score
// panel, otherwise stage data leads to the sign-up panel. A reply with neither only logs an error,
// though the stages and status have been replaced by then.
void GSAManager::SignUpInfo(std::shared_ptr<const pg::PBMsgS2CSignUpInfoRes> res) {
    // Must be read before the pending mark is cleared on the next line. In the other order a
    // player coming from outside the arena would never get a screen from their own request.
    const bool mayChange = mayChangeScreen();
    m_signUpPending = false;
    m_SignUpInfo = res;
    m_signUpMutable = res ? std::make_shared<pg::PBMsgS2CSignUpInfoRes>(*res) : nullptr;
    // Both pointers share one copy, so a win that ScoreFightWin marks through the mutable one
    // shows up in ScoreRoleInfo, while the reply object itself stays as received. After a null
    // reply both are null.
    m_SignUpInfo = m_signUpMutable;
    if (!res) {
        engine::Log::error("GSA : PBMsgS2CSignUpInfoRes is null.");
        return;
    }
    SelfStage = res->role_stage();
    // Both stages start out as the player's own. SetMatchGroup later changes Stage to the one
    // being viewed, while SelfStage keeps the player's league.
    Stage = res->role_stage();
    SetStatDict(res->has_gsa_stat() ? &res->gsa_stat() : nullptr);
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // Tested before the stage data, so a reply that carries both opens the score panel.
    if (res->has_role_info() && res->role_info().oppo_data_size() > 0) {
        FightTimes = res->role_info().left_fight_times();
        WinTimes = res->role_info().win_times();
        OwnScore = res->role_info().own_score();
        if (isOpen(kGsaScorePanel)) {
            post(core::MsgID::GSA_SCORE_REFRESH_ALL);
        } else if (mayChange) {
            panels.ChangePanel(kGsaScorePanel);
        } else {
            engine::Log::info("GSA : sign-up info kept; no arena screen is open");
            // The data is kept but the clock isn't armed, since outside the arena it would have
            // nothing to refresh.
            return;
        }
        RegisterTimer();
        return;
    }
    if (res->stage_data_size() > 0) {
        if (isOpen(kGsaSignUpPanel)) {
            post(core::MsgID::GSA_REFRESH_SIGN_UP);
        } else if (mayChange) {
            panels.ChangePanel(kGsaSignUpPanel);
        } else {
            engine::Log::info("GSA : sign-up info kept; no arena screen is open");
        }
        return;
    }
    engine::Log::error("GSA : PBMsgS2CSignUpInfoRes param error.");
}

// The pointer leads into the stored sign-up data and holds only until the next sign-up reply
// replaces it. Null means no data yet, which is logged, or a reply without role info, which isn't.
const pg::PBRoleInfo* GSAManager::ScoreRoleInfo() const {
    if (!m_SignUpInfo) {
        engine::Log::error("GSA : m_SignUpInfo is null.");
        return nullptr;
    }
    return m_SignUpInfo->has_role_info() ? &m_SignUpInfo->role_info() : nullptr;
}

// Returns a pointer into the shared copy, so a change made through it is seen by readers of
// ScoreRoleInfo. An unknown id gives null without a log line.
pg::PBOppoData* GSAManager::GetOppoData(int roleId) {
    if (!m_signUpMutable || !m_signUpMutable->has_role_info()) return nullptr;
    for (pg::PBOppoData& oppo : *m_signUpMutable->mutable_role_info()->mutable_oppo_data())
        if (oppo.player_info().role_id() == roleId) return &oppo;
    return nullptr;
}

// Group indices count from 1: zero and below mean no group and give null without an error. The
// pointer leads into GroupList and must not be kept, because the next SetMatchGroup overwrites
// that list.
const pg::PBMatchGroupInfo* GSAManager::GetMatchGroupInfo(int groupIndex) const {
    if (groupIndex <= 0) return nullptr;
    if (!hasGroupList) {
        engine::Log::error("GSA : Current groupList is null.");
        return nullptr;
    }
    for (const pg::PBMatchGroupInfo& group : GroupList)
        if (group.group_index() == groupIndex) return &group;
    engine::Log::error("GSA : Can not find group by index " + std::to_string(groupIndex));
    return nullptr;
}

void GSAManager::SetStatDict(const pg::PBCGSAStat* stat) {
    // Cleared before the null check, so a reply without status leaves no old phase behind: Status
    // then gives E_STAT_END and TargetTime gives -1.
    m_StatDict.clear();
    if (!stat) {
        engine::Log::error("GSA : PBCGSAStat is null.");
        return;
    }
    for (const pg::PBCStageStat& entry : stat->stage_stat()) {
        // The first entry for a stage wins; a repeated one is logged and dropped.
        if (m_StatDict.count(entry.stage()) != 0) {
            engine::Log::error("GSA : PBCStageStat has the same stage.");
        } else {
            m_StatDict.emplace(entry.stage(), entry);
        }
        engine::Log::debug("Stage=" + pg::EGSAStage_Name(entry.stage()) +
                             ", FightType=" + pg::EGSAFightType_Name(entry.cur_fight_type()) +
                             ", Status=" + pg::EGSAStatus_Name(entry.cur_status()) +
                             ", TimeParam=" + std::to_string(entry.time_param()));
    }
}

void GSAManager::RegisterTimer() {
    // The old clock goes first, whatever follows. If the new target has passed or is missing, no
    // clock is left running on the old time.
    core::QMTime::Unregister(clockKey);
    const std::int64_t target = TargetTime();
    // Unix seconds times 1000 is beyond 32 bits: every product here is 64-bit.
    const std::int64_t targetMs = target * 1000;
    const std::int64_t now = core::TimeUtil::getUTCTimeNow();
    const std::int64_t diff = targetMs - now;
    // Milliseconds become whole seconds, rounded up when the target lies ahead and toward zero
    // when it has passed. With 1 ms to go, (1 + 999) / 1000 gives 1 and the clock is still armed;
    // 1500 ms late gives -1.
    const std::int64_t left = diff > 0 ? (diff + 999) / 1000 : -((-diff) / 1000);
    if (left >= 1) {
        // Held weakly, because the clock can outlast the manager; the callback then finds nothing
        // to call.
        std::weak_ptr<GSAManager> self = sharedInstance();
        core::QMTime::RegisterEndTime(clockKey, targetMs, [self] {
            if (auto manager = self.lock()) manager->TimeOut();
        }, nullptr);
    } else if (target >= 1) {
        engine::Log::info("Server Time = " + std::to_string(now / 1000) +
                          ", Refresh TargetTime = " + std::to_string(target));
    }
}

void GSAManager::TimeOut() {
    // The timer only acts while the player is in the arena; outside it, it would move the
    // player from wherever they are.
    if (!anyScreenOpen()) {
        core::QMTime::Unregister(clockKey);
        return;
    }
    RefreshDataByStatus();
}

// Asks the server for the data that fits the open screen. With none of the three phase screens
// open, as on the sign-up panel, the sign-up info is requested and nothing else happens.
void GSAManager::RefreshDataByStatus() {
    bool phaseOpen = false;
    for (const std::string& path : m_MatchPaths)
        if (isOpen(path)) phaseOpen = true;
    if (!phaseOpen) {
        GSARequest::SignUpInfoReq();
        return;
    }
    const pg::EGSAFightType type = FightType();
    if (type == pg::E_FIGHT_TYPE_SCORE) {
        GSARequest::SignUpInfoReq();
    } else if (isKnockout(type)) {
        MatchGroupReq(Stage);
    } else {
        engine::Log::error("GSA : RefreshDataByStatus has error fightType : " + std::to_string(type));
    }
    // Posted for whichever phase was found, even after the unknown-type error; only the early
    // return above skips it.
    post(core::MsgID::GSA_FIGHT_SINGLE_GROUP_REQUEST);
}

// Stage isn't changed here but when the reply arrives, so a refused or lost request leaves the
// current view as it was.
void GSAManager::MatchGroupReq(pg::EGSAStage stage) {
    if (stage == pg::E_STAGE_NONE || stage == pg::E_STAGE_END) return;
    const pg::EGSAFightType type = GetFitghtType(stage);
    if (!isKnockout(type)) {
        engine::Log::error("GSA : MatchGroup req fight type error.");
        return;
    }
    GSARequest::MatchGroupReq(stage);
}

// Takes over the groups of one stage and shows the screen of its phase. An empty list counts as an
// error and changes nothing, so the previous groups stay usable.
void GSAManager::SetMatchGroup(const std::shared_ptr<const pg::PBMsgS2CMatchGroupRes>& res) {
    if (!res || res->group_list_size() == 0) {
        engine::Log::error("GSA : PBMsgS2CMatchGroupRes is null.");
        return;
    }
    // The stage and its status come before the clock, since RegisterTimer finds its target by
    // looking up Stage in the status table.
    Stage = res->stage();
    SetStatDict(res->has_gsa_stat() ? &res->gsa_stat() : nullptr);
    GroupList.assign(res->group_list().begin(), res->group_list().end());
    hasGroupList = true;
    m_FightTimes.assign(res->fight_time().begin(), res->fight_time().end());
    RegisterTimer();
    // Sent once the groups, fight times and clock are in place, because listeners read them back
    // from the manager. It also goes out when the phase turns out below to have no screen.
    post(core::MsgID::GSA_MATCH_GROUP_REFRESH);
    const pg::EGSAFightType type = FightType();
    const char* screen = nullptr;
    if (type == pg::E_FIGHT_TYPE_32_TO_16 || type == pg::E_FIGHT_TYPE_16_TO_8) {
        screen = kGsaTop32Panel;
    } else if (type >= pg::E_FIGHT_TYPE_8_TO_4 && type <= pg::E_FIGHT_TYPE_2_TO_1) {
        screen = kGsaTop8Panel;
    } else {
        engine::Log::error("GSA : PBMsgS2CMatchGroupRes at FightType " + std::to_string(type));
        return;
    }
    // A screen that is already open has had the refresh message, so it isn't opened a second time.
    if (!isOpen(screen)) ui::PanelManager::Instance().ChangePanel(screen);
}

void GSAManager::GetSingleMatchGroupInfo(int groupIndex) {
    const pg::PBMatchGroupInfo* group = GetMatchGroupInfo(groupIndex);
    // Goes on only for a match the player takes part in and whose two sides are both known.
    if (!group || GSAExtension::self_status(group) == GROUP_OTHERS ||
        group->group_index() != groupIndex || !group->has_defense_role() || !group->has_attack_role())
        return;
    // During preparation the group's details are fetched for the match popup; in any other status
    // its fight report is fetched, which starts the replay.
    if (Status() == pg::E_STAT_PREPARE_NOW) {
        GSARequest::GroupInfoReq(Stage, FightType(), groupIndex);
    } else {
        GSARequest::ReportReq(Stage, FightType(), groupIndex);
    }
}

void GSAManager::OnSingleMatchGroupInfo(const std::shared_ptr<const pg::PBMsgS2CGroupInfoRes>& res) {
    if (!res) {
        engine::Log::error("GSA : PBMsgS2CGroupInfoRes is null");
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", res);
    // A popup that is open gets the new data by message, so a second one isn't stacked on top.
    if (!isOpen(kGsaFightPopup)) {
        ui::PanelManager::Instance().ShowPopup(kGsaFightPopup, bundle);
    } else {
        post(core::MsgID::GSA_FIGHT_SINGLE_GROUP_INFO, bundle);
    }
}

// Handles a tap on a match, by comparing its phase with the current one. It returns -1 only if the
// group is unknown, and 1 in the other cases, even when nothing but a hint was shown.
int GSAManager::ViewMatchGroup(pg::EGSAFightType fightType, int groupIndex) {
    const pg::PBMatchGroupInfo* group = GetMatchGroupInfo(groupIndex);
    if (!group) return -1;
    const pg::EGSAFightType current = FightType();
    if (fightType < current) {
        // Finished matches can be replayed only from the last eight on. During the final, a match
        // of the last eight requests its report, while one of the last 32 is just logged.
        if (fightType >= pg::E_FIGHT_TYPE_8_TO_4) {
            C2SReportReq(fightType, groupIndex);
        } else {
            engine::Log::info("GSA : Has passed the FightType : " + pg::EGSAFightType_Name(current));
        }
    } else if (fightType == current) {
        const pg::EGSAStatus status = Status();
        if (status == pg::E_STAT_PREPARE_NOW) {
            // While a match prepares there is nothing to watch yet: its two players get the match
            // popup, others a hint.
            if (GSAExtension::self_status(group) != GROUP_OTHERS) {
                GetSingleMatchGroupInfo(groupIndex);
            } else {
                toast("GSA_View_Prepare_Tips");
            }
        } else if (status == pg::E_STAT_FIGHT_NOW || status == pg::E_STAT_FIGHT_END) {
            C2SReportReq(fightType, groupIndex);
        } else {
            engine::Log::error("GSA : ViewMatchGroup error status : " + std::to_string(status));
        }
    } else {
        toast("GSA_View_Before_Fight_Tips");
    }
    return 1;
}

void GSAManager::C2SReportReq(pg::EGSAFightType fightType, int groupIndex) {
    if (groupIndex < 0) {
        engine::Log::error("GSA : PBMsgC2SReportReq error group index.");
        return;
    }
    engine::Log::debug("GSA : ReportReq fightType=" + std::to_string(fightType) +
                       ", groupIndex=" + std::to_string(groupIndex));
    GSARequest::ReportReq(Stage, fightType, groupIndex);
}

void GSAManager::SetFightReport(const std::shared_ptr<const pg::PBMsgS2CReportRes>& res) {
    if (!res) {
        engine::Log::error("GSA : PBMsgS2CReportRes is null.");
        return;
    }
    if (!res->has_fight_report() || !res->fight_report().has_command()) {
        engine::Log::error("GSA : PBFightEndReport.fight_report is null.");
        return;
    }
    // Kept because the report itself isn't at hand when the fight ends; GSAFightEnd uses this
    // index to find the group for the result popup.
    m_lastFightIndex = res->group_index();
    StartFight(res->fight_report());
}

// Hands a finished fight to the battle code for replay. The report is copied for both bundle
// entries, so they don't depend on the reply it came from.
void GSAManager::StartFight(const module_fight::PBFightEndReport& report) {
    core::BundlePtr bundle = core::Bundle::create();
    // Stored as a pointer to the interface and not to the replay class, so the bundle entry has
    // the general provider type.
    bundle->setValue("report", std::shared_ptr<::battle::IFightReportProvider>(
                                   std::make_shared<::battle::FightReportReplayProvider>(report)));
    bundle->setValue("endReport", std::make_shared<const module_fight::PBFightEndReport>(report));
    // This type leads the end of the fight back to GSAFightEnd, through the route set in
    // installGsaEndRoute.
    bundle->setValue("fightType", static_cast<int>(battle::FightData::GSAFight));
    post(core::MsgID::FIGHT_START, bundle);
}

// Values of zero or less are codes and not times: -99 before the last eight, -98 unless exactly
// three times are known, 0 for a phase that has passed and -1 for one being fought or just fought.
// Otherwise it is the server's start time for that phase.
std::int64_t GSAManager::GetTop8StartTime(pg::EGSAFightType fightType) const {
    const pg::EGSAFightType current = FightType();
    if (current < pg::E_FIGHT_TYPE_8_TO_4) return -99;
    if (m_FightTimes.size() != 3) return -98;
    if (fightType < current) return 0;
    const pg::EGSAStatus status = Status();
    if (fightType == current && (status == pg::E_STAT_FIGHT_NOW || status == pg::E_STAT_FIGHT_END))
        return -1;
    // Type value 4 reads the first time, 5 the second and 6 the third; the clamp keeps other
    // values inside the three entries checked above.
    const int index = std::clamp(static_cast<int>(fightType) - 4, 0, 2);
    return m_FightTimes[static_cast<size_t>(index)];
}

void GSAManager::SetFightOppo(const std::shared_ptr<const pg::PBMsgS2CFightOppoRes>& res) {
    if (!res || !res->has_fight_report()) {
        engine::Log::error("GSA : PBMsgS2CFightOppoRes error.");
        return;
    }
    // A copy of its own, because the score in it is rewritten below; it is kept until GSAFightEnd
    // passes it to the result popup.
    m_fightOppoRes = std::make_shared<pg::PBMsgS2CFightOppoRes>(*res);
    // Must be worked out before OwnScore is overwritten. Going from 1200 to 1215 gives 15; after
    // that assignment it would be 0.
    const int change = res->own_score() - OwnScore;
    FightTimes = res->left_fight_times();
    OwnScore = res->own_score();
    WinTimes = res->win_times();
    // The result popup shows the change, not the new total.
    m_fightOppoRes->set_own_score(change);
    if (res->fight_result() == module_define::E_FIGHT_WIN) {
        // The opponent is marked as beaten before the refresh is sent, so the redrawn list shows
        // it.
        ScoreFightWin(res->oppo_role_id());
        core::MsgManager::Instance().SendMsg(core::MsgID::GSA_SCORE_REFRESH_ALL, nullptr, 1.0);
    } else {
        post(core::MsgID::GSA_SCORE_SELF_INFO_REFRESH);
    }
    StartFight(res->fight_report());
}

void GSAManager::ScoreFightWin(int roleId) {
    if (!m_signUpMutable || !m_signUpMutable->has_role_info()) return;
    // Goes through the whole list without stopping at a match, so an opponent listed twice is
    // marked in both places.
    for (pg::PBOppoData& oppo : *m_signUpMutable->mutable_role_info()->mutable_oppo_data())
        if (oppo.player_info().role_id() == roleId) oppo.set_is_won(true);
}

void GSAManager::SetBuyFightTimesRes(const std::shared_ptr<const pg::PBMsgS2CBuyFightTimesRes>& res) {
    if (!res) return;
    FightTimes = res->left_fight_times();
    post(core::MsgID::GSA_SCORE_SELF_INFO_REFRESH);
}

// Needs both the player and the heroes. It copies them into the bundle, so the popup keeps its
// data when a later reply replaces the list they came from.
void GSAManager::ShowRoleSimpleInfo(const module_define::PBRoleDisplay* role,
                                    const module_hero::PBHeroSimpleInfoList* heros) {
    if (role && heros) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("role", std::make_shared<const module_define::PBRoleDisplay>(*role));
        bundle->setValue("heros", std::make_shared<const module_hero::PBHeroSimpleInfoList>(*heros));
        ui::PanelManager::Instance().ShowPopup(kGsaHeroListPopup, bundle);
        return;
    }
    if (!role) engine::Log::error("current role is null.");
    if (!heros) engine::Log::error("current heros is null.");
}

void GSAManager::ShowScoreRoleSimpleInfo(int roleId) {
    const pg::PBOppoData* oppo = GetOppoData(roleId);
    if (!oppo) return;
    // Unset fields are turned into null, because protobuf getters would return an empty default
    // object and the popup would open blank.
    ShowRoleSimpleInfo(oppo->has_player_info() ? &oppo->player_info() : nullptr,
                       oppo->has_player_hero() ? &oppo->player_hero() : nullptr);
}

void GSAManager::ShowGroupRoleSimpleInfo(int groupIndex, bool isAtk) {
    const pg::PBMatchGroupInfo* group = GetMatchGroupInfo(groupIndex);
    if (!group) {
        engine::Log::error("GSA : Can not find the groupIndex = " + std::to_string(groupIndex) +
                           ", isAtk = " + (isAtk ? "True" : "False"));
        return;
    }
    if (isAtk) {
        ShowRoleSimpleInfo(group->has_attack_role() ? &group->attack_role() : nullptr,
                           group->has_attack_hero() ? &group->attack_hero() : nullptr);
    } else {
        ShowRoleSimpleInfo(group->has_defense_role() ? &group->defense_role() : nullptr,
                           group->has_defense_hero() ? &group->defense_hero() : nullptr);
    }
}

// This reply carries heroes only, so the popup opens without a "role" entry in its bundle.
void GSAManager::SetLookHeroList(const std::shared_ptr<const pg::PBMsgS2CLookHeroListRes>& res) {
    if (!res || !res->has_role_hero()) {
        engine::Log::error("GSA : PBMsgS2CLookHeroListRes error.");
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("heros", std::make_shared<const module_hero::PBHeroSimpleInfoList>(res->role_hero()));
    ui::PanelManager::Instance().ShowPopup(kGsaHeroListPopup, bundle);
}

// Opens the result popup after an arena fight. The score phase passes the stored opponent reply,
// the others the group that was watched; the popup can tell them apart by the key.
void GSAManager::GSAFightEnd() {
    core::BundlePtr bundle = core::Bundle::create();
    if (FightType() == pg::E_FIGHT_TYPE_SCORE) {
        bundle->setValue("fightOppoRes", std::shared_ptr<const pg::PBMsgS2CFightOppoRes>(m_fightOppoRes));
    } else {
        const pg::PBMatchGroupInfo* group = GetMatchGroupInfo(m_lastFightIndex);
        // The entry is present even if the group can't be found; it then holds a null pointer.
        bundle->setValue("groupInfo", group ? std::make_shared<const pg::PBMatchGroupInfo>(*group)
                                            : std::shared_ptr<const pg::PBMatchGroupInfo>{});
    }
    ui::PanelManager::Instance().ShowPopup(kGsaResultPopup, bundle);
}

int GSAManager::rankTypeFor() const {
    namespace mr = module_rank;
    if (FightType() == pg::E_FIGHT_TYPE_SCORE) {
        // In the score phase Stage may still be unset, and the player's own league then picks the
        // list. Whatever is neither lower nor middle counts as upper.
        const pg::EGSAStage stage = Stage == pg::E_STAGE_NONE ? SelfStage : Stage;
        if (stage == pg::E_STAGE_LOWER) return mr::E_RANK_LIST_TYPE_GSA_SCORE_LOWER;
        if (stage == pg::E_STAGE_MIDDLE) return mr::E_RANK_LIST_TYPE_GSA_SCORE_MIDDLE;
        return mr::E_RANK_LIST_TYPE_GSA_SCORE_UPPER;
    }
    if (Stage == pg::E_STAGE_LOWER) return mr::E_RANK_LIST_TYPE_GSA_FINAL_LOWER;
    if (Stage == pg::E_STAGE_MIDDLE) return mr::E_RANK_LIST_TYPE_GSA_FINAL_MIDDLE;
    return mr::E_RANK_LIST_TYPE_GSA_FINAL_UPPER;
}

void GSAManager::EnterGSARank() { RankRequest::onEnterRank(rankTypeFor()); }

void GSAManager::ReturnToGSA() { ui::PanelManager::Instance().ChangePanel(kGsaSignUpPanel); }

// Drops the instance with its groups, sign-up data and pending mark. The clock is registered
// outside the instance and has to be removed separately.
void GSAManager::Clear() {
    core::QMTime::Unregister(clockKey);
    clearInstance();
}

// ---- the player's place in a group ----

int GSAExtension::self_status(const pg::PBMatchGroupInfo* info) {
    if (!info) return GSAManager::GROUP_OTHERS;
    const int self = app::PlayerData::Instance().roleId;
    if (info->has_attack_role() && info->attack_role().role_id() == self) return GSAManager::GROUP_ATTCKER;
    if (info->has_defense_role() && info->defense_role().role_id() == self)
        return GSAManager::GROUP_DEFENDER;
    return GSAManager::GROUP_OTHERS;
}

// For a group the player isn't in, or a null one, the answer is true: there is nothing for them to
// confirm. The other two cases can read info freely, since self_status returns them only for a
// real group.
bool GSAExtension::is_confirm_square(const pg::PBMatchGroupInfo* info) {
    switch (self_status(info)) {
        case GSAManager::GROUP_ATTCKER: return info->is_attack_confirm_square();
        case GSAManager::GROUP_DEFENDER: return info->is_defense_confirm_square();
        default: return true;
    }
}

// ---- shared screen helpers ----

void GSAUICommon::EnterGsa() {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    // Without the unlock config the arena needs level 100, so a missing table doesn't open it to
    // everyone.
    const int openLevel = unlocks ? unlocks->GetModuleUnlockLevel("ACTIVE_GLOBAL_SINGLE_ARENA") : 100;
    if (app::PlayerData::Instance().level < openLevel) {
        auto errors = config::ProtoManager::Instance().getProto<config::ErrorConfig>();
        auto entry = errors ? errors->getErrorConfigData(-51120) : nullptr;
        if (entry) ui::PanelManager::Instance().ShowToast(ui::ToastData(entry->content, 0.8f));
        return;
    }
    GSARequest::SignUpInfoReq();
}

std::string GSAUICommon::GetTitleText() {
    // The language key contains the enumerator's own name, as in GSA_E_FIGHT_TYPE_SCORE, so
    // renaming a phase in the protocol also changes the key the text is found under.
    return core::LanguageUtil::Get("GSA_" + pg::EGSAFightType_Name(GSAManager::Instance().FightType()));
}

std::string GSAUICommon::GetStageIconName(pg::EGSAStage stage) { return stageIcon(stage); }

std::string GSAUICommon::GetStageFrameName(pg::EGSAStage stage) {
    switch (stage) {
        case pg::E_STAGE_LOWER: return "frame_diji";
        case pg::E_STAGE_MIDDLE: return "frame_tianji";
        case pg::E_STAGE_UPPER: return "frame_shenji";
        default: return {};
    }
}

std::string GSAUICommon::GetStageSpriteName() {
    std::string name = stageIcon(GSAManager::Instance().Stage);
    if (name.empty()) engine::Log::error("GSA : Invalid stage.");
    return name;
}

std::string GSAUICommon::GetSelfStageSpriteName() { return stageIcon(GSAManager::Instance().SelfStage); }

std::string GSAUICommon::GetSelfStageWord() {
    return core::LanguageUtil::Get("GSA_" + pg::EGSAStage_Name(GSAManager::Instance().SelfStage));
}

// Leaving the arena this way throws the manager's data away, so the next entry starts from a new
// sign-up request.
void GSAUICommon::OnGSAReturn() {
    ui::PanelManager::Instance().ChangePanel("panels/PvpPanel");
    GSAManager::Clear();
}

void GSAUICommon::OnGSAShowRank(engine::GameObject*) { GSAManager::Instance().EnterGSARank(); }

void GSAUICommon::OnGSAShowRule(engine::GameObject*) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("notice", core::LanguageUtil::Get("GSA_Rule"));
    bundle->setValue("title", core::LanguageUtil::Get("GSA_Name"));
    ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
}

// ---- replies ----

void GSAReceive::OnStatusRes(protocol::MessageId, std::shared_ptr<pg::PBMsgS2CStatusRes>) {}

void GSAReceive::OnSignUpInfoRes(protocol::MessageId, std::shared_ptr<pg::PBMsgS2CSignUpInfoRes> res) {
    GSAManager::Instance().SignUpInfo(std::move(res));
}

void GSAReceive::OnBuyFightTimesRes(protocol::MessageId,
                                    std::shared_ptr<pg::PBMsgS2CBuyFightTimesRes> res) {
    GSAManager::Instance().SetBuyFightTimesRes(res);
}

void GSAReceive::OnFightOppoRes(protocol::MessageId, std::shared_ptr<pg::PBMsgS2CFightOppoRes> res) {
    GSAManager::Instance().SetFightOppo(res);
}

void GSAReceive::OnMatchGroupRes(protocol::MessageId, std::shared_ptr<pg::PBMsgS2CMatchGroupRes> res) {
    GSAManager::Instance().SetMatchGroup(res);
}

void GSAReceive::OnGroupInfoRes(protocol::MessageId, std::shared_ptr<pg::PBMsgS2CGroupInfoRes> res) {
    GSAManager::Instance().OnSingleMatchGroupInfo(res);
}

void GSAReceive::OnReportRes(protocol::MessageId, std::shared_ptr<pg::PBMsgS2CReportRes> res) {
    GSAManager::Instance().SetFightReport(res);
}

void GSAReceive::OnLookHeroListRes(protocol::MessageId,
                                   std::shared_ptr<pg::PBMsgS2CLookHeroListRes> res) {
    GSAManager::Instance().SetLookHeroList(res);
}

// Ties each reply id to its message type and handler. The logout hook clears the manager, so the
// next account doesn't see the previous player's groups and scores.
void installGsaHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& m) {
        using R = GSAReceive;
        m.Register<pg::PBMsgS2CStatusRes>(pg::ID_S2C_STATUS_RES, &R::OnStatusRes);
        m.Register<pg::PBMsgS2CSignUpInfoRes>(pg::ID_S2C_SIGN_UP_INFO_RES, &R::OnSignUpInfoRes);
        m.Register<pg::PBMsgS2CBuyFightTimesRes>(pg::ID_S2C_BUY_FIGHT_TIMES_RES, &R::OnBuyFightTimesRes);
        m.Register<pg::PBMsgS2CFightOppoRes>(pg::ID_S2C_FIGHT_OPPO_RES, &R::OnFightOppoRes);
        m.Register<pg::PBMsgS2CMatchGroupRes>(pg::ID_S2C_MATCH_GROUP_RES, &R::OnMatchGroupRes);
        m.Register<pg::PBMsgS2CGroupInfoRes>(pg::ID_S2C_GROUP_INFO_RES, &R::OnGroupInfoRes);
        m.Register<pg::PBMsgS2CReportRes>(pg::ID_S2C_GROUP_REPORT_RES, &R::OnReportRes);
        m.Register<pg::PBMsgS2CLookHeroListRes>(pg::ID_S2C_LOOK_HERO_LIST_RES, &R::OnLookHeroListRes);
    });
    app::addLogoutHook("GSAManager", app::LogoutStage::Caches, [] { GSAManager::Clear(); });
}

// Sends the end of fights of type GSAFight to the manager; without this route the result popup
// would not be opened from here.
void installGsaEndRoute() {
    battle::FightData::Instance().setEndRoute(
        battle::FightData::GSAFight,
        [](const battle::FightData::EndContext&) { GSAManager::Instance().GSAFightEnd(); });
}

}  // namespace features::pvp
