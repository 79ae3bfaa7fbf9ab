// A texture drawn nine-sliced: fixed borders given in texture pixels (each drawn with as many
// local units as it has pixels) and a stretched middle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/fields.h"
#include "gui/texture_widget.h"

namespace ui {

class UITextureSliced : public gui::UITexture {
public:
    // Each write stores the value and marks the widget for a refill; 0 means no border.
    int32_t top() const { return mTop; }
    void setTop(int32_t v);
    int32_t bottom() const { return mBottom; }
    void setBottom(int32_t v);
    int32_t left() const { return mLeft; }
    void setLeft(int32_t v);
    int32_t right() const { return mRight; }
    void setRight(int32_t v);

    // Up to nine quads: corners and edges only where their borders are 1 or more, the centre
    // always, in the order top row, middle row, bottom row, each left to right.
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    int32_t mTop = 0;
    int32_t mBottom = 0;
    int32_t mLeft = 0;
    int32_t mRight = 0;
};

}  // namespace ui
