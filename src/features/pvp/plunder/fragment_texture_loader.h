// The treasure pictures the fragment widgets cut into pieces: one material a picture path,
// shared by every widget that shows it and counted, so the picture goes when the last widget
// lets it go. A path asked for while its picture is on its way waits for the same load; a
// waiter gone before the arrival takes no share, and a load that fails answers every waiter
// with no material and is forgotten, so the next request loads again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Material;
class Texture2D;
}  // namespace engine

namespace features::pvp {

class PlunderFragmentTextureLoader : public core::Singleton<PlunderFragmentTextureLoader> {
public:
    static constexpr const char* kShader = "Unlit/Transparent Colored";
    using Done = std::function<void(std::shared_ptr<engine::Material>)>;
    // Reads a picture and answers with it, or with null when it cannot be read.
    using TextureSource =
        std::function<void(const std::string& path, std::function<void(std::shared_ptr<engine::Texture2D>)>)>;

    // `done` runs with the material (one share taken for `owner`) or null; never when `owner`
    // is gone by then.
    void Load(const std::string& path, engine::GameObject* owner, Done done);
    // Gives one share back; the last one frees the material.
    void Unload(const std::string& path);
    int refCount(const std::string& path) const;
    bool isPending(const std::string& path) const { return m_pending.count(path) != 0; }
    // The picture reader; the texture loader's unless a test sets another.
    void setSource(TextureSource source) { m_source = std::move(source); }

private:
    friend class core::Singleton<PlunderFragmentTextureLoader>;
    PlunderFragmentTextureLoader();
    void arrived(const std::string& path, const std::shared_ptr<engine::Texture2D>& texture);

    struct Waiter {
        engine::Ref<engine::GameObject> owner;
        Done done;
    };
    struct Entry {
        std::shared_ptr<engine::Material> material;
        int refs = 0;
    };
    std::map<std::string, Entry> m_cache;
    std::map<std::string, std::vector<Waiter>> m_pending;
    TextureSource m_source;
};

}  // namespace features::pvp
