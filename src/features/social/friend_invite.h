// Invite codes: the invite-code web service generates the player's code, redeems a code another
// player gave and reports how many players used the player's code. Every request is signed
// with the deployment's signing value over separated fields with a time stamp and a nonce, goes
// only to an allowed HTTPS host (or the loopback test peer) and has a time-out; nothing is sent
// while a required value is missing. Log lines carry the operation and the result code only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mono_base.h"
#include "engine/routine.h"

namespace features::social {

// Answers of the service; every member as the service sent it, as text (the names are the
// service's own spelling).
struct InviteGernerateResult {
    std::string code, errorMsg, inviteCode, expireTime, inviteCodeNumber, inviteTotalNumber;
};
struct InviteUseResult {
    std::string code, errorMsg;
};
struct InviteQueryAmountResult {
    std::string code, amount, errorMsg;
};

// The three operations and how their requests are made.
enum class InviteOperation { Generate, Use, Amount };

// The values a request needs, as copied from the platform bridge.
struct InviteServiceValues {
    std::string generateUrl, useUrl, searchUrl, amountUrl;
    std::string signingKey;
    std::string userName, gameId, gatewayId;
};

// The signature: lower-case hex MD5 over the fields, each written as its byte length, ':' and
// its bytes, so that no two splits of the same characters sign alike. The signing value is
// the last field.
std::string inviteSignature(const std::vector<std::string>& fields);

// The request address of an operation; nothing when a value it needs is missing (`missing`
// names it). `ts` is Unix seconds, `nonce` a one-time text.
std::optional<std::string> inviteRequestUrl(InviteOperation op, const InviteServiceValues& values,
                                            const std::string& code, std::int64_t ts,
                                            const std::string& nonce, std::string* missing = nullptr);

// The result toast key of a generate or redeem answer's code (compared as text).
std::string inviteResultKey(InviteOperation op, const std::string& code);

// The redeem field's restriction: the character refused (0) or kept. Refused are % / \ * . +
// - and the blank, and any character once the text counts 16 (a character below 256 counts 1,
// any other 2).
char32_t inviteCodeValidate(const std::string& text, char32_t ch);

class FriendInviteHelper : public core::MonoBase {
public:
    using GenerateCallback = std::function<void(const InviteGernerateResult&)>;
    using UseCallback = std::function<void(bool)>;
    using AmountCallback = std::function<void(int)>;
    using JsonCallback = std::function<void(const std::string& body)>;

    InviteServiceValues values;
    bool Isinit = false;

    // Copies the values from the platform bridge once; false (with the toast
    // "Friend_Invite_GameConfig_error") when a value every operation needs is missing.
    bool Init();
    void getInviteKey(GenerateCallback callback);
    void tryUseKey(const std::string& inviteKey, UseCallback callback);
    void tryGetAmount(AmountCallback callback);
    // Starts the GET of the URL on this component; the body of a good answer goes to the
    // callback. `label` names the operation in the log.
    void getCommitResult(const std::string& url, std::string label, JsonCallback callback);

    // A fresh nonce for each request (tests may replace the source).
    std::function<std::string()> makeNonce;

    void start() override;

private:
    // The address of an operation with a fresh time stamp and nonce; nothing (after a toast and
    // a log line) when a value is missing or the address is not allowed.
    std::optional<std::string> requestUrl(InviteOperation op, const std::string& code);
    engine::Routine commit(std::string url, std::string label, JsonCallback callback);
};

}  // namespace features::social
