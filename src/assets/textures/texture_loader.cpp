/*
 * Loads textures by name through web requests and shares them from a reference-counted cache. Each
 * loader is a temporary game object running a routine; queue-mode loaders are limited to
 * max_loaders and keep taking waiting requests before they destroy themselves. Two maps must stay
 * in step: loaded_data leads from a texture's instance id to its request, and loaded_cache_data
 * holds the counted entry under the name. An entry with no holders stays until ClearUselessCache,
 * unless it is marked Immediate. Photos read through loadDefinePhoto bypass both maps and the
 * limit.
 */
#include "assets/textures/texture_loader.h"

#include "assets/layer_services.h"
#include "assets/resource_names.h"
#include "config/address_config.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/safe_call.h"
#include "engine/web_request.h"
#include "engine/world.h"

#include <algorithm>

namespace assets {

namespace {

using Request = std::shared_ptr<TextureLoader::LoadQueueDataBase>;

// The caches and the queue; one per process, cleared by test fixtures.
class TextureLoaderState : public core::Singleton<TextureLoaderState> {
public:
    // Holds queue-mode loaders only; its size is what LoadQueue compares with max_loaders.
    std::vector<engine::Ref<TextureLoader>> m_instances;
    std::deque<Request> load_queue;
    std::map<int, Request> loaded_data;
    std::map<std::string, TextureLoader::LoadedDataCache> loaded_cache_data;

    // Sweeps out references to vanished loaders as well, so passing nullptr removes just those.
    void removeInstance(const TextureLoader* loader) {
        std::erase_if(m_instances, [loader](const engine::Ref<TextureLoader>& r) {
            return !r || r.get() == loader;
        });
    }
};

TextureLoaderState& state() { return TextureLoaderState::Instance(); }

// The shared pointer can outlive the engine's texture, so a non-null pointer alone does not prove
// it usable.
bool textureAlive(const std::shared_ptr<engine::Texture2D>& t) { return t && !t->isDestroyed(); }

// Records a texture read for a request: one reference under its name.
void record(const std::shared_ptr<engine::Texture2D>& texture, const Request& request) {
    TextureLoaderState& st = state();
    const int id = texture->instanceId();
    // A record already under this id is stale. It must go first, because emplace would keep it and
    // Unload would then find the wrong name.
    if (st.loaded_data.count(id)) {
        engine::Log::errorf("Already Contains InstanceId {} imgName : {}\n", id, request->imgName);
        st.loaded_data.erase(id);
    }
    st.loaded_data.emplace(id, request);
    TextureLoader::LoadedDataCache entry;
    entry.ImgName = request->imgName;
    entry.Texture = texture;
    entry.InstanceId = id;
    entry.RefCount = 1;
    entry.Immediate = request->Immediate;
    st.loaded_cache_data[request->imgName] = std::move(entry);
}

}  // namespace

// Takes "ui/bg/hall.v2.png" to "hall.v2": only the last extension goes, and dots in folder names
// do not count because the folders are cut off first.
std::string textureNameOf(const std::string& imgName) {
    const std::size_t slash = imgName.find_last_of('/');
    std::string name = slash == std::string::npos ? imgName : imgName.substr(slash + 1);
    if (std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

std::shared_ptr<engine::Texture2D> textureFromRequest(const engine::WebRequest& request,
                                                      bool decodeOurselves, bool nolongerReadable) {
    if (request.hasError()) return nullptr;
    std::shared_ptr<engine::Texture2D> texture;
    // This branch does not use nolongerReadable; the flag matters only in the other one.
    if (decodeOurselves) {
        texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::ARGB32, false);
        if (!texture->loadImage(request.bytes())) return nullptr;
        texture->setFilterMode(engine::FilterMode::Bilinear);
    } else {
        texture = std::make_shared<engine::Texture2D>(4, 4);
        if (!texture->loadImage(request.bytes(), nolongerReadable)) return nullptr;
    }
    return texture;
}

namespace detail {
void callTextureHandler(const std::string& imgName, const std::function<void()>& call) {
    engine::safeCall("texture handler of " + imgName, call);
}
}  // namespace detail

// Returns true when the entry should be removed, and leaves the erasing to the caller, who may be
// iterating over the map. It is not a pure test: an entry without holders has its texture
// destroyed here.
bool TextureLoader::LoadedDataCache::Check() {
    const bool alive = textureAlive(Texture);
    if (RefCount >= 1) {
        if (alive) return false;
        engine::Log::errorf("Cache Texture Already Destroy {}, But Still Reference\n", ImgName);
        return true;
    }
    if (alive)
        Texture->destroy();
    else
        engine::Log::errorf("Cache Texture {} Already Destroy", ImgName);
    return true;
}

void TextureLoader::answer(LoadQueueDataBase& request,
                           const std::shared_ptr<engine::Texture2D>& texture) {
    request.onLoaded(texture);
}

TextureLoader* TextureLoader::createLoader() {
    engine::GameObject* go = engine::GameObject::create(kObjectName);
    // Without this a level change would remove the loader in the middle of a request.
    engine::dontDestroyOnLoad(go);
    return go->addComponent<TextureLoader>();
}

void TextureLoader::StartLoad(Request request, bool queuemode) {
    TextureLoader* loader = createLoader();
    // Registered before the routine starts, so a request made from a handler during the first read
    // already sees this slot as taken.
    if (queuemode) state().m_instances.emplace_back(loader);
    loader->m_queueMode = queuemode;
    loader->startRoutine(loader->loadRoutine(std::move(request), queuemode));
}

void TextureLoader::LoadQueue(Request request) {
    TextureLoaderState& st = state();
    // Frees the slots of loaders that vanished without removing themselves, which would otherwise
    // count towards the limit.
    st.removeInstance(nullptr);
    if (static_cast<int>(st.m_instances.size()) < max_loaders)
        StartLoad(std::move(request), true);
    else
        st.load_queue.push_back(std::move(request));
}

// Serves one request from the cache or the web and answers it with the texture or null. A success
// leaves the requester with one counted reference, which it returns through Unload; a failure
// records nothing, so the next request tries again.
engine::Routine TextureLoader::readOne(Request request) {
    TextureLoaderState& st = state();
    std::shared_ptr<engine::Texture2D> texture;
    auto cached = st.loaded_cache_data.find(request->imgName);
    if (cached != st.loaded_cache_data.end() && textureAlive(cached->second.Texture)) {
        ++cached->second.RefCount;
        texture = cached->second.Texture;
    } else {
        if (cached != st.loaded_cache_data.end()) {
            engine::Log::errorf("Cache Texture {} Already Destroy!!!!But Data still Contains\n",
                                request->imgName);
            st.loaded_cache_data.erase(cached);
        }
        // Marks the request as in flight, so that onDestroy can still answer it if the loader goes
        // while waiting.
        mCurrentLoading = request;
        if (checkResourceName(request->imgName, "image name")) {
            std::shared_ptr<engine::WebRequest> web = engine::WebRequest::get(
                config::AddressConfig::GetResPath(request->imgName, true));
            co_await web;
            texture = textureFromRequest(*web, request->encrypt, request->nolongerReadable);
            if (!texture && !web->hasError())
                engine::Log::warningf("texture {} could not be decoded", request->imgName);
        }
        if (texture) {
            texture->setWrapMode(engine::TextureWrapMode::Clamp);
            texture->setName(textureNameOf(request->imgName));
            // The state and the cache are looked up again because other loaders, or a reset, may
            // have changed them during the wait.
            TextureLoaderState& now = state();
            auto existing = now.loaded_cache_data.find(request->imgName);
            if (existing != now.loaded_cache_data.end() && textureAlive(existing->second.Texture)) {
                // Another read of the name finished first: share its texture, so that one
                // entry counts every holder and the duplicate does not linger.
                texture->destroy();
                ++existing->second.RefCount;
                texture = existing->second.Texture;
            } else {
                record(texture, request);
            }
        }
    }
    // Cleared before the answer: if the handler destroys this loader, onDestroy must not answer
    // the same request again.
    mCurrentLoading.reset();
    answer(*request, texture);
}

engine::Routine TextureLoader::loadRoutine(Request request, bool queuemode) {
    engine::Ref<TextureLoader> self(this);
    co_await readOne(std::move(request));
    // A handler may have destroyed the loader during the read, so `self` is tested before any
    // member is used again.
    while (queuemode && self) {
        TextureLoaderState& st = state();
        if (st.load_queue.empty()) break;
        Request next = st.load_queue.front();
        st.load_queue.pop_front();
        co_await readOne(std::move(next));
    }
    if (!self) co_return;
    // Gives up the slot before the object is destroyed, so the next LoadQueue can start a loader
    // at once.
    state().removeInstance(this);
    engine::destroy(gameObject());
}

// These loaders are not registered in m_instances, so they neither wait for a slot nor take one.
void TextureLoader::loadDefinePhoto(Request request) {
    TextureLoader* loader = createLoader();
    loader->startRoutine(loader->definePhotoRoutine(std::move(request)));
}

engine::Routine TextureLoader::definePhotoRoutine(Request request) {
    mCurrentLoading = request;
    // The name is itself the address here and is not passed through GetResPath. The result is not
    // recorded, so a later Unload finds no record of the texture and does nothing.
    std::shared_ptr<engine::WebRequest> web = engine::WebRequest::get(request->imgName);
    co_await web;
    std::shared_ptr<engine::Texture2D> texture = textureFromRequest(*web, false, false);
    web.reset();
    mCurrentLoading.reset();
    answer(*request, texture);
    engine::destroyNow(gameObject());
}

void TextureLoader::onDestroy() {
    TextureLoaderState& st = state();
    // Nothing in flight means the loader ended normally and its request has been answered.
    if (!mCurrentLoading) return;
    engine::Log::warning("texture loader destroyed");
    // Done before answering, so a handler that asks for another texture finds this slot free.
    st.removeInstance(this);
    Request current = std::move(mCurrentLoading);
    answer(*current, nullptr);
    // Nothing else would serve what waits in the queue, and every request is answered once.
    if (m_queueMode) {
        // The queue is emptied first, so requests that handlers add while being answered are not
        // refused along with the old ones.
        std::deque<Request> waiting = std::move(st.load_queue);
        st.load_queue.clear();
        for (const Request& r : waiting) answer(*r, nullptr);
    }
}

// Gives back one reference. After two loads of a name the count goes 2, 1, 0; at 0 a normal entry
// stays cached, and a new load raises it to 1 without a web request.
void TextureLoader::Unload(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return;
    TextureLoaderState& st = state();
    auto data = st.loaded_data.find(texture->instanceId());
    // Textures that were not recorded by this loader are ignored.
    if (data == st.loaded_data.end()) return;
    const std::string imgName = data->second->imgName;
    auto entry = st.loaded_cache_data.find(imgName);
    if (entry == st.loaded_cache_data.end()) {
        engine::Log::errorf("Cache Can not found {}\n", imgName);
        return;
    }
    LoadedDataCache& cache = entry->second;
    // Extra calls stop at 0; a negative count would make later holders look absent.
    cache.RefCount = std::max(0, cache.RefCount - 1);
    // An immediate entry goes with its last holder, not its first.
    if (cache.Immediate && cache.RefCount == 0) {
        // With the count at 0 this destroys the texture. Its result is not needed, since the entry
        // is erased either way.
        cache.Check();
        st.loaded_data.erase(cache.InstanceId);
        st.loaded_cache_data.erase(entry);
    }
}

void TextureLoader::ClearUselessCache() {
    TextureLoaderState& st = state();
    // Collected first and erased afterwards, because erasing inside the loop would invalidate its
    // iterator.
    std::vector<std::pair<int, std::string>> finished;
    for (auto& [name, entry] : st.loaded_cache_data)
        if (entry.Check()) finished.emplace_back(entry.InstanceId, name);
    for (const auto& [id, name] : finished) {
        st.loaded_data.erase(id);
        st.loaded_cache_data.erase(name);
    }
}

// Returns -1 for a name that is not cached, to tell it from 0, which is cached but without
// holders.
int TextureLoader::refCount(const std::string& imgName) {
    auto it = state().loaded_cache_data.find(imgName);
    return it == state().loaded_cache_data.end() ? -1 : it->second.RefCount;
}

std::size_t TextureLoader::cachedCount() { return state().loaded_cache_data.size(); }
std::size_t TextureLoader::queuedCount() { return state().load_queue.size(); }

// Drops the caches, the queue and the loader list together; waiting requests are not answered.
void TextureLoader::resetForTests() { TextureLoaderState::clearInstance(); }

}  // namespace assets

// Back to its defaults with the rest of the layer (assets::services().reset()).
namespace {
// The variable exists only so that the reset handler is registered during static initialization.
[[maybe_unused]] const bool kFiledTextureLoader0 = assets::services().onReset(
    "assets::TextureLoader", [] { assets::TextureLoader::resetForTests(); });
}  // namespace
