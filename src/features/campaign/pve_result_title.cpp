/*
 * Runs timed opening animations by hand from the elapsed time passed to step. The bind call must
 * come first, because the title and glow starters use the objects it looked up, while the fade and
 * show queues take their targets directly. Each starter puts its target in the opening state at
 * once and records a timer. Later step calls advance those timers and write the interpolated
 * values, so nothing moves unless step keeps being called.
 */
#include "features/campaign/pve_result_title.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "gui/widget.h"
#include "script/easing.h"

namespace features::campaign {

namespace {
engine::GameObject* child(engine::GameObject& root, const char* path) {
    engine::Transform* t = root.transform().find(path);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

// Parts missing from the popup leave their reference empty, and the later code tests each one
// before use, so a popup lacking one still animates the rest.
void PveTitleMotion::bind(engine::GameObject& popup) {
    m_holder = engine::Ref<engine::GameObject>(child(popup, "Offset/Title"));
    m_glow = engine::Ref<engine::GameObject>(child(popup, "Offset/Title/Glow"));
    if (auto* scroll = child(popup, "Offset/Title/Scroll"))
        m_scroll = engine::Ref<gui::UIWidget>(scroll->getComponent<gui::UIWidget>());
    if (auto* clip = child(popup, "Offset/Title/TittleGo/Root/WordCliping"))
        m_clip = engine::Ref<gui::UIPanel>(clip->getComponent<gui::UIPanel>());
    if (m_glow) m_glow->setActive(false);
}

// The holder drops right away, not after the delay. A repeated call replaces the running move and
// takes its starting sizes from the current ones.
void PveTitleMotion::MoveTitleGo(double delay) {
    if (m_holder) {
        const engine::Vec3 p = m_holder->transform().localPosition();
        m_holder->transform().setLocalPosition({p.x, kTitleFrom, p.z});
    }
    Move move;
    move.delay = delay;
    move.widthFrom = m_scroll ? m_scroll->width() : kScrollWidth;
    move.clipFrom = m_clip ? m_clip->baseClipRegion() : engine::Vec4{};
    m_move = move;
}

// A negative duration becomes 0, which makes the glow opaque on the next step.
void PveTitleMotion::RotateGlow(double duration) {
    if (!m_glow) return;
    m_glow->setActive(true);
    if (auto* w = m_glow->getComponent<gui::UIWidget>()) w->setAlpha(0);
    m_glowRun = Glow{std::max(0.0, duration), 0};
}

void PveTitleMotion::fadeIn(gui::UIPanel* panel, double at, double over) {
    if (!panel) return;
    panel->setAlpha(0);
    m_fades.push_back({engine::Ref<gui::UIPanel>(panel), at, over, 0});
}

void PveTitleMotion::showAt(engine::GameObject* object, double at) {
    if (!object) return;
    object->setActive(false);
    m_shows.push_back({engine::Ref<engine::GameObject>(object), at, 0});
}

void PveTitleMotion::step(double dt) {
    if (m_move) {
        Move& m = *m_move;
        m.elapsed += dt;
        // Time past the delay counts towards the move: with a delay of 0.5 and steps of 0.3, the
        // second step gives run 0.1, so t is 0.25 at the default 0.4 seconds.
        const double run = m.elapsed - m.delay;
        if (run >= 0) {
            const float t = _moveTittleTime > 0
                                ? static_cast<float>(std::min(1.0, run / _moveTittleTime))
                                : 1.0f;
            if (m_scroll)
                m_scroll->setWidth(static_cast<int>(
                    std::lround(static_cast<float>(m.widthFrom) +
                                static_cast<float>(kScrollWidth - m.widthFrom) * t)));
            if (m_clip) {
                // Interpolating from the saved region matters: doubling the current one would
                // compound on every step.
                const engine::Vec4 a = m.clipFrom;
                const engine::Vec4 b{2 * a.x, 2 * a.y, a.z + kClipGrowth, 2 * a.w};
                m_clip->setBaseClipRegion({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                           a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
            }
            if (m_holder) {
                // BackIn goes below zero early on, so the title dips under its starting height
                // before rising.
                const float eased = script::Easing::getEase(script::Easing::Ease::BackIn)(t);
                const engine::Vec3 p = m_holder->transform().localPosition();
                m_holder->transform().setLocalPosition(
                    {p.x, kTitleFrom + (kTitleTo - kTitleFrom) * eased, p.z});
            }
            if (t >= 1.0f) m_move.reset();
        }
    }
    if (m_glowRun && m_glow) {
        m_glowRun->elapsed += dt;
        if (auto* w = m_glow->getComponent<gui::UIWidget>())
            w->setAlpha(
                m_glowRun->duration > 0
                    ? static_cast<float>(std::min(1.0, m_glowRun->elapsed / m_glowRun->duration))
                    : 1.0f);
        // The glow run is not cleared after its fade, so turning continues; at 10 seconds, 450
        // degrees wraps to 90.
        const float angle = std::fmod(static_cast<float>(m_glowRun->elapsed) * kGlowSpeed, 360.0f);
        m_glow->transform().setLocalEulerAngles({0, 0, -angle});
    }
    for (Fade& f : m_fades) {
        if (!f.panel) continue;
        f.elapsed += dt;
        const double run = f.elapsed - f.at;
        if (run < 0) continue;
        f.panel->setAlpha(f.over > 0 ? static_cast<float>(std::min(1.0, run / f.over)) : 1.0f);
    }
    // Finished fades leave only after their final alpha is written above.
    std::erase_if(m_fades, [](const Fade& f) { return !f.panel || f.elapsed - f.at >= f.over; });
    for (Show& s : m_shows) {
        s.elapsed += dt;
        if (s.object && s.elapsed >= s.at) s.object->setActive(true);
    }
    // Dropping the entry once shown lets other code hide the object later without step
    // reactivating it.
    std::erase_if(m_shows, [](const Show& s) { return !s.object || s.elapsed >= s.at; });
}

}  // namespace features::campaign
