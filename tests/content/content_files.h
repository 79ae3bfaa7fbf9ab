// Reading the shipped content: a file's bytes, and the component of a given type of a template
// node.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace contenttest {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline const nlohmann::json* componentOf(const nlohmann::json& node, std::string_view type) {
    if (!node.contains("components")) return nullptr;
    for (const nlohmann::json& c : node.at("components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

}  // namespace contenttest
