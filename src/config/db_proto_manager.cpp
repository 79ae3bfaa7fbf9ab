/*
 * Turns a text index into per-table lists of record offsets and lengths, and uses them to read and
 * decode records from one large data file. The index gives only lengths, so a record's offset is
 * the sum of the lengths on the lines before it. A coroutine reads the index in batches across
 * frames; then the total is checked against the data file, the fight lines are loaded and the
 * loaders created, in that order. Lookups go from table number to key to entry position, and from
 * there to an already decoded table or the file.
 */
#include "config/db_proto_manager.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <climits>
#include <cstring>
#include <exception>

#include "config/config_loaders.h"
#include "config/proto_manager.h"
#include "core/encrypt.h"
#include "engine/decimal.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "protocol/wire.h"

namespace config {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string removeFileScheme(std::string text) {
    for (size_t at = text.find(kFileScheme); at != std::string::npos;
         at = text.find(kFileScheme, at)) {
        text.erase(at, kFileScheme.size());
    }
    return text;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Leaves `value` untouched on failure. Eighteen digits at most reach 999,999,999,999,999,999,
// which an int64_t holds, so the short path needs no overflow check.
bool parseDecimal(std::string_view text, int64_t& value) {
    // The usual field is a few plain digits; anything else (blanks, a sign, junk, many digits)
    // takes the careful path below.
    if (!text.empty() && text.size() <= 18) {
        int64_t plain = 0;
        size_t i = 0;
        for (; i < text.size(); ++i) {
            // The subtraction is unsigned: a byte below '0' wraps to a huge number, so the single
            // test against 9 rejects bytes on both sides of the digits.
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            if (digit > 9) break;
            plain = plain * 10 + digit;
        }
        if (i == text.size()) {
            value = plain;
            return true;
        }
    }
    const std::optional<int64_t> parsed = engine::parseDecimal<int64_t>(trimBlanks(text));
    if (parsed) value = *parsed;
    return parsed.has_value();
}

// Drops the first n code points of UTF-8 text; the whole text when it has no more than n.
std::string dropCodePoints(const std::string& text, size_t n) {
    size_t points = 0;
    size_t cut = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point; the others start one. With n = 5,
        // "abcdefg" gives cut = 5 and "fg", while "abcde" has no sixth point and stays whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (points == n) cut = i;
            ++points;
        }
    }
    return points > n ? text.substr(cut) : text;
}

}  // namespace

std::string_view toString(ConfigLoadState state) {
    switch (state) {
        case ConfigLoadState::Idle:
            return "idle";
        case ConfigLoadState::Loading:
            return "loading";
        case ConfigLoadState::Loaded:
            return "loaded";
        case ConfigLoadState::Failed:
            return "failed";
    }
    return "unknown";
}

namespace {

// The fields of one index line; the reason when it is malformed, else empty. The key is a view
// into the line.
std::string parseIndexFields(std::string_view text, int32_t& tableOut, std::string_view& keyOut,
                             int32_t& lengthOut) {
    // One pass for the first three separators: lines are short, and a search call per field
    // would cost more than the bytes.
    size_t cuts[3] = {std::string_view::npos, std::string_view::npos, std::string_view::npos};
    // For "12;3,7;40;note" the cuts are 2, 6 and 9, giving table "12", key "3,7" and length "40".
    // The scan stops at the third cut, so later semicolons do not matter.
    int found = 0;
    for (size_t i = 0; i < text.size() && found < 3; ++i) {
        if (text[i] == ';') cuts[found++] = i;
    }
    const size_t first = cuts[0];
    const size_t second = cuts[1];
    // This one test also covers a line without any separator, since the second cut is found only
    // after the first.
    if (second == std::string_view::npos) return "has fewer than three fields";
    const size_t third = cuts[2];
    const std::string_view tableField = text.substr(0, first);
    const std::string_view keyField = text.substr(first + 1, second - first - 1);
    const std::string_view lengthField = text.substr(
        second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
    int64_t table = 0;
    if (!parseDecimal(tableField, table) || table < INT32_MIN || table > INT32_MAX) {
        return fmt::format("table '{}' is not a 32-bit decimal number", tableField);
    }
    int64_t length = 0;
    if (!parseDecimal(lengthField, length)) {
        return fmt::format("length '{}' is not a decimal number", lengthField);
    }
    // A negative length would move every later record backwards over its predecessors.
    if (length < 0 || length > DBProtoManager::kMaxRecordLength) {
        // The upper limit is also what lets readLines narrow the length to the int16_t of
        // ItemIndex.
        return fmt::format("length {} is outside 0..{}", length, DBProtoManager::kMaxRecordLength);
    }
    // The outputs are written only once both numbers have passed their range checks, so the casts
    // lose nothing and a malformed line changes none of them.
    tableOut = static_cast<int32_t>(table);
    keyOut = keyField;
    lengthOut = static_cast<int32_t>(length);
    return {};
}

// The first ';' or LF at or after p, or end. Eight bytes at a time while eight remain: a byte
// equal to either shows as a zero byte of the word XORed with it, and the lowest flagged byte
// of the zero-byte test is exact (only bytes above a true zero can be flagged falsely).
const char* findSemicolonOrLineFeed(const char* p, const char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    // The lowest byte of the word must be the first one in memory; only then does counting
    // trailing zeros find the earliest match.
    static_assert(std::endian::native == std::endian::little);
    while (end - p >= 8) {
        uint64_t word;
        // A copy rather than a cast, because p may stand at an unaligned address.
        std::memcpy(&word, p, sizeof word);
        const uint64_t semicolons = word ^ (kOnes * ';');
        const uint64_t lineFeeds = word ^ (kOnes * '\n');
        const uint64_t hits = ((semicolons - kOnes) & ~semicolons & kHighs) |
                              ((lineFeeds - kOnes) & ~lineFeeds & kHighs);
        // The flag is the top bit of its byte: for "12;45678" the semicolon is byte 2, its flag is
        // bit 23, and 23 / 8 gives 2 again.
        if (hits != 0) return p + std::countr_zero(hits) / 8;
        p += 8;
    }
    while (p < end && *p != ';' && *p != '\n') ++p;
    return p;
}

// The common form of a line, read in one pass: up to nine plain digits, ';', a key without
// ';', ';', up to nine plain digits within the record limit, then LF, CR LF or the end of the
// text. On success `pos` moves past the line; anything else is left to the careful path above,
// which gives the same fields or the diagnostic.
bool readPlainLine(std::string_view text, size_t& pos, int32_t& tableOut, std::string_view& keyOut,
                   int32_t& lengthOut) {
    const char* p = text.data() + pos;
    const char* const end = text.data() + text.size();
    // Reads a number at p and moves p past it. Nine digits always fit an int32_t; a tenth makes
    // `more` true, so the number is refused here rather than cut short. No digit at all is refused
    // too.
    auto digits = [&](int32_t& value) {
        const char* start = p;
        int32_t v = 0;
        while (p < end && p - start < 9) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9) break;
            v = v * 10 + static_cast<int32_t>(digit);
            ++p;
        }
        value = v;
        const bool more = p < end && static_cast<unsigned char>(*p) - unsigned{'0'} <= 9;
        return p > start && !more;
    };
    int32_t table = 0;
    if (!digits(table) || p == end || *p != ';') return false;
    const char* keyStart = ++p;
    p = findSemicolonOrLineFeed(p, end);
    // Meeting the line feed first means that the line has no second separator; the key must not
    // run on into the next line.
    if (p == end || *p != ';') return false;
    const std::string_view key(keyStart, static_cast<size_t>(p - keyStart));
    ++p;
    int32_t length = 0;
    if (!digits(length) || length > DBProtoManager::kMaxRecordLength) return false;
    if (p < end && *p == '\r') ++p;
    if (p < end) {
        // Anything else after the length, such as a third semicolon or a blank, sends the line to
        // the slower parser.
        if (*p != '\n') return false;
        ++p;
    }
    // Nothing was written to the outputs or to `pos` before this point, so after a refusal the
    // caller can parse the same line again. On success "12;3,7;40" with CR LF moves `pos` by 11.
    tableOut = table;
    keyOut = key;
    lengthOut = length;
    pos = static_cast<size_t>(p - text.data());
    return true;
}

}  // namespace

IndexLineResult parseIndexLine(std::string_view text) {
    IndexLineResult result;
    int32_t table = 0;
    std::string_view key;
    int32_t length = 0;
    result.error = parseIndexFields(text, table, key, length);
    // The key is copied into a string here, so the result does not depend on the caller's text
    // staying alive.
    if (result.error.empty()) result.line = IndexLine{table, std::string(key), length};
    return result;
}

// The pointer goes into the entry vector, so adding entries or trimming its capacity can
// invalidate it.
const DBProtoManager::ItemIndex* DBProtoManager::FileIndex::find(std::string_view key) const {
    const int at = position(key);
    return at < 0 ? nullptr : &m_entries[static_cast<size_t>(at)].item;
}

std::string_view DBProtoManager::FileIndex::keyAt(int position) const {
    return key(m_entries[static_cast<size_t>(position)]);
}

// Holding a share of the buffer keeps the raw `m_keys` pointer valid after the store drops its own
// share. Entry offsets count from the start of this buffer, a byte-order mark included.
void DBProtoManager::FileIndex::shareText(std::shared_ptr<const std::vector<std::uint8_t>> text) {
    m_text = std::move(text);
    m_keys = m_text ? reinterpret_cast<const char*>(m_text->data()) : nullptr;
    m_textSize = m_text ? m_text->size() : 0;
}

// The position is not checked; it must come from position() or from a loop below Count().
const DBProtoManager::ItemIndex& DBProtoManager::FileIndex::itemAt(int position) const {
    return m_entries[static_cast<size_t>(position)].item;
}

namespace {

// FNV-1a: keys are short decimal texts, for which it is quick.
uint32_t keyHash(std::string_view key) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended and flipping
        // the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Decimal keys differ in few bits; a final mix spreads them over the table.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return static_cast<uint32_t>(hash);
}

}  // namespace

// Needs a non-empty table whose size is a power of two, since the mask replaces a modulo. The loop
// has no limit of its own: it ends because the table is kept at most half full, so a probe meets
// the key or an empty slot.
size_t DBProtoManager::FileIndex::slotOf(std::string_view key, uint32_t hash) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint64_t value = m_slots[slot];
        if (value == 0) return slot;
        // The stored hash is compared first, so the key text is read only when all 32 bits agree.
        // The text still decides, as different keys can share a hash.
        if (static_cast<uint32_t>(value >> 32) == hash &&
            keyAt(static_cast<int>(static_cast<uint32_t>(value) - 1)) == key) {
            return slot;
        }
    }
}

// While the entries are in ascending order this finds the first key not before the wanted one,
// then tests it for equality. That key may lie past the end, hence the check of lo against
// Count().
int DBProtoManager::FileIndex::position(std::string_view key) const {
    if (!m_hashed) {
        int lo = 0;
        int hi = Count();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (keyBefore(keyAt(mid), key)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo < Count() && keyAt(lo) == key ? lo : -1;
    }
    // An empty slot holds 0, so subtracting 1 gives the -1 that means not found; a low half of 5
    // gives position 4.
    return static_cast<int>(static_cast<uint32_t>(m_slots[slotOf(key, keyHash(key))])) - 1;
}

// The entries so far arrived in strictly ascending order and are therefore distinct, so they are
// placed without comparing keys. The size leaves room for one more entry: 100 entries need 202
// slots and get 256.
void DBProtoManager::FileIndex::buildHashTable() {
    m_hashed = true;
    size_t size = 16;
    while (size < (m_entries.size() + 1) * 2) size *= 2;
    m_slots.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t at = 0; at < m_entries.size(); ++at) {
        const uint32_t hash = keyHash(keyAt(static_cast<int>(at)));
        size_t slot = hash & mask;
        while (m_slots[slot] != 0) slot = (slot + 1) & mask;
        m_slots[slot] = (static_cast<uint64_t>(hash) << 32) | (at + 1);
    }
}

// Slots are placed again from the hash kept in their upper half, without reading a key. Entry
// positions do not change, only the slots that name them.
void DBProtoManager::FileIndex::grow() {
    std::vector<uint64_t> old(m_slots.empty() ? 16 : m_slots.size() * 2, 0);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const uint64_t value : old) {
        if (value == 0) continue;
        size_t slot = static_cast<uint32_t>(value >> 32) & mask;
        while (m_slots[slot] != 0) slot = (slot + 1) & mask;
        m_slots[slot] = value;
    }
}

bool DBProtoManager::FileIndex::addHashed(uint32_t keyOffset, uint32_t keyLength,
                                          ItemIndex item) {
    const std::string_view added(m_keys + keyOffset, keyLength);
    if (!m_hashed) {
        // add() sends an unhashed table here only when it has entries, so back() is valid. A
        // repeat of the last key is refused without giving up the ordered form; a smaller key may
        // match an earlier entry or be new, and needs the hash table to tell.
        if (key(m_entries.back()) == added) return false;
        buildHashTable();
    }
    // Growing comes before the slot is looked up, because it moves slots about. Sixteen slots take
    // eight entries; for the ninth, 18 exceeds 16 and the table doubles to 32.
    if ((m_entries.size() + 1) * 2 > m_slots.size()) grow();
    const uint32_t hash = keyHash(added);
    const size_t slot = slotOf(added, hash);
    if (m_slots[slot] != 0) return false;
    // The size is taken before the push, so it is the new entry's position, stored plus one.
    // Swapping the two lines would point the slot one entry too far.
    m_slots[slot] = (static_cast<uint64_t>(hash) << 32) | (m_entries.size() + 1);
    m_entries.push_back(Entry{keyOffset, keyLength, item});
    return true;
}

void DBProtoManager::FileIndex::reserveMore(size_t more) {
    m_entries.reserve(m_entries.size() + more);
}

void DBProtoManager::FileIndex::releaseSpare() {
    // The margin leaves the slack of ordinary doubling alone, so no copy is made to save little:
    // 1,000 entries are moved only when the capacity is above 2,064.
    if (m_entries.capacity() > 2 * m_entries.size() + 64) m_entries.shrink_to_fit();
}

// A failure to open is only recorded in `m_fileOpen`; the index routine tries once more before it
// gives up.
DBProtoManager::DBProtoManager() {
    m_dataPath = extraConfigPath(kDataFile);
    openDataFile();
}

DBProtoManager::~DBProtoManager() = default;

bool DBProtoManager::openDataFile() {
    engine::Log::info("try to open file " + m_dataPath);
    // A stream that failed before keeps its error flags, so it is closed and cleared before it is
    // opened again.
    mFileStream.close();
    mFileStream.clear();
    mFileStream.open(m_dataPath, std::ios::binary);
    m_fileOpen = mFileStream.is_open();
    mFileLength = 0;
    if (!m_fileOpen) {
        engine::Log::error("could not open file " + m_dataPath);
        return false;
    }
    // The length is measured once by seeking to the end, and later bounds checks rely on it, so
    // the file is expected to keep its size while it is open.
    mFileStream.seekg(0, std::ios::end);
    mFileLength = static_cast<int64_t>(mFileStream.tellg());
    mFileStream.seekg(0, std::ios::beg);
    return true;
}

void DBProtoManager::Initialize(bool /*isEditor*/) {}

std::string DBProtoManager::extraConfigPath(std::string_view file) {
    std::string path = engine::FileSystem::dataFolder().string();
    path += "/assets/extraconfig/";
    path += file;
    // The scheme is removed from the joined path, so one that came with the data folder goes as
    // well as one in the file name.
    return removeFileScheme(std::move(path));
}

// Lookups compare key text byte for byte, so 7 finds "7" but not an index key written "07" or with
// a blank.
std::string DBProtoManager::keyText(int32_t key) {
    return std::to_string(key);
}

std::string DBProtoManager::keyText(int32_t mKey, int32_t pKey) {
    return std::to_string(mKey) + "," + std::to_string(pKey);
}

std::string DBProtoManager::keyText(int32_t mKey, int32_t pKey, int32_t tKey) {
    return std::to_string(mKey) + "," + std::to_string(pKey) + "," + std::to_string(tKey);
}

std::string DBProtoManager::keyText(std::span<const std::string> keys) {
    assert(!keys.empty());
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) text += ',';
        text += keys[i];
    }
    return text;
}

// Only the store's own hold on the index text is dropped. Tables indexed before the failure stay
// in `mKeyDict` with their shares of it until the next attempt or Clear().
void DBProtoManager::fail(std::string reason) {
    engine::Log::errorf("configuration load failed: {}", reason);
    m_state = ConfigLoadState::Failed;
    m_failureReason = std::move(reason);
    m_indexText = {};
    m_indexBytes.reset();
}

engine::Routine DBProtoManager::StartReadKeyFile() {
    // The shared pointer becomes a parameter held in the coroutine's frame, which keeps the store
    // alive across the frames where the routine is suspended and so keeps the raw `self` valid.
    return readKeyFile(keepAlive(), this);
}

engine::Routine DBProtoManager::readKeyFile(std::shared_ptr<DBProtoManager> keepAlive,
                                            DBProtoManager* self) {
    if (self->m_state == ConfigLoadState::Loading || self->m_state == ConfigLoadState::Loaded) {
        engine::Log::warningf("the configuration is {} already; the index is not read again",
                              toString(self->m_state));
        co_return;
    }
    // A failed load may be started again once the files are in place.
    self->m_state = ConfigLoadState::Loading;
    // Everything an earlier attempt left is reset. `m_lastTable` points into `mKeyDict` and must
    // go with it, and decoded records are found by entry positions of the old index, so they
    // cannot outlive it.
    self->m_failureReason.clear();
    self->mKeyDict.clear();
    self->m_lastTable = nullptr;
    self->m_parsed.clear();
    self->mOffset = 0;
    self->m_pauses = 0;
    if (!self->m_fileOpen && !self->openDataFile()) {
        self->fail("could not open file " + self->m_dataPath);
        co_return;
    }
    const std::string indexPath = extraConfigPath(kIndexFile);
    if (!engine::FileSystem::isFile(indexPath)) {
        engine::Log::error("could not open file " + indexPath);
        self->fail("could not open file " + indexPath);
        co_return;
    }
    co_await engine::nextFrame();

    std::string reason;
    std::optional<engine::FileSystem::Bytes> bytes =
        engine::FileSystem::tryReadBytes(indexPath, reason);
    if (!bytes) {
        self->fail("could not read " + indexPath + ": " + reason);
        co_return;
    }
    // Entries name their keys by 32-bit offsets into the text.
    if (bytes->size() > UINT32_MAX) {
        self->fail(fmt::format("{} is larger than 4 GiB", indexPath));
        co_return;
    }
    // The buffer is moved, not copied, into shared ownership, so that the tables can go on holding
    // it for their keys.
    self->m_indexBytes = std::make_shared<const engine::FileSystem::Bytes>(std::move(*bytes));
    bytes.reset();
    self->m_indexText = std::string_view(
        reinterpret_cast<const char*>(self->m_indexBytes->data()), self->m_indexBytes->size());
    self->m_indexPos = 0;
    self->m_lineCounter = 0;
    // A byte-order mark would become part of the first table number.
    if (self->m_indexText.starts_with(kByteOrderMark)) self->m_indexPos = kByteOrderMark.size();

    for (;;) {
        const Batch batch = self->readLines();
        // The reason and the Failed state were set inside readLines(), so there is nothing left to
        // do here.
        if (batch == Batch::Failed) co_return;
        if (batch == Batch::End) break;
        ++self->m_pauses;
        co_await engine::nextFrame();
    }
    self->finishLoad();
}

DBProtoManager::Batch DBProtoManager::readLines() {
    for (;;) {
        // Kept because reading the line moves `m_indexPos`; a new run has to be measured from the
        // start of its first line.
        const size_t lineStart = m_indexPos;
        int32_t tableNumber = 0;
        std::string_view key;
        int32_t length = 0;
        if (readPlainLine(m_indexText, m_indexPos, tableNumber, key, length)) {
            ++m_lineCounter;
        } else {
            // The next line, without its LF and a trailing CR; none at the end of the text.
            std::optional<std::string_view> line;
            // The fast reader left the position where it was, so this takes the same line again
            // from its beginning.
            if (m_indexPos < m_indexText.size()) {
                const size_t end = m_indexText.find('\n', m_indexPos);
                const size_t stop = end == std::string::npos ? m_indexText.size() : end;
                std::string_view text(m_indexText.data() + m_indexPos, stop - m_indexPos);
                if (text.ends_with('\r')) text.remove_suffix(1);
                line = text;
                m_indexPos = end == std::string::npos ? m_indexText.size() : end + 1;
            }
            ++m_lineCounter;
            // An empty line ends the index just as the end of the text does; lines after it are
            // not read.
            if (!line || line->empty()) return Batch::End;

            if (std::string error = parseIndexFields(*line, tableNumber, key, length);
                !error.empty()) {
                fail(fmt::format("{} line {} {}: '{}'", kIndexFile, m_lineCounter, error, *line));
                return Batch::Failed;
            }
        }
        // The sum is 64-bit and cannot wrap here, but offsets are stored as int32_t, so the end of
        // a record may be at most 2,147,483,647.
        if (mOffset + length > INT32_MAX) {
            fail(fmt::format("{} line {}: the records reach beyond 2 GiB", kIndexFile,
                             m_lineCounter));
            return Batch::Failed;
        }
        // A table's lines usually come in one run: the table of the last line is kept at hand.
        if (m_lastTable == nullptr || m_lastTableNumber != tableNumber) {
            if (m_lastTable != nullptr) m_lastTable->releaseSpare();
            // The byte and line counts of a run start afresh at each change of table; the
            // reservation further down is estimated from them.
            m_runStart = lineStart;
            m_runLines = 0;
            // A table that comes back after others keeps its first offset and only its end moves
            // on. Its block then also spans the other tables' records in between, which is why
            // readAll() places records by their own offsets.
            auto [it, added] = mKeyDict.try_emplace(tableNumber);
            if (added) {
                it->second.offset = static_cast<int32_t>(mOffset);
                it->second.end = mOffset;
            }
            if (added) it->second.shareText(m_indexBytes);
            m_lastTable = &it->second;
            m_lastTableNumber = tableNumber;
        }
        FileIndex& table = *m_lastTable;
        // The key is stored as its distance from the start of the text. The 4 GiB limit on the
        // index file makes that fit 32 bits, and the record limit makes the length fit 16.
        if (!table.add(static_cast<uint32_t>(key.data() - m_indexText.data()),
                       static_cast<uint32_t>(key.size()),
                       ItemIndex{static_cast<int32_t>(mOffset), static_cast<int16_t>(length)})) {
            engine::Log::errorf("{}, has contain the key : {}",
                                tableName(static_cast<ConfigFile>(tableNumber)), key);
            // The first line with a key wins, but the duplicate's bytes still count as lying in
            // the data file. With lengths 40, 10 (a duplicate) and 20 from offset 0, the third
            // record is at 50, `length` is 60 and `end` is 70.
            mOffset += length;
            continue;
        }
        table.length += length;
        mOffset += length;
        table.end = mOffset;
        // A long run is likely to go on as it began: room for the rest of the text at the
        // run's bytes a line.
        if (++m_runLines == kLinesBeforeReserve) {
            // If the first 1,024 lines took 12,288 bytes and 120,000 bytes remain, room is made
            // for 10,001 more entries. Too high a guess is given back by releaseSpare() when the
            // run or the load ends.
            const size_t runBytes = m_indexPos - m_runStart;
            const size_t rest = m_indexText.size() - m_indexPos;
            if (runBytes > 0) {
                table.reserveMore(static_cast<size_t>(
                    static_cast<double>(rest) * static_cast<double>(m_runLines) /
                        static_cast<double>(runBytes) + 1));
            }
        }
        if (m_lineCounter % kLinesPerFrame == 0) return Batch::Pause;
    }
}

void DBProtoManager::finishLoad() {
    // The tables hold shares of the buffer, so their keys stay readable after the store lets go.
    m_indexText = {};
    m_indexBytes.reset();
    for (auto& [number, table] : mKeyDict) table.releaseSpare();
    // By now `mOffset` is the total of all line lengths, duplicates included, and so the size the
    // data file must at least have.
    if (mOffset > mFileLength) {
        // A short data file (an interrupted copy, a file of another index) leaves some records
        // unreadable; the client must not run on it as if it were whole.
        fail(fmt::format("{} holds {} bytes, but {} needs {}: the data file is damaged", kDataFile,
                         mFileLength, kIndexFile, mOffset));
        return;
    }
    // Extra bytes at the end only earn a warning, since every indexed record can still be reached.
    if (mOffset < mFileLength) {
        engine::Log::warningf("{} holds {} bytes, {} more than {} uses", kDataFile, mFileLength,
                              mFileLength - mOffset, kIndexFile);
    }
    // The fight lines reach ProtoManager before the same instance is handed to the loaders. A
    // missing or unreadable fight file is logged but does not fail the load.
    StartLoadFightFile();
    if (!StartInitConfigClass()) return;
    // Set last, so isLoaded() is still false while loaders are being created. Reading records does
    // not depend on this state, only on the index and the open file.
    m_state = ConfigLoadState::Loaded;
    engine::Log::debugf("configuration loaded: {} tables, {} bytes of records", mKeyDict.size(),
                       mOffset);
}

std::vector<std::string> DBProtoManager::decodeFightLines(std::string_view text) {
    const std::string& key = core::Encrypt::settings().battleSkillKey;
    std::vector<std::string> lines;
    int lineNumber = 0;
    // Like the index, the file is UTF-8 text: a byte-order mark is no part of the first line.
    const size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    for (size_t pos = start; pos < text.size();) {
        const size_t end = text.find('\n', pos);
        const size_t stop = end == std::string::npos ? text.size() : end;
        std::string_view line(text.data() + pos, stop - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Counted before deciphering, so a logged number is the line's place in the file, from 1.
        ++lineNumber;
        // An empty line ends the text here too; what follows it is ignored.
        if (line.empty()) break;
        std::optional<std::string> plain = core::Encrypt::decryptString(line, key);
        if (!plain) {
            engine::Log::errorf("{} line {} does not decipher; skipped", kFightFile, lineNumber);
            // A skipped line leaves no gap: later lines move up, so a position in the result need
            // not match the line number in the file.
            continue;
        }
        lines.push_back(dropCodePoints(*plain, kFightLinePrefixLength));
    }
    return lines;
}

void DBProtoManager::StartLoadFightFile() {
    const std::string path = extraConfigPath(kFightFile);
    if (!engine::FileSystem::isFile(path)) {
        engine::Log::error("could not open file " + path);
        return;
    }
    std::string reason;
    std::optional<engine::FileSystem::Bytes> bytes = engine::FileSystem::tryReadBytes(path, reason);
    if (!bytes) {
        engine::Log::errorf("could not read {}: {}", path, reason);
        return;
    }
    std::vector<std::string> lines = decodeFightLines(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    engine::Log::debugf("{}: {} battle-skill lines", kFightFile, lines.size());
    ProtoManager::Instance().setFightConfigs(std::move(lines));
}

bool DBProtoManager::StartInitConfigClass() {
    std::string failure;
    // createAll() fills in the reason when it returns false, and fail() then turns it into the
    // state and text that start-up can show.
    if (!ConfigLoaders::Instance().createAll(ProtoManager::Instance(), failure)) {
        fail(std::move(failure));
        return false;
    }
    return true;
}

// The pointer goes into `mKeyDict` and is valid only until Clear() or a new load empties the map.
const DBProtoManager::FileIndex* DBProtoManager::fileIndex(ConfigFile table) const {
    auto it = mKeyDict.find(toInt(table));
    return it == mKeyDict.end() ? nullptr : &it->second;
}

bool DBProtoManager::readBytes(int64_t offset, int64_t length, std::string& out) {
    out.resize(static_cast<size_t>(length));
    // A record of length zero is valid, as an empty protobuf message encodes to no bytes; it
    // succeeds without touching the stream.
    if (length == 0) return true;
    // A short read leaves the fail flag set, and seeking does nothing while it is set, so the
    // flags are cleared first.
    mFileStream.clear();
    mFileStream.seekg(offset, std::ios::beg);
    mFileStream.read(out.data(), length);
    // The count of bytes delivered decides. After a failure `out` still has the requested size, so
    // callers must go by the result and not by the string.
    if (mFileStream.gcount() != length) {
        engine::Log::errorf("{}: could not read {} bytes at offset {}", kDataFile, length, offset);
        mFileStream.clear();
        return false;
    }
    return true;
}

std::unique_ptr<google::protobuf::Message> DBProtoManager::readItem(
    ConfigFile table, std::string_view key, const google::protobuf::Message& prototype) {
    auto tableIt = mKeyDict.find(toInt(table));
    if (tableIt == mKeyDict.end()) return nullptr;
    const FileIndex& index = tableIt->second;
    const int position = index.position(key);
    if (position < 0) return nullptr;

    auto parsedIt = m_parsed.find(toInt(table));
    // A decoded table serves only the message type it was decoded as. It holds one record per
    // index entry in the same order, so the entry's position picks the record.
    if (parsedIt != m_parsed.end() && parsedIt->second.type == prototype.GetDescriptor()) {
        std::unique_ptr<google::protobuf::Message> copy(prototype.New());
        // The stored record is shared with readers of the whole table, so the caller gets a copy
        // of its own to change freely.
        copy->CopyFrom(*parsedIt->second.records[static_cast<size_t>(position)]);
        return copy;
    }
    const ItemIndex& item = index.itemAt(position);
    if (!m_fileOpen || item.offset + static_cast<int64_t>(item.length) > mFileLength) {
        return nullptr;
    }
    std::string bytes;
    if (!readBytes(item.offset, item.length, bytes)) return nullptr;
    // The new object has the concrete type of the prototype; the static_cast in GetItem() rests on
    // that.
    std::unique_ptr<google::protobuf::Message> record(prototype.New());
    const std::string label = tableName(table) + " key " + std::string(key);
    if (!protocol::decodeInto(*record, bytes, std::string_view(label))) return nullptr;
    return record;
}

std::optional<std::vector<std::shared_ptr<const google::protobuf::Message>>>
DBProtoManager::readAll(ConfigFile table, const google::protobuf::Message& prototype) {
    auto tableIt = mKeyDict.find(toInt(table));
    if (tableIt == mKeyDict.end()) {
        engine::Log::warning("DBProtoManager can not find the ConfigFile : " + tableName(table));
        return std::nullopt;
    }
    auto parsedIt = m_parsed.find(toInt(table));
    if (parsedIt != m_parsed.end() && parsedIt->second.type == prototype.GetDescriptor()) {
        // This copies the list of pointers, not the messages; callers share them with the store
        // and see them as const.
        return parsedIt->second.records;
    }
    const FileIndex& index = tableIt->second;
    // The block runs from the first record to the end of the last, so records that follow a
    // duplicate line lie inside it too.
    const int64_t begin = index.offset;
    const int64_t length = index.end - begin;
    if (!m_fileOpen || begin > mFileLength || index.end > mFileLength) {
        engine::Log::errorf("offset: {}, length : {}, file length : {}", begin, length,
                            mFileLength);
        return std::nullopt;
    }
    std::string block;
    // One read covers the whole block, instead of a seek and a read for each record.
    if (!readBytes(begin, length, block)) return std::nullopt;

    std::vector<std::shared_ptr<const google::protobuf::Message>> records;
    records.reserve(static_cast<size_t>(index.Count()));
    const std::string_view view(block);
    for (int position = 0; position < index.Count(); ++position) {
        const ItemIndex& item = index.itemAt(position);
        std::shared_ptr<google::protobuf::Message> record(prototype.New());
        const std::string label = tableName(table) + " key " + std::string(index.keyAt(position));
        if (!protocol::decodeInto(
                *record, view.substr(static_cast<size_t>(item.offset - begin), item.length),
                std::string_view(label))) {
            engine::Log::errorf("{}: the table is not read, a record does not decode",
                                tableName(table));
            // A table is read whole or not at all. Returning before the store is updated means
            // that a partial list is never kept, and the next call tries again.
            return std::nullopt;
        }
        records.push_back(std::move(record));
    }
    // There is one decoded list per table, so reading it as another message type replaces the
    // earlier list. Records already handed out live on through their shared pointers.
    ParsedTable& parsed = m_parsed[toInt(table)];
    parsed.type = prototype.GetDescriptor();
    parsed.records = records;
    return records;
}

void DBProtoManager::Clear() {
    mFileStream.close();
    m_fileOpen = false;
    mFileLength = 0;
    mKeyDict.clear();
    // It pointed into the map that was just emptied. The load state is left alone, so after a
    // finished load a new StartReadKeyFile() only warns and does not read the index again.
    m_lastTable = nullptr;
    m_parsed.clear();
}

}  // namespace config
