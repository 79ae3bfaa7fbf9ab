/*
 * Builds the mission map out of a node template, marks the nodes as passed, next or locked, and
 * draws the lines that lead to the missions. createMap fills _MapItemDic, keyed by mission number,
 * and the other page methods look their nodes up there, so it has to run before them. Progress
 * comes from PvePlayerData: the room's while the player is in a room, the player's own otherwise.
 * An animated line that can't be drawn still ends in onNewLineDrawn, because that call resets the
 * fight status.
 */
#include "features/campaign/pve_screens.h"

#include <algorithm>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/battle_bezier_config.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/big_map_line.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/widget_ops.h"

namespace features::campaign {

// ---- the node ----

engine::GameObject* PveMapItem::part(const char* name) {
    engine::Transform* t = transform().find(name);
    return t ? t->gameObject() : nullptr;
}

// The click reads mapId when it comes, not when it is subscribed, so SetData may set or change it
// later. The sound plays before the battle check, so a tap refused during a battle is still heard.
void PveMapItem::start() {
    if (auto* card = part("Card"))
        m_subs += gui::UIEventListener::Get(*card)->subscribeClick(
            [this](engine::GameObject&) {
                campaignServices().playAudio(8027);
                if (PvePlayerData::Instance().getNowRoomStatus() == E_ROOM_STATUS_IN_BATTE) return;
                auto bundle = core::Bundle::create();
                bundle->setValue("num", mapId);
                ui::PanelManager::Instance().ShowPopup("panels/PveBattleInfoPopup", bundle);
            },
            this);
}

// A second call renames the node and changes its mapId but keeps the leader card, since a card is
// made only while there is none.
void PveMapItem::SetData(const PveMissionItem& pbc, const std::string& battleName) {
    if (auto* label = part("Name")) label->getComponent<gui::UILabel>()->setText(battleName);
    // The mission's enemy team's leader stands on the node.
    if (!pveCardOf(part("Card"))) pveNpcHeroCard(part("Card"), pveNpcLeader(pbc.NpcId), {1, 5, true});
    mapId = pbc.Num;
}

// A value outside Pass..Not is ignored and the old status stays. Pass turns the card grey and
// shows "Defeat"; Not keeps the colours and shows "Lock" and "Convert"; the status between them
// shows none of the three.
void PveMapItem::SetStatus(int32_t status) {
    if (status < Pass || status > Not) return;
    m_status = status;
    if (auto* card = part("Card"))
        if (auto* w = card->getComponent<gui::UIWidget>()) w->setSaturation(status == Pass ? 0 : 1);
    pveCardSaturation(part("Card"), status == Pass ? 0 : 1);
    ui::setShown(part("Defeat"), status == Pass);
    ui::setShown(part("Lock"), status == Not);
    ui::setShown(part("Convert"), status == Not);
}

void PveMapItem::SetArrow(bool flag) {
    ui::setShown(part("Arrow"), flag);
}

void PveMapItem::SetLightStatus(bool flag) {
    if (auto* light = part("Light")) {
        // Alpha is set first, so the light shows at full strength whatever alpha it had before.
        if (auto* w = light->getComponent<gui::UIWidget>()) w->setAlpha(1);
        light->setActive(flag);
    }
}

// ---- the page ----

int32_t PveMapPage::position() {
    // Gives the zero-based list index of the mission to play next. Room progress is a 1-based
    // mission number, so 4 becomes index 3; the player's own progress is used as it is.
    const auto& data = PvePlayerData::Instance();
    return data.getRoomId() != 0 ? data.getRoomProgress() - 1 : data.getMyProgress();
}

// Null is a normal result, because createMap makes no node for a mission without a battle record;
// callers test for it.
PveMapItem* PveMapPage::node(int32_t num) const {
    auto it = _MapItemDic.find(num);
    return it == _MapItemDic.end() ? nullptr : it->second.get();
}

void PveMapPage::createMap() {
    // A canvas taller than 960 lowers the scroll limit by the extra height: a CanvasHeight of 1136
    // gives 892 - 176 = 716. Only the nearest ancestor with a UIConfig counts.
    bottomLimite = 892;
    for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* config = t->gameObject()->getComponent<ui::UIConfig>()) {
            const int h = config->CanvasHeight;
            if (h > 960) bottomLimite = 892 - static_cast<float>(h - 960);
            break;
        }
    }
    _MapItemDic.clear();
    engine::Transform* tpl = transform().find("NodeTemplate");
    engine::Transform* drag = transform().find("Drag");
    if (!tpl || !drag) return;
    auto battles = config::ProtoManager::Instance().getProto<BattleConfig>();
    for (const PveMissionItem& mission : PveMissionConfigData::Instance().getAllMissionConfig()) {
        if (mission.BattleId.empty() || !battles) continue;
        auto battle = battles->getBattleConfigData(mission.BattleId.back());
        if (!battle) continue;
        engine::GameObject* go = engine::instantiate(*tpl->gameObject(), drag->gameObject());
        go->setName("AreaItem" + std::to_string(mission.Num));
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalPosition(battle->pos);
        auto* item = go->getComponent<PveMapItem>();
        if (!item) {
            engine::destroyNow(go);
            continue;
        }
        item->SetData(mission, battle->battleName);
        // When two missions share a number, the later one takes the key. The earlier node is
        // destroyed, or it would stay on the map where node() can't reach it.
        if (auto old = _MapItemDic.find(mission.Num); old != _MapItemDic.end() && old->second)
            engine::destroyNow(old->second->gameObject());
        _MapItemDic[mission.Num] = engine::Ref<PveMapItem>(item);
        go->setActive(true);
    }
    // The copies were activated one by one, so hiding the template doesn't affect them.
    tpl->gameObject()->setActive(false);
}

// Lights the nodes beyond the reached mission: with 5 missions and a reach of 3, nodes 4 and 5 are
// lit.
void PveMapPage::SetMapItemCover() {
    const auto& data = PvePlayerData::Instance();
    const int32_t reach = data.getRoomId() != 0 ? data.getRoomProgress() : data.getMyRealProgress();
    for (int32_t k = 1; k <= PveMissionConfigData::Instance().getMaxMissionCount(); ++k)
        if (PveMapItem* item = node(k)) item->SetLightStatus(k > reach);
}

void PveMapPage::refreshMap(int32_t index) {
    SetMapItemCover();
    drawLines(index, false);
}

void PveMapPage::UpdateNowMap(int32_t index) {
    SetMapItemCover();
    drawLines(index, true);
}

// index is a zero-based list position and is included: index 2 draws the lines of the first three
// missions, and with animateLast only the third one is animated.
void PveMapPage::drawLines(int32_t index, bool animateLast) {
    const auto& missions = PveMissionConfigData::Instance().getAllMissionConfig();
    for (int32_t i = 0; i <= index && i < static_cast<int32_t>(missions.size()); ++i) {
        PveMapItem* item = node(missions[i].Num);
        const bool animated = animateLast && i == index;
        if (!item || missions[i].BattleId.empty()) {
            // A mission without a node or line still hands the room back.
            if (animated) onNewLineDrawn(missions[i].Num);
            continue;
        }
        ShowEffect(*item, missions[i].BattleId.back(), animated);
    }
    // A wanted line past the last mission draws nothing but still completes.
    if (animateLast && index >= static_cast<int32_t>(missions.size())) onNewLineDrawn(0);
}

void PveMapPage::ShowEffect(PveMapItem& gateItem, int32_t battleId, bool isAni) {
    auto lines = config::ProtoManager::Instance().getProto<BattleBezierConfig>();
    auto record = lines ? lines->getBattleBezier(battleId) : nullptr;
    engine::Transform* dot = transform().find("DotTemplate");
    const int32_t mapId = gateItem.mapId;
    if (!record || !dot) {
        if (isAni) onNewLineDrawn(mapId);
        return;
    }
    // The name is built from the two gates, such as "BigmapLine2To3", so drawing the same stretch
    // again finds the old line and replaces it instead of stacking a second one on top.
    const std::string name = "BigmapLine" + std::to_string(record->fromgate()) + "To" +
                             std::to_string(record->curgate());
    if (engine::Transform* old = transform().find(name)) engine::destroyNow(old->gameObject());
    engine::GameObject* go = engine::GameObject::create(name, gameObject());
    go->transform().setLocalPosition({0, 0, 10});
    auto* line = go->addComponent<BigMapLine>();
    line->dotTemplate = engine::Ref<BigMapLineItem>(dot->gameObject()->getComponent<BigMapLineItem>());
    line->mId = mapId;
    auto v = [](const auto& p) { return engine::Vec3{p.x(), p.y(), p.z()}; };
    line->SetLine(static_cast<float>(record->distance()), 1, v(record->start()),
                  v(record->starthandle()), v(record->endhandle()), v(record->end()));
    // The callback is set before Show starts the line, and it tests its Ref to the page before
    // using it.
    if (isAni) {
        engine::Ref<PveMapPage> self(this);
        line->onLineDrawn = [self](BigMapLine& drawn) {
            if (self) self->onNewLineDrawn(drawn.mId);
        };
    }
    const bool shown = isAni ? line->Show(0.3, 0.25) : line->Show(0);
    if (!shown) {
        // A failed line completes at once, so the hub and the back key never stay locked.
        engine::destroyNow(go);
        if (isAni) onNewLineDrawn(mapId);
    }
}

void PveMapPage::onNewLineDrawn(int32_t) {
    auto& data = PvePlayerData::Instance();
    data.SetFightStatus(E_ROOM_STATUS_NULL);
    if (data.getRoomId() != 0 && ui::PanelManager::Instance().CheckPanelBase(kPveMyTeamPopup)) {
        ui::PanelManager::Instance().PopupVisible(kPveMyTeamPopup, true);
        pve_request::UpdateMyRoomInfoReq(0);
    }
}

// index is a list position, not a mission number. At most one node gets the arrow, and an index
// outside the list clears them all.
void PveMapPage::SetArrow(int32_t index) {
    const auto& missions = PveMissionConfigData::Instance().getAllMissionConfig();
    for (size_t i = 0; i < missions.size(); ++i)
        if (PveMapItem* item = node(missions[i].Num))
            item->SetArrow(static_cast<int32_t>(i) == index);
    UpdateAllMissionStatus();
    MapMove();
}

void PveMapPage::UpdateAllMissionStatus() {
    // With position 2, the first two missions are Pass, the third is Next and the rest are Not.
    // Once the position reaches the list's size, all of them are Pass.
    const int32_t p = position();
    const auto& missions = PveMissionConfigData::Instance().getAllMissionConfig();
    for (size_t i = 0; i < missions.size(); ++i) {
        PveMapItem* item = node(missions[i].Num);
        if (!item) continue;
        const int32_t at = static_cast<int32_t>(i);
        item->SetStatus(at < p ? PveMapItem::Pass : (at == p ? PveMapItem::Next : PveMapItem::Not));
    }
}

void PveMapPage::MapMove() {
    const int32_t count = PveMissionConfigData::Instance().getMaxMissionCount();
    if (count <= 0) return;
    // The position is turned into a mission number by adding one. With 10 missions all passed,
    // position 10 is cut to 9 and node 10 is the target; a negative position picks node 1. If that
    // node is missing, the last number is tried.
    int32_t p = std::min(position(), count - 1);
    PveMapItem* target = node(p < 0 ? 1 : p + 1);
    if (!target) target = node(count);
    engine::Transform* drag = transform().find("Drag");
    if (!target || !drag) return;
    const engine::Vec3 at = drag->localPosition();
    drag->setLocalPosition({at.x, clampedY(*target), 0});
}

// Drag moves opposite to the node's own y to bring it into view: a node at y -1000 asks for 1000
// and is held at a bottomLimite of 892. The inner max keeps the upper bound from falling below
// topLimite, which std::clamp requires.
float PveMapPage::clampedY(const PveMapItem& target) const {
    return std::clamp(-target.transform().localPosition().y, topLimite,
                      std::max(topLimite, bottomLimite));
}

}  // namespace features::campaign
