/*
 * Computes grid offsets from an item's index, where remainder and quotient by the line length give
 * the place in the line and the line itself, and evenly spaced values around a centre.
 */
#include "ui/framework/dialogs/position_calc.h"

#include <algorithm>

namespace ui {

std::vector<engine::Vec3> PositionCalc::calcMutiLinePos(int countPerLine, int countTotal,
                                                        engine::Vec2 size) {
    return calcMutiLinePosByIndex(countPerLine, 0, countTotal, size);
}

std::vector<engine::Vec3> PositionCalc::calcMutiLinePosByIndex(int countPerLine, int start,
                                                               int count, engine::Vec2 size) {
    std::vector<engine::Vec3> out;
    if (count <= 0) return out;
    countPerLine = std::max(1, countPerLine);  // callers ensure it; a zero would divide by zero
    const float half = static_cast<float>(countPerLine - 1) / 2.0f;
    // With 3 per line and size (100, 50), item 4 lands in column 1 of row 1, at (0, -50). A partly
    // filled last row is not centred again: a lone item there sits at x -100.
    for (int i = start; i < start + count; ++i) {
        out.push_back({size.x * (static_cast<float>(i % countPerLine) - half),
                       -size.y * static_cast<float>(i / countPerLine), 0});
    }
    return out;
}

std::vector<engine::Vec3> PositionCalc::calcMutiColumnPos(int countPerColumn, int countTotal,
                                                          engine::Vec2 size) {
    std::vector<engine::Vec3> out;
    countPerColumn = std::max(1, countPerColumn);
    for (int i = 0; i < countTotal; ++i) {
        out.push_back({size.x * static_cast<float>(i / countPerColumn),
                       -size.y * static_cast<float>(i % countPerColumn), 0});
    }
    return out;
}

std::vector<float> PositionCalc::calcPositions(float center, int num, float interval) {
    std::vector<float> out;
    // Four values around 0 with interval 10 have a half of 1.5 and come out as -15, -5, 5 and 15.
    const float half = static_cast<float>(num - 1) / 2.0f;
    for (int i = 0; i < num; ++i) out.push_back(center + (static_cast<float>(i) - half) * interval);
    return out;
}

}  // namespace ui
