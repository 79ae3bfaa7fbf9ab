// The on-screen copy of the diagnostic log for testers: the latest lines with their stack
// traces and levels, drawn as a full-screen text overlay while it is switched on (by the
// gesture right, left, down and a downward slide on its trigger area, or by the console's
// `log` commands) and while the server has debugging switched on for the player. The lines
// are the log's own, redacted where they were written. `MemLog` formats byte counts.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "ui/widgets/ui_gesture.h"

namespace gui {
class UILabel;
}

namespace debug {

// A text style of the overlay: its size and colour (as label markup, "rrggbb").
struct LogStyle {
    int fontSize = 20;
    std::string color = "ffffff";
};

class LogTrace : public engine::Behaviour {
public:
    // The component's named-message handlers stay visible beside this class's own press and
    // drag callbacks.
    using engine::Component::onDrag;
    using engine::Component::onPress;
    // Process-wide: they outlive the overlay object.
    static bool show_log;
    static bool show_stack;
    static std::atomic<int> max_logs;  // read on the writing thread of a line
    // Back to the start values (the services reset).
    static void resetSwitches();

    // The log's levels in the order the overlay keeps them.
    enum LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

    // One line of the last drawing pass.
    struct DrawnLine {
        std::string text;
        const LogStyle* style = nullptr;
        float y = 0;
        float height = 0;
    };

    LogStyle styleD{20, "d8d8d8"};
    LogStyle styleW{20, "ffd040"};
    LogStyle styleE{20, "ff5050"};
    engine::Ref<engine::GameObject> triggerCollider;
    engine::Ref<gui::UILabel> mLabel;  // where the pass's lines are drawn

    static void describe(engine::Fields& f);

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    void onLog(const std::string& condition, const std::string& stackTrace, LogType type);
    void onPress(engine::GameObject& go, bool pressed);
    void onDrag(engine::GameObject& go, engine::Vec2 delta);
    // One step of the switching gesture, given the recogniser's current direction.
    void advanceGesture(ui::UIGesture::Directions current);
    void onSlide(engine::GameObject& go, ui::UIGesture::Directions direction, engine::Vec2 speed);

    // The drawing pass for a screen of the given size; nothing while the overlay is hidden.
    std::vector<DrawnLine> drawPass(float screenWidth);
    // Whether the overlay is drawn now: switched on, and debugging allowed for the player.
    static bool shown();

    std::vector<std::string> conditions() const;
    std::vector<LogType> logTypes() const;
    ui::UIGesture::Directions lastDirection() const { return mLastDirection; }
    float height() const { return mHeight; }

private:
    const LogStyle& styleOf(LogType type) const;

    // The kept lines, shared with the log's listener: lines may be written on other threads
    // (the connection's completion), so the three lists change together under one lock.
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> mConditions;
        std::vector<std::string> mStacktraces;
        std::vector<LogType> mLogTypes;
        uint64_t revision = 0;  // grows with every line kept
        void add(const std::string& condition, const std::string& stackTrace, LogType type);
    };
    std::shared_ptr<Lines> mLines = std::make_shared<Lines>();
    engine::Ref<ui::UIGesture> mGesture;
    bool mFlag = false;
    engine::Vec2 mScrollPosition;
    float mHeight = 0;
    ui::UIGesture::Directions mLastDirection = ui::UIGesture::Directions::Unsure;
    int mListener = -1;
    // What the label shows now: the lines' revision and the stack switch it was drawn with.
    uint64_t mDrawnRevision = UINT64_MAX;
    bool mDrawnStack = false;
};

// Memory readings for logs: the logging calls record nothing; `compress` shortens a count.
class MemLog {
public:
    static void d() {}
    static void d(const std::string&) {}
    static void w() {}
    static void w(const std::string&) {}
    static void e() {}
    static void e(const std::string&) {}
    static void l(int, const std::string&) {}
    // 999 as is; 0.98K up to 10239 bytes; 10.0K up to 1 MiB; then 1.00M and 10.0M.
    static std::string compress(uint32_t bytes);
};

}  // namespace debug
