// The tower's requests. None awaits its reply: a refused or lost one leaves the screens as they
// were, with nothing pending.
#pragma once

#include <cstdint>

namespace features::challenges::tower_request {
// 17409: the player's progress and every vein.
bool TowerGetInfo();
// 17411: the stage battle's teams.
bool TowerBeginStageFight(int32_t stageId);
// 17413: a won stage battle (the server checks that it handed the stage out).
bool TowerStageFightFinish(int32_t stageId);
// 17419: a box stage's price and openings.
bool TowerGetBoxInfo(int32_t stageId);
// 17415: opens a box stage's box.
bool TowerGetBoxAward(int32_t stageId);
// 17421: sweeps a tower stage.
bool TowerSweepStage(int32_t stageId);
// 17423: sweeps the chapter being climbed.
bool TowerSweepChapter(int32_t chapterId);
// 17425: attacks a vein.
bool TowerVeinOccupy(int32_t veinId);
// 17417: one vein's holder, yield and attempts.
bool TowerGetVeinDetail(int32_t veinId);
// 17430: a stage's first-pass award.
bool TowerGetStageAwardInfo(int32_t stageId);
}  // namespace features::challenges::tower_request
