#include "assets/atlas/color_buffer.h"
#include "assets/atlas/image_processing.h"

#include "engine/log.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <array>

using assets::ColorBuffer;
using assets::ImageBlender;
using assets::ImageColorTransform;
using assets::ImageScaler;
using engine::Color;
using ColorMatrix = ImageColorTransform::ColorMatrix;

namespace {

// Textures keep 8-bit channels, and a blend reads and writes them once each.
constexpr float kTol = 1.0f / 255 + 1e-6f;

// A texture whose pixel (x, y) has red x / 10, green y / 10, clamped addressing.
std::shared_ptr<engine::Texture2D> ramp(int w, int h) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->setWrapMode(engine::TextureWrapMode::Clamp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->setPixel(x, y, Color(x / 10.0f, y / 10.0f, 0, 1));
    return t;
}

void expectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, kTol);
    EXPECT_NEAR(got.g, want.g, kTol);
    EXPECT_NEAR(got.b, want.b, kTol);
    EXPECT_NEAR(got.a, want.a, kTol);
}

class ImageProcessingTest : public ::testing::Test {
protected:
    ImageProcessingTest() { engine::Log::setConsoleOutput(false); }
    ~ImageProcessingTest() override { ColorBuffer::clearInstance(); }
    engine::LogCapture log;
};

}  // namespace

TEST_F(ImageProcessingTest, RegionsAreReadRowByRowFromTheBottomWithinTheBuffer) {
    auto t = ramp(512, 513);
    ColorBuffer& b = ColorBuffer::GetTexture2DPixels(*t, 0, 0, 512, 512);
    EXPECT_EQ(b.Count(), 512 * 512);
    ColorBuffer& small = ColorBuffer::GetTexture2DPixels(*t, 2, 3, 2, 2);
    EXPECT_EQ(small.Count(), 4);
    expectColor(small.Item(1), Color(0.3f, 0.3f, 0, 1));  // (x + 1, y)
    expectColor(small.Item(2), Color(0.2f, 0.4f, 0, 1));  // (x, y + 1)
    EXPECT_THROW(small.Item(4), std::out_of_range);

    ColorBuffer::GetTexture2DPixels(*t, 0, 0, 513, 512);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "invalid buffer count : 262656"));
    EXPECT_EQ(ColorBuffer::Instance().Count(), 0);

    // setAll fills the whole array whatever the count, and leaves the count.
    ColorBuffer::Get();
    ColorBuffer::setAll(Color(0.5f, 0, 0, 1));
    EXPECT_EQ(ColorBuffer::Instance().Count(), 0);
    EXPECT_EQ(ColorBuffer::Instance().data()[262143], Color(0.5f, 0, 0, 1));
}

TEST_F(ImageProcessingTest, NearestScalingRoundsHalvesToEven) {
    struct Case {
        int width, target;
        std::vector<float> reds;
    };
    for (const Case& c : {Case{4, 2, {0, 0.2f}}, Case{3, 2, {0, 0.2f}}, Case{5, 5, {0, 0.1f, 0.2f, 0.3f, 0.4f}}}) {
        auto t = ramp(c.width, 1);
        ColorBuffer& b = ImageScaler::ScaleImageLinear(*t, 0, 0, c.width, 1, c.target, 1);
        ASSERT_EQ(b.Count(), c.target);
        for (int j = 0; j < c.target; ++j)
            EXPECT_NEAR(b.Item(j).r, c.reds[std::size_t(j)], kTol) << c.width << "->" << c.target;
    }
    // The shared buffer: the next scaling overwrites the last.
    auto t = ramp(4, 4);
    ImageScaler::ScaleImageBilinear(*t, 0, 0, 4, 4, 2, 2);
    ColorBuffer& b = ImageScaler::ScaleImageBilinear(*t, 2, 2, 2, 2, 1, 1);
    EXPECT_EQ(b.Count(), 1);
    // Sampled at the lower-left corner of the footprint: u = 2 / 4, between pixels 1 and 2.
    expectColor(b.Item(0), Color(0.15f, 0.15f, 0, 1));
}

TEST_F(ImageProcessingTest, BicubicKernelAndScaling) {
    EXPECT_FLOAT_EQ(ImageScaler::getRight(0), 1);
    EXPECT_FLOAT_EQ(ImageScaler::getRight(1), 0);
    EXPECT_FLOAT_EQ(ImageScaler::getRight(0.5f), 0.625f);
    EXPECT_FLOAT_EQ(ImageScaler::getRight(1.5f), -0.125f);
    EXPECT_FLOAT_EQ(ImageScaler::getRight(2.5f), 0);
    for (float f : {0.0f, 0.25f, 0.7f})
        EXPECT_NEAR(ImageScaler::getRight(f + 1) + ImageScaler::getRight(f) +
                        ImageScaler::getRight(f - 1) + ImageScaler::getRight(f - 2),
                    1, kTol);
    // On a linear ramp, away from the clamped edges, bicubic scaling reproduces the ramp.
    auto t = ramp(8, 8);
    ColorBuffer& b = ImageScaler::ScaleImageTrilinear(*t, 0, 0, 8, 8, 4, 4);
    expectColor(b.Item(1 * 4 + 1), Color(0.2f, 0.2f, 0, 1));
}

TEST_F(ImageProcessingTest, BlendsComposeOntoTheTarget) {
    engine::Texture2D target(4, 4);
    target.setPixels(std::vector<Color>(16, Color(0, 0, 1, 0.5f)));
    ImageBlender::blend(target, Color(1, 0, 0, 1), 0, 0);
    expectColor(target.getPixel(0, 0), Color(1, 0, 0, 1));
    ImageBlender::blend(target, Color(1, 1, 1, 0), 1, 0);
    expectColor(target.getPixel(1, 0), Color(0, 0, 1, 0.5f));
    ImageBlender::blend(target, Color(1, 0, 0, 0.5f), 2, 0);
    expectColor(target.getPixel(2, 0), Color(0.5f, 0, 0.5f, 0.75f));

    // Stretched: first and last target pixels take the source's edges; a one-pixel target
    // samples the low edge instead of dividing by zero.
    auto src = ramp(2, 2);
    engine::Texture2D wide(4, 1);
    ImageBlender::Blend(wide, 0, 0, 4, 1, *src);
    EXPECT_NEAR(wide.getPixel(0, 0).r, 0, kTol);
    EXPECT_NEAR(wide.getPixel(3, 0).r, 0.1f, kTol);

    // A pixel region, pixel for pixel.
    engine::Texture2D region(2, 2);
    ImageBlender::Blend(region, 0, 0, *ramp(6, 6), engine::Rect(3, 1, 2, 2));
    expectColor(region.getPixel(1, 1), Color(0.4f, 0.2f, 0, 1));
}

TEST_F(ImageProcessingTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
    auto src = ramp(4, 4);
    // Left and right borders of one pixel each, no top or bottom border.
    engine::Texture2D target(6, 1);
    ImageBlender::Blend(target, 0, 0, 6, 1, *src, engine::Rect(0, 0, 1, 1),
                        engine::Vec4(1, 0, 1, 0));
    EXPECT_NEAR(target.getPixel(0, 0).r, 0, kTol);    // u = 0: the clamped left edge
    EXPECT_NEAR(target.getPixel(5, 0).r, 0.3f, kTol);  // u = 1: the right edge
    // w = L + R: no middle columns.
    engine::Texture2D narrow(2, 1);
    ImageBlender::Blend(narrow, 0, 0, 2, 1, *src, engine::Rect(0, 0, 1, 1),
                        engine::Vec4(1, 0, 1, 0));
    EXPECT_NEAR(narrow.getPixel(0, 0).r, 0, kTol);
    EXPECT_NEAR(narrow.getPixel(1, 0).r, 0.3f, kTol);
}

TEST_F(ImageProcessingTest, ColorMatrices) {
    expectColor(ImageColorTransform::TransformColor(Color(1, 0, 0, 1), ColorMatrix::saturate(0)),
                Color(0.3f, 0.3f, 0.3f, 1));
    const Color c(0.2f, 0.5f, 0.7f, 0.9f);
    for (float s : {1.0f, 2.0f})
        expectColor(ImageColorTransform::TransformColor(c, ColorMatrix::saturate(s)), c);

    ColorMatrix up = ColorMatrix::identity();
    up.factorMode = ImageColorTransform::FactorMode::Brighten;
    up.rf = 0.5f;
    EXPECT_NEAR(ImageColorTransform::TransformColor(Color(0.2f, 0, 0, 1), up).r, 0.6f, kTol);
    up.rf = -0.5f;
    EXPECT_NEAR(ImageColorTransform::TransformColor(Color(0.2f, 0, 0, 1), up).r, 0.1f, kTol);
    // Plus adds the factors and clamps nothing.
    ColorMatrix plus = ColorMatrix::identity();
    plus.gf = 0.8f;
    EXPECT_NEAR(ImageColorTransform::TransformColor(Color(0, 0.5f, 0, 1), plus).g, 1.3f, kTol);
    // brightenMatrix limits the brightness.
    EXPECT_NEAR(ImageColorTransform::TransformColor(Color(0.2f, 0, 0, 1),
                                                    ColorMatrix::brightenMatrix(3)).r,
                1.0f, kTol);

    const std::array<float, 9> nine{0, 1, 0, 1, 0, 0, 0, 0, 1};  // swaps red and green
    std::vector<Color> pixels{Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
    ImageColorTransform::Transform(std::span<Color>(pixels), 1, 5, ColorMatrix(std::span<const float, 9>(nine)));
    expectColor(pixels[0], Color(1, 0, 0, 1));
    expectColor(pixels[1], Color(1, 0, 0, 1));
}

TEST_F(ImageProcessingTest, ClearedTexturesAreTransparentAtAnySize) {
    for (int size : {1, 2, 5, 64}) {
        std::shared_ptr<engine::Texture2D> t = ColorBuffer::CreateClearedTexture2D(size);
        ASSERT_EQ(t->width(), size);
        ASSERT_EQ(t->height(), size);
        for (const Color& c : t->getPixels()) ASSERT_EQ(c, Color::clear()) << size;
    }
}
