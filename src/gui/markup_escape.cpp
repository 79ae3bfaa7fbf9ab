#include "gui/markup_escape.h"

namespace gui {

std::string escapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '[') {
            out += "\xE2\x81\x85";  // U+2045 LEFT SQUARE BRACKET WITH QUILL
        } else if (c == '#') {
            out += "\xE2\x99\xAF";  // U+266F MUSIC SHARP SIGN
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace gui
