/*
 * Works out the seconds left until a unix time, then either stops the owner's countdown or starts
 * one whose callbacks rewrite the label and report the end.
 */
#include "features/shop/shops/refresh_countdown.h"

#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "gui/label.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::shop {

void startRefreshCountdown(engine::GameObject& owner, engine::Ref<gui::UILabel> label, int64_t unixSeconds,
                           std::function<void()> onZero, bool showZeroWhenPast) {
    // getTimeDeltaSec() is given milliseconds; the 64-bit product keeps present-day times in
    // range.
    const int64_t remaining = core::TimeUtil::getTimeDeltaSec(unixSeconds * 1000);
    auto show = [label](int32_t seconds) {
        if (label)
            label->setText(core::LanguageUtil::Get(
                "Shop_RefreshTime", {core::LanguageUtil::FormatTime(seconds, "{hh}:{mm}:{ss}")}));
    };
    if (remaining <= 0) {
        ui::UILabelCountDown::Stop(owner);
        if (showZeroWhenPast) show(0);
        return;
    }
    auto* countDown = ui::UILabelCountDown::Set(owner, static_cast<int32_t>(remaining));
    // The callbacks are attached after Set() has returned, so the first value is written by hand.
    show(static_cast<int32_t>(remaining));
    countDown->onCountDown = [show](ui::UILabelCountDown& c) { show(c.curSecs()); };
    countDown->onFinish = [onZero = std::move(onZero)](ui::UILabelCountDown&) {
        if (onZero) onZero();
    };
}

}  // namespace features::shop
