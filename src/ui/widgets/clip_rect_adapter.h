// Adapters that stretch a clipped area (a panel's clip rectangle, its drag collider and its
// background) by the extra height a screen taller than 640:960 gains over the 960-unit
// design, once when they start.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace gui {
class UIPanel;
class UISprite;
class UIWidget;
}  // namespace gui

namespace ui {

class UIConfig;

// Grows the area around `verticalPivot` from its design size.
class ClipRectAdapter : public engine::Behaviour {
public:
    float verticalPivot = 1;
    engine::Ref<gui::UIPanel> m_panel;
    engine::Vec2 m_panelSize;
    engine::Ref<engine::BoxCollider> m_boxCollider;
    // x: the collider's depth, y: its centre along z.
    engine::Vec2 m_colliderParam;
    engine::Ref<gui::UIWidget> m_clipPanelBkg;
    int32_t mClipPanelBkgHeight = 400;

    gui::UIPanel* uiPanel() const { return m_panel.get(); }
    void start() override { ReStart(); }
    // The start-up again, from the design sizes (so it does not accumulate).
    void ReStart();
    void fixPanelClippingSize();
    static void describe(engine::Fields& f);

private:
    engine::Vec4 mPanelClip;
    engine::Vec3 mColliderCenter;
    engine::Vec3 mColliderSize;
};

// The same with the design values read from the template when it starts.
class ClipRectAdapterNew : public engine::Behaviour {
public:
    float verticalPivot = 1;
    engine::Ref<gui::UISprite> m_clipPanelBkg;
    engine::Ref<gui::UIPanel> m_panel;
    engine::Ref<engine::BoxCollider> m_boxCollider;

    void start() override;
    void fixPanelClippingSize();
    static void describe(engine::Fields& f);

private:
    engine::Vec4 mCachedPanelRect;
    engine::Vec3 mColliderCenter;
    engine::Vec3 mColliderSize;
    int32_t mClipPanelBkgHeight = 0;
};

// Grows the area by the unrounded extra height and moves an anchor up (`Top`) or down
// (`Bottom`) by half of it; shrinks a particle start size in proportion.
class FixPanelClipRect : public engine::Behaviour {
public:
    enum class Type : int { Top = 0, Bottom = 1 };

    engine::Ref<engine::Transform> _fixYPos;
    engine::Ref<gui::UIPanel> _panel;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<gui::UIWidget> _widget;
    engine::Ref<engine::ParticleSystem> _particleSys;
    Type _type = Type::Top;

    void start() override;
    void fixPanelClippingSize();
    static void describe(engine::Fields& f);

private:
    engine::Vec4 _cachePanelRect;
    engine::Vec4 _cacheWidget;
    engine::Vec3 _cacheColliderSize;
    engine::Vec3 _cacheCollidierCenter;
    engine::Vec3 _cacheYPosition;
    engine::Vec4 _chacheParticle;
};

}  // namespace ui
