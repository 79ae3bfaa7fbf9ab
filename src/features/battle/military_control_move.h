// The military exam's march on its map scene, walked with the battle's own walking pieces: the
// scene's walk animation cut into five steps per lap, and the next opponent shown with the
// battle's enemy portrait ("enemy_show") under the battle camera. The exam's scene panel poses
// it, gives it the opponent and walks one step per fight.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/battle/battle_motion.h"

namespace engine {
class Animation;
}

namespace features::battle {

class MoveEnemyShow;

class MilitaryControlMove final : public engine::Behaviour {
public:
    static constexpr int32_t kStepsPerLap = 5;
    // The party's figure in world units, a standing card.
    static constexpr engine::Vec2 kMarcherSize{4, 6};

    // The march control of the loaded battle scene, or null (no scene, or a scene without one).
    static MilitaryControlMove* Instance();

    engine::Ref<engine::Animation> animWalk;
    std::string clipNameShakeWalk;  // the template's field key
    engine::Ref<MoveEnemyShow> mes;
    int32_t mId = 0;
    int32_t mFashionId = 0;
    int32_t mFaceId = 0;
    std::string mShowName;
    bool mIsNpc = false;

    // Seconds of one step: the walk clip's length / 5 (0 without the clip).
    double stepLength() const;
    // Poses the march at step s of the lap without moving.
    void InitStepPos(int32_t step);
    // Keeps the opponent and makes its portrait (hidden until the walk ends, name plate off).
    void InitEnemyInfo(int32_t id, int32_t fashion, int32_t face, const std::string& name,
                       bool npc, bool boss);
    // The party's figure in the software picture, which draws no march model: the flat stand-in
    // of the hero's battle picture on the march object, named after her, as large as kMarcherSize
    // (the labelled card until the picture has arrived, or without one).
    void initMarcher(int32_t heroId);
    int32_t marcher() const { return m_marcher; }
    // Walks step s, then shows the portrait and runs `done`.
    void StartMove(int32_t step, FCallBack done);
    // Removes the portrait.
    void EnemyShowOff();
    bool walking() const { return static_cast<bool>(mMoveTweenDelay); }

    static void describe(engine::Fields& f);

private:
    engine::Subscription mMoveTweenDelay;
    int32_t m_marcher = 0;
};

}  // namespace features::battle
