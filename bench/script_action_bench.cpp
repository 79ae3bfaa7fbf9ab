// What action scripts cost at battle size: parsing 1,000 attack scripts, and parsing and
// playing them on 1,000 cards in one world at 30 frames a second until every tree has ended.
#include <benchmark/benchmark.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "script/action_player.h"
#include "script/action_script_analysis.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

// Serves as the number of scripts, of cards and of endings to wait for, so the three agree when it
// changes.
constexpr int kScripts = 1000;

// An attack as the battle writes it: a run-up, the hit with its callbacks, shake, sound and
// effect, a recoil, and the way back, with expressions over the card's variables.
std::vector<std::string> battleScripts() {
    std::vector<std::string> scripts;
    scripts.reserve(kScripts);
    for (int i = 0; i < kScripts; ++i) {
        // The arguments vary with i: script 100 gets {0} = 3, {1} = 2 and {2} = 1000. The three
        // cycles (97, 7 and 50) share no factor, so no two of the 1,000 texts are alike. Names
        // such as x0 and delay stay in the text as variables.
        scripts.push_back(fmt::format(
            "Sequence(Spawn(MoveTo(x0 + {0}, y0 - 40, z0, 0.2 + delay, easeOutQuad),"
            " ScaleTo(1.2, 1.2, 1, 0.2, easeOutBack)),"
            " Spawn(CallFunc(attack, {0}), CallFunc(playDamage, 1, {1}), Shake(5, 5, 0, 0.3, 2),"
            " PlaySound(sound/skill_{1}), PlayEffect({2}, 0, 40, -5, 30)),"
            " Repeat(2, Sequence(MoveByX(-8, 0.05), MoveByX(8, 0.05))),"
            " RotateByZ(max(10, {0} % 30), 0.1, easeInOutSine), RotateToZ(0, 0.1),"
            " BezierMove(x0, y0, z0, 0, 60, 0, 0, 60, 0, x0 - 20, y0, z0, 0.25, easeInOutCubic),"
            " Delay(0.1 * (1 + {0} % 3)), ScaleTo(1, 1, 1, 0.15),"
            " MoveTo(x0, y0, z0, 0.3, easeInOutCubic), CallFunc(heroTalk, done))",
            i % 97, i % 7, 1000 + i % 50));
    }
    return scripts;
}

void BM_ParseBattleScripts(benchmark::State& state) {
    const std::vector<std::string> scripts = battleScripts();
    auto& parser = script::ActionScriptAnalysis::Instance();
    for (auto _ : state) {
        for (const std::string& s : scripts) benchmark::DoNotOptimize(parser.analysis(s));
    }
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_ParseBattleScripts)->Unit(benchmark::kMillisecond);

void BM_ParseAndPlayBattleScripts(benchmark::State& state) {
    // Keeps messages below a warning out of the timed loop.
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    const std::vector<std::string> scripts = battleScripts();
    int64_t frames = 0;
    for (auto _ : state) {
        // Each iteration plays in a world of its own, so cards of an earlier one add no work.
        engine::World world;
        int finished = 0;
        for (int i = 0; i < kScripts; ++i) {
            engine::GameObject* card = engine::GameObject::create(fmt::format("card{}", i));
            script::ActionPlayer& player = script::ActionPlayer::Get(*card);
            // Set before playing, since the expressions use these names. Card 5 has x0 = 105, so
            // its run-up goes to x = 110, y = 160 in 0.25 s.
            player.setVariables(script::DoubleVariableMaps{
                {{"x0", 100.0 + i}, {"y0", 200.0}, {"z0", 0.0}, {"delay", 0.05}}});
            // The names and argument counts match the script's CallFunc entries. The empty bodies
            // keep game logic out of the measurement.
            player.registerFunction("attack", [](const std::string&) {});
            player.registerFunction("playDamage", [](const std::string&, const std::string&) {});
            player.registerFunction("heroTalk", [](const std::string&) {});
            // Takes the script as text, so parsing falls within the timed part.
            player.playAction(scripts[static_cast<size_t>(i)],
                              [&finished](script::ActionPlayer&) { ++finished; });
        }
        // The limit of 1,000 frames, about 33 s of game time, stops the loop if a tree never ends;
        // the check below then reports it.
        while (finished < kScripts && world.time().frameCount() < 1000) {
            // A fixed step instead of real time, so the frames needed do not depend on the
            // machine's speed.
            world.step(1.0 / 30.0);
        }
        // Copied out before the world is destroyed at the end of the iteration; the counter shows
        // the last iteration's value.
        frames = world.time().frameCount();
        if (finished != kScripts) state.SkipWithError("not every tree ended");
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_ParseAndPlayBattleScripts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
