// The testers' console: a hidden text line whose submitted lines run a built-in command chosen
// by its first word and its number of arguments, start the clear-battle macro, or go to the
// server as typed as a debug command. The server decides whether the console may be opened
// (module 18 of the module status notice); it exists only in debug builds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/fields.h"
#include "engine/subscription.h"

namespace gui {
class UIButton;
class UIInput;
}  // namespace gui

namespace debug {

// Where a command's parse failure goes: the rest of the command does not run.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DebugCommands : public engine::Behaviour {
public:
    using Operation = std::function<void(const std::vector<std::string>&)>;
    struct Command {
        std::string name;
        int parameters = 0;
        Operation run;
    };

    // The built-in commands, each reachable under name + "_" + its parameter count.
    static const std::vector<Command>& catalogue();

    // Where the commands' screens go (`change` for a screen change, else a popup): the panel
    // manager unless set (a test records them instead).
    using ScreenSink = std::function<void(bool change, const std::string& path, core::BundlePtr bundle)>;
    static ScreenSink& screenSink();

    void start() override;
    // Runs the command under command + "_" + param.size(); false when there is none. A command
    // whose argument does not parse logs why and stops.
    bool executeCommand(const std::string& command, const std::vector<std::string>& param);
    bool hasCommands() const { return !mCommands.empty(); }

    // The argument forms of the commands.
    static int32_t parseInt(const std::string& text);     // fails the command
    static int32_t parseIntOr0(const std::string& text);  // text that is no number counts as 0
    static uint32_t parseUint(const std::string& text);
    static float parseFloat(const std::string& text);

private:
    void build();
    std::map<std::string, const Command*> mCommands;
};

class DebugUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> debugContent;
    engine::Ref<gui::UIInput> debug;
    engine::Ref<gui::UIButton> mToggle;  // the trigger area
    engine::Ref<gui::UIButton> mSubmit;  // runs the typed line, as the keyboard's done key would
    // Whether the content shows: the template's value at start, then the toggle's.
    bool mIsDebug = false;

    static void describe(engine::Fields& f);

    void start() override;
    // The trigger area: opens or closes the console while the server allows it.
    void toggle();
    void onSubmit();
    // Dispatches one typed line (what a submission does with the input's text).
    void dispatch(const std::string& line);
    engine::Routine ClearBattle(int32_t num1, int32_t num2);

    // Splits at every single space; empty words count.
    static std::vector<std::string> splitWords(const std::string& line);

private:
    void showContent();
    engine::Ref<DebugCommands> mDebugCmd;
    engine::Subscriptions m_subs;
};

}  // namespace debug
