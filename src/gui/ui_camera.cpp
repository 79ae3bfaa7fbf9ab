/*
 * Turns input events into press, drag, click, hover-end and scroll messages on the objects under
 * them. The input dispatcher hands a batch to UICamera::dispatch; the handlers hit-test through
 * raycast, update the finger's state in a shared map and deliver while a guard object publishes
 * the event as current. The process-wide state has no lock, so it belongs to one thread. Enabling
 * a camera installs the dispatcher if needed, and disabling the last one removes it. Since message
 * handlers may do that in the middle of a batch, clearing the touch map then waits until the batch
 * ends.
 */
#include "gui/ui_camera.h"

#include <cmath>

#include <algorithm>
#include <map>
#include <set>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/event_listener.h"
#include "gui/layer_services.h"
#include "gui/panel.h"
#include "gui/widget.h"

namespace gui {

using engine::GameObject;
using engine::Message;
using engine::Ref;
using engine::Vec2;

namespace {

// A finger id is in `touches` or in `ignored`, never in both. The map matters: its nodes stay put
// when other fingers come and go, so pointers and references to a TouchState remain valid until
// that entry is erased.
struct CameraSystem {
    std::vector<Ref<UICamera>> cameras;
    std::map<int, UICamera::TouchState> touches;
    std::set<int> ignored;
    engine::World* world = nullptr;
    int dispatcher = 0;
    bool allowMultiTouch = true;
    // While events are delivered, touch states stay in memory: handlers hold them.
    bool dispatching = false;
    // Set when the dispatcher is removed during a batch; dispatch then empties `touches` once its
    // loop is over.
    bool clearPending = false;

    int currentTouchId = -1;
    UICamera::TouchState* currentTouch = nullptr;
    Ref<UICamera> currentCamera;
    Ref<GameObject> currentObject;
    Vec2 lastTouchPosition;
    engine::Vec3 lastHitPoint;

    // The click that may open a double click: its object and unscaled time.
    Ref<GameObject> lastClicked;
    double lastClickTime = 0;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
CameraSystem& system() {
    static CameraSystem s;
    return s;
}

// Live UI cameras with an enabled engine camera, greatest depth first (ties: enabled first).
std::vector<UICamera*> liveCameras() {
    std::vector<UICamera*> out;
    for (const Ref<UICamera>& ref : system().cameras) {
        UICamera* cam = ref.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        engine::Camera* c = cam->cachedCamera();
        if (!c || !c->isActiveAndEnabled()) continue;
        out.push_back(cam);
    }
    // onEnable appends to the list, so disabling and re-enabling a camera puts it behind the
    // others of equal depth.
    std::stable_sort(out.begin(), out.end(), [](UICamera* a, UICamera* b) {
        return a->cachedCamera()->depth() > b->cachedCamera()->depth();
    });
    return out;
}

int widgetDepthOf(const GameObject& go) {
    if (UIWidget* w = go.getComponent<UIWidget>()) return w->depth();
    // `found` keeps the initial 0 out of the minimum: child depths 5 and 7 give 5, not 0.
    bool found = false;
    int lowest = 0;
    for (UIWidget* w : go.getComponentsInChildren<UIWidget>()) {
        if (!w->enabled()) continue;
        lowest = found ? std::min(lowest, w->depth()) : w->depth();
        found = true;
    }
    return lowest;
}

// Whether the point lies inside the clip of the panel and of every clipping panel above it: a
// collider scrolled out of a list inside a clipped window is not drawn there, so not touched.
bool insideEveryClip(const UIPanel& panel, engine::Vec3 worldPoint) {
    if (!panel.isVisible(worldPoint)) return false;
    // Each step resumes from the parent of the panel just tested; starting at the panel itself
    // could find it again and never end. A disabled panel above does not clip, but the walk still
    // goes on past it.
    for (const GameObject* up = panel.gameObject()->parent(); up;) {
        const UIPanel* above = UIPanel::find(up->transform());
        if (above == nullptr) break;
        if (above->isActiveAndEnabled() && !above->isVisible(worldPoint)) return false;
        up = above->gameObject()->parent();
    }
    return true;
}

// Makes an event current while it is delivered, and clears the touch afterwards.
class CurrentEvent {
public:
    // These guards must not nest: the destructor resets the touch to -1 and null rather than
    // restoring an outer one. A null camera leaves the previous one in place.
    CurrentEvent(int touchId, UICamera::TouchState* touch, UICamera* camera, Vec2 position,
                 engine::Vec3 hitPoint) {
        CameraSystem& s = system();
        s.currentTouchId = touchId;
        s.currentTouch = touch;
        if (camera) s.currentCamera = camera;
        s.lastTouchPosition = position;
        s.lastHitPoint = hitPoint;
    }
    // The touch pointer must not outlive the event, because the map entry behind it may be erased
    // next. Camera, position and hit point stay readable as those of the last event.
    ~CurrentEvent() {
        system().currentTouchId = -1;
        system().currentTouch = nullptr;
    }
    CurrentEvent(const CurrentEvent&) = delete;
    CurrentEvent& operator=(const CurrentEvent&) = delete;
};

// An empty target is skipped and leaves currentObject as it was.
void send(const Ref<GameObject>& target, const Message& message) {
    GameObject* go = target.get();
    if (!go) return;
    system().currentObject = go;
    engine::deliver(*go, message);
}

// The state is brought up to date before anything is sent, so handlers that read the current touch
// see this move. A move to the same position does no hit test and sends nothing.
void handleMove(UICamera::TouchState& st, Vec2 pos) {
    Vec2 delta = pos - st.position;
    if (delta.x == 0 && delta.y == 0) return;
    st.position = pos;
    st.delta = delta;
    st.totalDelta = pos - st.pressPosition;
    // Path length, not displacement: 6 pixels right and 6 back give a totalDelta of 0 but a
    // distance of 12, enough to start a drag at a threshold of 10.
    st.dragDistance += delta.length();

    UICamera::Hit hit;
    bool any = UICamera::raycast(pos, hit);
    if (any) st.lastHitPoint = hit.point;
    CurrentEvent current(st.id, &st, st.camera.get(), pos, st.lastHitPoint);

    Ref<GameObject> under(any ? hit.object : nullptr);
    if (!(under == st.current)) {
        // The old object is copied and `current` replaced before the message goes out, so the
        // handler already sees the new object under the finger.
        Ref<GameObject> left = st.current;
        st.current = under;
        send(left, Message::hoverEnd());
    }
    // The camera stored at the press decides, and 10 matches the default threshold when it is
    // gone. Exactly 10 pixels is not yet a drag. The first drag message carries only the latest
    // move: two moves of 6 pixels send 6, not 12.
    float threshold = st.camera ? st.camera->dragThreshold() : 10.0f;
    if (!st.dragStarted && st.dragDistance > threshold) st.dragStarted = true;
    if (st.dragStarted) send(st.pressed, Message::drag(delta));
}

void handleDown(int id, Vec2 pos, double now) {
    CameraSystem& s = system();
    // The engine refuses a finger that is down already, so a state under this id is stale.
    s.touches.erase(id);
    // Both old entries of this id go before the multi-touch test, so that a finger cannot be
    // refused because of its own leftover state.
    s.ignored.erase(id);
    if (!s.allowMultiTouch && !s.touches.empty()) {
        // The finger stays ignored until it is lifted, even if the other one goes up first.
        s.ignored.insert(id);
        return;
    }
    UICamera::TouchState st;
    st.id = id;
    st.pressPosition = st.position = pos;
    st.pressTime = now;
    UICamera::Hit hit;
    if (UICamera::raycast(pos, hit)) {
        st.camera = hit.camera;
        st.pressed = hit.object;
        st.current = hit.object;
        st.lastHitPoint = hit.point;
    } else {
        // A press that hits nothing is still kept as a touch: it sends no press or drag, but
        // counts as a finger that is down.
        st.camera = UICamera::mainCamera();
    }
    // The current touch must point at the map's copy, not at the local one: a handler may change
    // it, for instance its clickNotification, and later moves and the release have to see that.
    UICamera::TouchState& stored = s.touches[id] = st;
    CurrentEvent current(id, &stored, stored.camera.get(), pos, stored.lastHitPoint);
    send(stored.pressed, Message::press(true));
}

// After a click on `clicked`: the second click of a pair on one object within the camera's
// time is a double click, and uses the pair up.
void noteClick(const Ref<GameObject>& clicked, const UICamera* camera, double now) {
    CameraSystem& s = system();
    double limit = camera ? camera->doubleClickTime() : UICamera::kDefaultDoubleClickTime;
    // With a limit of 0.35, clicks at 1.00 and 1.30 make a double click; a third at 1.50 finds no
    // earlier click and starts a new pair. Testing `clicked` rules out a pair when the click
    // handler has removed the object.
    if (clicked && s.lastClicked == clicked && now - s.lastClickTime <= limit) {
        s.lastClicked.reset();
        send(clicked, Message::named(std::string(kDoubleClickMessage)));
        return;
    }
    s.lastClicked = clicked;
    s.lastClickTime = now;
}

void handleUp(int id, Vec2 pos, double unscaledNow) {
    CameraSystem& s = system();
    if (s.ignored.erase(id)) return;
    auto it = s.touches.find(id);
    if (it == s.touches.end()) return;
    // The release position is handled as a last move first, so path length and object under the
    // finger are final before the click is decided. The guard in handleMove has ended by the time
    // the next one is made.
    handleMove(it->second, pos);
    UICamera::TouchState& st = it->second;
    {
        // The inner scope ends this guard before the state it points at is erased below.
        CurrentEvent current(id, &st, st.camera.get(), pos, st.lastHitPoint);
        // A copy, so that release and click go to the same object even if a handler changes the
        // touch's own field.
        Ref<GameObject> pressed = st.pressed;
        send(pressed, Message::press(false));
        float threshold = st.camera ? st.camera->dragThreshold() : 10.0f;
        // Read after the release was delivered, so that handler can still suppress the click.
        // BasedOnDelta includes the threshold itself, just where a drag has not started yet.
        bool allowed = st.clickNotification == UICamera::ClickNotification::Always ||
                       (st.clickNotification == UICamera::ClickNotification::BasedOnDelta &&
                        st.dragDistance <= threshold);
        if (allowed && pressed && st.current == pressed) {
            send(pressed, Message::click());
            noteClick(pressed, st.camera.get(), unscaledNow);
        }
        send(st.current, Message::hoverEnd());
    }
    s.touches.erase(id);
}

// The wheel has no touch: handlers see id -1 and a null touch, but a valid camera, position and
// hit point.
void handleScroll(Vec2 pos, float delta) {
    UICamera::Hit hit;
    if (!UICamera::raycast(pos, hit)) return;
    CurrentEvent current(-1, nullptr, hit.camera, pos, hit.point);
    send(Ref<GameObject>(hit.object), Message::scroll(delta));
}

void installDispatcher(engine::World& world) {
    CameraSystem& s = system();
    // A second registration in the same world would deliver each event twice.
    if (s.dispatcher && s.world == &world) return;
    s.world = &world;
    s.dispatcher = engine::Input::of(world).addDispatcher(
        [](const std::vector<engine::InputEvent>& events) { UICamera::dispatch(events); });
}

void removeDispatcher() {
    CameraSystem& s = system();
    if (s.world && s.dispatcher) {
        // The world may no longer have an input object, and then there is nothing to unhook.
        if (engine::Input* input = engine::Input::find(*s.world)) input->removeHook(s.dispatcher);
    }
    s.world = nullptr;
    s.dispatcher = 0;
    // During a batch, functions further up the stack still hold references into the map, so it may
    // not be emptied here.
    if (s.dispatching) {
        s.clearPending = true;
    } else {
        s.touches.clear();
    }
    s.ignored.clear();
    s.lastClicked.reset();
    s.currentTouch = nullptr;
    s.currentTouchId = -1;
}

}  // namespace

// ---- settings and state ----

engine::Camera* UICamera::cachedCamera() const {
    return getComponent<engine::Camera>();
}

UICamera* UICamera::mainCamera() {
    std::vector<UICamera*> cams = liveCameras();
    return cams.empty() ? nullptr : cams.front();
}

// Falls back to the main camera before the first event and once the last event's camera is gone.
UICamera* UICamera::currentCamera() {
    UICamera* c = system().currentCamera.get();
    return c ? c : mainCamera();
}

int UICamera::currentTouchId() {
    return system().currentTouchId;
}
UICamera::TouchState* UICamera::currentTouch() {
    return system().currentTouch;
}
Vec2 UICamera::lastTouchPosition() {
    return system().lastTouchPosition;
}
engine::Vec3 UICamera::lastHitPoint() {
    return system().lastHitPoint;
}
GameObject* UICamera::currentObject() {
    return system().currentObject.get();
}
bool UICamera::allowMultiTouch() {
    return system().allowMultiTouch;
}
// Checked only when a finger goes down, so touches already under way carry on.
void UICamera::setAllowMultiTouch(bool allow) {
    system().allowMultiTouch = allow;
}

// The pointer leads into the shared map and must not be kept beyond the end of the touch.
const UICamera::TouchState* UICamera::touch(int id) {
    auto it = system().touches.find(id);
    return it == system().touches.end() ? nullptr : &it->second;
}

// Ignored fingers are not counted.
int UICamera::activeTouchCount() {
    return static_cast<int>(system().touches.size());
}

// ---- hit testing ----

std::vector<UICamera::Hit> UICamera::raycastAll(Vec2 screen) {
    std::vector<Hit> out;
    for (UICamera* cam : liveCameras()) {
        engine::Camera* c = cam->cachedCamera();
        if (!c->pixelRect().contains(screen)) continue;
        engine::Ray ray = c->screenPointToRay(screen);
        // A layer must be in both masks: 0b0110 and 0b0011 leave only 0b0010. The default receiver
        // mask of -1 has all bits set and leaves the choice to the culling mask.
        int mask = cam->eventReceiverMask() & c->cullingMask();
        for (const engine::RaycastHit& h :
             engine::Physics::raycastAll(ray, c->farClipPlane(), mask)) {
            UIPanel* panel = UIPanel::find(h.gameObject->transform());
            if (panel && !insideEveryClip(*panel, h.point)) continue;
            if (UIWidget* w = h.gameObject->getComponent<UIWidget>(); w && !w->isVisible())
                continue;
            Hit hit;
            hit.object = h.gameObject;
            hit.collider = h.collider;
            hit.camera = cam;
            hit.point = h.point;
            hit.distance = h.distance;
            hit.panelDepth = panel ? panel->depth() : INT_MIN;
            hit.widgetDepth = widgetDepthOf(*h.gameObject);
            out.push_back(hit);
        }
        // A camera whose hits were all filtered out counts as having none, so the next one gets
        // its turn.
        if (out.empty()) continue;
        // Whole steps keep the order a strict weak one; the physics order (nearest, then made
        // first) breaks the remaining ties.
        auto step = [](const Hit& h) { return std::llround(h.distance / kHitDistanceStep); };
        // Distances 2.000001 and 2.000004 both round to step 200000, so widget depth decides
        // between them. A plain tolerance would not do: a could equal b and b equal c while a
        // still sorts before c, which std::stable_sort does not allow.
        std::stable_sort(out.begin(), out.end(), [&step](const Hit& a, const Hit& b) {
            if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
            if (step(a) != step(b)) return step(a) < step(b);
            return a.widgetDepth > b.widgetDepth;
        });
        return out;
    }
    return out;
}

// `hit` is left untouched when nothing is hit.
bool UICamera::raycast(Vec2 screen, Hit& hit) {
    std::vector<Hit> hits = raycastAll(screen);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// ---- dispatch ----

void UICamera::dispatch(const std::vector<engine::InputEvent>& events) {
    CameraSystem& s = system();
    engine::World* world = s.world;
    // Both clocks are read once, so all events of a batch share one time. Presses are stamped with
    // world time, while double clicks use unscaled time and so do not depend on the time scale.
    double now = world ? world->time().time() : 0;
    double unscaledNow = world ? world->time().unscaledTime() : 0;
    // Fingers the engine no longer knows (its input was cleared) must not hold touches.
    if (engine::Input* input = world ? engine::Input::find(*world) : nullptr) {
        // These touches end silently, with neither a release nor a hover-end.
        std::erase_if(s.touches, [input](const auto& entry) {
            return input->findTouch(entry.first) == nullptr;
        });
        std::erase_if(s.ignored, [input](int id) { return input->findTouch(id) == nullptr; });
    }
    s.dispatching = true;
    for (const engine::InputEvent& e : events) {
        switch (e.kind) {
            case engine::InputEvent::Kind::TouchDown:
                handleDown(e.touchId, e.position, now);
                break;
            case engine::InputEvent::Kind::TouchMove: {
                if (system().ignored.count(e.touchId)) break;
                // A move without a state is dropped, as when its touch was removed above.
                auto it = system().touches.find(e.touchId);
                if (it != system().touches.end()) handleMove(it->second, e.position);
                break;
            }
            case engine::InputEvent::Kind::TouchUp:
                handleUp(e.touchId, e.position, unscaledNow);
                break;
            case engine::InputEvent::Kind::Scroll:
                handleScroll(e.position, e.scrollDelta);
                break;
            case engine::InputEvent::Kind::KeyDown:
            case engine::InputEvent::Kind::KeyUp:
                break;
        }
        // A handler may have removed the last camera, and with it the dispatcher.
        if (!s.dispatcher) break;
    }
    s.dispatching = false;
    // The loop is over and no handler holds a touch any more, so the postponed clearing can
    // happen.
    if (s.clearPending) {
        s.clearPending = false;
        s.touches.clear();
    }
}

void UICamera::onEnable() {
    CameraSystem& s = system();
    // Removing this camera before appending it keeps it in the list once, and sweeps out dead
    // references as well.
    std::erase_if(s.cameras, [this](const Ref<UICamera>& r) { return !r || r.get() == this; });
    s.cameras.emplace_back(this);
    installDispatcher(world());
}

void UICamera::onDisable() {
    CameraSystem& s = system();
    // Dead references go too; otherwise a destroyed camera could keep the list from becoming empty
    // and the dispatcher installed.
    std::erase_if(s.cameras, [this](const Ref<UICamera>& r) { return !r || r.get() == this; });
    if (s.cameras.empty()) removeDispatcher();
}

void UICamera::describe(engine::Fields& f) {
    f.value("eventReceiverMask", &UICamera::m_eventReceiverMask)
        .value("dragThreshold", &UICamera::m_dragThreshold)
        .value("doubleClickTime", &UICamera::m_doubleClickTime);
}

}  // namespace gui

// Back to its defaults with the rest of the layer (gui::services().reset()).
namespace {
// Only the side effect of the initialiser matters: it files the reset callback during static
// initialisation, and the constant itself is never read.
[[maybe_unused]] const bool kFiledUiCamera0 = gui::services().onReset(
    "gui::UICamera multi-touch", [] { gui::UICamera::setAllowMultiTouch(true); });
}  // namespace
