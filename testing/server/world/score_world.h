// The music score and official rank world: the scores' information, a poem opened with its key
// item (the key taken from the bag, the opening announced by the poem-opened notice besides its
// answer) and a paragraph raised with its material and silver, and the official rank's salary
// collected once a day. It answers from the account's poems, bag, values and rank and refuses,
// with the score and rank codes, what a real server would: an unknown poem or paragraph, a poem
// opened twice or not yet open, the last level, a missing key or material, too little silver, a
// salary already taken. The rank rises when a task's glamour reaches the next rank's (the task
// world pays it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/module_government.pb.h"
#include "testing/server/world/game_world.h"

namespace testserver {

// One paragraph level as the shipped table has it: what raising it from this level costs.
struct ScoreParagraph {
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t material = 0;
    std::int32_t materialCount = 0;
    std::int32_t silver = 0;
    bool hasNext = false;
};
// One poem of the shipped table: its key item and its paragraphs.
struct ScorePoem {
    std::int32_t id = 0;
    std::int32_t keyItem = 0;
    std::vector<std::int32_t> paragraphs;
};
const std::vector<ScorePoem>& scorePoems();
const std::vector<ScoreParagraph>& scoreParagraphs();
// What the salary of a rank pays: silver, as the shipped table has it.
std::int32_t salaryOf(std::int32_t rank);
// The account's rank: 1 for an account that has none yet.
std::int32_t rankOf(const PlayerState& player);
// The rank rises with glamour: raises the account to the highest rank of the shipped table whose
// glamour it holds; true when the rank changed.
bool promoteByGlamour(PlayerState& player);
// The salary record of the account's rank, as the task notice and the role base carry it.
module_government::PBGovernmentClassSalary salaryRecord(const PlayerState& player);

class ScoreWorld : public WorldModule {
public:
    // Handles the information 15665, the upgrade 15667, the opening 15670 and the salary
    // 13827; each login is told the account's rank and salary state.
    explicit ScoreWorld(GameWorld& world);
    std::string name() const override { return "scores"; }

private:
    static Reply onInfo(Session& session, const ClientFrame& frame);
    static Reply onUpgrade(Session& session, const ClientFrame& frame);
    static Reply onOpen(Session& session, const ClientFrame& frame);
    static Reply onSalary(Session& session, const ClientFrame& frame);
};

}  // namespace testserver
