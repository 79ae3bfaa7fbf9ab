// The short form of a gained amount shared by the item icons and the item toasts: the plain
// number below ten thousand, else whole hundreds written in ten thousands with as many decimals
// as they need (two, one or none), followed by the text of "Common_Ten_Thousand".
#pragma once

#include <cstdint>
#include <string>

namespace features::items {

std::string tenThousandAmount(int64_t amount);

// A value h written with 0 decimals when `value` is a multiple of 100, 1 when a multiple of 10,
// else 2 (attribute rows).
std::string getProperity(float h, int value);

}  // namespace features::items
