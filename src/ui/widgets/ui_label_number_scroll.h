// A number that counts up linearly from a start value to an end value over a given time after
// a delay, in scaled frame time, shown as "x" followed by the number in the label on its object.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "gui/label.h"

namespace ui {

class UILabelNumberScroll : public engine::Behaviour {
public:
    // Named as its users name it (misspelling included).
    using UINumberScrollnDeletage = std::function<void(UILabelNumberScroll&)>;

    UINumberScrollnDeletage onCountUp;
    UINumberScrollnDeletage onFinish;

    static UILabelNumberScroll* Get(engine::GameObject& go);
    // Counts from startN to endN over totalT seconds after delayT seconds, from startN again
    // even when the component counted before.
    static UILabelNumberScroll* Set(engine::GameObject& go, int32_t startN, int32_t endN,
                                    float totalT, float delayT);
    static void Stop(engine::GameObject& go);
    static void Restart(engine::GameObject& go);

    UILabelNumberScroll* begin();
    void stop() { mRunning = false; }
    void restart() { mRunning = true; }

    int32_t curNumber() const { return mCurrentNumber; }
    bool isRunning() const { return mCurrentNumber < mEndNumber && mDeltaTime > 0 && mRunning; }
    void setRunning(bool running) { mRunning = running; }

    void start() override;
    void update() override;

private:
    void write(int32_t number);

    int32_t mStartNumber = 0;
    int32_t mEndNumber = 0;
    int32_t mCurrentNumber = 0;
    int32_t mDistance = 0;
    float mtotalTime = 0;
    float mdelayTime = 0;
    double mCurrentTime = 0;
    double mDeltaTime = 0;
    bool mRunning = true;
    engine::Ref<gui::UILabel> mLabel;
};

}  // namespace ui
