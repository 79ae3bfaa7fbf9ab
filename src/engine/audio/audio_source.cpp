/*
 * Simulates playback by arithmetic on the engine clock: the position is a stored offset plus the
 * clock time since then, times the pitch. Whatever changes the course of playback therefore stores
 * a new offset, a new clock reading or both. The end of a clip is noticed by comparing position
 * and length, and update() then clears the state and destroys temporary sources. Plays and
 * one-shots are appended to one log shared by all sources.
 */
#include "engine/audio/audio_source.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A function-local static is built on first use, so the log is ready even for calls made during
// static initialization.
std::vector<AudioPlayRecord>& playLog() {
    static std::vector<AudioPlayRecord> log;
    return log;
}
}  // namespace

// The unscaled clock keeps playback independent of the game's time scale.
double AudioSource::now() const {
    return world().time().unscaledTime();
}

void AudioSource::record(const AudioClip& clip, float volume, bool oneShot) const {
    AudioPlayRecord r;
    r.path = clip.resourcePath().empty() ? clip.name() : clip.resourcePath();
    r.clipName = clip.name();
    r.volume = volume;
    r.time = now();
    // A one-shot is logged as not looping even when the source itself loops.
    r.loop = !oneShot && m_loop;
    r.oneShot = oneShot;
    playLog().push_back(std::move(r));
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing; only a real change stops it.
    if (clip == m_clip) return;
    stop();
    m_clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

// Fixes the position reached at the old pitch before the new one applies, so time() has to be read
// first. After 4 s at pitch 1, a change to 2 gives 4 + 1 * 2 = 6 one second later; without the new
// offset, the whole 5 s would count double and give 10.
void AudioSource::setPitch(float pitch) {
    m_offset = time();
    m_clockAtOffset = now();
    m_pitch = pitch;
}

void AudioSource::play() {
    if (!m_clip) return;
    if (!isActiveAndEnabled()) {
        Log::warningf("Can not play a disabled audio source ('{}')", gameObject()->path());
        return;
    }
    m_clip->loadAudioData();
    m_playing = true;
    // A paused source starts over from 0 here; unPause() is the call that continues.
    m_paused = false;
    m_offset = 0;
    m_clockAtOffset = now();
    // A source made by playClipAtPoint is marked to be destroyed when done, and that mark makes
    // this a one-shot in the log.
    record(*m_clip, m_volume, m_destroyWhenDone);
}

void AudioSource::stop() {
    m_playing = false;
    m_paused = false;
    m_offset = 0;
}

void AudioSource::pause() {
    if (!m_playing || m_paused) return;
    // Read before m_paused is set, because time() on a paused source returns the old m_offset.
    m_offset = time();
    m_paused = true;
}

void AudioSource::unPause() {
    if (!m_playing || !m_paused) return;
    m_paused = false;
    // Restarts the clock, so the time spent paused does not count as played.
    m_clockAtOffset = now();
}

double AudioSource::time() const {
    if (!m_playing || m_paused) return m_offset;
    const double t = m_offset + (now() - m_clockAtOffset) * m_pitch;
    const double length = m_clip ? m_clip->length() : 0;
    // Wraps the position: 5 s into a looping 2 s clip is 1. The length check avoids fmod by zero,
    // which gives NaN.
    if (m_loop && length > 0) return std::fmod(t, length);
    return std::min(t, length);
}

void AudioSource::setTime(double seconds) {
    const double length = m_clip ? m_clip->length() : 0;
    // Without a clip the length is 0, so the position becomes 0.
    m_offset = std::clamp(seconds, 0.0, length);
    m_clockAtOffset = now();
}

// Works from the clock alone, so it turns false as soon as the clip has run out, while m_playing
// stays set until update() calls stop().
bool AudioSource::isPlaying() const {
    if (!m_playing || m_paused || !m_clip) return false;
    if (m_loop) return true;
    // With the clock's slack: five frames of 0.1 s end a clip of 0.5 s.
    return m_offset + (now() - m_clockAtOffset) * m_pitch < m_clip->length() - Time::kEpsilon;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::warning("playOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warningf("Can not play a disabled audio source ('{}')", gameObject()->path());
        return;
    }
    clip->loadAudioData();
    // The source's own position and state are untouched, so isPlaying() does not report one-shots.
    // A volume of 0.5 with a scale of 0.5 is logged as 0.25.
    record(*clip, m_volume * volumeScale, true);
}

AudioSource* AudioSource::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                          float volume) {
    if (!clip) {
        Log::warning("playClipAtPoint without a clip");
        return nullptr;
    }
    GameObject* go = GameObject::create("One shot audio");
    go->transform().setPosition(position);
    AudioSource* source = go->addComponent<AudioSource>();
    if (!source) return nullptr;
    // Set before play(), which reads it for the log. While addComponent runs the source has no
    // clip yet, so onEnable cannot start it and the play is logged once.
    source->m_destroyWhenDone = true;
    source->setClip(clip);
    source->setVolume(volume);
    source->play();
    return source;
}

const std::vector<AudioPlayRecord>& AudioSource::played() {
    return playLog();
}

void AudioSource::clearPlayed() {
    playLog().clear();
}

// onDisable stops the source, so with playOnAwake each new enabling plays the clip again from the
// start.
void AudioSource::onEnable() {
    if (m_playOnAwake && m_clip && !m_playing) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::update() {
    // Past this line the clip has run to its end: stopped, paused and looping sources have all
    // returned, so a looping one is never destroyed here.
    if (!m_playing || m_paused || m_loop || isPlaying()) return;
    stop();
    if (m_destroyWhenDone) engine::destroy(gameObject());
}

void AudioSource::describe(Fields& f) {
    // Enabled, clip and volume go through their setters, so loaded values get the same clamping
    // and stopping as calls from code.
    f.property<AudioSource, bool>(
         "enabled", [](const AudioSource& s) { return s.enabled(); },
         [](AudioSource& s, bool v) { s.setEnabled(v); })
        .property<AudioSource, nlohmann::json>(
            "clip", [](const AudioSource& s) { return assetReferenceToJson(s.m_clip); },
            [](AudioSource& s, nlohmann::json j) {
                s.setClip(assetReferenceFromJson<AudioClip>(j, "audio clip"));
            })
        .property<AudioSource, float>(
            "volume", [](const AudioSource& s) { return s.m_volume; },
            [](AudioSource& s, float v) { s.setVolume(v); })
        .value("pitch", &AudioSource::m_pitch)
        .value("loop", &AudioSource::m_loop)
        .value("mute", &AudioSource::m_mute)
        .value("playOnAwake", &AudioSource::m_playOnAwake);
}

void registerAudioComponents() {
    ComponentTypes::add<AudioSource>("AudioSource");
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledAudioSource0 = engine::services().onReset(
    "engine::AudioSource played", [] { engine::AudioSource::clearPlayed(); });
}  // namespace
