/*
 * Checks MD5 digests against known results: one parameterized test computes each case as
 * lower-case hex, raw digest and upper-case hex, and requires all three to agree with a single
 * expected string.
 */
#include "core/md5.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/hex.h"

namespace {

struct Md5Case {
    const char* name;
    // A std::string carries its length, so the case with an embedded NUL is hashed as three bytes;
    // a plain literal would stop at the NUL.
    std::string input;
    const char* lowerHex;
};

class Md5Test : public ::testing::TestWithParam<Md5Case> {};

// Digests of the reference test suite, and a text longer than one block.
TEST_P(Md5Test, DigestMatchesTheReference) {
    const Md5Case& c = GetParam();
    EXPECT_EQ(core::md5LowerHex(c.input), c.lowerHex);
    auto digest = core::md5(c.input);
    // The digest is optional, and this stops the test before the dereference below when there is
    // none.
    ASSERT_TRUE(digest.has_value());
    std::string upper = engine::hex::upper(*digest);
    std::string expectedUpper = c.lowerHex;
    for (char& ch : expectedUpper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(upper, expectedUpper);
    EXPECT_EQ(core::md5UpperHex(c.input), expectedUpper);
}

INSTANTIATE_TEST_SUITE_P(
    Reference, Md5Test,
    ::testing::Values(Md5Case{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
                      Md5Case{"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"Digits80",
                              "1234567890123456789012345678901234567890"
                              "1234567890123456789012345678901234567890",
                              "57edf4a22be3c955ac49da2e2107b67a"},
                      Md5Case{"EmbeddedNul", std::string("a\0b", 3),
                              "70350f6027bce3713f6b76473084309b"}),
    [](const ::testing::TestParamInfo<Md5Case>& info) { return info.param.name; });

}  // namespace
