// Textures of the rendering stand-in: a size, a format, sampling settings and a pixel store that
// stands for the graphics copy, readable on the processor when the texture is marked so. 2D
// textures decode PNG and JPEG, encode PNG and pack several textures into one atlas.
#pragma once

#include "engine/math.h"
#include "engine/resources.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { ARGB32, RGBA32, BGRA32, RGB24, ARGB4444, RGB565 };
enum class RenderTextureFormat { ARGB32, ARGB4444, RGB565, ARGBHalf, Depth, Default };
enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

std::string_view toString(TextureFormat format);
std::string_view toString(RenderTextureFormat format);

// How many bits a pixel keeps of each channel; stored values are rounded to that precision.
enum class PixelPrecision { Rgba8, Rgb8, Rgba4, Rgb565, Float };

PixelPrecision precisionOf(TextureFormat format);
PixelPrecision precisionOf(RenderTextureFormat format);

// Channel bytes in one block from malloc, so that a decoder's own output block can be taken
// over without copying it. Copies copy the bytes.
class LevelBuffer {
public:
    LevelBuffer() = default;
    LevelBuffer(const LevelBuffer& other);
    LevelBuffer& operator=(const LevelBuffer& other);
    LevelBuffer(LevelBuffer&& other) noexcept;
    LevelBuffer& operator=(LevelBuffer&& other) noexcept;
    ~LevelBuffer();

    // Takes over `bytes` (from malloc) of `size` bytes.
    void adopt(uint8_t* bytes, size_t size);
    // `size` bytes, their values unspecified; throws std::bad_alloc when there is no memory.
    void allocate(size_t size);
    void clear();

    uint8_t* data() { return m_bytes; }
    const uint8_t* data() const { return m_bytes; }
    size_t size() const { return m_size; }
    uint8_t& operator[](size_t i) { return m_bytes[i]; }
    const uint8_t& operator[](size_t i) const { return m_bytes[i]; }

private:
    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
};

// Pixels row by row from the bottom row up. Until the first write every pixel has the fill
// colour and nothing is allocated, so large textures cost nothing until drawn into.
class PixelStore {
public:
    void reset(int width, int height, PixelPrecision precision, Color fill = Color::clear());
    void release();

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelPrecision precision() const { return m_precision; }

    // Coordinates must lie inside the store.
    Color get(int x, int y) const;
    void set(int x, int y, Color c);
    // Sets row y from `width()` pixels of 8-bit channel bytes (r, g, b, a), as `set` of each
    // byte over 255 would, without the round trip through floats for the 8-bit precisions.
    void setRowBytes8(int y, const uint8_t* rgba);
    // Takes over a block of width × height pixels of 8-bit channel bytes (r, g, b, a), rows
    // from the bottom up, allocated with malloc, for the 8-bit precisions (as setRowBytes8 of
    // every row would store them); any other precision sets the pixels one by one and frees it.
    void adoptBytes8(uint8_t* rgba);
    // Like adoptBytes8 of what `make` returns, but `make` runs only when a pixel is first read
    // or written (a picture's decoding, kept off the start for pictures nobody draws); until
    // then the store has its size and nothing allocated. A null block leaves the fill colour.
    // For the 8-bit precisions; any other runs `make` at once.
    using MakeBytes8 = std::function<uint8_t*()>;
    void deferBytes8(std::shared_ptr<const MakeBytes8> make);
    void fill(Color c);
    // The colour as this store would keep it.
    Color quantize(Color c) const;
    // The stored levels, four a pixel row by row from the bottom, when they are the 8-bit
    // channel bytes themselves (Rgba8 and Rgb8, once any pixel was set); else null.
    const uint8_t* bytes8() const;
    // Counts the writes that may have changed what the store reads (a size, a fill, a pixel, a
    // row, a block), so that a picture drawn from it can tell whether it is still up to date.
    uint64_t changeCount() const { return m_changes; }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * m_width + x; }
    void materialize();
    // Makes the deferred block, if any; a read may do it, so the members it sets are mutable.
    void makeDeferred() const;

    int m_width = 0, m_height = 0;
    PixelPrecision m_precision = PixelPrecision::Rgba8;
    Color m_fill = Color::clear();
    mutable bool m_uniform = true;
    mutable LevelBuffer m_levels;  // four channel levels a pixel for the integer precisions
    std::vector<Color> m_floats;
    mutable std::shared_ptr<const MakeBytes8> m_deferred;
    uint64_t m_changes = 0;
};

// Integer rectangle in pixels; x, y is the lower-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
    int width = 0, height = 0;
};

// Where packTextures puts each picture, and the size of the atlas it needs.
struct PackLayout {
    int width = 0, height = 0;
    std::vector<PixelRect> rects;  // in the order of the inputs
};

// Shelf packing: pictures are taken tallest first (then widest, then in input order) and laid
// left to right on shelves from the bottom up; a picture that does not fit in the row opens a
// new shelf above the tallest of the row. `padding` pixels separate neighbours (not the atlas
// edges). The atlas is as large as the placed pictures reach. None when a picture is larger than
// `maxSize` or the shelves grow above it.
std::optional<PackLayout> packShelves(std::span<const PixelSize> sizes, int padding, int maxSize);

class Texture : public Asset {
public:
    int width() const { return m_store.width(); }
    int height() const { return m_store.height(); }
    Vec2 texelSize() const;

    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }
    FilterMode filterMode() const { return m_filterMode; }
    void setFilterMode(FilterMode mode) { m_filterMode = mode; }
    int anisoLevel() const { return m_anisoLevel; }
    void setAnisoLevel(int level) { m_anisoLevel = level; }

    // The pixels as drawing sees them, readable or not: coordinates outside the texture follow
    // the wrap mode. A texture without storage reads transparent black.
    Color storedPixel(int x, int y) const;
    // Bilinear sample at (u, v), pixel k's centre lying at (k + 0.5) / size, honouring the wrap
    // mode at the edges.
    Color sampleBilinear(float u, float v) const;
    // Whether the pixels exist (a render texture can lose them).
    virtual bool hasStorage() const { return true; }

    // Direct access to the store, for the drawing code of the stand-in.
    PixelStore& store() { return m_store; }
    const PixelStore& store() const { return m_store; }

protected:
    Texture() = default;
    void onDestroy() override { m_store.release(); }

    PixelStore m_store;

private:
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    FilterMode m_filterMode = FilterMode::Bilinear;
    int m_anisoLevel = 1;
};

class Texture2D : public Texture {
public:
    // A new texture is transparent black and readable.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipmaps = true);

    TextureFormat format() const { return m_format; }
    bool hasMipmaps() const { return m_mipmaps; }
    int mipmapCount() const;
    bool isReadable() const { return m_readable; }

    // Processor access; a texture that is not readable logs an error and answers nothing.
    // Coordinates outside the texture follow the wrap mode.
    Color getPixel(int x, int y) const;
    Color getPixelBilinear(float u, float v) const;
    std::vector<Color> getPixels() const;
    // A block inside the texture; empty (and an error line) when it reaches outside.
    std::vector<Color> getPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Outside the texture: ignored.
    void setPixel(int x, int y, Color c);
    // Exactly width × height colours, else an error line and nothing changes.
    void setPixels(std::span<const Color> colors);
    void setPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);

    // Uploads the pixels; makeNoLongerReadable drops processor access for good.
    void apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return m_applyCount; }

    // New size (and format), contents transparent black. False for a non-positive size.
    bool resize(int width, int height);
    bool resize(int width, int height, TextureFormat format, bool mipmaps);

    // Decodes PNG or JPEG bytes into the texture, which takes the image's size (PNG: ARGB32,
    // JPEG: RGB24). Anything else logs a diagnostic, answers false and leaves it unchanged.
    bool loadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);
    // As loadImage, for pictures the program ships with: the header is read and checked now,
    // the pixels are decoded when first read or drawn. A picture whose body then proves corrupt
    // logs the decoder's diagnostic at that point and reads transparent.
    bool loadImageDeferred(std::span<const uint8_t> bytes, bool markNonReadable = false);
    // PNG bytes of the pixels; empty (and an error line) when the texture is not readable.
    std::vector<uint8_t> encodeToPNG() const;
    // JPEG bytes (quality 1..100, no alpha); empty when the texture is not readable.
    std::vector<uint8_t> encodeToJPG(int quality = 75) const;
    // Writes encodeToPNG() to the file, replacing it; false and an error line on failure.
    bool writePng(const std::filesystem::path& path) const;

    // Packs the textures into this one (see packShelves): the texture takes the atlas's size and
    // the pictures' pixels; answers each picture's rectangle in normalised coordinates. Empty,
    // with a warning and the texture unchanged, when they do not fit in maximumAtlasSize.
    std::vector<Rect> packTextures(std::span<const std::shared_ptr<Texture2D>> textures,
                                   int padding, int maximumAtlasSize = 2048,
                                   bool makeNoLongerReadable = false);

    // Copies a rectangle of the active render texture to (destX, destY). Needs a readable
    // texture and an active render texture with storage; the part outside either is skipped.
    void readPixels(Rect source, int destX, int destY, bool recalculateMipmaps = true);

private:
    bool checkReadable(const char* what) const;

    TextureFormat m_format;
    bool m_mipmaps;
    bool m_readable = true;
    int m_applyCount = 0;
};

// The PNG of 8-bit RGBA levels kept rows from the bottom up (an RGBA32 texture's store), the
// bytes encodeToPNG writes of them; empty if encoding fails. The rows are read top down, piece by
// piece on several threads. With `rowsReady`, a piece calls it (from its own thread, so several
// may call at once) with the rows it is about to read, [first, end) counted from the top, and
// reads them once it returns true, so that a picture still being drawn is encoded as its rows
// are done; false means they never will be, and the encoding fails. Its pieces are then cut for
// a picture drawn from the top down, so the bytes differ from encodeToPNG's (the picture is the
// same). `withoutAlpha` writes an RGB PNG, each pixel's fourth level left out: for a picture
// the caller knows is opaque.
std::vector<uint8_t> encodeBottomUpRgbaToPng(const uint8_t* levels, int width, int height,
                                             const std::function<bool(int, int)>& rowsReady = {},
                                             bool withoutAlpha = false);
// Runs work(i) for every i in [0, count), on several threads at once, and returns once all are
// done.
using PieceRunner = std::function<void(size_t count, const std::function<void(size_t)>& work)>;

// The PNG of 8-bit RGBA levels kept rows from the top down (a window's picture), its pieces cut
// as encodeToPNG cuts them; `withoutAlpha` as above. The pieces run on threads of their own, or
// through `runPieces` (threads the caller keeps). Empty if encoding fails.
std::vector<uint8_t> encodeTopDownRgbaToPng(const uint8_t* rows, int width, int height, bool withoutAlpha = false,
                                            const PieceRunner& runPieces = {});

}  // namespace engine
