/*
 * Answers the platform calls of a build without an SDK and keeps the saved accounts. Init and
 * logout post a success message directly, while login opens a popup and posts its message when the
 * popup's completion is called. Account names live in the preferences and remembered passwords in
 * the credential store; WP8UserControl joins both in one map, filled on first use. Its service
 * calls go through request, and parseResponseError judges their replies. WP8UserControl::Init has
 * to run before Instance yields an object, and DeInit empties that slot again.
 */
#include "platform/wp8_platform_state.h"

#include <stdexcept>

#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "net/http_client.h"
#include "net/net_services.h"
#include "platform/android_side.h"
#include "platform/json_text.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "platform/secure_credentials.h"

namespace platform {

using engine::Log;

namespace {

constexpr const char* kUsersKey = "wp8_users";
constexpr const char* kDefaultUserKey = "wp8_default_user";

// The facade reads a "code" of 1 as success, so the state's own answers carry one.
std::string successWith(JsonMembers members = {}) {
    members.insert(members.begin(), {"code", "1"});
    return jsonObject(members);
}

// Keeps empty parts, which the fixed number of fields in a record relies on: "bob##1" cut at '#'
// gives "bob", "" and "1". An empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(separator, pos);
        parts.push_back(text.substr(pos, at == std::string::npos ? at : at - pos));
        if (at == std::string::npos) return parts;
        pos = at + 1;
    }
}

// A store has to be installed before an account is saved or a remembered password is read.
ISecureCredentialStore& credentials() {
    return *platformServices().credentials;
}

// Sends one request of the account service; without an address the completion hears of an
// unreadable reply at once.
void request(const std::string& method, std::optional<net::HttpClient::Parameters> parameters,
             bool post, std::function<void(std::optional<std::string>)> done) {
    std::optional<std::string> url = PlatFormInterface::Instance().getWP8PlatformUrl(method);
    if (!url) {
        Log::error("no address for the account service method " + method);
        // This runs before request returns, so a caller has to be ready for its completion when it
        // sends.
        done(std::nullopt);
        return;
    }
    if (post)
        net::HttpClient::HttpPost(*url, std::move(parameters), std::move(done));
    else
        net::HttpClient::HttpGet(*url, std::move(parameters), std::move(done));
}

}  // namespace

// ---- state ----

void WP8PlatformState::VelaSDKInit(const std::string& objName, const std::string&) {
    AndroidMessages::post({objName, "onInitFinish", successWith()});
}

void WP8PlatformState::VelaSDKLogin(const std::string& objName, const std::string&) {
    auto bundle = std::make_shared<core::Bundle>();
    bundle->setValue<LoginFinish>(
        kOnFinish, [objName](const std::string& userName, const std::string& token) {
            AndroidMessages::post(
                {objName, "onLoginFinish", successWith({{"userId", userName}, {"token", token}})});
        });
    net::netServices().showPopup(kLoginPopup, bundle);
}

void WP8PlatformState::VelaSDKLogout(const std::string& objName, const std::string&) {
    AndroidMessages::post({objName, "onLogoutFinish", successWith()});
}

void WP8PlatformState::sendMessage(const std::string& message, const std::string& text) {
    AndroidMessages::post({mMessageObjectName, message, text});
}

// ---- saved accounts ----

void WP8UserControl::Init() {
    auto& slot = platformServices().wp8UserControl;
    if (slot) throw std::logic_error("already inited");
    slot = std::make_shared<WP8UserControl>();
}

void WP8UserControl::DeInit() {
    platformServices().wp8UserControl.reset();
}

// The pointer is borrowed from the slot that DeInit empties, so code that runs later has to ask
// again, as the completion in Register does.
WP8UserControl* WP8UserControl::Instance() {
    return platformServices().wp8UserControl.get();
}

// Reads the preferences once and answers from the map afterwards; the returned reference therefore
// shows what addUser changes later.
const std::map<std::string, WP8UserData>& WP8UserControl::getSavedUsers() {
    if (m_read) return mSavedUsers;
    m_read = true;
    bool migrated = false;
    for (const std::string& record : split(engine::Preferences::getString(kUsersKey), ';')) {
        if (record.empty()) continue;
        std::vector<std::string> fields = split(record, '#');
        // A record holds the name, the password field and the remember flag; one with another
        // number of fields is skipped. Of two records with the same name the first is kept.
        if (fields.size() != 3) continue;
        const std::string& name = fields[0];
        if (name.empty() || mSavedUsers.count(name)) continue;
        WP8UserData user{name, "", fields[2] == "1"};
        if (!fields[1].empty()) {
            // Written by an earlier version with the password in the clear: it counts as
            // remembered and moves into the secure storage.
            credentials().write(name, fields[1]);
            user.savePassword = true;
            migrated = true;
        }
        // Comes after the move above, so a password just moved is found here. If the store has
        // none, the password is empty while the flag stays set.
        if (user.savePassword) user.password = credentials().read(name).value_or("");
        mSavedUsers.emplace(name, std::move(user));
    }
    // Rewrites the list at once, so that the passwords just moved leave the preferences.
    if (migrated) writeUsers();
    return mSavedUsers;
}

std::optional<WP8UserData> WP8UserControl::getUser(const std::string& name) {
    const auto& users = getSavedUsers();
    auto it = users.find(name);
    return it == users.end() ? std::nullopt : std::optional(it->second);
}

std::string WP8UserControl::getDefaultUser() const {
    return engine::Preferences::getString(kDefaultUserKey);
}

void WP8UserControl::setDefaultUser(const std::string& name) {
    engine::Preferences::setString(kDefaultUserKey, name);
    engine::Preferences::save();
}

bool WP8UserControl::addUser(const std::string& name, const std::string& password, bool remember) {
    if (name.empty()) return false;
    // Loads the stored list first: writeUsers replaces the whole stored text, so the accounts not
    // yet read would be lost without this.
    getSavedUsers();
    // The emplace below does not overwrite an existing entry, so the old one has to go first.
    mSavedUsers.erase(name);
    if (remember)
        credentials().write(name, password);
    else
        credentials().remove(name);
    mSavedUsers.emplace(name, WP8UserData{name, remember ? password : "", remember});
    writeUsers();
    return true;
}

// Writes the form that getSavedUsers splits: "ann##1;bob##0" when ann's password is remembered and
// bob's is not.
void WP8UserControl::writeUsers() {
    std::string out;
    for (const auto& [name, user] : mSavedUsers) {
        if (!out.empty()) out += ';';
        // The password field stays empty: remembered passwords live in the secure storage.
        out += name + "##" + (user.savePassword ? "1" : "0");
    }
    engine::Preferences::setString(kUsersKey, out);
    engine::Preferences::save();
}

// ---- account service ----

std::optional<std::string> WP8UserControl::parseResponseError(const std::string& json) {
    std::string error;
    std::optional<nlohmann::json> reply = parseJsonObject(json, error);
    if (!reply) return std::string();
    std::optional<std::string> codeText = jsonText(*reply, "resultCode");
    std::optional<long long> code = codeText ? parseInteger(*codeText) : std::nullopt;
    // A reply without a usable code is no success: it may be any other service's error object.
    if (!code) return std::string();
    // Callers test whether a text is present, not what it says, so the empty texts above count as
    // failures too.
    if (*code == 1) return std::nullopt;
    return core::LanguageUtil::Get("WP8PlatformError_" + std::to_string(*code));
}

void WP8UserControl::Register(const std::string& name, const std::string& password,
                              RegisterDone done) {
    request("userRegister",
            net::HttpClient::Parameters{{"passportName", name}, {"password", password}}, true,
            [name, password, done = std::move(done)](std::optional<std::string> reply) {
                std::optional<std::string> error = parseResponseError(reply.value_or(""));
                if (!error) {
                    // Asks for the instance again, since the popup may have closed while the
                    // request ran. The account is then not saved, but the caller still hears of
                    // the success.
                    if (WP8UserControl* users = Instance()) users->addUser(name, password, true);
                }
                if (done) done(error);
            });
}

// Hands the new account to the caller without saving it. Two missing values mean failure.
void WP8UserControl::FastRegister(FastRegisterDone done) {
    request("randomUser", std::nullopt, false,
            [done = std::move(done)](std::optional<std::string> reply) {
                std::string text = reply.value_or("");
                std::string error;
                std::optional<nlohmann::json> object = parseJsonObject(text, error);
                // parseResponseError gives only a verdict, so the text is also parsed here to
                // reach the fields.
                if (!object || parseResponseError(text)) {
                    if (done) done(std::nullopt, std::nullopt);
                    return;
                }
                if (done) done(jsonText(*object, "passportName"), jsonText(*object, "passportPwd"));
            });
}

void WP8UserControl::UserLogin(const std::string& name, const std::string& password,
                               LoginDone done) {
    request("userLogin",
            net::HttpClient::Parameters{{"passportName", name}, {"password", password}}, true,
            [done = std::move(done)](std::optional<std::string> reply) {
                std::string text = reply.value_or("");
                if (std::optional<std::string> error = parseResponseError(text)) {
                    if (done) done(error, std::nullopt);
                    return;
                }
                std::string ignored;
                // This parse yields an object again, because parseResponseError returns none only
                // for text that it parsed itself. The token can still be missing from a successful
                // reply.
                std::optional<nlohmann::json> object = parseJsonObject(text, ignored);
                if (done) done(std::nullopt, jsonText(*object, "token"));
            });
}

}  // namespace platform
