// Placeholder art: pictures made from what the content says of them, so that every screen draws
// something a person can read before the real art exists. Pictures are shapes, never names: a
// placeholder is drawn at any size, and a name printed on it would grow into text that reads as
// the screen's own. Each sprite of an atlas becomes a filled rounded rectangle in a colour
// derived from its name with a darker frame, short ticks where its slice borders are, an icon a
// disc; a "red_" or "green_" sprite (a notice dot, a loss's or a gain's digits) is red or green.
// "white" stays white: it is what tinted fills and masks draw with. A card's frame
// ("card_frame_...") and a selection frame ("frame_select") are a band round a clear middle,
// since they lie over a picture; a
// sprite of one character of a number ("txt_vip_7", "red_3") shows that character, as large as
// it fits, since the character is what the sprite stands for. The output depends on nothing but
// the descriptor, so the pictures are the same on every machine.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace placeholder {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// A picture, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;

    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, Rgba c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
};

struct SpriteArt {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // from the picture's top-left
    int border[4] = {0, 0, 0, 0};              // left, right, top, bottom
    // Whether a name ending in "_" and one character is drawn as that character.
    bool character = true;
};

// The fill colour of a sprite: a hue from the name (red for "red_...", green for "green_..."),
// always opaque and mid-bright so that both the frame and the print show on it.
Rgba colourOf(const std::string& name);
// Whether the sprite is drawn as a disc: icons and notice dots ("..._dot"), by name.
bool isIcon(const std::string& name);

// Paints one sprite into its rectangle.
void paintSprite(Image& image, const SpriteArt& sprite);
// How many characters of the text the 3 x 5 print fits into maxWidth pixels.
int printedLength(const std::string& text, int maxWidth);
// Writes text in the 3 x 5 print at the point (its top-left), at most maxWidth pixels wide, each
// pixel of the print a square of `scale` pixels; returns the width written.
int printText(Image& image, int x, int y, const std::string& text, Rgba colour, int maxWidth,
              int scale = 1);

// The picture of an atlas descriptor (its width, height and sprites). Throws
// std::invalid_argument naming what is wrong with a descriptor it cannot paint.
Image paintAtlas(const nlohmann::json& descriptor);

// A loose picture the tables name (an item's icon): a rounded box in the colour of the key (a
// disc for a key starting "icon").
Image paintIcon(const std::string& key, int size);
// The quality card of items: the background filled in the quality's tone, or the frame, a band
// of that colour round a transparent middle.
Image paintCard(int quality, bool frameOnly, int size);
// A figure's picture (a heroine's, an NPC's, a pet's): a silhouette in the colour of the key
// (head, shoulders and a robe down to the bottom edge) on a clear ground. The screens print the
// heroine's name beside her picture; the picture carries none of its own.
Image paintFigure(const std::string& key, int width, int height);
// A scene or screen background: a gradient from a light to a dark tone of the key's colour,
// top to bottom, with faint horizontal bands.
Image paintBackground(const std::string& key, int width, int height);
// A frame laid over a picture (the share picture's): a band of the key's colour along the
// edges, a twentieth of the shorter side wide, round a transparent middle.
Image paintFrame(const std::string& key, int width, int height);

// One loose picture to paint: its file below the downloads folder, how to paint it and its size.
struct PictureOrder {
    std::string file;
    std::string kind;  // "figure", "background", "frame" or "icon"
    int width = 0, height = 0;
};
// The pictures a manifest asks for: each rule names a table (a JSON array of records) and a
// field whose values are picture names, the file pattern the name goes into ("{}" stands for
// it), the kind and the size; a "names" rule lists the files directly (names the code holds).
// Each file comes once (the first rule naming it wins), in the order of the rules and records.
// `readTable` returns a table's records by its file name. Throws std::invalid_argument naming
// the rule that cannot be followed (an unknown kind, a bad size, a table that is no array).
std::vector<PictureOrder> picturesOf(
    const nlohmann::json& manifest,
    const std::function<nlohmann::json(const std::string&)>& readTable);
// Paints the picture of an order.
Image paintPicture(const PictureOrder& order);

// The colour names of the qualities 1 to 6, as the card pictures are named.
const std::vector<std::string>& qualityNames();

// PNG bytes of the picture.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace placeholder
