/*
 * Serves the role list of one account over the test server's HTTP service. A request is checked
 * against the account's game and token first, then answered with a JSON list built afresh from the
 * account. The handler and the caller share the log, so a test can read the counts while requests
 * come in.
 */
#include "testing/server/role_list.h"

#include <nlohmann/json.hpp>

#include "core/md5.h"
#include "testing/http/loopback_server.h"

namespace testserver {

std::shared_ptr<RoleListLog> answerRoleList(TestServer& server, RoleListAccount account) {
    auto log = std::make_shared<RoleListLog>();
    server.http().server().Get(kRoleListPath, [account, log](const httplib::Request& req,
                                                             httplib::Response& res) {
        const std::string user = req.get_param_value("userName");
        const std::string gameId = req.get_param_value("gameId");
        // The signature covers the values in this order without separators: user "u1", game "7"
        // and token "abc" give the MD5 of "u170abc".
        const std::string sign = core::md5UpperHex(user + gameId + "0" + account.token);
        if (user.empty() || gameId != account.gameId || req.get_param_value("serverId") != "0" ||
            req.get_param_value("sign") != sign) {
            ++log->refused;
            res.status = 403;
            res.set_content("bad sign", "text/plain");
            return;
        }
        nlohmann::json roles = nlohmann::json::array();
        for (std::size_t i = 0; i < account.serversWithRole.size(); ++i) {
            const std::string& id = account.serversWithRole[i];
            nlohmann::json serverId = id;
            // Servers {"12", "15"} come out as 12 and "15". A first id that is empty or holds
            // anything but digits stays text.
            if (i == 0 && !id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
                serverId = std::stoi(id);
            roles.push_back({{"serverId", serverId}, {"roleState", "1"}, {"roleName", "x"}});
        }
        // A server where the role was deleted is listed with another state.
        roles.push_back({{"serverId", "999"}, {"roleState", 0}});
        ++log->answered;
        res.set_content(nlohmann::json{{"roles", roles}}.dump(), "application/json");
    });
    return log;
}

}  // namespace testserver
