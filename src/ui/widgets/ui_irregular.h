// Eight per-corner offsets of an irregular quad, for whoever reads them; the widget draws
// nothing of its own.
#pragma once

#include <cstdint>

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/widget.h"

namespace ui {

// Holds two sets of four integer corner offsets, readable and writable one by one or as a vector
// per set. Writes through the setters end in a change mark, whichever way they come in. The single
// setters share one private helper, while the vector setters round first and mark once.
class UIIrregular : public gui::UIWidget {
public:
    // (top-left, top-right, bottom-left, bottom-right); writes store the nearest integers
    // (ties to even) and mark the widget changed.
    engine::Vec4 IrregularRegionOffsetV() const;
    void setIrregularRegionOffsetV(engine::Vec4 offsets);
    engine::Vec4 IrregularRegionOffseth() const;
    void setIrregularRegionOffseth(engine::Vec4 offsets);

    int32_t TopLeftOffsetV() const { return mTopLeftOffsetV; }
    // Takes the integer as it is, with no rounding or range check; setting four corners this way
    // marks the widget changed four times, against once through the vector setter.
    void setTopLeftOffsetV(int32_t v) { store(mTopLeftOffsetV, v); }
    int32_t TopRightOffsetV() const { return mTopRightOffsetV; }
    void setTopRightOffsetV(int32_t v) { store(mTopRightOffsetV, v); }
    int32_t BottomLeftOffsetV() const { return mBottomLeftOffsetV; }
    void setBottomLeftOffsetV(int32_t v) { store(mBottomLeftOffsetV, v); }
    int32_t BottomRightOffsetV() const { return mBottomRightOffsetV; }
    void setBottomRightOffsetV(int32_t v) { store(mBottomRightOffsetV, v); }
    int32_t TopLeftOffsetH() const { return mTopLeftOffsetH; }
    void setTopLeftOffsetH(int32_t v) { store(mTopLeftOffsetH, v); }
    int32_t TopRightOffsetH() const { return mTopRightOffsetH; }
    void setTopRightOffsetH(int32_t v) { store(mTopRightOffsetH, v); }
    int32_t BottomLeftOffsetH() const { return mBottomLeftOffsetH; }
    void setBottomLeftOffsetH(int32_t v) { store(mBottomLeftOffsetH, v); }
    int32_t BottomRightOffsetH() const { return mBottomRightOffsetH; }
    void setBottomRightOffsetH(int32_t v) { store(mBottomRightOffsetH, v); }

    static void describe(engine::Fields& f);

private:
    // Marks the widget changed even when the new value equals the old one.
    void store(int32_t& field, int32_t v) {
        field = v;
        markAsChanged();
    }

    // All offsets start at zero, until a setter or the registered fields change them.
    int32_t mTopLeftOffsetV = 0;
    int32_t mTopRightOffsetV = 0;
    int32_t mBottomLeftOffsetV = 0;
    int32_t mBottomRightOffsetV = 0;
    int32_t mTopLeftOffsetH = 0;
    int32_t mTopRightOffsetH = 0;
    int32_t mBottomLeftOffsetH = 0;
    int32_t mBottomRightOffsetH = 0;
};

}  // namespace ui
