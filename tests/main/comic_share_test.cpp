// The comic's share button as the executable installs it: made at the comic's share anchor,
// hidden until a page's last cell is on show; its menu lists the configured targets, and a
// target chosen takes the picture without the button group and the tap hint, both back once it
// is taken. No button under the store-review shielding, with sharing switched off or for the
// comics 300201 to 300204.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/address_config.h"
#include "config/config_package_builder.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "features/guide/comic_cell_config.h"
#include "features/guide/comic_node_config.h"
#include "features/guide/comic_tpl_config.h"
#include "features/guide/comic_trigger_config.h"
#include "features/guide/guide_services.h"
#include "features/guide/story_screens.h"
#include "features/social/share_button.h"
#include "features/social/share_config.h"
#include "main/install/client_install.h"
#include "main/install/guide_slots.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "testing/client/client_fixture.h"
#include "tests/ui/framework/framework_fixture.h"
#include "ui/framework/panel_manager.h"

namespace {

using features::guide::StoryComicPopup;
using features::social::ShareButton;

// Fixture that runs the real comic, platform and share code on a temporary data folder, a small
// built config package and faked web requests. Much of what it sets up is global to the process,
// so the constructor starts from reset services and the destructor undoes the rest.
class ComicShare : public ::testing::Test {
protected:
    ComicShare() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("vermilion-comic-share-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        engine::FileSystem::setDataFolder(folder);
        config::AddressConfig::installPlatformPaths(std::make_shared<uitest::FakeImagePaths>());
        client::registerClientComponents();
        core::LanguageUtil::clearInstance();
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, subs, "comic share");
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(testclient::loadConfigPackage(world, folder / "config", package()));
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::social::ShareConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicTriggerConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicTplConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicCellConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicNodeConfig>(), true);
        client::installGuideSlots();
        // A plain red picture stands in for the share frame, registered under a fake address so
        // that loading it needs no network.
        engine::Texture2D frame(16, 16);
        frame.setPixels(std::vector<engine::Color>(16 * 16, engine::Color(1, 0, 0, 1)));
        engine::WebRequests::registerFake("fake://textures/ui/share_frame_960_png", frame.encodeToPNG());
    }
    // Runs while the world still exists, since members are destroyed after this body. The
    // subscriptions go first, before the services are reset.
    ~ComicShare() override {
        subs.reset();
        features::guide::resetGuideServices();
        config::AddressConfig::installPlatformPaths(nullptr);
        engine::resetAllServices();
        engine::FileSystem::resetFolders();
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The share targets 1 and 2 and, on offer only when asked for, 3; comics of two pages (two
    // cells, then one) under the ids the tests open.
    static config::ConfigPackage package() {
        config::ConfigPackageBuilder builder;
        for (int id : {1, 2, 3}) {
            db_configs::share_config share;
            share.set_sharetype(id);
            share.set_sharename("Target " + std::to_string(id));
            share.set_shareicon("icons/share");
            builder.add(config::ConfigFile::share_config, share);
        }
        // All four comics share the same two pages, so the id alone can make the difference
        // between them.
        for (int id : {2, 300201, 300204, 300205}) {
            db_configs::DBComicTrigger comic;
            comic.set_triggerid(id);
            comic.add_tplid(1);
            comic.add_tplid(2);
            builder.add(config::ConfigFile::comic_trigger, comic);
        }
        for (auto [id, cells] : {std::pair{1, std::vector<int>{1, 2}}, std::pair{2, std::vector<int>{3}}}) {
            db_configs::DBComicTpl page;
            page.set_tplid(id);
            page.set_tpltype(1);
            for (int cell : cells) page.add_cellid(cell);
            builder.add(config::ConfigFile::comic_TPL, page);
        }
        for (int id : {1, 2, 3}) {
            db_configs::DBComicCell cell;
            cell.set_comiccell(id);
            cell.set_content("cell " + std::to_string(id));
            builder.add(config::ConfigFile::comic_cell, cell);
        }
        return builder.build();
    }

    // The platform read with `settings` as its settings file, on server `serverId`.
    void platformWith(const std::string& settings, int serverId) {
        engine::WebRequests::registerFakeText(
            config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true), settings);
        platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
        pf.Init(nullptr);
        frames(3);
        pf.setServerId(serverId);
    }

    // Opens the comic and steps the world until it reports the wanted trigger id. The wait has a
    // limit, so the result can be null and callers check it first.
    StoryComicPopup* openComic(int triggerId) {
        auto bundle = core::Bundle::create();
        bundle->setValue("triggerId", triggerId);
        ui::PanelManager::Instance().ShowPopup(StoryComicPopup::kPath, bundle);
        // The comic takes its bundle once it has started.
        testclient::frameUntil(world, [triggerId] { return comic() && comic()->triggerId() == triggerId; }, 10);
        return comic();
    }
    // Looks the panel up anew on each call and gives null once it is closed. Waits for the end of
    // a comic use this and not a kept pointer, which would not show the closing.
    static StoryComicPopup* comic() {
        return dynamic_cast<StoryComicPopup*>(ui::PanelManager::Instance().CheckPanelBase(StoryComicPopup::kPath));
    }
    // Null until the preview is open. Its path is filled in later than that, which is why the
    // tests wait for both.
    static features::social::ShareShowPopup* preview() {
        return dynamic_cast<features::social::ShareShowPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::social::ShareShowPopup::kPath));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Records a failure with the script's error and the captured log, and also returns the result
    // so that callers can stop with ASSERT_TRUE.
    bool run(const std::string& script) {
        std::string error;
        const bool ok = testclient::runScript(world, script, error);
        EXPECT_TRUE(ok) << error << "\n" << log.text();
        return ok;
    }

    std::filesystem::path folder;
    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions subs;
};

TEST_F(ComicShare, TheButtonShowsOnAPagesLastCellAndItsPictureLeavesOutTheButtonAndTheHint) {
    // The value lists target ids separated by #, so target 3 is in the config but not on offer
    // here.
    platformWith("showShareButton=1#2\n", 1);
    StoryComicPopup* screen = openComic(2);
    ASSERT_NE(screen, nullptr);
    engine::GameObject* object = screen->shareButton();
    ASSERT_NE(object, nullptr) << log.text();
    auto* button = object->getComponent<ShareButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(object->transform().parent(), &screen->transform()) << "placed on the comic itself";
    EXPECT_FALSE(object->activeSelf()) << "hidden at once";
    // The button group sits where the template's anchor is.
    const engine::Vec3 anchor = screen->transform().find("ShareAnchor")->position();
    const engine::Vec3 group = button->_buttonRoot->position();
    EXPECT_NEAR(group.x, anchor.x, 1e-4);
    EXPECT_NEAR(group.y, anchor.y, 1e-4);
    // The menu offers the configured targets.
    ASSERT_EQ(button->fan().items().size(), 2u);
    EXPECT_EQ(button->fan().items()[0]->ShareItemId, 1);
    EXPECT_EQ(button->fan().items()[1]->ShareItemId, 2);

    // Shown exactly while a page's last cell is on show.
    const std::string root = screen->gameObject()->path();
    std::vector<bool> shown;
    // Each tap shows one more cell. The first leaves page one unfinished, the second shows its
    // last cell, and the third shows the only cell of page two, which is a last cell too.
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(run("tap " + root + "/Tap\n"));
        shown.push_back(object->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true})) << "cell 2 ends page one, cell 3 page two";

    engine::GameObject* hint = screen->transform().find("Hint")->gameObject();
    ASSERT_TRUE(hint->activeSelf());
    // The ten frames or so of waiting let the fan of targets open before one of them is tapped.
    ASSERT_TRUE(run("tap " + root + "/ShareButton/ButtonRoot/BtnShare\nwait 10\n"));
    ASSERT_TRUE(button->fan().open());
    ASSERT_TRUE(run("tap " + root + "/ShareButton/ButtonRoot/ItemRoot/Share2\n"));
    ASSERT_FALSE(button->mBtnStatus) << "the capture is under way";
    // Every frame of the capture runs without the button group and the hint.
    int captureFrames = 0;
    // Looks before each step, so the state right after the tap is checked as well. The limit of 60
    // ends the loop if the preview never comes.
    for (int i = 0; i < 60 && !preview(); ++i) {
        // The button may be back before the preview opens, so the checks hold only for frames in
        // which the capture is still running.
        if (!button->mBtnStatus) {
            ++captureFrames;
            EXPECT_FALSE(hint->activeInHierarchy());
            EXPECT_FALSE(button->_buttonRoot->gameObject()->activeInHierarchy());
        }
        frames(1);
    }
    ASSERT_NE(preview(), nullptr) << log.text();
    // The preview takes its bundle once it has started.
    testclient::frameUntil(world, [] { return preview() && !preview()->mPath.empty(); }, 10);
    ASSERT_NE(preview(), nullptr);
    // Without a minimum, a capture that was over at once would pass the loop with nothing checked.
    EXPECT_GE(captureFrames, 3);
    EXPECT_TRUE(hint->activeSelf()) << "back once the picture is taken";
    EXPECT_TRUE(button->_buttonRoot->gameObject()->activeSelf());
    // The chosen target has to reach the preview, and the picture has to be on disk by now.
    EXPECT_EQ(preview()->mShareId, 2);
    EXPECT_TRUE(std::filesystem::exists(ShareButton::picturePath()));
}

// The preview closed (by its cancel button or the back key), the comic goes on where it was:
// its taps show the next cell and, after the last, end it.
TEST_F(ComicShare, TheComicTapsOnOnceThePreviewIsClosed) {
    // Both ways of closing run in the same world, so the second pass also starts from what the
    // first one left behind.
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "closed by the back key" : "closed by cancel");
        // The platform object of the previous pass is destroyed and its stored pointer cleared, so
        // that platformWith sets up a new one with its own settings.
        if (auto* old = platform::PlatFormInterface::existing()) engine::destroyNow(old->gameObject());
        platform::platformServices().facade = nullptr;
        platformWith("showShareButton=1#2\n", 1);
        StoryComicPopup* screen = openComic(2);
        ASSERT_NE(screen, nullptr);
        const std::string root = screen->gameObject()->path();
        // Two taps reach the last cell of page one, where the share button is active and can be
        // tapped.
        ASSERT_TRUE(run("tap " + root + "/Tap\ntap " + root + "/Tap\n"));
        ASSERT_EQ(screen->shownCells(), 2);
        ASSERT_TRUE(run("tap " + root + "/ShareButton/ButtonRoot/BtnShare\nwait 10\n"
                        "tap " + root + "/ShareButton/ButtonRoot/ItemRoot/Share2\n"));
        testclient::frameUntil(world, [] { return preview() && !preview()->mPath.empty(); }, 60);
        ASSERT_NE(preview(), nullptr) << log.text();
        if (byBackKey) {
            EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
        } else {
            ASSERT_TRUE(run("tap " + preview()->gameObject()->path() + "/offset/BtnCancel\n"));
        }
        testclient::frameUntil(world, [] { return preview() == nullptr; }, 30);
        ASSERT_EQ(preview(), nullptr);
        // The same object as before the preview, so the comic was kept and not opened anew.
        ASSERT_EQ(comic(), screen);

        // Waits for animations under the comic to end before tapping. This third tap turns to page
        // two and shows its one cell.
        ASSERT_TRUE(run("waitidle " + root + "\ntap " + root + "/Tap\n"));
        EXPECT_EQ(screen->shownCells(), 3) << log.text();
        // The back key is the comic's again: taken, and the comic stays.
        EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
        EXPECT_EQ(comic(), screen);
        // All three cells have been shown, so this fourth tap finds nothing more to show.
        ASSERT_TRUE(run("tap " + root + "/Tap\n"));
        testclient::frameUntil(world, [] { return comic() == nullptr; }, 10);
        EXPECT_EQ(comic(), nullptr) << "the tap after the last cell ends the comic";
    }
}

TEST_F(ComicShare, NoButtonUnderShieldingWithoutTargetsOrForTheComicsKeptFromSharing) {
    // Most rows change one thing from the working setup of settings 1#2, server 1 and comic 2. One
    // bad entry in 1#x costs the whole button and not just that target, and 300205, the id right
    // after the excluded range, gets its button with both targets.
    const struct {
        const char* what;
        const char* settings;
        int serverId;
        int comic;
        int targets;  // -1: no button
    } cases[] = {
        {"store-review shielding", "showShareButton=1#2\n", 73999, 2, -1},
        {"sharing switched off", "showShareButton=0\n", 1, 2, -1},
        {"a target that is no number", "showShareButton=1#x\n", 1, 2, -1},
        {"comic 300201", "showShareButton=1#2\n", 1, 300201, -1},
        {"comic 300204", "showShareButton=1#2\n", 1, 300204, -1},
        {"comic 300205", "showShareButton=1#2\n", 1, 300205, 2},
        {"target 3 asked for", "showShareButton=3\n", 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (auto* old = platform::PlatFormInterface::existing()) engine::destroyNow(old->gameObject());
        platform::platformServices().facade = nullptr;
        platformWith(c.settings, c.serverId);
        StoryComicPopup* screen = openComic(c.comic);
        ASSERT_NE(screen, nullptr);
        // A count of -1 stands for no button, so the two sides agree when the button exists
        // exactly where a count is given.
        EXPECT_EQ(screen->shareButton() != nullptr, c.targets >= 0);
        if (screen->shareButton()) {
            auto* button = screen->shareButton()->getComponent<ShareButton>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(static_cast<int>(button->fan().items().size()), c.targets);
        }
        // Tapped through: the comic ends and closes.
        for (int tap = 0; tap < 4 && comic(); ++tap) screen->OnClickNext();
        testclient::frameUntil(world, [] { return comic() == nullptr; }, 10);
        // The next row may open the same id. A comic left open would satisfy the wait in openComic
        // at once and be checked in place of the new one.
        ASSERT_EQ(comic(), nullptr);
    }
}

}  // namespace
