// Loading assets by resource path through asset bundles: `Res` looks the path and asked kind up
// in the bundle index ("res/res.txt"); an indexed asset comes from its bundle after the bundles
// it depends on, anything else from the built-in resources. Held bundles carry a reference and a
// protect count. `ResLoader` reads bundle files (simultaneous asks for one file share one read)
// and `ResConfigLoader` reads the index text.
#pragma once

#include "core/hash_string.h"
#include "core/singleton.h"
#include "engine/asset_bundle.h"
#include "engine/component.h"
#include "engine/routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class AnimationClip;
class AudioClip;
class Material;
class Mesh;
class Shader;
class Texture;
class Texture2D;
class WebRequest;
}  // namespace engine

namespace assets {

using core::HashString;
using core::HashStringGroup;

// The asked kind of a load; it picks the suffix of the bundle key. Exact kinds only: a 2D
// texture is not the base texture kind.
enum class ResKind {
    AnimationClip,
    AudioClip,
    Font,
    GuiSkin,
    Material,
    Mesh,
    PhysicsMaterial,
    Prefab,
    Shader,
    Text,
    Texture,
    Other,
};

std::string_view resKindSuffix(ResKind kind);

template <typename T>
constexpr ResKind resKindOf() {
    if constexpr (std::is_same_v<T, engine::AnimationClip>) return ResKind::AnimationClip;
    else if constexpr (std::is_same_v<T, engine::AudioClip>) return ResKind::AudioClip;
    else if constexpr (std::is_same_v<T, engine::Material>) return ResKind::Material;
    else if constexpr (std::is_same_v<T, engine::Mesh>) return ResKind::Mesh;
    else if constexpr (std::is_same_v<T, engine::TemplateAsset>) return ResKind::Prefab;
    else if constexpr (std::is_same_v<T, engine::Shader>) return ResKind::Shader;
    else if constexpr (std::is_same_v<T, engine::TextAsset>) return ResKind::Text;
    else if constexpr (std::is_same_v<T, engine::Texture>) return ResKind::Texture;
    else return ResKind::Other;
}

namespace detail {
// The built-in resource of each kind at a path, or null.
std::shared_ptr<engine::Asset> builtinTexture(std::string_view path);
std::shared_ptr<engine::Asset> builtinMaterial(std::string_view path);
std::shared_ptr<engine::Asset> builtinAudioClip(std::string_view path);
std::shared_ptr<engine::Asset> builtinAnimationClip(std::string_view path);
std::shared_ptr<engine::Asset> builtinText(std::string_view path);
std::shared_ptr<engine::Asset> builtinTemplate(std::string_view path);
std::shared_ptr<engine::Asset> builtinOther(std::string_view path);

template <typename T>
std::shared_ptr<engine::Asset> builtin(std::string_view path) {
    if constexpr (std::is_same_v<T, engine::Texture> || std::is_same_v<T, engine::Texture2D>)
        return builtinTexture(path);
    else if constexpr (std::is_same_v<T, engine::Material>) return builtinMaterial(path);
    else if constexpr (std::is_same_v<T, engine::AudioClip>) return builtinAudioClip(path);
    else if constexpr (std::is_same_v<T, engine::AnimationClip>) return builtinAnimationClip(path);
    else if constexpr (std::is_same_v<T, engine::TextAsset>) return builtinText(path);
    else if constexpr (std::is_same_v<T, engine::TemplateAsset>) return builtinTemplate(path);
    else return builtinOther(path);
}
}  // namespace detail

class Res {
public:
    using ResLoaderDelegate = std::function<void()>;
    template <typename T>
    using ResourcesLoadedDelegate = std::function<void(std::shared_ptr<T>)>;
    using AssetDelegate = std::function<void(std::shared_ptr<engine::Asset>)>;
    using BuiltinLoader = std::shared_ptr<engine::Asset> (*)(std::string_view);

    // Reads the bundle index and calls onFinish, also when it is missing or empty.
    static void init(ResLoaderDelegate onFinish);
    // Parses index text into the index (what init does with the text it read).
    static void parseIndex(std::string_view text);

    // The asset of kind T at path; onLoaded runs exactly once, before Load returns when the
    // path is not indexed or its bundle is held, else from a later frame. Null when missing
    // or of another kind.
    template <typename T>
    static void Load(std::string path, ResourcesLoadedDelegate<T> onLoaded) {
        load(std::move(path), resKindOf<T>(), adapt<T>(std::move(onLoaded)), false,
             &detail::builtin<T>);
    }
    // The same, protecting the bundles against UnloadAll.
    template <typename T>
    static void LoadProtect(std::string path, ResourcesLoadedDelegate<T> onLoaded) {
        load(std::move(path), resKindOf<T>(), adapt<T>(std::move(onLoaded)), true,
             &detail::builtin<T>);
    }
    // Gives back the bundle references a load of the asset took; false when it is null or did
    // not come from a bundle.
    static bool Unload(const std::shared_ptr<engine::Asset>& asset);
    // Gives back one use of every held bundle that is not protected.
    static void UnloadAll();

    // The key of (path, kind) in the index: MD5 hex of path + suffix when the index keys are
    // digests, else path + suffix.
    static std::string bundleKey(std::string_view path, ResKind kind);
    static bool isHashPath();

    // What the bookkeeping holds for a bundle name, for inspection and tests.
    struct BundleState {
        int refCount = 0;
        int protect = 0;
        bool holdsBundle = false;
    };
    static std::optional<BundleState> bundleState(std::string_view name);
    static std::size_t heldCount();
    // Forgets the index and every held bundle (test fixtures).
    static void resetForTests();

private:
    template <typename T>
    static AssetDelegate adapt(ResourcesLoadedDelegate<T> onLoaded) {
        return [onLoaded = std::move(onLoaded)](std::shared_ptr<engine::Asset> asset) {
            if (onLoaded) onLoaded(std::dynamic_pointer_cast<T>(asset));
        };
    }
    static void load(std::string path, ResKind kind, AssetDelegate onLoaded, bool protect,
                     BuiltinLoader builtin);
};

// The loader of bundle files, on the persistent scene object "ResLoader".
class ResLoader : public engine::Behaviour {
public:
    using ResourcesLoadedDelegate = std::function<void(std::shared_ptr<engine::AssetBundle>)>;

    static ResLoader* Instance();
    // Reads the bundle at the address and calls onLoaded with it or null; a read of the same
    // address under way takes the callback instead.
    void Load(const std::string& path, ResourcesLoadedDelegate onLoaded);
    bool isLoading(const std::string& path) const { return loadings.count(path) > 0; }

    void onDestroy() override;

private:
    engine::Routine read(std::string path);
    void finish(const std::string& path, const std::shared_ptr<engine::AssetBundle>& bundle);

    // The name other code uses.
    std::map<std::string, std::vector<ResourcesLoadedDelegate>> loadings;
};

// Reads one text on a temporary scene object "ResConfigLoader", destroyed after the read.
class ResConfigLoader : public engine::Behaviour {
public:
    using ResConfigLoaderDelegate = std::function<void(std::optional<std::string>)>;
    static void Load(const std::string& path, ResConfigLoaderDelegate onLoaded);

private:
    engine::Routine read(std::string path, ResConfigLoaderDelegate onLoaded);
};

// The bundle a finished web request carries, or null (with a diagnostic) when it failed or is
// no bundle.
std::shared_ptr<engine::AssetBundle> bundleFromRequest(const engine::WebRequest& request);

}  // namespace assets
