/*
 * Answers a ranking request by computing the rows on the spot from the rank number, the settings
 * and the asking session's player. Nothing is stored between requests, so the same player and type
 * give the same list again.
 */
#include "testing/server/world/rank_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_rank.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace mr = module_rank;

// The handler captures this to read the settings, so this object must outlive its registration.
RankWorld::RankWorld(GameWorld& world, RankWorldSettings settings) : m_settings(settings) {
    world.handle(mr::ID_C2S_RANK_INFO_REQ,
                 [this](Session& s, const ClientFrame& f) { return onRankInfo(s, f); });
}

Reply RankWorld::onRankInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mr::PBMsgGetRankInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a rank body");
    const int type = request->rank_type();
    mr::PBMsgGetRankInfoRes res;
    mr::PBS2CRankList* list = res.add_rank();
    list->set_rank_type(type);
    // These three types share one set of rows and differ in the type echoed back.
    const bool ranked = type == 1 || type == 2 || type == 3;
    if (ranked) {
        for (std::int32_t rank = 1; rank <= m_settings.entries; ++rank) {
            mr::PBS2CRankInfo* info = list->add_rank_list();
            info->set_rank(rank);
            module_define::PBRoleDisplay* display = info->mutable_role_display();
            // The player's row takes id, name and level from the session, while power and param
            // below still follow the rank. An own rank above the number of entries yields no such
            // row, though it is still reported as the current rank.
            if (rank == m_settings.ownRank) {
                display->set_role_id(session.player.roleId);
                display->set_role_name(session.player.roleName);
                display->set_role_lvl(session.player.level);
            } else {
                display->set_role_id(910000 + rank);
                display->set_role_name("Lady " + std::to_string(rank));
                display->set_role_lvl(60 - rank);
            }
            // Power falls by 1000 a rank, from 99000 at rank 1 to 55000 at rank 45, which keeps
            // the rows in descending order.
            display->set_power(100000 - 1000 * rank);
            info->set_param(60 - rank);
        }
        list->set_role_cur_rank(m_settings.ownRank);
        list->set_param(session.player.level);
    } else if (type == 6) {
        // The guilds: each row names its guild by id (param1) and its leader's display.
        for (std::int32_t rank = 1; rank <= 3; ++rank) {
            mr::PBS2CRankInfo* info = list->add_rank_list();
            info->set_rank(rank);
            // Rank 1 becomes guild 7001 with 19 of 30 people and a display of level 9.
            info->set_param1(7000 + rank);
            info->set_guild_cur_people_num(20 - rank);
            info->set_guild_sum_people_num(30);
            module_define::PBRoleDisplay* display = info->mutable_role_display();
            display->set_role_id(920000 + rank);
            display->set_role_name("Guild " + std::to_string(rank));
            display->set_role_lvl(10 - rank);
            display->set_erating_id(2015);
        }
        list->set_role_cur_rank(2);  // the player's own guild
    }
    // For any other type the list leaves here with its type set and no rows.
    return Reply{{TestServer::frame(mr::ID_S2C_RANK_INFO_RES, res)}};
}

}  // namespace testserver
