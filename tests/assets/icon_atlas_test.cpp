// The icon atlas: 121 slots filled row by row from the lower-left, shared references, idle icons
// kept findable until their slot is needed, failed loads left transparent, and a lost render
// texture rebuilt.
#include "assets/atlas/icon_atlas.h"
#include "engine/services.h"

#include "assets/textures/texture_loader.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "folder_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using assets::IconAtlas;
using engine::Rect;

namespace {

// Side of the render texture in these tests. The uv values are fractions of a 1024 layout, so they
// stay the same at this smaller size, and a slot of 92 covers 92 / 1024 * 64 = 5.75 pixels.
constexpr int kStorage = 64;

// Holds a fresh small atlas and a plain red picture. A red pixel in a slot then shows that an icon
// was drawn, and a clear one that it was not.
class IconAtlasTest : public ::testing::Test {
protected:
    IconAtlasTest() {
        engine::Log::setConsoleOutput(false);
        engine::Texture2D red(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) red.setPixel(x, y, engine::Color{1, 0, 0, 1});
        png = red.encodeToPNG();
        // Must come before Instance(), so that the pointer kept in atlas belongs to the newly
        // sized atlas.
        IconAtlas::resetForTests(kStorage);
        atlas = &IconAtlas::Instance();
    }
    ~IconAtlasTest() override {
        engine::resetAllServices();
    }
    static std::pair<int, int> slot(Rect uv) {
        // Rounds to the nearest integer because uv * 1024 may land just below a whole number,
        // which a plain cast would turn from 930 into 929.
        return {static_cast<int>(std::lround(uv.x * 1024)),
                static_cast<int>(std::lround(uv.y * 1024))};
    }
    // The colour at the middle of a slot.
    engine::Color at(Rect uv) const {
        const auto& rt = *atlas->renderTexture();
        // Samples the middle and so stays clear of neighbouring slots. For the first slot this is
        // 0.0898 / 2 * 64 = 2.875, pixel 2.
        return rt.store().get(static_cast<int>((uv.x + uv.width / 2) * kStorage),
                              static_cast<int>((uv.y + uv.height / 2) * kStorage));
    }
    bool get(const std::string& path, Rect& uv) {
        std::shared_ptr<engine::Material> material;
        return atlas->getItem(path, material, uv);
    }
    // Takes one reference for each of "icons/0" up to count - 1, which the test has to release
    // before a slot can go idle. A failed ASSERT here ends only this helper, not the test that
    // called it.
    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            Rect uv;
            ASSERT_TRUE(get("icons/" + std::to_string(i), uv)) << i;
        }
    }
    assetstest::ResourceFolder folder;
    engine::World world;
    engine::LogCapture log;
    std::vector<uint8_t> png;
    IconAtlas* atlas = nullptr;
};

TEST_F(IconAtlasTest, SlotsFillRowsFromTheLowerLeftAndAFullAtlasWithNothingIdleRefuses) {
    std::vector<std::pair<int, int>> slots;
    for (int i = 0; i < 121; ++i) {
        Rect uv;
        ASSERT_TRUE(get("icons/" + std::to_string(i), uv)) << i;
        EXPECT_FLOAT_EQ(uv.width, 92.0f / 1024);
        slots.push_back(slot(uv));
    }
    // Slots lie 93 apart and are 92 wide, 11 to a row. Index 10 is at 10 * 93 = 930, index 11
    // starts the second row at (0, 93), and index 120 is the last at (930, 930).
    EXPECT_EQ(slots[0], (std::pair{0, 0}));
    EXPECT_EQ(slots[10], (std::pair{930, 0}));
    EXPECT_EQ(slots[11], (std::pair{0, 93}));
    EXPECT_EQ(slots[120], (std::pair{930, 930}));
    std::shared_ptr<engine::Material> material;
    // Starts with non-zero values so that the reset to zeros by the refused request can be seen.
    Rect uv{1, 1, 1, 1};
    EXPECT_FALSE(atlas->getItem("icons/extra", material, uv));
    EXPECT_EQ(material, nullptr);
    EXPECT_EQ(uv, (Rect{0, 0, 0, 0}));
    EXPECT_TRUE(log.contains("icon atlas no free space..."));
    // A refused request must not leave an entry behind for its path.
    EXPECT_EQ(atlas->find("icons/extra"), nullptr);
}

TEST_F(IconAtlasTest, WhenFullANewPictureTakesTheFirstIdleSlotClearedFirst) {
    folder.write("icons/3", png);
    fill(121);
    // Only "icons/3" has a file, but the requests for the other paths also pass through the queue,
    // so many frames are needed before it is certain to be drawn.
    world.runFrames(130);  // the loader's queue takes a few pictures a frame
    Rect third;
    ASSERT_TRUE(get("icons/3", third));  // a second reference
    EXPECT_EQ(at(third), (engine::Color{1, 0, 0, 1}));
    // Two releases match the two references, one from fill and one from the request above. icons/3
    // goes idle before icons/7, and this order decides which slot is reused first.
    atlas->release_icon("icons/3");
    atlas->release_icon("icons/3");
    atlas->release_icon("icons/7");
    EXPECT_EQ(atlas->find("icons/3")->refCount(), 0);  // idle, still findable

    Rect fresh;
    ASSERT_TRUE(get("icons/new", fresh));
    EXPECT_EQ(fresh, third);  // the first icon to go idle gives its slot
    // No frame has run since the request, so the red of the old icon must be cleared when the slot
    // is handed over and not when the new picture arrives.
    EXPECT_EQ(at(fresh), engine::Color::clear());
    EXPECT_EQ(atlas->find("icons/3"), nullptr);
    Rect again;
    ASSERT_TRUE(get("icons/3", again));  // takes the last idle slot, that of icons/7
    EXPECT_EQ(slot(again), (std::pair{7 * 93, 0}));
    log.clear();
    // icons/7 lost its slot to icons/3 just above, and the other icons are all held, so nothing is
    // idle any more.
    EXPECT_FALSE(get("icons/7", again));
    EXPECT_TRUE(log.contains("icon atlas no free space..."));
}

TEST_F(IconAtlasTest, ReferencesAreSharedPerPathAndIdleIconsComeBackWithoutALoad) {
    folder.write("icons/sword", png);
    std::shared_ptr<engine::Material> normal, grey;
    Rect a, b;
    ASSERT_TRUE(atlas->getItem("icons/sword", normal, a));
    ASSERT_TRUE(atlas->getItemSaturation("icons/sword", grey, b));
    EXPECT_EQ(a, b);
    // The normal and the grey icon share one slot and one count; only the material differs.
    EXPECT_NE(normal, grey);
    EXPECT_EQ(normal->mainTexture(), atlas->renderTexture());
    EXPECT_EQ(atlas->find("icons/sword")->refCount(), 2);
    world.runFrames(3);
    EXPECT_EQ(at(a), (engine::Color{1, 0, 0, 1}));

    atlas->release_icon("icons/sword");
    EXPECT_EQ(atlas->find("icons/sword")->refCount(), 1);
    atlas->release_icon("icons/sword");
    // The count must stay at 0 here. If it fell to -1, the single new request further down would
    // bring it to 0 and not to the expected 1.
    atlas->release_icon("icons/sword");    // no longer held: ignored
    atlas->release_icon("icons/unknown");  // never held: ignored
    atlas->releaseHeroAvatar(42);          // no hero table: ignored
    // Taken before the icon is asked for again, so an equal number afterwards proves that nothing
    // was drawn.
    const size_t blits = engine::Graphics::blits().size();
    Rect back;
    ASSERT_TRUE(get("icons/sword", back));
    world.runFrames(3);
    EXPECT_EQ(back, a);
    EXPECT_EQ(engine::Graphics::blits().size(), blits);  // nothing loaded, nothing drawn
    EXPECT_EQ(atlas->find("icons/sword")->refCount(), 1);
}

TEST_F(IconAtlasTest, HeroAvatarsGoByTheirIconNameAndUnknownHeroesGetNothing) {
    folder.write("heroes/li", png);
    IconAtlas::installHeroIconLookup([](int resId) -> std::optional<std::string> {
        if (resId == 7) return "heroes/li";
        return std::nullopt;
    });
    std::shared_ptr<engine::Material> material;
    Rect uv;
    ASSERT_TRUE(atlas->getHeroAvatar(7, material, uv));
    EXPECT_EQ(material, atlas->material(false));
    ASSERT_TRUE(atlas->getHeroAvatarSaturation(7, material, uv));
    EXPECT_EQ(material, atlas->material(true));
    // Both calls resolve hero 7 to the same icon name, so they add to one entry, and two releases
    // by hero id bring it back to 0.
    EXPECT_EQ(atlas->find("heroes/li")->refCount(), 2);
    atlas->releaseHeroAvatar(7);
    atlas->releaseHeroAvatar(7);
    EXPECT_EQ(atlas->find("heroes/li")->refCount(), 0);
    EXPECT_FALSE(atlas->getHeroAvatar(8, material, uv));
    EXPECT_EQ(material, nullptr);
    // An unknown hero yields the full rectangle and no material, unlike a full atlas, which yields
    // zeros.
    EXPECT_EQ(uv, (Rect{0, 0, 1, 1}));
}

TEST_F(IconAtlasTest, AFailedLoadLeavesATransparentSlotThatIsReleasedAsUsual) {
    Rect uv;
    // Succeeds although the file is missing: the slot and the reference are given out before the
    // load has finished. The failure appears only in the log, and the caller still has to release
    // the icon.
    ASSERT_TRUE(get("icons/missing", uv));
    world.runFrames(3);
    EXPECT_TRUE(log.contains("Fail to load texture : icons/missing"));
    EXPECT_EQ(at(uv), engine::Color::clear());
    atlas->release_icon("icons/missing");
    EXPECT_EQ(atlas->find("icons/missing")->refCount(), 0);
}

TEST_F(IconAtlasTest, ALostRenderTextureIsRebuiltHeldIconsRedrawnIdleOnesMadeUnfindable) {
    folder.write("icons/held", png);
    folder.write("icons/idle", png);
    Rect held, idle;
    ASSERT_TRUE(get("icons/held", held));
    ASSERT_TRUE(get("icons/idle", idle));
    world.runFrames(3);
    // Leaves one held and one idle icon, which the rebuild must treat differently.
    atlas->release_icon("icons/idle");

    // Loses the texture twice, since there are two ways to a rebuild: the check made during a
    // frame, and the resume message.
    for (const bool byMessage : {false, true}) {
        atlas->renderTexture()->release();
        if (byMessage) {
            // No frame runs between this message and the isCreated check, so the rebuild must
            // happen while the message is handled.
            core::MsgManager::Instance().SendMsg(core::MsgID::ON_APPLICATION_RESUME, nullptr);
        } else {
            world.runFrames(1);  // the late-frame check
        }
        EXPECT_TRUE(atlas->renderTexture()->isCreated()) << byMessage;
        // A rebuilt texture starts out clear, and the held icon needs these frames to be loaded
        // and drawn again.
        world.runFrames(3);
        EXPECT_EQ(at(held), (engine::Color{1, 0, 0, 1})) << byMessage;
        EXPECT_EQ(at(idle), engine::Color::clear()) << byMessage;
    }
    EXPECT_EQ(atlas->find("icons/idle"), nullptr);
    // The idle icon's entry keeps its slot but is now listed under a placeholder key. A request
    // for its old path therefore cannot find a slot whose picture is gone.
    ASSERT_NE(atlas->find("//0//"), nullptr);
    EXPECT_EQ(atlas->find("//0//")->uv(), idle);
}

}  // namespace
