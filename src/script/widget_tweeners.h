// The game's tweens of UI toolkit parts: the height or width of the widget on an object and the
// base clip region of its panel. Creators return null (and leave no tween behind after the
// frame) when the object has no widget or panel.
#pragma once

#include "engine/math.h"
#include "gui/panel.h"
#include "gui/widget.h"
#include "script/tweener_base.h"

namespace script {

// Height when Width is false, width when true. Sizes round half to even.
template <typename Self, bool Width>
class TweenerWidgetSize : public TweenerBase {
public:
    int32_t from = 0, to = 0;
    engine::Ref<gui::UIWidget> widget;

    static Self* To(engine::GameObject& go, float duration, int32_t to);
    static Self* By(engine::GameObject& go, float duration, int32_t by);

protected:
    void onProgress(float v) override;

private:
    static Self* begin(engine::GameObject& go, float duration);
};

class TweenerWightHeight final : public TweenerWidgetSize<TweenerWightHeight, false> {};
class TweenerWightWidth final : public TweenerWidgetSize<TweenerWightWidth, true> {};

class TweenerPanelClip final : public TweenerBase {
public:
    engine::Vec4 from, to;
    engine::Ref<gui::UIPanel> panel;

    static TweenerPanelClip* To(engine::GameObject& go, float duration, engine::Vec4 to);
    static TweenerPanelClip* By(engine::GameObject& go, float duration, engine::Vec4 by);

protected:
    void onProgress(float v) override;

private:
    static TweenerPanelClip* begin(engine::GameObject& go, float duration);
};

// Nearest integer, an exact half going to the even neighbour; saturates at the 32-bit range.
int32_t roundToEvenInt32(double v);

// ---- templates ----

template <typename Self, bool Width>
Self* TweenerWidgetSize<Self, Width>::begin(engine::GameObject& go, float duration) {
    Self* t = Begin<Self>(go, duration);
    if (!t) return nullptr;
    t->widget = engine::Ref<gui::UIWidget>(go.getComponent<gui::UIWidget>());
    if (!t->widget) {
        engine::destroy(t);
        return nullptr;
    }
    t->from = Width ? t->widget->width() : t->widget->height();
    return t;
}

template <typename Self, bool Width>
Self* TweenerWidgetSize<Self, Width>::To(engine::GameObject& go, float duration, int32_t target) {
    Self* t = begin(go, duration);
    if (!t) return nullptr;
    t->to = target;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, bool Width>
Self* TweenerWidgetSize<Self, Width>::By(engine::GameObject& go, float duration, int32_t by) {
    Self* t = begin(go, duration);
    if (!t) return nullptr;
    t->to = t->from + by;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, bool Width>
void TweenerWidgetSize<Self, Width>::onProgress(float v) {
    gui::UIWidget* w = widget.get();
    if (!w) return;
    const float value = static_cast<float>(to - from) * v + static_cast<float>(from);
    const int32_t size = roundToEvenInt32(value);
    if (Width) {
        w->setWidth(size);
    } else {
        w->setHeight(size);
    }
}

}  // namespace script
