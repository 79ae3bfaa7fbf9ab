// The configuration store: reads the table index once at start-up, keeps the record file open
// for the life of the process and reads single records by table and key, or whole tables,
// decoding them into their record types. The end of the index load also loads the battle-skill
// lines and creates the table loaders; only then is the configuration loaded.
#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/layer_services.h"
#include "core/singleton.h"
#include "engine/routine.h"

namespace config {

// Where the configuration load stands. Failed carries a reason (DBProtoManager::failureReason)
// that start-up shows to the player.
enum class ConfigLoadState { Idle, Loading, Loaded, Failed };

std::string_view toString(ConfigLoadState state);

// One line of the table index: `<table>;<key>;<length>`, anything after a third ";" ignored.
struct IndexLine {
    int32_t table = 0;
    std::string key;
    int32_t length = 0;
};

// The fields of one index line (trailing CR already removed), or why it is malformed. Blanks
// around the two numbers are tolerated; the key is taken verbatim.
struct IndexLineResult {
    std::optional<IndexLine> line;
    std::string error;
};
IndexLineResult parseIndexLine(std::string_view text);

class DBProtoManager : public core::Singleton<DBProtoManager> {
public:
    static constexpr int kLinesPerFrame = 1000;
    // A table run this long reserves room for the rest of the index text.
    static constexpr int kLinesBeforeReserve = 1024;
    static constexpr int32_t kMaxRecordLength = 32767;
    static constexpr std::string_view kIndexFile = "db_index.txt";
    static constexpr std::string_view kDataFile = "config_big_file.qmr";
    static constexpr std::string_view kFightFile = "fight_config.qmr";
    // Every deciphered battle-skill line opens with this many characters that carry nothing.
    static constexpr size_t kFightLinePrefixLength = 5;

    // Where one record lies in the data file.
    struct ItemIndex {
        int32_t offset = 0;
        int16_t length = 0;
    };

    // The index of one table: its record entries in the order of their lines, where its first
    // record begins and where its last one ends.
    struct FileIndex {
        int32_t offset = 0;
        // The sum of the lengths of the table's accepted lines.
        int32_t length = 0;
        // The end of the table's last accepted record. A duplicate line inside the table's run
        // moves the records after it, so the span can be longer than `length`.
        int64_t end = 0;

        int Count() const { return static_cast<int>(m_entries.size()); }
        const ItemIndex* find(std::string_view key) const;
        // Position of the key in line order, or -1.
        int position(std::string_view key) const;
        // The key and the record of the entry at a position (0 .. Count() - 1).
        std::string_view keyAt(int position) const;
        const ItemIndex& itemAt(int position) const;
        // The text the keys lie in: the index text as read, shared by every table of one load
        // (a table takes it before its first entry).
        void shareText(std::shared_ptr<const std::vector<std::uint8_t>> text);
        // Adds the entry whose key lies `keyLength` bytes from `keyOffset` in the shared text;
        // false (nothing added) when the key is there already.
        bool add(uint32_t keyOffset, uint32_t keyLength, ItemIndex item) {
            // Keys in ascending order (the usual index) go straight to the end of the entries.
            if (!m_hashed && (m_entries.empty() ||
                              followsLastKey(m_entries.back(), keyOffset, keyLength))) {
                m_entries.push_back(Entry{keyOffset, keyLength, item});
                return true;
            }
            return addHashed(keyOffset, keyLength, item);
        }
        // Room for about `more` further entries, so that a long run of lines takes one
        // allocation instead of a series of doublings.
        void reserveMore(size_t more);
        // Gives back room reserved far beyond the entries (an estimate that was too high).
        void releaseSpare();

    private:
        // Keys are not copied: an entry names where its key lies in the index text the load
        // read, which the tables keep alive together, so an index of many records costs a few
        // allocations to build and to free rather than one per key. While the keys arrive in
        // ascending order (shorter first, then byte by byte: numeric order for plain numbers),
        // a new key is a duplicate only if it equals the last one, and lookups search the
        // entries by halves. Once the order breaks, a hash table of entry positions takes over
        // (open addressing, at most half full); a slot holds 32 bits of the key's hash beside
        // the position, so probing past other keys rarely reads an entry.
        struct Entry {
            uint32_t keyOffset;
            uint32_t keyLength;
            ItemIndex item;
        };
        // The order of keys that needs no hash table: shorter first, then byte by byte.
        static bool keyBefore(std::string_view a, std::string_view b) {
            if (a.size() != b.size()) return a.size() < b.size();
            for (size_t i = 0; i < a.size(); ++i) {
                if (a[i] != b[i]) {
                    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
                }
            }
            return false;
        }
        // keyBefore(last entry's key, the key at keyOffset). Keys of the same length up to
        // eight bytes, with eight bytes of text from each, compare as two big-endian words.
        bool followsLastKey(const Entry& last, uint32_t keyOffset, uint32_t keyLength) const {
            if (last.keyLength != keyLength) return last.keyLength < keyLength;
            if (keyLength != 0 && keyLength <= 8 && keyOffset + size_t{8} <= m_textSize &&
                last.keyOffset < keyOffset) {
                uint64_t a;
                uint64_t b;
                std::memcpy(&a, m_keys + last.keyOffset, sizeof a);
                std::memcpy(&b, m_keys + keyOffset, sizeof b);
                const int drop = static_cast<int>(8 - keyLength) * 8;
                return (__builtin_bswap64(a) >> drop) < (__builtin_bswap64(b) >> drop);
            }
            return keyBefore(key(last), std::string_view(m_keys + keyOffset, keyLength));
        }
        // add() for a key out of order: a duplicate of the last key, or the hash table.
        bool addHashed(uint32_t keyOffset, uint32_t keyLength, ItemIndex item);
        // The slot that holds the key, or the empty slot where it would go.
        size_t slotOf(std::string_view key, uint32_t hash) const;
        void grow();
        void buildHashTable();

        std::string_view key(const Entry& entry) const {
            return std::string_view(m_keys + entry.keyOffset, entry.keyLength);
        }

        std::shared_ptr<const std::vector<std::uint8_t>> m_text;
        const char* m_keys = nullptr;
        size_t m_textSize = 0;
        std::vector<Entry> m_entries;
        // (hash << 32) | (position + 1); 0 is an empty slot.
        std::vector<uint64_t> m_slots;
        bool m_hashed = false;
    };

    DBProtoManager(const DBProtoManager&) = delete;
    DBProtoManager& operator=(const DBProtoManager&) = delete;
    ~DBProtoManager();

    // Does nothing: start-up calls it only to create the store (which opens the data file).
    void Initialize(bool isEditor);

    // The routine that reads the index (1000 lines a frame), then loads the battle-skill lines
    // and creates the loaders. The caller runs it on a behaviour of its own; the store keeps
    // itself alive while it runs.
    engine::Routine StartReadKeyFile();

    ConfigLoadState loadState() const { return m_state; }
    bool isLoaded() const { return m_state == ConfigLoadState::Loaded; }
    // Why the load failed; empty unless the state is Failed.
    const std::string& failureReason() const { return m_failureReason; }

    // The record of the table under the key, decoded afresh (two calls give two objects); none
    // when the table or key is unknown, the record lies beyond the data file or does not decode
    // (the last two are logged).
    template <typename T>
    std::shared_ptr<T> GetItem(ConfigFile table, std::string_view key) {
        std::unique_ptr<google::protobuf::Message> record =
            readItem(table, key, T::default_instance());
        return std::shared_ptr<T>(static_cast<T*>(record.release()));
    }

    template <typename T>
    std::shared_ptr<T> GetConfigItem(ConfigFile table, int32_t key) {
        return GetItem<T>(table, keyText(key));
    }
    template <typename T>
    std::shared_ptr<T> GetConfigItem(ConfigFile table, int32_t mKey, int32_t pKey) {
        return GetItem<T>(table, keyText(mKey, pKey));
    }
    template <typename T>
    std::shared_ptr<T> GetConfigItem(ConfigFile table, int32_t mKey, int32_t pKey, int32_t tKey) {
        return GetItem<T>(table, keyText(mKey, pKey, tKey));
    }
    template <typename T>
    std::shared_ptr<T> GetConfigItem(ConfigFile table, std::string_view key) {
        return GetItem<T>(table, key);
    }
    // The parts joined by ","; at least one part.
    template <typename T>
    std::shared_ptr<T> GetConfigItem(ConfigFile table, std::span<const std::string> keys) {
        return GetItem<T>(table, keyText(keys));
    }

    // Every record of the table in the order of its index lines (duplicates skipped), or none:
    // with a warning when the index has no such table, with an error when its block lies beyond
    // the data file or a record does not decode. The decoded records stay in the store, so a
    // second reader of the table and later key lookups still find them.
    template <typename T>
    std::optional<std::vector<std::shared_ptr<const T>>> GetAllItem(ConfigFile table) {
        auto records = readAll(table, T::default_instance());
        if (!records) return std::nullopt;
        std::vector<std::shared_ptr<const T>> typed;
        typed.reserve(records->size());
        for (const auto& record : *records)
            typed.push_back(std::static_pointer_cast<const T>(record));
        return typed;
    }

    // Closes the data file and empties the index (at quit). The load state and the loaders stay.
    void Clear();

    // Reads the battle-skill lines into the loader registry (ProtoManager::setFightConfigs).
    void StartLoadFightFile();
    // The battle-skill lines of a fight file's text, deciphered with the battle-skill key; a
    // line that does not decipher is skipped with an error. Shared with the test server, which
    // computes campaign battles from the same lines.
    static std::vector<std::string> decodeFightLines(std::string_view text);
    // Creates and registers the loaders in their fixed order; false (and the load failed) when a
    // loader is missing or its constructor throws.
    bool StartInitConfigClass();

    // ---- inspection ----
    const FileIndex* fileIndex(ConfigFile table) const;
    int tableCount() const { return static_cast<int>(mKeyDict.size()); }
    int64_t dataFileLength() const { return mFileLength; }
    int64_t runningOffset() const { return mOffset; }
    // Number of frames the index routine paused for (tests of the per-frame budget).
    int indexPauses() const { return m_pauses; }

    // "7", "-1"; "3,12"; "3,2,10"; parts joined by ",".
    static std::string keyText(int32_t key);
    static std::string keyText(int32_t mKey, int32_t pKey);
    static std::string keyText(int32_t mKey, int32_t pKey, int32_t tKey);
    static std::string keyText(std::span<const std::string> keys);

    // persistent-data folder + "/assets/extraconfig/" + file, with any "file://" removed.
    static std::string extraConfigPath(std::string_view file);

private:
    friend class core::Singleton<DBProtoManager>;
    DBProtoManager();

    // The decoded records of a table read whole, in the order of its entries.
    struct ParsedTable {
        const google::protobuf::Descriptor* type = nullptr;
        std::vector<std::shared_ptr<const google::protobuf::Message>> records;
    };

    static engine::Routine readKeyFile(std::shared_ptr<DBProtoManager> keepAlive,
                                       DBProtoManager* self);
    bool openDataFile();
    void fail(std::string reason);
    // Reads index lines from m_indexText until a pause is due (Pause: go on next frame), the
    // index ends (End) or a line is malformed (Failed, the load has failed).
    enum class Batch { Pause, End, Failed };
    Batch readLines();
    void finishLoad();

    std::unique_ptr<google::protobuf::Message> readItem(ConfigFile table, std::string_view key,
                                                        const google::protobuf::Message& prototype);
    std::optional<std::vector<std::shared_ptr<const google::protobuf::Message>>> readAll(
        ConfigFile table, const google::protobuf::Message& prototype);
    bool readBytes(int64_t offset, int64_t length, std::string& out);

    std::string m_dataPath;
    std::ifstream mFileStream;
    bool m_fileOpen = false;
    int64_t mFileLength = 0;
    int64_t mOffset = 0;
    std::map<int32_t, FileIndex> mKeyDict;
    // The table the last index line went to (entries of the map stay where they are).
    FileIndex* m_lastTable = nullptr;
    int32_t m_lastTableNumber = 0;
    // Where the current run of the last table's lines began, and how many it has.
    size_t m_runStart = 0;
    int64_t m_runLines = 0;
    std::map<int32_t, ParsedTable> m_parsed;

    ConfigLoadState m_state = ConfigLoadState::Idle;
    std::string m_failureReason;

    // The index file's bytes while they are being read (held as read, not copied into a
    // string; the tables keep them for their keys), a view of them as text, and where the
    // reading stands.
    std::shared_ptr<const std::vector<std::uint8_t>> m_indexBytes;
    std::string_view m_indexText;
    size_t m_indexPos = 0;
    int64_t m_lineCounter = 0;
    int m_pauses = 0;
};

}  // namespace config
