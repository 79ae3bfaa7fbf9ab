/*
 * Shows the waves of the room's current mission as a row of cards, marks the one just passed and
 * counts down to the next fight. initialize() builds the cards at once and marks them 1.8 s later;
 * the marked card turns grey 1 s after that, at 2.8 s, well inside the 5 s countdown. When the
 * countdown ends, timeFinished() asks for the next fight and closes the popup.
 */
#include "features/campaign/pve_screens.h"

#include "assets/effects/scene_effects.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/widget.h"
#include "script/ftimer.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::campaign {

namespace {
constexpr int32_t kNextCountdownSeconds = 5;
constexpr int kPassEffect = 5000000;

// Starts the 5 s countdown on the label's object, writing the text key with the seconds left.
void startCountdown(engine::GameObject& label, const char* key, std::function<void()> finished) {
    auto* countdown = ui::UILabelCountDown::Set(label, kNextCountdownSeconds);
    auto write = [key](ui::UILabelCountDown& cd) {
        if (auto* l = cd.gameObject()->getComponent<gui::UILabel>())
            l->setText(pveText(key, {core::LanguageUtil::FormatTime(cd.curSecs(), "{ss}")}));
    };
    countdown->onCountDown = write;
    // Written once by hand, since onCountDown was not yet set when Set() ran and the label would
    // keep its old text until the first call.
    write(*countdown);
    // The finish fires once, so each client asks for the next fight at most once.
    auto once = std::make_shared<bool>(false);
    // The flag is shared because std::function copies its target along with itself: each copy must
    // see the same flag.
    countdown->onFinish = [once, finished = std::move(finished)](ui::UILabelCountDown&) {
        if (*once) return;
        *once = true;
        finished();
    };
}
}  // namespace

void PvePassMissionPopup::bindWidgets() {
    itemTemplate = bindObject("Center/WaveTemplate");
    dropRoot = bindObject("Center/Waves");
    cdObject = bindObject("Center/Countdown");
    subPanel = bind<gui::UIPanel>("Center");
    m_title.bind(*gameObject());
}

void PvePassMissionPopup::update() { m_title.step(engine::World::current().time().deltaTime()); }

void PvePassMissionPopup::startAnim(double delay) {
    m_title.MoveTitleGo(0.1);
    m_title.RotateGlow(0.5);
    m_title.fadeIn(subPanel.get(), delay + 0.8, 0.2);
}

void PvePassMissionPopup::initialize(const core::BundlePtr&) {
    campaignServices().playSound("audio/sound/zd_shengli");
    if (cdObject)
        startCountdown(*cdObject, "Pve_Enter_Next_Wave", [this] { timeFinished(); });
    startAnim(1);
    CreateItem();
    // Taken now and captured by value, so a change of the room's progress within the 1.8 s does
    // not move the mark.
    const int32_t passed = PvePlayerData::Instance().getRoomLowerProgress() - 1;
    m_subs += script::FTimer::subscribeTimer(1.8f, [this, passed] { SetItemStatus(passed); }, this);
}

void PvePassMissionPopup::CreateItem() {
    const PveMissionItem* mission =
        PveMissionConfigData::Instance().getMissionItemById(PvePlayerData::Instance().getRoomProgress());
    if (!mission || !itemTemplate || !dropRoot) return;
    for (size_t i = 0; i < mission->npcList.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*itemTemplate, dropRoot.get());
        go->setName("Wave" + std::to_string(i));
        go->transform().setLocalPosition({180.0f * static_cast<float>(i), 0, 0});
        go->setActive(true);
        auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>();
        auto team = npcs ? npcs->getNPCConfigData(mission->npcList[i]) : nullptr;
        // A wave without a config entry still gets its card and its place in itemList, so the
        // index there keeps matching npcList and the mark stays on its wave.
        if (team) {
            if (engine::Transform* name = go->transform().find("Name"))
                if (auto* l = name->gameObject()->getComponent<gui::UILabel>()) l->setText(team->npcName());
            pveNpcHeroCard(go, team->leader, {1, 5, true});
            pveHeroTip(go, team->leader);
        }
        itemList.push_back(engine::Ref<engine::GameObject>(go));
    }
    itemTemplate->setActive(false);
}

// With three cards and t = 1, card 0 loses its colour at once, card 1 plays the effect and turns
// grey after 1 s, and card 2 keeps its colour. With t = -1 every card keeps its colour.
void PvePassMissionPopup::SetItemStatus(int32_t t) {
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i) {
        if (!itemList[i]) continue;
        auto* widget = itemList[i]->getComponent<gui::UIWidget>();
        if (!widget) continue;
        if (i == t) {
            if (auto* effects = assets::EffectManager::Instance())
                effects->ShowSceneEffect(kPassEffect, &itemList[i]->transform());
            m_subs += script::FTimer::subscribeTimer(
                0.7f, [] { campaignServices().playSound("audio/sound/dj_04"); }, this);
            // The timer fires a second later, so it holds Refs and tests them before use instead
            // of keeping the raw widget pointer.
            engine::Ref<gui::UIWidget> w(widget);
            engine::Ref<engine::GameObject> item = itemList[i];
            m_subs += script::FTimer::subscribeTimer(
                1.0f,
                [w, item] {
                    if (w) w->setSaturation(0);
                    if (item) pveCardSaturation(item.get(), 0);
                },
                this);
        } else {
            widget->setSaturation(i < t ? 0 : 1);
            pveCardSaturation(itemList[i].get(), i < t ? 0 : 1);
        }
    }
}

void PvePassMissionPopup::timeFinished() {
    auto& data = PvePlayerData::Instance();
    // The unshifted Real indices are the ones the server gets. PveStartFightReq() drops the call
    // while a replay runs or a start for this room version is pending.
    if (data.getNowRoomStatus() == E_ROOM_STATUS_IN_BATTE)
        data.PveStartFightReq(data.RealUpperBattleIndex, data.RealLowerBattleIndex,
                              data.getMyRoomVersion());
    auto& panels = ui::PanelManager::Instance();
    // The popup may already be gone, since a successful reply closes it too.
    if (panels.CheckPanelBase(kPvePassMissionPopup)) panels.ClosePopup(gameObject());
}

}  // namespace features::campaign
