#include "placeholder_art.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/render/texture.h"

namespace placeholder {

namespace {

// The 3 x 5 print: five rows of three bits each, the left pixel the highest bit.
struct Glyph {
    char ch;
    std::array<std::uint8_t, 5> rows;
};

constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {' ', {0, 0, 0, 0, 0}},
    {'/', {1, 1, 2, 4, 4}}, {'+', {0, 2, 7, 2, 0}},
};
constexpr Glyph kUnknown{'?', {6, 1, 2, 0, 2}};

const Glyph& glyphOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return g;
    return kUnknown;
}

std::uint32_t fnv1a(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

Rgba scaled(Rgba c, int percent) {
    auto s = [percent](std::uint8_t v) { return static_cast<std::uint8_t>(v * percent / 100); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

Rgba lighter(Rgba c) {
    auto l = [](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) / 2); };
    return {l(c.r), l(c.g), l(c.b), c.a};
}

// Dark print on a light fill, white on a dark one.
Rgba printOn(Rgba fill) {
    const int luma = (fill.r * 299 + fill.g * 587 + fill.b * 114) / 1000;
    return luma > 140 ? Rgba{24, 24, 32, 255} : Rgba{250, 250, 250, 255};
}

// Whether the pixel (its centre) lies inside the rounded rectangle of the size and radius.
bool insideRounded(int px, int py, int w, int h, int radius) {
    const int cx = std::clamp(px, radius, w - 1 - radius);
    const int cy = std::clamp(py, radius, h - 1 - radius);
    const int dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

Rgba colourOf(const std::string& name) {
    const std::uint32_t h = fnv1a(name);
    // A hue on the wheel, saturation 45-65 %, value 70-85 %: integers only, so the colour is the
    // same wherever it is computed.
    // A red or green sprite (a notice dot, the digits of a loss or a gain) keeps its colour.
    int hue = static_cast<int>(h % 360);
    if (name.rfind("red_", 0) == 0) hue = static_cast<int>(h % 12);
    if (name.rfind("green_", 0) == 0) hue = 110 + static_cast<int>(h % 20);
    const int sat = 45 + static_cast<int>((h >> 9) % 21);
    const int val = 70 + static_cast<int>((h >> 17) % 16);
    const int v = val * 255 / 100;
    const int c = v * sat / 100;
    const int sector = hue / 60, within = hue % 60;
    const int x = c * (sector % 2 == 0 ? within : 60 - within) / 60;
    const int m = v - c;
    int r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {static_cast<std::uint8_t>(r + m), static_cast<std::uint8_t>(g + m),
            static_cast<std::uint8_t>(b + m), 255};
}

bool isIcon(const std::string& name) {
    const std::string_view dot = "_dot";
    return name.rfind("icon", 0) == 0 || name.rfind("Icon", 0) == 0 ||
           (name.size() > dot.size() && name.compare(name.size() - dot.size(), dot.size(), dot) == 0);
}

int printedLength(const std::string& text, int maxWidth) {
    // Each glyph is 3 pixels wide with a pixel between glyphs: k glyphs take 4k - 1.
    const int fits = maxWidth < 3 ? 0 : (maxWidth + 1) / 4;
    return std::min(static_cast<int>(text.size()), fits);
}

int printText(Image& image, int x, int y, const std::string& text, Rgba colour, int maxWidth,
              int scale) {
    scale = std::max(1, scale);
    const int length = printedLength(text, maxWidth / scale);
    for (int i = 0; i < length; ++i) {
        const Glyph& g = glyphOf(text[static_cast<std::size_t>(i)]);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g.rows[static_cast<std::size_t>(row)] & (4 >> col))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            image.set(x + (4 * i + col) * scale + dx, y + row * scale + dy,
                                      colour);
    }
    return length == 0 ? 0 : (4 * length - 1) * scale;
}

void paintSprite(Image& image, const SpriteArt& s) {
    if (s.width <= 0 || s.height <= 0) return;
    // A plain white sprite is what tinted fills and masks are drawn with: it stays white.
    if (s.name == "white") {
        for (int py = 0; py < s.height; ++py)
            for (int px = 0; px < s.width; ++px) image.set(s.x + px, s.y + py, {255, 255, 255, 255});
        return;
    }
    const Rgba fill = colourOf(s.name);
    const Rgba frame = scaled(fill, 55);
    const bool disc = isIcon(s.name);
    const int radius = disc ? std::min(s.width, s.height) / 2
                            : std::clamp(std::min(s.width, s.height) / 6, 0, 12);
    // A disc is centred in its rectangle; a rounded rectangle fills it.
    const int w = disc ? std::min(s.width, s.height) : s.width;
    const int h = disc ? w : s.height;
    const int ox = s.x + (s.width - w) / 2, oy = s.y + (s.height - h) / 2;
    const int frameWidth = std::min(s.width, s.height) >= 12 ? 2 : 1;
    // A card's frame and a selection frame lie over a picture: a band of their colour round a
    // clear middle.
    const bool ring = s.name.rfind("card_frame_", 0) == 0 || s.name.rfind("frame_select", 0) == 0;
    const int band = std::max(3, std::min(w, h) / 10);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            if (!insideRounded(px, py, w, h, radius)) continue;
            if (ring && px >= band && py >= band && px < w - band && py < h - band) continue;
            const bool edge =
                !insideRounded(px - frameWidth, py, w, h, radius) ||
                !insideRounded(px + frameWidth, py, w, h, radius) ||
                !insideRounded(px, py - frameWidth, w, h, radius) ||
                !insideRounded(px, py + frameWidth, w, h, radius) || px < frameWidth ||
                py < frameWidth || px >= w - frameWidth || py >= h - frameWidth;
            image.set(ox + px, oy + py, edge ? frame : fill);
        }
    }
    // The slice borders: short ticks in from each edge where the corners end, so that they show
    // without striping a middle that is stretched across a whole popup.
    const Rgba line = lighter(fill);
    const int left = s.border[0], right = s.border[1], top = s.border[2], bottom = s.border[3];
    const int tick = std::max(2, std::min(s.width, s.height) / 8);
    const bool sliced = left > 0 || right > 0 || top > 0 || bottom > 0;
    for (int i = frameWidth; i < frameWidth + tick; ++i) {
        for (int column : {left, s.width - 1 - right}) {
            if (column <= 0 || column >= s.width - 1) continue;
            image.set(s.x + column, s.y + i, line);
            image.set(s.x + column, s.y + s.height - 1 - i, line);
        }
        for (int row : {top, s.height - 1 - bottom}) {
            if (row <= 0 || row >= s.height - 1) continue;
            image.set(s.x + i, s.y + row, line);
            image.set(s.x + s.width - 1 - i, s.y + row, line);
        }
    }
    // No name is printed: a sprite is often drawn far larger than its rectangle (a frame behind a
    // whole popup, a button across the HUD), and its print would grow with it into text that
    // reads as the screen's own. A sliced sprite is recognised by its ticks, the others by their
    // colour and shape.
    if (ring || sliced) return;
    // A sprite of one character of a number ("txt_vip_7", "txt_+") is the character itself: it
    // shows it, as large as it fits.
    const std::size_t cut = s.name.rfind('_');
    if (s.character && !disc && cut != std::string::npos && cut + 2 == s.name.size()) {
        const std::string character = s.name.substr(cut + 1);
        const int scale = std::max(1, std::min((s.width - 2) / 3, (s.height - 2) / 5));
        printText(image, s.x + (s.width - 3 * scale) / 2, s.y + (s.height - 5 * scale) / 2,
                  character, printOn(fill), 3 * scale, scale);
    }
}

Image paintAtlas(const nlohmann::json& d) {
    if (!d.is_object()) throw std::invalid_argument("the descriptor is not an object");
    const int width = d.value("width", 0), height = d.value("height", 0);
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw std::invalid_argument("the descriptor's size is not 1 to 8192 pixels a side");
    Image image(width, height);
    // Names that share a rectangle are one picture under several names, painted in turn: the
    // last one painted is what they all show. "white" is painted after all others, so that a
    // name sharing its rectangle (a plain fill) cannot turn every tinted fill of the screens
    // into that name's colour.
    std::vector<SpriteArt> whites;
    for (const nlohmann::json& entry : d.value("sprites", nlohmann::json::array())) {
        SpriteArt s;
        s.name = entry.value("name", "");
        const auto rect = entry.value("rect", std::vector<int>{});
        if (s.name.empty() || rect.size() != 4)
            throw std::invalid_argument("a sprite without a name or a rect of four numbers");
        s.x = rect[0];
        s.y = rect[1];
        s.width = rect[2];
        s.height = rect[3];
        if (s.x < 0 || s.y < 0 || s.width < 0 || s.height < 0 || s.x + s.width > width ||
            s.y + s.height > height)
            throw std::invalid_argument("sprite '" + s.name + "' lies outside the picture");
        const auto border = entry.value("border", std::vector<int>{0, 0, 0, 0});
        if (border.size() != 4) throw std::invalid_argument("sprite '" + s.name + "': border");
        std::copy(border.begin(), border.end(), s.border);
        if (s.name == "white")
            whites.push_back(s);
        else
            paintSprite(image, s);
    }
    for (const SpriteArt& s : whites) paintSprite(image, s);
    return image;
}

Image paintIcon(const std::string& key, int size) {
    Image image(size, size);
    SpriteArt s;
    s.name = key;
    s.width = s.height = size;
    // A key such as "icons/stage_1" names a picture, not a digit.
    s.character = false;
    paintSprite(image, s);
    return image;
}

Image paintFigure(const std::string& key, int width, int height) {
    Image image(width, height);
    const Rgba fill = colourOf(key);
    const Rgba frame = scaled(fill, 55);
    const int cx = width / 2;
    const int headY = height * 21 / 100, headR = std::max(2, width * 14 / 100);
    const int shoulderY = height * 36 / 100;
    // The silhouette: a head, a neck and a robe widening from the shoulders to the bottom edge.
    auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const int dx = x - cx, dy = y - headY;
        if (dx * dx + dy * dy <= headR * headR) return true;
        if (y >= headY && y < shoulderY && std::abs(dx) <= headR / 2) return true;
        if (y < shoulderY) return false;
        const int along = y - shoulderY, span = std::max(1, height - shoulderY);
        const int half = width * 24 / 100 + (width * 20 / 100) * along / span;
        // Rounded shoulders: the first rows are narrower.
        const int round = std::max(1, headR);
        const int shoulder = along < round ? half - (round - along) * (round - along) / round : half;
        return std::abs(dx) <= shoulder;
    };
    const int edge = std::max(1, width / 96);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) continue;
            const bool outline = !inside(x - edge, y) || !inside(x + edge, y) ||
                                 !inside(x, y - edge) || (y + edge < height && !inside(x, y + edge));
            image.set(x, y, outline ? frame : fill);
        }
    }
    return image;
}

Image paintBackground(const std::string& key, int width, int height) {
    Image image(width, height);
    const Rgba fill = colourOf(key);
    const Rgba top = lighter(fill), bottom = scaled(fill, 40);
    const int bands = std::max(1, height / 8);
    for (int y = 0; y < height; ++y) {
        const int t = height > 1 ? y * 256 / (height - 1) : 0;
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>((a * (256 - t) + b * t) / 256);
        };
        Rgba row{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
        // Faint bands, so that a stretched or scrolled background shows that it moves.
        if ((y / bands) % 2 == 1) row = scaled(row, 94);
        for (int x = 0; x < width; ++x) image.set(x, y, row);
    }
    return image;
}

Image paintFrame(const std::string& key, int width, int height) {
    Image image(width, height);
    const Rgba fill = colourOf(key);
    const int band = std::max(1, std::min(width, height) / 20);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < band || y < band || x >= width - band || y >= height - band) image.set(x, y, fill);
    return image;
}

namespace {

// A file below the downloads folder: relative, without "." or ".." parts or a backslash, so
// that a table's value cannot write outside it.
bool safeFile(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= file.size()) {
        const std::size_t end = std::min(file.find('/', start), file.size());
        const std::string part = file.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::vector<PictureOrder> picturesOf(
    const nlohmann::json& manifest,
    const std::function<nlohmann::json(const std::string&)>& readTable) {
    std::vector<PictureOrder> orders;
    std::vector<std::string> seen;
    const nlohmann::json rules = manifest.is_object() ? manifest.value("pictures", nlohmann::json())
                                                      : nlohmann::json();
    if (!rules.is_array()) throw std::invalid_argument("the manifest has no \"pictures\" array");
    int index = 0;
    for (const nlohmann::json& rule : rules) {
        const std::string where = "picture rule " + std::to_string(index++);
        if (!rule.is_object()) throw std::invalid_argument(where + " is not an object");
        const std::string kind = rule.value("kind", "");
        if (kind != "figure" && kind != "background" && kind != "frame" && kind != "icon")
            throw std::invalid_argument(where + ": the kind '" + kind +
                                        "' is not figure, background, frame or icon");
        const auto size = rule.value("size", std::vector<int>{});
        if (size.size() != 2 || size[0] < 8 || size[1] < 8 || size[0] > 2048 || size[1] > 2048)
            throw std::invalid_argument(where + ": the size is not two numbers from 8 to 2048");
        const std::string pattern = rule.value("file", "{}");
        const std::size_t hole = pattern.find("{}");
        if (hole == std::string::npos)
            throw std::invalid_argument(where + ": the file pattern has no {}");
        std::vector<std::string> names;
        if (rule.contains("names")) {
            for (const nlohmann::json& name : rule.at("names"))
                if (name.is_string()) names.push_back(name.get<std::string>());
        } else {
            const std::string table = rule.value("table", ""), field = rule.value("field", "");
            if (table.empty() || field.empty())
                throw std::invalid_argument(where + ": neither names nor a table and a field");
            const nlohmann::json records = readTable(table);
            if (!records.is_array())
                throw std::invalid_argument(where + ": the table '" + table + "' is not an array");
            for (const nlohmann::json& record : records) {
                if (!record.is_object()) continue;
                const auto value = record.find(field);
                if (value != record.end() && value->is_string() && !value->get<std::string>().empty())
                    names.push_back(value->get<std::string>());
            }
        }
        for (const std::string& name : names) {
            std::string file = pattern;
            file.replace(hole, 2, name);
            if (!safeFile(file))
                throw std::invalid_argument(where + ": the picture '" + file +
                                            "' does not lie below the downloads folder");
            if (std::find(seen.begin(), seen.end(), file) != seen.end()) continue;
            seen.push_back(file);
            orders.push_back({file, kind, size[0], size[1]});
        }
    }
    return orders;
}

Image paintPicture(const PictureOrder& order) {
    if (order.kind == "figure") return paintFigure(order.file, order.width, order.height);
    if (order.kind == "background") return paintBackground(order.file, order.width, order.height);
    if (order.kind == "frame") return paintFrame(order.file, order.width, order.height);
    return paintIcon(order.file, std::min(order.width, order.height));
}

const std::vector<std::string>& qualityNames() {
    static const std::vector<std::string> names = {"gray", "green", "blue", "purple", "orange", "red"};
    return names;
}

Image paintCard(int quality, bool frameOnly, int size) {
    static constexpr Rgba kTones[] = {{150, 150, 150, 255}, {86, 170, 86, 255},
                                      {74, 126, 214, 255},  {156, 84, 196, 255},
                                      {226, 140, 48, 255},  {206, 66, 66, 255}};
    const Rgba tone = kTones[std::clamp(quality, 1, 6) - 1];
    Image image(size, size);
    const int band = std::max(2, size / 14);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool edge = x < band || y < band || x >= size - band || y >= size - band;
            if (edge) image.set(x, y, tone);
            else if (!frameOnly) image.set(x, y, scaled(lighter(tone), 90));
        }
    }
    return image;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    engine::Texture2D texture(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba p = image.at(x, y);
            // Texture rows run from the bottom.
            texture.setPixel(x, image.height - 1 - y,
                             engine::Color(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f));
        }
    }
    texture.apply();
    return texture.encodeToPNG();
}

}  // namespace placeholder
