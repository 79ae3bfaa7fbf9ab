// The bytes of a text, as a request or a bundle carries them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace enginetest {

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace enginetest
