// A six-axis radar chart: a hexagon around the widget's origin whose corners lie at six
// independent distances (axes counter-clockwise from straight up), drawn with the whole main
// texture of its material, mirrored left to right, in the widget's own colour.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/fields.h"
#include "gui/widget.h"

namespace ui {

class UIHexagon : public gui::UIWidget {
public:
    // A list of exactly six distances replaces the chart and marks it changed; any other
    // length is ignored.
    void setValue6(const std::vector<float>& values);
    const std::array<float, 6>& value6() const { return mValue6; }

    // Stored in the field `rect` (the template's field key); writing does not mark the widget
    // changed.
    std::shared_ptr<engine::Material> material() const override { return rect; }
    void setMaterial(std::shared_ptr<engine::Material> material) override {
        rect = std::move(material);
    }
    // The six triangles centre, c(k), c(k + 1) as three quads.
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<engine::Material> rect;
    std::array<float, 6> mValue6{20, 20, 20, 20, 20, 20};
};

}  // namespace ui
