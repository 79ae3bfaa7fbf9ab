// MD5 digests through the crypto library: the cipher's key and seed digests, the hashed names
// of the asset index and the battle's verification digest.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

using Md5Digest = std::array<std::uint8_t, 16>;

// The digest of the bytes; none when the crypto library fails.
std::optional<Md5Digest> md5(std::span<const std::uint8_t> bytes);
std::optional<Md5Digest> md5(std::string_view bytes);

// 32 lower-case hexadecimal characters of the digest; empty when the crypto library fails.
std::string md5LowerHex(std::string_view bytes);
// The same in upper case, as the battle's verification digest is written.
std::string md5UpperHex(std::string_view bytes);

}  // namespace core
