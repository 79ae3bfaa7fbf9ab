/*
 * Checks that log lines reach captures and listeners with their level, text and stack trace. Log
 * is used through static calls, so listeners and the minimum level outlive a test unless it undoes
 * them. Each test turns console output off first.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureSeesLevelsAndTextWhileItLives) {
    Log::setConsoleOutput(false);
    {
        LogCapture capture;
        Log::info("first line");
        Log::warningf("value {} out of range", 42);
        EXPECT_TRUE(capture.contains("first line"));
        EXPECT_TRUE(capture.contains(LogLevel::Warning, "value 42 out of range"));
        EXPECT_FALSE(capture.contains(LogLevel::Error, "value 42"));
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    LogCapture later;
    EXPECT_FALSE(later.contains("first line"));
}

TEST(Log, ListenersReceiveLevelTextAndStackTrace) {
    Log::setConsoleOutput(false);
    std::vector<engine::LogLine> seen;
    // The listener captures a local vector by reference, so it must be removed before the test
    // returns.
    int id = Log::addListener([&](const engine::LogLine& line) { seen.push_back(line); });
    Log::warning("plain");
    Log::write(LogLevel::Error, "with trace", "Popup.update\nUIRoot/Popup");
    Log::removeListener(id);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].level, LogLevel::Warning);
    EXPECT_EQ(seen[0].text, "plain");
    EXPECT_EQ(seen[0].stackTrace, "");
    EXPECT_EQ(seen[1].level, LogLevel::Error);
    EXPECT_EQ(seen[1].text, "with trace");
    EXPECT_EQ(seen[1].stackTrace, "Popup.update\nUIRoot/Popup");
}

TEST(Log, ListenerMayRemoveItselfWhileCalled) {
    Log::setConsoleOutput(false);
    int calls = 0;
    // Declared ahead of the lambda, which reads it by reference after addListener has stored the
    // id.
    int id = 0;
    id = Log::addListener([&](const engine::LogLine&) {
        ++calls;
        Log::removeListener(id);
    });
    Log::info("one");
    Log::info("two");
    EXPECT_EQ(calls, 1);
}

TEST(Log, MinimumLevelDropsLowerLines) {
    Log::setConsoleOutput(false);
    LogCapture capture;
    Log::setMinimumLevel(LogLevel::Warning);
    Log::info("quiet");
    Log::error("loud");
    // The level is shared state: left at Warning, it would swallow info lines in later tests.
    Log::setMinimumLevel(LogLevel::Debug);
    EXPECT_FALSE(capture.contains("quiet"));
    EXPECT_TRUE(capture.contains("loud"));
}
