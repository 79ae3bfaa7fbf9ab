// The palace replies and notices: each applies its reply to the palace model, then posts the
// palace's local message or opens the screen the reply asks for. Registered once through the
// network client's registry for the palace subsystem.
#pragma once

#include <memory>

#include "protocol/message_id.h"

namespace net {
class NetManager;
}

namespace features::palace {

// The palace handlers on the network manager being built.
void RegisterPalace(net::NetManager& manager);
// The attending handlers (17490 to 17498); part of RegisterPalace.
void RegisterShiqin(net::NetManager& manager);

// Installs the palace feature: its handlers, the palace battle's end route, the battle hand-over's
// release of the holds, the model's clearing at logout and the item screens' way in.
void installPalace();

}  // namespace features::palace
