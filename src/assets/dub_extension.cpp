/*
 * Turns a voice-over row into its download address and cache path. Both are built on FileName, so
 * a line is cached under the same name it is fetched by, and the base address is kept between
 * calls.
 */
#include "assets/dub_extension.h"

#include "assets/layer_services.h"
#include "config/db_configs.pb.h"

#include "assets/assets_hooks.h"
#include "assets/resource_names.h"
#include "engine/filesystem.h"

namespace assets {

namespace {
std::string& keptBase() {
    static std::string base;
    return base;
}
}  // namespace

std::string DubExtension::NetPathBase() {
    std::string& base = keptBase();
    // An empty setting is not kept, so it is asked for again on the next call.
    if (base.empty()) {
        base = assetsHooks().getDubPath();
        const std::string placeholder = "{0}";
        for (std::size_t at = base.find(placeholder); at != std::string::npos;
             at = base.find(placeholder, at + 1))
            base.replace(at, placeholder.size(), kPlatformName);
    }
    return base;
}

std::optional<std::string> DubExtension::FileName(const db_configs::DBDub& row) {
    std::string name = row.respath();
    if (std::size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    // Only the last extension goes: "voice/a.b.ab" gives "a.b".
    if (std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
    if (name.find('/') != std::string::npos || !checkResourceName(name, "voice-over file name"))
        return std::nullopt;
    return name;
}

std::string DubExtension::NetPath(const db_configs::DBDub& row) {
    // A refused name leaves just the base address, so callers test FileName first, as
    // GetAudioClipExtern does.
    return NetPathBase() + FileName(row).value_or(std::string());
}

std::string DubExtension::LocalPath(const db_configs::DBDub& row) {
    return engine::FileSystem::dataFolder().string() + "/" + FileName(row).value_or(std::string());
}

std::string DubExtension::LocalLoadPath(const db_configs::DBDub& row) {
    return engine::FileSystem::toFileUrl(LocalPath(row));
}

void DubExtension::resetForTests() { keptBase().clear(); }

}  // namespace assets

// Back to its defaults with the rest of the layer (assets::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset.
[[maybe_unused]] const bool kFiledDubExtension0 = assets::services().onReset(
    "assets::DubExtension", [] { assets::DubExtension::resetForTests(); });
}  // namespace
