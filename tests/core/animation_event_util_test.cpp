/*
 * Checks, by stepping a world, that callbacks placed on a clip at given times are raised in time
 * order and raised again on a second playing. The clip carries one event per callback, and the
 * event's integer parameter picks the callback when it arrives. The clip must be added to the
 * animation before a callback is, because the lookup goes by clip name.
 */
#include "core/animation_event_util.h"

#include "core_fixture.h"

#include "engine/animation.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using core::AnimationEventUtil;

class AnimationEventUtilTest : public coretest::CoreWorldTest {
protected:
    AnimationEventUtilTest() {
        clip->setFrameRate(30);
        animation = engine::GameObject::create("Card")->addComponent<engine::Animation>();
        // Playback starts only at an explicit play call, so the steps in a test count from zero.
        animation->setPlayAutomatically(false);
        animation->addClip(clip, "attack");
    }
    std::shared_ptr<engine::AnimationClip> clip =
        std::make_shared<engine::AnimationClip>("attack", 1.0);
    engine::Animation* animation = nullptr;
};

TEST_F(AnimationEventUtilTest, EventsAreNumberedPlacedOnTheClipAndCalledBack) {
    AnimationEventUtil* util = AnimationEventUtil::Get(animation);
    EXPECT_EQ(AnimationEventUtil::Get(animation), util);

    std::vector<std::string> calls;
    util->AddEvent("attack", 0.25, [&] { calls.push_back("hit"); });
    util->AddEvent("attack", -1, [&] { calls.push_back("end"); });
    util->AddEvent<int>(
        "attack", 5.0, [&](int n) { calls.push_back("late" + std::to_string(n)); }, 9);
    util->AddEvent("attack", 0.5, nullptr);  // nothing added
    EXPECT_EQ(util->eventCount(), 3);

    const auto& events = clip->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_DOUBLE_EQ(events[0].time, 0.25);
    EXPECT_EQ(events[0].functionName, "onAnimationEvent");
    EXPECT_EQ(events[0].intParameter, 0);
    // Negative and late times both land one frame before the end.
    EXPECT_DOUBLE_EQ(events[1].time, 1.0 - 1.0 / 30);
    EXPECT_DOUBLE_EQ(events[2].time, 1.0 - 1.0 / 30);
    // The parameter is the callback's number, counted from 0, not the bound value 9, which reaches
    // the callback separately and gives late9.
    EXPECT_EQ(events[2].intParameter, 2);

    animation->play("attack");
    // Twelve steps of 0.1 make 1.2 seconds, past the end of the one-second clip.
    for (int i = 0; i < 12; ++i) world.step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit", "end", "late9"}));

    // The events stay on the clip: the next playing raises them again.
    animation->rewind("attack");
    animation->play("attack");
    for (int i = 0; i < 12; ++i) world.step(0.1);
    EXPECT_EQ(calls.size(), 6u);

    util->onAnimationEvent(42);  // unknown numbers do nothing
}

TEST_F(AnimationEventUtilTest, AMissingClipIsAnError) {
    AnimationEventUtil* util = AnimationEventUtil::Get(animation);
    EXPECT_THROW(util->AddEvent("defend", 0, [] {}), std::runtime_error);
    // Unlike the bound form below, this form looks up the clip before it checks for a callback, so
    // a null callback still throws.
    EXPECT_THROW(util->AddEvent("defend", 0, nullptr), std::runtime_error);
    // The bound form without a callback does nothing, not even the clip lookup.
    EXPECT_NO_THROW(util->AddEvent<int>("defend", 0, std::function<void(int)>(), 1));
    EXPECT_EQ(util->eventCount(), 0);
    EXPECT_EQ(AnimationEventUtil::Get(nullptr), nullptr);
}

}  // namespace
