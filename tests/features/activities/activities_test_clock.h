// The start of the activity tests' driven clocks, in milliseconds and in seconds.
#pragma once

#include <cstdint>

namespace activitiestest {

inline constexpr int64_t kNowMs = 1'700'000'000'000;
inline constexpr int32_t kNowS = 1'700'000'000;

}  // namespace activitiestest
