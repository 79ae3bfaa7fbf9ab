/*
 * Keeps the rooms in which up to three members fight missions of three waves each, and answers the
 * client's requests about them. A request enters through a handler bound in the constructor, which
 * holds m_mutex while the method finds the player's room, checks the request and changes the room.
 * The sender gets its answer as the reply, and the other members learn of a change through
 * tellOthers. A fight needs at least two members, readiness from everyone but the captain, and
 * then one request per wave that quotes the room's current version, mission and wave.
 */
#include "testing/server/world/team_mission_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace bi = module_bitch;
namespace md = module_define;

namespace {

constexpr std::int32_t kRoomSize = 3;
// The last wave is the boss battle: winning it gives the drops and moves the room to the next
// mission.
constexpr std::int32_t kWaves = 3;
// The heroine every member leads with, whose face the room's cards show.
constexpr std::int32_t kMemberLeadHero = 1001;

Reply one(std::string frame) {
    return Reply{{std::move(frame)}};
}

// One wave's report: the sample battle's two sides, with the wave's result.
module_fight::PBFightEndReport waveReport(bool won, std::int32_t mission, std::int32_t wave) {
    const module_fight::PBFightReport sample = sampleFightReport(won);
    module_fight::PBFightEndReport report;
    // Each side is copied only when the sample has one, because index 0 of an empty repeated field
    // must not be read. Mission and wave travel in param1 and param2: wave 2 of mission 4 gives 4
    // and 2.
    if (sample.square().src_size() > 0) *report.mutable_src() = sample.square().src(0);
    if (sample.square().dec_size() > 0) *report.mutable_dec() = sample.square().dec(0);
    report.set_fight_result(won ? 1 : 0);
    report.set_map_id(sample.map_id());
    report.set_param1(mission);
    report.set_param2(wave);
    return report;
}

// A member as the room's cards show her: role, name, level and lead heroine.
void fillDisplay(const TeamMissionWorld::Member& m, md::PBRoleDisplay& display) {
    display.set_role_id(m.roleId);
    display.set_role_name(m.name);
    display.set_role_lvl(m.level);
    display.set_main_hero_id(kMemberLeadHero);
}

}  // namespace

TeamMissionWorld::TeamMissionWorld(GameWorld& world, TeamMissionWorldSettings settings)
    : m_world(world), m_settings(settings) {
    // This room stands from the start with two ready members who have no account, so a single
    // player can join as the third. It is the one room that onLeave keeps even when no player is
    // left in it.
    Room fixture;
    fixture.id = kFixtureRoomId;
    fixture.captain = kFixtureCaptain;
    fixture.members.push_back({kFixtureCaptain, "Consort Hua", 30, 0, 1, true, {}});
    fixture.members.push_back({kFixtureMember, "Noble Lady Lan", 28, 0, 1, true, {}});
    fixture.order = {kFixtureCaptain, kFixtureMember};
    m_rooms[fixture.id] = fixture;

    // Each handler runs with m_mutex taken here. The handler methods therefore use helpers that do
    // not lock, such as roomWith and progressOf, and must not call roomOf or the fight readers,
    // which take m_mutex themselves.
    auto bind = [this](Reply (TeamMissionWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) {
            std::lock_guard lock(m_mutex);
            return (this->*member)(s, f);
        };
    };
    world.handle(bi::ID_C2S_BITCH_ROOM_CREATE_REQ, bind(&TeamMissionWorld::onCreate));
    world.handle(bi::ID_C2S_BITCH_ROOM_JOIN_REQ, bind(&TeamMissionWorld::onJoin));
    world.handle(bi::ID_C2S_BITCH_ROOM_LEAVE_REQ, bind(&TeamMissionWorld::onLeave));
    world.handle(bi::ID_C2S_BITCH_ROOM_KICK_REQ, bind(&TeamMissionWorld::onKick));
    world.handle(bi::ID_C2S_BITCH_ROOM_INFO_REQ, bind(&TeamMissionWorld::onInfo));
    world.handle(bi::ID_C2S_BITCH_ROOM_REQUEST_LIST_REQ, bind(&TeamMissionWorld::onList));
    world.handle(bi::ID_C2S_BITCH_REQUEST_PROGRESS_REQ, bind(&TeamMissionWorld::onProgress));
    world.handle(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ, bind(&TeamMissionWorld::onSequence));
    world.handle(bi::ID_C2S_BITCH_MEMBER_PREPARE_STATUS_REQ, bind(&TeamMissionWorld::onPrepare));
    world.handle(bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, bind(&TeamMissionWorld::onEnterBattle));
    world.handle(bi::ID_C2S_BITCH_REPORT_DISPLAY_END_REQ, bind(&TeamMissionWorld::onDisplayEnd));
}

// Returns a copy made under the lock, so the caller can read it while handlers go on changing the
// room. A role in no room gets a default Room.
TeamMissionWorld::Room TeamMissionWorld::roomOf(std::int32_t roleId) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, room] : m_rooms)
        for (const Member& m : room.members)
            if (m.roleId == roleId) return room;
    return {};
}

// The pairs are mission and wave, as onEnterBattle pushes them; wave 3 of mission 2 is {2, 3}.
std::vector<std::pair<std::int32_t, std::int32_t>> TeamMissionWorld::fights() const {
    std::lock_guard lock(m_mutex);
    return m_fights.all();
}

std::vector<std::pair<std::int32_t, std::int32_t>> TeamMissionWorld::fightsFrom(std::size_t first,
                                                                                std::size_t* from) const {
    std::lock_guard lock(m_mutex);
    return m_fights.from(first, from);
}

std::size_t TeamMissionWorld::fightCount() const {
    std::lock_guard lock(m_mutex);
    return m_fights.total();
}

void TeamMissionWorld::keepFights(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_fights.keep(count);
}

// Takes no lock, as the caller holds m_mutex. The pointer leads into m_rooms and is valid until
// that room is erased. onCreate and onJoin refuse a player who already has a room, so the first
// match is the player's only one.
TeamMissionWorld::Room* TeamMissionWorld::roomWith(std::int32_t roleId) {
    for (auto& [id, room] : m_rooms)
        for (const Member& m : room.members)
            if (m.roleId == roleId) return &room;
    return nullptr;
}

// An account without an entry stands at mission 1; its entry is first written when a boss wave is
// won.
std::int32_t TeamMissionWorld::progressOf(const PlayerState& player) const {
    auto it = m_progress.find(player.account);
    return it == m_progress.end() ? 1 : it->second;
}

// Takes the player's values as they are now: a later change of name or level does not reach the
// room. The false is the readiness, so a newcomer has to send a prepare request before the captain
// can start.
TeamMissionWorld::Member TeamMissionWorld::memberOf(const PlayerState& player) {
    return {player.roleId, player.roleName, player.level, player.guildId, progressOf(player), false,
            player.account};
}

std::string TeamMissionWorld::roomNotice(const Room& room) const {
    bi::PBMsgBitchRoomInfoRes notice;
    notice.set_room_id(room.id);
    notice.set_captain_id(room.captain);
    notice.set_room_version(room.version);
    notice.set_room_status(static_cast<md::ERoomStatus>(room.status));
    for (const Member& m : room.members) {
        bi::PBBitchRoomMemberInfo* info = notice.add_member_info();
        md::PBRoomMemberInfo* member = info->mutable_member_info();
        if (m.guildId != 0) member->set_guild_id(m.guildId);
        fillDisplay(m, *member->mutable_display_info());
        // The upper index is the member's own next mission and can differ from the room's, while
        // the lower index is the room's wave and is the same for each member.
        info->set_upper_battle_index(m.upper);
        info->set_lower_battle_index(room.lower);
        info->set_prepare_status(m.ready ? bi::E_PREPARE_STATUS_YES : bi::E_PREPARE_STATUS_NOT);
    }
    return TestServer::frame(bi::ID_S2C_BITCH_ROOM_INFO_RES, notice);
}

void TeamMissionWorld::tellOthers(const Room& room, const std::string& self,
                                  const std::string& frame) {
    // A member with an empty account has nobody to notify, and self is left out because the sender
    // gets a reply instead. The calls to notify are made with m_mutex held.
    for (const Member& m : room.members)
        if (!m.account.empty() && m.account != self) m_world.notify(m.account, frame);
}

namespace {
// Room id 0 with the null status tells a client that it is in no room. It answers a leave and an
// info request without a room, and follows a kick.
std::string noRoomNotice() {
    bi::PBMsgBitchRoomInfoRes notice;
    notice.set_room_id(0);
    notice.set_room_status(md::E_ROOM_STATUS_NULL);
    return TestServer::frame(bi::ID_S2C_BITCH_ROOM_INFO_RES, notice);
}
}  // namespace

Reply TeamMissionWorld::onCreate(Session& session, const ClientFrame&) {
    const PlayerState& player = session.player;
    if (roomWith(player.roleId))
        return Reply::refuse(err_code::ERR_BITCH_ALREADY_HAS_ROOM, "already in a room");
    Room room;
    room.id = m_nextRoomId++;
    room.captain = player.roleId;
    // The captain marks ready like any member; the start checks the others.
    room.members.push_back(memberOf(player));
    // One place is the captain's, so at most two attendants fit: a setting of 5 gives min(5, 2) =
    // 2, at levels 20 and 21. They are created ready because they have no session that could send
    // a prepare request, and the start would otherwise be refused.
    const std::int32_t extra = std::min(m_settings.fixtureMembers, kRoomSize - 1);
    for (std::int32_t i = 0; i < extra; ++i)
        room.members.push_back({kFixtureMember + 10 + i, "Attendant " + std::to_string(i + 1),
                                20 + i, 0, room.members[0].upper, true, {}});
    // The room plays the captain's next mission, whatever the progress of those who join: a
    // captain at mission 4 opens it at 4.
    room.upper = room.members[0].upper;
    for (const Member& m : room.members) room.order.push_back(m.roleId);
    m_rooms[room.id] = room;
    return one(roomNotice(room));
}

Reply TeamMissionWorld::onJoin(Session& session, const ClientFrame& frame) {
    auto request = frame.as<bi::PBMsgBitchRoomJoinReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a join body");
    const PlayerState& player = session.player;
    if (roomWith(player.roleId))
        return Reply::refuse(err_code::ERR_BITCH_ALREADY_IN_ROOM, "already in a room");
    Room* room = nullptr;
    // Id 0 asks for any room and takes the first joinable one in map order. The size is tested
    // besides the status because onCreate can fill a room with attendants without marking it full.
    if (request->room_id() == 0) {
        for (auto& [id, r] : m_rooms)
            if (!room && r.status == md::E_ROOM_STATUS_CAN_JOIN &&
                static_cast<std::int32_t>(r.members.size()) < kRoomSize)
                room = &r;
        if (!room)
            return Reply::refuse(err_code::ERR_BITCH_ROOM_ALL_CANNOT_JOIN, "no joinable room");
    } else {
        auto it = m_rooms.find(request->room_id());
        if (it == m_rooms.end())
            return Reply::refuse(err_code::ERR_BITCH_ROOM_OBJECT_INVALID,
                                 "no room " + std::to_string(request->room_id()));
        room = &it->second;
    }
    if (room->status == md::E_ROOM_STATUS_IN_BATTE)
        return Reply::refuse(err_code::ERR_BITCH_ROOM_IN_BATTLE, "the room is fighting");
    if (static_cast<std::int32_t>(room->members.size()) >= kRoomSize)
        return Reply::refuse(err_code::ERR_BITCH_ROOM_IS_FULL, "the room is full");
    room->members.push_back(memberOf(player));
    room->order.push_back(player.roleId);
    // The version goes up with each change of membership and each wave fought. onEnterBattle
    // refuses a request that quotes an older one, so a fight cannot start on a member list that
    // has changed since.
    ++room->version;
    if (static_cast<std::int32_t>(room->members.size()) >= kRoomSize)
        room->status = md::E_ROOM_STATUS_IS_FULL;
    const std::string notice = roomNotice(*room);
    tellOthers(*room, player.account, notice);
    return one(notice);
}

Reply TeamMissionWorld::onLeave(Session& session, const ClientFrame&) {
    const PlayerState& player = session.player;
    Room* room = roomWith(player.roleId);
    if (!room) return Reply::refuse(err_code::ERR_BITCH_NOT_HAS_ROOM, "in no room");
    if (room->status == md::E_ROOM_STATUS_IN_BATTE)
        return Reply::refuse(err_code::ERR_BITCH_ROOM_IN_BATTLE, "the room is fighting");
    std::erase_if(room->members, [&](const Member& m) { return m.roleId == player.roleId; });
    std::erase(room->order, player.roleId);
    ++room->version;
    // A room left with attendants alone has nobody to act in it and is erased, except for the
    // fixture room. After the erase `room` points to nothing, so the branch must not touch it
    // again.
    const bool anyPlayer = std::any_of(room->members.begin(), room->members.end(),
                                       [](const Member& m) { return !m.account.empty(); });
    if (room->id != kFixtureRoomId && !anyPlayer) {
        m_rooms.erase(room->id);
    } else {
        // Members are appended as they join, so the front is the one who has been in the room
        // longest. The captaincy has to move before the notice is built, or the others would be
        // shown a captain who has left.
        if (room->captain == player.roleId && !room->members.empty())
            room->captain = room->members.front().roleId;
        // A place is free now, so a room that was marked full opens again.
        room->status = md::E_ROOM_STATUS_CAN_JOIN;
        tellOthers(*room, player.account, roomNotice(*room));
    }
    return one(noRoomNotice());
}

Reply TeamMissionWorld::onKick(Session& session, const ClientFrame& frame) {
    auto request = frame.as<bi::PBMsgBitchRoomKickReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a kick body");
    const PlayerState& player = session.player;
    Room* room = roomWith(player.roleId);
    if (!room) return Reply::refuse(err_code::ERR_BITCH_NOT_HAS_ROOM, "in no room");
    if (room->captain != player.roleId)
        return Reply::refuse(err_code::ERR_BITCH_NOT_CAPTAIN, "only the captain kicks");
    if (request->member_id() == player.roleId)
        return Reply::refuse(err_code::ERR_BITCH_CAN_KICK_SELE, "the captain kicks no self");
    auto it = std::find_if(room->members.begin(), room->members.end(),
                           [&](const Member& m) { return m.roleId == request->member_id(); });
    if (it == room->members.end())
        return Reply::refuse(err_code::ERR_BITCH_NOT_IN_SAME_ROOM, "not in this room");
    // The kicked member is told before the erase, which invalidates `it` and takes the member out
    // of reach of tellOthers. Two frames go out: who did the kicking, then the notice of being in
    // no room.
    if (!it->account.empty()) {
        bi::PBMsgBitchRoomKickRes kicked;
        kicked.set_kicker_id(player.roleId);
        m_world.notify(it->account, TestServer::frame(bi::ID_S2C_BITCH_ROOM_BE_KICKED_RES, kicked));
        m_world.notify(it->account, noRoomNotice());
    }
    room->members.erase(it);
    std::erase(room->order, request->member_id());
    ++room->version;
    room->status = md::E_ROOM_STATUS_CAN_JOIN;
    const std::string notice = roomNotice(*room);
    tellOthers(*room, player.account, notice);
    return one(notice);
}

Reply TeamMissionWorld::onInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<bi::PBMsgBitchRoomInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a room body");
    // The player's own room whatever the id: every client asks with 0.
    if (Room* room = roomWith(session.player.roleId)) return one(roomNotice(*room));
    return one(noRoomNotice());
}

Reply TeamMissionWorld::onList(Session&, const ClientFrame& frame) {
    auto request = frame.as<bi::PBMsgBitchRoomRequestListReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a list body");
    const auto type = request->request_type();
    if (type != bi::E_REQUEST_TYPE_COMMON && type != bi::E_REQUEST_TYPE_CAN_JOIN)
        return Reply::refuse(err_code::ERR_BITCH_REQUEST_LIST_TYPE_INVALID, "unknown list type");
    bi::PBMsgBitchRoomRequestListRes reply;
    for (const auto& [id, room] : m_rooms) {
        // The can-join type filters on the status, while the common type lists rooms in every
        // status, including those in battle.
        if (type == bi::E_REQUEST_TYPE_CAN_JOIN && room.status != md::E_ROOM_STATUS_CAN_JOIN)
            continue;
        md::PBRoomBriefInfo* brief = reply.add_room_info();
        brief->set_room_id(room.id);
        brief->set_member_num(static_cast<std::int32_t>(room.members.size()));
        brief->set_room_status(static_cast<md::ERoomStatus>(room.status));
        for (const Member& m : room.members) {
            brief->add_member_guild(m.guildId);
            // The captain's card stands for the whole room, while the guilds are listed for each
            // member, with 0 for none.
            if (m.roleId == room.captain) fillDisplay(m, *brief->mutable_role_display());
        }
    }
    return one(TestServer::frame(bi::ID_S2C_BITCH_ROOM_REQUEST_LIST_RES, reply));
}

Reply TeamMissionWorld::onProgress(Session& session, const ClientFrame&) {
    bi::PBMsgBitchRequestProgressRes reply;
    reply.set_upper_battle_index(progressOf(session.player));
    // Progress is kept per account in whole missions and the wave belongs to the room, so the
    // lower index is always 1 here.
    reply.set_lower_battle_index(1);
    return one(TestServer::frame(bi::ID_S2C_BITCH_REQUEST_PROGRESS_RES, reply));
}

Reply TeamMissionWorld::onSequence(Session& session, const ClientFrame& frame) {
    auto request = frame.as<bi::PBMsgBitchBattleSequenceReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an order body");
    Room* room = roomWith(session.player.roleId);
    if (!room) return Reply::refuse(err_code::ERR_BITCH_NOT_HAS_ROOM, "in no room");
    if (room->captain != session.player.roleId)
        return Reply::refuse(err_code::ERR_BITCH_NOT_CAPTAIN, "only the captain orders");
    std::vector<std::int32_t> order(request->role_id().begin(), request->role_id().end());
    // Every id is checked before the order is replaced, so a refused request leaves the old order
    // in place.
    for (std::int32_t id : order)
        if (std::none_of(room->members.begin(), room->members.end(),
                         [id](const Member& m) { return m.roleId == id; }))
            return Reply::refuse(err_code::ERR_BITCH_NOT_IN_SAME_ROOM,
                                 "role " + std::to_string(id) + " is not in the room");
    room->order = order;
    bi::PBMsgBitchBattleSequenceRes reply;
    for (std::int32_t id : order) reply.add_role_id(id);
    const std::string frameOut = TestServer::frame(bi::ID_S2C_BITCH_BATTLE_SEQUENCE_RES, reply);
    tellOthers(*room, session.player.account, frameOut);
    return one(frameOut);
}

Reply TeamMissionWorld::onPrepare(Session& session, const ClientFrame& frame) {
    auto request = frame.as<bi::PBMsgBitchMemberPrepareStatusReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a readiness body");
    Room* room = roomWith(session.player.roleId);
    if (!room) return Reply::refuse(err_code::ERR_BITCH_NOT_HAS_ROOM, "in no room");
    bi::PBMsgBitchMemberPrepareStatusRes reply;
    // The flag is set before the sender's entry is written, so the reply already shows the new
    // readiness beside that of the others. The room version stays as it is, so a start request
    // that quotes it is still accepted.
    for (Member& m : room->members) {
        if (m.roleId == session.player.roleId)
            m.ready = request->prepare_status() == bi::E_PREPARE_STATUS_YES;
        auto* s = reply.add_member_prepare_status();
        s->set_member_id(m.roleId);
        s->set_prepare_status(m.ready ? bi::E_PREPARE_STATUS_YES : bi::E_PREPARE_STATUS_NOT);
    }
    const std::string frameOut = TestServer::frame(bi::ID_S2C_BITCH_MEMBER_PREPARE_STATUS_RES, reply);
    tellOthers(*room, session.player.account, frameOut);
    return one(frameOut);
}

Reply TeamMissionWorld::onEnterBattle(Session& session, const ClientFrame& frame) {
    auto request = frame.as<bi::PBMsgBitchEnterBattleReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a start body");
    const PlayerState& player = session.player;
    Room* room = roomWith(player.roleId);
    if (!room) return Reply::refuse(err_code::ERR_BITCH_NOT_HAS_ROOM, "in no room");
    // True whenever no fight is running, which includes a retry: after a lost wave 2 the room is
    // out of battle, and the captain has to start wave 2 again. While a fight runs, the checks on
    // captain, member count and readiness are skipped, so any member can ask for the next wave.
    const bool firstWave = room->status != md::E_ROOM_STATUS_IN_BATTE;
    if (firstWave) {
        if (room->captain != player.roleId)
            return Reply::refuse(err_code::ERR_BITCH_NOT_CAPTAIN, "only the captain starts");
        if (room->members.size() < 2)
            return Reply::refuse(err_code::ERR_BITCH_MEMBER_NUM_NOT_ENOUGH, "one member");
        for (const Member& m : room->members)
            if (m.roleId != room->captain && !m.ready)
                return Reply::refuse(err_code::ERR_BITCH_ROOM_MEMBER_NOT_ALL_PREPARE,
                                     m.name + " is not ready");
    }
    // Keeps a wave from being fought twice when two members ask for it: at version 4 the first
    // request moves the room to 5, and the second, still quoting 4, is refused.
    if (request->room_version() != room->version)
        return Reply::refuse(err_code::ERR_BITCH_BATTLE_DATE_INVALID,
                             "room version " + std::to_string(request->room_version()) +
                                 ", the room is at " + std::to_string(room->version));
    // With 5 missions, winning the last boss leaves the room at 6, and every later start ends
    // here.
    if (room->upper > m_settings.missions)
        return Reply::refuse(err_code::ERR_BITCH_BATTLE_INDEX_INVALID, "every mission passed");
    if (request->upper_battle_index() != room->upper ||
        request->lower_battle_index() != room->lower)
        return Reply::refuse(err_code::ERR_BITCH_BATTLE_INDEX_INVALID,
                             "asked " + std::to_string(request->upper_battle_index()) + "/" +
                                 std::to_string(request->lower_battle_index()) + ", next is " +
                                 std::to_string(room->upper) + "/" + std::to_string(room->lower));

    const std::int32_t mission = room->upper, wave = room->lower;
    const bool won = m_settings.playerWins;
    // Recorded after the last check, so a refused request does not show up in fights().
    m_fights.push({mission, wave});
    bi::PBMsgBitchEnterBattleRes reply;
    reply.set_is_enter_success(true);
    *reply.add_fight_report() = waveReport(won, mission, wave);
    const bool boss = wave == kWaves;
    reply.set_is_boss_battle(boss);
    if (won && boss) {
        for (Member& m : room->members) {
            module_battle::PBBattleDrop* drop = reply.add_battle_drop();
            auto* props = drop->mutable_drop_list()->add_props_list();
            props->set_props_id(m_settings.dropItem);
            props->set_props_info_id(m_settings.dropItem);
            props->set_props_num(1);
            // A member who is already further on loses nothing by helping: winning mission 2 moves
            // a member at 2 to 3 and leaves one at 6 where she is.
            m.upper = std::max(m.upper, mission + 1);
            if (!m.account.empty()) {
                auto it = m_progress.find(m.account);
                const std::int32_t own = it == m_progress.end() ? 1 : it->second;
                // The member's index lasts as long as the room; this entry outlives it and is what
                // memberOf reads when the player next creates or joins one.
                m_progress[m.account] = std::max(own, mission + 1);
            }
        }
        room->upper = mission + 1;
        room->lower = 1;
    } else if (won) {
        room->lower = wave + 1;
    }
    ++room->version;
    const bool allPassed = room->upper > m_settings.missions;
    // A won wave 1 or 2 keeps the room in battle, which blocks joining and leaving. A loss or a
    // won boss ends the fight. After a loss upper and lower are unchanged, so the same wave is the
    // next to ask for, under the new version.
    room->status = won && !boss ? md::E_ROOM_STATUS_IN_BATTE : md::E_ROOM_STATUS_NULL;
    if (allPassed) room->status = md::E_ROOM_STATUS_CAN_JOIN;
    // 0 tells the client that no mission is left. The room keeps the real number, which the check
    // against the mission count needs.
    reply.set_upper_battle_index(allPassed ? 0 : room->upper);
    reply.set_lower_battle_index(room->lower);
    reply.set_room_version(room->version);
    const std::string frameOut = TestServer::frame(bi::ID_S2C_BITCH_ENTER_BATTLE_RES, reply);
    tellOthers(*room, player.account, frameOut);
    return one(frameOut);
}

Reply TeamMissionWorld::onDisplayEnd(Session& session, const ClientFrame&) {
    if (!roomWith(session.player.roleId))
        return Reply::refuse(err_code::ERR_BITCH_NOT_HAS_ROOM, "in no room");
    // An empty Reply is enough, since onEnterBattle settled progress and drops when the wave was
    // fought.
    return Reply{};
}

}  // namespace testserver
