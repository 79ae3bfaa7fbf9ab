// The boss award tip: a boss's name, a description and up to six award icons (items or
// heroes from the guild boss award table) placed just above or just below a touched point,
// once the labels and the background have their size (the second update after setData).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"

namespace features::campaign {

// One award icon: the item or hero it shows with its count.
class BossTipsItem : public core::MonoBase {
public:
    int32_t itemId = 0;
    int32_t itemType = 0;  // 1 item, 2 hero
    int32_t count = 0;
    void ShowItemById(int32_t id, int32_t type, int32_t num);
};

class BossTips : public core::MonoBase {
public:
    static constexpr float mOffset = 20;
    static constexpr int kSlots = 6;

    // The six slot positions, -225 to 225 by 90.
    static std::array<float, kSlots> slotX();
    // The tip's local y for a touch at p (parent space), the background height h, the UI's
    // fixed height c and the touch's y in pixels of a screen of the given height: below the
    // touch when the tip would reach over the top, else above it. A height below 1 counts as 1.
    static float placeY(float py, float h, int c, float touchY, int screenHeight);

    void setData(const std::vector<int32_t>& ids, const std::string& bossName,
                 const std::string& describe, engine::Vec2 touchPos);
    void HideTips(float duration);
    void clearData();
    // Cancels a show still waiting for its layout.
    void OnClose() { mIsShow = -1; }
    void update() override;

    int32_t showState() const { return mIsShow; }
    const std::vector<engine::Ref<BossTipsItem>>& items() const { return bossitems; }
    float alpha() const { return mAlpha; }

private:
    engine::GameObject* part(const char* name);
    int32_t mIsShow = -1;
    engine::Vec2 mTouchPos{};
    std::vector<engine::Ref<BossTipsItem>> bossitems;
    float mAlpha = 0;
    float mFadeFrom = 0, mFadeTo = 0;
    double mFadeTime = 0, mFadeElapsed = 0;
};

}  // namespace features::campaign
