// The one UTF-8 decoder: what the strict form refuses and how the replacing form counts
// malformed bytes (the font measures with it, so the counts matter for wrapping).
#include <gtest/gtest.h>

#include <string>

#include "engine/utf8.h"

namespace {

namespace utf8 = engine::utf8;

TEST(Utf8Test, StrictAndReplacingDecodes) {
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
        std::u32string replaced;
    };
    const Case cases[] = {
        {"ascii and two to four bytes", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true,
         U"a\u00E9\u4E2D\U0001F600"},
        {"a stray continuation byte", "a\x80" "b", false, U"a\uFFFDb"},
        {"an overlong form counts once", "\xC0\xAF" "b", false, U"\uFFFDb"},
        {"a surrogate counts once", "\xED\xA0\x80" "b", false, U"\uFFFDb"},
        {"a broken continuation skips only the lead", "\xE4" "ab", false, U"\uFFFDab"},
        {"truncated at the end", "a\xE4\xB8", false, U"a\uFFFD"},
        {"empty", "", true, U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::decodeStrict(c.bytes).has_value(), c.valid);
        EXPECT_EQ(utf8::decodeReplacing(c.bytes), c.replaced);
        if (c.valid) {
            EXPECT_EQ(utf8::encode(*utf8::decodeStrict(c.bytes)), c.bytes);
        }
    }
    EXPECT_EQ(utf8::decodeOne("\xF4\x90\x80\x80").length, 0u);  // above U+10FFFF
    EXPECT_EQ(utf8::decodeOne("\xE4\xB8\xAD!").length, 3u);
}

}  // namespace
