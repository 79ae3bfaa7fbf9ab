/*
 * Ties component classes to the plain names that templates use for them. A single call files the
 * types one after another, beginning with those of the task feature and ending with the PvE ones.
 * It only registers and opens no screen.
 */
#include "features/campaign/campaign_screens.h"

#include "engine/component_types.h"
#include "features/campaign/big_map_line.h"
#include "features/campaign/buzhen_popup.h"
#include "features/campaign/buzhen_view.h"
#include "features/campaign/gate_info_pictures.h"
#include "features/campaign/gate_info_popup.h"
#include "features/campaign/gate_info_slots.h"
#include "features/campaign/gate_map_pool.h"
#include "features/campaign/gate_map_popup.h"
#include "features/campaign/he_deng_panel.h"
#include "features/campaign/he_tang_manager.h"
#include "features/campaign/pve_screens.h"
#include "features/campaign/stage_star_award_item.h"
#include "features/campaign/stage_unlock_popup.h"
#include "features/challenges/where_go_info.h"
#include "features/guide/talk_pop.h"
#include "features/tasks/task_icon.h"

namespace features::campaign {

// The quoted string is the key and the template argument is the class behind it. The compiler does
// not compare the two, so renaming a class leaves its key unchanged, and a changed key no longer
// matches templates that still use the old one.
void registerCampaignComponents() {
    tasks::registerTaskComponents();  // the chapter map's task button carries the task icon
    engine::ComponentTypes::add<StageUnlockPopup>("StageUnlockPopup");
    engine::ComponentTypes::add<HeDengPanel>("HeDengPanel");
    engine::ComponentTypes::add<GateMapPopup>("GateMapPopup");
    engine::ComponentTypes::add<GateInfoPopup>("GateInfoPopup");
    engine::ComponentTypes::add<HeTangManager>("HeTangManager");
    engine::ComponentTypes::add<GateNode>("GateNode");
    engine::ComponentTypes::add<BigMapLine>("BigMapLine");
    engine::ComponentTypes::add<BigMapLineItem>("BigMapLineItem");
    engine::ComponentTypes::add<StageStarAwardItem>("StageStarAwardItem");
    engine::ComponentTypes::add<BuZhenPopup>("BuZhenPopup");
    engine::ComponentTypes::add<BuZhenItem>("BuZhenItem");
    engine::ComponentTypes::add<BuZhenView>("BuZhenView");
    engine::ComponentTypes::add<GateInfoItem>("GateInfoItem");
    engine::ComponentTypes::add<GateInfoPictures>("GateInfoPictures");
    engine::ComponentTypes::add<GateMapPool>("GateMapPool");
    // This type and the next belong to other features. Their keys carry no namespace: the key is
    // "IrregularFrag", not "challenges::IrregularFrag".
    engine::ComponentTypes::add<challenges::IrregularFrag>("IrregularFrag");
    engine::ComponentTypes::add<guide::TalkPop>("TalkPop");
    registerPveComponents();
}

}  // namespace features::campaign
