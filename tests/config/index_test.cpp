/*
 * Writes small index and data files, lets the store read them, and checks the tables, offsets,
 * load state and log that come out. An index line reads "table;key;length", and a record's offset
 * is the sum of the lengths on the lines before it, whatever tables they belong to. So the tests
 * choose their lengths to make a misplaced offset visible, and the data file has to hold as many
 * bytes as the lengths add up to. Most tests run the read through load(); those about the pauses
 * start the routine themselves and step the world frame by frame. A loaded store refuses another
 * read, so a test that loads several indexes clears the instance in between.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/db_configs.pb.h"
#include "config_fixture.h"

namespace {

using config::ConfigFile;
using config::ConfigLoadState;
using config::DBProtoManager;

class IndexTest : public configtest::ConfigTest {
protected:
    // Index lines of table 34 under the keys from..to; the index reader never decodes.
    static std::string lines(int from, int to, int table = 34, int length = 1) {
        // The length goes on each line, not on the whole block: lines(1501, 1600, 35, 2) gives 100
        // lines that need 200 bytes of data.
        std::string text;
        for (int i = from; i <= to; ++i) text += fmt::format("{};{};{}\n", table, i, length);
        return text;
    }
    // The load compares the size of the data file with the sum of the lengths, so dataBytes must
    // cover that sum or the load ends as Failed. Zero bytes will do, since these tests never ask
    // for a decoded record.
    void writeIndex(const std::string& index, size_t dataBytes) {
        writeFile(DBProtoManager::kIndexFile, index);
        writeFile(DBProtoManager::kDataFile, std::string(dataBytes, '\0'));
    }
    // Loads the index; the tables 34 (heroes) and 35, null where the load failed or left out.
    std::pair<const DBProtoManager::FileIndex*, const DBProtoManager::FileIndex*>
    loadTables34And35(const std::string& index, size_t dataBytes) {
        writeIndex(index, dataBytes);
        load();
        // ASSERT_ macros need a function that returns void, so this can only be an EXPECT. Callers
        // check both pointers with ASSERT_NE before they use them.
        EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
        return {store().fileIndex(ConfigFile::hero_config),
                store().fileIndex(static_cast<ConfigFile>(35))};
    }
};

// Tests the parser on bare text, with no files or store. Blanks around the table number and the
// length are dropped, but those around the key belong to the key: " 22 " gives 22, while "
// GUILD_OPEN " stays as it is. Fields after the third are ignored and an empty key is allowed, yet
// an empty length is refused.
TEST(IndexLineTest, ParsesFieldsAndRefusesMalformedLines) {
    struct Case {
        const char* text;
        bool ok;
        int32_t table;
        const char* key;
        int32_t length;
        // For a refused line this is a part of the message that must appear in it, not the whole
        // text. It stays empty and unread for accepted lines.
        const char* error;
    };
    // The numeric rows sit on the limits: length 32767 is accepted, 32768 and -1 are refused, and
    // 4294967296 is two to the 32nd, one more than 32 bits can hold.
    const Case cases[] = {
        {"34;1001;25", true, 34, "1001", 25, ""},
        {"34;1001;25;comment;more", true, 34, "1001", 25, ""},
        {" 22 ;-1811; 7 ", true, 22, "-1811", 7, ""},
        {"87; GUILD_OPEN ;0", true, 87, " GUILD_OPEN ", 0, ""},
        {"69;2,15;32767", true, 69, "2,15", 32767, ""},
        {"999;x;3", true, 999, "x", 3, ""},
        {"34;;3", true, 34, "", 3, ""},
        {"34;1001", false, 0, "", 0, "fewer than three fields"},
        {"hero;1;3", false, 0, "", 0, "table 'hero' is not a 32-bit decimal number"},
        {"4294967296;1;3", false, 0, "", 0, "not a 32-bit decimal number"},
        {"34;1;x", false, 0, "", 0, "length 'x' is not a decimal number"},
        {"34;1;32768", false, 0, "", 0, "length 32768 is outside 0..32767"},
        {"34;1;-1", false, 0, "", 0, "length -1 is outside 0..32767"},
        {"34;1;", false, 0, "", 0, "length '' is not a decimal number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        config::IndexLineResult result = config::parseIndexLine(c.text);
        // The optional has to be checked with ASSERT before the branch below dereferences it. A
        // mismatch ends the whole test, so later rows are not tried.
        ASSERT_EQ(result.line.has_value(), c.ok) << result.error;
        if (c.ok) {
            EXPECT_EQ(result.line->table, c.table);
            EXPECT_EQ(result.line->key, c.key);
            EXPECT_EQ(result.line->length, c.length);
        } else {
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        }
    }
}

// 2500 lines take three reading frames of 1000, 1000 and 500 lines, and the load finishes in the
// same frame as the last 500.
TEST_F(IndexTest, ReadsAThousandLinesAFrame) {
    writeIndex(lines(1, 2500), 2500);
    // Starting the routine here instead of calling load() leaves the frames to the test, which can
    // then look at the store between them.
    host().startRoutine(store().StartReadKeyFile(), "config");
    // The first step only checks the files; each frame after reads up to a thousand lines.
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loading);
    EXPECT_EQ(store().tableCount(), 0);
    world.step(0.03);
    // A table can be looked up while the load is still running; it then holds just the lines read
    // so far.
    ASSERT_NE(store().fileIndex(ConfigFile::hero_config), nullptr);
    EXPECT_EQ(store().fileIndex(ConfigFile::hero_config)->Count(), 1000);
    world.step(0.03);
    EXPECT_EQ(store().fileIndex(ConfigFile::hero_config)->Count(), 2000);
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loading);
    world.step(0.03);
    EXPECT_EQ(store().fileIndex(ConfigFile::hero_config)->Count(), 2500);
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
    EXPECT_EQ(store().indexPauses(), 2);
}

TEST_F(IndexTest, AnEmptyLineEndsTheIndexInTheSameStep) {
    // The third line is empty, so "34;3;1" after it is never read. The two lines before it need 2
    // bytes; the third byte of the data file shows that surplus data does not fail the load.
    writeIndex("34;1;1\r\n34;2;1\r\n\r\n34;3;1\r\n", 3);
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded);
    const auto* table = store().fileIndex(ConfigFile::hero_config);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Count(), 2);
    // CR LF lines keep no CR in their keys.
    EXPECT_NE(table->find("2"), nullptr);
    EXPECT_EQ(table->find("3"), nullptr);
}

TEST_F(IndexTest, ToleratesAByteOrderMarkAndAMissingLastLineBreak) {
    // The literal is split after the mark because a hex escape takes all hex digits that follow
    // it: written in one piece, the "34" would become part of the last escape. The 5 bytes are the
    // lengths 2 and 3, so key "2" starts at offset 2.
    writeIndex(
        "\xEF\xBB\xBF"
        "34;1;2\n34;2;3",
        5);
    load();
    ASSERT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
    ASSERT_NE(store().fileIndex(ConfigFile::hero_config)->find("2"), nullptr);
    EXPECT_EQ(store().fileIndex(ConfigFile::hero_config)->find("2")->offset, 2);
}

TEST_F(IndexTest, AMalformedLineFailsTheLoadWithItsReason) {
    // Lines are counted from one in the message. The sixth has two fields, and the valid lines
    // after it do not rescue the load.
    writeIndex(lines(1, 5) + "34;6\n" + lines(7, 8), 8);
    load();
    EXPECT_EQ(store().loadState(), ConfigLoadState::Failed);
    EXPECT_EQ(store().failureReason(), "db_index.txt line 6 has fewer than three fields: '34;6'");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "configuration load failed: db_index.txt"));
    // No loaders and no battle-skill lines after a failed index.
    EXPECT_EQ(config::ProtoManager::Instance().getFightConfigs(), nullptr);
}

TEST_F(IndexTest, DuplicateKeysAdvanceTheOffsetAndAreLogged) {
    // Traced through: 1001 lies at 0, its repeat covers 10 to 29, 1002 starts at 30, 999's key 7
    // at 35 and its repeat at 36, which makes 37 bytes. A repeat is dropped from the table, but
    // its bytes still exist in the data file, so skipping its length would shift every later
    // record.
    writeIndex("34;1001;10\n34;1001;20\n34;1002;5\n999;7;1\n999;7;1\n", 37);
    load();
    ASSERT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
    const auto* heroes = store().fileIndex(ConfigFile::hero_config);
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes->Count(), 2);
    EXPECT_EQ(heroes->find("1001")->offset, 0);
    EXPECT_EQ(heroes->find("1001")->length, 10);
    EXPECT_EQ(heroes->find("1002")->offset, 30);
    // The length adds up the kept lines alone, 10 + 5, whereas the end is the position where 1002
    // stops, 30 + 5. The 20 bytes of the repeat lie between the two figures.
    EXPECT_EQ(heroes->length, 15);
    EXPECT_EQ(heroes->end, 35);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "hero_config, has contain the key : 1001"));
    // A number that is no table member is kept under its number.
    const auto* unknown = store().fileIndex(static_cast<ConfigFile>(999));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->find("7")->offset, 35);
    EXPECT_TRUE(log.contains("999, has contain the key : 7"));
}

TEST_F(IndexTest, EveryKeyOfTablesInSeveralRunsIsFoundWhereItsLineSaysAndNoOther) {
    // Two tables in interleaved runs, composite keys of varied length, and enough of them that
    // the key table grows many times while it is read.
    std::string index;
    size_t bytes = 0;
    for (int run = 0; run < 6; ++run) {
        for (int i = 0; i < 700; ++i) {
            const int table = run % 2 == 0 ? 34 : 35;
            // Run 3 with i = 2 gives "35;3,74;3". The run number makes each key unique across both
            // tables, and the lengths cycle through 1, 2 and 3, so an offset that is off by a line
            // shows up.
            index += fmt::format("{};{},{};{}\n", table, run, i * 37, 1 + i % 3);
            bytes += static_cast<size_t>(1 + i % 3);
        }
    }
    const auto [heroes, other] = loadTables34And35(index, bytes);
    ASSERT_NE(heroes, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(heroes->Count(), 2100);
    EXPECT_EQ(other->Count(), 2100);
    // One offset runs through both tables, because records lie in the order of the index lines and
    // not table by table. It must not restart when the run changes.
    int64_t offset = 0;
    for (int run = 0; run < 6; ++run) {
        const auto* table = run % 2 == 0 ? heroes : other;
        const auto* elsewhere = run % 2 == 0 ? other : heroes;
        for (int i = 0; i < 700; ++i) {
            const std::string key = fmt::format("{},{}", run, i * 37);
            const auto* item = table->find(key);
            ASSERT_NE(item, nullptr) << key;
            EXPECT_EQ(item->offset, offset) << key;
            EXPECT_EQ(item->length, 1 + i % 3) << key;
            // position and keyAt are inverses: the place found for a key must lead back to the
            // same text.
            EXPECT_EQ(table->keyAt(table->position(key)), key);
            EXPECT_EQ(elsewhere->find(key), nullptr) << key;
            offset += 1 + i % 3;
        }
    }
    // These are near misses of stored keys: beginnings and ends of one ("0,", ",0"), a number that
    // is no multiple of 37 ("0,1"), a run past the last ("6,0"), and "0,0" and "0,37" with
    // something added. A comparison that stopped at a common prefix would accept some of them.
    for (const char* absent : {"", "0", "0,", "0,1", ",0", "6,0", "0,0,0", "0,37 "}) {
        EXPECT_EQ(heroes->find(absent), nullptr) << absent;
        EXPECT_EQ(heroes->position(absent), -1) << absent;
    }
}

TEST_F(IndexTest, EveryLineFormLoadsAsTheLineParserReadsIt) {
    // Plain lines take a one-pass path; blanks, signs, extra fields, leading zeros, a CR inside
    // a key and CR LF endings must come out as the careful parser gives them.
    const std::vector<std::string> bodies = {
        "34;1001;25",        "34;1002;25;comment;more", " 34 ;-1811; 7 ", "34; GUILD_OPEN ;0",
        "34;1003;0032767",   "34;;3",                   "34;a\rb;4",       "0000034;1004;2",
        "34;1005;000000001", "34;1006;9 ",
    };
    // Paired with the bodies by position, so both lists must stay the same size. The last entry is
    // empty: "34;1006;9 " ends the text with a blank and no line break.
    const std::vector<std::string> endings = {"\n", "\r\n", "\n", "\r\n", "\n",
                                              "\n", "\r\n", "\n", "\r\n", ""};
    std::string index;
    size_t bytes = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        index += bodies[i] + endings[i];
        // The parser supplies the length, so the data file grows to what the loader will ask for.
        // The ten lengths, 25 + 25 + 7 + 0 + 32767 + 3 + 4 + 2 + 1 + 9, come to 32843 bytes.
        bytes += static_cast<size_t>(config::parseIndexLine(bodies[i]).line->length);
    }
    writeIndex(index, bytes);
    load();
    ASSERT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
    const auto* heroes = store().fileIndex(ConfigFile::hero_config);
    ASSERT_NE(heroes, nullptr);
    ASSERT_EQ(heroes->Count(), static_cast<int>(bodies.size()));
    // No key repeats, so item i of the table is line i of the text and the offset is a plain
    // running sum. The empty key on the sixth line, for example, starts at 57 + 32767 = 32824.
    int32_t offset = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bodies[i]);
        const config::IndexLineResult parsed = config::parseIndexLine(bodies[i]);
        ASSERT_TRUE(parsed.line.has_value());
        EXPECT_EQ(heroes->keyAt(static_cast<int>(i)), parsed.line->key);
        EXPECT_EQ(heroes->itemAt(static_cast<int>(i)).offset, offset);
        EXPECT_EQ(heroes->itemAt(static_cast<int>(i)).length, parsed.line->length);
        offset += parsed.line->length;
    }
}

TEST_F(IndexTest, KeysInAndOutOfOrderKeepTheirFirstLineAndRefuseRepeats) {
    // Keys are compared in place in the read text, eight bytes at a time where the text allows:
    // bytes above 0x7F, keys of eight and nine bytes, an empty key and a repeat on the last
    // line (too close to the end of the text for a word) must come out as byte by byte.
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    };
    // The high-byte rows would come out differently if characters were compared as signed values,
    // where 0x80 sorts before 0x7F. The keys of eight and nine digits lie on either side of one
    // whole word.
    const std::vector<Case> cases = {
        {"numbers in order", {"7", "8", "9", "10", "11", "100"}},
        {"high bytes in order", {"a\x01", "a\x7f", "a\x80", "a\xff"}},
        {"high byte before a low one", {"b\xff", "b\x01", "b\x80"}},
        {"eight-byte keys with a late repeat", {"12345678", "12345679", "22345678", "12345678"}},
        {"nine-byte keys falling", {"123456789", "123456788", "123456789"}},
        {"shorter after longer", {"100", "99", "1000", "99"}},
        {"empty keys", {"", "", "x"}},
        {"a repeat on the last line", {"ab", "ac", "ac"}},
        {"a repeat out of order on the last line", {"ab", "ac", "ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left a loaded store, and that would refuse to read this case's index.
        config::DBProtoManager::clearInstance();
        std::string index;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // Line i gets length i + 1, so no two lines of a case have the same length and the
            // offset tells which line a key was taken from. The last line gets no break, which
            // keeps its key close to the end of the text.
            index += fmt::format("34;{};{}", c.keys[i], i + 1);
            if (i + 1 < c.keys.size()) index += '\n';
        }
        // The reference: every line moves the offset on; a key keeps its first line.
        std::vector<std::pair<std::string, int32_t>> expected;
        int32_t offset = 0;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // A plain search over whole strings, independent of how the store compares keys. For
            // 100, 99, 1000, 99 it keeps offsets 0, 1 and 3; the second 99, at 6, is dropped and
            // the total becomes 10.
            const bool repeat = std::any_of(expected.begin(), expected.end(),
                                            [&](const auto& e) { return e.first == c.keys[i]; });
            if (!repeat) expected.emplace_back(c.keys[i], offset);
            offset += static_cast<int32_t>(i + 1);
        }
        writeIndex(index, static_cast<size_t>(offset));
        load();
        ASSERT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
        const auto* heroes = store().fileIndex(ConfigFile::hero_config);
        ASSERT_NE(heroes, nullptr);
        ASSERT_EQ(heroes->Count(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& [key, at] = expected[i];
            EXPECT_EQ(heroes->keyAt(static_cast<int>(i)), key);
            // Positions count the kept keys in the order of their first lines, not in sorted
            // order.
            EXPECT_EQ(heroes->position(key), static_cast<int>(i));
            ASSERT_NE(heroes->find(key), nullptr) << key;
            EXPECT_EQ(heroes->find(key)->offset, at) << key;
        }
        EXPECT_EQ(heroes->find("absent"), nullptr);
    }
}

TEST_F(IndexTest, LongRunsOfSeveralTablesKeepEveryKey) {
    // Runs long enough to reserve room for the rest of the text, then left for another table
    // and taken up again.
    std::string index = lines(1, 3000) + lines(1, 1500, 35) + lines(3001, 6000) +
                        lines(1501, 1600, 35, 2);
    // The runs cover offsets 0 to 2999 (table 34), 3000 to 4499 (35), 4500 to 7499 (34) and 7500
    // to 7699 (35, two bytes a line). Key 1600 is the hundredth line of the last run, hence 7500 +
    // 99 * 2.
    const auto [heroes, other] = loadTables34And35(index, 6000 + 1500 + 200);
    ASSERT_NE(heroes, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(heroes->Count(), 6000);
    EXPECT_EQ(other->Count(), 1600);
    EXPECT_EQ(heroes->find("3000")->offset, 2999);
    EXPECT_EQ(heroes->find("3001")->offset, 4500);
    EXPECT_EQ(heroes->find("6000")->offset, 7499);
    EXPECT_EQ(other->find("1")->offset, 3000);
    EXPECT_EQ(other->find("1600")->offset, 7500 + 99 * 2);
    EXPECT_EQ(other->find("1600")->length, 2);
    EXPECT_EQ(heroes->find("6001"), nullptr);
}

TEST_F(IndexTest, NoPauseFollowsADuplicateThousandthLine) {
    writeIndex(lines(1, 999) + "34;999;1\n" + lines(1000, 2500), 2501);
    host().startRoutine(store().StartReadKeyFile(), "config");
    world.step(0.03);
    // Line 1000 was the duplicate: reading went on to line 2000 (keys up to 1999).
    EXPECT_EQ(store().fileIndex(ConfigFile::hero_config)->Count(), 1999);
    world.step(0.03);
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded);
    EXPECT_EQ(store().indexPauses(), 1);
}

TEST_F(IndexTest, AMissingIndexFailsTheLoad) {
    // The data file is there, so the index is the one thing that can fail the load.
    writeFile(DBProtoManager::kDataFile, "");
    load();
    EXPECT_EQ(store().loadState(), ConfigLoadState::Failed);
    const std::string path = DBProtoManager::extraConfigPath(DBProtoManager::kIndexFile);
    EXPECT_EQ(store().failureReason(), "could not open file " + path);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "could not open file " + path));
}

TEST_F(IndexTest, AMissingDataFileFailsTheLoadAndARetryAfterwardsSucceeds) {
    // A record of length 0 needs no data, so the empty data file written later is enough for the
    // retry.
    writeFile(DBProtoManager::kIndexFile, "34;1;0\n");
    EXPECT_EQ(store().dataFileLength(), 0);
    load();
    EXPECT_EQ(store().loadState(), ConfigLoadState::Failed);
    EXPECT_EQ(store().failureReason(),
              "could not open file " + DBProtoManager::extraConfigPath(DBProtoManager::kDataFile));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "try to open file "));

    writeFile(DBProtoManager::kDataFile, "");
    // A failed load may be repeated on the same store, without clearing the instance; a loaded one
    // may not.
    load();
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
}

TEST_F(IndexTest, ASecondReadOfALoadedIndexIsRefused) {
    writeIndex(lines(1, 3), 3);
    load();
    ASSERT_TRUE(store().isLoaded());
    // With the log emptied, the warning can only come from the second load.
    log.clear();
    load();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "the configuration is loaded already"));
    EXPECT_EQ(store().fileIndex(ConfigFile::hero_config)->Count(), 3);
}

// Two hero records: HeroId 1 (2 bytes) and HeroId 200 (3 bytes).
const std::string kTwoHeroes("\x08\x01\x08\xC8\x01", 5);

TEST_F(IndexTest, AShortDataFileFailsTheLoadButKeepsWhatCanBeRead) {
    // The last record would end one byte past the file.
    writeFile(DBProtoManager::kIndexFile, "34;1;2\n34;2;3\n");
    // Record "1" takes bytes 0 and 1, record "2" bytes 2 to 4. With 4 bytes in the file the first
    // still decodes although the state is Failed, and the second gives null.
    writeFile(DBProtoManager::kDataFile, kTwoHeroes.substr(0, 4));
    load();
    EXPECT_EQ(store().loadState(), ConfigLoadState::Failed);
    EXPECT_EQ(store().failureReason(),
              "config_big_file.qmr holds 4 bytes, but db_index.txt needs 5: the data file is "
              "damaged");
    EXPECT_NE(store().GetItem<db_configs::hero_config>(ConfigFile::hero_config, "1"), nullptr);
    EXPECT_EQ(store().GetItem<db_configs::hero_config>(ConfigFile::hero_config, "2"), nullptr);
}

TEST_F(IndexTest, ARecordEndingExactlyAtTheFileEndIsRead) {
    writeFile(DBProtoManager::kIndexFile, "34;1;2\n34;2;3\n");
    // Record "2" starts at 2 and is 3 bytes long, so it ends at 5, exactly the file size, which
    // must still count as inside. Its value bytes C8 01 are a varint: 72 + 1 * 128 = 200.
    writeFile(DBProtoManager::kDataFile, kTwoHeroes);
    load();
    ASSERT_TRUE(store().isLoaded());
    auto hero = store().GetItem<db_configs::hero_config>(ConfigFile::hero_config, "2");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->heroid(), 200);
}

}  // namespace
