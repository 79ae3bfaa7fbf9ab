/*
 * Builds the id table from msg_id.def at compile time and finds names in it by a linear scan.
 */
#include "core/msg_id.h"

namespace core {

namespace {

constexpr MsgID::Named kAll[] = {
#define MSG_ID(name, value) {#name, MsgID::name},
#include "core/msg_id.def"
};

constexpr bool inOrderOfValue() {
    for (std::size_t i = 1; i < std::size(kAll); ++i) {
        // Equal neighbours pass, since names may share a value: 5, 5, 7 is accepted, while 7, 5
        // stops the build.
        if (kAll[i].value < kAll[i - 1].value) return false;
    }
    return true;
}
static_assert(inOrderOfValue(), "msg_id.def lists the ids in ascending order of value");

}  // namespace

const std::array<MsgID::Named, MsgID::kCount>& MsgID::all() {
    static const std::array<Named, kCount> kList = std::to_array(kAll);
    return kList;
}

std::string_view MsgID::nameOf(int32_t value) {
    for (const Named& named : all()) {
        if (named.value == value) return named.name;
    }
    return {};
}

}  // namespace core
