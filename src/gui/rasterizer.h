// A software rasteriser for the UI toolkit: draws the active draw calls, as the enabled cameras
// see them, into an RGBA image on the processor. Each call's triangles are filled with their
// interpolated texture coordinates and colours, sampled from the call's main texture (white
// without one), cut to the soft clip regions of its panel and of every clipping panel above it,
// and blended over what lies below; cameras
// draw in depth order and calls in render-queue order. Under all of that lies the 3D scene: each
// camera but the UI's draws the flat stand-ins of the objects it sees
// (engine/render/flat_stand_in.h), backdrops over its whole rectangle, then camera-facing quads
// from the farthest to the nearest; meshes themselves are not drawn. Labels' glyphs are painted into their
// font's texture from a TrueType file, inside the cells the deterministic font lays out, so the
// layout of a label never depends on the font file. Without the file every glyph is a solid box
// (one warning).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {
class Texture2D;
class World;
}

namespace gui {

class DynamicFont;

class UIRasterizer {
public:
    // The Debian font the glyphs are drawn from unless set.
    static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The Debian font the characters the font file lacks are drawn from when it is installed:
    // ideographs (a gift phrase, a name or a chat line a player types).
    static constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // A new readable width x height texture of the frame, rows from the bottom up; pixels that
    // nothing covers have the background colour. Null for a non-positive size. The pixels are
    // those a UIKeptFrame's whole update draws, in the texture's 8-bit levels.
    static std::shared_ptr<engine::Texture2D> render(int width, int height,
                                                     engine::Color background = engine::Color::black());

    // Writes a PNG of the frame at the world's screen size to the file (replacing it); false,
    // with an error line, when it cannot be written.
    static bool capture(const engine::World& world, const std::filesystem::path& file);

    // Paints the font's requested glyphs into its texture unless that was done since the font
    // last changed.
    static void paintGlyphs(DynamicFont& font);

    // Whether the font file (or, for a character it lacks, the fallback font) has an outline
    // for the character, so that it is drawn as itself and not as a box; true for every
    // character while the font file cannot be read (all are boxes).
    static bool drawsCharacter(char32_t ch);

    // The TrueType file glyphs come from; a change repaints every font on its next use.
    static void setFontFile(const std::filesystem::path& file);
    static const std::filesystem::path& fontFile();

    // The most pixels of a sprite's row filled at once: 0 (the default) for the widest the
    // processor has (eight or four), below 4 for one at a time. The picture is the same to the
    // bit at every width; the tests compare them.
    static void limitLanes(int most);
};

// A frame kept from one drawing to the next, for a window that shows every frame: an update
// compares the draw calls (as each camera draws them) with the last update's and redraws only
// the regions under calls that appeared, went, moved or changed, and the whole frame when the
// 3D scene's stand-ins changed, the size, background or font file did, or the changed regions
// are many or cover half of it. The pixels are those render() draws of the same frame.
class UIKeptFrame {
public:
    struct Update {
        // The whole frame was redrawn.
        bool full = false;
        // What was redrawn, rows from the bottom up; none when nothing changed.
        std::vector<engine::PixelRect> regions;
    };

    UIKeptFrame();
    ~UIKeptFrame();
    UIKeptFrame(const UIKeptFrame&) = delete;
    UIKeptFrame& operator=(const UIKeptFrame&) = delete;

    // Brings the picture up to date with the present frame at that size; a non-positive size
    // drops it.
    const Update& update(int width, int height, engine::Color background = engine::Color::black());
    // The next update redraws the whole frame.
    void invalidate();
    // Off: every update redraws the whole frame (the comparison for the partial one).
    void setPartial(bool partial);
    // A large region is filled in bands of rows on this many threads at most (0, the default:
    // one a processor, up to eight); the pixels are the same however many.
    void setMostBands(int most);
    const Update& lastUpdate() const;

    int width() const;
    int height() const;
    // width x height, rows from the bottom up.
    std::span<const engine::Color> pixels() const;
    // The picture as opaque 8-bit RGBA, rows from the top down (a window's order): only the
    // regions redrawn since the last call are converted again.
    const std::vector<uint8_t>& topDownRgba();
    // The picture as it stands written as a PNG file, the pixels UIRasterizer::capture() writes
    // of the same frame (without alpha unless a pixel is see-through); false, with the reason
    // logged, when there is no picture or the file cannot be written.
    bool writePng(const std::filesystem::path& file);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace gui
