// Writes the configuration files the store reads: the table index, the record file and the
// enciphered battle-skill lines. The table compiler builds the shipped set with it, and tests
// build their own small sets, broken ones included.
#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/config_file.h"

namespace config {

// The three files, as bytes.
struct ConfigPackage {
    std::string index;
    std::string data;
    std::string fight;

    // Writes db_index.txt, config_big_file.qmr and fight_config.qmr into the folder (created when
    // missing); an empty `fight` is written as an empty file. False (logged) on failure.
    bool writeTo(const std::filesystem::path& extraconfigFolder) const;
};

class ConfigPackageBuilder {
public:
    // The characters that open every battle-skill line before its definition.
    static constexpr std::string_view kFightLinePrefix = "vml01";

    // Adds a record under the key its table's key fields give (tables without key fields: the
    // record's position in the table, from 1). False, with a log line, when the table has no
    // record type, the record is of another type or cannot be encoded.
    bool add(ConfigFile table, const google::protobuf::Message& record);
    // Adds a record under an explicit key.
    bool add(ConfigFile table, std::string key, const google::protobuf::Message& record);
    // Adds bytes as they are (records that do not decode, tables of numbers without a type).
    void addRaw(ConfigFile table, std::string key, std::string bytes);

    // Adds one battle-skill definition: the prefix and the definition, enciphered under the
    // battle-skill key.
    bool addFightLine(std::string_view definition);
    // Adds a line to the battle-skill file as it is (lines the cipher rejects).
    void addRawFightLine(std::string line);

    // The index lines grouped by table in the order each table first appeared, the records in
    // the order they were added; each table's records form one run.
    ConfigPackage build() const;

    // What keeps the package from loading as meant: duplicate keys, keys holding ";" or a line
    // break, records longer than the index can describe, more data than 2 GiB. Empty when fine.
    std::vector<std::string> problems() const;

    // The key text of a record under its table's key fields; `ordinal` counts from 1 and keys
    // tables without key fields.
    static std::string keyOf(const TableInfo& info, const google::protobuf::Message& record,
                             int ordinal);

    int recordCount() const { return static_cast<int>(m_records.size()); }
    int fightLineCount() const { return static_cast<int>(m_fightLines.size()); }

private:
    struct Entry {
        int32_t table;
        std::string key;
        std::string bytes;
    };
    int countOf(int32_t table) const;

    std::vector<Entry> m_records;
    std::unordered_map<int32_t, int> m_counts;
    std::vector<std::string> m_fightLines;
};

}  // namespace config
