#include "features/chat/hyper_link_common.h"

#include <charconv>

#include "core/slots.h"
#include "engine/log.h"
#include "features/base/layer_services.h"

namespace features {

namespace {

ChatLinkServices& storage() {
    static ChatLinkServices slots;
    return slots;
}

}  // namespace

ChatLinkServices& chatLinkServices() { return storage(); }

void HyperLinkCommon::LinkFunction1033(const std::vector<std::string>& jumpParams) {
    const ChatLinkServices& slots = chatLinkServices();
    if (!slots.teamMissionOpen || !slots.teamMissionOpen()) return;
    if (jumpParams.empty()) {
        engine::Log::error("Link Param Error");
        return;
    }
    const std::string& text = jumpParams[0];
    int32_t roomId = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), roomId);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::error("roomId Error : " + text);
        return;
    }
    if (slots.joinTeamMissionRoom) slots.joinTeamMissionRoom(roomId);
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledChatLinkServices = features::services().onReset(
    "features::ChatLinkServices", [] { features::storage() = features::ChatLinkServices{}; });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<features::ChatLinkServices>("features::ChatLinkServices",
                                                &features::chatLinkServices)
        .slot("teamMissionOpen", "features/campaign", &features::ChatLinkServices::teamMissionOpen)
        .slot("joinTeamMissionRoom", "features/campaign",
              &features::ChatLinkServices::joinTeamMissionRoom)
        .declare();
}  // namespace
