// The VIP purchase information request other screens send (its reply opens the VIP purchase
// popup, which the charge screens own).
#pragma once

#include <cstdint>

namespace features::charge {

// The VIP privilege kinds other screens ask the purchase information of.
enum class eVipPrivilegeKinds : int32_t {
    PRIVILEGE_ENERGY_BUY = 1,
    PRIVILEGE_ARENA_TOKEN_BUY = 3,
    PRIVILEGE_JY_BATTLE_RESET_NUM = 25,
    PRIVILEGE_GUILD_BOSS_FIGHT_NUM = 44,
    PRIVILEGE_RESET_FIND_EMPEROR_NUM = 29,
    PRIVILEGE_KUNGFU_DAILY_RET_NUM_BUY = 35,
    PRIVILEGE_GROW_UP = 12,
    PRIVILEGE_DIAMOND_BUY = 42,
};

namespace vip_request {
// Request 1075: the purchase information of a privilege, with the asking screen's parameter.
bool GetVipBuyInfo(eVipPrivilegeKinds type, int32_t param);
}  // namespace vip_request

}  // namespace features::charge
