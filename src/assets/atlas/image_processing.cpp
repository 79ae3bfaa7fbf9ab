/*
 * Resamples, composites and recolours pictures on the CPU, pixel by pixel. The scalers write into
 * the shared ColorBuffer and return it, so a result lasts only until the next use of that buffer.
 * The blenders write straight into the target texture through one source-over step and differ in
 * how they choose the source sample. The colour transforms run each pixel through a matrix and
 * then an optional per-channel factor. Nothing here calls apply() on a texture it changed, so that
 * is left to the caller.
 */
#include "assets/atlas/image_processing.h"

#include "engine/log.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {
// Round to nearest, halves to the even neighbour (the default floating-point rounding).
int roundEven(float v) { return static_cast<int>(std::nearbyint(v)); }
// The fraction is held to 0..1, so the result stays between a and b; saturate and the brighten
// factor rely on this.
float lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The buffer ready for a target region, or null when it is too large or the source unreadable.
ColorBuffer* targetBuffer(const engine::Texture2D& texture, int targetWidth, int targetHeight) {
    // Get() sets the count to 0, and a refused size leaves it there. Negative sides are caught
    // before the multiplication, since -4 by -4 would pass as 16.
    ColorBuffer& b = ColorBuffer::Get();
    if (targetWidth < 0 || targetHeight < 0 || !b.setCount(targetWidth * targetHeight) ||
        !readableForProcessing(texture))
        return nullptr;
    return &b;
}

// Where sample k of n lands between the edges: k / (n - 1), and the low edge for n = 1.
float edgeToEdge(int k, int n) { return n > 1 ? float(k) / float(n - 1) : 0.0f; }
}  // namespace

// --- ImageScaler ---

ColorBuffer& ImageScaler::ScaleImageLinear(const engine::Texture2D& texture, int x, int y, int w,
                                           int h, int targetWidth, int targetHeight) {
    // Takes one source pixel for each target pixel, without mixing neighbours. Scaling 4 pixels to
    // 8 puts target 1 at 0.5, target 3 at 1.5 and target 5 at 2.5, which round to source offsets
    // 0, 2 and 2.
    ColorBuffer* b = targetBuffer(texture, targetWidth, targetHeight);
    if (!b) return ColorBuffer::Instance();
    const float sx = 1.0f / float(targetWidth), sy = 1.0f / float(targetHeight);
    for (int i = 0; i < targetHeight; ++i)
        for (int j = 0; j < targetWidth; ++j)
            b->data()[i * targetWidth + j] = texture.getPixel(x + roundEven(sx * float(w * j)),
                                                              y + roundEven(sy * float(h * i)));
    return *b;
}

ColorBuffer& ImageScaler::ScaleImageBilinear(const engine::Texture2D& texture, int x, int y,
                                             int w, int h, int targetWidth, int targetHeight) {
    ColorBuffer* b = targetBuffer(texture, targetWidth, targetHeight);
    if (!b) return ColorBuffer::Instance();
    // A target side of 0 makes the step infinite, but the loops then do not run, so it is never
    // used.
    const float sx = 1.0f / float(targetWidth), sy = 1.0f / float(targetHeight);
    for (int i = 0; i < targetHeight; ++i) {
        for (int j = 0; j < targetWidth; ++j) {
            // The position stays fractional and is divided by the whole texture's size, not the
            // region's, because getPixelBilinear takes uvs over the full texture. Scaling 4 pixels
            // to 8 from x = 0 puts target 3 at pixel 1.5.
            const float u = (float(x) + float(w) * (float(j) * sx)) / float(texture.width());
            const float v = (float(y) + float(h) * (float(i) * sy)) / float(texture.height());
            const engine::Color c = texture.getPixelBilinear(u, v);
            if (c.a < 0)
                engine::Log::warningf("pixel at {},{}    : ({}, {}, {}, {})", u, v, c.r, c.g, c.b,
                                      c.a);
            b->data()[i * targetWidth + j] = c;
        }
    }
    return *b;
}

// Cubic convolution weight of a sample at distance val: 1 at 0, and 0 at 1 and from 2 on. Between
// 1 and 2 it is negative, which sharpens edges. At 0.5 it is 0.625 and at 1.5 it is -0.125, so
// four samples around a midpoint weigh -0.125, 0.625, 0.625 and -0.125, which add up to 1.
float ImageScaler::getRight(float val) {
    const float t = std::fabs(val);
    if (t >= 2) return 0;
    if (t < 1) return t * t * t - 2 * t * t + 1;
    return -t * t * t + 5 * t * t - 8 * t + 4;
}

ColorBuffer& ImageScaler::ScaleImageTrilinear(const engine::Texture2D& texture, int x, int y,
                                              int w, int h, int targetWidth, int targetHeight) {
    // Mixes a 4 x 4 block of source pixels for each target pixel, using getRight for the weights
    // along both axes.
    ColorBuffer* b = targetBuffer(texture, targetWidth, targetHeight);
    if (!b) return ColorBuffer::Instance();
    const float stepX = 1.0f / float(targetWidth), stepY = 1.0f / float(targetHeight);
    for (int i = 0; i < targetHeight; ++i) {
        const float sy = stepY * float(h * i);
        const int iy = static_cast<int>(std::floor(sy));
        const float fy = sy - float(iy);
        // Weights for the rows at iy - 1, iy, iy + 1 and iy + 2, by their distance from the
        // sample. When fy is 0 they are 0, 1, 0 and 0, so a sample that falls on a pixel copies it
        // unchanged.
        const float wy[4] = {getRight(fy + 1), getRight(fy), getRight(fy - 1), getRight(fy - 2)};
        for (int j = 0; j < targetWidth; ++j) {
            const float sx = stepX * float(w * j);
            const int ix = static_cast<int>(std::floor(sx));
            const float fx = sx - float(ix);
            const float wx[4] = {getRight(fx + 1), getRight(fx), getRight(fx - 1),
                                 getRight(fx - 2)};
            engine::Color sum(0, 0, 0, 0);
            // Each column is summed along y first, then the four sums are mixed along x. The block
            // starts one pixel before the sample and ends two after it, so near an edge it reads
            // outside the region. Nothing here clamps the sum, and negative weights can carry it
            // outside 0..1.
            for (int c = 0; c < 4; ++c) {
                engine::Color column(0, 0, 0, 0);
                for (int r = 0; r < 4; ++r)
                    column = column +
                             texture.getPixel(x + ix - 1 + c, y + iy - 1 + r) * wy[r];
                sum = sum + column * wx[c];
            }
            b->data()[i * targetWidth + j] = sum;
        }
    }
    return *b;
}

// --- ImageBlender ---

void ImageBlender::blend(engine::Texture2D& target, engine::Color s, int x, int y) {
    // The colour mix is weighted by the source alpha alone; the target's alpha enters only the new
    // alpha. Two alphas of 0.5 give 1 - 0.5 * 0.5 = 0.75, and a red of 1 over a red of 0 gives
    // 0.5.
    const engine::Color d = target.getPixel(x, y);
    engine::Color out(d.r * (1 - s.a) + s.r * s.a, d.g * (1 - s.a) + s.g * s.a,
                      d.b * (1 - s.a) + s.b * s.a, 1 - (1 - s.a) * (1 - d.a));
    target.setPixel(x, y, out);
}

void ImageBlender::Blend(engine::Texture2D& target, int x, int y, const engine::Texture2D& texture) {
    // Without a target size the source rectangle is in pixels and is copied one to one. The
    // overloads that take w and h use a uv rectangle in 0..1 instead.
    Blend(target, x, y, texture, engine::Rect(0, 0, float(texture.width()), float(texture.height())));
}

void ImageBlender::Blend(engine::Texture2D& target, int x, int y, int w, int h,
                         const engine::Texture2D& texture) {
    Blend(target, x, y, w, h, texture, engine::Rect(0, 0, 1, 1));
}

void ImageBlender::Blend(engine::Texture2D& target, int x, int y, const engine::Texture2D& texture,
                         engine::Rect rect) {
    // The target must be readable as well, because blend reads each pixel before it writes it.
    if (!readableForProcessing(texture) || !readableForProcessing(target)) return;
    const int rx = roundEven(rect.x), ry = roundEven(rect.y);
    const int w = roundEven(rect.width), h = roundEven(rect.height);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) blend(target, texture.getPixel(rx + j, ry + i), x + j, y + i);
}

void ImageBlender::Blend(engine::Texture2D& target, int x, int y, int w, int h,
                         const engine::Texture2D& texture, engine::Rect uv) {
    if (!readableForProcessing(texture) || !readableForProcessing(target)) return;
    // The first and last pixels sample exactly the two edges of uv: for w = 5 the fractions are 0,
    // 0.25, 0.5, 0.75 and 1. The scalers step by j / w instead and stop short of the far edge.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            blend(target,
                  texture.getPixelBilinear(uv.xMin() + uv.width * edgeToEdge(j, w),
                                           uv.yMin() + uv.height * edgeToEdge(i, h)),
                  x + j, y + i);
}

// Nine-slice drawing: the margins keep their size in pixels while the middle stretches or shrinks
// to fill the rest. Each axis is split into three bands on its own, and their crossings make the
// nine areas.
void ImageBlender::Blend(engine::Texture2D& target, int x, int y, int w, int h,
                         const engine::Texture2D& texture, engine::Rect uv, engine::Vec4 border) {
    if (h < 1 || !readableForProcessing(texture) || !readableForProcessing(target)) return;
    const float W = float(texture.width()), H = float(texture.height());
    // The border holds left, top, right and bottom in x, y, z and w, counted in pixels of the
    // whole texture, which is why it is divided by W and H below.
    const int L = roundEven(border.x), R = roundEven(border.z);
    const int Bt = roundEven(border.w), Tp = roundEven(border.y);
    for (int i = 0; i < h; ++i) {
        float v;
        // Each branch divides by a positive number: the first needs Bt above 0, the second Tp
        // above 0, and the last leaves at least one middle row. With h = 10 and both margins 2,
        // rows 0 and 1 are the bottom band, 2 to 7 the middle and 8 and 9 the top, where row 9
        // lands on yMax.
        if (i < Bt)
            v = lerp01(uv.yMin(), uv.yMin() + float(Bt) / H, float(i) / float(Bt));
        else if (i > h - 1 - Tp)
            v = lerp01(uv.yMax() - float(Tp) / H, uv.yMax(),
                       float(i - (h - 1 - Tp)) / float(Tp));
        else
            v = lerp01(uv.yMin() + float(Bt) / H, uv.yMax() - float(Tp) / H,
                       float(i - Bt) / float(h - Bt - Tp));
        for (int j = 0; j < w; ++j) {
            float u;
            if (j < L)
                u = lerp01(uv.xMin(), uv.xMin() + float(L) / W, float(j) / float(L));
            else if (j > w - 1 - R)
                u = lerp01(uv.xMax() - float(R) / W, uv.xMax(),
                           float(j - (w - 1 - R)) / float(R));
            else
                u = lerp01(uv.xMin() + float(L) / W, uv.xMax() - float(R) / W,
                           float(j - L) / float(w - L - R));
            blend(target, texture.getPixelBilinear(u, v), x + j, y + i);
        }
    }
}

// --- ImageColorTransform ---

using ColorMatrix = ImageColorTransform::ColorMatrix;

// In a coefficient's name the first letter is the input channel and the second the output, so rg
// is how much red goes into green. Nine values cover colour only, and aa = 1 carries alpha
// through.
ColorMatrix::ColorMatrix(std::span<const float, 9> v)
    : rr(v[0]), rg(v[1]), rb(v[2]), gr(v[3]), gg(v[4]), gb(v[5]), br(v[6]), bg(v[7]), bb(v[8]),
      aa(1) {}

ColorMatrix::ColorMatrix(std::span<const float, 16> v)
    : rr(v[0]), rg(v[1]), rb(v[2]), ra(v[3]), gr(v[4]), gg(v[5]), gb(v[6]), ga(v[7]), br(v[8]),
      bg(v[9]), bb(v[10]), ba(v[11]), ar(v[12]), ag(v[13]), ab(v[14]), aa(v[15]) {}

// Every fifth value is a factor. Though it is listed with an input channel's row, TransformColor
// applies it to the output channel of the same letter.
ColorMatrix::ColorMatrix(std::span<const float, 20> v)
    : rr(v[0]), rg(v[1]), rb(v[2]), ra(v[3]), rf(v[4]), gr(v[5]), gg(v[6]), gb(v[7]), ga(v[8]),
      gf(v[9]), br(v[10]), bg(v[11]), bb(v[12]), ba(v[13]), bf(v[14]), ar(v[15]), ag(v[16]),
      ab(v[17]), aa(v[18]), af(v[19]) {}

ColorMatrix ColorMatrix::identity() {
    ColorMatrix m;
    m.rr = m.gg = m.bb = m.aa = 1;
    return m;
}

// Blends between grey at 0 and the unchanged colour at 1; values outside act as the nearest end.
// At 0.5 rr is 0.65 and rg and rb are 0.15, so pure red becomes (0.65, 0.15, 0.15). The weights
// into each output add up to 1, so greys keep their value.
ColorMatrix ColorMatrix::saturate(float s) {
    if (s == 1) return identity();
    ColorMatrix m;
    m.rr = lerp01(0.3f, 1, s);
    m.rg = m.rb = lerp01(0.3f, 0, s);
    m.gg = lerp01(0.59f, 1, s);
    m.gr = m.gb = lerp01(0.59f, 0, s);
    m.bb = lerp01(0.11f, 1, s);
    m.br = m.bg = lerp01(0.11f, 0, s);
    m.aa = 1;
    return m;
}

ColorMatrix& ColorMatrix::brighten(float bright) {
    const float b = std::clamp(bright, -1.0f, 1.0f);
    // Overwrites the three colour factors and switches the mode for the whole matrix, so factors
    // set earlier to be added are lost. The alpha factor is left alone, but it too is now read as
    // a brightness.
    rf = gf = bf = b;
    factorMode = FactorMode::Brighten;
    return *this;
}

ColorMatrix ColorMatrix::brightenMatrix(float bright) { return identity().brighten(bright); }

engine::Color ImageColorTransform::TransformColor(engine::Color c, const ColorMatrix& m) {
    // All four sums are taken from the original colour before any factor is applied, so no output
    // channel feeds another.
    float out[4] = {c.r * m.rr + c.g * m.gr + c.b * m.br + c.a * m.ar,
                    c.r * m.rg + c.g * m.gg + c.b * m.bg + c.a * m.ag,
                    c.r * m.rb + c.g * m.gb + c.b * m.bb + c.a * m.ab,
                    c.r * m.ra + c.g * m.ga + c.b * m.ba + c.a * m.aa};
    const float factors[4] = {m.rf, m.gf, m.bf, m.af};
    for (int k = 0; k < 4; ++k) {
        const float f = factors[k];
        if (m.factorMode == FactorMode::Plus)
            out[k] += f;
        else if (m.factorMode == FactorMode::Brighten && f > 0)
            out[k] = lerp01(out[k], 1, f);
        else if (m.factorMode == FactorMode::Brighten && f < 0)
            out[k] = lerp01(0, out[k], 1 + f);
    }
    return {out[0], out[1], out[2], out[3]};
}

void ImageColorTransform::Transform(engine::Texture2D& texture, const ColorMatrix& m) {
    if (!readableForProcessing(texture)) return;
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            texture.setPixel(x, y, TransformColor(texture.getPixel(x, y), m));
}

void ImageColorTransform::Transform(std::span<engine::Color> pixels, const ColorMatrix& m) {
    Transform(pixels, 0, static_cast<int>(pixels.size()), m);
}

void ImageColorTransform::Transform(std::span<engine::Color> pixels, int start, int length,
                                    const ColorMatrix& m) {
    // The range is cut to the span at both ends. A negative start shortens it instead of shifting
    // it: start -2 with length 5 changes elements 0 to 2. A length of 0 or less changes nothing.
    const int end = std::min(static_cast<int>(pixels.size()), start + length);
    for (int k = std::max(0, start); k < end; ++k) pixels[std::size_t(k)] = TransformColor(pixels[std::size_t(k)], m);
}

}  // namespace assets
