#include "gui/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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
#pragma GCC diagnostic ignored "-Wuseless-cast"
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

// The face, loaded on first use; null (and one warning per file) when it cannot be read.
const stbtt_fontinfo* loadedFace() {
    Face& f = face();
    if (!f.tried) {
        f.tried = true;
        std::ifstream in(f.file, std::ios::binary);
        if (in) {
            f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            int offset = stbtt_GetFontOffsetForIndex(f.bytes.data(), 0);
            f.loaded = offset >= 0 && stbtt_InitFont(&f.info, f.bytes.data(), offset) != 0;
        }
        if (!f.loaded && !f.warned) {
            f.warned = true;
            engine::Log::warningf("Rasteriser: cannot read the font file '{}'; glyphs are drawn as boxes",
                                  f.file.string());
        }
    }
    return f.loaded ? &f.info : nullptr;
}

bool isBlank(char32_t ch) {
    return ch == U' ' || ch == U'\t' || ch == 0x3000 || ch == 0xA0;
}

// Coverage of one glyph, cell.width x cell.height, rows from the cell's top.
std::vector<unsigned char> glyphCoverage(const DynamicFont::GlyphCell& cell) {
    std::vector<unsigned char> cov(static_cast<size_t>(cell.width) * cell.height, 0);
    if (isBlank(cell.ch) || cell.width <= 0 || cell.height <= 0) return cov;
    const stbtt_fontinfo* info = loadedFace();
    int glyph = info ? stbtt_FindGlyphIndex(info, static_cast<int>(cell.ch)) : 0;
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

// What a font's texture was painted for.
struct Painted {
    int generation = -1;
    int rebuilds = -1;
    int glyphs = -1;
    int height = -1;
    const engine::Texture2D* texture = nullptr;
};

std::map<const DynamicFont*, Painted>& paintedFonts() {
    static std::map<const DynamicFont*, Painted> map;
    return map;
}

// ---- filling ----

struct Target {
    int width = 0, height = 0;
    std::vector<Color> pixels;  // rows from the bottom up
};

Color sample(const engine::Texture* texture, Vec2 uv) {
    if (!texture || !texture->hasStorage() || texture->width() <= 0 || texture->height() <= 0)
        return Color::white();
    if (texture->filterMode() == engine::FilterMode::Point) {
        int x = static_cast<int>(std::floor(uv.x * static_cast<float>(texture->width())));
        int y = static_cast<int>(std::floor(uv.y * static_cast<float>(texture->height())));
        return texture->storedPixel(x, y);
    }
    return texture->sampleBilinear(uv.x, uv.y);
}

// Straight-alpha "over".
void blend(Color& dst, Color src) {
    float a = std::clamp(src.a, 0.0f, 1.0f);
    if (a <= 0) return;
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

Color shade(const engine::Texture* texture, Vec2 uv, const Shading& shading) {
    if (!shading.blurs) return sample(texture, uv);
    Color sum{0, 0, 0, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            sum = sum + sample(texture, {uv.x + static_cast<float>(i) * shading.step.x,
                                         uv.y + static_cast<float>(j) * shading.step.y});
    return sum * (1.0f / 9.0f);
}

// Towards the colour's luminance by `grey` (0 keeps it, 1 is fully grey), then `brighten`
// more white.
Color greyed(Color c, float grey, float brighten) {
    float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    auto channel = [&](float v) { return v + (lum - v) * grey + brighten; };
    return Color{channel(c.r), channel(c.g), channel(c.b), c.a};
}

void drawCall(Target& target, const UIDrawCall& call, const engine::Camera& camera) {
    UIPanel* panel = call.panel();
    const Shading shading = shadingOf(call);
    const auto& uv2 = call.uv2();
    const auto& verts = call.verts();
    const auto& uvs = call.uvs();
    const auto& cols = call.cols();
    const auto& indices = call.indices();
    const engine::Texture* texture = call.mainTexture().get();
    const engine::Mat4& toWorld = panel->gameObject()->transform().localToWorldMatrix();
    Clip clip = clipOf(*panel);

    std::vector<Vec2> screen(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        Vec3 vp = camera.worldToViewportPoint(toWorld.multiplyPoint3x4(verts[i]));
        screen[i] = {vp.x * static_cast<float>(target.width), vp.y * static_cast<float>(target.height)};
    }
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        size_t i0 = static_cast<size_t>(indices[t]), i1 = static_cast<size_t>(indices[t + 1]),
               i2 = static_cast<size_t>(indices[t + 2]);
        if (i0 >= verts.size() || i1 >= verts.size() || i2 >= verts.size()) continue;
        // Counter-clockwise on the screen, so that every inside edge value is positive.
        if ((screen[i1].x - screen[i0].x) * (screen[i2].y - screen[i0].y) -
                (screen[i1].y - screen[i0].y) * (screen[i2].x - screen[i0].x) < 0)
            std::swap(i1, i2);
        Vec2 a = screen[i0], b = screen[i1], c = screen[i2];
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area < 1e-12f) continue;
        // A pixel centre on an edge belongs to one of the two triangles sharing it: to the one
        // that runs the edge downwards (or leftwards when it is level).
        auto owns = [](Vec2 p, Vec2 q) { return q.y < p.y || (q.y == p.y && q.x < p.x); };
        bool own0 = owns(b, c), own1 = owns(c, a), own2 = owns(a, b);
        // The bounds are clamped to the target while still floating point: a vertex far off
        // the screen (or projected from behind the camera) lies beyond what an int holds.
        if (!std::isfinite(area)) continue;
        auto pixel = [](float v, int limit) {
            return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(limit)));
        };
        int minX = std::max(0, pixel(std::floor(std::min({a.x, b.x, c.x})), target.width));
        int maxX = std::min(target.width - 1, pixel(std::ceil(std::max({a.x, b.x, c.x})), target.width));
        int minY = std::max(0, pixel(std::floor(std::min({a.y, b.y, c.y})), target.height));
        int maxY = std::min(target.height - 1, pixel(std::ceil(std::max({a.y, b.y, c.y})), target.height));
        bool hasUv = uvs.size() == verts.size();
        bool hasCol = cols.size() == verts.size();
        bool hasGrey = shading.greys && uv2.size() == verts.size();
        for (int y = minY; y <= maxY; ++y) {
            float py = static_cast<float>(y) + 0.5f;
            for (int x = minX; x <= maxX; ++x) {
                float px = static_cast<float>(x) + 0.5f;
                float e0 = (c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x);
                float e1 = (a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x);
                float e2 = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
                if (e0 < 0 || e1 < 0 || e2 < 0) continue;
                if ((e0 == 0 && !own0) || (e1 == 0 && !own1) || (e2 == 0 && !own2)) continue;
                float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
                Vec3 local = verts[i0] * w0 + verts[i1] * w1 + verts[i2] * w2;
                float cut = clip.factor(local.x, local.y);
                if (cut <= 0) continue;
                Color col = hasCol ? cols[i0] * w0 + cols[i1] * w1 + cols[i2] * w2 : Color::white();
                Color tex = Color::white();
                if (hasUv) {
                    Vec2 uv{uvs[i0].x * w0 + uvs[i1].x * w1 + uvs[i2].x * w2,
                            uvs[i0].y * w0 + uvs[i1].y * w1 + uvs[i2].y * w2};
                    tex = shade(texture, uv, shading);
                }
                Color out = tex * col;
                if (hasGrey) {
                    out = greyed(out, uv2[i0].x * w0 + uv2[i1].x * w1 + uv2[i2].x * w2,
                                 uv2[i0].y * w0 + uv2[i1].y * w1 + uv2[i2].y * w2);
                }
                out.a *= cut;
                blend(target.pixels[static_cast<size_t>(y) * target.width + x], out);
            }
        }
    }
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
    const int minX = first(box.x0, target.width), maxX = first(box.x1, target.width);
    const int minY = first(box.y0, target.height), maxY = first(box.y1, target.height);
    if (minX >= maxX || minY >= maxY) return;
    if (texture && (!texture->hasStorage() || texture->width() <= 0 || texture->height() <= 0))
        texture = nullptr;
    const int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    // The nearest texel column of each pixel column.
    std::vector<int> columns;
    if (texture) {
        columns.resize(static_cast<size_t>(maxX - minX));
        for (int x = minX; x < maxX; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - box.x0) / w;
            columns[static_cast<size_t>(x - minX)] =
                std::clamp(static_cast<int>(u * static_cast<float>(tw)), 0, tw - 1);
        }
    }
    for (int y = minY; y < maxY; ++y) {
        const float v = (static_cast<float>(y) + 0.5f - box.y0) / h;
        const int row = texture ? std::clamp(static_cast<int>(v * static_cast<float>(th)), 0, th - 1) : 0;
        Color* line = &target.pixels[static_cast<size_t>(y) * target.width];
        for (int x = minX; x < maxX; ++x) {
            const Color out =
                texture ? texture->storedPixel(columns[static_cast<size_t>(x - minX)], row) * tint : tint;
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
                if (bw > 0 && bh > 0) {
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
            const int left = static_cast<int>(std::lround(penX)) + x0;
            for (int j = 0; j < bh; ++j) {
                // Bitmap rows run downwards from the glyph's top (baseline + y0 in font space).
                const int y = baseline - (y0 + j);
                if (y < 0 || y >= target.height) continue;
                for (int i = 0; i < bw; ++i) {
                    const int x = left + i;
                    if (x < 0 || x >= target.width) continue;
                    const unsigned char c = bitmap[static_cast<size_t>(j) * bw + i];
                    if (c) blend(target.pixels[static_cast<size_t>(y) * target.width + x],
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

// The stand-ins the camera sees, each as a camera-facing quad: backdrops first, then the rest
// from the farthest to the nearest, so that nearer objects lie over farther ones. Objects behind
// the near plane are left out.
void drawStandIns(Target& target, const engine::Camera& camera) {
    engine::World* world = engine::World::currentOrNull();
    if (!world) return;
    const PixelBox view = viewBox(target, camera);
    struct Placed {
        const engine::FlatStandIn* standIn;
        PixelBox box;
        float depth;
    };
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

}  // namespace

void UIRasterizer::paintGlyphs(DynamicFont& font) {
    const auto& texture = font.texture();
    if (!texture) return;
    Painted now{face().generation, font.textureRebuildCount(), font.glyphCount(), texture->height(),
                texture.get()};
    Painted& was = paintedFonts()[&font];
    if (was.generation == now.generation && was.rebuilds == now.rebuilds && was.glyphs == now.glyphs &&
        was.height == now.height && was.texture == now.texture)
        return;
    was = now;
    engine::PixelStore& store = texture->store();
    store.fill(Color{1, 1, 1, 0});
    int th = store.height(), tw = store.width();
    for (const DynamicFont::GlyphCell& cell : font.glyphCells()) {
        std::vector<unsigned char> cov = glyphCoverage(cell);
        for (int j = 0; j < cell.height; ++j) {
            int row = th - 1 - (cell.y + j);
            if (row < 0 || row >= th) continue;
            for (int i = 0; i < cell.width; ++i) {
                int col = cell.x + i;
                if (col < 0 || col >= tw) continue;
                unsigned char c = cov[static_cast<size_t>(j) * cell.width + i];
                if (c) store.set(col, row, Color{1, 1, 1, static_cast<float>(c) / 255.0f});
            }
        }
    }
}

bool UIRasterizer::capture(const engine::World& world, const std::filesystem::path& file) {
    auto image = render(world.screenWidth(), world.screenHeight());
    return image && image->writePng(file);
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

std::shared_ptr<engine::Texture2D> UIRasterizer::render(int width, int height, Color background) {
    if (width <= 0 || height <= 0) return nullptr;
    Target target;
    target.width = width;
    target.height = height;
    target.pixels.assign(static_cast<size_t>(width) * height, background);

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
                if (auto font = label->trueTypeFont()) paintGlyphs(*font);
            }
        }
    }
    // The scene first, then the UI over it, whatever the cameras' depths: the UI cameras clear
    // nothing but depth, so the screens always lie over the 3D scene.
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    for (engine::Camera* camera : cameras) {
        if (!isUiCamera(*camera)) drawStandIns(target, *camera);
    }
    for (engine::Camera* camera : cameras) {
        for (UIDrawCall* call : calls) {
            int layer = call->panel()->gameObject()->layer();
            if (((camera->cullingMask() >> layer) & 1) == 0) continue;
            drawCall(target, *call, *camera);
        }
    }
    auto image = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
    image->setPixels(target.pixels);
    image->apply(false, false);
    return image;
}

}  // namespace gui
