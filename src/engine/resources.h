// Assets and the built-in resources: `Asset` is the base of every loadable thing (textures,
// materials, meshes, shaders, clips), and `Resources` finds what the engine loads by path
// without extension under the content folder's resources/, or what tests registered in memory.
#pragma once

#include "engine/object.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
class Texture2D;
class Material;
class Mesh;
class AudioClip;
class AnimationClip;

// Engine flags that keep an asset out of saving and out of unloading of unused assets.
enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool hasFlag(HideFlags set, HideFlags flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) ==
           static_cast<uint32_t>(flag);
}

// Base of assets. Assets are shared (`std::shared_ptr`); destroying one marks it dead for every
// handle at once and frees its heavy data, while holders keep a valid (dead) object.
class Asset : public Object {
public:
    Asset() = default;
    explicit Asset(std::string name) : Object(std::move(name)) {}

    HideFlags hideFlags() const { return m_hideFlags; }
    void setHideFlags(HideFlags flags) { m_hideFlags = flags; }

    // The path it was loaded from (empty for assets made at run time).
    const std::string& resourcePath() const { return m_resourcePath; }
    void setResourcePath(std::string path) { m_resourcePath = std::move(path); }

    // Destroys the asset at once. Idempotent.
    void destroy();
    // Frees the asset's loaded data while the object stays (Resources::unloadAsset).
    virtual void unloadData() {}

protected:
    // Frees what the asset holds; runs once, from destroy().
    virtual void onDestroy() {}

private:
    HideFlags m_hideFlags = HideFlags::None;
    std::string m_resourcePath;
};

// What a resource path names, from its file's extension or its registration.
enum class ResourceKind {
    None,
    Template,  // ".json": an object template
    Text,      // ".txt", ".bytes", ".xml"
    Texture,   // ".png", ".jpg", ".jpeg"
    Material,  // ".mat.json"
    Clip,      // ".clip.json": an audio or animation clip descriptor
    Atlas,     // ".atlas.json": a UI atlas descriptor
    Other,     // a registered asset of another type
};

std::string_view toString(ResourceKind kind);

// Process-wide. Paths are relative, use "/" and have no extension; they never leave the root.
// Registrations take precedence over files, and loaded assets are cached until
// unloadUnusedAssets() finds them unused.
class Resources {
public:
    // The folder that holds the resources (the content folder's resources/).
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    static bool exists(std::string_view path);
    static ResourceKind kindOf(std::string_view path);
    static bool isTemplate(std::string_view path) { return kindOf(path) == ResourceKind::Template; }
    static bool isText(std::string_view path) { return kindOf(path) == ResourceKind::Text; }
    static bool isTexture2D(std::string_view path) { return kindOf(path) == ResourceKind::Texture; }
    static bool isMaterial(std::string_view path) { return kindOf(path) == ResourceKind::Material; }

    // The text of a text asset or of an object template (text assets win when both exist).
    static std::optional<std::string> loadText(std::string_view path);
    // The raw text of the descriptor of one kind (Template, Text, Material, Clip, Atlas).
    static std::optional<std::string> loadDescriptor(std::string_view path, ResourceKind kind);
    // The bytes of a text asset (".bytes" files are the binary ones).
    static std::optional<std::vector<uint8_t>> loadBytes(std::string_view path);

    // Cached: the same path answers the same object until it is unloaded.
    static std::shared_ptr<Texture2D> loadTexture(std::string_view path);
    static std::shared_ptr<Material> loadMaterial(std::string_view path);
    static std::shared_ptr<AudioClip> loadAudioClip(std::string_view path);
    static std::shared_ptr<AnimationClip> loadAnimationClip(std::string_view path);
    // A registered asset of any other type.
    static std::shared_ptr<Object> loadAsset(std::string_view path);

    // In-memory resources for tests.
    static void registerText(std::string_view path, std::string text,
                             ResourceKind kind = ResourceKind::Text);
    static std::shared_ptr<Texture2D> registerTexture(std::string_view path, int width, int height);
    static void registerTexture(std::string_view path, std::shared_ptr<Texture2D> texture);
    static void registerAsset(std::string_view path, std::shared_ptr<Object> asset);
    // Drops every registration and the cache of loaded assets.
    static void clearRegistered();

    // Destroys and forgets cached assets that nothing else holds (and that are not marked
    // DontUnloadUnusedAsset), and drops the parsed template files. Counted, for tests.
    static void unloadUnusedAssets();
    static int unloadUnusedAssetsCount();
    // Frees one asset's data while the object stays (an audio clip reads as released).
    static void unloadAsset(Asset& asset);

    // Checks a resource path: relative, no "..", "." or empty segments, no backslash. Logs a
    // diagnostic naming the path when it is refused.
    static bool checkPath(std::string_view path);
};

// Asset references in templates and clones: an asset loaded from the resources is written as
// its path; one made at run time as {"asset": instanceId}, which resolves while the asset lives,
// so that cloning a live object keeps such references. null is no asset.
nlohmann::json assetReferenceToJson(const std::shared_ptr<Asset>& asset);
namespace detail {
std::shared_ptr<Asset> liveAsset(int32_t instanceId);
[[noreturn]] void badAssetReference(const nlohmann::json& j, std::string_view what);
}  // namespace detail

// Resolves the form above for an asset of type T; throws std::runtime_error (which template
// loading reports with the file and field) when nothing of that type answers.
template <typename T>
std::shared_ptr<T> assetReferenceFromJson(const nlohmann::json& j, std::string_view what) {
    if (j.is_null()) return nullptr;
    std::shared_ptr<T> out;
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        if constexpr (std::is_same_v<T, Material>) {
            out = Resources::loadMaterial(path);
        } else if constexpr (std::is_same_v<T, Texture2D> || std::is_same_v<T, Texture>) {
            out = Resources::loadTexture(path);
        } else if constexpr (std::is_same_v<T, AudioClip>) {
            out = Resources::loadAudioClip(path);
        } else if constexpr (std::is_same_v<T, AnimationClip>) {
            out = Resources::loadAnimationClip(path);
        } else {
            out = std::dynamic_pointer_cast<T>(Resources::loadAsset(path));
        }
    } else if (j.is_object() && j.contains("asset") && j["asset"].is_number_integer()) {
        out = std::dynamic_pointer_cast<T>(detail::liveAsset(j["asset"].get<int32_t>()));
    }
    if (!out) detail::badAssetReference(j, what);
    return out;
}

}  // namespace engine
