/*
 * Holds the process's one NetServices object and files it with the reset and slot registries
 * during static initialization. Callers read slots and owners assign them through the same
 * reference from netServices(). configErrorRecord is the default of the errorRecord slot and asks
 * for the configuration's table on each call, so a table loaded later is found without installing
 * the slot again.
 */
#include "net/net_services.h"

#include "config/error_config.h"
#include "config/proto_manager.h"
#include "core/slots.h"
#include "net/layer_services.h"

namespace net {

namespace {

// Built on the first call, so a static initializer in another file gets a finished object whatever
// the order of initialization.
NetServices& storage() {
    static NetServices services;
    return services;
}

}  // namespace

std::optional<ErrorRecord> configErrorRecord(int code) {
    auto table = config::ProtoManager::Instance().getProto<config::ErrorConfig>();
    if (!table) return std::nullopt;
    std::shared_ptr<const config::ErrorConfig::ErrorConfigData> row =
        table->getErrorConfigData(code);
    if (!row) return std::nullopt;
    // The record holds its own strings, so it stays valid after the shared row is let go.
    return ErrorRecord{row->errorCode, static_cast<int>(row->alertType), row->title, row->content};
}

NetServices& netServices() {
    return storage();
}

// Assigns defaults into the existing object, so references from netServices() stay valid. The
// installed callables are destroyed here, so a slot must not trigger this while it is running.
void resetNetServices() {
    storage() = NetServices{};
}

}  // namespace net

// Back to its defaults with the rest of the layer (net::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledNetServices0 =
    net::services().onReset("net::NetServices", [] { net::resetNetServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    // Each text name must be kept equal to the member beside it, as the compiler does not compare
    // them. errorRecord comes without a module because configErrorRecord already serves it.
    core::SlotTable<net::NetServices>("net::NetServices", &net::netServices)
        .slot("isProtoInited", "app", &net::NetServices::isProtoInited)
        .slot("isIconInited", "app", &net::NetServices::isIconInited)
        .slot("loginStatus", "app", &net::NetServices::loginStatus)
        .slot("setLoginStatus", "app", &net::NetServices::setLoginStatus)
        .slot("alertExist", "ui/framework", &net::NetServices::alertExist)
        .slot("showAlert", "ui/framework", &net::NetServices::showAlert)
        .slot("showToast", "ui/framework", &net::NetServices::showToast)
        .slot("showLoadingNet", "ui/framework", &net::NetServices::showLoadingNet)
        .slot("showPopup", "ui/framework", &net::NetServices::showPopup)
        .slot("actionStatistic", "platform", &net::NetServices::actionStatistic)
        .slot("platformLogOut", "platform", &net::NetServices::platformLogOut)
        .slot("clearBroadcasts", "features/chat", &net::NetServices::clearBroadcasts)
        .slot("clearDataByLogout", "app", &net::NetServices::clearDataByLogout)
        .slot("changeLoginPanel", "app", &net::NetServices::changeLoginPanel)
        .slot("clearGuide", "features/guide", &net::NetServices::clearGuide)
        .slot("clearStory", "features/guide (the story view)", &net::NetServices::clearStory)
        .slot("showAddEnergy", "app", &net::NetServices::showAddEnergy)
        .slot("setChangeCatPanel", "features/events", &net::NetServices::setChangeCatPanel)
        .builtIn("errorRecord")
        .declare();
});
}  // namespace
