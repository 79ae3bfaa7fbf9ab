/*
 * Plays one skill's action scripts on a stage of twelve cards, to try them without a battle.
 * TestScriptEditor loads the tables, makes the cards once loading is done, and on a tap starts a
 * TestFTween on the chosen targets. That play runs scripts on the attacker, on a bullet per target
 * and, when the scripts ask, on struck cards and the camera; it counts the running ones and
 * reports completion at the last, which lets the bench accept the next tap. Damage and buff
 * effects are shown by TestFightUIPopup. The chosen skill id and the script player's shake and
 * sound hooks are static and shared.
 */
#include "debug/skill_test_bench.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/app_services.h"
#include "assets/audio_manager.h"
#include "assets/effects/scene_effects.h"
#include "assets/loading/res.h"
#include "assets/mesh/merge_mesh_manager.h"
#include "battle/logic/report_parse.h"
#include "config/config_loaders.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "core/time_scale_manager.h"
#include "debug/fabricated.h"
#include "engine/asset_bundle.h"
#include "engine/component_types.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/battle_deaths.h"
#include "features/battle/battle_hud.h"
#include "features/battle/battle_root.h"
#include "features/battle/battle_shake.h"
#include "features/battle/skill_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "script/action_player.h"
#include "script/ftimer.h"

namespace debug {

using engine::GameObject;
using engine::Vec3;
using script::ActionPlayer;

namespace {

// The whole text must be a number: "12a", an empty text and a value out of range all give the
// fallback.
int32_t toInt(const std::string& text, int32_t fallback = 0) {
    try {
        std::size_t used = 0;
        const int32_t value = std::stoi(text, &used);
        return used == text.size() ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// Unlike toInt(), this accepts a leading number and ignores the rest: "12a" gives 12. Text without
// a number gives 0.
float toFloat(const std::string& text) {
    try {
        return std::stof(text);
    } catch (const std::exception&) {
        return 0;
    }
}

features::battle::Battle3DRoot* root() {
    return features::battle::Battle3DRoot::Instance();
}

// Without a battle root the player keeps the converters it has. The lambdas test the reference at
// each call, so positions pass through unchanged once the root is gone.
void setConverters(ActionPlayer& player) {
    features::battle::Battle3DRoot* r = root();
    if (!r) return;
    engine::Ref<features::battle::Battle3DRoot> ref(r);
    player.positionInvert = [ref](Vec3 p) { return ref ? ref->getPositionInCanvas1(p) : p; };
    player.positionRevert = [ref](Vec3 p) { return ref ? ref->getStandardPositionInCanvas1(p) : p; };
}

GameObject* findChild(GameObject& go, const char* path) {
    engine::GameObject* child = go.findPath(path);
    return child;
}

void setShown(GameObject* go, bool shown) {
    if (go) go->setActive(shown);
}

// Names one sprite per entry under the list object (its first sprite is the pattern).
void fillSprites(GameObject* list, const std::vector<std::string>& names, float step, bool grey = false) {
    if (!list) return;
    for (GameObject* child : list->children()) engine::destroy(child);
    // Centres the row on the list: three names at step 24 stand at -24, 0 and 24. The size is
    // unsigned, so the empty case must not reach the subtraction.
    float x = -step * static_cast<float>(names.size() > 0 ? names.size() - 1 : 0) / 2;
    for (const std::string& name : names) {
        GameObject* g = GameObject::create(name, list);
        auto* sprite = g->addComponent<gui::UISprite>();
        if (auto* proto = list->getComponent<gui::UISprite>()) sprite->setAtlas(proto->atlas());
        sprite->setSpriteName(name);
        if (grey) sprite->setSaturation(0);
        g->transform().setLocalPosition({x, 0, 0});
        x += step;
    }
    setShown(list, !names.empty());
}

}  // namespace

// ---- TestCard ----

void TestCard::describe(engine::Fields& f) {
    f.ref("cardMesh", &TestCard::cardMesh)
        .ref("cardRenderer", &TestCard::cardRenderer)
        .ref("shadow", &TestCard::shadow)
        .value("baseCameraDistance", &TestCard::baseCameraDistance)
        .value("index", &TestCard::index)
        .value("hero_square", &TestCard::hero_square);
}

// The square is 1 for the first team and -1 for the second, as createCards() passes it; scripts
// see it as the variable "up". The index runs over both teams, 0 to 11.
void TestCard::setData(std::function<void(TestCard&)> click, int32_t square, int32_t idx) {
    index = idx;
    hero_square = square;
    mClickEvent = std::move(click);
}

// A script may move the transform directly, so the stored standard position can be stale. It is
// converted back only when the local position differs from the one it was last matched with.
Vec3 TestCard::position() const {
    const Vec3 local = transform().localPosition();
    if (!(local == mTransPos)) {
        if (features::battle::Battle3DRoot* r = root())
            mPosition = r->getStandardPositionInCanvas1(local);
        mTransPos = local;
    }
    return mPosition;
}

void TestCard::setPosition(Vec3 p) {
    mPosition = p;
    features::battle::Battle3DRoot* r = root();
    if (!r) return;
    // The second argument is true only until the first placement through a root has been made.
    transform().setLocalPosition(r->getPositionInCanvas1(p, !mPositionSet));
    // Remembering the local position that resulted lets position() return exactly `p` and not the
    // outcome of a conversion there and back.
    mTransPos = transform().localPosition();
    mPositionSet = true;
    placeShadow();
}

std::shared_ptr<engine::Mesh> TestCard::_mesh() const { return cardMesh ? cardMesh->sharedMesh() : nullptr; }

void TestCard::set_mesh(std::shared_ptr<engine::Mesh> mesh) {
    if (cardMesh) cardMesh->setSharedMesh(std::move(mesh));
}

engine::Renderer* TestCard::_shadowRenderer() const {
    if (!shadow || shadow->childCount() == 0) return nullptr;
    return shadow->child(0)->getComponent<engine::Renderer>();
}

std::shared_ptr<engine::Mesh> TestCard::_shadowMesh() const {
    if (!shadow || shadow->childCount() == 0) return nullptr;
    auto* filter = shadow->child(0)->getComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

// Each call empties the list and returns a pointer to the same member, so whatever an earlier
// caller put in is gone, and the pointer is valid only as long as the card.
std::vector<assets::MeshData>* TestCard::WidgetMesh() {
    m_widgetMesh.clear();
    return &m_widgetMesh;
}

// Multiplies a perspective factor by a light factor. With distance 1000, card depth 0 and shadow
// depth 100 they are 1.1 and 1, so the scale is 1.1. The distance must not be 0, and the card must
// not lie at the light's own depth.
float TestCard::shadowScale(Vec3 p, float a, float distance) {
    const float k = (p.z + distance + a) / distance;
    const float e = kLight.z / (kLight.z - p.z);
    return k * e;
}

// Uses the same two factors as shadowScale() and subtracts the card's place, so the result is an
// offset from the card. At card depth 0 the light's place cancels out: without rotation, x 200 and
// a factor of 1.1 give an offset of 20.
Vec3 TestCard::shadowPosition(Vec3 p, float a, float ex, float ey, float distance) {
    const float k = (p.z + distance + a) / distance;
    const float e = kLight.z / (kLight.z - p.z);
    return {k * (kLight.x + e * (p.x - kLight.x - a * std::sin(ey * angle_to_rad))) - p.x,
            k * (kLight.y + e * (p.y - kLight.y + a * std::sin(ex * angle_to_rad))) - p.y, a};
}

void TestCard::placeShadow() {
    if (!shadow) return;
    const Vec3 p = transform().localPosition();
    // The shadow's own depth is an input and is written back unchanged, so placing it repeatedly
    // does not make it drift.
    const float a = shadow->transform().localPosition().z;
    const Vec3 euler = transform().localEulerAngles();
    shadow->transform().setLocalPosition(shadowPosition(p, a, euler.x, euler.y, baseCameraDistance));
    const float s = shadowScale(p, a, baseCameraDistance);
    shadow->transform().setLocalScale({s, s, s});
}

void TestCard::onClick() {
    if (mClickEvent) mClickEvent(*this);
}

// ---- TestFTween ----

std::shared_ptr<TestFTween> TestFTween::create(TestCard* attacker, std::vector<TestCard*> targets, int32_t skillId,
                                               Callback playComplete, Draw draw) {
    // The object must belong to a shared_ptr before start() runs, because start() takes shared and
    // weak pointers to itself. playComplete may already have been called when create() returns: a
    // missing attacker or a skill without scripts ends the play at once.
    std::shared_ptr<TestFTween> play(new TestFTween());
    play->m_skillId = skillId;
    play->playComplete = std::move(playComplete);
    play->m_draw = draw ? std::move(draw) : defaultDraw();
    play->start(attacker, std::move(targets));
    return play;
}

void TestFTween::start(TestCard* attacker, std::vector<TestCard*> targets) {
    if (attacker == nullptr) {
        engine::Log::error("attacker is null");
        if (playComplete) playComplete();
        return;
    }
    mAttacker = engine::Ref<TestCard>(attacker);
    features::battle::BattleViewTables& tables = features::battle::BattleView::Instance().tables;
    auto skill = tables.getSkill(m_skillId);
    if (!skill) {
        engine::Log::error(fmt::format("@CeHua----SkillId{}({}) can not find, please check skillConfig!!!", m_skillId,
                                       m_skillId));
        // Skill 49 stands in for an unknown id. If that is missing too, all three scripts are
        // empty and the play completes at the end of this method.
        skill = tables.getSkill(49);
    }
    const std::string card = skill ? tables.getActionScript(skill->cardaction()) : std::string();
    const std::string bullet = skill ? tables.getActionScript(skill->bulletaction()) : std::string();
    const std::string hit = skill ? tables.getActionScript(skill->attackedaction()) : std::string();

    // These hooks are static and shared by all players. They stay set after the play, until the
    // bench's onDestroy() clears them.
    ActionPlayer::play_shake = &features::battle::FShake::Shake;
    ActionPlayer::play_earth_quake = &features::battle::FShake::EarthQuake;
    ActionPlayer::play_sound = [](const std::string& sound) {
        if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(sound);
    };

    const Vec3 a = attacker->position();
    m_variables = {{"x0", a.x}, {"y0", a.y}, {"z0", a.z}, {"up", static_cast<float>(attacker->hero_square)}};
    auto buffer = std::make_shared<features::battle::BufferData>();
    buffer->card = engine::Ref<features::battle::BattleObjectBase>(attacker);
    std::shared_ptr<features::battle::TargetData> first, chosen;
    for (TestCard* target : targets) {
        if (target == nullptr) continue;
        const Vec3 t = target->position();
        // The angle is in degrees from attacker to target, counted from the x axis: a target
        // straight above the attacker gives 90.
        std::unordered_map<std::string, float> own{
            {"x1", t.x},
            {"y1", t.y},
            {"z1", t.z},
            {"angle", static_cast<float>(std::atan2(t.y - a.y, t.x - a.x) * 180.0 / M_PI)}};
        auto data = std::make_shared<features::battle::TargetData>();
        data->target = engine::Ref<features::battle::BattleCardBase>(target);
        data->actionAttacked = hit;
        // The target's own values must be last in the list, since the attacker's script below
        // takes them with back().
        data->variables = {m_variables, own};
        // Hit scripts and damage calls find their data through the card, so it is set before any
        // script starts for this target. An attacker among its own targets gets data here as well.
        target->targetData = data;
        buffer->targets.push_back(data);
        if (!first) first = data;
        // `first` may be the attacker itself and supplies script variables; `chosen` has to be
        // another card, because attack() does not strike the attacker.
        if (!chosen && target->index != attacker->index) chosen = data;
        if (!bullet.empty()) {
            GameObject* parent = root() && root()->canvas1 ? root()->canvas1.get() : nullptr;
            GameObject* go = GameObject::create("bullet", parent);
            go->transform().setLocalScale(Vec3::one());
            go->transform().setLocalPosition(attacker->transform().localPosition());
            auto* model = go->addComponent<features::battle::BattleBulletModel>();
            model->bufferData = buffer;
            model->targetData = data;
            // A reference and not a raw pointer, so that ending the script after the bullet has
            // already been destroyed does nothing.
            engine::Ref<GameObject> ref(go);
            ActionPlayer& player = ActionPlayer::Get(*go);
            registerFunctions(player, 3);
            startPlayer(player, bullet, data->variables, [ref] {
                if (ref) engine::destroy(ref.get());
            });
        }
    }
    // The attacker ends up with target data in every case: the first other card's, else what it
    // already had, else an empty record, for which attack() simply returns.
    attacker->bufferData = buffer;
    if (chosen)
        attacker->targetData = chosen;
    else if (!attacker->targetData)
        attacker->targetData = std::make_shared<features::battle::TargetData>();
    if (!card.empty()) {
        // With no targets the second map is empty, so the script has the attacker's values but no
        // "x1", "y1", "z1" or "angle".
        script::FloatVariableMaps maps{m_variables, first ? first->variables.back()
                                                          : std::unordered_map<std::string, float>{}};
        ActionPlayer& player = ActionPlayer::Get(*attacker->gameObject());
        registerFunctions(player, 2);
        startPlayer(player, card, std::move(maps));
    }
    // A skill without any script is over at once: nothing else would end the play.
    if (mPlayerCount == 0 && !m_completed) {
        // The flag limits completion to one report: a bullet script that failed to start may
        // already have brought the count back to zero and reported it.
        m_completed = true;
        if (playComplete) playComplete();
    }
}

// The sets build on one another: 2 includes 1, and 3 includes both. Cards are given two sets and
// bullets three, where "playDamagePercent" is registered again with a second parameter, the height
// offset.
void TestFTween::registerFunctions(ActionPlayer& player, int sets) {
    player.clearRegisteredFunctions();
    setConverters(player);
    // Handlers hold the play weakly, so functions registered on a player do not keep it alive and
    // do nothing once it is gone.
    std::weak_ptr<TestFTween> weak = weak_from_this();
    auto g = [weak](auto fn) {
        return script::CallFuncDelegateG([weak, fn](GameObject& go) {
            if (auto self = weak.lock()) fn(*self, go);
        });
    };
    auto g1 = [weak](auto fn) {
        return script::CallFuncDelegate1G([weak, fn](GameObject& go, const std::string& p) {
            if (auto self = weak.lock()) fn(*self, go, p);
        });
    };
    // Set 1.
    player.registerFunction("attack", g([](TestFTween& t, GameObject& go) { t.attack(go); }));
    player.registerFunction("playSkillMovie", g([](TestFTween&, GameObject&) {
                                if (TestFightUIPopup* popup = TestFightUIPopup::Instance()) popup->PlaySkillAnim(0);
                            }));
    player.registerFunction("playDamage", g([](TestFTween& t, GameObject& go) { t.playDamage(go); }));
    player.registerFunction("playCure", g([](TestFTween& t, GameObject& go) { t.playCure(go); }));
    for (const char* name : {"releaseMoral", "integrateMoral", "heroTalk"})
        player.registerFunction(name, g([](TestFTween&, GameObject&) {}));
    player.registerFunction("playEffectHere",
                            g1([](TestFTween& t, GameObject& go, const std::string& p) { t.playEffectHere(go, p); }));
    player.registerFunction("playTailEffect",
                            g1([](TestFTween& t, GameObject& go, const std::string& p) { t.playTailEffect(go, p); }));
    if (sets < 2) return;
    // Set 2.
    player.registerFunction("playDamagePercent", g1([](TestFTween& t, GameObject& go, const std::string& p) {
                                t.playDamagePercent(go, p, "");
                            }));
    player.registerFunction("cameraAction",
                            g1([](TestFTween& t, GameObject&, const std::string& p) { t.cameraAction(p); }));
    for (const char* name : {"timeScaleTo", "timeScaleIf"})
        player.registerFunction(name, g1([](TestFTween& t, GameObject&, const std::string& p) { t.timeScaleTo(p); }));
    if (sets < 3) return;
    // Set 3.
    player.registerFunction(
        "playDamagePercent",
        script::CallFuncDelegate2G([weak](GameObject& go, const std::string& p0, const std::string& p1) {
            if (auto self = weak.lock()) self->playDamagePercent(go, p0, p1);
        }));
}

void TestFTween::startPlayer(ActionPlayer& player, const std::string& script, script::FloatVariableMaps maps,
                             Callback after) {
    // Counted before the script starts, because it may fail or end inside playAction(), and the
    // countdown must find it.
    ++mPlayerCount;
    player.setVariables(std::move(maps));
    // The callback holds the play strongly, so it lives on while a script runs even if the bench
    // has let go of it.
    std::shared_ptr<TestFTween> self = shared_from_this();
    try {
        player.playAction(script, [self, after](ActionPlayer& p) {
            self->decreasePlayerCount(p);
            if (after) after();
        });
    } catch (const std::exception& e) {
        engine::Log::error(std::string("skill test script failed: ") + e.what());
        // A script that cannot start is counted out like a finished one, and its follow-up still
        // runs. Otherwise the play would not complete and a bullet would stay on the stage.
        decreasePlayerCount(player);
        if (after) after();
    }
}

// Ends one script and, when it was the last, the play. It also clears the player's functions, so
// whoever starts another script on that player has to register them again afterwards.
void TestFTween::decreasePlayerCount(ActionPlayer& player) {
    player.stop();
    player.clearRegisteredFunctions();
    if (mPlayerCount <= 0) return;
    if (--mPlayerCount == 0 && !m_completed) {
        m_completed = true;
        if (playComplete) playComplete();
    }
}

TestCard* TestFTween::cardOf(GameObject& go) const { return go.getComponent<TestCard>(); }

// Called from a card's or a bullet's script to start the hit script on its target. Missing data,
// an empty hit script, or the attacker as its own target ends the call without effect.
void TestFTween::attack(GameObject& go) {
    auto* object = go.getComponent<features::battle::BattleObjectBase>();
    if (!object || !object->targetData || object->targetData->actionAttacked.empty()) return;
    std::shared_ptr<features::battle::TargetData> data = object->targetData;
    if (!data->target || data->target.get() == mAttacker.get()) return;
    ActionPlayer& player = ActionPlayer::Get(*data->target->gameObject());
    // A hit script still running is counted out before the new one is counted in. Without this
    // step the interrupted one could stay in the count and hold up completion.
    if (player.isPlaying()) decreasePlayerCount(player);
    registerFunctions(player, 2);
    startPlayer(player, data->actionAttacked, data->variables);
}

void TestFTween::playDamage(GameObject& go, float offset) {
    TestCard* card = cardOf(go);
    if (!card) return;
    // The amount shown is drawn at random for the display; it is not taken from the target's
    // damage record.
    const battle::FDamage damage(card->index, m_draw(10, 9999), true);
    Vec3 at = card->position();
    at.y += offset;
    if (TestFightUIPopup* popup = TestFightUIPopup::Instance())
        popup->PlayFightUIEffect(at, features::battle::NumberStyle::SubHP,
                                 std::vector<int32_t>{damage.value()});
}

void TestFTween::playCure(GameObject& go) {
    TestCard* card = cardOf(go);
    if (!card) return;
    if (TestFightUIPopup* popup = TestFightUIPopup::Instance())
        popup->PlayFightUIEffect(card->position(), features::battle::NumberStyle::AddHP,
                                 std::vector<int32_t>{m_draw(10, 9999)});
}

// A positive percentage takes that share of the whole damage, rounded; zero or less takes all that
// is left. With damage 250 untouched, 33 percent is 82.5 and takes 83, leaving 167; a following
// 100 percent is cut to those 167. The remainder does not go below zero.
int32_t TestFTween::takeDamagePercent(features::battle::TargetData& data, int32_t percent) {
    int32_t taken = percent > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(percent) * data.damage() / 100.0))
                                : data.damageLeft;
    if (percent > 0 && data.damageLeft <= 0) taken = 0;
    taken = std::clamp(taken, 0, std::max(data.damageLeft, 0));
    data.damageLeft -= taken;
    return taken;
}

void TestFTween::playDamagePercent(GameObject& go, const std::string& percent, const std::string& offset) {
    TestCard* card = cardOf(go);
    if (!card) return;
    // Text that is not a whole number reads as 0 and so takes all remaining damage. The result
    // only updates the record, since playDamage() draws its own number.
    if (card->targetData) takeDamagePercent(*card->targetData, toInt(percent));
    playDamage(go, offset.empty() ? 0 : toFloat(offset));
}

void TestFTween::playEffectHere(GameObject& go, const std::string& id) {
    if (assets::EffectManager* effects = assets::EffectManager::Instance())
        effects->ShowSceneEffect(toInt(id), go.parent() ? &go.parent()->transform() : nullptr,
                                 go.transform().localPosition());
}

void TestFTween::playTailEffect(GameObject& go, const std::string& id) {
    engine::Ref<GameObject> ref(&go);
    // The effect is looked up half a second later, by which time the object may be gone, hence the
    // reference. An object that already has a tail effect does not get a second one.
    script::FTimer::addTimer(0.5f, [ref, id] {
        if (!ref || ref->getComponentInChildren<features::battle::FTailEffect>(true)) return;
        auto* effect = ref->getComponentInChildren<assets::BaseEffect>(true);
        if (!effect) {
            engine::Log::error("can not find BaseEffct!!!!");
            return;
        }
        effect->gameObject()->addComponent<features::battle::FTailEffect>()->SetData(id);
    });
}

void TestFTween::cameraAction(const std::string& id) {
    features::battle::Battle3DRoot* r = root();
    if (!r || !r->battleCamera) return;
    ActionPlayer& player = ActionPlayer::Get(*r->battleCamera->gameObject());
    // A camera script that is still running is counted out before the new id is looked up, so an
    // unknown or empty script also stops the current movement.
    if (player.isPlaying()) decreasePlayerCount(player);
    const std::string script =
        features::battle::BattleView::Instance().tables.getActionScript(toInt(id, -1));
    if (script.empty()) return;
    player.clearRegisteredFunctions();
    engine::Ref<features::battle::Battle3DRoot> ref(r);
    // The camera needs its own conversions, so this does not go through registerFunctions(), which
    // would install the cards' ones. Its scripts get none of the named functions and see only the
    // attacker's variables.
    player.positionInvert = [ref](Vec3 p) { return ref ? ref->getCameraPositionInCanvas1(p) : p; };
    player.positionRevert = [ref](Vec3 p) { return ref ? ref->getCameraStandardPositionInCanvas1(p) : p; };
    startPlayer(player, script, {m_variables});
}

void TestFTween::timeScaleTo(const std::string& factor) {
    // The factor is a percentage of the fight speed: "50" at speed 2 gives 1. Unreadable text
    // counts as 100 and leaves the plain fight speed.
    mTimeScaleFactor = toInt(factor, 100);
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance())
        scale->ChangeTimeScale(scale->fightSpeed * mTimeScaleFactor / 100.0);
}

// ---- TestFightUIPopup ----

namespace {
engine::Ref<TestFightUIPopup>& popupInstance() {
    static engine::Ref<TestFightUIPopup> instance;
    return instance;
}
}  // namespace

TestFightUIPopup* TestFightUIPopup::Instance() { return popupInstance().get(); }

void TestFightUIPopup::describe(engine::Fields& f) {
    f.ref("StatusEffect", &TestFightUIPopup::StatusEffect)
        .ref("SkillEffect", &TestFightUIPopup::SkillEffect)
        .ref("Parent", &TestFightUIPopup::Parent)
        .refs("mTabs", &TestFightUIPopup::mTabs)
        .value("mTabIds", &TestFightUIPopup::mTabIds)
        .ref("skillInfoLabel", &TestFightUIPopup::skillInfoLabel)
        .ref("mPre", &TestFightUIPopup::mPre)
        .ref("mNext", &TestFightUIPopup::mNext);
}

void TestFightUIPopup::awake() {
    // The first popup to wake is the shared one; later ones do not replace it, and onDestroy()
    // clears the entry only for the popup that holds it.
    if (!popupInstance()) popupInstance() = engine::Ref<TestFightUIPopup>(this);
}

void TestFightUIPopup::onDestroy() {
    if (popupInstance().get() == this) popupInstance() = {};
}

void TestFightUIPopup::PlayFightUIEffect(Vec3 position, features::battle::NumberStyle kind,
                                         const std::vector<int32_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        DamageData d;
        // The offsets repeat as 50, 100, 150, so a fourth value is back at 50. The entry starts
        // lower by its offset, and each further value waits another 0.1 seconds.
        d.offsetPos = Vec3(0, static_cast<float>((i % 3) * 50 + 50), 0);
        d.position = position - d.offsetPos;
        d.Hp = values[i];
        d.uiType = kind;
        d.delta = 0.1f * static_cast<float>(i);
        mData.push_back(d);
    }
    timer = true;
}

// Shows queued numbers whose delay has run out and counts the others down by the frame time. Once
// the queue is empty the next frame switches the timer off, so idle frames return at once.
void TestFightUIPopup::update() {
    if (!timer) return;
    if (mData.empty()) {
        timer = false;
        return;
    }
    const float dt = static_cast<float>(world().time().deltaTime());
    for (auto it = mData.begin(); it != mData.end();) {
        if (it->delta <= 0) {
            // Copied because erasing the entry ends its life, while its values are still needed
            // below.
            const DamageData d = *it;
            it = mData.erase(it);
            GameObject* go = makeEffect(d.position, 1.5);
            if (!go) continue;
            // Adding the offset back restores the position first asked for, so a follow-up number
            // appears there and not at the lowered start.
            fill(*go, d.position + d.offsetPos, d.uiType, d.Hp);
            gui::TweenPosition* move = gui::TweenPosition::Begin(*go, 1.0, d.position + Vec3(0, 90, 0));
            if (move) move->setMethod(gui::TweenMethod::EaseOut);
            if (it != mData.end()) ++it;  // the entry after a shown one waits for the next frame
        } else {
            it->delta -= dt;
            ++it;
        }
    }
}

// Shows a single number at once, without the queue or the upward movement, and keeps it for one
// second. Null comes back when there is no template.
GameObject* TestFightUIPopup::PlayFightUIEffect(Vec3 position, features::battle::NumberStyle kind,
                                                int32_t value) {
    GameObject* go = makeEffect(position, 1.0);
    if (go) fill(*go, position, kind, value);
    return go;
}

GameObject* TestFightUIPopup::makeEffect(Vec3 at, double life) {
    if (!StatusEffect) {
        engine::Log::warning("TestFightUIPopup: no StatusEffect template; the effect is not shown");
        return nullptr;
    }
    GameObject* go = engine::instantiate(*StatusEffect, gameObject());
    go->transform().setLocalPosition(at);
    go->transform().setLocalScale(Vec3::one());
    go->setActive(true);
    // The effect is scheduled for destruction here, so callers must not keep the pointer beyond
    // its life in seconds.
    engine::destroy(go, life);
    return go;
}

void TestFightUIPopup::fill(GameObject& effect, Vec3 at, features::battle::NumberStyle kind,
                            int32_t value) {
    using features::battle::NumberStyle;
    GameObject* num = findChild(effect, "Offset/NumEffect");
    GameObject* word = findChild(effect, "Offset/StatusEffect");
    // Kinds from Wudi upwards show neither number nor word, though the effect object itself lives
    // out its time.
    if (kind == NumberStyle::Wudi || static_cast<int>(kind) > static_cast<int>(NumberStyle::Wudi)) {
        setShown(num, false);
        setShown(word, false);
        return;
    }
    const features::battle::NumberLook look = features::battle::numberLook(kind, value);
    // Some kinds show their word first and the number a moment later. CritBlock leads to Critical
    // and Block to SubHP; neither of those has a follow-up, so the chain ends after one step.
    std::optional<NumberStyle> followUp;
    switch (kind) {
        case NumberStyle::Block: followUp = NumberStyle::SubHP; break;
        case NumberStyle::CritBlock: followUp = NumberStyle::Critical; break;
        case NumberStyle::BuQu:
        case NumberStyle::JianRen:
            if (value >= 1) followUp = NumberStyle::SubHP;
            break;
        case NumberStyle::Fanji:
        case NumberStyle::Lianji: followUp = NumberStyle::SubHP; break;
        default: break;
    }
    // When a number and a word appear together they are moved 45 down and 45 up so that they do
    // not overlap.
    const bool apart = (kind == NumberStyle::Dodge && value >= 1) || kind == NumberStyle::Critical;
    if (num) num->transform().setLocalPosition({0, apart ? -45.0f : 0.0f, 0});
    fillSprites(num, look.glyphs, 24);
    if (word) {
        word->transform().setLocalPosition({0, apart ? 45.0f : 0.0f, 0});
        if (auto* sprite = word->getComponent<gui::UISprite>()) sprite->setSpriteName(look.status);
        setShown(word, !look.status.empty());
    }
    if (followUp) {
        const NumberStyle next = *followUp;
        engine::Ref<TestFightUIPopup> self(this);
        invoke(0.3, [self, at, next, value] {
            if (self) self->PlayFightUIEffect(at, next, value);
        });
    }
}

// The sign of the buff's status picks the second sprite: 1 or more uses the configured name, a
// negative one uses a fixed sprite and greys the row, and 0 leaves just the first. An unknown buff
// shows nothing.
void TestFightUIPopup::PlayBuffEffect(Vec3 position, int32_t buffId, bool isTween) {
    auto buff = features::battle::BattleView::Instance().tables.getBuff(buffId);
    if (!buff) return;
    GameObject* go = makeEffect(position, 1.0);
    if (!go) return;
    std::vector<std::string> names;
    if (!buff->attackedeffectname1().empty()) names.push_back(buff->attackedeffectname1());
    if (!buff->attackedeffectname2().empty()) {
        if (buff->status() >= 1)
            names.push_back(buff->attackedeffectname2());
        else if (buff->status() < 0)
            names.push_back("jiantou_hui");
    }
    fillSprites(findChild(*go, "Offset/NumEffect"), names, 60, buff->status() < 0);
    setShown(findChild(*go, "Offset/StatusEffect"), false);
    if (isTween) gui::TweenPosition::Begin(*go, 0.1, position + Vec3(0, 100, 0));
}

void TestFightUIPopup::PlayBuffEffect(Vec3 position, const std::vector<int32_t>& buffIds) {
    if (buffIds.empty()) return;
    // A single buff is shown in place and stands still. Several are staggered at 0.01, 0.11, 0.21
    // seconds and so on, start 50, 100 or 150 lower, and move up.
    if (buffIds.size() == 1) {
        PlayBuffEffect(position, buffIds.front(), false);
        return;
    }
    engine::Ref<TestFightUIPopup> self(this);
    for (std::size_t i = 0; i < buffIds.size(); ++i) {
        const Vec3 at = position - Vec3(0, static_cast<float>((i % 3) * 50 + 50), 0);
        const int32_t id = buffIds[i];
        invoke(0.1 * static_cast<double>(i) + 0.01, [self, at, id] {
            if (self) self->PlayBuffEffect(at, id, true);
        });
    }
}

// The argument is not used: the name sprite comes from the skill chosen on the bench, through the
// static SkillId.
void TestFightUIPopup::PlaySkillAnim(int32_t) {
    if (!SkillEffect) return;
    GameObject* go = engine::instantiate(*SkillEffect, Parent ? Parent.get() : gameObject());
    go->transform().setLocalPosition({0, 200, 0});
    go->transform().setLocalScale(Vec3::one());
    go->setActive(true);
    auto skill =
        features::battle::BattleView::Instance().tables.getSkill(TestScriptEditor::SkillId);
    if (skill && !skill->skillsprite().empty()) {
        if (GameObject* name = findChild(*go, "SkillNameTex"))
            if (auto* sprite = name->getComponent<gui::UISprite>()) sprite->setSpriteName(skill->skillsprite());
    }
    engine::destroy(go, 1.5);
}

// ---- TestScriptEditor ----

void TestScriptEditor::describe(engine::Fields& f) {
    f.ref("_parent", &TestScriptEditor::_parent)
        .value("_skill", &TestScriptEditor::_skill)
        .value("_effect", &TestScriptEditor::_effect)
        .value("_action", &TestScriptEditor::_action)
        .value("Friend", &TestScriptEditor::Friend)
        .value("position0", &TestScriptEditor::position0)
        .value("position1", &TestScriptEditor::position1)
        .value("position2", &TestScriptEditor::position2)
        .value("position3", &TestScriptEditor::position3)
        .value("position4", &TestScriptEditor::position4)
        .value("position5", &TestScriptEditor::position5);
}

// An empty path and a missing resource both give an empty text, so update() sees a change when a
// resource that had text goes missing.
std::string TestScriptEditor::textOf(const std::string& path) {
    if (path.empty()) return {};
    return engine::Resources::loadText(path).value_or(std::string());
}

// Stores the three texts first, as update() compares against them and would otherwise reload on
// each frame. With the tables already loaded everything is ready on return; otherwise a routine
// starts, and update() waits until isLoaded() turns true.
void TestScriptEditor::reloadConfig() {
    mSkillStr = textOf(_skill);
    mEffectStr = textOf(_effect);
    mActionStr = textOf(_action);
    // The registry is dropped and made again, so every loader reads the tables afresh.
    config::ProtoManager::clearInstance();
    // The battle view's tables are emptied along with the registry, so lookups do not go on
    // returning entries from before the reload.
    features::battle::BattleView::Instance().tables.clear();
    if (!config::DBProtoManager::isInstance() || !config::DBProtoManager::Instance().isLoaded()) {
        // A scene opened on its own: the packaged tables are copied where the store reads them
        // (before the store first opens its data file), then read.
        const auto shipped = engine::FileSystem::contentFolder() / "package" / "extraconfig";
        const auto target = engine::FileSystem::dataFolder() / "assets" / "extraconfig";
        for (const char* file : {"db_index.txt", "config_big_file.qmr", "fight_config.qmr"})
            if (!engine::FileSystem::isFile(target / file)) engine::FileSystem::copyFile(shipped / file, target / file);
        app::appServices().registerConfigLoaders();
        startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "skill test config");
        return;
    }
    std::string failure;
    if (!config::ConfigLoaders::Instance().createAll(config::ProtoManager::Instance(), failure))
        engine::Log::error("skill test bench: the tables did not load: " + failure);
}

// The index must lie within the list. setUpControls() sets it to 0 whenever it refreshes the list,
// and the two choosing methods wrap at the ends.
void TestScriptEditor::showSkill() {
    if (skillConfigs.empty()) return;
    const auto& skill = skillConfigs[static_cast<std::size_t>(skillIndex)];
    SkillId = skill->skillid();
    TestFightUIPopup* popup = TestFightUIPopup::Instance();
    if (popup && popup->skillInfoLabel) popup->skillInfoLabel->setText(skill->skillname());
}

// Marks the first `count` slots: 3 selects slots 0, 1 and 2. Zero or less leaves no slot, and
// chooseTargets() then draws one card at random.
void TestScriptEditor::setTargetCount(int count) {
    targets.assign(static_cast<std::size_t>(std::max(count, 0)), true);
}

void TestScriptEditor::choosePrevious() {
    if (skillConfigs.empty()) return;
    // Stepping back from the first skill leads to the last one; chooseNext() wraps the other way.
    skillIndex = skillIndex <= 0 ? static_cast<int>(skillConfigs.size()) - 1 : skillIndex - 1;
    showSkill();
}

void TestScriptEditor::chooseNext() {
    if (skillConfigs.empty()) return;
    skillIndex = skillIndex + 1 >= static_cast<int>(skillConfigs.size()) ? 0 : skillIndex + 1;
    showSkill();
}

void TestScriptEditor::setUpControls() {
    if (auto skills = config::ProtoManager::Instance().getProto<features::battle::SkillConfig>())
        skillConfigs = skills->getAllRecords();
    if (skillConfigs.empty()) engine::Log::warning("skill test bench: no skill to choose");
    else engine::Log::info(fmt::format("skill test bench: {} skills", skillConfigs.size()));
    // Every run starts again with one target and the first skill, so a reload also drops the
    // tester's choice.
    targets = {true};
    skillIndex = 0;
    showSkill();
    TestFightUIPopup* popup = TestFightUIPopup::Instance();
    if (!popup) return;
    engine::Ref<TestScriptEditor> self(this);
    for (std::size_t i = 0; i < popup->mTabs.size(); ++i) {
        if (!popup->mTabs[i]) continue;
        // A tab without an id of its own stands for its position: the third tab selects three
        // targets.
        const int count = i < popup->mTabIds.size() ? popup->mTabIds[i] : static_cast<int>(i) + 1;
        m_subs += popup->mTabs[i]->onClicked.subscribe([self, count] {
            if (self) self->setTargetCount(count);
        }, this);
    }
    if (popup->mPre)
        m_subs += popup->mPre->onClicked.subscribe([self] {
            if (self) self->choosePrevious();
        }, this);
    if (popup->mNext)
        m_subs += popup->mNext->onClicked.subscribe([self] {
            if (self) self->chooseNext();
        }, this);
}

// Lays out a team in rows of three on a field 640 wide, its height following the screen's shape
// within limits. Columns stand at x 120, 320 and 520, and the teams mirror each other around y
// 480. On a 640 by 960 screen, index 4 is row 1, column 1: the distance is 200 + 960 / 7 = 337.1,
// so team one is at y 142.9 and team two at 817.1.
Vec3 TestScriptEditor::getHeroPosition(bool team2, int32_t index, int screenWidth, int screenHeight) {
    const float ratio = screenWidth > 0 ? static_cast<float>(screenHeight) / static_cast<float>(screenWidth) : 1.5f;
    const float h = std::clamp(640.0f * ratio, 960.0f, 1137.7778f);
    const int32_t row = index / 3;
    const int32_t column = index % 3;
    const float d = static_cast<float>(row) * 200 + h / 7;
    return {static_cast<float>(column - 1) * 200 + 320, team2 ? 480 + d : 480 - d, 0};
}

Vec3 TestScriptEditor::getHeroPosition(bool team2, int32_t index) const {
    return getHeroPosition(team2, index, world().screenWidth(), world().screenHeight());
}

void TestScriptEditor::createCards() {
    if (m_cardsMade) return;
    // Set before the work, so a missing template is reported once and not on each frame from
    // update().
    m_cardsMade = true;
    GameObject* parent = _parent ? _parent.get() : (root() ? root()->canvas1.get() : gameObject());
    engine::Ref<TestScriptEditor> self(this);
    for (int32_t i = 0; i < 12; ++i) {
        GameObject* go = engine::Templates::instantiate(kCardTemplate, parent);
        if (!go) {
            engine::Log::error(std::string("skill test bench: no card template ") + kCardTemplate);
            return;
        }
        auto* card = go->getComponent<TestCard>();
        if (!card) card = go->addComponent<TestCard>();
        // Cards 0 to 5 form the first team and 6 to 11 the second. chooseTargets() depends on this
        // split when it tells the attacker's side from its index.
        card->setData([self](TestCard& tapped) {
            if (self) self->onCardClick(tapped);
        }, i < 6 ? 1 : -1, i);
        go->transform().setLocalScale(Vec3::one());
        go->transform().setLocalRotation(engine::Quat());
        // Needs the battle root that start() makes sure of: without it setPosition() stores the
        // position but does not move the card.
        card->setPosition(getHeroPosition(i >= 6, i % 6));
        (i < 6 ? mTeam1 : mTeam2).push_back(engine::Ref<TestCard>(card));
    }
    engine::Resources::unloadUnusedAssets();
    engine::Log::info(fmt::format("skill test bench: {} cards", mTeam1.size() + mTeam2.size()));
}

void TestScriptEditor::start() {
    if (!root()) {
        // The scene's battle root: a camera and the card canvas, as a battle scene has them.
        GameObject* go = GameObject::create("Battle3DRoot");
        GameObject* camera = GameObject::create("BattleCamera", go);
        auto* cam = camera->addComponent<engine::Camera>();
        GameObject* canvas = GameObject::create("Canvas1", go);
        auto* r = go->addComponent<features::battle::Battle3DRoot>();
        r->battleCamera = engine::Ref<engine::Camera>(cam);
        r->canvas1 = engine::Ref<GameObject>(canvas);
        r->cardRoot = engine::Ref<GameObject>(canvas);
    }
    // A source of random numbers that was set beforehand is kept; the default only fills the gap.
    if (!draw) draw = defaultDraw();
    reloadConfig();
    assets::AudioManager::Init(Vec3(0, 0, 0));
}

// Waits for the tables, then spends one frame on making controls and cards. From then on it reads
// the three texts each frame, so an edited table takes effect without a restart.
void TestScriptEditor::update() {
    if (!config::DBProtoManager::isInstance() || !config::DBProtoManager::Instance().isLoaded()) return;
    if (!m_cardsMade) {
        setUpControls();
        createCards();
        return;
    }
    if (textOf(_effect) != mEffectStr || textOf(_action) != mActionStr || textOf(_skill) != mSkillStr) {
        reloadConfig();
        // The skill records came from the registry that the reload has just dropped, so the list
        // has to be fetched again.
        setUpControls();
    }
}

void TestScriptEditor::onDestroy() {
    // This gives up only the bench's own hold. Scripts that are still running keep the play alive
    // through their callbacks.
    if (m_play) m_play.reset();
    // The plays pointed the script engine's shake and sound hooks at the bench; a battle sets
    // its own when it starts.
    ActionPlayer::play_shake = nullptr;
    ActionPlayer::play_earth_quake = nullptr;
    ActionPlayer::play_sound = nullptr;
}

// Targets come from the opposite team, or from the attacker's own when `Friend` is set. For
// attacker 8 with `Friend` off, the comparison is true and gives the first team; with it on, the
// second.
std::vector<TestCard*> TestScriptEditor::chooseTargets(const TestCard& attacker, const TestFTween::Draw& choose) const {
    const bool attackerTeam2 = attacker.index > 5;
    const auto& team = (attackerTeam2 != Friend) ? mTeam1 : mTeam2;
    std::vector<TestCard*> chosen;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i]) continue;
        // A count above the team's size, such as 7 for six cards, is refused here. onCardClick()
        // catches the exception, logs it and frees the bench.
        if (i >= team.size()) throw std::out_of_range(fmt::format("target slot {} is beyond the {} cards of a team", i, team.size()));
        chosen.push_back(team[i].get());
    }
    // With no slot marked, one card is drawn from the team. The upper bound given to `choose` has
    // to be exclusive, or the index could run past the end.
    if (chosen.empty() && !team.empty())
        chosen.push_back(team[static_cast<std::size_t>(choose(0, static_cast<int32_t>(team.size())))].get());
    return chosen;
}

void TestScriptEditor::onCardClick(TestCard& card) {
    if (mIsRuning) return;
    // Set before the play is created, because a play without scripts completes inside create() and
    // clears the flag again. Setting it afterwards would lock the bench.
    mIsRuning = true;
    try {
        std::vector<TestCard*> hit = chooseTargets(card, draw ? draw : defaultDraw());
        engine::Ref<TestScriptEditor> self(this);
        m_play = TestFTween::create(&card, std::move(hit), SkillId, [self] {
            if (self) self->mIsRuning = false;
        }, draw);
    } catch (const std::exception& e) {
        // A failed start frees the bench for the next tap.
        engine::Log::error(std::string("skill test bench: the play did not start: ") + e.what());
        mIsRuning = false;
    }
}

// Removes blanks and line breaks first, so that ";" and "<" meet even when they stood on separate
// lines, then turns each such pair into one line break. "a; <b>" becomes "a", a line break and
// "b>"; a ";" without "<" stays.
std::string TestScriptEditor::replace(std::string str) {
    std::erase_if(str, [](char c) { return c == '\n' || c == '\t' || c == ' ' || c == '\r'; });
    std::string out;
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] == ';' && i + 1 < str.size() && str[i + 1] == '<') {
            out += '\n';
            ++i;
            continue;
        }
        out += str[i];
    }
    return out;
}

void registerSkillTestBench() {
    engine::ComponentTypes::add<TestCard>("TestCard");
    engine::ComponentTypes::add<TestFightUIPopup>("TestFightUIPopup");
    engine::ComponentTypes::add<TestScriptEditor>("TestScriptEditor");
}

}  // namespace debug
