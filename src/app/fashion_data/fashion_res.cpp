/*
 * Looks up a fashion's picture resource, loading the fashion table on demand.
 */
#include <memory>
#include <optional>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"

namespace app::fashion_data {

std::optional<int> FashionManager::GetFashionResId(int fashionId) {
    // Both managers must already exist; this lookup doesn't create them and answers with none
    // instead.
    if (!config::ProtoManager::isInstance() || !config::DBProtoManager::isInstance()) {
        return std::nullopt;
    }
    config::ProtoManager& protos = config::ProtoManager::Instance();
    auto fashions = protos.getProto<FashionConfig>();
    if (!fashions) {
        // Read on first use where the configuration start-up did not build it (tools, tests).
        fashions = std::make_shared<FashionConfig>();
        // Stored so that later lookups find the table instead of reading it again.
        protos.setProto(fashions, false);
    }
    FashionConfig::DataPtr def = fashions->getDataById(fashionId);
    if (!def) return std::nullopt;
    return def->ResId;
}

}  // namespace app::fashion_data
