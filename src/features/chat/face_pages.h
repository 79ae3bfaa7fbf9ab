// The faces and emoji pages' arithmetic: the sets (three face sets of 8 a page, the emoji of 24
// a page), the number of each item, its grid place, the page dots and the snap of a dragged
// strip. The popup's faces page builds its items from it.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"

namespace features {

struct FaceSetInfo {
    std::string id;  // "qm", "vt", "hh", "emoji"
    int items = 0;
    int perPage = 0;
    int perRow = 0;
    float cellWidth = 0, cellHeight = 0;
    engine::Vec2 firstPage;
    bool emoji = false;
};

struct FacePages {
    static constexpr float kPageDistance = 640;
    static constexpr float kSnapOffset = 100;
    // The set of a tab id; the "qm" set for an unknown one.
    static const FaceSetInfo& set(std::string_view id);
    static int pageCount(const FaceSetInfo& set);
    static int itemsOnPage(const FaceSetInfo& set, int page);
    // Item i (from 0) of page p (from 1) is number i + per-page × (p − 1) + 1.
    static int itemNumber(const FaceSetInfo& set, int i, int page) { return i + set.perPage * (page - 1) + 1; }
    // Relative to its page: columns centred, rows downwards.
    static engine::Vec2 gridPosition(const FaceSetInfo& set, int i);
    static float dotX(int k, int count) { return 50.f * (static_cast<float>(k) - static_cast<float>(count - 1) / 2); }
    // The page the strip settles on after a drag that left it `offset` from the current page.
    static int snapTarget(int current, float offset, int pageCount);
    // The marker a whole-message face sends ("#qm_5#") and the one an emoji inserts ("#12s#";
    // a name that is no number inserts marker 0).
    static std::string faceMarker(const FaceSetInfo& set, int number) { return "#" + set.id + "_" + std::to_string(number) + "#"; }
    static std::string emojiMarker(std::string_view name);
    // Every face may be used (the faces have no locks yet).
    static bool UnlockFaceCheck(std::string_view faceName, bool notice) { return true; }
};

// The older face markup: "#1#" to "#21#" as animated pictures, and the font, colour and blank
// wrappers of that markup.
struct FaceSwitch {
    static constexpr int symbolsCount = 21;
    static constexpr int kSymbolFps = 3;
    // Whether the whole text is one of the markers.
    static bool CheckFace(std::string_view text);
    // Every marker replaced by its picture markup; "" for "".
    static std::string ToFace(std::string_view text);
    static std::string ToSize(std::string_view text, int size);
    static std::string ToColor(std::string_view text, std::string_view color);
    static std::string ToBlank(std::string_view text);
    // The picture markup of marker k (1 to 21).
    static std::string symbol(int k);
};

}  // namespace features
