/*
 * Answers the client's friend requests: a handler decodes its body, refuses what the state
 * forbids, then changes the state and builds the reply. Friendships live in the players' own
 * friend lists, while applications, energy and visits live in maps of this object under m_mutex.
 * Energy and visits are keyed by ordered pairs of accounts, and statusOf folds them into the one
 * status shown per friend. GameWorld calls the handlers with its own mutex held, so m_mutex is the
 * inner lock of the two: a thread outside a request must not call into the world while holding it.
 */
#include "testing/server/world/friend_world.h"

#include "testing/server/world/chat_world.h"

#include <algorithm>
#include <optional>

#include "protocol/err_code.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_friend.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"

namespace testserver {

namespace mf = module_friend;

namespace {

// Looks at one side only, the given player's list. That is enough because onAgree and onDelete
// change the lists of both accounts together.
bool isFriend(const PlayerState& player, const std::string& other) {
    return std::find(player.friends.begin(), player.friends.end(), other) != player.friends.end();
}

}  // namespace

// The handlers registered here keep a pointer to this object, so it has to live as long as the
// world may still call them.
FriendWorld::FriendWorld(GameWorld& world) : m_world(world) {
    // `world` is captured by reference because `on` is used only inside the constructor. The
    // handler that stays behind copies `this` and the member pointer instead.
    auto on = [this, &world](protocol::MessageId id, Reply (FriendWorld::*fn)(Session&, const ClientFrame&)) {
        world.handle(id, [this, fn](Session& s, const ClientFrame& f) { return (this->*fn)(s, f); });
    };
    on(mf::ID_C2S_FRIENDS_QUERY_LIST_REQ, &FriendWorld::onList);
    on(mf::ID_C2S_FRIENDS_ADD_REQ, &FriendWorld::onAdd);
    on(mf::ID_C2S_FRIENDS_DEL_REQ, &FriendWorld::onDelete);
    on(mf::ID_C2S_FRIENDS_AGREE_ADD_REQ, &FriendWorld::onAgree);
    on(mf::ID_C2S_FRIENDS_REFUSE_ADD_REQ, &FriendWorld::onRefuse);
    on(mf::ID_C2S_FRIENDS_ACCEPT_PROPS_REQ, &FriendWorld::onCollect);
    on(mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, &FriendWorld::onGive);
    on(mf::ID_C2S_FRIENDS_REFRESH_LIST_REQ, &FriendWorld::onRecommend);
    on(mf::ID_C2S_FRIENDS_FIGHT_REQ, &FriendWorld::onFight);
    // A visit to a friend's palace is answered by the palace world; the respects it pays are
    // this world's, told by the notice after the palace's answer.
    if (GameWorld::Handler palace = world.handlerOf(module_palace::ID_C2S_ENTER_FRIEND_PALACE_REQ)) {
        // handle replaces the one handler an id has, and handlerOf returned a copy, so the
        // palace's handler stays callable from inside the new one. If none was registered before
        // this constructor ran, the test above fails and visits are not wrapped at all.
        world.handle(module_palace::ID_C2S_ENTER_FRIEND_PALACE_REQ,
                     [this, palace](Session& s, const ClientFrame& f) { return onPalaceVisit(s, f, palace); });
    }
}

// Wraps the palace's handler: its answer is kept as it is, and at most one status notice is
// appended to it.
Reply FriendWorld::onPalaceVisit(Session& session, const ClientFrame& frame, const GameWorld::Handler& palace) {
    // The palace answers before m_mutex is taken, so none of its work runs under this object's
    // lock.
    Reply reply = palace(session, frame);
    auto request = frame.as<module_palace::PBMsgEnterFriendPalaceReq>();
    if (reply.refusal != 0 || !request) return reply;
    std::optional<PlayerState> other = accountOfRole(m_world, request->friend_role_id());
    std::lock_guard lock(m_mutex);
    const std::string me = session.player.account;
    // Only a friend at the "go" status counts: energy given to it, nothing of its own left to
    // collect, and no visit yet. A second visit finds E_QIAN_END_STATUS and gets the palace's
    // plain answer without a notice.
    if (!other || !isFriend(session.player, other->account) ||
        statusOf(me, other->account) != mf::E_GO_QINGAN_STATUS)
        return reply;
    // The visit has to be recorded before statusOf is asked again below, or the notice would
    // repeat the status the friend had before the visit.
    m_visited[{me, other->account}] = true;
    mf::PBMsgS2CQinganRefreshNotify notice;
    notice.set_role_id(request->friend_role_id());
    notice.set_status(statusOf(me, other->account));
    reply.frames.push_back(TestServer::frame(mf::ID_S2C_QINGAN_REFRESH_NOTIFY, notice));
    return reply;
}

// Keeps applicants in the order they applied and each at most once, so an application shows as one
// row in the list however often it is filed.
void FriendWorld::apply(const std::string& from, const std::string& to) {
    std::lock_guard lock(m_mutex);
    auto& list = m_applications[to];
    if (std::find(list.begin(), list.end(), from) == list.end()) list.push_back(from);
}

// Sets the same mark as onGive, but without its checks: no friendship is needed, the giver's gift
// count stays as it was and no notice goes out.
void FriendWorld::giveEnergy(const std::string& from, const std::string& to) {
    std::lock_guard lock(m_mutex);
    m_gave[{from, to}] = true;
}

// Returns a copy, which stays valid after the lock is released. It searches with find, as
// operator[] would insert an entry and is not available in a const method.
std::vector<std::string> FriendWorld::applications(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_applications.find(account);
    return it == m_applications.end() ? std::vector<std::string>{} : it->second;
}

// The caller must hold m_mutex: this reads three maps without locking, and taking a std::mutex
// twice in one thread is undefined. The first open step wins. Say B gave to A and nothing else
// happened: A sees "can obtain"; after A collects, "give"; after A gives, "go"; after A's visit,
// "end". B's view of A is worked out separately, from the reversed pairs.
std::int32_t FriendWorld::statusOf(const std::string& account, const std::string& other) const {
    // An entry holding false counts as not given. Such entries do occur, since onGive reads m_gave
    // with operator[], which inserts false for a new pair.
    auto gave = [&](const std::string& a, const std::string& b) {
        auto it = m_gave.find({a, b});
        return it != m_gave.end() && it->second;
    };
    auto collected = m_collected.find({account, other});
    // Collecting comes before giving, so a gift that waits is shown even if the player has already
    // given to this friend.
    if (gave(other, account) && (collected == m_collected.end() || !collected->second))
        return mf::E_CAN_OBTAIN_ENERGY_STATUS;
    if (!gave(account, other)) return mf::E_GIVE_ENERGY_STATUS;
    // The day's energy given, the friend's palace waits for a visit; once visited, nothing is
    // left to do with the friend.
    auto visited = m_visited.find({account, other});
    return visited != m_visited.end() && visited->second ? mf::E_QIAN_END_STATUS : mf::E_GO_QINGAN_STATUS;
}

// The caller passes the status because it depends on a pair of accounts, and only one of them is
// known here.
static void fillFriend(const PlayerState& p, std::int32_t status, bool online, mf::PBFriend& f) {
    f.set_status(status);
    f.set_online_flag(online ? 1 : 0);
    fillDisplay(p, f.mutable_role_display());
    // Set for offline players only, with the same fixed time for each of them; an online player's
    // field stays unset.
    if (!online) f.set_last_logout_time(1'700'000'000 - 3600);
}

// Friends and waiting applicants go into two separate lists of one reply. Names of accounts the
// world does not hold are skipped, so the rows can be fewer than the stored names.
Reply FriendWorld::onList(Session& session, const ClientFrame& frame) {
    if (!frame.as<mf::PBMsgC2SQueryListReq>()) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a list body");
    std::lock_guard lock(m_mutex);
    // Read once, so every row is judged against the same set of online accounts.
    const std::vector<std::string> online = m_world.onlineAccounts();
    auto isOnline = [&](const std::string& a) { return std::find(online.begin(), online.end(), a) != online.end(); };
    mf::PBMsgS2CQueryListRes reply;
    reply.set_max_friend_num(kMaxFriends);
    for (const std::string& name : session.player.friends) {
        if (auto other = m_world.account(name))
            fillFriend(*other, statusOf(session.player.account, name), isOnline(name), *reply.add_friend_list());
    }
    // operator[] gives a player without applications an empty list, and the loop then runs zero
    // times. Applicants get the fixed end status: statusOf would offer giving to someone who is no
    // friend, which onGive refuses.
    for (const std::string& name : m_applications[session.player.account]) {
        if (auto other = m_world.account(name))
            fillFriend(*other, mf::E_QIAN_END_STATUS, isOnline(name), *reply.add_to_add_list());
    }
    reply.set_max_get_energy_num(kFriendEnergyPerDay);
    // This is the number of collections used, not the number left; onCollect's reply reports what
    // remains.
    reply.set_cur_get_energy_num(m_collections[session.player.account]);
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_QUERY_LIST_RES, reply)}};
}

// Candidates are taken in the order of accountNames, so as long as the state does not change, a
// refresh suggests the same players again.
Reply FriendWorld::onRecommend(Session& session, const ClientFrame& frame) {
    if (!frame.as<mf::PBMsgC2SRefreshListReq>()) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a refresh body");
    std::lock_guard lock(m_mutex);
    const std::vector<std::string> online = m_world.onlineAccounts();
    mf::PBMsgS2CRefreshListRes reply;
    // Every other account that is neither a friend nor has an application pending either way,
    // at most ten.
    const auto& applied = m_applications;
    // Searches with find, so that looking at strangers does not leave an empty application list
    // behind for each of them.
    auto pending = [&](const std::string& to, const std::string& from) {
        auto it = applied.find(to);
        return it != applied.end() && std::find(it->second.begin(), it->second.end(), from) != it->second.end();
    };
    for (const std::string& name : m_world.accountNames()) {
        // The limit counts rows already added, not accounts looked at, so skipped accounts do not
        // use up places.
        if (reply.friend_info_size() >= kMaxRecommendations) break;
        if (name == session.player.account || isFriend(session.player, name)) continue;
        if (pending(name, session.player.account) || pending(session.player.account, name)) continue;
        if (auto other = m_world.account(name)) {
            const bool isOnline = std::find(online.begin(), online.end(), name) != online.end();
            fillFriend(*other, mf::E_QIAN_END_STATUS, isOnline, *reply.add_friend_info());
        }
    }
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_REFRESH_LIST_RES, reply)}};
}

// Takes no lock because it touches none of this object's maps, only the player, a copy of the
// friend's account and the sample report.
Reply FriendWorld::onFight(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SFriendFightReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a fight body");
    std::optional<PlayerState> other = accountOfRole(m_world, request->friend_id());
    if (!other || !isFriend(session.player, other->account))
        return Reply::refuse(err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST, "not a friend " + std::to_string(request->friend_id()));
    // A friendly duel the player wins, drawn from the sample battle; nothing is at stake.
    const module_fight::PBFightReport sample = sampleFightReport(true);
    mf::PBMsgS2CFriendFightRes reply;
    module_fight::PBFightEndReport* report = reply.mutable_end_report();
    // Reading element 0 of an empty repeated field is out of range, hence the size tests; a side
    // that the sample lacks stays unset in the report.
    if (sample.square().src_size() > 0) *report->mutable_src() = sample.square().src(0);
    if (sample.square().dec_size() > 0) *report->mutable_dec() = sample.square().dec(0);
    report->set_fight_result(1);
    report->set_map_id(sample.map_id());
    // The fighters come from the sample, while names and looks are those of the two real players.
    report->mutable_src_client()->set_name(session.player.roleName);
    report->mutable_dec_client()->set_name(other->roleName);
    fillDisplay(session.player, report->mutable_role_display1());
    fillDisplay(*other, report->mutable_role_display2());
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_FIGHT_RES, reply)}};
}

// Tests run from the request itself to the state, and the first that fails decides the error code.
// Only the sender's list is tested for room; the other side's is tested when it agrees, since it
// may change until then.
Reply FriendWorld::onAdd(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SAddPeopleReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an add body");
    if (request->role_id() == session.player.roleId)
        return Reply::refuse(err_code::ERR_FRIENDS_NOT_ADD_SELF, "an application to oneself");
    std::optional<PlayerState> other = accountOfRole(m_world, request->role_id());
    if (!other) return Reply::refuse(err_code::ERR_FRIENDS_FRIEND_NOT_EXIST, "no role " + std::to_string(request->role_id()));
    if (isFriend(session.player, other->account))
        return Reply::refuse(err_code::ERR_FRIENDS_EXIST_FRIENDS_LIST, "already friends");
    if (session.player.friends.size() >= static_cast<size_t>(kMaxFriends))
        return Reply::refuse(err_code::ERR_FRIENDS_SELF_MAX_NUM, "the friend list is full");
    {
        // The block ends the lock before apply is called, because apply locks the same
        // non-recursive mutex.
        std::lock_guard lock(m_mutex);
        const auto& waiting = m_applications[other->account];
        if (std::find(waiting.begin(), waiting.end(), session.player.account) != waiting.end())
            return Reply::refuse(err_code::ERR_FRIENDS_IN_TO_ADD_LIST, "an application is already waiting");
    }
    apply(session.player.account, other->account);
    mf::PBMsgS2CAddPeopleNotify notice;
    fillFriend(session.player, mf::E_QIAN_END_STATUS, true, *notice.mutable_friend_info());
    // The result is ignored on purpose of the design of the list: for an offline player notify
    // sends nothing, but the application is stored already and appears in that player's next list.
    m_world.notify(other->account, TestServer::frame(mf::ID_S2C_FRIENDS_ADD_PEOPLE_NOTIFY, notice));
    mf::PBMsgS2CAddPeopleRes reply;
    reply.set_role_id(request->role_id());
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_ADD_RES, reply)}};
}

// Changes only the two friend lists, which belong to the world's accounts, so m_mutex is not
// needed.
Reply FriendWorld::onDelete(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SDelPeopleReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a delete body");
    if (request->role_id() == session.player.roleId)
        return Reply::refuse(err_code::ERR_FRIENDS_NOT_DEL_SELF, "a delete of oneself");
    std::optional<PlayerState> other = accountOfRole(m_world, request->role_id());
    if (!other || !isFriend(session.player, other->account))
        return Reply::refuse(err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST, "not a friend " + std::to_string(request->role_id()));
    std::erase(session.player.friends, other->account);
    const std::string me = session.player.account;
    // `other` is a copy, so erasing from it would change nothing in the world; the other side has
    // to be edited through editAccount.
    m_world.editAccount(other->account, [&](PlayerState& p) { std::erase(p.friends, me); });
    mf::PBMsgS2CDelPeopleNotify notice;
    // The notice names the player who deleted, the reply below names the one who was deleted: each
    // side is told which role to drop.
    notice.set_role_id(session.player.roleId);
    m_world.notify(other->account, TestServer::frame(mf::ID_S2C_FRIENDS_DEL_PEOPLE_NOTIFY, notice));
    mf::PBMsgS2CDelPeopleRes reply;
    reply.set_role_id(request->role_id());
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_DEL_RES, reply)}};
}

// Looks the role up first, since applications are stored by account name and not by role id. An
// empty result means that nothing was changed.
std::optional<PlayerState> FriendWorld::takeApplication(const std::string& account, std::int32_t roleId) {
    std::optional<PlayerState> other = accountOfRole(m_world, roleId);
    auto& list = m_applications[account];
    if (!other || std::find(list.begin(), list.end(), other->account) == list.end()) return std::nullopt;
    std::erase(list, other->account);
    return other;
}

// Tests everything before it takes the application, so a refusal leaves the waiting list
// untouched.
Reply FriendWorld::onAgree(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SAgreeFriendReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an agree body");
    std::lock_guard lock(m_mutex);
    std::optional<PlayerState> applicant = accountOfRole(m_world, request->role_id());
    const auto& waiting = m_applications[session.player.account];
    if (!applicant || std::find(waiting.begin(), waiting.end(), applicant->account) == waiting.end())
        return Reply::refuse(err_code::ERR_FRIENDS_FRIEND_NOT_EXIST, "no application of " + std::to_string(request->role_id()));
    // A full list on either side keeps the application waiting.
    if (session.player.friends.size() >= static_cast<size_t>(kMaxFriends))
        return Reply::refuse(err_code::ERR_FRIENDS_SELF_MAX_NUM, "the friend list is full");
    if (applicant->friends.size() >= static_cast<size_t>(kMaxFriends))
        return Reply::refuse(err_code::ERR_FRIENDS_FRIEND_MAX_NUM, "the applicant's friend list is full");
    // Cannot come back empty: the same application was found above and m_mutex has been held
    // since, which is why `other` is used below without a test.
    std::optional<PlayerState> other = takeApplication(session.player.account, request->role_id());
    session.player.friends.push_back(other->account);
    const std::string me = session.player.account;
    // Adds the reverse entry to the applicant's stored account. Without it isFriend would hold for
    // one side only.
    m_world.editAccount(other->account, [&](PlayerState& p) { p.friends.push_back(me); });
    mf::PBMsgS2CAgreeFriendNotify notice;
    fillFriend(session.player, mf::E_GIVE_ENERGY_STATUS, true, *notice.mutable_friend_info());
    m_world.notify(other->account, TestServer::frame(mf::ID_S2C_FRIENDS_AGREE_ADD_NOTIFY, notice));
    mf::PBMsgS2CAgreeFriendRes reply;
    fillFriend(*other, mf::E_GIVE_ENERGY_STATUS, true, *reply.mutable_friend_info());
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_AGREE_ADD_RES, reply)}};
}

Reply FriendWorld::onRefuse(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SRefuseFriendReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a refuse body");
    std::lock_guard lock(m_mutex);
    // Takes the entry off at once, with no list to check for room. The applicant may apply again
    // afterwards, because onAdd only refuses while an application waits.
    std::optional<PlayerState> other = takeApplication(session.player.account, request->role_id());
    if (!other)
        return Reply::refuse(err_code::ERR_FRIENDS_FRIEND_NOT_EXIST, "no application of " + std::to_string(request->role_id()));
    // The applicant hears who said no.
    mf::PBMsgS2CRefuseFriendNotify notice;
    notice.set_role_id(session.player.roleId);
    notice.set_role_name(session.player.roleName);
    // A face id of 0 means none is set, and the leader value is sent in its place.
    notice.set_face_id(session.player.curFaceId != 0 ? session.player.curFaceId : session.player.leader);
    m_world.notify(other->account, TestServer::frame(mf::ID_S2C_FRIENDS_REFUSE_ADD_NOTIFY, notice));
    mf::PBMsgS2CRefuseFriendRes reply;
    reply.set_role_id(request->role_id());
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_REFUSE_ADD_RES, reply)}};
}

// Turns a gift marked in m_gave into energy. The gift's mark stays; m_collected is what stops a
// second collection.
Reply FriendWorld::onCollect(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SAcceptPropsReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a collect body");
    std::optional<PlayerState> other = accountOfRole(m_world, request->role_id());
    std::lock_guard lock(m_mutex);
    const std::string me = session.player.account;
    if (!other || !isFriend(session.player, other->account))
        return Reply::refuse(err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST, "not a friend " + std::to_string(request->role_id()));
    // Covers both a friend who gave nothing and a gift already collected, as statusOf reports "can
    // obtain" for neither.
    if (statusOf(me, other->account) != mf::E_CAN_OBTAIN_ENERGY_STATUS)
        return Reply::refuse(err_code::ERR_FRIENDS_RECV_MORE_ENERGY, "nothing to collect");
    // A reference into the map, so the increment below is stored; a first-time account starts at
    // 0. With 3 allowed, the third collection raises it from 2 to 3 and reports 0 left, and a
    // fourth is refused.
    std::int32_t& used = m_collections[me];
    if (used >= kFriendEnergyPerDay) return Reply::refuse(err_code::ERR_FRIENDS_RECV_ENERGY_MAX_TIMES, "no collections left");
    ++used;
    m_collected[{me, other->account}] = true;
    session.player.gain(module_props::NUMERICAL_ENERGY, kFriendEnergyGift);
    mf::PBMsgS2CAcceptPropsRes reply;
    reply.set_role_id(request->role_id());
    reply.set_remain_times(kFriendEnergyPerDay - used);
    // Asked after m_collected is set, so the reply carries the next step, for example "give" if
    // the player has not given yet.
    reply.set_status(statusOf(me, other->account));
    auto* gained = reply.mutable_drop_list()->add_props_list();
    gained->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    gained->set_props_id(module_props::NUMERICAL_ENERGY);
    gained->set_props_info_id(module_props::NUMERICAL_ENERGY);
    gained->set_props_num(kFriendEnergyGift);
    // The notice with the new energy value comes first, followed by the answer that lists what was
    // gained.
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_ENERGY}),
                  TestServer::frame(mf::ID_S2C_FRIENDS_ACCEPT_PROPS_RES, reply)}};
}

Reply FriendWorld::onGive(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SSendPropsReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a give body");
    std::optional<PlayerState> other = accountOfRole(m_world, request->role_id());
    std::lock_guard lock(m_mutex);
    const std::string me = session.player.account;
    // Tested before the friendship, since a player is not in their own list and would otherwise
    // get the "not a friend" code.
    if (request->role_id() == session.player.roleId)
        return Reply::refuse(err_code::ERR_FRIENDS_NOT_SEND_ENERGY_TO_SELF, "a gift to oneself");
    if (!other || !isFriend(session.player, other->account))
        return Reply::refuse(err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST, "not a friend " + std::to_string(request->role_id()));
    if (m_gave[{me, other->account}]) return Reply::refuse(err_code::ERR_FRIENDS_MORE_ENERGY_TO_FRIEND, "already given");
    // Counts gifts to all friends together. With 10 allowed, the tenth gift reports 0 left and the
    // eleventh is refused, even for a friend who has had none.
    std::int32_t& given = m_gifts[me];
    if (given >= kFriendGiftsPerDay) return Reply::refuse(err_code::ERR_FRIENDS_SEND_ENERGY_MAX_TIMES, "no gifts left");
    ++given;
    m_gave[{me, other->account}] = true;
    mf::PBMsgS2CSendPropsRes reply;
    reply.set_role_id(request->role_id());
    reply.set_remain_times(kFriendGiftsPerDay - given);
    // Not necessarily the "go" status: if this friend's own gift still waits, "can obtain" comes
    // first.
    reply.set_status(statusOf(me, other->account));
    // The friend hears of the gift, which waits there to be collected.
    mf::PBMsgS2CRecvPropsNotify gift;
    gift.set_role_id(session.player.roleId);
    auto* props = gift.mutable_recv_props()->add_props_list();
    props->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    props->set_props_id(module_props::NUMERICAL_ENERGY);
    props->set_props_info_id(module_props::NUMERICAL_ENERGY);
    props->set_props_num(kFriendEnergyGift);
    // The friend's energy is not raised here. The mark in m_gave holds the gift until onCollect,
    // so it is not lost when the friend is offline and hears nothing.
    m_world.notify(other->account, TestServer::frame(mf::ID_S2C_FRIENDS_RECV_PROPS_NOTIFY, gift));
    return Reply{{TestServer::frame(mf::ID_S2C_FRIENDS_SEND_PROPS_RES, reply)}};
}

}  // namespace testserver
