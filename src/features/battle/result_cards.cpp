/*
 * Builds the hero row and the drop cards of the battle result screens. heroRowInput gathers the
 * player's team, unlock and experience data behind callbacks, and placeHeroRow turns a finished
 * plan into clones of a template, each driven by a BattleWinHeroItem. That item shows a hero or a
 * lock group and, after a delay, runs its experience bar frame by frame in update. The bar's state
 * is shared, so the start fill must be set before the scroll begins. BattleWinDropItem fills one
 * reward card with its amount.
 */
#include "features/battle/result_cards.h"
#include "protocol/module_hero.pb.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/result_screens.h"
#include "features/heroes/hero_card.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/widgets/card_creater.h"

namespace features::battle {

namespace result {

// An empty key gives an empty text without a lookup.
std::string text(std::string_view key, std::vector<std::string> args) {
    if (key.empty()) return {};
    return args.empty() ? core::LanguageUtil::Get(key) : core::LanguageUtil::Get(key, args);
}

void playSound(const std::string& path) {
    if (resultServices().playSound) resultServices().playSound(path);
}

void sendTriggers(std::initializer_list<const char*> triggers) {
    if (!resultServices().sendTrigger) return;
    for (const char* trigger : triggers) {
        // The try block sits inside the loop, so a trigger that throws is logged and the ones
        // after it are still sent.
        try {
            resultServices().sendTrigger(trigger, nullptr);
        } catch (const std::exception& e) {
            // A failing guide must not keep the result screen from closing.
            engine::Log::error(std::string("result screen: guide trigger ") + trigger +
                               " failed: " + e.what());
        }
    }
}

// The callbacks keep a reference to the player and a plain pointer to the team, so use the result
// only while that team object exists.
HeroRowInput heroRowInput() {
    HeroRowInput in;
    app::PlayerData& player = app::PlayerData::Instance();
    const app::hero_data::HeroTeam* team = player.heroTeam.get();
    in.teamSize = team ? team->GetHeroCount() : 0;
    // Goes from the team index to a pack position and from there to the hero's data. No team or no
    // hero at that position gives nullopt.
    in.heroAt = [&player, team](int32_t index) -> std::optional<int32_t> {
        if (!team) return std::nullopt;
        const int pos = team->getHeroPosAtTeamIndex(index);
        const module_hero::PBHero* hero = player.getHeroPkgInfoAt(pos);
        if (!hero) return std::nullopt;
        // The main heroine (pack position 1) shows her face.
        if (pos == 1) return app::PlayerData::getFaceId(hero->base_info().hero_id(), player.cur_face_id, true);
        return hero->base_info().hero_id();
    };
    in.isOwnHeroine = [team](int32_t index) {
        return team && team->getHeroPosAtTeamIndex(index) == 1;
    };
    in.unlockArmCount = player.UnlockArmCount();
    in.playerLevel = player.level;
    // Without the config, showLevel keeps its default.
    if (auto unlock = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>())
        in.showLevel = unlock->GetModuleUnlockLevel("Battle_Win_Army_Unlock_Show_Level");
    in.unlockLevelByPos = [&player](int32_t index) { return player.UnlockLevelByPos(index); };
    // The role flag picks between two experience columns of the same level row; a missing table or
    // row gives nullopt instead of 0.
    in.base = [](int32_t level, bool role) -> std::optional<int64_t> {
        auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroExpConfig>();
        if (!table) return std::nullopt;
        auto row = table->getExpConfigData(level);
        if (!row) return std::nullopt;
        return role ? row->roleExp : row->exp;
    };
    return in;
}

std::vector<BattleWinHeroItem*> placeHeroRow(engine::GameObject* root,
                                             const std::vector<HeroCardPlan>& plan,
                                             int64_t firstGain, int64_t otherGain,
                                             std::function<void(BattleWinHeroItem&)> onClick) {
    std::vector<BattleWinHeroItem*> cards;
    if (!root) return cards;
    engine::Transform* tpl = root->transform().find("HeroTpl");
    if (!tpl) {
        engine::Log::warning("result screen: no hero card template; the team row stays empty");
        return cards;
    }
    for (const HeroCardPlan& p : plan) {
        // Clones go under the same root as the template and take its y and z; only x comes from
        // the plan.
        engine::GameObject* go = engine::instantiate(*tpl->gameObject(), root);
        go->setName("Hero" + std::to_string(p.teamIndex));
        go->setActive(true);
        engine::Vec3 pos = tpl->localPosition();
        pos.x = p.x;
        go->transform().setLocalPosition(pos);
        auto* item = go->getComponent<BattleWinHeroItem>();
        if (!item) item = go->addComponent<BattleWinHeroItem>();
        // The fashion goes only to the player's own heroine; other cards get 0, which leaves their
        // look alone.
        item->setHeroId(p.heroId, p.ownHeroine ? app::PlayerData::Instance().fashionId : 0);
        // A negative id stands for a locked place, which gets an unlock level but no level, gain
        // or bar.
        if (p.heroId < 0) {
            item->setUnlockLevel(p.unlockLevel);
        } else {
            item->setLevel(p.level);
            item->setExpAdd(p.firstPlaced ? firstGain : otherGain);
            if (p.bar) {
                // The start fill has to be set first, because scrollExpBar takes the fill shown at
                // that moment as its starting point.
                item->setExpBar(p.bar->startVal, p.bar->startTotal);
                item->scrollExpBar(p.bar->endVal, p.bar->endTotal, p.bar->wraps, 1.45);
            }
        }
        item->onHeroClick = onClick;
        cards.push_back(item);
    }
    return cards;
}

}  // namespace result

using result::text;

// ---- BattleWinHeroItem ----

engine::GameObject* BattleWinHeroItem::child(const char* path) const {
    engine::Transform* t = gameObject()->transform().find(path);
    return t ? t->gameObject() : nullptr;
}

void BattleWinHeroItem::start() {
    // onHeroClick is read at the time of the click, so it may be assigned after the component was
    // added, as placeHeroRow does.
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [this](engine::GameObject&) {
            if (onHeroClick) onHeroClick(*this);
        },
        this);
}

void BattleWinHeroItem::setHeroId(int32_t id, int32_t fashionId) {
    m_heroId = id;
    // The card is rebuilt only for a different positive id. A locked id just hides the card, and
    // returning to the same hero shows it again.
    if (id > 0 && m_cardFor != id) {
        if (mCard) engine::destroyNow(mCard->gameObject());
        m_cardFor = id;
        mCard = ui::CardCreater::CreateHeroCard(id, false);
        // The player's own heroine wears her fashion.
        if (auto* hero = dynamic_cast<features::heroes::HeroCard*>(mCard); hero && fashionId > 0)
            hero->setHeroCard(id, id, fashionId);
        if (mCard) {
            mCard->gameObject()->setParent(gameObject(), false);
            mCard->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            mCard->gameObject()->transform().setLocalScale(engine::Vec3::one());
        }
    }
    if (mCard) mCard->gameObject()->setActive(id > 0);
    const char* groups[] = {"Normal", "Lock1", "Lock2", "Lock3"};
    // A positive id shows Normal, and -1, -2 and -3 show Lock1, Lock2 and Lock3. Below -3 the
    // result is -1, which matches no group, so all four are hidden.
    const int shown = id > 0 ? 0 : (id >= -3 ? -id : -1);
    for (int i = 0; i < 4; ++i) {
        if (engine::GameObject* go = child(groups[i])) go->setActive(i == shown);
    }
}

// The label sits in the Lock3 group, so the text is visible only for id -3. A missing child or
// label is skipped.
void BattleWinHeroItem::setUnlockLevel(int32_t level) {
    if (engine::GameObject* go = child("Lock3/UnlockLevel"))
        if (auto* l = go->getComponent<gui::UILabel>())
            l->setText(text("BattleResult_HeroUnlockLevel", {std::to_string(level)}));
}

void BattleWinHeroItem::setExpAdd(int64_t amount) {
    if (engine::GameObject* go = child("Normal/AddExp"))
        if (auto* l = go->getComponent<gui::UILabel>())
            l->setText(text("BattleResult_ExpAdd", {std::to_string(amount)}));
}

void BattleWinHeroItem::setLevel(int32_t level) {
    if (engine::GameObject* go = child("Normal/Level"))
        if (auto* l = go->getComponent<gui::UILabel>()) l->setText(std::to_string(level));
}

void BattleWinHeroItem::setLevelUp(bool up) {
    // Only true latches; a call with false before that hides the tag and leaves it free to appear
    // later.
    if (m_levelUp) return;  // once shown the tag stays
    m_levelUp = up;
    if (engine::GameObject* go = child("Normal/LevelUp")) go->setActive(up);
}

// 30 of 120 gives a fill of 0.25 and a width of 25. A total of 0 or less counts as full, and the
// width stays at least 1 even for an empty bar.
void BattleWinHeroItem::setExpBar(float val, float total) {
    m_fill = total > 0 ? std::clamp(val / total, 0.0f, 1.0f) : 1.0f;
    if (engine::GameObject* go = child("Normal/ExpBar"))
        if (auto* s = go->getComponent<gui::UISprite>())
            s->setWidth(std::max(1, static_cast<int>(std::lround(100 * m_fill))));
}

// Only records the run; update does the drawing. circles is the number of times the bar fills up
// and starts over, with negative counts taken as 0, and delay is the wait in seconds before it
// moves.
void BattleWinHeroItem::scrollExpBar(float val, float total, int32_t circles, double delay) {
    m_from = m_fill;
    m_to = total > 0 ? std::clamp(val / total, 0.0f, 1.0f) : 1.0f;
    m_wraps = std::max(0, circles);
    m_wrapsDone = 0;
    m_wait = delay;
    m_elapsed = 0;
    m_scrolling = true;
}

// Jumps to the end by setting the elapsed time to the full duration and running one update, so the
// level-up tag and the final fill come out as after a full run. Without a running scroll it does
// nothing.
void BattleWinHeroItem::finishScroll() {
    if (!m_scrolling) return;
    m_elapsed = m_wait + 2.0;
    update();
}

void BattleWinHeroItem::update() {
    if (!m_scrolling) return;
    // Time stops being added once the run is over, so the update made by finishScroll doesn't need
    // the clock.
    if (gameObject() && m_elapsed < m_wait + 2.0) m_elapsed += engine::World::current().time().deltaTime();

    const double t = std::clamp((m_elapsed - m_wait) / 2.0, 0.0, 1.0);
    if (m_elapsed < m_wait) return;
    // Progress in bar lengths from the start fill: the wraps, then the final fraction.
    const double span = m_wraps + m_to - m_from;
    const double at = m_from + span * t;
    // Capped by the planned wraps: a bar that ends exactly full reaches a whole number without
    // starting over, and must not count as a level-up.
    const int32_t wraps = std::min(m_wraps, static_cast<int32_t>(std::floor(at)));
    // Catches up on every wrap passed since the last frame, as one long frame can cross several.
    while (m_wrapsDone < wraps) {
        ++m_wrapsDone;
        setLevelUp(true);
    }
    // The last frame uses the target itself, since a full bar would have a fraction of 0 and be
    // drawn empty.
    const double frac = t >= 1.0 ? m_to : at - std::floor(at);
    setExpBar(static_cast<float>(frac), 1.0f);
    if (t >= 1.0) m_scrolling = false;
}

// ---- BattleWinDropItem ----

void BattleWinDropItem::SetPropsInfo(const module_props::PBPropsInfo& props, float cardScale) {
    m_props = props;
    // A type of -1 marks a hero, whose card is made from the props id alone; other types also need
    // the info id and the type.
    if (props.props_type() == -1) {
        mCard = ui::CardCreater::CreateHeroCard(props.props_id(), true);
    } else {
        mCard = ui::CardCreater::CreateCard(props.props_id(), props.props_info_id(),
                                            props.props_type());
    }
    if (mCard) {
        mCard->gameObject()->setParent(gameObject(), false);
        mCard->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
        mCard->gameObject()->transform().setLocalScale({cardScale, cardScale, cardScale});
    }
    // The amount is written even when no card could be made. A count below 1 clears the label, so
    // no text from the template remains.
    if (engine::Transform* t = gameObject()->transform().find("Amount")) {
        if (auto* l = t->gameObject()->getComponent<gui::UILabel>())
            l->setText(props.props_num() >= 1
                           ? text("Common_Multiply", {std::to_string(props.props_num())})
                           : std::string());
    }
}

}  // namespace features::battle
