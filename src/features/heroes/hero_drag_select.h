// Drag-to-select slots: a dragged hero card can be dropped on a slot, which remembers the hero
// that would replace its own; holding a filled slot shows a removal hint, and a downward swipe
// after it removes the slot's hero.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "features/heroes/hero_grid.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/collision_detection.h"
#include "ui/widgets/drag_component.h"

namespace features::heroes {

class HeroCard;

class HeroDragComponent : public ui::DragComponent {  // the component's template name
public:
    int heroPos = 0;

    int heroId() const;
    // Makes the small card on first use and shows the hero on it.
    void heroId(int value);

    static void describe(engine::Fields& f);

private:
    engine::Ref<HeroCard> mCard;
};

// The component's template name.
class HeroCollision : public ui::CollisionDetection<HeroDragComponent> {
public:
    void Enable(bool enable);
    void start() override;

private:
    engine::Ref<engine::BoxCollider> mCollider;
};

// A drop target for dragged components of type T.
template <typename T>
// The name other code uses.
class HeroDropedComponent : public engine::Behaviour, public engine::TriggerListener {
public:
    float remove_min_y = 20;
    float remove_tip_delay = 0.3f;

    T* currentDragComponent() const {
        return _currentDragComponent ? _currentDragComponent.get() : nullptr;
    }

    virtual void onDragEnter(T&) {}
    virtual void onDragExit(T&) {}
    virtual void enableRemoveTip(bool) {}
    virtual void removeCard() {}

    void onTriggerEnter(engine::BoxCollider& other) override {
        T* comp = other.gameObject()->getComponent<T>();
        if (!comp) return;
        m_inside.emplace_back(comp);
        _currentDragComponent = engine::Ref<T>(comp);
        onDragEnter(*comp);
    }
    // The component that left is reported, and the latest one still inside stays current.
    void onTriggerExit(engine::BoxCollider& other) override {
        T* comp = other.gameObject()->getComponent<T>();
        if (!comp) return;
        std::erase_if(m_inside, [comp](const engine::Ref<T>& r) { return !r || r.get() == comp; });
        onDragExit(*comp);
        _currentDragComponent = m_inside.empty() ? engine::Ref<T>() : m_inside.back();
        if (_currentDragComponent) onDragEnter(*_currentDragComponent);
    }

    void onPress(bool pressed) override {
        const engine::Vec2 at = heroTouchPosition(*this, mUIConfig, mUIConfigLooked);
        if (pressed) {
            mRemoveTipEnabled = false;
            mPressPos = at;
            mPressTime = engine::World::current().time().unscaledTime();
            return;
        }
        mPressTime = -1;
        if (!mRemoveTipEnabled) return;
        mRemoveTipEnabled = false;
        enableRemoveTip(false);
        if (mPressPos.y - at.y >= remove_min_y) removeCard();
    }
    void lateUpdate() override {
        if (mRemoveTipEnabled || mPressTime <= 0) return;
        if (engine::World::current().time().unscaledTime() - mPressTime <= remove_tip_delay) return;
        mRemoveTipEnabled = true;
        enableRemoveTip(true);
    }

protected:
    engine::Ref<T> _currentDragComponent;

private:
    std::vector<engine::Ref<T>> m_inside;
    engine::Ref<ui::UIConfig> mUIConfig;
    bool mUIConfigLooked = false;
    double mPressTime = -1;
    engine::Vec2 mPressPos{};
    bool mRemoveTipEnabled = false;
};

class HeroRemoveTip : public engine::Behaviour {  // the component's template name
public:
    engine::Vec3 positionFrom{};
    engine::Vec3 positionTo{};
    float duration = 0.5f;

    void onEnable() override;
    static void describe(engine::Fields& f);
};

// The component's template name.
class HeroSelectedComponent : public HeroDropedComponent<HeroDragComponent> {
public:
    using HeroSelectedComponentDelegate = std::function<void(HeroSelectedComponent&)>;

    engine::Ref<HeroRemoveTip> removeTip;
    int heroPos = -1;
    HeroSelectedComponentDelegate onRemove;

    int heroId() const;
    void heroId(int value);
    int tobeReplacedByPos() const { return mToBeReplaceByPos; }
    void clearStatus() { mToBeReplaceByPos = -1; }
    // Jumps to the position and slides back home.
    void moveFrom(engine::Vec3 position);

    void onDragEnter(HeroDragComponent& drag) override { mToBeReplaceByPos = drag.heroPos; }
    void onDragExit(HeroDragComponent&) override { mToBeReplaceByPos = -1; }
    void enableRemoveTip(bool enable) override;
    void removeCard() override;

    static void describe(engine::Fields& f);

private:
    engine::Ref<HeroCard> mCard;
    bool mValid = false;
    int mToBeReplaceByPos = -1;
};

}  // namespace features::heroes
