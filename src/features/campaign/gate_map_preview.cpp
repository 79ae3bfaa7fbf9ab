/*
 * Wraps a campaign drop list in a task award message and hands it to the task award popup through
 * a bundle.
 */
#include "features/campaign/gate_map_preview.h"

#include <memory>

#include "core/bundle.h"
#include "features/campaign/campaign_services.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_task.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

void PreviewAward(const module_drop::PBDropList* drops, AwardPreview kind, bool gotten) {
    if (!drops) return;
    // The list is copied into a new award, so the popup's data does not depend on how long the
    // caller's list lives.
    auto award = std::make_shared<module_task::PBTaskActiveAward>();
    *award->mutable_drop_list() = *drops;
    auto bundle = core::Bundle::create();
    bundle->setValue("award", award);
    // Any kind but StarChest gets the box text; a new kind needs its own case here.
    bundle->setValue("talk", campaignServices().text(
                                 kind == AwardPreview::StarChest ? "StageStarAwardTalk"
                                                                 : "StageBoxAwardTalk"));
    if (gotten) bundle->setValue("gotten", true);
    ui::PanelManager::Instance().ShowPopup("panels/TaskActiveAwardPopup", bundle);
}

}  // namespace features::campaign
