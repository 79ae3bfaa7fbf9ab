/*
 * Applies one visual change to the parts of a card and supplies the quality colours. The card
 * methods hand eachPart a small function, which runs on the background, frame and item image
 * together with the colour recorded for each. restoreColor and mixColor rely on those recorded
 * colours, so recordColor has to come first unless the fields already hold them.
 */
#include "ui/widgets/card_base.h"

#include <array>
#include <cmath>

#include "engine/game_object.h"

namespace ui {

namespace {

// The engine's approximate colour equality: the squared distance of the four channels.
bool sameColor(engine::Color a, engine::Color b) {
    // The limit is a distance of about 0.00001, so a difference of 1/255 in one channel (about
    // 0.000015 squared) already counts as another colour.
    const engine::Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

struct Part {
    gui::UIWidget* widget;
    engine::Color* recorded;
};

}  // namespace

// A part without a widget is skipped and its recorded colour stays as it is.
template <typename F>
void CardBase::eachPart(F&& fn) {
    const std::array<Part, 3> parts{{{background0 ? background0.get() : nullptr, &bgColor},
                                     {frame ? frame.get() : nullptr, &frameColor},
                                     {ItemImg ? ItemImg.get() : nullptr, &imgColor}}};
    for (const Part& p : parts) {
        if (p.widget) fn(*p.widget, *p.recorded);
    }
}

void CardBase::setActive(bool enabel) {
    eachPart([enabel](gui::UIWidget& w, engine::Color&) { w.gameObject()->setActive(enabel); });
}

void CardBase::recordColor() {
    eachPart([](gui::UIWidget& w, engine::Color& recorded) { recorded = w.color(); });
}

void CardBase::restoreColor() {
    eachPart([](gui::UIWidget& w, engine::Color& recorded) { w.setColor(recorded); });
}

void CardBase::mixColor(engine::Color color) {
    eachPart([color](gui::UIWidget& w, engine::Color& recorded) {
        // Tints only a part still in its recorded colour, so repeated calls do not stack: white
        // mixed with 0.5 grey becomes 0.5, and a second call finds it changed and leaves it.
        if (sameColor(w.color(), recorded)) w.setColor(w.color() * color);
    });
}

void CardBase::setColor(engine::Color color) {
    eachPart([color](gui::UIWidget& w, engine::Color&) { w.setColor(color); });
}

void CardBase::setBrighten(float brighten) {
    eachPart([brighten](gui::UIWidget& w, engine::Color&) { w.setBrighten(brighten); });
}

void CardBase::setSaturation(float saturation) {
    eachPart([saturation](gui::UIWidget& w, engine::Color&) { w.setSaturation(saturation); });
}

void CardBase::describe(engine::Fields& f) {
    f.ref("background0", &CardBase::background0)
        .ref("ItemImg", &CardBase::ItemImg)
        .ref("frame", &CardBase::frame)
        .ref("soul", &CardBase::soul)
        .value("bgColor", &CardBase::bgColor)
        .value("imgColor", &CardBase::imgColor)
        .value("frameColor", &CardBase::frameColor)
        .value("frameSaturation", &CardBase::frameSaturation)
        .value("contentSaturation", &CardBase::contentSaturation);
}

namespace {

constexpr engine::Color rgb255(int r, int g, int b) {
    return {r * GetCardColor::divide255, g * GetCardColor::divide255, b * GetCardColor::divide255,
            1};
}

constexpr std::array<engine::Color, 6> kQualityColors{
    rgb255(233, 208, 191), rgb255(0, 128, 15), rgb255(0, 96, 255),
    rgb255(174, 0, 206),   rgb255(198, 79, 0), engine::Color(1, 0, 0, 1)};

}  // namespace

engine::Color GetCardColor::GetCardColorByType(ColorType type) {
    const int i = static_cast<int>(type);
    // Types 1 to 6 use slots 0 to 5, so 6 is red; 0 or 7 gives mid grey.
    if (i < 1 || i > 6) return {0.5f, 0.5f, 0.5f, 1};
    return kQualityColors[static_cast<size_t>(i - 1)];
}

engine::Color GetCardColor::GetCardColorByIndex(int index) {
    // Falls back to the first quality colour instead of grey: 0 and 7 give the same as 1.
    if (index < 1 || index > 6) return kQualityColors[0];
    return kQualityColors[static_cast<size_t>(index - 1)];
}

}  // namespace ui
