/*
 * Keeps the test server's accounts and answers the client's requests from them. A request passes
 * onRequest, which checks body, connection and role, then answerNow, which replays a repeated
 * frame, then answerFirst, which runs the registered handler and tells the watchers. A login binds
 * the connection to an account and opens a session id, with which a later connection can take the
 * account up again. The shared state sits under m_mutex, which functions take again while their
 * callers hold it, so it has to be a recursive mutex. Accounts can be saved to and loaded from a
 * JSON file, always as a whole set.
 */
#include "testing/server/world/game_world.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>

#include <unistd.h>

#include "engine/log.h"
#include "net/holding_requests.h"
#include "net/wire_frame.h"
#include "protocol/catalogue.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "testing/server/new_role.h"
#include "testing/server/scripts.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/state_numbers.h"

namespace testserver {

namespace mc = module_core;
namespace mp = module_props;

namespace {

// A power as the int32 field carries it.
std::int32_t clampedPower(std::int64_t power) {
    // A plain cast would wrap large values: 3,000,000,000 becomes 2,147,483,647 here instead of a
    // negative number, and anything below zero becomes 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(power, 0, std::numeric_limits<std::int32_t>::max()));
}

// loadState accepts exactly this number, so raising it makes every file saved before unreadable.
constexpr int kStateVersion = 1;

}  // namespace

// Built in two steps because install needs weak_from_this, which is empty until a shared_ptr owns
// the object; inside the constructor the callbacks would be bound to nothing.
std::shared_ptr<GameWorld> GameWorld::create(TestServer& server, WorldSettings settings) {
    std::shared_ptr<GameWorld> world(new GameWorld(server, std::move(settings)));
    world->install();
    return world;
}

// The body reads m_settings and not `settings`, which has been moved from by then. The clock's
// reading at this moment becomes the zero point for nowMs.
GameWorld::GameWorld(TestServer& server, WorldSettings settings)
    : m_server(server), m_settings(std::move(settings)) {
    if (m_settings.clockMs) m_clockOrigin = m_settings.clockMs();
}

std::uint64_t GameWorld::nowMs() const {
    // Without a clock the world's time stands still at the configured value.
    if (!m_settings.clockMs) return m_settings.serverTimeMs;
    // A clock that went back (a fault of its source) leaves the world's time where it began.
    const std::int64_t moved = std::max<std::int64_t>(0, m_settings.clockMs() - m_clockOrigin);
    // Only the distance from the origin counts. With a server time of 1000, an origin of 500 and a
    // clock at 800 the result is 1300; with the clock at 400 it is 1000.
    return m_settings.serverTimeMs + static_cast<std::uint64_t>(moved);
}

GameWorld::~GameWorld() = default;

void GameWorld::install() {
    // The server's answers hold the world weakly: a test that drops its world first leaves
    // answers that answer nothing rather than ones that reach freed memory.
    std::weak_ptr<GameWorld> weak = weak_from_this();
    // Wraps a member function as a server answer. The lock on the weak pointer also keeps the
    // world alive until the call returns.
    auto bind = [weak](auto member) {
        return [weak, member](const ClientFrame& f) -> std::vector<std::string> {
            auto self = weak.lock();
            return self ? ((*self).*member)(f) : std::vector<std::string>{};
        };
    };
    // These two are answered outside onRequest, because that refuses connections without an
    // account or a role, and here these are still to come.
    m_server.answer(mc::ID_LOGIN_INFO_REQ, bind(&GameWorld::onLogin));
    m_server.answer(mc::ID_CREATE_ROLE_REQ, bind(&GameWorld::onCreateRole));
    m_server.onConnection([weak](int connection) {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard lock(self->m_mutex);
        if (self->m_bindings.empty()) return;
        // Bindings are used up in the order they were queued, one per new connection. A connection
        // bound this way counts as logged in without a login.
        self->m_connections[connection] = self->m_bindings.front();
        self->m_bindings.erase(self->m_bindings.begin());
    });
    m_server.onDisconnect([weak](int connection) {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard lock(self->m_mutex);
        // Only the connection is forgotten. The session id stays in m_sessions, which is what lets
        // resumeSession bring the account back on a new connection.
        self->m_connections.erase(connection);
    });
    m_server.onUnanswered([weak](const ClientFrame& frame) {
        if (auto self = weak.lock()) self->onUnanswered(frame);
    });
    // Uses the same clock as the stamina, so the time the client is told and the time its points
    // are counted by agree.
    answerTimeVerification(m_server, [weak] {
        auto self = weak.lock();
        return self ? self->nowMs() : 0;
    });
    answerNameProposals(m_server, m_settings.nameProposals);
    // The client asks when its stamina countdown ends: the answer carries the point the clock
    // brought (counted before every request) and the next point's time.
    handle(mc::ID_PLAYER_REFRESH_TIME_REQ, [this](Session& session, const ClientFrame&) {
        return Reply{{staminaNotice(session.player)}};
    });
    // Registered with the server directly, so it is answered without a login or a role. The battle
    // is copied into the answer, which therefore does not need the world.
    m_server.answer(mc::ID_FIRST_FIGHT_REQ, [battle = m_settings.firstBattle](const ClientFrame&) {
        return std::vector<std::string>{
            TestServer::frame(mc::ID_FIRST_FIGHT_RES, firstFightReply(battle))};
    });
}

// ---- accounts ----

void GameWorld::addAccount(PlayerState state) {
    std::lock_guard lock(m_mutex);
    std::string name = state.account;
    // Counting starts at the present step, so an account added late is not credited for the time
    // before. An account already stored under the name is replaced. The name is copied first
    // because `state` is moved from in the next line.
    m_staminaSteps[name] = static_cast<std::int64_t>(nowMs()) / kEnergyPointMs;
    m_accounts[name] = std::move(state);
    ++m_revision;
}

// Returns a copy: changing it does not change the world, for which editAccount is there.
std::optional<PlayerState> GameWorld::account(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(name);
    if (it == m_accounts.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> GameWorld::accountNames() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [name, state] : m_accounts) names.push_back(name);
    return names;
}

// Accounts without a role do not reserve a name. The comparison is exact, so case and spaces
// count.
bool GameWorld::roleNameTaken(const std::string& roleName) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_accounts.begin(), m_accounts.end(), [&roleName](const auto& entry) {
        return entry.second.hasRole && entry.second.roleName == roleName;
    });
}

// Runs `edit` on the stored account with the lock held, so the callback should be short and must
// not keep the reference. The revision rises even if the callback changes nothing; an unknown name
// gives false and calls nothing.
bool GameWorld::editAccount(const std::string& name,
                            const std::function<void(PlayerState&)>& edit) {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(name);
    if (it == m_accounts.end()) return false;
    edit(it->second);
    ++m_revision;
    return true;
}

// An empty string stands for a connection that no account is bound to.
std::string GameWorld::accountOf(int connection) const {
    std::lock_guard lock(m_mutex);
    auto it = m_connections.find(connection);
    return it == m_connections.end() ? std::string() : it->second;
}

// Queues the account for a connection still to come; connections that are already open are not
// touched.
void GameWorld::bindNextConnection(const std::string& account) {
    std::lock_guard lock(m_mutex);
    m_bindings.push_back(account);
}

// Arms a single drop: a second call replaces the first, and the first matching request that
// reaches a handler uses it up. Requests turned away before that leave it armed.
void GameWorld::dropAfterAnswer(protocol::MessageId request, bool endSession, bool loseAnswer) {
    std::lock_guard lock(m_mutex);
    m_dropAfter = request;
    m_dropEndsSession = endSession;
    m_dropLosesAnswer = loseAnswer;
}

// The caller holds the lock. The id has to be entered before it is sent, because resumeSession
// accepts only ids found in m_sessions.
std::uint64_t GameWorld::openSession(const std::string& account) {
    // A later login ends the account's earlier session: only its latest id lets a connection
    // back in.
    std::erase_if(m_sessions, [&account](const auto& entry) { return entry.second == account; });
    std::random_device random;
    std::uint64_t id = 0;
    // 0 is excluded because a frame with session id 0 is treated as having no session.
    while (id == 0 || m_sessions.count(id) != 0) {
        // One draw of random_device gives 32 bits, so two are joined into a 64-bit id.
        id = (static_cast<std::uint64_t>(random()) << 32) | static_cast<std::uint64_t>(random());
    }
    m_sessions[id] = account;
    return id;
}

// Binds an unknown connection to the account its frame's session id belongs to. It reports
// nothing: callers look the connection up afterwards and refuse if it is still unbound. The caller
// holds the lock.
void GameWorld::resumeSession(const ClientFrame& frame) {
    // A connection already bound keeps its account, whatever session id the frame carries.
    if (frame.sessionId == 0 || m_connections.count(frame.connection) != 0) return;
    auto session = m_sessions.find(frame.sessionId);
    // loadState replaces the accounts but leaves the sessions, so an id may name an account that
    // is gone.
    if (session == m_sessions.end() || m_accounts.count(session->second) == 0) return;
    // Refers to the entry in m_sessions, so erasing from m_connections below does not invalidate
    // it.
    const std::string& account = session->second;
    // The new connection takes the account's notices over, as a second login would.
    std::erase_if(m_connections, [&account](const auto& entry) { return entry.second == account; });
    m_connections[frame.connection] = account;
    engine::Log::info("world resumed the session of '" + account + "' on connection " +
                      std::to_string(frame.connection));
}

// One above the highest id in use, and never below 10001: ids 42 and 10003 give 10004, an empty
// world gives 10001. The caller holds the lock, so the id must be stored before it is released or
// a second call would return the same one.
std::int32_t GameWorld::nextRoleId() const {
    std::int32_t id = 10000;
    for (const auto& [name, state] : m_accounts) id = std::max(id, state.roleId);
    return id + 1;
}

// The callbacks run at each login of an account with a role, in the order they were added, and
// their frames follow the role's base data.
void GameWorld::addLoginNotices(LoginNotices notices) {
    std::lock_guard lock(m_mutex);
    m_loginNotices.push_back(std::move(notices));
}

// A gate that returns frames ends the login with them: no connection is bound, no session opened
// and no later gate asked. An empty result lets the login go on.
void GameWorld::addLoginGate(LoginNotices gate) {
    std::lock_guard lock(m_mutex);
    m_loginGates.push_back(std::move(gate));
}

void GameWorld::addRoleBaseFields(RoleBaseFields fields) {
    std::lock_guard lock(m_mutex);
    m_roleBaseFields.push_back(std::move(fields));
}

// Needs the lock held by the caller. raiseMaxPower runs first so that the entry read in the next
// line exists and is up to date. The added fields come last and so can overwrite anything set
// here.
module_core::PBMsgRoleBaseInfoRes GameWorld::roleBaseOf(const PlayerState& player) const {
    module_core::PBMsgRoleBaseInfoRes role = player.roleBase(nowMs());
    raiseMaxPower(player);
    role.mutable_numerical()->set_max_power(clampedPower(m_maxPower[player.account]));
    for (const RoleBaseFields& fields : m_roleBaseFields) fields(player, role);
    return role;
}

// Returns the higher of today's power and the recorded one without recording anything, so asking
// does not swallow the notice that answerFirst sends for a rise.
std::int64_t GameWorld::maxPower(const PlayerState& player) const {
    std::lock_guard lock(m_mutex);
    const auto high = m_maxPower.find(player.account);
    return std::max(teamPower(player), high == m_maxPower.end() ? 0 : high->second);
}

// Returns true only when a recorded power is beaten. A first power of 500 is stored and gives
// false, 450 then changes nothing, and 620 is stored and gives true. The first value is no rise,
// since there was nothing to compare it with.
bool GameWorld::raiseMaxPower(const PlayerState& player) const {
    const std::int64_t power = teamPower(player);
    auto [high, added] = m_maxPower.try_emplace(player.account, power);
    if (added || power <= high->second) return false;
    high->second = power;
    return true;
}

// ---- the login ----

std::vector<std::string> GameWorld::onLogin(const ClientFrame& frame) {
    auto req = frame.as<mc::PBMsgLoginInfoReq>();
    if (!req) return refuse(frame, err_code::ERR_INVALID_PARAME, "the login body did not decode");
    // An empty name has to be refused here, or the code below would create an account under it.
    if (req->username().empty()) {
        return refuse(frame, err_code::E_USER_ACCOUNT_NOT_FOUND, "the login names no account");
    }
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(req->username());
    if (it == m_accounts.end()) {
        // An account new to this server: it has no role here yet.
        PlayerState fresh = sampleAccount(req->username(), "", nextRoleId());
        // The sample comes with a role's data, but the flag decides what follows: without it the
        // client is asked to create a role.
        fresh.hasRole = false;
        it = m_accounts.emplace(req->username(), std::move(fresh)).first;
        ++m_revision;
    }
    // Gates judge a role, so accounts without one are not asked. They run before any connection
    // changes hands, so a stopped login leaves an earlier connection of the account in place.
    if (it->second.hasRole) {
        for (const LoginNotices& gate : m_loginGates) {
            std::vector<std::string> kept = gate(it->second);
            if (!kept.empty()) return kept;
        }
    }
    // A second login of the account takes its notices over from the first connection.
    for (auto c = m_connections.begin(); c != m_connections.end();) {
        // erase returns the next iterator; stepping on from the erased one would be invalid.
        c = c->second == req->username() ? m_connections.erase(c) : std::next(c);
    }
    m_connections[frame.connection] = req->username();

    std::vector<std::string> out{
        TestServer::frame(mc::ID_PLAYER_SESSION_NOTIFY,
                          sessionNotice(openSession(req->username()), m_settings.sequenceBase))};
    // An account without a role gets just the session and an empty create-role answer. It is
    // already bound to the connection, which is how onCreateRole will find it.
    if (!it->second.hasRole) {
        out.push_back(TestServer::frame(mc::ID_CREATE_ROLE_RES, mc::PBMsgCreateRoleRes{}));
        return out;
    }
    // A role the server holds without a creation time (a sample, an older state file) counts
    // as created at its first login here.
    if (it->second.createTime == 0) {
        it->second.createTime = nowSeconds();
        ++m_revision;
    }
    // Has to come before roleBaseOf, so that the base data carries the stamina points earned since
    // the last count.
    creditStamina(it->second);
    out.push_back(TestServer::frame(mc::ID_ROLE_BASE_RES, roleBaseOf(it->second)));
    for (const LoginNotices& notices : m_loginNotices) {
        for (std::string& frame : notices(it->second)) out.push_back(std::move(frame));
    }
    // The module switches: the VIP module (12, unless the account's setting turns it off) and
    // the charge module (14) for every account; the testers' console (18) for a debug account.
    mc::PBMsgModuleStatusNotify modules;
    auto addModule = [&modules](std::int32_t type, bool on) {
        mc::PBModuleStatus* status = modules.add_module_status();
        status->set_module_type(type);
        status->set_status(on ? 1 : 0);
    };
    addModule(kModuleVip, it->second.vipOpen);
    addModule(kModuleCharge, true);
    if (it->second.debugCommands) addModule(kModuleDebug, true);
    out.push_back(TestServer::frame(mc::ID_S2C_MODULE_STATUS_NOTIFY, modules));
    out.push_back(
        TestServer::frame(module_battle::ID_S2C_SEND_WORLD_INFO, module_battle::PBMsgWorldInfo{}));
    // Watchers get the frames from the second on, without the session notice, and are told that
    // this is a login.
    tellWatchers(it->first, {out.begin() + 1, out.end()}, true);
    return out;
}

std::vector<std::string> GameWorld::onCreateRole(const ClientFrame& frame) {
    auto req = frame.as<mc::PBMsgCreateRoleReq>();
    if (!req) return refuse(frame, err_code::ERR_INVALID_PARAME, "the body did not decode");
    std::lock_guard lock(m_mutex);
    // The role may be created on a new connection after the first was lost, so the session is
    // taken up before the binding is looked for.
    resumeSession(frame);
    auto bound = m_connections.find(frame.connection);
    if (bound == m_connections.end()) {
        return refuse(frame, err_code::ERR_PLAYER_SESSION_FAIL, "no account logged in");
    }
    PlayerState& player = m_accounts[bound->second];
    // Only one role per account: a repeated request is refused rather than allowed to rename the
    // role or reset its level.
    if (player.hasRole) {
        return refuse(frame, err_code::E_USER_ACCOUNT_CANNT_CREATE_ROLE, "the account has a role");
    }
    // The name the server takes: trimmed, 1 to 6 UTF-16 units, a lead it knows.
    if ((req->leader() != 0 && req->leader() != 1) || !roleNameAcceptable(req->rolename())) {
        return refuse(frame, err_code::E_USER_ACCOUNT_CREATE_INVALID_NAME,
                      "name '" + req->rolename() + "' or leader " +
                          std::to_string(req->leader()) + " refused");
    }
    // Checked with the lock held since before, so no other connection can take the name between
    // this test and the assignment.
    if (roleNameTaken(req->rolename())) {
        return refuse(frame, err_code::E_USER_ACCOUNT_CREATE_DUPLICATE_NAME,
                      "name '" + req->rolename() + "' is taken");
    }
    player.hasRole = true;
    player.roleName = req->rolename();
    player.leader = req->leader();
    // A role starts at the first level with no experience: the new-player guides are for the
    // first levels only.
    player.level = 1;
    player.values[mp::NUMERICAL_EXP] = 0;
    player.createTime = nowSeconds();
    ++m_revision;
    // No session notice here: the login already opened the session. roleBaseOf also records the
    // role's first max power, from which later rises are measured.
    return {TestServer::frame(mc::ID_ROLE_BASE_RES, roleBaseOf(player)),
            TestServer::frame(module_battle::ID_S2C_SEND_WORLD_INFO,
                              module_battle::PBMsgWorldInfo{})};
}

// ---- modules ----

std::function<Reply(Session&, const ClientFrame&)> openFromLevel(
    std::int32_t level, std::int32_t code, std::function<Reply(Session&, const ClientFrame&)> handler) {
    // Wraps a handler with a level test made at each request, so the module opens as soon as the
    // role gets there. With level 10, a role at 9 is refused with the given code and one at 10
    // reaches the handler.
    return [level, code, handler = std::move(handler)](Session& session, const ClientFrame& frame) {
        if (session.player.level < level)
            return Reply::refuse(code, "opens at level " + std::to_string(level) + ", the role is at " +
                                           std::to_string(session.player.level));
        return handler(session, frame);
    };
}

// Stores the handler and points the server at onRequest, so that all handlers share the same
// checks, replays and watchers. A second call for the same id replaces the first.
void GameWorld::handle(protocol::MessageId request, Handler handler) {
    {
        std::lock_guard lock(m_mutex);
        m_handlers[request] = std::move(handler);
    }
    // The object must already be owned by a shared_ptr, as it is after create; otherwise the
    // pointer is empty and the request would get no frames.
    std::weak_ptr<GameWorld> weak = weak_from_this();
    m_server.answer(request, [weak](const ClientFrame& f) -> std::vector<std::string> {
        auto self = weak.lock();
        return self ? self->onRequest(f) : std::vector<std::string>{};
    });
}

// Returns a copy, so a module can wrap the handler and then register its own under the same id. An
// id without a handler gives an empty function, which tests as false.
GameWorld::Handler GameWorld::handlerOf(protocol::MessageId request) const {
    std::lock_guard lock(m_mutex);
    auto it = m_handlers.find(request);
    return it == m_handlers.end() ? Handler{} : it->second;
}

// The checks go from body to connection to role, and the first that fails decides the code. The
// lock is held until the handler has finished, so requests change the world one at a time.
std::vector<std::string> GameWorld::onRequest(const ClientFrame& frame) {
    std::lock_guard lock(m_mutex);
    if (frame.decodeFailed || !frame.message) {
        return refuse(frame, err_code::ERR_INVALID_PARAME, "the body did not decode");
    }
    resumeSession(frame);
    auto bound = m_connections.find(frame.connection);
    if (bound == m_connections.end()) {
        return refuse(frame, err_code::ERR_PLAYER_SESSION_FAIL, "no account logged in");
    }
    if (!m_accounts[bound->second].hasRole) {
        return refuse(frame, err_code::ERR_ACCOUNT_ROLE_INFO_NOT_FOUND, "the account has no role");
    }
    // Requests are held only after they passed the checks above, so faulty ones are still refused
    // at once.
    if (m_held) {
        for (const ClientFrame& waiting : m_waiting) {
            // Compares id and connection but not the sequence, so a second request of the same
            // kind counts as a repeat even if its content differs.
            if (waiting.id == frame.id && waiting.connection == frame.connection) {
                return refuse(frame, err_code::ERR_BUSY,
                              "repeated while the first is being answered");
            }
        }
        m_waiting.push_back(frame);
        // No frames now; release sends the answer later through the server.
        return {};
    }
    return answerNow(frame);
}

std::vector<std::string> GameWorld::answerNow(const ClientFrame& frame) {
    auto handler = m_handlers.find(frame.id);
    auto bound = m_connections.find(frame.connection);
    // Looked up again because a held frame may come here long after its checks, when its
    // connection may have closed.
    if (handler == m_handlers.end() || bound == m_connections.end()) return {};
    // The same frame again (same session, sequence and id: a client's retry of a request whose
    // answer the line lost) gets the answer it had, and changes nothing a second time.
    std::deque<LastAnswer>& answered = m_lastAnswers[bound->second];
    // A frame without a session id cannot be told from a new request, so it is neither replayed
    // nor remembered.
    if (frame.sessionId != 0) {
        for (const LastAnswer& last : answered) {
            if (last.sessionId == frame.sessionId && last.sequence == frame.sequence && last.id == frame.id) {
                engine::Log::info("world answers " + std::to_string(frame.id) + " again, as before, to its retry");
                return last.frames;
            }
        }
    }
    bool lost = false;
    std::vector<std::string> out = answerFirst(frame, handler->second, bound->second, lost);
    if (frame.sessionId != 0) {
        // Stored even when the answer is to be lost: the retry over a new connection then receives
        // these frames, and the handler does not run twice.
        answered.push_back({frame.sessionId, frame.sequence, frame.id, out});
        // Drops the oldest answer, so the memory per account stays bounded. A retry that comes
        // after more than kAnswersKept newer answers runs the handler again.
        if (answered.size() > kAnswersKept) answered.pop_front();
    }
    if (lost) return {};
    return out;
}

// Runs the handler for a frame not answered before. `lost` is set when the caller should send
// nothing although the request took effect.
std::vector<std::string> GameWorld::answerFirst(const ClientFrame& frame, const Handler& handler,
                                                const std::string& account, bool& lost) {
    PlayerState& player = m_accounts[account];
    // Stamina is brought up to date first, so the handler spends and reports from the present
    // value.
    creditStamina(player);
    Session session{*this, player, frame.connection};
    Reply reply = handler(session, frame);
    // Raised for every request that reached a handler, refused ones included, so a higher revision
    // does not prove that something changed.
    ++m_revision;
    if (m_dropAfter == frame.id) {
        // Posted to the server's thread: the connection closes after this answer is written.
        // With the answer lost, nothing is written: the line went down before it got through.
        m_dropAfter = 0;
        lost = m_dropLosesAnswer;
        engine::Log::info("world drops connection " + std::to_string(frame.connection) +
                          (lost ? " with its answer to " : " after its answer to ") +
                          std::to_string(frame.id));
        m_server.dropConnection(frame.connection);
        if (m_dropEndsSession) {
            // Without its session id the client cannot resume and has to log in again; otherwise
            // its next frame on a new connection brings the account back.
            std::erase_if(m_sessions,
                          [&account](const auto& entry) { return entry.second == account; });
        }
    }
    // On a refusal the error notice is the whole answer: frames the handler may have filled in are
    // discarded, and watchers are not told.
    if (reply.refusal != 0) return refuse(frame, reply.refusal, std::move(reply.why));
    // The answer itself is checked against the client's list of awaited answers; the max power's
    // notice that may follow it changes nothing the player holds.
    checkAwaited(frame, reply.frames);
    // A team that grew stronger than ever raises the role's max power, told after the answer.
    if (m_maxPower.count(account) && raiseMaxPower(session.player)) {
        // Accounts with no recorded max power are passed over by the test above; their first value
        // is recorded when their base data is built.
        mc::PBMsgRoleNumericalValueNotify values;
        values.mutable_numerical()->set_max_power(clampedPower(m_maxPower[account]));
        reply.frames.push_back(TestServer::frame(mc::ID_PLAYER_NUMERICAL_NOTIFY, values));
    }
    tellWatchers(account, reply.frames, false);
    return std::move(reply.frames);
}

namespace {

// The message id of a server frame (its header's second field).
protocol::MessageId serverFrameId(const std::string& frame) {
    // A frame shorter than the header yields 0, which keeps the two byte reads below within
    // bounds.
    if (frame.size() < net::kServerHeaderSize) return 0;
    // High byte first: 0x27 and 0x11 give 39 * 256 + 17 = 10001. The casts to unsigned char keep
    // bytes from 0x80 up from turning negative.
    return static_cast<protocol::MessageId>((static_cast<unsigned char>(frame[2]) << 8) |
                                            static_cast<unsigned char>(frame[3]));
}

}  // namespace

// Compares the ids in an answer with the client's table of awaited answers. Two things count as
// faults: holdings that change for a request missing from the table, and a listed request whose
// reply is absent. The second is let through if the sender itself awaits the answer and no
// holdings changed.
void GameWorld::checkAwaited(const ClientFrame& frame, const std::vector<std::string>& answer) {
    std::vector<protocol::MessageId> ids;
    for (const std::string& f : answer) ids.push_back(serverFrameId(f));
    const auto has = [&ids](protocol::MessageId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // An error notice ends the client's wait as a refusal, so no reply is demanded beside it.
    if (has(module_core::ID_ERR_CODE_NOTICE)) return;
    const net::HoldingRequest* entry = net::holdingRequest(frame.id);
    const bool changesHoldings = std::any_of(ids.begin(), ids.end(), net::isHoldingNotice);
    std::string fault;
    if (!entry && changesHoldings && !net::reportsClockFigures(frame.id)) {
        fault = "the answer to " + protocol::describeId(frame.id) +
                " changes what the player holds, but the client does not await it";
    } else if (entry && (!entry->senderAwaits || changesHoldings) && !has(entry->reply)) {
        fault = "the client awaits " + protocol::describeId(entry->reply) + " for " +
                protocol::describeId(frame.id) + ", which its answer lacks";
    }
    // The fault is recorded with the server and the answer still goes out, so the exchange
    // continues while the failure is kept.
    if (!fault.empty()) m_server.recordFailure(std::move(fault));
}

// Records the refusal and returns the error notice to send. It looks the account up itself, so it
// also works before a login, with an empty account name.
std::vector<std::string> GameWorld::refuse(const ClientFrame& frame, std::int32_t code,
                                           std::string why) {
    // Some callers hold the lock already and others, such as onLogin with a bad body, do not, so
    // it is taken here in either case.
    std::lock_guard lock(m_mutex);
    auto bound = m_connections.find(frame.connection);
    Refusal r{frame.connection, bound == m_connections.end() ? std::string() : bound->second,
              frame.id, code, std::move(why)};
    // Logged before the record is moved into m_refusals, after which `why` could no longer be
    // read.
    engine::Log::info("world refused " + std::to_string(frame.id) + " with " +
                      std::to_string(code) + ": " + r.why);
    m_refusals.push(std::move(r));
    return {errorNotice(code)};
}

void GameWorld::onUnanswered(const ClientFrame& frame) {
    std::lock_guard lock(m_mutex);
    resumeSession(frame);
    auto bound = m_connections.find(frame.connection);
    const std::string account = bound == m_connections.end() ? std::string() : bound->second;
    for (const Unanswered& seen : m_unanswered) {
        // Each request id is listed once per account; the connection is not compared, so
        // reconnecting does not list it again.
        if (seen.request == frame.id && seen.account == account) return;
    }
    std::string message;
    // The name comes from the body type if there is one, then from the first catalogue entry with
    // this id, and last from a fixed text, so the list has something readable for unknown ids too.
    if (const auto* body = protocol::bodyType(frame.id, protocol::Direction::ToServer)) {
        message = body->name();
    } else if (const auto members = protocol::findId(frame.id); !members.empty()) {
        message = members.front()->member->name();
    } else {
        message = "(no such id)";
    }
    engine::Log::info("unanswered: " + std::to_string(frame.id) + " " + message + " from '" +
                      account + "'");
    m_unanswered.push_back(Unanswered{frame.connection, account, frame.id, std::move(message)});
}

// The world takes ownership, which keeps the module alive for the handlers it registered.
void GameWorld::addModule(std::unique_ptr<WorldModule> module) {
    std::lock_guard lock(m_mutex);
    m_modules.push_back(std::move(module));
}

// The first module with the name wins. The pointer still belongs to the world, so callers must not
// delete it; null means that no such module was added.
WorldModule* GameWorld::module(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    for (const auto& m : m_modules)
        if (m->name() == name) return m.get();
    return nullptr;
}

std::vector<std::string> GameWorld::moduleNames() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& m : m_modules) names.push_back(m->name());
    return names;
}

// Sends a frame to an account outside the answer to its own request. False means the account is
// not connected: nothing is sent or kept, so whatever must survive has to be stored by the caller.
bool GameWorld::notify(const std::string& account, std::string frame) {
    int connection = -1;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [c, name] : m_connections)
            if (name == account) connection = c;
    }
    if (connection < 0) return false;
    // Watchers get a copy and are called first, because the next line moves the frame away.
    tellWatchers(account, {frame}, false);
    m_server.sendTo(connection, std::move(frame));
    return true;
}

// Watchers are called in the order they were added. One must not be added from inside a watcher,
// as that would change the list being walked.
void GameWorld::watchSent(SentWatcher watcher) {
    std::lock_guard lock(m_mutex);
    m_sentWatchers.push_back(std::move(watcher));
}

void GameWorld::tellWatchers(const std::string& account, const std::vector<std::string>& frames, bool login) {
    std::lock_guard lock(m_mutex);
    for (const SentWatcher& watcher : m_sentWatchers) watcher(account, frames, login);
}

// An account bound to more than one connection is listed once.
std::vector<std::string> GameWorld::onlineAccounts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [c, name] : m_connections)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

// ---- notices ----

void GameWorld::listOpenAtLogin(std::vector<std::int32_t> ids, std::int64_t openedAgo, std::int64_t openFor) {
    // The times are worked out at each login, not when this is called. With openedAgo 3600 and
    // openFor 7200, a login at second 10000 shows a span from 6400 to 17200. Capturing `this` is
    // fine because the world itself holds the callback.
    addLoginNotices([this, ids = std::move(ids), openedAgo, openFor](const PlayerState&) {
        const std::int64_t now = nowSeconds();
        return std::vector<std::string>{openActivitiesNotice(ids, now - openedAgo, now + openFor)};
    });
}

// All listed activities are marked open and share the one span, so activities with different times
// need separate notices.
std::string GameWorld::openActivitiesNotice(const std::vector<std::int32_t>& ids, std::int64_t start,
                                            std::int64_t end) {
    mc::PBMsgActiveListNotify list;
    for (std::int32_t id : ids) {
        mc::PBActiveOpen* a = list.add_active_list();
        a->set_active_id(id);
        a->set_open(1);
        a->set_start_time(static_cast<std::int32_t>(start));
        a->set_end_time(static_cast<std::int32_t>(end));
    }
    return TestServer::frame(mc::ID_S2C_ACTIVE_LIST_NOTIFY, list);
}

// Carries only the listed types, which lets a handler report just what it changed.
std::string GameWorld::numericalNotice(const PlayerState& player,
                                       const std::vector<std::int32_t>& types) {
    mc::PBMsgRoleNumericalValueNotify notice;
    *notice.mutable_numerical() = player.numerical(types);
    return TestServer::frame(mc::ID_PLAYER_NUMERICAL_NOTIFY, notice);
}

std::string GameWorld::staminaNotice(const PlayerState& player) const {
    mc::PBMsgRoleNumericalValueNotify notice;
    *notice.mutable_numerical() = player.numerical({mp::NUMERICAL_ENERGY});
    // The refresh times that numerical filled in are cleared first, so that if staminaTimes leaves
    // one unset, no old value goes out with the new ones.
    notice.mutable_numerical()->mutable_energy()->clear_refresh_time();
    notice.mutable_numerical()->mutable_energy()->clear_refresh_max();
    player.staminaTimes(*notice.mutable_numerical(), nowMs());
    return TestServer::frame(mc::ID_PLAYER_NUMERICAL_NOTIFY, notice);
}

// Time is cut into steps of kEnergyPointMs, each worth one point, and m_staminaSteps holds the
// last step counted per account. Counting whole steps means that frequent calls neither lose nor
// add points. Returns true only if the stamina rose.
bool GameWorld::creditStamina(PlayerState& player) {
    std::lock_guard lock(m_mutex);
    player.clockMs = nowMs();
    const std::int64_t step = static_cast<std::int64_t>(player.clockMs) / kEnergyPointMs;
    auto [counted, fresh] = m_staminaSteps.try_emplace(player.account, step);
    // An account seen for the first time only gets its starting step. That is also the case for
    // each account after loadState, which clears the steps.
    if (fresh || step <= counted->second) return false;
    const std::int64_t passed = step - counted->second;
    // Moved on before the test for a full bar, so time spent at the maximum is not saved up and
    // paid out once points are spent.
    counted->second = step;
    const std::int64_t have = player.value(mp::NUMERICAL_ENERGY);
    if (have >= player.energyMax) return false;
    // Stops at the maximum: with 48 of 50 and 3 steps passed, min(3, 2) adds 2. The test above
    // keeps a value already over the maximum from being cut down.
    player.values[mp::NUMERICAL_ENERGY] = have + std::min<std::int64_t>(passed, player.energyMax - have);
    ++m_revision;
    return true;
}

// Builds one notice for changed and removed items. The two packs number their positions
// separately, so removals come in two lists and each entry names its pack.
std::string GameWorld::bagNotice(const std::vector<BagItem>& changed,
                                 const std::vector<std::int32_t>& removedPositions,
                                 const std::vector<std::int32_t>& removedSoulPositions) {
    mp::PBMsgPropsNotify notice;
    for (const BagItem& item : changed) {
        mp::PBMsgPropsNotifyInfo* entry = notice.add_props_list();
        entry->set_type(module_define::E_NOTIFY_MODIFY);
        // The pack follows from the item's type: hero souls have their own, everything else is in
        // the player's.
        entry->set_pack_type(item.type == mp::DROP_TYPE_HERO_SOUL ? module_define::E_HERO_SOUL_PACK
                                                                  : module_define::E_PLAYER_PACK);
        fillGrid(item, *entry->mutable_props());
    }
    auto removed = [&notice](const std::vector<std::int32_t>& positions, module_define::E_PACK_TYPE pack) {
        for (std::int32_t pos : positions) {
            mp::PBMsgPropsNotifyInfo* entry = notice.add_props_list();
            entry->set_type(module_define::E_NOTIFY_DELETE);
            entry->set_pack_type(pack);
            // A removed item is named by its position alone, as there is no item left to describe.
            entry->mutable_props()->set_pos(pos);
        }
    };
    removed(removedPositions, module_define::E_PLAYER_PACK);
    removed(removedSoulPositions, module_define::E_HERO_SOUL_PACK);
    return TestServer::frame(mp::ID_PROPS_NOTIFY, notice);
}

// The notice holds only the code; the reason in words stays on the server, in the log and the
// refusal list.
std::string GameWorld::errorNotice(std::int32_t code) {
    mc::PBMsgCommonErrorCode notice;
    notice.set_err_code(code);
    return TestServer::frame(mc::ID_ERR_CODE_NOTICE, notice);
}

// ---- answering slowly ----

void GameWorld::hold() {
    // From here on, requests that pass the checks in onRequest are queued. Logins and role
    // creation do not go through there and are still answered.
    std::lock_guard lock(m_mutex);
    m_held = true;
}

// Answers the queued requests in the order they came. Their handlers run only now, so they see the
// state as it is at release, not as it was when the request arrived.
void GameWorld::release() {
    std::vector<ClientFrame> waiting;
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
        // The swap empties the shared queue under the lock, so the loop below can work on its own
        // list.
        waiting.swap(m_waiting);
    }
    for (const ClientFrame& frame : waiting) {
        std::vector<std::string> out;
        {
            // Locked for each frame separately, so other threads get a turn between two answers
            // and the sending is done outside this lock.
            std::lock_guard lock(m_mutex);
            out = answerNow(frame);
        }
        for (std::string& bytes : out) m_server.sendTo(frame.connection, std::move(bytes));
    }
}

// ---- what happened ----

std::vector<Refusal> GameWorld::refusals() const {
    std::lock_guard lock(m_mutex);
    return m_refusals.all();
}

// Passes on a range query on the kept refusals. The result is a copy, so it stays valid when more
// refusals arrive.
std::vector<Refusal> GameWorld::refusalsFrom(std::size_t first, std::size_t* from) const {
    std::lock_guard lock(m_mutex);
    return m_refusals.from(first, from);
}

void GameWorld::keepRefusals(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_refusals.keep(count);
}

std::vector<Unanswered> GameWorld::unanswered() const {
    std::lock_guard lock(m_mutex);
    return m_unanswered;
}

std::uint64_t GameWorld::revision() const {
    // A caller can compare two readings: if they are equal, no counted change took place in
    // between.
    std::lock_guard lock(m_mutex);
    return m_revision;
}

// ---- the state file ----

namespace {

// A parser's message quotes what it last read, which in a binary file is raw bytes: those are
// written as \xNN so the message stays one line of text on any terminal.
std::string printableText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        // Only the visible ASCII range and the space pass unchanged. A newline becomes \x0a and
        // the byte 255 becomes \xff, always with two digits.
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static constexpr char kDigits[] = "0123456789abcdef";
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 0xf];
        }
    }
    return out;
}

}  // namespace

// Reads the whole file into a local map and replaces the accounts only at the end, so any failure
// returns false with `error` set and the world as it was.
bool GameWorld::loadState(const std::string& path, std::string& error) {
    // A folder opens as a file on this system and fails only at the first read.
    std::error_code kind;
    // This overload reports trouble through `kind` instead of throwing. A path that does not exist
    // gives false here and is reported by the open below.
    if (std::filesystem::is_directory(path, kind)) {
        error = "the state file " + path + " is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the state file " + path;
        return false;
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& e) {
        error = "cannot read the state file " + path + ": " + e.what();
        return false;
    }
    // Reading through stream buffer iterators can end early without an exception, so the stream's
    // state is tested as well.
    if (file.bad()) {
        error = "cannot read the state file " + path;
        return false;
    }
    // Said so in a line of its own: the parser's message for no input is long and says less.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "the state file " + path + " is empty";
        return false;
    }
    std::map<std::string, PlayerState> accounts;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        // Only the integer itself: 1.9 is no version 1.
        const nlohmann::json& version = doc.at("version");
        // `at` throws if the key is missing, which ends in the catch below as a corrupt file,
        // while another whole number gets the message about the version.
        if (wholeNumber<int>(version) != kStateVersion) {
            error = "the state file " + path + " has version " + version.dump() + ", not " +
                    std::to_string(kStateVersion);
            return false;
        }
        std::size_t number = 0;
        for (const nlohmann::json& entry : doc.at("accounts")) {
            ++number;
            PlayerState state;
            try {
                state = playerFromJson(entry);
            } catch (const StateNumberError& e) {
                // Thrown again with the entry's number, counted from 1, since the inner message
                // does not say which account it is about.
                throw StateNumberError("account " + std::to_string(number) + ": " + e.what());
            }
            if (state.account.empty()) throw std::invalid_argument("an account without a name");
            // A second entry would replace the first, and the next save would lose it.
            std::string name = state.account;
            if (accounts.count(name) != 0) {
                throw std::invalid_argument("account " + std::to_string(number) + " names '" +
                                            name + "', as an earlier entry does");
            }
            accounts[name] = std::move(state);
        }
    } catch (const std::exception& e) {
        // Collects every failure of parsing and reading under one message, with the bytes quoted
        // in it made printable.
        error = "the state file " + path + " is corrupt: " + printableText(e.what());
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_accounts = std::move(accounts);
    // The old steps belong to the accounts that were replaced. Without clearing them, a loaded
    // account could be paid for steps counted from another state.
    m_staminaSteps.clear();
    ++m_revision;
    return true;
}

// Writes a second file and then renames it over the target, so a failed write leaves the old state
// file in place.
bool GameWorld::saveState(const std::string& path, std::string& error) const {
    nlohmann::json doc;
    doc["version"] = kStateVersion;
    doc["accounts"] = nlohmann::json::array();
    {
        // The lock covers only the copying into JSON, so slow disk work does not hold up requests.
        std::lock_guard lock(m_mutex);
        for (const auto& [name, state] : m_accounts) doc["accounts"].push_back(toJson(state));
    }
    // Named for this process: another process saving beside it never writes into this one.
    const std::string temporary = path + ".tmp." + std::to_string(::getpid());
    const std::string text = doc.dump(2) + '\n';
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept before fclose, which may change errno and hide why the write failed.
    const int writeError = errno;
    // fwrite may only have filled a buffer, so a full disk can show up as late as the close; both
    // results have to be good.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeError);
        std::remove(temporary.c_str());
        return false;
    }
    // The temporary file sits beside the target, and on a POSIX system rename replaces the target
    // in one step, so a reader finds either the old or the new file. If it fails, the temporary
    // file is removed.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace the state file " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace testserver
