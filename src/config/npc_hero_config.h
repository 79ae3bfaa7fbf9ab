// The non-player heroes of non-player teams: name, quality colour, picture, level, description
// and talk line. The descriptions are read whole when the loader is created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "config/base_proto_data.h"
#include "core/hash_string.h"

namespace config {

class NPCHeroConfig : public BaseProtoData {
public:
    struct NPCHeroConfigData {
        int32_t npcHeroId = 0;
        core::HashString name;
        int32_t color = 0;
        bool isBoss = false;
        int32_t resId = 0;
        std::string desc;
        int32_t level = 0;
        int32_t orientationId = 0;
        int32_t gender = 0;
        core::HashString talk;

        const std::string& npcName() const { return name.value(); }
        const std::string& heroTalk() const { return talk.value(); }
    };

    // Reads npc_hero_desc_config whole; an absent table leaves the descriptions empty.
    NPCHeroConfig();

    // The hero of the id, or none. A description id without a description gives empty text.
    std::shared_ptr<const NPCHeroConfigData> getNPCHeroConfigData(int32_t npcHeroId);

    size_t descriptionCount() const { return mNpcDescConfig.size(); }

    static const std::shared_ptr<core::HashStringGroup>& nameGroup();
    static const std::shared_ptr<core::HashStringGroup>& talkGroup();

private:
    std::unordered_map<int32_t, std::string> mNpcDescConfig;
    std::unordered_map<int32_t, std::shared_ptr<const NPCHeroConfigData>> mConfigs;
};

}  // namespace config
