// Spreading object creation over frames: `PrefabPool` warms a fixed list of heavy screen
// templates one per frame after start-up; `PoolManager` parks reusable objects by id under a
// hidden root and hands the oldest out again; `AsyncInstantiate` makes many copies of one
// object, a first batch at once and a fixed number per frame after that.
#pragma once

#include "assets/layer_services.h"
#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/asset_bundle.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/subscription.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace assets {

class PrefabPool : public engine::Behaviour {
public:
    static PrefabPool* Instance();
    // The warmed template of the path, else the built-in template loaded now, or null.
    std::shared_ptr<engine::TemplateAsset> GetProto(const std::string& path) const;
    bool isWarmed(const std::string& path) const { return mDict.count(path) > 0; }
    int index() const { return mIndex; }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine warmUp();

    // The name other code uses.
    std::map<std::string, std::shared_ptr<engine::TemplateAsset>> mDict;
    std::vector<std::string> mList;                                      // the name other code uses
    int mTotal = 0;
    int mIndex = 0;
};

// What the pool takes: a component that knows its pool id and how to start afresh.
class ICachableObject {
public:
    virtual ~ICachableObject() = default;
    // Negative: may not be pooled.
    virtual int Id() const = 0;
    virtual void ResetStatus() = 0;
};

class PoolManager : public core::Singleton<PoolManager> {
public:
    // Parks the object (a component implementing ICachableObject) under the hidden root.
    void PushInPool(engine::Component& object);
    // The oldest parked object of the id, reset; null when none is parked.
    engine::Component* GetFromPool(int id);
    // Destroys every parked object and the root.
    void ClearPool();
    // The hidden, inactive, persistent root "PoolManager", made on first use.
    engine::Transform* Root();
    std::size_t parkedCount(int id) const;

private:
    std::map<int, std::deque<engine::Ref<engine::Component>>> mPool;  // the name other code uses
    engine::Ref<engine::GameObject> mRoot;
};

class AsyncInstantiate : public engine::Behaviour {
public:
    // Called with each later batch, the index of its first copy and the caller's bundle;
    // false stops after this batch.
    using InitCallback =
        std::function<bool(const std::vector<engine::GameObject*>&, int, core::BundlePtr)>;
    using Batch = std::optional<std::vector<engine::GameObject*>>;

    // Makes the first batch now and spreads the rest over the following frames (a per-frame
    // count below 1 counts as 1). None when the parent is null.
    static Batch CreateGameObject(int count, int fristCreatCount, int perFrameCreatCount,
                                  const engine::GameObject& proto, engine::Transform* parent,
                                  core::BundlePtr bundle, InitCallback callback);
    static Batch CreateGameObject(int count, int fristCreatCount, int perFrameCreatCount,
                                  const engine::GameObject& proto, engine::Transform* parent,
                                  InitCallback callback);
    // min(count - startIndex, creatCount) copies under the parent, each at scale 1.
    static Batch createGameObject(int count, int startIndex, int creatCount,
                                  const engine::GameObject& proto, engine::Transform* parent);
    void setAsyncData(int startIndex, int count, int perFrameCreatCount,
                      const engine::GameObject& proto, engine::Transform* parent,
                      core::BundlePtr bundle, InitCallback callback);
    // The spreads of the current world that still have copies to make; with `under`, only
    // those whose parent lies under that object (or is it).
    static std::size_t pendingCount(const engine::GameObject* under = nullptr);

    void update() override;

private:
    int mStartIndex = 0;
    int mPerFrameCreatCount = 1;
    int mCount = 0;
    engine::Ref<engine::GameObject> mProto;
    engine::Ref<engine::Transform> mParent;
    core::BundlePtr mBundle;
    InitCallback mCallback;
    bool m_done = false;
};

// Adds the spreads' part to the line script's waitidle: copies still to come under the root are
// part of what the screen will show. The entry goes with the subscription.
engine::Subscription addAsyncInstantiateBusyProbe();

}  // namespace assets
