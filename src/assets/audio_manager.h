// The one audio player: music on a looping channel that fades between tracks, voice lines on a
// voice channel of their own (packaged, or downloaded voice-over lines kept in a cache file),
// and one-shot sounds that overlap freely, by resource path or audio-table id. Music and voice
// follow the music volume, one-shots the sound volume; a volume of 0 is how sound is off.
#pragma once

#include "config/db_configs_fwd.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace assets {

class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "AudioManager";
    static constexpr const char* kVoiceFolder = "audio/sound/";
    using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;

    std::string soundSrc = kVoiceFolder;
    float musicFadeTime = 1;          // length of a fade, seconds
    float musicFadeTimeDelta = 0.2f;  // length of one fade step, seconds
    float MusicVolumn = 0;            // volume of the music and voice channels
    float SoundVolumn = 0;            // volume of one-shot sounds
    int CurrentAudioId = 0;           // the audio-table id last asked for

    // The manager; made at the stored position when none exists, taking the stored volumes
    // (not yet applied to the channels). Null outside a running world.
    static AudioManager* Instance();
    // The manager of the scene object "AudioManager", made (persistent, at the position) when
    // missing.
    static AudioManager* Init(engine::Vec3 position);
    static engine::Vec3 audioPos();
    // The existing manager, or null; never makes one.
    static AudioManager* existing();

    void SetMusicVolumn(float volume);
    void SetSoundVolumn(float volume);

    // Plays an audio-table row by its kind; ignored before the tables are loaded.
    void PlayAudio(int audioId);
    // Switches the music; "stop" and "empty" fade it out. The same track is not restarted
    // while it plays, but plays again after a stop.
    void PlayMusic(const std::string& path);
    void PlayMusic(int audioId);
    void TryPlayMusic(const std::string& path, bool atOnce);
    void PlayMusicContinue();
    // The track on the music channel: set when a track starts, so a switch that did not
    // happen leaves the playing track named.
    const std::string& CurrentMusic() const { return mCurMusicName; }

    // Plays one voice line (the voice folder is added unless the path holds it); "stop" fades
    // the voice channel out; empty does nothing.
    void PlayTalkSound(const std::string& path);
    void PlayTalkSound(int audioId);
    // Plays a voice-over line that is downloaded and cached (rows with IsNecessary 1 are
    // packaged and play through PlayTalkSound).
    void PlayTalkSoundExtern(std::shared_ptr<const db_configs::DBDub> dub);

    void PlayOneShortSound(const std::string& path);
    void PlayOneShortSound(float volume, const std::string& path);
    // After the delay, at the sound volume of that moment.
    void PlayOneShortSound(const std::string& path, float delay);
    void PlayOneShortSound(int audioId);

    // The clip at a resource path, or null (immediately).
    static std::shared_ptr<engine::AudioClip> loadClip(const std::string& path);
    // Fetches a voice-over line from its cache file or its download address; a download is
    // checked (its size and that it holds an audio clip) before it is cached, and a cache file
    // that no longer reads is dropped and fetched again.
    engine::Routine GetAudioClipExtern(std::shared_ptr<const db_configs::DBDub> dub,
                                       ClipCallback callback);
    static void DestoryAudioClip(const std::shared_ptr<engine::AudioClip>& clip);

    engine::AudioSource* musicChannel() const { return mAudioMgr.get(); }
    // The voice channel, made on first use as the child "TalkSoundManager".
    engine::AudioSource* voiceChannel() const { return mTalkAudioMgr.get(); }

    // Lets the core framework reach voice lines and the voice-over table.
    static void installGameCommonServices();

    void awake() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    engine::AudioSource& ensureVoiceChannel();
    bool tablesReady() const;
    // The audio-table path of an id (recorded as the current id), or none with an error line
    // before the tables are loaded.
    std::optional<std::string> pathOfId(int audioId);
    engine::Routine fade(engine::Ref<engine::AudioSource> channel, float floor);
    engine::Routine musicRoutine(std::string path);
    engine::Routine voiceRoutine(std::string loadPath, bool stopOnly);
    engine::Routine voiceOverRoutine(std::shared_ptr<const db_configs::DBDub> dub);
    void startOnChannel(engine::AudioSource& channel, std::shared_ptr<engine::AudioClip> clip,
                        bool loop);

    engine::Ref<engine::AudioSource> mAudioMgr;
    engine::Ref<engine::AudioSource> mTalkAudioMgr;
    std::string mCurMusicName = "empty";
    std::string mTryMusicName = "empty";
    bool m_musicStopped = false;
};

// Registers the module's components that templates place (AudioManager, ResourceTexSpecify,
// PrefabPool) under their names.
void registerAssetsComponents();

}  // namespace assets
