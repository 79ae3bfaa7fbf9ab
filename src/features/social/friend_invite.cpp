/*
 * Builds, signs and sends the requests of the invite-code service and turns its answers into
 * toasts and callbacks. Each public request method gets its address from requestUrl, which signs
 * the values that Init copied once and lets only an allowed address through. getCommitResult then
 * starts the commit routine, and the body comes back to the lambda of the method that asked. A
 * caller's callback is not certain to run: a missing value, a refused address, a failed transfer,
 * an empty body or an unreadable answer all end without it.
 */
#include "features/social/friend_invite.h"

#include <nlohmann/json.hpp>

#include <random>

#include "core/language_util.h"
#include "core/md5.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "net/http_client.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "platform/service_url.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::social {
namespace {

using engine::Log;

void toast(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.8f), 0);
}

std::string randomNonce() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string nonce;
    // The array also holds its closing zero byte, so the modulus has to be 16 and not the array's
    // size, or that byte could land in the nonce.
    for (int i = 0; i < 16; ++i) nonce += kHex[device() % 16];
    return nonce;
}

// A member of the answer as text: strings as they are, numbers in their JSON form, anything
// else (missing, null) empty.
std::string member(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // A number 201 becomes the text "201", the same as a string "201", so the comparisons further
    // on need not know which of the two the service sent.
    return it->dump();
}

// stoll stops at the first character it cannot use, so the count it reports is held against the
// whole length: "12" gives 12, while "12a" uses two of three characters and gives nothing. Text
// without digits, or a value too large for long long, makes it throw, which also ends as nothing.
std::optional<long long> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        long long value = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The answer body as a JSON object; nothing (with the default toast) when it is not one.
std::optional<nlohmann::json> parseAnswer(const std::string& body, const std::string& label) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next line can test.
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::error("the invite service's " + label + " answer is not a JSON object");
        toast("Friend_Invite_Default");
        return std::nullopt;
    }
    return json;
}

const char* operationName(InviteOperation op) {
    switch (op) {
        case InviteOperation::Generate: return "generate";
        case InviteOperation::Use: return "use";
        case InviteOperation::Amount: return "amount";
    }
    return "";
}

}  // namespace

std::string inviteSignature(const std::vector<std::string>& fields) {
    std::string input;
    for (const std::string& field : fields) {
        // The length counts bytes, not characters. The fields "ab" and "c" give "2:ab1:c", while
        // "a" and "bc" give "1:a2:bc".
        input += std::to_string(field.size());
        input += ':';
        input += field;
    }
    return core::md5LowerHex(input);
}

std::optional<std::string> inviteRequestUrl(InviteOperation op, const InviteServiceValues& v,
                                            const std::string& code, std::int64_t ts,
                                            const std::string& nonce, std::string* missing) {
    const std::string& base = op == InviteOperation::Generate ? v.generateUrl
                              : op == InviteOperation::Use    ? v.useUrl
                                                              : v.amountUrl;
    const std::pair<const char*, const std::string*> required[] = {
        {"service address", &base},  {"signing value", &v.signingKey},
        {"user name", &v.userName},  {"game id", &v.gameId},
        {"server id", &v.gatewayId},
    };
    // The first empty value in table order is the one reported, so an empty address hides an empty
    // signing value behind it. The code is not in the table because only the redeem operation
    // needs one.
    for (const auto& [name, value] : required) {
        if (value->empty()) {
            if (missing) *missing = name;
            return std::nullopt;
        }
    }
    if (op == InviteOperation::Use && code.empty()) {
        if (missing) *missing = "invite code";
        return std::nullopt;
    }
    // One text serves both the query and the signature, so the two cannot disagree about the time.
    const std::string stamp = std::to_string(ts);
    net::HttpClient::Parameters query{{"userName", v.userName}};
    // The order of these fields is part of the signature: operation name, user name, the
    // operation's own field, game id, server id, time stamp, nonce, signing value. The operation
    // name is signed but is not a parameter of the query.
    std::vector<std::string> signed_{operationName(op), v.userName};
    if (op == InviteOperation::Generate) {
        query.emplace_back("type", "1");
        signed_.emplace_back("1");
    } else if (op == InviteOperation::Use) {
        query.emplace_back("inviteCode", code);
        signed_.push_back(code);
    }
    query.emplace_back("gameId", v.gameId);
    query.emplace_back("gatewayId", v.gatewayId);
    query.emplace_back("ts", stamp);
    query.emplace_back("nonce", nonce);
    for (const std::string* value : {&v.gameId, &v.gatewayId, &stamp, &nonce}) signed_.push_back(*value);
    // The signing value joins the signed fields only. It shapes the digest and is never added to
    // the query.
    signed_.push_back(v.signingKey);
    // The signature covers the values as they stand before encodeParameters gets them, and it is
    // added last because it cannot cover itself.
    query.emplace_back("sign", inviteSignature(signed_));
    return base + "?" + net::HttpClient::encodeParameters(query);
}

std::string inviteResultKey(InviteOperation op, const std::string& code) {
    if (op == InviteOperation::Generate) {
        static const char* const kCodes[] = {"0", "101", "102", "103", "104", "105"};
        // Codes with a text of their own keep their number in the key, and everything else, an
        // empty code included, shares the default key. The match is on exact text, so "0101" is
        // not "101".
        for (const char* c : kCodes)
            if (code == c) return "Friend_Invite_Generate_Result_" + code;
        return "Friend_Invite_Generate_Result_Default";
    }
    if (code == "0") return "Friend_Invite_Use_Result_0";
    for (int c = 201; c <= 213; ++c)
        if (code == std::to_string(c)) return "Friend_Invite_Use_Result_" + code;
    return "Friend_Invite_Use_Result_Default";
}

char32_t inviteCodeValidate(const std::string& text, char32_t ch) {
    static constexpr std::u32string_view kRefused = U"%/\\*.+- ";
    if (kRefused.find(ch) != std::u32string_view::npos) return 0;
    // The count of the text so far: UTF-8 lead bytes of characters below 256 count 1, others 2.
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 110xxxxx starts two bytes, 1110xxxx
        // three, and what is left is taken as four.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        char32_t cp = c;
        // Only a two-byte sequence can hold a character from 128 to 255, so only that one is
        // decoded. The bytes C3 A9 give (3 << 6) | 0x29 = 233, which counts 1. The bound check
        // keeps a cut-off sequence from reading past the end.
        if (len == 2 && i + 1 < text.size())
            cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
        else if (len > 2)
            cp = 0x800;  // above 255 whatever it is
        count += cp < 256 ? 1 : 2;
        i += len;
    }
    // The count is of the text before the new character: at 15 one more is taken, at 16 none.
    if (count >= 16) return 0;
    return ch;
}

// ---- FriendInviteHelper ----

void FriendInviteHelper::start() { Init(); }

bool FriendInviteHelper::Init() {
    // The bridge is asked on the first call only, while completeness is judged on every call. A
    // later change of user or server therefore does not reach the values unless Isinit is cleared.
    if (!Isinit) {
        auto& bridge = platform::PlatFormInterface::Instance();
        values.generateUrl = bridge.getFriendInviteKeyGenerateURL();
        values.useUrl = bridge.getFriendInviteKeyUseURL();
        values.searchUrl = bridge.getFriendInviteKeySearch();
        values.amountUrl = bridge.getFriendInviteKeyAmount();
        // The signing value is a deployment secret; the settings file the client ships never
        // holds it.
        values.signingKey = platform::platformServices().settings.friendInviteSigningKey;
        values.userName = bridge.getUser().uname;
        values.gameId = bridge.getGameId();
        values.gatewayId = bridge.getServerId();
        Isinit = true;
    }
    const bool complete = !values.signingKey.empty() && !values.userName.empty() &&
                          !values.gameId.empty() && !values.gatewayId.empty() &&
                          !values.generateUrl.empty() && !values.useUrl.empty() &&
                          !values.amountUrl.empty();
    if (!complete) toast("Friend_Invite_GameConfig_error");
    return complete;
}

std::optional<std::string> FriendInviteHelper::requestUrl(InviteOperation op,
                                                          const std::string& code) {
    // The result of Init can be ignored here, because inviteRequestUrl tests the values again and
    // names the missing one for the log.
    if (!Isinit) Init();
    const std::string nonce = makeNonce ? makeNonce() : randomNonce();
    std::string missing;
    std::optional<std::string> url = inviteRequestUrl(
        op, values, code, core::TimeUtil::UnixTimeStamp() / 1000, nonce, &missing);
    if (!url) {
        Log::error(std::string("invite ") + operationName(op) + ": no " + missing + ", nothing sent");
        toast("Friend_Invite_GameConfig_error");
        return std::nullopt;
    }
    // The check runs on the finished address and before anything is sent, so every operation
    // passes it.
    if (!platform::isAllowedServiceUrl(*url)) {
        Log::error(std::string("invite ") + operationName(op) +
                   ": the service address is not an allowed https address, nothing sent");
        toast("Friend_Invite_GameConfig_error");
        return std::nullopt;
    }
    return url;
}

void FriendInviteHelper::getInviteKey(GenerateCallback callback) {
    auto url = requestUrl(InviteOperation::Generate, {});
    if (!url) return;
    Log::info("Get invite URL Data : " + engine::redactUrl(*url));
    // The callback is captured by value because the answer arrives after this method has returned.
    getCommitResult(*url, "generate", [callback](const std::string& body) {
        auto json = parseAnswer(body, "generate");
        if (!json) return;
        InviteGernerateResult r{member(*json, "code"),       member(*json, "errorMsg"),
                                member(*json, "inviteCode"), member(*json, "expireTime"),
                                member(*json, "inviteCodeNumber"),
                                member(*json, "inviteTotalNumber")};
        Log::info("invite generate answered code " + r.code);
        toast(inviteResultKey(InviteOperation::Generate, r.code));
        // Each readable answer shows a toast, success included, but only code "0" brings a result
        // the caller can store.
        if (r.code == "0" && callback) callback(r);
    });
}

void FriendInviteHelper::tryUseKey(const std::string& inviteKey, UseCallback callback) {
    auto url = requestUrl(InviteOperation::Use, inviteKey);
    if (!url) return;
    Log::info("Get keyUse URL Data : " + engine::redactUrl(*url));
    getCommitResult(*url, "use", [callback](const std::string& body) {
        auto json = parseAnswer(body, "use");
        if (!json) return;
        InviteUseResult r{member(*json, "code"), member(*json, "errorMsg")};
        Log::info("invite use answered code " + r.code);
        toast(inviteResultKey(InviteOperation::Use, r.code));
        // Code "0" calls back with true and any other whole number with false. A code that is not
        // a number calls nothing.
        if (auto number = wholeNumber(r.code); number && callback) callback(*number == 0);
    });
}

void FriendInviteHelper::tryGetAmount(AmountCallback callback) {
    auto url = requestUrl(InviteOperation::Amount, {});
    if (!url) return;
    Log::info("Get keyAmount URL Data : " + engine::redactUrl(*url));
    getCommitResult(*url, "amount", [callback](const std::string& body) {
        // The body is parsed here and not through parseAnswer, so a bad answer is logged without a
        // toast: the player did not ask for this request, the page sends it when it opens.
        nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            Log::error("the invite service's amount answer is not a JSON object");
            return;
        }
        auto code = wholeNumber(member(json, "code"));
        if (!code || *code != 0) return;
        auto amount = wholeNumber(member(json, "amount"));
        // An answer with code 0 but no whole number as its amount reports 0, whereas a refused
        // request reports nothing and leaves the caller's count as it was.
        if (callback) callback(amount ? static_cast<int>(*amount) : 0);
    });
}

void FriendInviteHelper::getCommitResult(const std::string& url, std::string label,
                                         JsonCallback callback) {
    startRoutine(commit(url, std::move(label), std::move(callback)), "invite request");
}

// The strings are taken by value so that they live in the routine's own frame. References could
// dangle once getCommitResult returns while the transfer is still running.
engine::Routine FriendInviteHelper::commit(std::string url, std::string label,
                                           JsonCallback callback) {
    auto request = engine::WebRequest::get(std::move(url), platform::serviceTimeoutSeconds());
    co_await request;
    if (request->hasError()) {
        // The error text of a transfer never holds the address; the code says what failed.
        Log::error("url connect error : " + label + " " + request->error());
        co_return;
    }
    const std::string body = request->text();
    if (body.empty()) co_return;
    if (callback) callback(body);
}

}  // namespace features::social
