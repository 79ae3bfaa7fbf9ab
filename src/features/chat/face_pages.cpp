#include "features/chat/face_pages.h"

#include <algorithm>
#include <array>

#include "engine/decimal.h"
#include "features/chat/chat_common.h"

namespace features {

const FaceSetInfo& FacePages::set(std::string_view id) {
    static const std::array<FaceSetInfo, 4> sets = {{
        {"qm", ChatCommon::qm_face_num, 8, 4, 160, 200, {0, 140}, false},
        {"vt", ChatCommon::vt_face_num, 8, 4, 160, 200, {0, 140}, false},
        {"hh", ChatCommon::hh_face_num, 8, 4, 160, 200, {0, 140}, false},
        {"emoji", 45, 24, 6, 106, 100, {0, 160}, true},
    }};
    for (const FaceSetInfo& s : sets)
        if (s.id == id) return s;
    return sets[0];
}

int FacePages::pageCount(const FaceSetInfo& s) { return (s.items + s.perPage - 1) / s.perPage; }

int FacePages::itemsOnPage(const FaceSetInfo& s, int page) {
    if (page < 1 || page > pageCount(s)) return 0;
    return std::min(s.perPage, s.items - s.perPage * (page - 1));
}

engine::Vec2 FacePages::gridPosition(const FaceSetInfo& s, int i) {
    const int column = i % s.perRow;
    const int row = i / s.perRow;
    return {s.cellWidth * (static_cast<float>(column) - static_cast<float>(s.perRow - 1) / 2),
            -s.cellHeight * static_cast<float>(row)};
}

int FacePages::snapTarget(int current, float offset, int pages) {
    const int whole = static_cast<int>(offset);
    if (whole > kSnapOffset) return std::max(1, current - 1);
    if (whole < -kSnapOffset) return std::min(pages, current + 1);
    return current;
}

std::string FacePages::emojiMarker(std::string_view name) {
    return "#" + std::to_string(engine::parseDecimal<int>(name).value_or(0)) + "s#";
}

}  // namespace features
