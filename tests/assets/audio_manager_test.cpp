#include "assets/audio_manager.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using assets::AudioManager;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        engine::Log::setConsoleOutput(false);
        manager = engine::GameObject::create(AudioManager::kObjectName)
                      ->addComponent<AudioManager>();
        manager->MusicVolumn = 0.5f;
        for (const char* name : {"audio/sound/line_a", "audio/sound/line_b"}) {
            auto clip = std::make_shared<engine::AudioClip>(name, 10.0);
            engine::Resources::registerAsset(name, clip);
        }
    }
    ~AudioManagerTest() override {
        engine::Resources::clearRegistered();
        AudioManager::setExternalClipSource(nullptr);
    }
    std::string playing() const {
        engine::AudioSource* v = manager->voiceChannel();
        return v && v->isPlaying() && v->clip() ? v->clip()->name() : "";
    }
    engine::World world;
    engine::LogCapture log;
    AudioManager* manager;
};

}  // namespace

TEST_F(AudioManagerTest, OneVoiceLineAtATimeWithAFadeBetween) {
    ASSERT_EQ(AudioManager::Instance(), manager);
    manager->PlayTalkSound("line_a");  // the voice folder is added
    EXPECT_EQ(playing(), "audio/sound/line_a");
    ASSERT_NE(manager->gameObject()->findChild("TalkSoundManager"), nullptr);
    EXPECT_FLOAT_EQ(manager->voiceChannel()->volume(), 0.5f);

    // Raised above the channel volume, the next line fades it back down in steps of a fifth
    // of its starting volume every 0.2 s before it starts.
    manager->voiceChannel()->setVolume(1.0f);
    manager->PlayTalkSound("audio/sound/line_b");  // the folder is already there
    EXPECT_EQ(playing(), "audio/sound/line_a");
    EXPECT_FLOAT_EQ(manager->voiceChannel()->volume(), 0.8f);
    world.runFrames(12, 0.1);
    EXPECT_EQ(playing(), "audio/sound/line_b");
    EXPECT_FLOAT_EQ(manager->voiceChannel()->volume(), 0.5f);

    // "stop" fades to silence and starts nothing; empty does nothing at all.
    manager->PlayTalkSound("stop");
    world.runFrames(12, 0.1);
    EXPECT_FLOAT_EQ(manager->voiceChannel()->volume(), 0.0f);
    manager->PlayTalkSound("");
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "")) << log.text();
}

TEST_F(AudioManagerTest, VoiceOverLinesComeFromTheDownloadedFiles) {
    auto dub = std::make_shared<db_configs::DBDub>();
    dub->set_dubid(7);
    dub->set_respath("dub_7");
    dub->set_isnecessary(1);
    manager->PlayTalkSoundExtern(dub);  // packaged: not played here
    EXPECT_EQ(playing(), "");

    dub->set_isnecessary(0);
    manager->PlayTalkSoundExtern(dub);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Load audio error : ")) << log.text();
    EXPECT_EQ(playing(), "");

    auto downloaded = std::make_shared<engine::AudioClip>("dub_7", 3.0);
    AudioManager::setExternalClipSource(
        [&](const db_configs::DBDub& d) { return d.dubid() == 7 ? downloaded : nullptr; });
    manager->PlayTalkSoundExtern(dub);
    EXPECT_EQ(playing(), "dub_7");
    manager->PlayTalkSoundExtern(nullptr);  // an absent record does nothing
    EXPECT_EQ(playing(), "dub_7");
}
