#include "script/register.h"

#include <mutex>
#include <string>

#include <fmt/format.h>

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/transform.h"
#include "script/action_player.h"
#include "script/ftimer.h"
#include "script/roll_effect.h"
#include "script/tweener_base.h"
#include "script/ui_anim_controllers.h"
#include "script/ui_tweens.h"
#include "script/visual_effects.h"

namespace script {

void registerScriptComponents() {
    engine::ComponentTypes::add<ActionPlayer>("ActionPlayer");
    engine::ComponentTypes::add<ActionScriptPlayer>("ActionScriptPlayer");
    engine::ComponentTypes::add<NumberRollCommon>("NumberRollCommon");
    engine::ComponentTypes::add<BeatFaceAnimation>("BeatFaceAnimation");
    engine::ComponentTypes::add<ShaderTimer>("ShaderTimer");
    engine::ComponentTypes::add<ScrollUV>("ScrollUV");
    engine::ComponentTypes::add<RollEffect>("RollEffect");
    engine::ComponentTypes::add<TweenSaturation>("TweenSaturation");
    engine::ComponentTypes::add<TweenDimensions>("TweenDimensions");
    engine::ComponentTypes::add<TweenPanelClip>("TweenPanelClip");
    engine::ComponentTypes::add<TweenAnimation>("TweenAnimation");
    engine::ComponentTypes::add<TweenBezierEffect>("TweenBezierEffect");
    engine::ComponentTypes::add<TweenEclipse>("TweenEclipse");
    engine::ComponentTypes::add<TweenEclipseCard>("TweenEclipseCard");
    engine::ComponentTypes::add<UIAnimWidgetController>("UIAnimWidgetController");

    // The line script's "waitidle" waits while one of the game's tweens that ends runs under the
    // root, or while a timer is pending: timers run on the object "FTimer" whatever they will
    // touch, and a screen often opens or closes at one's end. Looping and back-and-forth tweens
    // never end, so they keep nothing busy; nor does a tween begun again from its own finish,
    // which is how a loop of runs (an idle pulse) goes round.
    static std::once_flag once;
    std::call_once(once, [] {
        engine::InputScriptRunner::addBusyProbe([](engine::GameObject& root) -> std::string {
            auto running = [](const engine::GameObject& under, std::string& first) {
                size_t count = 0;
                for (TweenerBase* t : under.getComponentsInChildren<TweenerBase>()) {
                    if (!t->isActiveAndEnabled() || t->isFinished() || t->isLooping())
                        continue;
                    if (count++ == 0) {
                        first = (dynamic_cast<TweenerDelay*>(t) ? std::string("a timer") : t->typeName()) +
                                " on " + t->gameObject()->path();
                    }
                }
                return count;
            };
            std::string first;
            size_t count = running(root, first);
            engine::GameObject* timers = FTimer::gameObject();
            if (timers && !timers->transform().isChildOf(root.transform())) {
                std::string firstTimer;
                const size_t pending = running(*timers, firstTimer);
                if (count == 0) first = firstTimer;
                count += pending;
            }
            if (count == 0) return {};
            return count == 1 ? first : fmt::format("{} and {} more tweens or timers", first, count - 1);
        }).release();
    });
}

}  // namespace script
