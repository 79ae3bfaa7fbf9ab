/*
 * Plays music, voice lines and one-shot sounds through the audio player on a stepped clock, and
 * checks which clip sounds, at what volume, and when. The fixture installs recording hooks,
 * registers clips in memory and makes the player. Tests that play by id or look up a row also load
 * tables from a package they write. Sounds are read back from the player's channels and from the
 * engine's list of played sources, settings from the preferences and the recorded hook calls.
 * Player, settings and hooks are process-wide, so the fixture resets the services after each test.
 */
#include "assets/assets_config_loaders.h"
#include "engine/services.h"

#include "config/db_configs.pb.h"
#include "assets/assets_hooks.h"
#include "assets/audio_config.h"
#include "assets/audio_manager.h"
#include "assets/dub_config.h"
#include "assets/dub_extension.h"
#include "assets/switch_mnager.h"

#include "../config/config_fixture.h"

#include "engine/filesystem.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/web_request.h"
#include "script/ftimer.h"

#include <gtest/gtest.h>

#include <filesystem>

using assets::AudioManager;
using assets::SwitchMnager;

namespace {

// The audio player with stored settings in a fresh data folder, clips registered in memory
// and the audio and voice-over tables loaded from a small package.
class AudioTest : public configtest::ConfigTest {
protected:
    AudioTest() {
        engine::Log::setConsoleOutput(false);
        engine::Preferences::setFolder(std::nullopt);
        // The hooks member has an in-class initialiser, which runs before this body, so a live
        // object is installed here before the player is made.
        assets::installAssetsHooks(hooks);
        // Registered under full resource names. Tests may ask for a short name such as "line_a",
        // which the player must extend to "audio/sound/line_a" to find its clip.
        for (const char* name : {"audio/sound/line_a", "audio/sound/line_b", "audio/sound/hd_pvp",
                                 "audio/music/ui", "audio/music/battle"}) {
            engine::Resources::registerAsset(name, std::make_shared<engine::AudioClip>(name, 10.0));
        }
        manager = AudioManager::Init(engine::Vec3(-100, 100, 0));
    }
    ~AudioTest() override {
        engine::resetAllServices();
    }
    // The loader order and both loaders are set before the package is written and loaded. Tests
    // that check the behaviour without tables call this late or not at all.
    void loadTables() {
        config::ConfigPackageBuilder b;
        auto audio = [&](int id, int type, const char* path) {
            db_configs::DBAudio r;
            r.set_audiokey(id);
            r.set_audiotype(type);
            r.set_soundpath(path);
            b.add(config::ConfigFile::audio_config, r);
        };
        // The second number picks the route: 1 goes to the music channel, 2 to the voice channel,
        // 3 to a one-shot, and 9 stands for a kind the player does not know. The music row carries
        // its full path, while the sound rows leave the folder to the player.
        audio(1, 1, "audio/music/battle");
        audio(2, 2, "line_a");
        audio(3, 3, "hd_pvp");
        audio(4, 9, "line_a");
        config::ConfigLoaders::Instance().setOrder({"AudioConfig", "DubConfig"});
        config::ConfigLoaders::Instance().provide<assets::AudioConfig>();
        config::ConfigLoaders::Instance().provide<assets::DubConfig>();
        writePackage(b.build());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason() << log.text();
    }
    // Gives an empty string for a null source, a stopped one or one without a clip, so a test can
    // compare names without checking the channel first.
    static std::string clipOf(engine::AudioSource* s) {
        return s && s->isPlaying() && s->clip() ? s->clip()->name() : "";
    }
    std::string music() const { return clipOf(manager->musicChannel()); }
    std::string voice() const { return clipOf(manager->voiceChannel()); }
    // One-shots sit on no channel a test could ask, so they are taken from the engine's list of
    // plays. The volume is printed with six decimals and cut to four characters: 0.4f becomes
    // "0.400000" and then "0.40", which hides the float error.
    std::vector<std::string> oneShots() const {
        std::vector<std::string> out;
        for (const auto& p : engine::AudioSource::played())
            if (p.oneShot) out.push_back(p.clipName + "@" + std::to_string(p.volume).substr(0, 4));
        return out;
    }
    // Each step is 0.1 s of game time, so frames(7) lets 0.7 s pass. The fade and delay checks
    // below count on this step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.1);
    }

    std::shared_ptr<assets::RecordingAssetsHooks> hooks =
        std::make_shared<assets::RecordingAssetsHooks>();
    AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioTest, MusicFadesBetweenTracksAndPlaysAgainAfterAStop) {
    ASSERT_EQ(AudioManager::Instance(), manager);
    ASSERT_NE(manager->musicChannel(), nullptr);
    manager->SetMusicVolumn(0.5f);
    manager->PlayMusic("audio/music/ui");
    EXPECT_EQ(music(), "audio/music/ui");  // nothing to fade: at once
    EXPECT_EQ(manager->CurrentMusic(), "audio/music/ui");
    EXPECT_TRUE(manager->musicChannel()->loop());

    // The same track is not restarted.
    const double started = manager->musicChannel()->time();
    // Lets the playing time move on, so that a restart by the next call would show as a time back
    // at the beginning.
    frames(3);
    manager->PlayMusic("audio/music/ui");
    EXPECT_GT(manager->musicChannel()->time(), started);

    // A switch fades from the channel volume down to the music volume, a fifth a step.
    manager->musicChannel()->setVolume(1.0f);
    manager->PlayMusic("audio/music/battle");
    // Read before a frame has run: the first fade step is taken inside the call, 1.0 less a fifth,
    // which gives 0.8.
    EXPECT_FLOAT_EQ(manager->musicChannel()->volume(), 0.8f);
    EXPECT_EQ(manager->CurrentMusic(), "audio/music/ui");  // named when it starts
    frames(7);
    EXPECT_EQ(music(), "audio/music/battle");
    EXPECT_EQ(manager->CurrentMusic(), "audio/music/battle");
    EXPECT_FLOAT_EQ(manager->musicChannel()->volume(), 0.5f);

    // "stop" fades to silence in five steps; the name stays; the same track then plays again.
    manager->PlayMusic("stop");
    frames(7);
    // The step follows the volume the fade starts from: 0.1 from 0.5 here, 0.2 from 1.0 above.
    // After 0.7 s some volume is left, and after 0.9 s there is none.
    EXPECT_GT(manager->musicChannel()->volume(), 0.0f);
    frames(2);
    EXPECT_FLOAT_EQ(manager->musicChannel()->volume(), 0.0f);
    EXPECT_EQ(manager->CurrentMusic(), "audio/music/battle");
    manager->PlayMusic("audio/music/battle");
    frames(1);
    EXPECT_EQ(music(), "audio/music/battle");
    // The stop had brought the channel down to 0, so starting a track must also set the music
    // volume again.
    EXPECT_FLOAT_EQ(manager->musicChannel()->volume(), 0.5f);

    // A track that does not exist leaves the music and its name as they are.
    manager->PlayMusic("audio/music/none");
    frames(1);
    EXPECT_EQ(manager->CurrentMusic(), "audio/music/battle");
    EXPECT_EQ(music(), "audio/music/battle");
}

TEST_F(AudioTest, VoiceLinesTakeTheSoundFolderAndFade) {
    manager->SetMusicVolumn(0.5f);
    manager->PlayTalkSound("stop");  // nothing on the channel: nothing
    manager->PlayTalkSound("line_a");
    EXPECT_EQ(voice(), "audio/sound/line_a");
    ASSERT_NE(manager->gameObject()->findChild("TalkSoundManager"), nullptr);
    EXPECT_FALSE(manager->voiceChannel()->loop());
    manager->voiceChannel()->setVolume(1.0f);
    // The folder is looked for anywhere in the name, not just at its start, so this name gets no
    // second prefix and matches no registered clip.
    manager->PlayTalkSound("x/audio/sound/line_b");  // holds the folder: used as it is
    frames(6);
    EXPECT_EQ(voice(), "audio/sound/line_a");  // no such clip: nothing new plays
    manager->PlayTalkSound("audio/sound/line_b");
    frames(6);
    EXPECT_EQ(voice(), "audio/sound/line_b");
    // Voice lines end at the music volume set at the top of this test; no sound-effect volume is
    // set here.
    EXPECT_FLOAT_EQ(manager->voiceChannel()->volume(), 0.5f);
}

TEST_F(AudioTest, OneShotsOverlapAndDelayedOnesTakeTheVolumeOfTheirFiring) {
    manager->SetSoundVolumn(0.4f);
    manager->PlayOneShortSound("hd_pvp");
    manager->PlayOneShortSound("audio/sound/line_a");
    // The argument order picks the overload: a number before the name is the volume, and a number
    // after it, as in the next call, is a delay in seconds.
    manager->PlayOneShortSound(0.9f, "line_b");
    manager->PlayOneShortSound("line_a", 0.5f);
    manager->SetSoundVolumn(0.2f);
    // Three entries for four calls, since the delayed one has not fired yet. Those already played
    // keep 0.40 although the sound volume is now 0.2.
    EXPECT_EQ(oneShots(), (std::vector<std::string>{"audio/sound/hd_pvp@0.40",
                                                    "audio/sound/line_a@0.40",
                                                    "audio/sound/line_b@0.90"}));
    // 0.7 s takes the clock past the 0.5 s delay.
    frames(7);
    EXPECT_EQ(oneShots().back(), "audio/sound/line_a@0.20");
}

TEST_F(AudioTest, IdCallsWaitForTheTables) {
    manager->PlayAudio(1);  // silently ignored
    manager->PlayMusic(1);
    // The error comes from the music call by id; PlayAudio returns without a word while the tables
    // are not loaded.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "DBProtoManager has not inited."));
    EXPECT_EQ(music(), "");
    loadTables();
    manager->SetMusicVolumn(1);
    manager->PlayAudio(1);
    EXPECT_EQ(music(), "audio/music/battle");
    manager->PlayAudio(2);
    EXPECT_EQ(voice(), "audio/sound/line_a");
    manager->PlayAudio(3);
    // The voice line of row 2 does not count as a one-shot, so row 3 is the single entry.
    EXPECT_EQ(oneShots().size(), 1u);
    manager->PlayAudio(4);  // an unknown kind does nothing
    // The id is noted even when the row's kind leads to no sound.
    EXPECT_EQ(manager->CurrentAudioId, 4);
    manager->PlayAudio(99);
    manager->PlayAudio(99);
    EXPECT_EQ(log.count("Can not find the audio by id : 99"), 2);  // a miss is not kept
    auto table = config::ProtoManager::Instance().getProto<assets::AudioConfig>();
    ASSERT_TRUE(table);
    // An absent id gives an empty path, not an error.
    EXPECT_EQ(table->GetAudioPath(98), "");
}

TEST_F(AudioTest, VoiceOverLinesAreCheckedCachedAndFetchedAgainWhenBad) {
    hooks->dubPath = "http://dub.test/{0}/";
    auto dub = std::make_shared<db_configs::DBDub>();
    dub->set_dubid(7);
    dub->set_respath("audio/sound/line_07.ogg");
    // The {0} in the hook's address becomes the platform folder, and of the resource path just the
    // bare file name stays, without folder or ending: "audio/sound/line_07.ogg" gives "line_07".
    EXPECT_EQ(assets::DubExtension::NetPath(*dub), "http://dub.test/android/line_07");
    const std::string local = engine::FileSystem::dataFolder().string() + "/line_07";
    EXPECT_EQ(assets::DubExtension::LocalPath(*dub), local);
    EXPECT_EQ(engine::FileSystem::fromFileUrl(assets::DubExtension::LocalLoadPath(*dub)),
              std::filesystem::absolute(local));

    // A small bundle in the engine's text form. The played clip takes its name from the "main"
    // entry, which is why voice() is later expected to be "line_07".
    const std::string bundle =
        R"({"format": "bundle-1", "main": {"kind": "audio", "name": "line_07", "seconds": 2}})";
    const std::vector<uint8_t> bytes(bundle.begin(), bundle.end());
    // A truncated download is neither played nor cached.
    engine::WebRequests::registerFake("http://dub.test/android/line_07", bytes,
                                      int64_t(bytes.size() + 5));
    manager->PlayTalkSoundExtern(dub);
    frames(2);
    EXPECT_EQ(voice(), "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Load audio error : truncated"));
    // A cache file left by the cut-off download would be picked up by the next request, so none
    // may exist.
    EXPECT_FALSE(engine::FileSystem::exists(local));

    // Registering the same address again replaces the answer, this time without a declared length
    // that is larger than the body.
    engine::WebRequests::registerFake("http://dub.test/android/line_07", bytes);
    manager->PlayTalkSoundExtern(dub);
    frames(2);
    EXPECT_EQ(voice(), "line_07");
    EXPECT_TRUE(log.contains("Load dub audio from server : http://dub.test/android/line_07"));
    ASSERT_TRUE(engine::FileSystem::exists(local));

    // The second time it comes from the cache file.
    manager->PlayTalkSoundExtern(dub);
    frames(2);
    EXPECT_TRUE(log.contains("Load dub audio from local : " + engine::FileSystem::toFileUrl(local)))
        << log.text();

    // A damaged cache file is dropped and the line fetched again.
    ASSERT_TRUE(engine::FileSystem::writeText(local, "garbage"));
    // The earlier download logged the same "from server" text, so the log is emptied to make the
    // check below prove a new fetch.
    log.clear();
    manager->PlayTalkSoundExtern(dub);
    frames(3);
    EXPECT_TRUE(log.contains("Load dub audio from server : ")) << log.text();
    // The fresh download has overwritten the damaged file with the full bundle.
    EXPECT_EQ(engine::FileSystem::readText(local), bundle);

    // A voice-over line leaves a music switch under way to finish.
    manager->SetMusicVolumn(0.5f);
    manager->PlayMusic("audio/music/ui");
    manager->musicChannel()->setVolume(1.0f);
    manager->PlayMusic("audio/music/battle");
    // Called while the fade from "ui" to "battle" is still running. The eight frames after it are
    // enough for that fade to end and the new track to start.
    manager->PlayTalkSoundExtern(dub);
    frames(8);
    EXPECT_EQ(music(), "audio/music/battle");
    EXPECT_FLOAT_EQ(manager->musicChannel()->volume(), 0.5f);

    // Packaged rows, absent rows and file names that could leave the folder play nothing.
    dub->set_isnecessary(1);
    manager->PlayTalkSoundExtern(dub);
    // A null row must be accepted and ignored.
    manager->PlayTalkSoundExtern(nullptr);
    auto bad = std::make_shared<db_configs::DBDub>();
    bad->set_respath("audio/sound/a b?.ogg");
    manager->PlayTalkSoundExtern(bad);
    frames(2);
    // The check is made on the bare name, after folder and ending are cut off, so the log shows 'a
    // b?' and not the full path.
    EXPECT_TRUE(log.contains("Refused voice-over file name 'a b?'"));
}

TEST_F(AudioTest, SettingsAreStoredReadBackAndApplied) {
    SwitchMnager& s = SwitchMnager::Instance();
    // A fresh device.
    EXPECT_FLOAT_EQ(s.MusicVolumn(), 1);
    EXPECT_FLOAT_EQ(s.SoundEffectVolumn(), 1);
    EXPECT_TRUE(s.IsPlaysound());
    EXPECT_FALSE(s.IsShowEffect());
    EXPECT_EQ(s.ShowGMNum(), 2);
    EXPECT_TRUE(s.IsShowChatWindow());
    EXPECT_TRUE(s.IsOpenRefresh22Push());
    EXPECT_FALSE(s.IsOpenServerPush());
    EXPECT_FALSE(s.IsOpenLunchPush());
    EXPECT_FALSE(s.IsShowVIP());

    // Pushes the stored values out: volumes to the player, the effect switch (off, so 0) and the
    // broadcast count (2) to the hooks.
    s.IniData();
    EXPECT_FLOAT_EQ(manager->MusicVolumn, 1);
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"setShotable 0", "setBroadcastMaxCount 2"}));

    // Sound off: volumes are stored only; on again: applied.
    s.setSwichData(SwitchMnager::SwitchType::IsPlaysound, false);
    EXPECT_FLOAT_EQ(manager->MusicVolumn, 0);
    s.setSliderData(SwitchMnager::SwitchType::MusicVolumn, 0.3f);
    s.setSliderData(SwitchMnager::SwitchType::SoundEffectVolumn, 0.6f);
    EXPECT_FLOAT_EQ(manager->MusicVolumn, 0);
    // Ending a chat voice normally gives the stored volumes back, but it must not bring the sound
    // back while the switch is off.
    s.PlayChatVoice(false);  // sound off: stays silent
    EXPECT_FLOAT_EQ(manager->SoundVolumn, 0);
    s.setSwichData(SwitchMnager::SwitchType::IsPlaysound, true);
    EXPECT_FLOAT_EQ(manager->MusicVolumn, 0.3f);
    EXPECT_FLOAT_EQ(manager->SoundVolumn, 0.6f);
    s.PlayChatVoice(true);
    EXPECT_FLOAT_EQ(manager->MusicVolumn, 0);
    // The chat voice mutes the player alone. The stored 0.3 stays, and the next call restores the
    // music volume from it.
    EXPECT_FLOAT_EQ(s.MusicVolumn(), 0.3f);
    s.PlayChatVoice(false);
    EXPECT_FLOAT_EQ(manager->MusicVolumn, 0.3f);

    hooks->calls.clear();
    s.setSwichData(SwitchMnager::SwitchType::IsShowGM, false);
    s.setSwichData(SwitchMnager::SwitchType::IsShowEffect, true);
    s.setSwichData(SwitchMnager::SwitchType::IsShowChatWindow, false);
    s.setSwichData(SwitchMnager::SwitchType::Lunch, true);
    s.IsShowVIPReq(true);
    EXPECT_FALSE(s.IsShowVIP());  // until the server answers
    s.setSwichData(SwitchMnager::SwitchType::IsShowVIP, true);
    EXPECT_TRUE(s.IsShowVIP());
    // Five calls for six actions, in order: the request asks the server, while setting IsShowVIP
    // afterwards just stores the answer and calls no hook.
    EXPECT_EQ(hooks->calls,
              (std::vector<std::string>{"setBroadcastMaxCount 1", "setShotable 1",
                                        "isShowMiniWindow 0", "setKitchenNotification",
                                        "isShowSettingReq 1 1"}));

    // Saved and read back from the file.
    ASSERT_TRUE(engine::Preferences::save());
    // Drops the values held in memory, so the checks below can pass only with what was saved to
    // the file.
    engine::Preferences::reset();
    EXPECT_EQ(engine::Preferences::getInt("GMNum"), 1);
    EXPECT_FLOAT_EQ(s.MusicVolumn(), 0.3f);
    EXPECT_TRUE(s.IsShowEffect());
    EXPECT_FALSE(s.IsShowChatWindow());
    EXPECT_TRUE(s.IsOpenLunchPush());
}

TEST_F(AudioTest, DubTableFirstRowOfAnIdWins) {
    config::ConfigPackageBuilder b;
    // The first pair is spelled out to fix the element type, which lets the others be plain
    // braces.
    for (auto [id, path] : {std::pair{5, "a"}, {5, "b"}, {6, "c"}}) {
        db_configs::DBDub r;
        r.set_dubid(id);
        r.set_respath(path);
        // The package key joins id and path, giving "5a", "5b" and "6c", so the two rows with id 5
        // do not share a key.
        b.add(config::ConfigFile::dub_config, std::to_string(id) + path, r);
    }
    config::ConfigLoaders::Instance().setOrder({"DubConfig"});
    config::ConfigLoaders::Instance().provide<assets::DubConfig>();
    writePackage(b.build());
    load();
    auto dubs = config::ProtoManager::Instance().getProto<assets::DubConfig>();
    ASSERT_TRUE(dubs);
    // The list keeps both rows of id 5; just the lookup by id settles on the first one, "a".
    EXPECT_EQ(dubs->GetDubItems().size(), 3u);
    ASSERT_TRUE(dubs->GetDubItem(5));
    EXPECT_EQ(dubs->GetDubItem(5)->respath(), "a");
    // An unknown id gives a null row.
    EXPECT_FALSE(dubs->GetDubItem(9));
}
