// Asset bundles as the engine reads them from bytes (a file or a web request). Our bundles are
// a small UTF-8 JSON container, so they travel through web requests and cache files unchanged:
//   {"format": "bundle-1",
//    "main": {"kind": "audio", "name": "line_01", "seconds": 2.0},
//    "assets": [{"kind": "text", "name": "notes", "text": "..."},
//               {"kind": "texture", "name": "icon", "png": "<base64 PNG>"},
//               {"kind": "template", "name": "panels/Tip", "tree": {...node...}}]}
// Bytes that do not parse as such a container give no bundle.
#pragma once

#include "engine/resources.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A text carried by a bundle.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// An object template carried by a bundle; instantiate it with `instantiate`.
class TemplateAsset : public Asset {
public:
    TemplateAsset(std::string name, nlohmann::json tree)
        : Asset(std::move(name)), m_tree(std::move(tree)) {}
    const nlohmann::json& tree() const { return m_tree; }
    // Builds the template under `parent` through the engine's template loader.
    GameObject* instantiate(GameObject* parent = nullptr) const;

private:
    nlohmann::json m_tree;
};

class AssetBundle : public Asset {
public:
    // The bundle in the bytes, or null with a diagnostic naming `what` (a file or an address).
    static std::shared_ptr<AssetBundle> loadFromMemory(std::span<const uint8_t> bytes,
                                                       std::string_view what = "bundle");
    static std::shared_ptr<AssetBundle> loadFromFile(const std::filesystem::path& file);

    // The bundle's main asset, or null when it has none.
    std::shared_ptr<Asset> mainAsset() const { return m_main; }
    // An asset by name (the main asset included), or null.
    std::shared_ptr<Asset> loadAsset(std::string_view name) const;
    std::vector<std::string> assetNames() const;

    // Lets the bundle go. With `unloadAllLoadedObjects` the assets it gave out are destroyed
    // too; without, they stay usable by whoever holds them.
    void unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const { return m_unloaded; }

    // How many bundles were unloaded, for tests of cache code.
    static int unloadCount();
    static void resetUnloadCount();

private:
    AssetBundle() : Asset("AssetBundle") {}
    std::shared_ptr<Asset> m_main;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> m_assets;
    bool m_unloaded = false;
};

// Base64 text to bytes; empty and false on a character outside the alphabet or bad padding.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out);
std::string encodeBase64(std::span<const uint8_t> bytes);

}  // namespace engine
