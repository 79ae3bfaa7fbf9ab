/*
 * Changes one attribute layer; sums and differences are both stored through SetAttrValue, which
 * returns what it reads back.
 */
#include "battle/logic/attr.h"

#include <algorithm>

namespace battle {

int32_t CAttr::SetAttrValue(int32_t key, int32_t value) {
    if (!validKey(key)) return 0;
    arr[key].set(value);
    return arr[key].get();
}

int32_t CAttr::AttrAdd(int32_t key, int32_t value) {
    if (!validKey(key)) return 0;
    return SetAttrValue(key, wrapAdd(arr[key].get(), value));
}

int32_t CAttr::AttrSub(int32_t key, int32_t value) {
    if (!validKey(key)) return 0;
    // Widened first, because 2147483647 minus -1 is 2147483648, past int32.
    const int64_t v = static_cast<int64_t>(arr[key].get()) - value;
    return SetAttrValue(key, v < 0 ? 0 : clampToInt32(v));
}

void CAttr::InitAttr(std::span<const int32_t> values) {
    const size_t n = std::min<size_t>(values.size(), kAttrCount);
    for (size_t i = 0; i < n; ++i) arr[i].set(values[i]);
    // A shorter list must not leave earlier values in the remaining keys.
    for (size_t i = n; i < arr.size(); ++i) arr[i] = MaskedInt{};
}

}  // namespace battle
