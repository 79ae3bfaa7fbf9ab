// The gallery of every shipped screen: each template under panels/ opened alone in the started
// client's emptied UI root (screens through the panel manager, template parts alone on a panel
// of their own), a few frames run so that it sets itself up and its entry animation ends, its
// picture written, and everything it brought torn down before the next one opens; then an index
// page of the pictures named by their templates, with the errors a screen logged while it
// opened, the pictures identical to an earlier one, the labels whose texts overlap and the shown
// buttons' labels that show no text. Pictures already in the folder's roads/ subfolder (the
// screens the roads reach after the login, taken by their scripts' screenshot lines) are listed
// too.
#pragma once

#include <filesystem>
#include <string>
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
    // The visible labels whose drawn texts lie over each other: "<label path> / <label path>".
    std::vector<std::string> overlaps;
    // The labels of shown buttons that are shown without a text: their paths.
    std::vector<std::string> blankLabels;
};

// A pixel is black when each of its channels is below this level (of 1): what reads as black
// on a screen, not a dark colour.
inline constexpr float kBlackLevel = 24.0f / 255.0f;
// A picture more than this share black is counted and named in the log.
inline constexpr double kMostlyBlack = 0.5;

// Runs the gallery in the world of a started client, over the templates whose path holds
// `only` (every one when it is empty); returns the executable's exit status (0 when every
// picture could be written, whatever the screens logged).
int runGallery(engine::World& world, const std::filesystem::path& resources,
               const std::filesystem::path& folder, double frameInterval,
               const std::string& only = {});

// The templates of the gallery: every .json under panels/, as template paths, sorted.
std::vector<std::string> galleryTemplates(const std::filesystem::path& resources);

// The index page of the entries.
std::string galleryIndex(const std::vector<GalleryEntry>& screens,
                         const std::vector<GalleryEntry>& roads);

}  // namespace client
