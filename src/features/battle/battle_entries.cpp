/*
 * Works out when and from where each card enters, starts the entries and reports once they are in.
 * `plan()` turns the card list into steps, `placeVariables` reads each card's position and delay
 * into script variables, and `playSteps` hands both to the card's ActionPlayer. Steps, variables
 * and ring points are matched by index, so these lists must keep the same length and order.
 * Completion runs through a Countdown that the players' callbacks share.
 */
#include "features/battle/battle_entries.h"

#include <cmath>
#include <exception>
#include <memory>

#include "features/battle/battle_cards.h"
#include "features/battle/battle_root.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "script/action_player.h"

namespace features::battle {

using engine::Vec3;
using script::ActionPlayer;

namespace {

// Counts the arrivals down and calls back when the last one is in, exactly once.
class Countdown {
public:
    Countdown(size_t count, std::function<void()> callback)
        : m_state(std::make_shared<State>(State{count, std::move(callback)})) {
        // Without cards nobody would arrive, so the callback runs here, before the constructor
        // returns.
        if (count == 0) arrive();
    }
    void arrive() const {
        if (m_state->left > 0) --m_state->left;
        if (m_state->left > 0 || !m_state->callback) return;
        // Moved out and cleared before the call, so a further arrival, even one made from inside
        // the callback, finds nothing left to run.
        std::function<void()> done = std::move(m_state->callback);
        m_state->callback = nullptr;
        done();
    }

private:
    struct State {
        size_t left;
        std::function<void()> callback;
    };
    // Shared because each player's callback holds its own copy of the Countdown; all copies must
    // lower the same count.
    std::shared_ptr<State> m_state;
};

// Shows every card and plays its step: advisers only count down; the others play their entry
// script through the scene root's conversions. A card without an object, a missing script or a
// failing one counts down at once, so that the wave always goes on.
void playSteps(const std::vector<EntryStep>& steps,
               const std::vector<std::unordered_map<std::string, float>>& variables,
               std::function<void()> callback) {
    Countdown countdown(steps.size(), std::move(callback));
    BattleView& view = BattleView::Instance();
    for (size_t i = 0; i < steps.size(); ++i) {
        const EntryStep& step = steps[i];
        if (!step.card || !step.card->model) {
            countdown.arrive();
            continue;
        }
        engine::GameObject& go = *step.card->model->gameObject();
        // Shown before the script is looked up, so advisers and cards without a script text still
        // appear, standing in their places.
        go.setActive(true);
        if (step.script == 0) {
            countdown.arrive();
            continue;
        }
        const std::string text = view.tables.getActionScript(step.script);
        if (text.empty()) {
            countdown.arrive();
            continue;
        }
        ActionPlayer& player = ActionPlayer::Get(go);
        if (Battle3DRoot* root = Battle3DRoot::Instance()) {
            // The conversions may run after this function has returned, so they test the reference
            // each time and pass the point through unchanged once the root is gone.
            engine::Ref<Battle3DRoot> ref(root);
            player.positionInvert = [ref](Vec3 p) { return ref ? ref->getPositionInCanvas1(p) : p; };
            player.positionRevert = [ref](Vec3 p) {
                return ref ? ref->getStandardPositionInCanvas1(p) : p;
            };
        }
        player.setVariables({variables[i]});
        try {
            player.playAction(text, [countdown](ActionPlayer&) { countdown.arrive(); });
        } catch (const std::exception& e) {
            engine::Log::error(std::string("card entry script failed: ") + e.what());
            countdown.arrive();
        }
    }
}

// The card's current position becomes x0, y0, z0. An empty map means there is no card or no model,
// and `play2` relies on that to leave such a step alone.
std::unordered_map<std::string, float> placeVariables(const EntryStep& step) {
    std::unordered_map<std::string, float> v;
    if (!step.card || !step.card->model) return v;
    const Vec3 p = step.card->model->position();
    v["x0"] = p.x;
    v["y0"] = p.y;
    v["z0"] = p.z;
    v["delay"] = step.delay;
    return v;
}

// Each card enters towards its own place.
void playInPlace(const std::vector<EntryStep>& steps, std::function<void()> callback) {
    std::vector<std::unordered_map<std::string, float>> variables;
    for (const EntryStep& step : steps) variables.push_back(placeVariables(step));
    playSteps(steps, variables, std::move(callback));
}

}  // namespace

FCardShowIn::FCardShowIn() : cards(FCardTable::getSelfCards()) {}

std::vector<EntryStep> FCardShowIn::plan() const {
    std::vector<EntryStep> steps;
    // A null card still gets a step, which keeps the indexes aligned with `cards`. Advisers use up
    // a turn too: with an adviser second of three, the others start at 0.05 and 0.15.
    for (size_t i = 0; i < cards.size(); ++i) {
        const bool adviser = cards[i] && isAdviser(*cards[i]);
        steps.push_back({cards[i], adviser ? 0 : kLineScript, static_cast<float>(i + 1) * kStep});
    }
    return steps;
}

void FCardShowIn::play(std::function<void()> callback) {
    playInPlace(plan(), std::move(callback));
}

void FCardShowIn::play2(std::function<void()> callback) {
    auto steps = plan();
    const auto ring = getHeroInPositions(static_cast<int32_t>(steps.size()), Vec3(320, 300, 0), 120);
    std::vector<std::unordered_map<std::string, float>> variables;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Only steps that have a script switch to the ring script; advisers stay at 0 and so still
        // count as arrived at once.
        if (steps[i].script != 0) steps[i].script = kRingScript;
        auto v = placeVariables(steps[i]);
        if (!v.empty()) {
            // The card's own place must be copied to x1, y1, z1 before x0, y0, z0 are overwritten
            // with the ring point; in the other order the destination would be lost.
            v["x1"] = v["x0"];
            v["y1"] = v["y0"];
            v["z1"] = v["z0"];
            v["x0"] = ring[i].x;
            v["y0"] = ring[i].y;
            v["z0"] = ring[i].z - 1;
        }
        variables.push_back(std::move(v));
    }
    playSteps(steps, variables, std::move(callback));
}

std::vector<Vec3> FCardShowIn::getHeroInPositions(int32_t num, Vec3 center, float radius) {
    static constexpr float kStart[] = {0, 180, 270, 270, 270, 180};
    std::vector<Vec3> out;
    if (num <= 0) return out;
    // The size check also keeps the index inside the six-entry table, and the early return above
    // keeps `num - 1` from going negative. For 4 points of radius 120 around (320, 300) the angles
    // are 270, 360, 450 and 540 degrees, giving (320, 180), (440, 300), (320, 420) and (200, 300).
    const float start = num <= 6 ? kStart[num - 1] : 270.0f;
    for (int32_t k = 0; k < num; ++k) {
        const double a = (start + k * 360.0 / num) * M_PI / 180.0;
        out.push_back(center + Vec3(static_cast<float>(radius * std::cos(a)),
                                    static_cast<float>(radius * std::sin(a)), 0));
    }
    return out;
}

FEnemyShowIn::FEnemyShowIn() : cards(FCardTable::getEnemyCards()) {}

std::vector<EntryStep> FEnemyShowIn::plan() const {
    std::vector<EntryStep> steps;
    // The countdown's value while the steps are handed out: advisers arrive at once.
    int32_t left = static_cast<int32_t>(cards.size());
    int32_t bosses = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        const BattleCardPtr& card = cards[i];
        if (card && isAdviser(*card)) {
            steps.push_back({card, 0, 0});
            --left;
            continue;
        }
        if (card && card->isBoss) {
            // For a fighter, a boss and a fighter, `left` stays 3: the first waits 0.05, the boss
            // (3 - 0) * 0.05 = 0.15, and the last (3 - 1) * 0.05 = 0.10, closing the gap the boss
            // left. With two bosses the later one in the list gets the shorter delay.
            steps.push_back({card, kBossScript, static_cast<float>(left - bosses) * FCardShowIn::kStep});
            ++bosses;
            continue;
        }
        steps.push_back({card, kLineScript,
                         static_cast<float>(static_cast<int32_t>(i + 1) - bosses) * FCardShowIn::kStep});
    }
    return steps;
}

void FEnemyShowIn::play(std::function<void()> callback) {
    playInPlace(plan(), std::move(callback));
}

}  // namespace features::battle
