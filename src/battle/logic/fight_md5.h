// MD5 of a text as the verification digest writes it.
#pragma once

#include <string>
#include <string_view>

namespace battle {

// 32 upper-case hexadecimal characters of the MD5 of the bytes.
std::string md5UpperHex(std::string_view bytes);

}  // namespace battle
