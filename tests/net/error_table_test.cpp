// The shipped error table against the codes that reach it: every refusal code the test server's
// worlds name and every code the client looks up itself has a row, and every row, handed to the
// error notice handler, reaches the player as its sentence or as its currency's own prompt.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "net_fixture.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/wire.h"

namespace nettest {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = VERMILION_SOURCE_DIR;

std::string readSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The failure codes of the schema by name (success, 0, is no refusal).
std::map<std::string, int> refusalCodesByName() {
    std::map<std::string, int> names;
    const google::protobuf::EnumDescriptor* codes = err_code::eErrCode_descriptor();
    for (int i = 0; i < codes->value_count(); ++i) {
        if (codes->value(i)->number() != 0)
            names[codes->value(i)->name()] = codes->value(i)->number();
    }
    return names;
}

bool identifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The identifiers of a source text, each once.
std::set<std::string> identifiers(const std::string& text) {
    std::set<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        if (!identifierChar(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && identifierChar(text[end])) ++end;
        out.emplace(text, i, end - i);
        i = end;
    }
    return out;
}

std::vector<fs::path> sourcesUnder(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path& p = entry.path();
        if (entry.is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h"))
            out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string sourcePath(const fs::path& path) {
    return fs::relative(path, kSourceRoot).generic_string();
}

// Code -> where it is named ("file: NAME"), for every schema code a world's source names.
std::map<int, std::string> codesTheWorldsName() {
    const std::map<std::string, int> names = refusalCodesByName();
    std::map<int, std::string> out;
    for (const fs::path& file : sourcesUnder(kSourceRoot / "testing" / "server")) {
        for (const std::string& word : identifiers(readSource(file))) {
            auto it = names.find(word);
            if (it != names.end()) out.emplace(it->second, sourcePath(file) + ": " + word);
        }
    }
    return out;
}

// Arguments of the client's own look-ups that are a code the server sent, not a code of the
// client's: (file, argument).
const std::set<std::pair<std::string, std::string>> kReceivedCodeArguments = {
    {"src/net/net_services.cpp", "code"},
    {"src/net/net_game_receive.cpp", "code"},
    {"src/features/jewels/jewel_transform_popup.cpp", "code"},
};

struct ClientCodes {
    std::map<int, std::string> codes;     // code -> where
    std::vector<std::string> unresolved;  // look-ups whose code the scan cannot tell
};

// The codes the client's code looks up in the error table itself (the arguments of
// getErrorConfigData and of the errorRecord service: a number, a schema name or a constant of
// the same file) and the schema codes it names.
ClientCodes codesTheClientRaises() {
    const std::map<std::string, int> names = refusalCodesByName();
    const std::regex lookUp(
        R"((?:getErrorConfigData\s*\(|errorRecord\s*\(|errorRecord\s*,)\s*([^,()]+?)\s*\))");
    ClientCodes out;
    for (const fs::path& file : sourcesUnder(kSourceRoot / "src")) {
        const std::string rel = sourcePath(file);
        if (rel.starts_with("src/protocol/")) continue;
        const std::string text = readSource(file);
        constexpr std::string_view kNamespace = "err_code::";
        for (size_t at = text.find(kNamespace); at != std::string::npos;
             at = text.find(kNamespace, at + 1)) {
            size_t end = at + kNamespace.size();
            while (end < text.size() && identifierChar(text[end])) ++end;
            const std::string name =
                text.substr(at + kNamespace.size(), end - at - kNamespace.size());
            auto it = names.find(name);
            if (it != names.end()) out.codes.emplace(it->second, rel + ": " + name);
        }
        // The pattern is slow over the whole tree: only the files that look the table up.
        if (text.find("getErrorConfigData") == std::string::npos &&
            text.find("errorRecord") == std::string::npos)
            continue;
        for (std::sregex_iterator m(text.begin(), text.end(), lookUp), e; m != e; ++m) {
            std::string arg = (*m)[1].str();
            if (arg.find(' ') != std::string::npos) continue;  // a declaration: "int32_t errorCode"
            if (arg.starts_with("err_code::")) arg = arg.substr(10);
            std::smatch number;
            if (std::regex_match(arg, number, std::regex(R"(-?\d+)"))) {
                out.codes.emplace(std::stoi(arg), rel + ": " + arg);
            } else if (auto it = names.find(arg); it != names.end()) {
                out.codes.emplace(it->second, rel + ": " + arg);
            } else if (std::smatch constant; std::regex_search(
                           text, constant,
                           std::regex("constexpr\\s+(?:int|int32_t|std::int32_t)\\s+" + arg +
                                      "\\s*=\\s*(-?\\d+)\\s*;"))) {
                out.codes.emplace(std::stoi(constant[1].str()), rel + ": " + arg);
            } else if (!kReceivedCodeArguments.contains({rel, arg})) {
                out.unresolved.push_back(rel + ": " + arg);
            }
        }
    }
    return out;
}

struct Row {
    int alertType = 0;
    std::string title;
    std::string content;
};

std::map<int, Row> shippedErrorRows() {
    const nlohmann::json rows =
        nlohmann::json::parse(readSource(kSourceRoot / "content" / "tables" / "error_config.json"));
    std::map<int, Row> out;
    for (const nlohmann::json& row : rows) {
        out[row.at("ErrorCode").get<int>()] = {row.value("AlertType", 0), row.value("Title", ""),
                                               row.value("Content", "")};
    }
    return out;
}

// A text a player reads as a sentence: a capital first, a full stop (or a question or
// exclamation mark) last, and no identifier of the schema in it.
bool readsAsASentence(const std::string& text) {
    if (text.size() < 4 || !std::isupper(static_cast<unsigned char>(text.front()))) return false;
    const char last = text.back();
    if (last != '.' && last != '?' && last != '!') return false;
    return text.find("ERR_") == std::string::npos && !text.starts_with("E_");
}

TEST(ErrorTableCoverageTest, EveryCodeTheWorldsNameHasARow) {
    const std::map<int, Row> rows = shippedErrorRows();
    const std::map<int, std::string> named = codesTheWorldsName();
    ASSERT_GT(named.size(), 300u) << "the scan of testing/server found too few codes";
    for (const auto& [code, where] : named) {
        EXPECT_TRUE(rows.contains(code))
            << "no row in error_config.json for " << code << " (" << where << ")";
    }
}

TEST(ErrorTableCoverageTest, EveryCodeTheClientLooksUpHasARow) {
    const std::map<int, Row> rows = shippedErrorRows();
    const ClientCodes client = codesTheClientRaises();
    EXPECT_TRUE(client.unresolved.empty())
        << "a look-up of the error table whose code the scan cannot tell (give it a constant, or "
           "list it as a received code): "
        << ::testing::PrintToString(client.unresolved);
    // The guild's and the arena's level refusals, at least, are the client's own.
    EXPECT_TRUE(client.codes.contains(-11043));
    EXPECT_TRUE(client.codes.contains(-51120));
    for (const auto& [code, where] : client.codes) {
        EXPECT_TRUE(rows.contains(code))
            << "no row in error_config.json for " << code << " (" << where << ")";
    }
}

TEST(ErrorTableCoverageTest, EveryRowIsASentence) {
    for (const auto& [code, row] : shippedErrorRows()) {
        EXPECT_LT(code, 0) << "an error code is negative";
        EXPECT_TRUE(readsAsASentence(row.content)) << code << ": \"" << row.content << "\"";
    }
}

class ErrorTableRowsTest : public NetTest {
protected:
    void errorNotice(int code) {
        module_core::PBMsgCommonErrorCode notice;
        notice.set_err_code(code);
        std::optional<std::string> body = protocol::encode(notice, module_core::ID_ERR_CODE_NOTICE);
        ASSERT_TRUE(body.has_value());
        ASSERT_TRUE(net()
                        .protocolAnalyticals()
                        .at(module_core::ID_ERR_CODE_NOTICE)
                        ->AnalyzingContext(*body));
    }
};

TEST_F(ErrorTableRowsTest, EveryRowReachesThePlayer) {
    // The elite battles' own prompt: the campaign's battle screen answers this message.
    int eliteHeard = 0;
    engine::Subscription elite = core::MsgManager::Instance().subscribe(
        core::MsgID::BATTLE_NO_ELITE_TIMES,
        [&eliteHeard](int32_t, const core::BundlePtr&) { ++eliteHeard; });
    for (const auto& [code, row] : shippedErrorRows()) {
        SCOPED_TRACE(code);
        fake = FakeServices{};
        fake.install();
        fake.errorTable[code] = {code, row.alertType, row.title, row.content};
        eliteHeard = 0;

        errorNotice(code);

        const bool energyOffer =
            std::find(fake.calls.begin(), fake.calls.end(), "showAddEnergy") != fake.calls.end();
        const bool shown =
            !fake.toasts.empty() || fake.onScreen.has_value() || energyOffer || eliteHeard > 0;
        EXPECT_TRUE(shown) << "alert type " << row.alertType
                           << " of this row shows the player nothing";
        for (const auto& [text, length] : fake.toasts) {
            EXPECT_NE(text.find(row.content), std::string::npos) << "toast \"" << text << "\"";
        }
        if (fake.onScreen) fake.pressClose();
        net().Clear();
    }
}

}  // namespace
}  // namespace nettest
