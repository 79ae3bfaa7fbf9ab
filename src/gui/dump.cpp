/*
 * Walks an object subtree depth first, appending to one string: an object's own line, its
 * components' lines, then its children one level deeper. A component's values come from a chain of
 * casts that tries the particular widget types before the general one. Describers registered at
 * run time are asked for other widgets and for components the chain does not know. Their list is
 * process-wide and is asked in the order of registration. The shown state is worked out by walking
 * up the parents, so it also depends on objects above the dumped root.
 */
#include "gui/dump.h"

#include <vector>

#include <fmt/format.h>

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/ui_root.h"

namespace gui {

namespace {

// A function-local static is built on first use, so describers can be added from another file's
// static initialisation whatever the order.
std::vector<DumpDescriber>& describers() {
    static std::vector<DumpDescriber> list;
    return list;
}

}  // namespace

// Escaping line feeds keeps a text on its component's single line. Other bytes pass through
// unchanged, so UTF-8 stays readable.
std::string quotedText(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out + "\"";
}

namespace {

std::string widgetValues(const UIWidget& w) {
    return fmt::format("depth={} size={}x{} color={} alpha={:g}", w.depth(), w.width(), w.height(),
                       w.color().toHex(), w.alpha());
}

// The order of the casts matters: labels, sprites and textures are widgets too and would stop at
// the general UIWidget case if it came first. An empty result means that only the type name is
// written.
std::string describe(const engine::Component& c) {
    // Both tables are indexed by the enum's value, so they must follow the enum's order and grow
    // with it; a value without a name would read past the end.
    const char* clippingNames[] = {"None", "SoftClip", "ConstrainButDontClip"};
    const char* spriteTypes[] = {"Simple", "Sliced", "Tiled", "Filled"};
    if (auto* l = dynamic_cast<const UILabel*>(&c)) {
        return widgetValues(*l) + " text=" + quotedText(l->text());
    }
    if (auto* s = dynamic_cast<const UISprite*>(&c)) {
        std::string out = widgetValues(*s) + " sprite=" + s->spriteName();
        if (s->type() != UISprite::Type::Simple) {
            out += std::string(" type=") + spriteTypes[static_cast<int>(s->type())];
        }
        if (s->type() == UISprite::Type::Filled) out += fmt::format(" fill={:g}", s->fillAmount());
        return out;
    }
    if (auto* t = dynamic_cast<const UITexture*>(&c)) {
        auto tex = t->mainTexture();
        return widgetValues(*t) + " texture=" + (tex ? tex->name() : std::string("none"));
    }
    if (auto* w = dynamic_cast<const UIWidget*>(&c)) {
        // Another module's widget adds what it shows (a rich label its text).
        for (const auto& d : describers()) {
            if (auto text = d(c)) return widgetValues(*w) + " " + *text;
        }
        return widgetValues(*w);
    }
    if (auto* p = dynamic_cast<const UIPanel*>(&c)) {
        return fmt::format("depth={} alpha={:g} clipping={} drawCalls={} renderQueue={}",
                           p->depth(), p->alpha(), clippingNames[static_cast<int>(p->clipping())],
                           p->drawCalls().size(), p->startingRenderQueue());
    }
    if (auto* r = dynamic_cast<const UIRoot*>(&c)) {
        return fmt::format("activeHeight={}", r->activeHeight());
    }
    for (const auto& d : describers()) {
        if (auto text = d(c)) return *text;
    }
    return {};
}

// At depth 1 the object's line has two spaces and its components four, the same column as its
// children's lines.
void dumpInto(const engine::GameObject& go, int depth, std::string& out) {
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += fmt::format("{}{} [{}, {}]\n", indent, go.name(),
                       go.activeSelf() ? "active" : "inactive", isShown(go) ? "shown" : "hidden");
    for (engine::Component* c : go.components()) {
        if (dynamic_cast<engine::Transform*>(c) || c->isDestroyed()) continue;
        std::string line = indent + "  " + engine::ComponentTypes::nameOf(*c);
        std::string values = describe(*c);
        if (!values.empty()) line += " " + values;
        if (!c->enabled()) line += " (disabled)";
        out += line + "\n";
    }
    for (int i = 0; i < go.childCount(); ++i) {
        const engine::GameObject* child = go.child(i);
        if (!child->isDestroyed()) dumpInto(*child, depth + 1, out);
    }
}

}  // namespace

// Scale is checked on the whole chain up to the top, while alpha is asked only of the nearest
// UIRect. With no rectangle in the chain, the object counts as shown.
bool isShown(const engine::GameObject& object) {
    if (object.isDestroyed() || !object.activeInHierarchy()) return false;
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        engine::Vec3 s = o->transform().localScale();
        // Only an exact zero hides; a negative, mirroring scale does not, and z is ignored.
        if (s.x == 0 || s.y == 0) return false;
    }
    // The alpha of the object's own rectangle, else of the nearest one above.
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        if (auto* r = o->getComponent<UIRect>()) return r->finalAlpha() > 0;
    }
    return true;
}

std::string dumpTree(const engine::GameObject& root) {
    std::string out;
    dumpInto(root, 0, out);
    return out;
}

// Earlier describers win when several answer. An empty function must not be added, because the
// dump calls each one without testing it.
void addDumpDescriber(DumpDescriber describer) {
    describers().push_back(std::move(describer));
}

void clearDumpDescribers() {
    describers().clear();
}

}  // namespace gui
