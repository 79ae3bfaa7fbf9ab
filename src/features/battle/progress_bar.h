// A battle card's bar (life or anger): a current and a maximum value, a timed move of the drawing
// from the old to the new value, and a callback after every visible change. The drawing is the
// bar's x scale (Scale mode) or its fill amount (Dimensions mode), shown on the `bar` sprite
// when the card has one.
#pragma once

#include <functional>
#include <vector>

#include "assets/mesh/merge_mesh_manager.h"
#include "engine/object.h"

namespace assets {
class Sprite3D;
}

namespace features::battle {

class ProgressBar {
public:
    enum class Mode { Dimensions = 0, Scale = 1 };

    Mode mode = Mode::Scale;
    engine::Ref<assets::Sprite3D> bar;
    engine::Ref<assets::Sprite3D> bg;  // may be absent
    std::function<void(ProgressBar&)> mCallBack;

    // The sprites to fold into the card's mesh: `bg` (when present), then `bar`; a new list on
    // each read.
    std::vector<assets::MeshData> BarMesh() const;
    // An invalid sprite keeps its mesh, but its own renderer draws nothing.
    void setIsValid(bool valid);

    float ScaleMin() const { return mScaleMin; }
    float ScaleMax() const { return mScaleMax; }
    void setScaleMin(float value);
    void setScaleMax(float value);
    float BloodCurrent() const { return mBloodCurrent; }
    float BloodMax() const { return mBloodMax; }
    void setBloodCurrent(float value);
    void setBloodMax(float value);

    // Starts a timed change; the current value is the target at once.
    void setValue(float val, float time);
    void setValue(int val, int time) { setValue(static_cast<float>(val), static_cast<float>(time)); }
    // One frame of the running change.
    void update(float deltaTime);
    void setBar(float barValue);

    bool changing() const { return mTime > 0; }
    // What is drawn.
    float scaleX() const { return m_scaleX; }
    float fillAmount() const { return m_fill; }

private:
    float mScaleMin = 0;
    float mScaleMax = 106;
    float mBloodCurrent = 1;
    float mBloodMax = 100;
    float mCurrentTime = 0;
    float mVal = 0;
    float mTime = 0;
    float LengthPerblood = 0;
    float AddPerTime = 0;
    float m_scaleX = 0;
    float m_fill = 0;
};

}  // namespace features::battle
