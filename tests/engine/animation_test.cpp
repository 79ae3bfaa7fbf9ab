// The animation component on the driven clock (play, sample, events, wrap modes) and particle
// systems (play state, ageing, children, filled particle lists).
#include "engine/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Notes the named messages that animation events deliver.
class Listener : public Behaviour {
public:
    // Writes the argument behind the name, so the text also shows which type arrived:
    // "OnHalf(mid)" for a string, "OnEnd(7)" for an int. Any other argument leaves the bare name.
    void onMessage(std::string_view name, const MessageArg& arg) override {
        std::string text(name);
        if (auto* s = std::get_if<std::string>(&arg)) text += "(" + *s + ")";
        if (auto* i = std::get_if<int>(&arg)) text += "(" + std::to_string(*i) + ")";
        heard.push_back(text);
    }
    std::vector<std::string> heard;
};

class AnimationTest : public ::testing::Test {
protected:
    // The clip lasts one second, which makes time and normalized time equal. One event carries a
    // string and the other an empty string with the int 7; the listener hears the 7. The sampler
    // poses nothing and only notes the times it is asked for.
    AnimationTest() {
        go = GameObject::create("Actor");
        listener = go->addComponent<Listener>();
        anim = go->addComponent<Animation>();
        clip = std::make_shared<AnimationClip>("looking_gate", 1.0);
        clip->addEvent({0.5, "OnHalf", "mid"});
        clip->addEvent({1.0, "OnEnd", "", 0, 7});
        clip->setSampler([this](GameObject&, double t) { samples.push_back(t); });
        anim->addClip(clip, "looking_gate");
        world.step(0.1);  // components start
    }

    // Declared before the world, so it is destroyed after it and still captures what the world
    // logs while going down.
    LogCapture log;
    World world;
    GameObject* go;
    Listener* listener;
    Animation* anim;
    std::shared_ptr<AnimationClip> clip;
    std::vector<double> samples;
};

}  // namespace

TEST_F(AnimationTest, OnceClipsFireEventsAndStopAtTheirEnd) {
    ASSERT_TRUE(anim->play("looking_gate"));
    AnimationState* s = anim->state("looking_gate");
    ASSERT_TRUE(s);
    EXPECT_TRUE(anim->isPlaying());
    // Five steps land on 0.5, and the event at that time fires on being reached, not one frame
    // later.
    world.runFrames(5, 0.1);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnHalf(mid)"}));
    world.runFrames(5, 0.1);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnHalf(mid)", "OnEnd(7)"}));
    EXPECT_FALSE(anim->isPlaying("looking_gate"));
    EXPECT_EQ(s->time(), 0.0);               // rewound
    EXPECT_NEAR(samples.back(), 1.0, 1e-9);  // the end pose was shown last
    // The rewind takes no sample: the state's time is 0 again, yet the last pose shown is still
    // the one at 1.0.
    EXPECT_NEAR(*s->lastSampledTime(), 1.0, 1e-9);

    EXPECT_FALSE(anim->play("missing"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no clip named 'missing'"));
}

TEST_F(AnimationTest, StatePlacedAtItsEndPlaysBackwards) {
    // Place the clip past its end, sample it, disable the state, then play it in reverse.
    AnimationState* s = anim->state("looking_gate");
    s->setSpeed(-1);
    // The time is stored as 1.1, unclamped; only the sampled time is limited to the clip.
    s->setTime(clip->length() + 0.1);
    s->setEnabled(true);
    anim->sample();
    EXPECT_EQ(anim->sampleCount(), 1);
    EXPECT_NEAR(samples.back(), 1.0, 1e-9);  // clamped to the clip
    s->setEnabled(false);
    // Playing keeps the time that was set instead of starting over, so seven steps back from 1.1
    // arrive at 0.4.
    anim->play("looking_gate");
    world.runFrames(7, 0.1);
    EXPECT_NEAR(s->time(), 0.4, 1e-9);
    // Going back from past the end it passes the end event first.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnEnd(7)", "OnHalf(mid)"}));
    // Five more steps would reach -0.1. The clip stops at its beginning instead, and its last pose
    // is the one at 0.
    world.runFrames(5, 0.1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(samples.back(), 0.0, 1e-9);
}

TEST_F(AnimationTest, LoopsFireEventsEveryCycleAndCallbacksRun) {
    int calls = 0;
    clip->addEvent({0.25, "Tick", "", 0, 0, [&](const AnimationEvent& e) {
                        EXPECT_EQ(e.functionName, "Tick");
                        ++calls;
                    }});
    anim->state("looking_gate")->setWrapMode(WrapMode::Loop);
    anim->play("looking_gate");
    // The counts below follow from 2.5 s of play: "Tick" at 0.25, 1.25 and 2.25, "OnHalf" at 0.5,
    // 1.5 and 2.5, "OnEnd" at 1.0 and 2.0.
    world.runFrames(25, 0.1);  // 2.5 cycles
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "OnHalf(mid)"), 3);
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "OnEnd(7)"), 2);
    // Normalized time keeps counting the cycles and gives 2.5, while the sampler gets the wrapped
    // time, 0.5.
    EXPECT_NEAR(anim->state("looking_gate")->normalizedTime(), 2.5, 1e-9);
    EXPECT_NEAR(samples.back(), 0.5, 1e-9);

    // One long step over several cycles fires every crossing.
    listener->heard.clear();
    // The step runs from 2.5 to 4.5 and crosses 3.5 and 4.5. The event at 2.5 has already fired
    // and must not fire again.
    world.step(2.0);
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "OnHalf(mid)"), 2);

    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->state("looking_gate")->time(), 0.0);
}

TEST_F(AnimationTest, PlayingOneClipStopsTheOthers) {
    auto idle = std::make_shared<AnimationClip>("idle", 2.0);
    anim->setClip(idle);  // the default clip, added under its name
    EXPECT_EQ(anim->clipCount(), 2);
    // Without a name, play takes the default clip.
    anim->play();
    EXPECT_TRUE(anim->isPlaying("idle"));
    world.step(0.5);
    // Starting another clip stops "idle" and also rewinds it from 0.5 to 0.
    anim->play("looking_gate");
    EXPECT_FALSE(anim->isPlaying("idle"));
    EXPECT_EQ(anim->state("idle")->time(), 0.0);
    // Three steps of 0.1 s at double speed move the clip by 0.6.
    anim->state("looking_gate")->setSpeed(2);
    world.runFrames(3, 0.1);
    EXPECT_NEAR(anim->state("looking_gate")->time(), 0.6, 1e-9);
    // Removing a clip that is playing drops its state and ends the playback; the other clip stays
    // available.
    anim->removeClip("looking_gate");
    EXPECT_FALSE(anim->state("looking_gate"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->getClip("idle"), idle);

    anim->setPlayAutomatically(true);
    go->setActive(false);
    go->setActive(true);  // enabling again plays the default clip
    EXPECT_TRUE(anim->isPlaying("idle"));
}

TEST_F(AnimationTest, AnEventThatDestroysTheObjectEndsTheStep) {
    int kills = 0;
    // The callback destroys the object that owns the running animation, in the middle of that
    // animation's step. From then on go, anim and listener dangle, so the checks below use the
    // fixture's own members and the counter.
    clip->addEvent({0.5, "Kill", "", 0, 0, [&](const AnimationEvent&) {
                        ++kills;
                        destroyNow(go);
                    }});
    anim->play("looking_gate");
    // The remaining frames run without the object and show that the world survives its removal.
    world.runFrames(10, 0.1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(world.rootCount(), 0);
    ASSERT_FALSE(samples.empty());
    // Events fire before the pose of the same step is sampled, so the step that reaches 0.5 leaves
    // 0.4 as the last sample.
    EXPECT_LT(samples.back(), 0.5);  // nothing was sampled after the object went
}

TEST_F(AnimationTest, TemplateFieldsNameClipsByPath) {
    // The types must be registered before they can be looked up by name below.
    registerAnimationComponents();
    registerAudioComponents();
    Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    const ComponentType* type = ComponentTypes::find("Animation");
    ASSERT_TRUE(type);
    auto* other = GameObject::create("Other")->addComponent<Animation>();
    // The key is the name the clip gets in this component and the value is its resource path.
    // Reading the field gives back the same pair, so the path is remembered next to the clip.
    type->fields().find("clips")->set(*other, nlohmann::json{{"gate", "samples/wave"}});
    ASSERT_TRUE(other->state("gate"));
    EXPECT_DOUBLE_EQ(other->state("gate")->length(), 1.0);
    EXPECT_EQ(type->fields().find("clips")->get(*other), (nlohmann::json{{"gate", "samples/wave"}}));
    EXPECT_THROW(type->fields().find("clips")->set(*other, nlohmann::json{{"x", "samples/click"}}),
                 std::runtime_error);  // an audio clip is no animation clip
    type->fields().find("wrapMode")->set(*other, "PingPong");
    EXPECT_EQ(other->wrapMode(), WrapMode::PingPong);

    const ComponentType* audio = ComponentTypes::find("AudioSource");
    ASSERT_TRUE(audio);
    auto* source = other->gameObject()->addComponent<AudioSource>();
    audio->fields().find("clip")->set(*source, "samples/click");
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "click");
    Resources::clearRegistered();
}

// --- particles ---

TEST_F(AnimationTest, ParticleSystemsPlayAgeAndStop) {
    GameObject* fx = GameObject::create("Effect");
    auto* ps = fx->addComponent<ParticleSystem>();  // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    // The system is already running, so it is stopped before its settings change; the later play
    // starts with all of them.
    ps->stop();
    ps->setLoop(false);
    ps->setDuration(1);
    ps->setStartLifetime(0.5f);
    ps->setStartSize(2);
    ps->setEmissionRate(10);
    GameObject* child = GameObject::create("Sparks", fx);
    auto* sparks = child->addComponent<ParticleSystem>();
    // Stopped as well, so that finding it playing below proves the parent started it.
    sparks->stop();
    world.step(0.1);

    ps->play();  // with its children
    EXPECT_TRUE(sparks->isPlaying());
    world.runFrames(5, 0.1);
    // Ten particles a second for 0.5 s make five, and none has gone yet.
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FLOAT_EQ(ps->particles().front().startSize, 2);
    world.runFrames(5, 0.1);  // the duration is over: no new particles
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // The argument false leaves the children out: the system itself is alive because its last
    // particles still are.
    EXPECT_TRUE(ps->isAlive(false));
    world.runFrames(6, 0.1);  // the last ones die
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(ps->isAlive());  // the looping child still plays
    sparks->stop();
    EXPECT_FALSE(ps->isAlive());

    // Advances the system by 0.35 s in one go and leaves it paused. At ten a second that is 3.5,
    // of which three whole particles exist.
    ps->simulate(0.35);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), 3);
    world.step(0.1);
    EXPECT_EQ(ps->particleCount(), 3);  // paused: nothing moves
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(AnimationTest, ParticleListsCanBeFilledAndRead) {
    GameObject* fx = GameObject::create("Effect");
    auto* ps = fx->addComponent<ParticleSystem>();
    std::vector<Particle> list(3);
    for (int i = 0; i < 3; ++i) {
        list[i].position = {static_cast<float>(i), 0, 0};
        list[i].velocity = {1, 0, 0};
        list[i].startLifetime = 1;
        // The remaining lifetimes are 0.15, 0.30 and 0.45 s, so two steps of 0.1 s outlast the
        // first particle only.
        list[i].remainingLifetime = 0.15f * (i + 1);
    }
    ps->setParticles(list);
    world.step(0.1);
    world.step(0.1);
    ASSERT_EQ(ps->particleCount(), 2);  // the first one lived 0.15 s
    // After the first particle dies, the second moves up to index 0. It began at x = 1 and moved
    // 0.2 s at speed 1.
    EXPECT_NEAR(ps->particles()[0].position.x, 1.2f, 1e-5f);
    std::vector<Particle> out(1);
    // The size of the given list is the limit: two particles live, one fits, and the return value
    // is the number copied.
    EXPECT_EQ(ps->getParticles(out), 1);

    auto material = std::make_shared<Material>(Shader::find("Unlit/Transparent"));
    ParticleSystemRenderer* r = ps->renderer();
    ASSERT_TRUE(r);
    EXPECT_EQ(ps->renderer(), r);
    r->setSharedMaterial(material);
    EXPECT_EQ(r->sharedMaterial()->renderQueue(), kRenderQueueTransparent);
    fx->transform().setPosition({0, 5, 0});
    // The particles stand at x 1.2 and 2.2, so the middle is 1.7. The y of 5 comes from moving the
    // object after they were placed, so the particles follow their object.
    EXPECT_TRUE(approx(r->bounds().center, {1.7f, 5, 0}, 1e-4f));
}
