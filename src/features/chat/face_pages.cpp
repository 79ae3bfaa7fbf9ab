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

// ---- the older face markup ----

std::string FaceSwitch::symbol(int k) {
    return "<img src='faces/face" + std::to_string(k) + "_' fps=" + std::to_string(kSymbolFps) + " id='anim'>";
}

bool FaceSwitch::CheckFace(std::string_view text) {
    if (text.size() < 3 || text.front() != '#' || text.back() != '#') return false;
    const std::string_view digits = text.substr(1, text.size() - 2);
    if (digits.empty() || digits.front() == '0') return false;
    const auto k = engine::parseDecimal<int>(digits);
    return k && *k >= 1 && *k <= symbolsCount;
}

std::string FaceSwitch::ToFace(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '#') {
            const size_t close = text.find('#', i + 1);
            if (close != std::string_view::npos && CheckFace(text.substr(i, close - i + 1))) {
                out += symbol(*engine::parseDecimal<int>(text.substr(i + 1, close - i - 1)));
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string FaceSwitch::ToSize(std::string_view text, int size) {
    return "<font size=" + std::to_string(size) + ">" + std::string(text) + "</font>";
}

std::string FaceSwitch::ToColor(std::string_view text, std::string_view color) {
    return "<font color=" + std::string(color) + ">" + std::string(text) + "</font>";
}

std::string FaceSwitch::ToBlank(std::string_view text) {
    std::string out;
    for (char c : text) out += c == ' ' ? std::string("&nbsp;") : std::string(1, c);
    return out;
}

}  // namespace features
