// Every object template shipped under content/resources instantiates cleanly: its component
// types and fields exist, and every reference it writes resolves to an object of the right type.
#include "debug/debug_install.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "main/install/client_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Resource paths (relative, without extension) of every template file under the root.
std::vector<std::string> shippedTemplateResources(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string rel = fs::relative(entry.path(), root).generic_string();
        if (!endsWith(rel, ".json") || endsWith(rel, ".mat.json") || endsWith(rel, ".clip.json") ||
            endsWith(rel, ".atlas.json") || rel.rfind("samples/", 0) == 0) {
            continue;
        }
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(ShippedTemplates, EveryTemplateInstantiatesAndResolvesItsReferences) {
    engine::Log::setConsoleOutput(false);
    engine::World world;
    client::registerClientComponents();
    // The testers' templates (the console, the test scenes and their cards) ship as well; the
    // optimised executable never opens them, so only the debug one registers their classes.
    // They are checked in every build (a class registered twice keeps its first entry).
    debug::registerDebugComponents();
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources";
    engine::Resources::setRoot(root);

    std::vector<std::string> templates = shippedTemplateResources(root);
    ASSERT_FALSE(templates.empty());
    for (const std::string& path : templates) {
        std::vector<std::string> errors = engine::Templates::check(path);
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        EXPECT_TRUE(errors.empty()) << path << ":\n" << all;
    }
    EXPECT_EQ(world.rootCount(), 0) << "checking a template must leave nothing behind";
}

// Packaged pictures are decoded only when first drawn, so a corrupt one would show up late and
// far from its cause: every picture shipped under content/resources decodes here, whole (but
// the samples, which hold bad inputs on purpose).
TEST(ShippedPictures, EveryPackagedPictureDecodes) {
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources";
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (!entry.is_regular_file() || !(endsWith(name, ".png") || endsWith(name, ".jpg")) ||
            rel.rfind("samples/", 0) == 0)
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        engine::Texture2D texture(1, 1);
        texture.setName(name);
        EXPECT_TRUE(texture.loadImage(bytes));
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}
