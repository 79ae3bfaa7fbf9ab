/*
 * Turns text or bytes into AES cipher text and back. encryptString and decryptString add the hex
 * layer around EncryptAES and DecryptAES, and both directions end in run(). The key text comes
 * from the caller, but the seed is read from one process-wide settings object, so configure() has
 * to run before the first call and both sides need the same seed.
 */
#include "core/encrypt.h"

#include "core/layer_services.h"
#include "core/md5.h"
#include "engine/hex.h"

#include "core/text.h"
#include "engine/log.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace core {

namespace {

CipherSettings& current() {
    static CipherSettings s;
    return s;
}

std::span<const uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Key and IV are each an MD5 digest of 16 bytes, the size AES-128 in CBC mode needs for both. They
// are derived anew on each call, so changed settings take effect with the next one.
std::optional<Encrypt::Bytes> run(std::span<const uint8_t> input, std::string_view keyText,
                                  bool encrypt) {
    auto key = md5(bytesOf(keyText));
    auto iv = md5(bytesOf(current().ivSeed));
    if (!key || !iv) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(),
                                                                   EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key->data(), iv->data(),
                          encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one extra block is room enough: 5 bytes of input give 16, and
    // 16 give 32.
    Encrypt::Bytes out(input.size() + 16);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    // Writes the last block behind what the update produced. When deciphering, the padding is
    // checked here, so a wrong key usually fails at this call.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

constexpr int hexValue(char c) {
    return engine::hex::digitValue(c);
}

// Reads two digits per byte, high half first: "4a" gives 4 * 16 + 10 = 74. Sixteen digits make the
// 8 bytes that configure() insists on.
std::optional<std::string> seedFromHex(std::string_view hex) {
    if (hex.size() != 16) return std::nullopt;
    std::string seed;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]);
        int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        seed.push_back(static_cast<char>(hi * 16 + lo));
    }
    return seed;
}

}  // namespace

CipherSettings CipherSettings::fromSettings(
    const std::map<std::string, std::string, std::less<>>& values) {
    CipherSettings settings;
    if (auto it = values.find(kBattleSkillKeySetting); it != values.end()) {
        // An empty entry is a key left unset, not a key of no characters.
        if (!it->second.empty()) {
            settings.battleSkillKey = it->second;
        } else {
            engine::Log::error(std::string("setting ") + std::string(kBattleSkillKeySetting) +
                               " is empty; the default key is kept");
        }
    }
    if (auto it = values.find(kIvSeedSetting); it != values.end()) {
        // Trimmed first, because seedFromHex counts every character and would refuse 16 digits
        // with a blank behind them. The key text above is taken as it stands.
        if (auto seed = seedFromHex(text::trim(it->second))) {
            settings.ivSeed = *seed;
        } else {
            engine::Log::error(std::string("setting ") + std::string(kIvSeedSetting) +
                               " must be 16 hexadecimal digits; the default seed is kept");
        }
    }
    return settings;
}

bool Encrypt::configure(const CipherSettings& settings) {
    if (settings.ivSeed.size() != 8) {
        engine::Log::errorf("cipher seed must be 8 bytes, got {}; settings unchanged",
                            settings.ivSeed.size());
        return false;
    }
    current() = settings;
    return true;
}

const CipherSettings& Encrypt::settings() {
    return current();
}

void Encrypt::resetSettings() {
    current() = CipherSettings{};
}

std::optional<Encrypt::Bytes> Encrypt::EncryptAES(std::span<const uint8_t> encryptBytes,
                                                  std::string_view encryptKey) {
    return run(encryptBytes, encryptKey, true);
}

std::optional<Encrypt::Bytes> Encrypt::DecryptAES(std::span<const uint8_t> decryptBytes,
                                                  std::string_view decryptKey) {
    // Padded CBC output is never empty and is made of whole 16-byte blocks, so 0 or 20 bytes
    // cannot be cipher text.
    if (decryptBytes.empty() || decryptBytes.size() % 16 != 0) return std::nullopt;
    return run(decryptBytes, decryptKey, false);
}

std::optional<std::string> Encrypt::encryptString(std::string_view str,
                                                  std::string_view encryptKey) {
    // Without this, an empty text would become a full block of padding, 32 hex digits.
    // decryptString has the same shortcut, so empty text survives the round trip.
    if (str.empty()) return std::string();
    auto cipher = EncryptAES(bytesOf(str), encryptKey);
    if (!cipher) return std::nullopt;
    return engine::hex::upper(*cipher);
}

std::optional<std::string> Encrypt::decryptString(std::string_view str,
                                                  std::string_view decryptKey) {
    if (str.empty()) return std::string();
    if (str.size() % 2 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(str.size() / 2);
    for (size_t i = 0; i < str.size(); i += 2) {
        int hi = hexValue(str[i]);
        int lo = hexValue(str[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    auto plain = DecryptAES(bytes, decryptKey);
    if (!plain) return std::nullopt;
    // A wrong key can pass the padding check by chance and leave arbitrary bytes, so the result is
    // not assumed to be valid UTF-8.
    return text::sanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}

}  // namespace core

// Back to its defaults with the rest of the layer (core::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledEncrypt0 =
    core::services().onReset("core::Encrypt settings", [] { core::Encrypt::resetSettings(); });
}  // namespace
