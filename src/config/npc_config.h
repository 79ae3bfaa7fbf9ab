// The non-player teams that stand in battles and rank lists: their name, leader, boss and the
// non-player heroes in them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/base_proto_data.h"
#include "core/hash_string.h"

namespace config {

class NPCConfig : public BaseProtoData {
public:
    struct NPCConfigData {
        int32_t npcId = 0;
        core::HashString name;
        // The leader first, then the team's other heroes; places holding 0 are left out.
        std::vector<int32_t> npcHeroIds;
        int32_t leader = 0;
        int32_t bigBoss = 0;

        const std::string& npcName() const { return name.value(); }
    };

    // The team of the id. A missing id logs an error and gives none.
    std::shared_ptr<const NPCConfigData> getNPCConfigData(int32_t npcId);

    // Interned team names, one group for the process.
    static const std::shared_ptr<core::HashStringGroup>& nameGroup();

private:
    OrderedCache<int32_t, std::shared_ptr<const NPCConfigData>> mConfigs;
};

}  // namespace config
