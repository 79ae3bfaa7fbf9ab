// The server list: the document "serverlist.xml" downloaded from the channel's address (or read
// from the packaged copy), the one list in it that applies to this build and channel, and the
// default server picked from it.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class WebRequest;
}

namespace app {

enum class ServerTag : int { None = -1, Stop = 0, Hot = 1, Recommend = 2, New = 3 };

// "None", "Stop", ...: the tag sprite is "txt_server_" followed by it.
const char* serverTagName(ServerTag tag);

class ServerList {
public:
    struct ServerListItem {
        std::string id;  // gateway_id
        std::string addr;
        std::string label;
        std::string status;
        ServerTag tag = ServerTag::None;
        bool role = false;
    };
    using ItemPtr = std::shared_ptr<const ServerListItem>;

    std::string version;
    std::string comment;
    std::string open;
    std::vector<ItemPtr> servers;           // document order
    std::vector<ItemPtr> recommendServers;  // reverse document order
    int RandomCount = 0;
    std::vector<std::string> gameIds;  // not filled

    // The default server: one of the first RandomCount recommended servers of the document,
    // else the first server; null without servers. `pick(n)` answers an index below n (tests).
    ItemPtr RandomServers() const;
    ItemPtr RandomServers(const std::function<int(int n)>& pick) const;
};
using ServerListPtr = std::shared_ptr<ServerList>;

class ServerListLoader : public engine::Component {
public:
    enum EM_LOAD_STATUS { em_unload = 0, em_loading = 1, em_loaded = 2, em_load_failure = 3 };
    using ServerListLoadedDelegate = std::function<void(ServerListPtr)>;

    static constexpr double kTimeOutSeconds = 6.0;
    static EM_LOAD_STATUS status;

    // Starts a load on a scene object "load server list" of its own, unless one is running or a
    // list is loaded. The callback gets the list (null when the document could not be read)
    // and runs before SERVERLIST_LOAD_FINISH, which follows every load.
    static void load(ServerListLoadedDelegate onLoaded);
    // The same, asking the role-list service first, so that the servers on which the platform
    // user has a role are marked.
    static void loadWithRoleInfo(ServerListLoadedDelegate onLoaded);
    // The login screen asks for the role marks (a deployment setting; off by default).
    static bool askRoleInfo;

    // The role-list request address: the service address with the platform user's id, the game
    // id, server 0 and the sign (MD5 of the four, upper-case hexadecimal); every value escaped.
    static std::string getRoleInfoUrl();
    // The server ids of a role-list reply whose roleState reads "1"; empty for a reply that is
    // not JSON or has no "roles" array.
    static std::set<std::string> ParseRoleList(const std::string& json);

    // Picks and reads one list of the document; null when there is no document, no
    // candidate, or an attribute the list needs (`open` of a candidate, `tag` of a server) is
    // missing or not a decimal integer. External entities are never resolved.
    static ServerListPtr ParseServerList(const std::set<std::string>* serverIds,
                                         const std::string& xmlStr, bool flag);

    void startLoad(ServerListLoadedDelegate onLoaded, std::set<std::string> serverIds);
    // Asks the role-list service, then loads the list on this loader with the ids found. A
    // failed or late answer (the list's time limit) loads the list without marks.
    void startLoadRoleInfo(ServerListLoadedDelegate onLoaded);
    void update() override;

    double mOutTime = 0;
    // The running download, the role list's first (tests wait on it).
    const std::shared_ptr<engine::WebRequest>& request() const {
        return m_roleRequest ? m_roleRequest : m_request;
    }

private:
    void finish();
    void stepRoleInfo();

    ServerListLoadedDelegate m_onLoaded;
    std::set<std::string> m_serverIds;
    std::shared_ptr<engine::WebRequest> m_request;
    std::shared_ptr<engine::WebRequest> m_roleRequest;
    bool m_local = false;
    EM_LOAD_STATUS m_statusBefore = em_unload;
};

}  // namespace app
