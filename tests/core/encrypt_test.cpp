/*
 * Exercises encryption of text into hexadecimal digits and back, from fixed answers through round
 * trips to refused input and changed settings. The key is passed with each call, while the seed
 * comes from settings shared by the whole process, so both directions must run under the same
 * seed. Malformed input comes back as an empty optional and not as an exception.
 */
#include "core/encrypt.h"

#include "engine/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using core::CipherSettings;
using core::Encrypt;

// Holds the default key and puts the settings back after each test; a seed left behind by one test
// would change the fixed answers expected in another.
class EncryptTest : public ::testing::Test {
protected:
    void TearDown() override { Encrypt::resetSettings(); }
    const std::string key{CipherSettings::kDefaultBattleSkillKey};
};

// Answers computed with an independent AES-128-CBC implementation from MD5("kvq_rm_d") and
// MD5 of the default seed.
TEST_F(EncryptTest, MatchesKnownAnswers) {
    EXPECT_EQ(Encrypt::encryptString("abc", key), "3E7DF2D45C5770FCF1D309A35FE48911");
    // Exactly one block of plain text gets a whole block of padding.
    EXPECT_EQ(Encrypt::encryptString("0123456789abcdef", key),
              "6D216365A0C942B5CB303CE1911F2FF1696180494FC6BAC3E646219F81253CBC");
    EXPECT_EQ(Encrypt::encryptString("\xE5\xAE\xAB\xE5\xBB\xB7", key),
              "B8E2F76F1ADAF370FADB2F41396502CC");
    EXPECT_EQ(Encrypt::decryptString("3E7DF2D45C5770FCF1D309A35FE48911", key), "abc");
}

TEST_F(EncryptTest, RoundTripsAndReadsEitherCase) {
    for (const std::string& plain :
         std::vector<std::string>{"a", "hello world", std::string(15, 'x'), std::string(16, 'y'),
                                  std::string(33, 'z'), std::string("{\"key\":\"skill\"}")}) {
        auto hex = Encrypt::encryptString(plain, "some key");
        ASSERT_TRUE(hex);
        // Padding fills up the last block or adds a whole one, and each block gives 32 digits: 15
        // bytes make 32 digits, 16 make 64 and 33 make 96.
        EXPECT_EQ(hex->size(), 32 * (plain.size() / 16 + 1)) << plain;
        EXPECT_EQ(Encrypt::decryptString(*hex, "some key"), plain);
        std::string lower = *hex;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(Encrypt::decryptString(lower, "some key"), plain);
    }
}

TEST_F(EncryptTest, RejectsMalformedInputWithoutThrowing) {
    // Empty text passes through as empty text in both directions, whereas the byte-level call at
    // the end of this test treats empty cipher data as a failure.
    EXPECT_EQ(Encrypt::decryptString("", key), "");
    EXPECT_EQ(Encrypt::encryptString("", key), "");
    const std::string good = "3E7DF2D45C5770FCF1D309A35FE48911";
    EXPECT_EQ(Encrypt::decryptString(good.substr(1), key), std::nullopt);  // odd length
    EXPECT_EQ(Encrypt::decryptString("3G" + good.substr(2), key), std::nullopt);
    EXPECT_EQ(Encrypt::decryptString(good.substr(0, 30), key), std::nullopt);  // not a block
    EXPECT_EQ(Encrypt::decryptString("zz", key), std::nullopt);
    // A wrong key nearly always breaks the padding; it never throws.
    auto wrong = Encrypt::decryptString(good, "another key");
    // Padding can come out valid by chance, so either no value or some other text is accepted
    // here.
    EXPECT_NE(wrong, std::optional<std::string>("abc"));
    EXPECT_EQ(Encrypt::DecryptAES({}, key), std::nullopt);
}

TEST_F(EncryptTest, InvalidUtf8AfterDecipheringBecomesReplacementCharacters) {
    // The byte 0xFF cannot occur in UTF-8. EncryptAES takes raw bytes and lets it in, so the
    // replacement has to happen when the text is read back.
    const uint8_t raw[] = {'o', 'k', 0xFF, '!'};
    auto cipher = Encrypt::EncryptAES(raw, key);
    ASSERT_TRUE(cipher);
    std::string hex;
    for (uint8_t b : *cipher) hex += fmt::format("{:02X}", b);
    EXPECT_EQ(Encrypt::decryptString(hex, key), "ok\xEF\xBF\xBD!");
}

TEST_F(EncryptTest, SeedAndKeyComeFromSettings) {
    engine::LogCapture log;
    CipherSettings defaults = CipherSettings::fromSettings({});
    EXPECT_EQ(defaults.battleSkillKey, "kvq_rm_d");
    EXPECT_EQ(defaults.ivSeed, CipherSettings::kDefaultIvSeed);

    CipherSettings custom = CipherSettings::fromSettings(
        {{"FightConfigKey", "build-key"}, {"CipherIvSeed", "0001020304050607"}});
    EXPECT_EQ(custom.battleSkillKey, "build-key");
    // The length 8 is given because the first byte is zero and would otherwise end the literal.
    EXPECT_EQ(custom.ivSeed, std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8));

    // Another seed gives another cipher text, and data enciphered under it only reads back
    // under it.
    auto before = Encrypt::encryptString("abc", key);
    ASSERT_TRUE(Encrypt::configure(custom));
    auto after = Encrypt::encryptString("abc", key);
    EXPECT_NE(before, after);
    EXPECT_EQ(Encrypt::decryptString(*after, key), "abc");

    CipherSettings bad = CipherSettings::fromSettings({{"CipherIvSeed", "12345"}});
    EXPECT_EQ(bad.ivSeed, CipherSettings::kDefaultIvSeed);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "CipherIvSeed must be 16 hexadecimal digits"));
    // The rejected value itself must stay out of the log.
    EXPECT_FALSE(log.contains("12345"));
    // An empty key entry is a key left unset.
    CipherSettings emptyKey = CipherSettings::fromSettings({{"FightConfigKey", ""}});
    EXPECT_EQ(emptyKey.battleSkillKey, CipherSettings::kDefaultBattleSkillKey);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "FightConfigKey is empty; the default key is kept"));

    CipherSettings shortSeed;
    shortSeed.ivSeed = "short";
    // A refused configure leaves the settings in force, here the custom seed, and does not go back
    // to the default.
    EXPECT_FALSE(Encrypt::configure(shortSeed));
    EXPECT_EQ(Encrypt::settings().ivSeed, custom.ivSeed);
}

}  // namespace
