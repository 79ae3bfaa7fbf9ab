#include "testing/server/world/match_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/guild_world.h"

namespace testserver {

namespace {

namespace ec = err_code;
namespace gm = module_guild_match;
namespace ggm = pb_ggm;

// The tournaments' own stages and kinds of match, as the server numbers them.
constexpr std::int32_t kLocalBid = 1, kLocalSetSquare = 2, kLocalFightEnd = 4;
constexpr std::int32_t kDaily = 1;
constexpr std::int32_t kGlobalBid = 2;
constexpr std::int32_t kScore = 1, k84 = 2, k42 = 3, k21 = 4;
bool globalPrepare(std::int32_t stat) { return stat >= 3 && stat <= 6; }
bool globalOver(std::int32_t stat) { return stat >= 11; }

// The other guilds of the sample tournaments.
constexpr std::int32_t kRivalBase = 9100;
const char* const kRivalNames[] = {"Orchid", "Plum", "Bamboo", "Chrysanthemum", "Lotus", "", "Peony"};

template <typename Guild>
void fillGuild(Guild& g, std::int32_t id, const std::string& name, std::int32_t rank, std::int32_t result) {
    g.set_guild_id(id);
    g.set_guild_name(name);
    g.set_rank(rank);
    g.set_power(100000 - rank * 1000);
    g.set_remain_num(3);
    g.set_fight_result(result);
    g.mutable_role_display()->set_role_id(id * 10);
    g.mutable_role_display()->set_role_name(name + " leader");
    g.mutable_role_display()->set_main_hero_id(1001);
}

std::string rivalName(int i) { return kRivalNames[i % 7]; }

// The guilds that meet in pairing `index` of the local tournament: the player's guild in the
// first pairing.
void localPair(gm::PBMatchPairBrief& pair, int index, std::int32_t guildId, const std::string& guildName,
               bool decided) {
    const std::int32_t first = index == 0 ? guildId : kRivalBase + 2 * index;
    const std::string firstName = index == 0 ? guildName : rivalName(2 * index);
    fillGuild(*pair.mutable_guild_1(), first, firstName, 2 * index + 1, decided ? 1 : 0);
    fillGuild(*pair.mutable_guild_2(), kRivalBase + 2 * index + 1, rivalName(2 * index + 1), 2 * index + 2,
              decided ? 2 : 0);
}

int localPairCount(std::int32_t type) { return type == kDaily ? 3 : 2; }

// The group count of a cross-server round.
int groupCount(std::int32_t type) {
    switch (type) {
        case kScore: return 2;
        case k84: return 4;
        case k42: return 2;
        case k21: return 1;
        default: return 0;
    }
}

// The cross-server bracket: the player's guild in place 0, place 5 empty; each decided match won
// by its first guild.
void bracket(ggm::PBS2CMsgMatchGroupListRes& res, std::int32_t guildId, const std::string& guildName,
             std::int32_t type, std::int32_t stat) {
    std::int32_t ids[8];
    for (int p = 0; p < 8; ++p) {
        ggm::PBCGuildFightInfo* g = res.add_knockout_guild_list();
        ids[p] = p == 0 ? guildId : p == 5 ? 0 : kRivalBase + p;
        if (ids[p] != 0) fillGuild(*g, ids[p], p == 0 ? guildName : rivalName(p - 1), p + 1, 0);
    }
    auto result = [&res](std::int32_t t, int group, std::int32_t a, std::int32_t b) {
        ggm::PBCKnockoutFightResult* r = res.add_knockout_fight_result();
        r->set_match_type(t);
        r->set_match_group_idx(group);
        r->set_src_guild_id(a);
        r->set_des_guild_id(b);
        r->set_win_guild_id(a != 0 ? a : b);
        return r->win_guild_id();
    };
    if (type <= k84 && !globalOver(stat)) return;
    std::int32_t quarter[4];
    for (int g = 0; g < 4; ++g) quarter[g] = result(k84, g, ids[2 * g], ids[2 * g + 1]);
    if (type <= k42 && !globalOver(stat)) return;
    const std::int32_t semi0 = result(k42, 0, quarter[0], quarter[1]);
    const std::int32_t semi1 = result(k42, 1, quarter[2], quarter[3]);
    if (globalOver(stat)) result(k21, 0, semi0, semi1);
}

}  // namespace

MatchWorld::MatchWorld(GameWorld& world) : m_world(world) {
    world.handle(gm::ID_GET_GUILD_MATCH_STAT_REQ, [this](Session& s, const ClientFrame&) { return onStatus(s, false); });
    world.handle(ggm::ID_C2S_STAT_REQ, [this](Session& s, const ClientFrame&) { return onStatus(s, true); });
    world.handle(gm::ID_GUILD_MATCH_BID_LIST_REQ, [this](Session& s, const ClientFrame&) { return onList(s, false, true); });
    world.handle(gm::ID_GUILD_MATCH_LIST_REQ, [this](Session& s, const ClientFrame&) { return onList(s, false, false); });
    world.handle(ggm::ID_C2S_BIDDING_LIST_REQ, [this](Session& s, const ClientFrame&) { return onList(s, true, true); });
    world.handle(ggm::ID_C2S_MATCH_GROUP_LIST_REQ,
                 [this](Session& s, const ClientFrame&) { return onList(s, true, false); });
    world.handle(gm::ID_GUILD_MATCH_BID_REQ, [this](Session& s, const ClientFrame& f) { return onBid(s, f, false); });
    world.handle(ggm::ID_C2S_BIDDING_REQ, [this](Session& s, const ClientFrame& f) { return onBid(s, f, true); });
    world.handle(gm::ID_ENTER_GUILD_MATCH_FIGHT_REQ,
                 [this](Session& s, const ClientFrame& f) { return onRoom(s, f, false); });
    world.handle(ggm::ID_C2S_MATCH_GROUP_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onRoom(s, f, true); });
    world.handle(gm::ID_GUILD_MATCH_SET_SQUARE_INFO_REQ,
                 [this](Session& s, const ClientFrame&) { return onOrderInfo(s, false); });
    world.handle(ggm::ID_C2S_SET_ORDER_INFO_REQ, [this](Session& s, const ClientFrame&) { return onOrderInfo(s, true); });
    world.handle(gm::ID_GUILD_MATCH_SET_SQUARE_REQ,
                 [this](Session& s, const ClientFrame& f) { return onOrder(s, f, false); });
    world.handle(ggm::ID_C2S_SET_ORDER_REQ, [this](Session& s, const ClientFrame& f) { return onOrder(s, f, true); });
    // A login learns of the tournaments that are on.
    world.addLoginNotices([this](const PlayerState&) {
        std::vector<std::string> frames;
        std::lock_guard lock(m_mutex);
        if (m_local.stage.version != 0) frames.push_back(activityNotice(false, m_local.stage));
        if (m_global.stage.version != 0) frames.push_back(activityNotice(true, m_global.stage));
        return frames;
    });
    // The stored reports of the tournaments' rounds: ids 1 to 999, battle type 0 or 21.
    world.handle(module_core::ID_C2S_LOAD_FIGHT_REPORT, [](Session&, const ClientFrame& f) {
        auto req = f.as<module_fight::PBMsgC2SLoadFightReport>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a report body");
        if (req->report_id() < 1 || req->report_id() > 999 ||
            (req->battle_type() != 0 && req->battle_type() != 21))
            return Reply::refuse(ec::ERR_NOT_FOUND, "no report " + std::to_string(req->report_id()));
        module_fight::PBMsgS2CLoadFightReport res;
        res.set_report_id(req->report_id());
        res.mutable_report();
        return Reply{{TestServer::frame(module_core::ID_S2C_LOAD_FIGHT_REPORT, res)}};
    });
}

std::string MatchWorld::activityNotice(bool global, const MatchStage& stage) const {
    // The activity registry's record of the tournament: open with its stage and next time.
    module_core::PBMsgActiveListNotify notice;
    module_core::PBActiveOpen* a = notice.add_active_list();
    a->set_active_id(global ? 64 : 53);
    a->set_open(stage.version != 0 ? 1 : 0);
    a->add_param(stage.stat);
    a->add_param(static_cast<std::int32_t>(m_world.settings().serverTimeMs / 1000 + 3600));
    return TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, notice);
}

void MatchWorld::setMatchStage(bool global, MatchStage stage) {
    {
        std::lock_guard lock(m_mutex);
        Tournament& t = global ? m_global : m_local;
        if (stage.version != t.stage.version) t = Tournament{};
        t.stage = stage;
    }
    const std::string frame = activityNotice(global, stage);
    for (const std::string& account : m_world.onlineAccounts()) m_world.notify(account, frame);
}

std::vector<std::int32_t> MatchWorld::orderOf(const Tournament& t, std::int32_t guildId, std::int32_t playerRole) const {
    auto it = t.orders.find(guildId);
    if (it != t.orders.end()) return it->second;
    std::vector<std::int32_t> opening{playerRole};
    opening.insert(opening.end(), std::begin(kSampleFighters), std::end(kSampleFighters));
    return opening;
}

std::vector<std::int32_t> MatchWorld::order(bool global, std::int32_t guildId, std::int32_t playerRole) const {
    std::lock_guard lock(m_mutex);
    return orderOf(global ? m_global : m_local, guildId, playerRole);
}

std::int32_t MatchWorld::bid(bool global, std::int32_t guildId) const {
    std::lock_guard lock(m_mutex);
    const Tournament& t = global ? m_global : m_local;
    auto it = t.bids.find(guildId);
    return it == t.bids.end() ? 0 : it->second;
}

Reply MatchWorld::onStatus(Session& s, bool global) {
    if (s.player.guildId == 0) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    std::lock_guard lock(m_mutex);
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (global) {
        ggm::PBS2CMsgStatRes res;
        ggm::PBCStat* stat = res.mutable_stat();
        stat->set_match_version(st.version);
        stat->set_fight_num(st.round);
        stat->set_stat(st.stat);
        stat->set_match_type(st.type);
        return Reply{{TestServer::frame(ggm::ID_S2C_STAT_RES, res)}};
    }
    gm::PBMsgGetGuildMatchStatRes res;
    res.set_match_fight_version(st.version);
    res.set_round_num(st.round);
    res.set_match_stat(st.stat);
    res.set_match_type(st.type);
    return Reply{{TestServer::frame(gm::ID_GET_GUILD_MATCH_STAT_RES, res)}};
}

namespace {

// The guild's materials and name as the guild world keeps them.
std::pair<std::int32_t, std::string> guildOf(const GameWorld& world, std::int32_t guildId) {
    auto* guilds = dynamic_cast<GuildWorld*>(world.module("guild"));
    if (guilds == nullptr || guildId <= 0) return {0, "Guild " + std::to_string(guildId)};
    std::optional<GuildWorld::Guild> g = guilds->guild(static_cast<std::uint32_t>(guildId));
    if (!g) return {0, "Guild " + std::to_string(guildId)};
    return {static_cast<std::int32_t>(g->materials), g->name};
}

}  // namespace

Reply MatchWorld::onList(Session& s, bool global, bool bid) {
    const std::int32_t guildId = s.player.guildId;
    const auto [materials, guildName] = guildOf(m_world, guildId);
    std::lock_guard lock(m_mutex);
    const Tournament& t = global ? m_global : m_local;
    const MatchStage& st = t.stage;
    const bool bidding = global ? st.stat == kGlobalBid : st.stat == kLocalBid;
    if (st.version == 0 || bid != bidding)
        return Reply::refuse(global ? ec::ERR_GGM_STAT_CHANGE_FAILED : ec::ERR_GUILD_MATCH_WRONG_STAT,
                             "that list is not this stage's");
    auto bidOf = t.bids.find(guildId);
    const std::int32_t left = materials - (bidOf == t.bids.end() ? 0 : bidOf->second);
    const std::int32_t nextCd = static_cast<std::int32_t>(m_world.settings().serverTimeMs / 1000 + 600);
    if (global) {
        if (bid) {
            ggm::PBS2CMsgBiddingListRes res;
            res.mutable_bidding_list()->mutable_cur_guild_materials()->set_props_num(left);
            res.mutable_bidding_list()->set_is_can_bid(true);
            return Reply{{TestServer::frame(ggm::ID_S2C_BIDDING_LIST_RES, res)}};
        }
        ggm::PBS2CMsgMatchGroupListRes res;
        res.set_next_fight_cd(nextCd);
        if (st.type == kScore) {
            for (int g = 0; g < groupCount(kScore); ++g) {
                ggm::PBCMatchGroupFightInfo* pair = res.add_score_group_list();
                fillGuild(*pair->mutable_src_guild(), g == 0 ? guildId : kRivalBase + 2 * g,
                          g == 0 ? guildName : rivalName(2 * g), 2 * g + 1, 0);
                fillGuild(*pair->mutable_des_guild(), kRivalBase + 2 * g + 1, rivalName(2 * g + 1), 2 * g + 2, 0);
            }
        } else {
            bracket(res, guildId, guildName, st.type, st.stat);
        }
        return Reply{{TestServer::frame(ggm::ID_S2C_MATCH_GROUP_LIST_RES, res)}};
    }
    if (bid) {
        gm::PBMsgGuildMatchBidListRes res;
        res.mutable_bid_list()->mutable_cur_guild_materials()->set_props_num(left);
        res.mutable_bid_list()->set_is_can_bid(true);
        return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_BID_LIST_RES, res)}};
    }
    gm::PBMsgMatchListRes res;
    res.set_next_cd(nextCd);
    for (int i = 0; i < localPairCount(st.type); ++i)
        localPair(*res.mutable_match_list()->add_match_brief(), i, guildId, guildName, st.stat >= kLocalFightEnd);
    return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_LIST_RES, res)}};
}

Reply MatchWorld::onBid(Session& s, const ClientFrame& f, bool global) {
    std::int32_t amount = 0;
    if (global) {
        auto req = f.as<ggm::PBC2SMsgBiddingReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a bid body");
        amount = req->guild_materials();
    } else {
        auto req = f.as<gm::PBMsgGuildMatchBidReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a bid body");
        amount = req->guild_materials();
    }
    const std::int32_t guildId = s.player.guildId;
    const std::int32_t materials = guildOf(m_world, guildId).first;
    std::lock_guard lock(m_mutex);
    Tournament& t = global ? m_global : m_local;
    if (guildId == 0)
        return Reply::refuse(global ? ec::ERR_GGM_WRONG_GUILD_ID : ec::ERR_GUILD_MATCH_GUILD_NOT_IN_MATCH, "no guild");
    if (t.stage.stat != (global ? kGlobalBid : kLocalBid))
        return Reply::refuse(global ? ec::ERR_GGM_NOT_IN_BID_STAT : ec::ERR_GUILD_MATCH_NOT_IN_BID_STAT, "not bidding");
    if (amount <= 0)
        return Reply::refuse(global ? ec::ERR_GGM_BIDDING_TYPE_UNKNOWMN : ec::ERR_INVALID_PARAME, "no amount");
    std::int32_t& sofar = t.bids[guildId];
    if (static_cast<std::int64_t>(sofar) + amount > materials) {
        if (sofar == 0) t.bids.erase(guildId);
        return Reply::refuse(ec::ERR_PROPS_NOT_ENOUGH, "the guild holds fewer materials");
    }
    sofar += amount;
    if (global) {
        ggm::PBC2SMsgBiddingRes res;
        res.set_guild_materials(sofar);
        return Reply{{TestServer::frame(ggm::ID_S2C_BIDDING_RES, res)}};
    }
    gm::PBMsgGuildMatchBidRes res;
    res.set_guild_materials(sofar);
    return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_BID_RES, res)}};
}

Reply MatchWorld::onRoom(Session& s, const ClientFrame& f, bool global) {
    const std::int32_t guildId = s.player.guildId;
    const std::string guildName = guildOf(m_world, guildId).second;
    std::lock_guard lock(m_mutex);
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (global) {
        auto req = f.as<ggm::PBC2SMsgMatchGroupInfoReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a room body");
        if (st.version == 0 || st.stat < 3) return Reply::refuse(ec::ERR_GGM_STAT_CHANGE_FAILED, "no rooms yet");
        if (req->match_type() != st.type)
            return Reply::refuse(ec::ERR_GGM_MATCH_TYPE, "not this round's kind of match");
        if (req->group_index() < 0 || req->group_index() >= groupCount(st.type))
            return Reply::refuse(ec::ERR_GGM_WRONG_MATCH_GROUP_IDX, "no group " + std::to_string(req->group_index()));
        ggm::PBS2CMsgMatchGroupInfoRes res;
        ggm::PBCurFightStat* stat = res.mutable_stat();
        stat->set_guild_match_index(req->group_index());
        stat->set_match_type(st.type);
        const int g = req->group_index();
        fillGuild(*stat->mutable_src_guild_info(), g == 0 ? guildId : kRivalBase + 2 * g,
                  g == 0 ? guildName : rivalName(2 * g), 1, 0);
        fillGuild(*stat->mutable_des_guild_info(), kRivalBase + 2 * g + 1, rivalName(2 * g + 1), 2, 0);
        return Reply{{TestServer::frame(ggm::ID_S2C_MATCH_GROUP_INFO_RES, res)}};
    }
    auto req = f.as<gm::PBMsgEnterGuildMatchFightReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a room body");
    if (st.version == 0 || st.stat < kLocalSetSquare) return Reply::refuse(ec::ERR_GUILD_MATCH_WRONG_STAT, "no rooms yet");
    const int index = req->guild_match_index();
    if (index < 0 || index >= localPairCount(st.type))
        return Reply::refuse(ec::ERR_GUILD_MATCH_INDEX, "no pairing " + std::to_string(index));
    gm::PBMsgEnterGuildMatchFightRes res;
    gm::PBGuildMatchCurFightStat* stat = res.mutable_stat();
    stat->set_guild_match_index(index);
    stat->set_next_fight_cd(static_cast<std::int32_t>(m_world.settings().serverTimeMs / 1000 + 600));
    stat->set_total_fight_num(3);
    gm::PBMatchPairBrief pair;
    localPair(pair, index, guildId, guildName, st.stat >= kLocalFightEnd);
    *stat->add_guild_square() = pair.guild_1();
    *stat->add_guild_square() = pair.guild_2();
    stat->mutable_guild_square(1)->set_sqaure_type(1);
    return Reply{{TestServer::frame(gm::ID_ENTER_GUILD_MATCH_FIGHT_RES, res)}};
}

std::int32_t MatchWorld::lineUpRefusal(const Session& s, bool global) const {
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (s.player.guildId == 0) return global ? ec::ERR_GGM_WRONG_GUILD_ID : ec::ERR_GUILD_MATCH_GUILD_NOT_IN_MATCH;
    if (global) return st.version != 0 && globalPrepare(st.stat) ? 0 : ec::ERR_GGM_NOT_IN_PREPARE_STAT;
    return st.version != 0 && st.stat == kLocalSetSquare ? 0 : ec::ERR_GUILD_MATCH_NOT_IN_SET_SQUARE_STAT;
}

Reply MatchWorld::onOrderInfo(Session& s, bool global) {
    std::lock_guard lock(m_mutex);
    if (std::int32_t code = lineUpRefusal(s, global)) return Reply::refuse(code, "the line-up is closed");
    const std::vector<std::int32_t> roles = orderOf(global ? m_global : m_local, s.player.guildId, s.player.roleId);
    auto fill = [&](auto& res) {
        for (std::int32_t id : roles) {
            module_define::PBRoleDisplay* d = res.add_role_list();
            d->set_role_id(id);
            d->set_role_name(id == s.player.roleId ? s.player.roleName : "Fighter " + std::to_string(id % 10));
            d->set_main_hero_id(1001);
            d->set_role_lvl(20);
        }
        module_props::PBPropsInfo* cost = res.mutable_consume()->add_props_list();
        cost->set_props_info_id(kOrderCostItem);
        cost->set_props_num(1);
    };
    if (global) {
        ggm::PBS2CMsgSetOrderInfoRes res;
        fill(res);
        return Reply{{TestServer::frame(ggm::ID_S2C_SET_ORDER_INFO_RES, res)}};
    }
    gm::PBMsgGuildMatchSetSquareInfoRes res;
    fill(res);
    return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_SET_SQUARE_INFO_RES, res)}};
}

Reply MatchWorld::onOrder(Session& s, const ClientFrame& f, bool global) {
    std::vector<std::int32_t> sent;
    if (global) {
        auto req = f.as<ggm::PBC2SMsgSetOrderReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not an order body");
        sent.assign(req->role_id().begin(), req->role_id().end());
    } else {
        auto req = f.as<gm::PBMsgGuildMatchSetSquareReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not an order body");
        sent.assign(req->role_id().begin(), req->role_id().end());
    }
    std::lock_guard lock(m_mutex);
    if (std::int32_t code = lineUpRefusal(s, global)) return Reply::refuse(code, "the line-up is closed");
    Tournament& t = global ? m_global : m_local;
    const std::vector<std::int32_t> current = orderOf(t, s.player.guildId, s.player.roleId);
    // The new order must hold exactly the fielded members.
    std::vector<std::int32_t> a = sent, b = current;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b)
        return Reply::refuse(global ? ec::ERR_GGM_SET_MEMBER_CLIENT_PARAM : ec::ERR_GUILD_MATCH_DECIDE_MEMBER_WRONG_PARAM,
                             "the order is not of the fielded members");
    std::vector<std::string> frames;
    if (sent != current) {
        const BagItem* grid = nullptr;
        for (const BagItem& item : s.player.bag)
            if (item.itemId == kOrderCostItem && item.count > 0) grid = &item;
        if (grid == nullptr) return Reply::refuse(ec::ERR_PROPS_NOT_ENOUGH, "no order token");
        const std::int32_t pos = grid->pos;
        s.player.takeItem(pos, 1);
        const BagItem* left = s.player.itemAt(pos);
        frames.push_back(left != nullptr ? GameWorld::bagNotice({*left}, {}) : GameWorld::bagNotice({}, {pos}));
        t.orders[s.player.guildId] = sent;
    }
    if (global) {
        frames.push_back(TestServer::frame(ggm::ID_S2C_SET_ORDER_RES, ggm::PBS2CMsgSetOrderRes{}));
    } else {
        frames.push_back(TestServer::frame(gm::ID_GUILD_MATCH_SET_SQUARE_RES, gm::PBMsgGuildMatchSetSquareRes{}));
    }
    return Reply{frames};
}

}  // namespace testserver
