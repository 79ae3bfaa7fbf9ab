// The login requests: the login itself (1025) with its named time-out "LoginTimeOut", the debug
// command (1033) and the upload of the player's client data (1049).
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct LoginRequest {
    // The named one-shot timer of the login time-out.
    static constexpr const char* kTimerName = "LoginTimeOut";

    // Connects to the chosen host and port, then hands 1025 to the network client. The login
    // status becomes logging-in and the login spinner goes up as soon as the request is handed
    // over, whether it is written at once or queued behind the connect; the time-out is armed
    // when the frame is written. False (with an error line, nothing sent) when the game id or
    // the selected server id is not an unsigned decimal number.
    static bool Login(const std::string& uid, const std::string& token, int isGm);
    // Arms "LoginTimeOut", NetGameRequest::loginTimeOut() seconds from now; a pending timer of
    // that name is replaced.
    static void onLoginTimeOut();
    // What the due timer does: only while logging in, the statistic, the alert, the connection
    // closed and the login spinner lowered. The login status stays.
    static void loginTimedOut();

    static bool SendDebug(const std::string& command);
    // Sends the player state's whole client data (an empty record when there is none).
    static bool ChangeClientData();
};

// An unsigned 32-bit decimal number, or nothing (no sign, no spaces, no overflow).
bool parseUnsignedDecimal(const std::string& text, std::uint32_t& out);

}  // namespace app
