// The placeholder pictures of the atlases: what a sprite looks like, the descriptors that cannot
// be painted, and the shipped pictures being the ones the build paints.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "placeholder_art/placeholder_art.h"

namespace {

using placeholder::Rgba;

// Builds a descriptor in the shape paintAtlas reads: an object with the atlas size in pixels and
// an array of sprites, each an object with a name, a rect of x, y, width, height and sometimes a
// border. The nested braces of the callers become JSON by nlohmann's rule: a list made up of pairs
// that begin with a string is an object, any other list an array.
nlohmann::json atlas(int w, int h, nlohmann::json sprites) {
    return {{"width", w}, {"height", h}, {"sprites", std::move(sprites)}};
}

// Brightness in whole numbers for comparing two colours. The weights add up to 1000 and are not
// divided out, so white gives 255000 and results compare only with each other. Alpha plays no
// part: a clear pixel counts by the colour it holds.
int luma(Rgba c) {
    return c.r * 299 + c.g * 587 + c.b * 114;
}

TEST(PlaceholderArt, ASpriteIsAFilledFramedRoundedRectangleInItsOwnColour) {
    // The sprites take columns 0 to 59 and 64 to 123, which leaves columns 60 to 63 as the gap
    // probed below.
    const auto image = placeholder::paintAtlas(atlas(
        128, 64,
        {{{"name", "btn_blue"}, {"rect", {0, 0, 60, 40}}},
         {{"name", "btn_red"}, {"rect", {64, 0, 60, 40}}}}));
    const Rgba blue = placeholder::colourOf("btn_blue");
    EXPECT_EQ(blue.a, 255);
    EXPECT_NE(blue, placeholder::colourOf("btn_red")) << "names give their own colours";
    EXPECT_EQ(blue, placeholder::colourOf("btn_blue")) << "the same name, the same colour";
    EXPECT_EQ(image.at(30, 30), blue) << "the fill, away from the print";
    EXPECT_LT(luma(image.at(30, 0)), luma(blue)) << "a darker frame on the edge";
    EXPECT_EQ(image.at(0, 0).a, 0) << "rounded corners";
    EXPECT_EQ(image.at(62, 20).a, 0) << "nothing between the sprites";
    // No name in print: inside its frame the sprite is its fill alone, since a widget may draw
    // it many times its size and a print would grow into text across the screen.
    for (int x = 3; x < 57; ++x)
        for (int y = 3; y < 37; ++y) ASSERT_EQ(image.at(x, y), blue) << x << "," << y;
}

// The name and the optional border choose the shape: the "icon_" sprite comes out as a disc, the
// one with a border gets ticks where its slices meet, and "white" is plain white up to its edges,
// with no frame.
TEST(PlaceholderArt, IconsAreDiscsSlicedSpritesShowTheirBordersAndWhiteStaysWhite) {
    const auto image = placeholder::paintAtlas(atlas(
        200, 64,
        {{{"name", "icon_star"}, {"rect", {0, 0, 64, 64}}},
         {{"name", "frame_bg"}, {"rect", {64, 0, 64, 64}}, {"border", {16, 16, 16, 16}}},
         {{"name", "white"}, {"rect", {130, 0, 8, 8}}}}));
    // The disc's centre is near (32, 32) and its radius at most 32. (4, 4) lies 28 off on both
    // axes, about 39.6 away, so it is outside, while (32, 10) is 22 away and inside.
    EXPECT_EQ(image.at(4, 4).a, 0) << "outside the disc";
    EXPECT_EQ(image.at(32, 10), placeholder::colourOf("icon_star"));
    const Rgba fill = placeholder::colourOf("frame_bg");
    // The sprite starts at column 64 and its left border is 16 wide, so the tick stands in column
    // 80. It is looked for in rows 3 and 60, and must be gone by row 40.
    EXPECT_NE(image.at(64 + 16, 3), fill) << "the left border's tick at the top edge";
    EXPECT_NE(image.at(64 + 16, 60), fill) << "and at the bottom edge";
    EXPECT_EQ(image.at(64 + 16, 40), fill) << "no line across the middle";
    EXPECT_EQ(image.at(64 + 24, 40), fill) << "the stretched middle carries no print";
    EXPECT_EQ(image.at(64 + 32, 32), fill);
    for (int x = 130; x < 138; ++x) EXPECT_EQ(image.at(x, 4), (Rgba{255, 255, 255, 255}));
}

// A name given white's rectangle, before or after it in the descriptor, shows white too: the
// screens' tinted fills and veils are drawn with "white".
TEST(PlaceholderArt, NamesSharingWhitesRectangleLeaveItWhite) {
    // Both orders are needed: with one alone, a painter that lets the last sprite win, or the
    // first, could still pass.
    for (const bool aliasFirst : {true, false}) {
        nlohmann::json white = {{"name", "white"}, {"rect", {8, 0, 8, 8}}};
        nlohmann::json alias = {{"name", "frame_mengzhu"}, {"rect", {8, 0, 8, 8}}};
        nlohmann::json other = {{"name", "btn_blue"}, {"rect", {0, 8, 24, 16}}};
        const auto image = placeholder::paintAtlas(
            atlas(24, 24, aliasFirst ? nlohmann::json{alias, white, other} : nlohmann::json{white, alias, other}));
        for (int x = 8; x < 16; ++x)
            for (int y = 0; y < 8; ++y)
                ASSERT_EQ(image.at(x, y), (Rgba{255, 255, 255, 255})) << x << "," << y << " alias first " << aliasFirst;
        // (12, 16) is the middle of the button, which covers columns 0 to 23 and rows 8 to 23,
        // away from its frame.
        EXPECT_EQ(image.at(12, 16), placeholder::colourOf("btn_blue")) << "the other sprites are painted";
    }
}

TEST(PlaceholderArt, DescriptorsThatCannotBePaintedSayWhy) {
    // Each case has one defect and a piece of text the message must hold, so a descriptor refused
    // for another reason does not pass. The sprite outside ends at 20 + 20 = 40 in an atlas of 32.
    const struct {
        const char* what;
        nlohmann::json descriptor;
        const char* says;
    } cases[] = {
        {"no size", nlohmann::json::object(), "size"},
        {"a sprite outside", atlas(32, 32, {{{"name", "a"}, {"rect", {20, 20, 20, 20}}}}),
         "'a' lies outside"},
        {"a short rect", atlas(32, 32, {{{"name", "a"}, {"rect", {0, 0}}}}), "four numbers"},
        {"a bad border", atlas(32, 32, {{{"name", "a"}, {"rect", {0, 0, 8, 8}}, {"border", {1}}}}),
         "border"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reaching the line after the call means nothing was thrown. Only std::invalid_argument is
        // caught: an exception of nlohmann's own is of another type, so it leaves the loop and
        // fails the test.
        try {
            placeholder::paintAtlas(c.descriptor);
            ADD_FAILURE() << "painted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The whole file as bytes, in binary mode so that no line ending is translated. A file that cannot
// be opened gives an empty string and no error, so callers that compare two files have to rule out
// that both are empty.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PlaceholderArt, TheShippedPicturesAreTheOnesTheBuildPaints) {
    const std::filesystem::path shipped =
        std::filesystem::path(VERMILION_CONTENT_DIR) / "resources" / "atlases";
    int atlases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".atlas.json";
        // The length is compared first, since the subtraction would wrap round for a name shorter
        // than the suffix. A name that is the suffix alone is skipped too. "ui.atlas.json" has 13
        // characters and the suffix 11, which leaves "ui" and the picture "ui.png".
        if (file.size() <= suffix.size() || file.substr(file.size() - suffix.size()) != suffix)
            continue;
        ++atlases;
        const std::string picture = file.substr(0, file.size() - suffix.size()) + ".png";
        SCOPED_TRACE(picture);
        const std::string built =
            readFile(std::filesystem::path(VERMILION_ART_BUILD_DIR) / "atlases" / picture);
        // A missing picture reads as empty, and two missing ones would compare as equal. The
        // assertion ends the whole test, so later atlases are not looked at.
        ASSERT_FALSE(built.empty());
        // Comparing inside EXPECT_TRUE keeps the raw bytes of the pictures out of the failure
        // message, where EXPECT_EQ would print both.
        EXPECT_TRUE(built == readFile(shipped / picture))
            << "content/resources/atlases is out of date: build the target update_placeholder_art";
        const auto descriptor = nlohmann::json::parse(readFile(entry.path()));
        // The texture is named without its extension: "ui.png" loses its last 4 characters and
        // gives "atlases/ui". A descriptor without the key yields "" and fails here.
        EXPECT_EQ(descriptor.value("texture", ""), "atlases/" + picture.substr(0, picture.size() - 4))
            << "the descriptor names its picture";
    }
    // Without this count a directory holding no descriptors would pass with nothing compared.
    EXPECT_GT(atlases, 0);
}

TEST(PlaceholderArt, TheSampleDownloadPicturesAreTheOnesTheBuildPaints) {
    const std::filesystem::path built = std::filesystem::path(VERMILION_ART_BUILD_DIR) / "downloads";
    const std::filesystem::path shipped = std::filesystem::path(VERMILION_CONTENT_DIR) / "downloads";
    int pictures = 0;
    // This walk starts from the built tree, where the atlas test starts from the shipped
    // descriptors: each built file must have an equal at the same relative path under the shipped
    // folder. Directories turn up in the walk as well and are neither counted nor read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(built)) {
        if (!entry.is_regular_file()) continue;
        ++pictures;
        const auto relative = std::filesystem::relative(entry.path(), built);
        SCOPED_TRACE(relative.string());
        EXPECT_TRUE(readFile(entry.path()) == readFile(shipped / relative))
            << "content/downloads is out of date: build the target update_placeholder_art";
    }
    // Every item of the sample table has its icon, and each quality its two cards in two sizes.
    EXPECT_TRUE(std::filesystem::exists(built / "textures/icons/item/items/pearl"));
    EXPECT_TRUE(std::filesystem::exists(built / "textures/icons/item/frame/card_bg_green_s_png"));
    // The loose pictures the tables name: an NPC's battle picture, a battle's gate background,
    // a heroine's avatar, a skill icon.
    for (const char* file : {"textures/heros/npcs/battle_2001", "battle/gate_1",
                             "textures/icons/hero/heroes/hero_1003", "icons/skill_11001"})
        EXPECT_TRUE(std::filesystem::exists(built / file)) << file;
    // A lower bound, so adding pictures does not break the test, while a build that paints only a
    // few does.
    EXPECT_GE(pictures, 70);
}

TEST(PlaceholderArt, QualityCardsAreABandOfTheirColourAndIconsArePlainShapes) {
    // The arguments are the quality, whether to paint the frame or the back, and the side in
    // pixels. The frame lies over an item's icon and the back under it, so only the frame has a
    // clear middle.
    const auto frame = placeholder::paintCard(3, true, 96);
    const auto back = placeholder::paintCard(3, false, 96);
    EXPECT_EQ(frame.at(48, 48).a, 0) << "the frame's middle is clear";
    EXPECT_EQ(frame.at(1, 48), back.at(1, 48)) << "the band is the same on both";
    EXPECT_EQ(back.at(48, 48).a, 255);
    EXPECT_NE(placeholder::paintCard(1, true, 96).at(1, 1), frame.at(1, 1)) << "qualities differ";

    // An icon is its key's colour inside its frame, with no print: not its name, and not the
    // digit a key may end in ("icons/stage_1" is a picture, "txt_vip_1" a digit).
    for (const char* key : {"items/pearl", "items/stage_1", "icons/stage_1"}) {
        SCOPED_TRACE(key);
        const auto icon = placeholder::paintIcon(key, 96);
        const Rgba fill = placeholder::colourOf(key);
        // Pixels that differ are counted over the middle 36 by 36 square, columns and rows 30 to
        // 65 of 96, so a print gives one failure with its size instead of one for each pixel.
        int other = 0;
        for (int x = 30; x < 66; ++x)
            for (int y = 30; y < 66; ++y) other += icon.at(x, y) != fill ? 1 : 0;
        EXPECT_EQ(other, 0);
    }
}

TEST(PlaceholderArt, FramesOfCardsAreBandsAndNumberSpritesShowTheirCharacter) {
    const auto image = placeholder::paintAtlas(atlas(
        128, 64,
        {{{"name", "card_frame_red_em"}, {"rect", {0, 0, 64, 64}}},
         {{"name", "txt_vip_7"}, {"rect", {64, 0, 16, 28}}},
         {{"name", "txt_vip_1"}, {"rect", {80, 0, 16, 28}}}}));
    EXPECT_EQ(image.at(32, 32).a, 0) << "the card's picture shows through the frame";
    EXPECT_EQ(image.at(32, 2).a, 255) << "the band";
    // The character fills most of its sprite: far more print than a corner label would make,
    // and the two digits differ.
    auto printed = [&image](int x0, const char* name) {
        // The fill comes from the sprite's own name, so whatever differs from it inside the frame
        // is print. Columns x0 + 2 to x0 + 13 and rows 2 to 25 make 288 pixels, with the 2 pixel
        // edge left out so that the frame is not counted.
        const Rgba fill = placeholder::colourOf(name);
        int count = 0;
        for (int x = x0 + 2; x < x0 + 14; ++x)  // inside the frame
            for (int y = 2; y < 26; ++y) count += image.at(x, y) != fill ? 1 : 0;
        return count;
    };
    // The bounds lie well under the 288 pixels looked at and differ because a 1 has less ink than
    // a 7.
    EXPECT_GT(printed(64, "txt_vip_7"), 40);
    EXPECT_GT(printed(80, "txt_vip_1"), 30);
    EXPECT_NE(printed(64, "txt_vip_7"), printed(80, "txt_vip_1"));
}

// A selection frame lies over the picture it marks, and a notice dot is a red disc.
TEST(PlaceholderArt, SelectionFramesAreBandsAndNoticeDotsRedDiscs) {
    // "frame_select" has a border like the sliced sprite of the earlier test, yet its middle must
    // stay clear: here the name decides, not the border.
    const auto image = placeholder::paintAtlas(atlas(
        128, 64,
        {{{"name", "frame_select"}, {"rect", {0, 0, 64, 64}}, {"border", {16, 16, 16, 16}}},
         {{"name", "red_dot"}, {"rect", {64, 0, 20, 20}}},
         {{"name", "green_4"}, {"rect", {96, 0, 28, 40}}}}));
    EXPECT_EQ(image.at(32, 32).a, 0) << "the picture under the frame shows";
    EXPECT_EQ(image.at(32, 2).a, 255);
    EXPECT_EQ(image.at(64, 0).a, 0) << "the dot's corner is clear";
    const Rgba dot = image.at(74, 10);
    // The margin of 40 asks for a clearly red dot without fixing its shade. Adding an int widens
    // the channel first, so the sum cannot wrap at 255.
    EXPECT_GT(dot.r, dot.g + 40);
    EXPECT_GT(dot.r, dot.b + 40);
    const Rgba green = placeholder::colourOf("green_4");
    EXPECT_GT(green.g, green.r + 40);
}

TEST(PlaceholderArt, FiguresAreSilhouettesAndBackgroundsGradientsWithoutNames) {
    // The probes run down the middle column, 64 of 128, for the body, and down column 2 for the
    // ground beside it.
    const auto figure = placeholder::paintFigure("heroes/battle_1001", 128, 192);
    const Rgba fill = placeholder::colourOf("heroes/battle_1001");
    EXPECT_EQ(figure.at(64, 40), fill) << "the head";
    EXPECT_EQ(figure.at(64, 120), fill) << "the robe";
    EXPECT_EQ(figure.at(2, 2).a, 0) << "a clear ground beside the head";
    EXPECT_EQ(figure.at(2, 100).a, 0) << "and beside the robe";
    // The screens print the heroine's name by her picture: the picture shows no key of its own
    // ("HERO_1003" under her name), only the robe down to the bottom edge.
    for (int y = 150; y < 192; ++y) EXPECT_EQ(figure.at(64, y), fill) << y;
    for (int y = 150; y < 192; ++y) EXPECT_EQ(figure.at(2, y).a, 0) << y;

    const auto back = placeholder::paintBackground("battle/gate_1", 160, 240);
    EXPECT_GT(luma(back.at(3, 2)), luma(back.at(3, 237))) << "light at the top, dark below";
    for (int y : {0, 120, 239}) EXPECT_EQ(back.at(159, y).a, 255) << "opaque: it covers the screen";
    // Every row is one colour: no name across the screen it lies behind.
    for (int y = 0; y < 240; ++y)
        for (int x = 1; x < 160; ++x) ASSERT_EQ(back.at(x, y), back.at(0, y)) << x << "," << y;

    // A frame covers only its edges: the picture it lies over shows through the middle.
    const auto frame = placeholder::paintFrame("textures/ui/share_frame_960_png", 160, 240);
    const Rgba tone = placeholder::colourOf("textures/ui/share_frame_960_png");
    // The first element names its type, which fixes the type of the list and lets the others be
    // bare braces. The points of the two loops pin a band 8 pixels wide: column 7 is painted and
    // column 8 clear, and on the far sides column 151 of 160 and row 231 of 240 are the last clear
    // ones.
    for (auto [x, y] : {std::pair{0, 0}, {7, 120}, {80, 239}, {159, 100}})
        EXPECT_EQ(frame.at(x, y), tone) << x << "," << y;
    for (auto [x, y] : {std::pair{8, 8}, {80, 120}, {151, 231}})
        EXPECT_EQ(frame.at(x, y).a, 0) << x << "," << y;
}

TEST(PlaceholderArt, TheManifestNamesEachPictureOnceWhereItsLoaderLooks) {
    // Two rules take their names from a table's field and one lists them itself; "{}" in "file" is
    // where the name goes. The first rule gives one picture, as both rows share it, the second two
    // and the third one, 4 in all. A row without the field, an empty name and the row that is the
    // number 7 add nothing and raise no error.
    const nlohmann::json manifest = nlohmann::json::parse(R"({"pictures": [
        {"table": "res.json", "field": "BattleImg", "file": "textures/heros/{}", "kind": "figure", "size": [64, 96]},
        {"table": "res.json", "field": "ImgName", "file": "textures/icons/hero/{}", "kind": "icon", "size": [32, 32]},
        {"names": ["textures/notice/quillette_png"], "file": "{}", "kind": "icon", "size": [16, 16]}
    ]})");
    int reads = 0;
    // The caller supplies the tables through this function, so the test needs no files.
    const auto orders = placeholder::picturesOf(manifest, [&reads](const std::string& table) {
        ++reads;
        EXPECT_EQ(table, "res.json");
        return nlohmann::json::parse(R"([
            {"ImgName": "heroes/hero_1", "BattleImg": "heroes/battle_1"},
            {"ImgName": "npcs/npc_2", "BattleImg": "heroes/battle_1"},
            {"ImgName": "", "Other": 3}, 7])");
    });
    // One read for each rule that names a table, though both name the same one; the rule with its
    // own names reads nothing.
    EXPECT_EQ(reads, 2);
    ASSERT_EQ(orders.size(), 4u) << "the shared battle picture once, the empty name skipped";
    // The order is that of the rules, and within a rule that of the table's rows.
    EXPECT_EQ(orders[0].file, "textures/heros/heroes/battle_1");
    EXPECT_EQ(orders[0].kind, "figure");
    EXPECT_EQ(orders[0].width, 64);
    EXPECT_EQ(orders[1].file, "textures/icons/hero/heroes/hero_1");
    EXPECT_EQ(orders[2].file, "textures/icons/hero/npcs/npc_2");
    EXPECT_EQ(orders[3].file, "textures/notice/quillette_png");
    for (const auto& order : orders) {
        const auto image = placeholder::paintPicture(order);
        // An icon is painted as a square on the shorter side of its order, other kinds at the full
        // width ordered.
        EXPECT_EQ(image.width, std::min(order.width, order.kind == "icon" ? order.height : order.width));
    }
}

TEST(PlaceholderArt, ManifestRulesThatCannotBeFollowedSayWhich) {
    // Stands in for the table files: "map.json" is an object where rows are expected, and any
    // other name gives rows whose paths leave the output folder. The first row is the one the
    // message has to name.
    auto table = [](const std::string& name) -> nlohmann::json {
        if (name == "map.json") return nlohmann::json::object();
        return nlohmann::json::parse(R"([{"Img": "../../outside"}, {"Img": "/etc/x"}])");
    };
    const struct {
        const char* what;
        const char* rule;
        const char* says;
    } cases[] = {
        {"an unknown kind", R"({"names": ["a"], "kind": "statue", "size": [8, 8]})", "'statue'"},
        {"a bad size", R"({"names": ["a"], "kind": "icon", "size": [4]})", "size"},
        {"a pattern without a hole", R"({"names": ["a"], "file": "x", "kind": "icon", "size": [8, 8]})", "{}"},
        {"no source", R"({"kind": "icon", "size": [8, 8]})", "neither names"},
        {"a table that is no array", R"({"table": "map.json", "field": "Img", "kind": "icon", "size": [8, 8]})", "not an array"},
        {"a name that climbs out", R"({"table": "t.json", "field": "Img", "kind": "icon", "size": [8, 8]})", "../../outside"},
        {"an absolute name", R"({"names": ["/etc/x"], "kind": "icon", "size": [8, 8]})", "/etc/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json manifest = {{"pictures", nlohmann::json::array()}};
        // A rule that can be followed goes first, so the broken one has index 1 and the message
        // must say "picture rule 1". With the broken rule alone, a message that always named the
        // first rule would pass.
        manifest["pictures"].push_back(
            {{"names", {"fine"}}, {"file", "{}"}, {"kind", "icon"}, {"size", {8, 8}}});
        manifest["pictures"].push_back(nlohmann::json::parse(c.rule));
        try {
            placeholder::picturesOf(manifest, table);
            ADD_FAILURE() << "followed";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("picture rule 1"), std::string::npos) << e.what();
        }
    }
    // A manifest that is not an object at all must raise the same type as a bad rule; a JSON type
    // error from nlohmann would not satisfy this.
    EXPECT_THROW(placeholder::picturesOf(nlohmann::json::array(), table), std::invalid_argument);
}

}  // namespace
