// Writes the placeholder picture of every atlas descriptor in a folder: <Name>.atlas.json
// becomes <Name>.png in the output folder.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "placeholder_art.h"

namespace {

namespace fs = std::filesystem;

// Creates the missing folders first, as a picture's name may itself contain some. An image that
// encodes to no bytes counts as a failure, as does a stream in a failed state.
bool writePicture(const fs::path& file, const placeholder::Image& image) {
    const std::vector<std::uint8_t> png = placeholder::encodePng(image);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return !png.empty() && static_cast<bool>(out);
}

// The loose pictures the manifest names from the tables: heroines' and NPCs' pictures, scene
// backgrounds, skill icons.
int paintPictures(const fs::path& tables, const fs::path& package, const fs::path& manifestFile) {
    // One try covers the manifest, its tables and the painting: an exception from any of them ends
    // the loose pictures but not the rest of the package.
    try {
        std::ifstream in(manifestFile, std::ios::binary);
        const nlohmann::json manifest = nlohmann::json::parse(in);
        // The callback runs only for rules that take their names from a table. All orders are
        // collected before the first is painted, so a bad rule throws before any loose picture is
        // written. Repeated files are already dropped, and a name with a ".." part has thrown.
        const auto orders = placeholder::picturesOf(manifest, [&tables](const std::string& table) {
            std::ifstream records(tables / table, std::ios::binary);
            // Thrown here so that the message names the table instead of reporting a parse error
            // on empty input.
            if (!records) throw std::invalid_argument("the table '" + table + "' cannot be read");
            return nlohmann::json::parse(records);
        });
        int failures = 0;
        for (const placeholder::PictureOrder& order : orders)
            if (!writePicture(package / order.file, placeholder::paintPicture(order))) ++failures;
        return failures;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "placeholder art: %s: %s\n", manifestFile.string().c_str(), e.what());
        // Stands for the whole aborted run, whatever was counted before the exception; the caller
        // only needs it to be nonzero.
        return 1;
    }
}

// The pictures the client reads from its downloaded assets: every item's icon (named as the
// item table's ItemRes, without an extension, as the icons are requested) and the quality cards
// of the small and large item cards ("card_bg_green_s.png" is read as "card_bg_green_s_png").
int paintPackage(const fs::path& tables, const fs::path& package, const std::string& pictures) {
    int failures = 0;
    if (!pictures.empty()) failures += paintPictures(tables, package, pictures);
    // Kept apart from the cards below, which are painted even when the item table cannot be read.
    try {
        std::ifstream in(tables / "item_config.json", std::ios::binary);
        const nlohmann::json items = nlohmann::json::parse(in);
        for (const nlohmann::json& item : items) {
            // The default covers only a missing key. A value that is not a string throws, which
            // ends the loop and skips the icons of the items after it.
            const std::string res = item.value("ItemRes", "");
            if (res.empty()) continue;
            // The colour is derived from the name, so items that share an ItemRes just write the
            // same picture again.
            const placeholder::Image icon = placeholder::paintIcon(res, 96);
            if (!writePicture(package / "textures/icons/item" / res, icon)) ++failures;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "placeholder art: %s: %s\n", (tables / "item_config.json").string().c_str(),
                     e.what());
        ++failures;
    }
    const fs::path frames = package / "textures/icons/item/frame";
    for (std::size_t q = 0; q < placeholder::qualityNames().size(); ++q) {
        const std::string& colour = placeholder::qualityNames()[q];
        for (const auto& [suffix, size] : {std::pair{"_s", 96}, std::pair{"_l", 128}}) {
            // The index counts from 0 but paintCard counts qualities from 1: "green" has index 1
            // and quality 2. The order of qualityNames must therefore match paintCard's tones.
            const int quality = static_cast<int>(q) + 1;
            // Each colour and size gives two files: the filled card here, then the border alone
            // with a clear middle.
            if (!writePicture(frames / ("card_bg_" + colour + suffix + "_png"),
                              placeholder::paintCard(quality, false, size)))
                ++failures;
            if (!writePicture(frames / ("card_frame_" + colour + suffix + "_png"),
                              placeholder::paintCard(quality, true, size)))
                ++failures;
        }
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Placeholder pictures for the atlases"};
    std::string atlases, out;
    app.add_option("--atlases", atlases, "The folder of the atlas descriptors")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "Where the pictures go")->required();
    std::string tables, package;
    app.add_option("--tables", tables,
                   "The configuration tables: the item icons they name and the quality cards are "
                   "painted too, into --package (laid out as the downloads the client reads)")
        ->check(CLI::ExistingDirectory);
    // Not checked for existence, since writePicture creates the folders it needs.
    app.add_option("--package", package, "Where the pictures of the package go (with --tables)");
    std::string pictures;
    app.add_option("--pictures", pictures,
                   "The manifest of the loose pictures the tables name (with --tables and --package)")
        ->check(CLI::ExistingFile);
    // Returns from main on a bad option or on --help, so the code below can rely on the required
    // options and the checked paths.
    CLI11_PARSE(app, argc, argv);

    const std::string suffix = ".atlas.json";
    std::vector<fs::path> descriptors;
    for (const auto& entry : fs::directory_iterator(atlases)) {
        const std::string name = entry.path().filename().string();
        // Strictly longer than the suffix, so the subtraction cannot wrap around and a file called
        // just ".atlas.json", which would leave an empty picture name, is passed over.
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            descriptors.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the order of work and of messages
    // the same between runs.
    std::sort(descriptors.begin(), descriptors.end());
    fs::create_directories(out);
    int failures = 0;
    for (const fs::path& path : descriptors) {
        const std::string file = path.filename().string();
        // "hud.atlas.json" becomes "hud".
        const std::string name = file.substr(0, file.size() - suffix.size());
        // The try sits inside the loop, so a broken descriptor is reported and counted while the
        // others are still painted.
        try {
            std::ifstream in(path, std::ios::binary);
            const nlohmann::json descriptor = nlohmann::json::parse(in);
            const std::vector<std::uint8_t> png =
                placeholder::encodePng(placeholder::paintAtlas(descriptor));
            // Thrown before the output is opened, so a picture already there is not truncated.
            if (png.empty()) throw std::runtime_error("the picture could not be encoded");
            std::ofstream(fs::path(out) / (name + ".png"), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "placeholder art: %s: %s\n", path.string().c_str(), e.what());
            ++failures;
        }
    }
    // Needs both folders: --tables or --package alone paints nothing here, and --pictures has an
    // effect only with the two of them.
    if (!tables.empty() && !package.empty()) failures += paintPackage(tables, package, pictures);
    // The count is reduced to 0 or 1 because many systems keep only the low eight bits of an exit
    // status, where 256 failures would read as success.
    return failures == 0 ? 0 : 1;
}
