// The progress bar of every screen that shows a share of a whole (experience, VIP, hit points,
// fragments): sets a fill at once, animates it across any number of whole wraps (one per level
// gained) with a callback at each wrap and at the end, and pulses a preview of a coming gain.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/fields.h"
#include "engine/object.h"
#include "gui/widget.h"
#include "script/tweener_base.h"

namespace ui {

class ExperienceBar : public script::TweenerBase {
public:
    enum class Mode : int32_t { Dimensions = 0, Scale = 1 };
    enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };
    using ExperienceBarDelegate = std::function<void(ExperienceBar&)>;

    Mode mode = Mode::Scale;
    Direction direction = Direction::Horizontal;
    engine::Ref<gui::UIWidget> bar;
    // Follows the fill's size and shows only above 30 % of the range.
    engine::Ref<gui::UIWidget> fullBar;
    engine::Ref<gui::UIWidget> prospectiveBar;
    float valueMin = 0;
    float valueMax = 1;
    // Seconds per full bar of travel when no duration is given.
    float periodCircle = 0.8f;

    ExperienceBarDelegate onUpdate;
    ExperienceBarDelegate onAnimFinish;

    ExperienceBar();

    // Stops an animation and sets the fill to val / total of the range; a total of 0 is full.
    void setValue(int32_t val, int32_t total) { setValue(double(val), double(total)); }
    void setValue(int64_t val, int64_t total) { setValue(double(val), double(total)); }
    void setValue(float val, float total) { setValue(double(val), double(total)); }

    // Animates to val / total after `circles` whole wraps, 0.8 s per bar of travel.
    void scrollTo(int64_t val, int64_t total, int circles, float delay) {
        scroll_to(double(val), double(total), circles, delay, 0);
    }
    void scrollTo(float val, float total, int circles, float delay) {
        scroll_to(val, total, circles, delay, 0);
    }
    void scrollTo2(int64_t val, int64_t total, int circles, float duration, float delay) {
        scroll_to(double(val), double(total), circles, delay, duration);
    }
    void scrollTo2(float val, float total, int circles, float duration, float delay) {
        scroll_to(val, total, circles, delay, duration);
    }

    // The preview beside the fill (Dimensions mode with a preview widget): its length is
    // val / total of the range, or the rest of the bar when `full`; it pulses over `duration`.
    void setProspective(int32_t val, int32_t total, bool full, float duration = 1) {
        prospective(val, total, full, duration);
    }
    void setProspective(int64_t val, int64_t total, bool full, float duration = 1) {
        prospective(double(val), double(total), full, duration);
    }
    void setProspective(float val, float total, bool full, float duration = 1) {
        prospective(val, total, full, duration);
    }
    void closeProspective();

    bool running() const { return enabled(); }
    float currentRatio() const { return mCurrentRatio; }

    static void describe(engine::Fields& f);

protected:
    void onProgress(float progress) override;

private:
    void setValue(double val, double total);
    void scroll_to(double val, double total, int circles, float delay, float duration);
    void prospective(double val, double total, bool full, float duration);
    void setBar(float v);
    // The bar's present fill along its axis (scale or size), in the bar's units.
    float barFill() const;

    float mStartBarValue = 0;
    float mTargetBarValue = 0;
    float mLastBarValue = 0;
    double mVal = 0;
    double mTotal = 0;
    float mCurrentBarValur = 0;  // the name other code uses
    float mCurrentRatio = 0;
};

}  // namespace ui
