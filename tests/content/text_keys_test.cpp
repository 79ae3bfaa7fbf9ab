// Every text key a shipped template names is in the text table, so that no label shows a bare
// key where its text belongs: the static labels' keys and the keys of the scripts that fill
// several labels in turn.
#include "core/language_util.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct NamedKey {
    std::string templatePath;
    std::string key;
};

// The text keys the components of one template name.
void collectKeys(const nlohmann::json& node, const std::string& templatePath,
                 std::vector<NamedKey>& out) {
    if (node.is_array()) {
        for (const nlohmann::json& child : node) collectKeys(child, templatePath, out);
        return;
    }
    if (!node.is_object()) return;
    const std::string type = node.value("type", "");
    if (type == "StaticLabel" && node.contains("m_textKey") && node["m_textKey"].is_string())
        out.push_back({templatePath, node["m_textKey"].get<std::string>()});
    if (type == "StaticLabelsScript" && node.contains("mKeys") && node["mKeys"].is_array()) {
        for (const nlohmann::json& key : node["mKeys"])
            if (key.is_string()) out.push_back({templatePath, key.get<std::string>()});
    }
    for (const auto& [name, value] : node.items()) collectKeys(value, templatePath, out);
}

// Every template under the resources root (the materials, clips and atlases are not templates).
std::vector<NamedKey> shippedTemplateKeys(const fs::path& root) {
    std::vector<NamedKey> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (!rel.ends_with(".json") || rel.ends_with(".mat.json") || rel.ends_with(".clip.json") ||
            rel.ends_with(".atlas.json"))
            continue;
        const nlohmann::json doc = nlohmann::json::parse(readFile(entry.path()), nullptr, false);
        if (doc.is_discarded()) continue;  // the template test names a file that does not parse
        collectKeys(doc, rel, out);
    }
    return out;
}

TEST(TextKeys, EveryKeyAShippedTemplateNamesIsInTheTextTable) {
    const fs::path resources = fs::path(VERMILION_CONTENT_DIR) / "resources";
    const auto table = core::LanguageUtil::parse(readFile(resources / "language.txt"));
    ASSERT_GT(table.size(), 100u);
    const std::vector<NamedKey> keys = shippedTemplateKeys(resources);
    ASSERT_GT(keys.size(), 10u) << "the walk found the templates' static labels";
    for (const NamedKey& named : keys) {
        EXPECT_FALSE(named.key.empty()) << named.templatePath << ": a static label without a key";
        EXPECT_EQ(table.count(named.key), 1u)
            << named.templatePath << ": no text for '" << named.key << "'";
    }
}

// The walk finds a key however deep its label lies and in either component, so a missing one
// is named with its template.
TEST(TextKeys, TheWalkFindsTheKeysOfNestedLabelsAndScripts) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "name": "Root", "components": [{"type": "UIPanel"}],
        "children": [{"name": "A",
                      "components": [{"type": "StaticLabel", "m_textKey": "Common_OK"}],
                      "children": [{"name": "B", "components": [
                          {"type": "StaticLabelsScript", "mLabels": ["@A", "@A/B"],
                           "mKeys": ["Common_Cancel", "No_Such_Key"]}]}]}]})");
    std::vector<NamedKey> keys;
    collectKeys(doc, "panels/Fixture.json", keys);
    std::vector<std::string> names;
    for (const NamedKey& k : keys) names.push_back(k.key);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Common_Cancel", "Common_OK", "No_Such_Key"}));
}

}  // namespace
