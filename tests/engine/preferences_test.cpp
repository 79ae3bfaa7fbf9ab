/*
 * Exercises the process-wide Preferences store through its static calls and through the JSON file
 * that backs it. The fixture gives each test a temporary folder of its own, so a file left by one
 * test can't be read by another. The usual path is to set values, call save(), drop the memory
 * copy with restart() and read again, which forces the answers to come from disk. Tests of damaged
 * files write the text first and touch the store afterwards, because the file is read on first use
 * and then left alone.
 */
#include "engine/preferences.h"
#include "engine/services.h"

#include "engine/filesystem.h"
#include "engine/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

using engine::FileSystem;
using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleOutput(false);
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // std::string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "vermilion-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        FileSystem::setDataFolder(m_root);
        // With no folder of its own the store follows FileSystem's data folder, which was pointed
        // at the temporary folder just above.
        Preferences::setFolder(std::nullopt);
    }
    void TearDown() override {
        // The services are reset before the folder goes, so no store or data folder setting
        // carries over into the next test.
        engine::resetAllServices();
        std::error_code ec;
        // The error_code overload doesn't throw, so a cleanup that fails can't fail the test.
        fs::remove_all(m_root, ec);
    }

    // A process restart, as far as the store can tell.
    static void restart() { Preferences::reset(); }

    // Spells the expected path out instead of asking Preferences, so the first test can compare
    // filePath() against it.
    fs::path file() const { return m_root / "preferences.json"; }

    fs::path m_root;
};

TEST_F(PreferencesTest, ValuesSurviveARestartThroughTheFile) {
    EXPECT_EQ(Preferences::filePath(), file());
    Preferences::setInt("server_id", 3);
    Preferences::setFloat("broadcast_offsety", -12.25f);
    // 0.1 has no exact binary form, unlike -12.25, so this value shows whether the text in the
    // file carries enough digits to restore the same float.
    Preferences::setFloat("MusicVolumn", 0.1f);
    Preferences::setString("user_name", "陈 \"quoted\" \\ name");
    Preferences::setInt("min", std::numeric_limits<int>::min());
    Preferences::setInt("max", std::numeric_limits<int>::max());
    ASSERT_TRUE(Preferences::save());
    ASSERT_TRUE(FileSystem::isFile(file()));

    restart();
    // The first call after restart() loads the file. Six keys were set above, so six must come
    // back.
    EXPECT_EQ(Preferences::count(), 6u);
    EXPECT_EQ(Preferences::getInt("server_id"), 3);
    EXPECT_EQ(Preferences::getFloat("broadcast_offsety"), -12.25f);
    EXPECT_EQ(Preferences::getFloat("MusicVolumn"), 0.1f) << "floats come back exactly";
    EXPECT_EQ(Preferences::getString("user_name"), "陈 \"quoted\" \\ name");
    EXPECT_EQ(Preferences::getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Preferences::getInt("max"), std::numeric_limits<int>::max());

    // The documented file form.
    auto json = nlohmann::json::parse(*FileSystem::readText(file()));
    // Compares the whole entry, so an extra field beside "type" and "value" would fail here too.
    EXPECT_EQ(json["server_id"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(json["user_name"]["type"], "string");
    EXPECT_EQ(json["broadcast_offsety"]["type"], "float");
}

TEST_F(PreferencesTest, UnsavedChangesAreLostOnRestart) {
    Preferences::setInt("kept", 1);
    ASSERT_TRUE(Preferences::save());
    Preferences::setInt("kept", 2);
    Preferences::setInt("lost", 1);
    // At this point memory holds kept = 2 and lost = 1 while the file holds only kept = 1.
    // Dropping the memory copy must bring back the file's state.
    restart();
    EXPECT_EQ(Preferences::getInt("kept"), 1);
    EXPECT_FALSE(Preferences::hasKey("lost"));
}

TEST_F(PreferencesTest, TypesAreKeptApart) {
    Preferences::setInt("i", 7);
    Preferences::setFloat("f", 2.5f);
    Preferences::setString("s", "12");

    // A getter of the wrong type returns the caller's fallback and converts nothing: the int 7
    // isn't read as 7.0, and the string "12" isn't parsed as a number.
    EXPECT_EQ(Preferences::getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::getString("i", "none"), "none");
    EXPECT_EQ(Preferences::getInt("f", -1), -1);
    EXPECT_EQ(Preferences::getString("f", "none"), "none");
    EXPECT_EQ(Preferences::getInt("s", -1), -1);
    EXPECT_EQ(Preferences::getFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::getInt("absent", 42), 42);
    EXPECT_EQ(Preferences::getString("absent"), "");

    // Setting another type replaces the key, and the type survives the file.
    Preferences::setString("i", "now text");
    ASSERT_TRUE(Preferences::save());
    restart();
    EXPECT_EQ(Preferences::getInt("i", -1), -1);
    EXPECT_EQ(Preferences::getString("i"), "now text");
    EXPECT_EQ(Preferences::getFloat("f"), 2.5f);
    EXPECT_EQ(Preferences::getInt("f", -1), -1);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    Preferences::setInt("a", 1);
    Preferences::setInt("b", 2);
    ASSERT_TRUE(Preferences::save());

    Preferences::deleteKey("a");
    // Deleting a key that doesn't exist is harmless and leaves the other entries as they were.
    Preferences::deleteKey("never there");
    EXPECT_FALSE(Preferences::hasKey("a"));
    EXPECT_TRUE(Preferences::hasKey("b"));
    ASSERT_TRUE(Preferences::save());
    restart();
    EXPECT_FALSE(Preferences::hasKey("a"));
    EXPECT_EQ(Preferences::getInt("b"), 2);

    Preferences::deleteAll();
    EXPECT_EQ(Preferences::count(), 0u);
    // An emptied store still counts as changed: if save() skipped it, "b" would return after the
    // restart.
    ASSERT_TRUE(Preferences::save());
    restart();
    EXPECT_EQ(Preferences::count(), 0u);
}

TEST_F(PreferencesTest, FileIsReadLazilyOnFirstUse) {
    ASSERT_TRUE(FileSystem::writeText(file(), R"({"IsPlaysound": {"type": "int", "value": 0},
        "GMNum": {"type": "int", "value": 2}, "vol": {"type": "float", "value": 1}})"));
    // The fallback is 1 and the stored value 0, so a stored zero has to win over the fallback.
    EXPECT_EQ(Preferences::getInt("IsPlaysound", 1), 0);
    EXPECT_EQ(Preferences::getInt("GMNum"), 2);
    EXPECT_EQ(Preferences::getFloat("vol"), 1.0f) << "an integral number is a valid float";

    // Once loaded, the store no longer looks at the file until a restart.
    ASSERT_TRUE(FileSystem::writeText(file(), "{}"));
    EXPECT_EQ(Preferences::getInt("GMNum"), 2);
    restart();
    EXPECT_FALSE(Preferences::hasKey("GMNum"));
}

TEST_F(PreferencesTest, MalformedFileGivesOneDiagnosticAndAnEmptyStore) {
    const std::string contents[] = {
        "not json at all",
        "{\"a\": {\"type\": \"int\", \"value\": 1}",  // cut short
        "[1, 2, 3]",
        "\"text\"",
        "",
        std::string("\xff\xfe\x00\x01garbage", 11),
        "{\"name\": {\"type\": \"string\", \"value\": \"\xc3\x28\"}}",  // not UTF-8
    };
    for (const std::string& text : contents) {
        ASSERT_TRUE(FileSystem::writeText(file(), text));
        // Dropping the store before the capture begins means that the load, and its diagnostic,
        // happen inside this round's capture.
        restart();
        LogCapture capture;
        EXPECT_EQ(Preferences::count(), 0u) << text;
        EXPECT_EQ(Preferences::getInt("a", -1), -1);
        // Two reads have happened by now, yet only the first loads the file, so exactly one
        // message is expected.
        EXPECT_EQ(capture.count("Preferences:"), 1) << capture.text();
        EXPECT_TRUE(capture.contains(LogLevel::Warning, file().string())) << capture.text();

        // Reading and saving without a change leaves the file for inspection.
        EXPECT_TRUE(Preferences::save());
        EXPECT_EQ(FileSystem::readText(file()), text);
    }

    // The next real change replaces it with a valid file.
    Preferences::setInt("a", 5);
    // The refused file is overwritten only now, because setInt made a change that save() has to
    // write.
    ASSERT_TRUE(Preferences::save());
    restart();
    EXPECT_EQ(Preferences::getInt("a"), 5);
}

TEST_F(PreferencesTest, BadEntriesAreSkippedAndTheRestIsKept) {
    ASSERT_TRUE(FileSystem::writeText(file(), R"({
        "good": {"type": "int", "value": 4},
        "wrongType": {"type": "bool", "value": true},
        "notAnObject": 3,
        "noValue": {"type": "int"},
        "fractionAsInt": {"type": "int", "value": 1.5},
        "tooBig": {"type": "int", "value": 4294967296},
        "hugeFloat": {"type": "float", "value": 1e300},
        "numberAsString": {"type": "string", "value": 3},
        "text": {"type": "string", "value": "ok"}
    })"));
    LogCapture capture;
    // Nine entries are in the file: "good" and "text" load, the other seven are each ignored with
    // a line of their own. 4294967296 is 2^32, beyond a 32-bit int, and 1e300 is beyond the
    // largest float, about 3.4e38.
    EXPECT_EQ(Preferences::count(), 2u);
    EXPECT_EQ(Preferences::getInt("good"), 4);
    EXPECT_EQ(Preferences::getString("text"), "ok");
    EXPECT_EQ(capture.count("Preferences: ignored"), 7) << capture.text();
    EXPECT_TRUE(capture.contains("\"tooBig\""));
}

TEST_F(PreferencesTest, UnreadableFileGivesAnEmptyStoreAndSaveReportsFailure) {
    // A directory in the file's place makes both the read and the later write fail, without
    // depending on file permissions.
    ASSERT_TRUE(FileSystem::createDirectory(file()));
    LogCapture capture;
    EXPECT_EQ(Preferences::count(), 0u);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "is a directory")) << capture.text();
    Preferences::setInt("a", 1);
    EXPECT_FALSE(Preferences::save());
    EXPECT_EQ(Preferences::getInt("a"), 1) << "the store keeps the value for a later save";
}

TEST_F(PreferencesTest, RefusedValuesChangeNothing) {
    Preferences::setFloat("f", 1.0f);
    Preferences::setString("s", "before");
    struct Case {
        const char* what;
        void (*set)();
    };
    // The lambdas capture nothing, so they convert to the plain function pointers that Case holds.
    const Case cases[] = {
        {"NaN", [] { Preferences::setFloat("f", std::nanf("")); }},
        {"infinity", [] { Preferences::setFloat("f", std::numeric_limits<float>::infinity()); }},
        {"value not UTF-8", [] { Preferences::setString("s", "\xc3\x28"); }},
        {"key not UTF-8", [] { Preferences::setInt("\xff", 1); }},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        c.set();
        EXPECT_TRUE(capture.contains(LogLevel::Warning, "Preferences: refused")) << c.what;
    }
    EXPECT_EQ(Preferences::getFloat("f"), 1.0f);
    EXPECT_EQ(Preferences::getString("s"), "before");
    // Still "f" and "s" alone: the refused key wasn't added.
    EXPECT_EQ(Preferences::count(), 2u);
    EXPECT_TRUE(Preferences::save());
}

TEST_F(PreferencesTest, AnotherFolderHoldsAnotherStore) {
    Preferences::setInt("where", 1);
    ASSERT_TRUE(Preferences::save());

    // Switching folders drops the loaded values, so the next read looks in the new folder. The
    // test never creates "other" itself; the save below has to.
    Preferences::setFolder(m_root / "other");
    EXPECT_EQ(Preferences::filePath(), m_root / "other" / "preferences.json");
    EXPECT_FALSE(Preferences::hasKey("where"));
    Preferences::setInt("where", 2);
    ASSERT_TRUE(Preferences::save());

    Preferences::setFolder(std::nullopt);
    EXPECT_EQ(Preferences::getInt("where"), 1);
    // The data folder is looked up when the file is read, so moving it moves the store.
    FileSystem::setDataFolder(m_root / "other");
    // Without the restart the store would keep answering 1 from memory, since a loaded store
    // doesn't follow a moved data folder.
    restart();
    EXPECT_EQ(Preferences::getInt("where"), 2);
}

}  // namespace
