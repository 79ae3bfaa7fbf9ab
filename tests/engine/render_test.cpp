// Textures, render textures, blits, shaders, materials and meshes of the rendering stand-in.
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

using namespace engine;

namespace {

// Shaders, blit records, the active render texture and the pool of temporaries are reached through
// static calls, so they are shared by the whole process. Resetting the services on both sides of a
// test lets it count from zero, as the blit and pool tests do. The log capture is a member and
// therefore spans the whole test; a test that counts messages from a later point calls log.clear()
// first.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetAllServices(); }
    void TearDown() override { engine::resetAllServices(); }

    static std::shared_ptr<Texture2D> solid(int w, int h, Color c) {
        auto t = std::make_shared<Texture2D>(w, h);
        // The width is widened before the multiplication, so the pixel count is computed in size_t
        // and not in int.
        std::vector<Color> pixels(static_cast<size_t>(w) * h, c);
        t->setPixels(pixels);
        return t;
    }

    LogCapture log;
};

// The default tolerance is far below one 8-bit step (1/255, about 0.0039), so a channel that is
// off by a single step fails. A failure is reported from inside this function, which is why loops
// that call it add SCOPED_TRACE.
void expectColor(Color actual, Color expected, float eps = 1e-4f) {
    EXPECT_TRUE(approx(actual, expected, eps))
        << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
        << ") expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
        << expected.a << ")";
}

}  // namespace

// --- textures ---

TEST_F(RenderTest, PngRoundTripKeepsEveryPixelExactly) {
    Texture2D source(4, 3, TextureFormat::RGBA32, false);
    source.setName("source");
    std::vector<Color> pixels;
    // Each channel is a whole number from 0 to 255 divided by 255: at i = 11 they are 220, 178,
    // 121 and 227. Nothing is rounded when stored, so the comparison after decoding can be nearly
    // exact.
    for (int i = 0; i < 12; ++i)
        pixels.push_back(
            {i * 20 / 255.0f, (255 - i * 7) / 255.0f, (i * i) / 255.0f, (40 + i * 17) / 255.0f});
    source.setPixels(pixels);
    std::vector<uint8_t> png = source.encodeToPNG();
    ASSERT_FALSE(png.empty());

    // Starts at 1 x 1, so loadImage has to take over the picture's size and format.
    Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.loadImage(png));
    EXPECT_EQ(decoded.width(), 4);
    EXPECT_EQ(decoded.height(), 3);
    EXPECT_EQ(decoded.format(), TextureFormat::ARGB32);
    std::vector<Color> back = decoded.getPixels();
    ASSERT_EQ(back.size(), pixels.size());
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        expectColor(back[i], pixels[i], 1e-6f);
    }
}

TEST_F(RenderTest, PngOfEveryFormatDecodesToTheSamePixels) {
    // A picture with noise, flat runs and repeated rows (what the row filter and the deflate
    // see in a screenshot), odd sizes, in every format: 8-bit stores are copied as they are,
    // the others converted colour by colour, and a texture never drawn on is one colour. A
    // screen-sized picture is deflated in pieces on several threads, joined into one stream.
    struct Case {
        const char* name;
        TextureFormat format;
        bool draw;
        int width = 97, height = 61;
    };
    const Case cases[] = {
        {"RGBA32", TextureFormat::RGBA32, true},   {"ARGB32", TextureFormat::ARGB32, true},
        {"RGB24", TextureFormat::RGB24, true},     {"ARGB4444", TextureFormat::ARGB4444, true},
        {"RGB565", TextureFormat::RGB565, true},   {"RGBA32 never drawn", TextureFormat::RGBA32, false},
        {"RGBA32 in deflate pieces", TextureFormat::RGBA32, true, 641, 963},
        {"RGB24 in deflate pieces", TextureFormat::RGB24, true, 333, 517},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int kWidth = c.width, kHeight = c.height;
        Texture2D source(kWidth, kHeight, c.format, false);
        // A fixed seed gives the same picture on each run. The generator relies on unsigned
        // arithmetic, where overflow wraps by definition.
        std::uint32_t seed = 7;
        // With draw false the condition fails at once and the texture is encoded without a single
        // pixel having been set.
        for (int y = 0; c.draw && y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                const auto noise = static_cast<float>((seed >> 16) & 0xFF) / 255.0f;
                // Flat blocks of 16 x 8 pixels alternate with noise like a chessboard, and rows 3,
                // 13, 23 and so on are flat all the way across. At (20, 0) the sum is 1 + 0, odd,
                // so noise; at (20, 8) it is 1 + 1, even, so flat.
                const bool flat = (x / 16 + y / 8) % 2 == 0 || y % 10 == 3;
                source.setPixel(x, y, flat ? Color{0.2f, 0.6f, 0.9f, 1}
                                           : Color{noise, 1 - noise, x / (kWidth - 1.0f), y / (kHeight - 1.0f)});
            }
        }
        std::vector<uint8_t> png = source.encodeToPNG();
        ASSERT_FALSE(png.empty());
        Texture2D decoded(1, 1);
        ASSERT_TRUE(decoded.loadImage(png));
        ASSERT_EQ(decoded.width(), kWidth);
        ASSERT_EQ(decoded.height(), kHeight);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The PNG holds 8-bit channels: within half a step of the stored colour.
                const Color want = source.getPixel(x, y);
                const Color got = decoded.getPixel(x, y);
                // Half of 1/255 is the most that rounding to 8 bits can shift a channel. RGB565
                // needs this, since 255 is not a multiple of 31 or 63; the small extra absorbs
                // float error.
                const float step = 0.5f / 255 + 1e-6f;
                if (std::abs(got.r - want.r) > step || std::abs(got.g - want.g) > step ||
                    std::abs(got.b - want.b) > step || std::abs(got.a - want.a) > step) {
                    // Mismatches are counted and checked once at the end, because the 641 x 963
                    // case has over 600,000 pixels and a failure message for each would drown the
                    // log.
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A texture's levels encoded straight from its store: the same bytes as the texture's own PNG;
// while a reader hands out the rows, the same picture (its pieces cut for rows drawn from the
// top), every row asked for before it is read, and no PNG when the rows never come; without
// alpha, an RGB PNG of the same colours; the levels kept top down, the texture's bytes again.
TEST_F(RenderTest, BottomUpLevelsEncodeToTheTexturesPictureAndWaitForTheRowsTheyRead) {
    constexpr int kWidth = 600, kHeight = 500;  // over a megabyte: several pieces
    Texture2D source(kWidth, kHeight, TextureFormat::RGBA32, false);
    std::uint32_t seed = 3;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto noise = static_cast<float>((seed >> 16) & 0xFF) / 255.0f;
            // Stripes 25 pixels wide alternate between a flat opaque colour and noise at alpha
            // 0.8, so the encoder meets both easy and hard data and the alpha channel matters.
            source.setPixel(x, y, x % 50 < 25 ? Color{0.1f, 0.5f, 0.9f, 1} : Color{noise, 0.3f, 1 - noise, 0.8f});
        }
    }
    const std::vector<uint8_t> png = source.encodeToPNG();
    ASSERT_FALSE(png.empty());
    // Points into the source's own store, with the bottom row first. The source has to stay alive
    // and unchanged while the encodings below read from it.
    const uint8_t* levels = source.store().bytes8();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(engine::encodeBottomUpRgbaToPng(levels, kWidth, kHeight), png) << "without waiting, the texture's bytes";
    // Whether a PNG holds the source's pixels (only their colour where it has no alpha).
    const auto holdsTheSource = [&](const std::vector<uint8_t>& file, bool withAlpha) {
        Texture2D decoded(1, 1);
        if (!decoded.loadImage(file) || decoded.width() != kWidth || decoded.height() != kHeight) return false;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Color want = source.getPixel(x, y);
                // A file without alpha decodes as opaque, so the source's 0.8 must not be held
                // against it.
                if (!withAlpha) want.a = 1;
                if (decoded.getPixel(x, y) != want) return false;
            }
        }
        return true;
    };

    // The encoder may ask for rows from several threads at once, so the lock covers both the marks
    // and the flag.
    std::mutex mutex;
    std::vector<int> asked(kHeight, 0);
    bool outside = false;
    const std::vector<uint8_t> waited = engine::encodeBottomUpRgbaToPng(levels, kWidth, kHeight, [&](int first, int end) {
        std::lock_guard<std::mutex> lock(mutex);
        // Ranges are half open, from first up to but not including end. An empty or outlying range
        // is noted here and clamped in the loop below, so a wrong request fails the test without
        // writing past the vector.
        if (first < 0 || end > kHeight || first >= end) outside = true;
        for (int row = std::max(first, 0); row < std::min(end, kHeight); ++row) asked[static_cast<size_t>(row)] = 1;
        return true;
    });
    EXPECT_TRUE(holdsTheSource(waited, true)) << "its pieces cut otherwise, the same picture";
    EXPECT_FALSE(outside);
    // Rows are marked and not counted, so a row requested twice is fine while a row never
    // requested leaves a zero.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 1), kHeight) << "every row is asked for";
    // The callback agrees to each range at once; the final true asks for a file without alpha.
    const std::vector<uint8_t> opaque =
        engine::encodeBottomUpRgbaToPng(levels, kWidth, kHeight, [](int, int) { return true; }, true);
    ASSERT_GT(opaque.size(), 25u);
    // The colour type sits at offset 25 of a PNG: 8 bytes of signature, 4 of length, 4 of chunk
    // name, 4 of width, 4 of height and 1 of bit depth come before it. Type 2 is RGB.
    EXPECT_EQ(opaque[25], 2) << "an RGB PNG";
    EXPECT_TRUE(holdsTheSource(opaque, false));
    EXPECT_LT(opaque.size(), waited.size());
    // The same levels kept top down (a window's picture): the texture's bytes again.
    std::vector<uint8_t> topDown(static_cast<size_t>(kWidth) * kHeight * 4);
    // Reverses the row order: output row 0 takes level row 499, and output row 499 takes level row
    // 0.
    for (int row = 0; row < kHeight; ++row)
        std::memcpy(topDown.data() + static_cast<size_t>(row) * kWidth * 4,
                    levels + static_cast<size_t>(kHeight - 1 - row) * kWidth * 4, static_cast<size_t>(kWidth) * 4);
    EXPECT_EQ(engine::encodeTopDownRgbaToPng(topDown.data(), kWidth, kHeight), png) << "top down, the same bytes";
    EXPECT_TRUE(holdsTheSource(engine::encodeTopDownRgbaToPng(topDown.data(), kWidth, kHeight, true), false));
    EXPECT_TRUE(engine::encodeTopDownRgbaToPng(nullptr, kWidth, kHeight).empty());

    // Rows beyond the middle are refused: a range ending at 250 is granted, one ending at 251 is
    // not. The result has to be empty, not a file with half a picture.
    const std::vector<uint8_t> refused = engine::encodeBottomUpRgbaToPng(
        levels, kWidth, kHeight, [&](int, int end) { return end <= kHeight / 2; });
    EXPECT_TRUE(refused.empty()) << "rows that never come fail the encoding";
    EXPECT_TRUE(engine::encodeBottomUpRgbaToPng(nullptr, kWidth, kHeight).empty());
}

TEST_F(RenderTest, JpegDecodesToAnOpaqueTextureOfTheImageSize) {
    auto source = solid(16, 8, {0.8f, 0.2f, 0.4f, 0.5f});
    std::vector<uint8_t> jpeg = source->encodeToJPG(95);
    ASSERT_FALSE(jpeg.empty());
    Texture2D decoded(2, 2);
    // The second argument ends processor access once the image is loaded, so the colour below is
    // read with storedPixel and not getPixel.
    ASSERT_TRUE(decoded.loadImage(jpeg, true));
    EXPECT_EQ(decoded.format(), TextureFormat::RGB24);
    EXPECT_EQ(decoded.width(), 16);
    EXPECT_EQ(decoded.height(), 8);
    EXPECT_FALSE(decoded.isReadable());
    // JPEG is lossy, hence a tolerance of 0.03, between 7 and 8 steps of 255. It has no alpha
    // either, so the source's 0.5 comes back as 1.
    expectColor(decoded.storedPixel(7, 3), {0.8f, 0.2f, 0.4f, 1}, 0.03f);
}

TEST_F(RenderTest, PngWithoutAlphaReadsOpaqueAndWritesToDisk) {
    Texture2D rgb(2, 2, TextureFormat::RGB24);
    // The format has no alpha channel, so the 0.2 given here is dropped and the pixel reads back
    // opaque.
    rgb.setPixel(1, 0, {1, 0, 0, 0.2f});
    expectColor(rgb.getPixel(1, 0), {1, 0, 0, 1});

    // A folder of this run's own: two runs on one machine must not meet in one file.
    std::string folder =
        (std::filesystem::temp_directory_path() / "vermilion-render-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const auto path = std::filesystem::path(folder) / "render_test.png";
    {
        // The inner scope closes the stream, so the old text is on disk before writePng replaces
        // it.
        std::ofstream old(path);
        old << "an older, longer file that must be replaced entirely";
    }
    ASSERT_TRUE(rgb.writePng(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    Texture2D back(1, 1);
    ASSERT_TRUE(back.loadImage(bytes));
    expectColor(back.getPixel(1, 0), {1, 0, 0, 1});

    // A folder that cannot be made (a file stands at its place): false and a line naming it.
    log.clear();
    // render_test.png is a regular file by now, so it can't serve as the folder for x.png.
    EXPECT_FALSE(rgb.writePng(path / "x.png"));
    EXPECT_TRUE(log.contains("render_test.png")) << log.text();
    std::filesystem::remove_all(folder);
}

TEST_F(RenderTest, BadImageBytesAreRefusedAndLeaveTheTextureAlone) {
    Texture2D t(3, 5);
    t.setName("keep");
    // A marked pixel shows whether a refused load touched the contents: a loader that resized or
    // cleared before checking the bytes would lose the green.
    t.setPixel(0, 0, {0, 1, 0, 1});
    // The PNG entry ends right after the chunk name IHDR, before the 13 bytes of data that its
    // length announces.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
        {0xff, 0xd8, 0xff, 0xe0, 0, 0},
    };
    for (const auto& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(t.loadImage(bytes));
        EXPECT_EQ(t.width(), 3);
        EXPECT_EQ(t.height(), 5);
        expectColor(t.getPixel(0, 0), {0, 1, 0, 1});
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Texture 'keep'"));
}

// A 1 x 1 PNG of 76 bytes whose first image data chunk is empty and whose second holds the
// pixel: refused before the decoder sees it (which would copy into a buffer it never made).
TEST_F(RenderTest, APngWhoseFirstImageDataChunkIsEmptyIsRefused) {
    // Builds one PNG chunk: a four-byte length with the highest byte first, the four-letter type,
    // the data and a four-byte checksum left at zero. The length covers the data alone, so each
    // chunk adds 12 bytes to it.
    auto chunk = [](std::vector<uint8_t>& out, const char* type, std::vector<uint8_t> data) {
        const auto n = static_cast<uint32_t>(data.size());
        out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), {0, 0, 0, 0});  // the decoder does not check the checksum
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    chunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
    chunk(png, "IDAT", {});
    chunk(png, "IDAT", {0x78, 0x01, 0x01, 0x05, 0x00, 0xfa, 0xff});
    chunk(png, "IEND", {});
    // 8 bytes of signature, then 25 for IHDR, 12 for the empty IDAT, 19 for the second and 12 for
    // IEND make 76. The check catches an accidental edit to the bytes above.
    ASSERT_EQ(png.size(), 76u);
    Texture2D t(2, 2);
    t.setName("empty_idat");
    EXPECT_FALSE(t.loadImage(png));
    EXPECT_EQ(t.width(), 2);
    // The message is checked as well as the result, because another fault in this tiny file could
    // also make loadImage return false.
    EXPECT_TRUE(log.contains(LogLevel::Warning, "first image data chunk is empty")) << log.text();
}

// Packaged pictures load deferred: the header is checked at once (bad bytes are refused as
// loadImage refuses them), the pixels are decoded at the first read or write, the same pixels
// as an eager decode, and a body that proves corrupt then logs once and reads transparent.
TEST_F(RenderTest, DeferredLoadingChecksTheHeaderAtOnceAndDecodesOnFirstUse) {
    Texture2D source(4, 3, TextureFormat::RGBA32, false);
    std::vector<Color> pixels;
    for (int i = 0; i < 12; ++i)
        pixels.push_back({i * 20 / 255.0f, (255 - i * 7) / 255.0f, (i * i) / 255.0f, 1.0f});
    source.setPixels(pixels);
    const std::vector<uint8_t> png = source.encodeToPNG();
    ASSERT_FALSE(png.empty());

    Texture2D eager(1, 1), deferred(1, 1);
    ASSERT_TRUE(eager.loadImage(png));
    // Success here speaks only for the header; size and format are known from it before any pixel
    // is decoded.
    ASSERT_TRUE(deferred.loadImageDeferred(png));
    EXPECT_EQ(deferred.width(), 4);
    EXPECT_EQ(deferred.height(), 3);
    EXPECT_EQ(deferred.format(), TextureFormat::ARGB32);
    // The first getPixel triggers the decode, and the later ones read the decoded store.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) expectColor(deferred.getPixel(x, y), eager.getPixel(x, y));
    EXPECT_NE(deferred.store().bytes8(), nullptr);

    // A write before any read keeps the decoded pixels around it.
    Texture2D written(1, 1);
    ASSERT_TRUE(written.loadImageDeferred(png));
    // Here setPixel is the first use, so it has to decode before it writes. Otherwise the other
    // eleven pixels would be lost or would later overwrite the red one.
    written.setPixel(1, 1, {1, 0, 0, 1});
    expectColor(written.getPixel(1, 1), {1, 0, 0, 1});
    expectColor(written.getPixel(0, 0), eager.getPixel(0, 0));
    expectColor(written.getPixel(3, 2), eager.getPixel(3, 2));

    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
    };
    // A refused deferred load must leave the old size and pixels in place, just like a refused
    // eager one.
    Texture2D kept(3, 5);
    kept.setPixel(0, 0, {0, 1, 0, 1});
    for (const auto& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(kept.loadImageDeferred(bytes));
        EXPECT_EQ(kept.width(), 3);
        expectColor(kept.getPixel(0, 0), {0, 1, 0, 1});
    }

    // A deflate block of the reserved type right after the stream's header: the header reads,
    // the body does not decode.
    std::vector<uint8_t> corrupt = png;
    const auto idat = std::search(corrupt.begin(), corrupt.end(), std::begin("IDAT"),
                                  std::begin("IDAT") + 4);
    ASSERT_NE(idat, corrupt.end());
    *(idat + 4 + 2) = 0x07;
    Texture2D broken(1, 1);
    broken.setName("broken");
    log.clear();
    ASSERT_TRUE(broken.loadImageDeferred(corrupt));
    EXPECT_EQ(broken.width(), 4);
    // Asking for the width must not start the decode, so nothing has been logged yet.
    EXPECT_FALSE(log.contains("cannot decode")) << log.text();
    expectColor(broken.getPixel(2, 1), Color::clear());
    expectColor(broken.getPixel(0, 0), Color::clear());
    // Two pixels were read, but the failed decode is remembered: the second read neither tries nor
    // logs again.
    EXPECT_EQ(log.count("Texture 'broken': cannot decode the image"), 1) << log.text();
    Texture2D refused(1, 1);
    // The eager path decodes before it answers, so it rejects the same bytes that the deferred
    // path accepted.
    EXPECT_FALSE(refused.loadImage(corrupt));
}

TEST_F(RenderTest, ApplyCountsAndCanEndProcessorAccess) {
    Texture2D t(2, 2);
    t.setName("icon");
    t.apply();
    EXPECT_EQ(t.applyCount(), 1);
    EXPECT_TRUE(t.isReadable());
    t.setPixel(0, 0, {1, 0, 0, 1});
    // The second argument, true, gives up processor access after the upload. The call still counts
    // as an apply.
    t.apply(false, true);
    EXPECT_EQ(t.applyCount(), 2);
    EXPECT_FALSE(t.isReadable());

    log.clear();
    EXPECT_TRUE(t.getPixels().empty());
    EXPECT_TRUE(t.encodeToPNG().empty());
    t.setPixel(0, 0, {0, 0, 1, 1});
    // One message each from getPixels, encodeToPNG and setPixel; the log was cleared just before
    // them so that the count is exact.
    EXPECT_EQ(log.count("Texture 'icon' is not readable"), 3);
    // Drawing still sees the pixels the texture had when it was uploaded.
    expectColor(t.storedPixel(0, 0), {1, 0, 0, 1});
}

TEST_F(RenderTest, PixelBlocksAreCheckedAgainstTheTexture) {
    Texture2D t(3, 2);
    t.setPixels(std::vector<Color>(6, Color{0, 0, 1, 1}));
    // The texture holds 3 x 2 = 6 pixels. A list of the wrong length is refused whole, so no part
    // of the red gets in.
    t.setPixels(std::vector<Color>(5, Color{1, 0, 0, 1}));  // one short
    EXPECT_TRUE(log.contains(LogLevel::Error, "setPixels got 5 colours"));
    // Starting at x = 2 with a width of 2 would need column 3, while the last column is 2. The
    // block is refused, not clipped.
    t.setPixels(2, 1, 2, 1, std::vector<Color>(2, Color{1, 0, 0, 1}));  // reaches outside
    for (const Color& c : t.getPixels()) expectColor(c, {0, 0, 1, 1});
    // Reads follow the same rule: columns 1 to 3 don't fit into a width of 3, so the result is
    // empty.
    EXPECT_TRUE(t.getPixels(1, 1, 3, 1).empty());
    t.setPixels(1, 1, 2, 1, std::vector<Color>(2, Color{1, 0, 0, 1}));
    std::vector<Color> row = t.getPixels(0, 1, 3, 1);
    ASSERT_EQ(row.size(), 3u);
    expectColor(row[0], {0, 0, 1, 1});
    expectColor(row[2], {1, 0, 0, 1});
    t.setPixel(-1, 0, {1, 1, 1, 1});  // ignored
    t.setPixel(3, 0, {1, 1, 1, 1});
    // Pixel (0, 0) is the telling one: wrapping x = 3 or clamping x = -1 would both have painted
    // it white.
    expectColor(t.getPixel(0, 0), {0, 0, 1, 1});
}

TEST_F(RenderTest, FormatsKeepTheirPrecision) {
    Texture2D low(1, 1, TextureFormat::ARGB4444);
    // Four bits give 15 steps: 0.5 x 15 = 7.5 is stored as 8, so 8/15 is read back, for alpha as
    // well.
    low.setPixel(0, 0, {0.5f, 1, 0, 0.5f});
    expectColor(low.getPixel(0, 0), {8 / 15.0f, 1, 0, 8 / 15.0f});
    Texture2D rgb565(1, 1, TextureFormat::RGB565);
    // Red and blue have 31 steps and green 63, so 15.5 becomes 16 and 31.5 becomes 32. Alpha isn't
    // stored and reads as 1.
    rgb565.setPixel(0, 0, {0.5f, 0.5f, 0.5f, 0});
    expectColor(rgb565.getPixel(0, 0), {16 / 31.0f, 32 / 63.0f, 16 / 31.0f, 1});
    Texture2D full(1, 1, TextureFormat::ARGB32);
    // Values outside 0 to 1 are clamped before storing, and 0.5 x 255 = 127.5 rounds up to 128.
    full.setPixel(0, 0, {2, -1, 0.5f, 1});
    expectColor(full.getPixel(0, 0), {1, 0, 128 / 255.0f, 1});
    // The chain halves the longer side down to 1: 256, 128, 64, 32, 16, 8, 4, 2, 1 makes nine
    // levels.
    EXPECT_EQ(Texture2D(256, 64).mipmapCount(), 9);
    EXPECT_EQ(Texture2D(256, 64, TextureFormat::RGBA32, false).mipmapCount(), 1);
}

TEST_F(RenderTest, BilinearSamplingHonoursTheWrapMode) {
    Texture2D t(2, 1);
    t.setPixels(std::vector<Color>{Color::black(), Color::white()});
    struct Case {
        float u;
        float clamp, repeat;
    };
    // With a width of 2, u lies at pixel position 2u - 0.5. At u = 0 that is -0.5, halfway between
    // pixel -1 and pixel 0: clamped, both are black and give 0; repeated, pixel -1 is the white
    // one and the mean is 0.5. At u = 1.25 the position is exactly 2, which clamps to pixel 1 and
    // repeats to pixel 0.
    const Case cases[] = {
        {0.25f, 0, 0},       // centre of the first pixel
        {0.5f, 0.5f, 0.5f},  // between the two centres
        {0.75f, 1, 1},       // centre of the second pixel
        {0.0f, 0, 0.5f},     // the left edge: clamped, or halfway to the last pixel
        {1.0f, 1, 0.5f},     // the right edge
        {1.25f, 1, 0},       // outside: clamped, or the first pixel again
        {-0.25f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        t.setWrapMode(TextureWrapMode::Clamp);
        // The texture is a single row and v = 0.5 is its centre, so only u affects the result.
        EXPECT_NEAR(t.getPixelBilinear(c.u, 0.5f).r, c.clamp, 1e-5f);
        t.setWrapMode(TextureWrapMode::Repeat);
        EXPECT_NEAR(t.getPixelBilinear(c.u, 0.5f).r, c.repeat, 1e-5f);
    }
    // getPixel wraps integer coordinates the same way.
    t.setWrapMode(TextureWrapMode::Repeat);
    // 3 modulo 2 is 1, the white pixel. Clamping 3 also ends at pixel 1, so both modes agree here.
    expectColor(t.getPixel(3, 0), Color::white());
    t.setWrapMode(TextureWrapMode::Clamp);
    expectColor(t.getPixel(3, 0), Color::white());
    expectColor(t.getPixel(-5, 0), Color::black());
}

TEST(PackShelves, PlacesTallestFirstWithPaddingBetweenNeighbours) {
    const PixelSize sizes[] = {{4, 4}, {2, 2}, {2, 4}};
    // Padding 1, limit 8. The two pictures of height 4 share the first shelf: the second starts at
    // x = 4 + 1 = 5 and ends at 7. The 2 x 2 one would start at 8 and overrun, so it opens a shelf
    // at y = 4 + 1 = 5, ending at 7. The rectangles are returned in input order, not in the order
    // of placing.
    auto layout = packShelves(sizes, 1, 8);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rects[0], (PixelRect{0, 0, 4, 4}));
    EXPECT_EQ(layout->rects[2], (PixelRect{5, 0, 2, 4}));
    EXPECT_EQ(layout->rects[1], (PixelRect{0, 5, 2, 2}));  // next shelf, above the padding
    EXPECT_EQ(layout->width, 7);
    EXPECT_EQ(layout->height, 7);

    const PixelSize tooWide[] = {{9, 1}};
    EXPECT_FALSE(packShelves(tooWide, 0, 8));
    // Each picture fills the whole width and needs a shelf of its own, and 5 + 5 = 10 exceeds the
    // limit of 8.
    const PixelSize tooTall[] = {{8, 5}, {8, 5}};
    EXPECT_FALSE(packShelves(tooTall, 0, 8));
    // Nothing to place counts as success, not as a failed packing.
    EXPECT_TRUE(packShelves({}, 2, 8));
}

TEST_F(RenderTest, PackTexturesCopiesPicturesIntoTheAtlas) {
    // Four copies of one transparent pixel, spread by padding, span the whole atlas.
    auto dot = std::make_shared<Texture2D>(1, 1);
    dot->setPixel(0, 0, Color::clear());
    std::vector<std::shared_ptr<Texture2D>> four(4, dot);
    Texture2D cleared(2, 2);
    // The second dot starts at 1 + 30 = 31 and ends at 32, the limit, so the other two go onto a
    // shelf at y = 31. That makes the atlas 32 x 32 with four used pixels in its corners.
    std::vector<Rect> uvs = cleared.packTextures(four, 30, 32);
    ASSERT_EQ(uvs.size(), 4u);
    EXPECT_EQ(cleared.width(), 32);
    EXPECT_EQ(cleared.height(), 32);
    EXPECT_EQ(uvs[1], (Rect{31 / 32.0f, 0, 1 / 32.0f, 1 / 32.0f}));
    expectColor(cleared.getPixel(17, 9), Color::clear());

    auto red = solid(2, 3, {1, 0, 0, 1});
    auto blue = solid(3, 1, {0, 0, 1, 1});
    Texture2D atlas(1, 1);
    // Red is taller and goes first at x = 0; blue follows at 2 + 2 = 4 and ends at 7. The final
    // true ends processor access, so the pixels are read with storedPixel below.
    uvs = atlas.packTextures(std::vector{red, blue}, 2, 16, true);
    ASSERT_EQ(uvs.size(), 2u);
    EXPECT_EQ(atlas.width(), 7);
    EXPECT_EQ(atlas.height(), 3);
    EXPECT_FALSE(atlas.isReadable());
    expectColor(atlas.storedPixel(1, 2), {1, 0, 0, 1});
    expectColor(atlas.storedPixel(4, 0), {0, 0, 1, 1});
    // Directly above blue's single row: space that no picture covers is cleared, not left with old
    // contents.
    expectColor(atlas.storedPixel(4, 1), Color::clear());
    EXPECT_EQ(uvs[1], (Rect{4 / 7.0f, 0, 3 / 7.0f, 1 / 3.0f}));

    Texture2D small(5, 5);
    // With a limit of 4, blue can't stand beside red (2 + 2 + 3 = 7) or on a shelf above it (3 + 2
    // = 5). The texture keeps its own size when packing fails.
    EXPECT_TRUE(small.packTextures(std::vector{red, blue}, 2, 4).empty());
    EXPECT_EQ(small.width(), 5);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "do not fit"));
}

// --- render textures and blits ---

TEST_F(RenderTest, LostRenderTextureIsNoticedAndRebuilt) {
    RenderTexture rt(4, 4, 0);
    rt.setName("atlas");
    EXPECT_FALSE(rt.isCreated());
    ASSERT_TRUE(rt.create());
    expectColor(rt.pixel(2, 2), Color::clear());
    Graphics::blit(solid(1, 1, {0, 1, 0, 1}), &rt);
    expectColor(rt.pixel(2, 2), {0, 1, 0, 1});

    // Losing the contents takes away the storage behind the object, but the object stays usable
    // and reads as transparent.
    rt.loseContents();
    EXPECT_FALSE(rt.isCreated());
    expectColor(rt.pixel(2, 2), Color::clear());
    EXPECT_EQ(rt.width(), 4);  // the texture object keeps its size

    // The owner's check rebuilds: storage again, contents gone until drawn again.
    if (!rt.isCreated()) rt.create();
    EXPECT_TRUE(rt.isCreated());
    // One creation at the start and one for the rebuild; drawing into a texture that already has
    // storage adds none.
    EXPECT_EQ(rt.createCount(), 2);
    expectColor(rt.pixel(2, 2), Color::clear());
    Graphics::blit(solid(1, 1, {0, 1, 0, 1}), &rt);
    expectColor(rt.pixel(2, 2), {0, 1, 0, 1});

    rt.discardContents();
    // Discarded contents read as magenta, which can't be mistaken for the old green or for the
    // transparency of a fresh or lost texture.
    expectColor(rt.pixel(0, 0), {1, 0, 1, 1});
    rt.release();
    EXPECT_FALSE(rt.isCreated());
    // Only the explicit release() is counted; the earlier loss of contents is not.
    EXPECT_EQ(rt.releaseCount(), 1);
    EXPECT_FALSE(rt.setSize(0, 3));
    EXPECT_TRUE(rt.setSize(8, 2));
    EXPECT_EQ(rt.width(), 8);
}

TEST_F(RenderTest, BlitsAreRecordedAndCopyScaledPixels) {
    auto checker = std::make_shared<Texture2D>(2, 2);
    checker->setName("checker");
    // Point filtering keeps the colours unmixed: at twice the size, each source pixel fills a
    // block of 2 x 2. The pixels are listed from the bottom row up, so red and green lie below
    // blue and white.
    checker->setFilterMode(FilterMode::Point);
    checker->setPixels(std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}});
    RenderTexture rt(4, 4, 0);
    rt.setName("target");
    Graphics::blit(checker, &rt);
    EXPECT_TRUE(rt.isCreated());  // drawing into it made its storage
    EXPECT_EQ(RenderTexture::active(), &rt);
    expectColor(rt.pixel(0, 0), {1, 0, 0, 1});
    expectColor(rt.pixel(1, 1), {1, 0, 0, 1});
    expectColor(rt.pixel(3, 0), {0, 1, 0, 1});
    expectColor(rt.pixel(0, 3), {0, 0, 1, 1});
    expectColor(rt.pixel(2, 2), {1, 1, 1, 1});

    Material blend(Shader::find("ImageEffect/BlendColor"));
    blend.setName("fade");
    blend.setColor("_blendColor", {0, 0, 0, 0.5f});
    Graphics::blit(checker, &rt, &blend, 0);
    // Half black over full red gives 0.5. The tolerance is one 8-bit step, since 127.5 has to be
    // rounded one way or the other.
    expectColor(rt.pixel(0, 0), {0.5f, 0, 0, 1}, 1.0f / 255);
    // A blit through a material leaves the source bound as the material's main texture.
    EXPECT_EQ(blend.mainTexture(), checker);

    Graphics::blit(checker, nullptr);  // to the screen: recorded only
    const auto& blits = Graphics::blits();
    // Counts from the start of the test, which holds because SetUp reset the earlier records.
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits[0].sourceName, "checker");
    EXPECT_EQ(blits[0].destinationName, "target");
    EXPECT_EQ(blits[0].shaderName, "");
    EXPECT_EQ(blits[1].shaderName, "ImageEffect/BlendColor");
    EXPECT_EQ(blits[1].materialName, "fade");
    EXPECT_EQ(blits[1].pass, 0);
    EXPECT_TRUE(blits[1].destination == &rt);
    EXPECT_FALSE(blits[2].destination);
    // A blit to the screen also makes the screen the active target, so rt is no longer the one
    // that readPixels would read.
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(RenderTest, DrawWidthRectDrawsIntoItsRectangleOnly) {
    RenderTexture rt(8, 8, 0);
    rt.create();
    Graphics::blit(solid(1, 1, {0, 0, 1, 1}), &rt);
    Material drawer(Shader::find("RenderTextureShader/Draw Width Rect"));
    // The vector holds left, bottom, right and top as fractions of the target. On 8 x 8 pixels,
    // 0.25 and 0.75 give columns 2 to 5, and 0.5 and 1.0 give rows 4 to 7.
    drawer.setVector(Shader::propertyToID("_DrawRect"), {0.25f, 0.5f, 0.75f, 1.0f});
    Graphics::blit(solid(1, 1, {1, 1, 0, 1}), &rt, &drawer);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            bool inside = x >= 2 && x < 6 && y >= 4;
            expectColor(rt.pixel(x, y), inside ? Color{1, 1, 0, 1} : Color{0, 0, 1, 1});
        }
    }
}

TEST_F(RenderTest, ReadPixelsCopiesFromTheActiveRenderTexture) {
    RenderTexture rt(4, 4, 0);
    Graphics::blit(solid(1, 1, {0, 1, 0, 1}), &rt);
    Texture2D shot(4, 4);
    // The blit above made rt active, so it has to be cleared to reach the case without a source.
    RenderTexture::setActive(nullptr);
    shot.readPixels({0, 0, 4, 4}, 0, 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "without an active render texture"));
    expectColor(shot.getPixel(1, 1), Color::clear());

    RenderTexture::setActive(&rt);
    shot.readPixels({1, 1, 2, 2}, 0, 0, false);
    expectColor(shot.getPixel(0, 0), {0, 1, 0, 1});
    expectColor(shot.getPixel(1, 1), {0, 1, 0, 1});
    // Only a 2 x 2 block was copied to the origin, so pixels beyond it keep their old value.
    expectColor(shot.getPixel(2, 2), Color::clear());
    // The rectangle covers columns and rows 3 and 4, of which only pixel (3, 3) exists in a 4 x 4
    // source.
    shot.readPixels({3, 3, 2, 2}, 3, 3);  // partly outside: the inside part is copied
    expectColor(shot.getPixel(3, 3), {0, 1, 0, 1});
    EXPECT_TRUE(log.contains(LogLevel::Warning, "reads outside"));

    rt.loseContents();
    RenderTexture::setActive(&rt);  // activating makes the storage again, empty
    shot.readPixels({0, 0, 4, 4}, 0, 0);
    // This pixel was green after the earlier copy, so reading clear proves that the empty storage
    // really was copied over it.
    expectColor(shot.getPixel(0, 0), Color::clear());
}

TEST_F(RenderTest, TemporaryRenderTexturesComeBackFromThePool) {
    auto a = RenderTexture::getTemporary(16, 16);
    EXPECT_TRUE(a->isCreated());
    auto b = RenderTexture::getTemporary(16, 16);
    // The first one is still in use, so an equal request must get a different texture.
    EXPECT_NE(a, b);
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 2);
    RenderTexture::releaseTemporary(a);
    // Released and then asked for with the same size, the very same object is handed out again.
    EXPECT_EQ(RenderTexture::getTemporary(16, 16), a);
    EXPECT_NE(RenderTexture::getTemporary(16, 16, 24), a);  // other depth
    // The count covers textures in use as well as idle ones: a, b and the one with depth 24.
    // Reusing a added nothing.
    EXPECT_EQ(RenderTexture::temporaryPooledCount(), 3);

    // A texture that the pool didn't hand out is refused with a warning, so it can't later be
    // given to someone else.
    RenderTexture::releaseTemporary(std::make_shared<RenderTexture>(2, 2, 0));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "is not a temporary"));
}

// --- shaders and materials ---

TEST_F(RenderTest, ShadersAreFoundByNameOnly) {
    const char* transparent[] = {"Unlit/Transparent",
                                 "Unlit/Transparent Colored",
                                 "Unlit/Transparent Colored Saturation",
                                 "Unlit/Transparent Colored Blur Saturation",
                                 "hehe",
                                 "gray"};
    for (const char* name : transparent) {
        SCOPED_TRACE(name);
        auto s = Shader::find(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name(), name);
        EXPECT_TRUE(s->isSupported());
        EXPECT_EQ(s->renderQueue(), kRenderQueueTransparent);
    }
    for (const char* name : {"RenderTextureShader/Draw Width Rect", "ImageEffect/RadiationBlur",
                             "ImageEffect/BlendColor", "ImageEffect/BlurScene"})
        EXPECT_TRUE(Shader::find(name)) << name;
    EXPECT_EQ(Shader::find("Hidden/Dof/DofSimple")->passCount(), 2);
    EXPECT_FALSE(Shader::find("Unlit/Transparent Premultiplied"));
    // Names are matched with their case, so the lower-case spelling finds nothing.
    EXPECT_FALSE(Shader::find("unlit/transparent"));
    EXPECT_FALSE(Shader::find(""));

    Shader::registerShader("Test/Premultiplied", 3, kRenderQueueOverlay, false);
    EXPECT_FALSE(Shader::find("Test/Premultiplied")->isSupported());
    // find returns the registered shader itself and not a copy, so this change is seen by later
    // lookups until the registry is reset.
    Shader::find("ImageEffect/BlurScene")->setSupported(false);
    // The reset drops the added shader and also restores the built-in one to supported.
    Shader::resetRegistry();
    EXPECT_FALSE(Shader::find("Test/Premultiplied"));
    EXPECT_TRUE(Shader::find("ImageEffect/BlurScene")->isSupported());

    // Asking for the same name again returns the same id, so callers can look an id up once and
    // keep using it.
    const int id = Shader::propertyToID("_DrawRect");
    EXPECT_EQ(Shader::propertyToID("_DrawRect"), id);
    EXPECT_NE(Shader::propertyToID("_MainTex"), id);
    EXPECT_EQ(Shader::propertyName(id), "_DrawRect");
}

TEST_F(RenderTest, MaterialCopiesAreIndependent) {
    auto tex = std::make_shared<Texture2D>(2, 2);
    Material original(Shader::find("Unlit/Transparent Colored"));
    original.setName("widget");
    original.setMainTexture(tex);
    original.setFloat("_Saturation", 0.25f);
    original.setColor("_Color", {1, 0, 0, 1});
    original.setMainTextureOffset({0.5f, 0});
    EXPECT_EQ(original.renderQueue(), kRenderQueueTransparent);

    auto copy = Material::copy(original);
    EXPECT_EQ(copy->name(), "widget");
    EXPECT_NE(copy->instanceId(), original.instanceId());
    // The copy shares the texture object; only the material's own settings are duplicated.
    EXPECT_EQ(copy->mainTexture(), tex);
    // From here each kind of setting is changed on the copy, so that any state still shared with
    // the original shows up in the checks below.
    copy->setRenderQueue(3001);
    copy->setName("widget_3001");
    copy->setHideFlags(HideFlags::DontSave | HideFlags::DontUnloadUnusedAsset);
    copy->setFloat("_Saturation", 1);
    copy->setColor("_Color", {0, 1, 0, 1});
    copy->setMainTextureOffset({0, 0.5f});
    copy->setMainTexture(nullptr);
    copy->setShader(Shader::find("Unlit/Transparent Colored Saturation"));

    EXPECT_EQ(original.renderQueue(), kRenderQueueTransparent);
    // The original never had a queue of its own; its value comes from the shader. Had the copy's
    // 3001 leaked back, this flag would be set.
    EXPECT_FALSE(original.hasCustomRenderQueue());
    EXPECT_EQ(original.name(), "widget");
    EXPECT_EQ(original.hideFlags(), HideFlags::None);
    EXPECT_FLOAT_EQ(original.getFloat("_Saturation"), 0.25f);
    EXPECT_EQ(original.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(original.mainTextureOffset(), (Vec2{0.5f, 0}));
    EXPECT_EQ(original.mainTexture(), tex);
    EXPECT_EQ(original.shader()->name(), "Unlit/Transparent Colored");
    EXPECT_EQ(copy->renderQueue(), 3001);
    EXPECT_TRUE(hasFlag(copy->hideFlags(), HideFlags::DontUnloadUnusedAsset));

    // -1 removes the custom queue, and the material again reports that of its current shader,
    // which is the Saturation one since the change above.
    copy->setRenderQueue(-1);
    EXPECT_EQ(copy->renderQueue(), kRenderQueueTransparent);
}

TEST_F(RenderTest, MaterialParametersDefaultsAndGlobals) {
    Material m(Shader::find("ImageEffect/RadiationBlur"));
    EXPECT_EQ(m.renderQueue(), kRenderQueueGeometry);
    // Reading an unset parameter gives a default: 0 for a float, zeros for a vector and 1, 1 for a
    // texture scale.
    EXPECT_EQ(m.getFloat("_radio"), 0.0f);
    EXPECT_EQ(m.getVector("_center"), Vec4{});
    EXPECT_EQ(m.getTextureScale("_MainTex"), (Vec2{1, 1}));
    // The reads above must not have created the parameter.
    EXPECT_FALSE(m.hasProperty("_radio"));
    m.setFloat(Shader::propertyToID("_radio"), 0.5f);
    EXPECT_FLOAT_EQ(m.getFloat("_radio"), 0.5f);
    m.setColor("_tint", {0.1f, 0.2f, 0.3f, 0.4f});
    // Colours and vectors share their values, so a colour can be read back as a vector, channel by
    // channel.
    EXPECT_EQ(m.getVector("_tint"), (Vec4{0.1f, 0.2f, 0.3f, 0.4f}));
    m.setInt("_count", 3);
    EXPECT_EQ(m.getInt("_count"), 3);

    Shader::setGlobalVector("_MyClip", {-1, -0.5f, 1, 0.5f});
    EXPECT_EQ(m.effectiveVector("_MyClip"), (Vec4{-1, -0.5f, 1, 0.5f}));
    m.setVector("_MyClip", {0, 0, 0, 0});
    // The material's own value wins because it is set, even though it is all zeros. Only a missing
    // value falls back to the global one.
    EXPECT_EQ(m.effectiveVector("_MyClip"), Vec4{});

    auto tex = std::make_shared<Texture2D>(1, 1);
    m.setMainTexture(tex);
    // The shared pointer still keeps the memory alive, but a destroyed texture must read as none
    // through the material.
    tex->destroy();
    EXPECT_FALSE(m.mainTexture());
    EXPECT_EQ(Material(nullptr).renderQueue(), kRenderQueueGeometry);
}

// --- meshes ---

namespace {
// A square with one corner at the origin, its corners listed as bottom left, top left, top right,
// bottom right. The two triangles share the diagonal from corner 0 to corner 2.
std::shared_ptr<Mesh> quad(float size) {
    auto m = std::make_shared<Mesh>("quad");
    m->setVertices({{0, 0, 0}, {0, size, 0}, {size, size, 0}, {size, 0, 0}});
    m->setUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->setTriangles({0, 1, 2, 2, 3, 0});
    return m;
}
}  // namespace

TEST_F(RenderTest, MeshChecksAttributesAndIndices) {
    auto m = quad(1);
    // Attributes need one entry per vertex: three colours for four vertices are refused and
    // nothing is stored.
    EXPECT_FALSE(m->setColors(std::vector<Color>(3)));
    EXPECT_TRUE(m->colors().empty());
    // Valid indices run from 0 to 3. The next call fails for another reason: two indices don't
    // make a triangle.
    EXPECT_FALSE(m->setTriangles({0, 1, 4}));
    EXPECT_FALSE(m->setTriangles({0, 1}));
    EXPECT_FALSE(m->setIndices({0, 1}, MeshTopology::Lines, 1));  // no second submesh
    // The old indices are intact after all the refused calls.
    EXPECT_EQ(m->getTriangles(0), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    // Shrinking to a single vertex would leave indices 1 to 3 pointing at nothing, so the call is
    // refused.
    EXPECT_FALSE(m->setVertices({{0, 0, 0}}));  // the triangles use four
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Mesh 'quad'"));

    m->setSubMeshCount(2);
    EXPECT_TRUE(m->setIndices({0, 1, 2, 3}, MeshTopology::Quads, 1));
    EXPECT_EQ(m->getTopology(1), MeshTopology::Quads);
    // A submesh of quads isn't converted: it gives no triangles, and the six indices of
    // triangles() come from submesh 0 alone.
    EXPECT_TRUE(m->getTriangles(1).empty());
    EXPECT_EQ(m->triangles().size(), 6u);
    EXPECT_TRUE(approx(m->bounds().center, {0.5f, 0.5f, 0}));
    EXPECT_TRUE(approx(m->bounds().size, {1, 1, 0}));

    m->markDynamic();
    m->clear();
    // The dynamic mark survives clear(), while vertices, attributes and extra submeshes go.
    EXPECT_TRUE(m->isDynamic());
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_TRUE(m->uv().empty());
    // The same kind of call failed earlier; it works now because no triangles refer to missing
    // vertices.
    EXPECT_TRUE(m->setVertices({{1, 1, 1}}));
}

TEST_F(RenderTest, CombineMeshesUnderMatricesMergedOrNot) {
    auto a = quad(1);
    auto b = quad(2);
    // Only b gets colours, bone weights and bind poses, so the merge has to fill in what a lacks.
    b->setColors(std::vector<Color>(4, Color{1, 0, 0, 1}));
    b->setBoneWeights(std::vector<BoneWeight>(4, BoneWeight{1, 0, 0, 0, 1, 0, 0, 0}));
    b->setBindposes({Mat4::identity(), Mat4::identity()});
    const CombineInstance parts[] = {{a, 0, Mat4::identity()}, {b, 0, Mat4::translate({10, 0, 0})}};

    Mesh merged("merged");
    merged.combineMeshes(parts, true);
    EXPECT_EQ(merged.vertexCount(), 8);
    EXPECT_EQ(merged.subMeshCount(), 1);
    // The indices of b are shifted by the 4 vertices of a: its 0, 1, 2 become 4, 5, 6.
    EXPECT_EQ(merged.getIndices(0), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    // Vertex 6 is corner 2 of b, at (2, 2, 0), moved by 10 along x.
    EXPECT_TRUE(approx(merged.vertices()[6], {12, 2, 0}));
    ASSERT_EQ(merged.colors().size(), 8u);
    EXPECT_EQ(merged.colors()[0], Color::white());  // a had none
    EXPECT_EQ(merged.colors()[4], (Color{1, 0, 0, 1}));
    EXPECT_EQ(merged.uv()[6], (Vec2{1, 1}));
    // Weights are needed for all eight vertices once one part has them, so a's four are filled in.
    // The two bind poses come from b alone.
    ASSERT_EQ(merged.boneWeights().size(), 8u);
    EXPECT_EQ(merged.bindposes().size(), 2u);
    EXPECT_TRUE(approx(merged.bounds().min(), {0, 0, 0}));
    EXPECT_TRUE(approx(merged.bounds().max(), {12, 2, 0}));

    Mesh separate;
    separate.combineMeshes(parts, false);
    EXPECT_EQ(separate.subMeshCount(), 2);
    // Unmerged parts get a submesh each but still share one vertex array, so these indices are
    // shifted as well.
    EXPECT_EQ(separate.getIndices(1), (std::vector<int>{4, 5, 6, 6, 7, 4}));

    Mesh raw;
    // The final false ignores the matrices, so corner 2 of b stays at (2, 2, 0).
    raw.combineMeshes(parts, true, false);
    EXPECT_TRUE(approx(raw.vertices()[6], {2, 2, 0}));

    // A mesh can be combined into itself, and bad entries are skipped with an error.
    auto self = quad(1);
    const CombineInstance again[] = {{self, 0, Mat4::identity()},
                                     {self, 0, Mat4::translate({0, 5, 0})},
                                     {nullptr, 0, Mat4::identity()},
                                     {a, 3, Mat4::identity()}};
    // The mesh is both source and target, so its old vertices must be read in full before they are
    // replaced. Instances 0 and 1 give 4 + 4 = 8 vertices; the two bad entries add none.
    self->combineMeshes(again);
    EXPECT_EQ(self->vertexCount(), 8);
    EXPECT_TRUE(log.contains(LogLevel::Error, "combine instance 2 has no mesh"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "combine instance 3 names submesh 3"));
}
