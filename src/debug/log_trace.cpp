/*
 * Keeps the latest log lines and draws them as coloured text in a label. A listener registered in
 * start() appends lines to a store that is shared by pointer and guarded by a mutex, so lines may
 * come from other threads. lateUpdate() compares the store's revision with the one last drawn and
 * rebuilds the text through drawPass() when something changed. The press, drag and slide callbacks
 * follow a sequence of directions that flips the process-wide switches, which a services reset
 * puts back. MemLog::compress() stands apart and shortens byte counts.
 */
#include "debug/log_trace.h"

#include <fmt/format.h>

#include "app/player_data.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "gui/label.h"
#include "gui/markup_escape.h"

namespace debug {

bool LogTrace::show_log = false;
bool LogTrace::show_stack = false;
std::atomic<int> LogTrace::max_logs = 100;

void LogTrace::resetSwitches() {
    show_log = false;
    show_stack = false;
    max_logs = 100;
}

void LogTrace::describe(engine::Fields& f) {
    f.ref("triggerCollider", &LogTrace::triggerCollider).ref("mLabel", &LogTrace::mLabel);
}

namespace {

LogTrace::LogType typeOf(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Error: return LogTrace::Error;
    case engine::LogLevel::Warning: return LogTrace::Warning;
    case engine::LogLevel::Info:
    case engine::LogLevel::Debug: break;
    }
    return LogTrace::Log;
}

std::string directionName(ui::UIGesture::Directions d) {
    switch (d) {
    case ui::UIGesture::Directions::Unsure: return "Unsure";
    case ui::UIGesture::Directions::Up: return "Up";
    case ui::UIGesture::Directions::Down: return "Down";
    case ui::UIGesture::Directions::Left: return "Left";
    case ui::UIGesture::Directions::Right: return "Right";
    }
    return "Unsure";
}

// Counts line breaks plus one, so an empty text still takes one line of height and "a\nb" takes
// two.
int lineCount(const std::string& text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

void LogTrace::start() {
    // As many lines as fit the screen, when that is more.
    const int screenHeight = engine::World::current().screenHeight();
    // A font size of 0 would divide by zero, so it gives no fit. With size 20, a height of 2400
    // gives 120 and raises the limit from 100; a height of 1280 gives 64 and changes nothing.
    const int fit = styleD.fontSize > 0 ? screenHeight / styleD.fontSize : 0;
    if (fit > max_logs) max_logs = fit;
    // The listener holds its own share of the store and not `this`, so a line written on another
    // thread while the overlay goes away still has a live store to land in.
    mListener = engine::Log::addListener([lines = mLines](const engine::LogLine& line) {
        lines->add(line.text, line.stackTrace, typeOf(line.level));
    });
    engine::Ref<LogTrace> self(this);
    if (triggerCollider) {
        if (ui::UIGesture* gesture = ui::UIGesture::Get(*triggerCollider)) {
            mGesture = engine::Ref<ui::UIGesture>(gesture);
            gesture->onPress_ = [self](engine::GameObject& go, bool pressed) {
                if (self) self->onPress(go, pressed);
            };
            gesture->onDrag_ = [self](engine::GameObject& go, engine::Vec2 delta) {
                if (self) self->onDrag(go, delta);
            };
            gesture->onSlide = [self](engine::GameObject& go, ui::UIGesture::Directions d, engine::Vec2 speed) {
                if (self) self->onSlide(go, d, speed);
            };
        }
    }
}

void LogTrace::onDestroy() {
    if (mListener >= 0) engine::Log::removeListener(mListener);
    mListener = -1;
}

void LogTrace::onLog(const std::string& condition, const std::string& stackTrace, LogType type) {
    mLines->add(condition, stackTrace, type);
}

void LogTrace::Lines::add(const std::string& condition, const std::string& stackTrace, LogType type) {
    std::lock_guard lock(mutex);
    mConditions.push_back(condition);
    mStacktraces.push_back(stackTrace);
    mLogTypes.push_back(type);
    ++revision;
    // A loop, because the limit can drop between lines: with 120 lines kept and the limit reset to
    // 100, the next line makes 121 and the oldest 21 go.
    while (static_cast<int>(mConditions.size()) > max_logs) {
        mConditions.erase(mConditions.begin());
        mStacktraces.erase(mStacktraces.begin());
        mLogTypes.erase(mLogTypes.begin());
    }
}

bool LogTrace::shown() {
    return show_log && app::PlayerData::Instance().isDebugOpen;
}

const LogStyle& LogTrace::styleOf(LogType type) const {
    if (type == Error || type == Exception) return styleE;
    if (type == Warning) return styleW;
    return styleD;
}

// Takes the store's mutex itself, so the caller must not hold it. The returned style pointers
// point into this object and are valid no longer than it is.
std::vector<LogTrace::DrawnLine> LogTrace::drawPass(float /*screenWidth*/) {
    std::vector<DrawnLine> drawn;
    if (!shown()) return drawn;
    Lines& lines = *mLines;
    std::lock_guard lock(lines.mutex);
    mHeight = 0;
    for (std::size_t i = 0; i < lines.mConditions.size(); ++i) {
        const LogStyle& style = styleOf(lines.mLogTypes[i]);
        const float textHeight = static_cast<float>(lineCount(lines.mConditions[i]) * style.fontSize);
        drawn.push_back({lines.mConditions[i], &style, mHeight, textHeight});
        mHeight += textHeight;
        if (show_stack) {
            const float stackHeight = static_cast<float>(lineCount(lines.mStacktraces[i]) * style.fontSize);
            drawn.push_back({lines.mStacktraces[i], &style, mHeight, stackHeight});
            mHeight += stackHeight;
        }
    }
    return drawn;
}

void LogTrace::lateUpdate() {
    if (!mLabel) return;
    const bool visible = shown();
    if (mLabel->gameObject()->activeSelf() != visible) mLabel->gameObject()->setActive(visible);
    if (!visible) {
        // No real revision has this value, so the text is rebuilt when the overlay is shown again.
        mDrawnRevision = UINT64_MAX;
        return;
    }
    uint64_t revision = 0;
    {
        // The lock ends with this block because drawPass() below locks the same non-recursive
        // mutex.
        std::lock_guard lock(mLines->mutex);
        revision = mLines->revision;
    }
    if (revision == mDrawnRevision && show_stack == mDrawnStack) return;
    // The revision was read before the drawing, so a line that arrives in between causes one more
    // redraw next frame and is not missed.
    mDrawnRevision = revision;
    mDrawnStack = show_stack;
    std::string text;
    for (const DrawnLine& line : drawPass(static_cast<float>(engine::World::current().screenWidth()))) {
        if (!text.empty()) text += '\n';
        text += "[" + line.style->color + "]" + gui::escapeMarkup(line.text) + "[-]";
    }
    mLabel->setText(text);
}

void LogTrace::onPress(engine::GameObject&, bool pressed) {
    if (pressed) mLastDirection = ui::UIGesture::Directions::Unsure;
}

void LogTrace::onDrag(engine::GameObject&, engine::Vec2) {
    advanceGesture(mGesture ? mGesture->direction() : ui::UIGesture::Directions::Unsure);
}

// The expected order is Right, Left, Down. A wrong turn stores Up, which like Down is final until
// the next press: Right then Down ends as Up, and the slide then switches nothing.
void LogTrace::advanceGesture(ui::UIGesture::Directions current) {
    using D = ui::UIGesture::Directions;
    if (current == D::Unsure || current == mLastDirection) return;
    if (mLastDirection == D::Up || mLastDirection == D::Down) return;  // failed or complete
    const D expected = mLastDirection == D::Unsure ? D::Right : mLastDirection == D::Right ? D::Left : D::Down;
    mLastDirection = current == expected ? current : D::Up;
}

void LogTrace::onSlide(engine::GameObject&, ui::UIGesture::Directions direction, engine::Vec2) {
    engine::Log::info("on slide..... " + directionName(mLastDirection) + "  " + directionName(direction));
    using D = ui::UIGesture::Directions;
    if (direction != D::Down || mLastDirection != D::Down) return;
    show_log = !show_log;
    if (!show_log) return;
    // Every second switching-on also flips the stack traces. From the start values, slides give:
    // lines on, off, lines and stacks on, off.
    if (mFlag) {
        show_stack = !show_stack;
        mFlag = false;
    } else {
        mFlag = true;
    }
}

std::vector<std::string> LogTrace::conditions() const {
    std::lock_guard lock(mLines->mutex);
    return mLines->mConditions;
}

std::vector<LogTrace::LogType> LogTrace::logTypes() const {
    std::lock_guard lock(mLines->mutex);
    return mLines->mLogTypes;
}

std::string MemLog::compress(uint32_t bytes) {
    const float n = static_cast<float>(bytes);
    // The cut is at 1000, not 1024, so 1000 to 1023 bytes read as 0.98K to 1.00K and a plain count
    // has at most three digits.
    if (bytes < 1000) return std::to_string(bytes);
    if (bytes < 10240) return fmt::format("{:.2f}K", n / 1024.0f);
    if (bytes < 1048576) return fmt::format("{:.1f}K", n / 1024.0f);
    if (bytes < 10485760) return fmt::format("{:.2f}M", n / 1048576.0f);
    return fmt::format("{:.1f}M", n / 1048576.0f);
}

}  // namespace debug

// Back to the start values with the rest of the engine layer.
namespace {
[[maybe_unused]] const bool kFiledLogSwitches =
    engine::services().onReset("debug::LogTrace switches", [] { debug::LogTrace::resetSwitches(); });
}  // namespace
