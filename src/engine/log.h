// The one logging facade of the client: levelled lines over spdlog, with listeners that see
// every line (the debug overlay, test capture) and a capturing sink for tests.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
    // Where the line came from, as far as the writer knows it, innermost first, one frame a
    // line; empty when none was given. For an exception caught around a call into game code
    // it names the callback, the component type and the object's path.
    std::string stackTrace = {};
};

class Log {
public:
    using Listener = std::function<void(const LogLine&)>;

    static void write(LogLevel level, std::string_view text);
    // The same line with its stack trace for the listeners (standard error shows the text only).
    static void write(LogLevel level, std::string_view text, std::string_view stackTrace);

    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template <typename... Args>
    static void debugf(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void infof(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void warningf(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void errorf(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Listeners receive every line at or above the minimum level, on the writing thread.
    // The returned id removes the listener again.
    static int addListener(Listener listener);
    static void removeListener(int id);

    // Lines below this level are dropped (default Debug: everything is written).
    static void setMinimumLevel(LogLevel level);
    // Whether lines also go to standard error (the executable: yes; tests may silence it).
    static void setConsoleOutput(bool enabled);
};

// Captures every line written while it lives; tests assert on what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // True when some captured line contains the text (at the level, when one is given).
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    int count(std::string_view text) const;
    void clear();
    // All captured lines, one a line, for failure messages.
    std::string text() const;

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
    int m_listener;
};

}  // namespace engine
