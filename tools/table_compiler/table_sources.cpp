/*
 * Turns a folder of JSON sources into records and battle-skill lines held by a package builder.
 * compileFolder matches file names to tables, feeds them in ascending table number to
 * addTableSource, then passes the battle-skill file to addFightSource. Both check a whole source
 * before handing over its first entry, and both report through one shared error list, which grows
 * across sources. Work goes on after a bad source, so one run shows the problems of them all.
 */
#include "table_compiler/table_sources.h"

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/filesystem.h"

namespace tools {

namespace {

using nlohmann::json;

// Turns the parser's exception into an entry in the list, so callers only test for an empty
// result. A valid document of the wrong shape still comes back; the callers check for an array.
std::optional<json> parseJson(std::string_view text, std::string_view fileName,
                              std::vector<std::string>& errors) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        errors.push_back(std::string(fileName) + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace

bool addTableSource(config::ConfigPackageBuilder& builder, config::ConfigFile table,
                    std::string_view text, std::string_view fileName,
                    std::vector<std::string>& errors) {
    const config::TableInfo* info = config::tableInfo(table);
    if (info == nullptr) {
        errors.push_back(std::string(fileName) + ": table " + config::tableName(table) +
                         " has no record type");
        return false;
    }
    std::optional<json> document = parseJson(text, fileName, errors);
    if (!document) return false;
    if (!document->is_array()) {
        errors.push_back(std::string(fileName) + ": expected an array of records");
        return false;
    }
    // The list may already hold errors of earlier sources, so success is judged by growth: with 2
    // entries on arrival, a source with no problems still has 2 at the check below.
    const size_t before = errors.size();
    const google::protobuf::Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(info->descriptor());
    std::vector<std::unique_ptr<google::protobuf::Message>> records;
    std::map<std::string, int> keys;
    google::protobuf::util::JsonParseOptions options;
    // A misspelt field name in a source thus fails its record instead of being dropped silently.
    options.ignore_unknown_fields = false;
    int number = 0;
    for (const json& element : *document) {
        // Counted before any check, so a rejected element still uses up its number: if the second
        // of three is bad, the third is reported as record 3.
        ++number;
        const std::string where = std::string(fileName) + ": record " + std::to_string(number);
        if (!element.is_object()) {
            errors.push_back(where + ": not an object");
            continue;
        }
        std::unique_ptr<google::protobuf::Message> record(prototype->New());
        auto status =
            google::protobuf::util::JsonStringToMessage(element.dump(), record.get(), options);
        if (!status.ok()) {
            errors.push_back(where + ": " + std::string(status.message()));
            continue;
        }
        const std::string key = config::ConfigPackageBuilder::keyOf(*info, *record, number);
        // emplace keeps the first holder of a key. If records 2, 5 and 7 share one, both 5 and 7
        // are reported as clashing with record 2.
        auto [it, added] = keys.emplace(key, number);
        if (!added) {
            errors.push_back(where + ": key '" + key + "' is taken by record " +
                             std::to_string(it->second));
            continue;
        }
        records.push_back(std::move(record));
    }
    if (errors.size() != before) return false;
    for (const auto& record : records) {
        if (!builder.add(table, *record)) {
            errors.push_back(std::string(fileName) + ": a record could not be encoded");
            return false;
        }
    }
    return true;
}

bool addFightSource(config::ConfigPackageBuilder& builder, std::string_view text,
                    std::string_view fileName, std::vector<std::string>& errors) {
    std::optional<json> document = parseJson(text, fileName, errors);
    if (!document) return false;
    if (!document->is_array()) {
        errors.push_back(std::string(fileName) + ": expected an array of definitions");
        return false;
    }
    const size_t before = errors.size();
    std::vector<std::string> lines;
    int number = 0;
    for (const json& element : *document) {
        ++number;
        const std::string where = std::string(fileName) + ": definition " + std::to_string(number);
        // Indexing a const object needs an existing member, so the type and presence are tested
        // first; the null pointer then covers both a non-object and a missing key.
        const json* key =
            element.is_object() && element.contains("key") ? &element["key"] : nullptr;
        if (key == nullptr || !key->is_string() ||
            (*key != "skill" && *key != "passive" && *key != "buff")) {
            errors.push_back(where + ": \"key\" must be \"skill\", \"passive\" or \"buff\"");
            continue;
        }
        // dump() without an indent puts the object on a single line and escapes line breaks inside
        // strings, so one definition stays one line.
        lines.push_back(element.dump());
    }
    if (errors.size() != before) return false;
    for (const std::string& line : lines) {
        if (!builder.addFightLine(line)) {
            errors.push_back(std::string(fileName) + ": a definition could not be enciphered");
            return false;
        }
    }
    return true;
}

// Success means that the list is empty at the end, so the caller must pass it in empty.
bool compileFolder(const std::filesystem::path& folder, config::ConfigPackageBuilder& builder,
                   CompileSummary& summary, std::vector<std::string>& errors) {
    if (!engine::FileSystem::isDirectory(folder)) {
        errors.push_back(folder.string() + ": no such folder");
        return false;
    }
    std::vector<std::pair<int32_t, std::string>> tables;
    bool fight = false;
    for (const std::string& name : engine::FileSystem::listDirectory(folder)) {
        if (!name.ends_with(".json")) continue;
        // Taken out before the table lookup and only remembered here, because the definitions are
        // added after all tables.
        if (name == kFightSource) {
            fight = true;
            continue;
        }
        // Cuts the five characters of ".json": "item.json" has 9, leaving the 4 of "item".
        const std::string stem = name.substr(0, name.size() - 5);
        std::optional<config::ConfigFile> table = config::tableByName(stem);
        if (!table) {
            errors.push_back(name + ": no table is named " + stem);
            continue;
        }
        tables.emplace_back(config::toInt(*table), name);
    }
    // Makes the order in which records reach the builder independent of the directory listing. The
    // pairs compare by number first, so table 9 comes before table 10.
    std::sort(tables.begin(), tables.end());
    for (const auto& [number, name] : tables) {
        std::optional<std::string> text = engine::FileSystem::readText(folder / name);
        if (!text) {
            errors.push_back(name + ": cannot be read");
            continue;
        }
        // The builder counts records over all tables, so the table's share is the difference: 40
        // before and 52 after adds 12.
        const int before = builder.recordCount();
        if (addTableSource(builder, static_cast<config::ConfigFile>(number), *text, name, errors)) {
            ++summary.tables;
            summary.records += builder.recordCount() - before;
        }
    }
    if (fight) {
        std::optional<std::string> text = engine::FileSystem::readText(folder / kFightSource);
        if (!text) {
            errors.push_back(std::string(kFightSource) + ": cannot be read");
        } else if (addFightSource(builder, *text, kFightSource, errors)) {
            summary.fightLines = builder.fightLineCount();
        }
    }
    // Asked for last, when everything has been added; one problem here fails the compile even if
    // each source passed.
    for (std::string& problem : builder.problems()) errors.push_back(std::move(problem));
    return errors.empty();
}

}  // namespace tools
