// The lotus-pond scene: the stages float as lanterns; the camera idles, turns by drag and flies
// to a lantern; a tap on the current lantern enters its stage. The component lives in the pond
// scene object; while it exists, Instance() names it and the stage replies open the chapter map
// over it instead of the picker panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace features {

struct StageConfigData;

// Prescribed names.
enum class camera_status : int32_t {
    em_looping = 0,
    em_pause = 1,
    em_lookingup = 2,
    em_top = 3,
    em_lookingdown = 4,
};

// One lantern: its stage, its name label and its tap.
class GateNode : public core::MonoBase {
public:
    int32_t StageId = 0;
    std::string gateName;
    bool isUnLock = false;
    void onClick() override;
};

class HeTangManager : public core::MonoBase {
public:
    static constexpr double seek_speed = 10.0;
    static constexpr double kIdleDegreesPerSecond = 5.0;

    // The pond of the loaded scene, or null.
    static HeTangManager* Instance();

    void update() override;

    // Builds a lantern per stage row with a cached record, in table order; stops at a record
    // without a row.
    void InitData(const std::vector<int32_t>& stageIds);
    // A new stage: refreshes its lantern when it has one, else adds one.
    void UpdateNewGate(int32_t stageId);
    // Flies the camera to the stage's lantern; with focus it then enters the stage.
    void MoveToGate(int32_t stageId, bool focus);
    // Puts the camera at the stage's lantern at once and idles there.
    void FocusGate(int32_t stageId);
    // Degrees per dragged pixel: 180 over the screen height, a height below 1 counting as 1.
    static double dragFactor(int screenHeight);
    // Turns the pond by a drag of dx pixels; ignored during a guide.
    void Drag(float dxPixels);
    void Next();
    void Previous();
    void OnTapGate(GateNode& node);
    // Hides the picker and asks for the stage (the chapter map opens over the pond).
    void EnterToGate(int32_t stageId);
    void SetToEnterStatus();

    camera_status Status() const { return m_status; }
    void setStatus(camera_status status);
    int32_t currentStageId() const { return m_current; }
    bool isLockClick = false;
    GateNode* GetHeDengByStageId(int32_t stageId) const;
    int GetGateNodeIndex(int32_t stageId) const;
    const std::vector<engine::Ref<GateNode>>& lanterns() const { return m_nodes; }
    // The number of lantern templates (colours 1 to this many are valid).
    int templateCount = 3;
    engine::Vec3 cameraPosition;
    double idleAngle = 0;

private:
    void arrive(int32_t stageId, bool focus);
    GateNode* addLantern(const StageConfigData& row);

    std::vector<engine::Ref<GateNode>> m_nodes;
    camera_status m_status = camera_status::em_looping;
    int32_t m_current = 0;
    // The flight in progress.
    bool m_flying = false;
    engine::Vec3 m_from, m_to;
    double m_flightTime = 0, m_flightDuration = 0;
    int32_t m_target = 0;
    bool m_focus = false;
};

}  // namespace features
