// A sprite that ripples: `UIWave` cuts an atlas sprite into vertical strips and lifts every
// strip edge by an offset that travels from the left edge to the right edge, one strip per
// sample; `UIWaveController` feeds it a looping sequence of half-sine bumps.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "gui/atlas.h"
#include "gui/widget.h"

namespace ui {

class UIWave : public gui::UIWidget {
public:
    // A ring of fixed length: entry 0 is the newest value, the last entry the oldest, which
    // drops out at the next add.
    template <typename T>
    class _FlushData {
    public:
        explicit _FlushData(int length) : mDatas(static_cast<size_t>(std::max(length, 0))) {}
        int length() const { return static_cast<int>(mDatas.size()); }
        void add(T value) {
            if (mDatas.empty()) return;
            mCurZero = mCurZero == 0 ? length() - 1 : mCurZero - 1;
            mDatas[static_cast<size_t>(mCurZero)] = std::move(value);
        }
        const T& operator[](int i) const {
            if (i < 0 || i >= length()) throw std::out_of_range("index out of range");
            return mDatas[static_cast<size_t>((i + mCurZero) % length())];
        }

    private:
        std::vector<T> mDatas;
        int32_t mCurZero = 0;
    };

    const std::shared_ptr<gui::UIAtlas>& atlas() const { return mAtlas; }
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas);
    const std::string& spriteName() const { return mSpriteName; }
    void setSpriteName(std::string name);
    int32_t splits() const { return mSplits; }
    // 0 or less is ignored; otherwise a flat ring of splits + 1 entries starts.
    void setSplits(int32_t splits);
    float duration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }
    // The offset sampled next, in local units upwards.
    float currentOffset = 0;
    const std::optional<_FlushData<float>>& offsets() const { return mOffsets; }

    std::shared_ptr<engine::Material> material() const override;
    // The sprite's size, odd sizes kept; then the widget base's step.
    void makePixelPerfect() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

protected:
    void onStart() override;
    // At most one sample per frame, the time left over carried.
    void onUpdate() override;

private:
    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::string mSpriteName;
    int32_t mSplits = 20;
    float mDuration = 1;
    float mTimerFlush = 0;
    std::optional<_FlushData<float>> mOffsets;
};

class UIWaveController : public engine::Behaviour {
public:
    struct WaveData {
        float amplitude = 0;
        float duration = 0.1f;
    };

    // The bumps in playing order.
    std::vector<WaveData> waves;

    // Back to the first bump; false (and idle) without bumps.
    bool begin();
    float timer() const { return mTimer; }

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<UIWave> mWave;
    float mTimer = std::numeric_limits<float>::quiet_NaN();
    int32_t mCurIndex = 0;
};

}  // namespace ui
