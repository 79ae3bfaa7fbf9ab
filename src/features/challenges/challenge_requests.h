// The challenge modes' requests: the military exam's eleven (its entry goes through the pending
// entry of the exam panel), the where-to-go hunt's battle and boss results and the world boss
// entry. The replies belong to the modes' own handlers. Only the exam's fight result awaits its
// reply; every other request goes out alone.
#pragma once

#include <cstdint>

namespace module_kungfuexam {
class PBKungfuHpList;
class PBKungfuSquareList;
}

namespace features::challenges::challenge_request {

// Enters the exam through the pending entry: 13393 unless an entry is already on its way.
void enterKungfu();
// 13396: the price of curing (cure type 1 one hero, 2 all, 3 counts) for a hero slot.
bool getCureInfo(int32_t cureType, int32_t heroIndex);
// 13398: a cure names no hero; the body is empty whatever the caller passes.
bool getCure(int32_t cureType = 0, int32_t heroIndex = 0);
// 13400: back to the exam's start.
bool resetMilitaryInfo();
// 13402: the exam's own formation.
bool ChangeMilitaryPosition(const module_kungfuexam::PBKungfuSquareList& squares);
// 13404: the next fight's report.
bool startFightReq();
// 13408: the price of more cure counts.
bool militaryBuyCureInfoReq();
// 13410: buys cure counts.
bool militaryBuyCure();
// 13412: the chest after fight examNum (5, 10, 15; 0 from the pass window).
bool militaryObtainBox(int32_t examNum);
// 13414: confirms the entry alert; its reply carries nothing the client reads.
bool militaryConfirmEnter();
// 13416: buys one more exam reset for the day; its reply (13417) updates the reset counters.
bool militaryBuyResetNum();
// Request 13406 with the outcome (1 won, 2 lost), both sides' hero states and the enemy's owner;
// awaits 13407.
bool militaryFightResultReq(int32_t result, const module_kungfuexam::PBKungfuHpList& hero,
                            const module_kungfuexam::PBKungfuHpList& enemy, int32_t owner_id);
// 15249: the hunt's map, pieces and counters.
bool WhereGoEnter();
// Records whether the boss is fought, then 15255 (the boss) or 15251 (a node at a difficulty).
bool WhereGoFight(int32_t battleId, bool boss, int32_t difficulty);
// 15259: a new map.
bool WhereGoReset();
// The boss result (15257, awaiting 15258) or the battle result (15253, awaiting 15254).
bool WhereGoFightResult(int32_t battleId, int32_t fightRes, bool boss, int32_t difficult);
// Request 16897 with `param` = type (0 enters the world boss).
bool EnterWorldBossReq(int32_t type);

}  // namespace features::challenges::challenge_request
