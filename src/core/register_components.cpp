/*
 * A flat run of add calls ties each component class to a string key in the engine's type table; no
 * state is kept here.
 */
#include "core/register_components.h"

#include "core/animation_event_util.h"
#include "core/delay_call.h"
#include "core/dont_destroy_component.h"
#include "core/key_value_loader.h"
#include "core/life_circle_callback.h"
#include "core/markers.h"
#include "core/qm_panel_adapter.h"
#include "core/qm_time.h"
#include "core/time_driver.h"
#include "core/time_scale_manager.h"

#include "engine/component_types.h"

namespace core {

void registerComponents() {
    // Templates refer to the string, not the C++ name, so a renamed class must keep its old key.
    engine::ComponentTypes::add<DontDestroyComponent>("DontDestroyComponent");
    engine::ComponentTypes::add<LifeCircleCallback>("LifeCircleCallback");
    engine::ComponentTypes::add<DelayCall>("DelayCall");
    engine::ComponentTypes::add<AnimationEventUtil>("AnimationEventUtil");
    engine::ComponentTypes::add<Flag>("Flag");
    engine::ComponentTypes::add<FlagIndex>("FlagIndex");
    engine::ComponentTypes::add<QMPanelAdapter>("QMPanelAdapter");
    engine::ComponentTypes::add<KeyValueLoader>("KeyValueLoader");
    engine::ComponentTypes::add<TimeScaleManager>("TimeScaleManager");
    engine::ComponentTypes::add<TimeDriver>("TimeDriver");
    // Registering creates no holder object; the first stored timer does. A QMTime placed by a
    // template stays idle, since update() returns unless its object is that holder.
    engine::ComponentTypes::add<QMTime>("QMTime");
}

}  // namespace core
