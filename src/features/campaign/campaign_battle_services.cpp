/*
 * Fills the slots through which the battle introduction, the result screens and the hunt reach the
 * campaign and its neighbours. Installing only stores callbacks; those that read a table look it
 * up when they are called, so a table that becomes available after the install is still found. A
 * missing table or row comes back as an empty optional, an empty string or null, which the caller
 * has to expect. The hunt's line callbacks use the campaign's line table and line components.
 */
#include "features/campaign/campaign_battle_services.h"

#include "features/campaign/battle_config.h"
#include "config/db_configs.pb.h"
#include "features/campaign/battle_bezier_config.h"
#include "features/campaign/big_map_line.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/challenges/hunt_services.h"
#include "features/heroes/hero_card_tables.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/activities/active_battle_request.h"
#include "features/battle/battle_intro.h"
#include "features/battle/result_screens.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/buzhen_view.h"
#include "features/guide/story_manager.h"

namespace features::campaign {

namespace {

std::optional<battle::IntroBattleRow> introRow(int32_t battleId) {
    auto table = config::ProtoManager::Instance().getProto<BattleConfig>();
    auto record = table ? table->getBattleConfigData(battleId) : nullptr;
    // An empty optional tells the caller that the battle is unknown, as distinct from a known
    // battle whose fields are blank.
    if (!record) return std::nullopt;
    battle::IntroBattleRow row;
    row.battleName = record->battleName;
    row.talk = record->talk;
    row.imageResId = record->imageResId;
    row.imageOffset = record->imageOffset;
    row.npcHeroIds = record->npcHeroIds;
    row.backGround = record->backGround;
    // Only the type and id of a drop are handed on, in table order.
    for (const DropData& drop : record->drops) row.drops.emplace_back(drop.dropType, drop.dropId);
    return row;
}

// The won battle's story trigger: `then` runs once, after the story when one starts, else at
// once (the story manager runs it in either case).
void storyPassBattle(int32_t battleId, std::function<void()> then) {
    guide::StoryTrigger trigger;
    trigger.triggerType = guide::eStoryTrigger::PASS_BATTLE;
    trigger.triggerValue = battleId;
    // The continuation travels inside the trigger and is left to the story manager; calling it
    // here as well would make the result screen go on twice.
    trigger.callBack = std::move(then);
    guide::StoryManager::Instance().TryToTrigger(std::move(trigger));
}

// The result screens name their guide triggers; the guide numbers them. Each goes out at once
// as the local message GUIDE_TRIGGER with the number under "trigger", as every other screen
// sends its triggers.
void sendResultTrigger(const std::string& name, const core::BundlePtr& data) {
    // Names are matched exactly, case included, so a key must stay spelled just as the result
    // screens send it. The map is built on the first call and reused.
    static const std::map<std::string, int, std::less<>> kTriggers = {
        {"COMPLETE_BATTLE", 2},
        {"JEWEL_ENABLE", 35},
        {"EQUIP_ENABLE", 36},
        {"XINGWU_ENABLE", 37},
        {"equip_evolution_avaliable", 40},
        {"hero_soul_drop", 46},
    };
    auto it = kTriggers.find(name);
    if (it == kTriggers.end()) {
        engine::Log::warning("guide trigger '" + name + "' is not known; nothing is sent");
        return;
    }
    // A bundle given by the caller is extended rather than replaced, so its other values go out
    // with the message and the caller's own bundle gains "trigger". For example, "JEWEL_ENABLE"
    // without data sends a new bundle that holds only trigger 35.
    core::BundlePtr bundle = data ? data : core::Bundle::create();
    bundle->setValue("trigger", it->second);
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, bundle);
}

}  // namespace

void installCampaignBattleServices() {
    battle::introServices().battleRow = introRow;
    battle::introServices().makeFormationView = [](engine::GameObject& parent) {
        // A view that could not be built is skipped, and the introduction goes on without the
        // formation picture.
        if (BuZhenView* view = BuZhenView::create(&parent)) view->setCurrentHeroByTeamPos(0);
    };
    battle::ResultServices& results = battle::resultServices();
    results.storyPassBattle = storyPassBattle;
    results.sendTrigger = sendResultTrigger;
    results.activeEnterBattle = [](int32_t battleId) {
        activities::active_request::ActiveEnterBattle(battleId);
    };
    // The hunt's nodes and gate popup read the battle table through this.
    challenges::huntServices().battleRecord =
        [](int32_t battleId) -> std::optional<challenges::HuntBattleRecord> {
        auto battles = config::ProtoManager::Instance().getProto<BattleConfig>();
        auto battle = battles ? battles->getBattleConfigData(battleId) : nullptr;
        if (!battle) return std::nullopt;
        challenges::HuntBattleRecord record;
        record.battleName = battle->battleName;
        record.pos = battle->pos;
        record.bossId = battle->BossId;
        record.gateBg = battle->gateBg;
        record.imageOffset = battle->imageOffset;
        record.talk = battle->talk;
        // The stage image is filled only when the picture table knows the row's image id;
        // otherwise the field keeps its default and the record is still returned.
        if (const auto picture = heroes::herotables::picture(battle->imageResId))
            record.stageImage = picture->battleImage;
        return record;
    };
    // The hunt's lines come from the same map-line table as the chapter map's, by gate id.
    challenges::huntServices().lineName = [](int32_t gateId) -> std::string {
        auto lines = config::ProtoManager::Instance().getProto<BattleBezierConfig>();
        auto record = lines ? lines->getBattleBezier(gateId) : nullptr;
        if (!record) return {};
        // A row leading from gate 3 to gate 4 gives "BigmapLine3To4". The drawLine callback gives
        // its object a name built in the same way, so a change of the format has to be made in
        // both places.
        return "BigmapLine" + std::to_string(record->fromgate()) + "To" + std::to_string(record->curgate());
    };
    challenges::huntServices().drawLine =
        [](engine::GameObject& map, engine::GameObject& dotTemplate, int32_t gateId, bool animated,
           std::function<void()> drawn) -> engine::GameObject* {
        auto lines = config::ProtoManager::Instance().getProto<BattleBezierConfig>();
        auto record = lines ? lines->getBattleBezier(gateId) : nullptr;
        if (!record) return nullptr;
        // The hunt's dot is a plain sprite (its page cannot name the line's parts): it gets
        // the line item here, turned along the line.
        auto* dots = dotTemplate.getComponent<BigMapLineItem>();
        // The template itself is changed, so the component is added once and later lines find it.
        // A template that brings its own line item keeps its own `direction` setting.
        if (!dots) {
            dots = dotTemplate.addComponent<BigMapLineItem>();
            dots->direction = true;
        }
        const std::string name =
            "BigmapLine" + std::to_string(record->fromgate()) + "To" + std::to_string(record->curgate());
        engine::GameObject* go = engine::GameObject::create(name, &map);
        go->transform().setLocalPosition({0, 0, 10});
        auto* line = go->addComponent<BigMapLine>();
        line->dotTemplate = engine::Ref<BigMapLineItem>(dots);
        line->mId = gateId;
        auto v = [](const auto& p) { return engine::Vec3{p.x(), p.y(), p.z()}; };
        line->SetLine(static_cast<float>(record->distance()), 1, v(record->start()), v(record->starthandle()),
                      v(record->endhandle()), v(record->end()));
        // Set before Show, so that a line finishing within that call would still report. `drawn`
        // is used only for an animated line; for a still one it is dropped uncalled, and the
        // caller must go on by itself.
        if (animated && drawn)
            line->onLineDrawn = [drawn = std::move(drawn)](BigMapLine&) { drawn(); };
        // On failure the half-made object is destroyed at once, so the caller gets either a shown
        // line under `map` or null, with nothing to clean up.
        if (!(animated ? line->Show(0.3, 0.25) : line->Show(0))) {
            engine::destroyNow(go);
            return nullptr;
        }
        return go;
    };
}

}  // namespace features::campaign
