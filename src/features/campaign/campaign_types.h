// The kinds and status bits every campaign screen reads: the battle kind of the screens, the
// server's stage kind and its two conversions, the status bits of stage, battle and stage-box
// records, and the one lock reason of a stage that every picker presents in its own way.
#pragma once

#include <cstdint>
#include <string>

namespace features::campaign {

// The battle kinds as the rest of the client spells them (misspellings included).
enum class BattleType : int32_t {
    Normal = 0,
    Elite = 1,
    Activity = 2,
    FragementDrop = 3,
    WhereGo = 4,
    Tower = 5,
};

// Status bits of stage and battle records.
namespace battle_status {
inline constexpr int32_t BATTLE_IS_VISUAL = 1;
inline constexpr int32_t BATTLE_IS_ACTIVE = 2;
inline constexpr int32_t BATTLE_IS_NEW = 4;
inline constexpr int32_t BATTLE_IS_BATTLE_PASS = 8;
inline constexpr int32_t BATTLE_IS_LEVEL_PASS = 16;
}  // namespace battle_status

// Status bits of a stage box.
namespace stage_box_status {
inline constexpr int32_t E_STAGE_BOX_VISUAL = 1;
inline constexpr int32_t E_STAGE_BOX_OPENED = 2;
}  // namespace stage_box_status

// The server's stage kind that a filter by battle kind selects: 1 normal, 2 elite, 0 otherwise.
constexpr int32_t serverStageKind(BattleType type) {
    switch (type) {
        case BattleType::Normal: return 1;
        case BattleType::Elite: return 2;
        default: return 0;
    }
}
// A stage's kind as a battle kind: 2 is elite, everything else normal.
constexpr BattleType battleTypeOfStageKind(int32_t battleType) {
    return battleType == 2 ? BattleType::Elite : BattleType::Normal;
}

// A stage record's readings of its status.
constexpr bool stageUnlocked(int32_t status) {
    return status >= 0 && (status & battle_status::BATTLE_IS_VISUAL) != 0;
}
// Bit 3 of a stage's status: the stage waits for the role level.
constexpr bool stageLockedByLevel(int32_t status) {
    return (status & battle_status::BATTLE_IS_BATTLE_PASS) != 0;
}
// A battle record's readings of its status on the chapter map.
constexpr bool battleUnlocked(int32_t status) {
    return (status & battle_status::BATTLE_IS_VISUAL) != 0;
}
constexpr bool battleNewlyReached(int32_t status) {
    return battleUnlocked(status) && (status & battle_status::BATTLE_IS_NEW) != 0;
}
constexpr bool battlePassed(int32_t status) {
    return (status & battle_status::BATTLE_IS_BATTLE_PASS) != 0;
}
// The battle the player is to fight next: visible and new, not yet passed.
constexpr bool battleCurrent(int32_t status) {
    return battleNewlyReached(status) && !battlePassed(status);
}
// A stage box that can be claimed: visible and not opened.
constexpr bool stageBoxClaimable(int32_t status) {
    return (status & 3) == stage_box_status::E_STAGE_BOX_VISUAL;
}

// Why a stage cannot be entered, computed once from its cached status, its table row and the
// role level; each picker words it as it must.
struct StageLock {
    bool locked = false;         // the cached status does not unlock the stage
    bool lockedByLevel = false;  // bit 3 of the status
    bool levelTooLow = false;    // the role level is below the row's unlock level
    int32_t unlockLevel = 0;
    std::string lockTip;  // the row's tip, empty when it has none
};
StageLock stageLock(int32_t status, int32_t unlockLevel, const std::string& lockTip,
                    int32_t roleLevel);

}  // namespace features::campaign
