/*
 * Creates one services object on first use and never deletes it.
 */
#include "battle/logic/layer_services.h"

namespace battle {

engine::Services& services() {
    static auto* layer = new engine::Services("battle", 75);
    return *layer;
}

}  // namespace battle
