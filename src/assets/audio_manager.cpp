#include "assets/audio_manager.h"

#include "assets/dub_config.h"
#include "config/proto_manager.h"
#include "core/game_common.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace assets {

namespace {
engine::Ref<AudioManager>& instanceRef() {
    static engine::Ref<AudioManager> instance;
    return instance;
}
AudioManager::ExternalClipSource& externalSource() {
    static AudioManager::ExternalClipSource source;
    return source;
}
constexpr const char* kVoiceRoutine = "voice";
}  // namespace

AudioManager* AudioManager::Instance() { return instanceRef().get(); }

void AudioManager::setExternalClipSource(ExternalClipSource source) {
    externalSource() = std::move(source);
}

void AudioManager::awake() {
    // A second manager stays inert; the first one keeps the channels.
    if (!instanceRef()) instanceRef() = this;
}

void AudioManager::onDestroy() {
    if (instanceRef().get() == this) instanceRef().reset();
}

void AudioManager::describe(engine::Fields& f) {
    f.value("musicFadeTime", &AudioManager::musicFadeTime);
    f.value("musicFadeTimeDelta", &AudioManager::musicFadeTimeDelta);
    f.value("MusicVolumn", &AudioManager::MusicVolumn);
}

engine::AudioSource& AudioManager::ensureVoiceChannel() {
    if (!m_voice) {
        engine::GameObject* go = engine::GameObject::create("TalkSoundManager", gameObject());
        m_voice = go->addComponent<engine::AudioSource>();
    }
    return *m_voice;
}

engine::Routine AudioManager::fadeAndPlay(std::string loadPath,
                                          std::shared_ptr<engine::AudioClip> clip, bool stopOnly) {
    engine::AudioSource& channel = ensureVoiceChannel();
    engine::Ref<engine::AudioSource> voice(&channel);
    if (channel.clip()) {
        // Five steps of a fifth of the starting volume, one every step length; a fade to
        // silence when stopping, else down to the channel volume.
        float floor = stopOnly ? 0.0f : MusicVolumn;
        float step = channel.volume() * musicFadeTimeDelta / musicFadeTime;
        while (voice && step > 0 && voice->volume() > floor) {
            voice->setVolume(std::max(0.0f, voice->volume() - step));
            co_await engine::seconds(musicFadeTimeDelta);
        }
    } else if (stopOnly) {
        co_return;
    }
    if (stopOnly || !voice) co_return;
    if (!clip) clip = engine::Resources::loadAudioClip(loadPath);
    if (!clip) co_return;
    std::shared_ptr<engine::AudioClip> old = voice->clip();
    voice->setVolume(MusicVolumn);
    voice->setClip(clip);
    voice->setLoop(false);
    voice->play();
    if (old && old != clip) engine::Resources::unloadAsset(*old);
}

void AudioManager::PlayTalkSound(const std::string& path) {
    stopRoutine(kVoiceRoutine);
    if (path.empty()) return;
    const bool stopOnly = path == "stop";
    std::string loadPath =
        path.find(kVoiceFolder) != std::string::npos ? path : std::string(kVoiceFolder) + path;
    startRoutine(fadeAndPlay(loadPath, nullptr, stopOnly), kVoiceRoutine);
}

void AudioManager::PlayTalkSoundExtern(std::shared_ptr<const db_configs::DBDub> dub) {
    stopAllRoutines();
    if (!dub || dub->isnecessary() == 1) return;
    std::shared_ptr<engine::AudioClip> clip;
    if (externalSource()) clip = externalSource()(*dub);
    if (!clip) {
        engine::Log::errorf("Load audio error : no downloaded voice file for dub {}",
                            dub->dubid());
        return;
    }
    startRoutine(fadeAndPlay(dub->respath(), clip, false), kVoiceRoutine);
}

void AudioManager::installGameCommonServices() {
    core::GameCommonServices services = core::GameCommon::services();
    services.findDub = [](int32_t id) -> std::optional<core::DubLine> {
        std::shared_ptr<DubConfig> loader = config::ProtoManager::Instance().getProto<DubConfig>();
        if (!loader) return std::nullopt;
        std::shared_ptr<const db_configs::DBDub> dub = loader->GetDubItem(id);
        if (!dub) return std::nullopt;
        return core::DubLine{dub->dubid(), dub->isnecessary(), dub->respath()};
    };
    services.playTalkSound = [](const std::string& path) {
        if (AudioManager* m = Instance()) m->PlayTalkSound(path);
    };
    services.playTalkSoundExtern = [](const core::DubLine& line) {
        auto dub = std::make_shared<db_configs::DBDub>();
        dub->set_dubid(line.id);
        dub->set_isnecessary(line.IsNecessary);
        dub->set_respath(line.ResPath);
        if (AudioManager* m = Instance()) m->PlayTalkSoundExtern(dub);
    };
    core::GameCommon::setServices(std::move(services));
}

void registerAssetsComponents() { engine::ComponentTypes::add<AudioManager>("AudioManager"); }

}  // namespace assets
