#include "config/base_proto_data.h"

#include "engine/decimal.h"

namespace config {

int32_t BaseProtoData::ParseInt(std::string_view text) {
    // No leading "+": the decimal forms of the tables never carry one.
    return engine::parseDecimal<int32_t>(text).value_or(0);
}

}  // namespace config
