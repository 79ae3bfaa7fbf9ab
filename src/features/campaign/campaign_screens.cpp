#include "features/campaign/campaign_screens.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/campaign/buzhen_popup.h"
#include "features/activities/active_battle_request.h"
#include "features/campaign/gate_info_rules.h"
#include "features/challenges/tower_request.h"
#include "features/challenges/where_go_info.h"
#include "features/guide/talk_pop.h"
#include "features/charge/vip_request.h"
#include "features/campaign/gate_info_slots.h"
#include "features/campaign/gate_info_pictures.h"
#include "app/hero_data/hero_res_config.h"
#include "features/items/item_config.h"
#include "assets/effects/scene_effects.h"
#include "gui/texture_widget.h"
#include "protocol/module_props.pb.h"
#include "features/campaign/gate_map_preview.h"
#include "features/campaign/gate_map_pool.h"
#include "protocol/module_drop.pb.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/big_map_line.h"
#include "features/campaign/stage_box_config.h"
#include "features/campaign/stage_star_award_item.h"
#include "gui/sprite.h"
#include "features/campaign/battle_bezier_config.h"
#include "config/db_configs.pb.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_services.h"
#include "features/tasks/task_icon.h"
#include "features/campaign/he_tang_manager.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/stage_config.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/tab_base.h"

namespace features {

namespace mb = module_battle;

namespace {

core::MsgManager& bus() {
    return core::MsgManager::Instance();
}

// Binds a button of the screen's template to an action for the screen's life.
void onButton(ui::PanelBase& screen, engine::Subscriptions& subs, std::string_view path,
              std::function<void()> action) {
    if (auto* button = screen.FindChildComp<gui::UIButton>(path))
        subs += button->onClicked.subscribe(std::move(action), &screen);
}

constexpr int kSweepTicket = 20805;
constexpr int32_t kSoundBattleA = 30391;
constexpr int32_t kSoundBattleB = 30701;
// The guide's trigger kinds of a claimable star chest and a claimable stage box.
constexpr int kStageStarAwardAvaliable = 7;
constexpr int kStageBoxAwardAvaliable = 32;
// The chapter map's bars above and below the visible band.
constexpr int kTopDis = 100;
constexpr int kBottomDis = 100;

engine::GameObject* find(engine::GameObject* page, int32_t battleId) {
    engine::Transform* t = page->transform().find("AreaItem" + std::to_string(battleId));
    return t ? t->gameObject() : nullptr;
}

// The currency bar under the screen's "Top" (at its holder "MoneyBar" when the template has
// one): energy, silver and gold.
CampaignServices::MoneyBarRedraw makeMoneyBar(ui::PanelBase& screen) {
    engine::Transform* top = screen.cachedTransform()->find("Top/MoneyBar");
    if (!top) top = screen.cachedTransform()->find("Top");
    if (!top) return {};
    return campaignServices().makeMoneyBar(top, {3, 1, 2});
}

// A pooled map widget renamed and moved under its parent, or a new one with a widget of the
// box's size and a touch box; `made` tells which, so that the caller adds its parts once.
engine::GameObject* pooledOrNew(engine::GameObject* pooled, const std::string& name,
                                engine::GameObject* parent, engine::Vec3 box, int depth,
                                bool& made) {
    made = pooled == nullptr;
    if (pooled) {
        pooled->setName(name);
        pooled->transform().setParent(&parent->transform(), false);
        pooled->setActive(true);
        return pooled;
    }
    engine::GameObject* go = engine::GameObject::create(name, parent);
    auto* widget = go->addComponent<gui::UIWidget>();
    widget->setDimensions(static_cast<int>(box.x), static_cast<int>(box.y));
    widget->setDepth(depth);
    go->addComponent<engine::BoxCollider>()->setSize(box);
    return go;
}

int32_t moduleLevel(const char* key) {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    return unlocks ? unlocks->GetModuleUnlockLevel(key) : 100;
}

std::shared_ptr<BattleConfig> battleTable() {
    return config::ProtoManager::Instance().getProto<BattleConfig>();
}

}  // namespace

// ---- the stage picker ----

int32_t HeDengPanel::getLastStageId(const std::vector<std::shared_ptr<mb::PBStageInfo>>& stages) {
    if (stages.size() == 1) return stages[0]->id();
    int32_t last = 0;
    for (const auto& stage : stages)
        if (stageUnlocked(stage->status())) last = stage->id();
    return last;
}

void HeDengPanel::bindWidgets() {
    m_pond = engine::Ref<HeTangManager>(FindChildComp<HeTangManager>("Pond"));
    m_name = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Bottom/StageName"));
    m_lockLabel = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Bottom/LockLabel"));
    if (engine::Transform* stars = cachedTransform()->find("Bottom/StarGo"))
        m_starGo = engine::Ref<engine::GameObject>(stars->gameObject());
    m_textStars = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Bottom/StarGo/TextStars"));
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
    m_subs += bus().subscribe(
        core::MsgID::AREA_MAP_DATA, [this](int32_t, const core::BundlePtr&) { onAreaMap(); },
        this, "HeDengPanel");
    m_subs += bus().subscribe(
        core::MsgID::UPDATE_AREA_MAP,
        [this](int32_t, const core::BundlePtr& b) {
            if (!m_pond || !b) return;
            for (int32_t id : b->getValue<std::vector<int32_t>>("new_stages")) {
                m_pond->UpdateNewGate(id);
                StageInfoPtr cached = playerFbData().getStageInfoByStageId(id);
                if (m_battleType == BattleType::Normal && cached &&
                    battleTypeOfStageKind(cached->battle_type()) == BattleType::Normal) {
                    jumpStageId = id;
                    isCanJump = true;
                    bus().SendMsg(core::MsgID::STAGE_UNLOCK);
                }
            }
        },
        this, "HeDengPanel");
    m_subs += bus().subscribe(
        core::MsgID::TO_NEXT_STAGE,
        [this](int32_t, const core::BundlePtr&) {
            if (m_pond && isCanJump) m_pond->MoveToGate(jumpStageId, false);
            isCanJump = false;
        },
        this, "HeDengPanel");
    m_subs += bus().subscribe(
        core::MsgID::HIDE_HEDENG_PANEL,
        [this](int32_t, const core::BundlePtr& b) {
            const bool view = b && b->getValue<bool>("view");
            SetPanelVisiableByScale(view);
            // Shown again outside a guide: a pending new stage is flown to and entered.
            if (view && isCanJump && m_pond && !campaignServices().guideRunning()) {
                isCanJump = false;
                m_pond->MoveToGate(jumpStageId, true);
            }
        },
        this, "HeDengPanel");
    m_subs += bus().subscribe(
        core::MsgID::VIEW_HEDENG_STAR,
        [this](int32_t, const core::BundlePtr& b) {
            if (b) m_stageId = b->getValue<int32_t>("stageId");
            m_view = b && b->getValue<bool>("view");
            refresh();
        },
        this, "HeDengPanel");
    onButton(*this, m_subs, "Top/BtnBack",
             [] { ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel"); });
    onButton(*this, m_subs, "Top/BtnStoryReview", [] {
        ui::PanelManager::Instance().ShowPopup("panels/StoryReview/StoryReviewPopup");
    });
    onButton(*this, m_subs, "Bottom/BtnNext", [this] {
        if (m_pond) m_pond->Next();
    });
    onButton(*this, m_subs, "Bottom/BtnPrev", [this] {
        if (m_pond) m_pond->Previous();
    });
    m_redrawMoney = makeMoneyBar(*this);
    m_subs += bus().subscribe(
        core::MsgID::UPDATE_ROLE_BASE_INFO,
        [this](int32_t, const core::BundlePtr&) {
            if (m_redrawMoney) m_redrawMoney();
        },
        this, "HeDengPanel");
    onButton(*this, m_subs, "Top/TabNormal", [this] { setBattleType(BattleType::Normal); });
    onButton(*this, m_subs, "Top/TabElite", [this] { setBattleType(BattleType::Elite); });
    campaignServices().playMusic("audio/music/gate");
    setBattleType(m_battleType);
}

void HeDengPanel::onAreaMap() {
    SetStage();
}

void HeDengPanel::SetStage() {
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
    m_pond->InitData(ids);
    m_pond->FocusGate(getLastStageId(stages));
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
        if (engine::Transform* star = m_starGo->transform().find("Star"))
            star->gameObject()->setActive(unlocked);
    }
    if (!m_lockLabel) return;
    const StageLock lock = stageLock(cached ? cached->status() : 0, row ? row->unlockLevel : 0,
                                     row ? row->lockTip : "", app::PlayerData::Instance().level);
    if (!lock.locked) {
        m_lockLabel->setText("");
    } else if (lock.lockedByLevel || lock.lockTip.empty()) {
        m_lockLabel->setText(campaignServices().text("Pvp_Lock_Level") + " " +
                             std::to_string(lock.unlockLevel));
    } else {
        m_lockLabel->setText(lock.lockTip);
    }
}

// ---- the chapter map ----

void GateItem::onClick() {
    if (!unlocked || !data) {
        campaignServices().showToast(campaignServices().text("BattleLockTip"));
        return;
    }
    CampaignState::Instance().focusBattleID = battleId;
    auto bundle = core::Bundle::create();
    bundle->setValue("gateType", playerFbData().getBattleTypeByBattleId(battleId));
    bundle->setValue("battle", data);
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
}

void GateMapPopup::bindWidgets() {
    if (engine::Transform* page = cachedTransform()->find("Page"))
        m_page = engine::Ref<engine::GameObject>(page->gameObject());
    if (engine::Transform* dot = cachedTransform()->find("DotTemplate"))
        m_dotTemplate = engine::Ref<engine::GameObject>(dot->gameObject());
    if (engine::Transform* bar = cachedTransform()->find("StarBar"))
        m_starBar = engine::Ref<engine::GameObject>(bar->gameObject());
    m_title = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Top/Title"));
    m_stars = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Top/Stars"));
}

void GateMapPopup::initialize(const core::BundlePtr& bundle) {
    engine::GameObject* poolGo = engine::GameObject::create("GateMapPool", gameObject());
    m_pool = engine::Ref<GateMapPool>(poolGo->addComponent<GateMapPool>());
    auto data = bundle ? bundle->getValue<std::shared_ptr<mb::PBStageBattleInfo>>("data") : nullptr;
    m_stageId = data ? data->stage_info().id() : 0;
    auto onStage = [this](int32_t, const core::BundlePtr& b) {
        if (!b || b->getValue<int32_t>("stageId") == m_stageId) refresh();
    };
    m_subs += bus().subscribe(core::MsgID::UPDATE_STAGE_INFO, onStage, this, "GateMapPopup");
    m_subs += bus().subscribe(core::MsgID::RECEIVE_STAGES_DATA, onStage, this, "GateMapPopup");
    m_subs += bus().subscribe(core::MsgID::UPDATE_STAGE_STAR_AWARD, onStage, this, "GateMapPopup");
    m_subs += bus().subscribe(core::MsgID::UPDATEW_GATE_BOX, onStage, this, "GateMapPopup");
    onButton(*this, m_subs, "Top/BtnBack",
             [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onButton(*this, m_subs, "Top/BtnTeam", [] {
        bus().SendMsg(core::MsgID::GUIDE_NEXT);
        auto team = core::Bundle::create();
        team->setValue("teamPos", 0);
        ui::PanelManager::Instance().ShowPopup("panels/HeroTeamPopup", team);
    });
    onButton(*this, m_subs, "Top/BtnTask",
             [] { ui::PanelManager::Instance().ShowPopup("panels/TaskPopup"); });
    m_redrawMoney = makeMoneyBar(*this);
    m_subs += bus().subscribe(
        core::MsgID::UPDATE_ROLE_BASE_INFO,
        [this](int32_t, const core::BundlePtr&) {
            if (m_redrawMoney) m_redrawMoney();
        },
        this, "GateMapPopup");
    auto refreshTask = [this](int32_t, const core::BundlePtr&) {
        engine::Transform* task = cachedTransform()->find("Top/BtnTask");
        campaignServices().refreshTaskBadge(task ? task->gameObject() : nullptr);
    };
    refreshTask(0, nullptr);
    m_subs += bus().subscribe(core::MsgID::TASK_ICON_REFRESH, refreshTask, this, "GateMapPopup");
    m_subs += bus().subscribe(
        core::MsgID::REFRESH_GATEMAP_SELF,
        [this](int32_t, const core::BundlePtr&) {
            campaign_request::GetStagesInfo({m_stageId}, false);
        },
        this, "GateMapPopup");
    // The background is the touch area: presses and drags page sideways or scroll.
    if (engine::Transform* area = cachedTransform()->find("Background")) {
        auto* listener = gui::UIEventListener::Get(*area->gameObject());
        m_subs += listener->subscribePress(
            [this](engine::GameObject&, bool pressed) { onStageMapPress(pressed); }, this);
        m_subs += listener->subscribeDrag(
            [this](engine::GameObject&, engine::Vec2 delta) { onStageMapDrag(delta); }, this);
    }
    ResizeClip(std::max(1, static_cast<int>(engine::World::current().screenHeight())), kTopDis,
               kBottomDis);
    m_subs += bus().subscribe(
        core::MsgID::STAGE_UNLOCK, [this](int32_t, const core::BundlePtr&) { m_unlockPending = true; },
        this, "GateMapPopup");
    refresh();
    requestNeighbours();
    if (data) enterStageStory(m_stageId);
    if (data) {
        ui::PanelManager::Instance().ChangePanelState(
            "panels/GateMapPopup", "guide_panel_param",
            data->stage_info().battle_type() == 2 ? "Elite" : "Normal");
    }
}

void GateMapPopup::update() {
    updateSlide();
    if (!m_unlockPending) return;
    // The new stage takes effect two frames after the map is the top popup again (the
    // victory popup closed), and never during a guide.
    if (ui::PanelManager::Instance().currentPopup() != gameObject() ||
        campaignServices().guideRunning()) {
        m_activeFrames = 0;
        return;
    }
    if (++m_activeFrames < 2) return;
    m_unlockPending = false;
    bus().SendMsg(core::MsgID::TO_NEXT_STAGE);
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void GateMapPopup::PreDestroy() {
    auto bundle = core::Bundle::create();
    bundle->setValue("view", true);
    bus().SendMsg(core::MsgID::HIDE_HEDENG_PANEL, bundle);
    // Back on the pond: it idles again with every lantern, unless a new stage is to be flown to.
    if (HeTangManager* pond = HeTangManager::Instance(); pond && !m_unlockPending) {
        pond->StartLooping();
        pond->OpenAllGate();
    }
    ui::PanelBase::PreDestroy();
}

void GateMapPopup::clearPage(engine::GameObject& page) {
    // Nodes and boxes go back to the pool; lines, the arrow and anything else go.
    if (m_pool) m_pool->takeBackPage(page);
    for (int i = page.transform().childCount() - 1; i >= 0; --i)
        engine::destroyNow(page.transform().child(i)->gameObject());
}

void GateMapPopup::refresh() {
    if (!m_page) return;
    clearPage(*m_page);
    StageBattleInfoPtr info = playerFbData().getStageBattleInfo(m_stageId);
    auto stageTable = config::ProtoManager::Instance().getProto<StageConfig>();
    auto row = stageTable ? stageTable->getStageConfigData(m_stageId) : nullptr;
    if (m_title) m_title->setText(row ? row->name : "");
    if (!info) return;
    if (m_stars) {
        m_stars->setText(std::to_string(info->stage_info().star()) + "/" +
                         std::to_string(info->stage_info().star_max()));
    }
    std::vector<int32_t> unlockedNow = fillNodes(m_page.get(), *info);
    CreateAwards(*info);
    CreateGateBox(m_page.get(), *info);
    // The arrow over the battle to play next: the last current battle in list order.
    int32_t arrowBattle = 0;
    for (const auto& record : info->battle_info())
        if (battleCurrent(record.status()) && find(m_page.get(), record.id())) arrowBattle = record.id();
    if (engine::GameObject* node = arrowBattle ? find(m_page.get(), arrowBattle) : nullptr) {
        engine::GameObject* arrow = engine::GameObject::create("Arrow", node);
        const float scale = node->transform().localScale().y;
        arrow->transform().setLocalPosition({0, 120 * scale, 0});
        arrow->transform().setLocalScale({1 / scale, 1 / scale, 1 / scale});
        arrow->setActive(app::PlayerData::Instance().level >= moduleLevel("GATE_ARROW_UNLOCK"));
        CampaignState::Instance().focusBattleID = arrowBattle;
        ui::ButtonBase::RefreshAppointKey("gatemap_focus");
    }
    fitPage(m_page.get(), *info, false);
    // Lines toward reached battles: animated for a battle reached while the map is open.
    const bool firstDraw = m_unlocked.empty();
    for (int32_t id : unlockedNow) {
        const bool known =
            std::find(m_unlocked.begin(), m_unlocked.end(), id) != m_unlocked.end();
        drawLine(m_page.get(), id, !firstDraw && !known);
    }
    m_unlocked = unlockedNow;
}

std::vector<int32_t> GateMapPopup::fillNodes(engine::GameObject* page,
                                             const mb::PBStageBattleInfo& info) {
    auto battles = battleTable();
    std::vector<int32_t> unlockedNow;
    for (const auto& record : info.battle_info()) {
        auto cfg = battles ? battles->getBattleConfigData(record.id()) : nullptr;
        if (!cfg) continue;
        if (record.status() < 0) {
            engine::Log::warning("this gate did not open!!!");
            continue;
        }
        const std::string name = "AreaItem" + std::to_string(record.id());
        bool made = false;
        engine::GameObject* go = pooledOrNew(m_pool ? m_pool->GetGateItem() : nullptr, name, page,
                                             {100, 160, 1}, 5, made);
        if (made) {
            go->addComponent<GateItem>();
            engine::GameObject::create("Star", go)->addComponent<gui::UILabel>();
        }
        const bool boss = cfg->BossId != 0;
        const float scale = boss ? 0.9f : 0.75f;
        go->transform().setLocalPosition(cfg->pos);
        go->transform().setLocalScale({scale, scale, scale});
        ui::ButtonBase::Creat(go, "gatemap_" + std::to_string(record.id()));
        auto* item = go->getComponent<GateItem>();
        item->battleId = record.id();
        item->isBoss = boss;
        item->unlocked = battleUnlocked(record.status());
        item->data = playerFbData().getBattleInfoByBattleId(record.id());
        auto* star = go->transform().find("Star")->gameObject()->getComponent<gui::UILabel>();
        star->setText(item->unlocked ? std::to_string(record.star()) + "/3" : "locked");
        if (item->unlocked) unlockedNow.push_back(record.id());
    }
    return unlockedNow;
}

void GateMapPopup::fitPage(engine::GameObject* page, const mb::PBStageBattleInfo& info,
                           bool reset) {
    // The vertical fit keeps the last unlocked battle inside the visible band.
    int32_t lastGateId = 0;
    for (const auto& record : info.battle_info())
        if (battleUnlocked(record.status())) lastGateId = record.id();
    PageFitInput fit;
    fit.screenHeight = gateMapLayout().ScreenHight;
    fit.topDis = gateMapLayout().TopDis;
    fit.bottomDis = gateMapLayout().BottomDis;
    fit.pageY = page->transform().localPosition().y;
    fit.reset = reset;
    if (engine::Transform* parent = page->transform().parent())
        fit.parentY = parent->localPosition().y;
    for (const auto& record : info.battle_info()) {
        engine::GameObject* node = find(page, record.id());
        if (!node) continue;
        const float y = node->transform().localPosition().y;
        fit.lowestNodeY = std::min(fit.lowestNodeY, y);
        fit.highestNodeY = std::max(fit.highestNodeY, y);
        if (record.id() == lastGateId) fit.lastNodeY = y;
    }
    if (auto result = getCalcHeight(fit)) {
        engine::Vec3 p = page->transform().localPosition();
        p.y = static_cast<float>(result->offsetY);
        page->transform().setLocalPosition(p);
    } else {
        engine::Log::info("chapter map: no node for the last unlocked battle; the page keeps its place");
    }
}

float GateMapPopup::chestX(int32_t star, int32_t battles) {
    if (battles <= 0) {
        engine::Log::warning("star bar of a stage without battles: chests at the bar's start");
        return 0;
    }
    return static_cast<float>(star) * kBarLength / static_cast<float>(battles * 3);
}

void GateMapPopup::CreateAwards(const mb::PBStageBattleInfo& info) {
    if (!m_starBar) return;
    const mb::PBStageInfo& stage = info.stage_info();
    const auto& awards = stage.star_award_list();
    const int32_t stageId = stage.id();
    std::vector<StageStarAwardItem*> onBar;
    for (int i = 0; i < m_starBar->transform().childCount(); ++i) {
        if (auto* chest = m_starBar->transform().child(i)->gameObject()->getComponent<StageStarAwardItem>())
            onBar.push_back(chest);
    }
    // As many chests as awards: they are only placed and styled again (a claimed chest shows
    // its received mark); another count builds them all anew from the pool.
    if (static_cast<int>(onBar.size()) != awards.award_list_size()) {
        for (StageStarAwardItem* chest : onBar) {
            if (m_pool)
                m_pool->AddPoolItem(chest);
            else
                engine::destroyNow(chest->gameObject());
        }
        onBar.clear();
        for (int i = 0; i < awards.award_list_size(); ++i) {
            bool made = false;
            engine::GameObject* go =
                pooledOrNew(m_pool ? m_pool->GetStarItem() : nullptr, "StarAward", m_starBar.get(),
                            {80, 80, 0}, 6, made);
            StageStarAwardItem* chest = nullptr;
            if (made) {
                engine::GameObject* boxGo = engine::GameObject::create("Box", go);
                chest = go->addComponent<StageStarAwardItem>();
                chest->_box = engine::Ref<gui::UISprite>(boxGo->addComponent<gui::UISprite>());
            } else {
                chest = go->getComponent<StageStarAwardItem>();
            }
            onBar.push_back(chest);
        }
    }
    for (int i = 0; i < awards.award_list_size(); ++i) {
        const mb::PBStarAward& award = awards.award_list(i);
        StageStarAwardItem* chest = onBar[static_cast<size_t>(i)];
        engine::GameObject* go = chest->gameObject();
        go->setName("StarAward" + std::to_string(award.star()));
        go->transform().setLocalPosition({chestX(award.star(), info.battle_info_size()), 0, 0});
        ui::ButtonBase::Creat(go, "stage_star_box_" + std::to_string(3 * i + 3));
        chest->index = i;
        chest->data = std::make_shared<mb::PBStarAward>(award);
        chest->setStars(award.star());
        bool received = false;
        for (int32_t got : awards.rece_star_award()) received = received || got == award.star();
        chest->setStatus(received ? StageStarAwardItem::eStatus::Gotton
                         : award.star() <= stage.star() ? StageStarAwardItem::eStatus::Avaliable
                                                        : StageStarAwardItem::eStatus::Unavaliable);
        if (chest->status() == StageStarAwardItem::eStatus::Avaliable) {
            // The guide may wait for a claimable chest.
            auto trigger = core::Bundle::create();
            trigger->setValue("trigger", kStageStarAwardAvaliable);
            trigger->setValue("stageId", stageId);
            trigger->setValue("stars", award.star());
            bus().SendMsg(core::MsgID::GUIDE_TRIGGER, trigger);
        }
        chest->onChestClick = [stageId](StageStarAwardItem& item) {
            if (item.status() != StageStarAwardItem::eStatus::Avaliable) {
                PreviewAward(item.data && item.data->has_props_list() ? &item.data->props_list()
                                                                      : nullptr,
                             AwardPreview::StarChest,
                             item.status() == StageStarAwardItem::eStatus::Gotton);
                return;
            }
            if (!CampaignState::Instance().guards.starAward.begin()) return;
            campaign_request::GetStageStarAward(stageId, item.stars());
        };
    }
}

void GateMapPopup::CreateGateBox(engine::GameObject* page, const mb::PBStageBattleInfo& info) {
    auto boxes = config::ProtoManager::Instance().getProto<StageBoxConfig>();
    for (const auto& box : info.stage_info().stage_box_info()) {
        auto row = boxes ? boxes->GetStageBoxConfig(box.stage_box_id()) : nullptr;
        if (!row || !page) continue;
        const std::string name = "GateBoxItem" + std::to_string(box.stage_box_id());
        bool made = false;
        engine::GameObject* go = pooledOrNew(m_pool ? m_pool->GetBoxItem() : nullptr, name, page,
                                             {80, 80, 0}, 6, made);
        if (made) go->addComponent<GateBoxItem>();
        go->transform().setLocalPosition({row->pos().x(), row->pos().y(), row->pos().z()});
        ui::ButtonBase::Creat(go, "gatemap_gatebox_" + std::to_string(box.stage_box_id()));
        if (stageBoxClaimable(box.status())) {
            auto trigger = core::Bundle::create();
            trigger->setValue("trigger", kStageBoxAwardAvaliable);
            trigger->setValue("stage_box", box.stage_box_id());
            bus().SendMsg(core::MsgID::GUIDE_TRIGGER, trigger);
        }
        auto* item = go->getComponent<GateBoxItem>();
        item->boxId = box.stage_box_id();
        item->status = box.status();
        item->record = std::make_shared<mb::PBStageBox>(box);
    }
}

void GateBoxItem::onClick() {
    if (stageBoxClaimable(status)) {
        if (!CampaignState::Instance().guards.gateBox.begin()) return;
        campaign_request::GetGateBoxAward(boxId);
        return;
    }
    // A box visible and opened previews its award as taken; one not reachable yet without.
    PreviewAward(record && record->has_drop_info() ? &record->drop_info() : nullptr,
                 AwardPreview::StageBox, (status & 3) == 3);
}

void GateMapPopup::drawLine(engine::GameObject* page, int32_t battleId, bool animated) {
    auto lines = config::ProtoManager::Instance().getProto<BattleBezierConfig>();
    auto record = lines ? lines->getBattleBezier(battleId) : nullptr;
    if (!record || !m_dotTemplate || !page) return;
    const std::string name = "BigmapLine" + std::to_string(record->fromgate()) + "To" +
                             std::to_string(record->curgate());
    engine::GameObject* go = engine::GameObject::create(name, page);
    auto* line = go->addComponent<BigMapLine>();
    line->dotTemplate =
        engine::Ref<BigMapLineItem>(m_dotTemplate->getComponent<BigMapLineItem>());
    line->mId = battleId;
    auto v = [](const db_basic_ds::vec3& p) { return engine::Vec3{p.x(), p.y(), p.z()}; };
    line->SetLine(static_cast<float>(record->distance()), 1, v(record->start()),
                  v(record->starthandle()), v(record->endhandle()), v(record->end()));
    const bool shown = animated ? line->Show(0.3, 0.15) : line->Show(0);
    if (!shown) engine::destroyNow(go);
}

// ---- the battle information popup ----

void GateInfoPopup::bindWidgets() {
    m_name = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/Name"));
    m_desc = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/Desc"));
    m_consume = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/Consume"));
    m_power = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/Power"));
    m_eliteCount = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/EliteCount"));
    auto child = [this](const char* path) {
        engine::Transform* t = cachedTransform()->find(path);
        return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
    };
    m_sweep = child("Center/BtnSweep");
    m_sweep10 = child("Center/BtnSweep10");
    m_reset = child("Center/BtnReset");
    m_start = child("Center/BtnStart");
    m_active = child("Center/BtnActive");
    m_tickets = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/Tickets"));
    m_tili = child("Center/TiLi");
    m_starGroup = child("Center/Stars");
    auto* pictures = gameObject()->addComponent<GateInfoPictures>();
    pictures->background =
        engine::Ref<gui::UITexture>(FindChildComp<gui::UITexture>("Center/BackImage"));
    pictures->stage = engine::Ref<gui::UITexture>(FindChildComp<gui::UITexture>("Center/StageImage"));
    m_pictures = engine::Ref<GateInfoPictures>(pictures);
}

void GateInfoPopup::SetPanelVisiableByScale(bool value) {
    ui::PanelBase::SetPanelVisiableByScale(value);
    if (value && m_pictures) m_pictures->reload();
}

bool GateInfoPopup::showBattleRow() {
    auto cfg = battleTable() ? battleTable()->getBattleConfigData(mBattleId) : nullptr;
    if (!cfg) return false;
    auto pictures = config::ProtoManager::Instance().getProto<HeroResConfig>();
    auto res = pictures ? pictures->getHeroResConfigData(cfg->imageResId) : nullptr;
    if (!res) return false;
    if (m_pictures) {
        if (m_pictures->stage) {
            engine::Transform& t = m_pictures->stage->gameObject()->transform();
            t.setLocalPosition({cfg->imageOffset, t.localPosition().y, 0});
        }
        m_pictures->show(cfg->gateBg, res->battleImage);
    }
    if (m_desc) m_desc->setText(cfg->talk);
    if (m_name) m_name->setText(cfg->battleName);
    if (m_tili) {
        m_tili->setActive(mType != BattleType::Activity && mType != BattleType::Tower);
        if (auto* energy = m_tili->transform().find("TiLiCost1"))
            if (auto* label = energy->gameObject()->getComponent<gui::UILabel>())
                label->setText("[170000]×" + std::to_string(cfg->battleEnergy));
        if (auto* text = m_tili->transform().find("TiLiCost"))
            if (auto* label = text->gameObject()->getComponent<gui::UILabel>())
                label->setText(campaignServices().text("TiLiCost"));
    }
    return true;
}

void GateInfoPopup::showWhereGo() {
    engine::Transform* root = cachedTransform()->find("Center/WhereGo");
    if (!root) return;
    auto* pintu = root->find("Pintu") ? root->find("Pintu")->gameObject()->getComponent<IrregularFrag>()
                                      : nullptr;
    WhereGoInfo& hunt = WhereGoInfo::Instance();
    if (pintu && !initFrag) {
        initFrag = true;
        root->gameObject()->setActive(true);
        engine::Transform* cell = pintu->cachedTransform()->find("CellTemplate");
        pintu->init(3, 3, 38, 38, cell ? cell->gameObject() : nullptr);
        WhereGoMapPopup::refreshPintu(*pintu, hunt.FragList, true);
    }
    hunt.ClearNewFrag();
    bus().SendMsg(core::MsgID::WHEREGO_PINTU_RESET);
    if (engine::Transform* talk = root->find("Talk")) {
        if (auto* bubble = talk->gameObject()->getComponent<guide::TalkPop>()) {
            bubble->changePosition(-100, 45);
            bubble->width = 160;
            bubble->height = 45;
        }
    }
    // The boss is fought only with the whole jigsaw.
    auto* active = m_active ? m_active->getComponent<gui::UIButton>() : nullptr;
    const bool finished = hunt.IsFinished();
    if (active) active->setIsEnabled(finished);
    if (finished && m_active) {
        if (auto* effects = assets::EffectManager::Instance())
            effects->ShowSceneEffect(kStartEffect, &m_active->transform());
    }
}

void GateInfoPopup::showConsume() {
    if (!m_consume) return;
    m_consume->gameObject()->setActive(mBattleConsume != nullptr);
    if (!mBattleConsume) return;
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto item = items ? items->getItemConfigData(mBattleConsume->props_id()) : nullptr;
    if (!item) return;
    m_consume->setText(core::LanguageUtil::Get(
        "GateInfo_Consume",
        {item->ItemName, item->ItemResSmall,
         std::to_string(campaignServices().itemCount(mBattleConsume->props_id())),
         std::to_string(mBattleConsume->props_num()), item->ItemName}));
}

const net::PendingRequest& GateInfoPopup::startGuard() const {
    return CampaignState::Instance().guards.enterBattle;
}

void GateInfoPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mRecord = bundle->getValue<std::shared_ptr<mb::PBBattleInfo>>("battle");
        if (mRecord) {
            mBattleId = mRecord->id();
            mLeftTimes = mRecord->left_num();
            mBaseTimes = mRecord->basic_num();
        } else {
            mBattleId = bundle->getValue<int32_t>("BattleId");
            if (bundle->contains("BattleNum")) mLeftTimes = bundle->getValue<int32_t>("BattleNum");
            if (bundle->contains("BattleBaseNum"))
                mBaseTimes = bundle->getValue<int32_t>("BattleBaseNum");
            mBattleConsume =
                bundle->getValue<std::shared_ptr<module_props::PBPropsInfo>>("BattleConsume");
        }
    }
    if (bundle) {
        mBattleParam = bundle->getValue<int32_t>("BattleParam");
        mFightCall = bundle->getValue<std::shared_ptr<std::function<void(int32_t)>>>("fightCall");
    }
    mType = bundle && bundle->contains("BattleType")
                ? bundle->getValue<BattleType>("BattleType")
                : playerFbData().getBattleTypeByBattleId(mBattleId);
    m_subs += bus().subscribe(
        core::MsgID::UPDATE_GATE_INFO,
        [this](int32_t, const core::BundlePtr& b) {
            auto battle = b ? b->getValue<std::shared_ptr<mb::PBBattleInfo>>("battle") : nullptr;
            if (!battle || battle->id() != mBattleId || !mRecord) return;
            // Only the attempts left change; the id and the allowance stay.
            mRecord->set_left_num(battle->left_num());
            mLeftTimes = battle->left_num();
            refresh();
        },
        this, "GateInfoPopup");
    // Without the battle's picture record nothing more of the row is shown.
    const bool rowShown = showBattleRow();
    // The first enemies and drops of the battle, each in a slot with its card.
    auto table = battleTable();
    auto row = table ? table->getBattleConfigData(mBattleId) : nullptr;
    engine::Transform* slotTemplate = cachedTransform()->find("Center/SlotTemplate");
    if (rowShown && row && slotTemplate) {
        const auto* box = slotTemplate->gameObject()->getComponent<engine::BoxCollider>();
        auto root = [this](const char* path) {
            engine::Transform* t = cachedTransform()->find(path);
            return t ? t->gameObject() : nullptr;
        };
        createGateInfoSlots(*row, *slotTemplate->gameObject(), box ? box->size().x : 100,
                            root("Center/Enemies"), root("Center/Drops"));
    }
    onButton(*this, m_subs, "Center/BtnStart", [this] { onStart(); });
    onButton(*this, m_subs, "Center/BtnActive", [this] {
        // Two activity battles have a sound of their own on entry.
        if (mBattleId == kSoundBattleA) campaignServices().playAudio(3007);
        if (mBattleId == kSoundBattleB) campaignServices().playAudio(1016);
        if (mFightCall && *mFightCall)
            (*mFightCall)(mBattleId);
        else
            active_request::ActiveEnterBattle(mBattleId);
    });
    onButton(*this, m_subs, "Center/BtnSweep", [this] {
        if (mType == BattleType::Tower) {
            tower_request::TowerSweepStage(mBattleParam);
            ui::PanelManager::Instance().ClosePopup(gameObject());
            return;
        }
        const int32_t open = moduleLevel("SWEEP");
        if (app::PlayerData::Instance().level < open) {
            campaignServices().showToast(core::LanguageUtil::Get("Battle_SweepOpenLevel",
                                                                 {std::to_string(open)}));
            return;
        }
        sweep(1);
    });
    onButton(*this, m_subs, "Center/BtnSweep10", [this] {
        sweep(sweep10Wish(mRecord ? mRecord->basic_num() : 0, mRecord ? mRecord->left_num() : 0));
    });
    onButton(*this, m_subs, "Center/BtnReset", [this] {
        // The reply opens the VIP purchase popup of the charge screens.
        vip_request::GetVipBuyInfo(eVipPrivilegeKinds::PRIVILEGE_JY_BATTLE_RESET_NUM, mBattleId);
    });
    m_subs += bus().subscribe(
        core::MsgID::BATTLE_NO_ELITE_TIMES,
        [this](int32_t, const core::BundlePtr&) { campaign_request::GetEliteTimeCostInfo(mBattleId); },
        this, "GateInfoPopup");
    onButton(*this, m_subs, "Center/BtnFormation", [] {
        if (campaignServices().guideRunning()) bus().SendMsg(core::MsgID::GUIDE_NEXT);
        ui::PanelManager::Instance().ShowPopup(BuZhenPopup::kPath);
    });
    onButton(*this, m_subs, "Center/BtnClose", [this] {
        // Closing the popup ends the wait for its entry reply.
        CampaignState::Instance().guards.enterBattle.release();
        ui::PanelManager::Instance().ClosePopup(gameObject());
    });
    refresh();
    if (bundle && bundle->contains("whereGo")) showWhereGo();
    // A battle not won yet draws the eye to its start button.
    if (mRecord && mRecord->star() < 1 && m_start) {
        if (auto* effects = assets::EffectManager::Instance())
            effects->ShowSceneEffect(kStartEffect, &m_start->transform());
    }
    showConsume();
}

void GateInfoPopup::onStart() {
    if (!CampaignState::Instance().guards.enterBattle.begin()) return;
    campaign_request::EnterBattle(mBattleId);
}

void GateInfoPopup::sweep(int32_t wish) {
    net::PendingRequest& guard = CampaignState::Instance().guards.sweep;
    if (guard.pending()) return;
    auto cfg = battleTable() ? battleTable()->getBattleConfigData(mBattleId) : nullptr;
    CampaignServices& services = campaignServices();
    const int32_t tickets = services.itemCount(kSweepTicket);
    std::optional<int32_t> price;
    auto& cost = CampaignState::Instance().sweepCost;
    if (cost && !cost->props_list().empty()) price = cost->props_list(0).props_num();
    const SweepPlan plan = planSweep(wish, tickets, app::PlayerData::Instance().energy,
                                     cfg ? cfg->battleEnergy : 0, price);
    const int32_t battleId = mBattleId;
    switch (plan.kind) {
        case SweepPlan::Kind::NoTimes: {
            CampaignAlert alert;
            alert.content = services.text("Battle_Sweep_No_Times");
            services.showAlert(alert);
            break;
        }
        case SweepPlan::Kind::AddEnergy: services.addEnergy(); break;
        case SweepPlan::Kind::Sweep:
            if (guard.begin()) campaign_request::SweepBattle(battleId, plan.times);
            break;
        case SweepPlan::Kind::PaidAlert: {
            // One paid confirmation at a time; OK arms the guard until the sweep reply.
            if (!guard.begin()) break;
            CampaignAlert alert;
            alert.content = core::LanguageUtil::Get("SweepCost", {std::to_string(plan.price)});
            alert.noQueue = true;
            const int32_t times = plan.times;
            alert.onOk = [battleId, times] { campaign_request::SweepBattle(battleId, times); };
            alert.onCancel = [] { CampaignState::Instance().guards.sweep.release(); };
            if (!services.showAlert(alert)) guard.release();
            break;
        }
        case SweepPlan::Kind::Nothing: break;
    }
}

void GateInfoPopup::refresh() {
    auto cfg = battleTable() ? battleTable()->getBattleConfigData(mBattleId) : nullptr;
    if (m_power) m_power->gameObject()->setActive(cfg != nullptr);
    GateButtonsInput in;
    in.type = mType;
    in.hasRecord = mRecord != nullptr;
    in.star = mRecord ? mRecord->star() : 0;
    in.leftNum = mRecord ? mRecord->left_num() : 0;
    in.basicNum = mRecord ? mRecord->basic_num() : 0;
    in.leftTimes = mLeftTimes;
    in.battleParam = mBattleParam;
    // The sweep tickets the player holds, worn ones included.
    if (m_tickets)
        m_tickets->setText("[170000]×" + std::to_string(campaignServices().itemCount(kSweepTicket)));
    in.level = app::PlayerData::Instance().level;
    in.sweep10Level = moduleLevel("SWEEP10");
    if (m_sweep) in.sweepButtonPos = m_sweep->transform().localPosition();
    const GateButtonsLayout layout = SetButtons(in);
    auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->setActive(on);
    };
    show(m_sweep, layout.sweep);
    show(m_sweep10, layout.sweep10);
    show(m_reset, layout.eliteReset);
    show(m_start, layout.startFight);
    show(m_active, layout.active);
    if (m_start) m_start->transform().setLocalPosition(layout.fightButtonPos);
    if (m_active) m_active->transform().setLocalPosition(layout.fightButtonPos);
    if (m_tili && layout.energyCostPos) m_tili->transform().setLocalPosition(*layout.energyCostPos);
    if (m_starGroup) {
        m_starGroup->setActive(layout.stars);
        for (int k = 0; k < 3; ++k)
            if (auto* star = m_starGroup->transform().find("Star" + std::to_string(k)))
                star->gameObject()->setActive(mRecord && k < mRecord->star());
    }
    if (m_consume && mBattleConsume) showConsume();
    if (m_eliteCount) {
        m_eliteCount->gameObject()->setActive(layout.eliteCount);
        std::string text = core::LanguageUtil::Get("EliteTime", {std::to_string(mLeftTimes)});
        if (mBaseTimes > 0) text += "/" + std::to_string(mBaseTimes);
        m_eliteCount->setText(mType == BattleType::Normal ? "" : text);
    }
    if (!cfg) return;
    if (m_power)
        m_power->setText(core::LanguageUtil::Get("RightPower", {std::to_string(cfg->rightPower)}));
}

// ---- the stage unlock notice ----

void StageUnlockPopup::bindWidgets() {
    labelContent = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/Content"));
    labelStay = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Center/BtnStay/Label"));
}

void StageUnlockPopup::initialize(const core::BundlePtr& bundle) {
    const bool starAward = bundle && bundle->getValue<bool>("star_award");
    if (bundle) mOnBack = bundle->getValue<std::shared_ptr<std::function<void()>>>("on_back");
    CampaignServices& services = campaignServices();
    if (labelStay)
        labelStay->setText(services.text(starAward ? "StageUnlock_ButtonStar" : "StageUnlock_ButtonStay"));
    if (labelContent)
        labelContent->setText(
            services.text(starAward ? "StageUnlock_ContentStar" : "StageUnlock_ContentStay"));
    auto closeSoon = [this] {
        ui::PanelManager::Instance().ClosePopup(gameObject(), 0.1, this);
    };
    onButton(*this, m_subs, "Center/BtnStay", closeSoon);
    onButton(*this, m_subs, "Center/BtnNext", [this, closeSoon] {
        if (mOnBack && *mOnBack) (*mOnBack)();
        closeSoon();
    });
}

bool StageUnlockPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void registerCampaignComponents() {
    registerTaskComponents();  // the chapter map's task button carries the task icon
    engine::ComponentTypes::add<StageUnlockPopup>("StageUnlockPopup");
    engine::ComponentTypes::add<HeDengPanel>("HeDengPanel");
    engine::ComponentTypes::add<GateMapPopup>("GateMapPopup");
    engine::ComponentTypes::add<GateInfoPopup>("GateInfoPopup");
    engine::ComponentTypes::add<HeTangManager>("HeTangManager");
    engine::ComponentTypes::add<BigMapLine>("BigMapLine");
    engine::ComponentTypes::add<BigMapLineItem>("BigMapLineItem");
    engine::ComponentTypes::add<StageStarAwardItem>("StageStarAwardItem");
    engine::ComponentTypes::add<BuZhenPopup>("BuZhenPopup");
    engine::ComponentTypes::add<BuZhenItem>("BuZhenItem");
    engine::ComponentTypes::add<GateInfoItem>("GateInfoItem");
    engine::ComponentTypes::add<GateInfoPictures>("GateInfoPictures");
    engine::ComponentTypes::add<GateMapPool>("GateMapPool");
    engine::ComponentTypes::add<IrregularFrag>("IrregularFrag");
    engine::ComponentTypes::add<guide::TalkPop>("TalkPop");
}

}  // namespace features
