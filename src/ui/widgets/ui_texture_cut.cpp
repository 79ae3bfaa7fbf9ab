#include "ui/widgets/ui_texture_cut.h"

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

void UITextureCut::describe(engine::Fields& f) {
    UITexture::describe(f);
    f.value("cutDirection", &UITextureCut::mCutDirection)
        .value("cutTopLeft", &UITextureCut::mCutTopLeft)
        .value("cutTopRight", &UITextureCut::mCutTopRight)
        .value("cutBottomLeft", &UITextureCut::mCutBottomLeft)
        .value("cutBottomRight", &UITextureCut::mCutBottomRight);
}

}  // namespace ui
