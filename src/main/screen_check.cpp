#include "screen_check.h"

#include "screen_texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/button.h"
#include "gui/draw_call.h"
#include "gui/event_listener.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/atlas.h"
#include "gui/panel.h"
#include "gui/rasterizer.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "gui/toggle.h"
#include "gui/ui_camera.h"
#include "gui/widget.h"
#include "engine/render/texture.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/collider_delay.h"
#include "ui/widgets/ui_radio_button.h"

namespace client {

namespace {

// A rectangle in screen pixels, from the bottom left.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
};

// Rectangles that touch along an edge, or overlap by less than this many pixels either way (the
// rounding of glyph cells), do not lie over each other.
constexpr double kSlack = 1.0;

bool overlap(const Box& a, const Box& b) {
    const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double up = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return across > kSlack && up > kSlack;
}

// A widget as the rasteriser draws it: where (its own quads, whole and cut to its panel's
// clip), in which order (the draw call's render queue, then its place in the call) and the
// camera that shows it.
struct Drawn {
    gui::UIWidget* widget = nullptr;
    const gui::UIPanel* panel = nullptr;
    Box whole;
    Box shown;
    int queue = 0;
    int index = 0;
    bool above(const Drawn& other) const {
        return queue != other.queue ? queue > other.queue : index > other.index;
    }
};

Box toScreen(const engine::Camera& camera, const engine::Mat4& panelToWorld, float x0, float y0,
             float x1, float y1) {
    const engine::Vec3 lo = camera.worldToScreenPoint(panelToWorld.multiplyPoint3x4({x0, y0, 0}));
    const engine::Vec3 hi = camera.worldToScreenPoint(panelToWorld.multiplyPoint3x4({x1, y1, 0}));
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
}

std::vector<Drawn> drawnWidgets() {
    std::vector<Drawn> out;
    std::set<const gui::UIWidget*> seen;
    for (const auto& call : gui::UIDrawCall::activeList()) {
        gui::UIPanel* panel = call->panel();
        if (!call->isActive() || !panel || !panel->isActiveAndEnabled()) continue;
        const engine::Camera* camera = engine::cameraForLayer(panel->gameObject()->layer());
        if (!camera) continue;
        const engine::Mat4 toPanel = panel->transform().worldToLocalMatrix();
        const engine::Mat4& panelToWorld = panel->transform().localToWorldMatrix();
        int index = 0;
        for (gui::UIWidget* widget : call->widgets()) {
            ++index;
            if (!seen.insert(widget).second || !widget->isVisible()) continue;
            const std::vector<engine::Vec3>& verts = widget->geometry().verts;
            if (verts.empty()) continue;
            const engine::Mat4& toWorld = widget->transform().localToWorldMatrix();
            float x0 = std::numeric_limits<float>::max(), y0 = x0;
            float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
            for (const engine::Vec3& v : verts) {
                const engine::Vec3 p = toPanel.multiplyPoint3x4(toWorld.multiplyPoint3x4(v));
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            Drawn d;
            d.widget = widget;
            d.panel = panel;
            d.whole = toScreen(*camera, panelToWorld, x0, y0, x1, y1);
            d.shown = d.whole;
            // Cut as the rasteriser cuts it: by its panel's clip and that of every clipping
            // panel above it.
            for (const gui::UIPanel* clip = panel; clip;) {
                if (clip->hasClipping() && clip->isActiveAndEnabled()) {
                    const engine::Vec4 r = clip->finalClipRegion();
                    const Box region = toScreen(*camera, clip->transform().localToWorldMatrix(),
                                                r.x - r.z * 0.5f, r.y - r.w * 0.5f,
                                                r.x + r.z * 0.5f, r.y + r.w * 0.5f);
                    d.shown = {std::max(d.shown.x0, region.x0), std::max(d.shown.y0, region.y0),
                               std::min(d.shown.x1, region.x1), std::min(d.shown.y1, region.y1)};
                }
                const engine::GameObject* up = clip->gameObject()->parent();
                clip = up ? gui::UIPanel::find(up->transform()) : nullptr;
            }
            if (d.shown.empty()) d.shown = Box{};
            d.queue = call->renderQueue();
            d.index = index;
            out.push_back(d);
        }
    }
    return out;
}

// A control the player taps: an active object with a live box collider that a click handler
// answers on: a button, a toggle, a listener's click hook, or a component of its own whose
// class answers the click (a row that opens its item, a tab of a strip).
bool isControl(engine::GameObject& go) {
    auto* collider = go.getComponent<engine::BoxCollider>();
    if (!collider || !collider->isLive() || collider->isEmpty()) return false;
    if (auto* button = go.getComponent<gui::UIButton>(); button && button->isActiveAndEnabled())
        return true;
    if (auto* toggle = go.getComponent<gui::UIToggle>(); toggle && toggle->isActiveAndEnabled())
        return true;
    if (auto* listener = go.getComponent<gui::UIEventListener>(); listener && listener->hasOnClick())
        return true;
    // A class the registry knows (every one a template can name).
    for (engine::Component* component : go.getComponents<engine::Component>()) {
        const engine::ComponentType* type = engine::ComponentTypes::of(*component);
        if (!type || !type->answersClick || !component->isActiveAndEnabled()) continue;
        // A listener is judged by its hooks (above); a press animation and a guard against a
        // second click only follow a click that something else answers.
        if (dynamic_cast<gui::UIEventListener*>(component) || dynamic_cast<ui::ButtonCommon_Scale*>(component) ||
            dynamic_cast<ui::ColliderDelay*>(component))
            continue;
        return true;
    }
    return false;
}

bool under(const engine::GameObject& go, const engine::GameObject& root) { return go.isChildOf(root); }

// Whether the centre of the object's collider lies inside the clip of every clipping panel at
// or above it.
bool insideEveryClip(engine::GameObject& go) {
    auto* collider = go.getComponent<engine::BoxCollider>();
    if (!collider) return true;
    const engine::Vec3 centre = collider->worldCenter();
    for (const gui::UIPanel* panel = gui::UIPanel::find(go.transform()); panel;) {
        if (panel->hasClipping() && panel->isActiveAndEnabled() && !panel->isVisible(centre)) return false;
        const engine::GameObject* up = panel->gameObject()->parent();
        panel = up ? gui::UIPanel::find(up->transform()) : nullptr;
    }
    return true;
}

// A collider at least as large as most of the screen: a background, not a button.
bool coversTheScreen(engine::GameObject& go, double width, double height) {
    auto* collider = go.getComponent<engine::BoxCollider>();
    const engine::Camera* camera = engine::cameraForLayer(go.layer());
    if (!collider || !camera) return false;
    const engine::Vec3 size = collider->size();
    const engine::Vec3 centre = collider->center();
    const engine::Mat4& toWorld = go.transform().localToWorldMatrix();
    const engine::Vec3 a = camera->worldToScreenPoint(
        toWorld.multiplyPoint3x4({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.z}));
    const engine::Vec3 b = camera->worldToScreenPoint(
        toWorld.multiplyPoint3x4({centre.x + size.x * 0.5f, centre.y + size.y * 0.5f, centre.z}));
    return std::abs(b.x - a.x) >= 0.9 * width && std::abs(b.y - a.y) >= 0.9 * height;
}

std::string nameOf(const gui::UICamera::Hit& hit) {
    return hit.object ? shownPath(*hit.object) : std::string("nothing");
}

void coveredButtons(engine::World& world, engine::GameObject& screen, std::vector<ScreenFault>& out) {
    const double width = world.screenWidth(), height = world.screenHeight();
    std::vector<engine::GameObject*> controls;
    for (engine::BoxCollider* collider : screen.getComponentsInChildren<engine::BoxCollider>(false))
        if (isControl(*collider->gameObject())) controls.push_back(collider->gameObject());
    for (engine::GameObject* control : controls) {
        // A background that takes the taps around a popup's frame (a mask over the screen) lies
        // under the popup's controls by design.
        if (coversTheScreen(*control, width, height)) continue;
        // An invisible face (a widget of alpha 0) takes no touch and shows nothing: not a control
        // the player sees.
        if (auto* face = control->getComponent<gui::UIWidget>(); face && !face->isVisible()) continue;
        // A control whose centre a clipping panel cuts away (a row scrolled out of its list) is
        // not drawn there, so not under the player's finger.
        if (!insideEveryClip(*control)) continue;
        engine::Vec2 point;
        if (!engine::screenPointOf(*control, point)) continue;
        if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) continue;
        gui::UICamera::Hit hit;
        if (!gui::UICamera::raycast(point, hit)) continue;  // outside its clip: not shown there
        if (hit.object == control) continue;
        // A collider cut away by its panel's clip is not under the finger; one the touch does
        // not reach at all because another lies in front is.
        out.push_back({ScreenFault::Kind::CoveredButton,
                       fmt::format("{} is under {}", shownPath(*control), nameOf(hit))});
    }
}

// Points a grid apart across every rectangle the popup draws: a touch on any must stay in it.
constexpr double kProbeStep = 24.0;

void tapsThrough(engine::World& world, engine::GameObject& screen, const std::vector<Drawn>& drawn,
                 std::vector<ScreenFault>& out) {
    const double width = world.screenWidth(), height = world.screenHeight();
    const auto* panel = screen.getComponent<gui::UIPanel>();
    const int depth = panel ? panel->depth() : std::numeric_limits<int>::min();
    std::vector<Box> areas;
    for (const Drawn& d : drawn)
        if (!d.shown.empty() && under(*d.widget->gameObject(), screen)) areas.push_back(d.shown);
    auto drawnThere = [&areas](double x, double y) {
        return std::any_of(areas.begin(), areas.end(), [x, y](const Box& b) {
            return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
        });
    };
    for (double y = kProbeStep / 2; y < height; y += kProbeStep) {
        for (double x = kProbeStep / 2; x < width; x += kProbeStep) {
            if (!drawnThere(x, y)) continue;
            gui::UICamera::Hit hit;
            if (!gui::UICamera::raycast({static_cast<float>(x), static_cast<float>(y)}, hit)) continue;
            if (!hit.object || under(*hit.object, screen)) continue;
            // What lies above the popup (an alert, a later popup, the toasts) takes the touch
            // rightly; only a screen below it must not get it.
            if (hit.panelDepth > depth) continue;
            // The first such point names the fault: one a popup.
            out.push_back({ScreenFault::Kind::TapThrough,
                           fmt::format("a tap on {} reaches the screen below it (at {}, {}: {})",
                                       shownPath(screen), std::lround(x), std::lround(y),
                                       shownPath(*hit.object))});
            return;
        }
    }
}

// The clipping panel that cuts the widget: its own, or the first clipping one above it.
const gui::UIPanel* clipOf(const gui::UIWidget& widget) {
    for (const engine::Transform* t = &widget.transform(); t; t = t->parent()) {
        if (auto* panel = t->gameObject()->getComponent<gui::UIPanel>(); panel && panel->hasClipping())
            return panel;
    }
    return nullptr;
}

void unclippedItems(engine::World& world, engine::GameObject& screen, const std::vector<Drawn>& drawn,
                    std::vector<ScreenFault>& out) {
    const double width = world.screenWidth(), height = world.screenHeight();
    const Box screenBox{0, 0, width, height};
    std::set<std::string> named;
    for (gui::UIScrollView* list : screen.getComponentsInChildren<gui::UIScrollView>(false)) {
        if (!list->isActiveAndEnabled()) continue;
        engine::GameObject& listObject = *list->gameObject();
        for (const Drawn& d : drawn) {
            engine::GameObject& item = *d.widget->gameObject();
            if (&item == &listObject || !under(item, listObject)) continue;
            // A list that no panel of its screen clips draws its items wherever they lie: a
            // fault once one lies past the screen (the rasteriser cuts a clipped one).
            const gui::UIPanel* clip = clipOf(*d.widget);
            const bool clipped = clip && under(*clip->gameObject(), screen);
            const bool outside =
                !clipped && (d.whole.x0 < screenBox.x0 - kSlack || d.whole.y0 < screenBox.y0 - kSlack ||
                             d.whole.x1 > screenBox.x1 + kSlack || d.whole.y1 > screenBox.y1 + kSlack);
            if (outside && named.insert(shownPath(item)).second)
                out.push_back({ScreenFault::Kind::UnclippedItem,
                               fmt::format("{} of the list {} is drawn outside its clip",
                                           shownPath(item), shownPath(listObject))});
        }
    }
}

void textFaults(engine::World& world, engine::GameObject& screen, const std::vector<Drawn>& drawn,
                std::vector<ScreenFault>& out) {
    const double width = world.screenWidth(), height = world.screenHeight();
    std::vector<const Drawn*> texts, faces;
    for (const Drawn& d : drawn) {
        if (d.shown.empty()) continue;
        engine::GameObject& go = *d.widget->gameObject();
        if (dynamic_cast<gui::UILabel*>(d.widget)) {
            if (under(go, screen) && !dynamic_cast<gui::UILabel*>(d.widget)->text().empty())
                texts.push_back(&d);
        } else if (isControl(go)) {
            faces.push_back(&d);
        }
    }
    std::set<std::string> pairs;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Drawn& a = *texts[i];
        const std::string aName = shownPath(*a.widget->gameObject());
        // A text wholly past the edge is one its screen has put away (a panel slid out, a page
        // waiting to slide in), not one the edge cuts.
        const bool away = a.shown.x1 <= 0 || a.shown.y1 <= 0 || a.shown.x0 >= width || a.shown.y0 >= height;
        if (!away && (a.shown.x0 < -kSlack || a.shown.y0 < -kSlack || a.shown.x1 > width + kSlack ||
                      a.shown.y1 > height + kSlack)) {
            out.push_back({ScreenFault::Kind::TextOverlap, fmt::format("{} runs past the screen's edge", aName)});
        }
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Drawn& b = *texts[j];
            if (!overlap(a.shown, b.shown)) continue;
            const std::string bName = shownPath(*b.widget->gameObject());
            pairs.insert(aName < bName ? aName + " / " + bName : bName + " / " + aName);
        }
        for (const Drawn* face : faces) {
            engine::GameObject& control = *face->widget->gameObject();
            // A button's own caption lies on it by design.
            if (under(*a.widget->gameObject(), control)) continue;
            if (!face->above(a) || !overlap(a.shown, face->shown)) continue;
            out.push_back({ScreenFault::Kind::TextOverlap,
                           fmt::format("{} is under the control {}", aName, shownPath(control))});
        }
    }
    for (const std::string& pair : pairs)
        out.push_back({ScreenFault::Kind::TextOverlap, fmt::format("{} lie over each other", pair)});
}

// ---- blank controls ----

// A control a touch acts on, for the blank check: a control as above, a radio button, or an
// object whose listener answers a press or a drag.
bool actsOnTouch(engine::GameObject& go) {
    if (isControl(go)) return true;
    auto* collider = go.getComponent<engine::BoxCollider>();
    if (!collider || !collider->isLive() || collider->isEmpty()) return false;
    if (auto* radio = go.getComponent<ui::UIRadioButton>(); radio && radio->isActiveAndEnabled()) return true;
    auto* listener = go.getComponent<gui::UIEventListener>();
    return listener && (listener->hasOnPress() || listener->hasOnDrag() || listener->hasOnDoubleClick());
}

// Whether every pixel of the sprite's region in its atlas has one colour (the plain white of a
// box); false when the atlas's picture cannot be read.
bool oneColour(const gui::UIAtlas& atlas, const gui::UISpriteData& sp) {
    const auto texture = std::dynamic_pointer_cast<engine::Texture2D>(atlas.texture());
    if (!texture || !texture->isReadable() || sp.width <= 0 || sp.height <= 0) return false;
    const int height = texture->height();
    // At most 16 x 16 samples across the region: enough to tell a picture from a fill.
    const int stepX = std::max(1, sp.width / 16), stepY = std::max(1, sp.height / 16);
    const engine::Color first = texture->getPixel(sp.x, height - 1 - sp.y);
    for (int y = 0; y < sp.height; y += stepY) {
        for (int x = 0; x < sp.width; x += stepX) {
            const engine::Color c = texture->getPixel(sp.x + x, height - 1 - (sp.y + y));
            if (std::abs(c.r - first.r) > 0.02f || std::abs(c.g - first.g) > 0.02f ||
                std::abs(c.b - first.b) > 0.02f || std::abs(c.a - first.a) > 0.02f)
                return false;
        }
    }
    return true;
}

// A face that shows no sign of its own: a frame its atlas slices to any size (a button's plain
// face, a box's border) or a region of one colour. Looked up once per atlas and sprite.
bool plainFace(const gui::UISprite& sprite) {
    const gui::UISpriteData* sp = sprite.sprite();
    const std::shared_ptr<gui::UIAtlas>& atlas = sprite.atlas();
    if (!sp || !atlas) return false;
    if (sp->hasBorder()) return true;
    static std::map<std::pair<const gui::UIAtlas*, std::string>, bool> known;
    auto [it, fresh] = known.try_emplace({atlas.get(), sp->name}, false);
    if (fresh) it->second = oneColour(*atlas, *sp);
    return it->second;
}

bool blankText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

void blankControls(engine::World& world, engine::GameObject& screen, const std::vector<Drawn>& drawn,
                   std::vector<ScreenFault>& out) {
    const double width = world.screenWidth(), height = world.screenHeight();
    for (engine::BoxCollider* collider : screen.getComponentsInChildren<engine::BoxCollider>(false)) {
        engine::GameObject& control = *collider->gameObject();
        if (!actsOnTouch(control) || coversTheScreen(control, width, height) || !insideEveryClip(control))
            continue;
        // A text field's box is where the player's own text goes: empty until something is typed.
        if (control.getComponent<gui::UIInput>()) continue;
        engine::Vec2 point;
        if (!engine::screenPointOf(control, point) || point.x < 0 || point.y < 0 || point.x >= width ||
            point.y >= height)
            continue;
        // What the control draws: itself and everything under it. A collider that draws nothing
        // is a hot spot the player does not see, not a blank button.
        bool drawsSomething = false, sign = false;
        for (const Drawn& d : drawn) {
            engine::GameObject& go = *d.widget->gameObject();
            if (d.shown.empty() || (&go != &control && !under(go, control))) continue;
            drawsSomething = true;
            if (const auto* label = dynamic_cast<const gui::UILabel*>(d.widget)) {
                sign = !blankText(label->text());
            } else if (const auto* sprite = dynamic_cast<const gui::UISprite*>(d.widget)) {
                sign = !plainFace(*sprite);
            } else {
                sign = true;  // a picture (a texture, a portrait)
            }
            if (sign) break;
        }
        if (drawsSomething && !sign)
            out.push_back({ScreenFault::Kind::Blank,
                           fmt::format("{} shows neither a text nor a sign", shownPath(control))});
    }
}

// ---- illegible texts ----

// The relative luminance of a colour (sRGB channels of 0 to 1).
double luminance(double r, double g, double b) {
    auto linear = [](double c) {
        c = std::clamp(c, 0.0, 1.0);
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double area(const Box& b) { return b.empty() ? 0 : (b.x1 - b.x0) * (b.y1 - b.y0); }

Box intersection(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The picture is drawn at this share of the screen's size: the ground under a text is a
// median over its rectangle, which a quarter of the pixels measure as well, at a quarter of
// the cost (the check runs on every screen of every road).
constexpr double kPictureScale = 0.5;

// A sprite covering at least this share of a text's rectangle, drawn above it at least this
// opaque, hides it.
constexpr double kHidingShare = 0.5;
constexpr float kHidingAlpha = 0.5f;

void illegibleTexts(engine::World& world, engine::GameObject& screen, const std::vector<Drawn>& drawn,
                    std::vector<ScreenFault>& out) {
    const double width = world.screenWidth(), height = world.screenHeight();
    const Box screenBox{0, 0, width, height};
    std::vector<const Drawn*> texts;
    for (const Drawn& d : drawn) {
        const auto* label = dynamic_cast<const gui::UILabel*>(d.widget);
        if (!label || d.shown.empty() || !under(*d.widget->gameObject(), screen) || blankText(label->text()))
            continue;
        if (intersection(d.shown, screenBox).empty()) continue;  // put away past the edge
        texts.push_back(&d);
    }
    if (texts.empty()) return;
    std::vector<const Drawn*> readable;
    for (const Drawn* text : texts) {
        engine::GameObject& go = *text->widget->gameObject();
        const Drawn* hider = nullptr;
        for (const Drawn& d : drawn) {
            if (d.panel != text->panel || !d.above(*text) || dynamic_cast<const gui::UILabel*>(d.widget)) continue;
            engine::GameObject& other = *d.widget->gameObject();
            if (!under(other, screen) || d.widget->drawingColor().a < kHidingAlpha) continue;
            // A control's face over a text that is not its own is the overlap check's fault.
            if (isControl(other) && !under(go, other)) continue;
            if (area(intersection(d.shown, text->shown)) < kHidingShare * area(text->shown)) continue;
            hider = &d;
            break;
        }
        if (hider) {
            out.push_back({ScreenFault::Kind::Illegible,
                           fmt::format("{} is drawn under {}", shownPath(go), shownPath(*hider->widget->gameObject()))});
        } else {
            readable.push_back(text);
        }
    }
    if (readable.empty()) return;
    const int pw = std::max(1, static_cast<int>(width * kPictureScale));
    const int ph = std::max(1, static_cast<int>(height * kPictureScale));
    gui::UIKeptFrame frame;
    frame.setPartial(false);
    frame.setMostBands(2);
    frame.update(pw, ph, engine::Color::black());
    const std::span<const engine::Color> pixels = frame.pixels();
    if (static_cast<int>(pixels.size()) != pw * ph) return;
    std::vector<double> ground;
    for (const Drawn* text : readable) {
        const Box b = intersection(text->shown, screenBox);
        const int x0 = std::clamp(static_cast<int>(std::floor(b.x0 * kPictureScale)), 0, pw - 1);
        const int x1 = std::clamp(static_cast<int>(std::ceil(b.x1 * kPictureScale)), x0 + 1, pw);
        const int y0 = std::clamp(static_cast<int>(std::floor(b.y0 * kPictureScale)), 0, ph - 1);
        const int y1 = std::clamp(static_cast<int>(std::ceil(b.y1 * kPictureScale)), y0 + 1, ph);
        ground.clear();
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const engine::Color& c = pixels[static_cast<size_t>(y) * pw + x];
                ground.push_back(luminance(c.r, c.g, c.b));
            }
        }
        // The median: the glyphs cover less than half their rectangle, so it is the ground's.
        std::nth_element(ground.begin(), ground.begin() + static_cast<long>(ground.size() / 2), ground.end());
        const double beneath = ground[ground.size() / 2];
        // Each glyph's colour as drawn over that ground (its alpha blends it in).
        const std::vector<engine::Color>& cols = text->widget->geometry().cols;
        size_t glyphs = 0, faint = 0;
        for (size_t i = 0; i + 3 < cols.size(); i += 4) {
            const engine::Color& c = cols[i];
            ++glyphs;
            const double a = std::clamp(static_cast<double>(c.a), 0.0, 1.0);
            const double shown = a * luminance(c.r, c.g, c.b) + (1 - a) * beneath;
            if (contrast(shown, beneath) < kLeastTextContrast) ++faint;
        }
        if (glyphs > 0 && faint * 2 > glyphs)
            out.push_back({ScreenFault::Kind::Illegible,
                           fmt::format("{} does not stand out from the ground drawn beneath it",
                                       shownPath(*text->widget->gameObject()))});
    }
}

}  // namespace

const char* kindName(ScreenFault::Kind kind) {
    switch (kind) {
        case ScreenFault::Kind::CoveredButton: return "covered";
        case ScreenFault::Kind::TapThrough: return "tap-through";
        case ScreenFault::Kind::UnclippedItem: return "unclipped";
        case ScreenFault::Kind::TextOverlap: return "overlap";
        case ScreenFault::Kind::Blank: return "blank";
        case ScreenFault::Kind::Illegible: return "illegible";
        case ScreenFault::Kind::TextMarkup: return "text";
    }
    return "fault";
}

std::string shownPath(const engine::GameObject& go) {
    std::string path = go.path();
    for (size_t at; (at = path.find("(Clone)")) != std::string::npos;) path.erase(at, 7);
    for (const char* layer : {"UIRoot/PopupCanvas/GalleryPart/", "UIRoot/ContentCanvas/",
                              "UIRoot/PopupCanvas/", "UIRoot/AlertCanvas/", "UIRoot/"}) {
        if (path.rfind(layer, 0) == 0) return path.substr(std::string(layer).size());
    }
    return path;
}

std::vector<ScreenFault> checkScreen(engine::World& world, engine::GameObject& screen, bool popup) {
    std::vector<ScreenFault> out;
    const std::vector<Drawn> drawn = drawnWidgets();
    coveredButtons(world, screen, out);
    if (popup) tapsThrough(world, screen, drawn, out);
    unclippedItems(world, screen, drawn, out);
    textFaults(world, screen, drawn, out);
    blankControls(world, screen, drawn, out);
    illegibleTexts(world, screen, drawn, out);
    for (ScreenFault& fault : shownTextFaults(screen)) out.push_back(std::move(fault));
    std::sort(out.begin(), out.end(), [](const ScreenFault& a, const ScreenFault& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.text < b.text;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const ScreenFault& a, const ScreenFault& b) {
                              return a.kind == b.kind && a.text == b.text;
                          }),
              out.end());
    return out;
}

}  // namespace client

namespace client {

uint64_t drawnDigest(const engine::GameObject& screen) {
    // FNV-1a over each widget drawn under the screen: its object, rectangle, colour and text.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (const Drawn& d : drawnWidgets()) {
        if (!under(*d.widget->gameObject(), screen)) continue;
        const int32_t id = d.widget->gameObject()->instanceId();
        mix(&id, sizeof id);
        for (double v : {d.shown.x0, d.shown.y0, d.shown.x1, d.shown.y1}) {
            const long rounded = std::lround(v);
            mix(&rounded, sizeof rounded);
        }
        const engine::Color c = d.widget->drawingColor();
        mix(&c, sizeof c);
        if (const auto* label = dynamic_cast<const gui::UILabel*>(d.widget)) mix(label->text().data(), label->text().size());
    }
    return h;
}

}  // namespace client
