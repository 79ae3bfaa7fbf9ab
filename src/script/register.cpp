#include "script/register.h"

#include "engine/component_types.h"
#include "script/action_player.h"
#include "script/roll_effect.h"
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
}

}  // namespace script
