// What the jewel, stone and suit screens share of texts: an item's name from the item table
// (empty without a row) and how long the refining toasts stay.
#pragma once

#include <string>

namespace features::jewels {

std::string jewelItemName(int itemId);

// How long the refining screens' toasts stay.
inline constexpr float kXiLianToastSeconds = 0.8f;

}  // namespace features::jewels
