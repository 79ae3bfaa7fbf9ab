/*
 * Plays back a fight report one section at a time on the battle cards. For each section playNext
 * resets the per-section state, playPreSkill shows the results that come before the attack, and
 * playSkill picks the scripts that launch starts on the attacker and on one bullet per target.
 * Those scripts call back into the tween through the names bound in registerFunctions, which is
 * how hits, damage, cures and deaths appear in time with the animation. mPlayerCount counts the
 * running scripts, and when it drops to zero playComplete uses tweenComplete to start the next
 * section. Several paths can reach the same result, so m_sectionDone, mISPlayedStatus and
 * m_deathsPlayed keep it from being shown twice.
 */
#include "features/battle/ftween.h"

#include "features/battle/battle_drop_effects.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "assets/effects/scene_effects.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_deaths.h"
#include "features/battle/battle_root.h"
#include "features/battle/fight_data.h"
#include "config/db_configs.pb.h"
#include "core/time_scale_manager.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/action_player.h"
#include "script/ftimer.h"

namespace features::battle {

using engine::GameObject;
using engine::Log;
using engine::Vec3;
using script::ActionPlayer;

namespace {

// Fallback ids for playSkill: the first replaces a skill missing from the tables, the other three
// replace an action script that comes back empty.
constexpr int32_t kDefaultSkill = 10000;
constexpr int32_t kDefaultAttack = 1000001;
constexpr int32_t kDefaultBullet = 1000002;
constexpr int32_t kDefaultHit = 1000003;

// A script argument without the blanks around it.
std::string_view argument(const std::string& text) {
    // The view points into the caller's string, so it must not outlive that string.
    std::string_view view = text;
    // The cast matters because isspace has undefined behaviour for a negative char, which bytes
    // above 127 can be.
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
        view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
        view.remove_suffix(1);
    return view;
}

// Script arguments may be written as fractions ("50.0"); the integer is the number truncated.
int32_t toInt(const std::string& text, int32_t fallback = 0) {
    // "50.0" and " +50 " both give 50. Text that does not parse gives the fallback, which callers
    // choose to fit their case: 100 in timeScaleTo, -1 in cameraAction.
    const std::optional<double> value =
        engine::parseDecimal<double>(argument(text), engine::PlusSign::Accepted);
    return value ? ::battle::doubleToInt32(*value) : fallback;
}

// Text that does not parse counts as 0.
float toFloat(const std::string& text) {
    return engine::parseDecimal<float>(argument(text), engine::PlusSign::Accepted).value_or(0);
}

// A card without a model yields the origin, so callers need no check of their own.
Vec3 canvasPos(const BattleCard& card) {
    return card.model ? card.model->position() : Vec3(0, 0, 0);
}

// Base speed that timeScaleTo multiplies; 1.0 stands in when there is no manager.
double speed() {
    core::TimeScaleManager* scale = core::TimeScaleManager::Instance();
    return scale ? scale->fightSpeed : 1.0;
}

}  // namespace

// A missing list is logged but still gives a usable tween: playNext treats it like a finished
// list, so the callback passed to play still runs.
std::shared_ptr<FTween> FTween::create(std::optional<std::vector<::battle::FSection>> sections) {
    if (!sections) Log::error("sections is null !!!");
    std::shared_ptr<FTween> tween(new FTween());
    tween->m_list = std::move(sections);
    return tween;
}

bool FTween::IsFightEnd() {
    return Battle3DRoot::IsFightEnd();
}

// Registers the tween with the view until playNext reaches the end of the list. shared_from_this
// needs a shared_ptr owner, which create provides.
void FTween::play(FCallBack callback) {
    BattleView::Instance().tweens.insert(shared_from_this());
    callBack = std::move(callback);
    // Starting from index 0 lets the same tween be played again from its first section.
    m_next = 0;
    playNext();
}

// Like play, but the callback waits for a further delay after the last section and is dropped if
// the fight has ended by then.
void FTween::playRecovey(FCallBack callback, float delay) {
    std::weak_ptr<FTween> weak = weak_from_this();
    play([callback = std::move(callback), delay] {
        script::FTimer::addTimer(delay, [callback] {
            if (!IsFightEnd() && callback) callback();
        });
    });
}

void FTween::playNext() {
    // After the end of the fight the chain stops here: no further section starts and callBack is
    // not called.
    if (IsFightEnd()) return;
    // Must be cleared before playPreSkill, because a pre cure already reaches playSelfStatus.
    mISPlayedStatus = false;
    if (!m_list || m_next >= m_list->size()) {
        // Holds the tween alive to the end of this branch, since the set may be holding the last
        // other reference.
        auto self = shared_from_this();
        BattleView::Instance().tweens.erase(self);
        tweenComplete = nullptr;
        if (callBack) {
            // Moved to a local first, so that the callback may call play on this tween again and
            // store a new callBack without replacing the function that is running.
            FCallBack done = std::move(callBack);
            done();
        }
        return;
    }
    // The index moves on before anything plays, so whichever path ends this section, the next call
    // takes the following one.
    section = (*m_list)[m_next++];
    std::weak_ptr<FTween> weak = weak_from_this();
    // The function is stored in the tween itself; a strong pointer here would form a cycle and the
    // tween would never be freed.
    tweenComplete = [weak] {
        if (auto self = weak.lock()) self->playNext();
    };
    // These resets come before playPreSkill because a section without an attacker completes inside
    // that call, and playComplete would return at once on a stale m_sectionDone.
    m_sectionDone = false;
    mPlayerCount = 0;
    m_deathsPlayed.clear();
    BattleView::Instance().hooks.updateLoopData(section.loop);
    playPreSkill();
}

// Shows the results that precede the attack, then either schedules playSkill or, without an
// attacker, finishes the section directly.
void FTween::playPreSkill() {
    for (const auto& card : FCardTable::getAllCardHeros()) {
        if (card->square_hero_type == ::battle::pb::SQUARE_HERO_ADVISER && card->model) {
            integrateMoralOf(*card, true);
        }
    }
    // Deaths of the pre list are both marked and played now, ahead of the skill.
    for (const ::battle::FDeath& death : section.preDeathes()) {
        if (auto card = FCardTable::getCardHeroByIndex(death.hero_index)) card->isDeath = true;
        playDeath(death.hero_index, true);
    }
    // Ordinary deaths are only marked here; their animation waits until damage reaches the card
    // through playDeath. Until then isDeath is already true for a card that still stands on the
    // field.
    for (const ::battle::FDeath& death : section.deathes()) {
        if (auto card = FCardTable::getCardHeroByIndex(death.hero_index)) card->isDeath = true;
    }
    for (const ::battle::FMoral& moral : section.preMorals()) {
        if (auto card = FCardTable::getCardHeroByIndex(moral.hero_index); card && card->model)
            integrateMoralOf(*card, true);
    }
    // playCure ends in playSelfStatus, so one pre cure on a card with a model is enough to show
    // the section's own results at this point.
    for (const ::battle::FCure& cure : section.preCures()) {
        if (auto card = FCardTable::getCardHeroByIndex(cure.hero_index()); card && card->model)
            playCure(*card->model->gameObject(), true);
    }
    // The pre flag selects the damage record and holds back playSelfStatus, but playDamage still
    // looks in the ordinary death list, so a fighter listed there dies here, before the attack.
    for (const ::battle::FDamage& damage : section.preDamages()) {
        if (auto card = FCardTable::getCardHeroByIndex(damage.hero_index()); card && card->model)
            playDamage(*card->model->gameObject(), true);
    }
    updateBuffs(section.preBuffs);
    updateBuffs(section.preXinjiBuff);
    updateBuffs(section.preShowIds);

    // Attacker indexes start at 1; zero or less means the section has no attacker.
    if (section.attacker >= 1) {
        // The timer holds a strong pointer, so the tween lives at least until the skill starts.
        // Pre deaths get a delay of 1 to be seen first; otherwise the delay is 0.
        auto self = shared_from_this();
        script::FTimer::addTimer(section.preDeathes().empty() ? 0.0f : 1.0f, [self] {
            if (!IsFightEnd()) self->playSkill();
        });
        return;
    }
    // Without an attacker every fighter of the section is "not a target": the section's own
    // results show its anger, cures, damage and buffs, once (a pre cure may have shown them).
    for (const ::battle::FDeath& death : section.deathes()) playDeath(death.hero_index, false);
    playSelfStatus();
    playComplete();
}

// Turns the section's skill into attack, bullet and hit scripts, with a fallback at each lookup,
// and passes them to launch.
void FTween::playSkill() {
    BattleView& view = BattleView::Instance();
    // Completing the section here keeps the later ones playing when the attacker's card cannot be
    // found.
    BattleCardPtr attacker = FCardTable::getCardHeroByIndex(section.attacker);
    if (!attacker) {
        Log::error("attacker is null");
        playComplete();
        return;
    }
    if (section.getLianjiByHeroIndex(section.attacker) && Battle3DRoot::Instance())
        view.hooks.playFightUIEffect(NumberStyle::Lianji, {}, canvasPos(*attacker));
    if (section.getFanjiByHeroIndex(section.attacker) && Battle3DRoot::Instance())
        view.hooks.playFightUIEffect(NumberStyle::Fanji, {}, canvasPos(*attacker));
    auto skill = view.tables.getSkill(section.skillId);
    if (!skill) {
        Log::error("@CeHua----SkillId" + std::to_string(section.skillId) + "(" +
                   std::to_string(section.skillId) +
                   ") can not find, please check skillConfig!!!");
        // This lookup can fail too. The three scripts then stay empty, launch starts no player,
        // and it completes the section itself.
        skill = view.tables.getSkill(kDefaultSkill);
    }
    std::string attack, bullet, hit;
    if (skill) {
        attack = view.tables.getActionScript(skill->cardaction());
        if (attack.empty()) {
            Log::error("please check actionconfig, config id : " +
                       std::to_string(skill->cardaction()));
            attack = view.tables.getActionScript(kDefaultAttack);
        }
        // An action id of -1 means the skill has no bullet, so the string stays empty and launch
        // creates none. An id whose script is empty is a different case and gets the default
        // script.
        if (skill->bulletaction() != -1) {
            bullet = view.tables.getActionScript(skill->bulletaction());
            if (bullet.empty()) {
                Log::error("please check actionconfig, config id : " +
                           std::to_string(skill->bulletaction()));
                bullet = view.tables.getActionScript(kDefaultBullet);
            }
        }
        // Same rule as for the bullet; an empty hit script makes playAttack return without doing
        // anything.
        if (skill->attackedaction() != -1) {
            hit = view.tables.getActionScript(skill->attackedaction());
            if (hit.empty()) {
                Log::error("please check actionconfig, config id : " +
                           std::to_string(skill->attackedaction()));
                hit = view.tables.getActionScript(kDefaultHit);
            }
        }
    }
    // Comes after the normal lookup so that it overrides whatever hit script was found, the
    // default included.
    if (FightData::Instance().decId == 103 && section.skillId == 10900) {
        hit = view.tables.getActionScript(110);
    }
    // The effects of the scripts are made by the effect manager when they play; their
    // templates need no separate load here.
    launch(attack, bullet, hit);
}

// Prepares the data that the scripts work on, creates the bullets, and starts the attack script
// last, once the attacker's own target data is set.
void FTween::launch(const std::string& attack, const std::string& bullet,
                    const std::string& hit) {
    m_targets = section.gethiters();
    BattleCardPtr attacker = FCardTable::getCardHeroByIndex(section.attacker);
    if (m_targets.empty()) {
        auto skill = BattleView::Instance().tables.getSkill(section.skillId);
        Log::warning("can't find any hiter object!!! >> Section skill = " +
                     std::to_string(section.skillId) + "," + (skill ? skill->skillname() : ""));
        playComplete();
        return;
    }
    // The attacker was checked for null by playSkill, so only its model is tested here.
    if (!attacker->model) {
        playComplete();
        return;
    }
    BattleCardBase& attackerModel = *attacker->model;
    auto buffer = std::make_shared<BufferData>();
    buffer->card = engine::Ref<BattleCardBase>(&attackerModel);
    const Vec3 a = attackerModel.position();
    // Script variables common to the whole attack. "up" gives the side: 1 for a positive
    // hero_square, -1 otherwise.
    variables = {{"x0", a.x}, {"y0", a.y}, {"z0", a.z},
                 {"up", attacker->hero_square > 0 ? 1.0f : -1.0f}};
    // First usable target other than the attacker; it becomes the one the attacker's own script
    // acts on.
    std::shared_ptr<TargetData> chosen;
    for (int32_t index : m_targets) {
        BattleCardPtr target = FCardTable::getCardHeroByIndex(index);
        if (!target || !target->model) continue;
        BattleCardBase& model = *target->model;
        const Vec3 t = model.position();
        // Values that differ per target. "angle" is the direction from attacker to target in
        // degrees: a target 100 to the right and 100 up gives atan2(100, 100), which is 45.
        std::unordered_map<std::string, float> own{
            {"x1", t.x},
            {"y1", t.y},
            {"z1", t.z},
            {"angle", static_cast<float>(std::atan2(t.y - a.y, t.x - a.x) * 180.0 / M_PI)}};
        auto data = std::make_shared<TargetData>();
        // A target without a damage record gets 0. playDamagePercent later splits this amount into
        // shares.
        const ::battle::FDamage* damage = section.getDamageByHeroIndex(index, false);
        data->setDamage(damage ? damage->value() : 0);
        data->target = engine::Ref<BattleCardBase>(&model);
        data->actionAttacked = hit;
        data->variables = {variables, own};
        // Every target points at the same buffer, while targetData belongs to this target alone.
        model.bufferData = buffer;
        model.targetData = data;
        buffer->targets.push_back(data);
        if (!chosen && index != section.attacker) chosen = data;
        if (!bullet.empty()) {
            GameObject* parent = nullptr;
            if (Battle3DRoot* root = Battle3DRoot::Instance(); root && root->canvas1)
                parent = root->canvas1.get();
            GameObject* go = GameObject::create("bullet", parent);
            // The bullet begins at the attacker's place; its script moves it using the variables
            // above.
            go->transform().setLocalPosition(attackerModel.transform().localPosition());
            auto* bulletModel = go->addComponent<BattleBulletModel>();
            bulletModel->bufferData = buffer;
            bulletModel->targetData = data;
            // Tested before the destroy because the bullet may already be gone when its script
            // ends.
            engine::Ref<GameObject> ref(go);
            startPlayer(ActionPlayer::Get(*go), bullet, data->variables, [ref] {
                if (ref) engine::destroy(ref.get());
            });
        }
    }
    attackerModel.bufferData = buffer;
    // Guarantees that the attacker has target data, which the attack script's start below
    // dereferences. When the attacker is its own sole target, chosen stays null and the data set
    // in the loop is kept.
    if (chosen) {
        attackerModel.targetData = chosen;
    } else if (!attackerModel.targetData && !buffer->targets.empty()) {
        attackerModel.targetData = buffer->targets.front();
    } else if (!attackerModel.targetData) {
        attackerModel.targetData = std::make_shared<TargetData>();
    }
    // With no bullets, the attacker's script can reach just the chosen target through playAttack.
    // The others are listed so that playSelfStatus shows their damage: attacker 1 with targets 4,
    // 5 and 6 chooses 4 and lists 5 and 6.
    if (bullet.empty() && m_targets.size() > 1) {
        bugDamageList.clear();
        for (int32_t index : m_targets) {
            const bool isChosen = chosen && chosen->target && chosen->target->index == index;
            if (!isChosen && index != section.attacker) bugDamageList.push_back(index);
        }
    }
    if (!attack.empty()) {
        startPlayer(ActionPlayer::Get(*attackerModel.gameObject()), attack,
                    attackerModel.targetData->variables.empty()
                        ? script::FloatVariableMaps{variables}
                        : attackerModel.targetData->variables);
    }
    // A skill without any script (a configuration fault) ends at once instead of stalling.
    if (mPlayerCount == 0) playComplete();
}

// Binds the script function names to this tween. Old bindings are cleared first because a player
// stays on its object and is used again by later sections.
void FTween::registerFunctions(ActionPlayer& player) {
    player.clearRegisteredFunctions();
    std::weak_ptr<FTween> weak = weak_from_this();
    // Wraps a handler so that it does nothing once the tween is gone or the fight has ended; with1
    // does the same for handlers that take one argument.
    auto with = [weak](auto fn) {
        return [weak, fn](GameObject& go) {
            if (auto self = weak.lock(); self && !IsFightEnd()) fn(*self, go);
        };
    };
    auto with1 = [weak](auto fn) {
        return [weak, fn](GameObject& go, const std::string& p0) {
            if (auto self = weak.lock(); self && !IsFightEnd()) fn(*self, go, p0);
        };
    };
    // Lets an attack or bullet script start the hit script on its target at the moment of impact.
    player.registerFunction("attack", script::CallFuncDelegateG(with(
                                          [](FTween& t, GameObject& go) { t.playAttack(go); })));
    player.registerFunction("playSkillMovie", script::CallFuncDelegateG(with([](FTween& t, GameObject& go) {
                                t.playSkillMovie(go);
                            })));
    player.registerFunction("playDamage", script::CallFuncDelegateG(with(
                                              [](FTween& t, GameObject& go) { t.playDamage(go); })));
    player.registerFunction("playCure", script::CallFuncDelegateG(
                                            with([](FTween& t, GameObject& go) { t.playCure(go); })));
    player.registerFunction("releaseMoral", script::CallFuncDelegateG(with([](FTween& t, GameObject& go) {
                                t.ReleaseMoral(go);
                            })));
    player.registerFunction("integrateMoral", script::CallFuncDelegateG(with([](FTween& t, GameObject& go) {
                                t.IntegrateMoral(go);
                            })));
    player.registerFunction("heroTalk", script::CallFuncDelegateG(
                                            with([](FTween& t, GameObject& go) { t.heroTalk(go); })));
    player.registerFunction(
        "playEffectHere", script::CallFuncDelegate1G(with1([](FTween& t, GameObject& go, const std::string& p) {
            t.playEffectHere(go, p);
        })));
    player.registerFunction(
        "playTailEffect", script::CallFuncDelegate1G(with1([](FTween& t, GameObject& go, const std::string& p) {
            t.playTailEffect(go, p);
        })));
    player.registerFunction(
        "cameraAction", script::CallFuncDelegate1G(with1([](FTween& t, GameObject&, const std::string& p) {
            t.cameraAction(p);
        })));
    // The name is bound once per argument count. The form with one argument passes an empty
    // offset, which playDamagePercent reads as 0.
    player.registerFunction(
        "playDamagePercent",
        script::CallFuncDelegate1G(with1([](FTween& t, GameObject& go, const std::string& p) {
            t.playDamagePercent(go, p, "");
        })));
    player.registerFunction(
        "playDamagePercent",
        script::CallFuncDelegate2G([weak](GameObject& go, const std::string& p0, const std::string& p1) {
            if (auto self = weak.lock(); self && !IsFightEnd()) self->playDamagePercent(go, p0, p1);
        }));
    player.registerFunction(
        "timeScaleTo", script::CallFuncDelegate1G(with1([](FTween& t, GameObject&, const std::string& p) {
            t.timeScaleTo(p);
        })));
    player.registerFunction(
        "timeScaleIf", script::CallFuncDelegate1G(with1([](FTween& t, GameObject&, const std::string& p) {
            t.timeScaleTo(p);
        })));
    // Converts script positions through the battle root's canvas. If the root has gone by the time
    // of the call, the position passes through unchanged.
    if (Battle3DRoot* root = Battle3DRoot::Instance()) {
        engine::Ref<Battle3DRoot> ref(root);
        player.positionInvert = [ref](Vec3 p) { return ref ? ref->getPositionInCanvas1(p) : p; };
        player.positionRevert = [ref](Vec3 p) {
            return ref ? ref->getStandardPositionInCanvas1(p) : p;
        };
    }
}

// Starts a script and counts it in mPlayerCount; the section stays open until the count is given
// back. "after" runs when the script ends and disposes of temporary objects.
void FTween::startPlayer(ActionPlayer& player, const std::string& script,
                         script::FloatVariableMaps maps, std::function<void()> after) {
    // The script being replaced is counted out before the new one is counted in, so one player
    // does not hold two counts.
    if (player.isPlaying()) {
        decreasePlayerCount(player);
    }
    // Must follow the call above, because decreasePlayerCount clears the registered functions.
    registerFunctions(player);
    // Counted before playAction so that a script which ends or throws at once has a count to give
    // back.
    ++mPlayerCount;
    player.setVariables(std::move(maps));
    std::weak_ptr<FTween> weak = weak_from_this();
    try {
        player.playAction(script, [weak, after](ActionPlayer& p) {
            if (auto self = weak.lock()) self->decreasePlayerCount(p);
            if (after) after();
        });
    } catch (const std::exception& e) {
        // A broken script must not stall the section.
        Log::error(std::string("battle script failed: ") + e.what());
        // A script that throws is handled like one that ended: its count is returned and its
        // temporary object removed.
        decreasePlayerCount(player);
        if (after) after();
    }
}

// Releases a player and closes the section when it was the last one. An attack script with two
// bullets counts 3, and each hit script they start adds one more, so the section ends only after
// the last of them.
void FTween::decreasePlayerCount(ActionPlayer& player) {
    player.clearRegisteredFunctions();
    player.stop();
    // Keeps the count from going negative, and keeps a late release from completing the section
    // again.
    if (mPlayerCount <= 0) return;
    if (--mPlayerCount == 0) {
        // Undoes any timeScaleTo from the scripts, so slow motion does not carry over into the
        // next section.
        if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance())
            scale->ResetToFightSpeed();
        playComplete();
    }
}

void FTween::playComplete() {
    // A second pass would call playNext again and skip a section, so only the first one counts.
    if (m_sectionDone) return;
    m_sectionDone = true;
    for (const auto& card : FCardTable::getAllCardHeros()) {
        if (card->square_hero_type == ::battle::pb::SQUARE_HERO_ADVISER && card->model)
            integrateMoralOf(*card, false);
    }
    if (tweenComplete) {
        // Called through a copy because playNext replaces or clears tweenComplete while this call
        // is still running.
        FCallBack next = tweenComplete;
        next();
    }
}

// Maps a script's game object to its card through the model's index. The result is null for an
// object without a BattleCardBase, such as a bullet, so callers must check it.
BattleCardPtr FTween::cardOf(GameObject& go) const {
    auto* model = go.getComponent<BattleCardBase>();
    if (!model) return nullptr;
    return FCardTable::getCardHeroByIndex(model->index);
}

// Runs the hit script on the target of the calling object, which may be a bullet or the attacking
// card.
void FTween::playAttack(GameObject& go) {
    auto* object = go.getComponent<BattleObjectBase>();
    if (!object) {
        if (auto* card = go.getComponent<BattleCardBase>()) object = card;
    }
    if (!object || !object->targetData || object->targetData->actionAttacked.empty()) return;
    std::shared_ptr<TargetData> data = object->targetData;
    if (!data->target) return;
    GameObject* where = data->target->gameObject();
    std::function<void()> after;
    // When the attacker hits itself, its player is still busy with the attack script and
    // startPlayer would cut that off. An empty object at the same place, scaled to zero, plays the
    // hit script instead and is destroyed afterwards.
    if (data->target->index == section.attacker) {
        GameObject* empty = GameObject::create("EmptyCard", where->parent());
        empty->transform().setLocalPosition(where->transform().localPosition());
        empty->transform().setLocalScale(Vec3(0, 0, 0));
        auto* stand = empty->addComponent<EmptyCard>();
        stand->index = data->target->index;
        stand->targetData = data;
        stand->bufferData = data->target->bufferData;
        engine::Ref<GameObject> ref(empty);
        after = [ref] {
            if (ref) engine::destroy(ref.get());
        };
        where = empty;
    }
    startPlayer(ActionPlayer::Get(*where), data->actionAttacked, data->variables, after);
}

// Picks one style by precedence. Critical with block has its own style; otherwise the first match
// wins, so critical with dodge shows Critical. Plain damage falls through to SubHP.
NumberStyle FTween::damageStyle(bool crit, bool block, bool dodge, bool buqu, bool jianren) {
    if (crit && block) return NumberStyle::CritBlock;
    if (crit) return NumberStyle::Critical;
    if (block) return NumberStyle::Block;
    if (dodge) return NumberStyle::Dodge;
    if (buqu) return NumberStyle::BuQu;
    if (jianren) return NumberStyle::JianRen;
    return NumberStyle::SubHP;
}

// Takes a signed change: negative for damage, positive for a cure. With 300 of 1000 left, -500
// gives 0 and 900 gives 1000.
void FTween::changeCardBlood(BattleCard& card, int32_t value) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // the bounds cross.
    card.army_count =
        std::clamp(::battle::wrapAdd(card.army_count, value), 0, std::max(card.army_max, 0));
    if (card.model) card.model->setBloodValue(static_cast<float>(card.army_count), 0.3f);
}

// Shows one fighter's damage number and takes it off the blood. With "given" set the caller's
// amount is used, as for a partial hit; otherwise the section's record is used.
void FTween::playDamageShow(BattleCard& card, bool pre, bool given, int32_t amount, float offset) {
    BattleView& view = BattleView::Instance();
    const int32_t index = card.hero_index;
    const ::battle::FDamage* damage = section.getDamageByHeroIndex(index, pre);
    const bool dodge = section.getDodgeByHeroIndex(index) != nullptr;
    const bool buqu = section.getBuQuByHeroIndex(index) != nullptr;
    const bool jianren = section.getJianRenByHeroIndex(index) != nullptr;
    const bool wudi = section.getWudiByHeroIndex(index) != nullptr;
    Vec3 pos = Battle3DRoot::Instance() ? canvasPos(card) : Vec3(0, 0, 0);
    if (given) pos.y += offset;
    // Blood changes only in this branch; a dodge or wudi without damage shows its label and leaves
    // the count alone.
    if (damage || buqu || jianren) {
        const bool crit = section.getCritByHeroIndex(index) != nullptr;
        const bool block = section.getBlockByHeroIndex(index) != nullptr;
        const NumberStyle style = damageStyle(crit, block, dodge, buqu, jianren);
        if ((style == NumberStyle::Block || style == NumberStyle::CritBlock) && card.model)
            card.model->playStatusEffect(20002);
        std::vector<int32_t> values;
        int32_t total = 0;
        if (given) {
            values = {amount};
            total = amount;
        } else if (damage) {
            values = damage->values();
            total = damage->value();
        } else {
            // Without a damage record the number shown is 0 and the total stays 0, so the blood is
            // unchanged.
            values = {0};
        }
        changeCardBlood(card, ::battle::wrapSub(0, total));
        view.hooks.playFightUIEffect(style, values, pos);
        return;
    }
    if (dodge) {
        view.hooks.playFightUIEffect(NumberStyle::Dodge, {}, pos);
    } else if (wudi) {
        view.hooks.playFightUIEffect(NumberStyle::Wudi, {}, pos);
    }
}

// The order is number, then the section's remaining results, then the death, so the fatal number
// is on screen before the card falls.
void FTween::playDamage(GameObject& go, bool pre) {
    BattleCardPtr card = cardOf(go);
    if (!card) return;
    playDamageShow(*card, pre, false, 0, 0);
    if (!pre) playSelfStatus();
    playDeath(card->hero_index, false);
}

// Shows part of a hit, for scripts that strike several times. With damage and damageLeft both 250,
// "40" shows 100 and leaves 150; "-1" then shows the remaining 150 and plays the death. "0", or
// text that does not parse, shows the rest without the death.
void FTween::playDamagePercent(GameObject& go, const std::string& p0, const std::string& p1) {
    BattleCardPtr card = cardOf(go);
    auto* object = go.getComponent<BattleObjectBase>();
    if (!card || !object || !object->targetData) return;
    TargetData& data = *object->targetData;
    const int32_t percent = toInt(p0);
    const float offset = p1.empty() ? 0 : toFloat(p1);
    // The share is taken from the full damage, not from what is left, and computed in double so
    // that the product does not overflow.
    int32_t shown = percent > 0 ? static_cast<int32_t>(std::lround(
                                      static_cast<double>(percent) * data.damage() / 100.0))
                                : data.damageLeft;
    // Shares adding up to more than 100 percent drive damageLeft below zero: two hits of 60 on a
    // damage of 100 leave -20, and a closing "-1" then shows 0.
    if (shown < 0) shown = 0;
    if (shown >= 1) data.damageLeft = ::battle::wrapSub(data.damageLeft, shown);
    playDamageShow(*card, false, true, shown, offset);
    if (percent < 0) playDeath(card->hero_index, false);
    playSelfStatus();
}

// A cure script may run on a bullet, which has no card of its own; the card of the bullet's target
// is used then.
void FTween::playCure(GameObject& go, bool pre) {
    BattleCardPtr card = cardOf(go);
    if (!card) {
        if (auto* bullet = go.getComponent<BattleBulletModel>();
            bullet && bullet->targetData && bullet->targetData->target) {
            card = FCardTable::getCardHeroByIndex(bullet->targetData->target->index);
        }
    }
    if (!card) {
        Log::info("playCure could not find the BattleCardBase and BattleBulletModel");
        return;
    }
    if (const ::battle::FCure* cure = section.getCureByHeroIndex(card->hero_index, pre)) {
        Vec3 pos = canvasPos(*card);
        // The shift follows the square's sign and size: square 3 moves the number 30 to the right,
        // square -2 moves it 20 to the left.
        pos.x += 10.0f * static_cast<float>(card->hero_square);
        BattleView::Instance().hooks.playFightUIEffect(NumberStyle::AddHP, {cure->value()}, pos);
        changeCardBlood(*card, cure->value());
    }
    playSelfStatus();
}

// Shows the results of fighters that no hit script will reach, once per section.
void FTween::playSelfStatus() {
    if (mISPlayedStatus) return;
    // Set before the loops because playDamage and playCure call this method again; otherwise they
    // would recurse.
    mISPlayedStatus = true;
    auto isTarget = [this](int32_t index) {
        return std::find(m_targets.begin(), m_targets.end(), index) != m_targets.end();
    };
    for (const ::battle::FDamage& damage : section.damages()) {
        const int32_t index = damage.hero_index();
        const bool bug =
            std::find(bugDamageList.begin(), bugDamageList.end(), index) != bugDamageList.end();
        // Targets are left to their own hit scripts, except those launch put in bugDamageList,
        // whose scripts never start.
        if (isTarget(index) && !bug) continue;
        BattleCardPtr card = FCardTable::getCardHeroByIndex(index);
        if (!card || !card->model) continue;
        if (bug) {
            Log::error("this skill : " + std::to_string(section.skillId) +
                       " is only single attack, please check it!!!");
        }
        playDamage(*card->model->gameObject());
    }
    for (const ::battle::FCure& cure : section.cures()) {
        if (isTarget(cure.hero_index())) continue;
        BattleCardPtr card = FCardTable::getCardHeroByIndex(cure.hero_index());
        if (card && card->model) playCure(*card->model->gameObject());
    }
    // Morale is applied to everyone listed, targets included. The record's value is passed as it
    // stands, not as a difference, so a script that also calls integrateMoral does not add it
    // twice.
    for (const ::battle::FMoral& moral : section.morals()) {
        if (auto card = FCardTable::getCardHeroByIndex(moral.hero_index); card && card->model)
            integrateMoralOf(*card, false);
    }
    updateBuffs(section.hitBuffs);
    updateBuffs(section.hitXinjiBuff);
    updateBuffs(section.hitShowIds);
}

// Plays a fighter's death if the section lists one. The hero and the pre flag together form the
// key, so one hero can have a death from each list in the same section.
void FTween::playDeath(int32_t heroIndex, bool pre) {
    BattleCardPtr card = FCardTable::getCardHeroByIndex(heroIndex);
    if (!card || !card->model) return;
    // A death is shown once per section, however many scripts reach it.
    if (!m_deathsPlayed.insert({heroIndex, pre}).second) return;
    const auto& list = pre ? section.preDeathes() : section.deathes();
    for (const ::battle::FDeath& death : list) {
        if (death.hero_index != heroIndex) continue;
        BattleCardBase& model = *card->model;
        model.stopAllBuff();
        model.setHeroNameActive(false);
        GameObject& deadObject = BattleResManager::Instance().getBattleCardDead(model);
        BattleCardDead* dead = deadObject.getComponent<BattleCardDead>();
        if (!dead) dead = deadObject.addComponent<BattleCardDead>();
        // The death object stands in the card's place; the card hides until it is removed.
        model.setCardDead(dead);
        engine::Ref<BattleCardBase> ref(&model);
        const bool relive = death.IsRelive();
        const int32_t blood = death.Blood();
        std::weak_ptr<FTween> weak = weak_from_this();
        // Copied so that the drop can still be thrown if the tween has gone when the animation
        // ends.
        auto provider = reportProvider;
        // The follow-up reads the list the death was played from, so that a death of the pre
        // list also hides its card and throws its drop.
        auto ended = [weak, ref, relive, blood, card, provider](BattleCardDead& effect) {
            if (IsFightEnd() || !ref) return;
            if (!relive) {
                // The card's own script may still be running; it is counted out before the card is
                // hidden, so that it cannot keep the section open.
                ActionPlayer* player = ref->gameObject()->getComponent<ActionPlayer>();
                auto self = weak.lock();
                if (player && player->isPlaying() && self) self->decreasePlayerCount(*player);
                ref->gameObject()->setActive(false);
                ref->removeCardDead();
                engine::destroy(effect.gameObject());  // a card kind that attaches no death
                // Both the provider and a drop for this hero are optional; without either, the
                // card simply disappears.
                if (provider) {
                    if (const auto* drops = provider->getHeroDrop(card->hero_index))
                        CardDropItem::PlayDrop(ref->gameObject()->transform().localPosition(), *drops);
                }
                return;
            }
            // The revive: the same pieces come back together.
            effect.play(ref.get(), [ref, blood, card](BattleCardDead& back) {
                if (IsFightEnd() || !ref) return;
                // The revive finishes by undoing the death: the card shows again, isDeath is
                // cleared, and the blood is added to what is left, so 0 of 1000 with blood 400
                // gives 400.
                ref->gameObject()->setActive(true);
                ref->removeCardDead();
                engine::destroy(back.gameObject());  // a card kind that attaches no death
                card->isDeath = false;
                card->army_count = std::clamp(::battle::wrapAdd(card->army_count, blood), 0,
                                              std::max(card->army_max, 0));
                ref->setBloodValue(static_cast<float>(card->army_count), 0.3f);
            }, DeathType::Normal, true, true);
        };
        // "ended" runs when the pieces have fallen. For a revive it plays the same effect a second
        // time, and only that second end brings the card back.
        dead->play(&model, ended, DeathType::Normal, false, relive);
    }
}

// Without a record nothing changes. The card's value is set even if it has no model; the bar and
// the full mark need one. Advisers also report to the pet display.
void FTween::integrateMoralOf(BattleCard& card, bool pre) {
    const ::battle::FMoral* moral = section.getMoralByHeroIndex(card.hero_index, pre);
    if (!moral) return;
    card.setMorale(moral->value());
    if (card.model) {
        card.model->setMoralValue(static_cast<float>(card.morale()), 0.3f);
        card.model->IsMoralFull(card.isMoralReady());
    }
    if (card.square_hero_type == ::battle::pb::SQUARE_HERO_ADVISER)
        BattleView::Instance().hooks.updatePetMoral(card.hero_index, card.morale());
}

void FTween::IntegrateMoral(GameObject& go, bool pre) {
    BattleCardPtr card = cardOf(go);
    if (!card) {
        Log::error("skill error : " + go.name());
        return;
    }
    integrateMoralOf(*card, pre);
}

// Stops the effect and clears the playing flag; the morale value itself is not touched here.
void FTween::ReleaseMoral(GameObject& go) {
    BattleCardPtr card = cardOf(go);
    if (!card) {
        Log::error("skill error : " + go.name());
        return;
    }
    if (card->model) card->model->stopMoralEffect();
    card->isMoralPlaying = false;
}

// The sign of the value tells the action: -205 stops buff 205, while positive values are left to
// playBuff.
void FTween::DeleteBuff(const std::vector<::battle::FBuff>& buffs) {
    for (const ::battle::FBuff& buff : buffs) {
        if (buff.value() > 0) continue;
        auto card = FCardTable::getCardHeroByIndex(buff.hero_index());
        if (card && card->model) card->model->stopBuffEffect(-buff.value());
    }
}

// Groups new buffs by hero so the hook gets a hero's ids in one call, without repeats. The pairs
// (3, 11), (5, 12), (3, 11), (3, 14) become 3 with 11 and 14, and 5 with 12.
void FTween::playBuff(const std::vector<::battle::FBuff>& buffs) {
    std::vector<std::pair<int32_t, std::vector<int32_t>>> perHero;
    for (const ::battle::FBuff& buff : buffs) {
        if (buff.value() <= 0) continue;
        auto it = std::find_if(perHero.begin(), perHero.end(),
                               [&](const auto& e) { return e.first == buff.hero_index(); });
        // Takes the iterator returned by insert, because growing the vector invalidates the old
        // one.
        if (it == perHero.end()) it = perHero.insert(perHero.end(), {buff.hero_index(), {}});
        if (std::find(it->second.begin(), it->second.end(), buff.value()) == it->second.end())
            it->second.push_back(buff.value());
    }
    for (const auto& [index, ids] : perHero) {
        auto card = FCardTable::getCardHeroByIndex(index);
        if (!card || !card->model) continue;
        BattleView::Instance().hooks.playBuffEffect(index, ids);
        for (int32_t id : ids) card->model->playBuffEffect(id);
    }
}

// Removal comes first, so a buff that is both ended and added in one list is left playing.
void FTween::updateBuffs(const std::vector<::battle::FBuff>& buffs) {
    DeleteBuff(buffs);
    playBuff(buffs);
}

// The argument is a percentage of the current fight speed: "50" at speed 2 gives a scale of 1.
// Unreadable text counts as 100, the plain fight speed.
void FTween::timeScaleTo(const std::string& p0) {
    mTimeScaleFactor = toInt(p0, 100);
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance())
        scale->ChangeTimeScale(speed() * mTimeScaleFactor / 100.0);
}

// Runs a script on the camera, counted like any other, so the section also waits for the camera to
// finish.
void FTween::cameraAction(const std::string& p0) {
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root || !root->battleCamera) return;
    ActionPlayer& player = ActionPlayer::Get(*root->battleCamera->gameObject());
    const std::string script = BattleView::Instance().tables.getActionScript(toInt(p0, -1));
    // Comes before the test for an empty script, so an id without a script still stops the camera
    // movement in progress.
    if (player.isPlaying()) decreasePlayerCount(player);
    if (script.empty()) return;
    engine::Ref<Battle3DRoot> ref(root);
    startPlayer(player, script, {variables});
    // Must follow startPlayer, whose registerFunctions call installs the card conversions; set
    // earlier, the camera's own would be overwritten.
    player.positionInvert = [ref](Vec3 p) { return ref ? ref->getCameraPositionInCanvas1(p) : p; };
    player.positionRevert = [ref](Vec3 p) {
        return ref ? ref->getCameraStandardPositionInCanvas1(p) : p;
    };
}

// The movie is limited to the player's own cards and bosses; other cards skip it silently.
void FTween::playSkillMovie(GameObject& go) {
    BattleCardPtr card = cardOf(go);
    if (!card || (!card->isSelf() && !card->isBoss)) return;
    BattleView::Instance().hooks.playSkillAnim(section.skillId, card->hero_id, card->resId);
}

void FTween::heroTalk(GameObject& go) {
    if (BattleCardPtr card = cardOf(go)) BattleView::Instance().hooks.playTalk(card->hero_id);
}

void FTween::playEffectHere(GameObject& go, const std::string& p0) {
    // The effect function is a replaceable hook and may be unset, in which case nothing is shown.
    if (ActionPlayer::show_scene_effect) {
        ActionPlayer::show_scene_effect(toInt(p0), go.parent(), go.transform().localPosition(),
                                        Vec3(0, 0, 0));
    }
}

// Adds a trail to an effect below the object. The wait of 0.5 gives that effect time to be
// attached, and the object is checked again afterwards because it may be gone by then.
void FTween::playTailEffect(GameObject& go, const std::string& p0) {
    engine::Ref<GameObject> ref(&go);
    script::FTimer::addTimer(0.5f, [ref, p0] {
        // An object that already has a tail keeps it, so repeated calls do not stack trails.
        if (!ref || ref->getComponentInChildren<FTailEffect>(true)) return;
        auto* effect = ref->getComponentInChildren<assets::BaseEffect>(true);
        if (!effect) {
            Log::error("can not find BaseEffct!!!!");
            return;
        }
        if (auto* tail = effect->gameObject()->addComponent<FTailEffect>()) tail->SetData(p0);
    });
}

}  // namespace features::battle
