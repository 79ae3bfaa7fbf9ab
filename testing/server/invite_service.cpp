/*
 * Registers three GET handlers on the test server's HTTP server that make, redeem and count invite
 * codes. Each handler passes its request through the shared check, which answers 403 itself on
 * failure, then takes the state lock, works on the account maps and sends JSON. The handlers and
 * the object share the log and the state through shared pointers, so codeOf sees what the handlers
 * stored.
 */
#include "testing/server/invite_service.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/md5.h"
#include "testing/http/loopback_server.h"

namespace testserver {
namespace {

// The signature the client must send: MD5 over each field as its length, ':' and its bytes.
std::string signatureOf(const std::vector<std::string>& fields) {
    std::string input;
    // The length prefix keeps field borders in the digest: "ab","c" gives "2:ab1:c", while
    // "a","bc" gives "1:a2:bc".
    for (const auto& f : fields) input += std::to_string(f.size()) + ":" + f;
    return core::md5LowerHex(input);
}

void refuse(httplib::Response& res, InviteServiceLog& log, const char* why) {
    ++log.refused;
    res.status = 403;
    res.set_content(why, "text/plain");
}

}  // namespace

InviteService::InviteService(TestServer& server, InviteServiceConfig config) : m_config(std::move(config)) {
    if (!m_config.now) {
        m_config.now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    // Copied after the default clock is set, so cfg.now is callable. The handlers capture these
    // copies and not the object itself.
    const InviteServiceConfig cfg = m_config;
    auto log = m_log;
    auto state = m_state;
    // Checks the common fields and the signature; the operation's own fields come after the
    // user name. False (with the refusal sent) when the request is not acceptable.
    auto verify = [cfg, log, state](const httplib::Request& req, httplib::Response& res,
                                    const std::string& op, const std::vector<std::string>& own) {
        const std::string user = req.get_param_value("userName");
        const std::string ts = req.get_param_value("ts");
        const std::string nonce = req.get_param_value("nonce");
        if (user.empty() || nonce.empty() || ts.empty() || req.get_param_value("gameId") != cfg.gameId) {
            refuse(res, *log, "missing fields");
            return false;
        }
        // The order is part of the signature: operation, user, own fields, gameId, gatewayId, ts,
        // nonce, signing key. The client must join them the same way.
        std::vector<std::string> fields{op, user};
        fields.insert(fields.end(), own.begin(), own.end());
        for (const char* key : {"gameId", "gatewayId"}) fields.push_back(req.get_param_value(key));
        fields.push_back(ts);
        fields.push_back(nonce);
        fields.push_back(cfg.signingKey);
        // An empty signing key refuses every request, whatever signature it carries.
        if (cfg.signingKey.empty() || req.get_param_value("sign") != signatureOf(fields)) {
            refuse(res, *log, "bad signature");
            return false;
        }
        long long stamp = 0;
        // With the default window of 300, a stamp 300 seconds off in either direction passes and
        // one 301 off is stale.
        if (std::sscanf(ts.c_str(), "%lld", &stamp) != 1 ||
            std::llabs(stamp - cfg.now()) > cfg.windowSeconds) {
            refuse(res, *log, "stale request");
            return false;
        }
        // Nonces are stored last, so a request refused earlier doesn't use one up. The lock ends
        // with this function; the mutex isn't recursive, so handlers must lock only after verify
        // returns.
        std::lock_guard lock(state->mutex);
        if (!state->nonces.insert(nonce).second) {
            // A replay counts here and again among the refusals.
            ++log->replays;
            refuse(res, *log, "replayed request");
            return false;
        }
        return true;
    };
    // codeOf builds the same key by hand; change both together.
    auto account = [](const httplib::Request& req) {
        return req.get_param_value("userName") + "@" + req.get_param_value("gatewayId");
    };
    auto reply = [log](httplib::Response& res, const nlohmann::json& body) {
        ++log->answered;
        res.set_content(body.dump(), "application/json");
    };
    auto& http = server.http().server();
    http.Get(kInviteGeneratePath, [=](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("type") != "1") return refuse(res, *log, "bad type");
        if (!verify(req, res, "generate", {"1"})) return;
        std::lock_guard lock(state->mutex);
        // The reference points into the map, so assigning to it stores the code, and a later
        // request gets the same one. The first code is VM000001.
        std::string& code = state->codes[account(req)];
        if (code.empty()) {
            char text[16];
            std::snprintf(text, sizeof text, "VM%06d", state->next++);
            code = text;
            state->owners[code] = account(req);
        }
        reply(res, {{"code", "0"}, {"errorMsg", ""}, {"inviteCode", code}, {"expireTime", cfg.expireTime},
                    {"inviteCodeNumber", 1}, {"inviteTotalNumber", "10"}});
    });
    http.Get(kInviteUsePath, [=](const httplib::Request& req, httplib::Response& res) {
        const std::string code = req.get_param_value("inviteCode");
        if (!verify(req, res, "use", {code})) return;
        std::lock_guard lock(state->mutex);
        const std::string me = account(req);
        auto owner = state->owners.find(code);
        std::string result = "0";
        // The order decides the answer: unknown code 205, own code 203, account that already
        // redeemed any code 204. These still go out as normal answers, and the nonce is spent.
        if (owner == state->owners.end()) result = "205";
        else if (owner->second == me) result = "203";
        else if (state->redeemed.count(me)) result = "204";
        else {
            state->redeemed.insert(me);
            ++state->uses[owner->second];
        }
        reply(res, {{"code", result}, {"errorMsg", ""}});
    });
    http.Get(kInviteAmountPath, [=](const httplib::Request& req, httplib::Response& res) {
        if (!verify(req, res, "amount", {})) return;
        std::lock_guard lock(state->mutex);
        // An account whose code nobody used gets a new zero entry, hence amount 0.
        reply(res, {{"code", 0}, {"amount", state->uses[account(req)]}, {"errorMsg", ""}});
    });
}

std::string InviteService::codeOf(const std::string& userName, const std::string& gatewayId) const {
    std::lock_guard lock(m_state->mutex);
    // Uses find because operator[] would insert an entry and isn't available on a const map.
    auto it = m_state->codes.find(userName + "@" + gatewayId);
    return it == m_state->codes.end() ? std::string() : it->second;
}

}  // namespace testserver
