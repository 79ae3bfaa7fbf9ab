/*
 * Runs the hub screen of the team missions. Its buttons send room requests or open popups, and
 * news about the room comes back as bus messages that redraw the map page. That page is a clone of
 * the Map object, rebuilt by refreshMapData(), so _currentMap may be null and the methods that use
 * it check first. showMission() moves both the arrow and the lantern, and m_lanternAt remembers
 * where the lantern last stood.
 */
#include "features/campaign/pve_screens.h"

#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/map_lantern_view.h"
#include "features/campaign/pve_player_data.h"
#include "features/social/role_card.h"
#include "gui/button.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

bool PvePanel::inBattle() {
    return PvePlayerData::Instance().getNowRoomStatus() == E_ROOM_STATUS_IN_BATTE;
}

void PvePanel::bindWidgets() {
    createBtn = bind<gui::UIButton>("Buttons/BtnCreate");
    quickJoinBtn = bind<gui::UIButton>("Buttons/BtnQuickJoin");
    joinBtn = bind<gui::UIButton>("Buttons/BtnJoin");
    shuomingBtn = bind<gui::UIButton>("Buttons/BtnRules");
    backBtn = bind<gui::UIButton>("Buttons/BtnBack");
    _Map = bindObject("Map");
    _lantern = bind<MapLanternControllerView>("Lantern");
}

void PvePanel::bindEvents() {
    // Every button and the back key do nothing while the room fights.
    onClick(createBtn.get(), [] {
        if (!inBattle()) pve_request::CreateRoomReq();
    });
    onClick(quickJoinBtn.get(), [] {
        if (!inBattle()) pve_request::JoinRoomReq(0);
    });
    onClick(joinBtn.get(), [] {
        if (!inBattle()) ui::PanelManager::Instance().ShowPopup(kPveTeamInfoPopup);
    });
    onClick(shuomingBtn.get(), [] {
        if (!inBattle()) ui::PanelManager::Instance().ShowPopup("panels/PveExplainPopup");
    });
    onClick(backBtn.get(), [this] { leave(); });

    subscribe(core::MsgID::MULTI_PVE_UPDATE_MAP, [this](int32_t, const core::BundlePtr&) {
        UpdateMapInfo();
    });
    subscribe(core::MsgID::MULTI_PVE_UPDATE_ROOM_INFO, [](int32_t, const core::BundlePtr&) {});
    subscribe(core::MsgID::MULTI_PVE_KICK_ME, [this](int32_t, const core::BundlePtr&) {
        if (_currentMap) _currentMap->refreshMap(PvePlayerData::Instance().getMyProgress());
    });
    subscribe(core::MsgID::MULTI_PVE_RETURN_ROOM, [](int32_t, const core::BundlePtr&) {
        auto& panels = ui::PanelManager::Instance();
        // An open team popup is only made visible again. Otherwise the room is asked for, and a
        // notice with a non-zero room id opens the popup.
        if (panels.CheckPanelBase(kPveMyTeamPopup)) panels.PopupVisible(kPveMyTeamPopup, true);
        else pve_request::UpdateMyRoomInfoReq(0);
    });
    subscribe(core::MsgID::MULTI_PVE_NEXT_MISSION, [this](int32_t, const core::BundlePtr&) {
        auto& panels = ui::PanelManager::Instance();
        if (!panels.CheckPanelBase(kPveMyTeamPopup)) return;
        // Hidden, not closed, so that MULTI_PVE_RETURN_ROOM can find it and show it again.
        panels.PopupVisible(kPveMyTeamPopup, false);
        if (_currentMap) {
            const int32_t index = PvePlayerData::Instance().UpperBattleIndex;
            _currentMap->UpdateNowMap(index);
            showMission(index);
        }
    });
    subscribe(core::MsgID::MULTI_PVE_RETMAP, [this](int32_t, const core::BundlePtr&) {
        refreshMapData();
        UpdateMapInfo();
    });
    subscribe(core::MsgID::MULTI_PVE_ACTIVE_CLOSE, [](int32_t, const core::BundlePtr&) {
        campaignServices().showToast(pveText("Pve_Active_Close"));
        ui::PanelManager::Instance().ChangePanel(social::kPvpPanel);
    });
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH, [this](int32_t, const core::BundlePtr&) {
        const auto* cell = activities::ActiveData::Instance().getActive(kPveActivityId);
        // leave() does nothing in a fight, so a close that comes then is picked up later by
        // PvePlayerData::SetFightStatus(), which checks the activity again. A missing cell does
        // not count as closed.
        if (cell && cell->ActiveOpenData.open() < 1) leave();
    });
}

void PvePanel::initialize(const core::BundlePtr&) {
    campaignServices().playMusic("audio/music/ui");
    campaignServices().playAudio(341001);
    refreshMapData();
    const int32_t own = PvePlayerData::Instance().getMyProgress();
    if (_currentMap) {
        _currentMap->refreshMap(own);
        showMission(own);
    }
    // The map above is drawn from the player's own progress; the room's state comes only with the
    // answer to this.
    pve_request::UpdateMyRoomInfoReq(0);
}

void PvePanel::refreshMapData() {
    // The old page goes before the new one is made, or a clone would be added with each
    // MULTI_PVE_RETMAP.
    if (_currentMap) engine::destroyNow(_currentMap->gameObject());
    _currentMap = engine::Ref<PveMapPage>(CreateGatePage());
}

PveMapPage* PvePanel::CreateGatePage() {
    if (!_Map) return nullptr;
    // The clone goes beside the template, or under the panel itself when the template has no
    // parent.
    engine::GameObject* go =
        engine::instantiate(*_Map, _Map->transform().parent() ? _Map->transform().parent()->gameObject()
                                                             : gameObject());
    go->setName("GatePage");
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    auto* page = go->getComponent<PveMapPage>();
    go->setActive(true);
    if (page) page->createMap();
    return page;
}

void PvePanel::UpdateMapInfo() {
    if (!_currentMap) return;
    // position() belongs to the class and not to one page, so it can be asked after
    // refreshMapData() has replaced the page.
    const int32_t index = PveMapPage::position();
    _currentMap->refreshMap(index);
    showMission(index);
}

void PvePanel::showMission(int32_t index) {
    if (_currentMap) _currentMap->SetArrow(index);
    if (!_lantern) return;
    // The old position goes in together with the new one, so m_lanternAt may change only after
    // this call. Without a lantern it keeps its value.
    PveMapPage::ShowLantern(*_lantern, index, m_lanternAt);
    m_lanternAt = index;
}

void PvePanel::leave() {
    if (!inBattle()) ui::PanelManager::Instance().ChangePanel(social::kPvpPanel);
}

bool PvePanel::onBackKey() {
    leave();
    // True also in a fight, when leave() has done nothing.
    return true;
}

}  // namespace features::campaign
