/*
 * Carries the program from engine start to the running game, then drives it frame by frame.
 * Control passes from awake (text table, settings, handlers) to start, then either through the
 * first-run copy or straight to CallInitGame, whose platform callback enters InitGame; that builds
 * the UI root, opens the login screen and starts InitConfig, which ends in Phase::Running. The
 * copy and the configuration load are routines spread over frames, and they report back through
 * m_phase, the copy counters and failStart. update, the pause and quit hooks and the back key
 * handling rely on singletons and on m_uiRoot, which stays empty until InitGame has made the root.
 */
#include "app/main_component.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <utility>

#include "app/app_services.h"
#include "app/battle_hand_over.h"
#include "app/login/role_creation.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "assets/audio_manager.h"
#include "assets/loading/pools.h"
#include "assets/switch_mnager.h"
#include "assets/textures/texture_loader.h"
#include "config/db_proto_manager.h"
#include "core/back_key_manager.h"
#include "core/call_if_set.h"
#include "core/encrypt.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/qm_time.h"
#include "core/time_scale_manager.h"
#include "core/time_util.h"
#include "engine/decimal.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "net/async_socket.h"
#include "net/event_steps.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/local_notification_manager.h"
#include "platform/plat_form_interface.h"
#include "platform/plugin_tool.h"
#include "ui/framework/panel_manager.h"

namespace app {

namespace {

using engine::Log;

constexpr int STARTCLIENT_STEP_START = 1;
// 24 h * 60 min * 60 s * 1000 ms = 86,400,000; awake compares the notification manager's day
// length with it.
constexpr std::int64_t kFullDayMs = 86400000;
// Stands in for Connect_TimeOut or Wait_TimeOut when the text table gives no readable number for
// that key.
constexpr double kDefaultTimeOut = 30;

std::string nowMs() {
    return std::to_string(core::TimeUtil::UnixTimeStamp());
}

// The local date and time as "yyyy-MM-dd HH:mm:ss".
std::string localDateTime() {
    // localtime_r fills the caller's own struct instead of a shared static one. The formatted text
    // is 19 characters plus the terminating zero, so the 32-byte buffer holds it.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// An empty result means the text is not a number of type T; the callers then choose the default
// and write the log line.
template <typename T>
std::optional<T> parseNumber(const std::string& text) {
    return engine::parseDecimal<T>(text);
}

void showAlert(net::AlertRequest request) {
    core::callIfSet(net::netServices().showAlert, std::move(request));
}

// The text cipher's key and seed from the game settings file; entries it leaves out keep the
// built-in values. The key is a secret: the log line says only where each value came from.
void configureCipher(const core::KeyValueLoader::Values& values) {
    const core::CipherSettings settings = core::CipherSettings::fromSettings(values);
    if (!core::Encrypt::configure(settings)) return;
    // Origin is judged by comparing values, so a settings file that spells out the built-in key or
    // seed is logged as "built-in" too.
    const bool ownKey = settings.battleSkillKey != core::CipherSettings::kDefaultBattleSkillKey;
    const bool ownSeed = settings.ivSeed != core::CipherSettings::kDefaultIvSeed;
    Log::debugf("text cipher: the {} key and the {} seed", ownKey ? "settings'" : "built-in",
                ownSeed ? "settings'" : "built-in");
}

}  // namespace

std::string Main::packagedFolder() {
    return (engine::FileSystem::contentFolder() / "package").string();
}

std::string Main::persistentFolder() {
    return (engine::FileSystem::dataFolder() / "assets").string();
}

// Runs before start and prepares what the later steps read: the text table for InitTimeOut and the
// alerts, the program settings, and the network slots and handlers. A missing text table is the
// one condition here that stops start-up.
void Main::awake() {
    platform::PluginTool::Init();
    core::TimeScaleManager::Init();
    core::TimeUtil::init(core::TimeUtil::UnixTimeStamp());
    platform::LocalNotificationManager::Instance().init();
    // A mismatch is only logged; start-up goes on.
    if (platform::LocalNotificationManager::Instance().fullDay() != kFullDayMs) {
        Log::warning("local notifications: the day length is not 24 hours");
    }

    Log::debug("start lang " + nowMs());
    // Text handed to the constructor wins over the resource, so languagePath is read only when
    // none was given.
    std::optional<std::string> text = languageText;
    if (!text) text = engine::Resources::loadText(languagePath);
    if (!text) {
        // failStart only records and shows the failure, so the component is destroyed and the
        // function left here. Nothing below runs, which means no handlers are installed, and start
        // checks the phase in case it is still called.
        failStart("text table", "the text table '" + languagePath + "' cannot be read");
        engine::destroy(this);
        return;
    }
    // A table loaded already (a restart of this component) stays as it is.
    core::LanguageUtil::Init(std::move(*text));
    Log::debug("end lang " + nowMs());

    // Unlike the text table, unreadable settings do not stop start-up: the error is logged,
    // programConfig keeps its default values and setProgramConfig is not called. The error text
    // stays empty when the resource itself is missing, because parse never ran.
    std::optional<std::string> settings = engine::Resources::loadText(ProgramConfig::kResourcePath);
    std::string error;
    std::optional<ProgramConfig> parsed =
        settings ? ProgramConfig::parse(*settings, error) : std::nullopt;
    if (parsed) {
        programConfig = *parsed;
        setProgramConfig(programConfig);
    } else {
        Log::error(
            "[Deadly Error] can not load the ProgramConfig, path : "
            "Assets/Resources/ProgramConfig.asset" +
            (error.empty() ? std::string() : " (" + error + ")"));
    }

    // The template warm-up lives on the start-up object; a pool already running (a restart of
    // this component) is kept, since a second one would take its object down with it.
    if (!assets::PrefabPool::Instance()) gameObject()->addComponent<assets::PrefabPool>();

    // The network client's view of this component, and the session handlers, before the
    // network manager is first built.
    installNetStateSlots();
    // The lambda calls a static method and captures nothing, so the slot stays valid after this
    // component is gone.
    net::netServices().clearDataByLogout = [] { ClearDataByLogout(); };
    installSessionHandlers();
    installRoleCreationHandlers();
}

void Main::start() {
    if (m_phase == Phase::Failed) return;
    InitTimeOut();
    LoadFile();
}

// Needs the text table that awake loaded. A value of "15" under Connect_TimeOut sets 15; a missing
// or non-numeric text logs an error and sets 30. The login limit is parsed as a whole number, the
// other two as doubles.
void Main::InitTimeOut() {
    auto readTimeOut = [](const char* key) {
        std::optional<double> value = parseNumber<double>(core::LanguageUtil::Get(key));
        if (value) return *value;
        Log::error(std::string("Can not find the key : ") + key + ", at chinese.txt");
        return kDefaultTimeOut;
    };
    net::AsyncSocket::setConnectTimeOut(readTimeOut("Connect_TimeOut"));
    net::NetManager::setWaitTimeOut(readTimeOut("Wait_TimeOut"));
    std::optional<std::int64_t> login =
        parseNumber<std::int64_t>(core::LanguageUtil::Get("Login_TimeOut"));
    if (!login) Log::error("Can not find the key : Login_TimeOut, at chinese.txt");
    net::NetGameRequest::setLoginTimeOut(login.value_or(30));
}

// Decides between the first-run copy and a direct start. Only the marker file is tested, not the
// five files themselves, so deleting the marker is enough to make the next start copy everything
// again.
void Main::LoadFile() {
    Log::debug("start Load file");
    needCopyNum = static_cast<int>(needCopFiles.size());
    const std::filesystem::path destination = persistentFolder();
    if (engine::FileSystem::isFile(destination / std::string(kCopyMarker))) {
        Log::info("file has exit break and start game");
        CallInitGame();
        return;
    }
    Log::debug("you are fist install apk need copy files");
    // The phase, counters and failure text are reset before the first routine starts, because
    // copyFinished compares m_copiesDone with needCopyNum to recognise the last file.
    m_phase = Phase::Copying;
    hasCopyNum = 0;
    m_copiesDone = 0;
    m_copyFailures.clear();
    for (std::string_view file : needCopFiles) {
        startRoutine(CopyFileToSD(std::string(file)), "copy " + std::string(file));
    }
}

// One routine runs per file, and each ends in copyFinished exactly once, whether it succeeded or
// not. hasCopyNum counts successes only, while m_copiesDone counts finished files: with one
// failure among five they end at 4 and 5.
engine::Routine Main::CopyFileToSD(std::string file) {
    Log::debug("CopyFileToSD " + packagedFolder() + "/" + file + " to " + persistentFolder() + "/" +
              file);
    auto error = std::make_shared<std::string>();
    co_await copyPackaged(file, error);
    if (error->empty()) ++hasCopyNum;
    copyFinished(file, *error);
}

// A failed file leaves has_copy unchanged, so just_ok() stays false for that run. It never reaches
// copyFinished, and so cannot write the marker or start the game.
engine::Routine Main::JarFile2SD(std::string file) {
    const std::string source = packagedFolder() + "/" + file;
    const std::string destination = persistentFolder() + "/" + file;
    Log::info("try to cp " + source + " to " + destination);
    auto error = std::make_shared<std::string>();
    co_await copyPackaged(file, error);
    if (!error->empty()) co_return;
    Log::warning("copy " + source + " to " + destination + "successfully!!!");
    ++has_copy;
}

// The parameters are taken by value because the routine is suspended while the request runs and
// would outlive a caller's temporary string. The shared error string likewise stays alive for both
// this routine and the one awaiting it.
engine::Routine Main::copyPackaged(std::string file, std::shared_ptr<std::string> error) {
    const std::string source = packagedFolder() + "/" + file;
    const std::string destination = persistentFolder() + "/" + file;
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(engine::FileSystem::toFileUrl(source));
    co_await request;
    if (request->hasError()) {
        Log::error("www " + source + " failure!!!");
        *error = request->error();
        co_return;
    }
    Log::debug("downloaded " + source);
    // Folder creation returns no result; whether the file counts as copied is decided by the write
    // below.
    MyCreateSDFloder(destination);
    if (!engine::FileSystem::writeBytes(destination, request->bytes())) {
        *error = "the file " + destination + " cannot be written";
    }
}

// For "<data>/assets/gameconfig/gameConfig.txt" the folder is "<data>/assets/gameconfig". An
// existing folder is left alone, which matters because several files share one.
void Main::MyCreateSDFloder(const std::string& destination) {
    const std::filesystem::path folder = std::filesystem::path(destination).parent_path();
    if (engine::FileSystem::isDirectory(folder)) return;
    Log::debug("try to create folder " + folder.string() + "/");
    if (engine::FileSystem::createDirectory(folder)) {
        Log::debug("createed folder " + folder.string() + "/");
    }
}

// The count restarts at 0 against a target of 3, so just_ok() turns true only after all three
// files have been written.
void Main::JustCopyTpl() {
    has_copy = 0;
    need_copy = static_cast<int>(tplFiles.size());
    for (std::string_view file : tplFiles) {
        startRoutine(JarFile2SD(std::string(file)), "copy " + std::string(file));
    }
}

void Main::initGame() {
    // The headless engine has no screen to keep awake.
    init();
}

engine::Routine Main::PlayMovie() {
    init();
    co_await engine::nextFrame();
}

// Walks the object tree with an explicit stack instead of recursion, so children come out in
// reverse order. Null entries are kept in the list and logged as "empty obj.", but are not
// descended into.
void Main::TestFunc() const {
    std::vector<engine::GameObject*> objects;
    std::vector<engine::GameObject*> open = engine::World::current().roots();
    while (!open.empty()) {
        engine::GameObject* object = open.back();
        open.pop_back();
        objects.push_back(object);
        if (!object) continue;
        for (engine::GameObject* child : object->children()) open.push_back(child);
    }
    if (objects.empty()) {
        Log::error("can not find objects.");
        return;
    }
    for (engine::GameObject* object : objects) Log::error(object ? object->name() : "empty obj.");
}

// Collects the results of the parallel copies and moves start-up on when the last one reports. One
// failed file does not cut the others short, so the alert can name every failure, joined as "a:
// reason; b: reason".
void Main::copyFinished(const std::string& file, const std::string& error) {
    if (!error.empty()) {
        if (!m_copyFailures.empty()) m_copyFailures += "; ";
        m_copyFailures += file + ": " + error;
    }
    // With needCopyNum at 5, the first four calls raise the count to 1 through 4 and return here;
    // the fifth makes it 5 and falls through. The increment must happen for failed files too, or
    // start-up would wait forever.
    if (++m_copiesDone < needCopyNum) return;
    if (!m_copyFailures.empty()) {
        failStart("first-run copy", m_copyFailures);
        return;
    }
    // The marker is written only after every file succeeded, and before the game starts. If it
    // cannot be written, start-up fails rather than going on without it.
    const std::filesystem::path marker = persistentFolder() + "/" + std::string(kCopyMarker);
    if (!engine::FileSystem::writeText(marker, "copied\n")) {
        failStart("first-run copy", "the marker " + marker.string() + " cannot be written");
        return;
    }
    Log::debug("全部加载文件完毕了----");
    CallInitGame();
}

void Main::CallInitGame() {
    m_phase = Phase::PlatformInit;
    Log::debug("start pf init " + nowMs());
    // The callback holds a Ref and tests it, so a platform step that finishes after this component
    // was destroyed does nothing.
    engine::Ref<Main> self(this);
    platform::PlatFormInterface::Instance().Init([self] {
        if (self) self->InitGame();
    });
    Log::debug("end pf init " + nowMs());
}

// Entered from the platform callback, because the cipher values come from the settings the
// platform bridge has read by then. It sets up the UI first and then starts the configuration
// load, which continues in InitConfig over later frames.
void Main::InitGame() {
    Log::debug("start init game " + nowMs());
    // The settings file has just been read; the configuration load below deciphers with them.
    configureCipher(platform::PlatFormInterface::Instance().settingValues());
    invoke(1.0, [] {
        platform::PlatFormInterface::Instance().actionStatistic(
            net::event_steps::EVENT_STARTCLIENT, 0, STARTCLIENT_STEP_START, "Script_Main_Start");
    });
    // An exception from the UI steps is logged and shown as an alert, and the steps after the
    // throwing one are skipped. Control then continues below the catch, so the service
    // configuration and the configuration tables are still loaded.
    try {
        AppServices& services = appServices();
        // A makeUiRoot function set in the services takes precedence; otherwise the "UIRoot"
        // template is instantiated. Either way a null result becomes an exception and ends in the
        // catch below.
        engine::GameObject* root = services.makeUiRoot
                                       ? services.makeUiRoot()
                                       : engine::Templates::instantiate("UIRoot", nullptr);
        if (!root) throw std::runtime_error("the UI root 'UIRoot' cannot be made");
        root->setName("UIRoot");
        // The UI root and the start-up object stay across the 3D scenes' level loads.
        engine::dontDestroyOnLoad(root);
        engine::dontDestroyOnLoad(gameObject());
        root->transform().setLocalPosition({-100, 100, 0});
        // From here on onback can ask the quit question at once, and update releases one that was
        // held.
        m_uiRoot = engine::Ref<engine::GameObject>(root);
        // The audio player where the UI root stands, then the stored sound, effects and
        // broadcast settings applied to it and the screens, before the login screen opens.
        assets::AudioManager::Init(root->transform().localPosition());
        assets::SwitchMnager::Instance().IniData();
        appState().g_hasPerfUser = !engine::Preferences::getString("recentUser").empty();
        Log::debug(std::string("g_hasPerfUser:") + (appState().g_hasPerfUser ? "True" : "False"));
        Log::debug("user_name=[" + engine::Preferences::getString("user_name") + "]");
        init();
    } catch (const std::exception& error) {
        logStartError(error);
        net::AlertRequest alert;
        alert.content = std::string("Start-up error: ") + error.what();
        showAlert(std::move(alert));
    }
    appServices().loadServiceConfig([] { Log::debug("service Cfg init ok! " + nowMs()); });
    // Set before the routine starts, since InitConfig itself later moves the phase to Running or
    // Failed.
    m_phase = Phase::ConfigLoading;
    startRoutine(InitConfig(), "InitConfig");
    Log::debug("end init game " + nowMs());
}

void Main::init() {
    // Held as members: they end with this component or when a later init subscribes again.
    core::MsgManager& bus = core::MsgManager::Instance();
    // Dropping the old subscriptions first keeps a second init, for example through initGame or
    // PlayMovie, from delivering each fight message to HandleMessage twice.
    m_busSubs.reset();
    for (int32_t id : {core::MsgID::FIGHT_START, core::MsgID::FIGHT_END}) {
        m_busSubs += bus.subscribe(
            id, [this](int32_t msgID, const core::BundlePtr& bundle) { HandleMessage(msgID, bundle); },
            this, "Main");
    }
    Log::debug("Main init");
    core::callIfSet(net::netServices().changeLoginPanel, net::LoginFrom::Common);
    if (StartUIObj) StartUIObj->setActive(false);
}

// Starts the table reading as a separate routine and then watches its state once per frame, so the
// login screen and the per-frame loop keep running during the load. The loaders are registered
// before the reading starts.
engine::Routine Main::InitConfig() {
    Log::debug("init config start!" + localDateTime());
    config::DBProtoManager& store = config::DBProtoManager::Instance();
    store.Initialize(false);
    co_await engine::nextFrame();
    appServices().registerConfigLoaders();
    startRoutine(store.StartReadKeyFile(), "StartReadKeyFile");
    Log::debug("init_config_finished!" + localDateTime());
    for (;;) {
        const config::ConfigLoadState state = config::DBProtoManager::Instance().loadState();
        if (state == config::ConfigLoadState::Loaded) break;
        if (state == config::ConfigLoadState::Failed) {
            // The store's own reason goes into the alert. Returning here leaves g_isProtoInited
            // unset, so a logout will not touch the player data.
            failStart("configuration load", config::DBProtoManager::Instance().failureReason());
            co_return;
        }
        co_await engine::nextFrame();
    }
    // Set only once the tables are loaded; ClearDataByLogout reads this flag before it uses
    // PlayerData.
    appState().g_isProtoInited = true;
    appServices().initGuideConfig();
    m_phase = Phase::Running;
}

void Main::update() {
    // The back key: once for every Escape pressed in this frame.
    for (const engine::InputEvent& event : engine::Input::of(world()).frameEvents()) {
        if (event.kind == engine::InputEvent::Kind::KeyDown &&
            engine::Input::kBackKey == event.key) {
            onback();
        }
    }
    // A quit question asked before the UI root existed comes up once the root is there.
    if (m_quitAskHeld && m_uiRoot) {
        // Cleared before asking, so the held question appears once and not again on every
        // following frame.
        m_quitAskHeld = false;
        askQuit();
    }
    // One delta is read for the whole frame and given to both the message bus and the panels.
    // Input comes before them, and the network manager is updated last.
    const double delta = world().time().deltaTime();
    core::MsgManager::Instance().Update(delta);
    appServices().updatePanels(delta);
    net::NetManager::Instance().Update();
}

// When the platform handles the back key itself, the press goes to its deInit, the same call
// onQuitOK makes, and the screens' takers are not asked.
bool Main::handOverBackKey() {
    platform::PlatFormInterface& bridge = platform::PlatFormInterface::Instance();
    if (bridge.getUseSdkBackHandler()) {
        bridge.deInit();
        return true;
    }
    return core::BackKeyManager::Instance().onBackKey();
}

// Tips are hidden on every press, even when a screen then takes the key. Only a press nobody took
// leads to the quit question.
void Main::onback() {
    appServices().hideTips();
    if (handOverBackKey()) return;
    Log::info("no back handler !!!");
    // In the first frames there is no UI to ask on yet: the question waits for the UI root
    // (one question however many presses came before it).
    if (!m_uiRoot) {
        m_quitAskHeld = true;
        return;
    }
    askQuit();
}

void Main::askQuit() {
    net::AlertRequest alert;
    alert.content = core::LanguageUtil::Get("Common_QuitConfig");
    alert.labelOK = core::LanguageUtil::Get("Common_OK");
    alert.labelCancel = core::LanguageUtil::Get("Common_Cancel");
    alert.containsCancel = true;
    // The alert can stay open longer than this component lives, so the OK handler tests a Ref
    // instead of using a bare this.
    engine::Ref<Main> self(this);
    alert.onOK = [self] {
        if (self) self->onQuitOK(0);
    };
    showAlert(std::move(alert));
}

// Logs the current screen and popup, then leaves through the platform bridge; nothing here ends
// the process directly.
void Main::onQuitOK(int param) {
    Log::info("quit application  " + std::to_string(param) +
              "    current panel : " + ui::PanelManager::Instance().GetCurrentSceneName() +
              "    current popup : " + ui::PanelManager::Instance().GetCurrentPopupName());
    platform::PlatFormInterface::Instance().deInit();
}

// Both directions announce themselves on the message bus. Pausing also frees unused cached
// textures; resuming reconnects, but only for a logged-in player, so the login screen opens no
// connection from here.
void Main::onApplicationPause(bool paused) {
    if (paused) {
        core::MsgManager::Instance().SendMsg(core::MsgID::ON_APPLICATION_PAUSE);
        Log::warning("on application pause");
        assets::TextureLoader::ClearUselessCache();
        return;
    }
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_APPLICATION_RESUME, nullptr, 0.01);
    Log::warning("on application resume");
    if (appState().g_isLogin == EMLoginStatus::LoginOn) {
        net::NetManager::Instance().Connect();
        startRoutine(reVerifyTime(), "reVerifyTime");
    }
}

// Connect may not have finished when onApplicationPause starts this routine, so it checks the
// socket state each frame and sends the time check only once the connection stands.
engine::Routine Main::reVerifyTime() {
    while (net::NetManager::Instance().SockState() != net::NetState::State_Connected) {
        co_await engine::nextFrame();
    }
    net::NetManager::Instance().GameRequest().VerifyTime();
}

// The connection is closed first, while the player data and the message bus still exist, and only
// then are the singletons dropped. An exception ends the remaining steps and is logged instead of
// leaving the function.
void Main::onApplicationQuit() {
    Log::warning("on application quit");
    try {
        net::NetManager::Instance().DisConnect(net::NetState::State_ClientClose);
        PlayerData::clearInstance();
        core::MsgManager::clearInstance();
        ui::PanelManager::clearInstance();
        // isInstance is asked first so that quitting before the configuration load does not call
        // Instance() merely to clear the store.
        if (config::DBProtoManager::isInstance()) config::DBProtoManager::Instance().Clear();
        core::QMTime::Clear();
        appState().g_isLogin = EMLoginStatus::Logout;
    } catch (const std::exception& error) {
        logStartError(error);
    }
}

// The bus callbacks capture a bare this, so they must end before the component does.
void Main::onDestroy() { m_busSubs.reset(); }

void Main::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    if (msgID == core::MsgID::FIGHT_END) {
        EndFight(bundle);
    } else if (msgID == core::MsgID::FIGHT_START) {
        StartFight(bundle);
    }
}

// The login state and timers are reset on every logout. PlayerData is cleared and dropped only
// after the configuration was loaded, so a logout during start-up stops at the flag check.
void Main::ClearDataByLogout() {
    appState().g_isLogin = EMLoginStatus::Logout;
    core::QMTime::Clear();
    if (!appState().g_isProtoInited) return;
    PlayerData::Instance().ClearData();
    PlayerData::clearInstance();
}

// Records the failure but does not unwind anything: each caller has to return right after it. A
// missing default text table gives "Start-up stopped at the text table: the text table 'language'
// cannot be read", which failure() then returns.
void Main::failStart(const std::string& step, const std::string& reason) {
    m_phase = Phase::Failed;
    m_failure = "Start-up stopped at the " + step + ": " + reason;
    Log::error(m_failure);
    net::AlertRequest alert;
    alert.content = m_failure;
    showAlert(std::move(alert));
}

void Main::logStartError(const std::exception& error) {
    Log::error("Start Error Source : vermilion");
    Log::error(std::string("Start Error Message : ") + error.what());
    std::string inner;
    try {
        // Throws the inner exception if the error carries one, and the catch picks up its message.
        // Otherwise it returns normally and the InnerException line is logged with empty text.
        // Only one level of nesting is read.
        std::rethrow_if_nested(error);
    } catch (const std::exception& nested) {
        inner = nested.what();
    }
    Log::error("Start Error InnerException : " + inner);
    Log::error("Start Error StackTrace : ");
}

}  // namespace app
