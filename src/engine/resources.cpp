/*
 * Finds resources by extensionless path, builds typed assets from them and keeps the results. A
 * typed load checks the path, then tries a registered asset, then the cache, and then reads text
 * or bytes from a registration or from disk. What it builds enters the cache once it is complete,
 * so a failed load is tried afresh on the next call. Registrations, cache and root folder share
 * one process-wide state, and cached assets stay until an unload pass finds that only the cache
 * holds them. Asset references in JSON use the resource path when there is one, and otherwise an
 * instance id looked up in a separate table of weak pointers.
 */
#include "engine/resources.h"

#include "engine/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/services.h"
#include "engine/templates.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// Marked before the hook runs, so a destroy() called again from inside onDestroy() returns at the
// first line and the hook runs once.
void Asset::destroy() {
    if (isDestroyed()) return;
    markDestroyed();
    onDestroy();
}

// These words end up in log messages: loadDescriptor() passes them to logMissing(), which is why
// Other reads "asset".
std::string_view toString(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::None:
            return "none";
        case ResourceKind::Template:
            return "template";
        case ResourceKind::Text:
            return "text";
        case ResourceKind::Texture:
            return "texture";
        case ResourceKind::Material:
            return "material";
        case ResourceKind::Clip:
            return "clip";
        case ResourceKind::Atlas:
            return "atlas";
        case ResourceKind::Other:
            return "asset";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "none";
}

namespace {

// The order in which kinds answer kindOf() when one path names several.
constexpr std::array kKindOrder{ResourceKind::Template, ResourceKind::Text, ResourceKind::Texture,
                                ResourceKind::Material, ResourceKind::Clip, ResourceKind::Atlas,
                                ResourceKind::Other};

// Endings that also match ".json" but belong to other kinds. Keep them in step with
// extensionsOf(): a new compound ending listed only there would also be found as a template.
constexpr std::array<std::string_view, 3> kCompoundSuffixes{".mat.json", ".clip.json",
                                                            ".atlas.json"};

// The order is the lookup priority, because findFile() returns the first file that exists: with
// both "x.png" and "x.jpg" on disk, "x" is the PNG. None and Other have no extensions, so they are
// never found on disk.
std::vector<std::string_view> extensionsOf(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Template:
            return {".json"};
        case ResourceKind::Text:
            return {".txt", ".bytes", ".xml"};
        case ResourceKind::Texture:
            return {".png", ".jpg", ".jpeg"};
        case ResourceKind::Material:
            return {".mat.json"};
        case ResourceKind::Clip:
            return {".clip.json"};
        case ResourceKind::Atlas:
            return {".atlas.json"};
        case ResourceKind::None:
        case ResourceKind::Other:
            break;
    }
    return {};
}

// One of the two members is filled: registerText() sets text, which the loaders still parse, and
// registerAsset() sets asset, which is handed out as it is.
struct Registration {
    std::optional<std::string> text;
    std::shared_ptr<Object> asset;
};

// The kind is part of the key, so a texture and a material of the same path have separate entries.
// Audio and animation clips share Clip and therefore share one entry.
struct CacheKey {
    std::string path;
    ResourceKind kind;
    bool operator<(const CacheKey& o) const {
        if (path != o.path) return path < o.path;
        return kind < o.kind;
    }
};

struct State {
    fs::path root = "content/resources";
    // Keyed by path and then by kind, so one path can hold several registrations. std::less<> lets
    // find() take a string_view without building a string.
    std::map<std::string, std::map<ResourceKind, Registration>, std::less<>> registered;
    // Holds strong references. A use count of 1 therefore means that nobody but the cache has the
    // asset, which is what unloadUnusedAssets() tests.
    std::map<CacheKey, std::shared_ptr<Object>> cache;
    int unloadCount = 0;
};

// Built on the first call, so code that runs during static initialisation finds it ready whatever
// the order of the source files.
State& state() {
    static State s;
    return s;
}

// The pointer leads into the map: it survives other registrations being added, but not
// clearRegistered(), so use it at once and don't store it.
const Registration* findRegistration(std::string_view path, ResourceKind kind) {
    auto& reg = state().registered;
    auto it = reg.find(path);
    if (it == reg.end()) return nullptr;
    auto k = it->second.find(kind);
    return k == it->second.end() ? nullptr : &k->second;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Tries each extension of the kind under the root. The caller must have passed the path through
// checkPath(), as nothing here stops ".." from climbing out of the root.
std::optional<fs::path> findFile(std::string_view path, ResourceKind kind) {
    for (std::string_view ext : extensionsOf(kind)) {
        std::string name = std::string(path) + std::string(ext);
        if (kind == ResourceKind::Template) {
            bool compound = false;
            for (std::string_view s : kCompoundSuffixes) compound |= endsWith(name, s);
            if (compound) continue;  // "x.mat" + ".json" is a material, not a template
        }
        fs::path file = state().root / fs::path(name);
        // With the error_code overload, a path the system cannot examine counts as not found
        // instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

// The registration is asked first, which spares the disk access when it answers.
bool hasKind(std::string_view path, ResourceKind kind) {
    return findRegistration(path, kind) != nullptr || findFile(path, kind).has_value();
}

// Opened at its end so that tellg() gives the size, then rewound. Binary mode keeps the bytes as
// they are, which loadBytes() and the texture loader rely on.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::warningf("Resources: cannot read '{}'", file.string());
        return std::nullopt;
    }
    // Read at the size the file has, in one go, rather than copied through a growing stream.
    std::string text;
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        // Cuts the string to what was really read, in case the file became shorter after its size
        // was taken.
        text.resize(static_cast<size_t>(in.gcount()));
    }
    // Whatever the file holds beyond that size (it grew, or it reports none).
    if (in && in.peek() != std::ifstream::traits_type::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += std::move(rest).str();
    }
    // Only bad() counts as an error here, because reaching the end of the file sets the eof and
    // fail bits in normal use.
    if (in.bad()) {
        Log::warningf("Resources: reading '{}' failed", file.string());
        return std::nullopt;
    }
    return text;
}

// The text of a resource of this kind, registered or from its file; no log when absent.
std::optional<std::string> textOf(std::string_view path, ResourceKind kind, std::string* source) {
    // A registration that holds an asset has no text, so the search goes on to the file.
    if (const Registration* r = findRegistration(path, kind); r && r->text) {
        // The source is used only in log messages, where it tells a registered text from a file on
        // disk.
        if (source) *source = "registered " + std::string(path);
        return r->text;
    }
    if (auto file = findFile(path, kind)) {
        if (source) *source = file->string();
        return readFile(*file);
    }
    return std::nullopt;
}

// Gives an asset its default name: "ui/icons/star" becomes "star", and a path without a slash is
// returned whole.
std::string lastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A hit must be of type T and not destroyed. Otherwise the entry is erased and null returned, so
// the caller goes on to load and can store a new object under the key.
template <typename T>
std::shared_ptr<T> cached(std::string_view path, ResourceKind kind) {
    auto& cache = state().cache;
    auto it = cache.find(CacheKey{std::string(path), kind});
    if (it == cache.end()) return nullptr;
    auto asset = std::dynamic_pointer_cast<T>(it->second);
    if (!asset || asset->isDestroyed()) {
        cache.erase(it);
        return nullptr;
    }
    return asset;
}

void remember(std::string_view path, ResourceKind kind, std::shared_ptr<Object> asset) {
    state().cache[CacheKey{std::string(path), kind}] = std::move(asset);
}

// Null when the registered asset is of another type, as when an audio clip is asked for and an
// animation clip is registered. Unlike cached(), it leaves the entry alone.
template <typename T>
std::shared_ptr<T> registeredAsset(std::string_view path, ResourceKind kind) {
    const Registration* r = findRegistration(path, kind);
    if (!r || !r->asset) return nullptr;
    return std::dynamic_pointer_cast<T>(r->asset);
}

// Logged at debug level, while a resource that exists but cannot be used gets a warning.
void logMissing(std::string_view what, std::string_view path) {
    Log::debugf("Resources: no {} at '{}'", what, path);
}

// Parses a JSON descriptor; a diagnostic naming the source and none when it is not an object.
std::optional<json> parseDescriptor(const std::string& text, const std::string& source,
                                    std::string_view what) {
    // The last argument turns exceptions off, so a syntax error yields a discarded value that is
    // tested next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::warningf("Resources: {} '{}' is not valid JSON", what, source);
        return std::nullopt;
    }
    // Callers use contains(), value() and operator[] with string keys, and these need an object.
    if (!j.is_object()) {
        Log::warningf("Resources: {} '{}' is not a JSON object", what, source);
        return std::nullopt;
    }
    return j;
}

// Returns null after a warning when the shader is missing or unknown, but a missing texture only
// costs that one property. A field of the wrong type throws json::exception, which loadMaterial()
// catches.
std::shared_ptr<Material> materialFromJson(const json& j, const std::string& path,
                                           const std::string& source) {
    if (!j.contains("shader") || !j["shader"].is_string()) {
        Log::warningf("Resources: material '{}' names no shader", source);
        return nullptr;
    }
    const std::string shaderName = j["shader"].get<std::string>();
    std::shared_ptr<Shader> shader = Shader::find(shaderName);
    if (!shader) {
        Log::warningf("Resources: material '{}' uses the unknown shader '{}'", source, shaderName);
        return nullptr;
    }
    auto m = std::make_shared<Material>(shader);
    m->setName(j.value("name", lastSegment(path)));
    if (j.contains("renderQueue")) m->setRenderQueue(j["renderQueue"].get<int>());
    // Goes through loadTexture(), so materials that name the same texture path share one cached
    // texture.
    auto texture = [&](const std::string& property, const json& value) {
        const std::string texPath = value.get<std::string>();
        std::shared_ptr<Texture2D> t = Resources::loadTexture(texPath);
        if (!t) {
            Log::warningf("Resources: material '{}': texture '{}' for {} is missing", source,
                          texPath, property);
            return;
        }
        m->setTexture(property, t);
    };
    // Applied before the "textures" table, so an entry there for the same property is set later.
    if (j.contains("mainTexture")) texture(std::string(Material::kMainTex), j["mainTexture"]);
    // Each table is copied out first: items() of a temporary would outlive it.
    auto table = [&](const char* key) { return j.value(key, json::object()); };
    // A table that is absent reads as an empty object, and its loop below does nothing.
    const json textures = table("textures"), floats = table("floats"), vectors = table("vectors"),
               colors = table("colors"), offsets = table("textureOffsets"),
               scales = table("textureScales");
    for (const auto& [property, value] : textures.items()) texture(property, value);
    for (const auto& [property, value] : floats.items()) m->setFloat(property, value.get<float>());
    for (const auto& [property, value] : vectors.items()) m->setVector(property, value.get<Vec4>());
    for (const auto& [property, value] : colors.items()) m->setColor(property, value.get<Color>());
    for (const auto& [property, value] : offsets.items())
        m->setTextureOffset(property, value.get<Vec2>());
    for (const auto& [property, value] : scales.items())
        m->setTextureScale(property, value.get<Vec2>());
    return m;
}

// Audio and animation clips share the ".clip.json" ending, and this field tells them apart.
// Without "kind" a descriptor counts as audio.
bool isAnimationDescriptor(const json& j) {
    return j.value("kind", "audio") == "animation";
}

}  // namespace

// Affects later file lookups only: assets that are already cached are still answered from the
// cache.
void Resources::setRoot(fs::path root) {
    state().root = std::move(root);
}

const fs::path& Resources::root() {
    return state().root;
}

// The gate in front of each lookup and registration: a path that passes can be appended to the
// root without leaving it by its own segments. A refusal is logged with its reason.
bool Resources::checkPath(std::string_view path) {
    auto refuse = [&](std::string_view why) {
        Log::warningf("Resources: refused path '{}': {}", path, why);
        return false;
    };
    if (path.empty()) return refuse("it is empty");
    // File functions that take C strings would end the name at the NUL and open something other
    // than the path checked.
    if (path.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");
    if (path.find('\\') != std::string_view::npos) return refuse("it holds a backslash");
    // The colon test also catches a drive prefix such as "C:x", which is_absolute() does not
    // report.
    if (path.front() == '/' || fs::path(std::string(path)).is_absolute() ||
        (path.size() > 1 && path[1] == ':'))
        return refuse("it is absolute");
    size_t start = 0;
    // The test is <= so that a trailing slash is seen. For "a/" the first segment is "a" and start
    // becomes 2, equal to the size; the second pass finds an empty segment and refuses the path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) return refuse("it has an empty segment");
        if (segment == "." || segment == "..") return refuse("it has a \".\" or \"..\" segment");
        start = end + 1;
    }
    return true;
}

// One path may name several kinds, and the first in kKindOrder is the answer: with "hero.json" and
// "hero.png" both present, "hero" is a Template. loadTexture("hero") still finds the picture,
// because the typed loaders look up their own kind.
ResourceKind Resources::kindOf(std::string_view path) {
    if (!checkPath(path)) return ResourceKind::None;
    for (ResourceKind kind : kKindOrder)
        if (hasKind(path, kind)) return kind;
    return ResourceKind::None;
}

bool Resources::exists(std::string_view path) {
    return kindOf(path) != ResourceKind::None;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    if (!checkPath(path)) return std::nullopt;
    // Text comes before Template here, the reverse of kKindOrder. The first kind that exists
    // decides, so a text file that cannot be read does not fall back to the template.
    for (ResourceKind kind : {ResourceKind::Text, ResourceKind::Template})
        if (hasKind(path, kind)) return textOf(path, kind, nullptr);
    logMissing("text", path);
    return std::nullopt;
}

std::optional<std::string> Resources::loadDescriptor(std::string_view path, ResourceKind kind) {
    if (!checkPath(path)) return std::nullopt;
    // For a kind registered as a ready asset this finds nothing unless there is also a file, since
    // such a registration has no text.
    if (auto text = textOf(path, kind, nullptr)) return text;
    logMissing(toString(kind), path);
    return std::nullopt;
}

// Built on loadText(), so it also answers with a template's bytes when there is no text asset.
std::optional<std::vector<uint8_t>> Resources::loadBytes(std::string_view path) {
    std::optional<std::string> text = loadText(path);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::shared_ptr<Texture2D> Resources::loadTexture(std::string_view path) {
    if (!checkPath(path)) return nullptr;
    if (auto t = registeredAsset<Texture2D>(path, ResourceKind::Texture)) return t;
    if (auto t = cached<Texture2D>(path, ResourceKind::Texture)) return t;
    // Goes straight to the file: pictures are not built from registered text.
    auto file = findFile(path, ResourceKind::Texture);
    if (!file) {
        logMissing("texture", path);
        return nullptr;
    }
    std::optional<std::string> bytes = readFile(*file);
    if (!bytes) return nullptr;
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->setName(lastSegment(path));
    // Views the local buffer, which is gone once this function returns.
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    // A packaged picture is decoded when first drawn: most are never drawn in a headless run.
    if (!texture->loadImageDeferred(data)) {
        Log::warningf("Resources: texture '{}' cannot be decoded", file->string());
        return nullptr;
    }
    // With a path set, assetReferenceToJson() writes the path instead of an instance id that is
    // good only while the asset lives.
    texture->setResourcePath(std::string(path));
    remember(path, ResourceKind::Texture, texture);
    return texture;
}

std::shared_ptr<Material> Resources::loadMaterial(std::string_view path) {
    if (!checkPath(path)) return nullptr;
    if (auto m = registeredAsset<Material>(path, ResourceKind::Material)) return m;
    if (auto m = cached<Material>(path, ResourceKind::Material)) return m;
    std::string source;
    std::optional<std::string> text = textOf(path, ResourceKind::Material, &source);
    if (!text) {
        logMissing("material", path);
        return nullptr;
    }
    std::optional<json> j = parseDescriptor(*text, source, "material");
    if (!j) return nullptr;
    std::shared_ptr<Material> material;
    // The get<>() calls throw on a field of the wrong type. One bad field rejects the whole
    // material, with a warning that names the source.
    try {
        material = materialFromJson(*j, std::string(path), source);
    } catch (const json::exception& e) {
        Log::warningf("Resources: material '{}' is malformed: {}", source, e.what());
        return nullptr;
    }
    // materialFromJson() has already logged the reason.
    if (!material) return nullptr;
    material->setResourcePath(std::string(path));
    remember(path, ResourceKind::Material, material);
    return material;
}

std::shared_ptr<AudioClip> Resources::loadAudioClip(std::string_view path) {
    if (!checkPath(path)) return nullptr;
    std::shared_ptr<AudioClip> clip = registeredAsset<AudioClip>(path, ResourceKind::Clip);
    if (!clip) clip = cached<AudioClip>(path, ResourceKind::Clip);
    // The clip's data may have been released by unloadAsset() since it was last handed out, so it
    // is asked to load before it is returned.
    if (clip) {
        clip->loadAudioData();
        return clip;
    }
    std::string source;
    std::optional<std::string> text = textOf(path, ResourceKind::Clip, &source);
    if (!text) {
        logMissing("audio clip", path);
        return nullptr;
    }
    std::optional<json> j = parseDescriptor(*text, source, "audio clip");
    if (!j) return nullptr;
    if (isAnimationDescriptor(*j)) {
        Log::warningf("Resources: clip '{}' is an animation clip, not an audio clip", source);
        return nullptr;
    }
    // The non-const operator[] adds a null when "seconds" is absent, so the number test below
    // covers a missing field too.
    const json& seconds = (*j)["seconds"];
    // is_number() must come first, because get<double>() throws on other types.
    if (!seconds.is_number() || !std::isfinite(seconds.get<double>()) ||
        seconds.get<double>() < 0) {
        Log::warningf("Resources: audio clip '{}' needs \"seconds\" as a number of at least 0",
                      source);
        return nullptr;
    }
    clip = std::make_shared<AudioClip>(lastSegment(path), seconds.get<double>());
    clip->setResourcePath(std::string(path));
    remember(path, ResourceKind::Clip, clip);
    return clip;
}

std::shared_ptr<AnimationClip> Resources::loadAnimationClip(std::string_view path) {
    if (!checkPath(path)) return nullptr;
    if (auto c = registeredAsset<AnimationClip>(path, ResourceKind::Clip)) return c;
    if (auto c = cached<AnimationClip>(path, ResourceKind::Clip)) return c;
    std::string source;
    std::optional<std::string> text = textOf(path, ResourceKind::Clip, &source);
    if (!text) {
        logMissing("animation clip", path);
        return nullptr;
    }
    std::optional<json> j = parseDescriptor(*text, source, "animation clip");
    if (!j) return nullptr;
    if (!isAnimationDescriptor(*j)) {
        Log::warningf("Resources: clip '{}' is an audio clip, not an animation clip", source);
        return nullptr;
    }
    // Created with length 0; the real length is set once it has been checked.
    auto clip = std::make_shared<AnimationClip>(lastSegment(path), 0.0);
    try {
        // at() throws when "length" is absent, which the handler below reports as malformed.
        const json& length = j->at("length");
        if (!length.is_number() || !std::isfinite(length.get<double>()) ||
            length.get<double>() < 0) {
            Log::warningf("Resources: animation clip '{}' needs \"length\" of at least 0", source);
            return nullptr;
        }
        clip->setLength(length.get<double>());
        clip->setFrameRate(j->value("frameRate", 60.0f));
        // Without this field the clip keeps the wrap mode it was created with.
        if (j->contains("wrapMode")) {
            auto mode = wrapModeFromString(j->at("wrapMode").get<std::string>());
            if (!mode) {
                Log::warningf("Resources: animation clip '{}' has an unknown wrap mode", source);
                return nullptr;
            }
            clip->setWrapMode(*mode);
        }
        const json events = j->value("events", json::array());
        // "time" and "function" are required, while the parameters default to an empty string, 0
        // and 0. One bad event rejects the whole clip, since it is cached only after this block
        // succeeds.
        for (const json& e : events) {
            AnimationEvent event;
            event.time = e.at("time").get<double>();
            event.functionName = e.at("function").get<std::string>();
            event.stringParameter = e.value("string", std::string());
            event.floatParameter = e.value("float", 0.0f);
            event.intParameter = e.value("int", 0);
            clip->addEvent(std::move(event));
        }
    } catch (const json::exception& e) {
        Log::warningf("Resources: animation clip '{}' is malformed: {}", source, e.what());
        return nullptr;
    }
    clip->setResourcePath(std::string(path));
    remember(path, ResourceKind::Clip, clip);
    return clip;
}

// Looks at registrations only, never at files or the cache. It goes through the kinds in
// kKindOrder and skips text registrations, so a registered texture or material is found here as
// well.
std::shared_ptr<Object> Resources::loadAsset(std::string_view path) {
    if (!checkPath(path)) return nullptr;
    for (ResourceKind kind : kKindOrder)
        if (const Registration* r = findRegistration(path, kind); r && r->asset) return r->asset;
    logMissing("asset", path);
    return nullptr;
}

// Replaces what was registered for the same path and kind. A material or clip already built from
// the earlier text is still answered from the cache until it is unloaded or cleared.
void Resources::registerText(std::string_view path, std::string text, ResourceKind kind) {
    if (!checkPath(path)) return;
    state().registered[std::string(path)][kind] = Registration{std::move(text), nullptr};
}

// The texture is returned even when registerAsset() refuses the path; it is then simply not
// registered.
std::shared_ptr<Texture2D> Resources::registerTexture(std::string_view path, int width,
                                                      int height) {
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->setName(lastSegment(path));
    registerTexture(path, texture);
    return texture;
}

void Resources::registerTexture(std::string_view path, std::shared_ptr<Texture2D> texture) {
    registerAsset(path, std::move(texture));
}

// The object's dynamic type picks the kind, so the typed loaders find it under the kind they ask
// for. A null asset is ignored.
void Resources::registerAsset(std::string_view path, std::shared_ptr<Object> asset) {
    if (!checkPath(path) || !asset) return;
    ResourceKind kind = ResourceKind::Other;
    if (dynamic_cast<Texture2D*>(asset.get())) {
        kind = ResourceKind::Texture;
    } else if (dynamic_cast<Material*>(asset.get())) {
        kind = ResourceKind::Material;
    } else if (dynamic_cast<AudioClip*>(asset.get()) || dynamic_cast<AnimationClip*>(asset.get())) {
        kind = ResourceKind::Clip;
    }
    // Only an empty path is filled in: an asset loaded from one path and registered under another
    // keeps the first.
    if (auto* a = dynamic_cast<Asset*>(asset.get()); a && a->resourcePath().empty())
        a->setResourcePath(std::string(path));
    state().registered[std::string(path)][kind] = Registration{std::nullopt, std::move(asset)};
}

// The cache goes too, because its assets may have been built from registered text or may use
// registered textures. Nothing is destroyed, so holders keep live objects; the root and the unload
// count stay as they are.
void Resources::clearRegistered() {
    state().registered.clear();
    state().cache.clear();
}

void Resources::unloadUnusedAssets() {
    ++state().unloadCount;
    // Parsed template files are kept only until here, so that edits on disk are seen again.
    Templates::clearCache();
    auto& cache = state().cache;
    // Repeated until nothing changes: dropping a material can leave its textures unused.
    for (bool dropped = true; dropped;) {
        // Take a texture at "a/tex" used only by a material at "b/mat". The first pass keeps the
        // texture (use count 2) and drops the material, the second drops the texture, and the
        // third changes nothing and ends the loop.
        dropped = false;
        for (auto it = cache.begin(); it != cache.end();) {
            auto* asset = dynamic_cast<Asset*>(it->second.get());
            const bool keep =
                it->second.use_count() > 1 ||
                (asset && hasFlag(asset->hideFlags(), HideFlags::DontUnloadUnusedAsset));
            if (keep) {
                ++it;
                continue;
            }
            // Destroyed before the cache lets go of it, so onDestroy() still runs on a complete
            // object.
            if (asset) asset->destroy();
            // erase() returns the next entry, as the iterator to the erased one is no longer
            // valid.
            it = cache.erase(it);
            dropped = true;
        }
    }
}

int Resources::unloadUnusedAssetsCount() {
    return state().unloadCount;
}

// The asset stays in the cache and is not marked destroyed, so later loads return the same object.
void Resources::unloadAsset(Asset& asset) {
    asset.unloadData();
}

namespace {
// Weak pointers, so being written as a reference does not keep an asset alive. clearRegistered()
// leaves this table alone.
std::map<int32_t, std::weak_ptr<Asset>>& liveAssets() {
    static std::map<int32_t, std::weak_ptr<Asset>> table;
    return table;
}
}  // namespace

// Writes null for no asset or a destroyed one, the path when there is one, and otherwise the
// instance id, which is entered in the table so that liveAsset() can find it.
json assetReferenceToJson(const std::shared_ptr<Asset>& asset) {
    if (!asset || asset->isDestroyed()) return nullptr;
    if (!asset->resourcePath().empty()) return asset->resourcePath();
    auto& table = liveAssets();
    // Forget assets that are gone whenever the table has doubled since the last sweep.
    static size_t sweepAt = 256;
    // The first sweep comes at 256 entries. If 200 survive, the next comes at 400; if 100 survive,
    // it comes at 256 again. This spreads the cost of sweeping over many insertions.
    if (table.size() >= sweepAt) {
        std::erase_if(table, [](const auto& e) { return e.second.expired(); });
        sweepAt = std::max<size_t>(256, table.size() * 2);
    }
    table[asset->instanceId()] = asset;
    return json{{"asset", asset->instanceId()}};
}

namespace detail {

// A destroyed asset answers null even while others still hold the object.
std::shared_ptr<Asset> liveAsset(int32_t instanceId) {
    auto& table = liveAssets();
    auto it = table.find(instanceId);
    if (it == table.end()) return nullptr;
    std::shared_ptr<Asset> asset = it->second.lock();
    if (!asset || asset->isDestroyed()) return nullptr;
    return asset;
}

// Never returns, so assetReferenceFromJson() gets past it only with an asset. For the path
// "ui/star" and the word "texture" the message is: no texture at "ui/star", with the quotes coming
// from dump().
void badAssetReference(const json& j, std::string_view what) {
    throw std::runtime_error("no " + std::string(what) + " at " + j.dump());
}

}  // namespace detail

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset callback during static
// initialisation; nothing reads its value.
[[maybe_unused]] const bool kFiledResources0 = engine::services().onReset(
    "engine::Resources registered", [] { engine::Resources::clearRegistered(); });
}  // namespace
