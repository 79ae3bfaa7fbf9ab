#include "features/guild/guild_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"
#include "features/chat/hyper_link_common.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_handlers.h"
#include "features/guild/guild_requests.h"
#include "features/items/item_navigation.h"
#include "features/shop/shop_requests.h"

namespace features {

namespace {

GuildServices makeDefaults() { return {}; }

GuildServices& storage() {
    static GuildServices services = makeDefaults();
    return services;
}

}  // namespace

GuildServices& guildServices() { return storage(); }

void resetGuildServices() { storage() = makeDefaults(); }

void installGuild() {
    installGuildCache();
    installGuildHandlers();
    ItemEntries::set(entry::GuildShop, [](core::BundlePtr) { shop::ShopRequests::GuildShopReq(); });
    ItemEntries::set(entry::GuildBoss, [](core::BundlePtr) { GuildRequests::EnterGuildBossReq(); });
    // A chat link to another guild asks for its card.
    chatLinkServices().guildInfoCard = [](uint32_t guildId) { GuildRequests::GuildInfoCard(guildId); };
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledGuildServices =
    features::services().onReset("features::GuildServices", [] { features::resetGuildServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<features::GuildServices>("features::GuildServices", &features::guildServices)
        .slot("enterMatch", "features/guildmatch", &features::GuildServices::enterMatch)
        .slot("enterGlobalMatch", "features/guildmatch", &features::GuildServices::enterGlobalMatch)
        .slot("localMatchOpen", "features/guildmatch", &features::GuildServices::localMatchOpen)
        .slot("makeMoneyBar", "features/home", &features::GuildServices::makeMoneyBar)
        .slot("computeBossDots", "features/home", &features::GuildServices::computeBossDots)
        .declare();
}  // namespace
