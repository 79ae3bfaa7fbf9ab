/*
 * Filters typed characters one at a time. The chained setters fill either an allowed or a refused
 * set plus an optional limit, and the validator hands the field a snapshot that applies them. A
 * character has to pass the limit first, then the sets, and only then triggers the callback.
 */
#include "ui/widgets/ui_input_restrict.h"

#include "gui/font.h"

namespace ui {

namespace {

void appendMissing(std::u32string& set, std::u32string_view characters) {
    for (char32_t c : characters) {
        if (set.find(c) == std::u32string::npos) set.push_back(c);
    }
}

// UTF-16 bytes less one for every unit whose high byte is 0.
int32_t weight(char32_t c) {
    if (c <= 0xFF) return 1;
    if (c <= 0xFFFF) return 2;
    return 4;  // two surrogate units
}

}  // namespace

UIInputRestrict& UIInputRestrict::AddContains(std::string_view utf8) {
    return AddContains(gui::decodeUtf8(utf8));
}

UIInputRestrict& UIInputRestrict::AddContains(std::u32string_view characters) {
    appendMissing(mContains, characters);
    // At most one of the two sets is non-empty; even an empty argument clears the other one.
    mExcepts.clear();
    return *this;
}

UIInputRestrict& UIInputRestrict::AddExcepts(std::string_view utf8) {
    return AddExcepts(gui::decodeUtf8(utf8));
}

UIInputRestrict& UIInputRestrict::AddExcepts(std::u32string_view characters) {
    appendMissing(mExcepts, characters);
    mContains.clear();
    return *this;
}

UIInputRestrict& UIInputRestrict::SetMaxUnicodeBytes(int32_t max) {
    mMaxUnicodeBytes = max;
    return *this;
}

UIInputRestrict& UIInputRestrict::SetUpdateCallback(std::function<void()> callback) {
    mOnUpdate = std::move(callback);
    return *this;
}

UIInputRestrict UIInputRestrict::NumberRestrict() {
    UIInputRestrict r;
    r.AddContains(std::string_view("0123456789"));
    return r;
}

int32_t UIInputRestrict::unicodeBytes(std::u32string_view text) {
    int32_t n = 0;
    for (char32_t c : text) n += weight(c);
    return n;
}

// With a limit of 4, the text `abc` weighs 3, so a digit still fits (4) but U+4E00 does not (5).
char32_t UIInputRestrict::restrict(const std::string& currentText, int /*charIndex*/,
                                   char32_t nextChar) const {
    // 1. The new character counts, so the text never ends up past the limit.
    if (mMaxUnicodeBytes > 0 &&
        unicodeBytes(gui::decodeUtf8(currentText)) + weight(nextChar) > mMaxUnicodeBytes) {
        return 0;
    }
    // 2.
    if (!mContains.empty() && mContains.find(nextChar) == std::u32string::npos) return 0;
    if (!mExcepts.empty() && mExcepts.find(nextChar) != std::u32string::npos) return 0;
    // 3.
    if (mOnUpdate) mOnUpdate();
    // The callback has run before the character is returned, so currentText did not include it at
    // that moment.
    return nextChar;
}

gui::UIInput::Validator UIInputRestrict::validator() const {
    // The lambda owns its copy, so settings changed later need a new validator to take effect.
    return [copy = *this](const std::string& text, int charIndex, char32_t ch) {
        return copy.restrict(text, charIndex, ch);
    };
}

}  // namespace ui
