// Reading the shipped content: a file's bytes, the component of a given type of a template
// node, the node at a path of names, and the templates under panels/.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/filesystem.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace contenttest {

// The file's text; empty where it cannot be read (the file system logs why).
inline std::string readFile(const std::filesystem::path& path) {
    return engine::FileSystem::readText(path).value_or("");
}

inline const nlohmann::json* componentOf(const nlohmann::json& node, std::string_view type) {
    if (!node.contains("components")) return nullptr;
    for (const nlohmann::json& c : node.at("components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The node at a path of names from the template's root ("Root/child/grandchild"), or null.
inline const nlohmann::json* nodeAt(const nlohmann::json& tree, const std::string& path) {
    std::stringstream in(path);
    std::string part;
    std::getline(in, part, '/');
    if (tree.value("name", "") != part) return nullptr;
    const nlohmann::json* node = &tree;
    while (std::getline(in, part, '/')) {
        const nlohmann::json* next = nullptr;
        if (node->contains("children"))
            for (const nlohmann::json& child : node->at("children"))
                if (child.value("name", "") == part) next = &child;
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

// The templates under panels/ of the shipped content (paths without extension), sorted.
inline std::vector<std::string> shippedPanels() {
    const std::filesystem::path root = std::filesystem::path(VERMILION_CONTENT_DIR) / "resources";
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "panels")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
        if (rel.ends_with(".mat.json") || rel.ends_with(".clip.json") || rel.ends_with(".atlas.json"))
            continue;
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace contenttest
