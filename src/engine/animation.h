// Animation clips and the animation component of the engine stand-in: clips are a named length
// with a wrap mode and events at clip times, and carry no curves (what a clip does to its object
// is left to its events and an optional sampling function); the component plays its clips by
// name on the engine clock.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/resources.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

std::string_view toString(WrapMode mode);
std::optional<WrapMode> wrapModeFromString(std::string_view text);

// A call that a clip makes when its time passes `time`. With a callback, the callback runs;
// otherwise `functionName` goes as a named message to the components of the animated object,
// carrying the string parameter when it is set, else a non-zero float, else a non-zero int.
struct AnimationEvent {
    double time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    std::function<void(const AnimationEvent&)> callback;
};

class AnimationClip : public Asset {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, double length) : Asset(std::move(name)), m_length(length) {}

    double length() const { return m_length; }
    void setLength(double seconds) { m_length = seconds < 0 ? 0 : seconds; }
    float frameRate() const { return m_frameRate; }
    void setFrameRate(float fps) { m_frameRate = fps; }
    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode) { m_wrapMode = mode; }

    // Kept in time order; events at the same time keep the order they were added in.
    const std::vector<AnimationEvent>& events() const { return m_events; }
    void addEvent(AnimationEvent event);
    void clearEvents() { m_events.clear(); }

    // Called with the animated object and the clip time whenever the clip is sampled (each
    // frame it plays, and by Animation::sample).
    using Sampler = std::function<void(GameObject& target, double time)>;
    const Sampler& sampler() const { return m_sampler; }
    void setSampler(Sampler sampler) { m_sampler = std::move(sampler); }

private:
    double m_length = 0;
    float m_frameRate = 60;
    WrapMode m_wrapMode = WrapMode::Default;
    std::vector<AnimationEvent> m_events;
    Sampler m_sampler;
};

// The playing state of one clip on an Animation component.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : m_name(std::move(name)), m_clip(std::move(clip)) {}

    const std::string& name() const { return m_name; }
    const std::shared_ptr<AnimationClip>& clip() const { return m_clip; }
    double length() const { return m_clip ? m_clip->length() : 0; }

    // Seconds; loops and ping-pong keep counting past the length.
    double time() const { return m_time; }
    void setTime(double seconds) { m_time = seconds; }
    double normalizedTime() const;
    void setNormalizedTime(double t) { m_time = t * length(); }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    // An enabled state advances and samples; play() enables, stop() disables and rewinds.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    float weight() const { return m_weight; }
    void setWeight(float weight) { m_weight = weight; }
    // Default: the component's, then the clip's, then Once.
    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode) { m_wrapMode = mode; }

    // The clip time last sampled (none before the first sample).
    std::optional<double> lastSampledTime() const { return m_sampled; }

private:
    friend class Animation;
    std::string m_name;
    std::shared_ptr<AnimationClip> m_clip;
    double m_time = 0;
    float m_speed = 1;
    bool m_enabled = false;
    float m_weight = 0;
    WrapMode m_wrapMode = WrapMode::Default;
    bool m_fromStart = false;  // the next step also fires events at its starting time
    std::optional<double> m_sampled;
};

class Animation : public Behaviour {
public:
    // The default clip, played by play() without a name and on enable when playAutomatically.
    const std::shared_ptr<AnimationClip>& clip() const { return m_clip; }
    // Also adds it under its own name.
    void setClip(std::shared_ptr<AnimationClip> clip);
    bool playAutomatically() const { return m_playAutomatically; }
    void setPlayAutomatically(bool play) { m_playAutomatically = play; }
    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode) { m_wrapMode = mode; }

    // A clip under a name; the same name again replaces the clip and resets its state.
    void addClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void removeClip(std::string_view name);
    std::shared_ptr<AnimationClip> getClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(m_states.size()); }
    // The state of a clip by name, or null.
    AnimationState* state(std::string_view name) const;
    std::vector<AnimationState*> states() const;

    // Enables the named state (keeping its time, so a state placed at its end with a negative
    // speed plays backwards) and stops every other one. False, with a warning, for an unknown
    // name or without a default clip.
    bool play();
    bool play(std::string_view name);
    void stop();
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Applies the enabled states at their current times (their samplers run); counted.
    void sample();
    int sampleCount() const { return m_sampleCount; }

    void onEnable() override;
    void update() override;

    static void describe(Fields& f);

private:
    WrapMode effectiveWrap(const AnimationState& s) const;
    // The clip time a raw state time shows under the wrap mode.
    static double wrappedTime(double raw, double length, WrapMode mode);
    void sampleState(AnimationState& s);
    // Fires the events passed while the raw time went from `from` to `to`.
    void fireEvents(AnimationState& s, double from, double to, bool includeStart);
    void dispatch(const AnimationEvent& event);

    std::shared_ptr<AnimationClip> m_clip;
    bool m_playAutomatically = true;
    WrapMode m_wrapMode = WrapMode::Default;
    std::vector<std::unique_ptr<AnimationState>> m_states;
    int m_sampleCount = 0;
};

// Registers Animation with the component types; safe to call again.
void registerAnimationComponents();

}  // namespace engine
