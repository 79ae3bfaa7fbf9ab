// The debug build's tools: registers the console's and the log overlay's components and, once
// the server switches debugging on for the player, puts the console over every screen.
#pragma once

namespace engine {
class GameObject;
}

namespace debug {

inline constexpr const char* kConsoleTemplate = "debug/DebugConsole";

void registerDebugComponents();
// The console, made when the module status notice switches debugging on (the components are
// registered with the client's).
void installDebugTools();
// The console over the screens when debugging is on and none is there yet; the console there
// (or null).
engine::GameObject* ensureConsole();

}  // namespace debug
