// The hub's lantern: one face per team mission (the enemy leader's portrait, the mission's
// name, a lock on missions not reached yet), turned to the mission the map shows. Turning it
// moves the map to the facing mission's node; a tap opens that mission's info popup.
#include <algorithm>

#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/campaign/map_lantern_view.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "features/campaign/pve_screens.h"
#include "features/heroes/hero_card_tables.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

PveMissionPicture pveMissionPicture(int32_t npcId) {
    PveMissionPicture out;
    auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>();
    auto team = npcs ? npcs->getNPCConfigData(npcId) : nullptr;
    if (!team) return out;
    auto leader = heroes::herotables::npc(team->leader);
    if (!leader) return out;
    auto picture = heroes::herotables::picture(leader->resId);
    if (!picture) return out;
    out.path = picture->battleImage;
    out.x = picture->rectBig.x;
    out.y = picture->rectBig.y;
    out.w = picture->rectBig.z;
    out.h = picture->rectBig.w;
    return out;
}

namespace {

PveMapPage* hubMap() {
    auto* hub = dynamic_cast<PvePanel*>(ui::PanelManager::Instance().CheckPanelBase(kPvePanel));
    return hub ? hub->currentMap() : nullptr;
}

void fillLantern(MapLanternControllerView& lantern, int32_t at) {
    MapLanternView* drum = lantern.currentLantern();
    if (!drum) return;
    const auto& missions = PveMissionConfigData::Instance().getAllMissionConfig();
    const auto& data = PvePlayerData::Instance();
    const int32_t reach = data.getRoomId() != 0 ? data.getRoomProgress() : data.getMyRealProgress();
    const int32_t count = static_cast<int32_t>(missions.size());
    const int32_t max = std::max(1, drum->_max);
    drum->reset();
    drum->setAmount(count);
    std::vector<int32_t> locked;
    for (int32_t i = 0; i < count; ++i) {
        const PveMissionItem& mission = missions[i];
        const bool isLocked = mission.Num > reach;
        if (isLocked) locked.push_back(i);
        // Each face shows its own strip of the lantern's background picture.
        const float strip = 1.0f / static_cast<float>(max);
        const LanternSurface::Rect bg{
            strip * static_cast<float>(drum->lantern().getTextureIndex(i)), 0, strip, 1};
        const PveMissionPicture picture = pveMissionPicture(mission.NpcId);
        drum->setStage(i, bg, picture.path, {picture.x, picture.y, picture.w, picture.h},
                       mission.Name, isLocked, nullptr);
    }
    drum->setLockedIndices(std::move(locked));
    drum->setCurrentIndex(std::clamp(at, 0, std::max(0, count - 1)));
    drum->setHighlight(true);
    drum->onIndexChange = [](int32_t index) {
        if (PveMapPage* map = hubMap()) map->FocusMission(index);
    };
    drum->onRotationCorrect = [drum = engine::Ref<MapLanternView>(drum), at](int32_t direction) {
        // The highlight marks the mission the map shows while the lantern rests on it.
        if (drum && direction == 0)
            drum->setHighlight(drum->currentIndex() == at);
        else if (drum)
            drum->setHighlight(false);
    };
    engine::Ref<MapLanternView> ref(drum);
    lantern.onLanternClick = [ref] {
        if (!ref || PvePlayerData::Instance().getNowRoomStatus() == E_ROOM_STATUS_IN_BATTE) return;
        const auto& all = PveMissionConfigData::Instance().getAllMissionConfig();
        const int32_t index = ref->currentIndex();
        if (index < 0 || index >= static_cast<int32_t>(all.size())) return;
        auto bundle = core::Bundle::create();
        bundle->setValue("num", all[index].Num);
        ui::PanelManager::Instance().ShowPopup("panels/PveBattleInfoPopup", bundle);
    };
}

}  // namespace

void PveMapPage::ShowLantern(MapLanternControllerView& lantern, int32_t index, int32_t previous) {
    const int32_t count = PveMissionConfigData::Instance().getMaxMissionCount();
    if (count <= 0) {
        lantern.SetVisiable(false);
        return;
    }
    const int32_t at = std::clamp(index, 0, count - 1);
    const int32_t before = std::clamp(previous, 0, count - 1);
    if (previous < 0 || !lantern.controller().hasLantern() || at == before) {
        fillLantern(lantern, at);
        return;
    }
    // A new mission: the old lantern goes out on the side it turns to, the refilled one comes
    // in from the other, and the new mission's face flashes its unlock.
    engine::Ref<MapLanternControllerView> ref(&lantern);
    lantern.switchLantern(
        at > before,
        [ref, at] {
            if (ref) fillLantern(*ref, at);
        },
        [ref, forward = at > before] {
            if (!ref || !forward) return;
            if (MapLanternView* drum = ref->currentLantern()) drum->showUnlockEffect();
        });
}

void PveMapPage::FocusMission(int32_t index) {
    const auto& missions = PveMissionConfigData::Instance().getAllMissionConfig();
    if (index < 0 || index >= static_cast<int32_t>(missions.size())) return;
    PveMapItem* target = node(missions[index].Num);
    engine::Transform* drag = transform().find("Drag");
    if (!target || !drag) return;
    const engine::Vec3 at = drag->localPosition();
    drag->setLocalPosition({at.x, clampedY(*target), 0});
}

}  // namespace features::campaign
