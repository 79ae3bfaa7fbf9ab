// The facade's payment, role reports, push registration, sharing and gift codes.
#include <fmt/format.h>

#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "net/http_client.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/call_once.h"
#include "platform/json_text.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"
#include "protocol/module_core.pb.h"

namespace platform {

using engine::Log;

// Joins the parts in a fixed order with a literal "android" in second place and no escaping:
// server "12", user "u7" and product "p3" give "12:android:u7:p3". The order and the colons are
// the format, so a new field would shift what follows it.
std::string PlatFormInterface::customInfo(const std::string& serverId, const std::string& uid,
                                          const std::string& productId) {
    return serverId + ":android:" + uid + ":" + productId;
}

// Builds two texts for the SDK, the colon-joined order information and a JSON object of extras,
// then hands them to the platform state. Nothing is returned; the outcome comes back separately
// through onPayFinish. The account has to be filled first, since uid and uname are read here as
// they stand.
void PlatFormInterface::payment(const std::string& productId, const std::string& productName,
                                const std::string& productDesc, const std::string& amount,
                                const std::string& goodsNum) {
    std::string info = customInfo(serverId, mPlatformUser.uid, productId);
    std::string ext =
        jsonObject({{"userName", mPlatformUser.uname},
                    {"goodsNum", goodsNum},
                    {"productDesc", productDesc},
                    {"roleLevel", std::to_string(platformServices().roleInfo().level)}});
    // Only the product and the amount: the custom information carries the user id and the
    // extra object the user name.
    Log::info(fmt::format("payment productId={} amount={}", productId, amount));
    // The SDK call takes its texts in another order than this method does: the amount first, and
    // the product's name before its id. All are strings, so a swapped pair would still compile.
    if (mPlatformState)
        mPlatformState->VelaSDKPay(kObjectName, amount, info, productName, productId, ext);
}

// Filters the SDK's answer in three steps: it must parse as a JSON object, the game must be logged
// in, and the code must be 1. Only then does a message go to the server.
void PlatFormInterface::onPayFinish(const std::string& msg) {
    // Whatever the answer, the payment is over for the screens that wait on it.
    struct Finished {
        // Sending from a destructor covers every return below, so a new early exit needs no extra
        // call. The object needs its name: an unnamed temporary would be destroyed at once and
        // announce the end before the answer was read.
        ~Finished() { core::MsgManager::Instance().SendMsg(core::MsgID::CHARGE_PAY_FINISHED); }
    } finished;
    std::string error;
    std::optional<nlohmann::json> answer = parseJsonObject(msg, error);
    if (!answer) {
        Log::error("onPayFinish: the answer is not a JSON object");
        return;
    }
    std::optional<long long> code = jsonCode(*answer);
    Log::info(code ? fmt::format("onPayFinish code={}", *code)
                   : std::string("onPayFinish: the answer has no code"));
    if (net::netServices().loginStatus() != net::LoginStatus::LoginOn) {
        Log::info("onPayFinish: the game is not logged in");
        return;
    }
    // An answer without a code ends here like any code other than 1, so the server is told nothing
    // in either case.
    if (!code || *code != 1) return;
    // Only a hint that the payment ended: the server checks the order with the store itself
    // and credits by its own notices.
    net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_CHARGE_END,
                                                 module_core::PBMsgC2SChargeEndReq());
}

// The flag works as a latch: it starts as true, so nothing is reported until other code sets it to
// false, and each such reset allows one report.
void PlatFormInterface::createRoleStatistic() {
    if (roleInited) return;
    // Set before the report is built, so a second call stops at the check above. It stays set even
    // when there is no platform state to take the report.
    roleInited = true;
    RoleInfo role = platformServices().roleInfo();
    // Numbers are turned into text, so every value in the object is a string. The userName field
    // carries the uid here, while enterGameStatistic puts uname under the same key.
    std::string report = jsonObject({{"userName", mPlatformUser.uid},
                                     {"roleId", std::to_string(role.roleId)},
                                     {"roleName", role.roleName},
                                     {"serverId", serverId},
                                     {"serverName", serverName},
                                     {"roleLevel", std::to_string(role.level)}});
    Log::info("createRoleStatistic:" + report);
    if (mPlatformState) mPlatformState->VelaSDKCreateRole(report);
}

// Has no latch, unlike createRoleStatistic: every call sends a fresh report. The union and balance
// keys are present with empty texts.
void PlatFormInterface::enterGameStatistic() {
    RoleInfo role = platformServices().roleInfo();
    std::string report = jsonObject({{"userName", mPlatformUser.uname},
                                     {"roleId", std::to_string(role.roleId)},
                                     {"roleName", role.roleName},
                                     {"roleLevel", std::to_string(role.level)},
                                     {"serverId", serverId},
                                     {"serverName", serverName},
                                     {"vipLevel", std::to_string(role.vipLevel)},
                                     {"roleUnion", ""},
                                     {"roleBalance", ""},
                                     {"createRoleTime", std::to_string(role.createRoleTime)}});
    Log::info("enterGameStatistic:" + report);
    if (mPlatformState) mPlatformState->VelaSDKEnterGame(report);
}

void PlatFormInterface::UpdateLevelStaticstic() {
    // Level changes are reported for the platform code "uc" alone; under any other code the call
    // ends before the role is read.
    if (!isNeedUCPush()) return;
    std::string report =
        jsonObject({{"roleLevel", std::to_string(platformServices().roleInfo().level)}});
    Log::info("UpdateLevelStaticstic:" + report);
    if (mPlatformState) mPlatformState->VelaSDKUpdateLevel(report);
}

// The two registrations are independent, and one call may do both, one or neither. The first
// passes only the uid to the plug-in, the second a JSON record to the platform state, so both
// belong after the account and role are known.
void PlatFormInterface::initGCM() {
    if (isNeedInitBaiduPush()) PluginTool::getInstance().initRemoteNotification(mPlatformUser.uid);
    if (!isTaiwanSpecial()) return;
    RoleInfo role = platformServices().roleInfo();
    std::string record = jsonObject({{"userName", mPlatformUser.uname},
                                     {"gameId", _gameId},
                                     {"roleName", role.roleName},
                                     {"serverId", serverId}});
    Log::info("initGCM:" + record);
    if (mPlatformState) mPlatformState->initGCM(kObjectName, record);
}

void PlatFormInterface::shareText(int type, const std::string& content) {
    std::string text = content + _shareTextContent;
    if (type == 1 || type == 2) {
        // The plug-in numbers its targets from "0" as text, so type 1 becomes "0" and type 2
        // becomes "1". shareImage and shareLink use the same mapping.
        PluginTool::getInstance().shareText(type == 1 ? "0" : "1", text);
    } else if (type == 3) {
        Log::info("shareText " + text);
    }
}

void PlatFormInterface::shareImage(int type, TextCallback callback, const std::string& imagePath) {
    // Stored before any share starts, because the failure branch below already calls it. There is
    // one slot, so a second share replaces a callback that is still waiting.
    shareCallBack = std::move(callback);
    if (type == 1 || type == 2) {
        PluginTool& plugins = PluginTool::getInstance();
        if (plugins.isShareSupport()) {
            plugins.shareImage(type == 1 ? "0" : "1", imagePath);
        } else {
            // Without the share object nothing would ever answer: fail at once so that the
            // caller does not wait for good.
            Log::info("share target has no share object; the share failed");
            callOnce(shareCallBack, std::string("failed"));
        }
    } else if (type == 3) {
        Log::info("shareImage " + imagePath);
        if (mPlatformState)
            mPlatformState->facebookShare(kObjectName, "onShareWXFinish", imagePath);
    }
}

void PlatFormInterface::shareLink(int type, const std::string& title, const std::string& linkUrl,
                                  const std::string& description, const std::string& imageUrl) {
    if (type == 1 || type == 2) {
        // The plug-in takes the link last, whereas the platform state below takes it right after
        // the title. With all arguments being strings, the compiler would not notice a mix-up.
        PluginTool::getInstance().shareLink(type == 1 ? "0" : "1", title, description, imageUrl,
                                            linkUrl);
    } else if (type == 3 && mPlatformState) {
        mPlatformState->facebookShareContentAndUrl(kObjectName, "onShareWXFinish", "1", title,
                                                   linkUrl, description, imageUrl);
    }
}

// The answer to image shares and to links shared through the platform state. shareLink stores no
// callback, so an answer may find none waiting and is then dropped without a log line.
void PlatFormInterface::onShareWXFinish(const std::string& shareResult) {
    if (!shareCallBack) return;
    Log::info("onShareWXFinish: " + shareResult);
    callOnce(shareCallBack, shareResult);
}

void PlatFormInterface::getandSaveCurrentImage(TextCallback callback) {
    // The plug-in call passes no callback, so it is kept here until onGetandSaveCurrentImage
    // delivers the path. A second request before that replaces it.
    mCallback = std::move(callback);
    PluginTool::getInstance().getandSaveCurrentImage();
}

void PlatFormInterface::onGetandSaveCurrentImage(const std::string& path) {
    callOnce(mCallback, path);
}

// Splits the setting at '#': the default "1#2" gives the pieces "1" and "2" and the list {1, 2}.
// An empty setting or "0" gives no list at all.
std::optional<std::vector<int>> PlatFormInterface::getshowButtonArr() const {
    if (_isShowShareBtn.empty() || _isShowShareBtn == "0") return std::nullopt;
    std::vector<int> targets;
    size_t pos = 0;
    while (true) {
        size_t hash = _isShowShareBtn.find('#', pos);
        std::string_view piece =
            std::string_view(_isShowShareBtn)
                .substr(pos, hash == std::string::npos ? std::string::npos : hash - pos);
        std::optional<long long> value = parseInteger(piece);
        // One unreadable piece discards the whole list, including the numbers already collected.
        if (!value) return std::nullopt;
        targets.push_back(static_cast<int>(*value));
        if (hash == std::string::npos) break;
        // At most the length of the text, when '#' is its last character; substr accepts that
        // position and yields an empty piece.
        pos = hash + 1;
    }
    return targets;
}

std::string PlatFormInterface::giftCodeUrl(const std::string& user, const std::string& code,
                                           const std::string& game) const {
    using net::HttpClient;
    // The "?" is always added, so the configured address must come without a query of its own. The
    // gateway id is taken from the facade, not from the caller.
    return _ActivityUrl + "?" +
           HttpClient::encodeParameters(
               {{"userName", user}, {"keyCode", code}, {"gameId", game}, {"gatewayId", gatewayId}});
}

std::optional<std::string> PlatFormInterface::giftCodeProblem(std::string_view code) {
    // The limit counts bytes: a Chinese character usually takes three in UTF-8, so 21 of them (63
    // bytes) pass and 22 do not.
    if (code.size() > kGiftCodeMaxBytes) return "the gift code is too long";
    // The unsigned type matters: where char is signed, the bytes of non-ASCII characters would be
    // negative, fall below 0x20 and be refused.
    for (unsigned char c : code)
        if (c < 0x20 || c == 0x7F) return "the gift code holds a control character";
    return std::nullopt;
}

bool PlatFormInterface::giftCodeAddressUsable(std::string_view url) {
    // The prefix is 8 characters long, so at least one more must follow. The comparison is
    // case-sensitive.
    if (url.starts_with("https://")) return url.size() > 8;
    constexpr std::string_view kPlain = "http://";
    if (!url.starts_with(kPlain)) return false;
    // Plain http only to the loopback host itself: the host ends at the port, path, query or
    // fragment, so "http://127.0.0.1.example.com" and "http://127.0.0.1@example.com" are other hosts.
    const std::string_view rest = url.substr(kPlain.size());
    const std::string_view host = rest.substr(0, rest.find_first_of(":/?#"));
    if (host != "127.0.0.1" && host != "localhost") return false;
    const std::string_view after = rest.substr(host.size());
    if (!after.starts_with(':')) return true;
    const std::string_view port = after.substr(1, after.find_first_of("/?#") - 1);
    return !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
}

// A plain function, not a coroutine: the log line is written when it is called, and the routine it
// returns is the one from sendGetUrlData.
engine::Routine PlatFormInterface::exchangeGift(std::string code) {
    // Neither the account's name nor the code reaches the log.
    Log::info("exchange gift requested");
    return sendGetUrlData(mPlatformUser.uname, std::move(code), _gameId);
}

// The texts are taken by value because a coroutine keeps its own copies across the wait;
// references could outlive the caller's strings. Each way through ends in one short toast.
engine::Routine PlatFormInterface::sendGetUrlData(std::string user, std::string code,
                                                  std::string game) {
    // Everything the routine needs is taken before it waits, so it does not touch the facade
    // afterwards.
    if (std::optional<std::string> problem = giftCodeProblem(code)) {
        Log::error("exchange gift refused: " + *problem);
        net::netServices().showToast(core::LanguageUtil::Get("Exchange_CodeInvalid"),
                                     net::ToastLength::Short);
        co_return;
    }
    if (!giftCodeAddressUsable(_ActivityUrl)) {
        Log::error("the gift service address must use https; no request is sent");
        net::netServices().showToast(core::LanguageUtil::Get("Exchange_NetError"),
                                     net::ToastLength::Short);
        co_return;
    }
    std::string url = giftCodeUrl(user, code, game);
    Log::info("exchange gift: " + engine::redactUrl(url));
    auto request = engine::WebRequest::get(url);
    co_await request;
    std::string text;
    if (request->hasError()) {
        Log::error("exchange gift failed: " + request->error());
        text = core::LanguageUtil::Get("Exchange_NetError");
    } else {
        // getNotifyText is static, so using it after the wait needs no facade.
        text = getNotifyText(request->text());
    }
    net::netServices().showToast(text, net::ToastLength::Short);
}

// Turns the service's reply into the toast text. A reply that is not a number is shown as it came;
// a number is looked up in the error table first and, if that gives at most one character, in the
// language texts.
std::string PlatFormInterface::getNotifyText(const std::string& codeText) {
    std::optional<long long> number = parseInteger(codeText);
    std::string result = codeText;
    if (number) {
        std::optional<std::string> row =
            platformServices().giftCodeErrorText(static_cast<int>(*number));
        result = row ? *row : codeText;
        // A length in characters, not bytes: one Chinese character is one character.
        size_t characters = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
        // characters.
        for (unsigned char c : result) characters += (c & 0xC0) != 0x80;
        if (characters <= 1) {
            // With reply "7" and no table row, the result is "7", one character, so
            // "Exchange_Code7" is tried. Reply "12" without a row has two characters and is shown
            // as "12". The sign is dropped from the key, so -3 with a one-character row looks up
            // "Exchange_Code3".
            std::string key = fmt::format("Exchange_Code{}", *number < 0 ? -*number : *number);
            result = core::LanguageUtil::ContainsKey(key) ? core::LanguageUtil::Get(key) : codeText;
        }
    }
    if (result.empty()) return codeText.empty() ? "server returen 0 wrods!" : std::string();
    return result;
}

}  // namespace platform
