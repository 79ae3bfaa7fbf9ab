#include "core/md5.h"

#include <openssl/evp.h>

#include "engine/hex.h"

namespace core {

std::optional<Md5Digest> md5(std::span<const std::uint8_t> bytes) {
    Md5Digest out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != out.size()) {
        return std::nullopt;
    }
    return out;
}

std::optional<Md5Digest> md5(std::string_view bytes) {
    return md5(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()));
}

std::string md5LowerHex(std::string_view bytes) {
    auto digest = md5(bytes);
    return digest ? engine::hex::lower(*digest) : std::string();
}

std::string md5UpperHex(std::string_view bytes) {
    auto digest = md5(bytes);
    return digest ? engine::hex::upper(*digest) : std::string();
}

}  // namespace core
