// Audio sources on the driven clock: clips that end or loop, pauses, the record of plays, and
// one-shot objects that destroy themselves.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The record of plays is static and outlives a test, so it is cleared on both sides of each one.
// The log capture is declared before the world and is therefore destroyed after it.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() { AudioSource::clearPlayed(); }
    ~AudioTest() override { AudioSource::clearPlayed(); }

    AudioSource* makeSource(std::shared_ptr<AudioClip> clip) {
        auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
        s->setClip(std::move(clip));
        return s;
    }

    LogCapture log;
    World world;
    std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>("click", 0.5);
};

}  // namespace

TEST_F(AudioTest, NonLoopingClipEndsOnTheDrivenClock) {
    AudioSource* s = makeSource(clip);
    s->setVolume(0.8f);
    world.step(0.1);  // the source starts
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // Four frames reach 0.4 s of the 0.5 s clip, so it still plays; the fifth frame ends it.
    world.runFrames(4, 0.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4, 1e-9);
    world.step(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);  // stopped and rewound by its update

    // The time scale does not slow sounds; the pitch does speed them up.
    world.time().setTimeScale(0);
    // At pitch 2 the 0.2 s step advances the clip by 0.4 s, and 0.05 s more covers the last 0.1 s.
    // The time scale is zero, so a source driven by scaled time would not move at all.
    s->setPitch(2);
    s->play();
    world.step(0.2);
    EXPECT_NEAR(s->time(), 0.4, 1e-9);
    world.step(0.05);
    EXPECT_FALSE(s->isPlaying());

    ASSERT_EQ(AudioSource::played().size(), 2u);
    EXPECT_EQ(AudioSource::played()[0].clipName, "click");
    // This clip was never registered as a resource, so its name stands in for the path.
    EXPECT_EQ(AudioSource::played()[0].path, "click");
    EXPECT_FLOAT_EQ(AudioSource::played()[0].volume, 0.8f);
    // The recorded time is the world's clock when play() was called, after the first 0.1 s step,
    // not a position in the clip.
    EXPECT_NEAR(AudioSource::played()[0].time, 0.1, 1e-9);
    EXPECT_FALSE(AudioSource::played()[0].oneShot);
}

TEST_F(AudioTest, LoopingPausingAndStopping) {
    AudioSource* s = makeSource(clip);
    s->setLoop(true);
    s->setVolume(3);
    // A volume above 1 is clamped to 1.
    EXPECT_EQ(s->volume(), 1.0f);
    s->play();
    // 0.7 s of a looping 0.5 s clip wraps round to 0.2 s.
    world.runFrames(7, 0.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 1e-9);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    world.runFrames(3, 0.1);
    EXPECT_NEAR(s->time(), 0.2, 1e-9);
    s->unPause();
    world.step(0.1);
    EXPECT_NEAR(s->time(), 0.3, 1e-9);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(AudioSource::played()[0].loop);

    // A disabled source plays nothing; disabling stops it.
    s->play();
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Can not play a disabled audio source"));
    // The first play and the one before disabling are recorded; the refused play adds nothing.
    EXPECT_EQ(AudioSource::played().size(), 2u);
}

TEST_F(AudioTest, ReleasedClipsLoadAgainAndOneShotsAreRecorded) {
    Resources::clearRegistered();
    Resources::registerAsset("audio/sound/click", clip);
    AudioSource* s = makeSource(nullptr);
    s->play();  // no clip: nothing
    EXPECT_TRUE(AudioSource::played().empty());
    Resources::unloadAsset(*clip);
    ASSERT_TRUE(clip->isReleased());
    s->setVolume(0.5f);
    s->playOneShot(clip, 0.5f);
    // Playing the released clip brought its data back without an explicit load.
    EXPECT_FALSE(clip->isReleased());
    EXPECT_FALSE(s->isPlaying());  // the source's own clip is untouched
    ASSERT_EQ(AudioSource::played().size(), 1u);
    EXPECT_EQ(AudioSource::played()[0].path, "audio/sound/click");
    // The source's volume and the shot's own scale multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(AudioSource::played()[0].volume, 0.25f);
    EXPECT_TRUE(AudioSource::played()[0].oneShot);
    Resources::clearRegistered();
}

TEST_F(AudioTest, PlayClipAtPointDestroysItsObjectWhenTheClipEnds) {
    world.step(0.1);
    AudioSource* a = AudioSource::playClipAtPoint(clip, {1, 2, 3}, 0.3f);
    AudioSource* b = AudioSource::playClipAtPoint(std::make_shared<AudioClip>("long", 2.0), {}, 1);
    ASSERT_TRUE(a && b);
    // A Ref turns false once its object is destroyed, so the checks below use these handles and
    // leave the raw pointers alone.
    Ref<GameObject> first(a->gameObject()), second(b->gameObject());
    EXPECT_EQ(a->gameObject()->name(), "One shot audio");
    EXPECT_TRUE(approx(a->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());  // they overlap freely
    ASSERT_EQ(AudioSource::played().size(), 2u);
    EXPECT_FLOAT_EQ(AudioSource::played()[0].volume, 0.3f);
    EXPECT_TRUE(AudioSource::played()[0].oneShot);

    world.runFrames(4, 0.1);
    EXPECT_TRUE(first);
    world.step(0.1);  // 0.5 s played
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // Five frames have passed already; fifteen more make 2.0 s, the length of the long clip.
    world.runFrames(15, 0.1);
    EXPECT_FALSE(second);

    EXPECT_EQ(AudioSource::playClipAtPoint(nullptr, {}, 1), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "playClipAtPoint without a clip"));
}
