/*
 * Plays action trees on a game object by walking the nodes and turning each timed step into a
 * tweener component. A step function returns true when the step finished within the call, in which
 * case its completion is not called, and false when the completion follows later or the play has
 * ended. Tweeners report back through resume, which continues the tree only while its generation
 * is still the player's. Instant steps call out to registered functions, messages and static
 * hooks, any of which may stop or destroy the player, so state is checked again afterwards.
 * ActionScriptPlayer builds on this to start a script, and to loop it if asked.
 */
#include "script/action_player.h"
#include "script/layer_services.h"

#include "engine/log.h"
#include "engine/safe_call.h"
#include "script/action_script_analysis.h"
#include "script/tweeners.h"

#include <fmt/format.h>

#include <cassert>

namespace script {

using engine::GameObject;
using engine::Vec3;
using T = ActionBase::eType;

// One run of a tree: completions of an older run see another generation and do nothing, and
// every pending completion keeps the tree alive.
struct ActionPlayer::Play {
    // Copied from the player's counter at the start; stop and onDestroy raise that counter, and
    // from then on this play no longer matches.
    uint64_t generation = 0;
    std::shared_ptr<ActionBase> root;
    // The shortest wait, with which a repeat of instant passes hands the frame back.
    std::unique_ptr<ActionBase> frameYield;
    // Instant repeat passes run so far in frame `stepFrame`. One count for the whole tree, so
    // repeats nested in repeats, or side by side in a sequence or a spawn, share one budget a
    // frame instead of each bringing its own.
    int64_t stepFrame = -1;
    // Goes back to 0 when a check sees a new frame. The starting stepFrame of -1 makes the first
    // check do so too.
    int instantSteps = 0;
};

namespace {

// A replaced tween whose remaining time is gone still hands its completions on, one frame on.
constexpr float kShortestRemainder = 1e-6f;
// Instant repeat passes a play runs in one frame before it waits for the next; a pass of an
// outer repeat counts once more besides the inner passes it ran.
constexpr int kInstantStepsPerFrame = 1000;

// Values are evaluated inside f as well, so an expression that throws skips its hook, yet the step
// still counts as done. Messages and registered functions are not wrapped in this: an exception
// from them ends the play.
template <typename F>
void swallow(F&& f) {
    // Hook, effect and mask steps are fire-and-forget: their errors never stop a tree.
    try {
        f();
    } catch (...) {
    }
}

}  // namespace

ActionPlayer& ActionPlayer::Get(GameObject& go) {
    // The first call for an object adds the component, and later calls find the same one.
    return *go.getOrAddComponent<ActionPlayer>();
}

// ---- registration and variables ----

void ActionPlayer::setRegistration(
    const std::string& name, int count, bool withObject,
    std::function<void(GameObject&, const std::vector<std::string>&)> f) {
    // Name and argument count together form the key, "hit,2" for example, so one name can serve
    // several counts. Registering the same pair again replaces the earlier callback, even when one
    // of them takes the object and the other does not.
    mFuncData[fmt::format("{},{}", name, count)] = CallFuncData{withObject, std::move(f)};
}

void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate f) {
    setRegistration(n, 0, false, [f](GameObject&, const std::vector<std::string>&) { f(); });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate1 f) {
    // Indexing without a size check holds because playCallFunc finds this entry only for a call
    // with exactly one argument; the wider overloads rely on the same rule.
    setRegistration(n, 1, false, [f](GameObject&, const std::vector<std::string>& a) { f(a[0]); });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate2 f) {
    setRegistration(n, 2, false,
                    [f](GameObject&, const std::vector<std::string>& a) { f(a[0], a[1]); });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate3 f) {
    setRegistration(n, 3, false,
                    [f](GameObject&, const std::vector<std::string>& a) { f(a[0], a[1], a[2]); });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate4 f) {
    setRegistration(n, 4, false, [f](GameObject&, const std::vector<std::string>& a) {
        f(a[0], a[1], a[2], a[3]);
    });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate5 f) {
    setRegistration(n, 5, false, [f](GameObject&, const std::vector<std::string>& a) {
        f(a[0], a[1], a[2], a[3], a[4]);
    });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegateG f) {
    // The forms that take the object share their keys with the plain ones; the wrapper hides the
    // difference, so the caller always passes both the object and the arguments.
    setRegistration(n, 0, true, [f](GameObject& go, const std::vector<std::string>&) { f(go); });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate1G f) {
    setRegistration(n, 1, true,
                    [f](GameObject& go, const std::vector<std::string>& a) { f(go, a[0]); });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate2G f) {
    setRegistration(n, 2, true,
                    [f](GameObject& go, const std::vector<std::string>& a) { f(go, a[0], a[1]); });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate3G f) {
    setRegistration(n, 3, true, [f](GameObject& go, const std::vector<std::string>& a) {
        f(go, a[0], a[1], a[2]);
    });
}
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate4G f) {
    setRegistration(n, 4, true, [f](GameObject& go, const std::vector<std::string>& a) {
        f(go, a[0], a[1], a[2], a[3]);
    });
}
// Five arguments are the most an overload accepts. A script call with six finds no entry and is
// logged.
void ActionPlayer::registerFunction(const std::string& n, CallFuncDelegate5G f) {
    setRegistration(n, 5, true, [f](GameObject& go, const std::vector<std::string>& a) {
        f(go, a[0], a[1], a[2], a[3], a[4]);
    });
}

// Float and double maps exclude each other, and the last call wins. The flag is separate from the
// contents, so even empty maps count as set and are lent to the nodes.
void ActionPlayer::setVariables(FloatVariableMaps maps) {
    mVariablesFloat = std::move(maps);
    mHasFloat = true;
    mVariablesDouble.clear();
    mHasDouble = false;
}

void ActionPlayer::setVariables(DoubleVariableMaps maps) {
    mVariablesDouble = std::move(maps);
    mHasDouble = true;
    mVariablesFloat.clear();
    mHasFloat = false;
}

void ActionPlayer::clearVariables() {
    mVariablesFloat.clear();
    mVariablesDouble.clear();
    mHasFloat = mHasDouble = false;
}

// Done right before a node's values are read, so each step sees the variables as they are when it
// starts, not as they were when the tree was started.
void ActionPlayer::setActionVariable(ActionBase& action) const {
    action.variableGetterFunction = variableGetterFunction;
    // A node keeps no maps of an earlier player: they may be gone by now.
    if (mHasFloat) {
        // The address of a member: it stays valid while this player lives, and new contents show
        // through it.
        action.setVariables(&mVariablesFloat);
    } else if (mHasDouble) {
        action.setVariables(&mVariablesDouble);
    } else {
        action.clearVariables();
    }
}

// Undoes setActionVariable once a timed step has read its values; the running tween works with the
// numbers and no longer needs the node.
void ActionPlayer::clearActionVariables(ActionBase& action) {
    action.variableGetterFunction = nullptr;
    action.clearVariables();
}

// ---- starting and stopping ----

void ActionPlayer::playAction(std::shared_ptr<ActionBase> action, ActionPlayerDelegate onFinish) {
    assert(action && "play a tree, not nothing");
    std::function<void()> finish;
    if (onFinish) {
        // An empty delegate leaves finish empty too, which the root completion tests before
        // calling it.
        finish = [this, onFinish = std::move(onFinish)] { onFinish(*this); };
    }
    startPlay(std::move(action), std::move(finish));
}

void ActionPlayer::playAction(std::string_view script, ActionPlayerDelegate onFinish) {
    std::shared_ptr<ActionBase> tree = ActionScriptAnalysis::Instance().analysis(script);
    // Thrown before any state changes, so the player stays idle and can be used again.
    if (!tree) throw ScriptError("the action script is empty");
    playAction(std::move(tree), std::move(onFinish));
}

void ActionPlayer::startPlay(std::shared_ptr<ActionBase> root, std::function<void()> onFinish) {
    // A player runs one tree at a time and does not queue; a caller has to stop it first or start
    // the next tree from onFinish.
    if (mPlaying) throw ScriptError("already playing");
    mPlaying = true;
    auto play = std::make_shared<Play>();
    // Raised before use, so no completion left from an earlier play can match the new number.
    play->generation = ++mGeneration;
    play->root = std::move(root);
    play->frameYield = ActionMaker::Delay(kShortestRemainder);
    // Idle before onFinish runs, so that onFinish can start the next tree on this player.
    Done rootDone = [this, play, onFinish = std::move(onFinish)] {
        // A play that was stopped or replaced ends silently, without its onFinish.
        if (!current(play)) return;
        mPlaying = false;
        if (onFinish) onFinish();
    };
    bool completed = false;
    try {
        completed = playaction(play, *play->root, rootDone);
    } catch (...) {
        // The first steps run inside the caller's call, so their exception goes back to the caller
        // after the play is ended. The test spares a newer play that the failing step may have
        // started itself.
        if (current(play)) stop();
        throw;
    }
    // True means that nobody has called rootDone, so it is called here; for a tree of instant
    // steps onFinish therefore runs before playAction returns.
    if (completed) rootDone();
}

void ActionPlayer::stop() {
    if (!mPlaying) return;
    // First of all the pending completions are made stale, so nothing that happens while the
    // tweens go can move the old tree on.
    ++mGeneration;
    if (GameObject* go = gameObject()) {
        // Takes every tweener on the object, whether or not this player started it.
        for (TweenerBase* tween : go->getComponents<TweenerBase>()) engine::destroy(tween);
    }
    mPlaying = false;
}

void ActionPlayer::onDestroy() {
    ++mGeneration;
    // As in stop, old completions become stale, but the tweens are left alone. Their completions
    // hold a weak reference to the player and find nothing once it is gone.
    mPlaying = false;
}

bool ActionPlayer::current(const std::shared_ptr<Play>& play) const {
    // Both halves are needed: a finished play still has the latest number but is no longer
    // playing, while a stopped one may coincide with a newer play that is.
    return mPlaying && play->generation == mGeneration;
}

void ActionPlayer::resume(const std::shared_ptr<Play>& play, const Done& done) {
    if (!current(play)) return;
    // The step may destroy this player. The life record is held in a local so that it can be asked
    // afterwards without touching a member.
    const std::shared_ptr<engine::detail::ObjectLife> life = this->life();
    const bool ok = engine::safeCall(this, "action step", done);
    // life->target is tested before current, which reads members. A step that threw ends the whole
    // play, unless it was already stopped or replaced.
    if (!ok && life->target && current(play)) stop();
}

// ---- steps ----

bool ActionPlayer::playaction(const std::shared_ptr<Play>& play, ActionBase& action, Done done) {
    // False for a stale play makes the callers unwind without reporting completion.
    if (!current(play)) return false;
    switch (action.type()) {
        case T::Sequence:
            return playSequenceAction(play, static_cast<ActionCombine&>(action), 0,
                                      std::move(done));
        case T::Spawn:
            return playSpawn(play, static_cast<ActionCombine&>(action), std::move(done));
        case T::Repeat:
            return playRepeatAction(play, static_cast<ActionRepeat&>(action), 0, std::move(done));
        default:
            break;
    }
    // Range tests on the enum's order, so a new kind must be placed inside the right group. The
    // three combine kinds have been handled above.
    const int kind = static_cast<int>(action.type());
    if (kind >= static_cast<int>(T::MoveTo) && kind <= static_cast<int>(T::Delay)) {
        return playTween(play, action, std::move(done));
    }
    if (kind >= static_cast<int>(T::SendMessage) && kind <= static_cast<int>(T::CloseMask)) {
        // The completion is dropped on purpose: an instant step reports its end by returning true,
        // and calling done as well would advance the tree twice.
        return playInstant(action);
    }
    return false;  // an unknown kind never completes
}

bool ActionPlayer::playSequenceAction(const std::shared_ptr<Play>& play, ActionCombine& seq,
                                      int index, Done done) {
    // Children that complete at once are taken in this loop rather than through nested
    // completions, so long runs of instant steps do not deepen the stack.
    for (int i = index; i < seq.length(); ++i) {
        // Holding seq by reference is sound because play keeps the root, and with it every node,
        // alive. With children instant, Delay, instant, the loop passes child 0 and returns false
        // at child 1; when the delay ends, this continues at index 2, gets true and calls done.
        Done next = [this, play, &seq, i, done] {
            if (playSequenceAction(play, seq, i + 1, done)) done();
        };
        if (!playaction(play, seq.Item(i), std::move(next))) return false;
    }
    // Reached when no child is left to wait for, which includes an empty sequence.
    return true;
}

bool ActionPlayer::instantBudgetSpent(Play& play) const {
    const int64_t frame = world().time().frameCount();
    if (frame != play.stepFrame) {
        play.stepFrame = frame;
        play.instantSteps = 0;
    }
    // The counter is raised after a pass, so a frame runs exactly kInstantStepsPerFrame of them
    // before this turns true.
    return play.instantSteps >= kInstantStepsPerFrame;
}

bool ActionPlayer::playRepeatAction(const std::shared_ptr<Play>& play, ActionRepeat& rep,
                                    int counter, Done done) {
    for (int c = counter;; ++c) {
        // The pass before may have stopped the play or started another; without this test a
        // stopped repeat would go on.
        if (!current(play)) return false;
        // Bound again on every pass: the count is read anew each time.
        setActionVariable(rep);
        // Tested before the pass, so a count of 0 or less plays nothing. The length test keeps
        // Item(0) in range.
        if (c >= rep.times() || rep.length() == 0) return true;
        // Passes that finish at once give the frame back once the play has run its budget of
        // them in this frame, so that a large count (or counts nested in counts) cannot hold
        // the main thread; the rest follow in the next frames.
        if (instantBudgetSpent(*play)) {
            // Continues with c, not c + 1, because pass c has not run yet. A lone repeat of 2500
            // instant passes thus runs 1000, 1000 and 500 of them over three frames.
            Done again = [this, play, &rep, c, done] {
                if (playRepeatAction(play, rep, c, done)) done();
            };
            if (!playTween(play, *play->frameYield, std::move(again))) return false;
            // Without this reset the loop would carry on with a spent budget and try to wait again
            // before every pass.
            play->instantSteps = 0;  // the wait was over at once
        }
        Done next = [this, play, &rep, c, done] {
            if (playRepeatAction(play, rep, c + 1, done)) done();
        };
        // False means that the pass waits, and next takes up the count from c + 1 later. Only
        // passes that end at once reach the increment below, so timed ones cost no budget.
        if (!playaction(play, rep.Item(0), std::move(next))) return false;
        ++play->instantSteps;
    }
}

bool ActionPlayer::playSpawn(const std::shared_ptr<Play>& play, ActionCombine& spawn, Done done) {
    const int n = spawn.length();
    if (n == 0) return true;
    // Shared with the completions because they run after this call has returned.
    auto remaining = std::make_shared<int>(n);
    for (int i = 0; i < n; ++i) {
        Done childDone = [remaining, done] {
            if (--*remaining == 0) done();
        };
        // A child counts down in one of two ways: here when it ended at once, or later in
        // childDone. With three children of which one is instant, the count goes from 3 to 2 here,
        // then to 1 and 0 as the others end, and the last one calls done.
        if (playaction(play, spawn.Item(i), std::move(childDone))) --*remaining;
        if (!current(play)) return false;
    }
    // True only when all children were instant; otherwise done comes from the child that finishes
    // last.
    return *remaining == 0;
}

template <typename TweenType>
void ActionPlayer::disableTweener() {
    if (TweenType* t = TweenerBase::findExact<TweenType>(*gameObject())) {
        // A tweener that is not enabled has nothing left to hand on and is ignored.
        if (t->enabled()) disableTweener(*t);
    }
}

// Replaces a running tween without losing the steps that wait for it: its completions move to a
// delay as long as the time it had left. A tween of 2 seconds at progress 0.25 leaves a delay of
// 1.5 seconds, so a sequence or spawn branch goes on when it would have.
void ActionPlayer::disableTweener(TweenerBase& old) {
    float remaining = old.duration * (1.0f - old.progress());
    if (remaining <= 0) remaining = kShortestRemainder;
    TweenerDelay* delay = TweenerDelay::Delay(*gameObject(), remaining);
    // No start delay, linear and a single run, so that the delay lasts just the remaining time.
    delay->onFinish().clear();
    delay->delay = 0;
    delay->setEase(Ease::Linear);
    delay->loop = TweenerBase::LoopStyle::Once;
    delay->onFinish() = std::move(old.onFinish());
    // A moved-from list need not be empty, so it is cleared to make sure that no completion can
    // run twice.
    old.onFinish().clear();
    old.setEnabled(false);
}

bool ActionPlayer::attach(const std::shared_ptr<Play>& play, TweenerBase* tween, Ease ease,
                          Done done) {
    // A missing tween, or below one that is already disabled, counts as a step that ended at once;
    // the caller then goes on in the same call.
    if (!tween) return true;
    // Drops completions left on the tweener. Those of a motion that was still running are not
    // lost, since playTween has moved them to a delay before the new tween was made.
    tween->onFinish().clear();
    if (!tween->enabled()) return true;
    tween->delay = 0;
    tween->setEase(ease);
    tween->loop = TweenerBase::LoopStyle::Once;
    // The tween may outlive the player, so it holds a reference that turns null instead of a plain
    // pointer. Going through resume adds the generation check and stops the play if a later step
    // throws.
    tween->onFinish().push_back(
        [self = engine::Ref<ActionPlayer>(this), play, done = std::move(done)](TweenerBase&) {
            if (ActionPlayer* p = self.get()) p->resume(play, done);
        });
    return false;
}

bool ActionPlayer::playTween(const std::shared_ptr<Play>& play, ActionBase& action, Done done) {
    GameObject& go = *gameObject();
    // Read before any tween is replaced or created, so relative and single-axis moves start from
    // where the object is now.
    const Vec3 local = go.transform().localPosition();
    const bool convert = converting();
    TweenerBase* tween = nullptr;
    Ease ease = Ease::Linear;

    // Fixes the order for vector steps: hand on the tweens being replaced, lend the variables,
    // then read. The reference it returns is ready for value() and duration().
    auto v3 = [&](auto disable) -> ActionKinematicV3& {
        disable();
        auto& n = static_cast<ActionKinematicV3&>(action);
        setActionVariable(n);
        ease = n.ease();
        return n;
    };
    auto f1 = [&](auto disable) -> ActionKinematicFloat& {
        disable();
        auto& n = static_cast<ActionKinematicFloat&>(action);
        setActionVariable(n);
        ease = n.ease();
        return n;
    };
    // A move on three axes replaces the tweens of every axis, while a one-axis step replaces only
    // the vector tween and the one for its own axis. That lets an x move and a y move run side by
    // side in a spawn.
    auto positionAll = [&] {
        disableTweener<TweenerPosition>();
        disableTweener<TweenerPositionX>();
        disableTweener<TweenerPositionY>();
        disableTweener<TweenerPositionZ>();
    };
    auto scaleAll = [&] {
        disableTweener<TweenerScale>();
        disableTweener<TweenerScaleX>();
        disableTweener<TweenerScaleY>();
        disableTweener<TweenerScaleZ>();
    };
    auto rotationAll = [&] {
        disableTweener<TweenerRotation>();
        disableTweener<TweenerRotationX>();
        disableTweener<TweenerRotationY>();
        disableTweener<TweenerRotationZ>();
    };
    auto invert = [&](Vec3 p) { return positionInvert(p); };

    switch (action.type()) {
        case T::MoveTo: {
            auto& n = v3(positionAll);
            // Value before duration, in two statements, here and in the cases below: both may draw
            // random numbers, and swapping them would change what a script gets.
            Vec3 to = n.value();
            const float d = n.duration();
            if (convert) to = invert(to);
            tween = TweenerPosition::To(go, d, to);
            break;
        }
        case T::MoveToX:
        case T::MoveToY:
        case T::MoveToZ: {
            // MoveToY (5) minus MoveToX (4) gives 1, the index used for the y axis below.
            const int axis = static_cast<int>(action.type()) - static_cast<int>(T::MoveToX);
            auto& n = f1([&] {
                disableTweener<TweenerPosition>();
                if (axis == 0) disableTweener<TweenerPositionX>();
                if (axis == 1) disableTweener<TweenerPositionY>();
                if (axis == 2) disableTweener<TweenerPositionZ>();
            });
            float to = n.value();
            const float d = n.duration();
            if (convert) {
                // positionInvert works on a whole point, so the target is put into the current
                // position, the point is converted, and just the wanted axis is taken out again.
                Vec3 p = local;
                detail::axisOf(p, axis) = to;
                Vec3 q = invert(p);
                to = detail::axisOf(q, axis);
            }
            if (axis == 0) tween = TweenerPositionX::To(go, d, to);
            if (axis == 1) tween = TweenerPositionY::To(go, d, to);
            if (axis == 2) tween = TweenerPositionZ::To(go, d, to);
            break;
        }
        case T::MoveBy: {
            auto& n = v3(positionAll);
            const Vec3 by = n.value();
            const float d = n.duration();
            if (convert) {
                // An offset cannot be converted on its own. The current position is taken back to
                // script coordinates, the offset is added there, and the sum is converted and used
                // as an absolute target.
                tween = TweenerPosition::To(go, d, invert(by + positionRevert(local)));
            } else {
                tween = TweenerPosition::By(go, d, by);
            }
            break;
        }
        case T::MoveByX:
        case T::MoveByY:
        case T::MoveByZ: {
            const int axis = static_cast<int>(action.type()) - static_cast<int>(T::MoveByX);
            auto& n = f1([&] {
                disableTweener<TweenerPosition>();
                if (axis == 0) disableTweener<TweenerPositionX>();
                if (axis == 1) disableTweener<TweenerPositionY>();
                if (axis == 2) disableTweener<TweenerPositionZ>();
            });
            const float by = n.value();
            const float d = n.duration();
            if (convert) {
                // The local position goes in as it is, without positionRevert.
                Vec3 p = local;
                detail::axisOf(p, axis) += by;
                Vec3 q = invert(p);
                const float to = detail::axisOf(q, axis);
                if (axis == 0) tween = TweenerPositionX::To(go, d, to);
                if (axis == 1) tween = TweenerPositionY::To(go, d, to);
                if (axis == 2) tween = TweenerPositionZ::To(go, d, to);
            } else {
                if (axis == 0) tween = TweenerPositionX::By(go, d, by);
                if (axis == 1) tween = TweenerPositionY::By(go, d, by);
                if (axis == 2) tween = TweenerPositionZ::By(go, d, by);
            }
            break;
        }
        case T::ScaleTo:
        case T::ScaleBy: {
            auto& n = v3(scaleAll);
            const Vec3 v = n.value();
            const float d = n.duration();
            // Scale and rotation values go to the tweener as they are; the coordinate conversion
            // applies to positions only.
            tween = action.type() == T::ScaleTo ? TweenerScale::To(go, d, v)
                                                : TweenerScale::By(go, d, v);
            break;
        }
        case T::ScaleToX:
        case T::ScaleToY:
        case T::ScaleToZ:
        case T::ScaleByX:
        case T::ScaleByY:
        case T::ScaleByZ: {
            // Relies on the To kinds coming before the By kinds in the enum. ScaleByZ (18) is
            // above ScaleToZ (14), so it counts from ScaleByX (16) and gets axis 2.
            const bool isTo = action.type() <= T::ScaleToZ;
            const int axis = static_cast<int>(action.type()) -
                             static_cast<int>(isTo ? T::ScaleToX : T::ScaleByX);
            auto& n = f1([&] {
                disableTweener<TweenerScale>();
                if (axis == 0) disableTweener<TweenerScaleX>();
                if (axis == 1) disableTweener<TweenerScaleY>();
                if (axis == 2) disableTweener<TweenerScaleZ>();
            });
            const float v = n.value();
            const float d = n.duration();
            if (axis == 0) tween = isTo ? TweenerScaleX::To(go, d, v) : TweenerScaleX::By(go, d, v);
            if (axis == 1) tween = isTo ? TweenerScaleY::To(go, d, v) : TweenerScaleY::By(go, d, v);
            if (axis == 2) tween = isTo ? TweenerScaleZ::To(go, d, v) : TweenerScaleZ::By(go, d, v);
            break;
        }
        case T::RotateTo:
        case T::RotateBy: {
            auto& n = v3(rotationAll);
            const Vec3 v = n.value();
            const float d = n.duration();
            tween = action.type() == T::RotateTo ? TweenerRotation::To(go, d, v)
                                                 : TweenerRotation::By(go, d, v);
            break;
        }
        case T::RotateToX:
        case T::RotateToY:
        case T::RotateToZ:
        case T::RotateByX:
        case T::RotateByY:
        case T::RotateByZ: {
            const bool isTo = action.type() <= T::RotateToZ;
            const int axis = static_cast<int>(action.type()) -
                             static_cast<int>(isTo ? T::RotateToX : T::RotateByX);
            auto& n = f1([&] {
                disableTweener<TweenerRotation>();
                if (axis == 0) disableTweener<TweenerRotationX>();
                if (axis == 1) disableTweener<TweenerRotationY>();
                if (axis == 2) disableTweener<TweenerRotationZ>();
            });
            const float v = n.value();
            const float d = n.duration();
            if (axis == 0) {
                // The cast gives the conditional the type TweenerBase*, so To and By may return
                // different tweener types.
                tween = isTo ? static_cast<TweenerBase*>(TweenerRotationX::To(go, d, v))
                             : TweenerRotationX::By(go, d, v);
            }
            if (axis == 1) {
                tween = isTo ? static_cast<TweenerBase*>(TweenerRotationY::To(go, d, v))
                             : TweenerRotationY::By(go, d, v);
            }
            if (axis == 2) {
                tween = isTo ? static_cast<TweenerBase*>(TweenerRotationZ::To(go, d, v))
                             : TweenerRotationZ::By(go, d, v);
            }
            break;
        }
        case T::BezierMove: {
            // Replaces only another curve; tweens of the position are not touched by this step.
            disableTweener<TweenerBezier>();
            auto& n = static_cast<ActionBezierMove&>(action);
            setActionVariable(n);
            ease = n.ease();
            Bezier curve = n.value();
            const float d = n.duration();
            if (convert) {
                // The handles are offsets, so each is first added to its end point, converted as a
                // point, and then made relative to the converted end point again. Converting the
                // bare offset would treat it as a position.
                const Vec3 start = invert(curve.p0);
                const Vec3 end = invert(curve.p3);
                curve = Bezier(start, invert(curve.p0 + curve.p1) - start,
                               invert(curve.p3 + curve.p2) - end, end);
            }
            tween = TweenerBezier::Move(go, d, curve);
            break;
        }
        case T::Delay: {
            // Replaces no running tween, and the ease stays Linear.
            auto& n = static_cast<ActionDelay&>(action);
            setActionVariable(n);
            const float d = n.duration();
            tween = TweenerDelay::Delay(go, d);
            break;
        }
        default:
            return false;
    }
    // All values have been read by now. Clearing comes before attach so that the node holds no
    // borrowed maps while the tween runs.
    clearActionVariables(action);
    return attach(play, tween, ease, std::move(done));
}

bool ActionPlayer::playInstant(ActionBase& action) {
    // Callbacks and hooks may destroy the player: keep what tells whether it is still there.
    const std::shared_ptr<engine::detail::ObjectLife> life = this->life();
    GameObject& go = *gameObject();
    switch (action.type()) {
        case T::SendMessage: {
            auto& n = static_cast<ActionSendMessage&>(action);
            engine::MessageArg arg;
            // Without a parameter the message argument stays empty, which is different from
            // passing an empty string.
            if (n.hasParam()) arg = n.param();
            engine::deliver(go, engine::Message::named(n.method(), std::move(arg)));
            break;
        }
        case T::CallFunc:
            playCallFunc(static_cast<ActionCallFunc&>(action));
            break;
        case T::EarthQuake:
            swallow([&] {
                auto& n = static_cast<ActionEarthQuake&>(action);
                setActionVariable(n);
                // The hook is copied first, as it may replace or clear the static slot while it
                // runs. Without a hook the expressions are not evaluated, so no random number is
                // drawn.
                if (PlayEarthQuakeDelegate hook = play_earth_quake) {
                    const Vec3 amplitude = n.amplitude();
                    const float t = n.time();
                    hook(amplitude, t);
                }
            });
            break;
        case T::Shake:
            swallow([&] {
                auto& n = static_cast<ActionShake&>(action);
                setActionVariable(n);
                // Read once: each read evaluates the expression anew (and may draw rand).
                const int32_t level = n.parentLevel();
                GameObject* target = &go;
                // Starts at 1, so level 1 or less stays on the object and level 3 climbs twice. It
                // stops early at an object without a parent, so too large a level ends at the
                // topmost ancestor.
                for (int32_t i = 1; i < level && target->parent(); ++i) {
                    target = target->parent();
                }
                if (PlayShakeDelegate hook = play_shake) {
                    const Vec3 amplitude = n.amplitude();
                    const float t = n.time();
                    hook(*target, amplitude, t);
                }
            });
            break;
        case T::PlaySound:
            swallow([&] {
                if (PlaySoundDelegate hook = play_sound) {
                    hook(static_cast<ActionPlaySound&>(action).soundName());
                }
            });
            break;
        case T::PlayEffect:
            swallow([&] {
                auto& n = static_cast<ActionPlayEffect&>(action);
                setActionVariable(n);
                playEffect(n);
            });
            break;
        case T::ShowMask:
            swallow([&] {
                auto& n = static_cast<ActionShowMask&>(action);
                setActionVariable(n);
                if (ShowMaskDelegate hook = show_mask) {
                    const float duration = n.duration();
                    const float z = n.z();
                    const float alpha = n.alpha();
                    hook(duration, z, alpha);
                }
            });
            break;
        case T::CloseMask:
            swallow([&] {
                auto& n = static_cast<ActionCloseMask&>(action);
                setActionVariable(n);
                if (CloseMaskDelegate hook = close_mask) hook(n.duration());
            });
            break;
        default:
            return false;
    }
    // False when a callback destroyed the player: a sequence or a repeat then returns at once
    // without reading a member.
    return life->target != nullptr;
}

void ActionPlayer::playCallFunc(ActionCallFunc& call) {
    // Callbacks take the arguments by reference, so a call without any needs an empty list that
    // exists.
    static const std::vector<std::string> kNoArguments;
    const std::vector<std::string>* params = call.param();
    const size_t count = params ? params->size() : 0;
    const std::string key = fmt::format("{},{}", call.function(), count);
    auto it = mFuncData.find(key);
    // An unknown function is only logged; the step still counts as done and the tree goes on.
    if (it == mFuncData.end()) {
        engine::Log::error(fmt::format("function '{}' with {} params not found.   key : {}",
                                       call.function(), count, key));
        return;
    }
    // A copy: the callback may register, replace or clear callbacks of this player.
    const CallFuncData data = it->second;
    // Exceptions pass through to startPlay or resume, which end the play.
    data.function(*gameObject(), params ? *params : kNoArguments);
}

void ActionPlayer::playEffect(ActionPlayEffect& n) {
    ShowSceneEffectDelegate show = show_scene_effect;
    // Returns before any expression is evaluated, so a missing hook also means no random draws.
    if (!show) return;
    GameObject& go = *gameObject();
    const Vec3 position = n.position();
    const Vec3 rotation = n.rotation();
    const bool convert = converting();
    switch (n.effectType()) {
        case ActionPlayEffect::EffectType::Common:
            // Position and rotation are passed on unconverted, together with the object itself.
            show(n.effectId(), &go, position, rotation);
            break;
        case ActionPlayEffect::EffectType::Static: {
            // Placed beside the object, so it stays where it appeared while the object moves.
            const Vec3 local = go.transform().localPosition();
            // The sum is formed in script coordinates, where the offset is meant, and converted
            // back afterwards. Without conversion an object at (10, 0, 0) and an offset of (0, 5,
            // 0) give (10, 5, 0).
            Vec3 base = (convert ? positionRevert(local) : local) + position;
            if (convert) base = positionInvert(base);
            show(n.effectId(), go.parent(), base, rotation);
            break;
        }
        case ActionPlayEffect::EffectType::FullScreen:
            // The object's own position plays no part here; only its parent is used.
            show(n.effectId(), go.parent(), convert ? positionInvert(position) : position,
                 rotation);
            break;
    }
}

// ---- the script component ----

void ActionScriptPlayer::describe(engine::Fields& fields) {
    fields.value("script", &ActionScriptPlayer::script)
        .value("repeat", &ActionScriptPlayer::repeat);
}

void ActionScriptPlayer::start() {
    // Adds an ActionPlayer when the object has none, and keeps a reference that turns null if that
    // component is destroyed.
    mPlayer = engine::Ref<ActionPlayer>(&ActionPlayer::Get(*gameObject()));
    play();
}

void ActionScriptPlayer::update() {
    // The comparison is strict, so an update in the very frame in which the script ended does not
    // replay it yet.
    if (!mReplayNextFrame || world().time().frameCount() <= mEndedFrame) return;
    // Cleared before play, which sets it again when the new round also ends at once.
    mReplayNextFrame = false;
    play();
}

void ActionScriptPlayer::play() {
    ActionPlayer* player = mPlayer.get();
    if (!player || script.empty()) return;
    // True only while playAction is on the stack, not for the whole run. onPlayed uses it to tell
    // a script that ended within its own start from one that ended later.
    mPlaying = true;
    mEndedAtOnce = false;
    const std::shared_ptr<engine::detail::ObjectLife> life = this->life();
    try {
        player->playAction(script, [self = engine::Ref<ActionScriptPlayer>(this)](ActionPlayer&) {
            if (ActionScriptPlayer* s = self.get()) s->onPlayed();
        });
    } catch (...) {
        // A callback may have destroyed this component during the call, so the life record is
        // asked before any member is written, here and after the call.
        if (life->target) mPlaying = false;
        throw;
    }
    if (!life->target) return;
    mPlaying = false;
    // A script that ends within its own start would loop without end inside this call; its
    // next round waits for the next frame instead.
    if (mEndedAtOnce && repeat) {
        mReplayNextFrame = true;
        mEndedFrame = world().time().frameCount();
    }
}

void ActionScriptPlayer::onPlayed() {
    if (mPlaying) {
        mEndedAtOnce = true;
        return;
    }
    // The script took time, so the next round can start right away: the player marks itself idle
    // before it calls onFinish.
    if (repeat) play();
}

}  // namespace script

// Back to its defaults with the rest of the layer (script::services().reset()).
namespace {
// The variable exists only so that its initialiser registers the reset while the program starts;
// its value is not used.
[[maybe_unused]] const bool kFiledActionPlayer0 = script::services().onReset("script::ActionPlayer hooks", [] {
    script::ActionPlayer::play_shake = nullptr;
    script::ActionPlayer::play_earth_quake = nullptr;
    script::ActionPlayer::play_sound = nullptr;
    script::ActionPlayer::show_mask = nullptr;
    script::ActionPlayer::close_mask = nullptr;
});
}  // namespace
