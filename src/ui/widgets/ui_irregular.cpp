/*
 * Converts between the eight integer offsets and the two four-part vectors, and registers each
 * offset under its own key. Both vector setters round all four parts before marking the widget
 * changed, so one call gives one change mark.
 */
#include "ui/widgets/ui_irregular.h"

#include "ui/widgets/rounding.h"

namespace ui {

engine::Vec4 UIIrregular::IrregularRegionOffsetV() const {
    return {static_cast<float>(mTopLeftOffsetV), static_cast<float>(mTopRightOffsetV),
            static_cast<float>(mBottomLeftOffsetV), static_cast<float>(mBottomRightOffsetV)};
}

void UIIrregular::setIrregularRegionOffsetV(engine::Vec4 o) {
    // Ties go to the even neighbour: 2.5 is stored as 2 and 3.5 as 4, so reading the vector back
    // can differ from what was written.
    mTopLeftOffsetV = roundHalfEven(o.x);
    mTopRightOffsetV = roundHalfEven(o.y);
    mBottomLeftOffsetV = roundHalfEven(o.z);
    mBottomRightOffsetV = roundHalfEven(o.w);
    markAsChanged();
}

engine::Vec4 UIIrregular::IrregularRegionOffseth() const {
    return {static_cast<float>(mTopLeftOffsetH), static_cast<float>(mTopRightOffsetH),
            static_cast<float>(mBottomLeftOffsetH), static_cast<float>(mBottomRightOffsetH)};
}

void UIIrregular::setIrregularRegionOffseth(engine::Vec4 o) {
    mTopLeftOffsetH = roundHalfEven(o.x);
    mTopRightOffsetH = roundHalfEven(o.y);
    mBottomLeftOffsetH = roundHalfEven(o.z);
    mBottomRightOffsetH = roundHalfEven(o.w);
    markAsChanged();
}

void UIIrregular::describe(engine::Fields& f) {
    UIWidget::describe(f);
    // Keys are bound straight to the members, without the setters and their change mark.
    f.value("mTopLeftOffsetV", &UIIrregular::mTopLeftOffsetV)
        .value("mTopRightOffsetV", &UIIrregular::mTopRightOffsetV)
        .value("mBottomLeftOffsetV", &UIIrregular::mBottomLeftOffsetV)
        .value("mBottomRightOffsetV", &UIIrregular::mBottomRightOffsetV)
        .value("mTopLeftOffsetH", &UIIrregular::mTopLeftOffsetH)
        .value("mTopRightOffsetH", &UIIrregular::mTopRightOffsetH)
        .value("mBottomLeftOffsetH", &UIIrregular::mBottomLeftOffsetH)
        .value("mBottomRightOffsetH", &UIIrregular::mBottomRightOffsetH);
}

}  // namespace ui
