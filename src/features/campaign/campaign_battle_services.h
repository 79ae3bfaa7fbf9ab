// What the battle presentation's screens read of the campaign and the modules beside it: the
// introduction's battle row from the battle table, the story that follows a won battle, the
// guide triggers of the result screens, and the activity battles' enter-again request.
#pragma once

namespace features::campaign {

// Points `battle::introServices().battleRow` at the campaign's battle table,
// `makeFormationView` at the formation preview (buzhen_view.h), and
// `battle::resultServices()`' `storyPassBattle`, `sendTrigger` and `activeEnterBattle` at the
// story trigger, the guide's trigger message and the activity battle request.
void installCampaignBattleServices();

}  // namespace features::campaign
