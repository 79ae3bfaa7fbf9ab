/*
 * Turns queued records into items on a canvas and binds their colliders to draggables that move
 * it. setList and appendList fill the queue; draw empties it, and its layout cursor outlives the
 * call, so appended items continue the open row. Whether an object drags depends on two things: a
 * UIDragableObject aimed at the canvas, and an axis flag in its direction specifier, read at each
 * press. Attaching a draggable may raise such flags, so the wanted value is written afterwards.
 * Items and the drag area are also registered with an enclosing list, whose canvas and drag switch
 * then reach them too.
 */
#include "ui/widgets/grid_list.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log.h"
#include "engine/transform.h"
#include "gui/drag_forwarder.h"
#include "gui/widget.h"
#include "script/tweener_base.h"
#include "ui/widgets/grid_list_item_drag_direction_specifier.h"

namespace ui {

namespace {

// A zero marks the axis on which a draggable does not move its target; attachDragTarget reads
// these zeros back to see whether two draggables cross.
constexpr engine::Vec3 kVerticalMovement{0, 1, 1};
constexpr engine::Vec3 kHorizontalMovement{1, 0, 1};

// The first draggable on the object, or null.
UIDragableObject* firstDraggable(engine::GameObject& go) {
    return go.getComponent<UIDragableObject>();
}

bool targets(const UIDragableObject& d, const engine::Transform& t) {
    return d.target && d.target.get() == &t;
}

}  // namespace

// ---- GridListItemBase ----

engine::Vec2 GridListItemBase::size() const {
    throw std::logic_error("you must override this method");
}

void GridListItemBase::setDragEnable(bool val, bool horizontal) {
    for (engine::BoxCollider* c : getComponentsInChildren<engine::BoxCollider>(true)) {
        engine::GameObject& o = *c->gameObject();
        if (horizontal) {
            GridListItemDragDirectionSpecifier::SetEnabledHorizontal(o, val);
        } else {
            GridListItemDragDirectionSpecifier::SetEnabledVertical(o, val);
        }
    }
}

// A nested item gets one call for its own list and then one for the enclosing list, so its
// colliders end up with two draggables. With a vertical list inside a horizontal one, the second
// call has horizontal true and finds e with x = 0: the axes cross, and Set receives n as the
// horizontal and e as the vertical draggable.
void GridListItemBase::attachDragTarget(engine::Transform& target, bool horizontal) {
    for (engine::BoxCollider* c : getComponentsInChildren<engine::BoxCollider>(true)) {
        engine::GameObject& o = *c->gameObject();
        UIDragableObject* e = firstDraggable(o);
        // 1.
        if (e && targets(*e, target)) continue;
        // The specifier goes first on the object so that it sees each press before the
        // draggables it arbitrates.
        GridListItemDragDirectionSpecifier::Get(o, true);
        // 2.
        auto* n = o.addComponent<UIDragableObject>();
        if (!n) continue;
        n->restrictWithinPanel = true;
        n->dragEffect = UICoreDragableObject::DragEffect::MomentumAndSpring;
        n->target = engine::Ref<engine::Transform>(&target);
        n->setDragMovement(horizontal ? kHorizontalMovement : kVerticalMovement);
        if (e) {
            // 3. Two axes: the specifier arbitrates; one axis twice stays as it was.
            const bool crosses = horizontal ? e->dragMovement().x == 0 : e->dragMovement().y == 0;
            if (crosses) {
                GridListItemDragDirectionSpecifier::Set(o, horizontal ? n : e, horizontal ? e : n);
            }
        } else if (horizontal) {
            // 4.
            GridListItemDragDirectionSpecifier::SetHorizontal(o, n);
        } else {
            GridListItemDragDirectionSpecifier::SetVertical(o, n);
        }
    }
}

void GridListItemBase::setDragTarget(gui::UIScrollView& scroll) {
    for (engine::BoxCollider* c : getComponentsInChildren<engine::BoxCollider>(true)) {
        auto* forward = c->gameObject()->getOrAddComponent<gui::UIDragScrollView>();
        if (forward) forward->setScrollView(&scroll);
    }
}

// ---- GridListBase ----

void GridListBase::addDragTarget(GridListItemBase& item) {
    mAddedItems.emplace_back(&item);
}

void GridListBase::addDragTarget(engine::GameObject& object) {
    mAddedObjects.emplace_back(&object);
}

GridListBase* GridListBase::enclosingList() const {
    // The search starts at the parent, because a search from this object could find the list
    // itself.
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject()->getComponentInParent<GridListBase>() : nullptr;
}

bool GridListBase::initedOrReport(bool inited) {
    if (!inited) engine::Log::error("grid list was failed inited");
    return inited;
}

void GridListBase::setUpCanvasDraggable(UIDragableObject& d, engine::Transform& canvas,
                                        bool horizontal) {
    d.restrictWithinPanel = true;
    d.dragEffect = UICoreDragableObject::DragEffect::MomentumAndSpring;
    d.target = engine::Ref<engine::Transform>(&canvas);
    d.setDragMovement(horizontal ? kHorizontalMovement : kVerticalMovement);
}

// The result has no target yet, so callers go on to setUpCanvasDraggable. The axis flag is true on
// return, and a caller that wants dragging off must write it afterwards.
UIDragableObject* GridListBase::addAxisDraggable(engine::GameObject& o, bool horizontal) {
    GridListItemDragDirectionSpecifier::Get(o, true);
    auto* d = o.addComponent<UIDragableObject>();
    if (!d) return nullptr;
    if (horizontal) {
        GridListItemDragDirectionSpecifier::SetHorizontal(o, d);
    } else {
        GridListItemDragDirectionSpecifier::SetVertical(o, d);
    }
    return d;
}

void GridListBase::setAxisFlag(engine::GameObject& o, bool horizontal, bool value) {
    if (horizontal) {
        GridListItemDragDirectionSpecifier::SetEnabledHorizontal(o, value);
    } else {
        GridListItemDragDirectionSpecifier::SetEnabledVertical(o, value);
    }
}

void GridListBase::setRegisteredDragable(bool dragable, bool horizontal) {
    // Dead references go first because the loops below dereference every entry without a check;
    // nested items can be destroyed without telling this list.
    std::erase_if(mAddedItems, [](const engine::Ref<GridListItemBase>& r) { return !r; });
    std::erase_if(mAddedObjects, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    for (const auto& item : mAddedItems) item->setDragEnable(dragable, horizontal);
    for (const auto& o : mAddedObjects) setAxisFlag(*o, horizontal, dragable);
}

void GridListBase::registerItem(GridListItemBase& item, engine::Transform& canvas, bool horizontal,
                                bool dragable) {
    item.attachDragTarget(canvas, horizontal);
    // This must follow attachDragTarget, which raises the flags of newly bound draggables; in the
    // other order a list that is switched off would become draggable through the new item.
    item.setDragEnable(dragable, horizontal);
    // The qualified call only stores the item. A virtual call would reach GridList's override,
    // which calls registerItem again, without end.
    GridListBase::addDragTarget(item);
}

void GridListBase::registerObject(engine::GameObject& object, engine::Transform& canvas,
                                  bool horizontal, bool dragable) {
    // A nested list offers its drag area after every setList; this check keeps the object from
    // gaining another draggable and another registration each time.
    for (UIDragableObject* d : object.getComponents<UIDragableObject>()) {
        if (targets(*d, canvas)) return;
    }
    UIDragableObject* d = addAxisDraggable(object, horizontal);
    if (!d) return;
    setUpCanvasDraggable(*d, canvas, horizontal);
    setAxisFlag(object, horizontal, dragable);
    GridListBase::addDragTarget(object);
}

// ---- GridList ----

GridList* GridList::create(gui::UIPanel& panel, eDirection direction, int32_t max, float margin) {
    // 1.
    auto* go = engine::GameObject::create("GridList", panel.gameObject());
    go->transform().setLocalPosition(engine::Vec3::zero());
    auto* list = go->addComponent<GridList>();
    list->panel = engine::Ref<gui::UIPanel>(&panel);
    list->direction = direction;
    list->max = max;
    list->margin = margin;
    // 2.
    auto* canvasGo = engine::GameObject::create("list_canvas", go);
    canvasGo->transform().setLocalPosition({0, 0, -2});
    list->canvas = engine::Ref<engine::Transform>(&canvasGo->transform());
    return list;
}

// Needs panel and canvas, which draw checks before calling. The area is a child of the list rather
// than of the canvas, so it stays over the clip region while the content scrolls. It is created
// once, but its box is fitted again at each draw, in case the clip region or the list has moved.
void GridList::setDragArea() {
    // 1.
    if (!mDragArea) {
        auto* areaGo = engine::GameObject::create("drag area", gameObject());
        mDragArea = engine::Ref<engine::BoxCollider>(areaGo->addComponent<engine::BoxCollider>());
        mDragObject = engine::Ref<UIDragableObject>(addAxisDraggable(*areaGo, horizontal()));
    }
    // 2.
    const engine::Vec4 clip = panel->baseClipRegion();
    const engine::Vec3 at = transform().localPosition();
    // The clip region is in panel coordinates and the collider in the list's own: a clip centre of
    // 50 with the list at 20 gives 30.
    mDragArea->setCenter({clip.x - at.x, clip.y - at.y, 0});
    mDragArea->setSize({clip.z, clip.w, 1});
    // 3.
    setUpCanvasDraggable(*mDragObject, *canvas, horizontal());
}

void GridList::draw(float delay) {
    if (!inited()) return;
    // 1.
    setDragArea();
    // 2. The visible band in canvas coordinates.
    const engine::Vec4 clip = panel->baseClipRegion();
    const float w = clip.z;
    const float h = clip.w;
    const engine::Vec3 at = transform().localPosition();
    const engine::Vec3 k = canvas->localPosition();
    // Subtracting the list's and the canvas's positions turns panel coordinates into canvas ones.
    // With clip.y 0, h 400, the list at 0 and the canvas moved up by 130, top is 70 and bottom
    // -330, so scrolling up brings lower rows into the band.
    const float top = clip.y + h / 2 - at.y - k.y;
    const float bottom = top - h;
    const float left = clip.x - w / 2 - at.x - k.x;
    const float right = left + w;
    GridListBase* outer = enclosingList();
    gui::TweenPosition* lastTween = nullptr;
    // 3.
    const size_t n = mToDrawItems.size();
    // The count is taken before the loop because each pass removes one bundle. A bundle that
    // yields no item is dropped and takes no cell, though its index still counts in the stagger of
    // the start times.
    for (size_t i = 0; i < n; ++i) {
        // 3.1
        std::unique_ptr<ItemBundleBase> bundle = std::move(mToDrawItems.front());
        mToDrawItems.pop_front();
        GridListItemBase* item = bundle->create(*canvas->gameObject());
        if (!item) continue;
        engine::Transform& t = item->transform();
        t.setLocalScale(engine::Vec3::one());
        t.setLocalRotation(engine::Quat::identity());
        // 3.2
        const engine::Vec3 place{mPosX, mPosY, 0};
        const engine::Vec2 s = item->size();
        // 3.3
        const bool visible = horizontal() ? (mPosX + s.x >= left && mPosX <= right)
                                          : (mPosY - s.y <= top && mPosY >= bottom);
        const bool glides = visible && animate;
        // 3.4
        mCurMax = std::max(mCurMax, horizontal() ? s.x : s.y);
        // 3.5 and 3.6
        if (glides) {
            // A gliding item starts one clip height below its place in a horizontal list, or one
            // clip width to the right in a vertical one.
            t.setLocalPosition(horizontal() ? engine::Vec3{mPosX, mPosY - h, 0}
                                            : engine::Vec3{mPosX + w, mPosY, 0});
            // Starts are staggered by queue index: with interval 0.05 and delay 0.1, the item at
            // index 3 starts at 0.25 seconds.
            const double start = static_cast<double>(i) * interval + delay;
            if (auto* tween =
                    gui::TweenPosition::Begin(*item->gameObject(), duration, place, start)) {
                tween->setMethod(gui::TweenMethod::EaseOut);
                lastTween = tween;
            }
        } else {
            t.setLocalPosition(place);
        }
        // 3.7
        ++mCurCount;
        // For a vertical list with max 3, margin 10 and items of 100 by 80, x runs 0, 110, 220;
        // the third item closes the row, and the next one goes to x 0, y -90. The tallest item of
        // a row sets the step to the next. A max of 0 or 1 gives one item per row.
        if (mCurCount < max) {
            if (horizontal()) {
                mPosY -= s.y + margin;
            } else {
                mPosX += s.x + margin;
            }
        } else {
            mCurCount = 0;
            if (horizontal()) {
                mPosY = 0;
                mPosX += mCurMax + margin;
            } else {
                mPosX = 0;
                mPosY -= mCurMax + margin;
            }
            mCurMax = 0;
        }
        // 3.8 to 3.10
        item->attachDragTarget(*canvas, horizontal());
        // The item's own draggable has to be attached before this call, since the outer list pairs
        // its draggable with the one it finds.
        if (outer) outer->addDragTarget(*item);
        mItems.emplace_back(item);
    }
    // 4. The open row counts.
    mCanDrag = horizontal() ? (mCurMax + mPosX >= w) : (mCurMax - mPosY >= h);
    if (lastTween) {
        // 5. Dragging waits for the last glide; a later draw replaces an earlier wait.
        lastTween->onFinished.clear();
        setDragable(false);
        if (mCheckDragTween && mCheckDragTween.get() != lastTween)
            mCheckDragTween->onFinished.clear();
        mCheckDragTween = engine::Ref<gui::TweenPosition>(lastTween);
        engine::Ref<GridList> self(this);
        lastTween->onFinished.addOneShot([self] {
            if (!self) return;
            self->mCheckDragTween = nullptr;
            // Bounds are measured only now because gliding items start outside their final places
            // and would make the content look larger than it is.
            if (self->checkDragType == eCheckDragType::UseBounds)
                self->mCanDrag = self->checkBounds();
            self->setDragable(true);
        });
        return;
    }
    // 6.
    if (checkDragType == eCheckDragType::UseBounds) mCanDrag = checkBounds();
    setDragable(true);
}

bool GridList::checkBounds() const {
    if (!panel || !canvas) return false;
    const engine::Bounds b = gui::calculateRelativeWidgetBounds(panel->transform(), *canvas);
    const engine::Vec4 clip = panel->baseClipRegion();
    if (horizontal()) {
        // Both ends are tested because the content may already be scrolled either way. With a clip
        // centre of 0 and a width of 300, content from -150 to 150 just fits and gives false; a
        // left edge at -151 gives true.
        return b.min().x < clip.x - clip.z / 2 || b.max().x > clip.x + clip.z / 2;
    }
    return b.min().y < clip.y - clip.w / 2 || b.max().y > clip.y + clip.w / 2;
}

void GridList::clear() {
    // Only the cursor and the drawn items are reset: queued bundles stay, which is why setList
    // empties the queue itself, and the canvas keeps its position.
    mPosX = mPosY = mCurMax = 0;
    mCurCount = 0;
    for (const auto& item : mItems) {
        if (item) engine::destroy(item->gameObject());
    }
    mItems.clear();
    // Registrations of nested lists under the destroyed items read dead from now on.
    std::erase_if(mAddedItems, [](const engine::Ref<GridListItemBase>& r) { return !r; });
    std::erase_if(mAddedObjects, [](const engine::Ref<engine::GameObject>& r) { return !r; });
}

void GridList::setDragable(bool dragable) {
    mDragable = dragable;
    const bool h = horizontal();
    for (const auto& item : mItems) {
        if (item) item->setDragEnable(dragable, h);
    }
    setRegisteredDragable(dragable, h);
    // The area exists only once setDragArea has run, while onEnable and onDisable may call this
    // earlier.
    if (mDragArea) setAxisFlag(*mDragArea->gameObject(), h, dragable);
}

void GridList::setDragEnabel(bool enable) {
    // This switches the area's draggable at once, whereas setDragable sets flags that the
    // specifier applies at the next press, when it also sets this draggable's state again.
    if (mDragObject) mDragObject->setEnabled(enable);
}

engine::GameObject* GridList::getDrag() const {
    return mDragArea ? mDragArea->gameObject() : nullptr;
}

void GridList::addDragTarget(GridListItemBase& item) {
    if (canvas) registerItem(item, *canvas, horizontal(), mDragable);
}

void GridList::addDragTarget(engine::GameObject& object) {
    if (canvas) registerObject(object, *canvas, horizontal(), mDragable);
}

// Runs while the new records are still queued, so the cursor describes the old content and the
// cell stands for one further row or column.
void GridList::finishAppend(bool focus, engine::Vec2 cell, float newDelty) {
    // 4.
    if (!focus) {
        draw(0);
        return;
    }
    // 5.
    const engine::Vec4 clip = panel->baseClipRegion();
    const engine::Vec3 p0 = canvas->localPosition();
    engine::Vec3 to = p0;
    if (horizontal()) {
        const float c = clip.z - (cell.x + mCurMax + mPosX + margin);
        if (c >= 0) {
            draw(0);
            return;
        }
        to.x = c;
    } else {
        // With mCurMax 100, mPosY -220, margin 10, cell.y 100 and a clip height of 300, the
        // content would reach 430, so d is 130 and the canvas goes up to y 130. At 0 or less
        // everything fits and no scroll is needed.
        const float d = mCurMax - (mPosY - margin - cell.y) - clip.w;
        if (d <= 0) {
            draw(0);
            return;
        }
        to.y = d;
    }
    // Without time to scroll, the canvas jumps and the items come at once.
    if (newDelty <= 0) {
        canvas->setLocalPosition(to);
        draw(0);
        return;
    }
    if (auto* scroll = gui::TweenPosition::Begin(*canvas->gameObject(), newDelty, to)) {
        scroll->setMethod(gui::TweenMethod::EaseOut);
        scroll->onFinished.clear();
    }
    // Drawing waits for the scroll to end because draw takes the visible band from the canvas
    // position at that moment; earlier, the new items would be tested against the old view.
    auto* wait = script::TweenerDelay::Delay(*gameObject(), newDelty);
    if (!wait) {
        draw(0);
        return;
    }
    engine::Ref<GridList> self(this);
    wait->onFinish().push_back([self](script::TweenerBase&) {
        if (self) self->draw(0);
    });
}

void GridList::onEnable() {
    // Restores what the latest draw or bounds check found. By height, rows at 0, -110 and -220
    // with an open last row 100 high reach 320, so a clip height of 300 gives true.
    setDragable(mCanDrag);
}

void GridList::onDisable() {
    setDragable(false);
}

}  // namespace ui
