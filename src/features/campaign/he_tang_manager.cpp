/*
 * Builds the pond's lanterns from the stage table and the progress cache, and drives the camera
 * between them. Taps, Next and Previous lead to MoveToGate, which sets up a flight; update()
 * advances it and arrive() makes the target the current stage. A tap on the current lantern enters
 * its stage or shows why it is locked. Status changes go through setStatus, which broadcasts them
 * so that the stars block can follow. The flight flag and isLockClick together keep taps and turns
 * out while the camera is moving.
 */
#include "features/campaign/he_tang_manager.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/stage_config.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "protocol/module_battle.pb.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/button_common.h"

namespace features::campaign {

namespace {

std::shared_ptr<StageConfig> stageTable() {
    return config::ProtoManager::Instance().getProto<StageConfig>();
}

}  // namespace

void GateNode::onClick() {
    if (HeTangManager* pond = HeTangManager::Instance()) pond->OnTapGate(*this);
}

void GateNode::onPress(bool pressed) {
    if (HeTangManager* pond = HeTangManager::Instance()) pond->Press(pressed);
}

void GateNode::onDrag(engine::Vec2 delta) {
    if (HeTangManager* pond = HeTangManager::Instance()) pond->Drag(delta.x);
}

// The pond is looked up in the current world at each call and not kept, so callers must handle
// null.
HeTangManager* HeTangManager::Instance() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->findObjectOfType<HeTangManager>() : nullptr;
}

// The message goes out on every call, even when the status stays the same. It carries m_current,
// so a caller that changes the current stage must do that first. Only em_looping sends view as
// true.
void HeTangManager::setStatus(camera_status status) {
    m_status = status;
    auto bundle = core::Bundle::create();
    bundle->setValue("stageId", m_current);
    bundle->setValue("view", status == camera_status::em_looping);
    core::MsgManager::Instance().SendMsg(core::MsgID::VIEW_HEDENG_STAR, bundle);
}

void HeTangManager::describe(engine::Fields& f) {
    f.refs("heDengTemplates", &HeTangManager::heDengTemplates)
        .value("seek_speed", &HeTangManager::seek_speed);
}

void HeTangManager::awake() {
    if (heDengTemplates.empty()) {
        engine::Log::warning("the lotus pond has no lantern templates; no pond is shown");
        gameObject()->setActive(false);
        return;
    }
    for (auto& lantern : heDengTemplates)
        if (lantern) lantern->setActive(false);
}

// StageId is stored before any early return, so lookups by stage find the lantern even when it has
// no row or no record. The label is made once and reused when the lantern is filled again.
void GateNode::SetData(int32_t stageId) {
    StageId = stageId;
    if (!gateName) {
        engine::Transform* offset = cachedTransform()->find("offset");
        engine::GameObject* label = engine::GameObject::create(
            "gate_name", offset ? offset->gameObject() : gameObject());
        label->transform().setLocalPosition({0, -0.25f, 0});
        // At this scale the 200 by 20 label below covers 4 by 0.4 units of its parent.
        label->transform().setLocalScale({0.02f, 0.02f, 0.02f});
        auto* text = label->addComponent<gui::UILabel>();
        if (HeTangManager* pond = HeTangManager::Instance(); pond && pond->uFont)
            text->setFont(pond->uFont);
        text->setFontSize(26);
        text->setOverflowMethod(gui::UILabel::Overflow::ShrinkContent);
        text->setDimensions(200, 20);
        text->setPivot(gui::Pivot::Center);
        gateName = engine::Ref<gui::UILabel>(text);
    }
    auto table = stageTable();
    auto row = table ? table->getStageConfigData(stageId) : nullptr;
    if (!row) return;
    GateName = row->name;
    gateName->setText(row->name);
    StageInfoPtr cached = playerFbData().getStageInfoByStageId(stageId);
    if (!cached) {
        // Both callers activate the lantern before calling SetData, so this hiding has the last
        // word.
        gameObject()->setActive(false);
        return;
    }
    isUnLock = stageUnlocked(cached->status());
    // The guide points at a lantern by "hedeng_" and its stage id.
    ui::ButtonBase::Creat(gameObject(), "hedeng_" + std::to_string(stageId));
}

GateNode* HeTangManager::addLantern(const StageConfigData& row) {
    const size_t colour = static_cast<size_t>(row.heDengColor);
    // Colours count from 1 and templates from 0, so the range is checked before the subtraction:
    // with three templates, colour 3 takes index 2, while 0 and 4 are refused.
    if (row.heDengColor < 1 || colour > heDengTemplates.size() || !heDengTemplates[colour - 1]) {
        engine::Log::warningf("stage {}: lantern colour {} has no template; no lantern",
                              row.stageId, row.heDengColor);
        return nullptr;
    }
    const engine::GameObject& lantern = *heDengTemplates[colour - 1];
    engine::GameObject* go = engine::instantiate(lantern, lantern.parent());
    go->engine::Object::setName(std::to_string(row.stageId));
    go->transform().setLocalPosition(row.heDengPos);
    // awake() switched the templates off, so a copy has to be switched on. SetData below may hide
    // it again.
    go->setActive(true);
    auto* node = go->getOrAddComponent<GateNode>();
    m_nodes.push_back(engine::Ref<GateNode>(node));
    node->SetData(row.stageId);
    return node;
}

// Destroys the old lanterns before building the new ones. A stage whose colour has no template is
// skipped while the loop goes on, so an index into m_nodes can differ from the position in
// `stageIds`.
void HeTangManager::InitData(const std::vector<int32_t>& stageIds) {
    for (auto& node : m_nodes)
        if (node) engine::destroy(node->gameObject());
    m_nodes.clear();
    auto table = stageTable();
    for (int32_t id : stageIds) {
        auto row = table ? table->getStageConfigData(id) : nullptr;
        if (!row) break;
        if (GateNode* node = addLantern(*row)) node->gameObject()->getOrAddComponent<ui::ButtonCommon>();
    }
}

void HeTangManager::UpdateNewGate(int32_t stageId) {
    if (GateNode* existing = GetHeDengByStageId(stageId)) {
        // A stage shown earlier as a preview already has its lantern: refresh it.
        existing->gameObject()->setActive(true);
        existing->SetData(stageId);
        return;
    }
    auto table = stageTable();
    auto row = table ? table->getStageConfigData(stageId) : nullptr;
    if (row) addLantern(*row);
}

GateNode* HeTangManager::GetHeDengByStageId(int32_t stageId) const {
    for (const auto& node : m_nodes)
        if (node && node->StageId == stageId) return node.get();
    return nullptr;
}

int HeTangManager::GetGateNodeIndex(int32_t stageId) const {
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i] && m_nodes[i]->StageId == stageId) return static_cast<int>(i);
    return -1;
}

void HeTangManager::MoveToGate(int32_t stageId, bool focus) {
    GateNode* node = GetHeDengByStageId(stageId);
    if (!node) return;
    m_from = cameraPosition;
    m_to = node->transform().localPosition();
    m_target = stageId;
    m_focus = focus;
    m_flightTime = 0;
    // A distance of 30 at speed 10 takes 3 seconds. A speed of 0 or less gives 0, which means
    // arriving at once.
    m_flightDuration = seek_speed > 0 ? engine::Vec3::distance(m_from, m_to) / seek_speed : 0;
    if (_hedeng_eff) _hedeng_eff->setActive(false);
    if (isLockClick) return;
    setStatus(camera_status::em_pause);
    OpenAllGate();
    // m_flying is set only for a positive duration, which lets update() divide by it.
    if (m_flightDuration <= 0) {
        arrive(stageId, focus);
        return;
    }
    m_flying = true;
}

// Cancels a flight in progress, so its old target cannot take over on a later update.
void HeTangManager::FocusGate(int32_t stageId) {
    GateNode* node = GetHeDengByStageId(stageId);
    if (!node) return;
    m_flying = false;
    m_to = node->transform().localPosition();
    arrive(stageId, false);
}

// The order matters: the flight flag is cleared and m_current set before OnTapGate runs. Otherwise
// the tap would be ignored as in flight, or taken as a tap on another lantern. The status message
// also needs the new m_current.
void HeTangManager::arrive(int32_t stageId, bool focus) {
    m_flying = false;
    cameraPosition = m_to;
    m_current = stageId;
    if (focus) {
        setStatus(camera_status::em_lookingup);
        if (GateNode* node = GetHeDengByStageId(stageId)) OnTapGate(*node);
    } else {
        StartLooping();
    }
}

void HeTangManager::update() {
    const double dt = engine::World::current().time().deltaTime();
    if (m_flying) {
        m_flightTime += dt;
        // Capping at 1 stops a long frame from overshooting: at 3.1 s of a 3 s flight the camera
        // is exactly at m_to.
        const double f = std::min(1.0, m_flightTime / m_flightDuration);
        cameraPosition = m_from + (m_to - m_from) * static_cast<float>(f);
        if (f >= 1.0) arrive(m_target, m_focus);
        return;
    }
    // The idle turn adds 5 degrees a second, a full circle in 72 seconds. It waits until a stage
    // is current.
    if (m_status == camera_status::em_looping && m_current != 0 && !isLockClick)
        idleAngle += kIdleDegreesPerSecond * dt;
}

// A drag over the full screen height turns the pond by 180 degrees. At a height of 1080, a drag of
// 108 pixels gives 18 degrees.
double HeTangManager::dragFactor(int screenHeight) {
    return 180.0 / std::max(1, screenHeight);
}

void HeTangManager::onPress(bool pressed) {
    Press(pressed);
}

void HeTangManager::onDrag(engine::Vec2 delta) {
    Drag(delta.x);
}

void HeTangManager::Press(bool pressed) {
    if (!pressed) {
        StartLooping();
        return;
    }
    setStatus(camera_status::em_pause);
    mFactor = dragFactor(engine::World::current().screenHeight());
}

void HeTangManager::Drag(float dxPixels) {
    if (campaignServices().guideRunning()) return;
    SetRotate(dxPixels * mFactor);
}

void HeTangManager::SetRotate(double num) {
    if (isLockClick || m_flying || !GetHeDengByStageId(m_current)) return;
    idleAngle += num;
}

int HeTangManager::steppingIndex() const {
    if (isLockClick || m_flying || m_nodes.size() < 2) return -1;
    return GetGateNodeIndex(m_current);
}

void HeTangManager::Next() {
    const int i = steppingIndex();
    if (i < 0) return;
    // There is no further lantern to fly to, so only the lock check runs, for its message.
    if (i + 1 >= static_cast<int>(m_nodes.size())) {
        CheckLock(m_current);
        return;
    }
    const int32_t next = m_nodes[static_cast<size_t>(i) + 1]->StageId;
    if (!CheckLock(next)) MoveToGate(next, false);
}

void HeTangManager::Previous() {
    const int i = steppingIndex();
    if (i < 0) return;
    if (i < 1) {
        CampaignServices& services = campaignServices();
        services.showToast(services.text("NoneStage"));
        return;
    }
    const int32_t previous = m_nodes[static_cast<size_t>(i) - 1]->StageId;
    if (!CheckLock(previous)) MoveToGate(previous, false);
}

// A stage without a record counts as locked, but no message is shown for it.
bool HeTangManager::CheckLock(int32_t stageId) {
    StageInfoPtr cached = playerFbData().getStageInfoByStageId(stageId);
    if (!cached) return true;
    if (stageUnlocked(cached->status())) return false;
    auto table = stageTable();
    auto row = table ? table->getStageConfigData(stageId) : nullptr;
    if (row) showLockReason(*row, cached->status());
    return true;
}

void HeTangManager::showLockReason(const StageConfigData& row, int32_t status) {
    const StageLock lock =
        stageLock(status, row.unlockLevel, row.lockTip, app::PlayerData::Instance().level);
    CampaignServices& services = campaignServices();
    if (lock.lockTip.empty() || lock.lockedByLevel) {
        if (lock.levelTooLow) services.showLevelPopup(lock.unlockLevel);
        return;
    }
    services.showToast(lock.lockTip);
}

// A tap on a lantern that is not current only flies there; entering takes another tap once the
// camera has arrived.
void HeTangManager::OnTapGate(GateNode& node) {
    if (isLockClick || m_flying) return;
    if (m_current == 0 || node.StageId != m_current) {
        // Another lantern (or none current yet): fly to it, locked or not.
        MoveToGate(node.StageId, false);
        return;
    }
    auto table = stageTable();
    auto row = table ? table->getStageConfigData(node.StageId) : nullptr;
    StageInfoPtr cached = playerFbData().getStageInfoByStageId(node.StageId);
    // A missing record is treated as status 0.
    const int32_t status = cached ? cached->status() : 0;
    // An unlocked status is not enough: with unlockLevel 15, a role at level 12 gets the level
    // popup and stays on the pond. Without a row the level is not checked.
    if (stageUnlocked(status)) {
        // An open stage above the role's level waits for the level.
        if (row && app::PlayerData::Instance().level < row->unlockLevel) {
            campaignServices().showLevelPopup(row->unlockLevel);
            return;
        }
        EnterToGate(node.StageId);
        return;
    }
    if (row) showLockReason(*row, status);
}

// The picker is told to hide first, then the other lanterns go and the stage is requested. em_top
// is set last; it is the status LeaveGate requires to bring the lanterns back.
void HeTangManager::EnterToGate(int32_t stageId) {
    auto bundle = core::Bundle::create();
    bundle->setValue("view", false);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_HEDENG_PANEL, bundle);
    setStatus(camera_status::em_pause);
    GateNode* current = GetHeDengByStageId(m_current);
    CloseOthersGate(current ? current->gameObject() : nullptr);
    campaign_request::GetStagesInfo({stageId}, true);
    setStatus(camera_status::em_top);
}

}  // namespace features::campaign
