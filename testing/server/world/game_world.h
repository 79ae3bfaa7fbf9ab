// The sample game world of the test server: one player state per account for the session, the
// login on top of it (an account with a role logs straight in; a new one goes through role
// creation and its first battle), and the feature worlds, modules that answer their requests
// from the state and change it. Every request a module handles passes the world's checks
// first, as a real server's would: a body that does not decode, a connection that is not
// logged in, a request repeated while the first is still being answered are refused with the
// error schema's codes in the error notice; a connection that carries the session id of an
// account's latest login goes on as that account without a new login, as a server that keeps
// sessions lets a client back in after its line dropped; a module refuses what the state does not
// allow (not enough of a currency or an item, a locked battle, a full bag, an unknown id) the same
// way. Notices go to any account online, so one player's request can reach another.
//
// Threads: handlers run on the server's thread; the accessors may be called from any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_fight.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/record_window.h"

namespace testserver {

class GameWorld;

// The module switches the login sends (1063).
inline constexpr std::int32_t kModuleVip = 12;
inline constexpr std::int32_t kModuleCharge = 14;
inline constexpr std::int32_t kModuleDebug = 18;

struct WorldSettings {
    // The world's time when it is made (Unix milliseconds); the sample day's 22:13:20 UTC.
    std::uint64_t serverTimeMs = 1'700'000'000'000ULL;
    // A clock that only moves forward, in milliseconds from any origin: the world's time moves
    // on with it from the moment the world is made, as the client's clock does from the login's
    // server time. The executable gives the wall clock; a test drives its own. Empty: the
    // world's time stands at serverTimeMs.
    std::function<std::int64_t()> clockMs;
    std::int32_t sequenceBase = 100;
    // The package's battle-skill lines, for the worlds that compute battles as the client does.
    std::vector<std::string> skillLines;
    std::string verifyPrefix = "abc";
    // Role creation: the names proposed, and the first battle a new role plays (none: skipped).
    std::vector<std::string> nameProposals{"Su Yun", "Lan Xi", "Mu Qin"};
    std::optional<module_fight::PBFightReport> firstBattle;
};

// A request the world or a module refused.
struct Refusal {
    int connection = 0;
    std::string account;  // empty before the login
    protocol::MessageId request = 0;
    std::int32_t code = 0;
    std::string why;
};

// A request that no installed world answers, as the world first saw it from one account.
struct Unanswered {
    int connection = 0;
    std::string account;  // empty before the login
    protocol::MessageId request = 0;
    std::string message;  // the body's class, or the id's name when it has no body
};

// What a module's handler sees of the request's sender.
struct Session {
    GameWorld& world;
    PlayerState& player;
    int connection = 0;
};

// A module's answer: the frames for the sender, or a refusal.
struct Reply {
    std::vector<std::string> frames;
    std::int32_t refusal = 0;
    std::string why;

    static Reply refuse(std::int32_t code, std::string why) {
        Reply r;
        r.refusal = code;
        r.why = std::move(why);
        return r;
    }
};

// A feature world: installs its handlers on the world when made.
class WorldModule {
public:
    virtual ~WorldModule() = default;
    virtual std::string name() const = 0;
};

// The handler of a feature that opens at a role level: a role below it is refused with the code
// and its state left as it was; from the level on the handler answers.
std::function<Reply(Session&, const ClientFrame&)> openFromLevel(
    std::int32_t level, std::int32_t code, std::function<Reply(Session&, const ClientFrame&)> handler);

class GameWorld : public std::enable_shared_from_this<GameWorld> {
public:
    using Handler = std::function<Reply(Session&, const ClientFrame&)>;

    // A world on the server, with the login, role creation and time verification answers
    // installed. The server's answers share the world, so it lives as long as they may run.
    static std::shared_ptr<GameWorld> create(TestServer& server, WorldSettings settings = {});
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    TestServer& server() { return m_server; }
    const WorldSettings& settings() const { return m_settings; }

    // ---- the clock ----
    // The world's time now in Unix milliseconds: the settings' start time plus the time its clock
    // has moved since the world was made. Every answer that depends on the time (the login's
    // server time, meal windows, daily resets, event windows) reads it here.
    std::uint64_t nowMs() const;
    std::int64_t nowSeconds() const { return static_cast<std::int64_t>(nowMs() / 1000); }

    // ---- accounts ----
    // Adds or replaces an account.
    void addAccount(PlayerState state);
    // A copy of the account's state; nothing for an account the world does not know.
    std::optional<PlayerState> account(const std::string& name) const;
    std::vector<std::string> accountNames() const;
    // Whether a role of any account bears the name (a role creation or rename must not take it).
    bool roleNameTaken(const std::string& roleName) const;
    // Changes an account in place (false when there is none).
    bool editAccount(const std::string& name, const std::function<void(PlayerState&)>& edit);
    // The account logged in on a connection; empty when none is.
    std::string accountOf(int connection) const;
    // The next connection accepted acts as the account without the login exchange: for test
    // fixtures that connect the client straight to a world.
    void bindNextConnection(const std::string& account);
    // Closes the connection the next answer of a module to the request goes out on, once the
    // answer is written, as a line that drops does (once; 0 stops a drop asked for before).
    // With endSession the account's session ends with it, as on a server that keeps none over a
    // dropped line: the client's next request is refused. With loseAnswer the answer is not
    // written at all (the server changed the state; the line went down before the answer got
    // through); the same frame sent again gets that answer without a second change.
    void dropAfterAnswer(protocol::MessageId request, bool endSession = false, bool loseAnswer = false);

    // ---- modules ----
    // Whenever the request comes, the world's checks run, then the handler on the sender's
    // state; its frames go back to the sender, or its refusal as the error notice.
    void handle(protocol::MessageId request, Handler handler);
    // The handler installed for a request so far (empty when none is): a module that answers
    // only some bodies of a request another module answers too passes the rest on to it.
    Handler handlerOf(protocol::MessageId request) const;
    void addModule(std::unique_ptr<WorldModule> module);
    WorldModule* module(const std::string& name) const;
    std::vector<std::string> moduleNames() const;
    // Notices a module adds to every login of an account with a role, after the role base, in
    // the order the modules were added.
    using LoginNotices = std::function<std::vector<std::string>(const PlayerState&)>;
    void addLoginNotices(LoginNotices notices);
    // A module that may keep an account with a role out of the game: when it gives frames for
    // the login, they are the whole answer (no session, no role base, the connection not logged
    // in); none lets the login go on. Asked in the order the modules were added.
    void addLoginGate(LoginNotices gate);
    // Fields a module writes into every role base the world sends (at a login and a role's
    // creation), from the figures only it knows, in the order the modules were added.
    using RoleBaseFields = std::function<void(const PlayerState&, module_core::PBMsgRoleBaseInfoRes&)>;
    void addRoleBaseFields(RoleBaseFields fields);
    // At each login, lists the activities as open from `openedAgo` seconds before the login to
    // `openFor` seconds after it. The notice adds to the activities world's login list (which
    // replaces every listing before it), so a world listing this way stands after that world.
    void listOpenAtLogin(std::vector<std::int32_t> ids, std::int64_t openedAgo, std::int64_t openFor);
    // Sends a frame to the account's connection when it is online; false when it is not.
    bool notify(const std::string& account, std::string frame);
    // Called with what the world sends an account, in order: the login's frames from the role
    // base on (`login` true), each reply and each notice. A module that must know what the
    // account's client was told (whichever module told it) reads it here.
    using SentWatcher =
        std::function<void(const std::string& account, const std::vector<std::string>& frames, bool login)>;
    void watchSent(SentWatcher watcher);
    // Every account online, for notices to all.
    std::vector<std::string> onlineAccounts() const;
    // The role's max power: the highest power of the account's main team the world told its
    // client, or the team's power now when that is higher.
    std::int64_t maxPower(const PlayerState& player) const;

    // ---- the notices a change is followed by ----
    static std::string numericalNotice(const PlayerState& player,
                                       const std::vector<std::int32_t>& types);
    // The bag notice of grids added or changed (their state now) and grids removed; a grid of
    // souls goes to the hero soul pack, and so do the removed soul grids named apart.
    static std::string bagNotice(const std::vector<BagItem>& changed,
                                 const std::vector<std::int32_t>& removedPositions,
                                 const std::vector<std::int32_t>& removedSoulPositions = {});
    static std::string errorNotice(std::int32_t code);
    // The numerical notice of the account's stamina with its next point's and full bar's times
    // at the world's clock.
    std::string staminaNotice(const PlayerState& player) const;
    // A later activity list (1064) with the activities open between the two times (Unix seconds).
    static std::string openActivitiesNotice(const std::vector<std::int32_t>& ids, std::int64_t start,
                                            std::int64_t end);

    // ---- answering slowly ----
    // While held, handled requests wait unanswered; the same request again from the same
    // account meanwhile is refused as busy. release() answers what waits, in order.
    void hold();
    void release();

    // ---- what happened ----
    std::vector<Refusal> refusals() const;
    // The refusals numbered `first` and on (counting every refusal made), as far as the record
    // still keeps them; `*from` gets the number of the first one returned. With keepRefusals(n)
    // the record holds the last n only, so a long run refused at every request stays flat.
    std::vector<Refusal> refusalsFrom(std::size_t first, std::size_t* from = nullptr) const;
    void keepRefusals(std::size_t count);
    // The requests no installed world answers, once per id and account, in the order they came.
    // Each is also logged as "unanswered: <id> <message> from '<account>'": a real server
    // without the feature would leave the client's screen waiting the same way.
    std::vector<Unanswered> unanswered() const;
    // Grows with every change of an account, so a caller knows when to save.
    std::uint64_t revision() const;

    // ---- the state file ----
    // Replaces the accounts with the file's; on an unreadable or corrupt file, or one with a
    // number its field cannot hold, nothing changes and error says why.
    bool loadState(const std::string& path, std::string& error);
    // Writes every account to the file through a temporary beside it (FILE.tmp.<pid>), so a
    // failed write leaves the previous file as it was.
    bool saveState(const std::string& path, std::string& error) const;

private:
    GameWorld(TestServer& server, WorldSettings settings);
    void install();

    std::vector<std::string> onRequest(const ClientFrame& frame);
    std::vector<std::string> answerNow(const ClientFrame& frame);
    // Runs the request's handler: the account's state changes, the drop asked for happens.
    std::vector<std::string> answerFirst(const ClientFrame& frame, const Handler& handler,
                                         const std::string& account, bool& lost);
    std::vector<std::string> refuse(const ClientFrame& frame, std::int32_t code,
                                    std::string why);
    void onUnanswered(const ClientFrame& frame);
    // Records a server failure when a first answer and the client's list of awaited requests
    // disagree: a change of what the player holds answered to a request the client does not
    // await, or an awaited request answered without the answer it waits for.
    void checkAwaited(const ClientFrame& frame, const std::vector<std::string>& answer);
    void tellWatchers(const std::string& account, const std::vector<std::string>& frames, bool login);
    // The account's role base with the modules' fields written in.
    module_core::PBMsgRoleBaseInfoRes roleBaseOf(const PlayerState& player) const;
    std::vector<std::string> onLogin(const ClientFrame& frame);
    std::vector<std::string> onCreateRole(const ClientFrame& frame);
    std::int32_t nextRoleId() const;
    // Adds the stamina points the clock brought since they were last counted: one at each whole
    // step of kEnergyPointMs, up to the cap. Counted from the first time the world sees the
    // account. Whether any was added.
    bool creditStamina(PlayerState& player);
    std::uint64_t openSession(const std::string& account);
    void resumeSession(const ClientFrame& frame);

    TestServer& m_server;
    WorldSettings m_settings;
    std::int64_t m_clockOrigin = 0;  // the settings' clock when the world was made
    mutable std::recursive_mutex m_mutex;
    std::map<std::string, PlayerState> m_accounts;
    // Per account, the step of the clock (its time over kEnergyPointMs) up to which the stamina
    // points are counted.
    std::map<std::string, std::int64_t> m_staminaSteps;
    std::map<int, std::string> m_connections;  // connection to the account logged in on it
    std::vector<std::string> m_bindings;       // accounts for the next fixture connections
    // The session id of each account's latest login to the account; an earlier login's id is
    // gone. Drawn at random, so that no client can name another account's session.
    std::map<std::uint64_t, std::string> m_sessions;
    protocol::MessageId m_dropAfter = 0;
    // Per account, the last requests answered and their answers, newest last, for a retry of
    // the same frame: a client that connects again sends what it queued before its retry, so
    // the window holds several; it keeps kAnswersKept at most, so memory stays flat.
    static constexpr std::size_t kAnswersKept = 32;
    struct LastAnswer {
        std::uint64_t sessionId = 0;
        std::uint32_t sequence = 0;
        protocol::MessageId id = 0;
        std::vector<std::string> frames;
    };
    std::map<std::string, std::deque<LastAnswer>> m_lastAnswers;
    bool m_dropEndsSession = false;
    bool m_dropLosesAnswer = false;
    std::map<protocol::MessageId, Handler> m_handlers;
    std::vector<LoginNotices> m_loginNotices;
    std::vector<LoginNotices> m_loginGates;
    std::vector<RoleBaseFields> m_roleBaseFields;
    std::vector<SentWatcher> m_sentWatchers;
    std::vector<std::unique_ptr<WorldModule>> m_modules;
    RecordWindow<Refusal> m_refusals;
    std::vector<Unanswered> m_unanswered;
    std::uint64_t m_revision = 0;
    // The highest power of each account's main team the world has told its client (the role's
    // max power), as the heroines' fight values give it.
    mutable std::map<std::string, std::int64_t> m_maxPower;
    // Raises the account's max power to its team's power now; true when it rose.
    bool raiseMaxPower(const PlayerState& player) const;
    bool m_held = false;
    std::vector<ClientFrame> m_waiting;
};

}  // namespace testserver
