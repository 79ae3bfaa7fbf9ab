/*
 * Runs the file helpers against a real temporary folder and checks both their results and what
 * they log. Most tests put files in place, provoke a success or a failure, then read the files
 * back to see that a failed operation changed nothing. The folder settings and the switch that
 * interrupts writes are static, so the fixture restores them after each test. The last tests deal
 * only with paths: turning file addresses into paths and back, and joining outside names to a base
 * folder.
 */
#include "engine/filesystem.h"
#include "engine/services.h"

#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using engine::FileSystem;
using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, removed with everything in it afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleOutput(false);
        std::string pattern = (fs::temp_directory_path() / "vermilion-fs-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters in place, so it needs a mutable
        // buffer, and the pattern then holds the real path. A failed ASSERT in SetUp keeps the
        // test body from running.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        // The switch is static: if a test stopped early and left it on, later writes would fail
        // too.
        FileSystem::setInterruptWritesForTests(false);
        engine::resetAllServices();
        std::error_code ec;
        // The overload taking an error code does not throw, so a failed cleanup cannot hide the
        // test's own result.
        fs::remove_all(m_root, ec);
    }

    fs::path m_root;
};

TEST_F(FileSystemTest, FoldersAreSettingsWithDefaults) {
    FileSystem::resetFolders();
    EXPECT_EQ(FileSystem::contentFolder(), fs::path(VERMILION_CONTENT_DIR));
    EXPECT_TRUE(FileSystem::isDirectory(FileSystem::contentFolder()));
    fs::path data = FileSystem::dataFolder();
    EXPECT_EQ(data.parent_path(), fs::temp_directory_path());

    FileSystem::setDataFolder(m_root / "data");
    FileSystem::setContentFolder(m_root / "content");
    EXPECT_EQ(FileSystem::dataFolder(), m_root / "data");
    EXPECT_EQ(FileSystem::contentFolder(), m_root / "content");
    FileSystem::resetFolders();
    // The default has to be the same folder after a reset, not a newly chosen one.
    EXPECT_EQ(FileSystem::dataFolder(), data);
}

TEST_F(FileSystemTest, WriteCreatesParentsAndReadsBackWithoutLeavingTemporaryFiles) {
    fs::path file = m_root / "a" / "b" / "c.bin";
    // The zero bytes would cut the data short if it were handled as a C string, and 255 is not
    // valid in UTF-8.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 7};
    ASSERT_TRUE(FileSystem::writeBytes(file, bytes));
    EXPECT_EQ(FileSystem::readBytes(file), bytes);

    ASSERT_TRUE(FileSystem::writeText(file, "replaced"));
    EXPECT_EQ(FileSystem::readText(file), "replaced");
    // Two writes went into this folder, so a leftover temporary file would show up as a second
    // entry.
    EXPECT_EQ(FileSystem::listDirectory(file.parent_path()), std::vector<std::string>{"c.bin"});

    ASSERT_TRUE(FileSystem::writeText(m_root / "empty.txt", ""));
    // An empty file reads as an empty string, which is distinct from the nullopt of a failed read.
    EXPECT_EQ(FileSystem::readText(m_root / "empty.txt"), "");
}

TEST_F(FileSystemTest, InterruptedWriteLeavesTheOldContents) {
    fs::path file = m_root / "settings.txt";
    ASSERT_TRUE(FileSystem::writeText(file, "old contents"));

    LogCapture capture;
    FileSystem::setInterruptWritesForTests(true);
    EXPECT_FALSE(FileSystem::writeText(file, "new contents that never fully arrive"));
    FileSystem::setInterruptWritesForTests(false);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, file.string())) << capture.text();
    // The interrupted write must not have touched the target: neither a cut-off new text nor an
    // empty file may appear.
    EXPECT_EQ(FileSystem::readText(file), "old contents");

    // A later write still replaces it whole.
    ASSERT_TRUE(FileSystem::writeText(file, "new"));
    EXPECT_EQ(FileSystem::readText(file), "new");
}

TEST_F(FileSystemTest, FailedWritesReportThePathAndChangeNothing) {
    ASSERT_TRUE(FileSystem::writeText(m_root / "plain", "a file"));
    ASSERT_TRUE(FileSystem::createDirectory(m_root / "folder"));

    struct Case {
        fs::path target;
        const char* what;
    };
    // In the first case the parent folder cannot be created because a file has its name; in the
    // second the target itself is a folder and cannot be replaced by a file.
    const Case cases[] = {
        {m_root / "plain" / "inside.txt", "parent is a file"},
        {m_root / "folder", "target is a folder"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(FileSystem::writeText(c.target, "x")) << c.what;
        EXPECT_TRUE(capture.contains(LogLevel::Warning, c.target.string())) << c.what;
    }
    EXPECT_EQ(FileSystem::readText(m_root / "plain"), "a file");
    EXPECT_TRUE(FileSystem::isDirectory(m_root / "folder"));
    // The root holds just the two entries made above, so the failed writes left no temporary file
    // behind. Directory iteration has no fixed order, so this comparison relies on the listing
    // being sorted.
    EXPECT_EQ(FileSystem::listDirectory(m_root), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(FileSystemTest, FailedReadsGiveNulloptAndTheReason) {
    ASSERT_TRUE(FileSystem::createDirectory(m_root / "dir"));
    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {m_root / "missing.txt", "No such file or directory"},
        {m_root / "dir", "is a directory"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(FileSystem::readBytes(c.path).has_value());
        EXPECT_FALSE(FileSystem::readText(c.path).has_value());
        EXPECT_TRUE(capture.contains(LogLevel::Warning, c.path.string())) << capture.text();
        EXPECT_TRUE(capture.contains(c.reason)) << capture.text();

        // Cleared so that the check for an empty log covers the quiet read alone, which hands its
        // reason to the caller instead.
        capture.clear();
        std::string reason;
        EXPECT_FALSE(FileSystem::tryReadBytes(c.path, reason).has_value());
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(capture.lines().empty()) << "the quiet read logs nothing";
    }
}

TEST_F(FileSystemTest, DeleteCreateCopyAndList) {
    fs::path file = m_root / "one.txt";
    ASSERT_TRUE(FileSystem::writeText(file, "1"));
    EXPECT_TRUE(FileSystem::exists(file));
    EXPECT_TRUE(FileSystem::isFile(file));
    EXPECT_TRUE(FileSystem::deleteFile(file));
    EXPECT_FALSE(FileSystem::exists(file));
    EXPECT_TRUE(FileSystem::deleteFile(file)) << "a missing file counts as deleted";

    ASSERT_TRUE(FileSystem::createDirectory(m_root / "x" / "y"));
    EXPECT_TRUE(FileSystem::createDirectory(m_root / "x" / "y")) << "already there";
    {
        LogCapture capture;
        // Deleting a file does not remove a folder, and the folder must still be there afterwards.
        EXPECT_FALSE(FileSystem::deleteFile(m_root / "x"));
        EXPECT_TRUE(FileSystem::isDirectory(m_root / "x"));
        ASSERT_TRUE(FileSystem::writeText(m_root / "blocker", ""));
        // A file already has this name, so unlike an existing folder it counts as a failure.
        EXPECT_FALSE(FileSystem::createDirectory(m_root / "blocker"));
        EXPECT_TRUE(capture.contains((m_root / "blocker").string()));
    }

    ASSERT_TRUE(FileSystem::writeText(m_root / "src.txt", "source"));
    ASSERT_TRUE(FileSystem::writeText(m_root / "x" / "copy.txt", "older"));
    EXPECT_TRUE(FileSystem::copyFile(m_root / "src.txt", m_root / "x" / "copy.txt"));
    EXPECT_EQ(FileSystem::readText(m_root / "x" / "copy.txt"), "source");
    // Neither "new" nor "deep" exists yet, so copying creates the parent folders.
    EXPECT_TRUE(FileSystem::copyFile(m_root / "src.txt", m_root / "new" / "deep" / "copy.txt"));
    EXPECT_EQ(FileSystem::readText(m_root / "new" / "deep" / "copy.txt"), "source");
    {
        LogCapture capture;
        EXPECT_FALSE(FileSystem::copyFile(m_root / "nothing.txt", m_root / "x" / "copy.txt"));
        EXPECT_TRUE(capture.contains((m_root / "nothing.txt").string()));
        // A missing source must not empty or remove a destination that already exists.
        EXPECT_EQ(FileSystem::readText(m_root / "x" / "copy.txt"), "source");
    }

    EXPECT_EQ(FileSystem::listDirectory(m_root),
              (std::vector<std::string>{"blocker", "new", "src.txt", "x"}));
    LogCapture capture;
    // A missing folder lists as empty, so only the log tells it apart from a folder with nothing
    // in it.
    EXPECT_TRUE(FileSystem::listDirectory(m_root / "absent").empty());
    EXPECT_TRUE(capture.contains((m_root / "absent").string()));
}

TEST(FileSystemUrl, FileUrlFormsNameTheSamePath) {
    struct Case {
        const char* url;
        std::optional<fs::path> path;
    };
    // However many slashes follow the scheme, the result is one absolute path. "%20" and "#" are
    // kept as they are, since no percent-decoding or fragment handling takes place. An address
    // that names nothing below the root gives no path, and neither does one without a slash after
    // the colon.
    const Case cases[] = {
        {"file://data/user/a.png", fs::path("/data/user/a.png")},
        {"file:///data/user/a.png", fs::path("/data/user/a.png")},
        {"file:////data/user/a.png", fs::path("/data/user/a.png")},
        {"FILE:///data/user/a.png", fs::path("/data/user/a.png")},
        {"file:/data/user/a.png", fs::path("/data/user/a.png")},
        {"file:///data/my%20file#1.ogg", fs::path("/data/my%20file#1.ogg")},
        {"file://", std::nullopt},
        {"file:///", std::nullopt},
        {"file:data", std::nullopt},
        {"http://127.0.0.1/a", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileSystem::fromFileUrl(c.url), c.path) << c.url;
    }
    EXPECT_TRUE(FileSystem::isFileUrl("File:///x"));
    EXPECT_FALSE(FileSystem::isFileUrl("https://x"));
}

TEST(FileSystemUrl, FileAddressesOfRelativeFoldersNameTheAbsolutePath) {
    // A relative folder written after "file://" would read as a host name ("content/x" as
    // "/content/x"): the address is built from the absolute path instead.
    const fs::path cwd = fs::current_path();
    // The expected paths are absolute but not normalised: "./" and ".." stay in the address and
    // come back unchanged.
    const struct {
        fs::path path;
        fs::path named;
    } cases[] = {
        {"content/package/extraconfig/a.bytes", cwd / "content/package/extraconfig/a.bytes"},
        {"./content/b.png", cwd / "./content/b.png"},
        {"/data/user/a.png", "/data/user/a.png"},
        {"/data/user/../a.png", "/data/user/../a.png"},
    };
    for (const auto& c : cases) {
        const std::string url = FileSystem::toFileUrl(c.path);
        // An absolute path begins with its own slash, so the address has three in a row.
        EXPECT_EQ(url, "file://" + c.named.generic_string()) << c.path;
        EXPECT_EQ(FileSystem::fromFileUrl(url), c.named) << c.path;
    }
}

TEST(FileSystemResolve, OutsideNamesStayInsideTheBase) {
    Log::setConsoleOutput(false);
    const fs::path base = "/data/vermilion";
    struct Accepted {
        std::string name;
        fs::path path;
    };
    // Single dots and doubled slashes drop out of the result. "..hidden" only begins with two dots
    // and is an ordinary name, so a plain prefix check for ".." would wrongly refuse it.
    const Accepted accepted[] = {
        {"a.txt", base / "a.txt"},         {"photo/1_2_3.png", base / "photo/1_2_3.png"},
        {"./res/x.ab", base / "res/x.ab"}, {"res//x.ab", base / "res/x.ab"},
        {"..hidden", base / "..hidden"},
    };
    for (const Accepted& c : accepted) {
        LogCapture capture;
        EXPECT_EQ(FileSystem::resolveInside(base, c.name), c.path) << c.name;
        EXPECT_TRUE(capture.lines().empty()) << c.name;
    }
    // "res/.." does not leave the base but names the base itself, which is refused just like "."
    // and the empty name. An absolute name needs its own refusal, because joining one to a path
    // with "/" replaces the base. The last name is given its length of 10 so that the zero byte
    // does not end it after "a".
    const std::string refused[] = {
        "../secret",
        "res/../../secret",
        "res/..",
        "..",
        "/etc/passwd",
        "",
        ".",
        "./",
        std::string("a\0/../../b", 10),
    };
    for (const std::string& name : refused) {
        LogCapture capture;
        EXPECT_EQ(FileSystem::resolveInside(base, name), std::nullopt) << name;
        EXPECT_TRUE(capture.contains(LogLevel::Warning, "refused name")) << name;
    }
}

}  // namespace
