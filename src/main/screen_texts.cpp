#include "screen_texts.h"

#include <fmt/format.h>

#include <cctype>
#include <regex>
#include <string>
#include <string_view>

#include "core/language_util.h"
#include "engine/game_object.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/rasterizer.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_rich_label.h"

namespace client {

namespace {

// An icon mark: a name of sprite characters between two '#' ("#items/gold_small#", "##").
const std::regex& iconMark() {
    static const std::regex mark("#[A-Za-z0-9_/.\\-]*#");
    return mark;
}

// A colour code left in a text once the label has read the codes it knows (both label kinds
// read them whatever their encoding switch says): one its kind does not know, such as eight
// digits in a rich label, which reads six only.
const std::regex& colourCode() {
    static const std::regex code("\\[(?:[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8}|-)\\]");
    return code;
}

const std::regex& placeholder() {
    static const std::regex open("\\{[0-9]+\\}");
    return open;
}

// A text that is one word of letters, digits and underscores: a key of the table, or one
// named as the table names its keys (a capital, then an underscore within: "Guild_HoursAgo"),
// which a look-up that missed gives back as it stands.
bool isTextKey(std::string_view text) {
    bool letter = false;
    for (char c : text) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
        letter = letter || std::isalpha(static_cast<unsigned char>(c));
    }
    if (!letter) return false;
    // The table's keys begin with a capital letter.
    const size_t cut = text.find('_');
    const bool named = std::isupper(static_cast<unsigned char>(text[0])) && cut != std::string_view::npos &&
                       cut > 0 && cut + 1 < text.size();
    return named || core::LanguageUtil::ContainsKey(text);
}

// What is wrong with the text a label shows (without the markup it reads and the icons it
// draws), each problem once.
std::vector<std::string> problemsOf(const std::string& shown) {
    std::vector<std::string> out;
    if (std::smatch m; std::regex_search(shown, m, iconMark()))
        out.push_back(fmt::format("shows the mark \"{}\" as text", m.str()));
    if (std::smatch m; std::regex_search(shown, m, colourCode()))
        out.push_back(fmt::format("shows the colour code \"{}\" as text", m.str()));
    if (std::smatch m; std::regex_search(shown, m, placeholder()))
        out.push_back(fmt::format("shows the unfilled \"{}\"", m.str()));
    const std::string_view whole = shown;
    const size_t first = whole.find_first_not_of(" \n");
    const std::string_view word =
        first == std::string_view::npos ? std::string_view() : whole.substr(first, whole.find_last_not_of(" \n") - first + 1);
    if (isTextKey(word))
        out.push_back(fmt::format("shows the text key \"{}\"", word));
    for (char32_t ch : gui::decodeUtf8(shown)) {
        if (gui::UIRasterizer::drawsCharacter(ch)) continue;
        std::string glyph;
        gui::appendUtf8(glyph, ch);
        out.push_back(fmt::format("shows \"{}\" (U+{:04X}), which the font cannot draw", glyph,
                                  static_cast<unsigned>(ch)));
        break;
    }
    return out;
}

// Whether the widget is drawn now: active, visible and with something to draw.
bool drawn(gui::UIWidget& widget) {
    return widget.isActiveAndEnabled() && widget.isVisible() && !widget.geometry().verts.empty();
}

void add(std::vector<ScreenFault>& out, const engine::GameObject& label, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        out.push_back({ScreenFault::Kind::TextMarkup, fmt::format("{} {}", shownPath(label), problem)});
}

}  // namespace

std::vector<ScreenFault> shownTextFaults(engine::GameObject& screen) {
    std::vector<ScreenFault> out;
    for (gui::UILabel* label : screen.getComponentsInChildren<gui::UILabel>(false)) {
        if (label->text().empty() || !drawn(*label)) continue;
        add(out, *label->gameObject(), problemsOf(gui::UILabel::stripTags(label->text())));
    }
    for (ui::UIRichLabel* label : screen.getComponentsInChildren<ui::UIRichLabel>(false)) {
        if (label->text().empty() || !drawn(*label)) continue;
        add(out, *label->gameObject(), problemsOf(ui::readingOf(*label)));
    }
    return out;
}

}  // namespace client
