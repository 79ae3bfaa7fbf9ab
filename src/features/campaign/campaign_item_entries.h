// What the item screens reach of the campaign: the where-to-get guide's battle sources open the
// battle's information popup, read the cached battle status and ask the server which battles
// are open; the answer to that question is posted for the screens as WHEREGO_BATLLE_STATUS.
#pragma once

#include <cstdint>
#include <memory>

#include "protocol/message_id.h"

namespace module_battle {
class PBMsgBattleStatusRes;
}

namespace features {

// Posts WHEREGO_BATLLE_STATUS with "Ids", the battles the server reports open.
void onBattleStatus(protocol::MessageId, std::shared_ptr<module_battle::PBMsgBattleStatusRes> res);

// Registers the campaign's item entry (campaignBattleInfo), fills the items' battle status slots
// from the campaign cache and requests, and installs the reply handler of the status question.
void installCampaignItemEntries();

}  // namespace features
