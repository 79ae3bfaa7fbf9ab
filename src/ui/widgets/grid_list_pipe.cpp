/*
 * Draws list items one after another along one axis, each started by the end of the one before.
 * startList resets the cursor mCurrentX/mCurrentY; draw takes one bundle from mToDrawItems, places
 * its item at the cursor, advances the cursor and flies the item in, and the end of that flight
 * calls draw again. An empty queue clears mDrawing and runs onCheckDrag, which works out from the
 * cursor and the canvas position whether dragging is allowed and what lies outside the view.
 * Whether scroll is set decides between the panel's scroll view and a canvas with its own
 * draggable.
 */
#include "ui/widgets/grid_list_pipe.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/transform.h"
#include "gui/drag_forwarder.h"
#include "ui/widgets/grid_list_item_drag_direction_specifier.h"

namespace ui {

namespace {

constexpr float kMinFlight = 160;

}  // namespace

GridListPipe* GridListPipe::makePipe(gui::UIPanel& p, eDirection dir, float gap,
                                     engine::Vec3 canvasAt) {
    // 1.
    auto* go = engine::GameObject::create("GridListPipe", p.gameObject());
    auto* pipe = go->addComponent<GridListPipe>();
    pipe->panel = engine::Ref<gui::UIPanel>(&p);
    pipe->direction = dir;
    pipe->margin = gap;
    // 2.
    auto* canvasGo = engine::GameObject::create("list_canvas", go);
    canvasGo->transform().setLocalPosition(canvasAt);
    pipe->canvas = engine::Ref<engine::Transform>(&canvasGo->transform());
    return pipe;
}

GridListPipe* GridListPipe::create(gui::UIPanel& p, eDirection dir, float gap) {
    const engine::Vec4 c = p.baseClipRegion();
    // For a clip region centred on 0 and 400 x 600 in size, a vertical canvas starts at y = 300,
    // the top edge, and a horizontal one at x = -200, the left edge.
    const engine::Vec3 at = dir == eDirection::Vertical ? engine::Vec3{-c.x, c.y + c.w / 2, -2}
                                                        : engine::Vec3{-c.z / 2 - c.x, c.y, -2};
    GridListPipe* pipe = makePipe(p, dir, gap, at);
    // 3.
    auto* view = p.gameObject()->getOrAddComponent<gui::UIScrollView>();
    view->setMovement(dir == eDirection::Vertical ? gui::UIScrollView::Movement::Vertical
                                                  : gui::UIScrollView::Movement::Horizontal);
    pipe->scroll = engine::Ref<gui::UIScrollView>(view);
    engine::Ref<GridListPipe> self(pipe);
    view->onDragFinished.set([self] {
        if (self) self->onCheckDrag();
    });
    return pipe;
}

GridListPipe* GridListPipe::createWithDragCanvas(gui::UIPanel& p, eDirection dir, float gap) {
    const engine::Vec4 c = p.baseClipRegion();
    const engine::Vec3 at = dir == eDirection::Vertical ? engine::Vec3{0, c.y + c.w / 2, -2}
                                                        : engine::Vec3{-c.z / 2 - c.x, 0, -2};
    GridListPipe* pipe = makePipe(p, dir, gap, at);
    auto* checker = pipe->canvas->gameObject()->addComponent<GridlistPipeDragChecker>();
    engine::Ref<GridListPipe> self(pipe);
    // The tweens started by draw move the canvas too and so reach this callback; onCheckDrag
    // ignores them while mDrawing is set. scroll stays empty here, which selects the own-draggable
    // branches in the other methods.
    checker->onCheckDrag = [self] {
        if (self) self->onCheckDrag();
    };
    return pipe;
}

engine::GameObject* GridListPipe::dragAreaObject() const {
    return mDragArea ? mDragArea->gameObject() : nullptr;
}

void GridListPipe::startList(float delay) {
    // 3.
    const engine::Vec2 soft = panel->clipSoftness();
    mCurrentX = horizontal() ? soft.x / 2 : 0;
    mCurrentY = horizontal() ? 0 : soft.y / 2;
    // 4.
    mDrawing = true;
    draw(delay);
    // 5.
    if (GridListBase* outer = enclosingList(); outer && !scroll && mDragArea) {
        outer->addDragTarget(*mDragArea->gameObject());
    }
}

void GridListPipe::setDragArea() {
    const engine::Vec4 clip = panel->baseClipRegion();
    // 1.
    if (!mDragArea) {
        engine::GameObject& panelGo = *panel->gameObject();
        if (scroll) {
            // The area becomes the panel's sibling and copies its transform once, so later
            // movement of the panel does not carry the area along.
            auto* areaGo = engine::GameObject::create(
                panelGo.name() + "_dragarea", panelGo.transform().parent()
                                                  ? panelGo.transform().parent()->gameObject()
                                                  : nullptr);
            const engine::Transform& pt = panelGo.transform();
            areaGo->transform().setLocalPosition(pt.localPosition());
            areaGo->transform().setLocalRotation(pt.localRotation());
            areaGo->transform().setLocalScale(pt.localScale());
            mDragArea =
                engine::Ref<engine::BoxCollider>(areaGo->addComponent<engine::BoxCollider>());
            areaGo->addComponent<gui::UIDragScrollView>()->setScrollView(scroll.get());
        } else {
            auto* areaGo = engine::GameObject::create(panelGo.name() + "_dragarea", gameObject());
            mDragArea =
                engine::Ref<engine::BoxCollider>(areaGo->addComponent<engine::BoxCollider>());
            mDragObject = engine::Ref<UIDragableObject>(addAxisDraggable(*areaGo, horizontal()));
        }
    }
    // 2.
    if (scroll) {
        mDragArea->setCenter({clip.x, clip.y, 0});
        mDragArea->setSize({clip.z, clip.w, 1});
        return;
    }
    mDragArea->setCenter({clip.x, 0, 0});
    mDragArea->setSize({clip.z, 100, 1});
    setUpCanvasDraggable(*mDragObject, *canvas, horizontal());
}

void GridListPipe::draw(float delay) {
    if (!panel || !canvas) return;
    // 1.
    setDragArea();
    // 2.
    if (mToDrawItems.empty()) {
        // Cleared first, because onCheckDrag returns while it is set. With a scroll view, that
        // call also turns the view on again if the content overflows.
        mDrawing = false;
        engine::Ref<GridListPipe> self(this);
        onCheckDrag();
        if (self && onDrawFinish) onDrawFinish(*this);
        return;
    }
    // 3.
    std::unique_ptr<ItemBundleBase> bundle = std::move(mToDrawItems.front());
    mToDrawItems.pop_front();
    const engine::Vec3 place{mCurrentX, mCurrentY, 0};
    const engine::Vec4 clip = panel->finalClipRegion();
    const float w = clip.z;
    const float h = clip.w;
    const engine::Vec3 k = canvas->localPosition();
    // 4. From the view's far edge, and at least 160 units away.
    engine::Vec3 from = place;
    if (horizontal()) {
        // With w = 400, clip.x = 0 and k.x = -200 the far edge is 400 in canvas coordinates: a
        // cursor at 10 starts from 400, one at 300 from 460.
        from.x = std::max(w / 2 - k.x - clip.x, mCurrentX + kMinFlight);
    } else {
        from.y = std::min(clip.y - h / 2 - k.y, mCurrentY - kMinFlight);
    }
    // 5.
    GridListItemBase* item = bundle->create(*canvas->gameObject());
    if (!item) {
        // A bundle that yields no item leaves the cursor where it was, so no gap appears in the
        // list.
        draw(mInterval());
        return;
    }
    engine::Transform& t = item->transform();
    t.setLocalPosition(from);
    t.setLocalRotation(engine::Quat::identity());
    t.setLocalScale(engine::Vec3::one());
    // 6.
    const engine::Vec2 s = item->size();
    if (horizontal()) {
        mCurrentX += s.x + margin;
    } else {
        mCurrentY -= s.y + margin;
    }
    // 7. The scroll view stays off while the pipe draws.
    if (scroll) {
        item->setDragTarget(*scroll);
        scroll->setEnabled(false);
    } else {
        item->attachDragTarget(*canvas, horizontal());
        if (GridListBase* outer = enclosingList()) outer->addDragTarget(*item);
    }
    // 8.
    mItems.emplace_back(item);
    // 9. The canvas follows the end of the content first.
    const engine::Vec2 soft = panel->clipSoftness();
    float flightDelay = delay;
    // e is how far the content's end, plus half the softness, lies past the view's far edge. With
    // w = 400, k.x = -200, softness 20, margin 5 and items 100 wide, the fourth item brings the
    // cursor to 430, so e = 430 - 5 + 10 - 400 = 35 and the canvas goes to -235; the third gave
    // -70 and no move. Vertically the cursor falls, so overflow is negative.
    const float e = horizontal() ? mCurrentX - margin + soft.x / 2 - (w / 2 - k.x)
                                 : mCurrentY + margin - soft.y / 2 + (h / 2 + k.y);
    const bool follows = horizontal() ? e > 0 : e < 0;
    if (follows) {
        const engine::Vec3 to =
            horizontal() ? engine::Vec3{k.x - e, k.y, k.z} : engine::Vec3{k.x, k.y - e, k.z};
        if (auto* move =
                gui::TweenPosition::Begin(*canvas->gameObject(), mMoveDuration(), to, delay)) {
            move->setMethod(gui::TweenMethod::EaseOut);
            move->onFinished.clear();
        }
        // The flight waits until the canvas has moved: a delay of 0.05 becomes 0.35, and the item
        // lands at 0.55 s.
        flightDelay += mMoveDuration();
    }
    // 10.
    auto* fly = gui::TweenPosition::Begin(*item->gameObject(), mFlyDuration(), place, flightDelay);
    if (!fly) return;
    fly->setFrom(from);
    fly->setMethod(gui::TweenMethod::EaseIn);
    fly->onFinished.clear();
    engine::Ref<GridListPipe> self(this);
    fly->onFinished.addOneShot([self] {
        if (self) self->draw(self->mInterval());
    });
}

void GridListPipe::onCheckDrag() {
    // 1. The drag state is kept whether or not anyone listens.
    if (mDrawing || !mDragArea) return;
    // 2.
    const engine::Vec4 clip = panel->finalClipRegion();
    const float w = clip.z;
    const float h = clip.w;
    const engine::Vec3 k = canvas->localPosition();
    bool previous = false;
    bool next = false;
    if (horizontal()) {
        // 3.
        mDragable = (mCurrentX - margin) > w;
        // With the four items from the example in draw, the canvas at -235 has its origin 35 left
        // of the view, so previous is true; the content ends at -235 + 425 = 190, inside the right
        // edge at 200, so next is false.
        previous = (clip.x - w / 2 - k.x) > 0;
        next = (clip.x + w / 2 - (k.x + mCurrentX - margin)) < 0;
    } else {
        // 4.
        mDragable = (mCurrentY + margin) < -h;
        previous = (k.y - (clip.y + h / 2)) > 0;
        next = (clip.y - h / 2 - (k.y + mCurrentY + margin)) > 0;
    }
    // 5.
    if (scroll) {
        scroll->setEnabled(mDragable);
    } else {
        const bool hz = horizontal();
        for (const auto& item : mItems) {
            if (item) item->setDragEnable(mDragable, hz);
        }
        setRegisteredDragable(mDragable, hz);
        setAxisFlag(*mDragArea->gameObject(), hz, mDragable);
    }
    // 6.
    if (onMoveableChange) onMoveableChange(previous, next);
}

// The target is measured from where the canvas is now, so a call made during a move replaces the
// rest of it: -200 from 0, then -200 again at -100, ends at -300. The offset is not limited here;
// settle runs after the move to refresh the drag state and release or restrict the canvas.
void GridListPipe::scrollBy(float offset, float duration) {
    if (!canvas) return;
    engine::Vec3 to = canvas->localPosition();
    (horizontal() ? to.x : to.y) += offset;
    auto* move = gui::TweenPosition::Begin(*canvas->gameObject(), duration, to);
    if (!move) return;
    move->setMethod(gui::TweenMethod::EaseOut);
    move->onFinished.clear();
    engine::Ref<GridListPipe> self(this);
    auto settle = [self] {
        if (!self) return;
        self->onCheckDrag();
        if (!self) return;
        if (self->scroll) {
            self->scroll->press(false);
        } else if (self->mDragObject) {
            self->mDragObject->Restrict();
        }
    };
    if (!move->enabled()) {
        settle();  // no time to scroll: at once
        return;
    }
    move->onFinished.addOneShot(settle);
}

void GridListPipe::addDragTarget(GridListItemBase& item) {
    if (canvas) registerItem(item, *canvas, horizontal(), mDragable);
}

void GridListPipe::addDragTarget(engine::GameObject& object) {
    // Passing mDragable gives a late arrival the present state; onCheckDrag passes on later
    // changes through setRegisteredDragable.
    if (!scroll && canvas) registerObject(object, *canvas, horizontal(), mDragable);
}

void GridlistPipeDragChecker::lateUpdate() {
    const engine::Vec3 now = transform().localPosition();
    // mLastPosition starts at zero, so a canvas placed elsewhere reports on its first frame. The
    // position is read before the callback, so a move made inside it is noticed on the next frame.
    if (now != mLastPosition && onCheckDrag) onCheckDrag();
    mLastPosition = now;
}

}  // namespace ui
