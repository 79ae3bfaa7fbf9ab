// The lotus-pond scene: the stages float as lanterns; the camera idles, turns by drag and flies
// to a lantern; a tap on the current lantern enters its stage. The component lives in the pond
// scene object; while it exists, Instance() names it and the stage replies open the chapter map
// over it instead of the picker panel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class AnimationState;
class Fields;
class GameObject;
}

namespace gui {
class UIFont;
class UILabel;
}

namespace features::campaign {

struct StageConfigData;

// Names as the campaign's callers use them.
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
    // The name label under the lantern's "offset" child, made by the first SetData.
    engine::Ref<gui::UILabel> gateName;
    // The stage's name.
    std::string GateName;
    bool isUnLock = false;
    // Fills the lantern from its stage: the name label shows the stage's name; a stage the
    // cache holds is keyed for the guide, one it does not hold hides its lantern.
    void SetData(int32_t stageId);
    void onClick() override;
    // A press or drag that starts on a lantern turns the pond as one on the water does.
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
};

class HeTangManager : public core::MonoBase {
public:
    // The camera's flight speed in pond units a second; a scene may set its own (the picker's
    // pond, laid out in pixels, flies faster).
    double seek_speed = 10.0;
    static constexpr double kIdleDegreesPerSecond = 5.0;

    // The pond of the loaded scene, or null.
    static HeTangManager* Instance();

    static void describe(engine::Fields& f);
    // Hides the lantern templates; a pond without any hides itself and is no pond.
    void awake() override;
    void update() override;

    // One lantern template per colour: colour c is a copy of template c - 1, placed under the
    // templates' parent. Each has a collider and a child "offset" that holds the name label.
    std::vector<engine::Ref<engine::GameObject>> heDengTemplates;
    // The font of the lantern names; the picker gives its stage title's when the scene has none.
    std::shared_ptr<gui::UIFont> uFont;

    // Builds a lantern per stage, in list order; stops at a stage without a row. A stage the
    // cache does not hold gets a hidden lantern.
    void InitData(const std::vector<int32_t>& stageIds);
    // A new stage: refreshes its lantern when it has one, else adds one.
    void UpdateNewGate(int32_t stageId);
    // Flies the camera to the stage's lantern; with focus it then enters the stage.
    void MoveToGate(int32_t stageId, bool focus);
    // Puts the camera at the stage's lantern at once and idles there.
    void FocusGate(int32_t stageId);
    // Degrees per dragged pixel: 180 over the screen height, a height below 1 counting as 1.
    static double dragFactor(int screenHeight);
    // Touches on the pond (its own collider, or a lantern's, which forwards them): a press
    // stops the idle turn and takes the drag factor from the screen height of that moment; the
    // release idles again; a drag turns the camera by its horizontal pixels.
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void Press(bool pressed);
    // Turns the pond by a drag of dx pixels times the factor of the last press; ignored during
    // a guide.
    void Drag(float dxPixels);
    // Turns the camera by `num` degrees about the current lantern; nothing while a flight or a
    // look locks the pond or while no lantern is current.
    void SetRotate(double num);
    // Degrees per pixel of drag, taken at each press.
    double mFactor = 0;
    // Fly to the neighbouring lantern when its stage is unlocked, else show why it is locked;
    // nothing with fewer than two lanterns, none current, or a flight or look under way. Next on
    // the last lantern shows the current stage's lock reason, if any; Previous on the first
    // shows "NoneStage".
    void Next();
    void Previous();
    // Whether the stage is locked; shows why when the stage has a record and a definition: the
    // level popup when it waits for a level the role has not reached, else its lock tip.
    bool CheckLock(int32_t stageId);
    void OnTapGate(GateNode& node);
    // Hides the picker and asks for the stage (the chapter map opens over the pond).
    void EnterToGate(int32_t stageId);
    // Restores the entered state after a return to the picker: the other lanterns hidden, the
    // camera at the end pose of its look without playing it.
    void SetToEnterStatus();
    void StayLooking();
    // From an entered stage back to idling, with every lantern shown.
    void LeaveGate();
    void StartLooping();
    void OpenAllGate();
    // Hides every lantern but the one on `keep`.
    void CloseOthersGate(const engine::GameObject* keep);
    // The look at a lantern (the camera's clip "looking_gate"), forwards or backwards; taps
    // and turns are locked until the clip's length plus 0.1 s, then `cback` runs.
    void PlayLooking(bool reverse, std::function<void()> cback);

    static constexpr const char* kLookClip = "looking_gate";
    // The look's length when the scene's camera brings no clip of its own.
    static constexpr double kStandInLookSeconds = 1.0;
    // The camera object with its look clip, made under the pond when the scene has none.
    engine::GameObject* cameraGo();
    // Shown while the camera idles; hidden during flights and looks. Optional.
    engine::Ref<engine::GameObject> _hedeng_eff;

    camera_status Status() const { return m_status; }
    void setStatus(camera_status status);
    int32_t currentStageId() const { return m_current; }
    bool isLockClick = false;
    GateNode* GetHeDengByStageId(int32_t stageId) const;
    int GetGateNodeIndex(int32_t stageId) const;
    const std::vector<engine::Ref<GateNode>>& lanterns() const { return m_nodes; }
    engine::Vec3 cameraPosition;
    double idleAngle = 0;

private:
    void arrive(int32_t stageId, bool focus);
    engine::AnimationState* lookState();
    // A copy of the row's colour template named with the stage id, or null (logged) when no
    // template has that colour.
    GateNode* addLantern(const StageConfigData& row);
    // The current lantern's index when next and previous may step from it; -1 with fewer than
    // two lanterns, none current, or a flight or look under way.
    int steppingIndex() const;
    // A locked stage's reason: with no tip, or locked by level, the level popup while the role is
    // below the stage's level (else nothing); otherwise the tip as a toast.
    static void showLockReason(const StageConfigData& row, int32_t status);

    std::vector<engine::Ref<GateNode>> m_nodes;
    camera_status m_status = camera_status::em_looping;
    int32_t m_current = 0;
    // The flight in progress.
    bool m_flying = false;
    engine::Vec3 m_from, m_to;
    double m_flightTime = 0, m_flightDuration = 0;
    int32_t m_target = 0;
    bool m_focus = false;
    engine::Ref<engine::GameObject> m_camera;
};

}  // namespace features::campaign
