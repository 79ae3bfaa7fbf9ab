// The tower world: one chapter of three stages (a battle, a box, the battle that guards the
// chapter's vein), each account's run with its best-ever stage, the vein held by a fixture
// team until a player takes it. A stage battle is won only for the stage this world handed
// out; a box opens a limited number of times; a stage is swept only once it was passed in an
// earlier run, and the chapter being climbed is swept whole once every stage left in it was;
// the vein is attacked only after its guard stage is passed, a limited number of times. A vein
// may be held by another account's role, shown with that role's display. Everything else is
// refused with the tower's error codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace module_tower {
class PBCSelfTowerInfo;
class PBCVein;
}

namespace testserver {

struct TowerStage {
    std::int32_t id = 0;
    std::int32_t chapter = 1;
    bool box = false;
};

struct TowerWorldSettings {
    std::vector<TowerStage> stages = {{1, 1, false}, {2, 1, true}, {3, 1, false}};
    std::int32_t veinGuardStage = 3;   // passing it lets the player attack the chapter's vein
    std::int32_t veinHolderNpc = 4001;
    // Chapters whose vein is listed besides those of the stages: the tower's chapter table has
    // three, and the tower page asks for the vein of each it shows.
    std::vector<std::int32_t> veinChapters = {2, 3};
    std::int32_t boxOpenTimes = 2;
    std::int32_t boxPrice = 10;        // gold per opening after the first
    std::int32_t maxOccupyTimes = 3;
    std::int32_t occupyPrice = 10;     // gold per attack on a vein
    std::int32_t dropItem = 40001;
};

class TowerWorld : public WorldModule {
public:
    explicit TowerWorld(GameWorld& world, TowerWorldSettings settings = {});
    std::string name() const override { return "tower"; }

    struct Run {
        std::int32_t nextStage = 1;       // 0 once the tower is climbed
        std::int32_t highest = 0;         // best stage ever passed
        std::int32_t handedOut = 0;       // the stage battle handed out, 0 none
        std::map<std::int32_t, std::int32_t> boxOpened;
        std::int32_t occupyTimes = 0;
    };
    Run run(const std::string& account) const;
    // Sets an account's run (a sample: a chapter climbed in an earlier run, attempts used).
    void setRun(const std::string& account, const Run& run);
    // Gives the chapter's vein to another account's role.
    void setHolder(std::int32_t chapter, const std::string& account, std::int32_t roleId);
    // The vein's holder: a role id, or the fixture team's id.
    std::int32_t veinHolder(std::int32_t chapter) const;

private:
    Reply onInfo(Session&, const ClientFrame&);
    Reply onEnterBattle(Session&, const ClientFrame&);
    Reply onPass(Session&, const ClientFrame&);
    Reply onBoxInfo(Session&, const ClientFrame&);
    Reply onOpenBox(Session&, const ClientFrame&);
    Reply onSweepStage(Session&, const ClientFrame&);
    Reply onSweepChapter(Session&, const ClientFrame&);
    Reply onOccupy(Session&, const ClientFrame&);
    Reply onVeinDetail(Session&, const ClientFrame&);
    Reply onFirstPass(Session&, const ClientFrame&);

    const TowerStage* stage(std::int32_t id) const;
    // The last stage of a chapter; 0 for a chapter without stages.
    std::int32_t lastStageOf(std::int32_t chapter) const;
    // Whether the chapter being climbed may be swept: every stage left in it passed before.
    bool chapterSweepable(const Run& r) const;
    Run& runOf(const PlayerState& player);
    void advance(Run& r);
    void fillSelf(const Run& r, module_tower::PBCSelfTowerInfo& info) const;
    void fillVein(const PlayerState& player, const Run& r, std::int32_t chapter,
                  module_tower::PBCVein& vein) const;

    GameWorld& m_world;
    TowerWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Run> m_runs;
    std::map<std::int32_t, std::int32_t> m_holders;       // chapter -> holder id
    std::map<std::int32_t, std::string> m_holderAccount;  // chapter -> holding account
};

// The challenges road's tower: the account climbed the first chapter in an earlier run (so its
// stages and the whole chapter sweep), used one vein attempt, and the chapter's vein is held by
// another role, account "qing" (Lady Qing), added when missing. Nothing without the tower world.
void addTowerSample(GameWorld& world, const std::string& account);

}  // namespace testserver
