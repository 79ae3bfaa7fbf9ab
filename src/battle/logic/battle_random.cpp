#include "battle/logic/battle_random.h"

#include <random>

namespace battle {

void Mt19937::seed(uint32_t seed) {
    m_state[0] = seed;
    for (uint32_t i = 1; i < kStateSize; ++i) {
        const uint32_t prev = m_state[i - 1];
        m_state[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
    }
    m_next = kStateSize;
}

void Mt19937::twist() {
    constexpr size_t kShift = 397;
    // The top bit of one word and the low 31 of the next, shifted, with the twist matrix added
    // when the low bit is set.
    const auto mix = [](uint32_t word, uint32_t next, uint32_t far) {
        const uint32_t y = (word & 0x80000000u) | (next & 0x7FFFFFFFu);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908B0DFu);
    };
    size_t i = 0;
    for (; i < kStateSize - kShift; ++i) {
        m_state[i] = mix(m_state[i], m_state[i + 1], m_state[i + kShift]);
    }
    for (; i < kStateSize - 1; ++i) {
        m_state[i] = mix(m_state[i], m_state[i + 1], m_state[i + kShift - kStateSize]);
    }
    m_state[kStateSize - 1] = mix(m_state[kStateSize - 1], m_state[0], m_state[kShift - 1]);
    for (size_t k = 0; k < kStateSize; ++k) {
        uint32_t y = m_state[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        m_out[k] = y ^ (y >> 18);
    }
    m_next = 0;
}

SeededRandom::SeededRandom() : m_engine(std::random_device{}()) {}

int32_t SeededRandom::range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two 32-bit numbers always fits in 32 bits unsigned, and so does every draw,
    // so the arithmetic stays in 32 bits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely: draws at or above the largest multiple of the
    // span below 2^32 are thrown away. 2^32 mod span is (2^32 - span) mod span.
    if (span != m_span) {
        m_span = span;
        m_limit = (uint64_t{1} << 32) - (0u - span) % span;
        m_magic = remainderMagic(span);
    }
    uint64_t v = 0;
    do {
        v = m_engine();
    } while (v >= m_limit);
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) +
                                remainderByMagic(static_cast<uint32_t>(v), m_magic, span));
}

float SeededRandom::range(float minInclusive, float maxInclusive) {
    const double unit = static_cast<double>(m_engine()) / 4294967295.0;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace battle
