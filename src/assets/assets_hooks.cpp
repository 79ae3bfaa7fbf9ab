#include "assets/assets_hooks.h"

namespace assets {

namespace {
std::shared_ptr<AssetsHooks>& slot() {
    static std::shared_ptr<AssetsHooks> hooks = std::make_shared<AssetsHooks>();
    return hooks;
}
}  // namespace

AssetsHooks& assetsHooks() { return *slot(); }

void installAssetsHooks(std::shared_ptr<AssetsHooks> hooks) {
    slot() = hooks ? std::move(hooks) : std::make_shared<AssetsHooks>();
}

}  // namespace assets
