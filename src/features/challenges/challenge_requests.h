// The challenge modes' requests the battle's end sends: the military exam's fight result, the
// where-to-go hunt's battle and boss results and the world boss entry. The replies belong to the
// modes' own handlers.
#pragma once

#include <cstdint>

namespace module_kungfuexam {
class PBKungfuHpList;
}

namespace features::challenge_request {

// Request 13406 with the outcome (1 won, 2 lost), both sides' hero states and the enemy's owner;
// awaits 13407.
bool militaryFightResultReq(int32_t result, const module_kungfuexam::PBKungfuHpList& hero,
                            const module_kungfuexam::PBKungfuHpList& enemy, int32_t owner_id);
// The boss result (15257, awaiting 15258) or the battle result (15253, awaiting 15254).
bool WhereGoFightResult(int32_t battleId, int32_t fightRes, bool boss, int32_t difficult);
// Request 16897 with `param` = type (0 enters the world boss).
bool EnterWorldBossReq(int32_t type);

}  // namespace features::challenge_request
