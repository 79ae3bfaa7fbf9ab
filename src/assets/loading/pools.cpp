/*
 * Keeps object creation from crowding one frame, by warming, reusing or spreading. PrefabPool
 * fills its map from a routine, and GetProto reads that map or falls back to a direct load.
 * PoolManager moves components under an inactive root and queues them by id, so they come back in
 * the order they were parked. AsyncInstantiate makes its first batch inside the call, then leaves
 * the remainder to a helper object whose update() makes one batch a frame and destroys the helper
 * at the end. The busy probe reports those helpers while they still have work.
 */
#include "assets/loading/pools.h"

#include "assets/loading/res.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/safe_call.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>

#include <fmt/format.h>

namespace assets {

namespace {
engine::Ref<PrefabPool>& prefabPoolSlot() {
    static engine::Ref<PrefabPool> instance;
    return instance;
}
}  // namespace

// --- PrefabPool ---

PrefabPool* PrefabPool::Instance() { return prefabPoolSlot().get(); }

void PrefabPool::awake() {
    // The first instance keeps the slot. A second one destroys its own object, and its onDestroy
    // leaves the slot alone because the slot does not point to it.
    if (prefabPoolSlot() && prefabPoolSlot().get() != this) {
        engine::destroyNow(gameObject());
        return;
    }
    prefabPoolSlot() = this;
}

void PrefabPool::onDestroy() {
    if (prefabPoolSlot().get() == this) prefabPoolSlot().reset();
}

void PrefabPool::start() {
    mDict.clear();
    mList = {"panels/HeroTeamPopup", "panels/TaskPopup", "panels/frame_tpl/ScrollFrame"};
    mTotal = static_cast<int>(mList.size());
    startRoutine(warmUp());
}

engine::Routine PrefabPool::warmUp() {
    // One template a frame, so the loads never stall a single frame.
    while (mIndex < mTotal) {
        const std::string& path = mList[std::size_t(mIndex)];
        // A path without a template is left out of the map, so GetProto tries it again on demand.
        if (std::shared_ptr<engine::Asset> proto = detail::builtinTemplate(path))
            mDict[path] = std::static_pointer_cast<engine::TemplateAsset>(proto);
        co_await engine::nextFrame();
        ++mIndex;
    }
    co_await engine::nextFrame();
}

std::shared_ptr<engine::TemplateAsset> PrefabPool::GetProto(const std::string& path) const {
    auto it = mDict.find(path);
    if (it != mDict.end()) return it->second;
    // A template loaded here is not added to the map, so isWarmed() stays false for it.
    return std::static_pointer_cast<engine::TemplateAsset>(detail::builtinTemplate(path));
}

// --- PoolManager ---

engine::Transform* PoolManager::Root() {
    if (!mRoot) {
        engine::GameObject* go = engine::GameObject::create("PoolManager");
        engine::dontDestroyOnLoad(go);
        // Whatever is parented to an inactive object is inactive in the hierarchy, so parked
        // objects neither show nor update.
        go->setActive(false);
        mRoot = go;
    }
    return &mRoot->transform();
}

void PoolManager::PushInPool(engine::Component& object) {
    auto* cachable = dynamic_cast<ICachableObject*>(&object);
    // The id is checked before anything changes, so a refused object stays where it was.
    if (!cachable || cachable->Id() < 0) {
        engine::Log::error("Please check the CachableObject id.");
        return;
    }
    mPool[cachable->Id()].emplace_back(&object);
    object.gameObject()->transform().setParent(Root(), true);
}

engine::Component* PoolManager::GetFromPool(int id) {
    auto it = mPool.find(id);
    if (it == mPool.end()) return nullptr;
    while (!it->second.empty()) {
        engine::Ref<engine::Component> first = it->second.front();
        it->second.pop_front();
        if (!first) continue;  // destroyed while parked
        auto* cachable = dynamic_cast<ICachableObject*>(first.get());
        // The cast cannot give null, since PushInPool queues only components that passed it.
        // ResetStatus may destroy the object, which is why the reference is tested again before it
        // is handed out. Nothing here moves the object from under the hidden root, so the caller
        // has to give it a parent.
        engine::safeCall(first.get(), "ResetStatus", [&] { cachable->ResetStatus(); });
        if (first) return first.get();
    }
    return nullptr;
}

void PoolManager::ClearPool() {
    mPool.clear();
    // Parked objects are children of the root and go with it. The next Root() call makes a new
    // one.
    if (mRoot) engine::destroy(mRoot.get());
    mRoot.reset();
}

std::size_t PoolManager::parkedCount(int id) const {
    auto it = mPool.find(id);
    if (it == mPool.end()) return 0;
    // Entries whose object was destroyed while parked stay queued until GetFromPool reaches them,
    // so they are left out of the count.
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return bool(r); }));
}

// --- AsyncInstantiate ---

AsyncInstantiate::Batch AsyncInstantiate::createGameObject(int count, int startIndex,
                                                           int creatCount,
                                                           const engine::GameObject& proto,
                                                           engine::Transform* parent) {
    // No value means there was no parent; an empty list means that no copy was made.
    if (!parent) return std::nullopt;
    std::vector<engine::GameObject*> out;
    // The last batch is cut to what is left: count 10, start 8 and batch size 5 give 2. A start
    // past the count gives 0 rather than a negative number.
    const int n = std::max(0, std::min(count - startIndex, creatCount));
    for (int k = 0; k < n; ++k) {
        engine::GameObject* copy = engine::instantiate(proto, nullptr);
        if (!copy) continue;
        copy->transform().setParent(parent, true);
        // Set after parenting, so the scale is 1 relative to the new parent.
        copy->transform().setLocalScale(engine::Vec3(1, 1, 1));
        out.push_back(copy);
    }
    return out;
}

AsyncInstantiate::Batch AsyncInstantiate::CreateGameObject(int count, int fristCreatCount,
                                                           int perFrameCreatCount,
                                                           const engine::GameObject& proto,
                                                           engine::Transform* parent,
                                                           core::BundlePtr bundle,
                                                           InitCallback callback) {
    Batch first = createGameObject(count, 0, fristCreatCount, proto, parent);
    if (!first || fristCreatCount >= count) return first;
    engine::GameObject* go = engine::GameObject::create("AsyncInstantiate");
    // The helper starts from the number of copies really made, not the number asked for. With
    // count 10 and a first batch of 4 it starts at index 4. The callback is not called for the
    // first batch, which the caller gets as the return value.
    go->addComponent<AsyncInstantiate>()->setAsyncData(static_cast<int>(first->size()), count,
                                                       perFrameCreatCount, proto, parent,
                                                       std::move(bundle), std::move(callback));
    return first;
}

AsyncInstantiate::Batch AsyncInstantiate::CreateGameObject(int count, int fristCreatCount,
                                                           int perFrameCreatCount,
                                                           const engine::GameObject& proto,
                                                           engine::Transform* parent,
                                                           InitCallback callback) {
    return CreateGameObject(count, fristCreatCount, perFrameCreatCount, proto, parent, nullptr,
                            std::move(callback));
}

void AsyncInstantiate::setAsyncData(int startIndex, int count, int perFrameCreatCount,
                                    const engine::GameObject& proto, engine::Transform* parent,
                                    core::BundlePtr bundle, InitCallback callback) {
    mStartIndex = startIndex;
    mCount = count;
    // A count below one would make nothing each frame and never finish.
    mPerFrameCreatCount = std::max(1, perFrameCreatCount);
    // The reference type needs a non-const pointer; the prototype is still only read, as
    // createGameObject takes it as const. If it is destroyed before the spread is done, update()
    // ends the spread.
    mProto = const_cast<engine::GameObject*>(&proto);
    mParent = parent;
    mBundle = std::move(bundle);
    mCallback = std::move(callback);
}

std::size_t AsyncInstantiate::pendingCount(const engine::GameObject* under) {
    engine::World* world = under ? &under->world() : engine::World::currentOrNull();
    if (!world) return 0;
    std::size_t pending = 0;
    for (const AsyncInstantiate* spread : world->findObjectsOfType<AsyncInstantiate>()) {
        // A disabled spread makes nothing more, and one done waits only for its object to go.
        if (spread->m_done || !spread->isActiveAndEnabled()) continue;
        const engine::Transform* parent = spread->mParent.get();
        // A spread whose parent is gone is counted only when no root was given, as it belongs
        // under none.
        if (under && (!parent || !parent->isChildOf(under->transform()))) continue;
        ++pending;
    }
    return pending;
}

engine::Subscription addAsyncInstantiateBusyProbe() {
    return engine::InputScriptRunner::addBusyProbe([](engine::GameObject& root) -> std::string {
        const std::size_t pending = AsyncInstantiate::pendingCount(&root);
        if (pending == 0) return {};
        return fmt::format("{} asynchronous instantiation{} pending", pending, pending == 1 ? "" : "s");
    });
}

void AsyncInstantiate::update() {
    if (m_done) return;
    Batch batch = mParent && mProto ? createGameObject(mCount, mStartIndex, mPerFrameCreatCount,
                                                       *mProto, mParent.get())
                                    : std::nullopt;
    // A parent gone, or copies that cannot be made, end the spreading without a callback.
    if (!batch || batch->empty()) {
        m_done = true;
        engine::destroy(gameObject());
        return;
    }
    bool goOn = true;
    // The callback sees the index of the batch's first copy, so the index moves on only
    // afterwards. For count 10 with 4 made at first and 3 a frame, it gets 4 and then 7, and the
    // spread ends at 10.
    if (mCallback) goOn = mCallback(*batch, mStartIndex, mBundle);
    mStartIndex += static_cast<int>(batch->size());
    if (!goOn || mStartIndex >= mCount) {
        // Keeps update() and pendingCount() from treating the helper as active until its object is
        // gone.
        m_done = true;
        engine::destroy(gameObject());
    }
}


}  // namespace assets
