// MD5 digests through the crypto library: the cipher's key and seed digests and the hashed names
// of the asset index.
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

}  // namespace core
