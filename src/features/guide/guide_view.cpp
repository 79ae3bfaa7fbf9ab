#include "features/guide/guide_view.h"

#include "features/guide/assistant.h"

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
#include "features/guide/guide_talk_node_config.h"
#include "features/guide/guide_jump_view.h"
#include "features/guide/guide_records.h"
#include "features/guide/guide_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/widgets/button_base.h"

namespace guide {

namespace {

constexpr float kFocusDepth = -200.0f;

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
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->setActive(false);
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
}

void GuideView::start() { bindWidgets(); }

void GuideView::bindWidgets() {
    if (m_bound) return;
    m_bound = true;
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

void GuideView::Init(std::function<void()> moveNextAction, std::function<void()> skip) {
    m_moveNextAction = std::move(moveNextAction);
    m_skip = std::move(skip);
}

void GuideView::SetSkipVisible(bool visible) {
    IsHideSkip = !visible;
    if (!visible) setActive(mSkip, false);
}

float GuideView::maskAlpha() const {
    auto* sprite = mMask ? mMask->getComponent<gui::UISprite>() : nullptr;
    return sprite && mMask->activeSelf() ? sprite->alpha() : 0.0f;
}
bool GuideView::bubbleShown() const { return shown(mBubble); }
bool GuideView::focusShown() const { return shown(mFocus); }
bool GuideView::handShown() const { return shown(mHand); }

void GuideView::FillData(const GuideActionConfig::ActionData& action, int) {
    m_step = action;
    m_stayTime = -5;
    delayState = true;
    is_skip = false;
    m_waittime = 0;
    LockScreen();
    if (action.Delay > 0) setActive(mBubble, false);
    setActive(mSkip, false);
    m_delayLeft = action.Delay / 1000.0;
    if (m_delayLeft <= 0) {
        m_delayLeft = -1;
        AfterDelayProcess();
    }
}

void GuideView::LockScreen() {
    mCanNextStep = false;
    setActive(mMask, true);
    setActive(mFocus, false);
    if (auto* sprite = mMask ? mMask->getComponent<gui::UISprite>() : nullptr) sprite->setAlpha(0);
}

void GuideView::AfterDelayProcess() {
    if (!m_step) return;
    m_stayTime = m_step->StayTime / 1000.0;
    setActive(mSkip, !IsHideSkip);
    auto maskSprite = mMask ? mMask->getComponent<gui::UISprite>() : nullptr;
    switch (m_step->GuideActionType) {
    case 0:
        mCanNextStep = true;
        setActive(mMask, true);
        if (maskSprite) maskSprite->setAlpha(0.8f);
        setActive(mFocus, false);
        setActive(mHand, false);
        break;
    case 1:
    case 2:
        setActive(mBubble, false);
        setActive(mFocus, true);
        setActive(mMask, false);
        setActive(mHand, m_step->GuideActionType == 1);
        SetFocus();
        break;
    case 3:
        mCanNextStep = true;
        setActive(mFocus, true);
        setActive(mHand, false);
        SetFocus();
        break;
    case 4:
        // The jump: the block of the panel match follows the hint's target.
        mCanNextStep = true;
        gameObject()->setActive(false);
        break;
    case 5:
        mCanNextStep = true;
        setActive(mFocus, true);
        setActive(mMask, false);
        setActive(mHand, true);
        SetFocus();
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
    if (m_step->TalkNodeId > 0 && (type == 0 || type == 3 || type == 5)) {
        setActive(mBubble, true);
        SetTalkNodeId(m_step->TalkNodeId);
    }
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
}

std::string GuideView::talkWords(std::string words) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!words.empty() && blank(words.front())) words.erase(words.begin());
    while (!words.empty() && blank(words.back())) words.pop_back();
    return core::text::expandNewLines(words);
}

void GuideView::SetFocus() {
    if (!m_step) return;
    std::string& key = m_step->buttonkey;
    if (key == "HEDENG") key = "hedeng_" + std::to_string(ui::ButtonBase::mStage());
    if (key == "gatemap_focus") {
        const int battle = guideServices().focusBattleId();
        if (battle != 0) key = "gatemap_" + std::to_string(battle);
    }
    if (key == "heroteam_tokenroot") {
        auto target = GuideManager::Instance().HeroTeamPanelData();
        if (!target) {
            if (m_skip) m_skip();
            return;
        }
        key += "_" + std::to_string(target->tokenindex);
    }
    const std::string lookup = key == "palace_select" ? "palace_select_close" : key;
    m_clickbutton = ui::ButtonBase::GetBtn(lookup);
    auto* hole = mHoleButton ? mHoleButton->getComponent<engine::BoxCollider>() : nullptr;
    if (key == "fangjineng") {
        // The battle controls take the touch themselves; their message advances the guide.
        m_focusPoint = {m_step->PositionX, m_step->PositionY + 90, kFocusDepth};
        if (hole) hole->setEnabled(false);
        if (mFocus) mFocus->transform().setLocalPosition(m_focusPoint);
        return;
    }
    if (!m_clickbutton) {
        setActive(mHand, false);
        is_skip = true;
        return;
    }
    is_skip = false;
    m_waittime = 0;
    engine::Vec3 centre = m_clickbutton->transform().position();
    engine::Vec3 size{m_step->SizeX, m_step->SizeY, 1};
    if (auto* box = m_clickbutton->getComponent<engine::BoxCollider>()) {
        if (size.x <= 0 || size.y <= 0) size = box->size();
        centre.x += box->center().x;
        centre.y += box->center().y;
    } else if (key.find("hedeng") == std::string::npos && key != "buzhen_point_3" &&
               key != "palace_select") {
        engine::Log::error("Cannot find the boxcollider on : " + m_clickbutton->name());
        return;
    }
    if (key == "buzhen_point_3") {
        centre.x += 150;
        centre.y += 150;
        size = {120, 120, 1};
    } else if (key == "palace_select") {
        size = {120, 120, 1};
        setActive(mHand, false);
    } else if (key == "mainmenu_cardroot_1") {
        size = {100, 200, 1};
    }
    m_focusPoint = centre;
    if (mFocus) {
        mFocus->transform().setPosition(centre);
        engine::Vec3 local = mFocus->transform().localPosition();
        mFocus->transform().setLocalPosition({local.x, local.y, kFocusDepth});
    }
    if (hole) {
        hole->setCenter({0, 0, 0});
        hole->setSize(size);
        hole->setEnabled(true);
    }
}

void GuideView::iskeyReadyRefresh(const std::string& key) {
    if (!m_step || delayState) return;
    if (m_step->buttonkey == key || (key == "palace_select_close" && m_step->buttonkey == "palace_select"))
        SetFocus();
}

void GuideView::update() {
    const double dt = world().time().deltaTime();
    if (m_delayLeft >= 0) {
        m_delayLeft -= dt;
        if (m_delayLeft < 0) {
            m_delayLeft = -1;
            AfterDelayProcess();
        }
        return;
    }
    if (m_stayTime > -0.000001) {
        m_stayTime -= dt;
        if (m_stayTime < -0.000001) {
            delayState = false;
            SetFocus();
        }
        return;
    }
    if (m_step && m_step->GuideActionType == 1) {
        m_waittime += dt;
        if (m_waittime > SKIP_TIME_LIMIT && is_skip) {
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
    if (pressed && mCanNextStep) advance();
}

void GuideView::OnBoxPress(bool pressed) {
    engine::GameObject* target = m_clickbutton.get();
    if (!target) {
        engine::Log::error("Cannot find the target button.");
        return;
    }
    engine::Ref<engine::GameObject> keep = target;
    engine::deliver(*target, engine::Message::press(pressed));
    if (pressed) return;
    // The guide moves on before the control acts, so a screen the click opens sees the next step.
    advance();
    if (keep) engine::deliver(*keep, engine::Message::click());
}

void GuideView::Clear() {
    IsHideSkip = false;
    m_step.reset();
    m_clickbutton = nullptr;
    m_delayLeft = -1;
    m_stayTime = -5;
    setActive(mBubble, false);
}

void registerGuideComponents() {
    engine::ComponentTypes::add<GuideView>("GuideView");
    registerAssistantComponents();
    engine::ComponentTypes::add<GuideJumpView>("GuideJumpView");
    engine::ComponentTypes::add<FirstSkipMnager>("FirstSkipMnager");
}

}  // namespace guide
