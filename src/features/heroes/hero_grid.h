// An animated grid of small hero cards: each new set slides in from one side in rows of five
// while the previous set slides out to the other side, and each item tells a long press that
// starts a drag, the drop after it, and a quick swipe apart.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {
class UIConfig;
}

namespace features::heroes {

class HeroCard;
class HeroGridItem;

using HeroGridItemDelegate = std::function<void(HeroGridItem&, engine::Vec2)>;

// The touch position in the UI's design units, through the nearest UIConfig on the object or
// above it (raw pixels without one).
engine::Vec2 heroTouchPosition(const engine::Component& at, engine::Ref<ui::UIConfig>& cached,
                               bool& looked);

class HeroGridItem : public engine::Behaviour {  // the component's template name
public:
    static constexpr float action_delay = 0.2f;
    static constexpr float slide_min_px = 10.0f;

    struct ItemData {
        int heroId = 0;
        int heroPos = 0;
        bool isEnabled = true;
        HeroGridItemDelegate onStarted, onDrag, onDragOver, onSlide;
    };

    int row = 0;
    int column = 0;
    engine::Vec3 targetPos{};
    engine::Ref<engine::GameObject> mask;

    void setData(const ItemData& data);
    int heroId() const;
    int heroPos() const { return mHeroPos; }
    void isEnabled(bool enabled);
    bool isEnabled() const { return mIsEnabled; }
    HeroCard* card() const { return mCard ? mCard.get() : nullptr; }

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    engine::Vec2 touchPosition();

    bool mIsEnabled = true;
    engine::Ref<HeroCard> mCard;
    int mHeroPos = 0;
    HeroGridItemDelegate mOnDrag, mOnDragOver, mOnSlide;
    engine::Ref<ui::UIConfig> mUIConfig;
    bool mUIConfigLooked = false;
    double mPressedTime = -1;
    bool mActionJudging = false;
    engine::Vec2 mPressedPos{};
    engine::Vec2 mCurTouchPos{};
};

class HeroGridList {  // the name other code uses
public:
    static constexpr float kSlide = 640;
    static constexpr double kSeconds = 0.3;
    static constexpr double kStagger = 0.05;

    HeroGridList(HeroGridItem* itemTemplate, engine::Transform* parent, engine::Vec3 pos, float dx,
                 float dy, int baseDepth);

    // Replaces the shown set with one item per record.
    std::vector<HeroGridItem*> draw(const std::vector<HeroGridItem::ItemData>& datas, bool fromRight);
    // Lets the shown set slide out; the seconds until it has gone.
    double clear(bool fromRight);
    bool clearing() const { return *mClearing; }

private:
    engine::Ref<HeroGridItem> mTemplate;
    engine::Ref<engine::Transform> mParent;
    engine::Vec3 mPosition;
    float mDx, mDy;
    int mBaseDepth;
    // Shared with the finish callback of the slide-out's last tween, which may outlive the list.
    std::shared_ptr<bool> mClearing = std::make_shared<bool>(false);
    std::vector<engine::Ref<HeroGridItem>> mCurItems;
};

}  // namespace features::heroes
