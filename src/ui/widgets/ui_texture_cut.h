// The texture widget with four cut corners: each corner moves inward by its cut, along x or
// along y, so the picture is cropped along the cut rather than squeezed.
#pragma once

#include "engine/fields.h"
#include "gui/texture_widget.h"

#include <cstdint>
#include <vector>

namespace ui {

class UITextureCut : public gui::UITexture {
public:
    enum class eCutDirection : int32_t { Horizontal = 0, Vertical = 1 };

    // Each write stores the value and marks the widget for a refill.
    eCutDirection cutDirection() const { return mCutDirection; }
    void setCutDirection(eCutDirection direction);
    int32_t cutTopLeft() const { return mCutTopLeft; }
    void setCutTopLeft(int32_t cut);
    int32_t cutTopRight() const { return mCutTopRight; }
    void setCutTopRight(int32_t cut);
    int32_t cutBottomLeft() const { return mCutBottomLeft; }
    void setCutBottomLeft(int32_t cut);
    int32_t cutBottomRight() const { return mCutBottomRight; }
    void setCutBottomRight(int32_t cut);

    // One quad whose corners are pushed in by their cuts with matching texture coordinates,
    // so the picture is cropped, not squeezed. A widget without area draws nothing.
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    eCutDirection mCutDirection = eCutDirection::Horizontal;
    int32_t mCutTopLeft = 0;
    int32_t mCutTopRight = 0;
    int32_t mCutBottomLeft = 0;
    int32_t mCutBottomRight = 0;
};

}  // namespace ui
