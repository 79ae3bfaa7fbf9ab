/*
 * Turns touches on a grid item into drag, drop and slide callbacks, and animates whole sets of
 * items in and out. The list clones a template per record, hands the record to the clone's
 * setData, and starts a tween towards its target place. Replacing a set runs through clear first,
 * whose result is the wait before the new items start moving. A flag shared with the last leaving
 * tween tells a later clear that an earlier slide-out is still running. Within an item, press,
 * update and release share one judging flag, which decides whether the touch counts as a slide or
 * as a drag.
 */
#include "features/heroes/hero_grid.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/safe_call.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_card.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::heroes {

engine::Vec2 heroTouchPosition(const engine::Component& at, engine::Ref<ui::UIConfig>& cached,
                               bool& looked) {
    // The flag is set even when no config is found, so the walk up the parents happens once per
    // caller and not on each touch.
    if (!looked) {
        cached = engine::Ref<ui::UIConfig>(at.getComponentInParent<ui::UIConfig>());
        looked = true;
    }
    const engine::Vec2 pixels = gui::UICamera::lastTouchPosition();
    const ui::UIConfig* config = cached ? cached.get() : nullptr;
    const int screenHeight = engine::World::current().screenHeight();
    if (!config || screenHeight <= 0) return pixels;
    // The height ratio scales both axes. With a fixed height of 720 on a 1440-pixel screen k is
    // 0.5, so a touch at x 300 becomes 150 less the horizontal padding.
    const float k = config->FixedScreenHeight() / static_cast<float>(screenHeight);
    return {pixels.x * k - config->PaddingH(), pixels.y * k - config->PaddingV()};
}

// ---- HeroGridItem ----

void HeroGridItem::setData(const ItemData& data) {
    // The card is made once and reused by later calls. If creation fails, mCard stays empty,
    // heroId() gives -1 and the next call tries again.
    if (!mCard) {
        HeroCard* card = HeroCard::createHeroCard(HeroCard::CardSize::Small);
        if (card) {
            card->transform().setParent(&transform(), false);
            card->transform().setLocalPosition({50, -50, 0});
            card->transform().setLocalScale({1, 1, 1});
            mCard = engine::Ref<HeroCard>(card);
        }
    }
    if (mCard) mCard->heroId(data.heroId);
    mHeroPos = data.heroPos;
    isEnabled(data.isEnabled);
    mOnDrag = data.onDrag;
    mOnDragOver = data.onDragOver;
    mOnSlide = data.onSlide;
    // onStarted is not kept like the other callbacks: it runs here, once per call. In draw that is
    // before the item's tween begins, so the item still stands at its off-side start position.
    if (data.onStarted) data.onStarted(*this, {0, 0});
}

int HeroGridItem::heroId() const { return mCard ? mCard->heroId() : -1; }

// The mask is the inverse of the flag. A disabled item reports no drag or drop, but it still
// reports slides.
void HeroGridItem::isEnabled(bool enabled) {
    mIsEnabled = enabled;
    if (mask) mask->setActive(!enabled);
}

engine::Vec2 HeroGridItem::touchPosition() {
    return heroTouchPosition(*this, mUIConfig, mUIConfigLooked);
}

void HeroGridItem::onPress(bool pressed) {
    if (pressed) {
        mPressedTime = engine::World::current().time().unscaledTime();
        mActionJudging = true;
        mPressedPos = mCurTouchPos = touchPosition();
        return;
    }
    mCurTouchPos = touchPosition();
    // Released before update() ended the judging, so this was a short touch: it is a slide if it
    // moved more than slide_min_px, and otherwise nothing is reported.
    if (mActionJudging) {
        mActionJudging = false;
        const engine::Vec2 moved = mCurTouchPos - mPressedPos;
        if (moved.length() > slide_min_px && mOnSlide) mOnSlide(*this, moved);
        return;
    }
    if (mIsEnabled && mOnDragOver) mOnDragOver(*this, mCurTouchPos);
}

void HeroGridItem::onDrag(engine::Vec2) {
    mCurTouchPos = touchPosition();
    // While the touch is still being judged only the position is recorded, so update() can start
    // the drag from the latest point.
    if (mIsEnabled && !mActionJudging && mOnDrag) mOnDrag(*this, mCurTouchPos);
}

void HeroGridItem::update() {
    if (!mActionJudging) return;
    const double now = engine::World::current().time().unscaledTime();
    // A touch held longer than action_delay becomes a drag even if the finger rests, and this
    // first onDrag call announces it. From then on a release counts as a drop.
    if (now - mPressedTime <= action_delay) return;
    mActionJudging = false;
    if (mIsEnabled && mOnDrag) mOnDrag(*this, mCurTouchPos);
}

void HeroGridItem::describe(engine::Fields& f) {
    f.ref("mask", &HeroGridItem::mask);
}

// ---- HeroGridList ----

HeroGridList::HeroGridList(HeroGridItem* itemTemplate, engine::Transform* parent, engine::Vec3 pos,
                           float dx, float dy, int baseDepth)
    : mTemplate(itemTemplate), mParent(parent), mPosition(pos), mDx(dx), mDy(dy),
      mBaseDepth(baseDepth) {}

std::vector<HeroGridItem*> HeroGridList::draw(const std::vector<HeroGridItem::ItemData>& datas,
                                              bool fromRight) {
    // Must come before the loop: clear() empties mCurItems, which the loop fills with the new set.
    const double d0 = clear(fromRight);
    const int count = static_cast<int>(datas.size());
    const int a = std::min(5, count);
    std::vector<HeroGridItem*> shown;
    if (!mTemplate) return shown;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go =
            engine::instantiate(*mTemplate->gameObject(), mParent ? mParent->gameObject() : nullptr);
        if (!go) continue;
        go->setActive(true);
        auto* item = go->getComponent<HeroGridItem>();
        // A record whose clone fails is left out, so the returned vector can be shorter than datas
        // and its indexes need not match.
        if (!item) continue;
        item->row = i / 5;
        item->column = i % 5;
        go->transform().setParent(mParent ? mParent.get() : nullptr, false);
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalEulerAngles({0, 0, 0});
        // Rows grow downwards. Index 7 is row 1, column 2, so with steps of 100 and 120 it lands
        // 200 right of and 120 below mPosition.
        item->targetPos = mPosition + engine::Vec3(item->column * mDx, -item->row * mDy, 0);
        go->transform().setLocalPosition(item->targetPos +
                                         engine::Vec3(fromRight ? kSlide : -kSlide, 0, 0));
        item->setData(datas[static_cast<size_t>(i)]);
        // The side the set comes from sets the order. From the right, column 0 starts first; from
        // the left with five columns, column 4 waits 0.05 s and column 0 waits 0.25 s.
        const double delay = d0 + kStagger * (fromRight ? item->column : a - item->column);
        if (auto* t = gui::TweenPosition::Begin(*go, kSeconds, item->targetPos, delay))
            t->setMethod(gui::TweenMethod::EaseIn);
        // Done after setData, so the hero card created there already hangs under the item.
        ui::UIWidgetDepthFixer::setBaseDepth(*go, mBaseDepth);
        mCurItems.emplace_back(item);
        shown.push_back(item);
    }
    return shown;
}

double HeroGridList::clear(bool fromRight) {
    // With nothing to slide out, a new set still waits 0.3 s before it enters.
    if (mCurItems.empty()) return kSeconds;
    const int a = std::min(5, static_cast<int>(mCurItems.size()));
    const bool interrupted = *mClearing;
    double latest = -1;
    gui::TweenPosition* last = nullptr;
    for (const engine::Ref<HeroGridItem>& ref : mCurItems) {
        if (!ref) continue;
        HeroGridItem* item = ref.get();
        engine::safeCall("HeroGridList::clear", [&] {
            engine::GameObject* go = item->gameObject();
            // An earlier set is still leaving, so this one is dropped at once without a second
            // animation. No tween is started then, and the function returns kSeconds.
            if (interrupted) {
                engine::destroyNow(go);
                return;
            }
            for (auto* collider : go->getComponentsInChildren<engine::BoxCollider>(true))
                collider->setEnabled(false);
            const double delay = kStagger * (fromRight ? item->column : a - item->column);
            auto* t = gui::TweenPosition::Begin(
                *go, kSeconds, item->targetPos + engine::Vec3(fromRight ? -kSlide : kSlide, 0, 0),
                delay);
            if (!t) return;
            t->setMethod(gui::TweenMethod::EaseOut);
            engine::Ref<engine::GameObject> leaving(go);
            t->onFinished.set([leaving] {
                if (leaving) engine::destroy(leaving.get());
            });
            // Finds the tween that ends last. Seven items leaving to the left have delays of 0 to
            // 0.2 s, so the result is 0.5 s.
            if (delay + kSeconds > latest) {
                latest = delay + kSeconds;
                last = t;
            }
        });
    }
    mCurItems.clear();
    if (!last) return kSeconds;
    *mClearing = true;
    std::shared_ptr<bool> clearing = mClearing;
    last->onFinished.add([clearing] { *clearing = false; }, true);
    return latest;
}

}  // namespace features::heroes
