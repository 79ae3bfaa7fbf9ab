/*
 * Keeps one process-wide table of typed preferences in memory and moves it to and from a JSON
 * file. Reads and edits lock the shared store and load the file on first use, so callers need no
 * opening step. Changes stay in memory and raise a dirty mark, and save() writes the whole table
 * only while that mark is up. reset() and setFolder() drop the table, so the next access reads the
 * file again.
 */
#include "engine/preferences.h"

#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/services.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

// `mutex` guards all the other fields and is not recursive: helpers ending in Locked expect the
// caller to hold it and must not take it again.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    std::optional<std::filesystem::path> folder;
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
};

Store& store() {
    // Built on the first call, so static initialisers elsewhere can reach it whatever order they
    // run in.
    static Store s;
    return s;
}

std::filesystem::path filePathLocked(const Store& s) {
    // Worked out at each call: while no folder is set, the path follows the data folder of the
    // file system service.
    return s.folder.value_or(FileSystem::dataFolder()) / std::string(Preferences::kFileName);
}

// The JSON writer refuses text that is not UTF-8, so that is what a key or value must be.
bool isUtf8(std::string_view text) {
    // dump() throws on malformed UTF-8 under its default error handling; the text it makes is
    // thrown away and only the outcome counts.
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Turns one member of the file into a value, or returns nullopt with the reason in `why` for the
// caller's warning. On success `why` is left alone.
std::optional<Value> parseEntry(const nlohmann::json& entry, std::string& why) {
    if (!entry.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || !type->is_string() || value == entry.end()) {
        why = "missing \"type\" or \"value\"";
        return std::nullopt;
    }
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "int") {
        if (value->is_number_integer()) {
            // The parser keeps non-negative integers as unsigned and negative ones as signed, so
            // each is checked in its own 64-bit type before narrowing. 3000000000 takes the
            // unsigned branch, exceeds 2147483647 and is refused; -5 takes the signed one and
            // passes.
            if (value->is_number_unsigned()) {
                auto v = value->get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    return Value(static_cast<int>(v));
                }
            } else {
                auto v = value->get<std::int64_t>();
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    return Value(static_cast<int>(v));
                }
            }
            why = "int value out of range";
            return std::nullopt;
        }
        why = "int value is not an integer";
        return std::nullopt;
    }
    if (name == "float") {
        // Whole numbers such as 2 are accepted too. The range is checked on the double, before the
        // cast: 1e39 is finite as a double but does not fit a float.
        if (value->is_number()) {
            double v = value->get<double>();
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
                return Value(static_cast<float>(v));
            }
            why = "float value out of range";
            return std::nullopt;
        }
        why = "float value is not a number";
        return std::nullopt;
    }
    if (name == "string") {
        if (value->is_string()) return Value(value->get<std::string>());
        why = "string value is not a string";
        return std::nullopt;
    }
    why = "unknown type \"" + name + "\"";
    return std::nullopt;
}

void loadLocked(Store& s) {
    if (s.loaded) return;
    // Set before the file is read, so a missing or broken file counts as loaded and empty instead
    // of being tried again, with its warning, at every access.
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    std::filesystem::path path = filePathLocked(s);
    if (!FileSystem::exists(path)) return;

    std::string reason;
    auto bytes = FileSystem::tryReadBytes(path, reason);
    if (!bytes) {
        Log::warningf("Preferences: cannot read \"{}\": {}; starting empty", path.string(), reason);
        return;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested below.
    nlohmann::json root = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::warningf("Preferences: \"{}\" is not a JSON object of preferences; starting empty",
                      path.string());
        return;
    }
    for (const auto& [key, entry] : root.items()) {
        std::string why;
        if (auto value = parseEntry(entry, why)) {
            s.values.emplace(key, std::move(*value));
        } else {
            // One bad entry does not cost the others. It is absent from memory, though, so the
            // next save after a change writes the file without it.
            Log::warningf("Preferences: ignored \"{}\" in \"{}\": {}", key, path.string(), why);
        }
    }
}

template <typename T>
T getTyped(std::string_view key, T defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    loadLocked(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // get_if gives null when the key holds another type, so nothing is converted: an int 3 asked
    // for as a float yields the default. The result is a copy, made while the lock is held.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

void setValue(std::string_view key, Value value) {
    if (!isUtf8(key)) {
        Log::warning("Preferences: refused a key that is not UTF-8");
        return;
    }
    Store& s = store();
    std::lock_guard lock(s.mutex);
    loadLocked(s);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Variants are equal only when type and value both match: storing 3 over an int 3 marks
        // nothing, while 3.0f over it replaces the entry and marks the store.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    s.dirty = true;
}

}  // namespace

int Preferences::getInt(std::string_view key, int defaultValue) {
    return getTyped<int>(key, defaultValue);
}

float Preferences::getFloat(std::string_view key, float defaultValue) {
    return getTyped<float>(key, defaultValue);
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
    return getTyped<std::string>(key, std::string(defaultValue));
}

void Preferences::setInt(std::string_view key, int value) {
    setValue(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    // JSON has no infinity or NaN; the writer would put null there, which parseEntry() refuses on
    // the next load.
    if (!std::isfinite(value)) {
        Log::warningf("Preferences: refused a float for \"{}\" that is not finite", key);
        return;
    }
    setValue(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    if (!isUtf8(value)) {
        Log::warningf("Preferences: refused a value for \"{}\" that is not UTF-8", key);
        return;
    }
    setValue(key, std::string(value));
}

bool Preferences::hasKey(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    loadLocked(s);
    return s.values.find(key) != s.values.end();
}

void Preferences::deleteKey(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    loadLocked(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Preferences::deleteAll() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Needed although everything is dropped: with `loaded` still false, save() would write nothing
    // and the next access would bring the old values back.
    loadLocked(s);
    s.values.clear();
    // Marked even when the table was already empty, so the next save also replaces a file that
    // could not be read.
    s.dirty = true;
}

std::size_t Preferences::count() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    loadLocked(s);
    return s.values.size();
}

bool Preferences::save() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // A store that was never loaded holds no changes, and writing it would replace the file with
    // an empty object.
    if (!s.loaded || !s.dirty) return true;
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        nlohmann::json entry;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    // A braced list of pairs that each start with a string becomes a JSON object,
                    // not an array.
                    entry = {{"type", "int"}, {"value", v}};
                } else if constexpr (std::is_same_v<T, float>) {
                    // The float widens to a double without loss, so loading narrows it back to the
                    // same float.
                    entry = {{"type", "float"}, {"value", v}};
                } else {
                    entry = {{"type", "string"}, {"value", v}};
                }
            },
            value);
        root[key] = std::move(entry);
    }
    // On failure `dirty` stays set, so a later call tries again.
    if (!FileSystem::writeText(filePathLocked(s), root.dump(2) + "\n")) return false;
    s.dirty = false;
    return true;
}

void Preferences::reset() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

void Preferences::setFolder(std::optional<std::filesystem::path> folder) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.folder = std::move(folder);
    // Values from the old folder must not end up in the new one, so the table is forgotten along
    // with the change.
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

std::filesystem::path Preferences::filePath() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return filePathLocked(s);
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// The bool exists so that its initialiser registers the callback during static initialisation.
// This callback keeps a folder chosen with setFolder(); the last one below clears it.
[[maybe_unused]] const bool kFiledPreferences0 =
    engine::services().onReset("engine::Preferences", [] { engine::Preferences::reset(); });
// Every world saves the preferences when it quits.
[[maybe_unused]] const bool kSavedByWorlds = engine::addWorldService(
    {"preferences", engine::FramePhase::Destroy, {}, [] { engine::Preferences::save(); }});
[[maybe_unused]] const bool kFiledPreferences1 = engine::services().onReset(
    "engine::Preferences folder", [] { engine::Preferences::setFolder(std::nullopt); });
}  // namespace
