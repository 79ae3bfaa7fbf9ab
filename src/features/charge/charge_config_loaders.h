// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::charge {

// VIPRoleConfig, VipBuyConfig, VipPrivilegeConfig, ChargeLogoConfig.
void registerChargeConfigLoaders();

}  // namespace features::charge
