// The guild world: two sample guilds (one that takes members at once, one that reviews
// applications) and any the players found. It lists, searches, joins, withdraws, founds (for
// 1000 gold), enters, changes the notice (leader and elders), quits, writes the guild's log,
// shows other guilds' cards and broadcasts member changes to the guild's members online (the
// guild tournaments are the match world's). Members build for silver or gold a few times a day
// (contribution for the member, experience and materials for the guild), study a few times a day
// (role experience, and silver waiting for the leader as the guild's master), managers review
// applications, set the join rule and appoint elders, the leader gives titles, a member may
// impeach a leader away for days, and a player who left a guild waits a day, or pays, to join again. Each guild has a boss with shared hit points: members
// fight it a few times a day (the server computes the fight and keeps every member's damage),
// managers choose the next unlocked boss, and members open the guild's award boxes.
// Everything is checked against the world's own state; a request it cannot allow is refused with
// the error schema's code and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

inline constexpr std::uint32_t kOpenGuildId = 101;     // joins at once
inline constexpr std::uint32_t kReviewGuildId = 102;   // applications wait
inline constexpr std::int32_t kGuildFoundingGold = 1000;

class GuildWorld : public WorldModule {
public:
    struct Member {
        std::int32_t roleId = 0;
        std::string name;
        std::string account;  // empty for the sample members nobody plays
        std::int32_t position = 3;
        std::int32_t faceId = 1001;  // the heroine whose face the member's card shows
        std::int32_t contribution = 0;
        std::int32_t title = 0;
        std::int64_t lastLogout = 0;  // Unix seconds of the last logout; 0 while online
        // The role's level and power as the member list shows them; a member that an account
        // plays takes them from its account when the list is sent.
        std::int32_t level = 30;
        std::int64_t power = 40000;
    };
    // A pending application: a sample role, or a player's (with its account).
    struct Applicant {
        std::int32_t roleId = 0;
        std::string name;
        std::string account;
        std::int32_t level = 20;
        std::int32_t power = 50000;
        std::int32_t faceId = 1001;
        std::int32_t vip = 0;
    };
    struct BossBox {
        std::int32_t id = 0;
        std::string opener;  // empty while closed
        std::int32_t itemId = 10002, itemNum = 5;
    };
    struct GuildBoss {
        std::int32_t bossId = 1, nextBossId = 1;
        std::int32_t curHp = 10000, maxHp = 10000;
        std::vector<std::int32_t> unlocked{1, 2};
        std::map<std::int32_t, std::int32_t> fightsLeft;  // role id -> fights left today
        std::map<std::int32_t, std::int64_t> damage;      // role id -> damage dealt
        std::map<std::int32_t, std::int32_t> boxesLeft;   // role id -> boxes it may open
        std::vector<BossBox> boxes;
    };
    static constexpr std::int32_t kBossFights = 3;
    static constexpr std::int32_t kBossDamage = 3500;  // what one fight takes off the boss
    // Building: the builds a member has a day, and the guild level the gold build opens at.
    static constexpr std::int32_t kBuildsPerDay = 3;
    static constexpr std::int32_t kGoldBuildLevel = 2;
    // Study: the studies a member has a day, the role experience one gives per role level and
    // the silver it leaves for the leader.
    static constexpr std::int32_t kStudiesPerDay = 2;
    static constexpr std::int32_t kStudyExpPerLevel = 10;
    static constexpr std::int64_t kStudySilver = 500;
    // The wait after leaving a guild, and the gold that ends it at once.
    static constexpr std::int64_t kJoinWaitSeconds = 24 * 3600;
    static constexpr std::int32_t kJoinWaitGold = 50;
    // The whole days a leader must be away before an elder, or any other member, may impeach.
    static constexpr std::int64_t kImpeachElderDays = 3, kImpeachCommonDays = 5;
    static constexpr std::size_t kMaxElders = 4;
    struct Guild {
        std::uint32_t id = 0;
        std::string name, notice;
        std::int32_t level = 1;
        std::uint32_t exp = 0, materials = 0;
        std::int32_t applyType = 0;  // 0 joins at once, 1 reviewed, 2 takes no applications
        std::int32_t needPower = 0;  // the power an applicant needs
        std::vector<Member> members;
        std::vector<Applicant> applicants;
        std::int64_t masterSilver = 0;               // silver the students left for the leader
        std::map<std::int32_t, std::int32_t> builds;   // role id -> builds done today
        std::map<std::int32_t, std::int32_t> studies;  // role id -> studies done today
        // The log: its kind, the role it is about, the other role of kinds that name two (the
        // member removed, appointed or impeached) and the kind's number.
        struct LogEntry {
            std::int32_t kind = 0;
            std::string who, other;
            std::int64_t param = 0;
        };
        std::vector<LogEntry> log;
        GuildBoss boss;
    };

    explicit GuildWorld(GameWorld& world);
    std::string name() const override { return "guild"; }

    // Removes a member and tells every member online, the removed one included (kind 3).
    bool kick(std::uint32_t guildId, const std::string& account);
    std::optional<Guild> guild(std::uint32_t id) const;
    // The boss of a guild as the server holds it.
    std::optional<GuildBoss> boss(std::uint32_t guildId) const;
    // The sample leader: the account leads the reviewing guild (its leader becomes an elder),
    // which has two applicants waiting, materials and silver left by students.
    void seatSampleLeader(PlayerState& leader);
    // When a member last logged out (0: online), as a fixture sets it.
    bool setLastLogout(std::uint32_t guildId, std::int32_t roleId, std::int64_t unixSeconds);
    // The contribution of the account's member record; none outside a guild.
    std::optional<std::int32_t> contributionOf(const PlayerState& player) const;
    // Takes contribution for a purchase (the guild shop): 0 with the role-value notice that
    // carries the guild record, or the refusal's code (no guild, too little) with nothing taken.
    std::int32_t spendContribution(const PlayerState& player, std::int32_t amount, std::string& notice);
    // The sample member: the account joins the open guild as a plain member holding contribution.
    void seatSampleMember(PlayerState& player, std::int32_t contribution);
    // Adds fights to the player's guild boss fights of the day (a VIP purchase) and answers with
    // the boss screen's state; refused for a player in no guild.
    Reply addBossFights(Session& s, std::int32_t count);
    // Adds materials to the player's guild (a VIP purchase) and answers with the role-value
    // notice whose guild record shows the materials less `reserved` (what standing bids hold);
    // refused for a player in no guild.
    Reply addMaterials(Session& s, std::int32_t amount, std::int32_t reserved);

private:
    Reply onList(Session& s, const ClientFrame& f);
    Reply onJoin(Session& s, const ClientFrame& f);
    Reply onEnter(Session& s, const ClientFrame& f);
    Reply onCreate(Session& s, const ClientFrame& f);
    Reply onSearch(Session& s, const ClientFrame& f);
    Reply onModifyBrief(Session& s, const ClientFrame& f);
    Reply onManage(Session& s, const ClientFrame& f);
    Reply onLog(Session& s, const ClientFrame& f);
    Reply onCard(Session& s, const ClientFrame& f);
    Reply onBossEnter(Session& s, const ClientFrame& f);
    Reply onBossFight(Session& s, const ClientFrame& f);
    Reply onBossSet(Session& s, const ClientFrame& f);
    Reply onBossBoxes(Session& s, const ClientFrame& f);
    Reply onBossBoxOpen(Session& s, const ClientFrame& f);
    Reply onBossRank(Session& s, const ClientFrame& f);
    Reply onStudyEnter(Session& s, const ClientFrame& f);
    Reply onStudy(Session& s, const ClientFrame& f);
    Reply onStudyAward(Session& s, const ClientFrame& f);
    Reply onBuildEnter(Session& s, const ClientFrame& f);
    Reply onBuild(Session& s, const ClientFrame& f);
    Reply onApplications(Session& s, const ClientFrame& f);
    Reply onHandleApplication(Session& s, const ClientFrame& f);
    Reply onApplyLimit(Session& s, const ClientFrame& f);
    Reply onAppoint(Session& s, const ClientFrame& f);
    Reply onTitle(Session& s, const ClientFrame& f);
    Reply onImpeach(Session& s, const ClientFrame& f);
    Reply onJoinWaitInfo(Session& s, const ClientFrame& f);
    Reply onJoinWaitClear(Session& s, const ClientFrame& f);
    // The seconds left of the account's wait before it may join a guild again.
    std::int64_t joinWaitLeft(const std::string& account) const;
    std::int64_t nowSeconds() const;
    // What an answer made under the guild's lock sends: the reply, and a notice for the guild's
    // members online (none when empty), the account named excepted.
    struct Answer {
        Reply reply;
        std::string notice;
        std::string skipAccount;
    };
    // Refuses a player in no guild; otherwise answers through `fn` under the lock and sends its
    // notice once the lock is released.
    Reply asMember(Session& s, const std::function<Answer(Guild&, Member&)>& fn);
    // The guild of the player and the player's member record, or none.
    std::pair<Guild*, Member*> membership(const Session& s);

    Guild* find(std::uint32_t id);
    // A played member's level and power from its account (`asking` is the session's own, which
    // may be newer than the saved record).
    void refreshFromAccount(Member& m, const PlayerState& asking) const;
    void broadcast(const Guild& guild, const std::string& frame);

    GameWorld& m_world;
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, Guild> m_guilds;
    std::map<std::string, std::int64_t> m_joinWaitEnd;  // account -> Unix second the wait ends
    std::uint32_t m_nextId = 200;
};

}  // namespace testserver
