// Shared vocabulary of the battle engine: step results, buff status flags, skill slots and the
// small integer helpers that keep battle arithmetic exact (wrapping where the rules wrap,
// saturating where a value leaves the data model).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "protocol/module_fight.pb.h"

namespace battle {

namespace pb = module_fight;

// The result of a step or of a wave, as providers and playback exchange it.
enum class Ret : int32_t {
    Empty = -1,
    Win = 1,
    WinEnd = 2,
    Lose = 3,
    Success = 4,
    Error = 5,
    Repeated = 6,
    Complete = 7,
};

// Status bits of a buff template.
enum BUFF_STATUS : int32_t {
    E_BUFF_STATUS_CANNT_ACTION = 1,
    E_BUFF_STATUS_SLIENT = 2,
    E_BUFF_STATUS_WUDI = 4,
};

// One skill slot of a fighter: the id (0 for none) and, for the first common skill, its chance.
struct stSkill {
    int32_t id = 0;
    int32_t param = 0;
};

constexpr int32_t kAttrCount = 70;
// The skill id a counter-attack writes into its Attack unit.
constexpr int32_t kFanjiSkillId = 20600;
// The passive whose command actions revive a fighter on its death.
constexpr int32_t kReliveLogicId = 2400;

// 32-bit arithmetic with two's-complement wrapping, without signed overflow.
constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// A 64-bit value brought into 32 bits; values outside the data model stop at the limits.
constexpr int32_t clampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// 64-bit multiplication that stops at the limits instead of overflowing.
inline int64_t satMul(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) {
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min()
                                    : std::numeric_limits<int64_t>::max();
    }
    return out;
}

// Absolute value that cannot overflow (the most negative int gives the largest int).
constexpr int32_t safeAbs(int32_t v) {
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                    : (v < 0 ? -v : v);
}

// A float truncated toward zero into 32 bits; NaN gives 0 and out-of-range values the limits.
inline int32_t floatToInt32(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}
inline int32_t doubleToInt32(double d) {
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

// One unit of a command record, as the fields of its protobuf form hold it.
struct CmdUnit {
    int32_t loop = 0;
    int32_t actionId = 0;
    int32_t heroIndex = 0;
    int32_t param = 0;
};

}  // namespace battle
