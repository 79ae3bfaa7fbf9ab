/*
 * Downloads the server list document, picks the one list in it that applies and hands it to a
 * callback. A loader is a component on a scene object of its own: it optionally asks for the
 * user's role servers first, then fetches the list, with update driving both requests frame by
 * frame under a time limit. The static status is shared by all loaders; it refuses a second load
 * while one runs and also remembers a failed download, which sends the next load to the packaged
 * copy. Each finished load destroys its object and then sends SERVERLIST_LOAD_FINISH.
 */
#include "app/login/server_list.h"
#include "app/hero_data/layer_services.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <random>

#include "config/address_config.h"
#include "core/md5.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/hex.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "platform/plat_form_interface.h"
#include "platform/plugin_tool.h"

namespace app {

namespace {

std::optional<int> decimal(const char* text) {
    return engine::parseDecimal<int>(text);
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. For
// the last part the length passed to substr is larger than the text, and substr cuts it at the
// end.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The element children of a parent with the name, last first.
std::vector<pugi::xml_node> lastFirst(const pugi::xml_node& parent, const char* name) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node : parent.children(name)) nodes.push_back(node);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

// Percent-encoding of a query value: everything but the unreserved characters.
std::string escapeQueryValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        // The cast matters for bytes of 0x80 and above: isalnum is undefined for negative values,
        // and the shift below needs an unsigned byte. A space, 0x20, comes out as "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(engine::hex::kUpperDigits[byte >> 4]);
            out.push_back(engine::hex::kUpperDigits[byte & 0x0F]);
        }
    }
    return out;
}

// A member "rendered as text": strings as they are, numbers in decimal.
std::string asText(const nlohmann::json& value) {
    // Lets a reply give an id or a state as a string or a number: "1" and 1 both read as "1".
    // Objects, arrays and null read as empty text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return value.dump();
    return {};
}

engine::GameObject* makeLoaderObject() {
    return engine::GameObject::create("load server list");
}

}  // namespace

const char* serverTagName(ServerTag tag) {
    switch (tag) {
        case ServerTag::None: return "None";
        case ServerTag::Stop: return "Stop";
        case ServerTag::Hot: return "Hot";
        case ServerTag::Recommend: return "Recommend";
        case ServerTag::New: return "New";
    }
    // Reached for a number outside the enumeration, which the parser casts in unchecked: tag="7"
    // is named "None".
    return "None";
}

ServerList::ItemPtr ServerList::RandomServers() const {
    static std::mt19937 engine{std::random_device{}()};
    return RandomServers([](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); });
}

ServerList::ItemPtr ServerList::RandomServers(const std::function<int(int n)>& pick) const {
    if (servers.empty()) return nullptr;
    // Without recommended servers, or with a random_count that is absent or below 1, the choice is
    // fixed: the first server of the document.
    if (recommendServers.empty() || RandomCount < 1) return servers.front();
    const int n = static_cast<int>(recommendServers.size());
    // The recommended servers are stored last first, so the first ones of the document sit at the
    // end. With 5 of them and RandomCount 2, from is 3 and pick(2) answers 0 or 1, giving index 3
    // or 4: the document's second or first recommended server. A RandomCount above 5 gives from 0,
    // so all take part. The argument of pick is at least 1 here.
    const int from = std::max(0, n - RandomCount);
    return recommendServers[from + pick(n - from)];
}

ServerListLoader::EM_LOAD_STATUS ServerListLoader::status = ServerListLoader::em_unload;

ServerListPtr ServerListLoader::ParseServerList(const std::set<std::string>* serverIds,
                                                const std::string& xmlStr, bool flag) {
    pugi::xml_document doc;
    // No doctype processing: pugixml never loads external entities, and the doctype is skipped.
    pugi::xml_parse_result parsed = doc.load_string(xmlStr.c_str(), pugi::parse_default);
    if (!parsed) {
        engine::Log::warning(std::string("serverlist is not a document: ") + parsed.description());
        return nullptr;
    }
    pugi::xml_node servers;
    // If there are several "servers" elements, the last one counts.
    for (pugi::xml_node node : doc.children("servers")) servers = node;
    if (!servers || !servers.child("serverlist")) {
        engine::Log::info("serverlist content is null");
        return nullptr;
    }
    const std::string& gameId = platform::PlatFormInterface::Instance().GetGameID();
    ServerListPtr result;
    // Lists are tried from the end of the document, and the first that yields a server is
    // returned. A malformed attribute in a list before it in the document is then never reached.
    for (const pugi::xml_node& element : lastFirst(servers, "serverlist")) {
        std::optional<int> open = decimal(element.attribute("open").value());
        if (!open) {
            engine::Log::error(std::string("serverlist: open is not a number: \"") +
                               element.attribute("open").value() + "\"");
            return nullptr;
        }
        // The sign of open separates two groups: with flag set only negative values are
        // candidates, otherwise only positive ones. A list with open="0" is never picked.
        if (flag ? *open >= 0 : *open <= 0) continue;
        std::string countText = element.attribute("random_count").value();
        int randomCount = 0;
        if (!countText.empty()) {
            std::optional<int> count = decimal(countText.c_str());
            if (!count) {
                engine::Log::error("serverlist: random_count is not a number: \"" + countText + "\"");
                return nullptr;
            }
            randomCount = *count;
        }
        auto list = std::make_shared<ServerList>();
        list->version = element.attribute("version").value();
        list->comment = element.attribute("comment").value();
        list->open = element.attribute("open").value();
        // Remembered before the game and advertising checks. If no candidate yields a server, the
        // caller gets the last one tried, with its version, comment and open but no servers, so a
        // result that is not null may still be empty.
        result = list;
        std::string gameIds = element.attribute("gameid").value();
        // A list without gameid is for every game; otherwise one comma-separated part must equal
        // the game id exactly, spaces included.
        if (!gameIds.empty()) {
            auto parts = split(gameIds, ',');
            if (std::find(parts.begin(), parts.end(), gameId) == parts.end()) continue;
        }
        // Lists meant for given advertising ids are passed over.
        if (!std::string(element.attribute("adid").value()).empty()) continue;

        std::vector<ServerList::ItemPtr> all;
        std::vector<ServerList::ItemPtr> recommended;
        for (const pugi::xml_node& node : lastFirst(element, "server")) {
            auto item = std::make_shared<ServerList::ServerListItem>();
            item->id = node.attribute("gateway_id").value();
            item->addr = node.attribute("addr").value();
            item->label = node.attribute("label").value();
            item->status = node.attribute("status").value();
            // A tag that is not a number gives up the whole document, while a bad address further
            // down only drops its server. The tag is read first, so it has to be a number even on
            // a server that would be dropped.
            std::optional<int> tag = decimal(node.attribute("tag").value());
            if (!tag) {
                engine::Log::error("serverlist: tag of gateway_id " + item->id +
                                   " is not a number: \"" + node.attribute("tag").value() + "\"");
                return nullptr;
            }
            item->tag = static_cast<ServerTag>(*tag);
            // The id is compared as text with the ids of the role list; without a set, or with an
            // empty one, no server is marked.
            item->role = serverIds && serverIds->count(item->id) > 0;
            // The address must have exactly one colon: "host:80" splits into two parts and passes,
            // "host" gives one and "a:b:80" three, and both are skipped.
            if (item->addr.empty() || split(item->addr, ':').size() != 2) {
                engine::Log::warning("there is incorrect ip " + item->addr + " for gateway_id " +
                                     item->id);
                continue;
            }
            all.push_back(item);
            if (item->tag == ServerTag::Recommend) recommended.push_back(item);
        }
        // Collected last first, the servers are turned back into document order. The recommended
        // ones stay reversed, which RandomServers relies on.
        std::reverse(all.begin(), all.end());
        list->servers = std::move(all);
        list->recommendServers = std::move(recommended);
        list->RandomCount = randomCount;
        if (!list->servers.empty()) return list;
    }
    engine::Log::info("serverlist content is null");
    return result;
}

void ServerListLoader::load(ServerListLoadedDelegate onLoaded) {
    if (status == em_loading || status == em_loaded) {
        engine::Log::info("server list: a load is running or a list is loaded");
        return;
    }
    makeLoaderObject()->addComponent<ServerListLoader>()->startLoad(std::move(onLoaded), {});
}

bool ServerListLoader::askRoleInfo = false;

void ServerListLoader::loadWithRoleInfo(ServerListLoadedDelegate onLoaded) {
    if (status == em_loading || status == em_loaded) {
        engine::Log::info("server list: a load is running or a list is loaded");
        return;
    }
    makeLoaderObject()->addComponent<ServerListLoader>()->startLoadRoleInfo(std::move(onLoaded));
}

std::string ServerListLoader::getRoleInfoUrl() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    const platform::PlatformUser& user = pf.getUser();
    const std::string& gameId = pf.GetGameID();
    // The sign is computed over the raw values; escaping comes afterwards and only for the
    // address. The "0" is the same server id that the address carries as serverId=0.
    const std::string sign = core::md5UpperHex(user.uid + gameId + "0" + user.token);
    return config::AddressConfig::RoleInfoURL() + "?userName=" + escapeQueryValue(user.uid) +
           "&gameId=" + escapeQueryValue(gameId) + "&serverId=0&sign=" + escapeQueryValue(sign);
}

std::set<std::string> ServerListLoader::ParseRoleList(const std::string& json) {
    std::set<std::string> ids;
    // With exceptions switched off, a text that is not JSON gives a discarded value, which the
    // next check catches.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("roles") ||
        !doc["roles"].is_array()) {
        engine::Log::warning("role list: the reply has no roles");
        return ids;
    }
    engine::Log::info("loadRoleInfo datas.roles.IsArray");
    for (const nlohmann::json& role : doc["roles"]) {
        if (!role.is_object() || !role.contains("roleState") || !role.contains("serverId")) continue;
        if (asText(role["roleState"]) == "1") ids.insert(asText(role["serverId"]));
    }
    return ids;
}

void ServerListLoader::startLoadRoleInfo(ServerListLoadedDelegate onLoaded) {
    m_onLoaded = std::move(onLoaded);
    engine::Log::info("loadRoleInfo");
    mOutTime = 0;
    // The status is kept aside because em_loading must block other loads during the role request,
    // while startLoad still needs to see an earlier em_load_failure.
    m_statusBefore = status;
    status = em_loading;
    // The address carries the user's sign: it is never logged.
    m_roleRequest = engine::WebRequest::get(getRoleInfoUrl());
}

void ServerListLoader::stepRoleInfo() {
    // The limit is tested again after the frame's time is added, so the frame that reaches
    // kTimeOutSeconds falls through and handles the timeout at once.
    if (!m_roleRequest->isDone() && mOutTime < kTimeOutSeconds) {
        mOutTime += world().time().deltaTime();
        if (!m_roleRequest->isDone() && mOutTime < kTimeOutSeconds) return;
    }
    std::set<std::string> ids;
    if (m_roleRequest->hasError() || !m_roleRequest->isDone()) {
        engine::Log::warning(m_roleRequest->hasError() ? "role list: " + m_roleRequest->error()
                                                       : std::string("role list time out"));
    } else {
        ids = ParseRoleList(m_roleRequest->text());
    }
    m_roleRequest.reset();
    // The list load decides between the remote and the packaged list by the status before.
    status = m_statusBefore;
    // startLoad sets the status back to em_loading and the clock to 0, so the list download gets
    // the full time limit whatever the role request used up.
    startLoad(std::move(m_onLoaded), std::move(ids));
}

void ServerListLoader::startLoad(ServerListLoadedDelegate onLoaded,
                                 std::set<std::string> serverIds) {
    m_onLoaded = std::move(onLoaded);
    m_serverIds = std::move(serverIds);
    std::string url = config::AddressConfig::ServerListURL();
    m_local = false;
    // The previous download failed, so this load reads the packaged copy. The test has to come
    // before status is overwritten below.
    if (status == em_load_failure) {
        url = config::AddressConfig::GetResPath(config::AddressConfig::kLocalServerList, true);
        m_local = true;
    }
    engine::Log::info("server list address: " + engine::redactUrl(url));
    mOutTime = 0;
    status = em_loading;
    m_request = engine::WebRequest::get(url);
}

void ServerListLoader::update() {
    // The role request goes first; the list request does not exist until stepRoleInfo has finished
    // with it.
    if (m_roleRequest) {
        stepRoleInfo();
        return;
    }
    if (!m_request) return;
    if (!m_request->isDone() && mOutTime < kTimeOutSeconds) {
        mOutTime += world().time().deltaTime();
        if (!m_request->isDone() && mOutTime < kTimeOutSeconds) return;
    }
    mOutTime = 0;
    if (m_request->hasError() || !m_request->isDone()) {
        engine::Log::warning(m_request->hasError() ? m_request->error()
                                                   : std::string(" serverlist time out !! "));
        // Alternates the source: a failed download makes the next load use the packaged copy, and
        // a failed packaged copy sends the next one back to the remote address. The callback is
        // not called on this path.
        status = m_local ? em_unload : em_load_failure;
    } else {
        bool special = platform::PluginTool::getInstance().GetIsShowSpecial();
        engine::Log::info(std::string("showSpecial ") + (special ? "true" : "false"));
        std::string text = m_request->text();
        if (text.empty()) {
            engine::Log::info("is null");
            status = em_unload;
        } else {
            // The callback runs before finish, while the loader's object still exists, and gets
            // null when the document could not be used.
            ServerListPtr list = ParseServerList(&m_serverIds, text, special);
            if (m_onLoaded) m_onLoaded(list);
        }
    }
    finish();
}

void ServerListLoader::finish() {
    // The request is dropped before the object is destroyed, and no member is touched after that.
    // The message comes last, when status already holds the outcome.
    m_request.reset();
    engine::destroy(gameObject());
    core::MsgManager::Instance().SendMsg(core::MsgID::SERVERLIST_LOAD_FINISH);
}

}  // namespace app

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
// Initialising this constant is what registers the reset, at program start; its value is never
// read.
[[maybe_unused]] const bool kFiledServerList0 = app::services().onReset("app::ServerListLoader", [] {
    app::ServerListLoader::status = app::ServerListLoader::em_unload;
    app::ServerListLoader::askRoleInfo = false;
});
}  // namespace
