#include "testing/server/world/guild_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "testing/server/campaign_world.h"

namespace testserver {

namespace mg = module_guild;
namespace ec = err_code;

namespace {

constexpr std::size_t kNameChars = 6;
constexpr std::size_t kNoticeChars = 20;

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
    open.members = {{90001, "Elder Mei", "", 1}, {90002, "Lady Wen", "", 2}};
    open.log = {{2, "Lady Wen"}, {7, "Elder Mei"}};
    Guild review = open;
    review.id = kReviewGuildId;
    review.name = "Orchid";
    review.notice = "[ff0000]Only the brave[-]";
    review.applyType = 1;
    review.level = 1;
    review.members = {{90011, "Madam Zhu", "", 1}};
    // The open guild's boxes: two already opened by the sample members.
    open.boss.boxes = sampleBoxes();
    open.boss.boxes[1].opener = "Elder Mei";
    open.boss.boxes[10].opener = "Lady Wen";
    open.boss.damage = {{90001, 2000}, {90002, 900}};
    m_guilds[open.id] = open;
    m_guilds[review.id] = review;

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
}

GuildWorld::Guild* GuildWorld::find(std::uint32_t id) {
    auto it = m_guilds.find(id);
    return it == m_guilds.end() ? nullptr : &it->second;
}

std::optional<GuildWorld::Guild> GuildWorld::guild(std::uint32_t id) const {
    std::lock_guard lock(m_mutex);
    auto it = m_guilds.find(id);
    if (it == m_guilds.end()) return std::nullopt;
    return it->second;
}

namespace {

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
    b.set_is_applied(std::find(g.applicants.begin(), g.applicants.end(), viewerRoleId) != g.applicants.end());
    if (!g.members.empty()) {
        const GuildWorld::Member& leader = g.members.front();
        b.set_leader_name(leader.name);
        b.set_leader_id(leader.roleId);
        b.mutable_role_display()->set_role_id(leader.roleId);
        b.mutable_role_display()->set_role_name(leader.name);
        b.mutable_role_display()->set_face_id(390001);  // a VIP face: no hero record
    }
}

// The role-value notice with the player's guild record (guild id 0 when none).
std::string guildBaseNotice(const PlayerState& player, const GuildWorld::Guild* g, std::int32_t position) {
    module_core::PBMsgRoleNumericalValueNotify notice;
    *notice.mutable_numerical() = player.numerical({module_props::NUMERICAL_GOLD});
    module_core::PBRoleGuildBase* base = notice.mutable_numerical()->mutable_guild();
    base->set_guild_id(g ? g->id : 0);
    if (g) {
        base->set_guild_name(g->name);
        base->set_position(position);
        base->set_guild_level(g->level);
        base->set_guild_total_materials(g->materials);
    }
    return TestServer::frame(module_core::ID_PLAYER_NUMERICAL_NOTIFY, notice);
}

}  // namespace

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

Reply GuildWorld::onJoin(Session& s, const ClientFrame& f) {
    auto req = f.as<mg::PBMsgJoinGuildReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a join body");
    std::lock_guard lock(m_mutex);
    Guild* g = find(req->guild_id());
    if (g == nullptr) return Reply::refuse(ec::ERR_GUILD_NOT_EXIST, "no guild " + std::to_string(req->guild_id()));
    if (s.player.guildId != 0) return Reply::refuse(ec::ERR_ROLE_HAS_GUILD, "already in a guild");
    auto applied = std::find(g->applicants.begin(), g->applicants.end(), s.player.roleId);
    mg::PBMsgJoinGuildRes res;
    res.set_join_type(req->join_type());
    res.set_guild_id(g->id);
    std::vector<std::string> frames;
    if (req->join_type() == 2) {
        if (applied == g->applicants.end()) return Reply::refuse(ec::ERR_GUILD_JOIN_TYPE, "no application to withdraw");
        g->applicants.erase(applied);
        res.set_join_result(false);
    } else if (req->join_type() == 1) {
        if (applied != g->applicants.end()) return Reply::refuse(ec::ERR_ROLE_HAD_APPLIED_GUILD, "applied already");
        if (g->applyType == 0) {
            g->members.push_back({s.player.roleId, s.player.roleName, s.player.account, 3});
            g->log.push_back({2, s.player.roleName});
            s.player.guildId = static_cast<std::int32_t>(g->id);
            res.set_join_result(true);
            frames.push_back(guildBaseNotice(s.player, g, 3));
        } else {
            g->applicants.push_back(s.player.roleId);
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
    fillBrief(*g, s.player.roleId, *d->mutable_brief_info());
    for (const Member& m : g->members) {
        mg::PBGuildMember* pm = d->mutable_member_list()->add_memeber_list();
        pm->set_guild_position(m.position);
        pm->mutable_role_display()->set_role_id(m.roleId);
        pm->mutable_role_display()->set_role_name(m.name);
        pm->mutable_role_display()->set_face_id(m.faceId);
    }
    return Reply{{frameOf(mg::ID_ENTER_GUILD_RES, res)}};
}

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
    if (req->manage_type() != 5 || req->role_id() != s.player.roleId)
        return Reply::refuse(ec::ERR_GUILD_MEMBER_MANAGER_TYPE, "only quitting is served here");
    auto me = std::find_if(g->members.begin(), g->members.end(),
                           [&](const Member& m) { return m.roleId == s.player.roleId; });
    if (me != g->members.end()) g->members.erase(me);
    g->log.push_back({8, s.player.roleName});
    s.player.guildId = 0;
    mg::PBMsgGuildMemberManageRes res;
    res.set_manage_type(5);
    return Reply{{guildBaseNotice(s.player, nullptr, 0), frameOf(mg::ID_GUILD_MEMBER_MANAGE_RES, res)}};
}

Reply GuildWorld::onLog(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Guild* g = find(static_cast<std::uint32_t>(s.player.guildId));
    if (g == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    mg::PBMsgGetGuildLogRes res;
    std::int64_t t = 1'700'000'000'000;
    for (const auto& [kind, who] : g->log) {
        mg::PBGuildLog* l = res.mutable_log_list()->add_log_list();
        l->set_log_type(kind);
        l->set_log_time(t += 60000);
        l->mutable_role1()->set_role_name(who);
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
        g->members.erase(it);
        g->log.push_back({3, copy.members.front().name});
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
    res.set_remain_num(b.fightsLeft.try_emplace(me->roleId, kBossFights).first->second);
    res.set_next_reset_time(3 * 3600);
    fillUnlocked(b, *res.mutable_unlock_boss_list());
    res.set_next_boss_id(b.nextBossId);
    return Reply{{frameOf(mg::ID_ENTER_GUILD_BOSS_RES, res)}};
}

Reply GuildWorld::onBossFight(Session& s, const ClientFrame& f) {
    if (!f.as<mg::PBMsgGuildFightReq>()) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a fight body");
    std::lock_guard lock(m_mutex);
    auto [g, me] = membership(s);
    if (me == nullptr) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    GuildBoss& b = g->boss;
    std::int32_t& left = b.fightsLeft.try_emplace(me->roleId, kBossFights).first->second;
    if (left < 1) return Reply::refuse(ec::ERR_GUILD_FIGHT_NUM_NOT_ENOUGH, "no fights left");
    if (b.curHp < 1) return Reply::refuse(ec::ERR_GUILD_BOSS_DEAD, "the boss is dead");
    const std::int32_t damage = std::min(kBossDamage, b.curHp);
    --left;
    b.curHp -= damage;
    b.damage[me->roleId] += damage;
    b.boxesLeft[me->roleId] = std::max(b.boxesLeft[me->roleId], 1);
    if (b.curHp < 1) {
        const std::int32_t next = b.bossId + 1;
        if (std::find(b.unlocked.begin(), b.unlocked.end(), next) == b.unlocked.end()) b.unlocked.push_back(next);
    }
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
    auto box = std::find_if(b.boxes.begin(), b.boxes.end(), [&](const BossBox& x) { return x.id == req->box_id(); });
    if (box == b.boxes.end()) return Reply::refuse(ec::ERR_GUILD_BOSS_INVALID_BOX_ID, "no such box");
    if (!box->opener.empty()) return Reply::refuse(ec::ERR_GUILD_BOSS_TURN_BACK_ALREADY, "opened already");
    std::int32_t& left = b.boxesLeft[me->roleId];
    if (left < 1) return Reply::refuse(ec::ERR_GUILD_BOSS_TURN_BACK, "no boxes left to open");
    --left;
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
    std::vector<std::pair<std::int64_t, const Member*>> rows;
    for (const Member& m : g->members)
        if (auto it = g->boss.damage.find(m.roleId); it != g->boss.damage.end()) rows.emplace_back(it->second, &m);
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

}  // namespace testserver
