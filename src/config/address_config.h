// Local paths of the client's resource files, as the platform bridge resolves them, and the
// addresses of the server list and of the per-user role-list service.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace config {

// What the address helper needs of the platform bridge. The bridge installs its own at start-up;
// the default answers empty text to both.
class PlatformPaths {
public:
    virtual ~PlatformPaths() = default;
    // The local path of a resource file, possibly beginning with "file://"; empty when unknown.
    virtual std::string GetFilePath(std::string_view name) = 0;
    // The server-list address of the channel settings; empty when they gave none.
    virtual std::string getServerListUrl() = 0;
};

class AddressConfig {
public:
    static constexpr std::string_view kLocalServerList = "gameconfig/serverlist.xml";
    // The role-list service speaks over TLS unless a deployment sets another address.
    static constexpr std::string_view kDefaultRoleInfoURL =
        "https://roles.vermilion.invalid/getRoleList.php";

    // The local path of a resource: a name containing ".jpg" or ".png" has every "." turned into
    // "_" first; with bPrefix false every "file://" is removed from the answer.
    static std::string GetResPath(std::string_view file, bool bPrefix);
    // The bridge's server-list address, or the path of the local server list when it has none.
    static std::string ServerListURL();
    // The role-list service's address, a setting; its path ends in "getRoleList.php".
    static const std::string& RoleInfoURL();
    static void setRoleInfoURL(std::string url);

    // Installs the bridge (null: the inert default).
    static void installPlatformPaths(std::shared_ptr<PlatformPaths> paths);
    // The inert bridge and the default role-list address again (test fixtures).
    static void resetForTests();
};

}  // namespace config
