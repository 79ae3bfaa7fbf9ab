// A character filter for the toolkit's text input field: allowed or refused characters, and a
// length limit in which characters up to U+00FF count 1 and wider ones 2 (as the server
// counts names).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gui/input_field.h"

namespace ui {

class UIInputRestrict {
public:
    // Appends the characters not yet allowed and drops the refused set.
    UIInputRestrict& AddContains(std::string_view utf8);
    UIInputRestrict& AddContains(std::u32string_view characters);
    // Appends the characters not yet refused and drops the allowed set.
    UIInputRestrict& AddExcepts(std::string_view utf8);
    UIInputRestrict& AddExcepts(std::u32string_view characters);
    // 0 for no limit.
    UIInputRestrict& SetMaxUnicodeBytes(int32_t max);
    // Called for every accepted character.
    UIInputRestrict& SetUpdateCallback(std::function<void()> callback);

    // Digits only.
    static UIInputRestrict NumberRestrict();

    // The character to insert, or 0 to refuse it. A character that would take the text past
    // the limit is refused: the new character counts with the text.
    char32_t restrict(const std::string& currentText, int charIndex, char32_t nextChar) const;
    // A validator for the input field holding a copy of this restriction as it is now.
    gui::UIInput::Validator validator() const;

    // The weight of a text in the limit.
    static int32_t unicodeBytes(std::u32string_view text);

private:
    std::u32string mContains;
    std::u32string mExcepts;
    int32_t mMaxUnicodeBytes = 0;
    std::function<void()> mOnUpdate;
};

}  // namespace ui
