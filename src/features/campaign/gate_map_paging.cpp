/*
 * Moves the chapter map between stages. A press, its drags and its release steer up to three pages
 * side by side; the release picks a target and updateSlide carries the pages there frame by frame.
 * On arrival setCurrentStage refills the centre page with the new stage and drops the neighbours,
 * which the next sideways drag builds again. Neighbour pages need battle info in the cache, so
 * requestNeighbours asks for it ahead of the drag. The free functions hold the stage, snap and
 * lock decisions these steps rely on.
 */
#include "features/campaign/gate_map_paging.h"

#include <cmath>

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/campaign_types.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/stage_config.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/gate_map_popup.h"
#include "features/guide/story_manager.h"
#include "features/base/layer_services.h"
#include "protocol/module_battle.pb.h"

namespace features::campaign {

std::optional<int32_t> nearStage(
    const std::vector<std::shared_ptr<module_battle::PBStageInfo>>& stages, int32_t currentId,
    int step) {
    // With unlocked stages 10, 20 and 30 and current 20, step 1 gives 30 and step -1 gives 10. An
    // unknown id counts as index 0, so step 1 gives the second entry and step -1 none.
    int index = 0;
    for (int i = 0; i < static_cast<int>(stages.size()); ++i)
        if (stages[i] && stages[i]->id() == currentId) index = i;
    const int near = index + step;
    if (near < 0 || near >= static_cast<int>(stages.size()) || !stages[near]) return std::nullopt;
    if (!stageUnlocked(stages[near]->status())) return std::nullopt;
    return stages[near]->id();
}

int gateReleaseStep(float pageX, float rootX, bool previousPageExists, bool nextPageExists) {
    // Each part is truncated before the sum: 60.9 and 40.9 give 60 + 40 = 100, which stays on the
    // page. A neighbour whose page was not built cannot be landed on, however far the drag went.
    const int moved = static_cast<int>(std::trunc(pageX)) + static_cast<int>(std::trunc(rootX));
    if (moved > kGatePageSnap && previousPageExists) return -1;
    if (moved < -kGatePageSnap && nextPageExists) return 1;
    return 0;
}

// Stores the sizes that fitPage reads, so it has to run before the first fit. Screen 960 with a
// top bar of 100 and a bottom bar of 60 gives centre y (60 - 100) / 2 = -20 and height 800.
GateClip ResizeClip(int screenHeight, int topDis, int bottomDis) {
    GateMapLayout& layout = gateMapLayout();
    layout.ScreenHight = screenHeight;
    layout.TopDis = topDis;
    layout.BottomDis = bottomDis;
    return {{0, static_cast<float>((bottomDis - topDis) / 2)},
            {kGatePageSpacing, static_cast<float>(screenHeight - topDis - bottomDis)}};
}

GateMapLayout& gateMapLayout() {
    static GateMapLayout& layout =
        features::base::services().own<GateMapLayout>("features::GateMapLayout");
    return layout;
}

// A stage without info or without a table row gives true and no toast, so a gap in the data does
// not end the walk.
bool CheckLock(int32_t stageId) {
    StageInfoPtr info = playerFbData().getStageInfoByStageId(stageId);
    if (!info) return true;
    if (stageUnlocked(info->status())) return false;
    auto table = config::ProtoManager::Instance().getProto<StageConfig>();
    auto row = table ? table->getStageConfigData(stageId) : nullptr;
    if (!row) return true;
    const int32_t level = app::PlayerData::Instance().level;
    const StageLock lock = stageLock(info->status(), row->unlockLevel, row->lockTip, level);
    CampaignServices& services = campaignServices();
    // The level text also stands in for a row whose own lock tip is empty.
    if (lock.lockedByLevel || lock.lockTip.empty())
        services.showToast(services.textWith("Pvp_Lock_Level", {std::to_string(row->unlockLevel)}));
    else
        services.showToast(lock.lockTip);
    return level >= row->unlockLevel;
}

// At role level 30, a locked last stage that needs 50 toasts and ends the walk. If it needs 25, it
// toasts too, but the walk goes on to the stage before it. Index 0 is not checked.
void walkLockedStages(const std::vector<std::shared_ptr<module_battle::PBStageInfo>>& stages) {
    for (int i = static_cast<int>(stages.size()) - 1; i >= 1; --i)
        if (stages[i] && !CheckLock(stages[i]->id())) return;
}

// ---- the chapter map's pages ----

namespace {
constexpr double kSlideSeconds = 0.2;
int slot(int step) {
    return step < 0 ? 0 : 1;
}
}  // namespace

// The current stage's type picks the list, so paging stays within Normal or within Elite; an
// unknown stage counts as Normal.
std::vector<StageInfoPtr> GateMapPopup::kindStages() const {
    StageInfoPtr current = playerFbData().getStageInfoByStageId(m_stageId);
    const bool elite = current && current->battle_type() == 2;
    return playerFbData().getStageInfoList(elite ? BattleType::Elite : BattleType::Normal);
}

engine::GameObject* GateMapPopup::neighbourPage(int step) const {
    return m_nearPages[slot(step)].get();
}

// Asks only for unlocked neighbours whose battle info is not cached yet, and sends nothing when
// both are there. Until the info is in, createNeighbourPages leaves that side empty.
void GateMapPopup::requestNeighbours() {
    const auto stages = kindStages();
    std::vector<int32_t> missing;
    for (int step : {-1, 1}) {
        auto id = nearStage(stages, m_stageId, step);
        if (id && !playerFbData().getStageBattleInfo(*id)) missing.push_back(*id);
    }
    if (!missing.empty()) campaign_request::GetStagesInfo(missing, false);
}

void GateMapPopup::createNeighbourPages() {
    if (!m_page) return;
    const auto stages = kindStages();
    for (int step : {-1, 1}) {
        auto id = nearStage(stages, m_stageId, step);
        StageBattleInfoPtr info = id ? playerFbData().getStageBattleInfo(*id) : nullptr;
        // A side that already has its page is left alone, so a new drag after a stopped slide does
        // not build it twice.
        if (!info || m_nearPages[slot(step)]) continue;
        engine::Transform* parent = m_page->transform().parent();
        engine::GameObject* page = engine::GameObject::create(
            "GatePage" + std::to_string(*id), parent ? parent->gameObject() : nullptr);
        // Placed from the current page, which may be off centre after a stopped slide: with that
        // page at -30 the next one goes to 610.
        engine::Vec3 p = m_page->transform().localPosition();
        p.x += static_cast<float>(step) * kGatePageSpacing;
        page->transform().setLocalPosition(p);
        for (int32_t battle : fillNodes(page, *info)) drawLine(page, battle, false);
        CreateGateBox(page, *info);
        m_nearIds[slot(step)] = *id;
        m_nearPages[slot(step)] = engine::Ref<engine::GameObject>(page);
    }
}

void GateMapPopup::dropNeighbourPages() {
    for (auto& page : m_nearPages) {
        if (page) {
            // Nodes and boxes go back to the pool before the page object is destroyed; otherwise
            // they would be destroyed with it.
            clearPage(*page);
            engine::destroyNow(page.get());
        }
        page = {};
    }
    m_nearIds[0] = m_nearIds[1] = 0;
}

// The centre page object serves one stage after another: it returns to x 0 and is refilled, while
// the page that slid in is dropped. m_stageId has to be set before refresh and requestNeighbours,
// as both read it.
void GateMapPopup::setCurrentStage(int32_t stageId) {
    dropNeighbourPages();
    m_slide = {};
    m_stageId = stageId;
    // An empty list makes refresh take this for a first draw, so the new stage's lines appear
    // without animation.
    m_unlocked.clear();
    if (m_page) {
        engine::Vec3 p = m_page->transform().localPosition();
        p.x = 0;
        m_page->transform().setLocalPosition(p);
    }
    refresh();
    requestNeighbours();
    enterStageStory(stageId);
}

void enterStageStory(int32_t stageId) {
    if (campaignServices().guideJumping()) return;
    // The callback is handed over before TryToTrigger gives its result, so the two share this
    // flag, which stays false until the call returns.
    auto started = std::make_shared<bool>(false);
    guide::StoryTrigger trigger;
    trigger.triggerType = guide::eStoryTrigger::ENTER_STAGE;
    trigger.triggerValue = stageId;
    trigger.callBack = [started] {
        if (*started) campaignServices().playMusic("audio/music/gate");
    };
    *started = guide::StoryManager::Instance().TryToTrigger(std::move(trigger));
}

void GateMapPopup::onStageMapPress(bool pressed) {
    m_press = pressed;
    if (pressed) {
        // A press stops a slide under way where it is.
        m_slide.running = false;
        return;
    }
    // Read and then reset, so the next press picks its own axis. An Undecided release starts a
    // slide too: a press that stopped a slide without dragging would otherwise leave the pages
    // between two places.
    const GateDragAxis axis = m_axis;
    m_axis = GateDragAxis::Undecided;
    if (axis == GateDragAxis::Vertical || !m_page) return;
    const float pageX = m_page->transform().localPosition().x;
    const int step = gateReleaseStep(pageX, 0, neighbourPage(-1) != nullptr,
                                     neighbourPage(1) != nullptr);
    m_slide.running = true;
    m_slide.step = step;
    m_slide.from = pageX;
    // The pages move against the step: step 1 ends at -640, step -1 at 640 and step 0 at the
    // centre.
    m_slide.to = -static_cast<float>(step) * kGatePageSpacing;
    m_slide.elapsed = 0;
}

void GateMapPopup::onStageMapDrag(engine::Vec2 delta) {
    if (!m_press || !m_page) return;
    if (m_axis == GateDragAxis::Undecided) {
        m_axis = gateDragAxis(delta);
        if (m_axis == GateDragAxis::Sideways) {
            createNeighbourPages();
            // Sideways the pages line up again from the top of their fit.
            StageBattleInfoPtr info = playerFbData().getStageBattleInfo(m_stageId);
            if (info) fitPage(m_page.get(), *info, true);
            for (int step : {-1, 1}) {
                StageBattleInfoPtr near = playerFbData().getStageBattleInfo(m_nearIds[slot(step)]);
                if (near && neighbourPage(step)) fitPage(neighbourPage(step), *near, true);
            }
        }
    }
    engine::GameObject* pages[] = {m_page.get(), neighbourPage(-1), neighbourPage(1)};
    for (engine::GameObject* page : pages) {
        if (!page) continue;
        engine::Vec3 p = page->transform().localPosition();
        if (m_axis == GateDragAxis::Sideways)
            p.x += delta.x;
        else
            p.y += delta.y;
        page->transform().setLocalPosition(p);
    }
}

// Reacts only at the ends of the list: 8 without a previous stage gives a toast, 4 without a next
// one explains the locks.
void GateMapPopup::onSlide(int direction) {
    const auto stages = kindStages();
    if (direction == 8 && !nearStage(stages, m_stageId, -1)) {
        campaignServices().showToast(campaignServices().text("NoneStage"));
    } else if (direction == 4 && !nearStage(stages, m_stageId, 1)) {
        walkLockedStages(stages);
    }
}

void GateMapPopup::updateSlide() {
    if (!m_slide.running || !m_page) return;
    m_slide.elapsed += engine::World::current().time().deltaTime();
    const double t = std::min(1.0, m_slide.elapsed / kSlideSeconds);
    const float x = m_slide.from + static_cast<float>(t) * (m_slide.to - m_slide.from);
    // The pages share one shift, so their spacing holds during the slide. From 150 to 640, half
    // the time gives x = 395.
    const float shift = x - m_page->transform().localPosition().x;
    engine::GameObject* pages[] = {m_page.get(), neighbourPage(-1), neighbourPage(1)};
    for (engine::GameObject* page : pages) {
        if (!page) continue;
        engine::Vec3 p = page->transform().localPosition();
        p.x += shift;
        page->transform().setLocalPosition(p);
    }
    if (t < 1.0) return;
    m_slide.running = false;
    // Read before setCurrentStage, which drops the neighbour pages and sets their ids to 0.
    const int32_t target = m_slide.step == 0 ? m_stageId : m_nearIds[slot(m_slide.step)];
    if (m_slide.step == 0) {
        engine::Vec3 p = m_page->transform().localPosition();
        p.x = 0;
        m_page->transform().setLocalPosition(p);
        dropNeighbourPages();
        return;
    }
    setCurrentStage(target);
}

}  // namespace features::campaign
