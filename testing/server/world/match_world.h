// The guild tournaments' world: the local guild match and its cross-server twin, each at a stage
// a test (or the demo) sets. It answers the status and the stage's lists (the bid list with the
// guilds ranked by their bids, the integral pairings, the knockout pairings and the cross-server
// bracket of eight places with its results), offers and takes bids of the guild's materials,
// opens a match's room and lets the player leave it, lists the guild's members for the line-up,
// keeps the members chosen and their fighting order, sells inspirations (gold or an item) that
// raise the guild's fighters during the fights, lists a guild's fielded members, and lists the
// fights of a room, each computed here as a battle report that the report fetch replays. Every
// request is checked against the world's own state and refused with the tournament's own error
// codes (the local and the cross-server sets) when it does not fit, changing nothing.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

class MatchWorld : public WorldModule {
public:
    // A tournament's stage as the status reply gives it.
    struct MatchStage {
        std::int32_t version = 0, round = 0, stat = 0, type = 0;
    };
    // The item one new fighting order costs.
    static constexpr std::int32_t kOrderCostItem = 10002;
    // The sample members every guild fields beside the player, in their opening order.
    static constexpr std::int32_t kSampleFighters[] = {880001, 880002, 880003};
    // Two more sample members of every guild, left out of the opening line-up.
    static constexpr std::int32_t kBenchMembers[] = {880004, 880005};
    // The most members a guild fields (the client's "Guild_Battle_MenberNum_Max").
    static constexpr std::int32_t kMaxFielded = 12;
    // The fights of a pairing (or a cross-server group) in a round of the tournament.
    static constexpr std::int32_t kFightsPerMatch = 3;
    // Inspirations: what one adds (hundredths of a percent), how many a guild may buy of a kind,
    // the gold the n-th gold inspiration costs (n times the step) and the item the other costs.
    static constexpr std::int32_t kInspireValue = 500;
    static constexpr std::int32_t kInspireMax = 5;
    static constexpr std::int32_t kInspireGoldStep = 20;
    static constexpr std::int32_t kInspireItem = 20001;
    // The two amounts of guild materials the bid popup offers.
    static constexpr std::int32_t kBidChoices[] = {100, 300};

    // A member of a guild as the tournament shows it.
    struct Fighter {
        std::int32_t roleId = 0;
        std::string name;
        std::int32_t level = 20;
        std::int64_t power = 0;
        std::int32_t heroId = 1001;
    };
    // One side of a pairing or group: the guild and its fielded members in their order.
    struct Side {
        std::int32_t guildId = 0;
        std::string name;
        std::vector<Fighter> fighters;
    };

    explicit MatchWorld(GameWorld& world);
    std::string name() const override { return "match"; }

    // Sets the stage and tells every player online through the activity registry's notice.
    void setMatchStage(bool global, MatchStage stage);
    // The sandbox's quick schedule: a stage ends as soon as the player's guild has done its part
    // of it instead of at its time. Bidding ends once the guild's bid has been listed back to it;
    // the line-up ends once the guild's members are chosen, and the first round is fought at once.
    void setQuickSchedule(bool quick);
    MatchStage stage(bool global) const;
    // The members the guild chose to field (empty until it chose).
    std::vector<std::int32_t> chosen(bool global, std::int32_t guildId) const;
    // How many inspirations of a kind (1 gold, 2 item) the guild bought.
    std::int32_t inspirations(std::int32_t guildId, std::int32_t type) const;
    // The local room the account is in (-1 when none).
    std::int32_t room(const std::string& account) const;
    // The fighting order of the guild as the server keeps it (the opening one until changed).
    std::vector<std::int32_t> order(bool global, std::int32_t guildId, std::int32_t playerRole) const;
    // What the guild bid so far.
    std::int32_t bid(bool global, std::int32_t guildId) const;
    // The guild's materials its standing bids hold in the tournaments bidding now.
    std::int32_t heldByBids(std::int32_t guildId) const;
    // The guild fight a guild is in while a tournament's fights are on (every guild meets the
    // rival that heads its pairing's other side); nothing outside one. Its members hear the
    // guild-fight notice when the fights begin and end, and at a login while they are on.
    struct GuildFight {
        std::int32_t challenger = 0, defender = 0;
        std::string challengerName, defenderName;
    };
    std::optional<GuildFight> guildFight(std::int32_t guildId) const;

private:
    struct Tournament {
        MatchStage stage;
        std::map<std::int32_t, std::vector<std::int32_t>> orders;  // guild id -> role ids
        std::map<std::int32_t, std::vector<std::int32_t>> chosen;  // guild id -> role ids
        std::map<std::int32_t, std::int32_t> bids;                 // guild id -> materials
        std::map<std::int32_t, std::map<std::int32_t, std::int32_t>> inspired;  // guild -> kind -> count
        std::map<std::string, std::int32_t> rooms;                 // account -> room it is in
    };
    // The activity notice that opens (or closes) the tournament at its stage.
    std::string activityNotice(bool global, const MatchStage& stage) const;
    Reply onStatus(Session& s, bool global);
    Reply onList(Session& s, bool global, bool bid, bool refresh = false);
    Reply onBid(Session& s, const ClientFrame& f, bool global);
    Reply onRoom(Session& s, const ClientFrame& f, bool global);
    Reply onOrderInfo(Session& s, bool global);
    Reply onOrder(Session& s, const ClientFrame& f, bool global);
    Reply onBidInfo(Session& s, bool global);
    Reply onLeaveRoom(Session& s, const ClientFrame& f);
    Reply onMemberChoice(Session& s, bool global);
    Reply onChoose(Session& s, const ClientFrame& f, bool global);
    Reply onInspire(Session& s, const ClientFrame& f);
    Reply onReports(Session& s, const ClientFrame& f, bool global);
    Reply onRoundReport(Session& s, const ClientFrame& f, bool global);
    Reply onMembers(Session& s, const ClientFrame& f, bool global);
    Reply onLoadReport(Session& s, const ClientFrame& f);

    // Under the lock: the refusal of a request about match `index` of a round of kind
    // `matchType` (the current round's when 0), or none while that match has a room.
    std::optional<Reply> matchRefusal(bool global, int index, std::int32_t matchType) const;
    // The guild's members the line-up is chosen from: the player, the guild's own members and the
    // sample members.
    std::vector<Fighter> candidates(const Session& s) const;
    Fighter fighterOf(const Session& s, std::int32_t roleId) const;
    // The two sides of the local pairing or the cross-server group of the current round.
    std::pair<Side, Side> sides(const Session& s, bool global, int index) const;
    Side ownSide(const Session& s, bool global) const;
    // How many fights of the pairing are fought: those of the rounds played so far.
    int fightsDone(bool global, std::int32_t matchType) const;
    // The report of fight `number` (from 1) of a pairing, kept for the report fetch; its id.
    std::int64_t report(bool global, std::int32_t matchType, int index, int number, const Side& a, const Side& b);
    // The buffs the guild's inspirations give, with the price of the next of each kind.
    template <typename Buff, typename List>
    void fillBuffs(List& list, std::int32_t guildId, bool forSale) const;
    // Under the lock: moves the stage on and gives the notice for the players online.
    std::string moveStage(bool global, MatchStage stage);
    // The line-up as the world sends it back: the role displays of the fielded order.
    std::vector<Fighter> fielded(const Session& s, bool global, std::int32_t guildId) const;
    // The stage's refusal, or 0 when the player's guild may use the line-up now.
    std::int32_t lineUpRefusal(const Session& s, bool global) const;
    std::vector<std::int32_t> orderOf(const Tournament& t, std::int32_t guildId, std::int32_t playerRole) const;
    // Under the lock: whether fights are on, and the change moveStage last made to it (taken once).
    bool fightsOn() const;
    std::optional<bool> takeFightChange();
    GuildFight fightOf(std::int32_t guildId) const;
    // The guild-fight notice to every guild member online but the sender, whose own is returned.
    std::vector<std::string> tellFightChannel(bool on, const std::string& sender) const;

    GameWorld& m_world;
    mutable std::mutex m_mutex;
    Tournament m_local, m_global;
    bool m_quick = false;
    bool m_fightChanged = false;
    // The reports of the fights served so far, by report id.
    std::map<std::int64_t, module_fight::PBFightEndReport> m_reports;
    // The report fetch of the worlds installed before this one (the arena's).
    GameWorld::Handler m_otherReports;
};

// The sample of the tournament roads: a member of the open sample guild at a level the guild is
// open at, with gold and two inspiration items for the local fights.
void addMatchReportSample(PlayerState& player);
// Both tournaments at their bidding stage on the quick schedule: the local knockout (the
// semi-finals, fought in the final bracket) and the cross-server score round.
void startMatchReportSample(MatchWorld& matches);
// Both tournaments decided: the local finals (type 3, the final and the third place fought) and
// the cross-server final (every round of the bracket fought, its champion known).
void startMatchFinalsSample(MatchWorld& matches);

}  // namespace testserver
