// A countdown on the device's real-time clock (unaffected by the game's time scale), in whole
// seconds or in milliseconds, that writes the remaining time into the label on its object and
// calls back on every change and at the end. Screens that count to a server moment compute
// the remaining total themselves and hand it over.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "gui/label.h"

namespace ui {

class UILabelCountDown : public engine::Behaviour {
public:
    // Named as its users name it (misspelling included).
    using UILabelCountDownDeletage = std::function<void(UILabelCountDown&)>;

    UILabelCountDownDeletage onCountDown;
    UILabelCountDownDeletage onFinish;
    // The time pattern of LanguageUtil::FormatTime; empty leaves the label alone.
    std::string formatTpl;

    // The object's countdown, added when missing.
    static UILabelCountDown* Get(engine::GameObject& go);
    // Seconds form: counts `totalTime` seconds from now.
    static UILabelCountDown* Set(engine::GameObject& go, int32_t totalTime);
    static UILabelCountDown* Set(engine::GameObject& go, int32_t totalTime, std::string format);
    // Milliseconds form: `total` is always milliseconds; `milli` changes nothing.
    static UILabelCountDown* Set(engine::GameObject& go, int64_t total, std::string format,
                                 bool milli);
    static void Stop(engine::GameObject& go);
    static void Restart(engine::GameObject& go);

    // Shows the time and calls back on the next frame; the target time stays.
    UILabelCountDown* begin();
    UILabelCountDown* begainMilli();  // the name other code uses
    void stop() { mRunning = false; }
    void restart() { mRunning = true; }

    int32_t curSecs() const { return mCurSecs < 0 ? 0 : mCurSecs; }
    int64_t curMilliSecs() const { return mCurMilliSecs < 0 ? 0 : mCurMilliSecs; }
    int32_t totalTime() const { return mTotalTime; }
    int64_t totalMilliTime() const { return mTolalMilliTime; }
    bool isRunning() const { return mTotalTime >= 1 && mCurSecs >= 0 && mRunning; }
    void setRunning(bool running) { mRunning = running; }

    void start() override;
    void update() override;

private:
    double realNow() const;
    int64_t realNowMilli() const;
    void write(int64_t value, bool milli);

    int32_t mTotalTime = 0;
    double mTargetTime = 0;
    int32_t mCurSecs = 0;
    // Milliseconds are kept in 64 bits so that a device up for weeks does not overflow.
    int64_t mTolalMilliTime = 0;  // the name other code uses
    int64_t mTargetMilliTime = 0;
    int64_t mCurMilliSecs = 0;
    bool mRunning = true;
    engine::Ref<gui::UILabel> mLabel;
};

}  // namespace ui
