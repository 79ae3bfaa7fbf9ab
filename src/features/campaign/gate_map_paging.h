// Sideways paging of the chapter map: which stages stand beside the current one, which way a
// press drags, where a release lands, the clip band between the bars, and the lock walk a
// leftward slide past the last stage makes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace module_battle {
class PBStageInfo;
}

namespace features::campaign {

// Pages stand this far apart, and the clip band is this wide.
inline constexpr float kGatePageSpacing = 640;
// A release moves to a neighbour page only when the pages moved more than this.
inline constexpr int kGatePageSnap = 100;

// The stage `step` places (−1 previous, +1 next) from `currentId` in the kind's stage list, in
// the cache's order; the current stage is its last match, index 0 when absent. Only an
// unlocked neighbour counts.
std::optional<int32_t> nearStage(
    const std::vector<std::shared_ptr<module_battle::PBStageInfo>>& stages, int32_t currentId,
    int step);

// The first drag of a press fixes the axis for the rest of it.
enum class GateDragAxis { Undecided = -1, Sideways = 0, Vertical = 1 };
constexpr GateDragAxis gateDragAxis(engine::Vec2 delta) {
    const float dx = delta.x < 0 ? -delta.x : delta.x;
    const float dy = delta.y < 0 ? -delta.y : delta.y;
    return dx > dy ? GateDragAxis::Sideways : GateDragAxis::Vertical;
}

// Where a sideways release lands: −1 the previous page, +1 the next, 0 the current one. The
// moved distance is the page's x plus the drag root's x, each truncated toward zero; exactly
// the snap distance stays.
int gateReleaseStep(float pageX, float rootX, bool previousPageExists, bool nextPageExists);

// The drag panel's clip band: centred between the bars, as wide as a page.
struct GateClip {
    engine::Vec2 center;
    engine::Vec2 size;
};
GateClip ResizeClip(int screenHeight, int topDis, int bottomDis);

// The layout values every page's vertical fit reads, written by the map's ResizeClip.
struct GateMapLayout {
    int ScreenHight = 960;
    int TopDis = 100;
    int BottomDis = 100;
};
GateMapLayout& gateMapLayout();

// The lock check of a leftward slide's walk: true while the walk goes on. A locked stage with
// a table row toasts its lock reason; the walk stops on an unlocked stage or on a stage the
// role level does not reach yet.
bool CheckLock(int32_t stageId);

// A leftward slide with no next stage: walks the kind's stages from the last down to index 1
// and stops at the first CheckLock that gives false.
void walkLockedStages(const std::vector<std::shared_ptr<module_battle::PBStageInfo>>& stages);

// A page of a stage became the current one: unless the guide is leading the player somewhere,
// the stage's entry story runs, and the stage music plays once it ends (only when a story did
// start).
void enterStageStory(int32_t stageId);

}  // namespace features::campaign
