// Every sprite the client names is in the sample atlases, so that no screen draws a magenta box
// or logs a missing sprite: each sprite of a shipped template is in its atlas, the sprite names
// the tables hand to the screens are in theirs, and every name the code hands to setSpriteName
// as a literal (written in the call, in a constant or in a helper of the same unit) is in a
// shipped atlas. Names the code builds at run time ("txt_vip_" and a digit) are checked through
// the list of their known forms below: a new way of building one fails until its forms are
// listed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content_files.h"

namespace fs = std::filesystem;

namespace {

using contenttest::readFile;

// The sprite names of every shipped atlas, by the atlas's resource path ("atlases/Common").
using Atlases = std::map<std::string, std::set<std::string>>;

Atlases shippedAtlases() {
    Atlases out;
    const fs::path folder = fs::path(VERMILION_CONTENT_DIR) / "resources" / "atlases";
    const std::string suffix = ".atlas.json";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(suffix)) continue;
        std::set<std::string>& names = out["atlases/" + file.substr(0, file.size() - suffix.size())];
        const nlohmann::json descriptor = nlohmann::json::parse(readFile(entry.path()));
        for (const nlohmann::json& sprite : descriptor.at("sprites")) names.insert(sprite.value("name", ""));
    }
    return out;
}

bool inSomeAtlas(const Atlases& atlases, const std::string& name) {
    return std::any_of(atlases.begin(), atlases.end(),
                       [&name](const auto& atlas) { return atlas.second.count(name) > 0; });
}

// A way the code builds sprite names: the literal pieces it joins and every name it can give.
struct BuiltNames {
    std::vector<std::string> pieces;
    std::vector<std::string> forms;
};

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

std::vector<std::string> both(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> joined(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                const std::string& tail = "") {
    std::vector<std::string> out;
    for (const std::string& x : a)
        for (const std::string& y : b) out.push_back(x + y + tail);
    return out;
}

const std::vector<BuiltNames>& builtNames() {
    static const std::vector<BuiltNames> kBuilt = [] {
        const std::vector<std::string> qualities = {"gray", "green", "blue", "purple", "orange", "red"};
        return std::vector<BuiltNames>{
            // VIP levels and ranks, one sprite a digit.
            {{"txt_vip_"}, numbered("txt_vip_", 0, 9)},
            {{"bao_"}, numbered("bao_", 0, 9)},
            {{"red_", "green_"}, both(numbered("red_", 0, 9), numbered("green_", 0, 9))},
            // The seat of a member in a campaign team.
            {{"num"}, numbered("num", 1, 3)},
            // The festival's and the lanterns' words.
            {{"txt_word"}, numbered("txt_word", 1, 12)},
            {{"icon_word_yx"}, numbered("icon_word_yx", 1, 12)},
            // The answers of the palace quiz.
            {{"battle_"}, numbered("battle_", 1, 4)},
            {{"txt_server_"},
             {"txt_server_Stop", "txt_server_Hot", "txt_server_Recommend", "txt_server_New"}},
            // An empty card of each quality.
            {{"card_bg_", "card_frame_", "_em"},
             joined({"card_bg_", "card_frame_"}, qualities, "_em")},
            // The task chests, shut and open.
            {{"icon_baoxiang_copper", "icon_baoxiang_silve", "icon_baoxiang_goldGreen",
              "icon_baoxiang_gold", "_open"},
             joined({"icon_baoxiang_copper", "icon_baoxiang_silve", "icon_baoxiang_goldGreen",
                     "icon_baoxiang_gold"},
                    {"", "_open"})},
        };
    }();
    return kBuilt;
}

const BuiltNames* builtFrom(const std::string& piece) {
    for (const BuiltNames& built : builtNames())
        if (std::find(built.pieces.begin(), built.pieces.end(), piece) != built.pieces.end())
            return &built;
    return nullptr;
}

// ---- the templates ----

// Resource paths (relative, with extension) of every template file under the root.
std::vector<std::string> shippedTemplates(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (!rel.ends_with(".json") || rel.ends_with(".mat.json") || rel.ends_with(".clip.json") ||
            rel.ends_with(".atlas.json") || rel.starts_with("samples/"))
            continue;
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Template fields of the game's own components that hold a sprite name, or the first piece of
// one the component completes at run time.
struct NameField {
    const char* component;
    const char* field;
    bool piece;
};
constexpr NameField kNameFields[] = {
    {"UISpriteMirror", "mSpriteName", false},
    {"GuildFinalItem", "mSpriteTitle", true},
    {"roleFanalItem", "mSpriteTitle", true},
};

// "template: node path: what is wrong" for every sprite of the tree its atlas lacks.
void checkNode(const nlohmann::json& node, const std::string& where, const Atlases& atlases,
               std::vector<std::string>& faults) {
    if (!node.is_object()) return;
    const std::string path = where + "/" + node.value("name", std::string("?"));
    for (const nlohmann::json& component : node.value("components", nlohmann::json::array())) {
        if (!component.is_object()) continue;
        const std::string type = component.value("type", "");
        if (type == "UISprite") {
            const std::string atlas = component.value("atlas", "");
            const std::string sprite = component.value("spriteName", "");
            if (atlas.empty() || sprite.empty()) continue;
            const auto found = atlases.find(atlas);
            if (found == atlases.end())
                faults.push_back(path + ": no atlas '" + atlas + "'");
            else if (found->second.count(sprite) == 0)
                faults.push_back(path + ": atlas '" + atlas + "' has no sprite '" + sprite + "'");
        }
        for (const NameField& field : kNameFields) {
            if (type != field.component || !component.contains(field.field)) continue;
            const std::string value = component.value(field.field, "");
            if (field.piece) {
                const BuiltNames* built = builtFrom(value);
                if (!built)
                    faults.push_back(path + ": " + field.field + " '" + value +
                                     "' starts sprite names whose forms are not listed");
            } else if (!value.empty() && !inSomeAtlas(atlases, value)) {
                faults.push_back(path + ": " + field.field + " '" + value + "' is in no atlas");
            }
        }
    }
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
        checkNode(child, path, atlases, faults);
}

// ---- the code ----

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The end of the string or character literal opening at `at` (one past its closing quote).
std::size_t literalEnd(std::string_view text, std::size_t at) {
    const char quote = text[at];
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != quote) i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

// The text with its comments blanked (newlines kept, so that line numbers hold): an apostrophe
// in a comment would otherwise open a character literal. Raw strings are blanked too.
std::string withoutComments(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        std::size_t end = i + 1;
        bool blank = false;
        if (c == '/' && next == '/') {
            end = std::min(out.find('\n', i), out.size());
            blank = true;
        } else if (c == '/' && next == '*') {
            const std::size_t close = out.find("*/", i + 2);
            end = close == std::string::npos ? out.size() : close + 2;
            blank = true;
        } else if (c == 'R' && next == '"' && (i == 0 || !isWordChar(out[i - 1]))) {
            const std::size_t paren = out.find('(', i + 2);
            if (paren != std::string::npos) {
                const std::string close = ")" + out.substr(i + 2, paren - i - 2) + "\"";
                const std::size_t at = out.find(close, paren);
                end = at == std::string::npos ? out.size() : at + close.size();
                blank = true;
            }
        } else if (c == '"' || c == '\'') {
            end = literalEnd(out, i);
        }
        if (blank)
            for (std::size_t k = i; k < end; ++k)
                if (out[k] != '\n') out[k] = ' ';
        i = end;
    }
    return out;
}

// The position after the bracket matching the one at `open`, literals skipped.
std::size_t matching(std::string_view text, std::size_t open) {
    const char left = text[open];
    const char right = left == '(' ? ')' : left == '{' ? '}' : ']';
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = literalEnd(text, i) - 1;
        } else if (c == left) {
            ++depth;
        } else if (c == right && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// What an expression says of sprite names: its string literals, the identifiers it reads and the
// functions it calls, and whether it joins pieces with '+'.
struct Expression {
    std::vector<std::string> literals;
    std::vector<std::string> identifiers;
    std::vector<std::string> calls;
    bool joins = false;
};

Expression readExpression(std::string_view text) {
    Expression out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = literalEnd(text, i);
            out.literals.emplace_back(text.substr(i + 1, end - i - 2));
            i = end;
        } else if (c == '\'') {
            i = literalEnd(text, i);
        } else if (c == '+') {
            out.joins = true;
            ++i;
        } else if (isWordChar(c) && !(c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && isWordChar(text[end])) ++end;
            std::string word(text.substr(i, end - i));
            std::size_t next = end;
            while (next < text.size() && text[next] == ' ') ++next;
            if (next < text.size() && text[next] == '(') out.calls.push_back(word);
            else out.identifiers.push_back(word);
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

// Every position where `word` stands as a whole word outside string and character literals.
std::vector<std::size_t> wordsAt(std::string_view text, const std::string& word) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"' || text[i] == '\'') {
            i = literalEnd(text, i);
        } else if (isWordChar(text[i])) {
            std::size_t end = i;
            while (end < text.size() && isWordChar(text[end])) ++end;
            if (text.substr(i, end - i) == word) out.push_back(i);
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

std::size_t skipSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '\r'))
        ++i;
    return i;
}

// Whether the text holds string literals, commas and spaces only.
bool onlyLiterals(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            i = literalEnd(text, i);
        } else if (text[i] == ',' || text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '\r') {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// The literals a constant of the text is initialised with ("const char* kOn = "a";",
// "constexpr std::array<...> kNames = {"a", "b"};"): declarations only, so that a variable
// assigned elsewhere is not mistaken for a sprite name.
std::vector<std::string> constantValues(std::string_view text, const std::string& name) {
    std::vector<std::string> out;
    for (std::size_t at : wordsAt(text, name)) {
        std::size_t i = skipSpace(text, at + name.size());
        if (i < text.size() && text[i] == '[') i = skipSpace(text, matching(text, i));
        if (i < text.size() && text[i] == '=' && (i + 1 >= text.size() || text[i + 1] != '='))
            i = skipSpace(text, i + 1);
        if (i >= text.size() || (text[i] != '"' && text[i] != '{')) continue;
        const std::size_t statement = text.find_last_of(";{}", at);
        const std::size_t from = statement == std::string_view::npos ? 0 : statement;
        const std::string_view head = text.substr(from, at - from);
        if (head.find("const") == std::string_view::npos) continue;
        const std::size_t end = text[i] == '"' ? literalEnd(text, i) : matching(text, i);
        // A braced initialiser counts only as a list of literals, not as a block of code.
        if (text[i] == '{' && !onlyLiterals(text.substr(i + 1, end - i - 2))) continue;
        for (std::string& literal : readExpression(text.substr(i, end - i)).literals)
            out.push_back(std::move(literal));
    }
    return out;
}

// The return expressions of the function `name` defined in the text.
std::vector<std::string> returnsOf(std::string_view text, const std::string& name) {
    std::vector<std::string> out;
    for (std::size_t at : wordsAt(text, name)) {
        std::size_t i = skipSpace(text, at + name.size());
        if (i >= text.size() || text[i] != '(') continue;
        i = skipSpace(text, matching(text, i));
        for (const char* word : {"const", "noexcept"})
            if (text.substr(i).starts_with(word)) i = skipSpace(text, i + std::string_view(word).size());
        if (i >= text.size() || text[i] != '{') continue;
        const std::string_view body = text.substr(i, matching(text, i) - i);
        // Each "return" to its ';' (both outside literals).
        for (std::size_t r : wordsAt(body, "return")) {
            std::size_t end = r + 6;
            while (end < body.size() && body[end] != ';')
                end = body[end] == '"' || body[end] == '\'' ? literalEnd(body, end) : end + 1;
            out.emplace_back(body.substr(r + 6, end - r - 6));
        }
    }
    return out;
}

// A sprite name the code gives: where, the literal, and whether it is a piece of a built name.
struct CodeName {
    std::string where;
    std::string name;
    bool piece;
};

// The names one argument of setSpriteName gives: its literals, the constants it reads and what
// the helpers it calls return (one level deep), looked up in the unit (the source and its
// header).
void namesOf(const std::string& argument, std::string_view unit, const std::string& where,
             bool inHelper, std::vector<CodeName>& out) {
    const Expression e = readExpression(argument);
    for (const std::string& literal : e.literals) out.push_back({where, literal, e.joins});
    for (const std::string& identifier : e.identifiers)
        for (const std::string& value : constantValues(unit, identifier))
            out.push_back({where, value, e.joins});
    if (inHelper) return;
    for (const std::string& call : e.calls)
        for (const std::string& returned : returnsOf(unit, call))
            namesOf(returned, unit, where + " (" + call + ")", true, out);
}

std::vector<CodeName> codeSpriteNames() {
    std::vector<CodeName> out;
    const fs::path src = fs::path(VERMILION_SOURCE_DIR) / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        const std::string text = withoutComments(readFile(path));
        if (text.find("setSpriteName") == std::string::npos) continue;
        fs::path partner = path;
        partner.replace_extension(path.extension() == ".cpp" ? ".h" : ".cpp");
        const std::string unit =
            text + "\n;\n" + (fs::exists(partner) ? withoutComments(readFile(partner)) : "");
        const std::string rel = fs::relative(path, fs::path(VERMILION_SOURCE_DIR)).generic_string();
        for (std::size_t at : wordsAt(text, "setSpriteName")) {
            const std::size_t open = skipSpace(text, at + 13);
            if (open >= text.size() || text[open] != '(') continue;
            const std::size_t close = matching(text, open);
            const std::string argument = text.substr(open + 1, close - open - 2);
            const std::string where =
                rel + ":" + std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1);
            namesOf(argument, unit, where, false, out);
        }
    }
    return out;
}

// ---- the tables ----

// Table fields whose values the screens show as sprites of an atlas.
struct TableField {
    const char* table;
    const char* field;
    const char* atlas;
};
constexpr TableField kTableFields[] = {
    {"share_config.json", "ShareIcon", "atlases/Common"},
    {"item_config.json", "ItemResSmall", "atlases/Common"},
    {"vip_config.json", "PIC", "atlases/Common"},
    {"title_config.json", "Titleicon", "atlases/Common"},
    {"palace_config.json", "iFaceIconName", "atlases/Common"},
    {"story_review_config.json", "chapterIcon", "atlases/Common"},
    {"title_tab_config.json", "TitleTabIcon", "atlases/Common"},
};

std::string lines(const std::vector<std::string>& all) {
    std::string out;
    for (const std::string& line : all) out += "  " + line + "\n";
    return out;
}

TEST(SpriteNames, EverySpriteOfAShippedTemplateIsInItsAtlas) {
    const Atlases atlases = shippedAtlases();
    ASSERT_TRUE(atlases.count("atlases/Common"));
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources";
    std::vector<std::string> faults;
    const std::vector<std::string> templates = shippedTemplates(root);
    for (const std::string& file : templates) {
        const nlohmann::json tree = nlohmann::json::parse(readFile(root / file), nullptr, false);
        if (tree.is_discarded()) {
            faults.push_back(file + ": not JSON");
            continue;
        }
        checkNode(tree, file.substr(0, file.size() - 5) + ":", atlases, faults);
    }
    EXPECT_GT(templates.size(), 200u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " sprites are missing:\n" << lines(faults);
}

TEST(SpriteNames, EverySpriteNameTheCodeGivesIsInAShippedAtlas) {
    const Atlases atlases = shippedAtlases();
    const std::vector<CodeName> names = codeSpriteNames();
    std::vector<std::string> faults;
    std::set<std::string> piecesSeen;
    for (const CodeName& n : names) {
        if (n.piece) {
            if (n.name.empty()) continue;
            piecesSeen.insert(n.name);
            if (!builtFrom(n.name))
                faults.push_back(n.where + ": builds sprite names from \"" + n.name +
                                 "\": list their forms in this test");
        } else if (!n.name.empty() && !inSomeAtlas(atlases, n.name)) {
            faults.push_back(n.where + ": no atlas has the sprite '" + n.name + "'");
        }
    }
    for (const BuiltNames& built : builtNames())
        for (const std::string& form : built.forms)
            if (!inSomeAtlas(atlases, form))
                faults.push_back("built from \"" + built.pieces.front() + "\": no atlas has the sprite '" +
                                 form + "'");
    EXPECT_TRUE(faults.empty()) << lines(faults);

    // The scan sees names given directly, through constants and through helpers, whole or built.
    auto given = [&names](const std::string& name) {
        return std::any_of(names.begin(), names.end(), [&name](const CodeName& n) { return n.name == name; });
    };
    for (const char* name : {"icon_suo", "button_qiehuankai", "txt_shengli", "icon_word_yx", "txt_vip_",
                             "_open"})
        EXPECT_TRUE(given(name)) << name;
    EXPECT_GT(names.size(), 50u);
}

TEST(SpriteNames, EverySpriteATableHandsToAScreenIsInItsAtlas) {
    const Atlases atlases = shippedAtlases();
    std::vector<std::string> faults;
    for (const TableField& field : kTableFields) {
        const nlohmann::json rows = nlohmann::json::parse(
            readFile(fs::path(VERMILION_CONTENT_DIR) / "tables" / field.table), nullptr, false);
        ASSERT_TRUE(rows.is_array()) << field.table;
        int named = 0;
        for (const nlohmann::json& row : rows) {
            const std::string name = row.is_object() ? row.value(field.field, "") : "";
            if (name.empty()) continue;
            ++named;
            const bool reported = std::find_if(faults.begin(), faults.end(), [&name](const std::string& f) {
                                      return f.ends_with("'" + name + "'");
                                  }) != faults.end();
            if (atlases.at(field.atlas).count(name) == 0 && !reported)
                faults.push_back(std::string(field.table) + " " + field.field + ": atlas '" + field.atlas +
                                 "' has no sprite '" + name + "'");
        }
        EXPECT_GT(named, 0) << field.table << " names no sprite in " << field.field;
    }
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

// The checks find what they look for: a template sprite its atlas lacks, an unknown atlas and a
// piece of a name whose forms nobody listed, each named with its place.
TEST(SpriteNames, AMissingSpriteIsNamedWithItsPlace) {
    const Atlases atlases = {{"atlases/Common", {"white", "button_lanse"}}};
    const nlohmann::json tree = nlohmann::json::parse(R"({"name": "Popup", "children": [
        {"name": "Bg", "components": [{"type": "UISprite", "atlas": "atlases/Common", "spriteName": "white"}]},
        {"name": "Switch", "components": [{"type": "UISprite", "atlas": "atlases/Common", "spriteName": "button_off"}]},
        {"name": "Odd", "components": [{"type": "UISprite", "atlas": "atlases/Gone", "spriteName": "white"}]},
        {"name": "Row", "components": [{"type": "GuildFinalItem", "mSpriteTitle": "gold_"}]},
        {"name": "Mirror", "components": [{"type": "UISpriteMirror", "mSpriteName": "button_lanse"}]}]})");
    std::vector<std::string> faults;
    checkNode(tree, "panels/Test:", atlases, faults);
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "panels/Test:/Popup/Switch: atlas 'atlases/Common' has no sprite 'button_off'",
                          "panels/Test:/Popup/Odd: no atlas 'atlases/Gone'",
                          "panels/Test:/Popup/Row: mSpriteTitle 'gold_' starts sprite names whose forms "
                          "are not listed"}));

    // In the code: a literal, a constant, a helper's return and a built name.
    const std::string unit = R"(
        static constexpr const char* kOn = "switch_on";
        std::string helper(int i) { return "word_" + std::to_string(i); }
        const char* other = nullptr; other = "not_a_constant";
        const int k = 0; const auto x = bundle->get("kOn");
        namespace block { const char* f() { return "in_a_block"; } }
    )";
    std::vector<CodeName> out;
    namesOf(R"(on ? kOn : "switch_off")", unit, "a.cpp:1", false, out);
    namesOf("helper(3)", unit, "a.cpp:2", false, out);
    namesOf("other", unit, "a.cpp:3", false, out);
    namesOf("block::g()", unit, "a.cpp:4", false, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].name, "switch_off");
    EXPECT_FALSE(out[0].piece);
    EXPECT_EQ(out[1].name, "switch_on");
    EXPECT_EQ(out[2].name, "word_");
    EXPECT_TRUE(out[2].piece);
    EXPECT_EQ(out[2].where, "a.cpp:2 (helper)");
    // An apostrophe in a comment opens no character literal; lines keep their numbers.
    EXPECT_EQ(withoutComments("a; // the player's\nb(\"x // y\"); /* it's */ c"),
              "a; " + std::string(15, ' ') + "\nb(\"x // y\"); " + std::string(10, ' ') + " c");
}

}  // namespace
