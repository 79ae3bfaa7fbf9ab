// The one markup-escaping helper: text that comes from other players or the server (names,
// chat, guild notices, mail, role cards) goes through `escapeMarkup` before it reaches a label
// that reads colour tags or emoticons, so that it shows as written and never changes colours,
// styles, icons or placeholders.
#pragma once

#include <string>
#include <string_view>

namespace gui {

// The markup has no escape sequence of its own, so the characters that open markup are
// replaced by look-alikes that no parser reads and that the shipped font (DejaVuSans) draws:
// '[' (every tag) becomes U+2045 '⁅' and '#' (emoticons "#name#" and placeholders "{#Name}")
// becomes U+266F '♯'. (The full-width forms would read better, but the font has no glyph for them.)
// Everything else, UTF-8 included, is kept byte for byte. Escaping twice changes nothing more.
std::string escapeMarkup(std::string_view text);

}  // namespace gui
