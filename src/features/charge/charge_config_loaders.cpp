/*
 * Registers the table loaders for VIP roles, VIP purchases, VIP privileges and charge logos with
 * the shared ConfigLoaders instance, with one provide call for each table type.
 */
#include "features/charge/charge_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/charge/charge_logo_config.h"
#include "features/charge/vip_buy_config.h"
#include "features/charge/vip_privilege_config.h"
#include "features/charge/vip_role_config.h"

namespace features::charge {

void registerChargeConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<VIPRoleConfig>();
    loaders.provide<VipBuyConfig>();
    loaders.provide<VipPrivilegeConfig>();
    loaders.provide<ChargeLogoConfig>();
}

}  // namespace features::charge
