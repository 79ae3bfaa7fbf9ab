/*
 * Turns the spinner in fixed steps, timed by adding up unscaled frame times; `factor` and `angle`
 * are described as fields, while the running `time` is not.
 */
#include "net/loading_net.h"

#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace net {

void LoadingNet::describe(engine::Fields& fields) {
    fields.value("factor", &LoadingNet::factor).value("angle", &LoadingNet::angle);
}

void LoadingNet::start() {
    transform().setLocalRotation(engine::Quat::identity());
}

void LoadingNet::update() {
    // Tested before this frame's time is added: with 0.04 s frames and a factor of 0.1, `time`
    // reaches 0.12 in the third update and the fourth one turns. The surplus 0.02 is dropped, and
    // a long frame still gives a single step.
    if (time >= factor) {
        transform().rotate(engine::Vec3{0, 0, static_cast<float>(-angle)});
        time = 0;
    }
    // The spinner turns while the game is paused too.
    time += world().time().unscaledDeltaTime();
}

void registerNetComponents() {
    engine::ComponentTypes::add<LoadingNet>("LoadingNet");
}

}  // namespace net
