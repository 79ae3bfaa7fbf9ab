// The audio source component of the audio stand-in: plays a clip (looping or once) on the engine
// clock without making a sound, records every play process-wide for tests, and makes the
// temporary one-shot sources that destroy themselves when their clip ends.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// One play as issued, for tests.
struct AudioPlayRecord {
    std::string path;  // the clip's resource path, or its name when it has none
    std::string clipName;
    float volume = 1;  // the source's volume (times the scale, for one-shots)
    double time = 0;   // unscaled engine time of the play
    bool loop = false;
    bool oneShot = false;  // playOneShot or playClipAtPoint
};

class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // Changing the clip stops what plays.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_volume; }
    // Clamped to 0..1.
    void setVolume(float volume);
    float pitch() const { return m_pitch; }
    void setPitch(float pitch);
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }

    // From the start of the clip. Nothing without a clip or on a disabled source (a warning).
    // A released clip is loaded again.
    void play();
    void stop();
    void pause();
    void unPause();
    // Playing and not paused; a clip that does not loop ends once its length has played, in
    // unscaled engine time times the pitch.
    bool isPlaying() const;
    bool isPaused() const { return m_playing && m_paused; }
    // Seconds into the clip.
    double time() const;
    void setTime(double seconds);

    // Plays a clip over whatever plays, without changing the source's clip.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

    // A new object "One shot audio" at the position with a source playing the clip once; it
    // destroys itself when the clip has ended. Null (and a warning) without a clip.
    static AudioSource* playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                        float volume = 1);

    // Every play of every source since the last clear, in order.
    static const std::vector<AudioPlayRecord>& played();
    static void clearPlayed();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(Fields& f);

private:
    double now() const;
    void record(const AudioClip& clip, float volume, bool oneShot) const;

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;

    bool m_playing = false;
    bool m_paused = false;
    double m_offset = 0;  // clip time when the clock below was read
    double m_clockAtOffset = 0;
    bool m_destroyWhenDone = false;
};

// Registers AudioSource with the component types; safe to call again.
void registerAudioComponents();

}  // namespace engine
