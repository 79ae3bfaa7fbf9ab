/*
 * Moves the enabled clip states of an object along the engine clock, fires the clip events each
 * step passes and runs the clip's sampler at the resulting time. Playing a name only marks its
 * state as enabled; the work happens in update(), which takes raw time forward, has fireEvents
 * walk the interval and dispatch make the calls, then samples the pose. Raw time may run past the
 * clip's length, and only sampling and event matching fold it back into the clip. Event handlers
 * can destroy the component or its states in the middle of a step, so the code after them checks
 * that both still exist before touching them.
 */
#include "engine/animation.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/safe_call.h"
#include "engine/time.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

std::string_view toString(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default:
            return "Default";
        case WrapMode::Once:
            return "Once";
        case WrapMode::Loop:
            return "Loop";
        case WrapMode::PingPong:
            return "PingPong";
        case WrapMode::ClampForever:
            return "ClampForever";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Default";
}

// Matches against toString, so both directions share one spelling; case counts, and "loop" gives
// no mode. A new mode must join this list too, or its name will not be recognised.
std::optional<WrapMode> wrapModeFromString(std::string_view text) {
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong,
                       WrapMode::ClampForever})
        if (toString(m) == text) return m;
    return std::nullopt;
}

void AnimationClip::addEvent(AnimationEvent event) {
    // The first later event is the insertion point: into times 0.5, 1, 1, 2 a new event at 1 goes
    // to index 3. fireEvents relies on this order.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](double t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
}

}  // namespace engine

// ---- states and the component ----

namespace engine {

namespace {

// Guards against a huge step over a tiny looping clip.
constexpr int kMaxCyclesPerStep = 1000;

}  // namespace

// Uses raw time, so a 2 s loop at 5 s gives 2.5 rather than 0.5. A clip of no length gives 0.
double AnimationState::normalizedTime() const {
    const double len = length();
    return len > 0 ? m_time / len : 0;
}

void Animation::setClip(std::shared_ptr<AnimationClip> clip) {
    m_clip = std::move(clip);
    // A state already under that name is kept with its time and settings. A null clip only clears
    // the default and leaves the states alone.
    if (m_clip && !state(m_clip->name())) addClip(m_clip, m_clip->name());
}

void Animation::addClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::warningf("Animation on '{}': no clip to add as '{}'", gameObject()->path(), name);
        return;
    }
    // The new state is built before the old one is freed, so its address differs; the address
    // checks in update and fireEvents notice the replacement that way. Pointers handed out earlier
    // by state() become invalid.
    for (auto& s : m_states) {
        if (s->name() == name) {
            s = std::make_unique<AnimationState>(std::move(name), std::move(clip));
            return;
        }
    }
    m_states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
}

// Leaves the default clip set: if its state is the one removed, play() without a name finds
// nothing and returns false.
void Animation::removeClip(std::string_view name) {
    std::erase_if(m_states, [&](const auto& s) { return s->name() == name; });
}

std::shared_ptr<AnimationClip> Animation::getClip(std::string_view name) const {
    AnimationState* s = state(name);
    return s ? s->clip() : nullptr;
}

// The states live on the heap, so a returned pointer survives other clips being added, but not the
// removal or replacement of its own state.
AnimationState* Animation::state(std::string_view name) const {
    for (const auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<AnimationState*> Animation::states() const {
    std::vector<AnimationState*> out;
    for (const auto& s : m_states) out.push_back(s.get());
    return out;
}

bool Animation::play() {
    if (!m_clip) {
        Log::warningf("Animation on '{}' has no default clip to play", gameObject()->path());
        return false;
    }
    return play(m_clip->name());
}

bool Animation::play(std::string_view name) {
    AnimationState* target = state(name);
    if (!target) {
        Log::warningf("Animation on '{}' has no clip named '{}'", gameObject()->path(), name);
        return false;
    }
    for (const auto& s : m_states) {
        if (s.get() == target) continue;
        s->m_enabled = false;
        s->m_time = 0;
    }
    // Only a change from disabled to enabled counts as a start. Playing a state that already runs
    // neither restarts it nor fires the events at its starting time again.
    if (!target->m_enabled) {
        target->m_enabled = true;
        target->m_fromStart = true;
    }
    target->m_weight = 1;
    return true;
}

void Animation::stop() {
    for (const auto& s : m_states) {
        s->m_enabled = false;
        s->m_time = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        s->m_enabled = false;
        s->m_time = 0;
    }
}

void Animation::rewind() {
    for (const auto& s : m_states) s->m_time = 0;
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = state(name)) s->m_time = 0;
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(),
                       [](const auto& s) { return s->m_enabled; });
}

bool Animation::isPlaying(std::string_view name) const {
    AnimationState* s = state(name);
    return s && s->m_enabled;
}

// The most specific setting wins: a Loop clip on a component set to Once plays once. The result is
// never Default, so callers need not handle that case.
WrapMode Animation::effectiveWrap(const AnimationState& s) const {
    if (s.m_wrapMode != WrapMode::Default) return s.m_wrapMode;
    if (m_wrapMode != WrapMode::Default) return m_wrapMode;
    if (s.m_clip && s.m_clip->wrapMode() != WrapMode::Default) return s.m_clip->wrapMode();
    return WrapMode::Once;
}

double Animation::wrappedTime(double raw, double length, WrapMode mode) {
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the raw time, hence the shift: with a length of 2, raw 5
            // shows 1 and raw -0.5 shows 1.5.
            double t = std::fmod(raw, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One period is there and back. With a length of 2, raw 3 lies on the way back and
            // shows 4 - 3 = 1.
            double t = std::fmod(raw, 2 * length);
            if (t < 0) t += 2 * length;
            return t <= length ? t : 2 * length - t;
        }
        case WrapMode::Default:
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(raw, 0.0, length);
}

// Neither moves time nor fires events.
void Animation::sample() {
    ++m_sampleCount;
    for (AnimationState* s : states())
        if (s->m_enabled) sampleState(*s);
}

void Animation::sampleState(AnimationState& s) {
    const double t = wrappedTime(s.m_time, s.length(), effectiveWrap(s));
    s.m_sampled = t;
    if (s.m_clip && s.m_clip->sampler()) {
        // Held as a copy, so a sampler that sets another one on the clip does not destroy the
        // function while it runs.
        auto sampler = s.m_clip->sampler();
        safeCall(this, "animation sampler", [&] { sampler(*gameObject(), t); });
    }
}

void Animation::dispatch(const AnimationEvent& event) {
    if (event.callback) {
        safeCall(this, "animation event " + event.functionName, [&] { event.callback(event); });
        return;
    }
    // A zero or an empty string counts as not set: float 0 with int 3 sends 3, and with all three
    // unset the message goes out with an empty argument.
    MessageArg arg;
    if (!event.stringParameter.empty()) {
        arg = event.stringParameter;
    } else if (event.floatParameter != 0) {
        arg = event.floatParameter;
    } else if (event.intParameter != 0) {
        arg = event.intParameter;
    }
    deliver(*gameObject(), Message::named(event.functionName, std::move(arg)));
}

void Animation::fireEvents(AnimationState& s, double from, double to, bool includeStart) {
    if (!s.m_clip || s.m_clip->events().empty()) return;
    if (from == to && !includeStart) return;
    // Copied: a handler may change the clip's events or remove the state.
    const std::vector<AnimationEvent> events = s.m_clip->events();
    // The shared life record outlives the component, so its flag can still be read after a handler
    // destroyed the object. The name is copied for the same reason.
    const std::shared_ptr<detail::ObjectLife> life = this->life();
    const std::string name = s.name();
    // Looks the state up by name and compares addresses without reading through s, which may be
    // gone by then.
    auto stillHere = [&] { return life->alive && state(name) == &s; };

    const double len = s.length();
    const WrapMode mode = effectiveWrap(s);
    // Fires the events between two clip times, in the direction of travel. Times are compared
    // with the clock's slack, so that ten steps of 0.1 s reach an event at 1 s.
    constexpr double kEps = Time::kEpsilon;
    // A piece covers (a, b], or [a, b] when inclusive, so an event at 0.1 s fires in the step 0 to
    // 0.1 and not again in 0.1 to 0.2. False means a handler removed the state or component, and
    // the caller must stop at once.
    auto firePiece = [&](double a, double b, bool inclusive) {
        const bool forward = a <= b;
        auto passed = [&](double t) {
            if (forward) return (inclusive ? t >= a - kEps : t > a + kEps) && t <= b + kEps;
            return (inclusive ? t <= a + kEps : t < a - kEps) && t >= b - kEps;
        };
        auto fire = [&](const AnimationEvent& e) {
            if (!passed(e.time)) return true;
            dispatch(e);
            return stillHere();
        };
        if (forward) {
            for (const AnimationEvent& e : events)
                if (!fire(e)) return false;
        } else {
            // Travelling backwards meets the later events first.
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (!fire(*it)) return false;
        }
        return true;
    };

    const bool cycles = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0;
    if (!cycles) {
        // Raw times: a state placed past its end and played backwards passes the end event.
        firePiece(from, to, includeStart);
        return;
    }
    // Raw time split at the cycle boundaries; each piece maps into its own cycle.
    auto effective = [&](double raw, long cycle) {
        // With a length of 2, raw 2.5 is in cycle 1 at local 0.5; Loop shows 0.5, PingPong shows
        // 1.5. Odd PingPong cycles thus come out descending, and firePiece takes them as backward
        // travel.
        double local = raw - static_cast<double>(cycle) * len;
        if (mode == WrapMode::PingPong && (cycle % 2 != 0)) return len - local;
        return local;
    };
    double t = from;
    bool first = true;
    // With a length of 2, a step from 1.5 to 4.5 becomes 1.5 to 2, 2 to 4 and 4 to 4.5. Once the
    // guard runs out, the remaining events of the step are skipped, though update still moves the
    // time the whole way.
    for (int guard = 0; guard < kMaxCyclesPerStep && t != to; ++guard) {
        long cycle;
        double end;
        if (to > t) {
            cycle = static_cast<long>(std::floor(t / len));
            end = std::min(to, static_cast<double>(cycle + 1) * len);
        } else {
            // A boundary belongs to the cycle ahead: at raw 2 with a length of 2, backward travel
            // enters cycle 0, while forward travel enters cycle 1.
            cycle = static_cast<long>(std::ceil(t / len)) - 1;
            end = std::max(to, static_cast<double>(cycle) * len);
        }
        // Within a step, a new Loop piece begins at the opposite end of the clip, whose events
        // have not fired yet. PingPong turns at the point the previous piece ended on, so
        // including it would fire those events twice.
        const bool inclusive = first ? includeStart : mode == WrapMode::Loop;
        if (!firePiece(effective(t, cycle), effective(end, cycle), inclusive)) return;
        t = end;
        first = false;
    }
}

void Animation::onEnable() {
    // A state that is already enabled carries on where it was.
    if (m_playAutomatically && m_clip && !isPlaying()) play();
}

void Animation::update() {
    const double dt = world().time().deltaTime();
    const std::shared_ptr<detail::ObjectLife> life = this->life();
    // Indexed, with the size read on each pass, because handlers may add or remove states and so
    // invalidate iterators.
    for (size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& s = *m_states[i];
        if (!s.m_enabled) continue;
        const double from = s.m_time;
        const double to = from + dt * s.m_speed;
        const double len = s.length();
        const WrapMode mode = effectiveWrap(s);
        const bool includeStart = s.m_fromStart;
        // Cleared before the events run, so that a handler which stops and replays the state can
        // set it again for the next step.
        s.m_fromStart = false;
        const std::string name = s.name();

        constexpr double kEps = Time::kEpsilon;
        // A clip of no length ends on its first step. Backward play ends at 0, so a state must be
        // placed at its end before it is played with a negative speed.
        if (mode == WrapMode::Once &&
            (len <= 0 || (s.m_speed > 0 && to >= len - kEps) || (s.m_speed < 0 && to <= kEps))) {
            const double edge = s.m_speed < 0 ? 0.0 : len;
            // Fires up to the edge, not the overshoot: from 1.9 with a step of 0.3 and a length of
            // 2, only 1.9 to 2 is passed.
            fireEvents(s, from, edge, includeStart);
            if (!life->alive || state(name) != &s) return;
            // The end pose is shown once, then the state stops and rewinds.
            s.m_time = edge;
            sampleState(s);
            s.m_enabled = false;
            s.m_time = 0;
        } else {
            // ClampForever rests at the edge but stays enabled: it is sampled every frame and
            // isPlaying stays true. Loop and PingPong keep the unwrapped time, from which
            // fireEvents counts cycles.
            const double next = mode == WrapMode::ClampForever ? std::clamp(to, 0.0, len) : to;
            fireEvents(s, from, next, includeStart);
            if (!life->alive || state(name) != &s) return;
            // Set after the events, so handlers still read the time from before the step.
            s.m_time = next;
            sampleState(s);
        }
        if (!life->alive) return;
    }
}

void Animation::describe(Fields& f) {
    f.property<Animation, bool>(
         "enabled", [](const Animation& a) { return a.enabled(); },
         [](Animation& a, bool v) { a.setEnabled(v); })
        .property<Animation, nlohmann::json>(
            "clip", [](const Animation& a) { return assetReferenceToJson(a.m_clip); },
            [](Animation& a, nlohmann::json j) {
                a.setClip(assetReferenceFromJson<AnimationClip>(j, "animation clip"));
            })
        .property<Animation, nlohmann::json>(
            "clips",
            [](const Animation& a) {
                nlohmann::json out = nlohmann::json::object();
                for (const auto& s : a.m_states) out[s->name()] = assetReferenceToJson(s->clip());
                return out;
            },
            [](Animation& a, nlohmann::json j) {
                if (!j.is_object()) throw std::invalid_argument("clips must map names to clips");
                // Adds to or replaces the present states; names absent from the object stay as
                // they are.
                for (const auto& [name, entry] : j.items())
                    a.addClip(assetReferenceFromJson<AnimationClip>(entry, "animation clip"), name);
            })
        .value("playAutomatically", &Animation::m_playAutomatically)
        .property<Animation, std::string>(
            "wrapMode", [](const Animation& a) { return std::string(toString(a.m_wrapMode)); },
            [](Animation& a, std::string v) {
                auto mode = wrapModeFromString(v);
                // Thrown before the assignment, so a misspelt mode leaves the old one in place.
                if (!mode) throw std::invalid_argument("unknown wrap mode '" + v + "'");
                a.m_wrapMode = *mode;
            });
}

void registerAnimationComponents() {
    ComponentTypes::add<Animation>("Animation");
}

}  // namespace engine
