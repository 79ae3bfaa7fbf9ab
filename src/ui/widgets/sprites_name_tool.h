// Turns a number into the sprite names of its digits, for numbers drawn from sprites (VIP
// levels, combo counts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class SpritesNameTool {
public:
    static constexpr std::string_view kDefaultProto = "txt_vip_{0}";

    // Left to right: the prefix (when not empty), then one name per digit from the most
    // significant, each `proto` with {0} replaced by the digit. 0 gives one name and no
    // prefix; a negative value logs an error and uses its absolute value.
    static std::vector<std::string> GetNumStrings(int64_t value, std::string_view prefix = {},
                                                  std::string_view proto = kDefaultProto);
};

}  // namespace ui
