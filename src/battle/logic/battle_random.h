// The random numbers a battle draws (skill choice, hit, critical and parry tests, buff and
// repeat chances, random targets). The engine takes the generator as a collaborator so tests
// can script every draw and benchmarks can fix a seed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace battle {

class IBattleRandom {
public:
    virtual ~IBattleRandom() = default;
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t range(int32_t minInclusive, int32_t maxExclusive) = 0;
    // A uniform float in [minInclusive, maxInclusive].
    virtual float range(float minInclusive, float maxInclusive) = 0;
};

// The 32-bit Mersenne twister: the sequence of std::mt19937 for every seed, with the state in
// 32-bit words (the standard type keeps them in uint_fast32_t, 64 bits wide here), so the
// twist of the whole state, which runs once every 624 draws, works on half the memory. The
// twist also tempers the whole new state into the next 624 outputs, in loops the compiler runs
// on several words at once, so that a draw is a single read.
class Mt19937 {
public:
    static constexpr size_t kStateSize = 624;

    explicit Mt19937(uint32_t seed = 5489u) { this->seed(seed); }
    void seed(uint32_t seed);
    uint32_t operator()() {
        if (m_next >= kStateSize) twist();
        return m_out[m_next++];
    }

private:
    void twist();
    std::array<uint32_t, kStateSize> m_state{};
    // The tempered form of m_state, the outputs from m_next on.
    std::array<uint32_t, kStateSize> m_out{};
    size_t m_next = kStateSize;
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
    Mt19937 m_engine;
    // The reduction of the last span drawn (a battle draws almost always from [0, 10000)):
    // the rejection limit and the multiplier of the remainder by multiplication.
    uint32_t m_span = 0;
    uint64_t m_limit = 0;
    uint64_t m_magic = 0;
};

// x mod span through one 64-bit multiplier (ceil(2^64 / span), 0 for a span of 1) and the high
// part of a 96-bit product, without a division: exact for every 32-bit x and span (Lemire,
// Kaser and Kurz, "Faster remainder by direct computation", 2019). Written with 64-bit
// products only, so it builds on every target.
constexpr uint64_t remainderMagic(uint32_t span) {
    return UINT64_C(0xFFFFFFFFFFFFFFFF) / span + 1;
}
constexpr uint32_t remainderByMagic(uint32_t x, uint64_t magic, uint32_t span) {
    const uint64_t low = magic * x;
    const uint64_t t = (low & 0xFFFFFFFFu) * span;
    const uint64_t u = (low >> 32) * span + (t >> 32);
    return static_cast<uint32_t>(u >> 32);
}

}  // namespace battle
