/*
 * Loads assets from downloaded bundles, or from the built-in resources when the bundle index has
 * no entry for them. Res::init reads the index and parseIndex turns it into keys with dependency
 * lists. Res::load then reads the dependencies one after another and the bundle itself last, and
 * records each in ResState with a reference count. ResLoader does the reading and joins requests
 * for the same address into one. Unload goes back from the asset's instance id to its index entry
 * and gives back the references that the load took.
 */
#include "assets/loading/res.h"

#include "assets/layer_services.h"
#include "assets/resource_names.h"
#include "config/address_config.h"
#include "core/md5.h"
#include "engine/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/safe_call.h"
#include "engine/templates.h"
#include "engine/web_request.h"
#include "engine/world.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace assets {

namespace {

constexpr const char* kIndexFile = "res/res.txt";

struct HashData {
    std::string path;
    std::vector<HashString> dependencies;
};

// What is known of one held bundle. The bundle pointer may be null while the record lives: after a
// failed dependency read, or when a protected bundle was let go and only its asset kept.
struct AssetBundleRef {
    std::shared_ptr<engine::AssetBundle> assetBundle;
    int mRefCount = 0;
    // Above zero, UnloadAll passes over the record. It does not stop release(), which looks only
    // at the reference count.
    int mProtect = 0;
    std::shared_ptr<engine::Asset> mAsset;

    void addProtect() { ++mProtect; }
    void reduceProtect() {
        if (mProtect > 0) --mProtect;
    }
    bool protect() const { return mProtect > 0; }
    // True when the last reference went and the bundle was let go with its objects.
    bool release() {
        // With two references the first call returns false and the second returns true. The caller
        // then has to erase the record.
        if (--mRefCount > 0) return false;
        if (assetBundle) {
            assetBundle->unload(true);
            assetBundle.reset();
        }
        return true;
    }
};

// The bookkeeping of held bundles; one per process, cleared by test fixtures.
class ResState : public core::Singleton<ResState> {
public:
    // Index entries by key. The two maps below use interned ints instead: records by the index of
    // the bundle name, and that same index by the instance id of the loaded asset.
    std::unordered_map<std::string, HashData> hash_data;
    std::unordered_map<int, AssetBundleRef> hash_asset;
    std::unordered_map<int, int> hash_path;
    std::shared_ptr<HashStringGroup> hash_string_group = std::make_shared<HashStringGroup>();
    bool is_hash_path = true;
    engine::Ref<ResLoader> loader;

    // The pointer stays valid while other records are added, since unordered_map does not move its
    // elements, but not once this record is erased. Look it up again after any call that may
    // release.
    AssetBundleRef* record(int index) {
        auto it = hash_asset.find(index);
        return it == hash_asset.end() ? nullptr : &it->second;
    }
};

std::string md5Hex(std::string_view text) {
    return core::md5LowerHex(text);
}

std::string_view trim(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The address of the bundle file of a key or dependency name; none for a name that could
// leave the bundle folder.
std::optional<std::string> bundleAddress(const std::string& name) {
    if (!checkResourceName(name, "bundle name")) return std::nullopt;
    return config::AddressConfig::GetResPath("res/" + name + ".ab", true);
}

// Gives back the references (and protections) one read took on each dependency.
void giveBackDependencies(const std::vector<HashString>& deps, bool protect) {
    ResState& st = ResState::Instance();
    // A name listed twice took two references, so it is given back twice.
    for (const HashString& dep : deps) {
        AssetBundleRef* r = st.record(dep.index());
        if (!r) continue;
        if (protect) r->reduceProtect();
        if (r->release()) st.hash_asset.erase(dep.index());
    }
}

// A bundle that depends on itself, directly or through others, would hold and give back its
// own record while it is read: such a dependency is refused when the index is read.
//
// The index is downloaded data, so the check is one iterative walk over it, linear in its size
// and without recursion as deep as its chains. The walk follows the dependencies backwards,
// from a bundle to those that name it, with the usual three colours: a bundle reached again
// while it is still being walked closes a cycle, and the dependency that closes it (the one out
// of the bundle the walk started from, when it started on the cycle) is dropped. Removing every
// such dependency leaves no cycle.
void dropDependencyCycles(std::unordered_map<std::string, HashData>& data) {
    std::vector<std::pair<const std::string*, HashData*>> nodes;
    nodes.reserve(data.size());
    std::unordered_map<std::string_view, std::size_t> ids;
    ids.reserve(data.size());
    // The views in ids and the pointers in nodes refer into the map itself, so no entry may be
    // added or removed until this function ends.
    for (auto& [key, entry] : data) {
        ids.emplace(key, nodes.size());
        nodes.emplace_back(&key, &entry);
    }
    // dependents[v]: each dependency naming bundle v, as (the bundle that names it, its place
    // in that bundle's list). A dependency outside the index has nothing further and so is on
    // no cycle.
    struct Edge {
        std::size_t from;
        std::size_t place;
    };
    std::vector<std::vector<Edge>> dependents(nodes.size());
    for (std::size_t u = 0; u < nodes.size(); ++u) {
        const auto& deps = nodes[u].second->dependencies;
        for (std::size_t place = 0; place < deps.size(); ++place) {
            auto it = ids.find(deps[place].value());
            if (it != ids.end()) dependents[it->second].push_back({u, place});
        }
    }

    enum class Colour : unsigned char { Unseen, Walking, Done };
    std::vector<Colour> colour(nodes.size(), Colour::Unseen);
    // Dropped dependencies are only marked during the walk. Erasing them at once would shift the
    // lists and make the places stored in the edges wrong.
    std::vector<std::vector<bool>> dropped(nodes.size());
    struct Frame {
        std::size_t node;
        std::size_t next;  // the next of its dependents to follow
    };
    std::vector<Frame> stack;
    for (std::size_t root = 0; root < nodes.size(); ++root) {
        if (colour[root] != Colour::Unseen) continue;
        colour[root] = Colour::Walking;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == dependents[top.node].size()) {
                colour[top.node] = Colour::Done;
                stack.pop_back();
                continue;
            }
            // The position moves on before the push below, which may reallocate the stack and
            // leave top dangling.
            const Edge edge = dependents[top.node][top.next++];
            if (colour[edge.from] == Colour::Unseen) {
                colour[edge.from] = Colour::Walking;
                stack.push_back({edge.from, 0});
            } else if (colour[edge.from] == Colour::Walking) {
                // Example: A needs B and B needs A. The walk starts at A, reaches B as its
                // dependent, then finds A again, still being walked. A's dependency on B is
                // dropped, and B keeps its dependency on A.
                auto& marks = dropped[edge.from];
                if (marks.empty()) marks.resize(nodes[edge.from].second->dependencies.size());
                marks[edge.place] = true;
                engine::Log::error("Bundle index: the dependency '" +
                                   nodes[edge.from].second->dependencies[edge.place].value() +
                                   "' of '" + *nodes[edge.from].first +
                                   "' leads back to it; the dependency is ignored");
            }
        }
    }
    for (std::size_t u = 0; u < nodes.size(); ++u) {
        const auto& marks = dropped[u];
        if (marks.empty()) continue;
        auto& deps = nodes[u].second->dependencies;
        // Closes the gaps in place and keeps the order: of three dependencies with the middle one
        // marked, the third moves to place 1 and the list is cut to 2.
        std::size_t kept = 0;
        for (std::size_t place = 0; place < deps.size(); ++place) {
            if (marks[place]) continue;
            if (kept != place) deps[kept] = std::move(deps[place]);
            ++kept;
        }
        deps.erase(deps.begin() + static_cast<std::ptrdiff_t>(kept), deps.end());
    }
}

// Takes one reference, and one protection if asked, on each dependency from pos onwards. Held ones
// are counted in the loop; a missing one starts a read whose callback continues at pos + 1, so at
// most one read is under way for each list. When everything is held, done runs before this
// function returns. Only the names in the list are read, not the dependencies they have in turn.
void readDependencies(std::vector<HashString> deps, std::size_t pos, bool protect,
                      std::function<void()> done) {
    ResState& st = ResState::Instance();
    while (pos < deps.size()) {
        const int index = deps[pos].index();
        if (AssetBundleRef* r = st.record(index)) {
            if (protect) r->addProtect();
            ++r->mRefCount;
            ++pos;
            continue;
        }
        auto onRead = [deps, pos, protect, done](std::shared_ptr<engine::AssetBundle> bundle) {
            ResState& st = ResState::Instance();
            const int index = deps[pos].index();
            // Looked up again, because another load may have recorded the bundle while this read
            // was running.
            AssetBundleRef* r = st.record(index);
            if (!r) {
                // A failed read is recorded too, with a null bundle and asset, so that
                // giveBackDependencies later finds a record to count down.
                AssetBundleRef made;
                made.assetBundle = bundle;
                if (bundle) made.mAsset = bundle->mainAsset();
                r = &st.hash_asset.emplace(index, std::move(made)).first->second;
            }
            if (protect) r->addProtect();
            ++r->mRefCount;
            readDependencies(deps, pos + 1, protect, done);
        };
        std::optional<std::string> address = bundleAddress(deps[pos].value());
        if (!address) {
            // A refused name takes the same way as a failed read, so the rest of the list is still
            // handled and done is still called.
            onRead(nullptr);
            return;
        }
        ResLoader::Instance()->Load(*address, std::move(onRead));
        return;
    }
    done();
}

// Unloading one index entry: its own protection, then one use of each dependency and of the
// bundle itself.
void unloadHashData(const std::string& key) {
    // The index entry itself stays, so the bundle can be loaded again later.
    ResState& st = ResState::Instance();
    auto hd = st.hash_data.find(key);
    if (hd == st.hash_data.end()) return;
    const int ownIndex = st.hash_string_group->GetHash(key);
    bool wasProtected = false;
    if (AssetBundleRef* r = st.record(ownIndex); r && r->mProtect >= 1) {
        --r->mProtect;
        wasProtected = true;
    }
    std::vector<int> names;
    for (const HashString& dep : hd->second.dependencies) names.push_back(dep.index());
    names.push_back(ownIndex);
    for (int index : names) {
        AssetBundleRef* r = st.record(index);
        if (!r) continue;
        if (wasProtected) r->reduceProtect();
        if (r->release()) st.hash_asset.erase(index);
    }
}

}  // namespace

// The suffix keeps assets of different kinds under one path apart: "ui/icon" becomes "ui/icon_tex"
// as a texture and "ui/icon_mat" as a material.
std::string_view resKindSuffix(ResKind kind) {
    switch (kind) {
        case ResKind::AnimationClip: return "_anim";
        case ResKind::AudioClip: return "_audio";
        case ResKind::Font: return "_font";
        case ResKind::GuiSkin: return "_gui";
        case ResKind::Material: return "_mat";
        case ResKind::Mesh: return "_mesh";
        case ResKind::PhysicsMaterial: return "_phy";
        case ResKind::Prefab: return "_prefab";
        case ResKind::Shader: return "_shader";
        case ResKind::Text: return "_text";
        case ResKind::Texture: return "_tex";
        case ResKind::Other: return "";
    }
    return "";
}

namespace detail {
std::shared_ptr<engine::Asset> builtinTexture(std::string_view path) {
    return engine::Resources::loadTexture(path);
}
std::shared_ptr<engine::Asset> builtinMaterial(std::string_view path) {
    return engine::Resources::loadMaterial(path);
}
std::shared_ptr<engine::Asset> builtinAudioClip(std::string_view path) {
    return engine::Resources::loadAudioClip(path);
}
std::shared_ptr<engine::Asset> builtinAnimationClip(std::string_view path) {
    return engine::Resources::loadAnimationClip(path);
}
std::shared_ptr<engine::Asset> builtinText(std::string_view path) {
    if (!engine::Resources::isText(path)) return nullptr;
    std::optional<std::string> text = engine::Resources::loadText(path);
    if (!text) return nullptr;
    // Each call makes a new asset object, so two loads of one text do not share an instance.
    auto asset = std::make_shared<engine::TextAsset>(std::string(path), std::move(*text));
    asset->setResourcePath(std::string(path));
    return asset;
}
std::shared_ptr<engine::Asset> builtinTemplate(std::string_view path) {
    if (!engine::Templates::exists(path)) return nullptr;
    // A node that places the template by path: instantiating it builds the template itself.
    auto asset = std::make_shared<engine::TemplateAsset>(
        std::string(path), nlohmann::json{{"template", std::string(path)}});
    asset->setResourcePath(std::string(path));
    return asset;
}
std::shared_ptr<engine::Asset> builtinOther(std::string_view path) {
    // Gives null when the resource exists but is not an engine::Asset.
    return std::dynamic_pointer_cast<engine::Asset>(engine::Resources::loadAsset(path));
}
}  // namespace detail

void Res::init(ResLoaderDelegate onFinish) {
    ResConfigLoader::Load(config::AddressConfig::GetResPath(kIndexFile, true),
                          [onFinish = std::move(onFinish)](std::optional<std::string> text) {
                              // When the read failed, the index keeps what it had, and onFinish is
                              // called all the same.
                              if (text) parseIndex(*text);
                              if (onFinish) onFinish();
                          });
}

// Each line names a key and at most one dependency, so a bundle with several takes several lines:
// "a;b" and "a;c" give a the list b, c, while "a;" gives an entry without dependencies. Anything
// after a second semicolon is ignored. Entries are added to those already in the index.
void Res::parseIndex(std::string_view text) {
    if (text.empty()) return;
    ResState& st = ResState::Instance();
    std::size_t commonLength = 0;
    bool equalLengths = true;
    bool anyKey = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A line ending is no part of the dependency name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find(';');
        if (first == std::string_view::npos) continue;  // outside the format: skipped
        const std::string key(trim(line.substr(0, first)));
        std::string_view rest = line.substr(first + 1);
        const std::string dependency(rest.substr(0, rest.find(';')));
        if (!key.empty()) {
            if (!anyKey) {
                commonLength = key.size();
                anyKey = true;
            } else if (key.size() != commonLength) {
                equalLengths = false;
            }
        }
        auto [it, added] = st.hash_data.try_emplace(key);
        if (added) it->second.path = key;
        if (!dependency.empty())
            it->second.dependencies.emplace_back(dependency, st.hash_string_group);
    }
    // An MD5 in hex has 32 digits, so the keys count as hashes only if every non-empty one has
    // that length. One key of another length makes bundleKey use plain names. A text without keys
    // leaves the setting alone.
    if (anyKey) st.is_hash_path = equalLengths && commonLength == 32;
    dropDependencyCycles(st.hash_data);
}

std::string Res::bundleKey(std::string_view path, ResKind kind) {
    std::string s = std::string(path) + std::string(resKindSuffix(kind));
    return ResState::Instance().is_hash_path ? md5Hex(s) : s;
}

bool Res::isHashPath() { return ResState::Instance().is_hash_path; }

// Answers through onLoaded, either before returning (built-in or already held assets) or later,
// after the reads, so callers must be ready for both. A null asset means that the load failed.
void Res::load(std::string path, ResKind kind, AssetDelegate onLoaded, bool protect,
               BuiltinLoader builtin) {
    ResState& st = ResState::Instance();
    const std::string key = bundleKey(path, kind);
    auto hd = st.hash_data.find(key);
    if (hd == st.hash_data.end()) {
        onLoaded(builtin(path));
        return;
    }
    const int index = st.hash_string_group->GetHash(key);
    if (AssetBundleRef* r = st.record(index)) {
        // A held bundle answers without taking another reference or protection, so repeated loads
        // do not raise its count.
        onLoaded(r->mAsset);
        return;
    }
    // A copy, because the callbacks run later, when the index may have been changed.
    std::vector<HashString> deps = hd->second.dependencies;
    readDependencies(deps, 0, protect, [key, index, deps, protect, onLoaded]() {
        ResState& st = ResState::Instance();
        if (AssetBundleRef* r = st.record(index)) {
            // Another load read the bundle meanwhile; it holds the dependencies already. The
            // asset is taken before the dependencies go back, which may free records.
            std::shared_ptr<engine::Asset> asset = r->mAsset;
            giveBackDependencies(deps, protect);
            onLoaded(asset);
            return;
        }
        auto onRead = [key, index, deps, protect,
                       onLoaded](std::shared_ptr<engine::AssetBundle> bundle) {
            ResState& st = ResState::Instance();
            std::shared_ptr<engine::Asset> asset = bundle ? bundle->mainAsset() : nullptr;
            if (!asset) {
                // Nothing is recorded for a bundle without a main asset, so nothing would
                // ever give back what its dependencies were given.
                if (bundle) bundle->unload(true);
                giveBackDependencies(deps, protect);
                onLoaded(nullptr);
                return;
            }
            AssetBundleRef* r = st.record(index);
            if (!r) {
                AssetBundleRef made;
                made.assetBundle = bundle;
                made.mAsset = asset;
                // This load's own reference. Those on the dependencies were taken by
                // readDependencies.
                made.mRefCount = 1;
                made.mProtect = protect ? 1 : 0;
                r = &st.hash_asset.emplace(index, std::move(made)).first->second;
            } else {
                if (protect) r->addProtect();
                // Loads that waited on the same read get the same bundle, which the record still
                // uses; only a different one may be let go. The comparison comes before the
                // dependencies go back, because that may erase the record r points to.
                const bool otherBundle = bundle != r->assetBundle;
                asset = r->mAsset;
                giveBackDependencies(deps, protect);
                if (otherBundle) bundle->unload(false);
                r = st.record(index);
                if (!r) {
                    onLoaded(nullptr);
                    return;
                }
            }
            // A protected bundle without dependencies is let go at once, while the record keeps
            // the asset and its counts. A later release() then finds no bundle to unload.
            if (protect && deps.empty() && r->assetBundle) {
                r->assetBundle->unload(false);
                r->assetBundle.reset();
            }
            // Lets Unload find the record from the asset alone; an id already entered keeps its
            // first index.
            st.hash_path.try_emplace(asset->instanceId(), index);
            onLoaded(asset);
        };
        std::optional<std::string> address = bundleAddress(key);
        if (!address) {
            // Goes through onRead so that the references already taken on the dependencies are
            // given back.
            onRead(nullptr);
            return;
        }
        ResLoader::Instance()->Load(*address, std::move(onRead));
    });
}

// False for an asset that did not come from a bundle, such as a built-in one. True means that its
// index entry was found and uses were given back, not that the bundle was freed.
bool Res::Unload(const std::shared_ptr<engine::Asset>& asset) {
    if (!asset) return false;
    ResState& st = ResState::Instance();
    auto hp = st.hash_path.find(asset->instanceId());
    if (hp == st.hash_path.end()) return false;
    std::optional<std::string> key = st.hash_string_group->GetString(hp->second);
    if (!key || !st.hash_data.count(*key)) return false;
    unloadHashData(*key);
    return true;
}

void Res::UnloadAll() {
    ResState& st = ResState::Instance();
    std::vector<int> keys;
    // The indices are copied first because unloading erases records from the map. A record may
    // also go as a dependency of an earlier one, hence the new lookup for each index.
    for (const auto& [index, record] : st.hash_asset) keys.push_back(index);
    for (int index : keys) {
        AssetBundleRef* r = st.record(index);
        if (!r || r->mProtect >= 1) continue;
        std::optional<std::string> name = st.hash_string_group->GetString(index);
        // A record without an index entry was read only as a dependency, and goes when the bundles
        // using it give it back.
        if (!name || !st.hash_data.count(*name)) continue;
        unloadHashData(*name);
    }
}

std::optional<Res::BundleState> Res::bundleState(std::string_view name) {
    ResState& st = ResState::Instance();
    // The name is the key or dependency name as the index has it, not an asset path. Asking for an
    // unknown name interns it but makes no record.
    AssetBundleRef* r = st.record(st.hash_string_group->GetHash(name));
    if (!r) return std::nullopt;
    return BundleState{r->mRefCount, r->mProtect, r->assetBundle != nullptr};
}

std::size_t Res::heldCount() { return ResState::Instance().hash_asset.size(); }

void Res::resetForTests() { ResState::clearInstance(); }

// --- ResLoader ---

ResLoader* ResLoader::Instance() {
    ResState& st = ResState::Instance();
    // The reference is empty on first use and after the loader was destroyed; both cases make a
    // new one.
    if (!st.loader) {
        engine::GameObject* go = engine::GameObject::create("ResLoader");
        engine::dontDestroyOnLoad(go);
        st.loader = go->addComponent<ResLoader>();
    }
    return st.loader.get();
}

void ResLoader::Load(const std::string& path, ResourcesLoadedDelegate onLoaded) {
    // Three calls for one path during a read make one request and three callbacks, all given the
    // same bundle.
    auto it = loadings.find(path);
    if (it != loadings.end()) {
        it->second.push_back(std::move(onLoaded));
        return;
    }
    // Registered before the routine starts, so that finish() has a list to answer whenever the
    // read ends.
    loadings[path].push_back(std::move(onLoaded));
    startRoutine(read(path));
}

// The path is taken by value because the coroutine runs on after the caller's string may be gone.
engine::Routine ResLoader::read(std::string path) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(path);
    co_await request;
    const auto received = static_cast<int64_t>(request->bytes().size());
    const std::optional<int64_t> size = request->declaredSize();
    // A size mismatch is only logged; the bytes received are still handed on for loading.
    if (size && *size != received) {
        // The key in front of ".ab"; a short path gives what it has.
        const std::size_t end = path.size() >= 3 ? path.size() - 3 : 0;
        // For a path of 60 characters, end is 57 and begin is 25, which logs the 32 characters
        // before ".ab".
        const std::size_t begin = end >= 32 ? end - 32 : 0;
        engine::Log::warningf("asset bundle : {} loaded. Total bytes : {}/{}",
                              path.substr(begin, end - begin), received, *size);
    }
    std::shared_ptr<engine::AssetBundle> bundle = bundleFromRequest(*request);
    request.reset();
    finish(path, bundle);
}

void ResLoader::finish(const std::string& path,
                       const std::shared_ptr<engine::AssetBundle>& bundle) {
    // Callbacks added while the list is being called are called in the same pass.
    for (std::size_t i = 0;; ++i) {
        // The list is looked up again and the callback copied on each turn, because a callback may
        // call Load and so make either container reallocate.
        auto it = loadings.find(path);
        if (it == loadings.end() || i >= it->second.size()) break;
        ResourcesLoadedDelegate callback = it->second[i];
        engine::safeCall(this, "ResLoader callback", [&] {
            if (callback) callback(bundle);
        });
    }
    // Erased only after the pass, so a Load for this path made by a callback joins the list
    // instead of starting a second read.
    loadings.erase(path);
}

void ResLoader::onDestroy() {
    // Every asker is answered exactly once, so reads cut short answer null.
    std::vector<std::string> paths;
    // The paths are copied first because finish() erases entries from the map being walked.
    for (const auto& [path, callbacks] : loadings) paths.push_back(path);
    for (const std::string& path : paths) {
        engine::Log::warningf("ResLoader destroyed while reading {}", path);
        finish(path, nullptr);
    }
}

std::shared_ptr<engine::AssetBundle> bundleFromRequest(const engine::WebRequest& request) {
    if (request.hasError()) {
        engine::Log::warningf("asset bundle read failed: {} ({})", engine::redactUrl(request.url()),
                              request.error());
        return nullptr;
    }
    return engine::AssetBundle::loadFromMemory(request.bytes(), request.url());
}

// --- ResConfigLoader ---

void ResConfigLoader::Load(const std::string& path, ResConfigLoaderDelegate onLoaded) {
    // Each read gets an object of its own, which read() destroys once the callback has been
    // called.
    engine::GameObject* go = engine::GameObject::create("ResConfigLoader");
    ResConfigLoader* loader = go->addComponent<ResConfigLoader>();
    loader->startRoutine(loader->read(path, std::move(onLoaded)));
}

engine::Routine ResConfigLoader::read(std::string path, ResConfigLoaderDelegate onLoaded) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(path);
    co_await request;
    // Stays without a value when the request failed, which callers can tell from an index that is
    // empty.
    std::optional<std::string> text;
    if (request->hasError())
        engine::Log::warningf("bundle index read failed: {} ({})", path, request->error());
    else
        text = request->text();
    request.reset();
    engine::safeCall(this, "ResConfigLoader callback", [&] {
        if (onLoaded) onLoaded(std::move(text));
    });
    engine::destroy(gameObject());
}


}  // namespace assets

// Back to its defaults with the rest of the layer (assets::services().reset()).
namespace {
// The constant exists for its initializer, which files the reset while static objects are set up.
// services() makes its object on first call, so this works in whatever order the source files are
// initialized.
[[maybe_unused]] const bool kFiledRes0 =
    assets::services().onReset("assets::Res", [] { assets::Res::resetForTests(); });
}  // namespace
