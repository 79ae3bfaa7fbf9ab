// The online-gift information request, sent from the home screen's online-gift icon and from
// the item sources that lead to the online gift.
#pragma once

#include <cstdint>

namespace features::activities::active_request {
// Request 11273. The server echoes the parameter: 0 asks for the online-gift screen to be
// opened with the reply, 1 refreshes a screen that is already open.
bool ReqOnlineGiftInfo(int32_t clientParam);
}  // namespace features::activities::active_request
