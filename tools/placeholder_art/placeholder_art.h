// Placeholder art: pictures made from what the content says of them, so that every screen draws
// something a person can read before the real art exists. Each sprite of an atlas becomes a
// filled rounded rectangle in a colour derived from its name with a darker frame, short ticks
// where its slice borders are, an icon a disc, and the name in small print in its top-left
// corner where it fits (not on a sliced sprite, whose middle stretches). "white" stays white: it is what tinted fills and
// masks draw with. The output depends on nothing but the descriptor, so the pictures are the
// same on every machine.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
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
};

// The fill colour of a sprite: a hue from the name, always opaque and mid-bright so that both
// the frame and the print show on it.
Rgba colourOf(const std::string& name);
// Whether the sprite is drawn as a disc: icons, by name.
bool isIcon(const std::string& name);

// Paints one sprite into its rectangle.
void paintSprite(Image& image, const SpriteArt& sprite);
// How many characters of the text the 3 x 5 print fits into maxWidth pixels.
int printedLength(const std::string& text, int maxWidth);
// Writes text in the 3 x 5 print at the point (its top-left), at most maxWidth pixels wide;
// returns the width written.
int printText(Image& image, int x, int y, const std::string& text, Rgba colour, int maxWidth);

// The picture of an atlas descriptor (its width, height and sprites). Throws
// std::invalid_argument naming what is wrong with a descriptor it cannot paint.
Image paintAtlas(const nlohmann::json& descriptor);

// A loose picture the tables name (an item's icon): a rounded box in the colour of the key,
// with the label printed in it.
Image paintIcon(const std::string& key, const std::string& label, int size);
// The quality card of items: the background filled in the quality's tone, or the frame, a band
// of that colour round a transparent middle.
Image paintCard(int quality, bool frameOnly, int size);
// The colour names of the qualities 1 to 6, as the card pictures are named.
const std::vector<std::string>& qualityNames();

// PNG bytes of the picture.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace placeholder
