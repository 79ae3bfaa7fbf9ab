// The feature dots that are computed from the bag rather than from the server's counts.
#include "core/msg_id.h"
#include "ui/home/dot_sources.h"
#include "ui/home/red_dot_manager.h"

namespace ui::home {

void RedDotManager::calcBagDotStatus() {
    DotSources& src = sources();
    for (int itemId : src.bagItemGridIds()) {
        const std::optional<int> opener = src.boxOpener(itemId);
        if (opener && src.itemCount(*opener) >= 1) {
            sendMessage(core::MsgID::BASE_UI_BAG_DOT, true);
            return;
        }
    }
    sendMessage(core::MsgID::BASE_UI_BAG_DOT, false);
}

}  // namespace ui::home
