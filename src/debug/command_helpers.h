// What the console's commands share: posting a local message, opening or changing to a screen
// with a fresh bundle, and the small builders of the catalogue's plainest rows. The catalogue
// is split by kind of command; each part appends its rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/bundle.h"
#include "core/msg_manager.h"
#include "debug/debug_console.h"
#include "ui/framework/panel_manager.h"

namespace debug::commands {

using Args = std::vector<std::string>;
using Command = DebugCommands::Command;

inline void post(int32_t id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, std::move(bundle));
}

inline void open(const std::string& path, core::BundlePtr bundle = nullptr) {
    if (const auto& sink = DebugCommands::screenSink()) return sink(false, path, std::move(bundle));
    ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
}

inline void changeTo(const std::string& path, core::BundlePtr bundle = nullptr) {
    if (const auto& sink = DebugCommands::screenSink()) return sink(true, path, std::move(bundle));
    ui::PanelManager::Instance().ChangePanel(path, std::move(bundle));
}

inline core::BundlePtr intBundle(const std::string& key, int32_t value) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, value);
    return bundle;
}

inline Command screen(std::string name, std::string path) {
    return {std::move(name), 0, [path = std::move(path)](const Args&) { open(path); }};
}

// A screen opened with one int entry taken from the argument; `tolerant` counts text that is no
// number as 0 instead of failing the command.
inline Command screenWithInt(std::string name, std::string path, std::string key, bool tolerant) {
    return {std::move(name), 1, [path = std::move(path), key = std::move(key), tolerant](const Args& a) {
                const int32_t value = tolerant ? DebugCommands::parseIntOr0(a[0]) : DebugCommands::parseInt(a[0]);
                open(path, intBundle(key, value));
            }};
}

inline Command message(std::string name, int32_t id) {
    return {std::move(name), 0, [id](const Args&) { post(id); }};
}

// A command that runs one action without reading its arguments.
template <typename F>
Command plain(std::string name, int parameters, F action) {
    return {std::move(name), parameters, [action](const Args&) { action(); }};
}

// The parts of the catalogue, each appending its rows.
void appendStateCommands(std::vector<Command>& out);
void appendRequestCommands(std::vector<Command>& out);
void appendScreenCommands(std::vector<Command>& out);
void appendToolCommands(std::vector<Command>& out);
void appendReportCommands(std::vector<Command>& out);

}  // namespace debug::commands
