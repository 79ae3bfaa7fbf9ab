#include "assets/assets_hooks.h"
#include "assets/layer_services.h"
#include "core/slots.h"

#include <typeinfo>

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

// Back to its defaults with the rest of the layer (assets::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledAssetsHooks0 =
    assets::services().onReset("assets::AssetsHooks", [] { assets::installAssetsHooks(nullptr); });
}  // namespace

// Installed whole by the modules above: the inert default is the base class itself.
namespace {
[[maybe_unused]] const bool kAssetsHooksDeclared = core::declareAtFirstUse([] {
    core::declareInterfaceSlot("assets::AssetsHooks", "features/chat", [] {
        const assets::AssetsHooks& installed = assets::assetsHooks();
        return typeid(installed) != typeid(assets::AssetsHooks);
    });
});
}  // namespace
