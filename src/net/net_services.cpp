#include "net/net_services.h"

#include "config/error_config.h"
#include "config/proto_manager.h"
#include "net/layer_services.h"

namespace net {

namespace {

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
    return ErrorRecord{row->errorCode, static_cast<int>(row->alertType), row->title, row->content};
}

NetServices& netServices() {
    return storage();
}

void resetNetServices() {
    storage() = NetServices{};
}

}  // namespace net

// Back to its defaults with the rest of the layer (net::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledNetServices0 =
    net::services().onReset("net::NetServices", [] { net::resetNetServices(); });
}  // namespace
