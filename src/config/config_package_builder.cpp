/*
 * Collects encoded records and enciphered battle-skill lines in memory, then lays them out as the
 * three texts of a ConfigPackage. The add functions append to one list in call order and keep a
 * count per table, from which keys by position are derived. build regroups that list by table
 * without changing the builder, and writeTo puts the result on disk. build does not call problems,
 * so a caller that wants the checks has to ask for them.
 */
#include "config/config_package_builder.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <map>
#include <set>
#include <unordered_map>

#include "config/db_proto_manager.h"
#include "core/encrypt.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "protocol/wire.h"

namespace config {

namespace gp = google::protobuf;

// Joins the key field values with commas: two integer fields holding 3 and 7 give "3,7". A field
// that is not a string is read as int32, and protobuf's reflection aborts on another type, so key
// fields must be singular strings or int32 values.
std::string ConfigPackageBuilder::keyOf(const TableInfo& info, const gp::Message& record,
                                        int ordinal) {
    if (info.keyFieldCount == 0) return std::to_string(ordinal);
    const gp::Descriptor* type = record.GetDescriptor();
    const gp::Reflection* reflection = record.GetReflection();
    std::string key;
    for (int i = 0; i < info.keyFieldCount; ++i) {
        const gp::FieldDescriptor* field = type->FindFieldByName(std::string(info.keyFields[i]));
        assert(field != nullptr && !field->is_repeated());
        if (i > 0) key += ',';
        if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_STRING) {
            key += reflection->GetString(record, field);
        } else {
            key += std::to_string(reflection->GetInt32(record, field));
        }
    }
    return key;
}

int ConfigPackageBuilder::countOf(int32_t table) const {
    auto it = m_counts.find(table);
    return it == m_counts.end() ? 0 : it->second;
}

bool ConfigPackageBuilder::add(ConfigFile table, const gp::Message& record) {
    const TableInfo* info = tableInfo(table);
    if (info == nullptr) {
        engine::Log::errorf("table {} has no record type", tableName(table));
        return false;
    }
    // The count covers records added by any route, so after two raw entries the next record of a
    // table without key fields gets key "3".
    return add(table, keyOf(*info, record, countOf(toInt(table)) + 1), record);
}

bool ConfigPackageBuilder::add(ConfigFile table, std::string key, const gp::Message& record) {
    const TableInfo* info = tableInfo(table);
    // A table without a record description skips the type check, so with an explicit key it takes
    // any message.
    if (info != nullptr && info->descriptor() != record.GetDescriptor()) {
        engine::Log::errorf("table {} holds {} records, not {}", tableName(table), info->recordType,
                            record.GetDescriptor()->full_name());
        return false;
    }
    const std::string label = tableName(table) + " key " + key;
    std::optional<std::string> bytes = protocol::encode(record, std::string_view(label));
    // Returning before the count is raised means a record that failed to encode uses up no
    // position.
    if (!bytes) return false;
    m_records.push_back({toInt(table), std::move(key), std::move(*bytes)});
    ++m_counts[toInt(table)];
    return true;
}

void ConfigPackageBuilder::addRaw(ConfigFile table, std::string key, std::string bytes) {
    m_records.push_back({toInt(table), std::move(key), std::move(bytes)});
    ++m_counts[toInt(table)];
}

bool ConfigPackageBuilder::addFightLine(std::string_view definition) {
    std::string plain(kFightLinePrefix);
    plain += definition;
    std::optional<std::string> line =
        core::Encrypt::encryptString(plain, core::Encrypt::settings().battleSkillKey);
    if (!line) {
        engine::Log::error("a battle-skill line could not be enciphered");
        return false;
    }
    m_fightLines.push_back(std::move(*line));
    return true;
}

void ConfigPackageBuilder::addRawFightLine(std::string line) {
    m_fightLines.push_back(std::move(line));
}

// Tables are listed by first appearance: records added for tables 5, 2, 5 come out as 5, 5, 2. The
// unordered map is used only for lookup, so its iteration order never reaches the output.
ConfigPackage ConfigPackageBuilder::build() const {
    std::vector<int32_t> tables;
    std::set<int32_t> seen;
    for (const Entry& entry : m_records) {
        if (seen.insert(entry.table).second) tables.push_back(entry.table);
    }
    ConfigPackage package;
    std::unordered_map<int32_t, std::vector<const Entry*>> byTable;
    for (const Entry& entry : m_records) byTable[entry.table].push_back(&entry);
    for (int32_t table : tables) {
        for (const Entry* record : byTable[table]) {
            // A record of 40 bytes in table 5 under key "3,7" gives the line "5;3,7;40". The line
            // holds a length but no offset, so index and data must grow in the same order: a
            // record starts where the lengths before it add up to.
            const Entry& entry = *record;
            package.index += std::to_string(entry.table);
            package.index += ';';
            package.index += entry.key;
            package.index += ';';
            package.index += std::to_string(entry.bytes.size());
            package.index += '\n';
            package.data += entry.bytes;
        }
    }
    for (const std::string& line : m_fightLines) {
        package.fight += line;
        package.fight += '\n';
    }
    return package;
}

std::vector<std::string> ConfigPackageBuilder::problems() const {
    std::vector<std::string> found;
    std::set<std::pair<int32_t, std::string>> keys;
    // Summed in 64 bits so that a total beyond the 32-bit limit is still seen as such.
    int64_t total = 0;
    for (const Entry& entry : m_records) {
        const std::string where =
            tableName(static_cast<ConfigFile>(entry.table)) + " key '" + entry.key + "'";
        // The table number is part of the entry, so the same key in two tables is not a repeat.
        if (!keys.emplace(entry.table, entry.key).second) found.push_back(where + " is repeated");
        // These characters separate the fields and lines of the index, so a key holding one would
        // split its own line.
        if (entry.key.find_first_of(";\r\n") != std::string::npos) {
            found.push_back(where + " holds ';' or a line break");
        }
        if (entry.bytes.size() > static_cast<size_t>(DBProtoManager::kMaxRecordLength)) {
            found.push_back(where + " is " + std::to_string(entry.bytes.size()) +
                            " bytes long, more than an index line can describe");
        }
        total += static_cast<int64_t>(entry.bytes.size());
    }
    if (total > INT32_MAX) found.push_back("the records take more than 2 GiB");
    return found;
}

// The files are written in turn and the first failure stops the rest, so files written before it
// stay in the folder.
bool ConfigPackage::writeTo(const std::filesystem::path& folder) const {
    auto bytes = [](const std::string& text) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size());
    };
    return engine::FileSystem::writeBytes(folder / DBProtoManager::kIndexFile, bytes(index)) &&
           engine::FileSystem::writeBytes(folder / DBProtoManager::kDataFile, bytes(data)) &&
           engine::FileSystem::writeBytes(folder / DBProtoManager::kFightFile, bytes(fight));
}

}  // namespace config
