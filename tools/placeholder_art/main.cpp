// Writes the placeholder picture of every atlas descriptor in a folder: <Name>.atlas.json
// becomes <Name>.png in the output folder.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "placeholder_art.h"

int main(int argc, char** argv) {
    CLI::App app{"Placeholder pictures for the atlases"};
    std::string atlases, out;
    app.add_option("--atlases", atlases, "The folder of the atlas descriptors")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "Where the pictures go")->required();
    CLI11_PARSE(app, argc, argv);

    namespace fs = std::filesystem;
    const std::string suffix = ".atlas.json";
    std::vector<fs::path> descriptors;
    for (const auto& entry : fs::directory_iterator(atlases)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            descriptors.push_back(entry.path());
    }
    std::sort(descriptors.begin(), descriptors.end());
    fs::create_directories(out);
    int failures = 0;
    for (const fs::path& path : descriptors) {
        const std::string file = path.filename().string();
        const std::string name = file.substr(0, file.size() - suffix.size());
        try {
            std::ifstream in(path, std::ios::binary);
            const nlohmann::json descriptor = nlohmann::json::parse(in);
            const std::vector<std::uint8_t> png =
                placeholder::encodePng(placeholder::paintAtlas(descriptor));
            if (png.empty()) throw std::runtime_error("the picture could not be encoded");
            std::ofstream(fs::path(out) / (name + ".png"), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "placeholder art: %s: %s\n", path.string().c_str(), e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
