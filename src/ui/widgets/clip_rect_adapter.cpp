/*
 * Fits clip areas to the screen height by applying the difference from the 960-unit design to a
 * panel, a collider and a background or widget. Each adapter first fills its private base values,
 * from template fields or from the live parts, and then computes every result from those, so
 * repeating the fitting step does not add up. The first two adapters share one growth routine
 * steered by a pivot; the third has its own, which also moves an anchor and scales particles.
 * Parts that are not set are skipped.
 */
#include "ui/widgets/clip_rect_adapter.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render/particles.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include "ui/framework/ui_config.h"

namespace ui {

namespace {

constexpr float kDesignHeight = 960;

// The screen height in design units from the UIConfig on the object or its nearest ancestor;
// the design height without one.
float fixedScreenHeight(const engine::Component& c) {
    const UIConfig* config = c.getComponentInParent<UIConfig>();
    return config ? config->fittedScreenHeight() : kDesignHeight;
}

// The adapters' shared step: the extra height e, whole, and the pivot shift s.
void growAround(float F, float verticalPivot, engine::Vec4 clip, engine::Vec3 centre,
                engine::Vec3 size, int32_t bkgHeight, gui::UIPanel* panel,
                engine::BoxCollider* collider, gui::UIWidget* bkg) {
    // With F = 1136.5, e is 176. Pivot 1 gives s = -88: the centre drops 88 while the half height
    // gains 88, so the top edge stays and the bottom edge falls by 176. Pivot 0 keeps the bottom
    // edge, and 0.5 grows both ways. A height below 960 makes e negative and shrinks the area.
    const float e = std::floor(F - kDesignHeight);
    const float s = e * 0.5f * (1 - 2 * verticalPivot);
    // The clip region holds its centre in x and y and its size in z and w, hence the shift on y
    // and the growth on w.
    if (panel) panel->setBaseClipRegion({clip.x, clip.y + s, clip.z, clip.w + e});
    if (collider) {
        collider->setCenter({centre.x, centre.y + s, centre.z});
        collider->setSize({size.x, size.y + e, size.z});
    }
    if (bkg) bkg->setHeight(bkgHeight + static_cast<int32_t>(e));
}

}  // namespace

void ClipRectAdapter::ReStart() {
    // Puts the pivot edge at the local origin: a 600-unit panel with pivot 1 is centred at -300
    // and so reaches from 0 down to -600.
    const float centreY = m_panelSize.y * (0.5f - verticalPivot);
    if (m_panel) mPanelClip = {0, centreY, m_panelSize.x, m_panelSize.y};
    if (m_boxCollider) {
        mColliderSize = {m_panelSize.x, m_panelSize.y, m_colliderParam.x};
        mColliderCenter = {0, centreY, m_colliderParam.y};
    }
    fixPanelClippingSize();
}

void ClipRectAdapter::fixPanelClippingSize() {
    growAround(fixedScreenHeight(*this), verticalPivot, mPanelClip, mColliderCenter, mColliderSize,
               mClipPanelBkgHeight, m_panel.get(), m_boxCollider.get(), m_clipPanelBkg.get());
}

void ClipRectAdapter::describe(engine::Fields& f) {
    f.value("verticalPivot", &ClipRectAdapter::verticalPivot)
        .ref("m_panel", &ClipRectAdapter::m_panel)
        .value("m_panelSize", &ClipRectAdapter::m_panelSize)
        .ref("m_boxCollider", &ClipRectAdapter::m_boxCollider)
        .value("m_colliderParam", &ClipRectAdapter::m_colliderParam)
        .ref("m_clipPanelBkg", &ClipRectAdapter::m_clipPanelBkg)
        .value("mClipPanelBkgHeight", &ClipRectAdapter::mClipPanelBkgHeight);
}

// Must read the parts before the fitting step changes them. Running it again after a fit would
// take the grown sizes as the design and grow them once more.
void ClipRectAdapterNew::start() {
    if (gui::UIPanel* p = m_panel.get()) mCachedPanelRect = p->baseClipRegion();
    if (engine::BoxCollider* c = m_boxCollider.get()) {
        mColliderCenter = c->center();
        mColliderSize = c->size();
    }
    if (gui::UISprite* s = m_clipPanelBkg.get()) mClipPanelBkgHeight = s->height();
    fixPanelClippingSize();
}

// Relies on the values cached by `start`; before that the bases are not the template's.
void ClipRectAdapterNew::fixPanelClippingSize() {
    growAround(fixedScreenHeight(*this), verticalPivot, mCachedPanelRect, mColliderCenter,
               mColliderSize, mClipPanelBkgHeight, m_panel.get(), m_boxCollider.get(),
               m_clipPanelBkg.get());
}

void ClipRectAdapterNew::describe(engine::Fields& f) {
    f.value("verticalPivot", &ClipRectAdapterNew::verticalPivot)
        .ref("m_clipPanelBkg", &ClipRectAdapterNew::m_clipPanelBkg)
        .ref("m_panel", &ClipRectAdapterNew::m_panel)
        .ref("m_boxCollider", &ClipRectAdapterNew::m_boxCollider);
}

// Caches every part that is set before the first fit; the fit reads these copies and never the
// live values, which it overwrites.
void FixPanelClipRect::start() {
    if (gui::UIPanel* p = _panel.get()) _cachePanelRect = p->baseClipRegion();
    if (gui::UIWidget* w = _widget.get()) {
        // The widget's width and height go into z and w, the two the resize uses.
        const engine::Vec4 d = w->drawingDimensions();
        _cacheWidget = {d.x, d.y, static_cast<float>(w->width()), static_cast<float>(w->height())};
    }
    if (engine::BoxCollider* c = _collider.get()) {
        _cacheColliderSize = c->size();
        _cacheCollidierCenter = c->center();
    }
    if (engine::Transform* t = _fixYPos.get()) _cacheYPosition = t->localPosition();
    if (engine::ParticleSystem* ps = _particleSys.get()) _chacheParticle.w = ps->startSize();
    fixPanelClippingSize();
}

void FixPanelClipRect::fixPanelClippingSize() {
    const float F = fixedScreenHeight(*this);
    const float e = F - kDesignHeight;
    // Unlike the shared routine, this one never shrinks: at or below the design height all parts
    // are left as they are.
    if (e <= 0) return;
    // For F = 1160, e is 200 and h is 100 for `Top`: the anchor rises by 100, while the clip
    // centre drops by 100 and the height gains 200, so the clip's top edge keeps its local
    // position. `Bottom` flips the sign and keeps the bottom edge instead.
    const float h = _type == Type::Top ? e / 2 : -e / 2;
    if (engine::Transform* t = _fixYPos.get()) {
        t->setLocalPosition({_cacheYPosition.x, _cacheYPosition.y + h, _cacheYPosition.z});
    }
    if (gui::UIPanel* p = _panel.get()) {
        const engine::Vec4 r = _cachePanelRect;
        p->setBaseClipRegion({r.x, r.y - h, r.z, r.w + e});
    }
    if (gui::UIWidget* w = _widget.get()) {
        // Only the height changes, and the cast drops any fraction; the widget's position is not
        // touched here.
        w->setDimensions(static_cast<int>(_cacheWidget.z), static_cast<int>(_cacheWidget.w + e));
    }
    if (engine::BoxCollider* c = _collider.get()) {
        const engine::Vec3 s = _cacheColliderSize, m = _cacheCollidierCenter;
        c->setSize({s.x, s.y + e, s.z});
        c->setCenter({m.x, m.y - h, m.z});
    }
    if (engine::ParticleSystem* ps = _particleSys.get()) {
        // The factor equals 960 / F, so F = 1200 gives 0.8 of the cached start size.
        ps->setStartSize(_chacheParticle.w * (1 - e / F));
    }
}

// The type travels as an int; any value other than 1 is read as `Top`, so no undefined enum value
// can be stored.
void FixPanelClipRect::describe(engine::Fields& f) {
    f.ref("_fixYPos", &FixPanelClipRect::_fixYPos)
        .ref("_panel", &FixPanelClipRect::_panel)
        .ref("_collider", &FixPanelClipRect::_collider)
        .ref("_widget", &FixPanelClipRect::_widget)
        .ref("_particleSys", &FixPanelClipRect::_particleSys)
        .property<FixPanelClipRect, int>(
            "_type", [](const FixPanelClipRect& c) { return static_cast<int>(c._type); },
            [](FixPanelClipRect& c, int v) { c._type = v == 1 ? Type::Bottom : Type::Top; });
}

}  // namespace ui
