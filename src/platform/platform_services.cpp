/*
 * Keeps the one PlatformServices object through which this layer reaches its surroundings, and
 * joins the layer to the network client and the address helper. The object is built with defaults
 * on first access, changed in place by whoever installs a slot, and put back by the reset filed
 * with the layer. installPlatformBridge gives the lower layers small forwarders that look up the
 * facade or the plug-in tool when called, so neither has to exist at installation.
 */
#include "platform/platform_services.h"

#include "config/address_config.h"
#include "core/slots.h"
#include "engine/world.h"
#include "net/net_services.h"
#include "platform/layer_services.h"
#include "platform/plat_form_interface.h"
#include "platform/plugin_tool.h"
#include "platform/secure_credentials.h"
#include "platform/wp8_platform_state.h"

namespace platform {

namespace {

PlatformServices makeDefaults() {
    PlatformServices services;
    // Set here and not in the struct, because the header only forward-declares the credential
    // store type.
    services.credentials = std::make_shared<InMemoryCredentialStore>();
    services.quitApplication = [] {
        // The world is looked up at each call, so the default can be stored before a world exists;
        // without one, a quit request does nothing.
        if (engine::World* world = engine::World::currentOrNull()) world->quit();
    };
    return services;
}

PlatformServices& slot() {
    // A function-local static is built on first use, so code running during static initialisation
    // can already reach it.
    static PlatformServices services = makeDefaults();
    return services;
}

}  // namespace

PlatformServices& platformServices() {
    return slot();
}

void resetPlatformServices() {
    // Assigns into the existing object, so references obtained from platformServices() stay valid,
    // but slots and settings installed earlier are lost.
    slot() = makeDefaults();
}

namespace {

class BridgePaths : public config::PlatformPaths {
public:
    std::string GetFilePath(std::string_view name) override {
        return PluginTool::getInstance().GetFilePath(name);
    }
    std::string getServerListUrl() override {
        // Asks only for a facade that already exists; a lookup of the address does not create one
        // and gets empty text instead.
        PlatFormInterface* facade = PlatFormInterface::existing();
        return facade ? facade->getServerListUrl() : std::string();
    }
};

}  // namespace

void installPlatformBridge() {
    net::NetServices& net = net::netServices();
    net.actionStatistic = [](int eventPId, int eventId, int eventStepId, const std::string& desc) {
        PlatFormInterface::Instance().actionStatistic(eventPId, eventId, eventStepId, desc);
    };
    net.platformLogOut = [] { PlatFormInterface::Instance().logOut(nullptr); };
    config::AddressConfig::installPlatformPaths(std::make_shared<BridgePaths>());
}

}  // namespace platform

// Back to its defaults with the rest of the layer (platform::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset during static initialisation.
[[maybe_unused]] const bool kFiledPlatformServices0 = platform::services().onReset(
    "platform::PlatformServices", [] { platform::resetPlatformServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    // The table takes the accessor function, not the object. Entry names are plain text beside the
    // member pointers, so renaming a member means changing both.
    core::SlotTable<platform::PlatformServices>("platform::PlatformServices",
                                                &platform::platformServices)
        .notSlot("settings")
        .notSlot("android")
        .slot("roleInfo", "app", &platform::PlatformServices::roleInfo)
        .builtIn("quitApplication")
        .slot("keyboardHeight", "platform (the soft keyboard of the Android side)",
              &platform::PlatformServices::keyboardHeight)
        .slot("initVoiceTool", "features/chat (voice)", &platform::PlatformServices::initVoiceTool)
        .slot("registerVoiceUser", "features/chat (voice)",
              &platform::PlatformServices::registerVoiceUser)
        .slot("refreshLoginPanel", "app", &platform::PlatformServices::refreshLoginPanel)
        .slot("giftCodeErrorText", "features/activities",
              &platform::PlatformServices::giftCodeErrorText)
        .slot("isSwitchOn", "app", &platform::PlatformServices::isSwitchOn)
        .slot("activityTimes", "features/activities", &platform::PlatformServices::activityTimes)
        .notSlot("credentials")
        .notSlot("wp8UserControl")
        .builtIn("makePlatformState")
        .notSlot("answers")
        .notSlot("pump")
        .notSlot("facade")
        .declare();
});
}  // namespace
