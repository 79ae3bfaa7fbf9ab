/*
 * Holds the single table of callbacks through which the guild panel reaches modules built on top
 * of it, and wires the guild into item entries and chat links. The table starts empty, other
 * modules fill it through guildServices(), and a reset of the base layer empties it again. The two
 * constants at the end do their work while static objects are initialized, without a call from
 * elsewhere.
 */
#include "features/guild/guild_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"
#include "features/chat/hyper_link_common.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_handlers.h"
#include "features/guild/guild_requests.h"
#include "features/items/item_navigation.h"
#include "features/shop/shop_requests.h"

namespace features::guild {

namespace {

// Value-initialized, so each slot is an empty std::function. Calling an empty one throws
// std::bad_function_call, so test a slot before the call.
GuildServices makeDefaults() { return {}; }

GuildServices& storage() {
    // Built on the first call, so it is ready even for code running during static initialization.
    static GuildServices services = makeDefaults();
    return services;
}

}  // namespace

GuildServices& guildServices() { return storage(); }

// Assigns into the same object, so references from guildServices() stay valid while their slots
// become empty.
void resetGuildServices() { storage() = makeDefaults(); }

void installGuild() {
    installGuildCache();
    installGuildHandlers();
    items::ItemEntries::set(items::entry::GuildShop,
                            [](core::BundlePtr) { shop::ShopRequests::GuildShopReq(); });
    items::ItemEntries::set(items::entry::GuildBoss,
                            [](core::BundlePtr) { GuildRequests::EnterGuildBossReq(); });
    // A chat link to another guild asks for its card.
    chat::chatLinkServices().guildInfoCard = [](uint32_t guildId) {
        GuildRequests::GuildInfoCard(guildId);
    };
}

}  // namespace features::guild

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledGuildServices = features::base::services().onReset(
    "features::GuildServices", [] { features::guild::resetGuildServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::guild::GuildServices>("features::GuildServices",
                                                    &features::guild::guildServices)
        .slot("enterMatch", "features/guildmatch", &features::guild::GuildServices::enterMatch)
        .slot("enterGlobalMatch", "features/guildmatch",
              &features::guild::GuildServices::enterGlobalMatch)
        .slot("localMatchOpen", "features/guildmatch",
              &features::guild::GuildServices::localMatchOpen)
        .slot("makeMoneyBar", "features/home", &features::guild::GuildServices::makeMoneyBar)
        .slot("computeBossDots", "features/home", &features::guild::GuildServices::computeBossDots)
        .declare();
});
}  // namespace
