// The text cipher: AES-128-CBC with PKCS#7 padding, the key the MD5 digest of a key text and
// the initialisation vector the MD5 digest of an 8-byte seed; enciphered data travels as
// upper-case hexadecimal text. It deciphers the battle-skill configuration lines.
//
// The battle-skill key text and the seed are settings, read once at start-up; the built-in
// values are only their defaults. The scheme has no integrity check and equal plain texts give
// equal cipher texts, so it must not protect secrets such as passwords or tokens.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The key and IV seed of the text cipher. The app's start-up reads them from the game settings
// file (with fromSettings) and hands them to Encrypt::configure before the configuration load
// deciphers any line; the table compiler takes the same entries from the settings file it is
// given. An entry left out keeps the built-in default below.
struct CipherSettings {
    static constexpr std::string_view kDefaultBattleSkillKey = "kvq_rm_d";
    static constexpr std::string_view kDefaultIvSeed = "Vm1L#s8q";
    // Names of the two entries in the settings file; the seed is written as 16 hex digits.
    static constexpr std::string_view kBattleSkillKeySetting = "FightConfigKey";
    static constexpr std::string_view kIvSeedSetting = "CipherIvSeed";

    std::string battleSkillKey{kDefaultBattleSkillKey};
    std::string ivSeed{kDefaultIvSeed};  // exactly 8 bytes

    // The settings found in a key = value settings table (KeyValueLoader's values), defaults for
    // missing entries. An empty key or a malformed seed is logged (without its value) and the
    // default kept.
    static CipherSettings fromSettings(
        const std::map<std::string, std::string, std::less<>>& values);
};

class Encrypt {
public:
    using Bytes = std::vector<uint8_t>;

    // Replaces the settings; a seed that is not 8 bytes is refused with a log line.
    static bool configure(const CipherSettings& settings);
    static const CipherSettings& settings();
    // Back to the built-in defaults (tests).
    static void resetSettings();

    // None when the cipher fails.
    static std::optional<Bytes> EncryptAES(std::span<const uint8_t> encryptBytes,
                                           std::string_view encryptKey);
    // None for a wrong length or padding that does not check out.
    static std::optional<Bytes> DecryptAES(std::span<const uint8_t> decryptBytes,
                                           std::string_view decryptKey);

    // Empty text is returned unchanged; otherwise upper-case hex of the cipher text.
    static std::optional<std::string> encryptString(std::string_view str,
                                                    std::string_view encryptKey);
    // Empty text is returned unchanged; hex of either case is read. None for an odd length, a
    // non-hex character or a failed decipherment; invalid UTF-8 in the result becomes U+FFFD.
    static std::optional<std::string> decryptString(std::string_view str,
                                                    std::string_view decryptKey);
};

}  // namespace core
