// What the item screens reach of the campaign: the where-to-get guide's battle sources open the
// battle's information popup, read the cached battle status and ask the server which battles
// are open; the challenge modes post the answer as WHEREGO_BATLLE_STATUS, which the campaign
// remembers.
#pragma once

namespace features::campaign {

// Registers the campaign's item entry (campaignBattleInfo), fills the items' battle status slots
// from the campaign cache and requests, and listens for the answers to the status question.
void installCampaignItemEntries();

}  // namespace features::campaign
