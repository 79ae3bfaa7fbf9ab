// The random numbers a battle draws (skill choice, hit, critical and parry tests, buff and
// repeat chances, random targets). The engine takes the generator as a collaborator so tests
// can script every draw and benchmarks can fix a seed.
#pragma once

#include <cstdint>
#include <random>

namespace battle {

class IBattleRandom {
public:
    virtual ~IBattleRandom() = default;
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t range(int32_t minInclusive, int32_t maxExclusive) = 0;
    // A uniform float in [minInclusive, maxInclusive].
    virtual float range(float minInclusive, float maxInclusive) = 0;
};

// A Mersenne twister with its own unbiased reduction, so a seed gives the same battle with
// every standard library.
class SeededRandom final : public IBattleRandom {
public:
    explicit SeededRandom(uint32_t seed) : m_engine(seed) {}
    // Seeded once from the system's entropy source.
    SeededRandom();

    void seed(uint32_t seed) { m_engine.seed(seed); }
    int32_t range(int32_t minInclusive, int32_t maxExclusive) override;
    float range(float minInclusive, float maxInclusive) override;

private:
    std::mt19937 m_engine;
};

}  // namespace battle
