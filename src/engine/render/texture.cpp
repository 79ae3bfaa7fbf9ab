#include "engine/render/texture.h"

#include "engine/filesystem.h"

#include "engine/log.h"
#include "engine/render/render_texture.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>
#include <new>
#include <utility>

// The image codecs are compiled here and nowhere else; static so that no other library's copy
// can clash with ours.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {
// One piece of a deflate stream at zlib's fastest level, without the zlib header and trailer,
// its data given a part at a time (the stream is the same however the data is cut): the last
// piece ends the stream, any other ends on a byte with an empty stored block, so that the pieces
// join as they stand. The output has room for the most the piece's length can deflate to
// (deflateBound) and a flush's bytes, taken from the system as it is written.
class DeflatePiece {
public:
    explicit DeflatePiece(size_t length) {
        m_begun = deflateInit2(&m_z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!m_begun) return;
        m_room = deflateBound(&m_z, static_cast<uLong>(length)) + 16;
        // Not set: only what deflate writes is ever read.
        m_out.reset(new unsigned char[m_room]);
    }
    ~DeflatePiece() {
        if (m_begun) deflateEnd(&m_z);
    }
    DeflatePiece(const DeflatePiece&) = delete;
    DeflatePiece& operator=(const DeflatePiece&) = delete;

    // Deflates the data; with Z_SYNC_FLUSH or Z_FINISH the piece ends after it. False if zlib
    // fails or the room runs out (which the bound rules out).
    bool add(const unsigned char* data, size_t length, int flush) {
        if (!m_begun) return false;
        m_z.next_in = const_cast<unsigned char*>(data);
        m_z.avail_in = static_cast<uInt>(length);
        m_z.next_out = m_out.get() + m_written;
        m_z.avail_out = static_cast<uInt>(m_room - m_written);
        const int status = deflate(&m_z, flush);
        m_written = m_room - m_z.avail_out;
        if (flush == Z_FINISH) return status == Z_STREAM_END;
        return status == Z_OK && m_z.avail_in == 0 && m_z.avail_out > 0;
    }
    const unsigned char* data() const { return m_out.get(); }
    size_t size() const { return m_written; }

private:
    z_stream m_z{};
    bool m_begun = false;
    std::unique_ptr<unsigned char[]> m_out;
    size_t m_room = 0, m_written = 0;
};

// Appends v, most significant byte first.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xff));
}

// Appends a PNG chunk: its length, its type and data, and their CRC-32.
void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
    put32(out, static_cast<uint32_t>(length));
    const size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    if (length > 0) out.insert(out.end(), data, data + length);
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + from, static_cast<uInt>(out.size() - from))));
}

// A PNG of 8-bit RGB (comp 3) or RGBA (comp 4) rows, read top down from `top`, `stride` bytes
// apart (negative for rows kept bottom up). Screenshots are written often and read rarely: every
// row takes the "up" filter (the first, with no row above, its bytes as they are) instead of
// the best of five, and the image data is deflated at zlib's fastest level. A large picture is
// filtered and deflated in pieces on several threads (each piece without the ones before as its
// dictionary, a little larger, the same bytes once inflated). Empty if zlib fails.
//
// With `rowsReady`, each piece calls it before it reads rows of the picture, with the rows it is
// about to read ([first, end), counted from the top, the row above its own first included): the
// picture may still be being drawn, and the call returns once those rows are written, or false
// when they never will be (the piece fails, and so does the whole). The picture is then drawn
// from the top down and its last rows all come at once, so the pieces shrink towards the bottom
// (the n-th of k ends where 1 - ((k - n) / k)^2 of the data does), and those rows are deflated on
// several threads instead of all by the last piece.
//
// `fromComp` is the bytes a pixel takes in the rows read (comp where 0): RGBA rows written as RGB
// drop their fourth byte. With `runPieces`, the pieces run through it, on threads the caller
// keeps, instead of on threads made for them.
std::vector<uint8_t> encodePngRows(const uint8_t* top, std::ptrdiff_t stride, int width, int height, int comp,
                                   const std::function<bool(int, int)>& rowsReady = {}, int fromComp = 0,
                                   const engine::PieceRunner& runPieces = {}) {
    constexpr size_t kBytesPerPiece = 256 * 1024;
    constexpr uint8_t kUpFilter = 2;
    const size_t line = static_cast<size_t>(width) * comp, rowBytes = line + 1;
    const size_t step = fromComp > 0 ? static_cast<size_t>(fromComp) : static_cast<size_t>(comp);
    const size_t total = rowBytes * static_cast<size_t>(height);
    const size_t most = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const size_t pieces = std::clamp<size_t>(total / kBytesPerPiece, 1, most);
    // Where the i-th piece's bytes begin (the total for i == pieces).
    const bool tapered = static_cast<bool>(rowsReady);
    const auto startOf = [&](size_t i) {
        if (!tapered) return total * i / pieces;
        const size_t left = pieces - i;
        return total - total * left * left / (pieces * pieces);
    };
    // A few filtered rows at a time, so that they stay in the processor's cache.
    constexpr size_t kRowsAtOnce = 16;
    std::vector<std::unique_ptr<DeflatePiece>> parts(pieces);
    std::vector<char> whole(pieces, 0);
    std::vector<uLong> sums(pieces);
    const auto run = [&](size_t i) {
        // The filtered rows this piece's bytes lie in, a few at a time, and the piece's bytes in them.
        const size_t from = startOf(i), to = startOf(i + 1);
        const size_t firstRow = from / rowBytes, endRow = (to + rowBytes - 1) / rowBytes;
        parts[i] = std::make_unique<DeflatePiece>(to - from);
        std::vector<unsigned char> filtered(std::min(kRowsAtOnce, endRow - firstRow) * rowBytes);
        uLong sum = adler32(0, nullptr, 0);
        bool ok = true;
        for (size_t first = firstRow; ok && first < endRow; first += kRowsAtOnce) {
            const size_t end = std::min(endRow, first + kRowsAtOnce);
            if (rowsReady && !rowsReady(static_cast<int>(first > 0 ? first - 1 : 0), static_cast<int>(end))) {
                ok = false;
                break;
            }
            for (size_t row = first; row < end; ++row) {
                unsigned char* to8 = filtered.data() + (row - first) * rowBytes;
                const uint8_t* z = top + static_cast<std::ptrdiff_t>(row) * stride;
                to8[0] = kUpFilter;
                if (step != static_cast<size_t>(comp)) {
                    // Each pixel's first comp bytes, less those of the pixel above (none above the top row).
                    const uint8_t* above = row == 0 ? nullptr : z - stride;
                    for (size_t x = 0, k = 0; k < line; ++x) {
                        for (int c = 0; c < comp; ++c, ++k) {
                            const size_t at = x * step + static_cast<size_t>(c);
                            to8[1 + k] = static_cast<unsigned char>(above ? z[at] - above[at] : z[at]);
                        }
                    }
                    continue;
                }
                if (row == 0) {
                    std::memcpy(to8 + 1, z, line);
                    continue;
                }
                const uint8_t* above = z - stride;
                for (size_t k = 0; k < line; ++k) to8[1 + k] = static_cast<unsigned char>(z[k] - above[k]);
            }
            const size_t a = std::max(from, first * rowBytes), b = std::min(to, end * rowBytes);
            const unsigned char* bytes = filtered.data() + (a - first * rowBytes);
            sum = adler32(sum, bytes, static_cast<uInt>(b - a));
            const int flush = end < endRow ? Z_NO_FLUSH : i + 1 == pieces ? Z_FINISH : Z_SYNC_FLUSH;
            ok = parts[i]->add(bytes, b - a, flush);
        }
        whole[i] = ok ? 1 : 0;
        sums[i] = sum;
    };
    if (runPieces) {
        runPieces(pieces, run);
    } else {
        // The last piece on this thread, once the helpers for the others are made: the first
        // piece's rows are drawn first, and its helper, made first, takes them at once (run here
        // after the others were made, it began 0.5 ms late and ended last).
        std::vector<std::thread> helpers;
        for (size_t i = 0; i + 1 < pieces; ++i) helpers.emplace_back(run, i);
        run(pieces - 1);
        for (std::thread& helper : helpers) helper.join();
    }
    // The zlib stream: its header (deflate, a 32 KB window, the fastest level), the pieces, and
    // the Adler-32 of all the data.
    std::vector<uint8_t> stream{0x78, 0x01};
    uLong sum = sums[0];
    for (size_t i = 0; i < pieces; ++i) {
        if (!whole[i]) return {};
        stream.insert(stream.end(), parts[i]->data(), parts[i]->data() + parts[i]->size());
        if (i > 0) {
            const size_t from = startOf(i), to = startOf(i + 1);
            sum = adler32_combine(sum, sums[i], static_cast<z_off_t>(to - from));
        }
    }
    put32(stream, static_cast<uint32_t>(sum));

    static constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    out.reserve(8 + 25 + 12 + stream.size() + 12);
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    // 8 bits a channel, truecolour (with alpha for 4), deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(comp == 4 ? 6 : 2), 0, 0, 0});
    putChunk(out, "IHDR", header.data(), header.size());
    putChunk(out, "IDAT", stream.data(), stream.size());
    putChunk(out, "IEND", nullptr, 0);
    return out;
}
}  // namespace

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

namespace {

constexpr int kMaxImageSide = 16384;

struct ChannelMax {
    int r, g, b, a;  // 0 for a channel that is not stored (reads as 1)
};

ChannelMax channelMax(PixelPrecision p) {
    switch (p) {
        case PixelPrecision::Rgba8:
            return {255, 255, 255, 255};
        case PixelPrecision::Rgb8:
            return {255, 255, 255, 0};
        case PixelPrecision::Rgba4:
            return {15, 15, 15, 15};
        case PixelPrecision::Rgb565:
            return {31, 63, 31, 0};
        case PixelPrecision::Float:
            break;
    }
    return {0, 0, 0, 0};
}

// Stored channels are 0..1; NaN is stored as 0.
float unit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

uint8_t toLevel(float v, int max) {
    if (max == 0) return 0;
    return static_cast<uint8_t>(std::lround(unit(v) * max));
}

float fromLevel(uint8_t level, int max) {
    return max == 0 ? 1.0f : static_cast<float>(level) / static_cast<float>(max);
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(unit(v) * 255));
}

int wrapCoordinate(int c, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(c, 0, size - 1);
    int m = c % size;
    return m < 0 ? m + size : m;
}

bool isPng(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

// Whether the PNG's first image data chunk is empty. The system's decoder copies such a chunk
// into a buffer it has not made yet (a null pointer), so the picture is refused before it.
bool firstImageDataEmpty(std::span<const uint8_t> b) {
    std::size_t at = 8;
    while (at + 8 <= b.size()) {
        const uint32_t length = (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) |
                                (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
        if (std::memcmp(b.data() + at + 4, "IDAT", 4) == 0) return length == 0;
        if (length > b.size() - at - 8) return false;  // truncated: the decoder reports it
        at += std::size_t{8} + length + 4;
    }
    return false;
}

bool isJpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::string_view toString(TextureFormat format) {
    switch (format) {
        case TextureFormat::ARGB32:
            return "ARGB32";
        case TextureFormat::RGBA32:
            return "RGBA32";
        case TextureFormat::BGRA32:
            return "BGRA32";
        case TextureFormat::RGB24:
            return "RGB24";
        case TextureFormat::ARGB4444:
            return "ARGB4444";
        case TextureFormat::RGB565:
            return "RGB565";
    }
    return "?";
}

std::string_view toString(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32:
            return "ARGB32";
        case RenderTextureFormat::ARGB4444:
            return "ARGB4444";
        case RenderTextureFormat::RGB565:
            return "RGB565";
        case RenderTextureFormat::ARGBHalf:
            return "ARGBHalf";
        case RenderTextureFormat::Depth:
            return "Depth";
        case RenderTextureFormat::Default:
            return "Default";
    }
    return "?";
}

PixelPrecision precisionOf(TextureFormat format) {
    switch (format) {
        case TextureFormat::ARGB32:
        case TextureFormat::RGBA32:
        case TextureFormat::BGRA32:
            return PixelPrecision::Rgba8;
        case TextureFormat::RGB24:
            return PixelPrecision::Rgb8;
        case TextureFormat::ARGB4444:
            return PixelPrecision::Rgba4;
        case TextureFormat::RGB565:
            return PixelPrecision::Rgb565;
    }
    return PixelPrecision::Rgba8;
}

PixelPrecision precisionOf(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB4444:
            return PixelPrecision::Rgba4;
        case RenderTextureFormat::RGB565:
            return PixelPrecision::Rgb565;
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::Depth:
            return PixelPrecision::Float;
        case RenderTextureFormat::ARGB32:
        case RenderTextureFormat::Default:
            return PixelPrecision::Rgba8;
    }
    return PixelPrecision::Rgba8;
}

// --- LevelBuffer ---

LevelBuffer::LevelBuffer(const LevelBuffer& other) {
    if (other.m_size == 0) return;
    allocate(other.m_size);
    std::memcpy(m_bytes, other.m_bytes, m_size);
}

LevelBuffer& LevelBuffer::operator=(const LevelBuffer& other) {
    if (this != &other) *this = LevelBuffer(other);
    return *this;
}

LevelBuffer::LevelBuffer(LevelBuffer&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

LevelBuffer& LevelBuffer::operator=(LevelBuffer&& other) noexcept {
    if (this != &other) {
        clear();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

LevelBuffer::~LevelBuffer() { clear(); }

void LevelBuffer::adopt(uint8_t* bytes, size_t size) {
    clear();
    m_bytes = bytes;
    m_size = bytes != nullptr ? size : 0;
}

void LevelBuffer::allocate(size_t size) {
    clear();
    if (size == 0) return;
    m_bytes = static_cast<uint8_t*>(std::malloc(size));
    if (m_bytes == nullptr) throw std::bad_alloc();
    m_size = size;
}

void LevelBuffer::clear() {
    std::free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

// --- PixelStore ---

void PixelStore::reset(int width, int height, PixelPrecision precision, Color fill) {
    ++m_changes;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_precision = precision;
    m_fill = quantize(fill);
    m_uniform = true;
    m_levels.clear();
    m_floats = {};
    m_deferred.reset();
}

void PixelStore::release() {
    reset(0, 0, m_precision);
}

Color PixelStore::quantize(Color c) const {
    if (m_precision == PixelPrecision::Float) return c;
    ChannelMax m = channelMax(m_precision);
    return {fromLevel(toLevel(c.r, m.r), m.r), fromLevel(toLevel(c.g, m.g), m.g),
            fromLevel(toLevel(c.b, m.b), m.b), fromLevel(toLevel(c.a, m.a), m.a)};
}

void PixelStore::makeDeferred() const {
    if (!m_deferred) return;
    const std::shared_ptr<const MakeBytes8> make = std::move(m_deferred);
    m_deferred.reset();
    uint8_t* rgba = (*make)();
    if (!rgba) return;
    const size_t count = static_cast<size_t>(m_width) * m_height;
    if (m_precision == PixelPrecision::Rgb8) {
        for (size_t i = 3; i < count * 4; i += 4) rgba[i] = 0;  // alpha is not stored
    }
    m_levels.adopt(rgba, count * 4);
    m_uniform = count == 0;
}

void PixelStore::deferBytes8(std::shared_ptr<const MakeBytes8> make) {
    ++m_changes;
    if (m_precision != PixelPrecision::Rgba8 && m_precision != PixelPrecision::Rgb8) {
        uint8_t* rgba = make ? (*make)() : nullptr;
        if (rgba) adoptBytes8(rgba);
        return;
    }
    m_floats = {};
    m_levels.clear();
    m_uniform = true;
    m_deferred = std::move(make);
}

void PixelStore::materialize() {
    makeDeferred();
    if (!m_uniform) return;
    size_t count = static_cast<size_t>(m_width) * m_height;
    if (m_precision == PixelPrecision::Float) {
        m_floats.assign(count, m_fill);
    } else {
        ChannelMax m = channelMax(m_precision);
        const uint8_t px[4] = {toLevel(m_fill.r, m.r), toLevel(m_fill.g, m.g),
                               toLevel(m_fill.b, m.b), toLevel(m_fill.a, m.a)};
        m_levels.allocate(count * 4);
        for (size_t i = 0; i < count; ++i) std::memcpy(&m_levels[i * 4], px, 4);
    }
    m_uniform = false;
}

Color PixelStore::get(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height);
    if (m_uniform) {
        if (!m_deferred) return m_fill;
        makeDeferred();
        if (m_uniform) return m_fill;
    }
    size_t i = index(x, y);
    if (m_precision == PixelPrecision::Float) return m_floats[i];
    ChannelMax m = channelMax(m_precision);
    const uint8_t* p = &m_levels[i * 4];
    return {fromLevel(p[0], m.r), fromLevel(p[1], m.g), fromLevel(p[2], m.b), fromLevel(p[3], m.a)};
}

const uint8_t* PixelStore::bytes8() const {
    const bool eightBit = m_precision == PixelPrecision::Rgba8 || m_precision == PixelPrecision::Rgb8;
    if (eightBit && m_uniform) makeDeferred();
    return eightBit && !m_uniform ? m_levels.data() : nullptr;
}

void PixelStore::set(int x, int y, Color c) {
    ++m_changes;
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height);
    materialize();
    size_t i = index(x, y);
    if (m_precision == PixelPrecision::Float) {
        m_floats[i] = c;
        return;
    }
    ChannelMax m = channelMax(m_precision);
    uint8_t* p = &m_levels[i * 4];
    p[0] = toLevel(c.r, m.r);
    p[1] = toLevel(c.g, m.g);
    p[2] = toLevel(c.b, m.b);
    p[3] = toLevel(c.a, m.a);
}

void PixelStore::setRowBytes8(int y, const uint8_t* rgba) {
    assert(y >= 0 && y < m_height);
    if (m_precision != PixelPrecision::Rgba8 && m_precision != PixelPrecision::Rgb8) {
        for (int x = 0; x < m_width; ++x, rgba += 4)
            set(x, y, {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f});
        return;
    }
    materialize();
    ++m_changes;
    uint8_t* row = &m_levels[index(0, y) * 4];
    const size_t bytes = static_cast<size_t>(m_width) * 4;
    std::memcpy(row, rgba, bytes);
    if (m_precision == PixelPrecision::Rgb8) {
        for (size_t i = 3; i < bytes; i += 4) row[i] = 0;  // alpha is not stored
    }
}

void PixelStore::adoptBytes8(uint8_t* rgba) {
    ++m_changes;
    const size_t count = static_cast<size_t>(m_width) * m_height;
    if (m_precision != PixelPrecision::Rgba8 && m_precision != PixelPrecision::Rgb8) {
        for (int y = 0; y < m_height; ++y) setRowBytes8(y, rgba + static_cast<size_t>(y) * m_width * 4);
        std::free(rgba);
        return;
    }
    if (m_precision == PixelPrecision::Rgb8) {
        for (size_t i = 3; i < count * 4; i += 4) rgba[i] = 0;  // alpha is not stored
    }
    m_floats = {};
    m_deferred.reset();
    m_levels.adopt(rgba, count * 4);
    m_uniform = count == 0;
}

void PixelStore::fill(Color c) {
    ++m_changes;
    m_fill = quantize(c);
    m_uniform = true;
    m_levels.clear();
    m_floats = {};
    m_deferred.reset();
}

// --- packing ---

std::optional<PackLayout> packShelves(std::span<const PixelSize> sizes, int padding, int maxSize) {
    padding = std::max(0, padding);
    PackLayout layout;
    layout.rects.resize(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        if (sizes[a].width != sizes[b].width) return sizes[a].width > sizes[b].width;
        return a < b;
    });
    int x = 0, y = 0, shelfHeight = 0;
    for (size_t i : order) {
        const PixelSize& s = sizes[i];
        if (s.width <= 0 || s.height <= 0) continue;  // nothing to place
        if (s.width > maxSize || s.height > maxSize) return std::nullopt;
        if (x > 0 && x + s.width > maxSize) {
            y += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        layout.rects[i] = {x, y, s.width, s.height};
        layout.width = std::max(layout.width, x + s.width);
        layout.height = std::max(layout.height, y + s.height);
        if (layout.height > maxSize) return std::nullopt;
        x += s.width + padding;
        shelfHeight = std::max(shelfHeight, s.height);
    }
    return layout;
}

// --- Texture ---

Vec2 Texture::texelSize() const {
    return {width() > 0 ? 1.0f / width() : 0.0f, height() > 0 ? 1.0f / height() : 0.0f};
}

Color Texture::storedPixel(int x, int y) const {
    if (!hasStorage() || width() <= 0 || height() <= 0) return Color::clear();
    return m_store.get(wrapCoordinate(x, width(), m_wrapMode),
                       wrapCoordinate(y, height(), m_wrapMode));
}

Color Texture::sampleBilinear(float u, float v) const {
    if (!hasStorage() || width() <= 0 || height() <= 0) return Color::clear();
    // Far-off coordinates are pulled in so that they stay convertible to int.
    constexpr float kFar = 1 << 24;
    float fx = std::clamp(u * width() - 0.5f, -kFar, kFar);
    float fy = std::clamp(v * height() - 0.5f, -kFar, kFar);
    if (std::isnan(fx)) fx = 0;
    if (std::isnan(fy)) fy = 0;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    Color c00 = storedPixel(x0, y0), c10 = storedPixel(x0 + 1, y0);
    Color c01 = storedPixel(x0, y0 + 1), c11 = storedPixel(x0 + 1, y0 + 1);
    return Color::lerp(Color::lerp(c00, c10, tx), Color::lerp(c01, c11, tx), ty);
}

// --- Texture2D ---

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : m_format(format), m_mipmaps(mipmaps) {
    if (width <= 0 || height <= 0)
        Log::errorf("Texture2D: size {}x{} is out of range; made 1x1", width, height);
    m_store.reset(std::max(1, width), std::max(1, height), precisionOf(format));
}

int Texture2D::mipmapCount() const {
    if (!m_mipmaps) return 1;
    int side = std::max(width(), height());
    int count = 1;
    while (side > 1) {
        side /= 2;
        ++count;
    }
    return count;
}

bool Texture2D::checkReadable(const char* what) const {
    if (m_readable) return true;
    Log::errorf("Texture '{}' is not readable: {} needs processor access to its pixels", name(),
                what);
    return false;
}

Color Texture2D::getPixel(int x, int y) const {
    if (!checkReadable("getPixel")) return Color::clear();
    return storedPixel(x, y);
}

Color Texture2D::getPixelBilinear(float u, float v) const {
    if (!checkReadable("getPixelBilinear")) return Color::clear();
    return sampleBilinear(u, v);
}

std::vector<Color> Texture2D::getPixels() const {
    return getPixels(0, 0, width(), height());
}

std::vector<Color> Texture2D::getPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (!checkReadable("getPixels")) return {};
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width() ||
        y + blockHeight > height()) {
        Log::errorf("Texture '{}' ({}x{}): getPixels block ({}, {}, {}, {}) reaches outside",
                    name(), width(), height(), x, y, blockWidth, blockHeight);
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(blockWidth) * blockHeight);
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i) out.push_back(m_store.get(x + i, y + j));
    return out;
}

void Texture2D::setPixel(int x, int y, Color c) {
    if (!checkReadable("setPixel")) return;
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    m_store.set(x, y, c);
}

void Texture2D::setPixels(std::span<const Color> colors) {
    setPixels(0, 0, width(), height(), colors);
}

void Texture2D::setPixels(int x, int y, int blockWidth, int blockHeight,
                          std::span<const Color> colors) {
    if (!checkReadable("setPixels")) return;
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width() ||
        y + blockHeight > height()) {
        Log::errorf("Texture '{}' ({}x{}): setPixels block ({}, {}, {}, {}) reaches outside",
                    name(), width(), height(), x, y, blockWidth, blockHeight);
        return;
    }
    size_t needed = static_cast<size_t>(blockWidth) * blockHeight;
    if (colors.size() != needed) {
        Log::errorf("Texture '{}': setPixels got {} colours for a block of {}", name(),
                    colors.size(), needed);
        return;
    }
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i)
            m_store.set(x + i, y + j, colors[static_cast<size_t>(j) * blockWidth + i]);
}

void Texture2D::apply(bool updateMipmaps, bool makeNoLongerReadable) {
    ++m_applyCount;
    if (makeNoLongerReadable) m_readable = false;
}

bool Texture2D::resize(int width, int height) {
    return resize(width, height, m_format, m_mipmaps);
}

bool Texture2D::resize(int width, int height, TextureFormat format, bool mipmaps) {
    if (width <= 0 || height <= 0) {
        Log::errorf("Texture '{}': cannot resize to {}x{}", name(), width, height);
        return false;
    }
    m_format = format;
    m_mipmaps = mipmaps;
    m_store.reset(width, height, precisionOf(format));
    return true;
}

namespace {

// The picture's size when its bytes are a PNG or JPEG image the decoder can take, read from the
// header alone; else none, after a diagnostic under the texture's name.
std::optional<PixelSize> checkedImageSize(std::span<const uint8_t> bytes, bool png,
                                          const std::string& name) {
    if (!png && !isJpeg(bytes)) {
        Log::warningf("Texture '{}': {} bytes are not a PNG or JPEG image", name, bytes.size());
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        Log::warningf("Texture '{}': image of {} bytes is too large", name, bytes.size());
        return std::nullopt;
    }
    if (png && firstImageDataEmpty(bytes)) {
        Log::warningf("Texture '{}': the PNG's first image data chunk is empty", name);
        return std::nullopt;
    }
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp)) {
        Log::warningf("Texture '{}': cannot read the image header: {}", name,
                      stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        Log::warningf("Texture '{}': image size {}x{} is out of range", name, w, h);
        return std::nullopt;
    }
    return PixelSize{w, h};
}

// The pixels of a checked image as 8-bit RGBA from malloc, rows from the bottom up (image rows
// run top-down: the decoder turns them over in place), or null after a diagnostic.
// The decoded size must be the header's, `size`.
uint8_t* decodeImage(std::span<const uint8_t> bytes, const std::string& name, PixelSize size) {
    int w = 0, h = 0, comp = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    stbi_set_flip_vertically_on_load_thread(0);
    if (!data) {
        Log::warningf("Texture '{}': cannot decode the image: {}", name, stbi_failure_reason());
        return nullptr;
    }
    if (w != size.width || h != size.height) {
        Log::warningf("Texture '{}': the image decodes to {}x{}, its header says {}x{}", name, w,
                      h, size.width, size.height);
        stbi_image_free(data);
        return nullptr;
    }
    return data;
}

}  // namespace

bool Texture2D::loadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
    const bool png = isPng(bytes);
    const std::optional<PixelSize> size = checkedImageSize(bytes, png, name());
    if (!size) return false;
    unsigned char* data = decodeImage(bytes, name(), *size);
    if (!data) return false;
    m_format = png ? TextureFormat::ARGB32 : TextureFormat::RGB24;
    m_store.reset(size->width, size->height, precisionOf(m_format));
    // The store takes the decoder's block as it is.
    m_store.adoptBytes8(data);
    m_readable = !markNonReadable;
    return true;
}

bool Texture2D::loadImageDeferred(std::span<const uint8_t> bytes, bool markNonReadable) {
    const bool png = isPng(bytes);
    const std::optional<PixelSize> size = checkedImageSize(bytes, png, name());
    if (!size) return false;
    m_format = png ? TextureFormat::ARGB32 : TextureFormat::RGB24;
    m_store.reset(size->width, size->height, precisionOf(m_format));
    auto encoded = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    m_store.deferBytes8(std::make_shared<const PixelStore::MakeBytes8>(
        [encoded, name = name(), size = *size]() -> uint8_t* {
            return decodeImage(*encoded, name, size);
        }));
    m_readable = !markNonReadable;
    return true;
}

std::vector<uint8_t> Texture2D::encodeToPNG() const {
    if (!checkReadable("encodeToPNG")) return {};
    const int w = width(), h = height();
    const PixelPrecision p = m_store.precision();
    const int comp = (p == PixelPrecision::Rgb8 || p == PixelPrecision::Rgb565) ? 3 : 4;
    const uint8_t* levels = m_store.bytes8();
    // The writer reads its rows top down from `top`, `stride` bytes apart.
    const uint8_t* top = nullptr;
    int stride = w * comp;
    std::vector<uint8_t> raw;
    if (levels && comp == 4) {
        // 8-bit levels are the bytes the colour conversion below would give back: the writer
        // reads the store's rows in place, from the last (the picture's top) backwards.
        top = levels + static_cast<size_t>(h - 1) * w * 4;
        stride = -w * 4;
    } else if (levels) {
        raw.resize(static_cast<size_t>(w) * h * comp);
        for (int row = 0; row < h; ++row) {
            const uint8_t* from = levels + static_cast<size_t>(h - 1 - row) * w * 4;
            uint8_t* to = raw.data() + static_cast<size_t>(row) * w * comp;
            for (int x = 0; x < w; ++x, from += 4, to += 3) std::memcpy(to, from, 3);
        }
    } else {
        raw.resize(static_cast<size_t>(w) * h * comp);
        size_t k = 0;
        for (int row = 0; row < h; ++row) {
            const int y = h - 1 - row;
            for (int x = 0; x < w; ++x) {
                Color c = m_store.get(x, y);
                raw[k++] = toByte(c.r);
                raw[k++] = toByte(c.g);
                raw[k++] = toByte(c.b);
                if (comp == 4) raw[k++] = toByte(c.a);
            }
        }
    }
    if (!top) top = raw.data();
    std::vector<uint8_t> out = encodePngRows(top, stride, w, h, comp);
    if (out.empty()) {
        Log::errorf("Texture '{}': PNG encoding failed", name());
        return {};
    }
    return out;
}

std::vector<uint8_t> Texture2D::encodeToJPG(int quality) const {
    if (!checkReadable("encodeToJPG")) return {};
    const int w = width(), h = height();
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 3);
    size_t k = 0;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            Color c = m_store.get(x, h - 1 - row);
            raw[k++] = toByte(c.r);
            raw[k++] = toByte(c.g);
            raw[k++] = toByte(c.b);
        }
    }
    std::vector<uint8_t> out;
    if (!stbi_write_jpg_to_func(appendBytes, &out, w, h, 3, raw.data(),
                                std::clamp(quality, 1, 100))) {
        Log::errorf("Texture '{}': JPEG encoding failed", name());
        return {};
    }
    return out;
}

std::vector<uint8_t> encodeBottomUpRgbaToPng(const uint8_t* levels, int width, int height,
                                             const std::function<bool(int, int)>& rowsReady, bool withoutAlpha) {
    if (!levels || width <= 0 || height <= 0) return {};
    const uint8_t* top = levels + static_cast<size_t>(height - 1) * static_cast<size_t>(width) * 4;
    return encodePngRows(top, -static_cast<std::ptrdiff_t>(width) * 4, width, height, withoutAlpha ? 3 : 4, rowsReady,
                         4);
}

std::vector<uint8_t> encodeTopDownRgbaToPng(const uint8_t* rows, int width, int height, bool withoutAlpha,
                                            const PieceRunner& runPieces) {
    if (!rows || width <= 0 || height <= 0) return {};
    return encodePngRows(rows, static_cast<std::ptrdiff_t>(width) * 4, width, height, withoutAlpha ? 3 : 4, {}, 4,
                         runPieces);
}

bool Texture2D::writePng(const std::filesystem::path& path) const {
    std::vector<uint8_t> bytes = encodeToPNG();
    if (bytes.empty()) return false;
    // Atomic like every file the client writes: a reader never sees half a picture.
    return FileSystem::writeBytes(path, bytes);
}

std::vector<Rect> Texture2D::packTextures(std::span<const std::shared_ptr<Texture2D>> textures,
                                          int padding, int maximumAtlasSize,
                                          bool makeNoLongerReadable) {
    std::vector<PixelSize> sizes;
    sizes.reserve(textures.size());
    for (const auto& t : textures)
        sizes.push_back(t ? PixelSize{t->width(), t->height()} : PixelSize{});
    std::optional<PackLayout> layout = packShelves(sizes, padding, maximumAtlasSize);
    if (!layout) {
        Log::warningf("Texture '{}': {} textures with padding {} do not fit in {}x{}", name(),
                      textures.size(), padding, maximumAtlasSize, maximumAtlasSize);
        return {};
    }
    std::vector<Rect> uvs(textures.size());
    if (layout->width <= 0 || layout->height <= 0) return uvs;

    // The atlas may be among its own sources: read them from a copy of the old pixels.
    Texture2D* self = this;
    const bool packsItself = std::any_of(textures.begin(), textures.end(),
                                         [self](const auto& t) { return t.get() == self; });
    PixelStore before = packsItself ? m_store : PixelStore{};

    m_store.reset(layout->width, layout->height, precisionOf(m_format));
    const float W = static_cast<float>(layout->width), H = static_cast<float>(layout->height);
    for (size_t i = 0; i < textures.size(); ++i) {
        const Texture2D* src = textures[i].get();
        const PixelRect& r = layout->rects[i];
        if (!src || r.width <= 0) continue;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                Color c = src == this ? before.get(x, y) : src->storedPixel(x, y);
                m_store.set(r.x + x, r.y + y, c);
            }
        }
        uvs[i] = {r.x / W, r.y / H, r.width / W, r.height / H};
    }
    if (makeNoLongerReadable) m_readable = false;
    return uvs;
}

void Texture2D::readPixels(Rect source, int destX, int destY, bool recalculateMipmaps) {
    if (!checkReadable("readPixels")) return;
    RenderTexture* rt = RenderTexture::active();
    if (!rt) {
        Log::errorf("Texture '{}': readPixels without an active render texture", name());
        return;
    }
    if (!rt->isCreated()) {
        Log::errorf("Texture '{}': readPixels from render texture '{}' without storage", name(),
                    rt->name());
        return;
    }
    const int sx = static_cast<int>(std::lround(source.x));
    const int sy = static_cast<int>(std::lround(source.y));
    const int sw = static_cast<int>(std::lround(source.width));
    const int sh = static_cast<int>(std::lround(source.height));
    bool clipped = false;
    for (int j = 0; j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            const int fx = sx + i, fy = sy + j, tx = destX + i, ty = destY + j;
            if (fx < 0 || fy < 0 || fx >= rt->width() || fy >= rt->height() || tx < 0 || ty < 0 ||
                tx >= width() || ty >= height()) {
                clipped = true;
                continue;
            }
            m_store.set(tx, ty, rt->store().get(fx, fy));
        }
    }
    if (clipped) {
        Log::warningf("Texture '{}': readPixels of ({}, {}, {}, {}) at ({}, {}) reads outside",
                      name(), sx, sy, sw, sh, destX, destY);
    }
}

}  // namespace engine
