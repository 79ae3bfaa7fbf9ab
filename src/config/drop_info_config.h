// The places where an item can be obtained (a stage, a shop, an activity), found by source type
// and source id; the item-source screen reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "config/base_proto_data.h"

namespace config {

class DropInfoConfig : public BaseProtoData {
public:
    struct DropInfoData {
        int32_t mType = 0;
        int32_t mParmId = 0;
        std::string mPath;
        std::string mBattleName;
        std::string mDes;
        int32_t expParm = 0;
    };

    // The entry of the pair, or none.
    std::shared_ptr<const DropInfoData> getDropInfoData(int32_t type, int32_t id);

    // The cache key of a pair: "2 + 15".
    static std::string cacheKey(int32_t type, int32_t id);

private:
    std::unordered_map<std::string, std::shared_ptr<const DropInfoData>> mDicDrops;
};

}  // namespace config
