/*
 * Plays the game's sound through one manager held in slot(). A request becomes a resource path,
 * directly or through the audio table; for music and voice a named routine then fades the channel,
 * loads the clip and hands it to startOnChannel. Each of the two channels has its own routine
 * name, so a new request replaces only the work under way on its own channel. One-shots skip the
 * routines and play at the stored position. Downloaded voice lines pass through
 * GetAudioClipExtern, which tries the cache file before the network. Requests by table id need the
 * data store to be loaded first.
 */
#include "assets/audio_manager.h"
#include "assets/scenes/main_scene_manager.h"
#include "assets/scenes/menu_3d.h"
#include "assets/scenes/scene_item_3d.h"

#include "config/db_configs.pb.h"

#include "assets/audio_config.h"
#include "assets/dub_config.h"
#include "assets/dub_extension.h"
#include "assets/effects/effect_scalers.h"
#include "assets/effects/scene_effects.h"
#include "assets/scenes/scene_input.h"
#include "assets/textures/background_switchers.h"
#include "assets/scenes/scene_lights.h"
#include "assets/loading/pools.h"
#include "assets/mesh/image_3d.h"
#include "assets/resource_names.h"
#include "assets/switch_mnager.h"
#include "assets/textures/resource_tex_specify.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "core/game_common.h"
#include "engine/asset_bundle.h"
#include "engine/component_types.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "script/ftimer.h"

namespace assets {

namespace {
// Kept outside the manager object, so the position outlives a destroyed manager and the next one
// made by Instance() stands in the same place.
struct AudioManagerSlot {
    engine::Ref<AudioManager> instance;
    engine::Vec3 position{-100, 100, 0};
};
AudioManagerSlot& slot() {
    static AudioManagerSlot s;
    return s;
}
// Routines are stopped by name, so two names let new voice work cut off old voice work without
// ending a music fade, and the other way round.
constexpr const char* kMusicRoutine = "music";
constexpr const char* kVoiceRoutine = "voice";
// Volumes closer than this count as reached, so that five steps of a fifth make a fade.
constexpr float kVolumeEpsilon = 1e-5f;

std::shared_ptr<AudioConfig> audioConfig() {
    return config::ProtoManager::Instance().getProto<AudioConfig>();
}

// A downloaded or cached voice-over file as the player accepts it: the announced size when
// one was given, and a bundle whose main asset is an audio clip.
struct CheckedDub {
    // Still loaded when a clip is returned; whoever takes the result has to unload it.
    std::shared_ptr<engine::AssetBundle> bundle;
    std::shared_ptr<engine::AudioClip> clip;
    // Text for the log. Success is told by clip being set, not by this being empty.
    std::string problem;
};
CheckedDub checkDub(const engine::WebRequest& request) {
    CheckedDub out;
    if (request.hasError()) {
        out.problem = request.error();
        return out;
    }
    const auto received = static_cast<int64_t>(request.bytes().size());
    // Any difference is refused, not just a shortfall: 600 bytes received of 1000 declared gives
    // "truncated download (600 of 1000 bytes)". Without a declared size, the bundle and clip
    // checks below decide alone.
    if (request.declaredSize() && *request.declaredSize() != received) {
        out.problem = "truncated download (" + std::to_string(received) + " of " +
                      std::to_string(*request.declaredSize()) + " bytes)";
        return out;
    }
    out.bundle = engine::AssetBundle::loadFromMemory(request.bytes(), request.url());
    if (!out.bundle) {
        out.problem = "not an asset bundle";
        return out;
    }
    out.clip = std::dynamic_pointer_cast<engine::AudioClip>(out.bundle->mainAsset());
    if (!out.clip) {
        out.bundle->unload(true);
        out.bundle.reset();
        out.problem = "the bundle holds no audio clip";
    }
    return out;
}
}  // namespace

AudioManager* AudioManager::existing() { return slot().instance.get(); }

engine::Vec3 AudioManager::audioPos() { return slot().position; }

AudioManager* AudioManager::Instance() {
    if (AudioManager* m = existing()) return m;
    if (!engine::World::currentOrNull()) return nullptr;
    AudioManager* m = Init(slot().position);
    if (m) {
        // Copied only when Init was needed, so a manager already in the slot keeps what
        // SetMusicVolumn and SetSoundVolumn gave it.
        m->MusicVolumn = SwitchMnager::Instance().MusicVolumn();
        m->SoundVolumn = SwitchMnager::Instance().SoundEffectVolumn();
    }
    return m;
}

AudioManager* AudioManager::Init(engine::Vec3 position) {
    // Stored before the search, so one-shots move to the new position even when a manager is
    // found; that manager's own transform is left where it was.
    slot().position = position;
    if (engine::GameObject* go = engine::GameObject::find(kObjectName)) {
        if (AudioManager* m = go->getComponent<AudioManager>()) return m;
    }
    engine::GameObject* go = engine::GameObject::create(kObjectName);
    engine::dontDestroyOnLoad(go);
    AudioManager* m = go->addComponent<AudioManager>();
    go->transform().setPosition(position);
    return m;
}

void AudioManager::awake() {
    // A second manager stays inert; the first one keeps the channels.
    if (slot().instance) return;
    slot().instance = this;
    engine::AudioSource* music = gameObject()->addComponent<engine::AudioSource>();
    music->setPlayOnAwake(false);
    mAudioMgr = music;
}

void AudioManager::onDestroy() {
    // Only the registered manager clears the slot; a second one being destroyed must not make
    // existing() forget the first.
    if (slot().instance.get() == this) slot().instance.reset();
}

void AudioManager::describe(engine::Fields& f) {
    f.value("musicFadeTime", &AudioManager::musicFadeTime);
    f.value("musicFadeTimeDelta", &AudioManager::musicFadeTimeDelta);
    f.value("MusicVolumn", &AudioManager::MusicVolumn);
    f.value("SoundVolumn", &AudioManager::SoundVolumn);
}

void AudioManager::SetMusicVolumn(float volume) {
    MusicVolumn = volume;
    // Written straight to the channels, so it is heard at once, and a running fade goes on from
    // the new value with its old step. The voice channel is null until the first voice line.
    if (mAudioMgr) mAudioMgr->setVolume(volume);
    if (mTalkAudioMgr) mTalkAudioMgr->setVolume(volume);
}

void AudioManager::SetSoundVolumn(float volume) { SoundVolumn = volume; }

bool AudioManager::tablesReady() const {
    // Asking must not create the store: it opens the data files when made.
    return config::DBProtoManager::isInstance() && config::DBProtoManager::Instance().isLoaded();
}

std::shared_ptr<engine::AudioClip> AudioManager::loadClip(const std::string& path) {
    // Paths come from callers and from the audio table; only resource-name characters pass.
    if (path.empty() || !checkResourceName(path, "audio path") || !engine::Resources::exists(path))
        return nullptr;
    return engine::Resources::loadAudioClip(path);
}

void AudioManager::DestoryAudioClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip) engine::Resources::unloadAsset(*clip);
}

engine::AudioSource& AudioManager::ensureVoiceChannel() {
    if (!mTalkAudioMgr) {
        engine::GameObject* go = engine::GameObject::create("TalkSoundManager", gameObject());
        go->transform().setLocalPosition(engine::Vec3(0, 0, 0));
        engine::AudioSource* voice = go->addComponent<engine::AudioSource>();
        voice->setPlayOnAwake(false);
        mTalkAudioMgr = voice;
    }
    return *mTalkAudioMgr;
}

// Lowers the channel until it is at or below the floor, so the caller must pass a live channel.
// The step is fixed at the start: from 0.5 with the default times it is 0.5 * 0.2 / 1 = 0.1,
// giving 0.4, 0.3, 0.2, 0.1 and 0. A channel already at the floor returns without waiting.
engine::Routine AudioManager::fade(engine::Ref<engine::AudioSource> channel, float floor) {
    // Steps of a fifth of the starting volume, one every step length.
    const float step = channel->volume() * musicFadeTimeDelta / musicFadeTime;
    // The channel is tested again after each wait because it can be destroyed meanwhile. A step of
    // 0 would never reach the floor, so it ends the loop.
    while (channel && step > 0 && channel->volume() > floor + kVolumeEpsilon) {
        float next = channel->volume() - step;
        if (next < kVolumeEpsilon) next = 0;
        channel->setVolume(next);
        co_await engine::seconds(musicFadeTimeDelta);
    }
}

// Shared last step of music and voice. Setting the volume back to MusicVolumn undoes what the fade
// lowered, so it must come before play().
void AudioManager::startOnChannel(engine::AudioSource& channel,
                                  std::shared_ptr<engine::AudioClip> clip, bool loop) {
    std::shared_ptr<engine::AudioClip> old = channel.clip();
    channel.setVolume(MusicVolumn);
    channel.setClip(clip);
    channel.setLoop(loop);
    channel.play();
    // Unloaded only after the channel has let go of it. If the same clip object was loaded again,
    // unloading it here would take away the one just started.
    if (old && old != clip) DestoryAudioClip(old);
}

// --- music ---

void AudioManager::PlayMusic(const std::string& path) {
    // Stopping first drops a switch that is still fading, so the latest request wins. The routine
    // takes the path by value since it can outlive the caller's string.
    stopRoutine(kMusicRoutine);
    startRoutine(musicRoutine(path), kMusicRoutine);
}

engine::Routine AudioManager::musicRoutine(std::string path) {
    engine::Ref<engine::AudioSource> channel = mAudioMgr;
    if (!channel) co_return;
    if (path == "stop" || path == "empty") {
        if (!channel->clip()) co_return;
        // Set before the fade, so asking for the same track during the fade or after it starts
        // that track again instead of being taken for already playing.
        m_musicStopped = true;
        co_await fade(channel, 0);
        co_return;
    }
    if (path == mCurMusicName && channel->clip() && !m_musicStopped) co_return;
    if (channel->clip()) co_await fade(channel, MusicVolumn);
    if (!channel) co_return;
    std::shared_ptr<engine::AudioClip> clip = loadClip(path);
    if (!clip) co_return;  // whatever was playing goes on, and keeps its name
    mCurMusicName = path;
    m_musicStopped = false;
    startOnChannel(*channel, clip, true);
}

// The two empty answers differ: no value means the tables are not loaded, an empty string means no
// table, row or path. CurrentAudioId is recorded even for an id without a row.
std::optional<std::string> AudioManager::pathOfId(int audioId) {
    if (!tablesReady()) {
        engine::Log::error("DBProtoManager has not inited.");
        return std::nullopt;
    }
    std::shared_ptr<AudioConfig> table = audioConfig();
    CurrentAudioId = audioId;
    return table ? table->GetAudioPath(audioId) : std::string();
}

void AudioManager::PlayMusic(int audioId) {
    std::optional<std::string> path = pathOfId(audioId);
    if (path && !path->empty()) PlayMusic(*path);
}

void AudioManager::TryPlayMusic(const std::string& path, bool atOnce) {
    mTryMusicName = path;
    if (atOnce) PlayMusic(path);
}

void AudioManager::PlayMusicContinue() { PlayMusic(mTryMusicName); }

// --- voice lines ---

void AudioManager::PlayTalkSound(const std::string& path) {
    stopRoutine(kVoiceRoutine);
    // The old routine is already stopped here, so an empty path cancels a pending fade or download
    // and starts nothing new.
    if (path.empty()) return;
    const bool stopOnly = path == "stop";
    // With the default folder, "hero/hit" becomes "audio/sound/hero/hit", while a path holding the
    // folder anywhere is left as it is. "stop" gets the prefix too, which is why it is recognised
    // from the raw path above.
    std::string loadPath = path.find(soundSrc) != std::string::npos ? path : soundSrc + path;
    startRoutine(voiceRoutine(loadPath, stopOnly), kVoiceRoutine);
}

engine::Routine AudioManager::voiceRoutine(std::string loadPath, bool stopOnly) {
    engine::Ref<engine::AudioSource> voice(&ensureVoiceChannel());
    if (stopOnly) {
        if (voice->clip()) co_await fade(voice, 0);
        co_return;
    }
    if (voice->clip()) co_await fade(voice, MusicVolumn);
    if (!voice) co_return;
    std::shared_ptr<engine::AudioClip> clip = loadClip(loadPath);
    if (!clip) co_return;
    startOnChannel(*voice, clip, false);
}

void AudioManager::PlayTalkSound(int audioId) {
    // An empty path still stops a running voice line.
    if (std::optional<std::string> path = pathOfId(audioId)) PlayTalkSound(*path);
}

void AudioManager::PlayTalkSoundExtern(std::shared_ptr<const db_configs::DBDub> dub) {
    // Only the voice work is replaced: a music fade under way goes on to its end.
    stopRoutine(kVoiceRoutine);
    // A null row or a packaged line still ends the voice routine above. Otherwise the shared
    // pointer moves into the routine and keeps the row alive through the download.
    if (!dub || dub->isnecessary() == 1) return;
    startRoutine(voiceOverRoutine(std::move(dub)), kVoiceRoutine);
}

engine::Routine AudioManager::voiceOverRoutine(std::shared_ptr<const db_configs::DBDub> dub) {
    engine::Ref<engine::AudioSource> voice(&ensureVoiceChannel());
    if (voice->clip()) co_await fade(voice, MusicVolumn);
    std::shared_ptr<engine::AudioClip> clip;
    // GetAudioClipExtern calls back as its last step, so clip is filled, or still null after a
    // failure, once this wait ends.
    co_await GetAudioClipExtern(dub, [&clip](std::shared_ptr<engine::AudioClip> c) { clip = c; });
    if (!clip || !voice) co_return;
    startOnChannel(*voice, clip, false);
}

engine::Routine AudioManager::GetAudioClipExtern(std::shared_ptr<const db_configs::DBDub> dub,
                                                 ClipCallback callback) {
    std::shared_ptr<engine::AudioClip> result;
    if (dub && DubExtension::FileName(*dub)) {
        const std::string localPath = DubExtension::LocalPath(*dub);
        bool local = engine::FileSystem::isFile(localPath);
        // Two rounds cover a bad cache file followed by one download. Without a cache file the
        // first round is the download, and its failure breaks out, so the network is asked at most
        // once.
        for (int attempt = 0; attempt < 2 && !result; ++attempt) {
            const std::string address =
                local ? DubExtension::LocalLoadPath(*dub) : DubExtension::NetPath(*dub);
            std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(address);
            co_await request;
            CheckedDub checked = checkDub(*request);
            if (!checked.clip) {
                engine::Log::errorf("Load audio error : {}", checked.problem);
                if (!local) break;
                // A cache file that no longer reads is dropped and the line fetched again.
                engine::FileSystem::deleteFile(localPath);
                local = false;
                continue;
            }
            result = checked.clip;
            if (local) {
                engine::Log::infof("Load dub audio from local : {}", address);
            } else {
                engine::Log::infof("Load dub audio from server : {}", address);
                // writeBytes reports its own failure; the line still plays.
                engine::FileSystem::writeBytes(localPath, request->bytes());
            }
            // The clip is still to be played, so the bundle is released with false, where checkDub
            // passes true for a bundle it rejects. A clip found here also ends the loop.
            checked.bundle->unload(false);
        }
    }
    // Reached on failure as well, with a null clip, so a waiting caller gets its answer either
    // way.
    if (callback) callback(result);
}

// --- one-shot sounds ---

void AudioManager::PlayOneShortSound(const std::string& path) { PlayOneShortSound(SoundVolumn, path); }

// Argument order tells the overloads apart: a float before the path is a volume, a float after it
// is a delay in starting.
void AudioManager::PlayOneShortSound(float volume, const std::string& path) {
    if (path.empty()) return;
    const std::string loadPath =
        path.find(soundSrc) != std::string::npos ? path : soundSrc + path;
    std::shared_ptr<engine::AudioClip> clip = loadClip(loadPath);
    if (clip) engine::AudioSource::playClipAtPoint(clip, slot().position, volume);
}

void AudioManager::PlayOneShortSound(const std::string& path, float delay) {
    if (delay <= 0) {
        PlayOneShortSound(path);
        return;
    }
    // The timer holds a copy of the path but not the manager. It looks the manager up when it
    // fires, so a manager destroyed meanwhile drops the sound and none is made for it.
    script::FTimer::addTimer(delay, [path] {
        if (AudioManager* m = existing()) m->PlayOneShortSound(path);
    });
}

void AudioManager::PlayOneShortSound(int audioId) {
    std::optional<std::string> path = pathOfId(audioId);
    if (path && !path->empty()) PlayOneShortSound(*path);
}

void AudioManager::PlayAudio(int audioId) {
    if (!tablesReady()) return;
    std::shared_ptr<AudioConfig> table = audioConfig();
    std::shared_ptr<const db_configs::DBAudio> row = table ? table->GetAudioData(audioId) : nullptr;
    if (!row) return;
    // Recorded only once the row is found, unlike in pathOfId. A row of another kind than 1, 2 or
    // 3 changes this id and plays nothing.
    CurrentAudioId = audioId;
    switch (row->audiotype()) {
        case 1: PlayMusic(row->soundpath()); break;
        case 2: PlayTalkSound(row->soundpath()); break;
        case 3: PlayOneShortSound(SoundVolumn, row->soundpath()); break;
        default: break;
    }
}

void AudioManager::installGameCommonServices() {
    // Starts from the services already set and replaces three of them, so the others stay
    // installed.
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
        // Rebuilds a row from the plain line. The flag and the path are what PlayTalkSoundExtern
        // and the file naming read, so both must be carried over.
        auto dub = std::make_shared<db_configs::DBDub>();
        dub->set_dubid(line.id);
        dub->set_isnecessary(line.IsNecessary);
        dub->set_respath(line.ResPath);
        if (AudioManager* m = Instance()) m->PlayTalkSoundExtern(dub);
    };
    core::GameCommon::setServices(std::move(services));
}

void registerAssetsComponents() {
    engine::ComponentTypes::add<AudioManager>("AudioManager");
    engine::ComponentTypes::add<ResourceTexSpecify>("ResourceTexSpecify");
    engine::ComponentTypes::add<PrefabPool>("PrefabPool");
    registerMeshComponents();
    registerSceneEffectComponents();
    registerEffectScalerComponents();
    registerSceneLightComponents();
    registerSceneInputComponents();
    registerMainSceneComponents();
    registerMenu3DComponents();
    registerSceneItemComponents();
    registerBackgroundSwitcherComponents();
}

}  // namespace assets
