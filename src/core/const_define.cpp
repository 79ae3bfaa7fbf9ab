/*
 * Turns small integer codes into display data: a quality level into a tint, text tag or texture
 * path, an orientation id into an icon name. It also shortens large numbers. Codes outside the
 * known range get a default instead of failing.
 */
#include "core/const_define.h"

#include "core/language_util.h"

#include <fmt/format.h>

#include <algorithm>

namespace core {

engine::Color ConstDefine::GetColor(int colorType) {
    switch (colorType) {
        case COLOR_GREEN:
            return _COLOR_GREEN;
        case COLOR_BLUE:
            return _COLOR_BLUE;
        case COLOR_PURPLE:
            return _COLOR_PURPLE;
        case COLOR_ORANGE:
            return _COLOR_ORANGE;
        case COLOR_RED:
            return _COLOR_RED;
        default:
            return engine::Color::white();
    }
}

std::string_view ConstDefine::GetColorString(int color) {
    switch (color) {
        case COLOR_GREEN:
            return TXT_COLOR_GREEN;
        case COLOR_BLUE:
            return TXT_COLOR_BLUE;
        case COLOR_PURPLE:
            return TXT_COLOR_PURPLE;
        case COLOR_ORANGE:
            return TXT_COLOR_ORANGE;
        case COLOR_RED:
            return TXT_COLOR_RED;
        default:
            // Level 1 lands here too, so it is grey as text although GetColor gives it white.
            return TXT_COLOR_GREY;
    }
}

// Level 2 with "abc" gives "[00ff00]abc[-]"; the end tag keeps the colour from running into text
// that follows.
std::string ConstDefine::GetColoredString(std::string_view name, int color) {
    std::string out(GetColorString(color));
    out += name;
    out += TXT_COLOR_END;
    return out;
}

engine::Color ConstDefine::GetColorByRGBValue(int r, int g, int b, int a) {
    return {r * divide255, g * divide255, b * divide255, a * divide255};
}

std::string_view ConstDefine::GetSmallCardBg(int color) {
    // The clamp keeps the index inside the array and off its empty slot 0: level 0 reads entry 1,
    // level 9 entry 6.
    return s_card_bgs[static_cast<size_t>(std::clamp(color, 1, 6))];
}

std::string_view ConstDefine::GetCardFrameSmall(int color) {
    return s_card_frames[static_cast<size_t>(std::clamp(color, 1, 6))];
}

std::string_view ConstDefine::GetOrientationSpriteName(int orientationId) {
    switch (orientationId) {
        case 1:
            return SPRITE_FA_ATTACK;
        case 2:
            return SPRITE_DEFENCE;
        case 3:
            return SPRITE_FA_DEFENCE;
        case 4:
            return SPRITE_ASSIST;
        case 5:
            return SPRITE_FA_ASSIST;
        default:
            return SPRITE_ATTACK;
    }
}

std::string ConstDefine::GetNumString(int64_t num) {
    // Negative numbers also leave here as plain digits.
    if (num < 10000) return std::to_string(num);
    // Integer division cuts rather than rounds, so 12399 becomes 12300 and never shows more than
    // is there.
    int64_t a = num / 100 * 100;
    auto f = static_cast<float>(static_cast<double>(a) * 0.0001);
    // Drops trailing zeros: 12345 is cut to 12300 and shows 1.23, 12000 shows 1.2 and 20000 shows
    // 2.
    int decimals = (a / 100) % 10 != 0 ? 2 : ((a / 1000) % 10 != 0 ? 1 : 0);
    return fmt::format("{:.{}f}", f, decimals) + LanguageUtil::Get("Common_Ten_Thousand");
}

}  // namespace core
