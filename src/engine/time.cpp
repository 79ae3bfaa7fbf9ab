/*
 * Advances the engine clock frame by frame and cuts its scaled time into fixed steps. beginFrame
 * adds a frame's delta to the totals and to an accumulator, which takeFixedSteps then drains.
 */
#include "engine/time.h"

#include "engine/log.h"

namespace engine {

void Time::setTimeScale(double scale) {
    // The negated comparison also catches NaN, for which `scale < 0` would be false.
    if (!(scale >= 0)) {
        Log::errorf("Time: time scale {} is not allowed; using 0", scale);
        scale = 0;
    }
    m_timeScale = scale;
}

void Time::setFixedDeltaTime(double seconds) {
    if (!(seconds > 0)) {
        Log::errorf("Time: fixed step {} is not positive; keeping {}", seconds, m_fixedDeltaTime);
        return;
    }
    m_fixedDeltaTime = seconds;
}

void Time::setTargetFrameRate(int fps) {
    if (fps <= 0) {
        Log::errorf("Time: target frame rate {} is not positive; keeping {}", fps,
                    m_targetFrameRate);
        return;
    }
    m_targetFrameRate = fps;
}

void Time::advanceRealTime(double seconds) {
    if (seconds > 0) m_realtime += seconds;
}

void Time::beginFrame(double unscaledDelta) {
    if (!(unscaledDelta >= 0)) unscaledDelta = 0;
    ++m_frameCount;
    m_unscaledDeltaTime = unscaledDelta;
    m_deltaTime = m_paused ? 0 : unscaledDelta * m_timeScale;
    m_time += m_deltaTime;
    m_unscaledTime += unscaledDelta;
    m_realtime += unscaledDelta;
    m_fixedAccumulator += m_deltaTime;
}

int Time::takeFixedSteps() {
    int steps = 0;
    // With a step of 0.02, an accumulated 0.05 gives 2 steps and leaves 0.01 for later frames;
    // kEpsilon admits a step that rounding left just short.
    while (m_fixedAccumulator + kEpsilon >= m_fixedDeltaTime) {
        m_fixedAccumulator -= m_fixedDeltaTime;
        m_fixedTime += m_fixedDeltaTime;
        ++steps;
    }
    // That slack can leave a tiny negative rest.
    if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;
    return steps;
}

void Time::setInFixedStep(bool inStep) {
    m_inFixedStep = inStep;
}

}  // namespace engine
