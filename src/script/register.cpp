#include "script/register.h"

#include "engine/component_types.h"
#include "script/action_player.h"
#include "script/visual_effects.h"

namespace script {

void registerScriptComponents() {
    engine::ComponentTypes::add<ActionPlayer>("ActionPlayer");
    engine::ComponentTypes::add<ActionScriptPlayer>("ActionScriptPlayer");
    engine::ComponentTypes::add<NumberRollCommon>("NumberRollCommon");
    engine::ComponentTypes::add<BeatFaceAnimation>("BeatFaceAnimation");
    engine::ComponentTypes::add<ShaderTimer>("ShaderTimer");
    engine::ComponentTypes::add<ScrollUV>("ScrollUV");
}

}  // namespace script
