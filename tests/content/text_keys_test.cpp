// Every text key the client's code names is in the shipped text table, also on paths no road
// takes: the key-shaped literals of src/ (words joined by underscores, "Hero_Join_Gained"), the
// literals handed straight to a text look-up ("PetViewNotice"), and the stems a look-up
// completes at run time ("Common_NumUnit" + n), which need at least one key of the stem. What
// looks like a key and is none, and the keys another source fills, are on the written list
// tests/content/text_keys_outside_the_table.txt. The templates' keys are checked with the
// button captions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_util.h"

#include "content_files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTreeRoot = VERMILION_SOURCE_DIR;

// A literal of the code and where it stands.
struct CodeLiteral {
    std::string text;
    std::string before;  // the line up to the literal
    std::string after;   // the line after it
    std::string where;   // "src/...:line"
};

std::vector<CodeLiteral> literalsOf(const std::string& source, const std::string& file) {
    std::vector<CodeLiteral> out;
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
        size_t at = 0;
        while ((at = line.find('"', at)) != std::string::npos) {
            // A character literal '"' opens no text.
            if (at > 0 && line[at - 1] == '\'') {
                ++at;
                continue;
            }
            size_t end = at + 1;
            while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
            if (end >= line.size()) break;
            out.push_back({line.substr(at + 1, end - at - 1), line.substr(0, at),
                           line.substr(end + 1), file + ":" + std::to_string(number)});
            at = end + 1;
        }
    }
    return out;
}

bool wordChars(std::string_view s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Words joined by underscores, with a capital first and a lower-case letter somewhere: the shape
// of the table's keys. Names in capitals only (module keys, enumerators) are left to the
// look-up rule.
bool keyShaped(std::string_view s) {
    if (!wordChars(s) || !std::isupper(static_cast<unsigned char>(s.front()))) return false;
    if (s.find('_') == std::string_view::npos || s.back() == '_') return false;
    for (char c : s)
        if (std::islower(static_cast<unsigned char>(c))) return true;
    return false;
}

// The literal is the key argument of a text look-up: the table's own, or the screens' helpers
// that look their argument up ("text", "toast", the mail's "tr" and "Format"), also as either
// branch of a choice ("text(cond ? \"A\" : \"B\")").
bool handedToALookUp(const CodeLiteral& literal) {
    static const std::regex call(
        R"re((?:LanguageUtil::Get|\btext|\btoast|\btoastKey|\btr|\bFormat)\(\s*(?:[^()"]*\?\s*)?(?:"[^"]*"\s*:\s*)?$)re");
    const std::string& b = literal.before;
    if (b.find('(') == std::string::npos) return false;
    return std::regex_search(b.size() > 160 ? b.substr(b.size() - 160) : b, call);
}

// A helper named like a look-up that takes a node's name and a value ("text(\"Name\", item)").
bool nodeNameThenValue(const CodeLiteral& literal) {
    static const std::regex valueNext(R"(^\s*,\s*[a-z_*&])");
    return std::regex_search(literal.after, valueNext);
}

bool completedAtRunTime(const CodeLiteral& literal) {
    const size_t next = literal.after.find_first_not_of(" \t");
    return next != std::string::npos && literal.after[next] == '+';
}

// A component's registered name or a template field's name, not a text.
bool declaresAName(const CodeLiteral& literal) {
    static const std::regex declaration(R"((?:add<[^>]*>\(|\.value\(|\.ref\(|\.refs\()\s*$)");
    return std::regex_search(literal.before, declaration);
}

struct Exceptions {
    std::set<std::string> exact;
    std::vector<std::string> prefixes;  // entries written "Stem*"
    std::set<std::string> used;

    bool covers(const std::string& key) {
        if (exact.contains(key)) {
            used.insert(key);
            return true;
        }
        for (const std::string& p : prefixes) {
            if (key.starts_with(p)) {
                used.insert(p + "*");
                return true;
            }
        }
        return false;
    }
};

Exceptions writtenExceptions() {
    Exceptions out;
    std::istringstream lines(
        contenttest::readFile(kTreeRoot / "tests" / "content" / "text_keys_outside_the_table.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line.front() == '#') continue;
        const std::string entry = line.substr(0, line.find_first_of(" \t"));
        if (entry.ends_with('*'))
            out.prefixes.push_back(entry.substr(0, entry.size() - 1));
        else
            out.exact.insert(entry);
    }
    return out;
}

// The module keys of the unlock table: the code names them to ask for an open level.
std::set<std::string> moduleKeys() {
    std::set<std::string> out;
    const nlohmann::json rows = nlohmann::json::parse(
        contenttest::readFile(kTreeRoot / "content" / "tables" / "module_unlock_config.json"));
    for (const nlohmann::json& row : rows)
        if (row.contains("ModuleKey")) out.insert(row.at("ModuleKey").get<std::string>());
    return out;
}

TEST(TextKeys, EveryKeyTheCodeNamesIsInTheTextTable) {
    const auto texts = core::LanguageUtil::parse(
        contenttest::readFile(kTreeRoot / "content" / "resources" / "language.txt"));
    ASSERT_GT(texts.size(), 1000u) << "the text table did not load";
    const std::set<std::string> modules = moduleKeys();
    Exceptions exceptions = writtenExceptions();
    ASSERT_FALSE(exceptions.exact.empty()) << "the written list did not load";

    std::map<std::string, std::string> missing;  // key -> first place
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kTreeRoot / "src")) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        const std::string file = fs::relative(path, kTreeRoot).generic_string();
        if (file.starts_with("src/protocol/")) continue;  // generated names only
        for (const CodeLiteral& literal : literalsOf(contenttest::readFile(path), file)) {
            const std::string& key = literal.text;
            if (!wordChars(key)) continue;
            const bool lookUp = handedToALookUp(literal) && !nodeNameThenValue(literal);
            if (completedAtRunTime(literal)) {
                if (!lookUp || exceptions.covers(key)) continue;
                ++checked;
                auto stem = texts.lower_bound(key);
                if (stem == texts.end() || !stem->first.starts_with(key))
                    missing.emplace(key + "<...>", literal.where);
                continue;
            }
            if (!lookUp && (!keyShaped(key) || declaresAName(literal))) continue;
            ++checked;
            if (texts.contains(key) || modules.contains(key) || exceptions.covers(key)) continue;
            missing.emplace(key, literal.where);
        }
    }
    EXPECT_GT(checked, 1000u) << "the scan of src/ found too few keys";
    for (const auto& [key, where] : missing)
        ADD_FAILURE() << "text key " << key << " (" << where
                      << ") is not in content/resources/language.txt";

    // An entry of the written list that no literal needs any more goes.
    for (const std::string& key : exceptions.exact)
        EXPECT_TRUE(exceptions.used.contains(key)) << "listed but not named by the code: " << key;
    for (const std::string& stem : exceptions.prefixes)
        EXPECT_TRUE(exceptions.used.contains(stem + "*"))
            << "listed but not named by the code: " << stem << "*";
}

// The scan's rules on lines of the shapes the code has.
TEST(TextKeys, TheScanTellsKeysFromOtherNames) {
    struct Case {
        const char* line;
        bool key;  // the first literal counts as a key the table must hold
    };
    const Case cases[] = {
        {R"(    toast(core::LanguageUtil::Get("Hero_EvolutionMaterial"));)", true},
        {R"(    tip = canWear ? "HeroTeamPopup_Token_TokenCan" : "HeroTeamPopup_Token_TokenNone";)",
         true},
        {R"(    BattleView::Instance().hooks.toast("PetViewNotice");)", true},
        {R"(    addJoinLabel(text(gained ? "Hero_Join_Gained" : "Hero_Join_Lost", {name, desc}));)",
         true},
        {R"(    text("Description", item->ItemDescription());)", false},
        {R"(    engine::ComponentTypes::add<E_GMPage>("E_GMPage");)", false},
        {R"(    f.value("MainTex_ScrollSpeed_X", &ScrollUV::MainTex_ScrollSpeed_X))", false},
        {R"(    mLimitLevel = unlockLevel("GUILD_OPEN");)", false},
        {R"(    go->setName("Row" + std::to_string(i));)", false},
        {R"(    // text("Commented_Out") is no key)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<CodeLiteral> literals = literalsOf(c.line, "x.cpp");
        if (literals.empty()) {
            EXPECT_FALSE(c.key);
            continue;
        }
        const CodeLiteral& l = literals.front();
        const bool lookUp = handedToALookUp(l) && !nodeNameThenValue(l);
        const bool counted =
            !completedAtRunTime(l) && (lookUp || (keyShaped(l.text) && !declaresAName(l)));
        EXPECT_EQ(counted, c.key);
    }
}

}  // namespace
