#include "ui/widgets/ui_switcher.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/tweens.h"

namespace ui {

namespace {

template <typename T>
void stopTween(engine::GameObject& go) {
    if (auto* t = go.getComponent<T>()) t->setEnabled(false);
}

}  // namespace

void UISwitcher::setValue(bool on) {
    mValue = on;
    for (auto [label, shown] : {std::pair{labelOn, on}, std::pair{labelOff, !on}}) {
        if (!label) continue;
        stopTween<gui::TweenAlpha>(*label->gameObject());
        label->setAlpha(shown ? 1.0f : 0.0f);
        label->gameObject()->setActive(shown);
    }
    if (switcher) {
        stopTween<gui::TweenPosition>(*switcher);
        switcher->transform().setLocalPosition(on ? switcherPositionOn : switcherPositionOff);
    }
}

void UISwitcher::fade(gui::UILabel& label, bool shownAfter, double delay, double time) {
    gui::TweenAlpha* t =
        gui::TweenAlpha::Begin(*label.gameObject(), time, shownAfter ? 1.0f : 0.0f, delay);
    engine::Ref<engine::GameObject> go(label.gameObject());
    auto settle = [go, shownAfter] {
        if (go) go->setActive(shownAfter);
    };
    if (!t || !t->enabled()) {
        settle();
        return;
    }
    t->onFinished.clear();
    t->onFinished.addOneShot(settle);
}

void UISwitcher::doSwitch() {
    // 1.
    mValue = !mValue;
    const double half = duration / 2.0;
    if (labelOn) labelOn->gameObject()->setActive(true);
    if (labelOff) labelOff->gameObject()->setActive(true);
    // 2. and 3. The outgoing label first, the incoming one after it.
    if (labelOn) fade(*labelOn, mValue, mValue ? half : 0, half);
    if (labelOff) fade(*labelOff, !mValue, mValue ? 0 : half, half);
    // 4.
    if (switcher) {
        gui::TweenPosition::Begin(*switcher, duration,
                                  mValue ? switcherPositionOn : switcherPositionOff);
    }
}

void UISwitcher::onClick() {
    doSwitch();
    if (onSwitch) onSwitch(*this);
}

void UISwitcher::describe(engine::Fields& f) {
    f.ref("switcher", &UISwitcher::switcher)
        .value("switcherPositionOn", &UISwitcher::switcherPositionOn)
        .value("switcherPositionOff", &UISwitcher::switcherPositionOff)
        .ref("labelOn", &UISwitcher::labelOn)
        .ref("labelOff", &UISwitcher::labelOff)
        .value("duration", &UISwitcher::duration)
        .value("mValue", &UISwitcher::mValue);
}

}  // namespace ui
