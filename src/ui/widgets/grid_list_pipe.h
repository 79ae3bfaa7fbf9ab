// A one-line list that fills like a pipe: items are drawn one at a time, each flying in from
// beyond the visible end to its place, the content scrolling on first when the place lies
// outside the view; it reports whether content lies before and after the view (for previous
// and next buttons) and scrolls by a fixed offset.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/world.h"
#include "ui/widgets/grid_list.h"

namespace ui {

class GridListPipe : public GridListBase {
public:
    using eDirection = GridListDirection;
    using MoveableChangeDelegate = std::function<void(bool movePrevious, bool moveNext)>;
    using GridListPipeDelegate = std::function<void(GridListPipe&)>;
    using ItemBundleBase = GridList::ItemBundleBase;
    template <typename T>
    using ItemBundle = GridList::ItemBundle<T>;

    MoveableChangeDelegate onMoveableChange;
    GridListPipeDelegate onDrawFinish;
    eDirection direction = eDirection::Horizontal;
    float margin = 0;
    engine::Ref<gui::UIPanel> panel;
    engine::Ref<gui::UIScrollView> scroll;
    engine::Ref<engine::Transform> canvas;
    // Every animation takes 0.001 s (the player skipped them).
    bool stopAnim = false;

    float mInterval() const { return stopAnim ? 0.001f : 0.05f; }
    float mMoveDuration() const { return stopAnim ? 0.001f : 0.3f; }
    float mFlyDuration() const { return stopAnim ? 0.001f : 0.2f; }

    // Drags through the panel's scroll view.
    static GridListPipe* create(gui::UIPanel& panel, eDirection direction, float margin);
    // Drags its canvas with its own draggable and watches the canvas move.
    static GridListPipe* createWithDragCanvas(gui::UIPanel& panel, eDirection direction,
                                              float margin);

    // Replaces earlier items: they are destroyed and the queue emptied, then the records are
    // drawn one by one after `delay`.
    template <typename T>
    void setList(const GridListItem<T>& itemTemplate, const std::vector<T>& datas, float delay);
    // Draws the next queued item, or finishes.
    void draw(float delay);
    void scrollBy(float offset, float duration);
    void onCheckDrag();
    void setDragArea();

    void addDragTarget(GridListItemBase& item) override;
    void addDragTarget(engine::GameObject& object) override;

    const std::vector<engine::Ref<GridListItemBase>>& items() const { return mItems; }
    bool dragable() const { return mDragable; }
    bool drawing() const { return mDrawing; }
    engine::GameObject* dragAreaObject() const;

private:
    bool horizontal() const { return direction == eDirection::Horizontal; }
    bool inited() const { return initedOrReport(panel && canvas); }
    static GridListPipe* makePipe(gui::UIPanel& panel, eDirection direction, float margin,
                                  engine::Vec3 canvasAt);
    void startList(float delay);

    std::deque<std::unique_ptr<ItemBundleBase>> mToDrawItems;
    std::vector<engine::Ref<GridListItemBase>> mItems;
    engine::Ref<engine::BoxCollider> mDragArea;
    engine::Ref<UIDragableObject> mDragObject;
    float mCurrentX = 0;
    float mCurrentY = 0;
    bool mDrawing = false;
    bool mDragable = false;
};

// Calls back whenever its object's local position changed during a frame.
class GridlistPipeDragChecker : public engine::Behaviour {
public:
    std::function<void()> onCheckDrag;
    void lateUpdate() override;

private:
    engine::Vec3 mLastPosition = engine::Vec3::zero();
};

template <typename T>
void GridListPipe::setList(const GridListItem<T>& itemTemplate, const std::vector<T>& datas,
                           float delay) {
    if (!inited()) return;
    // A second list replaces the first instead of drawing over it.
    mToDrawItems.clear();
    for (const auto& item : mItems) {
        if (item) engine::destroy(item->gameObject());
    }
    mItems.clear();
    for (const T& record : datas) {
        mToDrawItems.push_back(std::make_unique<ItemBundle<T>>(itemTemplate, record));
    }
    startList(delay);
}

}  // namespace ui
