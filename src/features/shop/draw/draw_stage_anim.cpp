/*
 * Builds and plays the single draw animations. The geometry functions convert between
 * reference-screen pixels and world units; the stage component uses them to size, place and fly
 * the card; the single draw component queues timed units that call those stage actions. A draw
 * goes from setCardId, which loads the card and the target slot, to start, which makes missing
 * props, takes the camera, poses the card and fills the queue. The queue ends by posting
 * SHOW_DRAW_CARD_UI, and Stop replaces the rest of it with a final picture.
 */
#include "features/shop/draw/draw_stage_anim.h"

#include <cmath>
#include <numbers>

#include "assets/audio_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "assets/textures/texture_loader.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/particles.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "features/battle/battle_shake.h"
#include "features/shop/draw/draw_card_scene.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "script/tweeners.h"

namespace features::shop {

namespace {

// Dividing by 360 instead of 180 halves the angle while turning it into radians: 60 degrees gives
// tan(30°), about 0.577.
float halfFovTan(float fovDegrees) { return std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f); }


engine::GameObject* child(engine::GameObject& parent, const char* name, bool active) {
    engine::GameObject* go = engine::GameObject::create(name, &parent);
    go->setActive(active);
    return go;
}

}  // namespace

// ---- geometry ----

float DrawStageGeometry::pixelScale(float depth, float fovDegrees) {
    // The view is 2 * depth * tan(half angle) high, shared among 960 pixels. At depth 1.6 and 60
    // degrees that is about 1.848 / 960 = 0.00192 world units a pixel.
    return depth * halfFovTan(fovDegrees) * 2.0f / kScreenHeight;
}

engine::Vec3 DrawStageGeometry::endPosition(const engine::Transform& camera, const engine::Transform* parent,
                                            float distance, float height) {
    const engine::Vec3 world = camera.position() + camera.forward().normalized() * distance;
    engine::Vec3 local = parent ? parent->inverseTransformPoint(world) : world;
    // The height is set after the conversion, so it is measured in the parent's space and a tilted
    // camera does not change it.
    local.y = height;
    return local;
}

float DrawStageGeometry::widgetDepth(float scaleX, float fovDegrees) {
    // Applied to a scale made by poseCard, the field of view cancels out and the result is 0.3 *
    // 5.8 = 1.74 times the depth the card was posed at: 1.6 becomes 2.784.
    return scaleX * 5.8f * kScreenHeight * 0.5f / halfFovTan(fovDegrees);
}

engine::Vec3 DrawStageGeometry::widgetTarget(engine::Vec3 widgetWorld, const engine::Camera& sceneCamera,
                                             float scaleX, const engine::Transform* parent) {
    engine::Vec3 screen = widgetWorld;
    if (gui::UICamera* ui = gui::UICamera::mainCamera()) {
        if (engine::Camera* cam = ui->cachedCamera()) screen = cam->worldToScreenPoint(widgetWorld);
    }
    // Replaces the depth seen by the UI camera, which belongs to another view, before the point is
    // carried into the scene camera's world.
    screen.z = widgetDepth(scaleX, sceneCamera.fieldOfView());
    const engine::Vec3 world = sceneCamera.screenToWorldPoint(screen);
    return parent ? parent->inverseTransformPoint(world) : world;
}

// ---- the stage's objects ----

void showFlatProp(engine::GameObject& prop, engine::Vec2 size) {
    if (prop.getComponent<engine::FlatStandIn>()) return;
    prop.addComponent<engine::FlatStandIn>()->setSize(size);
}

// Can be called repeatedly, and is, by both setCardId and start: each object is made only while
// its reference is empty. The card node has to come first because the scene item and the orange
// effect are created under it. Without a game object nothing is made.
void DrawStageAnim::ensureProps() {
    engine::GameObject* host = gameObject();
    if (!host) return;
    if (!_cardNodeRoot) {
        // In front of the camera the instance stands at, where the card takes its size.
        engine::GameObject* card = child(*host, "CardNode", false);
        card->transform().setLocalPosition({0, 1, kCardDistance});
        _cardNodeRoot = engine::Ref<engine::GameObject>(card);
    }
    if (!_sceneItem) {
        // An item already under the card node is taken before a new one is created, so a
        // template's own item is kept.
        _sceneItem = engine::Ref<assets::SceneItem3D>(
            _cardNodeRoot->getComponentInChildren<assets::SceneItem3D>(true));
        if (!_sceneItem) _sceneItem = engine::Ref<assets::SceneItem3D>(assets::SceneItem3D::createItem(_cardNodeRoot->transform()));
    }
    if (!_effectShowCard) _effectShowCard = engine::Ref<engine::GameObject>(child(*host, "EffectShowCard", false));
    if (!_chengkaEffect) _chengkaEffect = engine::Ref<engine::GameObject>(child(*_cardNodeRoot, "ChengkaEffect", false));
    if (!boxAnimation) {
        engine::GameObject* box = child(*host, "Box", true);
        boxAnimation = engine::Ref<engine::Animation>(ensureClip(*box, dropAnimName, 0.5));
        // Both clips sit on the same Animation component, so the second result need not be stored.
        // A box supplied by the template skips this block and keeps its own clips.
        ensureClip(*box, openAnimName, 0.8);
    }
    // Runs for a template's box as well as a made one.
    if (boxAnimation) showFlatProp(*boxAnimation->gameObject(), kBoxSize);
}

engine::Animation* DrawStageAnim::ensureClip(engine::GameObject& go, const std::string& name, double seconds) {
    auto* anim = go.getComponent<engine::Animation>();
    if (!anim) {
        anim = go.addComponent<engine::Animation>();
        // Set only on a component added here, so that a made prop waits for its place in the
        // sequence; an existing component keeps its setting. A clip already present under the name
        // also keeps its own length, whatever `seconds` says.
        anim->setPlayAutomatically(false);
    }
    if (!anim->getClip(name)) anim->addClip(std::make_shared<engine::AnimationClip>(name, seconds), name);
    return anim;
}

void DrawStageAnim::takeCamera() {
    if (DrawCardScene* stage = DrawCardScene::Instance()) _camera = stage->_sceneCamera;
}

float DrawStageAnim::fieldOfView() const {
    const engine::Camera* cam = _camera ? _camera->getComponent<engine::Camera>() : nullptr;
    return cam ? cam->fieldOfView() : 60.0f;
}

// Call it after takeCamera. With no camera it falls back to depth 1.6, 60 degrees and a y angle of
// 0, giving a scale of about 0.3 * 0.00192 = 0.00058. The scale set here is later read by
// flyToWidget.
void DrawStageAnim::poseCard() {
    if (!_cardNodeRoot) return;
    engine::Transform& card = _cardNodeRoot->transform();
    float depth = kCardDistance;
    if (_camera) depth = _camera->transform().inverseTransformPoint(card.position()).z;
    if (depth <= 0) depth = kCardDistance;  // behind the camera: sized as the made card node
    const float s = DrawStageGeometry::kCardScale * DrawStageGeometry::pixelScale(depth, fieldOfView());
    card.setLocalScale({s, s, s});
    // The x and z angles are read back and kept, so just the turn about y follows the camera.
    const engine::Vec3 euler = card.localEulerAngles();
    const float cameraY = _camera ? _camera->transform().localEulerAngles().y : 0.0f;
    card.setLocalEulerAngles({euler.x, cameraY, euler.z});
    const engine::Vec3 at = card.localPosition();
    card.setLocalPosition({at.x, 1, at.z});
}

engine::Vec3 DrawStageAnim::endPosition(float distance, float height) const {
    const engine::Transform* parent = _cardNodeRoot ? _cardNodeRoot->transform().parent() : nullptr;
    if (!_camera) return {0, height, distance};
    return DrawStageGeometry::endPosition(_camera->transform(), parent, distance, height);
}

// The flight and the turn are two separate tweens over the same time, starting from wherever the
// card node stands. The node is shown first because setCardId left it hidden.
void DrawStageAnim::revealFlight(double seconds, engine::Vec3 to, bool sineTurn) {
    if (!_cardNodeRoot) return;
    _cardNodeRoot->setActive(true);
    if (auto* move = gui::TweenPosition::Begin(*_cardNodeRoot, seconds, to)) move->setMethod(gui::TweenMethod::EaseIn);
    if (auto* turn = script::TweenerRotationY::By(*_cardNodeRoot, static_cast<float>(seconds), 360.0f))
        turn->setEase(sineTurn ? script::Easing::Ease::SineIn : script::Easing::Ease::CircIn);
}

void DrawStageAnim::flyToWidget(engine::Vec3 widgetWorld, double seconds) {
    if (!_cardNodeRoot) return;
    const engine::Camera* cam = _camera ? _camera->getComponent<engine::Camera>() : nullptr;
    if (!cam) return;  // no stage camera: the card stays where the reveal left it
    engine::Transform& card = _cardNodeRoot->transform();
    // The card's current scale decides how deep the target lies, so poseCard must have run; the
    // scale itself is not changed by the flight.
    const engine::Vec3 to = DrawStageGeometry::widgetTarget(widgetWorld, *cam, card.localScale().x, card.parent());
    gui::TweenPosition::Begin(*_cardNodeRoot, seconds, to);
}

void DrawStageAnim::shakeCamera() {
    if (_camera) battle::FShake::Shake(*_camera, {0.2f, 0.2f, 0.2f}, static_cast<float>(kShakeSeconds));
}

void DrawStageAnim::restartEffect(engine::GameObject* effect) {
    if (!effect) return;
    effect->setActive(true);
    // Clearing first removes particles left from the previous run, so that the effect starts
    // empty.
    auto replay = [](engine::GameObject& go) {
        if (auto* ps = go.getComponent<engine::ParticleSystem>()) {
            ps->clear(true);
            ps->play(true);
        }
    };
    for (int i = 0; i < effect->childCount(); ++i) {
        if (engine::GameObject* c = effect->child(i)) replay(*c);
    }
    replay(*effect);
}

// Opening is chained through an event at the end of the drop clip. With the made clips the box
// opens at 0.5 s and is done at 1.3 s. A drop clip that is missing or has no length cannot carry
// the event, so the open clip is played directly.
void DrawStageAnim::playBox() {
    if (!boxAnimation) return;
    boxAnimation->play(dropAnimName);
    // The open clip follows the drop clip.
    const std::shared_ptr<engine::AnimationClip> drop = boxAnimation->getClip(dropAnimName);
    // The callback stays on the clip after this call returns, so it holds its own reference and
    // name rather than `this`, and checks the reference before playing.
    engine::Ref<engine::Animation> box = boxAnimation;
    const std::string open = openAnimName;
    if (drop && drop->length() > 0) {
        engine::AnimationEvent next;
        next.time = drop->length();
        next.callback = [box, open](const engine::AnimationEvent&) {
            if (box) box->play(open);
        };
        // The event remains on the clip between draws; without this test each replay would add
        // another one.
        if (drop->events().empty()) drop->addEvent(std::move(next));
    } else {
        boxAnimation->play(openAnimName);
    }
}

// Made once. With neither a scene item nor a card node it returns without making anything, so a
// later call can still succeed.
void DrawStageAnim::createGlow() {
    if (m_glow) return;
    engine::GameObject* root = nullptr;
    if (_sceneItem) root = _sceneItem->itemRoot() ? _sceneItem->itemRoot() : _sceneItem->gameObject();
    if (!root) root = _cardNodeRoot.get();
    if (!root) return;
    engine::GameObject* glow = engine::GameObject::create("Glow", root);
    m_glow = engine::Ref<engine::GameObject>(glow);
    auto* tex = glow->addComponent<gui::UITexture>();
    tex->setDimensions(400, 400);
    // The texture may arrive after this component or the widget is gone, so the callback checks
    // both references before touching either object.
    engine::Ref<DrawStageAnim> self(this);
    engine::Ref<gui::UITexture> widget(tex);
    assets::TextureLoader::LoadQueue<int>(
        kGlowTexture,
        [self, widget](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            // Arriving after the animation went: given back at once.
            if (!self || !widget) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            // Kept so that onDestroy can give the texture back.
            self->m_glowTexture = texture;
            widget->setMainTexture(texture);
        },
        0, false);
    // One turn takes 8 seconds, 45 degrees a second, and repeats without end.
    if (auto* turn = script::TweenerRotationZ::To(*glow, static_cast<float>(kGlowTurnSeconds), -360.0f))
        turn->loop = script::TweenerBase::LoopStyle::Loop;
}

void DrawStageAnim::onDestroy() {
    if (m_glowTexture) assets::TextureLoader::Unload(m_glowTexture);
    m_glowTexture.reset();
}

// A set `playSound` takes the place of the audio manager and receives both arguments unchanged.
// Otherwise the path wins and the id is used just for an empty path; without an audio manager the
// call is silent.
void DrawStageAnim::sound(const std::string& path, int audioId) {
    if (playSound) {
        playSound(path, audioId);
        return;
    }
    auto* audio = assets::AudioManager::existing();
    if (!audio) return;
    if (!path.empty()) {
        audio->PlayOneShortSound(path);
    } else {
        audio->PlayOneShortSound(audioId);
    }
}

void DrawStageAnim::describe(engine::Fields& f) {
    // The camera and the scene item are not listed, since takeCamera and ensureProps find them at
    // run time.
    f.ref("_cardNodeRoot", &DrawStageAnim::_cardNodeRoot)
        .ref("_effectShowCard", &DrawStageAnim::_effectShowCard)
        .ref("_chengkaEffect", &DrawStageAnim::_chengkaEffect)
        .ref("boxAnimation", &DrawStageAnim::boxAnimation)
        .value("dropAnimName", &DrawStageAnim::dropAnimName)
        .value("openAnimName", &DrawStageAnim::openAnimName);
}

// ---- the single draws ----

void DrawOneAnim::ensureDiamondProps() {
    engine::GameObject* host = gameObject();
    if (!host) return;
    if (!_animShuijing) {
        engine::GameObject* crystal = child(*host, "Crystal", true);
        // These lengths fit the diamond sequence: show runs from 0 to 2.0 s, shake from 2.0 to 3.7
        // s, and the crystal is hidden at 3.7 s.
        _animShuijing = engine::Ref<engine::Animation>(ensureClip(*crystal, _sjShowAnim, 2.0));
        ensureClip(*crystal, _sjShakeAnim, 1.7);
    }
    if (_animShuijing) showFlatProp(*_animShuijing->gameObject(), kCrystalSize);
}

// Makes the props itself because it runs before `start`, and hides the card so that the new face
// is not seen before the reveal.
void DrawOneAnim::setCardId(int heroId, int type, int number, bool changeAnim, engine::Vec3 uiPos) {
    ensureProps();
    _uiPos = uiPos;
    _changeAnim = changeAnim;
    if (_cardNodeRoot) _cardNodeRoot->setActive(false);
    if (_sceneItem) _sceneItem->setCardInfo(heroId, type, number);
}

void DrawOneAnim::start(bool diamond, bool heroCard, bool changeAnim) {
    m_diamond = diamond;
    _changeAnim = changeAnim;
    // The old queue is emptied before new units are added, otherwise a second draw would also run
    // the first one's steps. The setup order matters too: poseCard needs the card node from
    // ensureProps and the camera from takeCamera.
    ClearAnim();
    Reset();
    ensureProps();
    takeCamera();
    poseCard();
    if (diamond) {
        ensureDiamondProps();
        if (_cardNodeRoot) _cardNodeRoot->setActive(false);
        // The first number of a unit counts from the start of the sequence, not from the unit
        // before it, which is why the units need not be listed in time order.
        AddAnim(unit(0, -1, [this](BaseAnimUint&) {
            if (!_camera) return;
            // The camera's clip, added when the camera has none of that name.
            ensureClip(*_camera, _cameraAnim, 4.0)->play(_cameraAnim);
        }));
        AddAnim(unit(0.4, -1, [this](BaseAnimUint&) { if (_effectShowCard) _effectShowCard->setActive(true); }));
        AddAnim(unit(1.4, -1, [this](BaseAnimUint&) { sound("audio/sound/ck_zuanshi1"); }));
        AddAnim(unit(0, -1, [this](BaseAnimUint&) {
            if (_animShuijing) _animShuijing->play(_sjShowAnim);
        }));
        AddAnim(unit(2, -1, [this](BaseAnimUint&) {
            if (_animShuijing) _animShuijing->play(_sjShakeAnim);
        }));
        AddAnim(unit(3.7, -1, [this](BaseAnimUint&) {
            if (_animShuijing) _animShuijing->gameObject()->setActive(false);
        }));
        // The end point is worked out when the unit runs, so it follows the camera to where its
        // clip has moved it by 3.5 s. The flight lands at 4.0 s, the end time without a change.
        AddAnim(unit(3.5, 0.5, [this](BaseAnimUint&) { revealFlight(0.5, endPosition(1.6f, 1.6f)); }));
        AddAnim(unit(2.6, -1, [this](BaseAnimUint&) { shakeCamera(); }));
        AddAnim(unit(3.0, -1, [this](BaseAnimUint&) { shakeCamera(); }));
        // Starts 0.2 s after the reveal lands and takes 0.3 s, arriving at 4.5 s together with the
        // end message.
        if (changeAnim) AddAnim(unit(4.2, -1, [this](BaseAnimUint&) { flyToWidget(_uiPos, 0.3); }));
    } else {
        AddAnim(unit(0, -1, [this](BaseAnimUint&) {
            if (_effectShowCard) _effectShowCard->setActive(true);
            if (DrawCardScene* stage = DrawCardScene::Instance()) stage->PlayGroundEffect();
            playBox();
            sound("audio/sound/ck_putong1");
        }));
        // `heroCard` is captured by value because the unit runs long after `start` has returned.
        // The flight lands at 1.2 + 0.6 = 1.8 s.
        AddAnim(unit(1.2, 0.6, [this, heroCard](BaseAnimUint&) {
            revealFlight(0.6, endPosition(1.6f, 1.6f));
            if (_chengKa && _chengkaEffect) _chengkaEffect->setActive(true);
            sound(heroCard ? "audio/sound/ck_putong4" : "audio/sound/ck_putong2");
        }));
        AddAnim(unit(0.5, -1, [this](BaseAnimUint&) { shakeCamera(); }));
        // The card arrives at 2.3 s, just before the end at 2.4 s.
        if (changeAnim) AddAnim(unit(2.0, 0.4, [this](BaseAnimUint&) { flyToWidget(_uiPos, 0.3); }));
    }
    // This time must stay in step with the units above: if one is lengthened, endTime has to grow
    // too, or the result screen is called up while the card is still moving.
    AddAnim(unit(endTime(diamond, changeAnim), -1, [](BaseAnimUint&) {
        core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_DRAW_CARD_UI);
    }));
    Play();
}

void DrawOneAnim::Stop() {
    // Emptying the queue also drops the unit that posts SHOW_DRAW_CARD_UI, so whoever skips must
    // bring up the result itself.
    ClearAnim();
    if (_effectShowCard) _effectShowCard->setActive(false);
    if (m_diamond) {
        if (_animShuijing) _animShuijing->gameObject()->setActive(false);
        if (_changeAnim) {
            // In a changing diamond draw the card ends in the result's slot, so the stage's own
            // card is hidden and not put back at the reveal point.
            if (_cardNodeRoot) _cardNodeRoot->setActive(false);
            return;
        }
    } else if (boxAnimation) {
        // The box stands opened: its open clip at its last frame.
        if (engine::AnimationState* open = boxAnimation->state(openAnimName)) {
            open->setTime(open->length());
            boxAnimation->play(openAnimName);
            // Sampling applies the last frame at once, before playback is stopped.
            boxAnimation->sample();
            boxAnimation->stop();
        }
    }
    if (_cardNodeRoot) {
        _cardNodeRoot->setActive(true);
        // The same end point as the reveal flight, reached almost at once.
        gui::TweenPosition::Begin(*_cardNodeRoot, 0.001, endPosition(1.6f, 1.6f));
    }
    if (!m_diamond && _chengKa && _chengkaEffect) _chengkaEffect->setActive(true);
}

void DrawOneAnim::describe(engine::Fields& f) {
    // Registers the inherited fields as well; without this call the card node, effects and box
    // would be missing from this component's description.
    DrawStageAnim::describe(f);
    f.ref("_animShuijing", &DrawOneAnim::_animShuijing)
        .value("_cameraAnim", &DrawOneAnim::_cameraAnim)
        .value("_sjShowAnim", &DrawOneAnim::_sjShowAnim)
        .value("_sjShakeAnim", &DrawOneAnim::_sjShakeAnim);
}

}  // namespace features::shop
