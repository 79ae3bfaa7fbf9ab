/*
 * Turns six corner distances into a radar-chart mesh. New distances enter through one setter, used
 * by code and by the registered property alike, and mark the widget changed; the fill then
 * rebuilds the corners from whatever distances are stored. Nothing is cached between fills.
 */
#include "ui/widgets/ui_hexagon.h"

#include <cmath>

#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

void UIHexagon::setValue6(const std::vector<float>& values) {
    // The copy below trusts the source length, so this test keeps a longer list from writing past
    // the six-element array.
    if (values.size() != mValue6.size()) return;
    std::copy(values.begin(), values.end(), mValue6.begin());
    markAsChanged();
}

void UIHexagon::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                       std::vector<engine::Color>& cols) {
    constexpr float kStep = 1.04719758f;  // 60 degrees
    std::array<engine::Vec2, 6> c;
    for (size_t k = 0; k < 6; ++k) {
        const float a = kStep * static_cast<float>(k);
        c[k] = {mValue6[k] * -std::sin(a), mValue6[k] * std::cos(a)};
    }
    // The texture's corners, mirrored left to right against the positions.
    const std::array<engine::Vec2, 6> t{engine::Vec2{0.5f, 1}, {1, 1}, {1, 0},
                                        {0.5f, 0}, {0, 0},     {0, 1}};
    const engine::Vec2 centre{0, 0}, middle{0.5f, 0.5f};
    const engine::Color colour = fillColour(*this, FillColour::Own);
    QuadSink sink(verts, uvs, cols);
    for (size_t k = 0; k < 6; k += 2) {
        // The last quad closes the ring: for k = 4 the corners are 4, 5 and 6 % 6 = 0.
        const size_t a = k, b = k + 1, e = (k + 2) % 6;
        sink.addQuad({centre, c[a], c[b], c[e]}, {middle, t[a], t[b], t[e]}, colour);
    }
}

void UIHexagon::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.property<UIHexagon, std::vector<float>>(
        "mValue6",
        [](const UIHexagon& h) { return std::vector<float>(h.mValue6.begin(), h.mValue6.end()); },
        [](UIHexagon& h, std::vector<float> v) { h.setValue6(v); });
}

}  // namespace ui
