// Reading the shipped content: a file's bytes, and the component of a given type of a template
// node.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/filesystem.h"

#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace contenttest
