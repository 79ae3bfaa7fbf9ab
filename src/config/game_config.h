// Named integer tuning values. The client looks up "GameEntryMenuLevel": players below it go to
// the stage picker after login instead of the home screen.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "config/base_proto_data.h"

namespace config {

class GameConfig : public BaseProtoData {
public:
    // The value in decimal, or empty text when the table has no such name.
    std::string getGameValue(std::string_view name);

private:
    std::unordered_map<std::string, std::string> mConfigs;
};

}  // namespace config
