#include "battle/logic/battle_random.h"

namespace battle {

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
