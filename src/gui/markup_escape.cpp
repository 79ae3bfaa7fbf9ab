#include "gui/markup_escape.h"

namespace gui {

std::string escapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '[') {
            out += "\xEF\xBC\xBB";  // U+FF3B FULLWIDTH LEFT SQUARE BRACKET
        } else if (c == '#') {
            out += "\xEF\xBC\x83";  // U+FF03 FULLWIDTH NUMBER SIGN
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace gui
