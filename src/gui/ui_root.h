// The root of a UI tree: it decides the active (virtual) height the screen is laid out in and
// scales its object by 2 / active height, so that the whole screen spans -1 to 1 vertically in
// world space (an orthographic UI camera of half-height 1 shows it exactly).
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Fields;
class GameObject;
}  // namespace engine

namespace gui {

class UIRoot : public engine::Behaviour {
public:
    // Flexible: one UI unit is one pixel, the screen height clamped to [minimum, maximum].
    // Constrained: the active height is the manual height whatever the screen.
    enum class Scaling { Flexible, Constrained };

    Scaling scaling() const { return m_scaling; }
    void setScaling(Scaling scaling) { m_scaling = scaling; }
    int manualHeight() const { return m_manualHeight; }
    void setManualHeight(int height) { m_manualHeight = height; }
    int minimumHeight() const { return m_minimumHeight; }
    void setMinimumHeight(int height) { m_minimumHeight = height; }
    int maximumHeight() const { return m_maximumHeight; }
    void setMaximumHeight(int height) { m_maximumHeight = height; }
    // Whether the root rescales its object (on by default).
    bool adjustScale() const { return m_adjustScale; }
    void setAdjustScale(bool adjust) { m_adjustScale = adjust; }

    // The height of the screen in UI units, and its width at the screen's aspect ratio.
    int activeHeight() const;
    float activeWidth() const;
    // UI units per screen pixel at the given screen height.
    float pixelSizeAdjustment(int screenHeight) const;
    float pixelSizeAdjustment() const;
    // The adjustment of the root above `object`, 1 without one.
    static float getPixelSizeAdjustment(const engine::GameObject& object);

    // Applies the scale for the current screen; the layout pass calls it every frame.
    void updateScale();

    void onEnable() override;
    void onDisable() override;
    static void describe(engine::Fields& f);

private:
    Scaling m_scaling = Scaling::Constrained;
    int m_manualHeight = 960;
    int m_minimumHeight = 320;
    int m_maximumHeight = 1536;
    bool m_adjustScale = true;
};

}  // namespace gui

namespace gui {
// Registers every component class of the toolkit with engine::ComponentTypes; safe to call
// more than once.
void registerComponents();
}  // namespace gui
