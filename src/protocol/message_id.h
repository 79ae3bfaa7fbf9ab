// The server message id: a 16-bit number whose high byte is the server module's byte and whose
// low byte is the message within the module.
#pragma once

#include <cstdint>

namespace protocol {

using MessageId = std::uint16_t;

}  // namespace protocol
