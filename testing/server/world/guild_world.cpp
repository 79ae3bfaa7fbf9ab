/*
 * Answers the guild requests of a test client from an in-memory table of guilds, two of them
 * seeded by the constructor. A handler usually decodes its body, takes the guild lock, finds the
 * guild through the id in the player's session, checks rights and limits, then changes the guild
 * and builds the reply frames. The later handlers run inside asMember, which also sends a notice
 * to the members once the lock is free. A player's guild id and the guild's member list record the
 * same fact, so joining, quitting and removal must change both.
 */
#include "testing/server/world/guild_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/world/hero_stats.h"

namespace testserver {

namespace mg = module_guild;
namespace ec = err_code;

namespace {

// Both limits count characters, not bytes: a name of six three-byte characters, 18 bytes long, is
// accepted and a seventh is refused.
constexpr std::size_t kNameChars = 6;
constexpr std::size_t kNoticeChars = 20;

// Counts the code points of UTF-8 text by skipping continuation bytes, those whose top two bits
// are 10. The three bytes E6 A2 85 are one lead byte and two continuation bytes, so they count as
// 1; plain ASCII counts one for each byte. The text is not checked for valid UTF-8.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

template <typename Message>
std::string frameOf(int id, const Message& m) {
    return TestServer::frame(id, m);
}

// Twelve closed boxes, each holding a few of the sample item.
std::vector<GuildWorld::BossBox> sampleBoxes() {
    // An empty opener marks a closed box. The item count grows with the id: box 1 holds 5 + 1 = 6
    // and box 12 holds 17.
    std::vector<GuildWorld::BossBox> boxes;
    for (std::int32_t id = 1; id <= 12; ++id) boxes.push_back({id, "", 10002, 5 + id});
    return boxes;
}

}  // namespace

GuildWorld::GuildWorld(GameWorld& world) : m_world(world) {
    Guild open;
    open.id = kOpenGuildId;
    open.name = "Plum";
    open.notice = "Tea at dusk.";
    open.level = 2;
    open.exp = 2500;
    open.materials = 800;
    // A member with an empty account is a sample: it receives no notices, and refreshFromAccount
    // leaves its level and power as they are set here.
    open.members = {{90001, "Elder Mei", "", 1}, {90002, "Lady Wen", "", 2}};
    open.members[0].level = 40;
    open.members[0].power = 88000;
    open.members[1].level = 35;
    open.members[1].power = 61000;
    open.log = {{2, "Lady Wen"}, {7, "Elder Mei"}};
    // The second guild keeps what is not overwritten below, such as the 800 materials and the log.
    // The copy is made before the boxes and the damage are filled in, so it gets neither from this
    // constructor.
    Guild review = open;
    review.id = kReviewGuildId;
    review.name = "Orchid";
    review.notice = "[ff0000]Only the brave[-]";
    review.applyType = 1;
    review.level = 1;
    review.exp = 1200;
    review.members = {{90011, "Madam Zhu", "", 1}};
    review.members[0].level = 40;
    review.members[0].power = 88000;
    // The open guild's boxes: two already opened by the sample members.
    open.boss.boxes = sampleBoxes();
    // The index is one less than the box id, so boxes 2 and 11 are the opened ones.
    open.boss.boxes[1].opener = "Elder Mei";
    open.boss.boxes[10].opener = "Lady Wen";
    open.boss.damage = {{90001, 2000}, {90002, 900}};
    m_guilds[open.id] = open;
    m_guilds[review.id] = review;

    // Wraps a member function in a lambda that holds this, so the object must stay alive, and at
    // the same address, for as long as the world can call its handlers.
    auto bind = [this, &world](protocol::MessageId id, Reply (GuildWorld::*fn)(Session&, const ClientFrame&)) {
        world.handle(id, [this, fn](Session& s, const ClientFrame& f) { return (this->*fn)(s, f); });
    };
    bind(mg::ID_GET_JOIN_GUILD_LIST_REQ, &GuildWorld::onList);
    bind(mg::ID_JOIN_GUILD_REQ, &GuildWorld::onJoin);
    bind(mg::ID_ENTER_GUILD_REQ, &GuildWorld::onEnter);
    bind(mg::ID_CREATE_GUILD_REQ, &GuildWorld::onCreate);
    bind(mg::ID_SEARCH_GUILD_REQ, &GuildWorld::onSearch);
    bind(mg::ID_MODIFY_GUILD_BRIEF_REQ, &GuildWorld::onModifyBrief);
    bind(mg::ID_GUILD_MEMBER_MANAGE_REQ, &GuildWorld::onManage);
    bind(mg::ID_GET_GUILD_LOG_REQ, &GuildWorld::onLog);
    bind(mg::ID_GUILD_BRIEF_INFO_CARD_REQ, &GuildWorld::onCard);
    bind(mg::ID_ENTER_GUILD_BOSS_REQ, &GuildWorld::onBossEnter);
    bind(mg::ID_GUILD_FIGHT_REQ, &GuildWorld::onBossFight);
    bind(mg::ID_SET_GUILD_BOSS_REQ, &GuildWorld::onBossSet);
    bind(mg::ID_GUILD_BOSS_BOX_LIST_REQ, &GuildWorld::onBossBoxes);
    bind(mg::ID_GET_GUILD_BOSS_BOX_AWARD_REQ, &GuildWorld::onBossBoxOpen);
    bind(mg::ID_GUILD_DAMAGE_RANK_REQ, &GuildWorld::onBossRank);
    bind(mg::ID_ENTER_GUILD_STUDY_REQ, &GuildWorld::onStudyEnter);
    bind(mg::ID_GUILD_STUDY_REQ, &GuildWorld::onStudy);
    bind(mg::ID_GET_STUDY_AWARD_REQ, &GuildWorld::onStudyAward);
    bind(mg::ID_ENTER_GUILD_BUILD_REQ, &GuildWorld::onBuildEnter);
    bind(mg::ID_GUILD_BUILD_REQ, &GuildWorld::onBuild);
    bind(mg::ID_GET_GUILD_APPLICATION_REQ, &GuildWorld::onApplications);
    bind(mg::ID_HANDLE_GUILD_APPLICATION_REQ, &GuildWorld::onHandleApplication);
    bind(mg::ID_GUILD_APPLY_LEVEL_LIMIT_REQ, &GuildWorld::onApplyLimit);
    bind(mg::ID_APPOINT_GUILD_POSITION_REQ, &GuildWorld::onAppoint);
    bind(mg::ID_SET_GUILD_TITLE_REQ, &GuildWorld::onTitle);
    bind(mg::ID_IMPEACH_GUILD_LEADER_REQ, &GuildWorld::onImpeach);
    bind(mg::ID_JOIN_GUILD_CD_INFO_REQ, &GuildWorld::onJoinWaitInfo);
    bind(mg::ID_CLEAR_JOIN_GUILD_CD_REQ, &GuildWorld::onJoinWaitClear);
}

std::int64_t GuildWorld::nowSeconds() const {
    return m_world.nowSeconds();
}

// The caller must hold m_mutex and may use the pointer only while it does. An unknown id gives
// null, which must be checked before use.
GuildWorld::Guild* GuildWorld::find(std::uint32_t id) {
    auto it = m_guilds.find(id);
    return it == m_guilds.end() ? nullptr : &it->second;
}

std::optional<GuildWorld::Guild> GuildWorld::guild(std::uint32_t id) const {
    // Takes the lock itself and hands back a copy of that moment. Code that already holds m_mutex,
    // such as a function run by asMember, must not call it.
    std::lock_guard lock(m_mutex);
    auto it = m_guilds.find(id);
    if (it == m_guilds.end()) return std::nullopt;
    return it->second;
}

namespace {

// The guild's leader: the member at position 1 (the first member of a guild without one).
const GuildWorld::Member* leaderOf(const GuildWorld::Guild& g) {
    for (const GuildWorld::Member& m : g.members)
        if (m.position == 1) return &m;
    // A leader who quits names no successor, so a guild can be without a position 1; the first
    // member then stands in. Only a guild with no members gives null.
    return g.members.empty() ? nullptr : &g.members.front();
}

GuildWorld::Member* memberOf(GuildWorld::Guild& g, std::int32_t roleId) {
    for (GuildWorld::Member& m : g.members)
        if (m.roleId == roleId) return &m;
    return nullptr;
}

// Position 1 leads the guild and position 2 is an elder; a new member starts at 3. A manager is
// either of the first two.
bool isManager(const GuildWorld::Member& m) { return m.position == 1 || m.position == 2; }

void fillMember(const GuildWorld::Member& m, mg::PBGuildMember& out) {
    out.set_guild_position(m.position);
    out.set_contribution(m.contribution);
    out.set_guild_title(m.title);
    out.set_last_logout_time(static_cast<std::int32_t>(m.lastLogout));
    out.mutable_role_display()->set_role_id(m.roleId);
    out.mutable_role_display()->set_role_name(m.name);
    out.mutable_role_display()->set_face_id(m.faceId);
    out.mutable_role_display()->set_role_lvl(m.level);
    out.mutable_role_display()->set_power(m.power);
}

// The guild levels' experience and member limits, as the client's guild table has them.
constexpr std::uint32_t kLevelExp[] = {1000, 2000, 3000};
// Indexed by level less one: 25 members at level 1, 30 at level 2, 35 at level 3. The array must
// have kTopLevel entries, since memberLimit clamps the level to that range.
constexpr std::int32_t kMemberLimit[] = {25, 30, 35};
constexpr std::int32_t kTopLevel = 3;

std::int32_t memberLimit(std::int32_t level) { return kMemberLimit[std::clamp(level, 1, kTopLevel) - 1]; }

// The level that the guild's total experience reaches (never lower than the level it has).
std::int32_t levelFor(std::uint32_t exp, std::int32_t level) {
    while (level < kTopLevel && exp >= kLevelExp[level]) ++level;
    // At level n the loop compares with entry n, the figure for the next level. A guild at level 1
    // with 3100 experience passes 2000 and then 3000, so it climbs two levels in one call; with
    // 2999 it stops at level 2. The top level ends the loop before the index leaves the table.
    return level;
}

void fillBrief(const GuildWorld::Guild& g, std::int32_t viewerRoleId, mg::PBGuildBriefInfo& b) {
    b.set_guild_id(g.id);
    b.set_guild_name(g.name);
    b.set_member_num(static_cast<std::int32_t>(g.members.size()));
    b.set_guild_level(g.level);
    b.set_cur_guild_exp(g.exp);
    b.set_guild_brief(g.notice);
    b.set_apply_type(g.applyType);
    b.set_total_materials(g.materials);
    b.set_erating_id(1001);
    b.set_guild_power(123456);
    b.set_need_role_power(g.needPower);
    b.set_is_applied(std::any_of(g.applicants.begin(), g.applicants.end(),
                                 [&](const GuildWorld::Applicant& a) { return a.roleId == viewerRoleId; }));
    // Level and power are the stored ones, refreshed when a member enters the guild. Without
    // members there is no leader, and these fields stay unset.
    if (const GuildWorld::Member* leader = leaderOf(g)) {
        b.set_leader_name(leader->name);
        b.set_leader_id(leader->roleId);
        module_define::PBRoleDisplay* d = b.mutable_role_display();
        d->set_role_id(leader->roleId);
        d->set_role_name(leader->name);
        d->set_role_lvl(leader->level);
        d->set_power(leader->power);
        d->set_face_id(leader->faceId);
    }
}

// The role-value notice with the player's guild record (guild id 0 when none) and the values
// named (gold when none are).
std::string guildBaseNotice(const PlayerState& player, const GuildWorld::Guild* g, std::int32_t position,
                            std::vector<std::int32_t> types = {module_props::NUMERICAL_GOLD}) {
    module_core::PBMsgRoleNumericalValueNotify notice;
    *notice.mutable_numerical() = player.numerical(types);
    // The guild part is written after the assignment above, which replaces the whole numerical
    // message and would wipe it.
    module_core::PBRoleGuildBase* base = notice.mutable_numerical()->mutable_guild();
    base->set_guild_id(g ? g->id : 0);
    if (g) {
        base->set_guild_name(g->name);
        base->set_position(position);
        base->set_guild_level(g->level);
        base->set_guild_total_materials(g->materials);
        base->set_guild_total_exp(g->exp);
        base->set_erating_id(1001);
        for (const GuildWorld::Member& m : g->members)
            if (m.roleId == player.roleId) {
                base->set_guild_contribution(m.contribution);
                base->set_guild_title(m.title);
            }
    }
    return TestServer::frame(module_core::ID_PLAYER_NUMERICAL_NOTIFY, notice);
}

// The broadcast of members whose records changed, of one kind.
std::string memberNotice(std::int32_t kind, const std::vector<const GuildWorld::Member*>& members) {
    // The kinds used with it are 1 for a new member, 4 for a new position, 6 for a title and 8 for
    // a change of leader. Each entry carries the whole member record, so the guild must already
    // hold the new values when this is called.
    mg::PBMsgGuildBroadcastNotify notice;
    notice.set_modify_type(kind);
    for (const GuildWorld::Member* m : members) {
        mg::PBGuildMemberModify* entry = notice.add_member_modify();
        entry->set_role_id(m->roleId);
        fillMember(*m, *entry->mutable_newest_guild_memeber());
    }
    return TestServer::frame(mg::ID_GUILD_BROADCAST_NOTIFY, notice);
}

// The broadcast of the guild's new level, experience, contribution and materials (kind 7).
std::string numbersNotice(const GuildWorld::Guild& g) {
    mg::PBMsgGuildBroadcastNotify notice;
    notice.set_modify_type(7);
    mg::PBGuildNumericalModify* n = notice.mutable_guild_modify();
    n->set_guild_lvl(g.level);
    n->set_guild_exp(g.exp);
    // The figures are totals, not differences. The guild keeps no running total of contribution,
    // so it is summed over the present members; the points of a member who has left no longer
    // count.
    std::int32_t total = 0;
    for (const GuildWorld::Member& m : g.members) total += m.contribution;
    n->set_total_contribution(total);
    n->set_total_materials(g.materials);
    return TestServer::frame(mg::ID_GUILD_BROADCAST_NOTIFY, notice);
}

}  // namespace

// Takes no lock, so kick calls it with a copy of the guild after letting m_mutex go.
void GuildWorld::broadcast(const Guild& guild, const std::string& frame) {
    for (const Member& m : guild.members)
        if (!m.account.empty()) m_world.notify(m.account, frame);
}

Reply GuildWorld::onList(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    mg::PBMsgGetJoinGuildListRes res;
    for (const auto& [id, g] : m_guilds) fillBrief(g, s.player.roleId, *res.mutable_brief_list()->add_guild_list());
    res.mutable_clear_cd_info()->set_join_guild_cd(0);
    return Reply{{frameOf(mg::ID_GET_JOIN_GUILD_LIST_RES, res)}};
}

// Join type 1 asks to join and type 2 withdraws an application; others are refused. A reply
// repeats the type, with join_result true only when the player was seated at once.
Reply GuildWorld::onJoin(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgJoinGuildReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a join body");
    std::lock_guard lock(m_mutex);
    Guild* g = find(req->guild_id());
    if (g == nullptr) return Reply::refuse(ec::ERR_GUILD_NOT_EXIST, "no guild " + std::to_string(req->guild_id()));
    if (s.player.guildId != 0) return Reply::refuse(ec::ERR_ROLE_HAS_GUILD, "already in a guild");
    auto applied = std::find_if(g->applicants.begin(), g->applicants.end(),
                                [&](const Applicant& a) { return a.roleId == s.player.roleId; });
    mg::PBMsgJoinGuildRes res;
    res.set_join_type(req->join_type());
    res.set_guild_id(g->id);
    std::vector<std::string> frames;
    // The wait and the closed door stop only new requests, so a player can still withdraw an old
    // application during the wait.
    if (req->join_type() == 1) {
        // Still waiting after leaving a guild: the reply names the wait and its price.
        if (const std::int64_t wait = joinWaitLeft(s.player.account); wait > 0) {
            // The wait is answered with a normal reply, not a refusal, which carries the seconds
            // left and the gold that onJoinWaitClear takes.
            res.set_join_result(false);
            res.mutable_clear_cd_info()->set_join_guild_cd(static_cast<std::int32_t>(wait));
            module_props::PBPropsInfo* price = res.mutable_clear_cd_info()->mutable_consume()->add_props_list();
            price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
            price->set_props_id(module_props::NUMERICAL_GOLD);
            price->set_props_num(kJoinWaitGold);
            return Reply{{frameOf(mg::ID_JOIN_GUILD_RES, res)}};
        }
        if (g->applyType == 2) return Reply::refuse(ec::ERR_GUILD_APPLY_DENY, "the guild takes no applications");
    }
    if (req->join_type() == 2) {
        if (applied == g->applicants.end()) return Reply::refuse(ec::ERR_GUILD_JOIN_TYPE, "no application to withdraw");
        g->applicants.erase(applied);
        res.set_join_result(false);
    } else if (req->join_type() == 1) {
        if (applied != g->applicants.end()) return Reply::refuse(ec::ERR_ROLE_HAD_APPLIED_GUILD, "applied already");
        // Rule 0 seats the player at position 3 and sends the player's guild record ahead of the
        // reply. Any other rule that gets this far only stores an application, which a manager
        // settles later through onHandleApplication.
        if (g->applyType == 0) {
            g->members.push_back({s.player.roleId, s.player.roleName, s.player.account, 3});
            g->log.push_back({2, s.player.roleName});
            s.player.guildId = static_cast<std::int32_t>(g->id);
            res.set_join_result(true);
            frames.push_back(guildBaseNotice(s.player, g, 3));
        } else {
            g->applicants.push_back({s.player.roleId, s.player.roleName, s.player.account, s.player.level});
            res.set_join_result(false);
        }
    } else {
        return Reply::refuse(ec::ERR_GUILD_JOIN_TYPE, "join type " + std::to_string(req->join_type()));
    }
    frames.push_back(frameOf(mg::ID_JOIN_GUILD_RES, res));
    return Reply{frames};
}

Reply GuildWorld::onEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Guild* g = find(static_cast<std::uint32_t>(s.player.guildId));
    if (g == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    mg::PBMsgEnterGuildRes res;
    mg::PBGuildDetailInfo* d = res.mutable_guild_detail_info();
    // Refreshes the stored members before the summary is filled, because the summary shows the
    // leader's level and power. The list, search and card replies do not refresh, so they show
    // what was last stored.
    for (Member& m : g->members) refreshFromAccount(m, s.player);
    fillBrief(*g, s.player.roleId, *d->mutable_brief_info());
    for (const Member& m : g->members) fillMember(m, *d->mutable_member_list()->add_memeber_list());
    return Reply{{frameOf(mg::ID_ENTER_GUILD_RES, res)}};
}

// The checks come before the gold is taken, so a refused founding costs nothing and uses up no
// guild id. Once paid, the player leads a guild of one member with twelve closed boxes.
Reply GuildWorld::onCreate(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgCreateGuildReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a founding body");
    std::lock_guard lock(m_mutex);
    if (s.player.guildId != 0) return Reply::refuse(ec::ERR_ROLE_HAS_GUILD, "already in a guild");
    const std::string& name = req->guild_name();
    if (name.empty()) return Reply::refuse(ec::ERR_GUILD_NAME_EMPTY, "an empty name");
    if (characters(name) > kNameChars) return Reply::refuse(ec::ERR_GUILD_NAME_TOO_LONG, "a long name");
    for (const auto& [id, g] : m_guilds)
        if (g.name == name) return Reply::refuse(ec::ERR_GUILD_NAME_HAS_EXIST, "the name is taken");
    // spend gives 0 when the gold was taken and otherwise the error code, which goes back to the
    // client unchanged.
    if (std::int32_t code = s.player.spend(module_props::NUMERICAL_GOLD, kGuildFoundingGold))
        return Reply::refuse(code, "not enough gold to found");
    Guild g;
    g.id = m_nextId++;
    g.name = name;
    g.members = {{s.player.roleId, s.player.roleName, s.player.account, 1}};
    g.log = {{7, s.player.roleName}};
    g.boss.boxes = sampleBoxes();
    s.player.guildId = static_cast<std::int32_t>(g.id);
    m_guilds[g.id] = g;
    return Reply{{guildBaseNotice(s.player, &m_guilds[g.id], 1),
                  frameOf(mg::ID_CREATE_GUILD_RES, mg::PBMsgCreateGuildRes())}};
}

Reply GuildWorld::onSearch(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgSearchGuildReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a search body");
    std::lock_guard lock(m_mutex);
    Guild* g = find(req->guild_id());
    if (g == nullptr) return Reply::refuse(ec::ERR_GUILD_NOT_EXIST, "no guild " + std::to_string(req->guild_id()));
    mg::PBMsgSearchGuildRes res;
    fillBrief(*g, s.player.roleId, *res.mutable_brief_info());
    return Reply{{frameOf(mg::ID_SEARCH_GUILD_RES, res)}};
}

Reply GuildWorld::onModifyBrief(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgModifyGuildBriefReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a notice body");
    std::lock_guard lock(m_mutex);
    Guild* g = find(static_cast<std::uint32_t>(s.player.guildId));
    if (g == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    // The right to edit comes from the position in the player's own seat. A guild id without a
    // matching seat is refused in the same way as a common member.
    auto me = std::find_if(g->members.begin(), g->members.end(),
                           [&](const Member& m) { return m.roleId == s.player.roleId; });
    if (me == g->members.end() || me->position > 2) return Reply::refuse(ec::ERR_GUILD_HAS_NO_AUTHORITY, "not a manager");
    if (req->guild_brief().empty()) return Reply::refuse(ec::ERR_GUILD_BRIEF_EMPTY, "an empty notice");
    if (characters(req->guild_brief()) > kNoticeChars) return Reply::refuse(ec::ERR_GUILD_BRIEF_LEN, "a long notice");
    g->notice = req->guild_brief();
    g->log.push_back({4, s.player.roleName});
    mg::PBMsgModifyGuildBriefRes res;
    res.set_guild_brief(g->notice);
    return Reply{{frameOf(mg::ID_MODIFY_GUILD_BRIEF_RES, res)}};
}

Reply GuildWorld::onManage(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgGuildMemberManageReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a management body");
    std::lock_guard lock(m_mutex);
    Guild* g = find(static_cast<std::uint32_t>(s.player.guildId));
    if (g == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    // Of the management types only 5 is served, and only for the player's own role id; removing
    // another member goes through kick.
    if (req->manage_type() != 5 || req->role_id() != s.player.roleId)
        return Reply::refuse(ec::ERR_GUILD_MEMBER_MANAGER_TYPE, "only quitting is served here");
    auto me = std::find_if(g->members.begin(), g->members.end(),
                           [&](const Member& m) { return m.roleId == s.player.roleId; });
    // The rest of the quit goes on even if there was no seat, so a stale guild id is cleared all
    // the same. No new leader is chosen.
    if (me != g->members.end()) g->members.erase(me);
    g->log.push_back({8, s.player.roleName});
    s.player.guildId = 0;
    // Kept by account rather than in the guild, so the wait holds for every guild the player tries
    // next. A second quit overwrites it with a new end.
    m_joinWaitEnd[s.player.account] = nowSeconds() + kJoinWaitSeconds;
    mg::PBMsgGuildMemberManageRes res;
    res.set_manage_type(5);
    return Reply{{guildBaseNotice(s.player, nullptr, 0), frameOf(mg::ID_GUILD_MEMBER_MANAGE_RES, res)}};
}

Reply GuildWorld::onLog(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Guild* g = find(static_cast<std::uint32_t>(s.player.guildId));
    if (g == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    mg::PBMsgGetGuildLogRes res;
    // Log entries store no time, so the reply makes one up, 60000 apart. The addition comes before
    // the use, so the first entry gets 1700000060000 and the second 1700000120000, and the times
    // follow the order of the log.
    std::int64_t t = 1'700'000'000'000;
    // The kinds that the handlers and kick store are 1 build, 2 join, 3 removal, 4 new notice, 6
    // appointment, 7 founding, 8 quitting and 14 impeachment.
    for (const Guild::LogEntry& e : g->log) {
        mg::PBGuildLog* l = res.mutable_log_list()->add_log_list();
        l->set_log_type(e.kind);
        l->set_log_time(t += 60000);
        l->set_param(e.param);
        l->mutable_role1()->set_role_name(e.who);
        if (!e.other.empty()) l->mutable_role2()->set_role_name(e.other);
    }
    return Reply{{frameOf(mg::ID_GET_GUILD_LOG_RES, res)}};
}

Reply GuildWorld::onCard(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgGuildBriefInfoCardReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a card body");
    std::lock_guard lock(m_mutex);
    Guild* g = find(req->guild_id());
    if (g == nullptr) return Reply::refuse(ec::ERR_GUILD_NOT_EXIST, "no guild " + std::to_string(req->guild_id()));
    mg::PBMsgGuildBriefInfoCardRes res;
    fillBrief(*g, s.player.roleId, *res.mutable_guild_card());
    res.set_guild_title(1);
    return Reply{{frameOf(mg::ID_GUILD_BRIEF_INFO_CARD_RES, res)}};
}

// Checks no rights, and the log names the leader as the one who removed the member. The seat goes
// under the lock; the account's guild id and the notices follow after it. False means no such
// guild or no seat for the account, with nothing changed.
bool GuildWorld::kick(std::uint32_t guildId, const std::string& account) {
    std::string frame;
    Guild copy;
    {
        std::lock_guard lock(m_mutex);
        Guild* g = find(guildId);
        if (g == nullptr) return false;
        auto it = std::find_if(g->members.begin(), g->members.end(),
                               [&](const Member& m) { return m.account == account; });
        if (it == g->members.end()) return false;
        mg::PBMsgGuildBroadcastNotify notice;
        notice.set_modify_type(3);
        mg::PBGuildMemberModify* entry = notice.add_member_modify();
        entry->set_role_id(it->roleId);
        entry->mutable_newest_guild_memeber()->mutable_role_display()->set_role_id(it->roleId);
        entry->mutable_newest_guild_memeber()->mutable_role_display()->set_role_name(it->name);
        entry->mutable_newest_guild_memeber()->mutable_role_display()->set_face_id(it->faceId);
        frame = frameOf(mg::ID_GUILD_BROADCAST_NOTIFY, notice);
        copy = *g;  // the removed member hears it too
        // The name is copied out because the erase invalidates the iterator. The log line below
        // takes the leader from the copy, which still has the removed member and so is never
        // empty.
        const std::string removed = it->name;
        g->members.erase(it);
        // The leader removes (role 1), the member is removed (role 2).
        g->log.push_back({3, leaderOf(copy)->name, removed});
    }
    m_world.editAccount(account, [](PlayerState& p) { p.guildId = 0; });
    broadcast(copy, frame);
    return true;
}

// ---- the guild boss ----

std::optional<GuildWorld::GuildBoss> GuildWorld::boss(std::uint32_t guildId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_guilds.find(guildId);
    if (it == m_guilds.end()) return std::nullopt;
    return it->second.boss;
}

// Needs m_mutex held by the caller. The pair has three forms: no guild, a guild without the
// player's seat, and both. A non-null member implies a non-null guild, so the callers test only
// the member and then use both pointers.
std::pair<GuildWorld::Guild*, GuildWorld::Member*> GuildWorld::membership(const Session& s) {
    Guild* g = find(static_cast<std::uint32_t>(s.player.guildId));
    if (g == nullptr) return {nullptr, nullptr};
    for (Member& m : g->members)
        if (m.roleId == s.player.roleId) return {g, &m};
    return {g, nullptr};
}

namespace {

void fillUnlocked(const GuildWorld::GuildBoss& b, mg::PBUnlockBossList& list) {
    for (std::int32_t id : b.unlocked) list.add_unlock_boss_id(id);
}

void fillBoxes(const GuildWorld::GuildBoss& b, mg::PBGuildBossBoxList& list) {
    for (const GuildWorld::BossBox& box : b.boxes) {
        mg::PBGuildBossBox* out = list.add_boss_box();
        out->set_box_id(box.id);
        out->set_turn_back(box.opener.empty() ? 0 : 1);
        // A closed box sends only its id and 0, so the client cannot see the item in a box nobody
        // has opened.
        if (box.opener.empty()) continue;
        out->set_role_name(box.opener);
        module_props::PBPropsInfo* p = out->mutable_drop_list()->add_props_list();
        p->set_props_type(1);
        p->set_props_id(box.itemId);
        p->set_props_num(box.itemNum);
    }
}

}  // namespace

Reply GuildWorld::onBossEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    GuildBoss& b = g->boss;
    mg::PBMsgEnterGuildBossRes res;
    res.set_cur_hp(b.curHp);
    res.set_max_hp(b.maxHp);
    res.set_boss_id(b.bossId);
    // try_emplace gives a member kBossFights on first contact and leaves an existing count alone,
    // so entering again does not refill the fights.
    res.set_remain_num(b.fightsLeft.try_emplace(me->roleId, kBossFights).first->second);
    res.set_next_reset_time(3 * 3600);
    fillUnlocked(b, *res.mutable_unlock_boss_list());
    res.set_next_boss_id(b.nextBossId);
    return Reply{{frameOf(mg::ID_ENTER_GUILD_BOSS_RES, res)}};
}

Reply GuildWorld::addBossFights(Session& s, std::int32_t count) {
    {
        std::lock_guard lock(m_mutex);
        auto [g, me] = membership(s);
        if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
        // A member with no count yet starts from the full allowance, so a first call with 2 gives
        // kBossFights + 2 and not 2.
        g->boss.fightsLeft.try_emplace(me->roleId, kBossFights).first->second += count;
    }
    // The inner block has ended, so the lock is free when onBossEnter takes it; calling it inside
    // the block would lock twice.
    return onBossEnter(s, ClientFrame{});
}

Reply GuildWorld::addMaterials(Session& s, std::int32_t amount, std::int32_t reserved) {
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    // A negative amount adds nothing; without the max, the cast to unsigned would turn it into a
    // huge number.
    g->materials += static_cast<std::uint32_t>(std::max(amount, 0));
    // The guild keeps the full amount, while the notice is built from a copy with reserved taken
    // off. With 800 in store, 50 added and 50 reserved, the guild holds 850 and the notice says
    // 800. The subtraction is signed and stops at 0, where unsigned arithmetic would wrap.
    Guild shown = *g;
    shown.materials = static_cast<std::uint32_t>(std::max<std::int64_t>(std::int64_t{g->materials} - reserved, 0));
    return Reply{{guildBaseNotice(s.player, &shown, me->position, {})}};
}

Reply GuildWorld::onBossFight(Session& s, const ClientFrame& f) {
    if (!f.as<mg::PBMsgGuildFightReq>()) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a fight body");
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    GuildBoss& b = g->boss;
    std::int32_t& left = b.fightsLeft.try_emplace(me->roleId, kBossFights).first->second;
    if (left < 1) return Reply::refuse(ec::ERR_GUILD_FIGHT_NUM_NOT_ENOUGH, "no fights left");
    // Both refusals come before the first deduction, so a fight against a dead boss uses up no
    // attempt.
    if (b.curHp < 1) return Reply::refuse(ec::ERR_GUILD_BOSS_DEAD, "the boss is dead");
    // The last hit is cut to what the boss has left, so its life ends at exactly 0. With 300 left
    // and a larger kBossDamage, the member is credited with 300.
    const std::int32_t damage = std::min(kBossDamage, b.curHp);
    --left;
    b.curHp -= damage;
    b.damage[me->roleId] += damage;
    // A fight brings the boxes to open up to one, and does not add to them: a member with 0 gets
    // 1, while one who fights twice before opening still has 1.
    b.boxesLeft[me->roleId] = std::max(b.boxesLeft[me->roleId], 1);
    // Killing boss n unlocks boss n + 1; the search keeps the list free of duplicates. The boss
    // itself is not replaced here, so the next fight is refused.
    if (b.curHp < 1) {
        const std::int32_t next = b.bossId + 1;
        if (std::find(b.unlocked.begin(), b.unlocked.end(), next) == b.unlocked.end()) b.unlocked.push_back(next);
    }
    // The fight is won whatever the teams are: the report borrows its two sides from a sample
    // battle and adds the player's name. The size checks guard index 0 against an empty sample.
    const module_fight::PBFightReport sample = sampleFightReport(true);
    mg::PBMsgGuildFightRes res;
    module_fight::PBFightEndReport* report = res.mutable_fight_report()->mutable_report();
    if (sample.square().src_size() > 0) *report->mutable_src() = sample.square().src(0);
    if (sample.square().dec_size() > 0) *report->mutable_dec() = sample.square().dec(0);
    report->set_fight_result(1);
    report->set_map_id(sample.map_id());
    report->mutable_role_display1()->set_role_id(s.player.roleId);
    report->mutable_role_display1()->set_role_name(s.player.roleName);
    module_props::PBPropsInfo* drop = res.mutable_fight_drop()->add_props_list();
    drop->set_props_type(1);
    drop->set_props_id(10002);
    drop->set_props_num(20);
    res.set_remain_num(left);
    res.set_boss_cur_hp(b.curHp);
    res.set_damage(damage);
    res.set_fight_win(true);
    fillUnlocked(b, *res.mutable_unlock_boss_list());
    return Reply{{frameOf(mg::ID_GUILD_FIGHT_RES, res)}};
}

Reply GuildWorld::onBossSet(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgGuildBossSetReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a boss body");
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    if (me->position != 1 && me->position != 2) return Reply::refuse(ec::ERR_GUILD_HAS_NO_AUTHORITY, "not a manager");
    GuildBoss& b = g->boss;
    if (std::find(b.unlocked.begin(), b.unlocked.end(), req->boss_id()) == b.unlocked.end())
        return Reply::refuse(ec::ERR_GUILD_BOSS_UNLOCK, "boss " + std::to_string(req->boss_id()) + " is locked");
    // Only the choice of the next boss changes; the boss now being fought and its life stay as
    // they are.
    b.nextBossId = req->boss_id();
    mg::PBMsgGuildBossSetRes res;
    res.set_boss_id(b.nextBossId);
    return Reply{{frameOf(mg::ID_SET_GUILD_BOSS_RES, res)}};
}

Reply GuildWorld::onBossBoxes(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    mg::PBMsgGuildBossBoxListRes res;
    fillBoxes(g->boss, *res.mutable_box_list());
    res.set_left_open_box_num(g->boss.boxesLeft[me->roleId]);
    res.set_boss_id(g->boss.bossId);
    return Reply{{frameOf(mg::ID_GUILD_BOSS_BOX_LIST_RES, res)}};
}

Reply GuildWorld::onBossBoxOpen(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgGetBossBoxAwardReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a box body");
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    GuildBoss& b = g->boss;
    // The refusals go from the box to the member: unknown id, opened already, then no openings
    // left. No box is opened or opening used until all three pass.
    auto box = std::find_if(b.boxes.begin(), b.boxes.end(), [&](const BossBox& x) { return x.id == req->box_id(); });
    if (box == b.boxes.end()) return Reply::refuse(ec::ERR_GUILD_BOSS_INVALID_BOX_ID, "no such box");
    if (!box->opener.empty()) return Reply::refuse(ec::ERR_GUILD_BOSS_TURN_BACK_ALREADY, "opened already");
    std::int32_t& left = b.boxesLeft[me->roleId];
    if (left < 1) return Reply::refuse(ec::ERR_GUILD_BOSS_TURN_BACK, "no boxes left to open");
    --left;
    // The opener's name is also the mark that the box is taken, so it must not be empty. The list
    // in the reply is filled after this and therefore shows what the box held.
    box->opener = me->name;
    mg::PBMsgGetBossBoxAwardRes res;
    res.set_left_open_box_num(left);
    fillBoxes(b, *res.mutable_box_list());
    return Reply{{frameOf(mg::ID_GET_GUILD_BOSS_BOX_AWARD_RES, res)}};
}

Reply GuildWorld::onBossRank(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    // Built from the members and not from the damage records, so those who left or never fought
    // are not ranked. The member pointers hold because the lock is kept to the end.
    std::vector<std::pair<std::int64_t, const Member*>> rows;
    for (const Member& m : g->members)
        if (auto it = g->boss.damage.find(m.roleId); it != g->boss.damage.end()) rows.emplace_back(it->second, &m);
    // Highest damage first, and on equal damage the lower role id, so ties have a fixed order. In
    // the first seeded guild 2000 ranks ahead of 900.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second->roleId < b.second->roleId;
    });
    mg::PBMsgGuildDamageRankRes res;
    for (const auto& [damage, m] : rows) {
        mg::PBGuildDamageRank* r = res.add_rank_list();
        r->set_damage(damage);
        r->mutable_role_display()->set_role_id(m->roleId);
        r->mutable_role_display()->set_role_name(m->name);
        r->mutable_role_display()->set_face_id(m->faceId);
    }
    return Reply{{frameOf(mg::ID_GUILD_DAMAGE_RANK_RES, res)}};
}

// ---- the sample leader ----

void GuildWorld::seatSampleLeader(PlayerState& leader) {
    std::lock_guard lock(m_mutex);
    Guild* g = find(kReviewGuildId);
    if (g == nullptr) return;
    // The old leader is demoted before the new one goes in, since the loop would otherwise demote
    // the new one as well.
    for (Member& m : g->members)
        if (m.position == 1) m.position = 2;  // the old leader stays on as an elder
    Member me{leader.roleId, leader.roleName, leader.account, 1};
    me.contribution = 120;
    g->members.insert(g->members.begin(), me);
    g->members.push_back({90012, "Lady Hua", "", 3, 1002});
    g->materials = 1200;
    g->masterSilver = 1500;
    // These applicants have no account, so accepting one leaves no account to edit. The assignment
    // replaces any applications filed before.
    g->applicants = {{90021, "Miss Qiao", "", 22, 64000, 1002, 3}, {90022, "Lady Fang", "", 21, 41000, 1001, 0}};
    g->log.push_back({2, "Lady Hua"});
    leader.guildId = static_cast<std::int32_t>(g->id);
}

std::optional<std::int32_t> GuildWorld::contributionOf(const PlayerState& player) const {
    // An empty result means no guild or no seat, which is not the same as a contribution of 0.
    std::lock_guard lock(m_mutex);
    auto it = m_guilds.find(static_cast<std::uint32_t>(player.guildId));
    if (it == m_guilds.end()) return std::nullopt;
    for (const Member& m : it->second.members)
        if (m.roleId == player.roleId) return m.contribution;
    return std::nullopt;
}

std::int32_t GuildWorld::spendContribution(const PlayerState& player, std::int32_t amount,
                                           std::string& notice) {
    // Returns an error code, with ERR_NO_ERROR for success, and writes notice only then. A
    // negative amount is refused because subtracting it would add points. Spending the exact
    // balance is allowed and leaves 0.
    std::lock_guard lock(m_mutex);
    Guild* g = find(static_cast<std::uint32_t>(player.guildId));
    Member* me = g ? memberOf(*g, player.roleId) : nullptr;
    if (me == nullptr) return ec::ERR_ROLE_NOT_IN_GUILD;
    if (amount < 0) return ec::ERR_INVALID_PARAME;
    if (me->contribution < amount) return ec::ERR_ROLE_CONTRIBUTION_NOT_ENOUGH;
    me->contribution -= amount;
    notice = guildBaseNotice(player, g, me->position, {module_props::NUMERICAL_GUILD_CONTRIBUTION});
    return ec::ERR_NO_ERROR;
}

void GuildWorld::seatSampleMember(PlayerState& player, std::int32_t contribution) {
    std::lock_guard lock(m_mutex);
    Guild* g = find(kOpenGuildId);
    if (g == nullptr) return;
    // Set before the check for a seat, so a player state that lacks the guild id gets it even when
    // the role is seated.
    player.guildId = static_cast<std::int32_t>(g->id);
    // Seated once: a second sample that seats the same role keeps the seat it has.
    if (memberOf(*g, player.roleId) != nullptr) return;
    Member me{player.roleId, player.roleName, player.account, 3};
    me.contribution = contribution;
    refreshFromAccount(me, player);
    g->members.push_back(me);
}

void GuildWorld::refreshFromAccount(Member& m, const PlayerState& asking) const {
    if (m.account.empty()) return;
    // The asking player's figures are read from the state at hand; others are looked up by
    // account, and one that the lookup does not find keeps its old values.
    if (m.account == asking.account) {
        m.level = asking.level;
        m.power = teamPower(asking);
        return;
    }
    if (std::optional<PlayerState> p = m_world.account(m.account)) {
        m.level = p->level;
        m.power = teamPower(*p);
    }
}

bool GuildWorld::setLastLogout(std::uint32_t guildId, std::int32_t roleId, std::int64_t unixSeconds) {
    std::lock_guard lock(m_mutex);
    Guild* g = find(guildId);
    Member* m = g ? memberOf(*g, roleId) : nullptr;
    if (m == nullptr) return false;
    m->lastLogout = unixSeconds;
    return true;
}

// ---- study ----

namespace {

mg::PBMsgEnterGuildStudyRes studyState(const GuildWorld::Guild& g, const GuildWorld::Member& me,
                                       const PlayerState& player) {
    mg::PBMsgEnterGuildStudyRes res;
    res.set_total_study_num(GuildWorld::kStudiesPerDay);
    // find is used in place of indexing because the guild is const here; a member without an entry
    // has done 0 studies.
    auto done = g.studies.find(me.roleId);
    res.set_cur_study_num(done == g.studies.end() ? 0 : done->second);
    res.set_master_get_silver(me.position == 1 ? g.masterSilver : 0);
    res.set_student_get_role_exp(GuildWorld::kStudyExpPerLevel * player.level);
    return res;
}

}  // namespace

// Runs fn on the caller's guild and member with m_mutex held, then sends the notice that fn
// returned. Inside fn, nothing may be called that takes m_mutex again, such as guild() or boss(),
// and fn must not let references to the guild outlive it. A refusal, or an answer without a
// notice, returns at once and sends nothing.
Reply GuildWorld::asMember(Session& s, const std::function<Answer(Guild&, Member&)>& fn) {
    Answer a;
    Guild copy;
    {
        std::lock_guard lock(m_mutex);
        auto [g, me] = membership(s);
        if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
        a = fn(*g, *me);
        if (a.notice.empty() || a.reply.refusal != 0) return a.reply;
        // The copy is taken after fn, so a member added by fn is told as well. skipAccount leaves
        // out the player whose reply already has the news.
        copy = *g;
    }
    // Sent once the guild is unlocked: the world takes its own lock to reach the accounts.
    for (const Member& m : copy.members)
        if (!m.account.empty() && m.account != a.skipAccount) m_world.notify(m.account, a.notice);
    return a.reply;
}

Reply GuildWorld::onStudyEnter(Session& s, const ClientFrame&) {
    return asMember(s, [&](Guild& g, Member& me) {
        return Answer{Reply{{frameOf(mg::ID_ENTER_GUILD_STUDY_RES, studyState(g, me, s.player))}}};
    });
}

Reply GuildWorld::onStudy(Session& s, const ClientFrame&) {
    return asMember(s, [&](Guild& g, Member& me) {
        // Indexing starts a new member at 0. The count rises only after both checks, so a refused
        // study uses none of the day's allowance.
        std::int32_t& done = g.studies[me.roleId];
        if (done >= kStudiesPerDay) return Answer{Reply::refuse(ec::ERR_ROLE_STUDY_NUM_NOT_ENOUGH, "no studies left today")};
        // A study is a lesson from the guild's master; a guild of one has nobody to learn from.
        if (g.members.size() < 2) return Answer{Reply::refuse(ec::ERR_ROLE_HAS_NO_RIGHT_ROLE_TO_STUDY, "nobody to study with")};
        ++done;
        const std::int32_t exp = kStudyExpPerLevel * s.player.level;
        s.player.gain(module_props::NUMERICAL_EXP, exp);
        // A study by an elder or common member adds to the silver that waits for the leader; the
        // leader's own study adds none.
        if (me.position != 1) g.masterSilver += kStudySilver;
        mg::PBMsgGuildStudyRes res;
        res.set_student_get_role_exp(exp);
        res.set_cur_study_num(done);
        return Answer{Reply{{GameWorld::numericalNotice(s.player, {module_props::NUMERICAL_EXP}),
                             frameOf(mg::ID_GUILD_STUDY_RES, res)}}};
    });
}

Reply GuildWorld::onStudyAward(Session& s, const ClientFrame&) {
    return asMember(s, [&](Guild& g, Member& me) {
        if (me.position != 1 || g.masterSilver <= 0)
            return Answer{Reply::refuse(ec::ERR_ROLE_HAS_NO_MASTER_SILVER, "no silver waits for this member")};
        // The amount is kept aside for the gain and the reply before the pot is emptied. Emptying
        // it is what stops a second collection.
        const std::int64_t silver = g.masterSilver;
        g.masterSilver = 0;
        s.player.gain(module_props::NUMERICAL_SILVER, silver);
        mg::PBMsgGetStudyAwardRes res;
        res.set_get_silver(silver);
        return Answer{Reply{{GameWorld::numericalNotice(s.player, {module_props::NUMERICAL_SILVER}),
                             frameOf(mg::ID_GET_STUDY_AWARD_RES, res)}}};
    });
}

// ---- building ----

namespace {

struct BuildOffer {
    std::int32_t type, currency, price, contribution, exp;
    std::uint32_t materials;
};
// The gold build gives six times what the silver build gives: 60 contribution against 10, 600
// experience against 100, 120 materials against 20. The offer list and onBuild both read this
// table, so the price shown is the price paid.
constexpr BuildOffer kBuildOffers[] = {
    {1, module_props::NUMERICAL_SILVER, 10000, 10, 100, 20},
    {2, module_props::NUMERICAL_GOLD, 100, 60, 600, 120},
};

}  // namespace

Reply GuildWorld::onBuildEnter(Session& s, const ClientFrame&) {
    return asMember(s, [&](Guild& g, Member& me) {
        mg::PBMsgEnterGuildBuildRes res;
        for (const BuildOffer& o : kBuildOffers) {
            mg::PBGuildBuild* b = res.mutable_build_list()->add_build_list();
            b->set_build_type(o.type);
            b->set_need_money(o.price);
            b->set_role_get_contribution(o.contribution);
            b->set_guild_get_exp(o.exp);
            b->set_guild_get_materials(o.materials);
        }
        res.set_cur_build_num(g.builds[me.roleId]);
        res.set_total_build_num(kBuildsPerDay);
        return Answer{Reply{{frameOf(mg::ID_ENTER_GUILD_BUILD_RES, res)}}};
    });
}

Reply GuildWorld::onBuild(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgGuildBuildReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a build body");
    return asMember(s, [&](Guild& g, Member& me) {
        const BuildOffer* offer = nullptr;
        for (const BuildOffer& o : kBuildOffers)
            if (o.type == req->build_type()) offer = &o;
        if (offer == nullptr)
            return Answer{Reply::refuse(ec::ERR_GUILD_BUILD_TYPE, "build type " + std::to_string(req->build_type()))};
        // Type, guild level, daily count and payment are checked in this order. Paying comes last,
        // so no refusal leaves the player charged.
        if (offer->type == 2 && g.level < kGoldBuildLevel)
            return Answer{Reply::refuse(ec::ERR_GUILD_BUILD_OPEN_LVL_NOT_REACH, "the gold build opens at guild level 2")};
        std::int32_t& done = g.builds[me.roleId];
        if (done >= kBuildsPerDay) return Answer{Reply::refuse(ec::ERR_ROLE_BUILD_NUM_NOT_ENOUGH, "no builds left today")};
        if (std::int32_t code = s.player.spend(offer->currency, offer->price))
            return Answer{Reply::refuse(code, "cannot pay the build")};
        ++done;
        me.contribution += offer->contribution;
        g.exp += static_cast<std::uint32_t>(offer->exp);
        g.materials += offer->materials;
        // The experience is added first and then raises the level. A guild at level 2 with 2500
        // experience that gets a gold build reaches 3100, which is past 3000, so this same reply
        // shows level 3.
        g.level = levelFor(g.exp, g.level);
        g.log.push_back({1, s.player.roleName});
        mg::PBMsgGuildBuildRes res;
        res.set_build_type(offer->type);
        res.set_role_cur_contribution(me.contribution);
        res.set_guild_cur_level(g.level);
        res.set_cur_guild_num(done);
        res.set_cur_guild_exp(g.exp);
        res.set_guild_cur_materials(g.materials);
        // Every member online sees the guild's new figures; the builder's come with the reply.
        const std::string numbers = numbersNotice(g);
        // The builder gets the guild record, the reply and the figures, in that order, and is then
        // skipped by the notice, so the figures arrive once. The record also carries the currency
        // spent.
        return Answer{Reply{{guildBaseNotice(s.player, &g, me.position, {offer->currency}),
                             frameOf(mg::ID_GUILD_BUILD_RES, res), numbers}},
                      numbers, s.player.account};
    });
}

// ---- applications, the join rule, posts and titles ----

Reply GuildWorld::onApplications(Session& s, const ClientFrame&) {
    return asMember(s, [&](Guild& g, Member& me) {
        if (!isManager(me)) return Answer{Reply::refuse(ec::ERR_GUILD_HAS_NO_AUTHORITY, "not a manager")};
        mg::PBMsgGetGuildApplicationRes res;
        // Level, power and face are as stored with the application, not looked up again.
        for (const Applicant& a : g.applicants) {
            mg::PBGuildApplication* out = res.mutable_application_list()->add_application_list();
            out->set_role_id(a.roleId);
            out->set_role_level(a.level);
            out->set_role_name(a.name);
            out->set_power(a.power);
            out->set_vip_lvl(a.vip);
            module_define::PBRoleDisplay* d = out->mutable_role_display();
            d->set_role_id(a.roleId);
            d->set_role_name(a.name);
            d->set_role_lvl(a.level);
            d->set_face_id(a.faceId);
            d->set_vip_lvl(a.vip);
            d->set_power(a.power);
        }
        return Answer{Reply{{frameOf(mg::ID_GET_GUILD_APPLICATION_RES, res)}}};
    });
}

Reply GuildWorld::onHandleApplication(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgHandleGuildApplicationReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not an application body");
    // Filled in only when an applicant with an account has been accepted. They carry the result
    // out of the lock, where the account can be edited.
    std::string account;
    std::uint32_t guildId = 0;
    Reply reply = asMember(s, [&](Guild& g, Member& me) {
        if (!isManager(me)) return Answer{Reply::refuse(ec::ERR_GUILD_HAS_NO_AUTHORITY, "not a manager")};
        if (req->handle_type() != 1 && req->handle_type() != 2)
            return Answer{Reply::refuse(ec::ERR_GUILD_HANDLE_TYPE, "handle type " + std::to_string(req->handle_type()))};
        auto it = std::find_if(g.applicants.begin(), g.applicants.end(),
                               [&](const Applicant& a) { return a.roleId == req->role_id(); });
        if (it == g.applicants.end())
            return Answer{Reply::refuse(ec::ERR_ROLE_NO_APPLY_GUILD, "no application of role " + std::to_string(req->role_id()))};
        mg::PBMsgHandleGuildApplicationRes res;
        res.set_handle_type(req->handle_type());
        res.set_role_id(it->roleId);
        if (req->handle_type() == 2) {
            g.applicants.erase(it);
            return Answer{Reply{{frameOf(mg::ID_HANDLE_GUILD_APPLICATION_RES, res)}}};
        }
        // At level 1 a guild of 24 takes one more and a guild of 25 refuses. The application
        // stays, so it can be accepted once there is room.
        if (static_cast<std::int32_t>(g.members.size()) >= memberLimit(g.level))
            return Answer{Reply::refuse(ec::ERR_GUILD_MEMBER_HAS_FULL, "the guild is full")};
        if (!it->account.empty()) {
            // The application is erased even though the answer is a refusal, and that change
            // stands, since asMember undoes nothing.
            std::optional<PlayerState> other = m_world.account(it->account);
            if (other && other->guildId != 0) {
                g.applicants.erase(it);  // joined another guild meanwhile
                return Answer{Reply::refuse(ec::ERR_ROLE_HAS_GUILD, "the applicant is in a guild")};
            }
        }
        // The seat, the log line, the reply and the two outer variables all read from the
        // application, so it is erased only after them.
        g.members.push_back({it->roleId, it->name, it->account, 3, it->faceId});
        g.log.push_back({2, it->name});
        fillMember(g.members.back(), *res.mutable_member_info());
        account = it->account;
        guildId = g.id;
        g.applicants.erase(it);
        // The other members online hear of the new member; the manager has the reply.
        return Answer{Reply{{frameOf(mg::ID_HANDLE_GUILD_APPLICATION_RES, res)}},
                      memberNotice(1, {&g.members.back()}), s.player.account};
    });
    if (account.empty()) return reply;
    // The new member's own guild record.
    m_world.editAccount(account, [&](PlayerState& p) { p.guildId = static_cast<std::int32_t>(guildId); });
    // Both are read again after the edit, so the record shows the guild with its new member.
    // Either may be missing by then, hence the check.
    std::optional<PlayerState> joined = m_world.account(account);
    std::optional<Guild> g = guild(guildId);
    if (joined && g) m_world.notify(account, guildBaseNotice(*joined, &*g, 3));
    return reply;
}

Reply GuildWorld::onApplyLimit(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgGuildApplyLevelLimitReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a join-rule body");
    return asMember(s, [&](Guild& g, Member& me) {
        if (!isManager(me)) return Answer{Reply::refuse(ec::ERR_GUILD_HAS_NO_AUTHORITY, "not a manager")};
        // Both values are checked before either is stored, so a bad limit leaves the old rule in
        // force. Rule 0 seats at once, 1 asks for an application and 2 takes none.
        if (req->apply_type() < 0 || req->apply_type() > 2 || req->power_limit() < 0)
            return Answer{Reply::refuse(ec::ERR_GUILD_APPLY_LEVEL_LIMIT_TYPE,
                                        "join rule " + std::to_string(req->apply_type()) + " with limit " +
                                            std::to_string(req->power_limit()))};
        g.applyType = req->apply_type();
        g.needPower = req->power_limit();
        mg::PBMsgGuildApplyLevelLimitRes res;
        res.set_apply_type(g.applyType);
        res.set_power_limit(g.needPower);
        return Answer{Reply{{frameOf(mg::ID_GUILD_APPLY_LEVEL_LIMIT_RES, res)}}};
    });
}

Reply GuildWorld::onAppoint(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgAppointGuildPositionReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not an appointment body");
    return asMember(s, [&](Guild& g, Member& me) {
        if (me.position != 1) return Answer{Reply::refuse(ec::ERR_GUILD_HAS_NO_AUTHORITY, "only the leader appoints")};
        if (req->appoint_type() != 2)
            return Answer{Reply::refuse(ec::ERR_GUILD_MEMBER_MANAGER_TYPE, "appointment " + std::to_string(req->appoint_type()))};
        // The request can carry a list of roles; exactly one is taken, which also makes the index
        // 0 below valid.
        if (req->role_id_size() != 1) return Answer{Reply::refuse(ec::ERR_INVALID_PARAME, "one member at a time")};
        Member* target = memberOf(g, req->role_id(0));
        if (target == nullptr) return Answer{Reply::refuse(ec::ERR_ROLE_NOT_IN_GUILD, "not a member")};
        if (target->position != 3) return Answer{Reply::refuse(ec::ERR_GUILD_MEMBER_CAN_NOT_PROMOTION, "not a common member")};
        // Counted before the promotion: with kMaxElders - 1 elders one more is made, with
        // kMaxElders none. An elder or leader has been refused above, so the target is not in the
        // count.
        if (std::count_if(g.members.begin(), g.members.end(), [](const Member& m) { return m.position == 2; }) >=
            static_cast<std::ptrdiff_t>(kMaxElders))
            return Answer{Reply::refuse(ec::ERR_GUILD_ELDER_HAS_ENOUGH, "elders enough")};
        target->position = 2;
        g.log.push_back({6, me.name, target->name, 2});
        mg::PBMsgAppointGuildPositionRes res;
        res.set_appoint_type(req->appoint_type());
        mg::PBMemberPosition* p = res.mutable_member_list()->add_position_list();
        p->set_role_id(target->roleId);
        p->set_guild_position(2);
        return Answer{Reply{{frameOf(mg::ID_APPOINT_GUILD_POSITION_RES, res)}}, memberNotice(4, {target})};
    });
}

Reply GuildWorld::onTitle(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgSetGuildTitleReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a title body");
    return asMember(s, [&](Guild& g, Member& me) {
        if (me.position != 1)
            return Answer{Reply::refuse(ec::ERR_SET_GUILD_TITLE_NO_AUTHORITY, "only the leader gives titles")};
        // Titles 1 and 2 are never given; 0 takes a title away.
        const std::int32_t title = req->guild_title();
        // So 0 and 3 to 24 pass, while 1, 2, 25 and negative numbers are refused.
        if (title != 0 && (title < 3 || title > 24))
            return Answer{Reply::refuse(ec::ERR_SET_GUILD_TITLE_NO_TITLE_TYPE, "title " + std::to_string(title))};
        Member* target = memberOf(g, req->role_id());
        if (target == nullptr) return Answer{Reply::refuse(ec::ERR_SET_GUILD_TITLE_NO_DATA, "not a member")};
        target->title = title;
        mg::PBMsgSetGuildTitleRes res;
        res.set_role_id(target->roleId);
        res.set_guild_title(title);
        return Answer{Reply{{frameOf(mg::ID_SET_GUILD_TITLE_RES, res)}}, memberNotice(6, {target})};
    });
}

Reply GuildWorld::onImpeach(Session& s, const ClientFrame&) {
    return asMember(s, [&](Guild& g, Member& me) {
        // leaderOf would not do here: it gives the first member when nobody leads, and that member
        // would then be impeached.
        Member* leader = nullptr;
        for (Member& m : g.members)
            if (m.position == 1) leader = &m;
        if (leader == nullptr) return Answer{Reply::refuse(ec::ERR_GUILD_HAS_NO_LEADER, "no leader")};
        if (leader == &me) return Answer{Reply::refuse(ec::ERR_GUILD_HAS_NO_AUTHORITY, "the leader impeaches nobody")};
        // Zero marks a leader who is online. It is checked before the days are counted, because
        // taken as a time it would look like a very long absence.
        if (leader->lastLogout == 0) return Answer{Reply::refuse(ec::ERR_GUILD_IMPEACH_LEADER_ONLINE, "the leader is online")};
        // Whole days, rounded down: 172799 seconds count as 1 day and 172800 as 2.
        const std::int64_t days = (nowSeconds() - leader->lastLogout) / 86400;
        if (me.position == 2 && days < kImpeachElderDays)
            return Answer{Reply::refuse(ec::ERR_GUILD_ELDER_IMPEACH_LEADER, "away " + std::to_string(days) + " days")};
        if (me.position != 2 && days < kImpeachCommonDays)
            return Answer{Reply::refuse(ec::ERR_GUILD_COMMON_IMPEACH_LEADER, "away " + std::to_string(days) + " days")};
        // The two positions change together with the lock held, so no other request sees the guild
        // between leaders. The old leader becomes a common member, not an elder.
        leader->position = 3;
        me.position = 1;
        g.log.push_back({14, me.name, leader->name});
        mg::PBMsgImpeachGuildLeaderRes res;
        fillBrief(g, s.player.roleId, *res.mutable_guild_card());
        return Answer{Reply{{guildBaseNotice(s.player, &g, 1), frameOf(mg::ID_IMPEACH_GUILD_LEADER_RES, res)}},
                      memberNotice(8, {&me, leader})};
    });
}

// ---- the wait before joining again ----

std::int64_t GuildWorld::joinWaitLeft(const std::string& account) const {
    // The caller holds m_mutex. An account without an entry and one whose wait is over both give
    // 0, so old entries need no removal.
    auto it = m_joinWaitEnd.find(account);
    return it == m_joinWaitEnd.end() ? 0 : std::max<std::int64_t>(0, it->second - nowSeconds());
}

Reply GuildWorld::onJoinWaitInfo(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    mg::PBMsgJoinGuildCdInfoRes res;
    res.mutable_clear_cd_info()->set_join_guild_cd(static_cast<std::int32_t>(joinWaitLeft(s.player.account)));
    module_props::PBPropsInfo* price = res.mutable_clear_cd_info()->mutable_consume()->add_props_list();
    price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    price->set_props_id(module_props::NUMERICAL_GOLD);
    price->set_props_num(kJoinWaitGold);
    return Reply{{frameOf(mg::ID_JOIN_GUILD_CD_INFO_RES, res)}};
}

Reply GuildWorld::onJoinWaitClear(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    // Checked before paying, so nobody is charged for a wait that has run out.
    if (joinWaitLeft(s.player.account) <= 0) return Reply::refuse(ec::ERR_INVALID_PARAME, "no wait to end");
    if (std::int32_t code = s.player.spend(module_props::NUMERICAL_GOLD, kJoinWaitGold))
        return Reply::refuse(code, "not enough gold to end the wait");
    // Erased only after the payment; joinWaitLeft then gives 0 and onJoin no longer holds the
    // player back.
    m_joinWaitEnd.erase(s.player.account);
    mg::PBMsgClearJoinGuildCdRes res;
    res.set_join_guild_cd(0);
    return Reply{{GameWorld::numericalNotice(s.player, {module_props::NUMERICAL_GOLD}),
                  frameOf(mg::ID_CLEAR_JOIN_GUILD_CD_RES, res)}};
}

}  // namespace testserver
