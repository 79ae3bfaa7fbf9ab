/*
 * Checks ASCII-only case folding, first through a table of prefix matches and then by lowercasing
 * one mixed string.
 */
#include <gtest/gtest.h>

#include "engine/ascii.h"

namespace {

TEST(AsciiTest, PrefixIgnoresAsciiCaseOnly) {
    struct Case {
        const char* text;
        const char* prefix;
        bool starts;
    };
    const Case cases[] = {
        {"HTTP://host", "http://", true},
        {"file:///x", "FILE:", true},
        {"ht", "http", false},
        {"", "", true},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", false},  // UTF-8 bytes are left alone
        {"Back", "back", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.prefix);
        EXPECT_EQ(engine::startsWithNoCase(c.text, c.prefix), c.starts);
    }
    // Digits, punctuation and the two bytes of the non-ASCII letter must come out unchanged.
    EXPECT_EQ(engine::asciiLower("MiXeD-09_\xC3\x89"), "mixed-09_\xC3\x89");
}

}  // namespace
