// The opening of the team-mission result popups: the title holder dropped to y 160 and, after a
// delay, raised to 280 with a BackIn ease while the scroll opens (its background widens to 280,
// its clipping region doubles and grows 220 wider); the glow behind the title fading in and
// turning; the rows' panel fading in; an object shown after a delay. Stepped by the popup.
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}
namespace gui {
class UIPanel;
class UIWidget;
}  // namespace gui

namespace features::campaign {

class PveTitleMotion {
public:
    static constexpr float kTitleFrom = 160;
    static constexpr float kTitleTo = 280;
    static constexpr int kScrollWidth = 280;
    static constexpr float kClipGrowth = 220;
    // Degrees per second the glow turns (clockwise).
    static constexpr float kGlowSpeed = 45;

    float _moveTittleTime = 0.4f;

    // Finds "Offset/Title" (holder), "Offset/Title/Scroll" (background), the clipping panel
    // "Offset/Title/TittleGo/Root/WordCliping" and "Offset/Title/Glow" under the popup.
    void bind(engine::GameObject& popup);
    void MoveTitleGo(double delay);
    void RotateGlow(double duration);
    // The panel fades to opaque over `over` seconds from `at` seconds on.
    void fadeIn(gui::UIPanel* panel, double at, double over);
    void showAt(engine::GameObject* object, double at);
    void step(double dt);

    bool moving() const { return m_move.has_value(); }

private:
    engine::Ref<engine::GameObject> m_holder, m_glow;
    engine::Ref<gui::UIWidget> m_scroll;
    engine::Ref<gui::UIPanel> m_clip;
    struct Move {
        double delay = 0, elapsed = 0;
        int widthFrom = 0;
        engine::Vec4 clipFrom{};
    };
    std::optional<Move> m_move;
    struct Glow {
        double duration = 0, elapsed = 0;
    };
    std::optional<Glow> m_glowRun;
    struct Fade {
        engine::Ref<gui::UIPanel> panel;
        double at = 0, over = 0, elapsed = 0;
    };
    std::vector<Fade> m_fades;
    struct Show {
        engine::Ref<engine::GameObject> object;
        double at = 0, elapsed = 0;
    };
    std::vector<Show> m_shows;
};

}  // namespace features::campaign
