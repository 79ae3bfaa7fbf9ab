/*
 * Runs the queue and the flight times of the lines without drawing anything. Each update ages the
 * lines and drops finished ones, then either asks the callback for more or, once per interval,
 * tries to release the front of the queue. A released line gets a height and its two phase times;
 * only lines in the first phase block heights and count toward the limit.
 */
#include "features/chat/barrage.h"

#include <algorithm>

namespace features::chat {

void Barrage::init(float limitTop, float limitBottom, double speed, int barrageMax) {
    mLimitTop = limitTop;
    mLimitBottom = limitBottom;
    mSpeed = speed;
    mTime = speed;  // the first line leaves on the first frame
    mBarrageMax = barrageMax;
}

void Barrage::SetData(std::vector<BarrageData> lines, double speed, OnPrintFinish callback) {
    for (auto& line : lines) mPrints.push_back(std::move(line));
    mSpeed = speed;
    mCallback = std::move(callback);
}

// The new lines go ahead of the waiting ones in their own order: a and b put before c leave as a,
// b, c. Speed and callback are replaced for the whole queue.
void Barrage::JumpQueue(std::vector<BarrageData> lines, double speed, OnPrintFinish callback) {
    mPrints.insert(mPrints.begin(), lines.begin(), lines.end());
    mSpeed = speed;
    mCallback = std::move(callback);
}

void Barrage::Clear() {
    mPrints.clear();
    mCallback = nullptr;
    // Lines on screen finish their flight, but their heights are free at once.
    for (Line& line : m_lines) line.entering = false;
}

int Barrage::entering() const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [](const Line& l) { return l.entering; }));
}

std::pair<double, double> Barrage::timing(float width, double duration) {
    const double enter = static_cast<double>(width) / (static_cast<double>(width) + 2 * mStartPos) * duration;
    return {enter, duration - enter};
}

float Barrage::findHeight(float h) {
    const float low = mLimitBottom + h;
    const float high = mLimitTop - h;
    while (mCurrentRandom < mRandomMax) {
        ++mCurrentRandom;
        if (low > high) continue;  // no room in the band for this line
        const float y = std::uniform_real_distribution<float>(low, high)(m_random);
        const bool overlaps = std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& line) {
            if (!line.entering) return false;
            auto inside = [&](float edge) { return edge > line.mBottom() && edge < line.mTop(); };
            return inside(y + h) || inside(y - h);
        });
        if (!overlaps) {
            mCurrentRandom = 0;
            return y;
        }
    }
    mCurrentRandom = 0;
    return kNoHeight;
}

bool Barrage::release(const BarrageData& data) {
    const engine::Vec2 size = m_measure ? m_measure(data) : engine::Vec2{0, 0};
    const float h = size.y / 2;
    const float y = findHeight(h);
    if (y == kNoHeight) return false;
    Line line;
    line.data = data;
    line.y = y;
    line.width = size.x;
    line.halfHeight = h;
    std::tie(line.enterTime, line.restTime) = timing(size.x, data.Duration);
    m_lines.push_back(std::move(line));
    return true;
}

void Barrage::Update(double delta) {
    for (Line& line : m_lines) {
        line.age += delta;
        if (line.entering && line.age >= line.enterTime) line.entering = false;
    }
    std::erase_if(m_lines, [](const Line& l) { return l.age >= l.enterTime + l.restTime; });
    if (mPrints.empty()) {
        if (mCallback) {
            mCallback(*this);
            // A callback that refilled the queue is kept for the next time it runs empty; one that
            // added nothing is dropped, so it is not called every frame.
            if (mPrints.empty()) mCallback = nullptr;
        }
        return;
    }
    mTime += delta;
    if (mTime < mSpeed) return;
    // The timer restarts even if nothing is released, so a line that found no height stays at the
    // front and tries again one interval later.
    mTime = 0;
    if (entering() < mBarrageMax && release(mPrints.front())) mPrints.pop_front();
}

}  // namespace features::chat
