/*
 * Plays guide steps on an overlay, one at a time. FillData takes a step and locks the screen; once
 * the step's delay is over, AfterDelayProcess shows the widgets for its action type, and SetFocus
 * finds the target button and lays the hole, the hand and the touch area over it. The update
 * method runs the delay first, then the stay time, then the wait for a missing target. Presses on
 * the mask or the hole end in advance, which calls the callback given to Init, and Clear drops the
 * step. Create has to come first, and Init before a press can move anything on.
 */
#include "features/guide/guide_view.h"

#include <cmath>

#include "features/guide/assistant.h"

#include "assets/audio_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/text.h"
#include "features/guide/first_skip.h"
#include "features/guide/guide_camera_mask.h"
#include "features/guide/guide_talk_node_config.h"
#include "features/guide/guide_jump_view.h"
#include "features/guide/guide_link_panel_config.h"
#include "features/guide/guide_records.h"
#include "features/guide/guide_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "engine/render/camera.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_texture_specify.h"
#include "gui/widget.h"

namespace features::guide {

namespace {

// Local z given to the focus frame whatever the depth of its target.
constexpr float kFocusDepth = -200.0f;
constexpr float kHandBorder = 20.0f;
// The highlight starts at 480 on each side and shrinks to 240 in half a second, drawing the eye to
// the target.
constexpr int kHoleFrom = 480;
constexpr int kHoleTo = 240;
constexpr double kHoleSeconds = 0.5;
constexpr double kBubbleFadeSeconds = 0.6;
constexpr int kClickEffectId = 6000002;

void postRotation(float rotation, float duration) {
    auto bundle = core::Bundle::create();
    bundle->setValue("rotation", rotation);
    bundle->setValue("duration", duration);
    core::MsgManager::Instance().SendMsg(core::MsgID::MENU_SCENE_ROTATE, bundle);
}

void stopTalkSound() {
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound("stop");
}

// A null reference is passed over, so a widget the overlay lacks does not stop a step.
void setActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

bool shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

GuideView* GuideView::Create(engine::Transform* parent) {
    engine::GameObject* go =
        engine::Templates::instantiate(kTemplate, parent ? parent->gameObject() : nullptr);
    GuideView* view = go ? go->getComponent<GuideView>() : nullptr;
    if (!view) {
        engine::Log::error("GuideView doesn't load successfully!");
        // The template may have been made without yielding the component; its object is destroyed
        // here so that a failed Create leaves nothing behind.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->setActive(false);
    // Binds at once instead of waiting for start, since the object has just been made inactive.
    // When start calls it later, m_bound turns the second call into nothing.
    view->bindWidgets();
    return view;
}

void GuideView::describe(engine::Fields& f) {
    f.ref("mMask", &GuideView::mMask);
    f.ref("mFocus", &GuideView::mFocus);
    f.ref("mHoleButton", &GuideView::mHoleButton);
    f.ref("mSkip", &GuideView::mSkip);
    f.ref("mBubble", &GuideView::mBubble);
    f.ref("mWords", &GuideView::mWords);
    f.ref("mHand", &GuideView::mHand);
    f.ref("mStayLock", &GuideView::mStayLock);
    f.ref("mDragEffect", &GuideView::mDragEffect);
    f.ref("mFocusSprite", &GuideView::mFocusSprite);
    f.ref("mClickEffect", &GuideView::mClickEffect);
    f.ref("m_liuzhu", &GuideView::m_liuzhu);
}

void GuideView::start() { bindWidgets(); }

void GuideView::bindWidgets() {
    // Without this guard a second call would subscribe the handlers twice, and one press would
    // move the guide on by two steps.
    if (m_bound) return;
    m_bound = true;
    // The click ring shows wherever the click effect goes; made once, kept with the overlay.
    if (mClickEffect && !mbtnEffect) {
        mbtnEffect = ui::placeUIEffect(kClickEffectId, mClickEffect.get(), 0);
        if (!mbtnEffect) engine::Log::warning("guide click effect " + std::to_string(kClickEffectId) + " not found");
    }
    if (mMask)
        m_subs += gui::UIEventListener::Get(*mMask)->subscribePress(
            [this](engine::GameObject&, bool pressed) { OnMaskPress(pressed); }, this);
    if (mHoleButton)
        m_subs += gui::UIEventListener::Get(*mHoleButton)->subscribePress(
            [this](engine::GameObject&, bool pressed) { OnBoxPress(pressed); }, this);
    if (mSkip)
        m_subs += gui::UIEventListener::Get(*mSkip)->subscribeClick(
            [this](engine::GameObject&) {
                if (m_skip) m_skip();
            },
            this);
}

// May be called after Create has bound the widgets, because the handlers read these members when a
// press arrives rather than when they are subscribed.
void GuideView::Init(std::function<void()> moveNextAction, std::function<void()> skip) {
    m_moveNextAction = std::move(moveNextAction);
    m_skip = std::move(skip);
}

// Hiding takes effect at once. Showing only clears the flag, and the button comes back when the
// next step passes AfterDelayProcess.
void GuideView::SetSkipVisible(bool visible) {
    IsHideSkip = !visible;
    if (!visible) setActive(mSkip, false);
}

float GuideView::maskAlpha() const {
    auto* sprite = mMask ? mMask->getComponent<gui::UISprite>() : nullptr;
    // An inactive mask counts as 0 even though its sprite keeps its own alpha.
    return sprite && mMask->activeSelf() ? sprite->alpha() : 0.0f;
}
bool GuideView::bubbleShown() const { return shown(mBubble); }
bool GuideView::focusShown() const { return shown(mFocus); }
bool GuideView::handShown() const { return shown(mHand); }
bool GuideView::dragShown() const { return shown(mDragEffect); }
bool GuideView::clickEffectShown() const { return shown(mClickEffect); }

void GuideView::showPointer(bool hand, bool clickEffect) {
    setActive(mHand, hand);
    setActive(mClickEffect, clickEffect);
}

void GuideView::FillData(const GuideActionConfig::ActionData& action, int guideId) {
    // The step is held as the view's own copy, because SetFocus rewrites its buttonkey while
    // resolving the target.
    m_step = action;
    m_pressRouted = true;
    m_guideId = guideId;
    // Any value below the -0.000001 threshold in update marks the stay timer as idle;
    // AfterDelayProcess sets the real one.
    m_stayTime = -5;
    // Holds off iskeyReadyRefresh until the delay and the stay time are both over.
    delayState = true;
    is_skip = false;
    m_waittime = 0;
    LockScreen();
    if (action.Delay > 0) setActive(mBubble, false);
    setActive(mSkip, false);
    m_delayLeft = action.Delay / 1000.0;
    // A step without delay is shown within this call. Otherwise update counts down, 1500 being 1.5
    // seconds; -1 marks the timer as off, since update takes 0 and above as running.
    if (m_delayLeft <= 0) {
        m_delayLeft = -1;
        AfterDelayProcess();
    }
}

// Puts the mask up fully transparent and clears mCanNextStep, so that presses landing on it are
// swallowed until the step is shown.
void GuideView::LockScreen() {
    mCanNextStep = false;
    setActive(mMask, true);
    setActive(mFocus, false);
    if (mFocusSprite) mFocusSprite->gameObject()->setActive(false);
    if (auto* sprite = mMask ? mMask->getComponent<gui::UISprite>() : nullptr) sprite->setAlpha(0);
    // The home scene turns while a scene-turn step waits for its delay.
    if (m_step && m_step->GuideActionType == 3) postRotation(m_step->SizeX, static_cast<float>(m_step->Delay / 1000.0));
}

void GuideView::RotateAfterLoaded() {
    // For a talk step SizeX is again an angle, with 0 meaning no turn. The tiny duration makes the
    // scene jump there practically at once.
    if (m_step && m_step->GuideActionType == 0 && m_step->SizeX != 0) postRotation(m_step->SizeX, 0.001f);
}

bool GuideView::handTurnsRight(float localX, float screenWidth, float handWidth, float pivotX) {
    // Works out how much of the hand reaches to the right of its pivot. On a 640 wide screen a 100
    // wide hand turns from x 610 with a centred pivot (640 - 50 + 20) and from x 560 with a left
    // one (640 - 100 + 20).
    const float visible = pivotX == 0.5f ? handWidth * 0.5f : pivotX == 0.0f ? handWidth : 0.0f;
    return localX >= screenWidth - visible + kHandBorder;
}

void GuideView::AfterDelayProcess() {
    if (!m_step) return;
    // A stay time of 0 still passes through the countdown in update once, which clears delayState
    // and calls SetFocus again.
    m_stayTime = m_step->StayTime / 1000.0;
    setActive(mStayLock, m_stayTime > 0);
    setActive(mSkip, !IsHideSkip);
    auto maskSprite = mMask ? mMask->getComponent<gui::UISprite>() : nullptr;
    switch (m_step->GuideActionType) {
    // A talk step has no target: the darkened mask covers the screen and a press on it moves on.
    case 0:
        mCanNextStep = true;
        setActive(mMask, true);
        if (maskSprite) maskSprite->setAlpha(0.8f);
        setActive(mFocus, false);
        showPointer(false, false);
        setActive(mDragEffect, false);
        break;
    case 1:
    case 2:
        // With the mask off and mCanNextStep still false from LockScreen, only the hole can move
        // these steps on. SetFocus comes last because it may change the pointer again to suit the
        // target.
        setActive(mBubble, false);
        setActive(mFocus, true);
        setActive(mMask, false);
        showPointer(m_step->GuideActionType == 1, m_step->GuideActionType == 1);
        setActive(mDragEffect, m_step->GuideActionType == 2);
        SetFocus();
        break;
    case 3:
        // The mask stays up from LockScreen, transparent, so a press beside the target moves on as
        // well.
        mCanNextStep = true;
        setActive(mFocus, true);
        showPointer(false, true);
        setActive(mDragEffect, false);
        SetFocus();
        break;
    case 4:
        // The jump: the overlay stands aside for a hint; accepting it brings the overlay back,
        // blocks the guide until the hint's screen opens and moves on.
        mCanNextStep = true;
        gameObject()->setActive(false);
        ShowJumpHint();
        break;
    case 5:
        mCanNextStep = true;
        setActive(mFocus, true);
        setActive(mMask, false);
        showPointer(true, true);
        setActive(mDragEffect, false);
        SetFocus();
        // SetFocus must have run, as it fills m_focusPoint. With a focus y of 200, type -1 puts
        // the bubble at -100 and type 1 at 300; other types leave it where it is.
        if (m_step->PositionType == -1 || m_step->PositionType == 1) {
            if (mBubble) {
                engine::Vec3 p = mBubble->transform().localPosition();
                p.y = m_focusPoint.y + (m_step->PositionType == -1 ? -300.0f : 100.0f);
                mBubble->transform().setLocalPosition(p);
            }
        }
        setActive(mBubble, true);
        break;
    default:
        engine::Log::error("Unknow guide action type : " + std::to_string(m_step->GuideActionType));
        return;
    }
    const int type = m_step->GuideActionType;
    // Only these types speak; the press and drag steps have hidden the bubble above, and a node id
    // of 0 means there are no words.
    if (m_step->TalkNodeId > 0 && (type == 0 || type == 3 || type == 5)) {
        setActive(mBubble, true);
        SetTalkNodeId(m_step->TalkNodeId);
    }
}

bool GuideView::standsAside() const { return m_step && m_step->GuideActionType == 4 && jumpview; }

void GuideView::ShowJumpHint() {
    if (!m_step) return;
    if (!jumpview) {
        // The hint becomes a sibling of the overlay and not its child, so that switching the
        // overlay off leaves the hint visible. Later jump steps reuse it until Clear forgets it.
        engine::Transform* parent = transform().parent();
        GuideJumpView* hint = GuideJumpView::CreateGuideJumpView(parent);
        if (!hint) return;
        jumpview = hint;
    }
    const int linkId = m_step->LinkId;
    // The hint may outlive the overlay, so the callback goes through a reference and tests it. The
    // link id is captured by value because m_step may have changed by the time the hint is
    // accepted.
    engine::Ref<GuideView> self(this);
    jumpview->SetData(linkId, m_guideId, [self, linkId] {
        if (!self) return;
        self->gameObject()->setActive(true);
        auto links = config::ProtoManager::Instance().getProto<GuideLinkPanelConfig>();
        auto row = links ? links->getRecord(linkId) : nullptr;
        if (!row) {
            engine::Log::error("can't find the JumpPanel which id is:" + std::to_string(linkId));
            return;
        }
        auto bundle = core::Bundle::create();
        bundle->setValue("jumpPanel", row->jumptopanel());
        // The block is sent before advance, so that it is already announced when the next step
        // begins.
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_SET_JUMPBLOCK, bundle);
        self->advance();
    });
}

void GuideView::SetTalkNodeId(int nodeId) {
    auto nodes = config::ProtoManager::Instance().getProto<GuideTalkNodeConfig>();
    auto node = nodes ? nodes->getRecord(nodeId) : nullptr;
    if (!node) {
        engine::Log::error("talk data does't found! nodeId is: " + std::to_string(nodeId));
        return;
    }
    m_talkWords = talkWords(node->words());
    if (mWords) mWords->setText(m_talkWords);
    m_talkPicture = "textures/guide/" + node->talkres();
    if (m_liuzhu) m_liuzhu->loadImage(m_talkPicture);
    if (mBubble) {
        if (auto* fade = gui::TweenAlpha::Begin(*mBubble, kBubbleFadeSeconds, 1.0f)) {
            // The start value is set explicitly so that each node fades in from clear, even if the
            // bubble was already showing the previous words.
            fade->setFrom(0.0f);
            fade->setMethod(gui::TweenMethod::EaseOut);
        }
    }
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) {
        audio->PlayTalkSound("stop");
        audio->PlayTalkSound("guide_talk_" + node->music());
    }
}

std::string GuideView::talkWords(std::string words) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!words.empty() && blank(words.front())) words.erase(words.begin());
    while (!words.empty() && blank(words.back())) words.pop_back();
    // Trimming comes before the expansion, so whatever line breaks the expansion produces at the
    // ends are kept.
    return core::text::expandNewLines(words);
}

void GuideView::SetFocus() {
    if (!m_step) return;
    // A reference and not a copy: the resolved key is written back into the step, and
    // iskeyReadyRefresh later compares against it. With battle 12 in focus "gatemap_focus" becomes
    // "gatemap_12"; with no battle it stays as it is and is tried again on the next call.
    std::string& key = m_step->buttonkey;
    if (key == "HEDENG") key = "hedeng_" + std::to_string(ui::ButtonBase::mStage());
    if (key == "gatemap_focus") {
        const int battle = guideServices().focusBattleId();
        if (battle != 0) key = "gatemap_" + std::to_string(battle);
    }
    if (key == "heroteam_tokenroot") {
        auto target = GuideManager::Instance().HeroTeamPanelData();
        if (!target) {
            // Without a keepsake to point at, the guide is skipped. The callback may clear the
            // step that key refers into, so nothing may be read after it.
            if (m_skip) m_skip();
            return;
        }
        key += "_" + std::to_string(target->tokenindex);
    }
    // Only the lookup uses the other name; key keeps "palace_select" for the branches below.
    const std::string lookup = key == "palace_select" ? "palace_select_close" : key;
    m_clickbutton = ui::ButtonBase::GetBtn(lookup);
    auto* hole = mHoleButton ? mHoleButton->getComponent<engine::BoxCollider>() : nullptr;
    if (key == "fangjineng") {
        // The battle controls take the touch themselves; their message advances the guide.
        const engine::Vec3 at{m_step->PositionX, m_step->PositionY + 90, kFocusDepth};
        // With the collider off and routing disabled, the hole cannot swallow the touch meant for
        // the battle controls. FillData and focusAt turn these back on for later steps.
        if (hole) hole->setEnabled(false);
        m_pressRouted = false;
        if (mFocus) {
            mFocus->transform().setLocalPosition(at);
            m_focusPoint = mFocus->transform().position();
            EnableFocusSprite({at.x, at.y, 0});
        } else {
            m_focusPoint = at;
        }
        return;
    }
    // The target is not there yet. The pointer is hidden and is_skip is raised, so a press step
    // gives up in update unless the button turns up before the time limit.
    if (!m_clickbutton) {
        showPointer(false, false);
        is_skip = true;
        return;
    }
    is_skip = false;
    m_waittime = 0;
    if (key.find("hedeng") != std::string::npos) {
        // A lantern of the lotus pond, a 3D object: its place on the screen, as the pond's camera
        // shows it, brought into the overlay through the interface camera.
        showPointer(true, true);
        focusAt(sceneToOverlay(*m_clickbutton), {m_step->SizeX, m_step->SizeY, 1}, hole);
        return;
    }
    // The target in the focus frame's space, where the offsets below are in interface units.
    engine::Transform* space = mFocus ? mFocus->transform().parent() : nullptr;
    const engine::Vec3 world = m_clickbutton->transform().position();
    // The centre is moved into the frame's local space because the collider offset and the fixed
    // shifts below are added there.
    engine::Vec3 centre = space ? space->inverseTransformPoint(world) : world;
    engine::Vec3 size{m_step->SizeX, m_step->SizeY, 1};
    if (auto* box = m_clickbutton->getComponent<engine::BoxCollider>()) {
        // A configured size wins only if both sides are positive; with 0 by 80 the collider's
        // whole size is taken instead.
        if (size.x <= 0 || size.y <= 0) size = box->size();
        centre.x += box->center().x;
        centre.y += box->center().y;
    } else if (key.find("hedeng") == std::string::npos && key != "buzhen_point_3" &&
               key != "palace_select") {
        engine::Log::error("Cannot find the boxcollider on : " + m_clickbutton->name());
        return;
    }
    m_pressRouted = key != "buzhen_point_3";
    // Undoes the shift a formation drag may have left from an earlier step.
    if (mDragEffect) mDragEffect->transform().setLocalPosition({0, 0, 0});
    if (key == "buzhen_point_3") {
        // A formation drag: the hole sits off the card, the finger runs from the card itself,
        // and the drag, not a press, moves the guide on.
        centre.x += 150;
        centre.y += 150;
        size = {120, 120, 1};
        if (mDragEffect) mDragEffect->transform().setLocalPosition({-150, -150, 0});
    } else if (key == "palace_select") {
        size = {120, 120, 1};
        showPointer(false, false);
    } else {
        // An ordinary control: the hand and the click ring point at it.
        if (key == "mainmenu_cardroot_1") size = {100, 200, 1};
        showPointer(true, true);
    }
    // Back to world space, which focusAt expects.
    focusAt(space ? space->transformPoint(centre) : centre, size, hole);
}

// Takes the centre in world space. The frame is placed first and its local position read
// afterwards, since the hand and the highlight work in local coordinates.
void GuideView::focusAt(engine::Vec3 centre, engine::Vec3 size, engine::BoxCollider* hole) {
    m_focusPoint = centre;
    if (mFocus) {
        mFocus->transform().setPosition(centre);
        engine::Vec3 local = mFocus->transform().localPosition();
        mFocus->transform().setLocalPosition({local.x, local.y, kFocusDepth});
        turnHand(local.x);
        EnableFocusSprite({local.x, local.y, 0});
    }
    if (hole) {
        // The collider's own offset is cleared because centre already includes that of the target.
        hole->setCenter({0, 0, 0});
        hole->setSize(size);
        hole->setEnabled(true);
    }
}

engine::Vec3 GuideView::sceneToOverlay(const engine::GameObject& target) {
    const engine::Vec3 world = target.transform().position();
    gui::UICamera* uiCamera = gui::UICamera::mainCamera();
    engine::Camera* overlay = uiCamera ? uiCamera->cachedCamera() : nullptr;
    if (!overlay) return world;
    // The camera that draws the object's layer, other than the interface's.
    engine::Camera* scene = nullptr;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        // The interface camera is passed over, since it is the one being converted to, and so are
        // inactive cameras. The first remaining camera that draws the layer is taken; layer 8, for
        // instance, is tested with bit 256.
        if (camera == overlay || !camera->isActiveAndEnabled()) continue;
        if (camera->cullingMask() & (1 << target.layer())) {
            scene = camera;
            break;
        }
    }
    if (!scene) return world;
    const engine::Vec3 screen = scene->worldToScreenPoint(world);
    // Screen pixels are the common ground of the two cameras: the scene camera gives the pixel and
    // the interface camera turns it into an overlay position. The target's own z is then put back.
    engine::Vec3 back = overlay->screenToWorldPoint({screen.x, screen.y, 0});
    back.z = world.z;
    return back;
}

void GuideView::EnableFocusSprite(engine::Vec3 p) {
    if (!m_step || !mFocusSprite) return;
    engine::GameObject& hole = *mFocusSprite->gameObject();
    const engine::Vec3 at = hole.transform().localPosition();
    // SetFocus runs more than once for a step, so a highlight already within one unit of the spot
    // is left alone; otherwise its shrinking would start over each time.
    if (hole.activeSelf() && std::abs(at.x - p.x) <= 1 && std::abs(at.y - p.y) <= 1) return;
    hole.setActive(true);
    hole.transform().setLocalPosition({p.x, p.y, at.z});
    mFocusSprite->setDimensions(kHoleFrom, kHoleFrom);
    if (auto* w = gui::TweenWidth::Begin(hole, kHoleSeconds, kHoleTo)) w->setFrom(kHoleFrom);
    if (auto* h = gui::TweenHeight::Begin(hole, kHoleSeconds, kHoleTo)) h->setFrom(kHoleFrom);
}

void GuideView::turnHand(float localX) {
    // A hidden hand is not turned, so showPointer has to be called before focusAt.
    if (!shown(mHand)) return;
    auto* config = gameObject()->getComponentInParent<ui::UIConfig>();
    auto* widget = mHand->getComponent<gui::UIWidget>();
    const float screenWidth = config ? config->FixedScreenWidth() : 640.0f;
    const float handWidth = widget ? static_cast<float>(widget->width()) : 0.0f;
    const float pivotX = widget ? gui::pivotOffset(widget->pivot()).x : 0.5f;
    const bool right = handTurnsRight(localX, screenWidth, handWidth, pivotX);
    // Half a turn about y mirrors the hand so that it reaches inwards from the right edge; the
    // tilt of 15 is the same both ways.
    mHand->transform().setLocalEulerAngles({0, right ? 180.0f : 0.0f, 15});
}

void GuideView::iskeyReadyRefresh(const std::string& key) {
    // While the delay or stay time runs there is nothing to do, because update calls SetFocus
    // itself once they are over.
    if (!m_step || delayState) return;
    if (m_step->buttonkey == key || (key == "palace_select_close" && m_step->buttonkey == "palace_select"))
        SetFocus();
}

void GuideView::update() {
    const double dt = world().time().deltaTime();
    // The phases follow one another and each returns, so the stay time starts counting on the
    // update after the delay has ended.
    if (m_delayLeft >= 0) {
        m_delayLeft -= dt;
        if (m_delayLeft < 0) {
            m_delayLeft = -1;
            AfterDelayProcess();
        }
        return;
    }
    // The small negative threshold lets a stay time of exactly 0 count as running, while the idle
    // value -5 does not.
    if (m_stayTime > -0.000001) {
        m_stayTime -= dt;
        if (m_stayTime < -0.000001) {
            setActive(mStayLock, false);
            delayState = false;
            SetFocus();
        }
        return;
    }
    // Only press steps give up on a missing target. The wait is counted all along, but it matters
    // only while is_skip says the target was not found.
    if (m_step && m_step->GuideActionType == 1) {
        m_waittime += dt;
        if (m_waittime > SKIP_TIME_LIMIT && is_skip) {
            // Both are reset before the callback, so one expired wait skips once and values set
            // for a following step are not overwritten.
            m_waittime = 0;
            is_skip = false;
            if (m_skip) m_skip();
        }
    }
}

void GuideView::advance() {
    if (!m_moveNextAction) {
        engine::Log::error("GuideView m_moveNextAction is null.");
        return;
    }
    m_moveNextAction();
}

void GuideView::OnMaskPress(bool pressed) {
    // Acts on the press and not on the release, and only for steps that a press anywhere may end.
    if (!pressed || !mCanNextStep) return;
    stopTalkSound();
    advance();
}

void GuideView::OnBoxPress(bool pressed) {
    if (!m_pressRouted) return;
    engine::GameObject* target = m_clickbutton.get();
    if (!target) {
        engine::Log::error("Cannot find the target button.");
        return;
    }
    // The press handler may destroy the target and advance may change m_clickbutton, so the click
    // below goes through this reference and is dropped if the object is gone.
    engine::Ref<engine::GameObject> keep = target;
    // Press and release are both passed on, since the hole lies over the control and takes the
    // touch in its place.
    engine::deliver(*target, engine::Message::press(pressed));
    if (pressed) return;
    // The guide moves on before the control acts, so a screen the click opens sees the next step.
    stopTalkSound();
    advance();
    if (keep) engine::deliver(*keep, engine::Message::click());
}

// Ends the current step and sets both timers to idle, so update has nothing to run. The callbacks
// from Init are kept, so the view can be filled again; a hidden skip button lasts only until here.
void GuideView::Clear() {
    IsHideSkip = false;
    jumpview = nullptr;
    m_step.reset();
    m_clickbutton = nullptr;
    m_delayLeft = -1;
    m_stayTime = -5;
    if (mBubble && mBubble->activeSelf()) {
        // The bubble fades out; the overlay hides it with itself.
        if (auto* fade = gui::TweenAlpha::Begin(*mBubble, kBubbleFadeSeconds, 0.0f)) fade->setFrom(1.0f);
    }
}

void GuideDragFinger::onEnable() {
    // Put back to the start on each enable, so a finger switched off halfway does not resume from
    // there. The run to kTo takes one second and loops.
    transform().setLocalPosition(kFrom);
    if (auto* run = gui::TweenPosition::Begin(*gameObject(), 1.0, kTo)) {
        run->setFrom(kFrom);
        run->setStyle(gui::TweenStyle::Loop);
    }
}

// Has to run before GuideView::Create, which looks for a GuideView component on the object the
// template yields.
void registerGuideComponents() {
    engine::ComponentTypes::add<GuideView>("GuideView");
    engine::ComponentTypes::add<GuideDragFinger>("GuideDragFinger");
    engine::ComponentTypes::add<GuideCamera3DMask>("GuideCamera3DMask");
    registerAssistantComponents();
    engine::ComponentTypes::add<GuideJumpView>("GuideJumpView");
    engine::ComponentTypes::add<FirstSkipMnager>("FirstSkipMnager");
}

}  // namespace features::guide
