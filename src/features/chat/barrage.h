// The barrage: short lines flying right to left across a band, each at a random height where
// it overlaps no line still entering. Lines wait in a queue and leave one per interval while
// fewer than the most allowed are entering; an empty queue asks its callback for more. The
// random numbers come from the caller's generator and a line's size from its measure, so a
// screen (or a test) decides both.
#pragma once

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace features::chat {

class Barrage {
public:
    struct BarrageData {
        std::string Content;
        double Duration = 10;
        engine::Color color = engine::Color::white();
        int Size = 24;
    };
    struct Line {
        BarrageData data;
        float y = 0, width = 0, halfHeight = 0;
        double enterTime = 0, restTime = 0, age = 0;
        bool entering = true;
        float mTop() const { return y + halfHeight; }
        float mBottom() const { return y - halfHeight; }
    };
    using OnPrintFinish = std::function<void(Barrage&)>;
    using Measure = std::function<engine::Vec2(const BarrageData&)>;
    static constexpr float kNoHeight = -10086;
    static constexpr float mStartPos = 320;
    static constexpr int mRandomMax = 10;

    Barrage(std::mt19937& random, Measure measure) : m_random(random), m_measure(std::move(measure)) {}
    void init(float limitTop, float limitBottom, double speed, int barrageMax);
    void SetData(std::vector<BarrageData> lines, double speed, OnPrintFinish callback);
    void JumpQueue(std::vector<BarrageData> lines, double speed, OnPrintFinish callback);
    void Clear();
    void Update(double delta);

    // The entering phase and the rest of a flight of a line `width` wide.
    static std::pair<double, double> timing(float width, double duration);
    // A free height for a line of half height `h`, or kNoHeight once the attempts run out (an
    // empty band fails the attempt: the line waits).
    float findHeight(float h);

    const std::deque<BarrageData>& queue() const { return mPrints; }
    const std::vector<Line>& lines() const { return m_lines; }
    int entering() const;

private:
    bool release(const BarrageData& data);

    std::mt19937& m_random;
    Measure m_measure;
    std::deque<BarrageData> mPrints;
    std::vector<Line> m_lines;
    OnPrintFinish mCallback;
    double mSpeed = 2;
    double mTime = 2;
    float mLimitTop = 320, mLimitBottom = 280;
    int mBarrageMax = 20;
    int mCurrentRandom = 0;
};

}  // namespace features::chat
