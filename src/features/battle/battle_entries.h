// The cards' entry into their places when a wave starts: the own formation (in a line, or from
// a ring around the centre), then the enemies, bosses last. Each card plays its entry action
// script with its own start delay; an entry calls back once, when every card has arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "features/battle/battle_view.h"
#include "engine/math.h"

namespace features::battle {

// One card's part of an entry: which script it plays after how long (script 0: an adviser,
// which plays none).
struct EntryStep {
    BattleCardPtr card;
    int32_t script = 0;
    float delay = 0;
};

class FCardShowIn {
public:
    static constexpr int32_t kLineScript = 104;
    static constexpr int32_t kRingScript = 105;
    static constexpr float kStep = 0.05f;

    FCardShowIn();
    explicit FCardShowIn(std::vector<BattleCardPtr> cards) : cards(std::move(cards)) {}

    // The own formation in a line: delay i * 0.05 for the i-th fighter (from 1).
    void play(std::function<void()> callback);
    // From a ring of radius 120 around (320, 300, 0) into place.
    void play2(std::function<void()> callback);
    std::vector<EntryStep> plan() const;

    // `num` points on a circle, the first at the start angle of the line-up size (0, 180, 270,
    // 270, 270, 180 degrees for 1 to 6; 270 for larger line-ups).
    static std::vector<engine::Vec3> getHeroInPositions(int32_t num, engine::Vec3 center,
                                                        float radius);

    std::vector<BattleCardPtr> cards;
};

class FEnemyShowIn {
public:
    static constexpr int32_t kLineScript = 104;
    static constexpr int32_t kBossScript = 106;

    FEnemyShowIn();
    explicit FEnemyShowIn(std::vector<BattleCardPtr> cards) : cards(std::move(cards)) {}

    void play(std::function<void()> callback);
    // Non-bosses wait (i - bosses so far) * 0.05; a boss waits (cards not yet arrived - bosses
    // so far) * 0.05, so bosses come after the others.
    std::vector<EntryStep> plan() const;

    std::vector<BattleCardPtr> cards;
};

}  // namespace features::battle
