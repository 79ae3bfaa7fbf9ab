// Start-up on a driven clock with the Android-side stand-in: first and later starts on real
// folders (an interrupted first start included), a failed copy and a failed configuration load
// ending in an alert, the main-loop order, the back key, pause and resume against the test
// server (1067 and 1068), and the logout clearing through the registered hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "app/app_services.h"
#include "app/main_component.h"
#include "assets/audio_manager.h"
#include "assets/loading/pools.h"
#include "assets/textures/texture_loader.h"
#include "app_fixture.h"
#include "config/config_loaders.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "core/encrypt.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "net/net_game_request.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using app::Main;

constexpr const char* kStartupTexts =
    "Connect_TimeOut = 10\n"
    "Wait_TimeOut = 0\n"
    "Login_TimeOut = 20\n"
    "Common_QuitConfig = Common_QuitConfig\n"
    "Common_OK = Common_OK\n"
    "Common_Cancel = Common_Cancel\n";

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string pngBytes() {
    const std::vector<uint8_t> bytes = engine::Texture2D(2, 2).encodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartupTest : public AppTest {
protected:
    StartupTest() {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() / ("vermilion_startup_" + std::to_string(::getpid()) +
                                            "_" + std::to_string(counter++));
        fs::remove_all(root);
        content = root / "content";
        data = root / "data";
        fs::create_directories(data);
        engine::FileSystem::setContentFolder(content);
        engine::FileSystem::setDataFolder(data);
        engine::Preferences::setFolder(data);
        // Resources of this content only: no text table unless a test gives one.
        previousResources = engine::Resources::root();
        engine::Resources::setRoot(content / "resources");
        // The stand-in reads its storage root from the data folder when it is made.
        side = std::make_shared<platform::DesktopAndroidSide>();
        platform::platformServices().android = side;
        app::appServices().makeUiRoot = [] { return engine::GameObject::create("Root"); };
        const fs::path shipped = fs::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        for (const char* file : {"config_big_file.qmr", "db_index.txt", "fight_config.qmr"}) {
            fs::create_directories(content / "package" / "extraconfig");
            fs::copy_file(shipped / file, content / "package" / "extraconfig" / file);
        }
        writeFile(content / "package" / "gameconfig" / "gameConfig.txt", "GameID=100\n");
        writeFile(content / "package" / "gameconfig" / "serviceConfig.txt", "ServiceQQ=0\n");
        // No loaders: the load reads the index and the battle lines and is then complete.
        config::ConfigLoaders::Instance().setOrder({});
        net::netServices().changeLoginPanel = [this](net::LoginFrom from) {
            loginPanels.push_back(from);
        };
        app::appState().g_isProtoInited = false;
        app::appState().g_isIconInited = false;
        core::LanguageUtil::clearInstance();  // the component loads its own
    }
    ~StartupTest() override {
        if (mainObject) engine::destroyNow(mainObject);
        engine::Resources::setRoot(previousResources);
        engine::resetAllServices();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    Main& startMain() {
        mainObject = engine::GameObject::create("Main");
        main = mainObject->addComponent<Main>(kStartupTexts);
        return *main;
    }

    // Frames until start-up is running or has failed; at most `limit`.
    bool runUntilSettled(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (main->phase() == Main::Phase::Running || main->phase() == Main::Phase::Failed) {
                return true;
            }
            world.runFrames(1, 1.0 / 30);
        }
        return false;
    }

    fs::path assets(const char* file) const { return data / "assets" / file; }

    fs::path root, content, data, previousResources;
    engine::GameObject* mainObject = nullptr;
    Main* main = nullptr;
    std::vector<net::LoginFrom> loginPanels;
};

TEST_F(StartupTest, FirstStartCopiesThenInitialisesInOrder) {
    startMain();
    ASSERT_TRUE(runUntilSettled());
    ASSERT_EQ(main->phase(), Main::Phase::Running) << main->failure();

    for (std::string_view file : Main::needCopFiles) {
        const fs::path copied = data / "assets" / fs::path(std::string(file));
        EXPECT_EQ(readFile(copied), readFile(content / "package" / fs::path(std::string(file))))
            << file;
    }
    EXPECT_TRUE(fs::exists(data / "assets" / fs::path(std::string(Main::kCopyMarker))));
    EXPECT_EQ(main->hasCopyNum, 5);
    EXPECT_TRUE(app::appState().g_isProtoInited);
    EXPECT_EQ(loginPanels, std::vector<net::LoginFrom>{net::LoginFrom::Common});
    ASSERT_NE(main->uiRoot(), nullptr);
    EXPECT_EQ(main->uiRoot()->name(), "UIRoot");
    EXPECT_EQ(main->uiRoot()->transform().localPosition().x, -100);

    // The lines of each step, in order.
    std::vector<std::string> steps = {
        "start Load file",        "you are fist install apk need copy files",
        "全部加载文件完毕了----", "start pf init",
        "start init game",        "Main init",
        "init config start!",     "init_config_finished!"};
    size_t at = 0;
    for (const engine::LogLine& line : log.lines()) {
        if (at < steps.size() && line.text.starts_with(steps[at])) ++at;
    }
    EXPECT_EQ(at, steps.size()) << "missing or out of order: "
                                << steps[std::min(at, steps.size() - 1)];
    EXPECT_FALSE(log.contains("Can not find the key : Connect_TimeOut"));
    EXPECT_TRUE(alerts.empty());
}

// The audio player stands where the UI root does and takes the stored settings before the
// login screen opens; a stored "sound off" leaves it silent. The template warm-up runs on the
// start-up object.
TEST_F(StartupTest, StartUpMakesTheAudioPlayerAndAppliesTheStoredSound) {
    struct Case {
        const char* name;
        int soundOn;
        float music, sound;
    };
    for (const Case& c : {Case{"sound on", 1, 0.4f, 0.6f}, Case{"sound off", 0, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        engine::Preferences::setInt("IsPlaysound", c.soundOn);
        engine::Preferences::setFloat("MusicVolumn", 0.4f);
        engine::Preferences::setFloat("SoundEffectVolumn", 0.6f);
        startMain();
        ASSERT_TRUE(runUntilSettled());
        ASSERT_EQ(main->phase(), Main::Phase::Running) << main->failure();
        assets::AudioManager* audio = assets::AudioManager::existing();
        ASSERT_NE(audio, nullptr);
        const engine::Vec3 at = audio->transform().position();
        EXPECT_EQ(at.x, -100);
        EXPECT_EQ(at.y, 100);
        EXPECT_FLOAT_EQ(audio->MusicVolumn, c.music);
        EXPECT_FLOAT_EQ(audio->SoundVolumn, c.sound);
        EXPECT_NE(mainObject->getComponent<assets::PrefabPool>(), nullptr);
        EXPECT_EQ(assets::PrefabPool::Instance(), mainObject->getComponent<assets::PrefabPool>());
        engine::destroyNow(mainObject);
        mainObject = nullptr;
        engine::destroyNow(audio->gameObject());
        engine::GameObject* root = engine::GameObject::find("UIRoot");
        if (root) engine::destroyNow(root);
        config::DBProtoManager::clearInstance();
    }
}

TEST_F(StartupTest, LaterStartCopiesNothing) {
    startMain();
    ASSERT_TRUE(runUntilSettled());
    engine::destroyNow(mainObject);
    config::DBProtoManager::clearInstance();
    writeFile(assets("gameconfig/serviceConfig.txt"), "edited on the device\n");
    log.clear();

    startMain();
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(main->phase(), Main::Phase::Running) << main->failure();
    EXPECT_TRUE(log.contains("file has exit break and start game"));
    EXPECT_FALSE(log.contains("you are fist install apk need copy files"));
    EXPECT_EQ(readFile(assets("gameconfig/serviceConfig.txt")), "edited on the device\n");
}

// The text cipher takes its key and seed from the game settings file at every start, the
// built-in values for entries left out or unusable, before the battle-skill lines are
// deciphered: lines shipped under the built-in values read as shipped only under them. The
// key never reaches the log.
TEST_F(StartupTest, TheCipherTakesItsKeyAndSeedFromTheSettingsFile) {
    struct Case {
        const char* settings;
        std::string_view key;
        std::string ivSeed;
        bool linesRead;
        const char* logged;
    };
    const std::string builtInSeed{core::CipherSettings::kDefaultIvSeed};
    const Case cases[] = {
        {"GameID=100\n", core::CipherSettings::kDefaultBattleSkillKey, builtInSeed, true,
         "text cipher: the built-in key and the built-in seed"},
        {"GameID=100\nFightConfigKey=zq-secret-77\n", "zq-secret-77", builtInSeed, false,
         "text cipher: the settings' key and the built-in seed"},
        {"CipherIvSeed=0001020304050607\nGameID=100\n", core::CipherSettings::kDefaultBattleSkillKey,
         std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8), false,
         "text cipher: the built-in key and the settings' seed"},
        {"GameID=100\nFightConfigKey=\nCipherIvSeed=12345\n", core::CipherSettings::kDefaultBattleSkillKey,
         builtInSeed, true, "CipherIvSeed must be 16 hexadecimal digits"},
    };
    bool first = true;
    std::vector<std::string> shipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        if (!first) {
            // A later start reads the device's copy of the settings file.
            engine::destroyNow(mainObject);
            config::DBProtoManager::clearInstance();
            core::Encrypt::resetSettings();
            log.clear();
        }
        first = false;
        writeFile(content / "package" / "gameconfig" / "gameConfig.txt", c.settings);
        writeFile(assets("gameconfig/gameConfig.txt"), c.settings);
        startMain();
        ASSERT_TRUE(runUntilSettled());
        ASSERT_EQ(main->phase(), Main::Phase::Running) << main->failure();
        EXPECT_EQ(core::Encrypt::settings().battleSkillKey, c.key);
        EXPECT_EQ(core::Encrypt::settings().ivSeed, c.ivSeed);
        const auto lines = config::ProtoManager::Instance().getFightConfigs();
        ASSERT_NE(lines, nullptr);
        if (shipped.empty()) shipped = *lines;  // the first case reads them under the built-in values
        EXPECT_FALSE(shipped.empty());
        EXPECT_EQ(*lines == shipped, c.linesRead);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_FALSE(log.contains("zq-secret-77"));
    }
}

TEST_F(StartupTest, InterruptedFirstStartCopiesAgain) {
    // A first start killed after the settings file was written: no marker, a file missing.
    writeFile(assets("gameconfig/gameConfig.txt"), "GameID=100\n");
    startMain();
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(main->phase(), Main::Phase::Running) << main->failure();
    EXPECT_TRUE(log.contains("you are fist install apk need copy files"));
    EXPECT_TRUE(fs::exists(assets("extraconfig/db_index.txt")));
}

TEST_F(StartupTest, TheTablesCopyAloneRefreshesTheThreeFilesWithoutStarting) {
    startMain();
    ASSERT_TRUE(runUntilSettled());
    for (std::string_view file : Main::tplFiles) fs::remove(data / "assets" / std::string(file));
    fs::remove_all(data / "assets" / "extraconfig");
    log.clear();

    main->JustCopyTpl();
    EXPECT_FALSE(main->just_ok());
    for (int i = 0; i < 20 && !main->just_ok(); ++i) world.runFrames(1, 1.0 / 30);
    ASSERT_TRUE(main->just_ok());
    EXPECT_EQ(main->has_copy, 3);
    EXPECT_EQ(main->hasCopyNum, 5) << "the start-up count is not touched";
    for (std::string_view file : Main::tplFiles) {
        EXPECT_EQ(readFile(data / "assets" / std::string(file)),
                  readFile(content / "package" / std::string(file)))
            << file;
    }
    EXPECT_TRUE(log.contains("try to cp "));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "successfully!!!"));
    EXPECT_FALSE(log.contains("start pf init")) << "the game is not started again";

    log.clear();
    main->TestFunc();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Main"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "UIRoot"));
}

TEST_F(StartupTest, FailedCopyStopsWithTheFileAndAnAlert) {
    fs::remove(content / "package" / "gameconfig" / "serviceConfig.txt");
    startMain();
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(main->phase(), Main::Phase::Failed);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("serviceConfig.txt"), std::string::npos) << alerts[0];
    EXPECT_TRUE(log.contains("failure!!!"));
    EXPECT_FALSE(log.contains("start pf init"));
    EXPECT_FALSE(fs::exists(data / "assets" / fs::path(std::string(Main::kCopyMarker))));
}

TEST_F(StartupTest, FailedConfigurationLoadEndsInAnAlert) {
    writeFile(content / "package" / "extraconfig" / "db_index.txt", "not an index line\n");
    startMain();
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(main->phase(), Main::Phase::Failed);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("configuration load"), std::string::npos) << alerts[0];
    EXPECT_FALSE(app::appState().g_isProtoInited);
}

TEST_F(StartupTest, MissingTextTableStopsStartUpWithAnAlert) {
    mainObject = engine::GameObject::create("Main");
    mainObject->addComponent<Main>();  // no text table in these resources
    world.runFrames(3, 1.0 / 30);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("text table 'language'"), std::string::npos);
    EXPECT_FALSE(log.contains("start Load file"));
    mainObject = nullptr;  // destroyed itself with its component
}

TEST_F(StartupTest, MissingTimeOutsAreLoggedAndTakeThirty) {
    mainObject = engine::GameObject::create("Main");
    main = mainObject->addComponent<Main>("Wait_TimeOut = soon\n");
    world.runFrames(1, 1.0 / 30);
    EXPECT_TRUE(log.contains("Can not find the key : Connect_TimeOut, at chinese.txt"));
    EXPECT_TRUE(log.contains("Can not find the key : Wait_TimeOut, at chinese.txt"));
    EXPECT_TRUE(log.contains("Can not find the key : Login_TimeOut, at chinese.txt"));
    EXPECT_EQ(net::NetGameRequest::loginTimeOut(), 30);
}

// Records the order of the loop's steps through their slots and a delayed local message.
class LoopOrder : public core::IMsgHandler {
public:
    explicit LoopOrder(std::vector<std::string>& out) : m_out(out) {
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::SHOW_BASE_UI_TOP, this);
    }
    ~LoopOrder() override {
        if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    }
    void HandleMessage(int32_t, const core::BundlePtr&) override { m_out.push_back("bus"); }

private:
    std::vector<std::string>& m_out;
};

TEST_F(StartupTest, MainLoopRunsBackKeyThenBusThenPanels) {
    std::vector<std::string> order;
    app::appServices().hideTips = [&] { order.push_back("back"); };
    app::appServices().updatePanels = [&](double) { order.push_back("panels"); };
    startMain();
    ASSERT_TRUE(runUntilSettled());
    LoopOrder bus(order);
    // A delayed message waits out the tick it was queued in.
    core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_BASE_UI_TOP, nullptr, 0.001);
    world.runFrames(1, 1.0 / 30);
    order.clear();
    alerts.clear();
    // Two back presses in one frame.
    engine::Input& input = engine::Input::of(world);
    input.keyDown("Escape");
    input.keyUp("Escape");
    input.keyDown("Escape");
    world.runFrames(1, 1.0 / 30);
    EXPECT_EQ(order, (std::vector<std::string>{"back", "back", "bus", "panels"}));
    ASSERT_EQ(alerts.size(), 2u) << "no back handler: the quit alert, once per press";
    EXPECT_EQ(alerts[0], "Common_QuitConfig");
    EXPECT_TRUE(log.contains("no back handler !!!"));
}

// A back press in the first frames, before the UI root exists: nobody takes it, and the quit
// question waits for the UI root, then comes up once for both presses.
TEST_F(StartupTest, ABackPressBeforeTheUiRootAsksToQuitOnceTheRootIsThere) {
    startMain();
    engine::Input& input = engine::Input::of(world);
    input.keyDown("Escape");
    input.keyUp("Escape");
    input.keyDown("Escape");
    world.runFrames(1, 1.0 / 30);
    ASSERT_EQ(main->uiRoot(), nullptr) << "the press must come before the UI root";
    EXPECT_TRUE(alerts.empty()) << "no UI to ask on yet";
    EXPECT_TRUE(main->quitAskHeld());
    ASSERT_TRUE(runUntilSettled());
    world.runFrames(1, 1.0 / 30);
    EXPECT_EQ(alerts, (std::vector<std::string>{"Common_QuitConfig"}));
    EXPECT_FALSE(main->quitAskHeld());
}

class PauseRecorder : public core::IMsgHandler {
public:
    PauseRecorder() {
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::ON_APPLICATION_PAUSE, this);
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::ON_APPLICATION_RESUME, this);
    }
    ~PauseRecorder() override {
        if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    }
    void HandleMessage(int32_t id, const core::BundlePtr&) override { received.push_back(id); }
    std::vector<int32_t> received;
};

TEST_F(StartupTest, ResumeWhileLoggedInReconnectsAndVerifiesTheTime) {
    startMain();
    ASSERT_TRUE(runUntilSettled());
    app::appState().g_isIconInited = true;
    PauseRecorder recorder;
    // A picture loaded and given back: only the pause's cache trim drops it.
    writeFile(assets("textures/pause_png"), pngBytes());
    std::shared_ptr<engine::Texture2D> picture;
    assets::TextureLoader::LoadQueue<int>(
        "textures/pause.png", [&](std::shared_ptr<engine::Texture2D> t, int) { picture = t; }, 0,
        false);
    for (int i = 0; i < 100 && !picture; ++i) world.runFrames(1, 1.0 / 30);
    ASSERT_TRUE(picture) << "the picture did not load";
    assets::TextureLoader::Unload(picture);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/pause.png"), 0);
    module_core::PBMsgTimeVerifyRes answer;
    answer.set_server_time(4000000000000);  // later than any device clock
    // By value: the server's thread may answer after a failed assertion has left the test.
    server.answer(module_core::ID_C2S_TIME_VERIFY_REQ, [answer](const testserver::ClientFrame&) {
        return std::vector<std::string>{
            testserver::TestServer::frame(module_core::ID_S2C_TIME_VERIFY_RES, answer)};
    });
    net().chooseIP = "127.0.0.1";
    net().choosePort = server.port();

    world.sendApplicationPause(true);
    EXPECT_EQ(recorder.received, std::vector<int32_t>{core::MsgID::ON_APPLICATION_PAUSE});
    EXPECT_EQ(assets::TextureLoader::refCount("textures/pause.png"), -1);
    EXPECT_TRUE(picture->isDestroyed());

    app::appState().g_isLogin = app::EMLoginStatus::LoginOn;
    // Counted before the resume: a connect that completes at once lets the resume itself send
    // the time check.
    const std::uint64_t written = net().framesWritten();
    world.sendApplicationPause(false);
    EXPECT_EQ(recorder.received.size(), 1u) << "the resume message waits 0.01 s";
    // The resume starts the reconnect, which completes on a worker. The connect's time-out runs
    // in game time, and frames that wait for nothing run far faster than the wall clock, so the
    // connection itself is waited for before any frame runs: on a loaded machine the worker may
    // take a while, and no game time passes meanwhile.
    ASSERT_TRUE(net().socket().waitForConnect(10000)) << "the connect did not complete";
    ASSERT_EQ(net().SockState(), net::NetState::State_Connected);
    for (int i = 0; i < 30 && recorder.received.back() != core::MsgID::ON_APPLICATION_RESUME; ++i)
        world.runFrames(1, 1.0 / 30);
    EXPECT_EQ(recorder.received.back(), core::MsgID::ON_APPLICATION_RESUME);
    // The routine asks for the time check as soon as it sees the connection.
    for (int i = 0; i < 30 && net().framesWritten() == written; ++i) world.runFrames(1, 1.0 / 30);
    ASSERT_EQ(net().framesWritten(), written + 1) << "the time check was not sent";
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].id, module_core::ID_C2S_TIME_VERIFY_REQ);
    // The answer (unless a frame has read it already) is waited for on the socket, as a state,
    // and read by the next frame.
    auto verifiedNow = [] { return core::TimeUtil::getUTCTimeNow() >= 4000000000000; };
    bool verified = verifiedNow();
    for (int i = 0; i < 30 && !verified; ++i) {
        net().socket().waitReadable(10000);
        world.runFrames(1, 1.0 / 30);
        verified = verifiedNow();
    }
    EXPECT_TRUE(verified) << "the 1068 answer set the server time";
}

TEST_F(StartupTest, ResumeWhileLoggedOutDoesNotConnect) {
    startMain();
    ASSERT_TRUE(runUntilSettled());
    world.sendApplicationPause(false);
    world.runFrames(3, 1.0 / 30);
    EXPECT_EQ(net().SockState(), net::NetState::NS_Null);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(StartupTest, LogoutClearsEveryCacheThroughItsHooks) {
    std::vector<std::string> cleared;
    app::addLogoutHook("mini chat", app::LogoutStage::Always, [&] { cleared.push_back("chat"); });
    app::addLogoutHook("bag", app::LogoutStage::Caches, [&] { cleared.push_back("bag"); });
    core::QMTime::Register(
        "SomeTimer", 1000, [] {}, nullptr);
    app::appState().g_isLogin = app::EMLoginStatus::LoginOn;
    app::PlayerData::Instance().roleId = 5;

    // Before the configuration is loaded the player state is left alone.
    Main::ClearDataByLogout();
    EXPECT_EQ(app::appState().g_isLogin, app::EMLoginStatus::Logout);
    EXPECT_EQ(core::QMTime::count(), 0u);
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(app::PlayerData::Instance().roleId, 5);

    app::appState().g_isProtoInited = true;
    Main::ClearDataByLogout();
    EXPECT_EQ(cleared, (std::vector<std::string>{"chat", "bag"}));
    EXPECT_FALSE(app::PlayerData::isInstance()) << "dropped; the next use is fresh";
}

}  // namespace
}  // namespace apptest
