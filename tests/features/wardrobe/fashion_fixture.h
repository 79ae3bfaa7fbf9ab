// What the fashion tests share: an entry as the server sends it, and the male lead (hero 2001,
// gender 1) added to the tables before they are loaded and the fashion loaders registered.
#pragma once

#include <cstdint>
#include <memory>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_suit_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "protocol/module_fashion.pb.h"

#include "../heroes/heroes_fixture.h"

namespace wardrobetest {

// The server's clock the tests set, in seconds.
inline constexpr int64_t kNow = 1'700'000'000;

inline module_fashion::PBFashionInfo entry(int id, int deadline, int validTime) {
    module_fashion::PBFashionInfo f;
    f.set_fashion_id(id);
    f.set_deadline(deadline);
    f.set_valid_time(validTime);
    return f;
}

inline void addMaleLead(config::ConfigPackageBuilder& builder) {
    db_configs::hero_config male;
    male.set_heroid(2001);
    male.set_sex(1);
    builder.add(config::ConfigFile::hero_config, male);
}

inline void registerFashionLoaders() {
    config::ProtoManager::Instance().setProto(std::make_shared<app::fashion_data::FashionConfig>(),
                                              true);
    config::ProtoManager::Instance().setProto(
        std::make_shared<app::fashion_data::FashionSuitConfig>(), true);
}

}  // namespace wardrobetest
