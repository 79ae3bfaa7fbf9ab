// What the sandbox world answers and sends, read beside what the client asks and handles: the
// message ids a source tree names, and the written lists of the gaps between the two. The
// coverage tests read both, so that a world which starts to answer or send an id, or a client
// which starts to ask for one, is seen without a second list kept by hand.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "protocol/catalogue.h"

namespace testserver {

// The ids of that direction whose enumerators ("ID_SET_HERO_TEAM_REQ", as the schemas spell
// them) some C++ file under the folders names. Code names an id by its enumerator everywhere in
// this tree, so a file that names one asks for it (a request) or sends it (a notice).
std::set<protocol::MessageId> idsNamedIn(const std::vector<std::filesystem::path>& folders,
                                         protocol::Direction direction);

// One line of a gap list: "ID  owner: why", under the last "[section]" header above it.
struct GapEntry {
    protocol::MessageId id = 0;
    std::string section;
    std::string owner;  // the text before the first colon
    std::string why;    // the text after it
    int line = 0;
};

// Reads a gap list; blank lines and lines opening with '#' are skipped. On a line that is not a
// section header or an entry (no id, no owner, no reason, an id listed twice) it returns nothing
// and problem names the file, the line and what is wrong.
std::vector<GapEntry> readGapList(const std::filesystem::path& file, std::string& problem);

}  // namespace testserver
