#include "ui/widgets/ui_texture_cut.h"

#include <array>

#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

void UITextureCut::setCutDirection(eCutDirection direction) {
    mCutDirection = direction;
    markAsChanged();
}

void UITextureCut::setCutTopLeft(int32_t cut) {
    mCutTopLeft = cut;
    markAsChanged();
}

void UITextureCut::setCutTopRight(int32_t cut) {
    mCutTopRight = cut;
    markAsChanged();
}

void UITextureCut::setCutBottomLeft(int32_t cut) {
    mCutBottomLeft = cut;
    markAsChanged();
}

void UITextureCut::setCutBottomRight(int32_t cut) {
    mCutBottomRight = cut;
    markAsChanged();
}

void UITextureCut::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                          std::vector<engine::Color>& cols) {
    const engine::Vec4 d = drawingDimensions();
    if (d.z == d.x || d.w == d.y) return;
    const engine::Rect u = uvRect();
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vec2, 4> p{engine::Vec2{d.x, d.y}, {d.x, d.w}, {d.z, d.w}, {d.z, d.y}};
    std::array<engine::Vec2, 4> t{engine::Vec2{u.xMin(), u.yMin()}, {u.xMin(), u.yMax()},
                                  {u.xMax(), u.yMax()}, {u.xMax(), u.yMin()}};
    const float cuts[4] = {static_cast<float>(mCutBottomLeft), static_cast<float>(mCutTopLeft),
                           static_cast<float>(mCutTopRight), static_cast<float>(mCutBottomRight)};
    if (mCutDirection == eCutDirection::Horizontal) {
        const float du = u.width / (d.z - d.x);
        const float sign[4] = {1, 1, -1, -1};  // the left corners move right, the right ones left
        for (int i = 0; i < 4; ++i) {
            p[i].x += sign[i] * cuts[i];
            t[i].x += sign[i] * cuts[i] * du;
        }
    } else {
        const float dv = u.height / (d.w - d.y);
        const float sign[4] = {1, -1, -1, 1};  // the bottom corners move up, the top ones down
        for (int i = 0; i < 4; ++i) {
            p[i].y += sign[i] * cuts[i];
            t[i].y += sign[i] * cuts[i] * dv;
        }
    }
    QuadSink(verts, uvs, cols)
        .addQuad(p, t,
                 fillColour(*this, FillColour::FinalAlphaPremultipliedWhenSource,
                            premultipliedAlpha()));
}

void UITextureCut::describe(engine::Fields& f) {
    UITexture::describe(f);
    f.value("cutDirection", &UITextureCut::mCutDirection)
        .value("cutTopLeft", &UITextureCut::mCutTopLeft)
        .value("cutTopRight", &UITextureCut::mCutTopRight)
        .value("cutBottomLeft", &UITextureCut::mCutBottomLeft)
        .value("cutBottomRight", &UITextureCut::mCutBottomRight);
}

}  // namespace ui
