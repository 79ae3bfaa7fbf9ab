// The platform account: the SDK's user id and login token, the game server's user name, whether
// the user logged out, and the platform login status.
#pragma once

#include <string>

namespace platform {

class PlatformUser {
public:
    // The connection states as the platform side reports them.
    enum pf_status { pf_unconnect = 0, pf_connecting = 1, pf_connected = 2 };

    std::string uname;
    std::string uid;
    // Passed on to the login request; never logged.
    std::string token;
    bool _isLogoutUser = false;
    pf_status _pfstatus = pf_unconnect;

    // True exactly while connected; setting true connects, false disconnects.
    bool islogin() const { return _pfstatus == pf_connected; }
    void setIslogin(bool login) { _pfstatus = login ? pf_connected : pf_unconnect; }
    bool isLogoutUser() const { return _isLogoutUser; }
    void setIsLogoutUser(bool value) { _isLogoutUser = value; }
};

}  // namespace platform
