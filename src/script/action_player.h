// Plays an action tree on the scene object that carries the player: tween steps run through the
// game's tweens, instant steps (messages, named callbacks, shakes, sounds, effects, masks) act
// at once, and groups chain their children through completions, so a tree needs no per-frame
// code of its own. The battle and the screens plug in converters, variables, callbacks and the
// process-wide hooks.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "script/action_nodes.h"
#include "script/reverse_polish.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace script {

class ActionPlayer;
class TweenerBase;

using ActionPlayerPositionConvertDelegate = std::function<engine::Vec3(engine::Vec3)>;
using ActionPlayerDelegate = std::function<void(ActionPlayer&)>;
template <typename P>
using ActionPlayerDelegateWithParam = std::function<void(ActionPlayer&, P)>;

using PlayEarthQuakeDelegate = std::function<void(engine::Vec3 amplitude, float t)>;
using PlayShakeDelegate =
    std::function<void(engine::GameObject& go, engine::Vec3 amplitude, float t)>;
using PlaySoundDelegate = std::function<void(const std::string& soundName)>;
using ShowMaskDelegate = std::function<void(float duration, float z, float alpha)>;
using CloseMaskDelegate = std::function<void(float duration)>;
// The effect manager's ShowSceneEffect: a holder under `parent` at the local position and
// Euler angles; the return value is not used by the player.
using ShowSceneEffectDelegate = std::function<engine::GameObject*(
    int32_t id, engine::GameObject* parent, engine::Vec3 localPos, engine::Vec3 localEuler)>;

// Named callbacks by argument count; every argument is the script's text, verbatim.
using CallFuncDelegate = std::function<void()>;
using CallFuncDelegate1 = std::function<void(const std::string&)>;
using CallFuncDelegate2 = std::function<void(const std::string&, const std::string&)>;
using CallFuncDelegate3 =
    std::function<void(const std::string&, const std::string&, const std::string&)>;
using CallFuncDelegate4 = std::function<void(const std::string&, const std::string&,
                                             const std::string&, const std::string&)>;
using CallFuncDelegate5 =
    std::function<void(const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&)>;
using CallFuncDelegateG = std::function<void(engine::GameObject&)>;
using CallFuncDelegate1G = std::function<void(engine::GameObject&, const std::string&)>;
using CallFuncDelegate2G =
    std::function<void(engine::GameObject&, const std::string&, const std::string&)>;
using CallFuncDelegate3G = std::function<void(engine::GameObject&, const std::string&,
                                              const std::string&, const std::string&)>;
using CallFuncDelegate4G =
    std::function<void(engine::GameObject&, const std::string&, const std::string&,
                       const std::string&, const std::string&)>;
using CallFuncDelegate5G =
    std::function<void(engine::GameObject&, const std::string&, const std::string&,
                       const std::string&, const std::string&, const std::string&)>;

class ActionPlayer final : public engine::Component {
public:
    // A registered callback: `go` says whether it takes the player's object first.
    struct CallFuncData {
        bool go = false;
        std::function<void(engine::GameObject&, const std::vector<std::string>&)> function;
    };

    // The object's player, added when it has none.
    static ActionPlayer& Get(engine::GameObject& go);

    // Starts a tree; throws ScriptError("already playing") while one plays. An error raised
    // while the first steps start stops the player and reaches the caller; an error in a
    // later step is logged at the tween that reported the completion before it and stops the
    // player. The player keeps the tree alive while it plays.
    void playAction(std::shared_ptr<ActionBase> action, ActionPlayerDelegate onFinish = {});
    // Parses the script first; a parse error leaves before anything else happens.
    void playAction(std::string_view script, ActionPlayerDelegate onFinish = {});
    template <typename P>
    void playAction(std::shared_ptr<ActionBase> action, ActionPlayerDelegateWithParam<P> onFinish,
                    P param);
    template <typename P>
    void playAction(std::string_view script, ActionPlayerDelegateWithParam<P> onFinish, P param);

    // Destroys every tween of the object (delays included) and goes idle; onFinish is not
    // called and nothing of the stopped tree runs later. Nothing when idle.
    void stop();
    bool isPlaying() const { return mPlaying; }

    void setVariables(FloatVariableMaps maps);
    void setVariables(DoubleVariableMaps maps);
    void clearVariables();

    // Stored under name + "," + the argument count; a later registration of the same key wins.
    void registerFunction(const std::string& functionName, CallFuncDelegate f);
    void registerFunction(const std::string& functionName, CallFuncDelegate1 f);
    void registerFunction(const std::string& functionName, CallFuncDelegate2 f);
    void registerFunction(const std::string& functionName, CallFuncDelegate3 f);
    void registerFunction(const std::string& functionName, CallFuncDelegate4 f);
    void registerFunction(const std::string& functionName, CallFuncDelegate5 f);
    void registerFunction(const std::string& functionName, CallFuncDelegateG f);
    void registerFunction(const std::string& functionName, CallFuncDelegate1G f);
    void registerFunction(const std::string& functionName, CallFuncDelegate2G f);
    void registerFunction(const std::string& functionName, CallFuncDelegate3G f);
    void registerFunction(const std::string& functionName, CallFuncDelegate4G f);
    void registerFunction(const std::string& functionName, CallFuncDelegate5G f);
    void clearRegisteredFunctions() { mFuncData.clear(); }
    bool hasFunction(const std::string& key) const { return mFuncData.count(key) != 0; }

    // Read when each step starts, so a change while a tree plays applies to later steps.
    VariableGetterDelegate variableGetterFunction;
    ActionPlayerPositionConvertDelegate positionInvert;  // script space to local space
    ActionPlayerPositionConvertDelegate positionRevert;  // local space to script space

    // Process-wide hooks, none until a subsystem plugs them in; the steps that call them do
    // nothing without them.
    static inline PlayEarthQuakeDelegate play_earth_quake;
    static inline PlayShakeDelegate play_shake;
    static inline PlaySoundDelegate play_sound;
    static inline ShowMaskDelegate show_mask;
    static inline CloseMaskDelegate close_mask;
    static inline ShowSceneEffectDelegate show_scene_effect;

    void onDestroy() override;

private:
    struct Play;
    using Done = std::function<void()>;

    void setRegistration(
        const std::string& name, int count, bool withObject,
        std::function<void(engine::GameObject&, const std::vector<std::string>&)> f);
    void startPlay(std::shared_ptr<ActionBase> root, std::function<void()> onFinish);

    // Starts one step. True when it completed before returning (`done` is then not called);
    // false when it is pending (`done` runs once later, unless the play ends first).
    bool playaction(const std::shared_ptr<Play>& play, ActionBase& action, Done done);
    bool playSequenceAction(const std::shared_ptr<Play>& play, ActionCombine& seq, int index,
                            Done done);
    bool playRepeatAction(const std::shared_ptr<Play>& play, ActionRepeat& rep, int counter,
                          Done done);
    // Whether the play has run its instant passes for this frame; a new frame starts a new count.
    bool instantBudgetSpent(Play& play) const;
    bool playSpawn(const std::shared_ptr<Play>& play, ActionCombine& spawn, Done done);
    bool playTween(const std::shared_ptr<Play>& play, ActionBase& action, Done done);
    bool playInstant(ActionBase& action);
    void playCallFunc(ActionCallFunc& call);
    void playEffect(ActionPlayEffect& effect);

    // Hands the tween the step's completion, or completes at once when the tween is done.
    bool attach(const std::shared_ptr<Play>& play, TweenerBase* tween, Ease ease, Done done);
    // Replaces a running tween of exactly type T by a delay of its remaining time that
    // inherits its finish callbacks.
    template <typename T>
    void disableTweener();
    void disableTweener(TweenerBase& tween);

    // Runs a completion that a tween reported; an error is logged and stops the player.
    void resume(const std::shared_ptr<Play>& play, const Done& done);
    bool current(const std::shared_ptr<Play>& play) const;

    void setActionVariable(ActionBase& action) const;
    static void clearActionVariables(ActionBase& action);
    bool converting() const { return positionInvert && positionRevert; }

    FloatVariableMaps mVariablesFloat;
    DoubleVariableMaps mVariablesDouble;
    bool mHasFloat = false;
    bool mHasDouble = false;
    std::unordered_map<std::string, CallFuncData> mFuncData;
    bool mPlaying = false;
    uint64_t mGeneration = 0;
};

// Plays its template-given script when its object starts, and again each time it ends when
// `repeat` is set.
class ActionScriptPlayer final : public engine::Behaviour {
public:
    std::string script;
    bool repeat = false;

    static void describe(engine::Fields& fields);

    void start() override;
    void update() override;
    void play();

private:
    void onPlayed();

    engine::Ref<ActionPlayer> mPlayer;
    bool mPlaying = false;  // inside play(), to tell a play that ended at once
    bool mEndedAtOnce = false;
    bool mReplayNextFrame = false;
    int64_t mEndedFrame = 0;
};

// ---- templates ----

template <typename P>
void ActionPlayer::playAction(std::shared_ptr<ActionBase> action,
                              ActionPlayerDelegateWithParam<P> onFinish, P param) {
    playAction(std::move(action),
               ActionPlayerDelegate([onFinish = std::move(onFinish), param](ActionPlayer& p) {
                   if (onFinish) onFinish(p, param);
               }));
}

template <typename P>
void ActionPlayer::playAction(std::string_view script, ActionPlayerDelegateWithParam<P> onFinish,
                              P param) {
    playAction(script,
               ActionPlayerDelegate([onFinish = std::move(onFinish), param](ActionPlayer& p) {
                   if (onFinish) onFinish(p, param);
               }));
}

}  // namespace script
