// The one step from a finished request to a texture or a bundle: readable or not, and the fixed
// reasons for each kind of failure, with the redacted address in log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/asset_bundle.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/web_assets.h"
#include "engine/web_request.h"

#include "text_bytes.h"

namespace {

using engine::WebRequest;
using engine::WebRequests;

using enginetest::bytesOf;

std::vector<std::uint8_t> pngBytes() {
    engine::Texture2D t(3, 2);
    t.setPixel(1, 1, engine::Color(1, 0, 0, 1));
    return t.encodeToPNG();
}

class WebAssetsTest : public ::testing::Test {
protected:
    WebAssetsTest() { engine::Log::setConsoleOutput(false); }
    ~WebAssetsTest() override { WebRequests::reset(); }

    std::shared_ptr<WebRequest> answered(const std::string& url) {
        auto request = WebRequest::get(url);
        WebRequests::poll();
        EXPECT_TRUE(request->isDone());
        return request;
    }
    engine::LogCapture log;
};

TEST_F(WebAssetsTest, TextureReadableOrNotKeepsTheImageSize) {
    WebRequests::registerFake("http://127.0.0.1/icon.png", pngBytes());
    auto request = answered("http://127.0.0.1/icon.png");
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable);
        auto got = engine::textureFromRequest(*request, readable);
        ASSERT_TRUE(got) << got.error;
        EXPECT_EQ(got.asset->width(), 3);
        EXPECT_EQ(got.asset->height(), 2);
        EXPECT_EQ(got.asset->isReadable(), readable);
    }
    EXPECT_EQ(engine::textureFromRequest(*request).asset->getPixel(1, 1), engine::Color(1, 0, 0, 1));
}

TEST_F(WebAssetsTest, FailuresGiveTheirFixedReason) {
    WebRequests::registerFake("http://127.0.0.1/text", bytesOf("plain words"));
    WebRequests::registerFake("http://127.0.0.1/missing", bytesOf("gone"), std::nullopt,
                              "HTTP 404");
    auto text = answered("http://127.0.0.1/text");
    auto missing = answered("http://127.0.0.1/missing");

    EXPECT_EQ(engine::textureFromRequest(*text).error, "not an image");
    EXPECT_EQ(engine::assetBundleFromRequest(*text).error, "no asset bundle");
    EXPECT_FALSE(engine::textureFromRequest(*missing));
    EXPECT_EQ(engine::textureFromRequest(*missing).error, missing->error());
    EXPECT_EQ(engine::assetBundleFromRequest(*missing).error, missing->error());

    // Asked before it finished: no half-read answer.
    WebRequests::registerFake("http://127.0.0.1/later", pngBytes());
    auto pending = WebRequest::get("http://127.0.0.1/later");
    EXPECT_EQ(engine::textureFromRequest(*pending).error, "the request has not finished");
}

TEST_F(WebAssetsTest, BundleAndDeclaredSize) {
    WebRequests::registerFake(
        "http://127.0.0.1/a.ab?sig=secret",
        bytesOf(R"({"format":"bundle-1","assets":[{"kind":"text","name":"t","text":"hi"}]})"),
        /*declaredSize=*/1000);
    auto request = answered("http://127.0.0.1/a.ab?sig=secret");
    auto got = engine::assetBundleFromRequest(*request);
    ASSERT_TRUE(got) << got.error;
    EXPECT_NE(got.asset->loadAsset("t"), nullptr);

    auto mismatch = engine::declaredSizeMismatch(*request);
    ASSERT_TRUE(mismatch.has_value());
    EXPECT_EQ(mismatch->declared, 1000);
    EXPECT_EQ(mismatch->received, static_cast<std::int64_t>(request->bytes().size()));

    WebRequests::registerFake("http://127.0.0.1/b.ab?sig=secret", bytesOf("not a bundle"), 12);
    auto bad = answered("http://127.0.0.1/b.ab?sig=secret");
    EXPECT_FALSE(engine::declaredSizeMismatch(*bad).has_value());
    EXPECT_FALSE(engine::assetBundleFromRequest(*bad));
    // The bundle reader's diagnostic names the address without its signed query.
    EXPECT_FALSE(log.contains("secret")) << log.text();
}

}  // namespace
