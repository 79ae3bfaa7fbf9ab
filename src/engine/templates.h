// Object templates: JSON trees of scene objects under content/resources/ found by path without
// extension, instantiated through the engine, plus cloning of live objects. Both go through the
// component field declarations, so references inside the copied tree point into the copy.
//
// Format of a node (the file holds the root node):
//   { "name": "AlertCommon", "active": true, "layer": 5, "tag": "Untagged",
//     "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "UIPanel", "depth": 10, "mTarget": "@Offset/ButtonClose" } ],
//     "children": [ { ...node... },
//                   { "template": "panels/frame_tpl/RectFrame", "name": "Frame", ... } ] }
// Every key but "name" is optional. A component entry is its registered type name plus its
// declared fields by name. A reference field holds "@" (the template's root), "@a/b" (a path
// from the root) or null; a reference list holds an array of those. A child with "template"
// instantiates that template in place; its own name, active, layer, tag and pose override the
// nested root's, its "components" are added to the nested root, its "children" are added under
// it, and its "overrides" set fields of the nested template's own components, so a variant
// (another frame sprite, a row's size) needs no copy of the file:
//   "overrides": [ { "node": "Bg", "type": "UISprite", "spriteName": "frame_b" } ]
// "node" is a path below the nested root (absent: the root itself); the first component of
// exactly that type on it takes the fields; references are "@paths" of the outer template.
#pragma once

#include "engine/game_object.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class Templates {
public:
    // Instantiates the template at `path` under `parent` (a root object when null); the new
    // root is named after the template's root with "(Clone)" appended. Awake and
    // enable run once the whole tree is built and every reference is set. A missing or malformed
    // template logs a diagnostic naming the file and what was wrong, and gives null with nothing
    // left in the scene.
    static GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);

    // Whether a template exists at `path` (registered or in the resources folder).
    static bool exists(std::string_view path);

    // Checks a template without keeping anything: empty when it instantiates cleanly, else the
    // diagnostics it would log.
    static std::vector<std::string> check(std::string_view path);

    // Test and tool registration of in-memory templates; they win over files.
    static void registerTemplate(std::string path, nlohmann::json root);
    static void clearRegistered();
    // Drops parsed files so edits on disk are seen again.
    static void clearCache();
};

// Copies a live object and its subtree: component fields are copied through their declarations,
// references into the copied subtree point to the copy, references outside it stay. Runtime
// state (running routines, tweens) is not copied. The copy's name gets "(Clone)" appended; it
// keeps the original's local pose under `parent` (the original's parent when null).
GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* instantiate(const GameObject& original, GameObject* parent, bool keepName);

// The declared fields of a component as JSON (references as "@path" relative to `root`, or as
// the target's full hierarchy path when outside it).
nlohmann::json describeFields(const Component& component, const GameObject* root = nullptr);

}  // namespace engine
