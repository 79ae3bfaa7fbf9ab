// The screenshot share: a share hides the screen's chosen objects and holds the mini chat, the
// framed picture is taken three frames on, everything comes back, the picture is written and
// previewed, and the preview's cancel sends nothing. A frame picture that does not load puts
// everything back too and offers no share; a second share during a capture is ignored.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/address_config.h"
#include "engine/filesystem.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "config/proto_manager.h"
#include "features/social/share_button.h"
#include "features/social/share_config.h"
#include "gui/sprite.h"
#include "features/social/share_render.h"
#include "social_fixture.h"

namespace socialtest {
namespace {

using features::social::ShareButton;

class ScreenshotShareTest : public SocialTest {
protected:
    // Each test gets its own folder, named after the process id and the test, so runs side by side
    // do not overwrite each other's pictures. The test's name is available because gtest builds
    // the fixture while that test is current.
    ScreenshotShareTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-share-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(m_folder);
        engine::FileSystem::setDataFolder(m_folder);
        config::AddressConfig::installPlatformPaths(std::make_shared<FakeImagePaths>());
        // The hook is shared by all share buttons and captures this fixture, so the destructor has
        // to replace it before the list of holds is gone.
        ShareButton::miniChatHold() = [this](const char* key, bool hide) {
            holds.push_back(std::string(key) + (hide ? " held" : " released"));
        };
        screen = engine::GameObject::create("Screen");
        overlay = engine::GameObject::create("Overlay", screen);
    }
    ~ScreenshotShareTest() override {
        ShareButton::miniChatHold() = [](const char*, bool) {};
        config::AddressConfig::installPlatformPaths(nullptr);
        engine::FileSystem::resetFolders();
        // The overload with an error code does not throw when the folder cannot be removed; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Offers a plain red picture as the frame, so its pixels are easy to recognise in the result.
    // A test that leaves this call out gets the path where the frame does not load.
    static void offerFrame() {
        engine::Texture2D frame(16, 16);
        std::vector<engine::Color> red(16 * 16, engine::Color(1, 0, 0, 1));
        frame.setPixels(red);
        engine::WebRequests::registerFake("fake://textures/ui/share_frame_960_png", frame.encodeToPNG());
    }
    // Looks the preview up anew at each call and gives null while none is open, so it serves both
    // as the condition of the waiting loops and as the check that it has closed.
    static features::social::ShareShowPopup* preview() {
        return dynamic_cast<features::social::ShareShowPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::social::ShareShowPopup::kPath));
    }

    std::filesystem::path m_folder;
    std::vector<std::string> holds;
    engine::GameObject* screen = nullptr;
    engine::GameObject* overlay = nullptr;
};

TEST_F(ScreenshotShareTest, AShareHidesTakesThePictureBringsEverythingBackAndPreviewsIt) {
    offerFrame();
    ShareButton* button = ShareButton::Create(*screen, *screen, {overlay});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->kinds(), (std::vector<int>{1, 2}));
    // The overlay, the mini chat and the refused second share are checked with no frame in
    // between: hiding and holding must happen inside the call, before the capture's later frames.
    ASSERT_TRUE(button->Share(2));
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(holds, (std::vector<std::string>{"Share held"}));
    EXPECT_FALSE(button->Share(1)) << "a second share during the capture";
    // Stops at the first frame that has a preview and gives up after 30, so the test does not
    // depend on the exact length of the capture.
    for (int i = 0; i < 30 && !preview(); ++i) frames(1);
    ASSERT_NE(preview(), nullptr) << log.text();
    frames(2);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(button->mBtnStatus);
    EXPECT_EQ(holds, (std::vector<std::string>{"Share held", "Share released"}));
    EXPECT_EQ(preview()->mShareId, 2);
    EXPECT_EQ(preview()->mPath, ShareButton::picturePath().string());
    ASSERT_TRUE(std::filesystem::exists(ShareButton::picturePath()));
    // The size of 1 by 1 is only a start; loading the file gives the texture the picture's own
    // size, which the next checks read.
    engine::Texture2D written(1, 1);
    auto bytes = engine::FileSystem::readBytes(ShareButton::picturePath());
    ASSERT_TRUE(bytes && written.loadImage(*bytes));
    EXPECT_EQ(written.width(), 640);
    EXPECT_EQ(written.height(), 960);
    EXPECT_EQ(written.getPixel(320, 480), engine::Color(1, 0, 0, 1)) << "the frame over the capture";
    // 80 % of 640 by 960 is 512 by 768, which leaves a margin, and the pixel at 2, 2 lies in it.
    // Neither the capture nor the red frame may reach there.
    EXPECT_EQ(written.getPixel(2, 2), engine::Color(0, 0, 0, 1)) << "black outside the 80 % capture";
    preview()->close();
    frames(2);
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(ScreenshotShareTest, TheMenuUnfoldsOneEntryPerTargetAndAnEntryTakesThePictureWithoutTheButton) {
    // The configuration is in place before Create, because the menu's entries already exist when
    // Create returns.
    ASSERT_TRUE(testclient::loadShippedConfig(world, m_folder / "config"));
    config::ProtoManager::Instance().setProto(std::make_shared<features::social::ShareConfig>(),
                                              true);
    offerFrame();
    ShareButton* button = ShareButton::Create(*screen, *screen, {overlay});
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->fan().items().size(), 2u) << "the targets 1 and 2";
    const float h = button->fan().itemHeight();
    // With a height of 0 the position check below would pass even if all entries lay on top of
    // each other.
    EXPECT_GT(h, 0);
    for (const auto& item : button->fan().items())
        EXPECT_FALSE(item->gameObject()->activeSelf()) << "folded targets stay hidden behind the button";
    button->onShareClick();
    // The unfolding takes several frames, so the places are read only after it has had time to
    // end.
    frames(20);
    ASSERT_TRUE(button->fan().open());
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_TRUE(button->fan().items()[k]->gameObject()->activeSelf());
        // The first place is left to the button: with a height of 50 the entries stand at 50 and
        // 100.
        EXPECT_FLOAT_EQ(button->fan().items()[k]->transform().localPosition().y, (k + 1) * h);
    }
    EXPECT_TRUE(button->_background->gameObject()->activeSelf());

    button->fan().items()[1]->onClick();
    EXPECT_EQ(button->mShareId, 2);
    EXPECT_FALSE(button->_buttonRoot->gameObject()->activeSelf()) << "the button stays out of the picture";
    EXPECT_FALSE(overlay->activeSelf());
    for (int i = 0; i < 30 && !preview(); ++i) frames(1);
    ASSERT_NE(preview(), nullptr) << log.text();
    EXPECT_TRUE(button->_buttonRoot->gameObject()->activeSelf());
    EXPECT_TRUE(button->fan().open()) << "the menu stays unfolded";

    button->onShareClick();
    frames(20);
    EXPECT_FALSE(button->fan().open());
    // A folded entry cancels its root's offset: with the root at y 30 the entry ends at -30.
    EXPECT_FLOAT_EQ(button->fan().items()[0]->transform().localPosition().y,
                    -button->_itemRoot->localPosition().y);
    for (const auto& item : button->fan().items())
        EXPECT_FALSE(item->gameObject()->activeSelf()) << "hidden again once the fold has ended";
}

TEST_F(ScreenshotShareTest, AFrameThatDoesNotLoadPutsEverythingBackAndOffersNoShare) {
    ShareButton* button = ShareButton::Create(*screen, *screen, {overlay});
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Share(1));
    // No preview will come here, so the loop waits for the button to become ready again, which
    // marks the end of the failed capture.
    for (int i = 0; i < 30 && !button->mBtnStatus; ++i) frames(1);
    EXPECT_TRUE(button->mBtnStatus);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(holds, (std::vector<std::string>{"Share held", "Share released"}));
    // A preview that was opened late would show up within these frames.
    frames(2);
    EXPECT_EQ(preview(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ShareButton::picturePath()));
    EXPECT_TRUE(log.contains("did not load"));
}

TEST_F(ScreenshotShareTest, AScreenClosedDuringTheCaptureReleasesTheMiniChat) {
    offerFrame();
    ShareButton* button = ShareButton::Create(*screen, *screen, {overlay});
    ASSERT_TRUE(button->Share(1));
    // Destroys the screen in the middle of the capture, and the overlay below it too. The button
    // was created on this screen, so the test does not touch it again.
    engine::destroyNow(screen);
    screen = nullptr;
    // More frames than the capture needs to take its picture, so a step left running would show
    // itself as a preview or as a second release.
    frames(10);
    EXPECT_EQ(holds, (std::vector<std::string>{"Share held", "Share released"}));
    EXPECT_EQ(preview(), nullptr);
}

}  // namespace
}  // namespace socialtest
