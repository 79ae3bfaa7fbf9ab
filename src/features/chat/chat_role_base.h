// What the chat feature takes from the role base: the template names of the player's chat
// faces, and the mini chat shown once the login is over (and cleared at logout).
#pragma once

namespace features::chat {

void installChatRoleBase();

}  // namespace features::chat
