/*
 * Answers path and address queries from two process-wide settings, the installed platform bridge
 * and the role-list address. GetResPath and ServerListURL ask the bridge and treat a null one as
 * answering empty text. A hook registered at the end of the file puts both settings back to their
 * defaults.
 */
#include "config/address_config.h"

#include "config/layer_services.h"
#include "engine/log.h"
#include "engine/web_request.h"

namespace config {

namespace {

// Created on first call, so it can be used during static initialisation of other files; null until
// a bridge is installed.
std::shared_ptr<PlatformPaths>& platformPaths() {
    static std::shared_ptr<PlatformPaths> paths;
    return paths;
}

std::string& roleInfoURL() {
    static std::string url(AddressConfig::kDefaultRoleInfoURL);
    return url;
}

// Searching resumes after the inserted text, so a replacement containing the pattern is not
// matched again. With "." and "_", "a.b.png" becomes "a_b_png".
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

std::string AddressConfig::GetResPath(std::string_view file, bool bPrefix) {
    std::string name(file);
    if (name.find(".jpg") != std::string::npos || name.find(".png") != std::string::npos) {
        replaceAll(name, ".", "_");
    }
    const std::shared_ptr<PlatformPaths>& paths = platformPaths();
    std::string path = paths ? paths->GetFilePath(name) : std::string();
    if (!bPrefix) replaceAll(path, "file://", "");
    return path;
}

std::string AddressConfig::ServerListURL() {
    const std::shared_ptr<PlatformPaths>& paths = platformPaths();
    std::string url = paths ? paths->getServerListUrl() : std::string();
    if (url.empty()) {
        engine::Log::info("use the extern serverlist.xml");
        return GetResPath(kLocalServerList, true);
    }
    engine::Log::debug("use the newest serverlist " + engine::redactUrl(url));
    return url;
}

const std::string& AddressConfig::RoleInfoURL() {
    return roleInfoURL();
}

void AddressConfig::setRoleInfoURL(std::string url) {
    if (!url.ends_with("getRoleList.php")) {
        engine::Log::warningf("role-list address '{}' does not end in getRoleList.php",
                              engine::redactUrl(url));
    }
    // Stored even when the suffix check above has logged its warning.
    roleInfoURL() = std::move(url);
}

void AddressConfig::installPlatformPaths(std::shared_ptr<PlatformPaths> paths) {
    platformPaths() = std::move(paths);
}

void AddressConfig::resetForTests() {
    platformPaths().reset();
    roleInfoURL() = std::string(kDefaultRoleInfoURL);
}

}  // namespace config

// Back to its defaults with the rest of the layer (config::services().reset()).
namespace {
// The variable exists for its initialiser, which registers the hook before any reset can be asked
// for.
[[maybe_unused]] const bool kFiledAddressConfig0 = config::services().onReset(
    "config::AddressConfig", [] { config::AddressConfig::resetForTests(); });
}  // namespace
