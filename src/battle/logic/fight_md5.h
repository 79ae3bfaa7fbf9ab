// The verification digest's MD5: 32 upper-case hexadecimal characters of the text's digest.
#pragma once

#include "core/md5.h"

namespace battle {

using core::md5UpperHex;

}  // namespace battle
