#include "gui/rasterizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/utf8.h"
#include "engine/world.h"
#include "gui/draw_call.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/ui_camera.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#if !defined(__clang__)  // a warning only GCC knows
#pragma GCC diagnostic ignored "-Wuseless-cast"
#endif
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gui {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// ---- the TrueType face ----

struct Face {
    std::filesystem::path file = UIRasterizer::kDefaultFontFile;
    bool tried = false;
    bool loaded = false;
    bool warned = false;
    int generation = 0;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

Face& face() {
    static Face f;
    return f;
}

// Reads the face's file once and takes its first face (a collection's too).
void readFace(Face& f) {
    f.tried = true;
    std::ifstream in(f.file, std::ios::binary);
    if (!in) return;
    // Read in one piece: a character at a time took most of a first screenshot's glyphs.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    f.bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (size <= 0 || !in.read(reinterpret_cast<char*>(f.bytes.data()), size)) f.bytes.clear();
    int offset = f.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.bytes.data(), 0);
    f.loaded = offset >= 0 && stbtt_InitFont(&f.info, f.bytes.data(), offset) != 0;
}

// The face, loaded on first use; null (and one warning per file) when it cannot be read.
const stbtt_fontinfo* loadedFace() {
    Face& f = face();
    if (!f.tried) {
        readFace(f);
        if (!f.loaded && !f.warned) {
            f.warned = true;
            engine::Log::warningf("Rasteriser: cannot read the font file '{}'; glyphs are drawn as boxes",
                                  f.file.string());
        }
    }
    return f.loaded ? &f.info : nullptr;
}

// The face for the characters the font file lacks (the ideographs a player types, which the
// default face has none of), loaded on first need; null when it cannot be read.
const stbtt_fontinfo* fallbackFace() {
    static Face f = [] {
        Face made;
        made.file = UIRasterizer::kFallbackFontFile;
        return made;
    }();
    if (!f.tried) readFace(f);
    return f.loaded ? &f.info : nullptr;
}

// The face that draws the character and its glyph there: the font file's own, else the
// fallback's when the font file lacks it (only while the font file itself reads, so that a
// missing file still draws every character as a box); glyph 0 when neither has one.
std::pair<const stbtt_fontinfo*, int> glyphFor(char32_t ch) {
    const stbtt_fontinfo* info = loadedFace();
    if (!info) return {nullptr, 0};
    if (int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(ch)); glyph != 0) return {info, glyph};
    if (const stbtt_fontinfo* other = fallbackFace())
        if (int glyph = stbtt_FindGlyphIndex(other, static_cast<int>(ch)); glyph != 0) return {other, glyph};
    return {info, 0};
}

bool isBlank(char32_t ch) {
    return ch == U' ' || ch == U'\t' || ch == 0x3000 || ch == 0xA0;
}

// Coverage of one glyph, cell.width x cell.height, rows from the cell's top.
std::vector<unsigned char> glyphCoverage(const DynamicFont::GlyphCell& cell) {
    std::vector<unsigned char> cov(static_cast<size_t>(cell.width) * cell.height, 0);
    if (isBlank(cell.ch) || cell.width <= 0 || cell.height <= 0) return cov;
    const auto [info, glyph] = glyphFor(cell.ch);
    if (glyph == 0) {
        // No outline: a solid box a pixel in from the cell's sides, from the baseline up.
        int top = static_cast<int>(std::lround(0.2 * cell.height));
        int bottom = static_cast<int>(std::lround(0.8 * cell.height));
        for (int y = top; y < bottom; ++y) {
            for (int x = 1; x + 1 < cell.width; ++x) cov[static_cast<size_t>(y) * cell.width + x] = 255;
        }
        return cov;
    }
    float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(cell.height));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, glyph, &advance, &lsb);
    float scaleX = scale;
    if (advance > 0) scaleX = std::min(scale, static_cast<float>(cell.width) / static_cast<float>(advance));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, glyph, scaleX, scale, &x0, &y0, &x1, &y1);
    int bw = x1 - x0, bh = y1 - y0;
    if (bw <= 0 || bh <= 0) return cov;
    std::vector<unsigned char> bitmap(static_cast<size_t>(bw) * bh, 0);
    stbtt_MakeGlyphBitmap(info, bitmap.data(), bw, bh, bw, scaleX, scale, glyph);
    // The pen sits so that the advance is centred in the cell; the baseline 0.2 of the cell
    // above its bottom, as the deterministic font lays glyphs out.
    int penX = static_cast<int>(std::lround((cell.width - advance * scaleX) * 0.5f));
    int baseline = static_cast<int>(std::lround(0.8 * cell.height));
    for (int j = 0; j < bh; ++j) {
        int y = baseline + y0 + j;
        if (y < 0 || y >= cell.height) continue;
        for (int i = 0; i < bw; ++i) {
            int x = penX + x0 + i;
            if (x < 0 || x >= cell.width) continue;
            cov[static_cast<size_t>(y) * cell.width + x] = bitmap[static_cast<size_t>(j) * bw + i];
        }
    }
    return cov;
}

// The coverage of each glyph painted, by character and cell size, for the face's generation: a
// font's texture is painted again whole when a glyph joins it, and each glyph's outline is
// rasterised only the first time.
const std::vector<unsigned char>& cachedCoverage(const DynamicFont::GlyphCell& cell) {
    // Enough for every glyph of several fonts' textures; beyond it the cache starts again.
    constexpr size_t kMostGlyphs = 8192;
    struct Cache {
        int generation = -1;
        std::map<std::tuple<char32_t, int, int>, std::vector<unsigned char>> coverage;
    };
    static Cache cache;
    if (cache.generation != face().generation || cache.coverage.size() >= kMostGlyphs) {
        cache.coverage.clear();
        cache.generation = face().generation;
    }
    const auto key = std::make_tuple(cell.ch, cell.width, cell.height);
    auto it = cache.coverage.find(key);
    if (it == cache.coverage.end()) it = cache.coverage.emplace(key, glyphCoverage(cell)).first;
    return it->second;
}

// What a font's texture was painted for.
struct Painted {
    int generation = -1;
    int rebuilds = -1;
    int glyphs = -1;
    int height = -1;
    const engine::Texture2D* texture = nullptr;
    // The store's change count once painted: a write by anyone else since repaints it whole.
    uint64_t changes = 0;
};

std::map<const DynamicFont*, Painted>& paintedFonts() {
    static std::map<const DynamicFont*, Painted> map;
    return map;
}

// ---- filling ----

struct Target {
    int width = 0, height = 0;
    // width x height, rows from the bottom up; the kept frame owns them, so that the bands of
    // one region, each a Target of its own cut, draw into the same picture.
    Color* pixels = nullptr;
    // The pixels drawing may write, [x0, x1) x [y0, y1): the whole target, or the region a
    // partial redraw repaints. A pixel's value never depends on the cut, only whether it is
    // written, so a region drawn alone matches the same pixels of a whole picture.
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    // The row `pixels` starts at: a band drawn in rows of its own holds only its rows.
    int originY = 0;

    Color* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y - originY) * width; }
};

// Lanes of floats or ints, for the fill's loop over several pixels of a row at once: four (the
// baseline processor's vectors) or eight (where it has 256-bit ones). Each lane takes the same
// operations in the same order as one pixel's scalar code does, so each gives the same value to
// the bit, whatever the width (no operation is fused or reordered: neither the build nor the
// wider code's target has fused multiply-add, and neither allows reassociation).
//
// The helpers below take and return eight-lane vectors in code compiled for the baseline
// processor, whose calling convention passes them otherwise than AVX code does; each is inlined
// into the code compiled for AVX2, so no call between the two ever passes one. The compiler's
// warning about that convention comes at the file's end, where its instances are emitted, so it
// is off for the rest of the file.
#pragma GCC diagnostic ignored "-Wpsabi"
template <int kLanes>
struct Lanes;
template <>
struct Lanes<4> {
    using F = float __attribute__((vector_size(16)));
    using I = int __attribute__((vector_size(16)));
    using U = unsigned __attribute__((vector_size(16)));
};
template <>
struct Lanes<8> {
    using F = float __attribute__((vector_size(32)));
    using I = int __attribute__((vector_size(32)));
    using U = unsigned __attribute__((vector_size(32)));
};

// Lane by lane, `a` where the mask is set and `b` where it is not.
template <typename F, typename I>
[[gnu::always_inline]] inline F pick(I mask, F a, F b) {
    return reinterpret_cast<F>((mask & reinterpret_cast<I>(a)) | (~mask & reinterpret_cast<I>(b)));
}
// std::clamp lane by lane: the bound a lane passes, else the lane itself (a NaN stays).
template <typename F>
[[gnu::always_inline]] inline F clampLanes(F v, F lo, F hi) {
    return pick(v < lo, lo, pick(hi < v, hi, v));
}
// std::floor lane by lane, for lanes within 2^24 of 0 (which convert to int and back exactly).
template <typename F>
[[gnu::always_inline]] inline F floorLanes(F v) {
    using I = decltype(v < v);
    const F whole = __builtin_convertvector(__builtin_convertvector(v, I), F);
    return pick(whole > v, whole - 1.0f, whole);
}

// A call's texture as Texture::storedPixel and Texture::sampleBilinear read it (white without
// one), the same values to the bit, but read straight from the store's 8-bit levels where it
// keeps them: the texture's checks, its wrap mode and its store are looked up once per call
// instead of four times a pixel, which was most of a frame's cost.
class Sampler {
public:
    explicit Sampler(const engine::Texture* texture) {
        if (!texture || !texture->hasStorage() || texture->width() <= 0 || texture->height() <= 0) return;
        m_texture = texture;
        m_width = texture->width();
        m_height = texture->height();
        m_point = texture->filterMode() == engine::FilterMode::Point;
        m_clamp = texture->wrapMode() == engine::TextureWrapMode::Clamp;
        const engine::PixelStore& store = texture->store();
        m_bytes = store.bytes8();
        // An Rgb8 store keeps no alpha; it reads opaque.
        m_opaque = store.precision() == engine::PixelPrecision::Rgb8;
    }

    [[gnu::always_inline, gnu::flatten]] Color at(Vec2 uv) const {
        if (!m_texture) return Color::white();
        if (m_point) {
            int x = static_cast<int>(std::floor(uv.x * static_cast<float>(m_width)));
            int y = static_cast<int>(std::floor(uv.y * static_cast<float>(m_height)));
            return texel(x, y);
        }
        // Far-off coordinates are pulled in so that they stay convertible to int.
        constexpr float kFar = 1 << 24;
        float fx = std::clamp(uv.x * static_cast<float>(m_width) - 0.5f, -kFar, kFar);
        float fy = std::clamp(uv.y * static_cast<float>(m_height) - 0.5f, -kFar, kFar);
        if (std::isnan(fx)) fx = 0;
        if (std::isnan(fy)) fy = 0;
        const float x0f = std::floor(fx), y0f = std::floor(fy);
        const float tx = fx - x0f, ty = fy - y0f;
        const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
        if (m_bytes && x0 >= 0 && y0 >= 0 && x0 + 1 < m_width && y0 + 1 < m_height) {
            // All four texels inside: no wrapping. Four equal texels are the mix itself
            // (x + (x - x) * t is x), which is most of a sprite's plain middle and a glyph's
            // empty cell.
            const uint8_t* p00 = m_bytes + (static_cast<size_t>(y0) * static_cast<size_t>(m_width) + static_cast<size_t>(x0)) * 4;
            const uint8_t* p01 = p00 + static_cast<size_t>(m_width) * 4;
            uint32_t w00, w10, w01, w11;
            std::memcpy(&w00, p00, 4);
            std::memcpy(&w10, p00 + 4, 4);
            std::memcpy(&w01, p01, 4);
            std::memcpy(&w11, p01 + 4, 4);
            if (w00 == w10 && w00 == w01 && w00 == w11) return color(p00);
            return Color::lerp(Color::lerp(color(p00), color(p00 + 4), tx),
                               Color::lerp(color(p01), color(p01 + 4), tx), ty);
        }
        const Color c00 = texel(x0, y0), c10 = texel(x0 + 1, y0);
        const Color c01 = texel(x0, y0 + 1), c11 = texel(x0 + 1, y0 + 1);
        return Color::lerp(Color::lerp(c00, c10, tx), Color::lerp(c01, c11, tx), ty);
    }

    // Whether atLanes may read the texture: it is sampled between texels from the store's levels.
    bool readsLevelsBetweenTexels() const { return m_texture && m_bytes && !m_point; }

    // at() for several points at once, into the lanes of each channel: where every lane's four
    // texels lie inside the texture, without wrapping, they are read and mixed lane by lane
    // (four equal texels mix to their own value, as at() returns them); otherwise each lane is
    // read by at() itself. Only where readsLevelsBetweenTexels().
    template <int kLanes>
    [[gnu::always_inline]] void atLanes(typename Lanes<kLanes>::F u, typename Lanes<kLanes>::F v,
                                        typename Lanes<kLanes>::F (&out)[4]) const {
        using F = typename Lanes<kLanes>::F;
        using I = typename Lanes<kLanes>::I;
        using U = typename Lanes<kLanes>::U;
        constexpr float kFar = 1 << 24;
        const F far = F{} + kFar;
        F fx = clampLanes(u * static_cast<float>(m_width) - 0.5f, -far, far);
        F fy = clampLanes(v * static_cast<float>(m_height) - 0.5f, -far, far);
        fx = pick(fx != fx, F{}, fx);
        fy = pick(fy != fy, F{}, fy);
        const F x0f = floorLanes(fx), y0f = floorLanes(fy);
        const F tx = fx - x0f, ty = fy - y0f;
        const I x0 = __builtin_convertvector(x0f, I), y0 = __builtin_convertvector(y0f, I);
        const I inside = (x0 >= 0) & (y0 >= 0) & (x0 + 1 < m_width) & (y0 + 1 < m_height);
        bool allInside = true;
        for (int lane = 0; lane < kLanes; ++lane) allInside = allInside && inside[lane] != 0;
        if (!allInside) {
            for (int lane = 0; lane < kLanes; ++lane) {
                const Color c = at({u[lane], v[lane]});
                out[0][lane] = c.r;
                out[1][lane] = c.g;
                out[2][lane] = c.b;
                out[3][lane] = c.a;
            }
            return;
        }
        // The four corners' texels of each lane, as 32-bit words of four levels.
        U w00, w10, w01, w11;
        const size_t rowBytes = static_cast<size_t>(m_width) * 4;
        for (int lane = 0; lane < kLanes; ++lane) {
            const uint8_t* p00 = m_bytes + static_cast<size_t>(y0[lane]) * rowBytes + static_cast<size_t>(x0[lane]) * 4;
            uint32_t word;
            std::memcpy(&word, p00, 4);
            w00[lane] = word;
            std::memcpy(&word, p00 + 4, 4);
            w10[lane] = word;
            std::memcpy(&word, p00 + rowBytes, 4);
            w01[lane] = word;
            std::memcpy(&word, p00 + rowBytes + 4, 4);
            w11[lane] = word;
        }
        for (int channel = 0; channel < 4; ++channel) {
            if (channel == 3 && m_opaque) {
                out[3] = F{} + 1.0f;
                continue;
            }
            // A level / 255, as color() takes it from its table of those quotients.
            const unsigned shift = static_cast<unsigned>(8 * channel);
            const F c00 = __builtin_convertvector((w00 >> shift) & 0xffu, F) / 255.0f;
            const F c10 = __builtin_convertvector((w10 >> shift) & 0xffu, F) / 255.0f;
            const F c01 = __builtin_convertvector((w01 >> shift) & 0xffu, F) / 255.0f;
            const F c11 = __builtin_convertvector((w11 >> shift) & 0xffu, F) / 255.0f;
            const F top = c00 + (c10 - c00) * tx, bottom = c01 + (c11 - c01) * tx;
            out[channel] = top + (bottom - top) * ty;
        }
    }

    // The texel itself, as Texture::storedPixel reads it.
    Color texel(int x, int y) const {
        if (!m_bytes) return m_texture->storedPixel(x, y);
        return texelAt(x, y);
    }

private:
    static int wrap(int c, int size, bool clamp) {
        if (clamp) return std::clamp(c, 0, size - 1);
        const int m = c % size;
        return m < 0 ? m + size : m;
    }
    Color texelAt(int x, int y) const {
        x = wrap(x, m_width, m_clamp);
        y = wrap(y, m_height, m_clamp);
        return color(m_bytes + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4);
    }
    // A stored texel's levels as colours: each level / 255, from a table of those quotients.
    Color color(const uint8_t* p) const {
        return {kUnit[p[0]], kUnit[p[1]], kUnit[p[2]], m_opaque ? 1.0f : kUnit[p[3]]};
    }
    static constexpr std::array<float, 256> kUnit = [] {
        std::array<float, 256> unit{};
        for (int i = 0; i < 256; ++i) unit[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
        return unit;
    }();

    const engine::Texture* m_texture = nullptr;
    const uint8_t* m_bytes = nullptr;
    int m_width = 0, m_height = 0;
    bool m_point = false, m_clamp = false, m_opaque = false;
};

// Straight-alpha "over".
[[gnu::always_inline]] inline void blend(Color& dst, Color src) {
    float a = std::clamp(src.a, 0.0f, 1.0f);
    if (a <= 0) return;
    // Opaque: what the mix below gives, without its division.
    if (a >= 1) {
        dst = Color{std::clamp(src.r, 0.0f, 1.0f), std::clamp(src.g, 0.0f, 1.0f), std::clamp(src.b, 0.0f, 1.0f), 1};
        return;
    }
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) {
        dst = Color::clear();
        return;
    }
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = Color{mix(std::clamp(src.r, 0.0f, 1.0f), dst.r), mix(std::clamp(src.g, 0.0f, 1.0f), dst.g),
                mix(std::clamp(src.b, 0.0f, 1.0f), dst.b), outA};
}

// The soft clip of a panel in its own space: 1 inside, fading to 0 across the softness.
struct Clip {
    bool on = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float softX = 0, softY = 0;

    float factor(float x, float y) const {
        if (!on) return 1;
        if (x < x0 || x > x1 || y < y0 || y > y1) return 0;
        float f = 1;
        if (softX > 0) f = std::min(f, std::min(x - x0, x1 - x) / softX);
        if (softY > 0) f = std::min(f, std::min(y - y0, y1 - y) / softY);
        return std::clamp(f, 0.0f, 1.0f);
    }
};

Clip clipOf(const UIPanel& panel) {
    Clip clip;
    if (!panel.hasClipping()) return clip;
    engine::Vec4 r = panel.finalClipRegion();
    clip.on = true;
    clip.x0 = r.x - r.z * 0.5f;
    clip.x1 = r.x + r.z * 0.5f;
    clip.y0 = r.y - r.w * 0.5f;
    clip.y1 = r.y + r.w * 0.5f;
    clip.softX = std::max(0.0f, panel.clipSoftness().x);
    clip.softY = std::max(0.0f, panel.clipSoftness().y);
    return clip;
}

// Every clip a call's pixels pass through: its own panel's, and that of each clipping panel
// above it (a list inside a clipped window, a row with a panel of its own inside a list), each
// read in its panel's space, so that nothing of an inner panel shows outside an outer clip.
struct ClipChain {
    struct Outer {
        Clip clip;
        engine::Mat4 fromCall;  // the call's panel space to the outer panel's
    };
    Clip own;
    std::vector<Outer> outer;

    float factor(Vec3 local) const {
        float f = own.factor(local.x, local.y);
        for (const Outer& o : outer) {
            if (f <= 0) return 0;
            const Vec3 p = o.fromCall.multiplyPoint3x4(local);
            f *= o.clip.factor(p.x, p.y);
        }
        return f;
    }
};

ClipChain clipsOf(const UIPanel& panel) {
    ClipChain chain;
    chain.own = clipOf(panel);
    const engine::Mat4& toWorld = panel.transform().localToWorldMatrix();
    for (const engine::GameObject* up = panel.gameObject()->parent(); up;) {
        const UIPanel* above = UIPanel::find(up->transform());
        if (above == nullptr) break;
        if (above->hasClipping() && above->isActiveAndEnabled())
            chain.outer.push_back(
                {clipOf(*above), above->transform().worldToLocalMatrix() * toWorld});
        up = above->gameObject()->parent();
    }
    return chain;
}

// What the call's shader does beyond sampling its texture: saturation-capable shaders grey and
// brighten by the widgets' second coordinate channel (1 - saturation, brighten); the blur
// shader averages a 3 x 3 block of taps "_OffsetX" / "_OffsetY" apart in texture units.
struct Shading {
    bool greys = false;
    bool blurs = false;
    Vec2 step;
};

Shading shadingOf(const UIDrawCall& call) {
    Shading shading;
    const auto& material = call.baseMaterial() ? call.baseMaterial() : call.dynamicMaterial();
    if (!material || !material->shader()) return shading;
    const std::string& name = material->shader()->name();
    shading.greys = name.find("Saturation") != std::string::npos;
    shading.blurs = name.find("Blur") != std::string::npos;
    shading.step = {material->getFloat("_OffsetX"), material->getFloat("_OffsetY")};
    return shading;
}

// The blur shader's sample: the mean of a 3 x 3 block of taps a step apart, kept out of the
// fill's loop, which only the blurred backdrops take.
[[gnu::noinline]] Color blurred(const Sampler& sampler, Vec2 uv, const Shading& shading) {
    Color sum{0, 0, 0, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            sum = sum + sampler.at({uv.x + static_cast<float>(i) * shading.step.x,
                                    uv.y + static_cast<float>(j) * shading.step.y});
    return sum * (1.0f / 9.0f);
}

// The call's texture at `uv`, as its shader samples it.
[[gnu::always_inline]] inline Color shade(const Sampler& sampler, Vec2 uv, const Shading& shading) {
    return shading.blurs ? blurred(sampler, uv, shading) : sampler.at(uv);
}

// Towards the colour's luminance by `grey` (0 keeps it, 1 is fully grey), then `brighten`
// more white.
Color greyed(Color c, float grey, float brighten) {
    float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    auto channel = [&](float v) { return v + (lum - v) * grey + brighten; };
    return Color{channel(c.r), channel(c.g), channel(c.b), c.a};
}

// The call's vertices in the target's pixels, as the camera sees them.
void project(const UIDrawCall& call, const engine::Camera& camera, int width, int height,
             std::vector<Vec2>& screen) {
    const auto& verts = call.verts();
    const engine::Mat4& toWorld = call.panel()->gameObject()->transform().localToWorldMatrix();
    const engine::Camera::ViewportProjection view = camera.viewportProjection();
    screen.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        Vec3 vp = view(toWorld.multiplyPoint3x4(verts[i]));
        screen[i] = {vp.x * static_cast<float>(width), vp.y * static_cast<float>(height)};
    }
}

// Pixels [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct Span {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool meets(const Span& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Span joined(const Span& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// One triangle of a call set up for filling: its corners counter-clockwise on the screen and
// the pixels it may cover (inclusive bounds); false when it covers none.
struct Triangle {
    size_t i0 = 0, i1 = 0, i2 = 0;
    Vec2 a, b, c;
    float area = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

bool setUp(const std::vector<Vec2>& screen, const std::vector<int>& indices, size_t t, int width,
           int height, Triangle& tri) {
    tri.i0 = static_cast<size_t>(indices[t]);
    tri.i1 = static_cast<size_t>(indices[t + 1]);
    tri.i2 = static_cast<size_t>(indices[t + 2]);
    if (tri.i0 >= screen.size() || tri.i1 >= screen.size() || tri.i2 >= screen.size()) return false;
    // Counter-clockwise on the screen, so that every inside edge value is positive.
    if ((screen[tri.i1].x - screen[tri.i0].x) * (screen[tri.i2].y - screen[tri.i0].y) -
            (screen[tri.i1].y - screen[tri.i0].y) * (screen[tri.i2].x - screen[tri.i0].x) < 0)
        std::swap(tri.i1, tri.i2);
    const Vec2 a = screen[tri.i0], b = screen[tri.i1], c = screen[tri.i2];
    tri.a = a;
    tri.b = b;
    tri.c = c;
    tri.area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (tri.area < 1e-12f) return false;
    // The bounds are clamped to the target while still floating point: a vertex far off
    // the screen (or projected from behind the camera) lies beyond what an int holds.
    if (!std::isfinite(tri.area)) return false;
    auto pixel = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(limit)));
    };
    tri.minX = std::max(0, pixel(std::floor(std::min({a.x, b.x, c.x})), width));
    tri.maxX = std::min(width - 1, pixel(std::ceil(std::max({a.x, b.x, c.x})), width));
    tri.minY = std::max(0, pixel(std::floor(std::min({a.y, b.y, c.y})), height));
    tri.maxY = std::min(height - 1, pixel(std::ceil(std::max({a.y, b.y, c.y})), height));
    return tri.minX <= tri.maxX && tri.minY <= tri.maxY;
}

// The pixels the call's triangles may cover.
Span boundsOf(const std::vector<Vec2>& screen, const std::vector<int>& indices, int width, int height) {
    Span span;
    Triangle tri;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (!setUp(screen, indices, t, width, height, tri)) continue;
        span = span.joined({tri.minX, tri.minY, tri.maxX + 1, tri.maxY + 1});
    }
    return span;
}

// A call set up for filling: everything its pixels read besides the call's own vertex lists,
// looked up once (the panel's clips walk transforms, the sampler resolves the texture's pixels),
// so that bands of rows can be filled at once from it without touching anything shared.
struct ReadyCall {
    const UIDrawCall* call;
    const std::vector<Vec2>* screen;
    Shading shading;
    Sampler sampler;
    ClipChain clip;
};

ReadyCall readyCall(const UIDrawCall& call, const std::vector<Vec2>& screen) {
    return {&call, &screen, shadingOf(call), Sampler(call.mainTexture().get()), clipsOf(*call.panel())};
}

// The pixels of one row of a triangle that lie inside it, found from the row's two ends: along
// a row each edge value falls or rises with x (a difference, a product by the edge's constant and
// a difference again, each rounded monotonically), so whether a pixel lies on the inner side of
// an edge changes at most once along the row, and the pixels inside all three edges are one run.
// Each edge's change is looked for by halving, with the same test a pixel is filled by, so the
// run holds exactly the pixels that test accepts. Returns false when no pixel of the row is inside.
template <typename Inside>
bool insideRun(int minX, int maxX, const Inside& inside, int& first, int& last) {
    first = minX;
    last = maxX;
    for (int edge = 0; edge < 3; ++edge) {
        const bool atFirst = inside(edge, minX), atLast = inside(edge, maxX);
        if (atFirst && atLast) continue;
        if (!atFirst && !atLast) return false;
        // The last pixel inside (falling) or the first one (rising) along this edge.
        int lo = minX, hi = maxX;
        if (atFirst) {
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (inside(edge, mid) ? lo : hi) = mid;
            }
            last = std::min(last, lo);
        } else {
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (inside(edge, mid) ? hi : lo) = mid;
            }
            first = std::max(first, hi);
        }
    }
    return first <= last;
}

// A row shorter than this is tested pixel by pixel: finding its run costs more than it saves.
constexpr int kRunFromRowOf = 24;

// What a sprite's triangle (vertex colours and a texture sampled between texels, no clip, grey or
// blur) gives its pixels: its corners, counter-clockwise on the screen, with their colours and
// texture coordinates.
struct SpriteTriangle {
    Vec2 a, b, c;
    float area = 0;
    Color k0, k1, k2;
    Vec2 t0, t1, t2;
    const Sampler* sampler = nullptr;
};

// Fills the pixels [x, last] of a row of the triangle's run `kLanes` at a time, each lane as the
// one-pixel code takes its pixel, while a whole group fits; returns the first pixel left.
template <int kLanes>
[[gnu::always_inline]] inline int fillSpriteLanes(const SpriteTriangle& s, Color* row, int x, int last, float py) {
    using F = typename Lanes<kLanes>::F;
    using I = typename Lanes<kLanes>::I;
    const Vec2 a = s.a, b = s.b, c = s.c;
    const float area = s.area;
    const Color &k0 = s.k0, &k1 = s.k1, &k2 = s.k2;
    I offsets{};
    for (int lane = 0; lane < kLanes; ++lane) offsets[lane] = lane;
    for (; x + kLanes - 1 <= last; x += kLanes) {
        const F px = __builtin_convertvector((offsets + x), F) + 0.5f;
        const F e0 = (c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x);
        const F e1 = (a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x);
        const F e2 = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        const F w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
        const F col[4] = {k0.r * w0 + k1.r * w1 + k2.r * w2, k0.g * w0 + k1.g * w1 + k2.g * w2,
                          k0.b * w0 + k1.b * w1 + k2.b * w2, k0.a * w0 + k1.a * w1 + k2.a * w2};
        const F u = s.t0.x * w0 + s.t1.x * w1 + s.t2.x * w2;
        const F v = s.t0.y * w0 + s.t1.y * w1 + s.t2.y * w2;
        F tex[4];
        s.sampler->atLanes<kLanes>(u, v, tex);
        // blend() lane by lane: skipped where clear, set where opaque, mixed between.
        F dst[4];
        for (int lane = 0; lane < kLanes; ++lane) {
            const Color& d = row[x + lane];
            dst[0][lane] = d.r;
            dst[1][lane] = d.g;
            dst[2][lane] = d.b;
            dst[3][lane] = d.a;
        }
        const F zero{}, one = zero + 1.0f;
        const F alpha = clampLanes(tex[3] * col[3], zero, one);
        const I keep = alpha <= 0, opaque = alpha >= 1;
        const F outA = alpha + dst[3] * (1 - alpha);
        const I cleared = outA <= 0;
        F result[4];
        for (int channel = 0; channel < 3; ++channel) {
            const F src = clampLanes(tex[channel] * col[channel], zero, one);
            const F mixed = (src * alpha + dst[channel] * dst[3] * (1 - alpha)) / outA;
            result[channel] = pick(keep, dst[channel], pick(opaque, src, pick(cleared, zero, mixed)));
        }
        result[3] = pick(keep, dst[3], pick(opaque, one, pick(cleared, zero, outA)));
        for (int lane = 0; lane < kLanes; ++lane)
            row[x + lane] = Color{result[0][lane], result[1][lane], result[2][lane], result[3][lane]};
    }
    return x;
}

using SpriteLanes = int (*)(const SpriteTriangle&, Color*, int, int, float);

int fillSpriteLanes4(const SpriteTriangle& s, Color* row, int x, int last, float py) {
    return fillSpriteLanes<4>(s, row, x, last, py);
}
// The same for eight lanes, compiled for processors with 256-bit vectors (AVX2, which has no
// fused multiply-add) and taken only where the processor has them.
[[gnu::target("avx2")]] int fillSpriteLanes8(const SpriteTriangle& s, Color* row, int x, int last, float py) {
    return fillSpriteLanes<8>(s, row, x, last, py);
}

// The most pixels a sprite's run is filled at once (UIRasterizer::limitLanes), 0 for the widest.
std::atomic<int> spriteLaneLimit{0};

// The widest lanes the processor has, within the limit; null for pixel by pixel.
SpriteLanes spriteLanes() {
    static const bool kWide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    const int most = spriteLaneLimit.load(std::memory_order_relaxed);
    if (most > 0 && most < 4) return nullptr;
    if (kWide && (most == 0 || most >= 8)) return fillSpriteLanes8;
    return fillSpriteLanes4;
}

// Fills the call's triangles into the pixels of the clip [x0, x1) x [y0, y1), which lies within
// the target's own clip. The channels a call has (vertex colours, texture coordinates, the grey
// channel) and whether it clips are fixed for the call, so each pattern has a loop of its own.
template <bool kClips, bool kHasCol, bool kHasUv, bool kHasGrey>
void fillTriangles(Target& target, const Span& cut, const ReadyCall& ready) {
    const UIDrawCall& call = *ready.call;
    const std::vector<Vec2>& screen = *ready.screen;
    const auto& uv2 = call.uv2();
    const auto& verts = call.verts();
    const auto& uvs = call.uvs();
    const auto& cols = call.cols();
    const auto& indices = call.indices();
    const Shading& shading = ready.shading;
    const Sampler& sampler = ready.sampler;
    const ClipChain& clip = ready.clip;
    constexpr bool kSprite = !kClips && kHasCol && kHasUv && !kHasGrey;
    const SpriteLanes lanes = kSprite && sampler.readsLevelsBetweenTexels() && !shading.blurs ? spriteLanes() : nullptr;

    Triangle tri;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (!setUp(screen, indices, t, target.width, target.height, tri)) continue;
        const size_t i0 = tri.i0, i1 = tri.i1, i2 = tri.i2;
        const Vec2 a = tri.a, b = tri.b, c = tri.c;
        const float area = tri.area;
        // A pixel centre on an edge belongs to one of the two triangles sharing it: to the one
        // that runs the edge downwards (or leftwards when it is level).
        auto owns = [](Vec2 p, Vec2 q) { return q.y < p.y || (q.y == p.y && q.x < p.x); };
        const bool own[3] = {owns(b, c), owns(c, a), owns(a, b)};
        const int minX = std::max(tri.minX, cut.x0), maxX = std::min(tri.maxX, cut.x1 - 1);
        const int minY = std::max(tri.minY, cut.y0), maxY = std::min(tri.maxY, cut.y1 - 1);
        if (minX > maxX || minY > maxY) continue;
        SpriteTriangle sprite;
        if constexpr (kSprite) sprite = {a, b, c, area, cols[i0], cols[i1], cols[i2], uvs[i0], uvs[i1], uvs[i2], &sampler};
        // Corners this far out keep every edge value finite, which the runs rely on.
        constexpr float kNear = 1 << 20;
        const bool near = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), std::fabs(c.x),
                                    std::fabs(c.y)}) < kNear;
        const auto edges = [&](float px, float py, float e[3]) {
            e[0] = (c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x);
            e[1] = (a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x);
            e[2] = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        };
        // Whether a pixel lies inside is read from each edge's value taken from the edge's lesser
        // corner (in x, then y), whichever way round the triangle runs it: the two triangles that
        // share an edge then read the same value with opposite signs, so a pixel centre on it
        // falls to exactly one of them. The value from the triangle's own corner, which the
        // weights take, may differ from it in its last bits, and then both took the pixel (a
        // see-through quad showed its diagonal twice as dark) or neither.
        const Vec2 from[3] = {b, c, a}, to[3] = {c, a, b};
        bool flipped[3];
        for (int k = 0; k < 3; ++k)
            flipped[k] = to[k].x < from[k].x || (to[k].x == from[k].x && to[k].y < from[k].y);
        const auto side = [&](int edge, float px, float py) {
            const Vec2 p = flipped[edge] ? to[edge] : from[edge], q = flipped[edge] ? from[edge] : to[edge];
            const float value = (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
            return flipped[edge] ? -value : value;
        };
        const auto accepts = [&](float value, int edge) { return !(value < 0) && !(value == 0 && !own[edge]); };
        const auto within = [&](int edge, float px, float py, const float e[3]) {
            return accepts(flipped[edge] ? side(edge, px, py) : e[edge], edge);
        };
        // One pixel, from its edge values.
        const auto pixel = [&](Color* row, int x, const float e[3]) {
            const float w0 = e[0] / area, w1 = e[1] / area, w2 = e[2] / area;
            // Without a clip the factor is 1 and the local position is not needed.
            float cut = 1;
            if constexpr (kClips) {
                const Vec3 local = verts[i0] * w0 + verts[i1] * w1 + verts[i2] * w2;
                cut = clip.factor(local);
                if (cut <= 0) return;
            }
            Color col = Color::white();
            if constexpr (kHasCol) col = cols[i0] * w0 + cols[i1] * w1 + cols[i2] * w2;
            Color tex = Color::white();
            if constexpr (kHasUv) {
                Vec2 uv{uvs[i0].x * w0 + uvs[i1].x * w1 + uvs[i2].x * w2,
                        uvs[i0].y * w0 + uvs[i1].y * w1 + uvs[i2].y * w2};
                tex = shade(sampler, uv, shading);
            }
            Color out = tex * col;
            if constexpr (kHasGrey) {
                out = greyed(out, uv2[i0].x * w0 + uv2[i1].x * w1 + uv2[i2].x * w2,
                             uv2[i0].y * w0 + uv2[i1].y * w1 + uv2[i2].y * w2);
            }
            out.a *= cut;
            blend(row[x], out);
        };
        for (int y = minY; y <= maxY; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            Color* row = target.row(y);
            float e[3];
            int first = minX, last = maxX;
            if (near && maxX - minX >= kRunFromRowOf) {
                const auto inside = [&](int edge, int x) {
                    return accepts(side(edge, static_cast<float>(x) + 0.5f, py), edge);
                };
                if (!insideRun(minX, maxX, inside, first, last)) continue;
                int x = first;
                if (lanes) x = lanes(sprite, row, x, last, py);
                for (; x <= last; ++x) {
                    edges(static_cast<float>(x) + 0.5f, py, e);
                    pixel(row, x, e);
                }
                continue;
            }
            for (int x = first; x <= last; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                edges(px, py, e);
                if (!within(0, px, py, e) || !within(1, px, py, e) || !within(2, px, py, e)) continue;
                pixel(row, x, e);
            }
        }
    }
}

void fillCall(Target& target, const Span& cut, const ReadyCall& ready) {
    const UIDrawCall& call = *ready.call;
    const size_t n = call.verts().size();
    if (ready.screen->size() != n) return;
    const bool clips = ready.clip.own.on || !ready.clip.outer.empty();
    const bool hasUv = call.uvs().size() == n;
    const bool hasCol = call.cols().size() == n;
    const bool hasGrey = ready.shading.greys && call.uv2().size() == n;
    using Fill = void (*)(Target&, const Span&, const ReadyCall&);
    static constexpr Fill kFills[16] = {
        fillTriangles<false, false, false, false>, fillTriangles<false, false, false, true>,
        fillTriangles<false, false, true, false>,  fillTriangles<false, false, true, true>,
        fillTriangles<false, true, false, false>,  fillTriangles<false, true, false, true>,
        fillTriangles<false, true, true, false>,   fillTriangles<false, true, true, true>,
        fillTriangles<true, false, false, false>,  fillTriangles<true, false, false, true>,
        fillTriangles<true, false, true, false>,   fillTriangles<true, false, true, true>,
        fillTriangles<true, true, false, false>,   fillTriangles<true, true, false, true>,
        fillTriangles<true, true, true, false>,    fillTriangles<true, true, true, true>,
    };
    kFills[(clips ? 8 : 0) | (hasCol ? 4 : 0) | (hasUv ? 2 : 0) | (hasGrey ? 1 : 0)](target, cut, ready);
}

// ---- the flat stand-ins of 3D objects ----

// A colour of its own for every name, light enough for a dark frame to show.
Color nameColor(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    auto channel = [&](int shift) { return 0.35f + 0.5f * static_cast<float>((h >> shift) & 0xff) / 255.0f; };
    return Color{channel(0), channel(8), channel(16), 1};
}

struct PixelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Lays one colour over the pixels [x0, x1) x [y0, y1) as fillBox does. What a colour gives over
// a pixel depends on that pixel alone, so along a run of equal pixels (a card over a plain
// ground) it is mixed once and copied.
void fillPlain(Target& target, int x0, int y0, int x1, int y1, Color color) {
    const bool opaque = color.a >= 1;
    const Color covered{std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                        std::clamp(color.b, 0.0f, 1.0f), 1};
    Color below, mixed;
    bool known = false;
    for (int y = y0; y < y1; ++y) {
        Color* line = target.row(y);
        if (opaque) {
            std::fill(line + x0, line + x1, covered);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            if (known && std::memcmp(&line[x], &below, sizeof(Color)) == 0) {
                line[x] = mixed;
                continue;
            }
            below = line[x];
            blend(line[x], color);
            mixed = line[x];
            known = true;
        }
    }
}

// Fills the box, sampling the texture across it (white without one) times the tint; pixels
// whose centre lies inside are covered. Each pixel takes the nearest texel, whatever the
// texture's filter mode: the stand-ins are placeholders, and a filtered full-screen backdrop
// costs several times the whole UI picture. Opaque results replace the pixel.
void fillBox(Target& target, const PixelBox& box, const engine::Texture* texture, Color tint) {
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    auto first = [](float v, int limit) {
        return static_cast<int>(std::clamp(std::ceil(v - 0.5f), 0.0f, static_cast<float>(limit)));
    };
    const int minX = std::max(target.clipX0, first(box.x0, target.width));
    const int maxX = std::min(target.clipX1, first(box.x1, target.width));
    const int minY = std::max(target.clipY0, first(box.y0, target.height));
    const int maxY = std::min(target.clipY1, first(box.y1, target.height));
    if (minX >= maxX || minY >= maxY) return;
    if (!texture || !texture->hasStorage() || texture->width() <= 0 || texture->height() <= 0) {
        fillPlain(target, minX, minY, maxX, maxY, tint);
        return;
    }
    const int tw = texture->width(), th = texture->height();
    const Sampler sampler(texture);
    // The nearest texel column of each pixel column.
    std::vector<int> columns(static_cast<size_t>(maxX - minX));
    for (int x = minX; x < maxX; ++x) {
        const float u = (static_cast<float>(x) + 0.5f - box.x0) / w;
        columns[static_cast<size_t>(x - minX)] = std::clamp(static_cast<int>(u * static_cast<float>(tw)), 0, tw - 1);
    }
    for (int y = minY; y < maxY; ++y) {
        const float v = (static_cast<float>(y) + 0.5f - box.y0) / h;
        const int row = std::clamp(static_cast<int>(v * static_cast<float>(th)), 0, th - 1);
        Color* line = target.row(y);
        for (int x = minX; x < maxX; ++x) {
            const Color out = sampler.texel(columns[static_cast<size_t>(x - minX)], row) * tint;
            if (out.a >= 1) {
                line[x] = Color{std::clamp(out.r, 0.0f, 1.0f), std::clamp(out.g, 0.0f, 1.0f),
                                std::clamp(out.b, 0.0f, 1.0f), 1};
            } else {
                blend(line[x], out);
            }
        }
    }
}

// A labelled card: the name's colour inside a darker frame a tenth of the shorter side wide.
void fillCard(Target& target, const PixelBox& box, const std::string& name, Color tint) {
    const Color face = nameColor(name) * tint;
    const Color frame = Color{face.r * 0.45f, face.g * 0.45f, face.b * 0.45f, face.a};
    fillBox(target, box, nullptr, frame);
    const float inset = std::max(1.0f, 0.1f * std::min(box.x1 - box.x0, box.y1 - box.y0));
    fillBox(target, {box.x0 + inset, box.y0 + inset, box.x1 - inset, box.y1 - inset}, nullptr, face);
}

// The bar along the lower edge: a dark track, the filled part green.
void fillBar(Target& target, const PixelBox& box, float fraction) {
    const float h = std::max(4.0f, 0.08f * (box.y1 - box.y0));
    const PixelBox track{box.x0, box.y0 - h - 1, box.x1, box.y0 - 1};
    fillBox(target, track, nullptr, Color{0.1f, 0.1f, 0.1f, 0.85f});
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    if (f > 0)
        fillBox(target, {track.x0 + 1, track.y0 + 1, track.x0 + 1 + (track.x1 - track.x0 - 2) * f, track.y1 - 1},
                nullptr, Color{0.2f, 0.85f, 0.3f, 1});
}

// The UI root's camera (orthographic, with the toolkit's event camera) draws widgets only; every
// other camera also draws the stand-ins on the layers it sees.
bool isUiCamera(const engine::Camera& camera) {
    return camera.orthographic() && camera.gameObject()->getComponent<UICamera>() != nullptr;
}

// A name plate: a dark band across the lower part of the box and the text over it in white,
// centred, its glyphs from the font file (boxes without it), shrunk to fit the box's width.
void fillLabel(Target& target, const PixelBox& box, const std::string& text) {
    const std::u32string chars = engine::utf8::decodeReplacing(text);
    const float boxW = box.x1 - box.x0, boxH = box.y1 - box.y0;
    if (chars.empty() || !(boxW > 4) || !(boxH > 4)) return;
    const stbtt_fontinfo* info = loadedFace();
    float px = std::clamp(0.12f * boxH, 6.0f, 28.0f);
    auto advanceOf = [&](char32_t ch, float scale) {
        if (!info) return 0.6f * px;
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(ch), &advance, &lsb);
        return static_cast<float>(advance) * scale;
    };
    auto widthAt = [&](float height) {
        const float scale = info ? stbtt_ScaleForPixelHeight(info, height) : 1.0f;
        float w = 0;
        for (char32_t ch : chars) w += advanceOf(ch, scale);
        return w;
    };
    if (float w = widthAt(px); w > boxW * 0.92f && w > 0) px = std::max(4.0f, px * boxW * 0.92f / w);
    const float scale = info ? stbtt_ScaleForPixelHeight(info, px) : 1.0f;
    const float bandH = px * 1.4f;
    const float bandY0 = box.y0 + 0.18f * boxH;
    fillBox(target, {box.x0, bandY0, box.x1, bandY0 + bandH}, nullptr, Color{0.05f, 0.05f, 0.08f, 0.75f});
    // Rows run upwards in the target: the baseline sits a fifth of the band above its bottom.
    const int baseline = static_cast<int>(std::lround(bandY0 + 0.3f * bandH));
    float penX = box.x0 + (boxW - widthAt(px)) * 0.5f;
    for (char32_t ch : chars) {
        const float advance = advanceOf(ch, scale);
        if (!isBlank(ch)) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            std::vector<unsigned char> bitmap;
            int bw = 0, bh = 0;
            if (info && stbtt_FindGlyphIndex(info, static_cast<int>(ch)) != 0) {
                stbtt_GetCodepointBitmapBox(info, static_cast<int>(ch), scale, scale, &x0, &y0, &x1, &y1);
                bw = x1 - x0;
                bh = y1 - y0;
                // A glyph wholly above or below the rows drawn is not rasterised at all.
                const bool meets = baseline - y0 >= target.clipY0 && baseline - (y0 + bh - 1) < target.clipY1;
                if (bw > 0 && bh > 0 && meets) {
                    bitmap.assign(static_cast<size_t>(bw) * bh, 0);
                    stbtt_MakeCodepointBitmap(info, bitmap.data(), bw, bh, bw, scale, scale, static_cast<int>(ch));
                }
            } else {
                // No outline: a box from the baseline up.
                bw = std::max(1, static_cast<int>(advance) - 2);
                bh = static_cast<int>(0.7f * px);
                x0 = 1;
                y0 = -bh;
                bitmap.assign(static_cast<size_t>(bw) * bh, 255);
            }
            if (bitmap.empty()) bw = bh = 0;
            const int left = static_cast<int>(std::lround(penX)) + x0;
            for (int j = 0; j < bh; ++j) {
                // Bitmap rows run downwards from the glyph's top (baseline + y0 in font space).
                const int y = baseline - (y0 + j);
                if (y < target.clipY0 || y >= target.clipY1) continue;
                for (int i = 0; i < bw; ++i) {
                    const int x = left + i;
                    if (x < target.clipX0 || x >= target.clipX1) continue;
                    const unsigned char c = bitmap[static_cast<size_t>(j) * bw + i];
                    if (c) blend(target.row(y)[x],
                                 Color{1, 1, 1, static_cast<float>(c) / 255.0f});
                }
            }
        }
        penX += advance;
    }
}

// The camera's rectangle in the target's pixels.
PixelBox viewBox(const Target& target, const engine::Camera& camera) {
    const engine::Rect r = camera.rect();
    const auto w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    return {r.x * w, r.y * h, (r.x + r.width) * w, (r.y + r.height) * h};
}

// A stand-in as one camera draws it.
struct Placed {
    const engine::FlatStandIn* standIn;
    PixelBox box;
    float depth;
};

// The stand-ins the camera sees, each as a camera-facing quad, appended to `placed` in drawing
// order: backdrops first, then the rest from the farthest to the nearest, so that nearer objects
// lie over farther ones. Objects behind the near plane are left out.
void placeStandIns(const Target& target, const engine::Camera& camera, std::vector<Placed>& out) {
    engine::World* world = engine::World::currentOrNull();
    if (!world) return;
    const PixelBox view = viewBox(target, camera);
    std::vector<Placed> placed;
    const engine::Transform& eye = camera.transform();
    const Vec3 right = eye.right(), up = eye.up();
    for (engine::FlatStandIn* standIn : world->findObjectsOfType<engine::FlatStandIn>()) {
        if (!standIn->isActiveAndEnabled()) continue;
        if (((camera.cullingMask() >> standIn->gameObject()->layer()) & 1) == 0) continue;
        if (standIn->backdrop()) {
            placed.push_back({standIn, view, std::numeric_limits<float>::infinity()});
            continue;
        }
        const engine::Transform& t = standIn->transform();
        const Vec3 scale = t.lossyScale();
        const Vec3 centre = t.position();
        const Vec3 halfX = right * (0.5f * standIn->size().x * std::fabs(scale.x));
        const Vec3 halfY = up * (0.5f * standIn->size().y * std::fabs(scale.y));
        const Vec3 lo = camera.worldToViewportPoint(centre - halfX - halfY);
        const Vec3 hi = camera.worldToViewportPoint(centre + halfX + halfY);
        const float depth = camera.worldToViewportPoint(centre).z;
        if (!camera.orthographic() && depth < camera.nearClipPlane()) continue;
        if (depth > camera.farClipPlane()) continue;
        auto px = [&](float v) { return view.x0 + v * (view.x1 - view.x0); };
        auto py = [&](float v) { return view.y0 + v * (view.y1 - view.y0); };
        placed.push_back({standIn,
                          {px(std::min(lo.x, hi.x)), py(std::min(lo.y, hi.y)), px(std::max(lo.x, hi.x)),
                           py(std::max(lo.y, hi.y))},
                          depth});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    out.insert(out.end(), placed.begin(), placed.end());
}

void drawStandIns(Target& target, const std::vector<Placed>& placed) {
    for (const Placed& p : placed) {
        const auto& picture = p.standIn->picture();
        if (picture && picture->hasStorage())
            fillBox(target, p.box, picture.get(), p.standIn->tint());
        else
            fillCard(target, p.box, p.standIn->gameObject()->name(), p.standIn->tint());
        if (!p.standIn->label().empty()) fillLabel(target, p.box, p.standIn->label());
        if (auto bar = p.standIn->bar()) fillBar(target, p.box, *bar);
    }
}

// ---- what a frame is drawn from, for the partial redraw ----

// A 64-bit digest of the values a drawing reads, word by word; floats by their bits, so that
// any change of a value, however small, changes it.
class Digest {
public:
    void add(uint64_t v) { m_h = std::rotl(m_h ^ (v * 0x9E3779B97F4A7C15ull), 27) * 0xBF58476D1CE4E5B9ull; }
    void add(float v) { add(uint64_t{std::bit_cast<uint32_t>(v)}); }
    void add(bool v) { add(uint64_t{v ? 1u : 0u}); }
    void add(int v) { add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void add(Vec2 v) { add((uint64_t{std::bit_cast<uint32_t>(v.x)} << 32) | std::bit_cast<uint32_t>(v.y)); }
    void add(Vec3 v) {
        add(Vec2{v.x, v.y});
        add(v.z);
    }
    void add(Color c) {
        add(Vec2{c.r, c.g});
        add(Vec2{c.b, c.a});
    }
    void add(const std::string& text) {
        add(uint64_t{text.size()});
        for (unsigned char ch : text) add(uint64_t{ch});
    }
    template <typename T>
    void addAll(const std::vector<T>& values) {
        add(uint64_t{values.size()});
        for (const T& v : values) add(v);
    }
    // What a texture gives a drawing: its object, size, sampling and the store's writes. (The
    // object is told apart from a later one at the same address by the frame's weak handle.)
    void add(const engine::Texture* texture) {
        add(static_cast<const void*>(texture));
        if (!texture) return;
        add(texture->hasStorage());
        add(texture->width());
        add(texture->height());
        add(static_cast<int>(texture->filterMode()));
        add(static_cast<int>(texture->wrapMode()));
        add(texture->store().changeCount());
    }
    uint64_t value() const { return m_h ^ (m_h >> 29); }

private:
    uint64_t m_h = 0x243F6A8885A308D3ull;
};

// The same texture object (or both none), even when a new one took the address of a dead one.
bool sameObject(const std::weak_ptr<const engine::Texture>& a, const std::weak_ptr<const engine::Texture>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// One draw call as one camera draws it. Kept to the next frame for comparison, without the
// call itself, which may be gone by then.
struct Item {
    const UIDrawCall* call = nullptr;
    // The call's panel, as a name only (a rebuild of the panel makes new calls, and the panel
    // may be gone by the next frame): a later drawing of the same batch is looked for there.
    const void* id = nullptr;
    std::vector<Vec2> screen;
    std::vector<int> indices;
    Span bounds;
    // What every triangle shares (texture, shader, clip, which vertex channels it reads), the
    // digest of each triangle's own values, and of the whole.
    uint64_t shared = 0;
    std::vector<uint64_t> triangles;
    uint64_t digest = 0;
    std::weak_ptr<const engine::Texture> texture;
};

// Everything the call's pixels depend on: where its vertices land, their local positions (the
// clip reads them), texture coordinates, colours, the triangles, the texture, shader and clip.
void digest(const UIDrawCall& call, Item& item) {
    const auto& verts = call.verts();
    const auto& uvs = call.uvs();
    const auto& uv2 = call.uv2();
    const auto& cols = call.cols();
    const Shading shading = shadingOf(call);
    const bool hasUv = uvs.size() == verts.size(), hasCol = cols.size() == verts.size();
    const bool hasGrey = shading.greys && uv2.size() == verts.size();
    Digest shared;
    shared.add(call.mainTexture().get());
    shared.add(shading.greys);
    shared.add(shading.blurs);
    shared.add(shading.step);
    const ClipChain chain = clipsOf(*call.panel());
    auto addClip = [&shared](const Clip& clip) {
        shared.add(clip.on);
        shared.add(Vec2{clip.x0, clip.y0});
        shared.add(Vec2{clip.x1, clip.y1});
        shared.add(Vec2{clip.softX, clip.softY});
    };
    addClip(chain.own);
    shared.add(uint64_t{chain.outer.size()});
    for (const ClipChain::Outer& o : chain.outer) {
        addClip(o.clip);
        for (const auto& column : o.fromCall.m)
            for (float v : column) shared.add(v);
    }
    shared.add(hasUv);
    shared.add(hasCol);
    shared.add(hasGrey);
    item.shared = shared.value();
    const auto& indices = call.indices();
    item.indices.assign(indices.begin(), indices.end());
    item.triangles.clear();
    Digest whole;
    whole.add(item.shared);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Digest d;
        for (size_t k = t; k < t + 3; ++k) {
            const size_t v = static_cast<size_t>(indices[k]);
            if (v >= verts.size() || v >= item.screen.size()) {
                d.add(~uint64_t{0});
                continue;
            }
            d.add(item.screen[v]);
            d.add(verts[v]);
            if (hasUv) d.add(uvs[v]);
            if (hasCol) d.add(cols[v]);
            if (hasGrey) d.add(uv2[v]);
        }
        item.triangles.push_back(d.value());
        whole.add(item.triangles.back());
    }
    item.digest = whole.value();
}

// Adds the pixels triangle t of the item may cover to the spans, joined with one they come near.
void addTriangle(const Item& item, size_t t, int width, int height, std::vector<Span>& spans) {
    Triangle tri;
    if (!setUp(item.screen, item.indices, t * 3, width, height, tri)) return;
    const Span span{tri.minX, tri.minY, tri.maxX + 1, tri.maxY + 1};
    for (Span& s : spans) {
        const Span grown{s.x0 - 8, s.y0 - 8, s.x1 + 8, s.y1 + 8};
        if (grown.meets(span)) {
            s = s.joined(span);
            return;
        }
    }
    spans.push_back(span);
}

// The pixels that differ between two drawings of one call that share texture, shader and clip:
// the triangles the two have in common from the front and from the back draw the same, so
// only those in between (in either drawing) can change a pixel.
void changedBetween(const Item& was, const Item& now, int width, int height, std::vector<Span>& out) {
    const size_t a = was.triangles.size(), b = now.triangles.size();
    size_t front = 0;
    while (front < a && front < b && was.triangles[front] == now.triangles[front]) ++front;
    size_t back = 0;
    while (back < a - front && back < b - front && was.triangles[a - 1 - back] == now.triangles[b - 1 - back])
        ++back;
    std::vector<Span> spans;
    for (size_t t = front; t < a - back; ++t) addTriangle(was, t, width, height, spans);
    for (size_t t = front; t < b - back; ++t) addTriangle(now, t, width, height, spans);
    // Many scattered changes: their box, so that the regions stay few.
    if (spans.size() > 8) {
        Span all;
        for (const Span& s : spans) all = all.joined(s);
        spans.assign(1, all);
    }
    out.insert(out.end(), spans.begin(), spans.end());
}

// Everything a stand-in's pixels depend on.
uint64_t digestOf(const Placed& p) {
    Digest d;
    d.add(Vec2{p.box.x0, p.box.y0});
    d.add(Vec2{p.box.x1, p.box.y1});
    const engine::FlatStandIn& s = *p.standIn;
    d.add(s.picture().get());
    if (!s.picture() || !s.picture()->hasStorage()) d.add(s.gameObject()->name());
    d.add(s.tint());
    d.add(s.label());
    d.add(s.bar().has_value());
    d.add(s.bar().value_or(0.0f));
    return d.value();
}

// The pixels a stand-in may cover: its box, and the bar drawn under it (see fillBar), with a
// pixel more on each side.
Span extentOf(const Placed& p, int width, int height) {
    PixelBox box = p.box;
    if (p.standIn->bar()) box.y0 -= std::max(4.0f, 0.08f * (box.y1 - box.y0)) + 1;
    const auto clampTo = [](float v, int most) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(most)));
    };
    return {clampTo(std::floor(box.x0) - 1, width), clampTo(std::floor(box.y0) - 1, height),
            clampTo(std::ceil(box.x1) + 1, width), clampTo(std::ceil(box.y1) + 1, height)};
}

// The active draw calls in drawing order (render queue, then the active list's order), their
// labels' glyphs painted.
std::vector<UIDrawCall*> callsToDraw() {
    std::vector<UIDrawCall*> calls;
    for (const auto& call : UIDrawCall::activeList()) {
        UIPanel* panel = call->panel();
        if (!call->isActive() || !panel || !panel->isActiveAndEnabled()) continue;
        calls.push_back(call.get());
    }
    std::stable_sort(calls.begin(), calls.end(), [](const UIDrawCall* x, const UIDrawCall* y) {
        return x->renderQueue() < y->renderQueue();
    });
    for (UIDrawCall* call : calls) {
        for (UIWidget* widget : call->widgets()) {
            if (auto* label = dynamic_cast<UILabel*>(widget)) {
                if (auto font = label->trueTypeFont()) UIRasterizer::paintGlyphs(*font);
            }
        }
    }
    return calls;
}

// Above this share of the frame, or this many separate regions, the whole frame is redrawn:
// a region costs a pass over every call, and near the whole frame nothing is saved.
constexpr long long kFullShareNumerator = 1, kFullShareDenominator = 2;
constexpr size_t kMaxRegions = 24;

// Joins the spans that overlap or touch until none do.
std::vector<Span> joinRegions(std::vector<Span> spans) {
    std::erase_if(spans, [](const Span& s) { return s.empty(); });
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < spans.size() && !joined; ++i) {
            for (size_t j = i + 1; j < spans.size(); ++j) {
                const Span grown{spans[i].x0 - 1, spans[i].y0 - 1, spans[i].x1 + 1, spans[i].y1 + 1};
                if (!grown.meets(spans[j])) continue;
                spans[i] = spans[i].joined(spans[j]);
                spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
        }
    }
    return spans;
}

}  // namespace

// ---- the kept frame ----

// A channel as the 8-bit level an RGBA32 texture keeps of it: clamped to 0..1, NaN as 0, times
// 255 rounded half away from zero, as the store's own conversion does.
static inline uint8_t levelOf(float v) {
    // NaN fails both comparisons and is taken as 0.
    v = v > 0.0f ? v : 0.0f;
    v = v < 1.0f ? v : 1.0f;
    const float scaled = v * 255.0f;
    // Rounded half up by its whole part and the exact rest, without branches, so that the
    // loop runs on the processor's vectors: the same level as std::lround for every float.
    const int whole = static_cast<int>(scaled);
    return static_cast<uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
// The colours as those levels, four a pixel in the same order.
static void toLevels(const Color* from, const Color* to, uint8_t* out) {
    for (; from != to; ++from, out += 4) {
        out[0] = levelOf(from->r);
        out[1] = levelOf(from->g);
        out[2] = levelOf(from->b);
        out[3] = levelOf(from->a);
    }
}

// The most threads a fill takes: the processor's, up to 8.
static int mostBandThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// The threads a fill of the span takes: one for each 64 K pixels, at most `mostBands` (the
// processor's threads, up to 8, where 0) and the span's rows. Its bands are cut for that many;
// the crew's helpers take them with the calling thread, however many there are.
static int bandThreads(const Span& span, int mostBands) {
    constexpr long long kPixelsPerThread = 64 * 1024;
    const int most = mostBands > 0 ? mostBands : mostBandThreads();
    const int rows = std::max(span.y1 - span.y0, 1);
    return static_cast<int>(std::clamp<long long>(span.area() / kPixelsPerThread, 1, std::min(most, rows)));
}

// The helper threads the fills share their bands with, kept for the program's life: made for
// each fill, seven took the drawing thread 0.4 ms, a window's frame paid it for each region it
// redrew, and the last of them started from 0.3 to a few milliseconds after the first. The
// first fill that shares its bands makes them (a screenshot before it sets up its frame). In a
// child of fork(), which has none of them, the work runs on the calling thread alone.
class Crew {
public:
    // As many helpers as a fill ever takes beside the calling thread.
    static Crew& shared() {
        static Crew crew(mostBandThreads() - 1);
        return crew;
    }

    ~Crew() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // Runs work(i) for i from 1 to `wanted` (at most the helpers there are) on the helpers and
    // work(0) on the calling thread; returns once all are done. One run at a time: another
    // thread's waits for it.
    template <typename Work>
    void run(int wanted, const Work& work) {
        const int helpers = ::getpid() == m_owner ? std::clamp(wanted, 0, static_cast<int>(m_threads.size())) : 0;
        std::lock_guard<std::mutex> running(m_running);
        const std::function<void(int)> job = [&work](int i) { work(i); };
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = &job;
            m_wanted = helpers;
            m_left = helpers;
            ++m_generation;
        }
        if (helpers > 0) m_changed.notify_all();
        // The helpers read the work and what it refers to until they are done, so a throw here
        // waits for them before it goes on.
        std::exception_ptr failed;
        try {
            work(0);
        } catch (...) {
            failed = std::current_exception();
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [&] { return m_left == 0; });
            m_job = nullptr;
        }
        if (failed) std::rethrow_exception(failed);
    }
    // Runs work(item, thread) for every item in [0, count), the items taken in order by the
    // calling thread (0) and `wanted` helpers as each is free; returns once all are done.
    template <typename Work>
    void share(int count, int wanted, const Work& work) {
        std::atomic<int> next{0};
        run(wanted, [&](int thread) {
            for (int item = next++; item < count; item = next++) work(item, thread);
        });
    }

private:
    explicit Crew(int helpers) : m_owner(::getpid()) {
        m_threads.reserve(static_cast<size_t>(std::max(helpers, 0)));
        try {
            for (int i = 1; i <= helpers; ++i) m_threads.emplace_back([this, i] { serve(i); });
        } catch (const std::exception&) {
            // Out of threads: the fills share their bands with those made.
        }
    }

    // Runs each job whose run wants helper i, until the crew ends.
    void serve(int i) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_over || m_generation != seen; });
            if (m_over) return;
            seen = m_generation;
            if (i > m_wanted) continue;
            const std::function<void(int)>* job = m_job;
            lock.unlock();
            (*job)(i);
            lock.lock();
            if (--m_left == 0) m_done.notify_one();
        }
    }

    const pid_t m_owner;
    std::mutex m_running;
    std::mutex m_mutex;
    std::condition_variable m_changed, m_done;
    const std::function<void(int)>* m_job = nullptr;
    int m_wanted = 0;
    int m_left = 0;
    uint64_t m_generation = 0;
    bool m_over = false;
    std::vector<std::thread> m_threads;
};

// Fills the span from the background up: the background, the scene's stand-ins, then the calls,
// in their order. A large span is cut into bands of rows, filled on several threads: a pixel is
// only ever written by what lies over it in its order, whichever band it lies in, so the picture
// is the same to the bit however it is cut. What lies over one band may cost many times what
// lies over another (a screen's busy bar beside its plain backdrop), so there are several bands
// a thread, each thread taking the next band left as it comes free.
//
// With levels, the picture is not kept: each band is drawn in rows of its thread's own, few
// enough to stay in the processor's cache, and turned into the levels (width x height x 4, rows
// from the bottom up) as it is done, so that no picture of the whole frame in floats is made.
//
// The bands are taken from the top of the span down; with `rowsDone`, each band's rows [y0, y1)
// are announced once they are in the levels (from the thread that drew them), so that a PNG's
// pieces, which read the rows from the top, can be encoded while the rows below are drawn.
//
// The bands are shared with the helper threads of the program's crew (see Crew).
void fillInBands(const Target& target, const Span& span, Color background, const std::vector<Placed>& placed,
                 const std::vector<const ReadyCall*>& ready, int mostBands, uint8_t* levels = nullptr,
                 const std::function<void(int, int)>& rowsDone = {}) {
    constexpr int kBandsPerThread = 4;
    constexpr int kRowsPerOwnBand = 16;
    const int rows = span.y1 - span.y0;
    const int threads = bandThreads(span, mostBands);
    int bands = threads <= 1 ? 1 : std::min(rows, threads * kBandsPerThread);
    if (levels) bands = std::max(bands, (rows + kRowsPerOwnBand - 1) / kRowsPerOwnBand);
    // Each thread's own rows: a band's at most.
    std::vector<std::vector<Color>> own(levels ? static_cast<size_t>(threads) : 0);
    const size_t ownSize = static_cast<size_t>((rows + bands - 1) / bands) * static_cast<size_t>(target.width);
    const auto fill = [&](int taken, int thread) {
        const int band = bands - 1 - taken;
        const Span cut{span.x0, span.y0 + rows * band / bands, span.x1, span.y0 + rows * (band + 1) / bands};
        Target part = target;
        if (levels) {
            std::vector<Color>& mine = own[static_cast<size_t>(thread)];
            mine.resize(ownSize);
            part.pixels = mine.data();
            part.originY = cut.y0;
        }
        part.clipX0 = cut.x0;
        part.clipY0 = cut.y0;
        part.clipX1 = cut.x1;
        part.clipY1 = cut.y1;
        for (int y = cut.y0; y < cut.y1; ++y) {
            Color* row = part.row(y);
            std::fill(row + cut.x0, row + cut.x1, background);
        }
        drawStandIns(part, placed);
        for (const ReadyCall* call : ready) fillCall(part, cut, *call);
        if (levels) {
            for (int y = cut.y0; y < cut.y1; ++y) {
                const Color* from = part.row(y) + cut.x0;
                toLevels(from, from + (cut.x1 - cut.x0),
                         levels + (static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(cut.x0)) * 4);
            }
            if (rowsDone) rowsDone(cut.y0, cut.y1);
        }
    };
    if (threads <= 1) {
        for (int band = 0; band < bands; ++band) fill(band, 0);
        return;
    }
    Crew::shared().share(bands, threads - 1, fill);
}

// The calls as each camera draws them, in drawing order, into the items (reused): where they
// land and, with digests, what they depend on, which a later update compares.
static void placeCalls(const std::vector<UIDrawCall*>& calls, const std::vector<engine::Camera*>& cameras, int width,
                       int height, bool digests, std::vector<Item>& items) {
    size_t count = 0;
    for (engine::Camera* camera : cameras) {
        for (UIDrawCall* call : calls) {
            const int layer = call->panel()->gameObject()->layer();
            if (((camera->cullingMask() >> layer) & 1) == 0) continue;
            if (count == items.size()) items.emplace_back();
            Item& item = items[count++];
            item.call = call;
            item.id = call->panel();
            project(*call, *camera, width, height, item.screen);
            item.bounds = boundsOf(item.screen, call->indices(), width, height);
            if (digests) digest(*call, item);
            item.texture = call->mainTexture();
        }
    }
    items.resize(count);
}

namespace {

// A block of `count` plain values from malloc, not set: a picture's memory is first written by
// whatever draws it, and a texture's store takes such a block of levels as it stands.
struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using MallocBlock = std::unique_ptr<T[], FreeBlock>;

template <typename T>
MallocBlock<T> mallocBlock(size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    MallocBlock<T> block(static_cast<T*>(std::malloc(std::max<size_t>(count, 1) * sizeof(T))));
    if (!block) throw std::bad_alloc();
    return block;
}

// The whole frame set up for filling at a size, as render() and capture() draw it: the scene's
// stand-ins and the calls that meet the frame, in drawing order.
struct WholeFrame {
    Target target;
    Span whole;
    std::vector<Placed> placed;
    std::vector<Item> items;
    std::vector<ReadyCall> readied;
    std::vector<const ReadyCall*> ready;

    WholeFrame(int width, int height) : whole{0, 0, width, height} {
        target.width = target.clipX1 = width;
        target.height = target.clipY1 = height;
        const std::vector<UIDrawCall*> calls = callsToDraw();
        const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
        for (engine::Camera* camera : cameras) {
            if (!isUiCamera(*camera)) placeStandIns(target, *camera, placed);
        }
        placeCalls(calls, cameras, width, height, false, items);
        // Each ready call points into its item's screen positions: the items are all placed first.
        readied.reserve(items.size());
        for (const Item& item : items) {
            if (item.bounds.meets(whole)) readied.push_back(readyCall(*item.call, item.screen));
        }
        ready.reserve(readied.size());
        for (const ReadyCall& call : readied) ready.push_back(&call);
    }
    WholeFrame(const WholeFrame&) = delete;
    WholeFrame& operator=(const WholeFrame&) = delete;
};

// Which rows of a picture being drawn on several threads are done, for a reader on another that
// waits for the rows it needs.
class RowsDrawn {
public:
    explicit RowsDrawn(int height) : m_height(height), m_done(static_cast<size_t>(std::max(height, 0)), 0) {}

    // The rows [y0, y1), counted from the bottom, are done.
    void mark(int y0, int y1) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y) m_done[static_cast<size_t>(y)] = 1;
        // Only the readers whose rows are all done now are woken: woken at every band, each
        // reader took the lock in turn to look, and the threads drawing the bands waited for it.
        for (Waiter* waiter : m_waiters) {
            if (doneFromTop(waiter->first, waiter->end)) waiter->changed.notify_one();
        }
    }
    // The rest will never be done: every wait returns false.
    void abandon() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
        for (Waiter* waiter : m_waiters) waiter->changed.notify_one();
    }
    // Returns true once the rows [first, end), counted from the top, are done; false if abandoned.
    bool waitFromTop(int first, int end) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto over = [&] { return m_abandoned || doneFromTop(first, end); };
        if (!over()) {
            // Notified under the lock, so a waiter is still there when it is notified.
            Waiter me{first, end, {}};
            m_waiters.push_back(&me);
            me.changed.wait(lock, over);
            std::erase(m_waiters, &me);
        }
        return !m_abandoned;
    }

private:
    struct Waiter {
        int first, end;
        std::condition_variable changed;
    };

    bool doneFromTop(int first, int end) const {
        for (int row = std::max(first, 0); row < std::min(end, m_height); ++row) {
            if (!m_done[static_cast<size_t>(m_height - 1 - row)]) return false;
        }
        return true;
    }

    const int m_height;
    std::mutex m_mutex;
    std::vector<char> m_done;
    std::vector<Waiter*> m_waiters;
    bool m_abandoned = false;
};

}  // namespace

struct UIKeptFrame::State {
    Target target;
    // The picture's block, from malloc and not set as it is made: the first update (a new size
    // always redraws the whole frame) fills every pixel in its bands, on several threads, so a
    // fresh picture's memory is first written there instead of once more on this thread.
    MallocBlock<Color> pixels;
    size_t pixelCount = 0;
    Color background;
    bool drawn = false;
    bool partial = true;
    int mostBands = 0;
    int fontGeneration = -1;
    // The stand-ins of the picture kept, in drawing order.
    struct StandIn {
        const engine::FlatStandIn* standIn = nullptr;
        uint64_t digest = 0;
        std::weak_ptr<const engine::Texture> picture;
        Span extent;
    };
    std::vector<StandIn> standIns;
    std::vector<Item> items, previous;
    Update last;
    // The 8-bit copy, and the regions it lags behind in.
    std::vector<uint8_t> rgba;
    // The copy's alpha levels, rows from the bottom up (its own are all opaque, for the
    // window): a screenshot keeps the alpha only when one is see-through.
    std::vector<uint8_t> alpha;
    std::vector<Span> rgbaStale;
    bool rgbaAllStale = true;
};

UIKeptFrame::UIKeptFrame() : m_state(std::make_unique<State>()) {}
UIKeptFrame::~UIKeptFrame() = default;

void UIKeptFrame::invalidate() { m_state->drawn = false; }
void UIKeptFrame::setPartial(bool partial) { m_state->partial = partial; }
void UIKeptFrame::setMostBands(int most) { m_state->mostBands = std::max(0, most); }
int UIKeptFrame::width() const { return m_state->target.width; }
int UIKeptFrame::height() const { return m_state->target.height; }
std::span<const Color> UIKeptFrame::pixels() const { return {m_state->pixels.get(), m_state->pixelCount}; }
const UIKeptFrame::Update& UIKeptFrame::lastUpdate() const { return m_state->last; }

const UIKeptFrame::Update& UIKeptFrame::update(int width, int height, Color background) {
    State& s = *m_state;
    Target& target = s.target;
    s.last = {};
    if (width <= 0 || height <= 0) {
        target = {};
        s.pixels.reset();
        s.pixelCount = 0;
        s.drawn = false;
        s.items.clear();
        s.previous.clear();
        s.rgba.clear();
        s.alpha.clear();
        return s.last;
    }
    bool full = !s.partial || !s.drawn || target.width != width || target.height != height ||
                !(s.background == background) || s.fontGeneration != face().generation;
    if (target.width != width || target.height != height) {
        target.width = width;
        target.height = height;
        s.pixelCount = static_cast<size_t>(width) * height;
        s.pixels = mallocBlock<Color>(s.pixelCount);
        target.pixels = s.pixels.get();
    }
    s.background = background;

    const std::vector<UIDrawCall*> calls = callsToDraw();
    s.fontGeneration = face().generation;
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();

    // 1. The scene's stand-ins: one that moved, grew or changed its look redraws where it was
    // and where it is (a heroine's idle sway changes her box every frame); a stand-in that came,
    // went or changed places in the drawing order redraws the whole frame.
    std::vector<Placed> placed;
    for (engine::Camera* camera : cameras) {
        if (!isUiCamera(*camera)) placeStandIns(target, *camera, placed);
    }
    std::vector<State::StandIn> standIns;
    standIns.reserve(placed.size());
    for (const Placed& p : placed)
        standIns.push_back({p.standIn, digestOf(p), p.standIn->picture(), extentOf(p, width, height)});
    std::vector<Span> changed;
    if (standIns.size() != s.standIns.size()) full = true;
    for (size_t i = 0; !full && i < standIns.size(); ++i) {
        const State::StandIn& now = standIns[i];
        const State::StandIn& was = s.standIns[i];
        if (now.standIn != was.standIn) {
            full = true;
        } else if (now.digest != was.digest || !sameObject(now.picture, was.picture)) {
            changed.push_back(was.extent);
            changed.push_back(now.extent);
        }
    }
    s.standIns = std::move(standIns);

    // 2. The calls as each camera draws them: where they land and what they depend on.
    std::swap(s.items, s.previous);
    placeCalls(calls, cameras, width, height, true, s.items);

    // 3. The regions that changed: the calls are matched to the last frame's in order, whole
    // first; a call left over is paired, in order between the whole matches, with a left-over
    // drawing of the same panel with the same texture, shader and clip, and only its triangles
    // that differ count; any other call changes the pixels under all of it. Every pixel outside
    // those regions is covered by the same triangles in the same order as before, so it stays.
    if (!full) {
        const std::vector<Item>& was = s.previous;
        const size_t none = was.size();
        std::vector<char> matched(was.size(), 0);
        std::vector<size_t> match(s.items.size(), none);
        size_t from = 0;
        for (size_t j = 0; j < s.items.size(); ++j) {
            const Item& item = s.items[j];
            size_t k = from;
            while (k < was.size() && !(was[k].digest == item.digest && sameObject(was[k].texture, item.texture)))
                ++k;
            if (k < was.size()) {
                matched[k] = 1;
                match[j] = k;
                from = k + 1;
            }
        }
        // The old index of the next whole match after each call.
        std::vector<size_t> nextMatch(s.items.size() + 1, was.size());
        for (size_t j = s.items.size(); j-- > 0;) nextMatch[j] = match[j] != none ? match[j] : nextMatch[j + 1];
        size_t floor = 0;
        for (size_t j = 0; j < s.items.size(); ++j) {
            const Item& item = s.items[j];
            if (match[j] != none) {
                floor = match[j] + 1;
                continue;
            }
            size_t k = floor;
            const size_t end = nextMatch[j];
            while (k < end && !(matched[k] == 0 && was[k].id == item.id && was[k].shared == item.shared &&
                                sameObject(was[k].texture, item.texture)))
                ++k;
            if (k < end) {
                matched[k] = 1;
                floor = k + 1;
                changedBetween(was[k], item, width, height, changed);
            } else {
                changed.push_back(item.bounds);
            }
        }
        for (size_t k = 0; k < was.size(); ++k) {
            if (!matched[k]) changed.push_back(was[k].bounds);
        }
        changed = joinRegions(std::move(changed));
        long long area = 0;
        for (const Span& span : changed) area += span.area();
        const long long whole = static_cast<long long>(width) * height;
        if (changed.size() > kMaxRegions || area * kFullShareDenominator > whole * kFullShareNumerator)
            full = true;
    }
    if (full) changed.assign(1, Span{0, 0, width, height});
    // Each call set up once, for the first region it reaches (nothing when no region changed).
    std::vector<std::optional<ReadyCall>> readied;
    if (!changed.empty()) readied.resize(s.items.size());

    // 4. Each region from the background up: the stand-ins, then the calls that reach it.
    for (const Span& span : changed) {
        std::vector<const ReadyCall*> ready;
        for (size_t i = 0; i < s.items.size(); ++i) {
            const Item& item = s.items[i];
            if (!item.bounds.meets(span)) continue;
            if (!readied[i]) readied[i] = readyCall(*item.call, item.screen);
            ready.push_back(&*readied[i]);
        }
        fillInBands(target, span, background, placed, ready, s.mostBands);
        s.last.regions.push_back({span.x0, span.y0, span.x1 - span.x0, span.y1 - span.y0});
    }
    target.clipX0 = target.clipY0 = 0;
    target.clipX1 = width;
    target.clipY1 = height;
    // The calls may go before the next update: the kept ones are only compared.
    for (Item& item : s.items) item.call = nullptr;
    s.drawn = true;
    s.last.full = full;
    if (full) {
        s.rgbaAllStale = true;
        s.rgbaStale.clear();
    } else if (!s.rgbaAllStale) {
        s.rgbaStale.insert(s.rgbaStale.end(), changed.begin(), changed.end());
    }
    return s.last;
}

const std::vector<uint8_t>& UIKeptFrame::topDownRgba() {
    State& s = *m_state;
    const int width = s.target.width, height = s.target.height;
    const size_t size = static_cast<size_t>(width) * height * 4;
    if (s.rgba.size() != size) {
        s.rgba.assign(size, 0);
        s.alpha.assign(size / 4, 255);
        s.rgbaAllStale = true;
    }
    if (s.rgbaAllStale) {
        s.rgbaStale.assign(1, Span{0, 0, width, height});
        s.rgbaAllStale = false;
    }
    for (const Span& span : s.rgbaStale) {
        for (int y = std::max(0, span.y0); y < std::min(height, span.y1); ++y) {
            const Color* from = &s.target.pixels[static_cast<size_t>(y) * width];
            uint8_t* row = &s.rgba[static_cast<size_t>(height - 1 - y) * width * 4];
            uint8_t* alpha = &s.alpha[static_cast<size_t>(y) * width];
            for (int x = std::max(0, span.x0); x < std::min(width, span.x1); ++x) {
                const Color c = from[x];
                row[x * 4 + 0] = levelOf(c.r);
                row[x * 4 + 1] = levelOf(c.g);
                row[x * 4 + 2] = levelOf(c.b);
                row[x * 4 + 3] = 255;
                alpha[x] = levelOf(c.a);
            }
        }
    }
    s.rgbaStale.clear();
    return s.rgba;
}

// Whether every alpha level is 255: eight at a time, whole (0.02 ms for a 640 x 960 picture,
// where a byte at a time took 0.15).
static bool allOpaque(const std::vector<uint8_t>& alpha) {
    uint64_t all = ~uint64_t{0};
    size_t i = 0;
    for (; i + 8 <= alpha.size(); i += 8) {
        uint64_t eight;
        std::memcpy(&eight, alpha.data() + i, 8);
        all &= eight;
    }
    for (; i < alpha.size(); ++i) all &= ~uint64_t{0xff} | alpha[i];
    return all == ~uint64_t{0};
}

bool UIKeptFrame::writePng(const std::filesystem::path& file) {
    State& s = *m_state;
    const int width = s.target.width, height = s.target.height;
    if (!s.drawn || width <= 0 || height <= 0) {
        engine::Log::errorf("UIKeptFrame: no picture to write to '{}'", file.string());
        return false;
    }
    // The window's bytes are the picture's levels with every alpha made opaque: over an opaque
    // background every mix is opaque, so they are written as they stand, without alpha. A
    // picture whose drawing left a pixel see-through after all (a texel that is not a number)
    // is written with its alpha, as capture() writes it.
    const std::vector<uint8_t>& rgba = topDownRgba();
    std::vector<uint8_t> png;
    if (allOpaque(s.alpha)) {
        // The pieces on the fill's helpers, which the window's frames keep: no thread is made.
        const auto onCrew = [](size_t count, const std::function<void(size_t)>& work) {
            Crew::shared().share(static_cast<int>(count), static_cast<int>(count) - 1,
                                 [&](int piece, int) { work(static_cast<size_t>(piece)); });
        };
        png = engine::encodeTopDownRgbaToPng(rgba.data(), width, height, true, onCrew);
    } else {
        const Color* pixels = s.pixels.get();
        MallocBlock<uint8_t> levels = mallocBlock<uint8_t>(s.pixelCount * 4);
        toLevels(pixels, pixels + s.pixelCount, levels.get());
        png = engine::encodeBottomUpRgbaToPng(levels.get(), width, height);
    }
    if (png.empty()) {
        engine::Log::errorf("UIKeptFrame: the picture's PNG could not be encoded");
        return false;
    }
    // Atomic like every file the client writes: a reader never sees half a picture.
    return engine::FileSystem::writeBytes(file, png);
}

void UIRasterizer::paintGlyphs(DynamicFont& font) {
    const auto& texture = font.texture();
    if (!texture) return;
    engine::PixelStore& store = texture->store();
    const Painted now{face().generation, font.textureRebuildCount(), font.glyphCount(), texture->height(),
                      texture.get(),     store.changeCount()};
    Painted& was = paintedFonts()[&font];
    // Neither the face, the cells' places nor the store changed since the last paint.
    const bool cellsKept = was.generation == now.generation && was.rebuilds == now.rebuilds &&
                           was.height == now.height && was.texture == now.texture && was.changes == now.changes;
    if (cellsKept && was.glyphs == now.glyphs) return;
    const int th = store.height(), tw = store.width();
    // A cell's coverage into levels of the whole texture, rows from the bottom (the cell's y is
    // from the top); only where a glyph covers, over the texture's clear white.
    const auto paintCell = [&](const DynamicFont::GlyphCell& cell, uint8_t* levels, int row0, int rows) {
        const std::vector<unsigned char>& cov = cachedCoverage(cell);
        for (int j = 0; j < cell.height; ++j) {
            int row = th - 1 - (cell.y + j);
            if (row < row0 || row >= row0 + rows) continue;
            for (int i = 0; i < cell.width; ++i) {
                int col = cell.x + i;
                if (col < 0 || col >= tw) continue;
                unsigned char c = cov[static_cast<size_t>(j) * cell.width + i];
                if (c) levels[(static_cast<size_t>(row - row0) * static_cast<size_t>(tw) + static_cast<size_t>(col)) * 4 + 3] = c;
            }
        }
    };
    // The levels painted before, read only where glyphs joined (a whole paint replaces them).
    const uint8_t* stored = cellsKept && was.glyphs < now.glyphs && tw > 0 && th > 0 ? store.bytes8() : nullptr;
    if (stored) {
        // Only glyphs joined: their cells, on texels no cell took before, are painted into the
        // rows they lie in. Painting the whole texture again for the screen's one new glyph was
        // most of a screenshot's glyph time.
        const size_t rowBytes = static_cast<size_t>(tw) * 4;
        std::vector<uint8_t> rows;
        for (const DynamicFont::GlyphCell& cell : font.glyphCellsSince(was.glyphs)) {
            // The cell's rows, counted from the bottom: [low, high).
            const int low = std::max(th - (cell.y + cell.height), 0), high = std::min(th - cell.y, th);
            if (low >= high) continue;
            rows.assign(stored + static_cast<size_t>(low) * rowBytes, stored + static_cast<size_t>(high) * rowBytes);
            paintCell(cell, rows.data(), low, high - low);
            for (int y = low; y < high; ++y) store.setRowBytes8(y, rows.data() + static_cast<size_t>(y - low) * rowBytes);
        }
        was = now;
        was.changes = store.changeCount();
        return;
    }
    was = now;
    if (tw <= 0 || th <= 0) {
        store.fill(Color{1, 1, 1, 0});
        was.changes = store.changeCount();
        return;
    }
    // White, its alpha the glyphs' coverage (a level c is the colour's c / 255), made as a block
    // of levels the store takes at once: a texel at a time through the store's checks was most
    // of a first screenshot's glyphs.
    const size_t texels = static_cast<size_t>(tw) * static_cast<size_t>(th);
    MallocBlock<uint8_t> levels = mallocBlock<uint8_t>(texels * 4);
    for (size_t i = 0; i < texels; ++i) {
        uint8_t* p = levels.get() + i * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = 0;
    }
    for (const DynamicFont::GlyphCell& cell : font.glyphCells()) paintCell(cell, levels.get(), 0, th);
    store.adoptBytes8(levels.release());
    was.changes = store.changeCount();
}

bool UIRasterizer::capture(const engine::World& world, const std::filesystem::path& file) {
    const int width = world.screenWidth(), height = world.screenHeight();
    if (width <= 0 || height <= 0) {
        engine::Log::errorf("UIRasterizer: no frame to capture at {}x{}", width, height);
        return false;
    }
    // The frame as render() draws it, its PNG encoded as its rows are done: the bands are drawn
    // from the top down and the PNG's pieces read the rows from the top, so most of the encoding
    // runs while the rows below are still being drawn, instead of after the whole picture. The
    // encoder starts first, so that its threads are made while the frame is set up.
    MallocBlock<uint8_t> levels = mallocBlock<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    RowsDrawn drawn(height);
    // Over an opaque background every mix is opaque, so the PNG is written without alpha (a
    // quarter less to deflate); a frame whose drawing left any pixel see-through after all (a
    // texel or colour that is not a number) is encoded again with its alpha once drawn.
    std::atomic<bool> seeThrough{false};
    std::vector<uint8_t> png;
    std::thread encoder([&] {
        png = engine::encodeBottomUpRgbaToPng(
            levels.get(), width, height, [&](int first, int end) { return drawn.waitFromTop(first, end); }, true);
    });
    try {
        // The fill's helpers, made here if no drawing made them before, so that their making is
        // done before the frame is set up rather than on the fill's path. A new thread may still
        // start late (placed on a busy processor); the bands go to the threads that are running.
        Crew::shared();
        const WholeFrame frame(width, height);
        fillInBands(frame.target, frame.whole, engine::Color::black(), frame.placed, frame.ready, 0, levels.get(),
                    [&](int y0, int y1) {
                        const uint8_t* row = levels.get() + static_cast<size_t>(y0) * static_cast<size_t>(width) * 4;
                        const uint8_t* end = levels.get() + static_cast<size_t>(y1) * static_cast<size_t>(width) * 4;
                        for (const uint8_t* p = row; p != end; p += 4) {
                            if (p[3] != 255) {
                                seeThrough.store(true, std::memory_order_relaxed);
                                break;
                            }
                        }
                        drawn.mark(y0, y1);
                    });
    } catch (...) {
        // The encoder gives up on the rows that will never come.
        drawn.abandon();
        encoder.join();
        throw;
    }
    encoder.join();
    if (seeThrough.load(std::memory_order_relaxed)) png = engine::encodeBottomUpRgbaToPng(levels.get(), width, height);
    if (png.empty()) {
        engine::Log::errorf("UIRasterizer: the frame's PNG could not be encoded");
        return false;
    }
    // Atomic like every file the client writes: a reader never sees half a picture.
    return engine::FileSystem::writeBytes(file, png);
}

bool UIRasterizer::drawsCharacter(char32_t ch) {
    if (isBlank(ch) || ch == U'\n') return true;
    const auto [info, glyph] = glyphFor(ch);
    return info == nullptr || glyph != 0;
}

void UIRasterizer::setFontFile(const std::filesystem::path& file) {
    Face& f = face();
    f.file = file;
    f.tried = f.loaded = f.warned = false;
    f.bytes.clear();
    ++f.generation;
}

const std::filesystem::path& UIRasterizer::fontFile() {
    return face().file;
}

void UIRasterizer::limitLanes(int most) {
    spriteLaneLimit.store(std::max(most, 0), std::memory_order_relaxed);
}

std::shared_ptr<engine::Texture2D> UIRasterizer::render(int width, int height, Color background) {
    if (width <= 0 || height <= 0) return nullptr;
    // The frame as a kept frame's whole update draws it, each band turned into the texture's
    // levels as it is done: a picture of the frame in floats, ten megabytes taken from the
    // system and converted again whole, was a third of a screenshot's time.
    MallocBlock<uint8_t> levels = mallocBlock<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    WholeFrame frame(width, height);
    fillInBands(frame.target, frame.whole, background, frame.placed, frame.ready, 0, levels.get());
    auto image = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
    image->store().adoptBytes8(levels.release());
    image->apply(false, false);
    return image;
}

}  // namespace gui
