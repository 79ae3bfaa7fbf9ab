/*
 * Builds the team's formation and bond requests and sends them through the network manager. A
 * formation is first turned from squares into two arrays indexed by team position, and those
 * arrays are the input of the formation request. The bond requests go through a pending-request
 * guard supplied by the caller, whose answer is returned.
 */
#include "features/team/team_requests.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "app/hero_data/hero_team.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"

namespace features::team {

bool TeamRequests::HeroSetSquare(const std::vector<int>& heroposes,
                                 const std::vector<int>& squareposes) {
    module_hero::PBMsgSetHeroSquareReq request;
    module_hero::PBHeroTeamList* list = request.mutable_hero_square();
    // The lengths are compared before the loop, because the loop runs over the first array and
    // reads the second at the same index.
    if (heroposes.size() != squareposes.size()) {
        engine::Log::error("set square data error");
        return false;
    }
    for (size_t i = 0; i < heroposes.size(); ++i) {
        module_hero::PBHeroTeam* entry = list->add_hero_team();
        entry->set_team_pos(static_cast<int>(i));
        entry->set_pack_pos(heroposes[i]);
        entry->set_square_pos(squareposes[i]);
    }
    net::NetManager::Instance().SendPbNetMessage(module_hero::ID_SET_HERO_SQUARE_REQ, request);
    return true;
}

// Works in two passes: the first finds the team position for each square and the length needed,
// the second fills the arrays. With three team entries and pack position 7 on square 2 at team
// position 4, the length is max(3, 5) = 5, heroposes[4] is 7, squareposes[4] is 2, and positions
// without a hero on a square stay -1.
FormationArrays TeamRequests::formationArrays(const app::hero_data::HeroTeam& team,
                                              const std::array<int, 6>& packPosOnSquare) {
    std::array<int, 6> teamPosOnSquare;
    teamPosOnSquare.fill(-1);
    // A negative entry count is raised to 0, since it would become a huge length in the cast to
    // size_t below.
    int size = std::max(team.heros(), 0);
    for (size_t s = 0; s < packPosOnSquare.size(); ++s) {
        const int packPos = packPosOnSquare[s];
        if (packPos < 0) continue;
        const int t = team.getTeamIndex(packPos);
        if (t < 0) {
            engine::Log::warning("formation: the hero at pack position " +
                                 std::to_string(packPos) + " on square " + std::to_string(s) +
                                 " is not in the team, left out");
            continue;
        }
        teamPosOnSquare[s] = t;
        size = std::max(size, t + 1);
    }
    FormationArrays out;
    out.heroposes.assign(static_cast<size_t>(size), -1);
    out.squareposes.assign(static_cast<size_t>(size), -1);
    for (size_t s = 0; s < packPosOnSquare.size(); ++s) {
        const int t = teamPosOnSquare[s];
        if (t < 0) continue;
        out.heroposes[static_cast<size_t>(t)] = packPosOnSquare[s];
        out.squareposes[static_cast<size_t>(t)] = static_cast<int>(s);
    }
    return out;
}

bool TeamRequests::CreateJoin(int heroPos, int soulId, const std::string& name,
                              net::PendingRequest& guard) {
    // The request is built and sent inside the callable, so nothing goes out unless the guard runs
    // it.
    return guard.send([&] {
        module_card_luck::PBMsgLuckCreateReq request;
        request.set_main_card_pos(heroPos);
        request.set_deputy_soul_info_id(soulId);
        request.set_luck_name(name);
        net::NetManager::Instance().SendPbNetMessage(module_card_luck::ID_C2S_LUCK_CREATE_REQ, request);
    });
}

bool TeamRequests::ReplaceJoin(int heroPos, int index, net::PendingRequest& guard) {
    return guard.send([&] {
        module_card_luck::PBMsgLuckReplaceReq request;
        request.set_main_card_pos(heroPos);
        request.set_index(index);
        net::NetManager::Instance().SendPbNetMessage(module_card_luck::ID_C2S_LUCK_REPLACE_REQ, request);
    });
}

}  // namespace features::team
