// Positions of items laid out in centred rows, in columns, or on a centred line.
#pragma once

#include "engine/math.h"

#include <vector>

namespace ui {

class PositionCalc {
public:
    // Rows of `countPerLine` centred on x 0, going down by size.y.
    static std::vector<engine::Vec3> calcMutiLinePos(int countPerLine, int countTotal,
                                                     engine::Vec2 size);
    // The positions of items start .. start + count - 1 of the same rows.
    static std::vector<engine::Vec3> calcMutiLinePosByIndex(int countPerLine, int start, int count,
                                                            engine::Vec2 size);
    // Columns of `countPerColumn` going down from y 0, going right by size.x.
    static std::vector<engine::Vec3> calcMutiColumnPos(int countPerColumn, int countTotal,
                                                       engine::Vec2 size);
    // `num` values spaced by `interval` centred on `center`; none for num <= 0.
    static std::vector<float> calcPositions(float center, int num, float interval);
};

}  // namespace ui
