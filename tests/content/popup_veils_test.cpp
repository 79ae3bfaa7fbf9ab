// A popup shown over a blurred capture of the screen is dimmed by that capture: with visual
// effects switched off the capture is a 70 % black veil. A full-screen sprite of its own that
// tints the screen as well (a touch area drawn as a dark veil) doubles the dimming, and the
// screen under the popup goes black. No shipped template with a blur image carries one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "content_files.h"

namespace fs = std::filesystem;

namespace {

// At least this large, a sprite covers the 640 x 960 screen.
constexpr int kScreenWidth = 600, kScreenHeight = 900;

using contenttest::componentOf;

bool namesBlurImage(const nlohmann::json& root) {
    if (!root.contains("components")) return false;
    for (const nlohmann::json& c : root.at("components"))
        if (c.contains("_blurImage") && c.at("_blurImage").is_string()) return true;
    return false;
}

// The paths of the active sprites of the tree that cover the screen with some opacity, when its
// root names a blur image; none otherwise.
std::vector<std::string> ownVeils(const nlohmann::json& root) {
    std::vector<std::string> veils;
    if (!namesBlurImage(root)) return veils;
    auto walk = [&](auto& self, const nlohmann::json& node, const std::string& path) -> void {
        if (!node.value("active", true)) return;
        if (const nlohmann::json* sprite = componentOf(node, "UISprite")) {
            const nlohmann::json colour = sprite->value("color", nlohmann::json::array({1, 1, 1, 1}));
            const double alpha = colour.size() == 4 ? colour[3].get<double>() : 1.0;
            if (sprite->value("width", 0) >= kScreenWidth && sprite->value("height", 0) >= kScreenHeight &&
                alpha > 0)
                veils.push_back(path);
        }
        if (!node.contains("children")) return;
        for (const nlohmann::json& child : node.at("children")) self(self, child, path + "/" + child.value("name", ""));
    };
    walk(walk, root, root.value("name", ""));
    return veils;
}

nlohmann::json popup(bool blurImage, nlohmann::json background) {
    nlohmann::json root = {{"name", "MapPopup"},
                           {"components", nlohmann::json::array({{{"type", "UIPanel"}}})}};
    if (blurImage) root["components"].push_back({{"type", "MapPopup"}, {"_blurImage", "@BlurBg"}});
    root["children"] = nlohmann::json::array(
        {{{"name", "BlurBg"}, {"components", nlohmann::json::array({{{"type", "UITexture"}, {"width", 640}, {"height", 960}}})}},
         std::move(background)});
    return root;
}

nlohmann::json background(nlohmann::json component, bool active = true) {
    return {{"name", "Background"}, {"active", active}, {"components", nlohmann::json::array({std::move(component)})}};
}

TEST(PopupVeils, AFullScreenSpriteThatTintsOverABlurImageIsFound) {
    const nlohmann::json veil = {{"type", "UISprite"}, {"spriteName", "white"}, {"width", 640},
                                 {"height", 960},      {"color", {0, 0, 0, 0.6}}};
    EXPECT_EQ(ownVeils(popup(true, background(veil))), std::vector<std::string>{"MapPopup/Background"});
    // Without a blur image the sprite is the popup's one dimming.
    EXPECT_TRUE(ownVeils(popup(false, background(veil))).empty());
    // A switched-off veil and a clear one draw nothing; a touch area that is a plain widget
    // draws nothing either.
    EXPECT_TRUE(ownVeils(popup(true, background(veil, false))).empty());
    nlohmann::json clear = veil;
    clear["color"] = {0, 0, 0, 0};
    EXPECT_TRUE(ownVeils(popup(true, background(clear))).empty());
    EXPECT_TRUE(ownVeils(popup(true, background({{"type", "UIWidget"}, {"width", 640}, {"height", 960}}))).empty());
    // A sprite smaller than the screen (a frame, a card) is no veil.
    nlohmann::json frame = veil;
    frame["height"] = 400;
    EXPECT_TRUE(ownVeils(popup(true, background(frame))).empty());
}

TEST(PopupVeils, NoShippedPopupWithABlurImageDimsTheScreenAgain) {
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources" / "panels";
    int blurred = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(tree.is_discarded()) << entry.path();
        if (namesBlurImage(tree)) ++blurred;
        for (const std::string& path : ownVeils(tree))
            ADD_FAILURE() << fs::relative(entry.path(), root).string() << ": " << path
                          << " covers the screen over the popup's blur image";
    }
    EXPECT_GT(blurred, 10) << "the popups with a blur image were not found";
}

}  // namespace
