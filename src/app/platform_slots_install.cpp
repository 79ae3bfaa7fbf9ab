#include "app/platform_slots_install.h"

#include "app/login/login_panel.h"
#include "app/player_data.h"
#include "assets/switch_mnager.h"
#include "protocol/module_core.pb.h"
#include "engine/world.h"
#include "platform/platform_services.h"

namespace app {

namespace {

platform::RoleInfo currentRole() {
    const PlayerData& player = PlayerData::Instance();
    platform::RoleInfo role;
    role.roleId = player.roleId;
    role.roleName = player.roleName;
    role.level = player.level;
    role.vipLevel = player.vipLevel;
    role.createRoleTime = player.createRoleTime;
    if (player.guildBase) {
        role.guildId = player.guildBase->guild_id();
        role.guildName = player.guildBase->guild_name();
    }
    return role;
}

// The login screen among the scene's objects refreshes its buttons; false when there is none.
bool refreshLoginPanel() {
    engine::World* world = engine::World::currentOrNull();
    LoginPanel* panel = world ? world->findObjectOfType<LoginPanel>() : nullptr;
    if (!panel) return false;
    panel->setBtnStatus();
    return true;
}

// The three notification switches, read back from the user settings (which store them before
// they reschedule); any other key is off.
bool isSwitchOn(const std::string& key) {
    assets::SwitchMnager& settings = assets::SwitchMnager::Instance();
    if (key == "IsOpenRefresh22Push") return settings.IsOpenRefresh22Push();
    if (key == "IsOpenServerPush") return settings.IsOpenServerPush();
    if (key == "IsOpenLunchPush") return settings.IsOpenLunchPush();
    return false;
}

}  // namespace

void installPlatformSlots() {
    platform::PlatformServices& services = platform::platformServices();
    services.roleInfo = currentRole;
    services.refreshLoginPanel = refreshLoginPanel;
    services.isSwitchOn = isSwitchOn;
}

}  // namespace app
