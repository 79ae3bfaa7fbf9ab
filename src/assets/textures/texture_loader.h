// The loader of large pictures that are not in an atlas: an image name is resolved to a
// readable path, read through a web request and made into a texture that is cached by name
// and by texture with a reference count. Every load takes one reference that its caller gives
// back with Unload; unreferenced textures go at ClearUselessCache. Reads run in parallel (a
// loader object each) or one at a time through a queue.
#pragma once

#include "core/singleton.h"
#include "engine/component.h"
#include "engine/routine.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
class WebRequest;
}  // namespace engine

namespace assets {

class TextureLoader : public engine::Behaviour {
public:
    static constexpr int max_loaders = 1;  // loaders serving the queue
    static constexpr const char* kObjectName = "TextureLoader";

    template <typename T>
    using Texture2DLoadedHandler = std::function<void(std::shared_ptr<engine::Texture2D>, T)>;

    // One request.
    class LoadQueueDataBase {
    public:
        virtual ~LoadQueueDataBase() = default;
        std::string imgName;
        bool encrypt = false;           // decode the downloaded bytes ourselves
        bool nolongerReadable = false;  // keep no processor copy of the pixels
        bool Immediate = false;         // dropped from the cache at the last Unload
        virtual void onLoaded(const std::shared_ptr<engine::Texture2D>& texture) {}
    };

    template <typename T>
    class LoadQueueData : public LoadQueueDataBase {
    public:
        Texture2DLoadedHandler<T> onLoadedHandler;
        T param{};
        // A handler that throws is logged and goes no further.
        void onLoaded(const std::shared_ptr<engine::Texture2D>& texture) override;
    };

    // One cached texture.
    struct LoadedDataCache {
        std::string ImgName;
        std::shared_ptr<engine::Texture2D> Texture;
        int InstanceId = 0;
        int RefCount = 0;
        bool Immediate = false;
        // True when the entry is finished with; destroys an unreferenced texture.
        bool Check();
    };

    // Parallel reads.
    template <typename T>
    static void Load(std::string imgName, Texture2DLoadedHandler<T> onLoaded, T param) {
        load(make(std::move(imgName), std::move(onLoaded), std::move(param), false, true, false));
    }
    template <typename T>
    static void Load(std::string imgName, Texture2DLoadedHandler<T> onLoaded, T param,
                     bool encrypt) {
        load(make(std::move(imgName), std::move(onLoaded), std::move(param), encrypt, false, false));
    }
    template <typename T>
    static void Load(std::string imgName, Texture2DLoadedHandler<T> onLoaded, T param,
                     bool encrypt, bool nolongerReadable) {
        load(make(std::move(imgName), std::move(onLoaded), std::move(param), encrypt,
                  nolongerReadable, false));
    }
    // Queued reads, one at a time, first in first out. The short form decodes the bytes itself.
    template <typename T>
    static void LoadQueue(std::string imgName, Texture2DLoadedHandler<T> onLoaded, T param,
                          bool immediate) {
        loadqueue(make(std::move(imgName), std::move(onLoaded), std::move(param), true, false,
                       immediate));
    }
    template <typename T>
    static void LoadQueue(std::string imgName, Texture2DLoadedHandler<T> onLoaded, T param,
                          bool encrypt, bool immediate) {
        loadqueue(make(std::move(imgName), std::move(onLoaded), std::move(param), encrypt, false,
                       immediate));
    }
    template <typename T>
    static void LoadQueue(std::string imgName, Texture2DLoadedHandler<T> onLoaded, T param,
                          bool encrypt, bool nolongerReadable, bool immediate) {
        loadqueue(make(std::move(imgName), std::move(onLoaded), std::move(param), encrypt,
                       nolongerReadable, immediate));
    }
    // A picture from a full address, not cached and not queued.
    template <typename T>
    static void LoadDefinePhoto(std::string url, Texture2DLoadedHandler<T> onLoaded, T param,
                                bool encrypt = false, bool nolongerReadable = false) {
        loadDefinePhoto(make(std::move(url), std::move(onLoaded), std::move(param), encrypt,
                             nolongerReadable, false));
    }

    // Gives back one reference.
    static void Unload(const std::shared_ptr<engine::Texture2D>& texture);
    // Drops every entry that is finished with, destroying unreferenced textures.
    static void ClearUselessCache();

    static void StartLoad(std::shared_ptr<LoadQueueDataBase> request, bool queuemode);
    static void LoadQueue(std::shared_ptr<LoadQueueDataBase> request);

    // The reference count of a cached name, or -1 when it is not cached (tests, inspection).
    static int refCount(const std::string& imgName);
    static std::size_t cachedCount();
    static std::size_t queuedCount();
    // Forgets the caches and the queue (test fixtures).
    static void resetForTests();

    void onDestroy() override;

private:
    template <typename T>
    static std::shared_ptr<LoadQueueDataBase> make(std::string imgName,
                                                   Texture2DLoadedHandler<T> onLoaded, T param,
                                                   bool encrypt, bool nolongerReadable,
                                                   bool immediate) {
        auto r = std::make_shared<LoadQueueData<T>>();
        r->imgName = std::move(imgName);
        r->onLoadedHandler = std::move(onLoaded);
        r->param = std::move(param);
        r->encrypt = encrypt;
        r->nolongerReadable = nolongerReadable;
        r->Immediate = immediate;
        return r;
    }
    static void load(std::shared_ptr<LoadQueueDataBase> request) { StartLoad(std::move(request), false); }
    static void loadqueue(std::shared_ptr<LoadQueueDataBase> request) { LoadQueue(std::move(request)); }
    static void loadDefinePhoto(std::shared_ptr<LoadQueueDataBase> request);
    static TextureLoader* createLoader();
    static void answer(LoadQueueDataBase& request, const std::shared_ptr<engine::Texture2D>& texture);

    engine::Routine loadRoutine(std::shared_ptr<LoadQueueDataBase> request, bool queuemode);
    engine::Routine readOne(std::shared_ptr<LoadQueueDataBase> request);
    engine::Routine definePhotoRoutine(std::shared_ptr<LoadQueueDataBase> request);

    std::shared_ptr<LoadQueueDataBase> mCurrentLoading;  // the name other code uses
    bool m_queueMode = false;
};

// The texture an image read produced, or null: with `decodeOurselves` a new 4 x 4 ARGB32
// texture without mipmaps takes the decoded image; otherwise the decoded texture is readable
// unless `nolongerReadable`.
std::shared_ptr<engine::Texture2D> textureFromRequest(const engine::WebRequest& request,
                                                      bool decodeOurselves, bool nolongerReadable);
// The file name of an image name without folder and extension ("textures/a/b.jpg" is "b").
std::string textureNameOf(const std::string& imgName);

namespace detail {
void callTextureHandler(const std::string& imgName, const std::function<void()>& call);
}

template <typename T>
void TextureLoader::LoadQueueData<T>::onLoaded(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!onLoadedHandler) return;
    detail::callTextureHandler(imgName, [&] { onLoadedHandler(texture, param); });
}

}  // namespace assets
