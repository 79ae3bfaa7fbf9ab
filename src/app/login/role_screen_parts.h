// Small pieces the role screens share: the status bars hidden while a screen shows, the name
// lists of the text table and the characters a role name never holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/msg_id.h"
#include "core/msg_manager.h"

namespace app::role_screens {

inline void hideStatusBars() {
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP, nullptr);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM, nullptr);
}

// The parts of a comma-separated text-table list, empty parts included.
inline std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(',', from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// The characters a name input refuses.
// The background table's row both role screens show behind their content.
inline constexpr int kBackgroundId = 19;

inline constexpr std::string_view kRefusedNameCharacters = "%/\\*.+-";

inline bool isRefusedNameCharacter(char32_t ch) {
    return ch < 0x80 && kRefusedNameCharacters.find(static_cast<char>(ch)) != std::string_view::npos;
}

}  // namespace app::role_screens
