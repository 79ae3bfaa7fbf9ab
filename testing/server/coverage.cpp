/*
 * Scans C++ sources for message id enumerators, and parses the written gap lists into entries. The
 * scan matches plain text against names from the protocol catalogue, so a name inside a comment or
 * a string counts too. The list reader stops at the first bad line. The two functions share no
 * state, and a caller compares their results.
 */
#include "testing/server/coverage.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace testserver {

namespace fs = std::filesystem;

std::set<protocol::MessageId> idsNamedIn(const std::vector<fs::path>& folders,
                                         protocol::Direction direction) {
    // One name may stand for several ids, so each name keeps a list and a match adds them all.
    std::map<std::string, std::vector<protocol::MessageId>> byName;
    for (const protocol::IdInfo& info : protocol::messageIds()) {
        if (info.direction == direction && info.member != nullptr) {
            byName[info.member->name()].push_back(info.id);
        }
    }
    std::set<protocol::MessageId> named;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const fs::path& folder : folders) {
        // A folder that does not exist makes the iterator throw, so a wrong path does not pass as
        // a folder naming nothing.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            // Every identifier that opens with "ID_" (some enumerators hold small letters).
            for (std::size_t at = text.find("ID_"); at != std::string::npos;
                 at = text.find("ID_", at)) {
                // "ID_" inside a longer word is no enumerator: in "GRID_X" it is found at 2, after
                // the letter R, and the search resumes at 5.
                if (at > 0 && word(text[at - 1])) {
                    at += 3;
                    continue;
                }
                std::size_t end = at + 3;
                while (end < text.size() && word(text[end])) ++end;
                auto found = byName.find(text.substr(at, end - at));
                if (found != byName.end()) named.insert(found->second.begin(), found->second.end());
                at = end;
            }
        }
    }
    return named;
}

namespace {

// The carriage return is trimmed too, since getline leaves it on lines that end in CRLF.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

// An empty result may also come from a list without entries, so problem, empty on success, is what
// tells failure.
std::vector<GapEntry> readGapList(const fs::path& path, std::string& problem) {
    std::ifstream file(path);
    if (!file) {
        problem = "cannot read " + path.string();
        return {};
    }
    std::vector<GapEntry> entries;
    std::set<protocol::MessageId> seen;
    std::string section;
    std::string text;
    int number = 0;
    // Holds number by reference, so the message carries the line being read; entries gathered so
    // far are dropped.
    auto bad = [&](const std::string& what) {
        problem = path.string() + ":" + std::to_string(number) + ": " + what;
        return std::vector<GapEntry>{};
    };
    while (std::getline(file, text)) {
        ++number;
        const std::string line = trim(text);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) return bad("a section header is \"[name]\"");
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (section.empty()) return bad("an entry before the first section");
        std::size_t used = 0;
        unsigned long id = 0;
        try {
            id = std::stoul(line, &used);
        } catch (const std::exception&) {
            return bad("an entry opens with its message id");
        }
        if (id == 0 || id > 0xFFFF) return bad("no message id is " + std::to_string(id));
        // "5123 shop: later: maybe" gives used 4, owner "shop" and why "later: maybe", as only the
        // first colon splits.
        const std::string rest = trim(line.substr(used));
        const auto colon = rest.find(':');
        if (colon == std::string::npos || trim(rest.substr(0, colon)).empty() ||
            trim(rest.substr(colon + 1)).empty()) {
            return bad("an entry reads \"ID  owner: why\"");
        }
        const auto messageId = static_cast<protocol::MessageId>(id);
        // The set spans all sections, so an id may stand in only one.
        if (!seen.insert(messageId).second) return bad(std::to_string(id) + " is listed twice");
        entries.push_back(GapEntry{messageId, section, trim(rest.substr(0, colon)),
                                   trim(rest.substr(colon + 1)), number});
    }
    problem.clear();
    return entries;
}

}  // namespace testserver
