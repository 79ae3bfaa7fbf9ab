// The texts of the server's error codes and how each is presented (alert, toast, a buy or
// recharge prompt).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "config/base_proto_data.h"

namespace config {

// How a server error is presented.
enum class ErrorAlertType : int32_t {
    None = 0,
    Common = -1,
    CommonNoTitle = -2,
    FatalNoTitle = -3,
    LoseEfficacy = -5,
    InsufficientGold = -6,
    InsufficientSilver = -7,
    InsufficientEndurance = -8,
    InsufficientEnergy = -9,
    BagOverflow = -10,
    NoEliteTimes = -11,
    GuildMatchAlter = -12,
};

class ErrorConfig : public BaseProtoData {
public:
    struct ErrorConfigData {
        int32_t errorCode = 0;
        ErrorAlertType alertType = ErrorAlertType::None;
        std::string title;
        std::string content;
    };

    // The entry of the code (error codes are negative), or none.
    std::shared_ptr<const ErrorConfigData> getErrorConfigData(int32_t errorCode);

private:
    std::unordered_map<int32_t, std::shared_ptr<const ErrorConfigData>> mConfigs;
};

}  // namespace config
