/*
 * Loads each picture once per path and hands out one counted material for it. Load answers from
 * the cache or queues the caller in the pending map; arrived turns that queue into a cache entry
 * or a null answer, and Unload takes the count down. A path sits in the pending map or in the
 * cache, not in both.
 */
#include "features/pvp/plunder/fragment_texture_loader.h"

#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace features::pvp {

PlunderFragmentTextureLoader::PlunderFragmentTextureLoader() {
    m_source = [](const std::string& path, std::function<void(std::shared_ptr<engine::Texture2D>)> done) {
        assets::TextureLoader::Load<int>(
            path, [done](std::shared_ptr<engine::Texture2D> texture, int) { done(std::move(texture)); }, 0);
    };
}

void PlunderFragmentTextureLoader::Load(const std::string& path, engine::GameObject* owner, Done done) {
    if (auto it = m_cache.find(path); it != m_cache.end()) {
        // The share is taken before `done` runs, and `done` runs inside this call, so the caller
        // must be ready for the answer before Load returns.
        ++it->second.refs;
        if (done) done(it->second.material);
        return;
    }
    auto& waiters = m_pending[path];
    waiters.push_back({engine::Ref<engine::GameObject>(owner), std::move(done)});
    if (waiters.size() > 1) return;  // the load is on its way already
    // Held weakly, so a picture that arrives after the loader is gone is dropped.
    std::weak_ptr<PlunderFragmentTextureLoader> self = sharedInstance();
    m_source(path, [self, path](std::shared_ptr<engine::Texture2D> texture) {
        if (auto loader = self.lock()) loader->arrived(path, texture);
    });
}

void PlunderFragmentTextureLoader::arrived(const std::string& path, const std::shared_ptr<engine::Texture2D>& texture) {
    // Taken out before any callback runs, so a `done` that asks for the path again after a failure
    // starts a new load instead of joining this list.
    auto node = m_pending.extract(path);
    if (node.empty()) return;
    std::vector<Waiter> waiters = std::move(node.mapped());
    if (!texture) {
        // Forgotten, so that the next request tries again; the waiters learn there is none.
        engine::Log::warning("fragment picture " + path + " could not be loaded");
        for (Waiter& w : waiters)
            if (w.owner && w.done) w.done(nullptr);
        return;
    }
    auto material = std::make_shared<engine::Material>(engine::Shader::find(kShader));
    material->setMainTexture(texture);
    // Counted and stored before the callbacks run, so one that calls Unload finds its share. Of
    // three waiters with one gone, refs starts at 2.
    Entry entry{material, 0};
    for (const Waiter& w : waiters)
        if (w.owner) ++entry.refs;
    if (entry.refs == 0) return;  // nobody waits any more
    m_cache[path] = entry;
    for (Waiter& w : waiters)
        if (w.owner && w.done) w.done(material);
}

void PlunderFragmentTextureLoader::Unload(const std::string& path) {
    auto it = m_cache.find(path);
    if (it == m_cache.end()) return;
    if (--it->second.refs <= 0) m_cache.erase(it);
}

int PlunderFragmentTextureLoader::refCount(const std::string& path) const {
    auto it = m_cache.find(path);
    return it == m_cache.end() ? 0 : it->second.refs;
}

}  // namespace features::pvp
