#include <memory>
#include <optional>

#include "config/config_file.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "config/table_loader.h"
#include "app/fashion_data/fashion_manager.h"

namespace features {

namespace {

// The fashion table, read whole once per configuration load.
class FashionPictures : public config::TableLoader<db_configs::fashion_config> {
public:
    FashionPictures() : TableLoader(config::ConfigFile::fashion_config) {}
};

}  // namespace

std::optional<int> FashionManager::GetFashionResId(int fashionId) {
    if (!config::ProtoManager::isInstance() || !config::DBProtoManager::isInstance()) {
        return std::nullopt;
    }
    config::ProtoManager& protos = config::ProtoManager::Instance();
    auto fashions = protos.getProto<FashionPictures>();
    if (!fashions) {
        fashions = std::make_shared<FashionPictures>();
        protos.setProto(fashions, false);
    }
    // The fashion table has no key: its records are searched by their own id.
    for (const auto& r : fashions->getAllRecords()) {
        if (r && r->fashionid() == fashionId) return r->resid();
    }
    return std::nullopt;
}

}  // namespace features
