// The table numbers of the configuration index and, for every table that has a record type,
// the type, the fields that form its index key and whether loaders read it whole.
#pragma once

#include <google/protobuf/descriptor.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace config {

// The tables of the configuration index. The index may name numbers that are no member; such a
// table is kept under its number like any other.
enum class ConfigFile : int32_t {
#define CONFIG_TABLE(member, number) member = number,
#define CONFIG_RECORD_TABLE(member, number, ...) member = number,
#include "config/config_tables.def"
};

constexpr int32_t toInt(ConfigFile table) {
    return static_cast<int32_t>(table);
}

// The member name of a table ("hero_config"), or the number in decimal when it is no member.
std::string tableName(ConfigFile table);
// The member of that name; none for an unknown name.
std::optional<ConfigFile> tableByName(std::string_view name);
// Every member in ascending order of number, None included.
std::span<const ConfigFile> allConfigFiles();

// What the record type of a table is and how its index lines are keyed.
struct TableInfo {
    ConfigFile table;
    // The record type's name inside the db_configs package ("hero_config", "DBGemItem").
    std::string_view recordType;
    const google::protobuf::Descriptor* (*descriptor)();
    // The fields whose values, joined by ",", form the key text. None for tables that are only
    // read whole: their lines are keyed by the record's position in the table, from 1.
    std::array<std::string_view, 3> keyFields;
    int keyFieldCount;
    // A loader reads the table whole (possibly besides reading it by key).
    bool readWhole;
};

// The table's record description; none for tables without a record type (None and the tables
// no code reads).
const TableInfo* tableInfo(ConfigFile table);
std::span<const TableInfo> allTableInfos();

}  // namespace config
