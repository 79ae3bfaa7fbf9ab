/*
 * Reads bundles from JSON bytes and hands out their assets by name. Both load functions end in
 * loadFromMemory, which checks the container, turns each entry into an asset through makeAsset and
 * gives either a complete bundle or null with a logged reason. Textures arrive as base64 text, so
 * the codec for it lives here too. A bundle shares ownership of its assets with its callers until
 * unload drops its side, and a process-wide counter records each bundle's first unload.
 */
#include "engine/asset_bundle.h"

#include "engine/audio/audio_clip.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/services.h"
#include "engine/templates.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<int> g_unloads{0};

// The position of a character is its six-bit value, so this one table serves both decoding and
// encoding: 'A' is 0, 'a' is 26, '/' is 63.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' is not in the alphabet and gives -1 like any other foreign character, so decodeBase64 has to
// recognise padding before it calls this.
int base64Value(char c) {
    size_t pos = kAlphabet.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// The string under `key`, empty when it is missing or not a string (json::value would throw).
std::string stringOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One asset of a bundle from its JSON entry, or null with the reason in `error`.
std::shared_ptr<Asset> makeAsset(const nlohmann::json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "an asset entry must be an object";
        return nullptr;
    }
    std::string kind = stringOf(entry, "kind");
    std::string name = stringOf(entry, "name");
    if (name.empty()) {
        error = "an asset entry needs a name";
        return nullptr;
    }
    // at() throws on a missing key and get() on a value of the wrong type. The catch below turns
    // both into a reason in `error`, so the branches need no checks of their own for them.
    try {
        if (kind == "text") return std::make_shared<TextAsset>(name, entry.at("text").get<std::string>());
        if (kind == "audio") {
            double seconds = entry.at("seconds").get<double>();
            // Negated so that NaN would be refused as well. Without this check AudioClip would
            // quietly turn a negative length into 0.
            if (!(seconds >= 0)) {
                error = "audio '" + name + "' has a negative length";
                return nullptr;
            }
            return std::make_shared<AudioClip>(name, seconds);
        }
        if (kind == "template") {
            const nlohmann::json& tree = entry.at("tree");
            if (!tree.is_object()) {
                error = "template '" + name + "' needs an object tree";
                return nullptr;
            }
            return std::make_shared<TemplateAsset>(name, tree);
        }
        if (kind == "texture") {
            std::vector<uint8_t> png;
            if (!decodeBase64(entry.at("png").get<std::string>(), png)) {
                error = "texture '" + name + "' is not base64";
                return nullptr;
            }
            auto texture = std::make_shared<Texture2D>(1, 1);
            texture->setName(name);
            if (!texture->loadImage(png)) {
                error = "texture '" + name + "' is not an image";
                return nullptr;
            }
            return texture;
        }
    } catch (const nlohmann::json::exception& e) {
        error = "asset '" + name + "': " + e.what();
        return nullptr;
    }
    // Reached when no branch matched, which includes an entry with no kind or one that is not a
    // string: `kind` is empty then.
    error = "asset '" + name + "' has an unknown kind '" + kind + "'";
    return nullptr;
}

}  // namespace

// Each four characters make 24 bits, cut into up to three bytes. "TWE=" gives the values 19, 22, 4
// and 0, so n is 0x4D6100; with one pad character only 0x4D and 0x61 are written. Empty text
// succeeds with no bytes.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only in the last two places of the last group. Anywhere else '=' goes
            // on to the checks below and fails, as in "T===".
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad) {  // data after padding
                out.clear();
                return false;
            }
            v[k] = base64Value(c);
            if (v[k] < 0) {
                out.clear();
                return false;
            }
        }
        uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return true;
}

// The reverse of decodeBase64, with missing bytes of the last group taken as zero bits and marked
// by '='. The single byte 0x4D gives n = 0x4D0000, whose first two values are 19 and 16, so the
// result is "TQ==".
std::string encodeBase64(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

GameObject* TemplateAsset::instantiate(GameObject* parent) const {
    // Registered under a name of its own so nested references and diagnostics name the bundle's
    // template; a registration replaces any earlier one of that name.
    std::string path = "bundle:" + name();
    // Must come before instantiate, which finds the tree by this path.
    Templates::registerTemplate(path, m_tree);
    return Templates::instantiate(path, parent);
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromMemory(std::span<const uint8_t> bytes,
                                                         std::string_view what) {
    // The last argument turns exceptions off, so malformed bytes come back as a discarded value
    // that the next line can test.
    nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::errorf("AssetBundle: {} is not an asset bundle", what);
        return nullptr;
    }
    if (stringOf(doc, "format") != "bundle-1") {
        Log::errorf("AssetBundle: {} has no known bundle format", what);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    std::string error;
    // A missing or null "main" is allowed and leaves mainAsset() null; one that is present but
    // faulty rejects the bundle.
    if (auto it = doc.find("main"); it != doc.end() && !it->is_null()) {
        bundle->m_main = makeAsset(*it, error);
        if (!bundle->m_main) {
            Log::errorf("AssetBundle: {}: {}", what, error);
            return nullptr;
        }
        // Goes in first, and emplace never replaces an entry: an asset in the array with the main
        // asset's name is not added, and among equal names in the array the first stays.
        bundle->m_assets.emplace(bundle->m_main->name(), bundle->m_main);
    }
    if (auto it = doc.find("assets"); it != doc.end()) {
        if (!it->is_array()) {
            Log::errorf("AssetBundle: {}: \"assets\" must be an array", what);
            return nullptr;
        }
        for (const nlohmann::json& entry : *it) {
            std::shared_ptr<Asset> asset = makeAsset(entry, error);
            // One bad entry rejects the whole bundle; the assets made so far go away with it.
            if (!asset) {
                Log::errorf("AssetBundle: {}: {}", what, error);
                return nullptr;
            }
            bundle->m_assets.emplace(asset->name(), asset);
        }
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFile(const std::filesystem::path& file) {
    std::optional<std::vector<uint8_t>> bytes = FileSystem::readBytes(file);
    if (!bytes) return nullptr;
    return loadFromMemory(*bytes, file.generic_string());
}

std::shared_ptr<Asset> AssetBundle::loadAsset(std::string_view name) const {
    if (m_unloaded) return nullptr;
    auto it = m_assets.find(name);
    return it == m_assets.end() ? nullptr : it->second;
}

// Names come out in the map's sorted order, not that of the file, and the list is empty after
// unload.
std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> out;
    for (const auto& [name, asset] : m_assets) out.push_back(name);
    return out;
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
    // Only the first call counts. After unload(false) the map is empty, so a later unload(true)
    // destroys nothing.
    if (m_unloaded) return;
    m_unloaded = true;
    ++g_unloads;
    if (unloadAllLoadedObjects) {
        // Has to run before the map is cleared. The main asset is in the map too, so it needs no
        // call of its own.
        for (auto& [name, asset] : m_assets) asset->destroy();
    }
    m_assets.clear();
    m_main.reset();
}

int AssetBundle::unloadCount() { return g_unloads.load(); }
void AssetBundle::resetUnloadCount() { g_unloads = 0; }

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// The constant exists so that its initializer files the reset callback during static
// initialization.
[[maybe_unused]] const bool kFiledAssetBundle0 = engine::services().onReset(
    "engine::AssetBundle unload count", [] { engine::AssetBundle::resetUnloadCount(); });
}  // namespace
