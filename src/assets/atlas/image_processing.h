// Work on pixels on the processor: scaling a texture region into the shared colour buffer
// (nearest, bilinear, bicubic), compositing one texture onto another (whole, stretched, by
// region, nine-slice) and colour-matrix transforms. Nothing here clamps colours; rounding to
// an integer sends halves to the even neighbour.
#pragma once

#include "assets/atlas/color_buffer.h"
#include "engine/math.h"

#include <span>

namespace engine {
class Texture2D;
}

namespace assets {

class ImageScaler {
public:
    using ScaleFuncPtr = ColorBuffer& (*)(const engine::Texture2D& texture, int x, int y, int w,
                                          int h, int targetWidth, int targetHeight);

    static ColorBuffer& ScaleImageLinear(const engine::Texture2D& texture, int x, int y, int w,
                                         int h, int targetWidth, int targetHeight);
    static ColorBuffer& ScaleImageBilinear(const engine::Texture2D& texture, int x, int y, int w,
                                           int h, int targetWidth, int targetHeight);
    // Bicubic convolution over 4 x 4 pixels.
    static ColorBuffer& ScaleImageTrilinear(const engine::Texture2D& texture, int x, int y, int w,
                                            int h, int targetWidth, int targetHeight);
    // The cubic convolution kernel with a = -1.
    static float getRight(float val);
};

class ImageBlender {
public:
    // Alpha-over of one pixel onto the target.
    static void blend(engine::Texture2D& target, engine::Color pixel, int x, int y);
    static void Blend(engine::Texture2D& target, int x, int y, const engine::Texture2D& texture);
    // Stretched to w x h; the first and last target pixels take the texture's edges (a target
    // one pixel wide or high samples the low edge).
    static void Blend(engine::Texture2D& target, int x, int y, int w, int h,
                      const engine::Texture2D& texture);
    // The pixel region `rect` of the texture, pixel for pixel.
    static void Blend(engine::Texture2D& target, int x, int y, const engine::Texture2D& texture,
                      engine::Rect rect);
    // The UV region stretched to w x h.
    static void Blend(engine::Texture2D& target, int x, int y, int w, int h,
                      const engine::Texture2D& texture, engine::Rect uv);
    // The UV region as a nine-slice: border (left, top, right, bottom) in source pixels keeps
    // its width while the middle stretches.
    static void Blend(engine::Texture2D& target, int x, int y, int w, int h,
                      const engine::Texture2D& texture, engine::Rect uv, engine::Vec4 border);
};

class ImageColorTransform {
public:
    enum class FactorMode { Plus = 0, Brighten = 1 };

    // Weights named input-then-output channel ("rg": red into green) and one factor per output.
    struct ColorMatrix {
        float rr = 0, rg = 0, rb = 0, ra = 0, rf = 0;
        float gr = 0, gg = 0, gb = 0, ga = 0, gf = 0;
        float br = 0, bg = 0, bb = 0, ba = 0, bf = 0;
        float ar = 0, ag = 0, ab = 0, aa = 0, af = 0;
        FactorMode factorMode = FactorMode::Plus;

        ColorMatrix() = default;
        // rr rg rb gr gg gb br bg bb; aa = 1.
        explicit ColorMatrix(std::span<const float, 9> v);
        // The four weights of each channel row, factors 0.
        explicit ColorMatrix(std::span<const float, 16> v);
        explicit ColorMatrix(std::span<const float, 20> v);

        static ColorMatrix identity();
        static ColorMatrix saturate(float saturation);
        static ColorMatrix brightenMatrix(float bright);
        // Brightness limited to -1..1, as factors of the three colour channels in Brighten mode.
        ColorMatrix& brighten(float bright);
    };

    static engine::Color TransformColor(engine::Color c, const ColorMatrix& m);
    // Every pixel; uploading is left to the caller.
    static void Transform(engine::Texture2D& texture, const ColorMatrix& m);
    static void Transform(std::span<engine::Color> pixels, const ColorMatrix& m);
    static void Transform(std::span<engine::Color> pixels, int start, int length,
                          const ColorMatrix& m);
};

}  // namespace assets
