// The start-up component: carries the program from process start to the login screen (process
// services, the first-run copy of the shipped configuration into the data folder, platform
// initialisation, the UI root, the configuration load) and then runs the per-frame loop (back
// key, message bus, panel manager, network), pause, resume, quit and logout clearing.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/app_state.h"
#include "app/game_status.h"
#include "core/msg_manager.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/subscription.h"

namespace app {

class Main : public engine::Behaviour {
public:
    // The files of the first-run copy, relative to both the packaged folder and the data
    // folder's "assets/".
    static constexpr std::array<std::string_view, 5> needCopFiles = {
        "extraconfig/config_big_file.qmr", "extraconfig/db_index.txt",
        "extraconfig/fight_config.qmr", "gameconfig/gameConfig.txt",
        "gameconfig/serviceConfig.txt"};
    // Written after all five files: a start without it (a first start that was killed or
    // failed half-way) copies again.
    static constexpr std::string_view kCopyMarker = "gameconfig/copy_complete.txt";

    // Where start-up stands; a failed step stops it (with a log line and an alert).
    enum class Phase {
        Created,
        Copying,
        PlatformInit,
        ConfigLoading,
        Running,
        Failed,
    };

    Main() = default;
    // With the text table given as text instead of the resource (tests, tools).
    explicit Main(std::string languageText) : languageText(std::move(languageText)) {}

    // The text table's resource path ("language" by default), unless the text is given.
    std::string languagePath = "language";
    std::optional<std::string> languageText;
    // The start screen, hidden once the login screen opens.
    engine::Ref<engine::GameObject> StartUIObj;
    ProgramConfig programConfig;

    int needCopyNum = 0;
    int hasCopyNum = 0;
    // The three-file copy of the configuration tables alone (JustCopyTpl).
    static constexpr std::array<std::string_view, 3> tplFiles = {
        "extraconfig/config_big_file.qmr", "extraconfig/db_index.txt",
        "extraconfig/fight_config.qmr"};
    int need_copy = static_cast<int>(tplFiles.size());
    int has_copy = 0;

    Phase phase() const { return m_phase; }
    // The reason of a failed start-up, as shown in its alert.
    const std::string& failure() const { return m_failure; }
    engine::GameObject* uiRoot() const { return m_uiRoot ? m_uiRoot.get() : nullptr; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    // The fight start and end messages, subscribed by init.
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);

    void InitTimeOut();
    void LoadFile();
    void CallInitGame();
    void InitGame();
    void init();
    void onback();
    // Hands a press of the back key over as the game does: to the platform's own handler when it
    // takes the key, else to the screens' takers. False when nobody took it (the game then asks
    // whether to leave).
    static bool handOverBackKey();
    void onQuitOK(int param);
    // Whether a back press before the UI root existed holds a quit question for it.
    bool quitAskHeld() const { return m_quitAskHeld; }

    // Operations the start-up sequence does not use, kept for tools and tests: init without the
    // platform step; the same as a routine that ends a frame later; the configuration tables'
    // copy alone (it never starts the game) and whether it is complete; a dump of every object's
    // name into the error log.
    void initGame();
    engine::Routine PlayMovie();
    void JustCopyTpl();
    bool just_ok() const { return has_copy == need_copy; }
    void TestFunc() const;
    // Creates the folder of a destination file when it is missing.
    static void MyCreateSDFloder(const std::string& destination);
    static void CreateSDFloder(const std::string& destination) { MyCreateSDFloder(destination); }

    // The logout clearing: state to logged out, timers cleared, the player state cleared and
    // dropped once the configuration was loaded.
    static void ClearDataByLogout();

    // The packaged folder the first-run copy reads ("<content>/package") and the folder it
    // writes ("<data>/assets").
    static std::string packagedFolder();
    static std::string persistentFolder();

private:
    // Copies one file of needCopFiles from the packaged folder into the data folder.
    engine::Routine CopyFileToSD(std::string file);
    // The same for the three-file copy: its own log lines and count, and no start afterwards.
    engine::Routine JarFile2SD(std::string file);
    // Reads one packaged file and writes it into the data folder; `error` receives the reason
    // of a failure and stays empty on success.
    engine::Routine copyPackaged(std::string file, std::shared_ptr<std::string> error);
    engine::Routine InitConfig();
    engine::Routine reVerifyTime();
    void copyFinished(const std::string& file, const std::string& error);
    // Stops start-up: one error line naming the step, one alert.
    void failStart(const std::string& step, const std::string& reason);
    // The quit question: OK quits through the platform's exit flow.
    void askQuit();
    void logStartError(const std::exception& error);

    Phase m_phase = Phase::Created;
    std::string m_failure;
    std::string m_copyFailures;
    int m_copiesDone = 0;
    engine::Ref<engine::GameObject> m_uiRoot;
    bool m_quitAskHeld = false;
    engine::Subscriptions m_busSubs;
};

}  // namespace app
