// The network spinner's turning: every `factor` seconds the object turns by `angle` degrees
// about the viewing axis. The spinner object itself is shown and hidden by the screen masks.
#pragma once

#include "engine/component.h"

namespace engine {
class Fields;
}

namespace net {

class LoadingNet : public engine::Behaviour {
public:
    double factor = 0.1;  // seconds per step
    double angle = 30;    // degrees per step
    double time = 0;      // seconds since the last step

    static void describe(engine::Fields& fields);

    void start() override;
    void update() override;
};

// Registers the network client's components for templates.
void registerNetComponents();

}  // namespace net
