/*
 * Drives a guild tournament from the server's status reply to the screens. A shared base holds the
 * match, round, stage and room, while two subclasses supply the requests, the screen paths and the
 * validity rules. GetInfo asks for the status under a guard; Enter stores the reply, asks for the
 * fitting list and refreshes or closes popups by what changed; Clear undoes it all. Init has to
 * come before a reply, because Enter and HandleMessage do nothing until mInit is set. The time
 * checkers close the circle by asking for the status again once a deadline has passed.
 */
#include "features/guildmatch/match_manager.h"

#include <algorithm>

#include "app/player_data.h"
#include "battle/logic/report_provider.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "features/activities/active_data.h"
#include "features/guild/guild_requests.h"
#include "features/guildmatch/match_paths.h"
#include "features/guildmatch/match_requests.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "engine/physics.h"
#include "gui/event_listener.h"
#include "protocol/module_define.pb.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace features::guildmatch {

namespace {

constexpr int kGuildMatchFightType = 12;  // the battle type of a match replay

// Looks each panel up by its path on every call and keeps no panel pointer, so a panel destroyed
// in between cannot leave a stale one here.
class PanelManagerScreens final : public MatchScreens {
public:
    bool isOpen(const std::string& path) const override {
        return ui::PanelManager::Instance().CheckPanelBase(path) != nullptr;
    }
    void refresh(const std::string& path, const core::BundlePtr& bundle) override {
        if (ui::PanelBase* panel = ui::PanelManager::Instance().CheckPanelBase(path))
            panel->refreshPanel(bundle);
    }
    void close(const std::string& path) override {
        ui::PanelManager& panels = ui::PanelManager::Instance();
        // A scene panel is left by changing it, never closed like a popup.
        if (panels.GetCurrentScenePath() == path) return;
        panels.ClosePopup(path);
    }
    void openPopup(const std::string& path, const core::BundlePtr& bundle) override {
        ui::PanelManager::Instance().ShowPopup(path, bundle);
    }
    void changePanel(const std::string& path, const core::BundlePtr& bundle) override {
        ui::PanelManager::Instance().ChangePanel(path, bundle);
    }
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
// It starts null and matchScreens() fills it.
std::shared_ptr<MatchScreens>& screensSlot() {
    static std::shared_ptr<MatchScreens> screens;
    return screens;
}

// The pointer leads into the registry's own cell and is null when there is none. Callers read it
// at once and do not store it.
const module_core::PBActiveOpen* activity(int id) {
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(id);
    return cell ? &cell->ActiveOpenData : nullptr;
}

void readme(const std::string& titleKey, const std::string& noticeKey) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("title", core::LanguageUtil::Get(titleKey));
    bundle->setValue("notice", core::LanguageUtil::Get(noticeKey));
    matchScreens().openPopup(match_paths::kReadmePopup, bundle);
}

}  // namespace

MatchScreens& matchScreens() {
    std::shared_ptr<MatchScreens>& slot = screensSlot();
    // An empty slot, at first use or after setMatchScreens(nullptr), is filled with the
    // PanelManager version, so callers need no null test.
    if (!slot) slot = std::make_shared<PanelManagerScreens>();
    return *slot;
}

// Drops the slot's share of the old object. A reference taken earlier from matchScreens() stays
// valid only while somebody else still owns that object.
void setMatchScreens(std::shared_ptr<MatchScreens> screens) { screensSlot() = std::move(screens); }

// ---- the shared manager ----

MatchManagerBase::MatchManagerBase(std::vector<std::string> first, std::vector<std::string> second,
                                   std::vector<std::string> third)
    : mGuildPanels(std::move(first)),
      mGuildSecondPanels(std::move(second)),
      mGuildThirdPanels(std::move(third)) {
    // The activity registry withdraws a tournament by this message: it sits below the features
    // it serves. "GuildMatchType" names the tournament; none names both.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::GUILD_MATCH_CLOSE_ALL,
        [this](int32_t, const core::BundlePtr& bundle) {
            // A message without a bundle counts as type 0 and so reaches both tournaments; with
            // another number, only the manager whose matchKind() equals it closes its screens.
            const int type = bundle ? bundle->getValue<int>(kGuildMatchTypeKey) : 0;
            if (type == 0 || type == matchKind()) CloseAll();
        },
        nullptr, "guild match close-all");
}

MatchManagerBase::~MatchManagerBase() {
    if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
}

// The list is returned by reference, so an unknown level needs an empty list that outlives the
// call; hence the static one.
const std::vector<std::string>& MatchManagerBase::level(int n) const {
    static const std::vector<std::string> none;
    switch (n) {
        case First: return mGuildPanels;
        case Second: return mGuildSecondPanels;
        case Third: return mGuildThirdPanels;
        default: return none;
    }
}

// Searches from First to Third and gives 0 for a path in none of the lists. ShowPopup then opens
// such a path as a popup, and CloseExclusionPopup closes nothing for it.
int MatchManagerBase::levelOf(const std::string& path) const {
    for (int n : {First, Second, Third}) {
        const std::vector<std::string>& list = level(n);
        if (std::find(list.begin(), list.end(), path) != list.end()) return n;
    }
    return 0;
}

bool MatchManagerBase::isPanel(const std::string& path) const { return levelOf(path) == First; }

// The way in from a button, and also the way to ask again. When the activity is closed it shows
// the readme and sends nothing.
void MatchManagerBase::GetInfo(const std::string& source) {
    const module_core::PBActiveOpen* open = activity(activityId());
    if (open == nullptr || open->open() < 1) {
        ShowReadme(kReadmeFight);
        return;
    }
    // Resume and the deadline checks pass an empty source. Keeping the stored one lets Quit still
    // find the way back to where the player came from.
    if (!source.empty()) mSourceUIPath = source;
    // Has to precede the request, since Enter drops a reply while mInit is false. The test also
    // keeps the handlers from being registered twice.
    if (!mInit) Init();
    // While a status request is in flight, further calls send nothing; their source has already
    // been stored above.
    if (mIsChecking) return;
    mIsChecking = true;
    // Each tournament has its own guard timer, so one tournament's request never replaces or
    // ends the other's guard.
    core::QMTime::Register(guardTimerName(), kGuardMs, [this] { mIsChecking = false; }, nullptr);
    sendStatus();
}

// Tests from the widest change to the narrowest and reports only the first difference. With match
// 7, stage 2, round 3 stored, a reply of match 7, stage 3, round 4 gives FightStage, although the
// round changed too.
MatchManagerBase::RequestType MatchManagerBase::CheckRequestType(int match, int type, int status,
                                                                 int round) const {
    (void)type;
    if (match != MatchId) return Match;
    if (status != MatchStatus) return FightStage;
    if (round != RoundIndex) return Round;
    return None;
}

// Clearing the flag alone is not enough. If a reply came after 1 s and a new request went out at 2
// s, a five-second timer left over from the first would end the second guard at 5 s, too early.
void MatchManagerBase::releaseGuard() {
    mIsChecking = false;
    core::QMTime::Unregister(guardTimerName());
}

void MatchManagerBase::Enter(bool valid, int version, int round, int stat, int type) {
    // A reply that arrives after Quit or Clear finds mInit false and is ignored, so it cannot
    // bring back the state or send new requests.
    if (!mInit) return;
    if (!valid) {
        // The reply is the answer to the request in flight: its guard ends here, so the next
        // entry asks again at once instead of five seconds later.
        releaseGuard();
        // Clear() tells whether one of the tournament's screens was open. If one was, closing it
        // is the answer; if not, the player gets the readme instead of no reaction at all.
        if (!Clear()) ShowReadme(kReadmeFight);
        return;
    }
    // The comparison has to run before the four fields are overwritten; after that it would find
    // no difference and return None.
    const RequestType change = CheckRequestType(version, type, stat, round);
    MatchId = version;
    RoundIndex = round;
    MatchStatus = stat;
    MatchType = type;
    // The list is asked for on every valid reply, even when nothing changed, and the new stage
    // decides which of the two lists it is.
    if (isBidding(stat)) {
        sendBidList();
    } else {
        sendMatchList();
    }
    switch (change) {
        case Round:
            // The true argument limits these requests to popups that are already open, so a new
            // round sends nothing for a closed room or report popup.
            if (roundRequestsRoom(stat)) SendMsgByPopup(roomPath(), true);
            SendMsgByPopup(reportPath(), true);
            onRoundChange();
            break;
        case FightStage:
            if (!isBidding(stat)) SendMsgByPopup(roomPath(), true);
            // A new stage closes the third-level popups but leaves the second level open, which is
            // why an open room popup is asked for again just above.
            ClosePopupByLevel(Third);
            break;
        case Match:
            // Room and bid popups belong to one match, so a new match closes both popup levels;
            // the stage panel itself stays.
            ClosePopupByLevel(Second);
            ClosePopupByLevel(Third);
            break;
        case None: break;
    }
    releaseGuard();
}

// A screen that is already open is refreshed in place and closes nothing else. Otherwise the
// popups that may not stay beside the new screen are closed first, then it opens as a stage panel
// or a popup according to its level.
void MatchManagerBase::ShowPopup(const std::string& popupPath, const core::BundlePtr& bundle) {
    MatchScreens& screens = matchScreens();
    if (screens.isOpen(popupPath)) {
        screens.refresh(popupPath, bundle);
        return;
    }
    CloseExclusionPopup(popupPath);
    if (isPanel(popupPath)) {
        screens.changePanel(popupPath, bundle);
    } else {
        screens.openPopup(popupPath, bundle);
    }
}

// A screen pushes out the popups of its own level and those above it. Opening the room popup
// (Second) closes the bid popup and an open report popup; opening the report popup (Third) closes
// other third-level popups and leaves the room below it.
void MatchManagerBase::CloseExclusionPopup(const std::string& popupPath) {
    MatchScreens& screens = matchScreens();
    const int n = levelOf(popupPath);
    auto closeOthers = [&](int lvl) {
        for (const std::string& path : level(lvl))
            if (path != popupPath && screens.isOpen(path)) screens.close(path);
    };
    if (n == First || n == Second) {
        closeOthers(Second);
        closeOthers(Third);
    } else if (n == Third) {
        closeOthers(Third);
    }
}

// Returns whether a screen of this level was open, not whether one was closed. A First panel is
// left through Quit, which changes to another panel; with quit false it is only reported, and the
// caller sees to its replacement.
bool MatchManagerBase::closeLevel(int lvl, bool quit) {
    if (lvl < First || lvl > Third) return false;
    const std::vector<std::string>& list = level(lvl);
    if (list.empty()) return false;
    MatchScreens& screens = matchScreens();
    bool any = false;
    for (const std::string& path : list) {
        if (!screens.isOpen(path)) continue;
        any = true;
        if (lvl == First) {
            if (quit) Quit();
        } else {
            screens.close(path);
        }
    }
    return any;
}

bool MatchManagerBase::ClosePopupByLevel(int lvl) { return closeLevel(lvl, true); }

bool MatchManagerBase::CloseAll() {
    // Each level is closed in its own statement. Joined directly with ||, the calls would stop at
    // the first level that had something open, and the popups above it would stay.
    bool first = ClosePopupByLevel(First);
    bool second = ClosePopupByLevel(Second);
    bool third = ClosePopupByLevel(Third);
    return first || second || third;
}

// Maps a screen to the request that fills it; a path that matches none sends nothing. Room and
// report need a chosen room: -1 stands for none, while 0 is a valid room id.
void MatchManagerBase::SendMsgByPopup(const std::string& popupPath, bool refresh) {
    if (refresh && !matchScreens().isOpen(popupPath)) return;
    if (popupPath == bidRankPath()) {
        sendBidList();
    } else if (popupPath == integralPath() || popupPath == finalPath()) {
        sendMatchList();
    } else if (popupPath == bidPopupPath()) {
        sendBidInfo();
    } else if (popupPath == roomPath()) {
        if (CurrentRoomId >= 0) sendRoom();
    } else if (popupPath == reportPath()) {
        if (CurrentRoomId >= 0) sendReportList();
    }
}

void MatchManagerBase::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    if (!mInit) return;
    switch (msgID) {
        // The stage or round can move on while the app is in the background, so the status is
        // asked for again, with the stored source kept.
        case core::MsgID::ON_APPLICATION_RESUME: GetInfo(""); break;
        // After an error the status reply may not come, so the guard ends now and the next entry
        // can ask at once.
        case core::MsgID::ON_SERVER_ERROR: releaseGuard(); break;
        case core::MsgID::ARENA_REPLAYER: {
            auto report = bundle ? bundle->getValue<std::shared_ptr<const module_fight::PBMsgS2CLoadFightReport>>(
                                       "fightReport")
                                 : nullptr;
            if (!report) return;
            // Only a report this tournament asked for, and only once: the arena and the other
            // tournament fetch reports too.
            if (m_requestedReports.erase(report->report_id()) == 0) return;
            GuildEnterFight(report->report_id());
            break;
        }
        default: break;
    }
}

// Can run twice for one replay. Without a stored report it notes the id and asks for it; the
// ARENA_REPLAYER answer then calls it again with the same id, and this time the fight starts. The
// first answer removes the id, so a second answer for it is ignored.
void MatchManagerBase::GuildEnterFight(int64_t reportId) {
    std::shared_ptr<const module_fight::PBFightEndReport> report =
        app::PlayerData::Instance().GetFightEndReport(reportId);
    if (!report) {
        m_requestedReports.insert(reportId);
        MatchNeighbourRequests::LoadFightReport(reportId, reportBattleType());
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("report", std::static_pointer_cast<::battle::IFightReportProvider>(
                                   std::make_shared<::battle::FightReportReplayProvider>(*report)));
    bundle->setValue("endReport", report);
    bundle->setValue("fightType", kGuildMatchFightType);
    bundle->setValue(kGuildMatchTypeKey, matchKind());
    // Set before the message goes out, so that the handlers of FIGHT_START already see it.
    Fighting = true;
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

// Returns null without display data or when no card could be made, so callers have to test the
// result. The card gets its collider even when no click is wanted.
ui::CardBase* MatchManagerBase::CreateHeroFace(const module_define::PBRoleDisplay* display,
                                               bool saturation, bool listenerClick,
                                               int32_t guildId, bool leader) {
    if (display == nullptr) return nullptr;
    ui::CardBase* card = ui::CardCreater::CreateHeroFace(*display, saturation);
    if (card == nullptr) return nullptr;
    engine::GameObject& go = *card->gameObject();
    // A card object that already has a collider keeps that one and is only resized, so no second
    // box piles up.
    auto* box = go.getOrAddComponent<engine::BoxCollider>();
    box->setSize({100, 100, 0});
    box->setCenter({0, 0, -5});
    if (listenerClick) {
        // The click handler keeps copies of the ids, so the display message may go after this
        // call. It also holds this, so the manager has to outlive the card.
        const int32_t roleId = display->role_id();
        gui::UIEventListener::Get(go)->setOnClick(
            [this, roleId, guildId, leader](engine::GameObject&) { onFaceClick(roleId, guildId, leader); });
    }
    return card;
}

// Goes back to where the player came from: the guild panel is reached through a request, anything
// else leads to the PvP panel. ClearMsg then makes replies still on their way count for nothing.
void MatchManagerBase::Quit() {
    if (mSourceUIPath == match_paths::kGuildPanel) {
        guild::GuildRequests::EnterGuildReq();
    } else {
        matchScreens().changePanel(match_paths::kPvpPanel, nullptr);
    }
    ClearMsg();
}

// Asks for the status again only if this tournament's activity is among the refreshed ids; a
// refresh of other activities sends nothing.
void MatchManagerBase::CheckTimeUp(const core::BundlePtr& bundle) {
    if (!bundle) return;
    const auto ids = bundle->getValue<std::vector<int>>("RefreshIds");
    if (std::find(ids.begin(), ids.end(), activityId()) != ids.end()) GetInfo("");
}

// Reads the activity's two parameters, the stage and a time in seconds, so it works before the
// tournament was ever entered. Fewer than two parameters hide the icon.
bool MatchManagerBase::ShowMainMenuIcon() const {
    const module_core::PBActiveOpen* open = activity(activityId());
    if (open == nullptr || open->open() < 1 || open->param_size() < 2) return false;
    const int stat = static_cast<int>(open->param(0));
    if (isBidding(stat)) {
        // During bidding the icon appears only near the deadline. With param(1) at 1000, it shows
        // once the clock is past 1,000,000 ms less kIconLeadMs.
        const int64_t deadline = SecondsToMs(static_cast<int64_t>(open->param(1))) - kIconLeadMs;
        return deadline < core::TimeUtil::getUTCTimeNow();
    }
    return iconStage(stat);
}

void MatchManagerBase::Init() {
    core::MsgManager& bus = core::MsgManager::Instance();
    for (int32_t id : {core::MsgID::ON_APPLICATION_RESUME, core::MsgID::ARENA_REPLAYER,
                       core::MsgID::ON_SERVER_ERROR})
        bus.AddMsgHandler(id, this);
    mInit = true;
}

// Takes off just the handlers that Init added. The close-all subscription from the constructor
// stays, so that message still works while the manager is idle.
void MatchManagerBase::ClearMsg() {
    mInit = false;
    // At shutdown the bus may be gone before the manager, so it is touched only while it exists;
    // mInit is cleared either way.
    if (!core::MsgManager::isInstance()) return;
    core::MsgManager& bus = core::MsgManager::Instance();
    for (int32_t id : {core::MsgID::ON_APPLICATION_RESUME, core::MsgID::ARENA_REPLAYER,
                       core::MsgID::ON_SERVER_ERROR})
        bus.RemoveMsgHandler(id, this);
}

// Puts the manager back to its state before the first GetInfo and returns whether one of its
// screens was open, which Enter uses to decide on the readme.
bool MatchManagerBase::Clear(bool atLogout) {
    ClearMsg();
    if (atLogout) {
        // Nothing is sent on the closing connection: the server drops the room with the session.
        CurrentRoomId = -1;
    } else {
        // The local tournament tells the server which room it leaves, so this has to run while
        // CurrentRoomId still holds that room.
        ClearRoomInfo();
    }
    releaseGuard();
    LastSelectMaterials = 0;
    MatchId = 0;
    RoundIndex = 0;
    MatchStatus = 0;
    MatchType = 0;
    Fighting = false;
    m_requestedReports.clear();
    resetTwinFields();
    bool closed;
    if (atLogout) {
        // The login screen replaces the stage panel; the popups close, nothing is sent.
        const bool first = closeLevel(First, false);
        const bool second = closeLevel(Second, false);
        const bool third = closeLevel(Third, false);
        closed = first || second || third;
    } else {
        closed = CloseAll();
    }
    // Cleared last, because CloseAll can lead to Quit, which still reads the source to choose the
    // panel to go back to.
    mSourceUIPath.clear();
    return closed;
}

void MatchManagerBase::ClearRoomInfo() { CurrentRoomId = -1; }

// ---- the local tournament ----

GuildMatchManager::GuildMatchManager()
    : MatchManagerBase({match_paths::kBidRankPanel, match_paths::kIntegralPanel, match_paths::kFinalPanel},
                       {match_paths::kBidPopup, match_paths::kMatchPopup},
                       {match_paths::kReportPopup, match_paths::kArrayChangePopup,
                        match_paths::kOrderChangePopup, match_paths::kConfirmPopup,
                        match_paths::kMemberInfoPopup}) {}

void GuildMatchManager::GuildMatchEnter(int version, int round, int stat, int type) {
    Enter(statusValid(version, type, stat), version, round, stat, type);
}

// One failed condition is enough for Enter to treat the reply as no running tournament, clear the
// state and close the screens.
bool GuildMatchManager::statusValid(int version, int type, int stat) const {
    return version != 0 && type != E_GUILD_MATCH_NONE && type != E_GUILD_MATCH_END &&
           stat != E_GUILD_MATCH_STAT_NONE;
}

bool GuildMatchManager::iconStage(int stat) const {
    return stat == E_GUILD_MATCH_SET_SQUARE || stat == E_GUILD_MATCH_FIGHT;
}

bool GuildMatchManager::IsOpen() const {
    const module_core::PBActiveOpen* open = activity(ACTIVE_GUILD_MATCH);
    return open != nullptr && open->open() >= 1;
}

// Sends the quit request only for a chosen room, then forgets it, so a second call in a row sends
// nothing.
void GuildMatchManager::ClearRoomInfo() {
    if (CurrentRoomId >= 0) GuildMatchRequests::QuitGuildMatchRoom(CurrentRoomId);
    CurrentRoomId = -1;
}

// Types 1 to 5 pick their own text, so 2 ends the key in "Integral". Any other number, 0 included,
// falls back to "Fight", which keeps the index inside the array.
void GuildMatchManager::ShowReadme(int type) {
    static const char* const names[] = {"", "Bid", "Integral", "Fight", "SemiFinal", "Final"};
    const char* name = (type >= 1 && type <= 5) ? names[type] : "Fight";
    readme("GuildMatch_ReadmePopup_Title", std::string("GuildMatch_ReadmePopup_Content_") + name);
}

void GuildMatchManager::ShowRank(bool final) { MatchNeighbourRequests::onEnterRank(final ? 11 : 8); }

void GuildMatchManager::sendStatus() { GuildMatchRequests::GuildMatchGetStatus(); }
void GuildMatchManager::sendBidList() { GuildMatchRequests::GuildMatchGetBidList(); }
void GuildMatchManager::sendMatchList() { GuildMatchRequests::GuildMatchGetMatchList(); }
void GuildMatchManager::sendBidInfo() { GuildMatchRequests::GuildMatchGetBidInfo(); }
void GuildMatchManager::sendRoom() { GuildMatchRequests::GuildMatchGetFightInfo(CurrentRoomId); }
void GuildMatchManager::sendReportList() { GuildMatchRequests::GuildMatchReportReq(CurrentRoomId); }
// Enter calls this for a new round only. A new stage or match closes the confirm popup anyway,
// together with the rest of the third level.
void GuildMatchManager::onRoundChange() {
    if (matchScreens().isOpen(match_paths::kConfirmPopup)) matchScreens().close(match_paths::kConfirmPopup);
}

void GuildMatchManager::onFaceClick(int32_t roleId, int32_t, bool) {
    MatchNeighbourRequests::ChatRoleInfo(roleId);
}

const std::string& GuildMatchManager::bidRankPath() const { return match_paths::kBidRankPanel; }
const std::string& GuildMatchManager::integralPath() const { return match_paths::kIntegralPanel; }
const std::string& GuildMatchManager::finalPath() const { return match_paths::kFinalPanel; }
const std::string& GuildMatchManager::bidPopupPath() const { return match_paths::kBidPopup; }
const std::string& GuildMatchManager::roomPath() const { return match_paths::kMatchPopup; }
const std::string& GuildMatchManager::reportPath() const { return match_paths::kReportPopup; }

void GuildMatchManager::GuildMatchTimeChecker::Check(double delta) {
    GuildMatchManager& manager = GuildMatchManager::Instance();
    // Runs only in the fight stage with a known next round; a NextRoundTime below 1 means there is
    // none. Time spent outside these conditions is not counted.
    if (mTimeIsUp || manager.MatchStatus != E_GUILD_MATCH_FIGHT || manager.NextRoundTime < 1) return;
    mCurrentTime += delta;
    if (mCurrentTime < mInterval) return;
    // Starting again from 0 limits the clock test to once per interval. With an interval of 1 and
    // frames of 0.4, the sums 0.4, 0.8 and 1.2 make every third frame test.
    mCurrentTime = 0;
    if (SecondsToMs(manager.NextRoundTime) <= core::TimeUtil::getUTCTimeNow()) {
        manager.GuildMatchGetInfo("");
        // Makes the checker ask once only. Without it the same passed deadline would send a
        // request at every interval until a new round time came in; the next round needs a new
        // checker.
        mTimeIsUp = true;
    }
}

// ---- the cross-server tournament ----

GuildGlobalMatchManager::GuildGlobalMatchManager()
    : MatchManagerBase({match_paths::kBidRankPanel, match_paths::kGlobalIntegralPanel,
                        match_paths::kGlobalFinalPanel},
                       {match_paths::kBidPopup, match_paths::kGlobalMatchPopup},
                       {match_paths::kGlobalReportPopup, match_paths::kArrayChangePopup,
                        match_paths::kOrderChangePopup, match_paths::kGlobalMemberInfoPopup}) {}

void GuildGlobalMatchManager::GuildGlobalMatchEnter(bool present, int64_t version, int round,
                                                    int stat, int type) {
    // Validity reads the whole 64-bit version; the manager keeps its low 32 bits.
    const int low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(version)));
    // Uses the full version because the low half can mislead: 4294967296 is a valid version,
    // although its low 32 bits, the part Enter stores, are 0.
    const bool valid = present && version != 0 && type != E_MATCH_TYPE_NONE &&
                       stat != E_STAT_NOT_OPEN && stat != E_STAT_FIGHT_END_EMPTY_PLAYER;
    Enter(valid, low, round, stat, type);
}

// Takes the shortened version, while GuildGlobalMatchEnter tests the 64-bit one itself. The type
// and stage conditions are the same in both places, so a change to one concerns the other.
bool GuildGlobalMatchManager::statusValid(int version, int type, int stat) const {
    return version != 0 && type != E_MATCH_TYPE_NONE && stat != E_STAT_NOT_OPEN &&
           stat != E_STAT_FIGHT_END_EMPTY_PLAYER;
}

// Sends no quit request, unlike the local tournament. The room's match type is reset along with
// the id because sendReportList sends the two as a pair.
void GuildGlobalMatchManager::ClearRoomInfo() {
    CurrentRoomId = -1;
    CurrentRoomMatchType = E_MATCH_TYPE_NONE;
}

void GuildGlobalMatchManager::ShowReadme(int) {
    readme("GuildGlobalMatch_ReadmePopup_Title", "GuildGlobalMatch_ReadmePopup_Content");
}

void GuildGlobalMatchManager::ShowRank(bool final) {
    MatchNeighbourRequests::onEnterRank(final ? 19 : 18);
}

void GuildGlobalMatchManager::sendStatus() { GuildGlobalMatchRequests::GuildGlobalMatchGetStatus(); }
void GuildGlobalMatchManager::sendBidList() { GuildGlobalMatchRequests::GuildGlobalMatchGetBidList(); }
void GuildGlobalMatchManager::sendMatchList() {
    GuildGlobalMatchRequests::GuildGlobalMatchGetMatchList();
}
void GuildGlobalMatchManager::sendBidInfo() { GuildGlobalMatchRequests::GuildGlobalMatchGetBidInfo(); }
void GuildGlobalMatchManager::sendRoom() {
    GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(MatchType, CurrentRoomId);
}
void GuildGlobalMatchManager::sendReportList() {
    GuildGlobalMatchRequests::GuildGlobalMatchReportReq(CurrentRoomId, CurrentRoomMatchType);
}

// A leader's face stands for the guild and opens the guild's card; any other face opens the role's
// own info, and the guild id goes unused.
void GuildGlobalMatchManager::onFaceClick(int32_t roleId, int32_t guildId, bool leader) {
    if (leader) {
        guild::GuildRequests::GuildInfoCard(static_cast<uint32_t>(guildId));
    } else {
        MatchNeighbourRequests::onRoleInfo(roleId);
    }
}

// The bid ranking and the bid popup have the same paths in both tournaments, so an open bid screen
// counts as open for either manager.
const std::string& GuildGlobalMatchManager::bidRankPath() const { return match_paths::kBidRankPanel; }
const std::string& GuildGlobalMatchManager::integralPath() const {
    return match_paths::kGlobalIntegralPanel;
}
const std::string& GuildGlobalMatchManager::finalPath() const { return match_paths::kGlobalFinalPanel; }
const std::string& GuildGlobalMatchManager::bidPopupPath() const { return match_paths::kBidPopup; }
const std::string& GuildGlobalMatchManager::roomPath() const { return match_paths::kGlobalMatchPopup; }
const std::string& GuildGlobalMatchManager::reportPath() const {
    return match_paths::kGlobalReportPopup;
}

void GuildGlobalMatchManager::GuildGlobalMatchTimeChecker::Check(double delta) {
    GuildGlobalMatchManager& manager = GuildGlobalMatchManager::Instance();
    if (mTimeIsUp || !manager.IsFight()) return;
    // Here the deadline comes from the stage timer, looked up anew on each call, since it can be
    // missing or replaced between frames. A negative target counts as no deadline.
    const core::TimeMeter* timer = core::QMTime::GetTimeMeter(kStageTimer);
    if (timer == nullptr || timer->targetTime < 0) return;
    mCurrentTime += delta;
    if (mCurrentTime < mInterval) return;
    mCurrentTime = 0;
    // The target is compared with the clock directly, without SecondsToMs, so it is already in
    // milliseconds, unlike NextRoundTime in the local checker.
    if (timer->targetTime <= core::TimeUtil::getUTCTimeNow()) {
        manager.GuildGlobalMatchGetInfo("");
        mTimeIsUp = true;
    }
}

}  // namespace features::guildmatch
