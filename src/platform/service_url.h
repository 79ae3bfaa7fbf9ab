// The address policy of the web side services that carry account data (invite codes, player
// questions): HTTPS to a host the deployment allow-lists, or plain HTTP to the loopback
// address the test server answers on. The allow-list and the request time-out are settings of
// the executable, so an edited settings file on the device cannot send account data elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when the address may receive account data: "https://" + an allow-listed host (exact,
// case-insensitive, any port and path), or "http://127.0.0.1" with any port. Addresses with
// credentials ("user@") are refused.
bool isAllowedServiceUrl(std::string_view url);

// The time-out of one side-service request in seconds (the setting, 10 s by default).
double serviceTimeoutSeconds();

}  // namespace platform
