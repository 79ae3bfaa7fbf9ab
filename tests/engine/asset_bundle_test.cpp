/*
 * Feeds bundles written as JSON text to the loader, then checks the assets that come out, the
 * effect of unloading, and the reason logged when bytes are refused. The valid bundle carries its
 * picture as base64 of a PNG that the engine encodes itself, so loading it also exercises the
 * encoders. The last test checks base64 alone, in both directions.
 */
#include "engine/asset_bundle.h"

#include "engine/audio/audio_clip.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include "text_bytes.h"

using namespace engine;

namespace {

using enginetest::bytesOf;

// Red on the left and blue on the right, so reading pixel (1, 0) back as blue shows that the
// columns kept their order.
std::string pngBase64() {
    Texture2D t(2, 1);
    t.setPixel(0, 0, Color{1, 0, 0, 1});
    t.setPixel(1, 0, Color{0, 0, 1, 1});
    std::vector<uint8_t> png = t.encodeToPNG();
    return encodeBase64(png);
}

}  // namespace

TEST(AssetBundle, CarriesAMainAssetAndNamedAssets) {
    Log::setConsoleOutput(false);
    World world;
    // The raw string is interrupted so that the base64 text lands between JSON quotes; base64 has
    // no character that JSON would need escaped.
    std::string doc = R"({"format":"bundle-1","main":{"kind":"audio","name":"line_01","seconds":2.5},
        "assets":[{"kind":"text","name":"notes","text":"hello"},
                  {"kind":"texture","name":"icon","png":")" + pngBase64() + R"("},
                  {"kind":"template","name":"Tip","tree":{"name":"Tip","children":[{"name":"Label"}]}}]})";
    auto bundle = AssetBundle::loadFromMemory(bytesOf(doc));
    ASSERT_NE(bundle, nullptr);
    auto clip = std::dynamic_pointer_cast<AudioClip>(bundle->mainAsset());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "line_01");
    EXPECT_DOUBLE_EQ(clip->length(), 2.5);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(bundle->loadAsset("notes"))->text(), "hello");
    auto icon = std::dynamic_pointer_cast<Texture2D>(bundle->loadAsset("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 2);
    EXPECT_TRUE(approx(icon->getPixel(1, 0), Color{0, 0, 1, 1}, 1e-2f));
    GameObject* tip = std::dynamic_pointer_cast<TemplateAsset>(bundle->loadAsset("Tip"))->instantiate();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->findChild("Label"), nullptr);
    EXPECT_EQ(bundle->loadAsset("nothing"), nullptr);

    // Unloading keeps what was handed out unless asked to destroy it too.
    AssetBundle::resetUnloadCount();
    bundle->unload(false);
    EXPECT_FALSE(clip->isDestroyed());
    EXPECT_EQ(bundle->loadAsset("notes"), nullptr);
    auto again = AssetBundle::loadFromMemory(bytesOf(doc));
    auto clip2 = again->mainAsset();
    again->unload(true);
    EXPECT_TRUE(clip2->isDestroyed());
    // One unload(false) and one unload(true) since the reset: both kinds count.
    EXPECT_EQ(AssetBundle::unloadCount(), 2);
    Templates::clearRegistered();
}

TEST(AssetBundle, BytesThatAreNoBundleGiveNoneWithAReason) {
    Log::setConsoleOutput(false);
    struct Case {
        std::string bytes;
        const char* expected;
    };
    // The two png cases fail at different stages: '@' is outside the base64 alphabet, while the
    // other text decodes but yields no picture.
    const Case cases[] = {
        {"\x89PNG not json", "is not an asset bundle"},
        {R"({"format":"bundle-9"})", "no known bundle format"},
        {R"({"format":"bundle-1","main":{"kind":"video","name":"v"}})", "unknown kind 'video'"},
        {R"({"format":"bundle-1","main":{"kind":"audio","name":"a"}})", "asset 'a'"},
        {R"({"format":"bundle-1","assets":[{"kind":"texture","name":"t","png":"@@@@"}]})",
         "texture 't' is not base64"},
        {R"({"format":"bundle-1","assets":[{"kind":"texture","name":"t","png":"aGVsbG8="}]})",
         "texture 't' is not an image"},
        {R"({"format":"bundle-1","assets":{}})", "\"assets\" must be an array"},
        // Keys of the wrong type are faults of the bytes, not exceptions.
        {R"({"format":1})", "no known bundle format"},
        {R"({"format":"bundle-1","main":{"kind":7,"name":"v"}})", "unknown kind ''"},
        {R"({"format":"bundle-1","assets":[{"kind":"text","name":[1],"text":"x"}]})",
         "needs a name"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_EQ(AssetBundle::loadFromMemory(bytesOf(c.bytes), "res/x.ab"), nullptr) << c.bytes;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.expected)) << log.text();
        EXPECT_TRUE(log.contains("res/x.ab")) << log.text();
    }
}

TEST(AssetBundle, Base64RoundTripsAndRefusesBadText) {
    std::vector<uint8_t> out;
    // Lengths 0 to 6 cover each remainder modulo 3, so endings with no, one and two padding
    // characters all occur.
    for (std::string s : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        std::vector<uint8_t> in(s.begin(), s.end());
        ASSERT_TRUE(decodeBase64(encodeBase64(in), out)) << s;
        EXPECT_EQ(out, in);
    }
    EXPECT_EQ(encodeBase64(bytesOf("foobar")), "Zm9vYmFy");
    for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v!A==", "=Zm9"}) {
        EXPECT_FALSE(decodeBase64(bad, out)) << bad;
        // The buffer still held the bytes of "foobar" before the first bad text, so a failed
        // decode must clear it.
        EXPECT_TRUE(out.empty());
    }
}
