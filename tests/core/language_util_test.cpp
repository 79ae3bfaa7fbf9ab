/*
 * Tests a text table and the formatting built on it. Init parses "key = value" lines into one
 * shared instance, and the static lookups, placeholder filling, number shortening and Chinese
 * numbers read their words from that instance, while parse and the date and duration patterns are
 * checked without loading a table. Init accepts a table only once, so the fixture clears the
 * instance after each test. The last test covers the UTF-8 repair of core::text by itself.
 */
#include "core/language_util.h"
#include "core/text.h"

#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::DateTime;
using core::LanguageUtil;

// Every kind of line a table holds: a byte-order mark, each line end, comments, lines that are
// no entry, padding, a key given twice, bad UTF-8 and an escaped line break.
const std::string kMixedTable =
    "\xEF\xBB\xBF"
    "first = one\r\n"
    "\r\n"
    "two=a=b = c\n"
    "\t// comment after a tab\n"
    " //slashes = kept\n"
    "// a comment = no\n"
    "multi = line\\none\n"
    "=no key\n"
    "no value=\n"
    "no separator\n"
    "  spaced  =   padded value  \n"
    "first = replaced\r"
    "bad utf8 = \xFF!\n"
    "\xC3\xA9t\xC3\xA9 = \xC3\xA9\n"
    "last=end";

class LanguageUtilTest : public ::testing::Test {
protected:
    void TearDown() override { LanguageUtil::clearInstance(); }
    engine::LogCapture log;
};

TEST_F(LanguageUtilTest, ParsesTheTableLineByLine) {
    const std::string& asset = kMixedTable;
    auto table = LanguageUtil::parse(asset);
    // Eight distinct keys remain. A line without '=', without a key or without a value is dropped,
    // and an empty line does not end the table.
    EXPECT_EQ(table.size(), 8u);
    // The later entry wins. Its line ends in a lone carriage return, which counts as a line end,
    // since the next key is still found.
    EXPECT_EQ(table["first"], "replaced");
    EXPECT_EQ(table["two"], "a=b = c");
    // The leading space makes the difference: " //slashes = kept" is an entry, while a line that
    // begins with "//" is a comment even when it holds '='.
    EXPECT_EQ(table["//slashes"], "kept");
    EXPECT_EQ(table.count("// a comment"), 0u);
    EXPECT_EQ(table["multi"], "line\none");
    EXPECT_EQ(table["spaced"], "padded value");
    EXPECT_EQ(table["bad utf8"], "\xEF\xBF\xBD!");
    EXPECT_EQ(table["\xC3\xA9t\xC3\xA9"], "\xC3\xA9");
    EXPECT_EQ(table["last"], "end");
}

// The client's table answers each key as the parsed table does, also for the lines it keeps
// rewritten (bad UTF-8 mended, a line break expanded) and for a key given twice.
TEST_F(LanguageUtilTest, LoadedTableAnswersAsTheParsedOne) {
    ASSERT_TRUE(LanguageUtil::Init(kMixedTable));
    const auto table = LanguageUtil::parse(kMixedTable);
    ASSERT_EQ(table.size(), 8u);
    for (const auto& [key, value] : table) {
        EXPECT_TRUE(LanguageUtil::ContainsKey(key)) << key;
        EXPECT_EQ(LanguageUtil::Get(key), value) << key;
    }
    for (const char* absent : {"// a comment", "no value", "no separator", "", "=no key"})
        EXPECT_FALSE(LanguageUtil::ContainsKey(absent)) << absent;
    EXPECT_EQ(log.lines().size(), 0u) << log.text();
}

TEST_F(LanguageUtilTest, LookupsBeforeAndAfterInit) {
    // Before Init a lookup gives an empty string and logs nothing; after it, a missing key gives
    // back the key itself with a warning. ContainsKey stays silent in both states.
    EXPECT_EQ(LanguageUtil::Get("Hello"), "");
    EXPECT_FALSE(LanguageUtil::ContainsKey("Hello"));
    EXPECT_EQ(log.lines().size(), 0u);

    EXPECT_TRUE(LanguageUtil::Init("Hello = Hi {0}, {1} {{x}}\nList = a,b,c\n"));
    EXPECT_FALSE(LanguageUtil::Init("Hello = ignored\n"));
    EXPECT_EQ(LanguageUtil::Get("Hello"), "Hi {0}, {1} {{x}}");
    EXPECT_EQ(LanguageUtil::Instance().get("List"), "a,b,c");

    EXPECT_EQ(LanguageUtil::Get("Missing"), "Missing");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "key not found : Missing"));
    log.clear();
    EXPECT_FALSE(LanguageUtil::ContainsKey("Missing"));
    EXPECT_TRUE(LanguageUtil::ContainsKey("Hello"));
    EXPECT_EQ(log.lines().size(), 0u);

    // Filling in replacements turns doubled braces into single ones; the plain Get above leaves
    // them doubled.
    EXPECT_EQ(LanguageUtil::Get("Hello", std::vector<std::string>{"Ann", "Bo"}), "Hi Ann, Bo {x}");
    // Placeholders beyond the replacements and stray braces stay as written.
    EXPECT_EQ(LanguageUtil::formatComposite("{0} {2} {x} { } }", {"a"}), "a {2} {x} { } }");

    // With an index, the value is split at commas and the parts are counted from 0. Index 3 for
    // three parts, or a negative index, gives an empty string.
    EXPECT_EQ(LanguageUtil::Get("List", 0), "a");
    EXPECT_EQ(LanguageUtil::Get("List", 2), "c");
    EXPECT_EQ(LanguageUtil::Get("List", 3), "");
    EXPECT_EQ(LanguageUtil::Get("List", -1), "");
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "split index 3 out of range for key : List"))
        << log.text();

    EXPECT_EQ(LanguageUtil::FormatNewLine("a\\nb\\n"), "a\nb\n");
}

TEST_F(LanguageUtilTest, DatePatterns) {
    DateTime dt{2024, 3, 7, 9, 5, 4, 0, DateTime::Kind::Local};
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"{YYYY}-{MM}-{DD} {hh}:{mm}:{ss}", "2024-03-07 09:05:04"},
        {"{YY}/{M}/{D} {h}:{m}:{s}", "0024/3/7 9:5:4"},
        {"{MM} {M} {MM}", "03 {M} 03"},  // the long form wins and leaves the short one
        {"{YYYY}{YY}", "2024{YY}"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageUtil::FormatTime(dt, c.pattern), c.expected);
}

TEST_F(LanguageUtilTest, DurationPatterns) {
    struct Case {
        int32_t value;
        const char* pattern;
        bool ms;
        const char* expected;
    };
    const int32_t dayHourMinuteSecond = 86400 + 3600 + 60 + 1;
    // The largest unit in the pattern takes all the time above it: 3700 s is 61:40 without hours,
    // and 90061 s is 25:01:01 without days. With ms set the value counts milliseconds, so 12345 is
    // 12 s and 345 ms, shown as 34. A negative value gives an empty string.
    const Case cases[] = {
        {59, "{mm}:{ss}", false, "00:59"},
        {3700, "{mm}:{ss}", false, "61:40"},
        {3700, "{hh}:{mm}:{ss}", false, "01:01:40"},
        {dayHourMinuteSecond, "{hh}:{mm}:{ss}", false, "25:01:01"},
        {dayHourMinuteSecond, "{D}d {hh}:{mm}:{ss}", false, "1d 01:01:01"},
        {dayHourMinuteSecond, "{DD} {h}:{m}:{s}", false, "01 1:1:1"},
        {400 * 3600, "{hh}h", false, "400h"},
        {12345, "{ss}:{ms}", true, "12:34"},
        {5, "{s}s", false, "5s"},
        {0, "{hh}:{mm}:{ss}", false, "00:00:00"},
        {-1, "{ss}", false, ""},
        {10, "", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageUtil::FormatTime(c.value, c.pattern, c.ms), c.expected)
            << c.value << " " << c.pattern;
    }
    EXPECT_EQ(LanguageUtil::FormatTime(61, "{m}:{ss}"), "1:01");
}

TEST_F(LanguageUtilTest, CompressNumberUsesTheUnitWordsThatExist) {
    // A number of more than five characters is divided by 10000 and takes the next unit word, with
    // the rest cut off: 123456 becomes 12W. 1234567890 becomes 123456, still six characters, and
    // then 12Y.
    LanguageUtil::Init("Common_NumUnit1 = {0}W\nCommon_NumUnit2 = {0}Y\n");
    EXPECT_EQ(LanguageUtil::CompressNumber(99999), "99999");
    EXPECT_EQ(LanguageUtil::CompressNumber(123456), "12W");
    EXPECT_EQ(LanguageUtil::CompressNumber(-12345), "-1W");  // six characters with the sign
    EXPECT_EQ(LanguageUtil::CompressNumber(int64_t{1234567890}), "12Y");
    EXPECT_EQ(LanguageUtil::CompressNumber(uint32_t{4000000000u}), "40Y");
    // The largest 64-bit value needs unsigned arithmetic; dividing by 10000 twice leaves
    // 184467440737, which stays long because no third word exists.
    EXPECT_EQ(LanguageUtil::CompressNumber(uint64_t{18446744073709551615u}), "184467440737Y");
    // No third unit: the loop stops after the second and logs the missing key.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "key not found : Common_NumUnit3"));
}

TEST_F(LanguageUtilTest, CompressNumberWithoutUnitWordsKeepsTheDigits) {
    LanguageUtil::Init("Other = x\n");
    EXPECT_EQ(LanguageUtil::CompressNumber(100000), "100000");
    EXPECT_EQ(log.count("key not found : Common_NumUnit1"), 1);
}

TEST_F(LanguageUtilTest, ChineseNumbersComeFromTheGiftDayList) {
    LanguageUtil::Init("Gift_Day = yi,er,san\n");
    // The list position is the number minus one, and numbers below 1 are clamped to the first
    // entry. Past the end, 4 falls back to its digits.
    EXPECT_EQ(LanguageUtil::getChineseNumber(0), "yi");
    EXPECT_EQ(LanguageUtil::getChineseNumber(-3), "yi");
    EXPECT_EQ(LanguageUtil::getChineseNumber(1), "yi");
    EXPECT_EQ(LanguageUtil::getChineseNumber(3), "san");
    EXPECT_EQ(LanguageUtil::getChineseNumber(4), "4");
}

}  // namespace

// Text read from files keeps its valid UTF-8 as it is and puts one replacement character for
// each bad sequence (with the stray continuation bytes after it), wherever it lies in a line.
TEST(SanitizeUtf8, KeepsValidTextAndReplacesEachBadSequence) {
    const std::string repl = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain ascii = 1", "plain ascii = 1"},
        {"caf\xC3\xA9 \xE5\xAE\xAB", "caf\xC3\xA9 \xE5\xAE\xAB"},
        {"a\xFF" "b", "a" + repl + "b"},
        {"ok\x80\x80x", "ok" + repl + "x"},
        {"\xC3", repl},
        {"end \xE5\xAE", "end " + repl},
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
    };
    // Two stray 0x80 bytes give one replacement, as does a three-byte character cut off after two
    // bytes, while the complete four-byte character passes unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(core::text::sanitizeUtf8(c.in), c.out);
    }
}
