// The gallery of every shipped screen: each template under panels/ opened alone in the started
// client's emptied UI root (screens through the panel manager, template parts alone on a panel
// of their own), a few frames run so that it sets itself up and its entry animation ends, its
// picture written, and everything it brought torn down before the next one opens; then an index
// page of the pictures named by their templates, with the errors a screen logged while it
// opened, the pictures identical to an earlier one and the faults the screen check finds. Pictures already in the folder's roads/ subfolder (the
// screens the roads reach after the login, taken by their scripts' screenshot lines) are listed
// too.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace client {

struct GalleryEntry {
    std::string name;     // the template's path under panels/, or the road picture's file
    std::string picture;  // the picture's file, relative to the gallery folder; empty: none
    std::vector<std::string> errors;
    // The name of the first entry whose picture has the same pixels; empty when none has.
    std::string identicalTo;
    // The picture shows the backdrop alone: the template drew nothing.
    bool drawsNothing = false;
    // The share of the picture's pixels that are black (every channel below kBlackLevel).
    double blackShare = 0;
    // What the screen check found on the screen as the player meets it: "<kind>: <text>"
    // (client::checkScreen), each with whether the written list of exceptions holds it, and
    // whether the list of faults found and not yet mended does.
    std::vector<std::string> faults;
    std::vector<bool> listed;
    std::vector<bool> open;
};

// A pixel is black when each of its channels is below this level (of 1): what reads as black
// on a screen, not a dark colour.
inline constexpr float kBlackLevel = 24.0f / 255.0f;
// A picture more than this share black is counted and named in the log.
inline constexpr double kMostlyBlack = 0.5;

struct GalleryOptions {
    // Only the templates whose path holds this text; every one when empty.
    std::string only;
    // Pictures and the index page are written; off, only the check runs (the check of the
    // executable's screens, whose sanitized build rasterises slowly).
    bool pictures = true;
    // The written list of screen faults that are known and meant, each with its reason; empty:
    // none. With `check`, the run fails on a fault the list does not hold and on an entry of it
    // that no screen shows any more.
    std::filesystem::path exceptions;
    // The written list of faults found and not yet mended, as the exceptions: a fault it holds
    // is reported as open and fails nothing; an entry no screen shows is not stale (the roads
    // find most of them, in states the gallery does not open).
    std::filesystem::path open;
    bool check = false;
    // Only every `shards`-th template of the sorted list, from the `shard`-th (0-based), so that
    // the check can run as several processes at once.
    int shard = 0;
    int shards = 1;
};

// Runs the gallery in the world of a started client; returns the executable's exit status (0
// when every picture could be written, whatever the screens logged; with `check`, 1 also when
// a screen shows a fault the exceptions do not hold, or an exception is stale; 2 when the
// exceptions cannot be read).
int runGallery(engine::World& world, const std::filesystem::path& resources,
               const std::filesystem::path& folder, double frameInterval,
               const GalleryOptions& options = {});

// One entry of the written list of screen faults: the template, the fault as the check words
// it ("covered: Fighting/BtnGold is under ..."), and why it is meant. An entry whose reason
// starts with "in play: " holds a fault only a road's state shows (a picker opened, a draw's
// reply playing): the check of the sample states does not call it stale when they do not show it.
struct ScreenException {
    std::string screen;
    std::string fault;
    std::string reason;
    bool inPlay = false;
};
inline constexpr std::string_view kInPlayReason = "in play: ";

// Reads the list: one entry a line, "<template> | <fault> | <reason>"; blank lines and lines
// starting with "#" are skipped. False, with `problem` naming the line, on a line without its
// three fields or with an empty reason (an "in play: " with nothing after it included).
bool readScreenExceptions(const std::filesystem::path& file, std::vector<ScreenException>& out,
                          std::string& problem);

// The templates of the gallery: every .json under panels/, as template paths, sorted.
std::vector<std::string> galleryTemplates(const std::filesystem::path& resources);

// The index page of the entries.
std::string galleryIndex(const std::vector<GalleryEntry>& screens,
                         const std::vector<GalleryEntry>& roads);

}  // namespace client
