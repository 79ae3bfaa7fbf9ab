// Paged card grids and their entries: `ItemList<T, B>` draws a page of entries (type T, data B)
// in rows of up to five, sliding the new page in from one side while the old page slides out
// to the other and is destroyed once its slide ended; `ItemListItemBase<T, B>` turns an entry's
// touches into the four list gestures (click, slide, drag and drop) with a hold delay and a
// slide threshold each entry type may set.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

template <typename T, typename B>
class ItemListItemBase : public engine::Behaviour {
public:
    using HeroGridItemDelegate = std::function<void(T&, engine::Vec2)>;

    // Shown while the entry is disabled; optional.
    engine::Ref<engine::GameObject> mask;
    int row = 0;
    int column = 0;
    engine::Vec3 targetPos;

    bool isEnabled() const { return mIsEnabled; }
    void setIsEnabled(bool value) {
        mIsEnabled = value;
        if (engine::GameObject* m = mask.get()) m->setActive(!value);
    }

    virtual void setData(const B& /*data*/) {
        throw std::logic_error("you must override this method");
    }
    virtual HeroGridItemDelegate mOnDrag() const { return {}; }
    virtual HeroGridItemDelegate mOnDragOver() const { return {}; }
    virtual HeroGridItemDelegate mOnSlide() const { return {}; }
    virtual HeroGridItemDelegate mOnClick() const { return {}; }
    virtual T& mType() { throw std::logic_error("you must override this method"); }
    // How long a press must be held before it becomes a drag, in seconds.
    virtual float action_delay() const { return 0.2f; }
    // How far a short press must move to count as a slide, in screen units.
    virtual float slide_min_px() const { return 10; }

    void onPress(bool pressed) override {
        if (pressed) {
            mPressedTime = static_cast<float>(world().time().realtimeSinceStartup());
            mActionJudging = true;
            updateCurrentPos();
            mPressedPos = mCurTouchPos;
            return;
        }
        if (mActionJudging) {
            mActionJudging = false;
            const engine::Vec2 move = mCurTouchPos - mPressedPos;
            const float distance = std::sqrt(move.x * move.x + move.y * move.y);
            if (distance > slide_min_px()) {
                if (auto slide = mOnSlide()) slide(mType(), move);
            }
            return;
        }
        if (mIsEnabled) {
            if (auto drop = mOnDragOver()) drop(mType(), mCurTouchPos);
        }
    }

    void onDrag(engine::Vec2 /*delta*/) override {
        updateCurrentPos();
        if (mIsEnabled && !mActionJudging) {
            if (auto drag = mOnDrag()) drag(mType(), mCurTouchPos);
        }
    }

    void onClick() override {
        if (auto click = mOnClick()) click(mType(), engine::Vec2{0, 0});
    }

    void update() override {
        if (!mActionJudging || mPressedTime <= 0) return;
        const float now = static_cast<float>(world().time().realtimeSinceStartup());
        if (now - mPressedTime <= action_delay()) return;
        mActionJudging = false;
        if (mIsEnabled) {
            if (auto drag = mOnDrag()) drag(mType(), mCurTouchPos);
        }
    }

    // The touch position in the screen's standard units.
    void updateCurrentPos() {
        if (mUIConfig == nullptr) mUIConfig = gameObject()->template getComponentInParent<ui::UIConfig>();
        const engine::Vec2 pixels = gui::UICamera::lastTouchPosition();
        const int screenHeight = world().screenHeight();
        if (mUIConfig == nullptr || screenHeight <= 0) {
            mCurTouchPos = pixels;
            return;
        }
        const float scale = mUIConfig->FixedScreenHeight() / static_cast<float>(screenHeight);
        mCurTouchPos = engine::Vec2{pixels.x * scale - mUIConfig->PaddingH(),
                                    pixels.y * scale - mUIConfig->PaddingV()};
    }

    bool judging() const { return mActionJudging; }
    engine::Vec2 currentTouchPos() const { return mCurTouchPos; }

protected:
    engine::Ref<ui::UIConfig> mUIConfig;
    float mPressedTime = -1;
    bool mActionJudging = false;
    engine::Vec2 mPressedPos;
    engine::Vec2 mCurTouchPos;
    bool mIsEnabled = true;
};

template <typename T, typename B>
class ItemList {
public:
    static constexpr int kPerRow = 5;
    static constexpr float kSlide = 640;
    static constexpr float kDuration = 0.3f;
    static constexpr float kStep = 0.05f;

    ItemList(T& itemTemplate, engine::Transform* parent, engine::Vec3 pos, float dx, float dy,
             int baseDepth)
        : mTemplate(&itemTemplate),
          mParent(parent),
          mPosition(pos),
          mDx(dx),
          mDy(dy),
          mBaseDepth(baseDepth) {}
    // The slide-out's finish handler refers to the list: it stays where it was made.
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    // Slides the shown page out and the new one in after it; the new entries.
    std::vector<engine::Ref<T>> draw(const std::vector<B>& datas, bool fromRight) {
        const float t0 = clear(fromRight);
        layOut(datas, [&](T& entry, int perRow) {
            const float offset = fromRight ? kSlide : -kSlide;
            entry.gameObject()->transform().setLocalPosition(entry.targetPos +
                                                             engine::Vec3{offset, 0, 0});
            const float delay =
                t0 + kStep * static_cast<float>(fromRight ? entry.column : perRow - entry.column);
            if (auto* tween = gui::TweenPosition::Begin(*entry.gameObject(), kDuration,
                                                        entry.targetPos, delay)) {
                tween->setMethod(gui::TweenMethod::EaseIn);
                tween->onFinished.clear();
            }
        });
        return mCurItems;
    }

    // Lays the page out at once, without a slide and without clearing the shown page.
    std::vector<engine::Ref<T>> draw(const std::vector<B>& datas) {
        layOut(datas, [](T& entry, int) {
            entry.gameObject()->transform().setLocalPosition(entry.targetPos);
        });
        return mCurItems;
    }

    // Slides the shown page out; the time at which its last entry will have left.
    float clear(bool fromRight) {
        if (mCurItems.empty()) return kDuration;
        const int perRow = std::min<int>(kPerRow, static_cast<int>(mCurItems.size()));
        const float exit = fromRight ? -kSlide : kSlide;
        gui::TweenPosition* latest = nullptr;
        float latestEnd = -1;
        for (const engine::Ref<T>& ref : mCurItems) {
            T* entry = ref.get();
            if (entry == nullptr) continue;
            engine::GameObject* go = entry->gameObject();
            if (mClearing) {
                engine::destroy(go);
                continue;
            }
            disableColliders(*go);
            const float delay =
                kStep * static_cast<float>(fromRight ? entry->column : perRow - entry->column);
            auto* tween = gui::TweenPosition::Begin(*go, kDuration,
                                                    entry->targetPos + engine::Vec3{exit, 0, 0},
                                                    delay);
            if (tween == nullptr) continue;
            tween->setMethod(gui::TweenMethod::EaseOut);
            tween->onFinished.clear();
            engine::Ref<engine::GameObject> object(go);
            tween->onFinished.addOneShot([object] {
                if (engine::GameObject* alive = object.get()) engine::destroy(alive);
            });
            if (delay + kDuration >= latestEnd) {
                latestEnd = delay + kDuration;
                latest = tween;
            }
        }
        mCurItems.clear();
        if (latest == nullptr) return kDuration;
        mClearing = true;
        latest->onFinished.addOneShot([this, life = std::weak_ptr<int>(m_life)] {
            if (auto alive = life.lock()) mClearing = false;
        });
        return latestEnd;
    }

    // Drops the page without a slide.
    void clear() {
        for (const engine::Ref<T>& ref : mCurItems) {
            T* entry = ref.get();
            if (entry == nullptr) continue;
            if (mClearing) {
                engine::destroy(entry->gameObject());
            } else {
                disableColliders(*entry->gameObject());
            }
        }
        mClearing = true;
        mCurItems.clear();
    }

    bool clearing() const { return mClearing; }
    const std::vector<engine::Ref<T>>& items() const { return mCurItems; }

private:
    template <typename Place>
    void layOut(const std::vector<B>& datas, Place place) {
        const int n = static_cast<int>(datas.size());
        const int perRow = std::min(kPerRow, n);
        mCurItems.clear();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = engine::instantiate(*mTemplate->gameObject(),
                                                         mParent ? mParent->gameObject() : nullptr);
            go->setActive(true);
            T* entry = go->getComponent<T>();
            if (entry == nullptr) continue;
            mCurItems.emplace_back(entry);
            entry->row = i / perRow;
            entry->column = i % perRow;
            go->transform().setLocalScale(engine::Vec3::one());
            go->transform().setLocalRotation(engine::Quat::identity());
            entry->targetPos = mPosition + engine::Vec3{static_cast<float>(entry->column) * mDx,
                                                        -static_cast<float>(entry->row) * mDy, 0};
            place(*entry, perRow);
            entry->setData(datas[static_cast<size_t>(i)]);
            ui::UIWidgetDepthFixer::setBaseDepth(*go, mBaseDepth);
        }
    }

    static void disableColliders(engine::GameObject& go) {
        for (engine::BoxCollider* collider : go.getComponentsInChildren<engine::BoxCollider>(true)) {
            collider->setEnabled(false);
        }
    }

    engine::Ref<T> mTemplate;
    engine::Ref<engine::Transform> mParent;
    engine::Vec3 mPosition;
    float mDx;
    float mDy;
    int mBaseDepth;
    bool mClearing = false;
    std::vector<engine::Ref<T>> mCurItems;
    // Lets a finish handler that outlives the list see that it went.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace features::items
