/*
 * Warns with the stored id, as GetProtocolId() gives 0 here, and returns true.
 */
#include "net/protocol_analytical.h"

#include "engine/log.h"

namespace net {

bool NoneAnalytical::AnalyzingContext(std::string_view /*body*/) const {
    engine::Log::warning("Can't analyze this data!    " + std::to_string(protocolId));
    return true;
}

}  // namespace net
