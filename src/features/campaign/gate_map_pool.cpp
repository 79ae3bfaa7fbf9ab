/*
 * Keeps idle map widgets in three lists and hands them out again, oldest first. Parking
 * deactivates a widget and moves it under the pool's own object, so it survives the clearing of
 * its page. The pool registers itself in awake and unregisters in onDestroy, and callers reach it
 * through Instance or a reference of their own. A widget taken out is still inactive and under the
 * pool, so the taker has to activate, move and restyle it.
 */
#include "features/campaign/gate_map_pool.h"
#include "features/base/layer_services.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/gate_map_popup.h"
#include "features/campaign/stage_star_award_item.h"

namespace features::campaign {

namespace {

engine::Ref<GateMapPool>& instance() {
    static engine::Ref<GateMapPool> live;
    return live;
}

template <typename T>
engine::GameObject* takeFirst(std::vector<engine::Ref<T>>& pool) {
    // References whose object has gone in the meantime are dropped on the way, so the caller gets
    // a live widget or null.
    while (!pool.empty()) {
        engine::Ref<T> item = pool.front();
        pool.erase(pool.begin());
        if (item) return item->gameObject();
    }
    return nullptr;
}

template <typename T>
void destroyAll(std::vector<engine::Ref<T>>& pool) {
    for (auto& item : pool)
        if (item) engine::destroyNow(item->gameObject());
    pool.clear();
}

}  // namespace

GateMapPool* GateMapPool::Instance() {
    return instance().get();
}

void GateMapPool::awake() {
    instance() = engine::Ref<GateMapPool>(this);
}

engine::GameObject* GateMapPool::GetGateItem() {
    return takeFirst(gateItemsPool);
}
engine::GameObject* GateMapPool::GetBoxItem() {
    return takeFirst(gateBoxItemsPool);
}
engine::GameObject* GateMapPool::GetStarItem() {
    return takeFirst(starAwardItemsPool);
}

void GateMapPool::park(engine::GameObject& go) {
    go.setActive(false);
    // Has to come before the page is destroyed or emptied, as the widget is the page's child until
    // this move.
    go.transform().setParent(cachedTransform(), false);
}

void GateMapPool::AddPoolItem(GateItem* item) {
    if (!item) return;
    park(*item->gameObject());
    gateItemsPool.emplace_back(item);
}

void GateMapPool::AddPoolItem(GateBoxItem* item) {
    if (!item) return;
    park(*item->gameObject());
    gateBoxItemsPool.emplace_back(item);
}

void GateMapPool::AddPoolItem(StageStarAwardItem* item) {
    if (!item) return;
    // A chest comes back closed and still: no idle motion, no received mark.
    item->resetForReuse();
    park(*item->gameObject());
    starAwardItemsPool.emplace_back(item);
}

void GateMapPool::takeBackPage(engine::GameObject& page) {
    // The children are listed first because parking moves them out of the page, which would shift
    // the indices of a loop running over the page itself.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < page.transform().childCount(); ++i)
        children.push_back(page.transform().child(i)->gameObject());
    for (engine::GameObject* child : children) {
        if (auto* node = child->getComponent<GateItem>())
            AddPoolItem(node);
        else if (auto* box = child->getComponent<GateBoxItem>())
            AddPoolItem(box);
    }
}

void GateMapPool::onDestroy() {
    destroyAll(gateItemsPool);
    destroyAll(gateBoxItemsPool);
    destroyAll(starAwardItemsPool);
    // Another pool may have registered itself since; its entry is then left in place.
    if (instance().get() == this) instance() = {};
}

}  // namespace features::campaign

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// Filed while the program's static objects are set up, so the layer's reset also forgets the
// registered pool.
[[maybe_unused]] const bool kFiledGateMapPool0 = features::base::services().onReset(
    "features::GateMapPool", [] { features::campaign::instance() = {}; });
}  // namespace
