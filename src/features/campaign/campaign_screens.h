// The campaign's screens on the main road, reached through this header: the lotus-pond stage
// picker "panels/HeDengPanel" (he_deng_panel.h), the chapter map "panels/GateMapPopup"
// (gate_map_popup.h), the battle information "panels/GateInfoPopup" (gate_info_popup.h), the
// new-stage notice "panels/StageUnlockPopup" (stage_unlock_popup.h) and the formation
// "panels/BuZhenPopup" (buzhen_popup.h). Each binds its template's widgets once, holds its
// subscriptions in m_subs and redraws from the progress cache in refresh().
#pragma once

namespace features::campaign {

// Registers the campaign's component types for templates.
void registerCampaignComponents();

}  // namespace features::campaign
