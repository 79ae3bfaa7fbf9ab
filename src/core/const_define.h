// Quality levels 1 (white) to 6 (red) with their rich-text colour tags, tints and small-card
// textures, the rank-row tints, the hero-orientation icons and the compact ten-thousands
// number text.
#pragma once

#include "engine/math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

namespace detail {
// A tint from 0 to 255 components, alpha 1.
constexpr engine::Color rgb255(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}
}  // namespace detail

struct ConstDefine {
    static constexpr int COLOR_WHITE = 1;
    static constexpr int COLOR_GREEN = 2;
    static constexpr int COLOR_BLUE = 3;
    static constexpr int COLOR_PURPLE = 4;
    static constexpr int COLOR_ORANGE = 5;
    static constexpr int COLOR_RED = 6;

    static constexpr std::string_view TXT_COLOR_GREY = "[646464]";
    static constexpr std::string_view TXT_COLOR_GREEN = "[00ff00]";
    static constexpr std::string_view TXT_COLOR_BLUE = "[00b4ff]";
    static constexpr std::string_view TXT_COLOR_PURPLE = "[c800ff]";
    static constexpr std::string_view TXT_COLOR_ORANGE = "[ff5000]";
    static constexpr std::string_view TXT_COLOR_RED = "[ff0000]";
    static constexpr std::string_view TXT_COLOR_END = "[-]";

    static constexpr float divide255 = 1.0f / 255.0f;

    static constexpr engine::Color _COLOR_GREY = detail::rgb255(121, 121, 121);
    static constexpr engine::Color _COLOR_GREEN = detail::rgb255(0, 128, 15);
    static constexpr engine::Color _COLOR_BLUE = detail::rgb255(0, 96, 255);
    static constexpr engine::Color _COLOR_PURPLE = detail::rgb255(174, 0, 206);
    static constexpr engine::Color _COLOR_ORANGE = detail::rgb255(198, 79, 0);
    static constexpr engine::Color _COLOR_RED = detail::rgb255(255, 0, 0);
    static constexpr engine::Color _COLOR_TOP_1 = detail::rgb255(249, 214, 136);
    static constexpr engine::Color _COLOR_TOP_2 = detail::rgb255(203, 214, 217);
    static constexpr engine::Color _COLOR_TOP_3 = detail::rgb255(230, 194, 161);
    static constexpr engine::Color _COLOR_SELF = detail::rgb255(168, 221, 158);
    static constexpr engine::Color _COLOR_COMMON = detail::rgb255(252, 228, 210);
    static constexpr engine::Color _COLOR_CD = detail::rgb255(0, 128, 15);

    // Per quality level 1 to 6; index 0 is empty.
    static constexpr std::array<std::string_view, 7> s_card_bgs = {
        "",
        "textures/icons/item/frame/card_bg_gray_s.png",
        "textures/icons/item/frame/card_bg_green_s.png",
        "textures/icons/item/frame/card_bg_blue_s.png",
        "textures/icons/item/frame/card_bg_purple_s.png",
        "textures/icons/item/frame/card_bg_orange_s.png",
        "textures/icons/item/frame/card_bg_red_s.png",
    };
    static constexpr std::array<std::string_view, 7> s_card_frames = {
        "",
        "textures/icons/item/frame/card_frame_gray_s.png",
        "textures/icons/item/frame/card_frame_green_s.png",
        "textures/icons/item/frame/card_frame_blue_s.png",
        "textures/icons/item/frame/card_frame_purple_s.png",
        "textures/icons/item/frame/card_frame_orange_s.png",
        "textures/icons/item/frame/card_frame_red_s.png",
    };

    static constexpr std::string_view SPRITE_ATTACK = "icon_gongji";
    static constexpr std::string_view SPRITE_FA_ATTACK = "icon_fa_gongji";
    static constexpr std::string_view SPRITE_DEFENCE = "icon_roudun";
    static constexpr std::string_view SPRITE_FA_DEFENCE = "icon_fa_roudun";
    static constexpr std::string_view SPRITE_ASSIST = "icon_fuzhu";
    static constexpr std::string_view SPRITE_FA_ASSIST = "icon_fa_fuzhu";

    // The tint of levels 2 to 6; white for every other value.
    static engine::Color GetColor(int colorType);
    // The text tag of levels 2 to 6; grey for every other value.
    static std::string_view GetColorString(int color);
    static std::string GetColoredString(std::string_view name, int color);
    static engine::Color GetColorByRGBValue(int r, int g, int b, int a);
    // Texture paths of the level, clamped to 1 to 6.
    static std::string_view GetSmallCardBg(int color);
    static std::string_view GetCardFrameSmall(int color);
    static std::string_view GetOrientationSpriteName(int orientationId);
    // Plain digits below 10000; otherwise ten-thousands with up to two decimals after cutting
    // to whole hundreds, followed by the word of "Common_Ten_Thousand".
    static std::string GetNumString(int64_t num);
};

}  // namespace core
