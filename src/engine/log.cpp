/*
 * Sends each log line to spdlog's standard error sink and to the registered listeners, all through
 * one process-wide LogState. A line first passes the minimum level; the console switch then
 * affects only standard error, not the listeners. LogCapture is itself a listener that stores
 * lines under its own mutex until its destructor unregisters it.
 */
#include "engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

namespace engine {

namespace {

// The mutex guards listeners and nextId. The two settings are atomic, so write can read them
// without locking.
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::atomic<int> minimum{static_cast<int>(LogLevel::Debug)};
    std::atomic<bool> console{true};
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("vermilion", sink);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // spdlog loggers start at info, which would swallow debug lines; opened fully, so that
        // minimum alone decides.
        logger->set_level(spdlog::level::trace);
    }
};

LogState& state() {
    // Built on first use, so logging works even from another file's static initialiser.
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    write(level, text, {});
}

void Log::write(LogLevel level, std::string_view text, std::string_view stackTrace) {
    LogState& s = state();
    // Compares enum order: with Warning (2) as the minimum, Info (1) is dropped and Error (3)
    // passes.
    if (static_cast<int>(level) < s.minimum.load()) return;
    // The text goes in as an argument, so braces in it are not read as format fields.
    if (s.console.load()) s.logger->log(toSpd(level), "{}", text);

    // Copy the listeners so a listener may add or remove listeners, or log, safely.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        listeners.reserve(s.listeners.size());
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    LogLine line{level, std::string(text), std::string(stackTrace)};
    // Runs without the lock, since the mutex is not recursive and a listener may call addListener.
    // A listener removed meanwhile can still receive this line.
    for (auto& l : listeners) l(line);
}

int Log::addListener(Listener listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer listener.
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

void Log::setMinimumLevel(LogLevel level) { state().minimum = static_cast<int>(level); }

void Log::setConsoleOutput(bool enabled) { state().console = enabled; }

LogCapture::LogCapture() {
    // The listener holds this object's address, which is why LogCapture cannot be copied.
    m_listener = Log::addListener([this](const LogLine& line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::removeListener(m_listener); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

// Takes no lock here because count takes it; locking twice would deadlock.
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

void LogCapture::clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

std::string LogCapture::text() const {
    std::lock_guard lock(m_mutex);
    std::string out;
    for (auto& l : m_lines) {
        // Gives, for example, "[warning] low memory"; stack traces are left out.
        out += fmt::format("[{}] {}\n", toString(l.level), l.text);
    }
    return out;
}

}  // namespace engine
