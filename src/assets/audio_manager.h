// The audio manager of the start-up scene, in the form the core framework needs so far: one
// voice line at a time on a voice channel, fading the running line out before the next starts,
// and voice-over lines from the downloaded voice files. Music and sounds come with the rest of
// the audio player.
#pragma once

#include "config/db_configs.pb.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/fields.h"

#include <functional>
#include <memory>
#include <string>

namespace assets {

class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "AudioManager";
    static constexpr const char* kVoiceFolder = "audio/sound/";

    float musicFadeTime = 1;        // length of a fade, seconds
    float musicFadeTimeDelta = 0.2f;  // length of one fade step, seconds
    float MusicVolumn = 0;          // volume of the music and voice channels

    // The manager of the start-up scene, or null before it exists.
    static AudioManager* Instance();

    // Plays one voice line: the path gets the voice folder unless it already holds it; a line
    // still playing fades out first; "stop" only fades the running line out; empty does nothing.
    void PlayTalkSound(const std::string& path);
    // The same fade-and-play for a voice-over record that is not packaged (IsNecessary != 1),
    // with its clip from the downloaded voice files. Stops every other routine first.
    void PlayTalkSoundExtern(std::shared_ptr<const db_configs::DBDub> dub);

    // Where downloaded voice-over clips come from; none until the download cache installs it.
    using ExternalClipSource =
        std::function<std::shared_ptr<engine::AudioClip>(const db_configs::DBDub&)>;
    static void setExternalClipSource(ExternalClipSource source);

    // The voice channel, made on first use as the child "TalkSoundManager".
    engine::AudioSource* voiceChannel() const { return m_voice.get(); }

    // Lets the core framework reach voice lines and the voice-over table.
    static void installGameCommonServices();

    void awake() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    engine::AudioSource& ensureVoiceChannel();
    engine::Routine fadeAndPlay(std::string loadPath, std::shared_ptr<engine::AudioClip> clip,
                                bool stopOnly);

    engine::Ref<engine::AudioSource> m_voice;
};

void registerAssetsComponents();

}  // namespace assets
