/*
 * Builds scene objects from JSON node trees and clones live object trees, in both cases beneath an
 * inactive staging object. A template goes through loadTemplate, buildNode and resolveRefs: plain
 * values are set while nodes are built, whereas references are queued in a Build and resolved
 * afterwards, since their targets may not exist yet. Cloning uses the same two passes, with a map
 * from originals to copies in place of paths. Both end in release, which moves the finished root
 * out of staging before activating it. Parsed and registered templates sit in one process-wide
 * store, which the reset hooks at the end empty.
 */
#include "engine/templates.h"

#include <typeindex>

#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <unordered_map>

namespace engine {

using nlohmann::json;

namespace {

// Both maps are keyed by template path. A build holds pointers to parsed roots while it loads
// further templates, which works because inserting into a std::map leaves existing entries where
// they are. Erasing or replacing an entry that a running build uses would break it. std::less<>
// lets a string_view be looked up without building a string.
struct Store {
    std::map<std::string, json, std::less<>> registered;
    std::map<std::string, json, std::less<>> cache;
};

// The function-local static is created on first use, so code that runs during static
// initialisation can already use the store.
Store& store() {
    static Store s;
    return s;
}

// A reference field waiting for the whole tree to exist.
struct PendingRef {
    Ref<Component> component;
    const FieldInfo* field;
    json value;
    // Where "@" paths start: the root of the template whose text holds the field. For a field
    // inside a nested template this is the nested root, not the top of the whole tree.
    GameObject* templateRoot;
    std::string file;
    std::string where;
    std::string fieldName;  // "Type.field", for diagnostics
};

// One Build is shared by the whole recursion. Problems are collected instead of thrown, so a
// single pass can report several of them; one recorded error is enough for Templates::instantiate
// to reject the tree.
struct Build {
    std::vector<std::string> errors;
    std::vector<PendingRef> refs;
    std::vector<std::string> stack;  // template paths being built, for cycle detection

    void error(const std::string& file, const std::string& where, const std::string& what) {
        errors.push_back(fmt::format("Template '{}': {} (at '{}')", file, what, where));
    }
};

// buildNode reports a key outside this set as an error, so a new node attribute must be listed
// here as well as handled, or templates that use it will fail.
const std::set<std::string, std::less<>> kNodeKeys = {
    "name", "active", "layer", "tag", "position", "rotation", "scale",
    "components", "children", "template", "overrides"};

// The parsed root of a template, or null with a diagnostic in `errors`.
const json* loadTemplate(std::string_view path, std::vector<std::string>& errors) {
    Store& s = store();
    // Registered templates are looked up first, so one hides a file of the same path even after
    // that file has been cached.
    if (auto it = s.registered.find(path); it != s.registered.end()) return &it->second;
    if (auto it = s.cache.find(path); it != s.cache.end()) return &it->second;
    std::optional<std::string> text = Resources::loadDescriptor(path, ResourceKind::Template);
    if (!text) {
        errors.push_back(fmt::format("Template '{}': no template at that path", path));
        return nullptr;
    }
    // The last argument turns exceptions off; malformed text then comes back as a discarded value,
    // tested next.
    json parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        errors.push_back(fmt::format("Template '{}' (resources/{}.json): not valid JSON", path, path));
        return nullptr;
    }
    if (!parsed.is_object()) {
        errors.push_back(fmt::format("Template '{}': the root must be an object node", path));
        return nullptr;
    }
    // Only a parsed object root gets this far. A failed load leaves nothing in the cache, so the
    // next call reads the resource again.
    auto [it, inserted] = s.cache.emplace(std::string(path), std::move(parsed));
    return &it->second;
}

// Climbs from `go` and prepends each name, stopping before `root`: for C under B under root A it
// gives "C", then "B/C". The root's own name is left out, so renaming the root does not change the
// paths below it. The result is empty when `go` is the root itself.
std::string pathBelow(const GameObject* root, const GameObject* go) {
    std::string out;
    for (const GameObject* o = go; o && o != root; o = o->parent()) {
        out = out.empty() ? o->name() : o->name() + "/" + out;
    }
    return out;
}

// Applies the node-level attributes that exist in `node` to `go`.
void applyAttributes(const json& node, GameObject& go, Build& b, const std::string& file,
                     const std::string& where) {
    // The first value of the wrong type ends the whole block, so later attributes of this node are
    // neither applied nor checked. The recorded error rejects the template, so no half-configured
    // node is handed out.
    try {
        if (auto it = node.find("name"); it != node.end()) go.setName(it->get<std::string>());
        if (auto it = node.find("tag"); it != node.end()) go.setTag(it->get<std::string>());
        if (auto it = node.find("layer"); it != node.end()) {
            // A layer may be given by name or by number; a negative result from the name lookup
            // means the name is unknown.
            if (it->is_string()) {
                int layer = Layers::fromName(it->get<std::string>());
                if (layer < 0)
                    b.error(file, where, fmt::format("unknown layer '{}'", it->get<std::string>()));
                else
                    go.setLayer(layer);
            } else {
                go.setLayer(readValue<int>(*it));
            }
        }
        Transform& t = go.transform();
        if (auto it = node.find("position"); it != node.end()) t.setLocalPosition(it->get<Vec3>());
        if (auto it = node.find("rotation"); it != node.end())
            t.setLocalEulerAngles(it->get<Vec3>());
        if (auto it = node.find("scale"); it != node.end()) t.setLocalScale(it->get<Vec3>());
        if (auto it = node.find("active"); it != node.end()) go.setActive(it->get<bool>());
    } catch (const std::exception& e) {
        b.error(file, where, fmt::format("bad node attribute: {}", e.what()));
    }
}

// Sets the declared fields an entry names (every key but `skip`) on one component; references
// are resolved once the whole tree stands.
void applyFields(const json& entry, Component& target, const ComponentType& type,
                 GameObject* templateRoot, Build& b, const std::string& file,
                 const std::string& where, std::initializer_list<std::string_view> skip = {"type"}) {
    Component* component = &target;
    const std::string& typeName = type.name;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        // Skipped keys identify the entry and are not fields. An explicit `skip` list replaces the
        // default, so a caller that passes one has to name "type" again.
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
        const FieldInfo* field = type.fields().find(it.key());
        if (!field) {
            b.error(file, where,
                    fmt::format("unknown field '{}' of component '{}'", it.key(), typeName));
            continue;
        }
        if (field->kind == FieldKind::Value) {
            try {
                field->set(*component, it.value());
            } catch (const std::exception& e) {
                b.error(file, where,
                        fmt::format("bad value for field '{}' of component '{}': {}", it.key(),
                                    typeName, e.what()));
            }
        } else {
            // The file and node position are copied along because the reference is resolved after
            // the recursion has left this node, and a diagnostic must still say where it was
            // written.
            b.refs.push_back({Ref<Component>(component), field, it.value(), templateRoot, file,
                              where, typeName + "." + it.key()});
        }
    }
}

void addComponents(const json& list, GameObject& go, GameObject* templateRoot, Build& b,
                   const std::string& file, const std::string& where) {
    if (!list.is_array()) {
        b.error(file, where, "\"components\" must be an array");
        return;
    }
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            b.error(file, where, "a component entry needs a \"type\" name");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentTypes::find(typeName);
        if (!type) {
            b.error(file, where, fmt::format("unknown component type '{}'", typeName));
            continue;
        }
        // The component is added before its fields are looked at, and a bad entry only skips
        // itself, so the remaining entries are still checked in the same run.
        Component* component = type->addTo(go);
        if (!component) {
            b.error(file, where, fmt::format("component '{}' could not be added", typeName));
            continue;
        }
        applyFields(entry, *component, *type, templateRoot, b, file, where);
    }
}

// Sets fields of components that a nested template brought: each entry names the object by
// "node" (a path below the nested root; absent or "" for that root), the component by "type"
// (the first of exactly that class on the object), and fields as a component entry does.
// References are paths from the template that holds the override, like its own components'.
void applyOverrides(const json& list, GameObject& nestedRoot, GameObject* templateRoot, Build& b,
                    const std::string& file, const std::string& where) {
    if (!list.is_array()) {
        b.error(file, where, "\"overrides\" must be an array");
        return;
    }
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            b.error(file, where, "an override needs a \"type\" name");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        std::string nodePath;
        if (auto it = entry.find("node"); it != entry.end()) {
            if (!it->is_string()) {
                b.error(file, where, "an override's \"node\" must be a path");
                continue;
            }
            nodePath = it->get<std::string>();
        }
        const ComponentType* type = ComponentTypes::find(typeName);
        if (!type) {
            b.error(file, where, fmt::format("unknown component type '{}'", typeName));
            continue;
        }
        // The path is looked up right away, before buildNode adds the outer node's own children,
        // so those children cannot be targets of an override.
        GameObject* target = nodePath.empty() ? &nestedRoot : nestedRoot.findPath(nodePath);
        if (!target) {
            b.error(file, where,
                    fmt::format("override of '{}': no object at '{}' in the nested template",
                                typeName, nodePath));
            continue;
        }
        Component* component = nullptr;
        for (Component* c : target->components()) {
            // Compares the dynamic type exactly: a component of a class derived from the named one
            // does not match.
            if (std::type_index(typeid(*c)) == type->type) {
                component = c;
                break;
            }
        }
        if (!component) {
            b.error(file, where,
                    fmt::format("override of '{}': the object '{}' has no such component",
                                typeName, nodePath.empty() ? nestedRoot.name() : nodePath));
            continue;
        }
        applyFields(entry, *component, *type, templateRoot, b, file, where, {"type", "node"});
    }
}

// Builds `node` under `parent`. `templateRoot` is the root of the template the node belongs to
// (null: this node is that root).
GameObject* buildNode(const json& node, GameObject* parent, GameObject* templateRoot, Build& b,
                      const std::string& file, int depth) {
    // A name that is not a string is reported with the node's other attributes.
    const auto named = node.find("name");
    const std::string nodeName =
        named != node.end() && named->is_string() ? named->get<std::string>() : "GameObject";
    std::string where = nodeName;
    // For a parent "Offset" below the root "Panel", a node "Close" is reported as
    // "Panel/Offset/Close". The root of a template has no `templateRoot` yet and is reported by
    // its bare name.
    if (templateRoot) {
        std::string below = pathBelow(templateRoot, parent);
        where = templateRoot->name() + "/" + (below.empty() ? "" : below + "/") + nodeName;
    }
    // The top node has depth 0, so depth 64 is the last one accepted. Entering a nested template
    // also costs one level, because its root is built at depth + 1.
    if (depth > 64) {
        b.error(file, where, "the tree is nested too deep");
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!kNodeKeys.count(it.key()))
            b.error(file, where, fmt::format("unknown node key '{}'", it.key()));
    }

    GameObject* go = nullptr;
    // Passed down to children so that the whole template shares one starting point for references.
    // It is still null only at the template's own root, which then becomes that starting point
    // below.
    GameObject* rootForRefs = templateRoot;
    if (auto nested = node.find("template"); nested != node.end()) {
        if (!nested->is_string()) {
            b.error(file, where, "\"template\" must be a path");
            return nullptr;
        }
        std::string nestedPath = nested->get<std::string>();
        // Only templates still being built are on the stack. If "a" contains "b" and "b" contains
        // "a", the stack is [a, b] when "a" comes up again, and that is refused. Using "b" twice
        // side by side is fine, since it is popped after the first use.
        if (std::find(b.stack.begin(), b.stack.end(), nestedPath) != b.stack.end()) {
            b.error(file, where, fmt::format("template '{}' contains itself", nestedPath));
            return nullptr;
        }
        const json* nestedRoot = loadTemplate(nestedPath, b.errors);
        if (!nestedRoot) return nullptr;
        b.stack.push_back(nestedPath);
        // The null root makes the nested template resolve its references from its own root, and
        // the nested path makes its diagnostics name the nested template.
        go = buildNode(*nestedRoot, parent, nullptr, b, nestedPath, depth + 1);
        b.stack.pop_back();
        if (!go) return nullptr;
        if (!rootForRefs) rootForRefs = go;
    } else {
        go = GameObject::create(nodeName, parent);
        if (!rootForRefs) rootForRefs = go;
        if (auto it = node.find("components"); it != node.end())
            addComponents(*it, *go, rootForRefs, b, file, where);
    }
    // For a nested template this runs after its root has applied its own attributes, so the values
    // given by the outer node win and those it omits stay as the nested template set them.
    applyAttributes(node, *go, b, file, where);
    if (node.contains("template")) {
        if (auto it = node.find("components"); it != node.end())
            addComponents(*it, *go, rootForRefs, b, file, where);
        if (auto it = node.find("overrides"); it != node.end())
            applyOverrides(*it, *go, rootForRefs, b, file, where);
    } else if (node.contains("overrides")) {
        b.error(file, where, "\"overrides\" needs a \"template\"");
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            b.error(file, where, "\"children\" must be an array");
        } else {
            for (const json& child : *it) {
                if (!child.is_object()) {
                    b.error(file, where, "a child must be an object node");
                    continue;
                }
                // The result is not needed: a child that could not be built has already recorded
                // its error, and its siblings are still built and checked.
                buildNode(child, go, rootForRefs, b, file, depth + 1);
            }
        }
    }
    return go;
}

Object* resolveOne(const json& value, const PendingRef& p, Build& b) {
    if (value.is_null()) return nullptr;
    // The order of the tests matters: the type is checked before the text is read, and emptiness
    // before the first character.
    if (!value.is_string() || value.get<std::string>().empty() ||
        value.get<std::string>()[0] != '@') {
        b.error(p.file, p.where,
                fmt::format("{}: a reference must be \"@\", \"@path\" or null", p.fieldName));
        return nullptr;
    }
    // "@Offset/ButtonClose" becomes "Offset/ButtonClose", searched from the template's root; a
    // lone "@" becomes an empty path and means the root itself. Names are final by now, so an
    // outer template must use the name its own node gave to a nested root.
    std::string path = value.get<std::string>().substr(1);
    GameObject* target = path.empty() ? p.templateRoot : p.templateRoot->findPath(path);
    if (!target) {
        b.error(p.file, p.where,
                fmt::format("bad reference '@{}' in {}: no object at that path", path, p.fieldName));
        return nullptr;
    }
    Object* resolved = p.field->resolveOn(*target);
    if (!resolved) {
        b.error(p.file, p.where,
                fmt::format("bad reference '@{}' in {}: the object has no {}", path, p.fieldName,
                            p.field->targetType));
    }
    return resolved;
}

// Works in queue order, and that order matters: a nested template's references are queued before
// the overrides of the node that includes it, so for the same field the override is set last and
// wins. Must run once the whole tree is built, while it is still in staging.
void resolveRefs(Build& b) {
    for (const PendingRef& p : b.refs) {
        if (!p.component) continue;
        std::vector<Object*> targets;
        if (p.field->kind == FieldKind::Reference) {
            if (p.value.is_array()) {
                b.error(p.file, p.where, p.fieldName + ": a single reference cannot be a list");
                continue;
            }
            // A null or failed reference leaves `targets` empty, and setRefs is still called with
            // the empty list. An override can therefore put null over a reference the nested
            // template had set.
            if (Object* o = resolveOne(p.value, p, b)) targets.push_back(o);
        } else {
            if (!p.value.is_array()) {
                b.error(p.file, p.where, p.fieldName + ": a reference list must be an array");
                continue;
            }
            // Null and failed entries keep their place, so ["@A", null, "@B"] yields three targets
            // with null in the middle.
            for (const json& v : p.value) targets.push_back(resolveOne(v, p, b));
        }
        p.field->setRefs(*p.component, targets);
    }
}

// An inactive holder under which trees are built, so that no life-cycle callback runs before
// every field and reference is set.
GameObject* makeStaging() {
    GameObject* staging = GameObject::create("[template staging]");
    staging->setActive(false);
    return staging;
}

// Moves the finished tree out of staging; activation (awake, enable) happens here.
GameObject* release(GameObject* staging, GameObject* root, GameObject* parent, bool active) {
    // The root is switched off first, because leaving the inactive holder with its flag on would
    // activate it during the move.
    root->setActive(false);
    root->setParent(parent, false);
    // Must come after the root has been moved out, since the root would otherwise still be a child
    // of the holder being destroyed.
    World::current().destroyNow(staging);
    if (active) root->setActive(true);
    return root;
}

// The receiver has to dispose of `staging`, either through release or by destroying it. It is null
// when the template could not be loaded, and then `root` is null too. With errors present, `root`
// may still point to a partly built tree.
struct Built {
    GameObject* staging = nullptr;
    GameObject* root = nullptr;
    bool rootActive = true;
    std::vector<std::string> errors;
};

Built buildTemplate(std::string_view path) {
    Built out;
    const json* rootNode = loadTemplate(path, out.errors);
    if (!rootNode) return out;
    Build b;
    // The top template is put on the stack here, because buildNode pushes only the nested ones;
    // without it, a template that includes itself would be noticed one round later.
    b.stack.push_back(std::string(path));
    out.staging = makeStaging();
    out.root = buildNode(*rootNode, out.staging, nullptr, b, std::string(path), 0);
    resolveRefs(b);
    out.errors = std::move(b.errors);
    if (out.root) {
        // The template's own flag decides; staging kept everything quiet until now.
        // (a flag that is not a boolean was reported as a bad attribute).
        const auto active = rootNode->is_object() ? rootNode->find("active") : rootNode->end();
        // A missing or non-boolean flag counts as active. The flag is read from the JSON because
        // release switches the root off and needs to be told whether to switch it on again.
        out.rootActive = active == rootNode->end() || !active->is_boolean() || active->get<bool>();
    }
    return out;
}

}  // namespace

GameObject* Templates::instantiate(std::string_view path, GameObject* parent) {
    Built built = buildTemplate(path);
    // One error anywhere in the tree is enough to refuse it. All collected messages are logged,
    // and destroying the holder removes whatever had been built under it.
    if (!built.errors.empty() || !built.root) {
        for (const std::string& e : built.errors) Log::error(e);
        if (built.errors.empty()) Log::errorf("Template '{}': nothing was built", path);
        if (built.staging) World::current().destroyNow(built.staging);
        return nullptr;
    }
    // An instance is named as the engine names every copy, "<template root>(Clone)", before
    // anything wakes.
    built.root->setName(built.root->name() + "(Clone)");
    return release(built.staging, built.root, parent, built.rootActive);
}

bool Templates::exists(std::string_view path) {
    // A cached entry answers without asking Resources, so a file seen earlier counts as existing
    // until the cache is cleared.
    if (store().registered.count(path) || store().cache.count(path)) return true;
    return Resources::isTemplate(path);
}

std::vector<std::string> Templates::check(std::string_view path) {
    // Does a full trial build, references included, then destroys it without calling release, so
    // the tree is never activated.
    Built built = buildTemplate(path);
    if (built.staging) World::current().destroyNow(built.staging);
    if (built.errors.empty() && !built.root) built.errors.push_back("nothing was built");
    return built.errors;
}

void Templates::registerTemplate(std::string path, json root) {
    // Registering a path again replaces the earlier tree. The content is not checked here; its
    // problems show when the template is built.
    store().registered[std::move(path)] = std::move(root);
}

void Templates::clearRegistered() { store().registered.clear(); }

void Templates::clearCache() { store().cache.clear(); }

namespace {

// Holds the targets as they were in the original; the second overload of instantiate below
// translates them to copies once the map is complete.
struct CloneRef {
    Ref<Component> copy;
    const FieldInfo* field;
    std::vector<Object*> originals;
};

GameObject* cloneNode(const GameObject& original, GameObject* parent,
                      std::unordered_map<const Object*, Object*>& map,
                      std::vector<CloneRef>& refs) {
    GameObject* copy = GameObject::create(original.name(), parent);
    // The map gets an entry for the object, its transform and each copied component, since a
    // reference field may point to any of these kinds.
    map[&original] = copy;
    copy->setTag(original.tag());
    copy->setLayer(original.layer());
    const Transform& t = original.transform();
    copy->transform().setLocalPosition(t.localPosition());
    copy->transform().setLocalRotation(t.localRotation());
    copy->transform().setLocalScale(t.localScale());
    map[&t] = &copy->transform();
    copy->setActive(original.activeSelf());

    for (Component* c : original.components()) {
        // The transform is left out because the new object already has one, whose pose and map
        // entry were set above.
        if (c->isDestroyed() || dynamic_cast<Transform*>(c)) continue;
        const ComponentType* type = ComponentTypes::of(*c);
        if (!type) {
            Log::warningf("Cloning '{}': component {} is not registered and is not copied",
                          original.path(), c->typeName());
            continue;
        }
        Component* cc = type->addTo(*copy);
        // A component that is not copied gets no map entry, so references to it from the copied
        // tree keep pointing to the original.
        if (!cc) continue;
        map[c] = cc;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (auto* cb = dynamic_cast<Behaviour*>(cc)) cb->setEnabled(b->enabled());
        }
        for (const FieldInfo& f : type->fields().all()) {
            if (f.kind == FieldKind::Value) {
                safeCall("clone field " + f.name, [&] { f.set(*cc, f.get(*c)); });
            } else {
                // Cannot be translated yet: a target may be in a child or sibling that has not
                // been cloned.
                refs.push_back({Ref<Component>(cc), &f, f.getRefs(*c)});
            }
        }
    }
    for (GameObject* child : original.children()) {
        if (child->isDestroyed()) continue;
        cloneNode(*child, copy, map, refs);
    }
    return copy;
}

}  // namespace

GameObject* instantiate(const GameObject& original, GameObject* parent) {
    return instantiate(original, parent, false);
}

// The copy is built in three steps: the tree with its values, then the references, then the move
// out of staging. With `keepName` the "(Clone)" suffix is left off. A destroyed original is
// refused with a logged error and a null result.
GameObject* instantiate(const GameObject& original, GameObject* parent, bool keepName) {
    if (original.isDestroyed()) {
        Log::error("Cannot clone an object that has been destroyed");
        return nullptr;
    }
    GameObject* staging = makeStaging();
    std::unordered_map<const Object*, Object*> map;
    std::vector<CloneRef> refs;
    GameObject* root = cloneNode(original, staging, map, refs);
    for (CloneRef& r : refs) {
        if (!r.copy) continue;
        std::vector<Object*> targets;
        for (Object* o : r.originals) {
            // A target found in the map is swapped for its copy. A target outside the cloned tree
            // is kept as it is, and null stays null, so a reference list keeps its length and
            // order.
            auto it = o ? map.find(o) : map.end();
            targets.push_back(it != map.end() ? it->second : o);
        }
        r.field->setRefs(*r.copy, targets);
    }
    if (!keepName) root->setName(original.name() + "(Clone)");
    // Without a given parent the copy becomes a sibling of the original.
    GameObject* target = parent ? parent : original.parent();
    return release(staging, root, target, original.activeSelf());
}

// Reads the fields through the same declarations that templates and cloning use. A component whose
// type is not registered gives an empty object, not an error.
json describeFields(const Component& component, const GameObject* root) {
    json out = json::object();
    const ComponentType* type = ComponentTypes::of(component);
    if (!type) return out;
    // A target is described by the game object it belongs to, so references to two different
    // components on one object read the same. A target without a game object becomes null.
    auto refText = [root](Object* o) -> json {
        GameObject* go = detail::gameObjectOf(o);
        if (!go) return nullptr;
        if (root && go->isChildOf(*root)) {
            std::string below = pathBelow(root, go);
            return "@" + below;
        }
        // This path has no "@", which tells it apart from one relative to `root`; resolveOne would
        // not accept it as a template reference.
        return go->path();
    };
    for (const FieldInfo& f : type->fields().all()) {
        if (f.kind == FieldKind::Value) {
            out[f.name] = f.get(component);
        } else {
            std::vector<Object*> targets = f.getRefs(component);
            if (f.kind == FieldKind::Reference) {
                out[f.name] = targets.empty() ? json(nullptr) : refText(targets.front());
            } else {
                json list = json::array();
                for (Object* o : targets) list.push_back(refText(o));
                out[f.name] = list;
            }
        }
    }
    return out;
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// Initialising these constants is what registers the hooks, before anything in this source calls
// for a reset. Registered templates and parsed files have separate hooks, so both maps are emptied
// on a reset.
[[maybe_unused]] const bool kFiledTemplates0 = engine::services().onReset(
    "engine::Templates registered", [] { engine::Templates::clearRegistered(); });
[[maybe_unused]] const bool kFiledTemplates1 =
    engine::services().onReset("engine::Templates cache", [] { engine::Templates::clearCache(); });
}  // namespace
