// The engine clock: frame deltas scaled and unscaled, totals since start, real time, the time
// scale and the frame counter. Only the world's step moves it, so tests drive it exactly.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Waits compare clock totals with this slack, so that a wait of 0.3 s is over after three
    // frames of 0.1 s although the sums are not exact in binary.
    static constexpr double kEpsilon = 1e-6;

    // Frame delta times the time scale (0 while paused); inside the fixed steps, the fixed step.
    double deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    double unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    // Scaled seconds since the clock started; stands still at time scale 0 and while paused.
    double time() const { return m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    // Seconds of wall time: advances by every frame's unscaled delta and by advanceRealTime.
    double realtimeSinceStartup() const { return m_realtime; }
    // Scaled time spent in fixed steps.
    double fixedTime() const { return m_fixedTime; }

    double timeScale() const { return m_timeScale; }
    // Negative scales are a programmer error and are clamped to 0.
    void setTimeScale(double scale);

    // A pause holds the scaled clock still from the next frame on, whatever the time scale: the
    // game may change the scale meanwhile (the new one applies once the pause ends), and the
    // unscaled and real clocks and the frame count go on. An input script uses it to hold the
    // game at a moment of its own.
    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }

    // Frames begun so far: 0 before the first step, 1 during and after the first one.
    int64_t frameCount() const { return m_frameCount; }

    double fixedDeltaTime() const { return m_fixedDeltaTime; }
    // Non-positive values are ignored with an error line.
    void setFixedDeltaTime(double seconds);

    // Frames per second the executable paces itself at (30 unless set).
    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps);
    // 1 / targetFrameRate, the delta `World::runFrames(n)` uses.
    double targetFrameInterval() const { return 1.0 / m_targetFrameRate; }

    bool inFixedStep() const { return m_inFixedStep; }

    // Moves the real-time clock alone, as when the device spends time outside the frame loop.
    void advanceRealTime(double seconds);

    // Driven by the world. beginFrame counts the frame and adds its delta to every total.
    void beginFrame(double unscaledDelta);
    // How many fixed steps fit the scaled time accumulated so far; consumes them.
    int takeFixedSteps();
    void setInFixedStep(bool inStep);

private:
    double m_deltaTime = 0;
    double m_unscaledDeltaTime = 0;
    double m_time = 0;
    double m_unscaledTime = 0;
    double m_realtime = 0;
    double m_fixedTime = 0;
    double m_fixedAccumulator = 0;
    double m_timeScale = 1;
    double m_fixedDeltaTime = 0.02;
    int64_t m_frameCount = 0;
    int m_targetFrameRate = 30;
    bool m_inFixedStep = false;
    bool m_paused = false;
};

}  // namespace engine
