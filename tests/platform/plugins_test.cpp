// The native plug-ins through the stand-in: versions and device values, paths, photos, the web
// view, statistics events, and version comparison.
#include "platform_fixture.h"

#include "config/address_config.h"
#include "engine/filesystem.h"
#include "engine/render/texture.h"
#include "platform/event_statistic.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platformtest {
namespace {

using platform::PluginTool;

TEST(LargerThanTest, ComparesOnlyThePartsOfTheFirstVersion) {
    struct Case {
        const char* first;
        const char* second;
        bool later;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.9", true}, {"1.3", "1.2.9", true},   {"1.2.9.1", "1.2.9", true},
        {"1.2.9", "1.2.9", false}, {"1.2", "1.2.9", false},  {"", "1.0", false},
        {"1.0", "", true},         {"1.x.5", "1.0.4", true}, {"1.beta", "1.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        EXPECT_EQ(PluginTool::LargerThan(c.first, c.second), c.later);
    }
}

TEST_F(PlatformTest, DeviceValuesAreAskedOnlyOfLaterClients) {
    side->set("version.client", "1.2.9");
    PluginTool& plugins = PluginTool::getInstance();
    EXPECT_EQ(plugins.getADID(), "");
    EXPECT_EQ(plugins.getPhoneInfo(), "");
    // The empty result must come from the version check, without the plug-in having been asked.
    EXPECT_TRUE(side->callsTo("GetADID").empty());
    // The same PluginTool object now gives real values, so the earlier empty answers must not be
    // remembered.
    side->set("version.client", "1.3.0");
    EXPECT_EQ(plugins.getADID(), "desktop-adid");
    EXPECT_EQ(plugins.getPhoneInfo(), "desktop");
}

TEST_F(PlatformTest, VersionObjectDefaults) {
    PluginTool& plugins = PluginTool::getInstance();
    EXPECT_EQ(plugins.GetUpdateinforUrl(),
              platform::platformServices().settings.defaultUpdateInforUrl);
    side->set("version.updateInfo", "http://notice/here.xml");
    EXPECT_EQ(plugins.GetUpdateinforUrl(), "http://notice/here.xml");
    EXPECT_FALSE(plugins.GetIsShowSpecial());
    side->set("version.showSpecial", "false");
    EXPECT_TRUE(plugins.GetIsShowSpecial());
    EXPECT_EQ(plugins.GetCheckUpdate("PlatFormInterface"), "0");
    EXPECT_EQ(side->callsTo("GetNeedUpdate")[0].text(1), "OnGetNeedUpdateFinish");
}

TEST_F(PlatformTest, WithoutPluginsEveryOperationGivesItsDefault) {
    // Swapped in before the tool is fetched, so the questions below meet a side without plug-ins.
    // Each must give a plain default, and the path and web view calls also leave a log line naming
    // the absent object.
    platform::platformServices().android = std::make_shared<platform::AbsentAndroidSide>();
    PluginTool& plugins = PluginTool::getInstance();
    EXPECT_EQ(plugins.GetVersion(), "0.0.0");
    EXPECT_EQ(plugins.GetLanchVersion(), "0.0.0");
    EXPECT_EQ(plugins.getADID(), "");
    EXPECT_FALSE(plugins.GetIsShowSpecial());
    EXPECT_EQ(plugins.GetFilePath("gameconfig/gameConfig.txt"), "");
    EXPECT_TRUE(log.contains("GetFilePath m_Obj_StorageMgr is null"));
    EXPECT_EQ(plugins.isHasPhoto("fileId_1_2"), "");
    EXPECT_FALSE(plugins.isWebViewSupport());
    plugins.showWebView("http://x");
    EXPECT_TRUE(log.contains("m_Obj_Webview is null"));
}

TEST_F(PlatformTest, FilePathsPointIntoTheDataFolder) {
    std::string path = PluginTool::getInstance().GetFilePath("gameconfig/gameConfig.txt");
    // The answer is a file URL, not a bare path, so callers can hand it to a web request.
    EXPECT_EQ(path, "file://" + (engine::FileSystem::dataFolder() / "assets").string() +
                        "/gameconfig/gameConfig.txt");
}

TEST_F(PlatformTest, TheLoginScreensCornerPictureIsReadFromTheShippedSamples) {
    // The login and role screens load "textures/backgrounds/pattern_taohua.png"; the address
    // helper looks it up as "..._png", so the sample is shipped under that name, and a first
    // start (a data folder without downloads) still shows it.
    engine::FileSystem::setContentFolder(VERMILION_CONTENT_DIR);
    side = std::make_shared<platform::DesktopAndroidSide>();
    platform::platformServices().android = side;
    const std::string url =
        config::AddressConfig::GetResPath("textures/backgrounds/pattern_taohua.png", true);
    EXPECT_TRUE(url.ends_with("/downloads/textures/backgrounds/pattern_taohua_png")) << url;
    // Turns the URL back into a path so the bytes can be read directly; the result is empty if the
    // URL cannot be converted, hence the assertion.
    const std::optional<std::filesystem::path> path = engine::FileSystem::fromFileUrl(url);
    ASSERT_TRUE(path);
    const std::optional<engine::FileSystem::Bytes> bytes = engine::FileSystem::readBytes(*path);
    ASSERT_TRUE(bytes) << *path;
    engine::Texture2D texture(4, 4);
    EXPECT_TRUE(texture.loadImage(*bytes));
    // The texture starts at 4 by 4, so a larger width shows that the picture's own size was taken
    // over.
    EXPECT_GT(texture.width(), 4);
}

TEST_F(PlatformTest, AFileTheDataFolderLacksIsAnsweredFromTheSampleDownloads) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time in separate folders; remove_all
    // clears anything left by an earlier process with the same id.
    const fs::path work = fs::temp_directory_path() /
                          ("vermilion-samples-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "data" / "textures");
    fs::create_directories(work / "samples" / "textures");
    // Both roots end in a slash, matching the `data` prefix built below, to which the file name is
    // simply added.
    side->set("storage.root", (work / "data").string() + "/");
    side->set("storage.samples", (work / "samples").string() + "/");
    std::ofstream(work / "samples" / "textures" / "hero_1") << "sample";
    // Lies in the samples root but outside textures, so "textures/../secret" would lead to a file
    // that exists. The lookup has to refuse the name itself, not rely on finding nothing.
    std::ofstream(work / "samples" / "secret") << "outside";
    PluginTool& plugins = PluginTool::getInstance();
    const std::string data = "file://" + (work / "data").string() + "/";
    EXPECT_EQ(plugins.GetFilePath("textures/hero_1"),
              "file://" + (work / "samples").string() + "/textures/hero_1");
    // Neither has it: the data folder's path, where a download would land.
    EXPECT_EQ(plugins.GetFilePath("textures/hero_2"), data + "textures/hero_2");
    // A name climbing out of the folder is never looked up among the samples.
    EXPECT_EQ(plugins.GetFilePath("textures/../secret"), data + "textures/../secret");
    // A packaged file that is neither copied nor downloaded is read from the package.
    fs::create_directories(work / "package" / "gameconfig");
    side->set("storage.packaged", (work / "package").string() + "/");
    std::ofstream(work / "package" / "gameconfig" / "serverlist.xml") << "<servers/>";
    EXPECT_EQ(plugins.GetFilePath("gameconfig/serverlist.xml"),
              "file://" + (work / "package").string() + "/gameconfig/serverlist.xml");
    // Once downloaded, the data folder's copy wins.
    std::ofstream(work / "data" / "textures" / "hero_1") << "downloaded";
    // The sample hero_1 is still there, so this shows that the data folder is preferred and not
    // merely the only place that has the file.
    EXPECT_EQ(plugins.GetFilePath("textures/hero_1"), data + "textures/hero_1");
    fs::remove_all(work);
}

TEST_F(PlatformTest, PhotoPickerAndDeletionAnswerTheirCallbacksOnce) {
    platform::PlatFormInterface& pf = facade();
    std::vector<std::string> picked, deleted;
    pf.selectHeroPhoto(
        "fileId_1_2", [&](const std::string& p) { picked.push_back(p); }, "http://old");
    auto start = side->callsTo("startSelectPhotoActivity");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].args.size(), 2u);  // the image address is not passed on
    EXPECT_EQ(start[0].text(1), "fileId_1_2");
    pf.deleteHeroPhoto("fileId_1_2", [&](const std::string& r) { deleted.push_back(r); });
    // The picker's own answer is already waiting, so this is a second one for the same request.
    // The first uses up the callback, and "again" must not reach `picked`.
    side->inject({"PlatFormInterface", "onSelectPhotoFinish", "again"});
    frames(2);
    EXPECT_EQ(picked, std::vector<std::string>{"textures/photo_fixture.png"});
    EXPECT_EQ(deleted, std::vector<std::string>{"0"});
    EXPECT_EQ(pf.isExitFile("fileId_1_2"), "0");
}

TEST_F(PlatformTest, StatisticsIdsAndTheEventPayload) {
    // The id is event * 1000000 + the second number * 100 + step: 3, 0, 2 gives 3000002, and 4,
    // 12, 5 gives 4001205.
    EXPECT_EQ(platform::EventStatistic::getEventId(3, 0, 2), 3000002);
    EXPECT_EQ(platform::EventStatistic::getEventId(platform::EventStatistic::EVENT_GUIDER, 12, 5),
              4 * 1000000 + 12 * 100 + 5);
    // Nothing leaves the game without the event object.
    facade().actionStatistic(3, 0, 2, "x");
    EXPECT_TRUE(side->callsTo("onEvent").empty());

    PluginTool::clearInstance();
    platform::platformServices().settings.createOptionalPluginObjects = true;
    side->setMissing(platform::plugin_class::kEvent, false);
    platform::platformServices().roleInfo = [] {
        platform::RoleInfo role;
        role.roleId = 88;
        role.level = 9;
        return role;
    };
    readyFacade();
    // Goes through the network layer's hook and not the facade, which also proves that the bridge
    // connected the two.
    net::netServices().actionStatistic(platform::EventStatistic::EVENT_STARTCLIENT, 0,
                                       platform::EventStatistic::STARTCLIENT_STEP_LOGINGAME_BEGIN,
                                       "LOGIN");
    auto events = side->callsTo("onEvent");
    ASSERT_FALSE(events.empty());
    const platform::AndroidCall& last = events.back();
    ASSERT_EQ(last.args.size(), 9u);
    std::vector<std::string> texts;
    for (size_t i = 0; i < 9; ++i) texts.push_back(last.text(i));
    // The id is 3 * 1000000 + 0 * 100 + 14, the label gains the prefix "Android:", and role id 88
    // and level 9 come from the hook above.
    EXPECT_EQ(texts, (std::vector<std::string>{"3000014", "3", "Android:LOGIN", "70", "0", "", "88",
                                               "9", ""}));
    // The SDK start reported its step too.
    EXPECT_EQ(events.front().text(0), "3000002");
}

TEST_F(PlatformTest, KeyboardMessagesReachTheInputManager) {
    // Creates the facade first, so that an object exists to receive messages addressed to
    // PlatFormInterface.
    facade();
    side->inject({"PlatFormInterface", "onShowKeyboard", "420"});
    frames(2);
    EXPECT_EQ(platform::QMInputManager::Instance().lastHeight(), 420);
    side->inject({"PlatFormInterface", "onShowKeyboard", "tall"});
    frames(2);
    // Text that is no number counts as height 0 and replaces the earlier 420, so an old height
    // does not stay behind.
    EXPECT_EQ(platform::QMInputManager::Instance().lastHeight(), 0);
}

TEST(KeyboardLiftTest, LiftsOnlyAFieldTheKeyboardCovers) {
    struct Case {
        const char* name;
        int keyboard;
        float backgroundHeight;
        float pivot;
        float lifted;
    };
    // Screen of 960 pixels showing 640 units: one pixel is 2/3 unit; the field rests 100 units
    // above the bottom edge at local height 20.
    const Case cases[] = {
        {"no keyboard", 0, 0, 0, 20},
        {"keyboard below the field", 150, 0, 0, 20},  // 100 units: not above the field
        {"covers the field", 300, 0, 0, 120},         // 200 units: 100 over
        {"half the background", 150, 40, 0.5f, 40},
        {"whole background", 150, 40, 1.0f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::KeyboardLift lift;
        lift.Initialization(640, 100, 960, 20);
        // The height is given in pixels: 300 becomes 300 * 640 / 960 = 200 units, 100 more than
        // the field's resting 100, so it moves from 20 to 120. Background height times pivot
        // lowers the edge that must stay visible: 150 pixels are 100 units, and 40 * 0.5 adds 20,
        // giving 40.
        lift.reset(c.keyboard, c.backgroundHeight, c.pivot);
        EXPECT_FLOAT_EQ(lift.mMovePos, c.lifted);
        // A move is wanted only when the target differs from the resting height of 20, so a
        // keyboard that just touches the field causes none.
        EXPECT_EQ(lift.needsMove(), c.lifted != 20);
    }
}

}  // namespace
}  // namespace platformtest
