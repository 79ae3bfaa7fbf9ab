// The local message ids of the message bus: one named constant per message, generated from the
// one list in core/msg_id.def. Some names share a value on purpose; a handler registered under
// either receives the sends of both, since the bus keys on the value alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

struct MsgID {
#define MSG_ID(name, value) static constexpr int32_t name = value;
#include "core/msg_id.def"

    struct Named {
        std::string_view name;
        int32_t value;
    };
    static constexpr std::size_t kCount = 0
#define MSG_ID(name, value) +1
#include "core/msg_id.def"
        ;
    // Every id with its name, in order of value (names sharing a value in declaration order).
    static const std::array<Named, kCount>& all();
    // The first name declared for a value, or the empty text for a value no name has.
    static std::string_view nameOf(int32_t value);
};

}  // namespace core
