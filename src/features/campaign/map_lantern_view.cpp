/*
 * Puts the lantern's plain classes on screen: three components each create their model on first
 * use, fill its callbacks with engine work and copy its state to widgets and transforms. Press and
 * drag events reach the controller component, which turns them into drags and flicks on a working
 * copy of the lantern template. The copy's drum component steps the snap, writes the shown angle
 * to its target and tints the faces, whose activation in turn loads or releases portraits. The
 * drum component's first use resets its model, so an index set directly on the model before that
 * is lost.
 */
#include "features/campaign/map_lantern_view.h"

#include <algorithm>
#include <cmath>

#include "assets/textures/texture_loader.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/ui_camera.h"
#include "gui/widget.h"

namespace features::campaign {

namespace {
double frameTime() {
    return engine::World::current().time().deltaTime();
}
double clockNow() {
    return engine::World::current().time().unscaledTime();
}
engine::Rect toRect(LanternSurface::Rect r) {
    return {r.x, r.y, r.w, r.h};
}
}  // namespace

// ---- one face ----

void LanternSurfaceView::describe(engine::Fields& f) {
    f.ref("_background", &LanternSurfaceView::_background)
        .ref("_hero", &LanternSurfaceView::_hero)
        .ref("_frame", &LanternSurfaceView::_frame)
        .ref("_textName", &LanternSurfaceView::_textName)
        .ref("_nameBackground", &LanternSurfaceView::_nameBackground)
        .ref("_lock", &LanternSurfaceView::_lock)
        .value("_nameBgHeightOffset", &LanternSurfaceView::_nameBgHeightOffset)
        .value("_nameBgMinHeight", &LanternSurfaceView::_nameBgMinHeight);
}

// Built by whichever comes first, awake or a setter. The template fields are copied only then, so
// later changes to them have no effect on the model.
LanternSurface& LanternSurfaceView::model() {
    if (m_model) return *m_model;
    m_model = std::make_unique<LanternSurface>();
    LanternSurface& face = *m_model;
    face._hasHero = static_cast<bool>(_hero);
    face._nameBgHeightOffset = _nameBgHeightOffset;
    face._nameBgMinHeight = _nameBgMinHeight;
    face.loadQueue = [](const std::string& name,
                        std::function<void(LanternSurface::TexturePtr)> done) {
        assets::TextureLoader::LoadQueue<std::string>(
            name,
            [done](std::shared_ptr<engine::Texture2D> tex, const std::string& at) {
                if (!tex) {
                    done(nullptr);
                    return;
                }
                auto out = std::make_shared<LanternSurface::Texture>();
                out->name = at;
                out->width = tex->width();
                out->height = tex->height();
                // The engine texture travels as an untyped pointer that also keeps it alive;
                // releaseTexture and showPortrait cast it back, so only a Texture2D may be put
                // here.
                out->native = tex;
                done(out);
            },
            name, false);
    };
    face.releaseTexture = [](const LanternSurface::TexturePtr& tex) {
        if (tex && tex->native)
            assets::TextureLoader::Unload(std::static_pointer_cast<engine::Texture2D>(tex->native));
    };
    engine::Ref<gui::UILabel> label = _textName;
    // The name passed in is ignored: the height is that of the text the label holds at the moment.
    face.measureText = [label](const std::string&) {
        return label ? label->printedSize().y : 0.0f;
    };
    engine::Ref<LanternSurfaceView> self(this);
    face.onPortrait = [self](LanternSurface&) {
        if (self) self->showPortrait();
    };
    return face;
}

void LanternSurfaceView::awake() {
    model();
}

void LanternSurfaceView::showPortrait() {
    if (!_hero) return;
    const LanternSurface::TexturePtr& tex = model().texture();
    if (tex && tex->native) {
        _hero->setMainTexture(std::static_pointer_cast<engine::Texture2D>(tex->native));
        _hero->setUvRect(toRect(model().heroUV()));
    } else {
        // Clearing matters because the model has already handed the texture back when it reports
        // the loss of a portrait.
        _hero->setMainTexture(nullptr);
    }
}

void LanternSurfaceView::setBackgroundUV(LanternSurface::Rect uv) {
    model().setBackgroundUV(uv);
    if (_background) _background->setUvRect(toRect(uv));
}

void LanternSurfaceView::setStageName(const std::string& name) {
    // The label takes the text first so that the backing measures what is printed.
    if (_textName) _textName->setText(name);
    model().setStageName(name);
    const bool shown = model().nameShown();
    if (_textName) _textName->gameObject()->setActive(shown);
    if (_nameBackground) {
        _nameBackground->gameObject()->setActive(shown);
        // An empty name leaves the model's height at its old value, so the height is applied only
        // for a visible name.
        if (shown) _nameBackground->setHeight(model().nameBackgroundHeight());
    }
}

void LanternSurfaceView::setLocked(bool locked) {
    model().setLocked(locked);
    if (_lock) _lock->setActive(locked);
}

void LanternSurfaceView::setHero(const std::string& resPath, LanternSurface::Rect rect,
                                 std::function<void(LanternSurfaceView&)> onFinish) {
    engine::Ref<LanternSurfaceView> self(this);
    model().setHero(resPath, rect, [self, onFinish](LanternSurface& face) {
        if (!self) return;
        if (self->_frame) self->_frame->gameObject()->setActive(face.frameShown());
        if (onFinish) onFinish(*self);
    });
    // A queued load may call back later, or never if it goes stale, so the frame is also set here
    // and shows while the portrait is still loading.
    if (_frame) _frame->gameObject()->setActive(model().frameShown());
}

void LanternSurfaceView::setColor(engine::Color color, float saturation) {
    // The widget list is gathered once, so a widget added under the face afterwards isn't tinted;
    // one destroyed since is skipped below.
    if (!m_widgetsListed) {
        m_widgetsListed = true;
        for (gui::UIWidget* w : getComponentsInChildren<gui::UIWidget>(true))
            mWidget.emplace_back(w);
    }
    m_color = color;
    for (auto& w : mWidget) {
        if (!w) continue;
        w->setColor(color);
        w->setSaturation(saturation);
    }
}

void LanternSurfaceView::onEnable() {
    model().setShown(true);
    // Showing the face reloads its portrait without a callback, so the frame is brought up to date
    // here.
    if (_frame) _frame->gameObject()->setActive(model().frameShown());
}

void LanternSurfaceView::onDisable() {
    model().setShown(false);
}

void LanternSurfaceView::onDestroy() {
    // m_model is used directly so that teardown doesn't create a model. A destroyed model no
    // longer calls onPortrait, so the widget's texture is cleared by hand.
    if (m_model) m_model->destroy();
    if (_hero) _hero->setMainTexture(nullptr);
}

// ---- the drum ----

void MapLanternView::describe(engine::Fields& f) {
    f.ref("_target", &MapLanternView::_target)
        .ref("_surface", &MapLanternView::_surface)
        .value("_max", &MapLanternView::_max)
        .value("_colorLight", &MapLanternView::_colorLight)
        .value("_colorDark", &MapLanternView::_colorDark)
        .value("_saturationLight", &MapLanternView::_saturationLight)
        .value("_saturationDark", &MapLanternView::_saturationDark)
        .ref("_bodyNormal", &MapLanternView::_bodyNormal)
        .ref("_bodyElite", &MapLanternView::_bodyElite)
        .ref("_nameSprite", &MapLanternView::_nameSprite)
        .ref("_unlockEffect", &MapLanternView::_unlockEffect)
        .ref("_hightlightEffect", &MapLanternView::_hightlightEffect);
}

// The model's callbacks look up the component's own handlers at call time, so those may be set or
// replaced after the drum was made. _max is read only on the first call.
MapLantern& MapLanternView::lantern() {
    if (m_model) return *m_model;
    m_model = std::make_unique<MapLantern>(_max);
    engine::Ref<MapLanternView> self(this);
    m_model->onIndexChange = [self](int32_t index) {
        if (self && self->onIndexChange) self->onIndexChange(index);
    };
    m_model->onRotationCorrect = [self](int32_t direction) {
        if (self && self->onRotationCorrect) self->onRotationCorrect(direction);
    };
    m_model->onFacesMove = [self](int32_t centre) {
        if (self) self->showFaces(centre);
    };
    m_model->onReset = [self] {
        if (self) self->destroyFaces();
    };
    return *m_model;
}

void MapLanternView::awake() {
    lantern();
    if (_unlockEffect) _unlockEffect->setActive(false);
}

// Does its work once, whichever of setStage, setCurrentIndex or getCurrentIndices comes first, and
// opens the gate for update and lateUpdate. The start angles are read before the drum is first
// turned, since applyAngle keeps their x and z. The reset puts the index back to 0 and, through
// onReset, removes any faces.
void MapLanternView::firstUse() {
    if (mInited) return;
    mInited = true;
    if (_surface) _surface->gameObject()->setActive(false);
    if (_target) mStartupAngles = _target->transform().localEulerAngles();
    lantern().reset();
    mColourDue = true;
}

void MapLanternView::destroyFaces() {
    for (auto& [index, face] : mSurfaces)
        if (face) engine::destroyNow(face->gameObject());
    mSurfaces.clear();
    mColourDue = true;
}

void MapLanternView::setStage(int32_t index, LanternSurface::Rect bgUV, const std::string& respath,
                              LanternSurface::Rect resrect, const std::string& stageName,
                              bool locked, std::function<void(int32_t)> onFinish) {
    firstUse();
    if (!_surface) {
        engine::Log::error(gameObject()->name() + " has no lantern face template");
        if (onFinish) onFinish(index);
        return;
    }
    engine::GameObject& tpl = *_surface->gameObject();
    engine::Transform* parent = tpl.transform().parent();
    engine::GameObject* go = engine::instantiate(tpl, parent ? parent->gameObject() : gameObject());
    go->setActive(false);
    go->setName(tpl.name() + std::to_string(index));
    go->transform().setLocalPosition(tpl.transform().localPosition());
    go->transform().setLocalScale(tpl.transform().localScale());
    // Faces stand against the drum's turn: face 2 sits at -120, and a shown angle of 120 brings it
    // round to 0, facing the viewer.
    go->transform().setLocalEulerAngles({0, -60.0f * static_cast<float>(index), 0});
    auto* face = go->getComponent<LanternSurfaceView>();
    face->setBackgroundUV(bgUV);
    face->setStageName(stageName);
    face->setLocked(locked);
    // Setting a stage twice replaces its face; the new one takes over the old one's active state
    // before the old object goes.
    if (auto old = mSurfaces.find(index); old != mSurfaces.end()) {
        if (old->second) {
            go->setActive(old->second->gameObject()->activeSelf());
            engine::destroyNow(old->second->gameObject());
        }
    }
    mSurfaces[index] = engine::Ref<LanternSurfaceView>(face);
    // This has to come before setHero: an active face queues its portrait and calls onFinish when
    // it has arrived, while an inactive one calls it at once without loading.
    showFaces(lantern().currentIndex());
    face->setHero(respath, resrect, [index, onFinish](LanternSurfaceView&) {
        if (onFinish) onFinish(index);
    });
    // A new face has no tint yet, and with the drum at rest lateUpdate would otherwise skip it.
    mColourDue = true;
}

void MapLanternView::showFaces(int32_t centre) {
    // Centre 3 leaves faces 2, 3 and 4 active. Deactivating a face gives its portrait back through
    // onDisable, so portraits are held only around the centre.
    for (auto& [index, face] : mSurfaces)
        if (face) face->gameObject()->setActive(std::abs(index - centre) < 2);
    mColourDue = true;
}

LanternSurfaceView* MapLanternView::surface(int32_t index) const {
    auto it = mSurfaces.find(index);
    return it == mSurfaces.end() ? nullptr : it->second.get();
}

void MapLanternView::setLockedIndices(std::vector<int32_t> locked) {
    lantern().setLockedIndices(std::move(locked));
    // Locks change the darkness without moving the drum, so the colouring has to be asked for.
    mColourDue = true;
}

// firstUse comes first because its reset would put the index back to 0. The model drops an index
// outside its amount, which starts at 2, so the amount must be raised before a jump to stage 2 or
// beyond. The angle is applied at once rather than on the next update.
void MapLanternView::setCurrentIndex(int32_t index) {
    firstUse();
    lantern().setCurrentIndex(index);
    applyAngle();
}

std::vector<int32_t> MapLanternView::getCurrentIndices() {
    firstUse();
    return lantern().getCurrentIndices();
}

void MapLanternView::setIsElite(bool elite) {
    if (_bodyNormal) _bodyNormal->setActive(!elite);
    if (_bodyElite) _bodyElite->setActive(elite);
}

void MapLanternView::setHighlight(bool on) {
    if (_hightlightEffect) _hightlightEffect->setActive(on);
}

void MapLanternView::setSpriteName(const std::string& name) {
    m_spriteName = name;
    if (!_nameSprite) return;
    if (!name.empty()) _nameSprite->setSpriteName(name);
    _nameSprite->gameObject()->setActive(!name.empty());
}

void MapLanternView::showUnlockEffect() {
    if (!_unlockEffect) return;
    engine::GameObject& tpl = *_unlockEffect;
    engine::Transform* parent = tpl.transform().parent();
    // The template stays off and each call plays its own copy, so repeated unlocks can overlap;
    // the delayed destroy removes the copy.
    engine::GameObject* copy =
        engine::instantiate(tpl, parent ? parent->gameObject() : gameObject());
    copy->transform().setLocalPosition(tpl.transform().localPosition());
    copy->transform().setLocalScale(tpl.transform().localScale());
    copy->setActive(true);
    engine::destroy(copy, kUnlockEffectSeconds);
}

void MapLanternView::applyAngle() {
    if (!_target || !mInited) return;
    _target->transform().setLocalEulerAngles(
        {mStartupAngles.x, lantern().shownAngle(), mStartupAngles.z});
}

void MapLanternView::update() {
    if (!mInited) return;
    // A drum in a scene is stepped here and not by the controller, or its snap would run at double
    // speed.
    lantern().step(frameTime());
    applyAngle();
}

void MapLanternView::lateUpdate() {
    if (!mInited || !_target) return;
    const engine::Vec3 euler{mStartupAngles.x, lantern().shownAngle(), mStartupAngles.z};
    // Tinting touches the widgets of up to three faces, so it is skipped while the angle is
    // unchanged and nothing has set mColourDue.
    if (!mColourDue && euler == mLastEular) return;
    mColourDue = false;
    mLastEular = euler;
    colour();
}

void MapLanternView::colour() {
    const MapLantern::Darkness t = lantern().colouring();
    const int32_t c = lantern().currentIndex();
    const std::pair<int32_t, float> faces[] = {
        {c - 1, t.previous}, {c, t.current}, {c + 1, t.next}};
    for (const auto& [index, dark] : faces) {
        LanternSurfaceView* face = surface(index);
        if (!face) continue;
        face->setColor(engine::Color::lerp(_colorLight, _colorDark, dark),
                       _saturationLight + (_saturationDark - _saturationLight) * dark);
    }
}

// ---- the controller ----

void MapLanternControllerView::describe(engine::Fields& f) {
    f.ref("_lantern", &MapLanternControllerView::_lantern)
        .ref("_colliderClick", &MapLanternControllerView::_colliderClick)
        .ref("_colliderSlide", &MapLanternControllerView::_colliderSlide)
        .value("_positionLeft", &MapLanternControllerView::_positionLeft)
        .value("_positionRight", &MapLanternControllerView::_positionRight)
        .value("_acceleration", &MapLanternControllerView::_acceleration)
        .value("_maxSpeed", &MapLanternControllerView::_maxSpeed);
}

// Copies the scene's tuning into the controller on the first call only. The home position is read
// from the template here, before currentLantern takes it as the drum's starting position.
MapLanternController& MapLanternControllerView::controller() {
    if (m_controller) return *m_controller;
    m_controller = std::make_unique<MapLanternController>(_lantern ? _lantern->_max : 6);
    MapLanternController& c = *m_controller;
    c._acceleration = _acceleration;
    c._maxSpeed = _maxSpeed;
    c._positionLeft = {_positionLeft.x, _positionLeft.y, _positionLeft.z};
    c._positionRight = {_positionRight.x, _positionRight.y, _positionRight.z};
    if (_lantern) {
        const engine::Vec3 home = _lantern->transform().localPosition();
        c._home = {home.x, home.y, home.z};
    }
    engine::Ref<MapLanternControllerView> self(this);
    c.onLanternClick = [self] {
        if (self && self->onLanternClick) self->onLanternClick();
    };
    c.makeLantern = [self]() -> MapLantern* {
        // Null without a template, and the controller then falls back to a plain drum of its own.
        MapLanternView* copy = self ? self->makeCopy() : nullptr;
        return copy ? &copy->lantern() : nullptr;
    };
    return c;
}

void MapLanternControllerView::awake() {
    controller();
}

void MapLanternControllerView::start() {
    engine::Log::info("MapLanternController on " + gameObject()->name());
    // Both colliders turn the drum, but only _colliderClick also reports clicks.
    for (const auto& collider : {_colliderSlide, _colliderClick}) {
        if (!collider) continue;
        gui::UIEventListener* listener = gui::UIEventListener::Get(*collider->gameObject());
        m_subs += listener->subscribePress(
            [this](engine::GameObject&, bool pressed) { onPress(pressed); }, this);
        m_subs += listener->subscribeDrag(
            [this](engine::GameObject&, engine::Vec2 delta) { onDragBy(delta); }, this);
    }
    if (_colliderClick)
        m_subs += gui::UIEventListener::Get(*_colliderClick->gameObject())
                      ->subscribeClick([this](engine::GameObject&) { controller().click(); }, this);
}

void MapLanternControllerView::onPress(bool pressed) {
    MapLanternController& c = controller();
    if (pressed) {
        m_drags.clear();
        c.press(engine::World::current().screenHeight());
        return;
    }
    // The snap starts on every release; if a flick follows, the inertia's next turn stops that
    // snap where it had got to.
    c.release();
    // The speed of the last stretch of the drag decides whether the release flicks.
    const double now = clockNow();
    float dx = 0;
    double from = now;
    for (const Sample& s : m_drags)
        if (now - s.at <= kFlickWindow) {
            dx += s.dx;
            from = std::min(from, s.at);
        }
    m_drags.clear();
    // Speed is the travel inside the window over the time since its oldest sample, but at least
    // one frame, so that a lone fresh sample isn't divided by almost nothing. Samples of 30 and 50
    // pixels, the older one 0.05 s back and the frame shorter than that, give 80 / 0.05 = 1600
    // pixels per second.
    const double span = std::max(now - from, frameTime());
    if (span <= 0) return;
    const float speed = static_cast<float>(dx / span);
    if (std::fabs(speed) >= kFlickMinSpeed) c.flick(speed);
}

void MapLanternControllerView::onDragBy(engine::Vec2 delta) {
    // A touch that moved beyond the drag limit is a turn, not a click.
    if (auto* touch = gui::UICamera::currentTouch())
        touch->clickNotification = gui::UICamera::ClickNotification::BasedOnDelta;
    m_drags.push_back({clockNow(), delta.x});
    controller().drag(delta.x);
}

// The controller's call comes back through makeLantern into makeCopy, which fills mCurrentLantern;
// without a template the result stays null.
MapLanternView* MapLanternControllerView::currentLantern() {
    if (!mCurrentLantern) controller().currentLantern();
    return mCurrentLantern.get();
}

MapLanternView* MapLanternControllerView::makeCopy() {
    if (mCurrentLantern) return mCurrentLantern.get();
    if (!_lantern) return nullptr;
    engine::GameObject& tpl = *_lantern->gameObject();
    engine::Transform* parent = tpl.transform().parent();
    engine::GameObject* go = engine::instantiate(tpl, parent ? parent->gameObject() : gameObject());
    go->setName(tpl.name() + "Current");
    go->transform().setLocalPosition(tpl.transform().localPosition());
    go->transform().setLocalRotation(tpl.transform().localRotation());
    go->transform().setLocalScale(tpl.transform().localScale());
    tpl.setActive(false);
    go->setActive(true);
    mCurrentLantern = engine::Ref<MapLanternView>(go->getComponent<MapLanternView>());
    return mCurrentLantern.get();
}

void MapLanternControllerView::switchLantern(bool toLeft, std::function<void()> onReady,
                                             std::function<void()> onDone) {
    controller().switchLantern(toLeft, std::move(onReady), std::move(onDone));
}

void MapLanternControllerView::SetVisiable(bool value) {
    controller().SetVisiable(value);
    gameObject()->setActive(value);
}

void MapLanternControllerView::update() {
    MapLanternController& c = controller();
    // The controller keeps a plain pointer to the model inside the copy, so stepping it after the
    // copy was destroyed would touch freed memory.
    if (c.hasLantern() && !mCurrentLantern) return;  // the copy went with its parent
    c.update(frameTime());
    if (mCurrentLantern && c.hasLantern()) {
        const MapLanternController::Position p = c.lanternPosition();
        mCurrentLantern->transform().setLocalPosition({p.x, p.y, p.z});
    }
}

void MapLanternControllerView::onDestroy() {
    // The handlers capture this, so they must be gone before the component is.
    m_subs.reset();
}

void registerLanternComponents() {
    engine::ComponentTypes::add<LanternSurfaceView>("LanternSurfaceView");
    engine::ComponentTypes::add<MapLanternView>("MapLanternView");
    engine::ComponentTypes::add<MapLanternControllerView>("MapLanternControllerView");
}

}  // namespace features::campaign
