// Calls an installed slot (a std::function member of a services, hooks or sources struct) when
// it is set; an empty slot does nothing and gives the default of its result type.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace core {

template <typename R, typename... Params, typename... Args>
R callIfSet(const std::function<R(Params...)>& slot, Args&&... args) {
    if (slot) return slot(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace core
