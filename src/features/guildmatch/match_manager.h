// The two tournament managers: the local guild match and its cross-server twin. Each keeps the
// tournament's identity and stage as the server last reported them, re-synchronises on entry,
// resume, activity refresh and round deadlines, routes the player to the current stage's screen
// through three screen levels, starts match replays and decides the main-menu icon. Everything
// the twins share is written once in MatchManagerBase; the twins differ only in ids, paths,
// texts and stage tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/msg_manager.h"
#include "core/singleton.h"
#include "engine/subscription.h"

namespace module_define {
class PBRoleDisplay;
}
namespace ui {
class CardBase;
}

namespace features::guildmatch {

// Which tournament a shared screen serves, under "GuildMatchType" in its bundle.
enum GuildMatchType : int32_t { GuildMatchTypeNone = 0, Normal = 1, Global = 2 };
inline constexpr const char* kGuildMatchTypeKey = "GuildMatchType";

// The screens the managers open, close and refresh by path; the panel manager in the client,
// a recording fake in tests.
class MatchScreens {
public:
    virtual ~MatchScreens() = default;
    virtual bool isOpen(const std::string& path) const = 0;
    virtual void refresh(const std::string& path, const core::BundlePtr& bundle) = 0;
    virtual void close(const std::string& path) = 0;
    virtual void openPopup(const std::string& path, const core::BundlePtr& bundle) = 0;
    virtual void changePanel(const std::string& path, const core::BundlePtr& bundle) = 0;
};
// The screens the managers use; the panel manager unless a test set its own.
MatchScreens& matchScreens();
void setMatchScreens(std::shared_ptr<MatchScreens> screens);

class MatchManagerBase : public core::IMsgHandler {
public:
    enum PanelLevel { First = 1, Second = 2, Third = 3 };
    enum RequestType { None = 0, Match = 1, FightStage = 2, Round = 3 };

    static constexpr int64_t kGuardMs = 5000;
    static constexpr int64_t kIconLeadMs = 900000;  // 15 minutes

    ~MatchManagerBase() override;

    int MatchId = 0;
    int RoundIndex = 0;
    int MatchStatus = 0;
    int MatchType = 0;
    int CurrentRoomId = -1;
    bool Fighting = false;
    int LastSelectMaterials = 0;
    std::string mSourceUIPath;
    bool mIsChecking = false;
    bool mInit = false;

    // Entry and re-synchronisation: asks for the status unless the tournament is closed (the
    // readme instead) or a status request is already in flight.
    void GetInfo(const std::string& source);
    // A status reply, reduced to its values; `valid` false resets the tournament.
    void Enter(bool valid, int version, int round, int stat, int type);
    RequestType CheckRequestType(int match, int type, int status, int round) const;

    // Refreshes an open screen of the path, else closes what excludes it and opens it (a
    // first-level path as the scene panel).
    void ShowPopup(const std::string& popupPath, const core::BundlePtr& bundle);
    void CloseExclusionPopup(const std::string& popupPath);
    bool isPanel(const std::string& path) const;
    int levelOf(const std::string& path) const;
    bool ClosePopupByLevel(int level);
    // Closes levels 1, 2 and 3; true when any screen was closed.
    bool CloseAll();
    void SendMsgByPopup(const std::string& popupPath, bool refresh);

    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;

    // Replays a fight: a cached report at once; else the report is fetched and its arrival
    // (1664 for an id this manager asked for) comes back here.
    void GuildEnterFight(int64_t reportId);
    // Leaves the tournament's screens back to where the player came from, and stops listening.
    void Quit();
    // Re-synchronises when an activity refresh names this tournament's activity.
    void CheckTimeUp(const core::BundlePtr& bundle);
    bool ShowMainMenuIcon() const;

    void Init();
    void ClearMsg();
    // Resets the tournament and closes its screens. At logout the screens close without the
    // way back to the source (that would send on a closing connection or replace the login).
    bool Clear(bool atLogout = false);
    virtual void ClearRoomInfo();
    void SetRoomInfo(int roomId) { CurrentRoomId = roomId; }

    // A player's face for the match screens: a small face card with a 100 x 100 touch box;
    // with `listenerClick` a click asks for that player's card (the cross-server twin: the
    // guild's info card for a leader face made with its guild id, else the player's details).
    // None without a display or when no card can be made.
    ui::CardBase* CreateHeroFace(const module_define::PBRoleDisplay* display, bool saturation,
                                 bool listenerClick, int32_t guildId = 0, bool leader = false);

    // The pending report fetches (for tests and the road).
    const std::set<int64_t>& requestedReports() const { return m_requestedReports; }

    // The stage and activity of this tournament.
    virtual int activityId() const = 0;
    virtual int matchKind() const = 0;  // GuildMatchType
    virtual const char* guardTimerName() const = 0;
    virtual bool isBidding(int stat) const = 0;
    virtual bool statusValid(int version, int type, int stat) const = 0;
    virtual bool roundRequestsRoom(int stat) const = 0;
    virtual bool iconStage(int stat) const = 0;
    virtual int reportBattleType() const = 0;

    const std::vector<std::string>& level(int n) const;

    // The rules text of one part of the tournament.
    virtual void ShowReadme(int type) = 0;
    virtual void ShowRank(bool final) = 0;

protected:
    MatchManagerBase(std::vector<std::string> first, std::vector<std::string> second,
                     std::vector<std::string> third);

    virtual void sendStatus() = 0;
    virtual void sendBidList() = 0;
    virtual void sendMatchList() = 0;
    virtual void sendBidInfo() = 0;
    virtual void sendRoom() = 0;
    virtual void sendReportList() = 0;
    virtual void onRoundChange() {}  // the local twin closes its confirm popup
    virtual void onFaceClick(int32_t roleId, int32_t guildId, bool leader) = 0;
    virtual void resetTwinFields() {}
    virtual const std::string& bidRankPath() const = 0;
    virtual const std::string& integralPath() const = 0;
    virtual const std::string& finalPath() const = 0;
    virtual const std::string& bidPopupPath() const = 0;
    virtual const std::string& roomPath() const = 0;
    virtual const std::string& reportPath() const = 0;
    static constexpr int kReadmeFight = 3;

    void releaseGuard();

private:
    bool closeLevel(int level, bool quit);

    std::vector<std::string> mGuildPanels, mGuildSecondPanels, mGuildThirdPanels;
    std::set<int64_t> m_requestedReports;
    engine::Subscriptions m_subs;
};

class GuildMatchManager : public MatchManagerBase, public core::Singleton<GuildMatchManager> {
public:
    // Local stages (there is no 5) and kinds of match.
    enum Stat { E_GUILD_MATCH_STAT_NONE = 0, E_GUILD_MATCH_BID_STAT = 1, E_GUILD_MATCH_SET_SQUARE = 2,
                E_GUILD_MATCH_FIGHT = 3, E_GUILD_MATCH_FIGHT_END = 4, E_GUILD_MATCH_STAT_END = 6 };
    enum Kind { E_GUILD_MATCH_NONE = 0, E_GUILD_DAILY_MATCH = 1, E_GUILD_KNOCKOUT_MATCH = 2,
                E_GUILD_FINAL_MATCH = 3, E_GUILD_MATCH_END = 4 };
    enum GuildMatchReadmeType { Bid = 1, Integral = 2, Fight = 3, SemiFinal = 4, Final = 5 };
    static constexpr int ACTIVE_GUILD_MATCH = 53;

    // Unix seconds of the next round, from the match list.
    int NextRoundTime = 0;

    void GuildMatchGetInfo(const std::string& source) { GetInfo(source); }
    void GuildMatchEnter(int version, int round, int stat, int type);
    bool CloseAllGuildMatchPopup() { return CloseAll(); }
    void QuitGuildMatch() { Quit(); }
    // Whether the local tournament is open (open of at least 1, as the entry tests).
    bool IsOpen() const;
    void ClearRoomInfo() override;

    int activityId() const override { return ACTIVE_GUILD_MATCH; }
    int matchKind() const override { return Normal; }
    const char* guardTimerName() const override { return "GuildChecking"; }
    bool isBidding(int stat) const override { return stat == E_GUILD_MATCH_BID_STAT; }
    bool statusValid(int version, int type, int stat) const override;
    bool roundRequestsRoom(int stat) const override { return stat == E_GUILD_MATCH_FIGHT; }
    bool iconStage(int stat) const override;
    int reportBattleType() const override { return 0; }
    void ShowReadme(int type) override;
    void ShowRank(bool final) override;

    // The round-deadline checker of the integral and final panels: one re-sync per checker.
    class GuildMatchTimeChecker {
    public:
        bool mTimeIsUp = false;
        double mCurrentTime = 0;
        double mInterval = 1;
        void Check(double delta);
    };

protected:
    void sendStatus() override;
    void sendBidList() override;
    void sendMatchList() override;
    void sendBidInfo() override;
    void sendRoom() override;
    void sendReportList() override;
    void onRoundChange() override;
    void onFaceClick(int32_t roleId, int32_t guildId, bool leader) override;
    void resetTwinFields() override { NextRoundTime = 0; }
    const std::string& bidRankPath() const override;
    const std::string& integralPath() const override;
    const std::string& finalPath() const override;
    const std::string& bidPopupPath() const override;
    const std::string& roomPath() const override;
    const std::string& reportPath() const override;

private:
    friend class core::Singleton<GuildMatchManager>;
    GuildMatchManager();
};

class GuildGlobalMatchManager : public MatchManagerBase,
                                public core::Singleton<GuildGlobalMatchManager> {
public:
    enum EGGMStat { E_STAT_NOT_OPEN = 0, E_STAT_NOT_START = 1, E_STAT_BIDDING = 2,
                    E_STAT_PREPARE_SCORE = 3, E_STAT_PREPARE_84 = 4, E_STAT_PREPARE_42 = 5,
                    E_STAT_PREPARE_21 = 6, E_STAT_FIGHT_SCORE = 7, E_STAT_FIGHT_84 = 8,
                    E_STAT_FIGHT_42 = 9, E_STAT_FIGHT_21 = 10, E_STAT_FIGHT_END_REGULAR = 11,
                    E_STAT_FIGHT_END_EMPTY_PLAYER = 12, E_STAT_END = 13 };
    enum EMatchType { E_MATCH_TYPE_NONE = 0, E_MATCH_TYPE_SCORE = 1, E_MATCH_TYPE_84 = 2,
                      E_MATCH_TYPE_42 = 3, E_MATCH_TYPE_21 = 4 };
    enum GuildGlobalMatchReadmeType { GlobalBid = 1, GlobalIntegral = 2, GlobalFight = 3,
                                      GlobalQuarterFinal = 4, GlobalSemiFinal = 5,
                                      GlobalFinal = 6, GlobalQuiz = 7 };
    static constexpr int ACITVE_GLOBAL_GUILD_MATCH = 64;
    static constexpr const char* kStageTimer = "GuildGlobalMatchTime";

    int CurrentRoomMatchType = E_MATCH_TYPE_NONE;

    static bool IsPrepare(int stat) { return stat >= 3 && stat <= 6; }
    static bool IsFight(int stat) { return stat >= 7 && stat <= 10; }
    static bool IsEnd(int stat) { return stat >= 11 && stat <= 13; }
    bool IsPrepare() const { return IsPrepare(MatchStatus); }
    bool IsFight() const { return IsFight(MatchStatus); }
    bool IsEnd() const { return IsEnd(MatchStatus); }

    void GuildGlobalMatchGetInfo(const std::string& source) { GetInfo(source); }
    // `version` is the low 32 bits of the 64-bit match version; `present` is whether the
    // reply carried its stat record.
    void GuildGlobalMatchEnter(bool present, int64_t version, int round, int stat, int type);
    bool CloseAllGuildGlobalMatchPopup() { return CloseAll(); }
    void QuitGuildGlobalMatch() { Quit(); }
    void SetRoomInfo(int type, int roomId) {
        CurrentRoomMatchType = type;
        CurrentRoomId = roomId;
    }
    void ClearRoomInfo() override;

    int activityId() const override { return ACITVE_GLOBAL_GUILD_MATCH; }
    int matchKind() const override { return Global; }
    const char* guardTimerName() const override { return "GuildGlobalChecking"; }
    bool isBidding(int stat) const override { return stat == E_STAT_BIDDING; }
    bool statusValid(int version, int type, int stat) const override;
    bool roundRequestsRoom(int stat) const override { return IsFight(stat); }
    bool iconStage(int stat) const override { return stat >= 3 && stat <= 10; }
    int reportBattleType() const override { return 21; }
    void ShowReadme(int type) override;
    void ShowRank(bool final) override;

    class GuildGlobalMatchTimeChecker {
    public:
        bool mTimeIsUp = false;
        double mCurrentTime = 0;
        double mInterval = 1;
        void Check(double delta);
    };

protected:
    void sendStatus() override;
    void sendBidList() override;
    void sendMatchList() override;
    void sendBidInfo() override;
    void sendRoom() override;
    void sendReportList() override;
    void onFaceClick(int32_t roleId, int32_t guildId, bool leader) override;
    void resetTwinFields() override { CurrentRoomMatchType = E_MATCH_TYPE_NONE; }
    const std::string& bidRankPath() const override;
    const std::string& integralPath() const override;
    const std::string& finalPath() const override;
    const std::string& bidPopupPath() const override;
    const std::string& roomPath() const override;
    const std::string& reportPath() const override;

private:
    friend class core::Singleton<GuildGlobalMatchManager>;
    GuildGlobalMatchManager();
};

// Seconds to milliseconds, widened first: Unix seconds times 1000 exceed 32 bits.
constexpr int64_t SecondsToMs(int64_t seconds) { return seconds * 1000; }

}  // namespace features::guildmatch
