// The chapter map's pool of battle nodes, stage boxes and star chests: a page that is cleared
// or rebuilt hands its widgets back here (inactive, under the pool's object) and the next page
// takes them out again instead of making new ones. The pool lives on the map's child
// "GateMapPool" and destroys what it holds when it goes.
#pragma once

#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"

namespace features::campaign {

class GateItem;
class GateBoxItem;
class StageStarAwardItem;

class GateMapPool : public core::MonoBase {
public:
    // The live pool, or none (no map open, or its pool destroyed).
    static GateMapPool* Instance();

    std::vector<engine::Ref<GateItem>> gateItemsPool;
    std::vector<engine::Ref<GateBoxItem>> gateBoxItemsPool;
    std::vector<engine::Ref<StageStarAwardItem>> starAwardItemsPool;

    // The first pooled widget of the kind, taken out of its list; none when the list is empty.
    engine::GameObject* GetGateItem();
    engine::GameObject* GetBoxItem();
    engine::GameObject* GetStarItem();

    // Deactivates the widget, moves it under the pool and appends it; none is ignored.
    void AddPoolItem(GateItem* item);
    void AddPoolItem(GateBoxItem* item);
    void AddPoolItem(StageStarAwardItem* item);

    // Hands every node and box of a page back, in child order.
    void takeBackPage(engine::GameObject& page);

    void awake() override;
    void onDestroy() override;

private:
    void park(engine::GameObject& go);
};

}  // namespace features::campaign
