/*
 * Stores loaders by the class name that the header's templates derive from a type, beside a list
 * of names in order of arrival.
 */
#include "config/proto_manager.h"

namespace config {

bool ProtoManager::setProtoNamed(const std::string& name, std::shared_ptr<BaseProtoData> loader,
                                 bool force) {
    auto it = mProtos.find(name);
    if (it != mProtos.end()) {
        if (!force) return false;
        it->second = std::move(loader);
        return true;
    }
    mProtos.emplace(name, std::move(loader));
    // Reached only for a new name, so a forced replacement keeps its place and protoCount matches
    // the map.
    m_order.push_back(name);
    return true;
}

std::shared_ptr<BaseProtoData> ProtoManager::find(const std::string& name) const {
    auto it = mProtos.find(name);
    return it == mProtos.end() ? nullptr : it->second;
}

void ProtoManager::setFightConfigs(std::vector<std::string> lines) {
    mFights = std::make_shared<const std::vector<std::string>>(std::move(lines));
}

}  // namespace config
