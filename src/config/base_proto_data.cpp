#include "config/base_proto_data.h"

#include <charconv>

namespace config {

int32_t BaseProtoData::ParseInt(std::string_view text) {
    int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes no leading "+"; the decimal forms of the tables never carry one.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return 0;
    return value;
}

}  // namespace config
