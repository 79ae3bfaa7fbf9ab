// A run of records shown as item widgets inside a clipping panel: laid out in rows (vertical
// list) or columns (horizontal list), the items that land in view glide in one after another,
// the content drags along the list's axis, more records can be appended (optionally scrolling
// the end into view first), and a list inside another list's item lets each list drag along
// its own axis.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "gui/panel.h"
#include "gui/scroll_view.h"
#include "gui/tweens.h"
#include "ui/widgets/ui_dragable_object.h"

namespace ui {

enum class GridListDirection : int32_t { Horizontal = 0, Vertical = 1 };

// The base of every item record: the cell of the item built from it.
struct GridListItemDataBase {
    engine::Vec2 ItemSize;
};

class GridListItemBase : public engine::Behaviour {
public:
    // The item's cell (width, height); items that keep this base version cannot be laid out
    // and throw std::logic_error "you must override this method".
    virtual engine::Vec2 size() const;

    // The horizontal (or vertical) axis flag of every collider object of the item.
    void setDragEnable(bool val, bool horizontal);
    // Gives every collider object of the item a draggable that moves `target`.
    void attachDragTarget(engine::Transform& target, bool horizontal);
    void setDragTarget(engine::Transform& target, GridListDirection direction) {
        attachDragTarget(target, direction == GridListDirection::Horizontal);
    }
    // Gives every collider object of the item the toolkit's drag forwarder to the scroll view.
    void setDragTarget(gui::UIScrollView& scroll);
};

// An item over the screen's record type T (derived from GridListItemDataBase). `initialize`
// runs once the item has started and has its record, and again for every later record.
template <typename T>
class GridListItem : public GridListItemBase {
public:
    engine::Vec2 size() const override { return mSize; }
    virtual void initialize(const T& /*data*/) {}

    void setData(const T& data, engine::Vec2 itemSize) {
        _data = data;
        if (_started) initialize(_data);
        mSize = itemSize;
        _inited = true;
    }
    const T& data() const { return _data; }

    void start() override {
        _started = true;
        if (_inited) initialize(_data);
    }

private:
    T _data{};
    bool _started = false;
    bool _inited = false;
    engine::Vec2 mSize;
};

// Keeps what nested lists registered with this list as drag targets.
class GridListBase : public engine::Behaviour {
public:
    virtual void addDragTarget(GridListItemBase& item);
    virtual void addDragTarget(engine::GameObject& object);

protected:
    // The nearest list above this one, whose canvas this list's items also drag.
    GridListBase* enclosingList() const;
    // False, with "grid list was failed inited", when the panel or the canvas is missing.
    static bool initedOrReport(bool inited);
    // A draggable that moves `canvas` along one axis, restricted, with momentum and spring.
    static void setUpCanvasDraggable(UIDragableObject& d, engine::Transform& canvas,
                                     bool horizontal);
    // A new draggable on the object, made the object's draggable for the axis; the specifier
    // is made first so that it sees each press before the draggable.
    static UIDragableObject* addAxisDraggable(engine::GameObject& o, bool horizontal);
    // The axis flag of the object's specifier.
    static void setAxisFlag(engine::GameObject& o, bool horizontal, bool value);
    // The drag switch for everything nested lists registered; dead registrations are dropped.
    void setRegisteredDragable(bool dragable, bool horizontal);
    // The overrides' shared work: the item drags `canvas` too and is registered.
    void registerItem(GridListItemBase& item, engine::Transform& canvas, bool horizontal,
                      bool dragable);
    // The object drags `canvas` along the axis (unless it already does) and is registered.
    void registerObject(engine::GameObject& object, engine::Transform& canvas, bool horizontal,
                        bool dragable);

    std::vector<engine::Ref<GridListItemBase>> mAddedItems;
    std::vector<engine::Ref<engine::GameObject>> mAddedObjects;
};

class GridList : public GridListBase {
public:
    using eDirection = GridListDirection;
    enum class eCheckDragType : int32_t { UseHeight = 0, UseBounds = 1 };

    // One queued item waiting to be drawn.
    class ItemBundleBase {
    public:
        virtual ~ItemBundleBase() = default;
        // Builds the item under `parent`; null when the template cannot make one.
        virtual GridListItemBase* create(engine::GameObject& parent) = 0;
    };
    template <typename T>
    class ItemBundle final : public ItemBundleBase {
    public:
        ItemBundle(const GridListItem<T>& tpl, const T& record)
            : itemTemplate(const_cast<GridListItem<T>*>(&tpl)),
              data(record),
              mSize(record.ItemSize) {}
        GridListItemBase* create(engine::GameObject& parent) override;

        engine::Ref<GridListItem<T>> itemTemplate;
        T data;
        engine::Vec2 mSize;
    };

    bool animate = true;
    eCheckDragType checkDragType = eCheckDragType::UseHeight;
    float duration = 0.2f;
    float interval = 0.05f;
    engine::Ref<gui::UIPanel> panel;
    engine::Ref<engine::Transform> canvas;
    eDirection direction = eDirection::Horizontal;
    int32_t max = 0;
    float margin = 0;

    // A new list object under the panel, with its "list_canvas".
    static GridList* create(gui::UIPanel& panel, eDirection direction, int32_t max, float margin);

    // Replaces the content with one item per record.
    template <typename T>
    void setList(const GridListItem<T>& itemTemplate, const std::vector<T>& datas, float delay);
    // Appends records; with focus the canvas first scrolls the new end into view over
    // newDelty seconds (at once for 0 or less). Before any setList this is setList(..., 0).
    template <typename T>
    void appendList(const GridListItem<T>& itemTemplate, const std::vector<T>& datas, bool focus,
                    float newDelty = 0.2f);

    void draw(float delay);
    // Destroys the list's own items and resets the layout cursor.
    void clear();
    void setDragArea();
    void setDragable(bool dragable);
    void setDragEnabel(bool enable);  // the name other code uses
    engine::GameObject* getDrag() const;
    // Whether the content's widgets reach outside the clip region along the list's axis.
    bool checkBounds() const;

    void addDragTarget(GridListItemBase& item) override;
    void addDragTarget(engine::GameObject& object) override;

    const std::vector<engine::Ref<GridListItemBase>>& items() const { return mItems; }
    bool canDrag() const { return mCanDrag; }
    bool dragable() const { return mDragable; }
    UIDragableObject* dragObject() const { return mDragObject ? mDragObject.get() : nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    bool horizontal() const { return direction == eDirection::Horizontal; }
    bool inited() const { return initedOrReport(panel && canvas); }
    void finishAppend(bool focus, engine::Vec2 cell, float newDelty);

    engine::Ref<engine::BoxCollider> mDragArea;
    engine::Ref<UIDragableObject> mDragObject;
    std::deque<std::unique_ptr<ItemBundleBase>> mToDrawItems;
    std::vector<engine::Ref<GridListItemBase>> mItems;
    float mPosX = 0;
    float mPosY = 0;
    float mCurMax = 0;
    int32_t mCurCount = 0;
    bool mDragable = false;
    bool mListSet = false;
    bool mCanDrag = false;
    engine::Ref<gui::TweenPosition> mCheckDragTween;
};

// ---- templates ----

template <typename T>
GridListItemBase* GridList::ItemBundle<T>::create(engine::GameObject& parent) {
    if (!itemTemplate) return nullptr;
    engine::GameObject* go = engine::instantiate(*itemTemplate->gameObject(), &parent);
    if (!go) return nullptr;
    go->setActive(true);
    auto* item = go->getComponent<GridListItem<T>>();
    if (item) item->setData(data, mSize);
    return item;
}

template <typename T>
void GridList::setList(const GridListItem<T>& itemTemplate, const std::vector<T>& datas,
                       float delay) {
    // 1.
    if (!inited()) return;
    // 2.
    mToDrawItems.clear();
    clear();
    // 3.
    for (const T& record : datas) {
        mToDrawItems.push_back(std::make_unique<ItemBundle<T>>(itemTemplate, record));
    }
    // 4.
    draw(delay);
    // 5.
    if (GridListBase* outer = enclosingList(); outer && mDragArea) {
        outer->addDragTarget(*mDragArea->gameObject());
    }
    // 6.
    mListSet = true;
}

template <typename T>
void GridList::appendList(const GridListItem<T>& itemTemplate, const std::vector<T>& datas,
                          bool focus, float newDelty) {
    // 1.
    if (!mListSet) {
        setList(itemTemplate, datas, 0);
        return;
    }
    // 2.
    if (!inited()) return;
    // 3.
    for (const T& record : datas) {
        mToDrawItems.push_back(std::make_unique<ItemBundle<T>>(itemTemplate, record));
    }
    // 5. The cell of one new item.
    engine::Vec2 cell = itemTemplate.size();
    if (!datas.empty() && (datas.front().ItemSize.x != 0 || datas.front().ItemSize.y != 0)) {
        cell = datas.front().ItemSize;
    }
    finishAppend(focus, cell, newDelty);
}

}  // namespace ui
