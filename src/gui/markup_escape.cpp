#include "gui/markup_escape.h"

namespace gui {

std::string escapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        // A mark already followed by the joiner was escaped before: it keeps the one it has.
        if ((c == '[' || c == '#') && text.substr(i + 1, kMarkupBreak.size()) != kMarkupBreak)
            out += kMarkupBreak;
    }
    return out;
}

}  // namespace gui
