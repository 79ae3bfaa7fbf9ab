// The pieces of the real client that in-process tests set up around a screen or a road: the UI
// root the screens open under, and the client's connection to a test server, each stepped by a
// frame hook of the test's world.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace config {
struct ConfigPackage;
}
namespace engine {
class Subscriptions;
class World;
}  // namespace engine

namespace testclient {

// A 640 × 960 screen with the UI root and its configuration, an orthographic UI camera without
// multi-touch, the scene, popup and alert canvases handed to the panel manager, resources from
// the content folder, and a frame hook (named `hookName`) that steps the panel manager and the
// message bus. The caller registers the components its screens need.
void buildUiRoot(engine::World& world, engine::Subscriptions& subs,
                 const std::string& hookName = "ui test");

// A touch area over the whole scene canvas of the UI root, under every screen the panel manager
// opens; the count it returns goes up by one for each click that reaches it, so a popup that lets
// a touch through to the screen below shows as a count above zero.
std::shared_ptr<int> countClicksBelowScreens();

// The network client's state slots and start-up flags, a connection to 127.0.0.1:port and the
// network pump as a frame hook; false when the connection did not come up within 3 s.
bool connectClient(engine::World& world, engine::Subscriptions& subs, int port);

// The shipped configuration package copied into `dataFolder` (made here) and read into the
// configuration store, stepping the world until it is loaded; false when it never was. The
// caller registers the loaders its screens read afterwards.
bool loadShippedConfig(engine::World& world, const std::filesystem::path& dataFolder);
// A package of the test's own written into `dataFolder` and read the same way.
bool loadConfigPackage(engine::World& world, const std::filesystem::path& dataFolder,
                       const config::ConfigPackage& package);
// The shipped text table and resources folder.
void loadShippedTexts();

// Runs a line script frame by frame (1/30 s) until it ends or `maxFrames` pass; false, with the
// parse or run error in `error`, when it did not finish cleanly.
bool runScript(engine::World& world, const std::string& text, std::string& error, int maxFrames = 600);
// Steps frames until `done` holds (checked before each frame); whether it did.
bool frameUntil(engine::World& world, const std::function<bool()>& done, int maxFrames = 200);

}  // namespace testclient
