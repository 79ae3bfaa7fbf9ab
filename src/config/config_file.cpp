/*
 * Expands config_tables.def several times, each time with other macro definitions, into parallel
 * constant arrays of names, enum members and record descriptions. The lookups below read these
 * arrays and nothing else, so a table added to the list reaches all of them at once.
 */
#include "config/config_file.h"

#include <algorithm>

#include "config/db_configs.pb.h"

namespace config {

namespace {

struct NamedTable {
    int32_t number;
    std::string_view name;
};

constexpr bool WHOLE = true;
constexpr bool BY_KEY = false;

// An empty string marks an unused slot: {"id", "level", ""} counts 2. Callers read that many slots
// from the front, so the names must come before the empty ones.
constexpr int countKeys(const std::array<std::string_view, 3>& fields) {
    int count = 0;
    for (std::string_view field : fields) count += field.empty() ? 0 : 1;
    return count;
}

// In ascending order of number (as the table list is written), so a lookup by number is a
// binary search.
constexpr NamedTable kNames[] = {
#define CONFIG_TABLE(member, number) {number, #member},
#define CONFIG_RECORD_TABLE(member, number, ...) {number, #member},
#include "config/config_tables.def"
};

constexpr ConfigFile kMembers[] = {
#define CONFIG_TABLE(member, number) ConfigFile::member,
#define CONFIG_RECORD_TABLE(member, number, ...) ConfigFile::member,
#include "config/config_tables.def"
};

// CONFIG_TABLE entries expand to nothing here, which is why tableInfo returns null for them. The
// descriptor is kept as a function pointer and is called only when a caller needs it.
const TableInfo kTables[] = {
#define CONFIG_TABLE(member, number)
#define CONFIG_RECORD_TABLE(member, number, record, read, ...)                            \
    {ConfigFile::member, #record, &db_configs::record::descriptor, {__VA_ARGS__},          \
     countKeys({__VA_ARGS__}), read},
#include "config/config_tables.def"
};

static_assert(std::is_sorted(std::begin(kNames), std::end(kNames),
                             [](const NamedTable& a, const NamedTable& b) {
                                 return a.number < b.number;
                             }),
              "config_tables.def lists the tables in ascending order of number");

}  // namespace

std::string tableName(ConfigFile table) {
    const int32_t number = toInt(table);
    auto it = std::lower_bound(std::begin(kNames), std::end(kNames), number,
                               [](const NamedTable& entry, int32_t n) { return entry.number < n; });
    // For an unlisted number lower_bound stops at the next larger entry or at the end, so both
    // must be ruled out before the name is used.
    if (it != std::end(kNames) && it->number == number) return std::string(it->name);
    return std::to_string(number);
}

std::optional<ConfigFile> tableByName(std::string_view name) {
    for (const NamedTable& entry : kNames) {
        if (entry.name == name) return static_cast<ConfigFile>(entry.number);
    }
    return std::nullopt;
}

std::span<const ConfigFile> allConfigFiles() {
    return kMembers;
}

const TableInfo* tableInfo(ConfigFile table) {
    for (const TableInfo& info : kTables) {
        if (info.table == table) return &info;
    }
    return nullptr;
}

std::span<const TableInfo> allTableInfos() {
    return kTables;
}

}  // namespace config
