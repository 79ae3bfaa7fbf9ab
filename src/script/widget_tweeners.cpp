/*
 * Tweens a panel's base clip region and supplies the rounding that the size tweens share; To and
 * By get their start from begin, set the end, and onProgress blends the two.
 */
#include "script/widget_tweeners.h"

#include <cmath>

namespace script {

int32_t roundToEvenInt32(double v) {
    if (std::isnan(v)) return 0;
    double r = std::round(v);
    // std::round sends halves away from zero, so an exact half is redone at half scale: 2.5 gives
    // 2 * round(1.25) = 2, and 3.5 gives 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(r);
}

TweenerPanelClip* TweenerPanelClip::begin(engine::GameObject& go, float duration) {
    TweenerPanelClip* t = Begin<TweenerPanelClip>(go, duration);
    if (!t) return nullptr;
    t->panel = engine::Ref<gui::UIPanel>(go.getComponent<gui::UIPanel>());
    if (!t->panel) {
        engine::destroy(t);
        return nullptr;
    }
    t->from = t->panel->baseClipRegion();
    return t;
}

TweenerPanelClip* TweenerPanelClip::To(engine::GameObject& go, float duration,
                                       engine::Vec4 target) {
    TweenerPanelClip* t = begin(go, duration);
    if (!t) return nullptr;
    t->to = target;
    // Must follow the assignment of the end, which an instant run applies at once.
    t->endAtOnceIfInstant(duration);
    return t;
}

TweenerPanelClip* TweenerPanelClip::By(engine::GameObject& go, float duration, engine::Vec4 by) {
    TweenerPanelClip* t = begin(go, duration);
    if (!t) return nullptr;
    t->to = t->from + by;
    t->endAtOnceIfInstant(duration);
    return t;
}

void TweenerPanelClip::onProgress(float v) {
    if (gui::UIPanel* p = panel.get()) p->setBaseClipRegion(from + (to - from) * v);
}

}  // namespace script
