// Reads the readable sources of the configuration tables (one JSON file per table, an array of
// records whose members are the record type's field names) and the battle-skill definitions
// into a package builder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "config/config_package_builder.h"

namespace tools {

// The file that holds the battle-skill definitions, an array of JSON objects whose "key" is
// "skill", "passive" or "buff"; each becomes one enciphered line.
inline constexpr std::string_view kFightSource = "fight_config.json";

// Adds the records of one table source. Every problem found is appended to `errors` as
// "<file>: record <n>: <what>"; nothing is added for a source with errors.
bool addTableSource(config::ConfigPackageBuilder& builder, config::ConfigFile table,
                    std::string_view json, std::string_view fileName,
                    std::vector<std::string>& errors);

// Adds the battle-skill definitions of the fight source.
bool addFightSource(config::ConfigPackageBuilder& builder, std::string_view json,
                    std::string_view fileName, std::vector<std::string>& errors);

struct CompileSummary {
    int tables = 0;
    int records = 0;
    int fightLines = 0;
};

// Reads every "<table name>.json" of the folder (in ascending table number) and the fight
// source. A file named after no table, a table without record type, a duplicate key or any
// record problem is an error; the builder's own checks (key texts, record sizes) run last.
bool compileFolder(const std::filesystem::path& folder, config::ConfigPackageBuilder& builder,
                   CompileSummary& summary, std::vector<std::string>& errors);

}  // namespace tools
