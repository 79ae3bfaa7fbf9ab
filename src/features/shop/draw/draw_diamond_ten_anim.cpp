/*
 * Plays the crystal movie from a queue of timed actions. update() feeds scaled frame time to
 * stepMovie(), which starts the camera clip, rise() and fall() once each when their times have
 * passed. Those two queue the moves of the crystals through at(), and the landings in turn queue
 * the card flights, the name messages and the end. All of it shares the clock m_time and a single
 * card object, so one flight has to be over before the next begins. The hero ids are read at each
 * landing, so setHerosId() must come before the first.
 */
#include "features/shop/draw/draw_diamond_ten_anim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/audio_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/battle_shake.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_stage_anim.h"
#include "gui/tweens.h"
#include "script/tweeners.h"

namespace features::shop {

namespace {

// Carries no "is_hero" key, unlike the message with the same id from the gold sequence, so a
// receiver of both has to cope without it.
void postName(int heroId, bool show) {
    auto bundle = core::Bundle::create();
    bundle->setValue("item_id", heroId);
    bundle->setValue("show", show);
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_SHOW_ONE_CARD, bundle);
}

// Makes sure a later play() by name finds a clip: a missing Animation is added with automatic play
// off, and a clip is created only for a name that has none, so clips from the template stay as
// they are.
engine::Animation* clips(engine::GameObject& go, const std::vector<std::string>& names, double seconds) {
    auto* anim = go.getComponent<engine::Animation>();
    if (!anim) {
        anim = go.addComponent<engine::Animation>();
        anim->setPlayAutomatically(false);
    }
    for (const std::string& name : names) {
        if (!anim->getClip(name)) anim->addClip(std::make_shared<engine::AnimationClip>(name, seconds), name);
    }
    return anim;
}

}  // namespace

void DrawDiamondTenAnim::setHerosId(const std::vector<int>& ids) {
    // The clamp comes before the cast because a negative count turned into size_t would be huge
    // and let every id through.
    const size_t most = static_cast<size_t>(std::max(_crystalNum, 0));
    if (ids.size() > most) engine::Log::error("card number is beyound ten~!!!!");
    m_heroIds.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), most)));
}

engine::Vec3 DrawDiamondTenAnim::crystalPlace(int index, engine::Vec3 origin) const {
    // The last index, and anything above it, is the centre. With a radius of 3, index 0 lies 3
    // ahead of the origin on z, and index 3 (120 degrees) about 2.6 along x and 1.5 back on z; the
    // height is the origin's.
    if (index >= _crystalNum - 1) return origin;
    // Nine on the circle, 40 degrees apart (360 / 9 in whole numbers), the tenth in its centre.
    const float degrees = static_cast<float>(40 * index);
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const engine::Vec3 forward{std::sin(rad), 0, std::cos(rad)};
    return origin + forward * _radio;
}

void DrawDiamondTenAnim::playShowCardName(int heroId) {
    postName(heroId, true);
    // The hiding message waits in the movie's queue, so it goes out only while stepMovie() keeps
    // being called.
    at(m_time + 0.5, [heroId] { postName(heroId, false); });
}

void DrawDiamondTenAnim::start() { prepare(); }

void DrawDiamondTenAnim::prepare() {
    // Reached from both start() and every stepMovie(), so the flag lets the crystals be built and
    // the clock be set to 0 only once.
    if (m_prepared) return;
    m_prepared = true;
    engine::GameObject* host = gameObject();
    if (!host) return;
    auto made = [host](const char* name, bool active) {
        engine::GameObject* go = engine::GameObject::create(name, host);
        go->setActive(active);
        return engine::Ref<engine::GameObject>(go);
    };
    if (!_card) {
        _card = made("Card", false);
        _card->transform().setLocalPosition({0, 1, DrawStageAnim::kCardDistance});
    }
    _sceneItem = engine::Ref<assets::SceneItem3D>(_card->getComponentInChildren<assets::SceneItem3D>(true));
    if (!_sceneItem) _sceneItem = engine::Ref<assets::SceneItem3D>(assets::SceneItem3D::createItem(_card->transform()));
    // A camera set beforehand wins over the stage's. With neither, the movie still runs, without
    // the camera clip and the shakes.
    if (!_camera) {
        if (DrawCardScene* stage = DrawCardScene::Instance()) _camera = stage->_sceneCamera;
    }
    if (!_particleSys) _particleSys = made("CollisionEffect", false);
    if (!_showEffect) _showEffect = made("ShowEffect", false);
    if (!_crystalTemplate) {
        _crystalTemplate = made("Crystal", false);
        _crystalTemplate->transform().setLocalPosition({0, -2, 4});
    }
    clips(*_crystalTemplate, _crystalAnims, 1.0);
    // Before the copies are made, which carry it.
    showFlatProp(*_crystalTemplate, DrawStageAnim::kCrystalSize);
    // Fixes the count whatever was set before, matching the nine places on the circle and the one
    // in the centre.
    _crystalNum = 10;
    // Kept before anything moves: rise() lays out the starting circle around this point.
    m_riseFrom = _crystalTemplate->transform().localPosition();
    m_crystals.clear();
    // The template itself is crystal 0, so the loop makes only nine copies. It is therefore moved,
    // hidden and destroyed like the others and cannot serve as a template afterwards.
    m_crystals.push_back(_crystalTemplate);
    engine::Transform* parent = _crystalTemplate->transform().parent();
    for (int i = 1; i < _crystalNum; ++i) {
        engine::GameObject* copy = engine::instantiate(*_crystalTemplate, parent ? parent->gameObject() : host);
        copy->setName("Crystal" + std::to_string(i));
        engine::Transform& t = copy->transform();
        t.setLocalPosition(_crystalTemplate->transform().localPosition());
        t.setLocalEulerAngles(_crystalTemplate->transform().localEulerAngles());
        t.setLocalScale(_crystalTemplate->transform().localScale());
        m_crystals.emplace_back(copy);
    }
    m_time = 0;
    m_finished = false;
}

// Takes a time on the movie's clock, not a delay, hence the m_time + ... at the callers. The list
// stays unsorted; stepMovie() looks for the earliest entry. It is a member, so actions that
// capture this go when the object goes.
void DrawDiamondTenAnim::at(double time, std::function<void()> act) { m_due.push_back({time, std::move(act)}); }

void DrawDiamondTenAnim::sound(const std::string& path) {
    // A set playSound replaces the audio manager entirely; with neither of them the sound is
    // skipped.
    if (playSound) {
        playSound(path);
    } else if (auto* audio = assets::AudioManager::existing()) {
        audio->PlayOneShortSound(path);
    }
}

void DrawDiamondTenAnim::stepMovie(double dt) {
    prepare();
    // The comparison is strict and the clock advances at the end of a step, so with a start time
    // of 0 the camera clip begins on the second step, not the first.
    if (m_time > _stepCameraAnimTime && !m_cameraDone) {
        m_cameraDone = true;
        if (_camera && !_cameraAnim.empty()) clips(*_camera, {_cameraAnim}, 4.0)->play(_cameraAnim);
    }
    // Comes before the queue is worked off, so what rise() and fall() schedule for the current
    // time still runs in this step.
    if (m_time > _stepCrystalMoveUpTime && !m_rose) {
        m_rose = true;
        rise();
    }
    if (m_time > _stepCrystalMoveDownTime && !m_fell) {
        m_fell = true;
        fall();
    }
    // What fell due, in time order; an action may schedule more.
    for (;;) {
        // Among equal times min_element takes the first, so actions due together run in the order
        // they were queued. A crystal is thus activated before its clip is played.
        auto next = std::min_element(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
        if (next == m_due.end() || next->at > m_time) break;
        // The action is moved out and erased before it runs, because it may call at(), and growing
        // m_due would invalidate the iterator.
        std::function<void()> act = std::move(next->act);
        m_due.erase(next);
        act();
    }
    // Advancing last means that actions see the clock as it stood at the start of the step. After
    // a long frame several may run at once, and what they schedule counts from this clock, not
    // from their own due time.
    m_time += dt;
}

void DrawDiamondTenAnim::update() { stepMovie(engine::World::current().time().deltaTime()); }

void DrawDiamondTenAnim::rise() {
    for (int i = 0; i < static_cast<int>(m_crystals.size()); ++i) {
        engine::Ref<engine::GameObject> crystal = m_crystals[static_cast<size_t>(i)];
        if (!crystal) continue;
        // Placed at once, while the move up is queued: each crystal goes from its place on the
        // lower circle to the same place on the circle around _crystalEndPos.
        crystal->transform().setLocalPosition(crystalPlace(i, m_riseFrom));
        const engine::Vec3 to = crystalPlace(i, _crystalEndPos);
        // With the defaults the last crystal sets off 9 * 0.3 = 2.7 s after the first and arrives
        // 1 s later, at about 5.7 s. That is before the falls begin at 6 s; longer rise times need
        // a later fall.
        const double begin = m_time + i * _crystalMoveUpInterval;
        at(begin, [this, crystal, to] {
            if (!crystal) return;
            crystal->setActive(true);
            if (auto* move = gui::TweenPosition::Begin(*crystal, _crystalMoveUpTime, to))
                move->setMethod(gui::TweenMethod::EaseIn);
            sound("audio/sound/ck_zuanshi10_fly");
            DrawStageAnim::restartEffect(_showEffect.get());
        });
        at(begin + (i == 0 ? 0.01 : 0), [this, crystal] {
            if (!crystal) return;
            if (auto* anim = crystal->getComponent<engine::Animation>()) {
                anim->setWrapMode(engine::WrapMode::Loop);
                if (!_crystalAnims.empty()) anim->play(_crystalAnims[0]);
            }
        });
    }
}

void DrawDiamondTenAnim::fall() {
    for (int i = 0; i < static_cast<int>(m_crystals.size()); ++i) {
        engine::Ref<engine::GameObject> crystal = m_crystals[static_cast<size_t>(i)];
        // Crystal 9 has its base at 6 + 9 * 3 = 33 s, shakes for 0.4 s, drops for 0.6 s and lands
        // at about 34 s.
        const double base = m_time + i * _crystalMoveDownInterval;
        at(base + (i == 0 ? 0.01 : 0), [this, crystal] {
            auto* anim = crystal ? crystal->getComponent<engine::Animation>() : nullptr;
            if (anim && _crystalAnims.size() > 1) anim->play(_crystalAnims[1]);
        });
        at(base + _crystalShakeTime, [this, crystal] {
            if (!crystal) return;
            if (auto* move = gui::TweenPosition::Begin(*crystal, _crystalMoveDownTime, _crystalDispearPos))
                move->setMethod(gui::TweenMethod::EaseIn);
        });
        // Timed from the same base as the tween rather than by a tween callback, so the landing
        // happens even if the crystal is gone by then.
        at(base + _crystalShakeTime + _crystalMoveDownTime, [this, i] { land(i); });
    }
}

void DrawDiamondTenAnim::land(int index) {
    if (_camera) battle::FShake::Shake(*_camera, {0.2f, 0.2f, 0.2f}, 0.2f);
    DrawStageAnim::restartEffect(_particleSys.get());
    sound("audio/sound/ck_zuanshi10_hit");
    // Heroes are handed out by a running flight count, not by crystal index, which gives them in
    // landing order.
    flyCard(m_flights++);
    engine::Ref<engine::GameObject> crystal = m_crystals[static_cast<size_t>(index)];
    // Hidden at once but destroyed 0.7 s later. The entry stays in m_crystals, so the indices of
    // later landings still hold.
    if (crystal) crystal->setActive(false);
    at(m_time + 0.7, [crystal] {
        if (crystal) engine::destroy(crystal.get());
    });
    // The last flight hides its card after 1 s, so the 2 s wait leaves its name message time to go
    // out before the shop is told to show its controls.
    if (index == static_cast<int>(m_crystals.size()) - 1) {
        at(m_time + 2, [this] {
            if (_card) _card->setActive(false);
            m_finished = true;
            core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_DRAW_CARD_UI);
        });
    }
}

void DrawDiamondTenAnim::flyCard(int flight) {
    if (!_card) return;
    engine::Transform& card = _card->transform();
    engine::Camera* cam = _camera ? _camera->getComponent<engine::Camera>() : nullptr;
    // The resting place and scale are taken on the first flight only, since every flight moves the
    // card away from them. This runs even when there is no hero to show.
    if (flight == 0) {
        // The card ends close to the camera, so the near plane is brought in to 0.3 at most; a
        // smaller value is kept.
        if (cam) cam->setNearClipPlane(std::min(cam->nearClipPlane(), 0.3f));
        m_cardPos = card.localPosition();
        m_cardEuler = card.localEulerAngles();
        float depth = DrawStageAnim::kCardDistance;
        if (_camera) depth = _camera->transform().inverseTransformPoint(card.position()).z;
        // A card level with or behind the camera has no usable depth, so the standard distance
        // stands in for the scale.
        if (depth <= 0) depth = DrawStageAnim::kCardDistance;
        m_cardScale = DrawStageGeometry::pixelScale(depth, cam ? cam->fieldOfView() : 60.0f);
    }
    const int heroId = flight < static_cast<int>(m_heroIds.size()) ? m_heroIds[static_cast<size_t>(flight)] : 0;
    if (heroId == 0) return;  // no hero left for this crystal: no card, no name
    if (_sceneItem) _sceneItem->setCardInfo(heroId, 4, 1);
    const engine::Vec3 cameraEuler = _camera ? _camera->transform().localEulerAngles() : engine::Vec3{0, 0, 0};
    card.setLocalEulerAngles(cameraEuler);
    const float s = _cardInitScale * m_cardScale;
    card.setLocalScale({s, s, s});
    card.setLocalPosition(m_cardPos);
    _card->setActive(true);
    // Up before the camera, turning once, tilting forward and back.
    const engine::Vec3 cameraAt = _camera ? _camera->transform().localPosition() : engine::Vec3{0, 0, 0};
    engine::Vec3 toward = m_cardPos - cameraAt;
    toward = toward.normalized();
    // The end lies on the line from camera to card, and its height is then replaced. With the
    // camera at (0, 1, 0) and the card straight ahead, the line gives (0, 1, 1.3) and the flight
    // ends at (0, 2, 1.3).
    engine::Vec3 end = cameraAt + toward * _cardDisCamera;
    end.y = _cardEndHight;
    if (auto* move = gui::TweenPosition::Begin(*_card, _cardFlyTime, end)) move->setMethod(gui::TweenMethod::EaseIn);
    // The turns cancel out: a full 360 degrees around y, and 20 degrees of tilt in the first half
    // that the action queued below takes back in the second.
    script::TweenerRotationY::By(*_card, _cardFlyTime, 360.0f);
    if (auto* tilt = script::TweenerRotationX::By(*_card, _cardFlyTime * 0.5f, 20.0f))
        tilt->setEase(script::Easing::Ease::CircIn);
    engine::Ref<engine::GameObject> go = _card;
    at(m_time + _cardFlyTime * 0.5, [go, this] {
        if (!go) return;
        if (auto* back = script::TweenerRotationX::By(*go, _cardFlyTime * 0.5f, -20.0f))
            back->setEase(script::Easing::Ease::CircIn);
    });
    at(m_time + _cardFlyTime, [heroId] { postName(heroId, true); });
    // Card and name go together 1 s after the landing. All flights use this one object, so
    // landings less than 1 s apart would let this action hide the next hero's card.
    at(m_time + 1.0, [go, heroId] {
        if (go) go->setActive(false);
        postName(heroId, false);
    });
}

// The camera, the rise and fall start times and the crystal count are not bound here. prepare()
// looks up a camera if none is set and fixes the count; the two times keep their defaults unless
// code changes them.
void DrawDiamondTenAnim::describe(engine::Fields& f) {
    f.ref("_card", &DrawDiamondTenAnim::_card)
        .ref("_crystalTemplate", &DrawDiamondTenAnim::_crystalTemplate)
        .ref("_particleSys", &DrawDiamondTenAnim::_particleSys)
        .ref("_showEffect", &DrawDiamondTenAnim::_showEffect)
        .value("_crystalAnims", &DrawDiamondTenAnim::_crystalAnims)
        .value("_cameraAnim", &DrawDiamondTenAnim::_cameraAnim)
        .value("_crystalEndPos", &DrawDiamondTenAnim::_crystalEndPos)
        .value("_crystalDispearPos", &DrawDiamondTenAnim::_crystalDispearPos)
        .value("_stepCameraAnimTime", &DrawDiamondTenAnim::_stepCameraAnimTime)
        .value("_radio", &DrawDiamondTenAnim::_radio)
        .value("_crystalMoveUpTime", &DrawDiamondTenAnim::_crystalMoveUpTime)
        .value("_crystalMoveUpInterval", &DrawDiamondTenAnim::_crystalMoveUpInterval)
        .value("_crystalMoveDownTime", &DrawDiamondTenAnim::_crystalMoveDownTime)
        .value("_crystalMoveDownInterval", &DrawDiamondTenAnim::_crystalMoveDownInterval)
        .value("_crystalShakeTime", &DrawDiamondTenAnim::_crystalShakeTime)
        .value("_cardFlyTime", &DrawDiamondTenAnim::_cardFlyTime)
        .value("_cardInitScale", &DrawDiamondTenAnim::_cardInitScale)
        .value("_cardDisCamera", &DrawDiamondTenAnim::_cardDisCamera)
        .value("_cardEndHight", &DrawDiamondTenAnim::_cardEndHight);
}

}  // namespace features::shop
