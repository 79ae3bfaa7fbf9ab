/*
 * A tap runs from the card's collider through tapCard to releaseCardSkill, while the automatic
 * release walks the cards and calls the same function with autoRelease set. The tap rules sit only
 * on the manual path, so they don't hold back a system release. BattleView carries the state both
 * paths depend on: the auto switch, the first-battle queue, the permission to release and the
 * report provider that is told about each release.
 */
#include "features/battle/fcontrol.h"

#include <algorithm>

#include "features/battle/battle_cards.h"
#include "features/battle/battle_root.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace features::battle {

void FControl::awake() {
    // A collider already on the object is reused, so awake does not add a second one.
    engine::BoxCollider* box = gameObject()->getComponent<engine::BoxCollider>();
    if (!box) box = gameObject()->addComponent<engine::BoxCollider>();
    box->setSize(engine::Vec3(2.5f, 3.5f, 0.1f));
}

void FControl::onClick() {
    if (BattleCardBase* card = gameObject()->getComponent<BattleCardBase>()) tapCard(card->index);
}

void FControl::ReleaseSkill(bool autoRelease) {
    if (BattleCardBase* card = gameObject()->getComponent<BattleCardBase>()) {
        releaseCardSkill(card->index, autoRelease);
    }
}

void tapCard(int32_t heroIndex) {
    BattleView& view = BattleView::Instance();
    // The guide message goes out before the card is looked up, so even a tap that is refused
    // further down sends it.
    if (view.hooks.guideRunning()) {
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_COMPLETE_FANGJINENG);
    }
    BattleCardPtr card = FCardTable::getCardHeroByIndex(heroIndex);
    if (!card || card->isEnemy()) return;
    FightData& data = FightData::Instance();
    if (data.fightType == FightData::FirstBattle && data.decId == BattleView::specialDecid) {
        // Taps in this battle are refused until loop reaches 2, which includes the cleared value
        // of -1.
        if (data.loop < 2) return;
        auto& queue = view.firstBattleSkillQuene;
        if (!queue.empty()) {
            // While one enemy has its morale ready, a tap in the scripted order is held back and
            // the queue stays as it is.
            for (const auto& enemy : FCardTable::getEnemyCards()) {
                if (enemy->isMoralReady()) return;
            }
            // Entries whose card is missing or dead are dropped so they can't block the order.
            // With a queue of 2, 5 and the card at 2 dead, 5 becomes the front and only a tap on
            // the card at 5 passes.
            while (!queue.empty()) {
                BattleCardPtr head = FCardTable::getSelfCardByPoint(queue.front());
                if (head && !head->isDeath) break;
                queue.erase(queue.begin());
            }
            if (!queue.empty()) {
                if (card->square_point != queue.front()) return;
                queue.erase(queue.begin());
            }
        }
    }
    if (data.isBattleReplay || view.autoFight || data.fightType == FightData::Arena ||
        data.fightType == FightData::Plunder) {
        return;
    }
    releaseCardSkill(heroIndex, false);
}

bool releaseCardSkill(int32_t heroIndex, bool autoRelease) {
    BattleView& view = BattleView::Instance();
    BattleCardPtr card = FCardTable::getCardHeroByIndex(heroIndex);
    if (!card) return false;
    if (card->isSelf() && card->square_hero_type == ::battle::pb::SQUARE_HERO_ADVISER &&
        autoRelease) {
        return false;
    }
    // Morale equal to the maximum is enough: with moral_max 100, 99 is refused and 100 passes.
    // isMoralPlaying stops a second release while the first is still marked.
    if (card->morale() < card->moral_max || card->isMoralPlaying || !view.canIntegrateMoral) {
        return false;
    }
    card->isMoralPlaying = true;
    if (card->model) {
        card->model->playMoralEffect();
        card->model->setMoralValue(static_cast<float>(card->morale()), 0.3f);
        card->model->IsMoralFull(false);
    }
    view.hooks.playSound("audio/sound/kp_xuli");
    if (view.reportProvider) {
        view.reportProvider->pushHeroForSkill(card->hero_square, card->hero_index, autoRelease);
    }
    // This may run a parked playback step at once, so it comes after the mark is set and the
    // provider has been told.
    if (card->isSelf()) FBattleControl::ReleaseSuperSkill();
    return true;
}

void ReleaseSuperSkill(bool onlySelf) {
    if (Battle3DRoot::IsFightEnd()) return;
    BattleView& view = BattleView::Instance();
    std::vector<BattleCardPtr> cards = FCardTable::getAllCardHeros();
    // The order here is the order in which heroes reach the provider. The stable sort keeps cards
    // with equal square points in table order.
    std::stable_sort(cards.begin(), cards.end(), [](const BattleCardPtr& a, const BattleCardPtr& b) {
        return a->square_point < b->square_point;
    });
    for (const auto& card : cards) {
        if (!card->model || !card->isMoralReady()) continue;
        const bool own = card->isSelf();
        // Own cards need the auto switch in both modes. With onlySelf false, enemy cards are
        // released whatever the switch says.
        if (onlySelf) {
            if (own && view.autoFight) releaseCardSkill(card->hero_index, true);
        } else if (!own || view.autoFight) {
            releaseCardSkill(card->hero_index, true);
        }
    }
}

void FPlot::play(const std::function<void()>& complete) {
    engine::Log::info(">>>playPlot");
    if (complete) complete();
}

}  // namespace features::battle
