/*
 * Draws a stage's chapter map and turns taps on it into popups and requests. The centre is
 * refresh: it empties the page, then rebuilds nodes, chests, boxes, arrow, fit and lines from the
 * cached stage info, so stage messages need only call it. The fit has to follow the nodes, because
 * it measures their positions. Neighbour pages are filled by the same helpers as the current one.
 * m_stageId picks the stage, and m_unlocked remembers the battles reached at the last draw, which
 * decides what is animated. A claim passes a guard in CampaignState before its request goes out.
 */
#include "features/campaign/gate_map_popup.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/battle_bezier_config.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/big_map_line.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/gate_info_rules.h"
#include "features/campaign/gate_map_pool.h"
#include "features/campaign/gate_map_preview.h"
#include "features/campaign/he_tang_manager.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/screen_parts.h"
#include "features/campaign/stage_box_config.h"
#include "features/campaign/stage_config.h"
#include "features/campaign/stage_star_award_item.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"

namespace features::campaign {

namespace mb = module_battle;

namespace {

// The guide's trigger kinds of a claimable star chest and a claimable stage box.
constexpr int kStageStarAwardAvaliable = 7;
constexpr int kStageBoxAwardAvaliable = 32;
// The chapter map's bars above and below the visible band.
constexpr int kTopDis = 100;
constexpr int kBottomDis = 100;

// The object name is what links a battle id to its node, so fillNodes has to use the same pattern:
// battle 1203 is AreaItem1203.
engine::GameObject* find(engine::GameObject* page, int32_t battleId) {
    engine::Transform* t = page->transform().find("AreaItem" + std::to_string(battleId));
    return t ? t->gameObject() : nullptr;
}

// A pooled map widget renamed and moved under its parent, or a new one with a widget of the
// box's size and a touch box; `made` tells which, so that the caller adds its parts once.
engine::GameObject* pooledOrNew(engine::GameObject* pooled, const std::string& name,
                                engine::GameObject* parent, engine::Vec3 box, int depth,
                                bool& made) {
    // A pooled object keeps its components, size and depth, so box and depth count only for a new
    // one; this works because each pool holds a single kind of widget. Position and contents may
    // be left from the last use, so the caller sets them in both cases.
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

// The node's pictures, as the node template lays them out under its child "Node": the normal
// icon "SmallIconGo" or the boss icon "BigIconGo", and three star marks under them, each a
// filled mark "Star/bigStar<i>" over its empty frame "Star/e_bigStar<i>". The node's own
// scale sizes them with the node.
constexpr const char* kIconAtlas = "atlases/Common";
constexpr const char* kStarAtlas = "atlases/BattleResult";
constexpr int kIconSize = 100;
constexpr int kStarSize = 30;
constexpr float kStarStep = 34;
constexpr float kStarsY = -64;
// Locked icons and the empty frames are drawn in these colours.
constexpr engine::Color kLockedTint{0.45f, 0.45f, 0.45f, 1};
constexpr engine::Color kEmptyStarTint{0.25f, 0.25f, 0.25f, 1};

gui::UISprite* addSprite(engine::GameObject* parent, const std::string& name, const char* atlas,
                         const std::string& sprite, int size, int depth, engine::Vec3 at) {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    // The layer is copied from the parent by hand, here as for the Node and Star holders, so the
    // pictures stay on the layer of their node.
    go->setLayer(parent->layer());
    go->transform().setLocalPosition(at);
    auto* widget = go->addComponent<gui::UISprite>();
    widget->setAtlasPath(atlas);
    widget->setSpriteName(sprite);
    widget->setDimensions(size, size);
    widget->setDepth(depth);
    return widget;
}

// Builds both icons and both sets of star marks once. showNodePictures later only switches and
// tints them and finds them by these names, so a rename has to be made in both places.
void addNodePictures(engine::GameObject* node) {
    engine::GameObject* visuals = engine::GameObject::create("Node", node);
    visuals->setLayer(node->layer());
    addSprite(visuals, "SmallIconGo", kIconAtlas, "button_guanqia_n", kIconSize, 5, {0, 0, 0});
    addSprite(visuals, "BigIconGo", kIconAtlas, "button_guanqia_bz", kIconSize, 5, {0, 0, 0});
    engine::GameObject* stars = engine::GameObject::create("Star", visuals);
    stars->setLayer(node->layer());
    stars->transform().setLocalPosition({0, kStarsY, 0});
    for (int i = 0; i < 3; ++i) {
        // Centres the marks: i = 0, 1, 2 gives x = -34, 0, 34. The filled star lies at depth 7
        // over its frame at 6, so hiding it uncovers the frame.
        const engine::Vec3 at{(static_cast<float>(i) - 1) * kStarStep, 0, 0};
        addSprite(stars, "e_bigStar" + std::to_string(i), kStarAtlas, "star", kStarSize, 6, at)
            ->setColor(kEmptyStarTint);
        addSprite(stars, "bigStar" + std::to_string(i), kStarAtlas, "star", kStarSize, 7, at);
    }
}

// The boss or normal icon, in colour when unlocked and dimmed when locked; star mark i shows
// when i is below the stars won.
void showNodePictures(engine::GameObject* node, bool boss, bool unlocked, int32_t star) {
    // The icons and marks are set both ways, on and off, because a pooled node may still show its
    // last battle. With star 2, marks 0 and 1 show and mark 2 is hidden.
    engine::Transform* visuals = node->transform().find("Node");
    if (!visuals) return;
    const engine::Color tint = unlocked ? engine::Color::white() : kLockedTint;
    for (const auto& [name, shown] : {std::pair{"SmallIconGo", !boss}, std::pair{"BigIconGo", boss}}) {
        if (engine::Transform* icon = visuals->find(name)) {
            icon->gameObject()->setActive(shown);
            if (auto* sprite = icon->gameObject()->getComponent<gui::UISprite>()) sprite->setColor(tint);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (engine::Transform* mark = visuals->find("Star/bigStar" + std::to_string(i)))
            mark->gameObject()->setActive(i < star);
    }
}

}  // namespace

// Needs the battle's data as well as the unlock, since the popup is opened with that record;
// without it the tap gets the lock tip.
void GateItem::onClick() {
    if (!unlocked || !data) {
        campaignServices().showToast(campaignServices().text("BattleLockTip"));
        return;
    }
    // Replaces the battle that refresh chose for the arrow, until a later refresh sets its own
    // again.
    CampaignState::Instance().focusBattleID = battleId;
    auto bundle = core::Bundle::create();
    bundle->setValue("gateType", playerFbData().getBattleTypeByBattleId(battleId));
    bundle->setValue("battle", data);
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
}

void GateMapPopup::bindWidgets() {
    m_page = bindObject("Page");
    m_dotTemplate = bindObject("DotTemplate");
    m_starBar = bindObject("StarBar");
    m_title = bind<gui::UILabel>("Top/Title");
    m_stars = bind<gui::UILabel>("Top/Stars");
    m_background = bindObject("Background");
    m_back = bind<gui::UIButton>("Top/BtnBack");
    m_team = bind<gui::UIButton>("Top/BtnTeam");
    m_task = bind<gui::UIButton>("Top/BtnTask");
    // The currency bar sits in its holder under the top bar (the top bar itself without one).
    engine::GameObject* moneyHolder = bindObject("Top/MoneyBar");
    m_redrawMoney = makeMoneyBar(moneyHolder ? moneyHolder : bindObject("Top"));
    // The pool's object is a child of the popup and goes with it. The code that uses m_pool checks
    // it first and makes or destroys widgets directly when there is none.
    engine::GameObject* poolGo = engine::GameObject::create("GateMapPool", gameObject());
    m_pool = engine::Ref<GateMapPool>(poolGo->addComponent<GateMapPool>());
}

void GateMapPopup::bindEvents() {
    // A message without a bundle refreshes in any case. With one, its stageId has to be the shown
    // stage, so news about a neighbour does not rebuild this page.
    auto onStage = [this](int32_t, const core::BundlePtr& b) {
        if (!b || b->getValue<int32_t>("stageId") == m_stageId) refresh();
    };
    subscribe(core::MsgID::UPDATE_STAGE_INFO, onStage);
    subscribe(core::MsgID::RECEIVE_STAGES_DATA, onStage);
    subscribe(core::MsgID::UPDATE_STAGE_STAR_AWARD, onStage);
    subscribe(core::MsgID::UPDATEW_GATE_BOX, onStage);
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) {
        if (m_redrawMoney) m_redrawMoney();
    });
    subscribe(core::MsgID::TASK_ICON_REFRESH,
              [this](int32_t, const core::BundlePtr&) { refreshTaskBadge(); });
    subscribe(core::MsgID::REFRESH_GATEMAP_SELF, [this](int32_t, const core::BundlePtr&) {
        campaign_request::GetStagesInfo({m_stageId}, false);
    });
    // Only notes the unlock; update acts on it once no other popup and no guide is in the way.
    subscribe(core::MsgID::STAGE_UNLOCK,
              [this](int32_t, const core::BundlePtr&) { m_unlockPending = true; });
    onClick(m_back.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(m_team.get(), [] {
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
        auto team = core::Bundle::create();
        team->setValue("teamPos", 0);
        ui::PanelManager::Instance().ShowPopup("panels/HeroTeamPopup", team);
    });
    onClick(m_task.get(), [] { ui::PanelManager::Instance().ShowPopup("panels/TaskPopup"); });
    // The background is the touch area: presses and drags page sideways or scroll.
    if (engine::GameObject* area = m_background.get()) {
        onPress(area, [this](bool pressed) { onStageMapPress(pressed); });
        m_subs += gui::UIEventListener::Get(*area)->subscribeDrag(
            [this](engine::GameObject&, engine::Vec2 delta) { onStageMapDrag(delta); }, this);
    }
}

void GateMapPopup::initialize(const core::BundlePtr& bundle) {
    auto data = bundle ? bundle->getValue<std::shared_ptr<mb::PBStageBattleInfo>>("data") : nullptr;
    // Without data the stage id is 0, and the setup ends after the neighbour request: no story is
    // tried and the panel state is not set.
    m_stageId = data ? data->stage_info().id() : 0;
    // Comes before the first fitPage, which reads the layout written here. The height is kept at 1
    // or more.
    ResizeClip(std::max(1, static_cast<int>(engine::World::current().screenHeight())), kTopDis,
               kBottomDis);
    requestNeighbours();
    if (!data) return;
    enterStageStory(m_stageId);
    ui::PanelManager::Instance().ChangePanelState(
        "panels/GateMapPopup", "guide_panel_param",
        data->stage_info().battle_type() == 2 ? "Elite" : "Normal");
}

bool GateMapPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void GateMapPopup::onEnable() {
    ui::PanelBase::onEnable();
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM);
}

void GateMapPopup::refreshTaskBadge() {
    campaignServices().refreshTaskBadge(m_task ? m_task->gameObject() : nullptr);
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
    // The first frame that qualifies raises the counter to 1 and returns, the second reaches 2 and
    // goes on. A frame with another popup on top or a guide running sets it back to 0, so the two
    // frames have to follow each other.
    if (++m_activeFrames < 2) return;
    m_unlockPending = false;
    core::MsgManager::Instance().SendMsg(core::MsgID::TO_NEXT_STAGE);
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void GateMapPopup::PreDestroy() {
    auto bundle = core::Bundle::create();
    bundle->setValue("view", true);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_HEDENG_PANEL, bundle);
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
    // Runs after the pool has taken its widgets, so it destroys what is left; without a pool that
    // includes nodes and boxes. Counting down keeps the remaining indices valid while children go.
    for (int i = page.transform().childCount() - 1; i >= 0; --i)
        engine::destroyNow(page.transform().child(i)->gameObject());
}

void GateMapPopup::refresh() {
    refreshTaskBadge();
    if (!m_page) return;
    clearPage(*m_page);
    StageBattleInfoPtr info = playerFbData().getStageBattleInfo(m_stageId);
    auto stageTable = config::ProtoManager::Instance().getProto<StageConfig>();
    auto row = stageTable ? stageTable->getStageConfigData(m_stageId) : nullptr;
    if (m_title) m_title->setText(row ? row->name : "");
    // The page is already emptied and titled at this point. Without info it stays empty, and
    // m_unlocked keeps the battles of the last draw.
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
    // The node is looked up because fillNodes leaves out some records; a battle without a node
    // cannot carry the arrow. With no match the id stays 0 and the focus battle is left as it was.
    for (const auto& record : info->battle_info())
        if (battleCurrent(record.status()) && find(m_page.get(), record.id())) arrowBattle = record.id();
    if (engine::GameObject* node = arrowBattle ? find(m_page.get(), arrowBattle) : nullptr) {
        engine::GameObject* arrow = engine::GameObject::create("Arrow", node);
        // The arrow is a child of the node and takes on its scale. At 0.75 its own scale becomes
        // 1.33, which cancels that, so it is as large over a normal node as over a boss; its local
        // y is 120 * 0.75 = 90. fillNodes sets only 0.9 or 0.75, so the division never meets zero.
        const float scale = node->transform().localScale().y;
        arrow->transform().setLocalPosition({0, 120 * scale, 0});
        arrow->transform().setLocalScale({1 / scale, 1 / scale, 1 / scale});
        // Below the required level the arrow exists but is hidden; the focus battle is set all the
        // same.
        arrow->setActive(app::PlayerData::Instance().level >= moduleLevel("GATE_ARROW_UNLOCK"));
        CampaignState::Instance().focusBattleID = arrowBattle;
        ui::ButtonBase::RefreshAppointKey("gatemap_focus");
    }
    fitPage(m_page.get(), *info, false);
    // Lines toward reached battles: animated for a battle reached while the map is open.
    const bool firstDraw = m_unlocked.empty();
    // clearPage has destroyed the old lines, so they are all drawn again. With m_unlocked holding
    // 1 and 2, and 1, 2 and 3 reached now, only the line of 3 is animated; after an empty
    // m_unlocked none is.
    for (int32_t id : unlockedNow) {
        const bool known =
            std::find(m_unlocked.begin(), m_unlocked.end(), id) != m_unlocked.end();
        drawLine(m_page.get(), id, !firstDraw && !known);
    }
    // Stored after the loop, which still needs the earlier list to tell new battles apart.
    m_unlocked = unlockedNow;
}

// Serves the current page and the neighbour pages. The result holds the unlocked battles in list
// order; a record without a table row or with a negative status gets no node and is not in it.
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
        // A pooled node brings these parts along; adding them again would double them.
        if (made) {
            go->addComponent<GateItem>();
            engine::GameObject::create("Star", go)->addComponent<gui::UILabel>();
            addNodePictures(go);
        }
        // The BossId alone makes a node a boss node, which selects the large icon and the scale
        // 0.9 instead of 0.75.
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
        // A locked battle shows no star count and no filled marks, whatever its record holds.
        star->setText(item->unlocked ? std::to_string(record.star()) + "/3" : "locked");
        showNodePictures(go, boss, item->unlocked, item->unlocked ? record.star() : 0);
        if (item->unlocked) unlockedNow.push_back(record.id());
    }
    return unlockedNow;
}

// Gathers the page's geometry for getCalcHeight and applies the answer at once, without a tween.
// Only offsetY is used: when the node is already inside the band it is the page's own y, cut to a
// whole number. With reset the page is measured as if it stood at 0.
void GateMapPopup::fitPage(engine::GameObject* page, const mb::PBStageBattleInfo& info,
                           bool reset) {
    // The vertical fit keeps the last unlocked battle inside the visible band.
    int32_t lastGateId = 0;
    // List order decides, not the largest id: with 5, 7 and 6 unlocked in that order, 6 is the
    // last one. If its node is not on the page, lastNodeY stays unset and the page is not moved.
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
        // Both limits start at 0, so the range takes in the page's origin: nodes from 50 to 700
        // give 0 to 700.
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

// Three stars per battle fill the bar: with 10 battles, 15 stars land at 15 / 30, half of
// kBarLength. Without battles the divisor would be zero, hence the early return.
float GateMapPopup::chestX(int32_t star, int32_t battles) {
    if (battles <= 0) {
        engine::Log::warning("star bar of a stage without battles: chests at the bar's start");
        return 0;
    }
    return static_cast<float>(star) * kBarLength / static_cast<float>(battles * 3);
}

// The chests hang on the star bar, which clearPage does not touch, so they outlive a refresh and
// have to be matched with the awards here. Once the count is right, one loop places and styles
// old, pooled and new chests in the same way.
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
        // The chests are parked first and taken out again below: going from 3 to 5 awards with an
        // empty pool reuses the 3 and makes 2.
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
            // Only a new chest needs its box sprite; it is set before the loop below calls
            // setStars and setStatus.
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
        // The key follows the position, not the award: the first chest is stage_star_box_3 and the
        // second stage_star_box_6, even if the awards ask for other star counts.
        ui::ButtonBase::Creat(go, "stage_star_box_" + std::to_string(3 * i + 3));
        chest->index = i;
        // The chest gets its own copy of the award, because the click handler reads it long after
        // this call.
        chest->data = std::make_shared<mb::PBStarAward>(award);
        chest->setStars(award.star());
        bool received = false;
        for (int32_t got : awards.rece_star_award()) received = received || got == award.star();
        // Received is tested before reached: with 12 stars won, an award at 9 that was taken is
        // Gotton, an untaken one at 12 is Avaliable and one at 15 is Unavaliable.
        chest->setStatus(received ? StageStarAwardItem::eStatus::Gotton
                         : award.star() <= stage.star() ? StageStarAwardItem::eStatus::Avaliable
                                                        : StageStarAwardItem::eStatus::Unavaliable);
        // The trigger goes out on each pass while the chest is claimable, so a refresh can send it
        // again.
        if (chest->status() == StageStarAwardItem::eStatus::Avaliable) {
            // The guide may wait for a claimable chest.
            auto trigger = core::Bundle::create();
            trigger->setValue("trigger", kStageStarAwardAvaliable);
            trigger->setValue("stageId", stageId);
            trigger->setValue("stars", award.star());
            core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, trigger);
        }
        // The stage id is captured by value and the chest comes in as an argument, so the handler
        // holds neither the info nor this popup. The status is read at the click, not when the
        // handler is set.
        chest->onChestClick = [stageId](StageStarAwardItem& item) {
            if (item.status() != StageStarAwardItem::eStatus::Avaliable) {
                PreviewAward(item.data && item.data->has_props_list() ? &item.data->props_list()
                                                                      : nullptr,
                             AwardPreview::StarChest,
                             item.status() == StageStarAwardItem::eStatus::Gotton);
                return;
            }
            // The guard is taken before the request; when begin gives false the tap ends here and
            // nothing is sent.
            if (!CampaignState::Instance().guards.starAward.begin()) return;
            campaign_request::GetStageStarAward(stageId, item.stars());
        };
    }
}

// Also fills neighbour pages, so a claimable box there sends its guide trigger as soon as that
// page is built. A box without a table row is skipped.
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
            core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, trigger);
        }
        // A pooled box still holds its last id, status and record, so the three are set for old
        // and new boxes alike.
        auto* item = go->getComponent<GateBoxItem>();
        item->boxId = box.stage_box_id();
        item->status = box.status();
        item->record = std::make_shared<mb::PBStageBox>(box);
    }
}

// A claimable box is never previewed, even when the guard turns the tap away. For the others the
// taken flag needs both low bits of the status: 1 gives false, 3 gives true.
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

// A battle without a curve in the table gets no line, and without the dot template nothing is
// drawn at all. The object is named after both ends: a curve from 101 to 102 becomes
// BigmapLine101To102.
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
    // When Show gives false the line object is removed at once, so it does not stay on the page
    // unused.
    if (!shown) engine::destroyNow(go);
}

}  // namespace features::campaign
