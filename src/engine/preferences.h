// The device's stored preferences: typed key-value pairs (int, float, string) kept in one file
// of the data folder, "preferences.json", read on first use and written by `save()`.
//
// The file is a JSON object with one member per key:
//   {"MusicVolumn": {"type": "float", "value": 0.5}, "server_id": {"type": "int", "value": 3},
//    "user_name": {"type": "string", "value": "..."}}
// Types are kept apart: a key stored as int reads as the default through getFloat or getString.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});

    // A key and a string value must be valid UTF-8, and a float finite; otherwise the call
    // logs why and changes nothing. Setting a key of another type replaces it.
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);

    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static std::size_t count();

    // Writes the store to its file atomically. Nothing is written when nothing changed since
    // the file was read or last saved, so an unreadable file stays as it is until a change.
    static bool save();

    // Forgets the in-memory store, unsaved changes included; the next use reads the file again.
    static void reset();
    // Points the store at another folder (nullopt: the data folder of the file system
    // service, looked up when the file is read). Forgets the in-memory store as reset() does.
    static void setFolder(std::optional<std::filesystem::path> folder);
    static std::filesystem::path filePath();

    static constexpr std::string_view kFileName = "preferences.json";
};

}  // namespace engine
