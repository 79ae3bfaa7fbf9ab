#include "features/campaign/he_deng_panel.h"

#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/he_tang_manager.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/screen_parts.h"
#include "features/campaign/stage_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/tab_base.h"

namespace features::campaign {

namespace mb = module_battle;

int32_t HeDengPanel::getLastStageId(const std::vector<std::shared_ptr<mb::PBStageInfo>>& stages) {
    if (stages.size() == 1) return stages[0]->id();
    int32_t last = 0;
    for (const auto& stage : stages)
        if (stageUnlocked(stage->status())) last = stage->id();
    return last;
}

namespace {

// The pond's water as a flat picture behind the lanterns: the pond draws no scene of its own,
// so its area is a plain sheet of the water's colour under the pond's whole touch area.
constexpr engine::Color kWaterColor{0.11f, 0.27f, 0.33f, 1};

void addWater(engine::GameObject& pond) {
    if (pond.transform().find("Water")) return;
    auto* area = pond.getComponent<gui::UIWidget>();
    if (!area) return;
    engine::GameObject* go = engine::GameObject::create("Water", &pond);
    go->setLayer(pond.layer());
    auto* water = go->addComponent<gui::UISprite>();
    water->setAtlasPath("atlases/Common");
    water->setSpriteName("white");
    water->setDimensions(area->width(), area->height());
    water->setDepth(area->depth() - 1);
    water->setColor(kWaterColor);
}

}  // namespace

HeDengPanel::HeDengPanel() {
    // A full-screen screen: it hides the home's bars and has its own back button and currency
    // bar under where the top bar would be, so closing a popup over it (the story review, the
    // chapter map) does not bring the bars back over them.
    mStyle = ui::PopupStyle::FullScreen;
}

void HeDengPanel::bindWidgets() {
    m_pond = bind<HeTangManager>("Pond");
    if (m_pond) addWater(*m_pond->gameObject());
    m_name = bind<gui::UILabel>("Bottom/StageName");
    m_lockLabel = bind<gui::UILabel>("Bottom/LockLabel");
    m_starGo = bindObject("Bottom/StarGo");
    m_star = bindObject("Bottom/StarGo/Star");
    m_textStars = bind<gui::UILabel>("Bottom/StarGo/TextStars");
    m_back = bind<gui::UIButton>("Top/BtnBack");
    m_storyReview = bind<gui::UIButton>("Top/BtnStoryReview");
    m_next = bind<gui::UIButton>("Bottom/BtnNext");
    m_prev = bind<gui::UIButton>("Bottom/BtnPrev");
    m_tabNormal = bind<gui::UIButton>("Top/TabNormal");
    m_tabElite = bind<gui::UIButton>("Top/TabElite");
    // The currency bar sits in its holder under the top bar (the top bar itself without one).
    engine::GameObject* moneyHolder = bindObject("Top/MoneyBar");
    m_redrawMoney = makeMoneyBar(moneyHolder ? moneyHolder : bindObject("Top"));
}

void HeDengPanel::bindEvents() {
    subscribe(core::MsgID::AREA_MAP_DATA, [this](int32_t, const core::BundlePtr&) { onAreaMap(); });
    subscribe(core::MsgID::UPDATE_AREA_MAP, [this](int32_t, const core::BundlePtr& b) {
        if (!m_pond || !b) return;
        for (int32_t id : b->getValue<std::vector<int32_t>>("new_stages")) {
            m_pond->UpdateNewGate(id);
            StageInfoPtr cached = playerFbData().getStageInfoByStageId(id);
            if (m_battleType == BattleType::Normal && cached &&
                battleTypeOfStageKind(cached->battle_type()) == BattleType::Normal) {
                jumpStageId = id;
                isCanJump = true;
                core::MsgManager::Instance().SendMsg(core::MsgID::STAGE_UNLOCK);
            }
        }
    });
    subscribe(core::MsgID::TO_NEXT_STAGE, [this](int32_t, const core::BundlePtr&) {
        if (m_pond && isCanJump) m_pond->MoveToGate(jumpStageId, false);
        isCanJump = false;
    });
    subscribe(core::MsgID::HIDE_HEDENG_PANEL, [this](int32_t, const core::BundlePtr& b) {
        if (b && b->contains("view")) SetPanelVisiableByScale(b->getValue<bool>("view"));
    });
    subscribe(core::MsgID::VIEW_HEDENG_STAR, [this](int32_t, const core::BundlePtr& b) {
        if (b) m_stageId = b->getValue<int32_t>("stageId");
        m_view = b && b->getValue<bool>("view");
        refresh();
    });
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) {
        if (m_redrawMoney) m_redrawMoney();
    });
    onClick(m_back.get(), [this] { onBackKey(); });
    onClick(m_storyReview.get(), [] {
        ui::PanelManager::Instance().ShowPopup("panels/StoryReview/StoryReviewPopup");
    });
    onClick(m_next.get(), [this] {
        if (m_pond) m_pond->Next();
    });
    onClick(m_prev.get(), [this] {
        if (m_pond) m_pond->Previous();
    });
    onClick(m_tabNormal.get(), [this] { setBattleType(BattleType::Normal); });
    onClick(m_tabElite.get(), [this] { setBattleType(BattleType::Elite); });
}

void HeDengPanel::setBattleType(BattleType type) {
    m_battleType = type;
    if (playerFbData().getStageInfoList(type).empty()) {
        campaign_request::GetAreaInfo(1);
        return;
    }
    SetStage();
}

void HeDengPanel::initialize(const core::BundlePtr& bundle) {
    // The started notice waits for the first stage list (or for an empty one).
    increaseOnStartCount();
    const int32_t stageId = bundle ? bundle->getValue<int32_t>("stage_id") : 0;
    if (stageId > 0) {
        StageInfoPtr cached = playerFbData().getStageInfoByStageId(stageId);
        m_battleType = cached ? battleTypeOfStageKind(cached->battle_type()) : BattleType::Normal;
        if (bundle->getValue<bool>("enter_stage")) {
            jumpStageId = stageId;
            isCanJump = true;
        }
    } else if (bundle && bundle->contains("battleType")) {
        m_battleType = bundle->getValue<BattleType>("battleType");
    }
    // The pond is filled from the cached stage list, or once the list arrives.
    setBattleType(m_battleType);
}

void HeDengPanel::onEnable() {
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM);
    increaseInitCount();
    const bool shownAgain = mStarted;
    engine::Ref<HeDengPanel> self(this);
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_HETANG, [self, shownAgain] {
        if (self) self->onSceneLoaded(shownAgain);
    });
    campaignServices().playMusic("audio/music/gate");
}

void HeDengPanel::start() {
    PanelBase::start();
    mStarted = true;
}

void HeDengPanel::onSceneLoaded(bool shownAgain) {
    if (shownAgain) {
        const auto stages = playerFbData().getStageInfoList(m_battleType);
        if (m_pond && jumpStageId > 0 && isCanJump) {
            if (campaignServices().guideRunning()) {
                // The guide leads the way: the jump waits, the pond shows the new stage entered.
                SetStage(jumpStageId);
                m_pond->SetToEnterStatus();
            } else {
                isCanJump = false;
                SetStage(m_stageId);
                m_pond->MoveToGate(jumpStageId, true);
                jumpStageId = 0;
            }
        } else {
            SetStage(getLastStageId(stages));
            if (m_pond) m_pond->SetToEnterStatus();
        }
    }
    decreaseInitCount();
}

bool HeDengPanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
    return true;
}

void HeDengPanel::onAreaMap() {
    SetStage();
}

void HeDengPanel::SetStage() {
    SetStage(getLastStageId(playerFbData().getStageInfoList(m_battleType)));
}

void HeDengPanel::SetStage(int32_t currentStageId) {
    const auto stages = playerFbData().getStageInfoList(m_battleType);
    if (m_startPending) {
        m_startPending = false;
        decreaseOnStartCount();
    }
    // The guide points at the tab shown.
    if (auto* tab = gameObject()->getComponent<ui::TabBase>())
        tab->SetTabKey(kPath, static_cast<int32_t>(m_battleType));
    else
        ui::TabBase::Creat(gameObject(), kPath, static_cast<int32_t>(m_battleType));
    if (stages.empty()) {
        // An empty picker still finishes opening; its back button works.
        engine::Log::info("stage num is 0");
        return;
    }
    std::vector<int32_t> ids;
    for (const auto& stage : stages) ids.push_back(stage->id());
    if (!m_pond) return;
    // Lantern names take the stage title's font unless the scene gives one.
    if (!m_pond->uFont && m_name) m_pond->uFont = m_name->font();
    m_pond->InitData(ids);
    m_pond->FocusGate(currentStageId);
    if (isCanJump && !campaignServices().guideRunning()) {
        isCanJump = false;
        m_pond->MoveToGate(jumpStageId, true);
    }
}

void HeDengPanel::refresh() {
    auto table = config::ProtoManager::Instance().getProto<StageConfig>();
    auto row = table ? table->getStageConfigData(m_stageId) : nullptr;
    if (m_name) m_name->setText(row ? row->name : "");
    StageInfoPtr cached = playerFbData().getStageInfoByStageId(m_stageId);
    if (m_starGo && cached) {
        m_starGo->setActive(m_view);
        const bool unlocked = stageUnlocked(cached->status());
        if (m_textStars) {
            m_textStars->setText(std::to_string(cached->star()) + "/" +
                                 std::to_string(cached->star_max()));
            m_textStars->gameObject()->setActive(unlocked);
        }
        ui::setShown(m_star, unlocked);
    }
    if (!m_lockLabel) return;
    const StageLock lock = stageLock(cached ? cached->status() : 0, row ? row->unlockLevel : 0,
                                     row ? row->lockTip : "", app::PlayerData::Instance().level);
    // A stage the server has not told of, or one the table does not define, has no lock to
    // tell: its lock would read "level 0".
    if (!lock.locked || !cached) {
        m_lockLabel->setText("");
    } else if (lock.lockedByLevel || lock.lockTip.empty()) {
        m_lockLabel->setText(lock.unlockLevel > 0 ? campaignServices().textWith(
                                                        "Pvp_Lock_Level", {std::to_string(lock.unlockLevel)})
                                                  : lock.lockTip);
    } else {
        m_lockLabel->setText(lock.lockTip);
    }
}

}  // namespace features::campaign
