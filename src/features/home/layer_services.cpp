#include "features/home/layer_services.h"

namespace ui::home {

engine::Services& services() {
    static auto* layer = new engine::Services("ui/home", 80);
    return *layer;
}

}  // namespace ui::home
