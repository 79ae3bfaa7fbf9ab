// The loader of the battle table: rows converted on first ask and kept under the asked id (drop
// entries and the map position parsed from text, enemy ids gathered from five columns). The
// battle scene, the dotted maps and other features' battle popups read the same rows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/base_proto_data.h"
#include "engine/math.h"

namespace features::campaign {

// One possible drop: an item or hero id and the item type that picks its card widget.
struct DropData {
    int32_t dropId = 0;
    int32_t dropType = 0;
    DropData() = default;
    DropData(int32_t id, int32_t type) : dropId(id), dropType(type) {}
    // A drop entry "id,type": empty parts dropped, exactly two parts, the id above 0. Parts that
    // are not decimal numbers give none with one log line.
    static std::optional<DropData> fromEntry(std::string_view entry);
    bool operator==(const DropData&) const = default;
};

struct BattleConfigData {
    int32_t battleId = 0;
    int32_t stageId = 0;
    int32_t areaId = 0;
    std::string battleName;
    int32_t battleColor = 0;
    int32_t battleEnergy = 0;
    int32_t imageResId = 0;
    float imageOffset = 0;
    int32_t BossId = 0;  // the name the tables use
    int32_t aniNum = 0;
    std::string backGround;
    std::string gateBg;
    int32_t rightPower = 0;
    std::vector<int32_t> npcHeroIds;
    std::vector<DropData> drops;
    int32_t operaId = 0;
    std::string talk;
    engine::Vec3 pos;

    // "x,y" split keeping empty parts: fewer than two parts give (0, 0); z is always 0. Parts
    // that are not numbers give (0, 0) with one log line.
    static engine::Vec3 parsePosition(std::string_view text);
};

class BattleConfig : public config::BaseProtoData {
public:
    // The row or none; a miss is asked of the store again next time.
    std::shared_ptr<const BattleConfigData> getBattleConfigData(int32_t battleId);

private:
    std::unordered_map<int32_t, std::shared_ptr<const BattleConfigData>> mConfigs;
};

}  // namespace features::campaign
