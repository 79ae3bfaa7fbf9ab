// The chat's sender as other screens reach it: a line handed over is spoken on its channel (the
// speak request), and a team invite's link value split back into the captain's name and hero.
// The chat screen itself builds on these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace module_chat {
class PBChatContent;
}

namespace features {

class ChatPopup {
public:
    // Sends the speak request with the content as it stands; false when it was not written.
    static bool SendMessage(const module_chat::PBChatContent& content);
};

// A team invite's link value "name;heroId" split at the last ";" (a name may hold ";"): the
// name as written and the hero id, 0 when it is missing or not a number.
struct InviteLinkValue {
    std::string name;
    int32_t heroId = 0;
};
InviteLinkValue splitInviteLinkValue(std::string_view value);

}  // namespace features
