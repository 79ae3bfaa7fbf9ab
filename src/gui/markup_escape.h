// The one markup-escaping helper: text that comes from other players or the server (names,
// chat, guild notices, mail, role cards) goes through `escapeMarkup` before it reaches a label
// that reads colour tags or emoticons, so that it shows as written and never changes colours,
// styles, icons or placeholders.
#pragma once

#include <string>
#include <string_view>

namespace gui {

// The markup has no escape sequence of its own, so each character that opens markup, '['
// (every tag) and '#' (emoticons "#name#" and placeholders "{#Name}"), is followed by
// `kMarkupBreak`, U+2060 WORD JOINER: no parser reads "[\u2060ff0000]" or "#\u2060name#" as
// markup, and the joiner draws nothing and takes no width, so the text reads exactly as written
// in the one font the labels draw with (which has no full-width look-alikes of either mark).
// Everything else, UTF-8 included, is kept byte for byte. Escaping twice changes nothing more.
inline constexpr std::string_view kMarkupBreak = "\xE2\x81\xA0";
std::string escapeMarkup(std::string_view text);

}  // namespace gui
