/*
 * Builds the net layer's one services object on the first call and never deletes it, so static
 * initialisers in other files can use it whatever order they run in.
 */
#include "net/layer_services.h"

namespace net {

engine::Services& services() {
    static auto* layer = new engine::Services("net", 30);
    return *layer;
}

}  // namespace net
